// The invariants of every call of a generated program (gen_invariants.h).
// They read the windows as the person sees them and the program's items
// after the call, before the program's own part for its next call.
#include "tests/panel_gen/gen_invariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/trace/trace.h"
#include "tests/panel_gen/gen_fixture.h"
#include "tests/panel_gen/gen_panels.h"

namespace qvtest::panel_gen {
namespace {

// What the checks keep from one call of the program to the next.
struct Record {
    bool placed = false;
    win::RECT first{};          // where the panel's window stood when first shown
    std::streamoff log_at = 0;  // how far the event log has been read
};
Record g_record;

bool is_child(win::HWND w) { return (static_cast<uint32_t>(win::GetWindowLongA(w, win::GWL_STYLE)) & win::WS_CHILD) != 0; }

// The top-level window that holds `w`.
win::HWND top_level(win::HWND w) {
    while (w && is_child(w)) w = win::GetParent(w);
    return w;
}

std::string rect_text(const win::RECT& r) {
    return std::to_string(r.left.get()) + "," + std::to_string(r.top.get()) + " " +
           std::to_string(r.right.get() - r.left.get()) + "x" + std::to_string(r.bottom.get() - r.top.get());
}

bool same_rect(const win::RECT& a, const win::RECT& b) {
    return a.left.get() == b.left.get() && a.top.get() == b.top.get() && a.right.get() == b.right.get() &&
           a.bottom.get() == b.bottom.get();
}

std::string window_name(win::HWND w) {
    char name[64] = {}, text[64] = {};
    win::GetClassNameA(w, name, sizeof name);
    win::GetWindowTextA(w, text, sizeof text);
    return std::string(name) + " \"" + text + "\" id " + std::to_string(win::GetDlgCtrlID(w));
}

// A panel shown again stands where it stood, the same size, and on the
// screen. A window the program minimized or maximized is left out until it
// is restored.
void check_place(const Program& program, win::HWND root) {
    if (!win::IsWindowVisible(root) || win::IsIconic(root) || win::IsZoomed(root)) return;
    win::RECT r{};
    win::GetWindowRect(root, &r);
    if (!g_record.placed) {
        g_record.placed = true;
        g_record.first = r;
    } else {
        EXPECT_TRUE(same_rect(r, g_record.first))
            << "the " << shape_name(program.shape) << " stands at " << rect_text(r) << ", first shown at "
            << rect_text(g_record.first);
    }
    const int width = win::GetSystemMetrics(win::SM_CXSCREEN), height = win::GetSystemMetrics(win::SM_CYSCREEN);
    const bool on_screen = r.left.get() >= 0 && r.top.get() >= 0 &&
                           (r.right.get() <= width || r.right.get() - r.left.get() > width) &&
                           (r.bottom.get() <= height || r.bottom.get() - r.top.get() > height);
    EXPECT_TRUE(on_screen) << "the " << shape_name(program.shape) << " at " << rect_text(r) << " leaves the screen ("
                           << width << "x" << height << ")";
}

// The focus is on a window the person sees and can reach, in the window
// that is active: the panel's, or a popup of the program's over it.
void check_focus(win::HWND panel_root) {
    if (win::IsIconic(panel_root)) return;
    const win::HWND focus = win::GetFocus();
    ASSERT_NE(focus, 0u) << "the focus is nowhere";
    EXPECT_TRUE(win::IsWindowVisible(focus)) << "the focus is on a hidden window: " << window_name(focus);
    for (win::HWND w = focus; w; w = is_child(w) ? win::GetParent(w) : 0)
        EXPECT_TRUE(win::IsWindowEnabled(w)) << "the focus is on a disabled window: " << window_name(focus)
                                             << " (disabled: " << window_name(w) << ")";
    const win::HWND root = top_level(focus);
    EXPECT_EQ(root, win::GetActiveWindow()) << "the focus " << window_name(focus) << " is outside the active window";
    // The active window is the panel's, or the program's modal popup over it (OVER, titled "Over").
    char title[16] = {};
    win::GetWindowTextA(root, title, sizeof title);
    EXPECT_TRUE(root == panel_root || std::strcmp(title, "Over") == 0)
        << "the focus " << window_name(focus) << " is in another window: " << window_name(root);
}

// A window that scrolls a panel reaches the panel's right and bottom edges:
// its client area and its scroll range together cover `width` x `height`.
void check_reach(win::HWND window, int width, int height, const char* what) {
    win::RECT client{};
    win::GetClientRect(window, &client);
    int lo = 0, h_range = 0, v_range = 0;
    win::GetScrollRange(window, win::SB_HORZ, &lo, &h_range);
    win::GetScrollRange(window, win::SB_VERT, &lo, &v_range);
    const uint32_t style = static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE));
    if (!(style & win::WS_HSCROLL)) h_range = 0;
    if (!(style & win::WS_VSCROLL)) v_range = 0;
    EXPECT_GE(client.right.get() + h_range, width)
        << what << ": its right edge is out of reach (client " << client.right.get() << ", range " << h_range << ")";
    EXPECT_GE(client.bottom.get() + v_range, height)
        << what << ": its bottom edge is out of reach (client " << client.bottom.get() << ", range " << v_range
        << ")";
}

