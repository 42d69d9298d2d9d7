// Tooltips ("tooltips_class32"): tools registered with TTM_ADDTOOL (a
// window with TTF_IDISHWND, else a rectangle of a window) and removed with
// TTM_DELTOOL. With TTF_SUBCLASS the tooltip puts its own procedure in
// front of the tool window's to see the mouse; the toolbar relays its own
// mouse messages. When the mouse has rested on a tool for the hover delay
// (virtual clock), the text is fetched (LPSTR_TEXTCALLBACK: TTN_NEEDTEXT to
// the window the TOOLINFO names) and the tip is shown under the cursor, on
// top of every window, until the mouse leaves, a button goes down or the
// show time runs out.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "bars.h"
#include "qvplat/classic_look.h"

namespace qvplat::wnd {
namespace {

constexpr UINT kInitialDelay = 500;   // ms the mouse rests before the tip shows
constexpr UINT kShowTime = 5000;      // ms the tip stays
constexpr uintptr_t kShowTimer = 1, kHideTimer = 2;
constexpr size_t kLongestText = 1024;  // a callback's text is read no further
constexpr int32_t kPadX = 4, kPadY = 2;

struct Tool {
    uint32_t flags = 0;
    HWND owner = 0;  // TOOLINFO's hwnd: gets TTN_NEEDTEXT
    uint32_t id = 0;
    paint::Rect rect;
    bool callback = false;
    std::string text;
    uint32_t lparam = 0;

    bool same(HWND h, uint32_t i) const { return owner == h && id == i; }
    // Whether the mouse at `at` in `from`'s client area is on this tool.
    bool holds(HWND from, paint::Point at) const {
        if (flags & TTF_IDISHWND) return id == from;
        return owner == from && rect.contains(at);
    }
};

struct Key {
    HWND owner = 0;
    uint32_t id = 0;
    bool operator==(const Key&) const = default;
};

struct TooltipState final : ControlState {
    std::vector<Tool> tools;
    std::optional<Key> waiting;  // the tool the mouse rests on
    std::optional<Key> shown;    // the tool whose tip shows (or showed, until the mouse leaves)
    std::string text;

