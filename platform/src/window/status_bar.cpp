// The status bar ("msctls_statusbar32"): parts given by their right edges
// (SB_SETPARTS, read back by SB_GETPARTS; -1 reaches the end of the bar), a
// text per part (SB_SETTEXT), always along its parent's bottom edge at its own
// height, so that moving it on the parent's WM_SIZE puts it back there. The
// bar's place along an edge is shared with the toolbar (keep_to_parent_edge).
#include <algorithm>
#include <cstring>

#include "bars.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

// Used twice: as the strip left free above the parts and as the space between neighbours.
constexpr int32_t kPartGap = 2;
// The type bits a part keeps from SB_SETTEXT; SBT_OWNERDRAW is dropped, so paint never meets it.
constexpr WPARAM kDrawingTypes = SBT_NOBORDERS | SBT_POPOUT;

struct Part {
    int32_t right = -1;
    std::string text;
    WPARAM type = 0;
};

// The client height: the font's height and the part borders (20 with the
// default font).
int32_t status_height(const Window& w) { return control_font(w).metrics().height + 7; }

struct StatusState final : ControlState {
    // There is at least one part at all times: the bar starts with one that reaches its end, and
    // SB_SETPARTS refuses a count of zero.
    std::vector<Part> parts{Part{}};

    // Parts are laid out left to right, each starting kPartGap after the previous right edge. With
    // edges 100 and -1 in a client area 300 wide, they cover 0 to 100 and 102 to 300.
    bool paint(Window&, paint::Painter& p, const paint::Rect& area) override {
        paint::Rect client = enter_client(p, area);
        p.fill_rect(client, paint::sys_color(paint::kColorBtnFace));
        p.state().text_color = paint::sys_color(paint::kColorBtnText);
        p.state().back_mode = paint::kTransparent;
        int32_t left = 0;
        for (const Part& part : parts) {
            int32_t right = part.right < 0 ? client.right : std::min(part.right, client.right);
            paint::Rect r{left, client.top + kPartGap, right, client.bottom};
            // Advanced before the empty test, so a skipped part still moves the start of the next
            // one. Parts after one that reaches the end come out empty and are not drawn.
            left = right + kPartGap;
            if (r.empty()) continue;
            if (!(part.type & SBT_NOBORDERS)) {
                bool raised = (part.type & SBT_POPOUT) != 0;
                p.draw_edge(r, raised ? paint::kBdrRaisedInner : paint::kBdrSunkenOuter, paint::kBfRect);
            }
            paint::Rect text = r.inflate(-3, -1);
            p.draw_text(part.text, text, paint::kDtLeft | paint::kDtVCenter | paint::kDtSingleLine | paint::kDtNoPrefix);
        }
        return true;
    }
};

// Only the low two style bits count, and a bar with neither set belongs to the bottom edge too.
bool on_bottom(const Window& w) { return (w.style & 3) != CCS_TOP; }

}  // namespace