// The extent of the panel's controls in its own coordinates: the right and
// bottom edges of its children, wherever it is scrolled to. A combo box
// counts its field only (its window may hold its list below).
std::pair<int, int> content_extent(win::HWND panel) {
    win::POINT origin{};
    win::ClientToScreen(panel, &origin);
    int right = 0, bottom = 0;
    for (win::HWND child = win::GetWindow(panel, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT)) {
        if (!(static_cast<uint32_t>(win::GetWindowLongA(child, win::GWL_STYLE)) & win::WS_VISIBLE)) continue;
        win::RECT r{};
        win::GetWindowRect(child, &r);
        char name[32] = {};
        win::GetClassNameA(child, name, sizeof name);
        const int height = std::strcmp(name, "ComboBox") == 0 ? std::min(r.bottom.get() - r.top.get(), 24)
                                                              : r.bottom.get() - r.top.get();
        right = std::max(right, r.right.get() - origin.x.get());
        bottom = std::max(bottom, r.top.get() + height - origin.y.get());
    }
    return {right, bottom};
}

void check_scrolling(const Program& program, win::HWND panel) {
    if (win::IsIconic(top_level(panel))) return;
    if (program.shape == Shape::main) {
        // The Base panel's window moves in the base window that scrolls it.
        const auto [right, bottom] = content_extent(panel);
        if (const win::HWND base = win::GetParent(panel)) check_reach(base, right, bottom, "the Base panel");
    } else if (program.shape == Shape::popup) {
        // A popup scrolls its controls in its own client area.
        auto [right, bottom] = content_extent(panel);
        right += win::GetScrollPos(panel, win::SB_HORZ);
        bottom += win::GetScrollPos(panel, win::SB_VERT);
        check_reach(panel, right, bottom, "the popup");
    }
}

// The event log has each call's event once: one event line for each entry
// since the last check, the last one the event the program got.
void check_event_log(Panel& p, bool on_panel) {
    std::ifstream in(qv::trace::event_log_path());
    if (!in) return;
    in.seekg(g_record.log_at);
    int entries = 0, events = 0;
    std::string last;
    for (std::string line; std::getline(in, line);) {
        if (line.find("|:Entering QV32") != std::string::npos) ++entries;
        if (line.find("|:Event:") != std::string::npos) {
            ++events;
            last = line;
        }
    }
    in.clear();
    in.seekg(0, std::ios::end);
    g_record.log_at = in.tellg();
    EXPECT_EQ(events, entries) << "the event log's events for its calls since the last check";
    if (last.empty() || !on_panel) return;
    const int16_t event = p.event();
    const std::string want = event == 0 ? "Automatic (0)" : [event] {
        char text[16];
        std::snprintf(text, sizeof text, "%+011d", event);
        return std::string(text);
    }();
    EXPECT_NE(last.find(want), std::string::npos) << "the event log's last event is not " << event << ":\n" << last;
}

std::string marks_of(Panel& p, size_t i, size_t count) {
    std::string out;
    const size_t at = static_cast<size_t>(p.items.data_areas[i]) + 2;
    for (size_t k = 0; k < count; ++k) out += p.items.panel3[at + k] == 'S' ? 'S' : '.';
    return out;
}