    const Tool* find(const Key& k) const {
        for (const Tool& t : tools)
            if (t.same(k.owner, k.id)) return &t;
        return nullptr;
    }
    bool paint(Window& w, paint::Painter& p, const paint::Rect& area) override {
        paint::Rect client = enter_client(p, area);
        p.fill_rect(client, paint::sys_color(paint::kColorInfoBk));
        p.frame_rect(client, paint::sys_color(paint::kColorWindowFrame));
        p.state().back_mode = paint::kTransparent;
        p.state().text_color = paint::sys_color(paint::kColorInfoText);
        std::string shown_text = (w.style & TTS_NOPREFIX) ? text : paint::split_mnemonics(text).text;
        p.text_out({kPadX, kPadY}, shown_text);
        return true;
    }
};

// ---- the subclass in front of tool windows ----------------------------------

struct Subclass {
    WNDPROC previous = 0;
    std::set<HWND> tooltips;  // the tooltips with tools of this window
};

std::map<HWND, Subclass>& subclassed() {
    static std::map<HWND, Subclass> all;
    return all;
}

bool is_mouse_message(UINT m) {
    return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK;
}

LRESULT tool_window_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto it = subclassed().find(h);
    if (it == subclassed().end()) return win::DefWindowProcA(h, m, wp, lp);
    WNDPROC previous = it->second.previous;
    if (is_mouse_message(m)) {
        std::set<HWND> tips = it->second.tooltips;
        for (HWND tip : tips) tooltip_relay(tip, h, m, lp);
    }
    if (m == WM_NCDESTROY) subclassed().erase(h);
    return call_window_procedure(previous, h, m, wp, lp);
}

void subclass(HWND tool_window, HWND tip) {
    if (!peek_window(tool_window)) return;
    auto [it, fresh] = subclassed().try_emplace(tool_window);
    if (fresh) {
        it->second.previous = static_cast<WNDPROC>(
            win::SetWindowLongA(tool_window, GWL_WNDPROC, static_cast<int32_t>(procedure_token(tool_window_proc))));
    }
    it->second.tooltips.insert(tip);
}

// The tooltip has no more tools of `tool_window`: it stops listening, and
// the subclass leaves when nobody chained behind it since.
void unsubclass(HWND tool_window, HWND tip, const TooltipState& s) {
    auto it = subclassed().find(tool_window);
    if (it == subclassed().end()) return;
    for (const Tool& t : s.tools)
        if ((t.flags & TTF_SUBCLASS) && ((t.flags & TTF_IDISHWND) ? t.id : t.owner) == tool_window) return;
    it->second.tooltips.erase(tip);
    if (!it->second.tooltips.empty()) return;
    if (static_cast<WNDPROC>(win::GetWindowLongA(tool_window, GWL_WNDPROC)) == procedure_token(tool_window_proc)) {
        win::SetWindowLongA(tool_window, GWL_WNDPROC, static_cast<int32_t>(it->second.previous));
        subclassed().erase(it);
    }
}

HWND tool_window_of(const Tool& t) { return (t.flags & TTF_IDISHWND) ? t.id : t.owner; }

// ---- showing ------------------------------------------------------------------

void hide(HWND tip, TooltipState& s) {
    win::KillTimer(tip, kShowTimer);
    win::KillTimer(tip, kHideTimer);
    s.waiting.reset();
    if (win::IsWindowVisible(tip)) win::ShowWindow(tip, SW_HIDE);
}

// The tool's text: its own, or what the window it names answers to
// TTN_NEEDTEXT. The header names the tool (its identifier, not the
// tooltip's), so it is filled here rather than by send_notify.
std::string fetch_text(HWND tip, const Tool& tool) {
    if (!tool.callback) return tool.text;
    Notification<NMTTDISPINFO> info;
    if (!info.valid()) return std::string();
    info.clear();
    info->uFlags.set(tool.flags);
    info->lParam.set(tool.lparam);
    // The text pointer starts at the record's own buffer, as a receiver
    // that fills szText expects.
    uint32_t own_buffer = low32(info->szText);
    info->lpszText.set(own_buffer);
    info->hdr.hwndFrom.set(tip);
    info->hdr.idFrom.set(tool.id);
    info->hdr.code.set(TTN_NEEDTEXTA);
    send(tool.owner, WM_NOTIFY, tool.id, info.address());
    uint32_t answer = info->lpszText.get();
    if (answer == own_buffer) return std::string(info->szText, strnlen(info->szText, sizeof info->szText));
    // A string resource number names no text here (no string tables).
    if (answer < 0x10000) return std::string();
    return record_text(answer, kLongestText);
}

void show(HWND tip, TooltipState& s) {
    win::KillTimer(tip, kShowTimer);
    if (!s.waiting) return;
    Key key = *s.waiting;
    const Tool* tool = s.find(key);
    if (!tool) return;
    std::string text = fetch_text(tip, *tool);
    auto w = peek_window(tip);
    if (!w || w->dead) return;
    s.shown = key;
    s.waiting.reset();
    if (text.empty()) return;
    s.text = std::move(text);
    std::string shown_text = (w->style & TTS_NOPREFIX) ? s.text : paint::split_mnemonics(s.text).text;
    TextSize size = control_font(*w).text_extent(shown_text);
    // Under the cursor, as the system puts it (the cursor's height below).
    const CursorPos at = cursor_pos();
    win::SetWindowPos(tip, HWND_TOPMOST, at.x, at.y + 20, size.cx + 2 * kPadX,
                      size.cy + 2 * kPadY, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    invalidate(*w);
    win::SetTimer(tip, kHideTimer, kShowTime, 0);
}

bool read_tool(LPARAM lp, Tool& tool) {
    if (!lp) return false;
    const auto& info = *reinterpret_cast<const TOOLINFO*>(lp);
    uint32_t size = info.cbSize.get();
    if (size != kToolInfoV1Size && size != sizeof(TOOLINFO) && size != kToolInfoV3Size) return false;
    tool.flags = info.uFlags.get();
    tool.owner = info.hwnd.get();
    tool.id = info.uId.get();
    tool.rect = {info.rect.left.get(), info.rect.top.get(), info.rect.right.get(), info.rect.bottom.get()};
    uint32_t text = info.lpszText.get();
    tool.callback = text == LPSTR_TEXTCALLBACKA;
    if (text >= 0x10000) tool.text = record_text(text, kLongestText);
    tool.lparam = size >= sizeof(TOOLINFO) ? info.lParam.get() : 0;
    return true;
}

}  // namespace

void tooltip_relay(HWND tip, HWND from, UINT message, LPARAM lparam) {
    auto w = peek_window(tip);
    if (!w || w->dead || !is_class(*w, "TOOLTIPS_CLASS32")) return;
    TooltipState& s = state_of<TooltipState>(*w);
    if (message != WM_MOUSEMOVE) {
        hide(tip, s);
        return;
    }
    paint::Point at{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
    const Tool* on = nullptr;
    for (const Tool& t : s.tools)
        if (t.holds(from, at)) on = &t;
    if (!on) {
        hide(tip, s);
        s.shown.reset();
        return;
    }
    Key key{on->owner, on->id};
    if (s.shown == key || s.waiting == key) return;
    hide(tip, s);
    s.shown.reset();
    s.waiting = key;
    win::SetTimer(tip, kShowTimer, kInitialDelay, 0);
}

LRESULT tooltips_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    TooltipState& s = state_of<TooltipState>(*w);
    switch (m) {
        case TTM_ADDTOOLA: {
            Tool tool;
            if (!read_tool(lp, tool)) return 0;
            s.tools.erase(std::remove_if(s.tools.begin(), s.tools.end(),
                                         [&](const Tool& t) { return t.same(tool.owner, tool.id); }),
                          s.tools.end());
            s.tools.push_back(tool);
            if (tool.flags & TTF_SUBCLASS) subclass(tool_window_of(tool), h);
            return 1;
        }
        case TTM_DELTOOLA: {
            Tool tool;
            if (!read_tool(lp, tool)) return 0;
            auto at = std::find_if(s.tools.begin(), s.tools.end(), [&](const Tool& t) { return t.same(tool.owner, tool.id); });
            if (at == s.tools.end()) return 0;
            Tool gone = *at;
            s.tools.erase(at);
            Key key{gone.owner, gone.id};
            if (s.waiting == key || s.shown == key) {
                hide(h, s);
                s.shown.reset();
            }
            if (gone.flags & TTF_SUBCLASS) unsubclass(tool_window_of(gone), h, s);
            return 0;
        }
        case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s.tools.size());
        case WM_TIMER:
            if (wp == kShowTimer) show(h, s);
            else if (wp == kHideTimer) hide(h, s);
            return 0;
        case WM_NCHITTEST: return -1;  // HTTRANSPARENT: clicks go to what lies under the tip
        case WM_DESTROY:
            // The tool windows' subclasses stop calling in.
            while (!s.tools.empty()) {
                Tool gone = s.tools.back();
                s.tools.pop_back();
                if (gone.flags & TTF_SUBCLASS) unsubclass(tool_window_of(gone), h, s);
            }
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