// Rewrites the proposed position in place: full parent width, fixed height, against the chosen
// edge. A client height of 20 with one pixel of frame above and below gives 22, so in a parent 300
// high the bottom bar gets y 278. The position stays as proposed if the style opts out or the
// parent has no client rectangle.
void keep_to_parent_edge(const Window& w, int32_t client_height, bool bottom, WINDOWPOS& pos) {
    if (w.style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) return;
    // A change that neither moves nor sizes, such as a new Z order, passes untouched.
    if ((pos.flags.get() & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) return;
    RECT parent{};
    if (!win::GetClientRect(w.parent, &parent)) return;
    Insets in = nonclient_insets(w);
    int32_t height = client_height + in.top + in.bottom;
    pos.x.set(0);
    pos.y.set(bottom ? parent.bottom.get() - height : 0);
    pos.cx.set(parent.right.get());
    pos.cy.set(height);
    // Without this, a request that only moved or only sized the bar would have half of the values
    // set above ignored.
    pos.flags.set(pos.flags.get() & ~(SWP_NOMOVE | SWP_NOSIZE));
}

// Runs the current place through keep_to_parent_edge with flags of zero, so its test for a change
// without move or size does not stop it.
void place_on_parent_edge(Window& w, int32_t client_height, bool bottom) {
    WINDOWPOS pos{};
    pos.x.set(w.x);
    pos.y.set(w.y);
    pos.cx.set(w.cx);
    pos.cy.set(w.cy);
    keep_to_parent_edge(w, client_height, bottom, pos);
    // A bar already in place is left alone, so WM_SIZE, which comes here too, does not ask for a
    // move that changes nothing.
    if (pos.x.get() != w.x || pos.y.get() != w.y || pos.cx.get() != w.cx || pos.cy.get() != w.cy)
        set_position(w, pos.x.get(), pos.y.get(), pos.cx.get(), pos.cy.get(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT status_bar_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    StatusState& s = state_of<StatusState>(*w);
    switch (m) {
        case WM_CREATE:
            place_on_parent_edge(*w, status_height(*w), on_bottom(*w));
            return 0;
        case WM_WINDOWPOSCHANGING:
            keep_to_parent_edge(*w, status_height(*w), on_bottom(*w), *reinterpret_cast<WINDOWPOS*>(lp));
            return 0;
        case WM_SIZE:
            place_on_parent_edge(*w, status_height(*w), on_bottom(*w));
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_SETFONT:
            // Passed on first because status_height measures the control's font, which has to be
            // the new one by then.
            win::DefWindowProcA(h, m, wp, lp);
            place_on_parent_edge(*w, status_height(*w), on_bottom(*w));
            return 0;
        case SB_SETPARTS: {
            // wParam right edges (32-bit numbers) at lParam; the texts of the
            // parts that stay are kept.
            if (wp == 0 || wp > kStatusMaxParts || lp == 0) return 0;
            // Built aside because the old parts are still read in the loop. Growing from two parts
            // to three leaves the third with no text and type 0.
            std::vector<Part> parts(wp);
            for (size_t i = 0; i < parts.size(); ++i) {
                int32_t edge;
                std::memcpy(&edge, reinterpret_cast<const char*>(lp) + i * sizeof edge, sizeof edge);
                parts[i].right = edge;
                if (i < s.parts.size()) {
                    parts[i].text = std::move(s.parts[i].text);
                    parts[i].type = s.parts[i].type;
                }
            }
            s.parts = std::move(parts);
            invalidate(*w);
            return 1;
        }
        case SB_SETTEXT: {
            // wParam holds the part index in its low byte and the drawing type above it: 0x0201 is
            // part 1 with SBT_POPOUT.
            size_t part = wp & 0xFF;
            if (part >= s.parts.size()) return 0;
            // An owner-drawn part's lParam is the owner's value, not a text.
            s.parts[part].text = lp && !(wp & SBT_OWNERDRAW) ? reinterpret_cast<const char*>(lp) : "";
            s.parts[part].type = wp & kDrawingTypes;
            invalidate(*w);
            return 1;
        }
        case SB_GETPARTS: {
            // At most wParam edges are copied, but the result is the full count, so a caller can
            // pass a null lParam to learn how many there are.
            if (lp != 0)
                for (size_t i = 0; i < std::min<size_t>(wp, s.parts.size()); ++i)
                    std::memcpy(reinterpret_cast<char*>(lp) + i * sizeof(int32_t), &s.parts[i].right, sizeof(int32_t));
            return static_cast<LRESULT>(s.parts.size());
        }
        case SB_GETTEXT: case SB_GETTEXTLENGTH: {
            size_t part = wp & 0xFF;
            if (part >= s.parts.size()) return 0;
            const std::string& text = s.parts[part].text;
            // The message carries no buffer size: the caller's buffer must hold the text and its
            // terminating zero.
            if (m == SB_GETTEXT && lp) std::memcpy(reinterpret_cast<char*>(lp), text.c_str(), text.size() + 1);
            // Length in the low word, drawing type in the high word: five characters with
            // SBT_POPOUT give 0x02000005.
            return static_cast<LRESULT>((text.size() & 0xFFFF) | (s.parts[part].type << 16));
        }
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