std::string value_of(Panel& p, size_t i, const Control& c) {
    return std::string(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[i]),
                       static_cast<size_t>(c.length));
}

// Each list, combo box, tree, check box and radio button shows what the
// program's items hold after the call.
void check_agreement(const Program& program, Panel& p) {
    for (size_t i = 0; i < program.controls.size(); ++i) {
        const Control& c = program.controls[i];
        const win::HWND w = control_window(p.window(), c.entry + 100);
        if (!w) continue;
        const std::string where = c.name + " (" + c.style + "), control " + std::to_string(c.entry);
        switch (c.kind) {
            case Kind::check:
            case Kind::radio: {
                if (!c.length) break;
                const auto state = win::SendMessageA(w, win::BM_GETCHECK, 0, 0);
                EXPECT_EQ(std::string(1, static_cast<char>('0' + state)), value_of(p, i, c).substr(0, 1))
                    << where << ": its state shown and its value";
                break;
            }
            case Kind::list: {
                if (c.items.empty() || p.items.data_areas[i] < 0) break;
                std::string shown;
                for (size_t k = 0; k < c.items.size(); ++k)
                    shown += win::SendMessageA(w, win::LB_GETSEL, k, 0) > 0 ? 'S' : '.';
                EXPECT_EQ(shown, marks_of(p, i, c.items.size())) << where << ": the items it shows selected and the marks";
                break;
            }
            case Kind::combo: {
                if (c.items.empty() || p.items.data_areas[i] < 0) break;
                const auto sel = win::SendMessageA(w, win::CB_GETCURSEL, 0, 0);
                std::string shown(c.items.size(), '.');
                if (sel >= 0 && static_cast<size_t>(sel) < shown.size()) shown[static_cast<size_t>(sel)] = 'S';
                EXPECT_EQ(shown, marks_of(p, i, c.items.size())) << where << ": the item it shows chosen and the marks";
                break;
            }
            case Kind::tree: {
                if (!c.length) break;
                const auto caret = static_cast<uint32_t>(win::SendMessageA(w, win::TVM_GETNEXTITEM, win::TVGN_CARET, 0));
                if (!caret) break;
                // The item record lies in the platform's memory, which its addresses reach.
                static auto* const item = static_cast<win::TVITEMA*>(
                    qvplat::address_pointer(win::GlobalAlloc(win::GMEM_ZEROINIT, sizeof(win::TVITEMA))));
                item->mask.set(win::TVIF_PARAM);
                item->hItem.set(caret);
                win::SendMessageA(w, win::TVM_GETITEMA, 0, static_cast<win::LPARAM>(reinterpret_cast<uintptr_t>(item)));
                const std::string value = value_of(p, i, c);
                EXPECT_EQ(std::atoi(value.c_str()), static_cast<int>(item->lParam.get()))
                    << where << ": the item it shows selected and its value " << shown(value);
                break;
            }
            default: break;
        }
    }
}

}  // namespace

void check_invariants(const Program& program, Panel& p, size_t n) {
    // A program's first call reads the event log from its start.
    if (n == 0) g_record = Record{};
    const win::HWND panel = p.window();
    if (!win::IsWindow(panel)) return;
    const win::HWND root = top_level(panel);
    // PANEL_GEN_FOCUS: where the focus and the activation are after each call (reducing a failure by hand).
    if (std::getenv("PANEL_GEN_FOCUS")) {
        const win::HWND f = win::GetFocus();
        const win::HWND a = win::GetActiveWindow();
        std::fprintf(stderr, "call %zu: event %d, focus %s%s%s, active %s, panel root %s%s\n", n + 1, p.event(),
                     f ? window_name(f).c_str() : "none", f && !win::IsWindowVisible(f) ? " (hidden)" : "",
                     f && !win::IsWindowEnabled(f) ? " (disabled)" : "", a ? window_name(a).c_str() : "none",
                     window_name(root).c_str(), win::IsIconic(root) ? " (minimized)" : "");
    }
    check_place(program, root);
    check_focus(root);
    check_scrolling(program, panel);
    check_event_log(p, !program.calls[n].on_other);
    check_agreement(program, p);
}

}  // namespace qvtest::panel_gen
