// The menu loop at the real display. A menu opens from the menu bar (a
// click on an item, Alt+its mnemonic, F10), from the system-menu box (a
// click, Alt+Space) or from TrackPopupMenuEx (a context menu). While it is
// open the loop holds the mouse and the keys:
//   - the mouse: moving over an item selects it (a submenu opens at once),
//     a release on a usable command chooses it, moving along the bar
//     switches to the item under the pointer, a press outside every popup
//     (or on the open bar item again) closes the menu;
//   - the keys: Up/Down step through the items (separators skipped; grayed
//     items may be selected but not chosen), Right opens a submenu or goes
//     to the next bar item, Left closes a submenu or goes to the previous bar
//     item, Enter chooses or opens, Esc closes the innermost popup (from the
//     bar's first popup back to the highlighted bar, from there out), a
//     letter is a mnemonic (WM_MENUCHAR asks the owner when none matches),
//     Alt or F10 closes the menu.
// The owner gets WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before each
// popup shows, WM_MENUSELECT at each selection, WM_ENTERIDLE while the
// person is idle, then WM_MENUSELECT (0xFFFF, no menu), WM_UNINITMENUPOPUP
// for each popup closed and WM_EXITMENULOOP; the command chosen is posted
// afterwards (WM_COMMAND, WM_SYSCOMMAND) or returned (TPM_RETURNCMD).
#include "menu_tracking.h"

#include <algorithm>

#include "controls.h"
#include "bars.h"
#include "mnemonic.h"
#include "popup.h"
#include "qvplat/classic_look.h"
#include "qvplat/menu.h"
#include "qvplat/ui_journal.h"

namespace qvplat::wnd {
namespace {

using paint::Point;
using paint::Rect;

constexpr UINT kMenuSelect = 0x011F, kMenuChar = 0x0120, kUninitMenuPopup = 0x0125, kEnterMenuLoop = 0x0211,
               kExitMenuLoop = 0x0212;
constexpr UINT kHilite = 0x80, kSysMenu = 0x2000, kMouseSelect = 0x8000;
constexpr WPARAM kIdleMenu = 2;  // MSGF_MENU
constexpr UINT kNcRButtonDown = 0x00A4, kNcRButtonUp = 0x00A5;
constexpr UINT kCenterAlign = 0x4, kRightAlign = 0x8, kVCenterAlign = 0x10, kBottomAlign = 0x20;

bool is_separator(const MenuItemView& i) { return (i.flags & MF_SEPARATOR) != 0; }
bool is_grayed(const MenuItemView& i) { return (i.flags & (MF_GRAYED | MF_DISABLED)) != 0; }
bool is_submenu(const MenuItemView& i) { return (i.flags & MF_POPUP) != 0; }

// True when `typed` is the mnemonic of the item's name (its text before the
// tab that leads its accelerator text).
bool chooses(const MenuItemView& i, char32_t typed) {
    return is_mnemonic(std::string_view(i.text).substr(0, i.text.find('\t')), typed);
}

// The bar item shown open, one at a time on the whole system.
struct BarHighlight {
    HWND owner = 0;
    int item = -1;
};
BarHighlight g_bar;

// A popup's content: its items as the loop last read them, and the one
// selected.
struct MenuContent final : ControlState {
    std::vector<MenuItemView> items;
    int selected = -1;
    bool paint(Window&, paint::Painter& p, const Rect& area) override {
        Rect client = enter_client(p, area);
        std::vector<paint::PopupMenuItem> shown;
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItemView& item = items[i];
            shown.push_back({item.text, is_separator(item), is_grayed(item), (item.flags & MF_CHECKED) != 0,
                             is_submenu(item), static_cast<int>(i) == selected});
        }
        paint::paint_popup_menu(p, client, shown);
        return true;
    }
};

// One open level of the menu: the bar (no popup window) or a popup.
struct Level {
    HMENU menu = 0;
    HWND popup = 0;
    std::vector<MenuItemView> items;
    std::vector<Rect> places;  // the items on the screen
    int selected = -1;
};

enum class Kind { Bar, System, Popup };

class MenuLoop final : public PopupInput {
public:
    MenuLoop(HWND owner, Kind kind, UINT flags) : owner_(owner), kind_(kind), flags_(flags) {}

    // The bar with item `item` open (or only highlighted, `item` -1).
    void run_bar(int item, bool by_mouse) {
        auto w = peek_window(owner_);
        if (!w || !w->menu) return;
        Level bar;
        bar.menu = w->menu;
        bar.items = menu_items(bar.menu);
        if (bar.items.empty()) return;
        begin(bar.menu);
        // The items are read again: WM_INITMENU may have changed them.
        bar.items = menu_items(bar.menu);
        bar.places = bar_places();
        levels_.push_back(std::move(bar));
        if (item < 0) {
            select(0, first_selectable(0, 0, 1), false);
        } else {
            select(0, item, by_mouse);
            const MenuItemView& it = levels_[0].items[static_cast<size_t>(item)];
            if (is_submenu(it) && !is_grayed(it)) open_submenu(0, !by_mouse);
        }
        if (!levels_.empty()) loop();
        finish();
    }

    // A popup menu at (x, y) (TrackPopupMenuEx, the system menu).
    void run_popup(HMENU menu, int32_t x, int32_t y, bool by_mouse) {
        begin(menu);
        if (!open_popup_level(menu, 0, {x, y, x, y}, true)) {
            finish();
            return;
        }
        if (!by_mouse) select(levels_.size() - 1, first_selectable(0, 0, 1), false);
        loop();
        finish();
    }

    uint32_t chosen() const { return chosen_; }

    bool mouse(UINT message, Point at) override {
        if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
            hover(at);
            return done_;
        }
        const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
                          message == kNcRButtonDown || message == WM_LBUTTONDBLCLK;
        const bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_NCLBUTTONUP ||
                        message == kNcRButtonUp;
        auto [level, item] = hit(at);
        if (down) {
            if (level < 0) return done_ = true;  // a press outside closes the menu
            if (level == 0 && kind_ == Kind::Bar) {
                if (item == levels_[0].selected && levels_.size() > 1) return done_ = true;
                if (item >= 0) switch_bar(item, true);
            }
            return done_;
        }
        // A context menu takes the right button only when asked to.
        const bool right = message == WM_RBUTTONUP || message == kNcRButtonUp;
        if (right && kind_ == Kind::Popup && !(flags_ & TPM_RIGHTBUTTON)) return done_;
        if (up && level >= 0 && item >= 0) {
            const MenuItemView& chosen = levels_[static_cast<size_t>(level)].items[static_cast<size_t>(item)];
            if (!is_submenu(chosen) && !is_separator(chosen) && !is_grayed(chosen)) choose(chosen);
        }
        return done_;
    }

    bool key(UINT message, WPARAM wparam, LPARAM) override {
        if (message == WM_CHAR || message == WM_SYSCHAR) {
            mnemonic(static_cast<char32_t>(wparam));
            return done_;
        }
        if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return done_;
        const size_t inner = levels_.size() - 1;
        Level& in = levels_[inner];
        const bool on_bar = kind_ == Kind::Bar && inner == 0;
        switch (wparam) {
            case VK_ESCAPE:
                if (levels_.size() > 1) close_from(inner);
                else done_ = true;
                break;
            case VK_MENU:
            case VK_F10: done_ = true; break;
            case VK_UP:
            case VK_DOWN:
                if (on_bar) {
                    if (in.selected >= 0 && is_submenu(in.items[static_cast<size_t>(in.selected)])) open_submenu(0, true);
                } else {
                    // From no selection Down starts at the first item, Up at the last.
                    const int step = wparam == VK_DOWN ? 1 : -1;
                    const int from = in.selected < 0 ? (step > 0 ? 0 : static_cast<int>(in.items.size()) - 1)
                                                     : in.selected + step;
                    select(inner, first_selectable(inner, from, step), false);
                }
                break;
            case VK_RIGHT:
                if (on_bar) {
                    switch_bar(next_bar_item(1), false);
                } else if (in.selected >= 0 && is_submenu(in.items[static_cast<size_t>(in.selected)]) &&
                           !is_grayed(in.items[static_cast<size_t>(in.selected)])) {
                    open_submenu(inner, true);
                } else if (kind_ == Kind::Bar) {
                    switch_bar(next_bar_item(1), false);
                }
                break;
            case VK_LEFT:
                if (on_bar || (kind_ == Kind::Bar && inner == 1)) switch_bar(next_bar_item(-1), false);
                else if (inner > 0) close_from(inner);
                break;
            case VK_RETURN:
                if (in.selected < 0) {
                    if (levels_.size() == 1 && kind_ != Kind::Bar) done_ = true;
                    break;
                }
                enter(inner);
                break;
            default: break;
        }
        return done_;
    }

    void idle() override {
        if (notify() && !levels_.empty() && levels_.back().popup)
            send(owner_, WM_ENTERIDLE, kIdleMenu, static_cast<LPARAM>(levels_.back().popup));
    }

private:
    bool notify() const { return !(flags_ & TPM_NONOTIFY); }
    bool system() const { return kind_ == Kind::System; }

    void begin(HMENU menu) {
        if (!notify()) return;
        send(owner_, kEnterMenuLoop, kind_ == Kind::Popup ? 1 : 0, 0);
        send(owner_, WM_INITMENU, menu, 0);
    }

    void loop() {
        if (levels_.empty()) return;
        // The capture is held by the innermost popup, or the owner while
        // only the bar is highlighted; the loop itself sees every mouse
        // message. A popup opening or closing hands the capture on, which
        // ends one run of the popup loop; the next run goes on with the new
        // holder. Anything else that ends it (WM_QUIT, the capture taken by
        // another window) ends the menu.
        capture_ = levels_.back().popup ? levels_.back().popup : owner_;
        while (!done_ && peek_window(owner_)) {
            const HWND held = capture_;
            if (run_popup_loop(capture_, owner_, *this)) break;
            if (capture_ == held || sys().capture != capture_) break;
        }
    }

    std::vector<Rect> bar_places() const {
        std::vector<Rect> places;
        auto w = peek_window(owner_);
        if (!w) return places;
        // The items are kept while the layout reads their texts.
        const std::vector<MenuItemView> items = levels_.empty() ? menu_items(w->menu) : levels_[0].items;
        std::vector<paint::MenuBarItem> shown;
        for (const MenuItemView& item : items) shown.push_back({item.text, is_grayed(item), false});
        const paint::FrameLayout l = paint::frame_layout(w->style, w->ex_style, w->cx, w->cy, 1);
        int32_t ox = 0, oy = 0;
        screen_origin(*w, ox, oy);
        for (const Rect& r : paint::menu_bar_layout(l.menu_bar, shown)) places.push_back(r.offset(ox, oy));
        return places;
    }

    // The next item that can be selected from `from` in steps of `step`
    // (wrapping), or -1.
    int first_selectable(size_t level, int from, int step) const {
        const auto& items = levels_.empty() || level >= levels_.size() ? std::vector<MenuItemView>{} : levels_[level].items;
        const int n = static_cast<int>(items.size());
        if (n == 0) return -1;
        int i = ((from % n) + n) % n;
        for (int k = 0; k < n; ++k, i = (i + step + n) % n)
            if (!is_separator(items[static_cast<size_t>(i)])) return i;
        return -1;
    }

    int next_bar_item(int step) const { return first_selectable(0, levels_[0].selected + step, step); }

    // The level and item under a screen point: (-1, -1) outside every level;
    // the item -1 on a popup's frame or outside the bar's items.
    std::pair<int, int> hit(Point at) const {
        for (size_t l = levels_.size(); l-- > 0;) {
            const Level& level = levels_[l];
            if (level.popup && outside_popups(std::span<const HWND>(&level.popup, 1), at)) continue;
            for (size_t i = 0; i < level.places.size(); ++i)
                if (level.places[i].contains(at)) return {static_cast<int>(l), static_cast<int>(i)};
            if (level.popup) return {static_cast<int>(l), -1};
        }
        return {-1, -1};
    }

    void hover(Point at) {
        auto [level, item] = hit(at);
        if (level < 0 || item < 0) return;
        const size_t l = static_cast<size_t>(level);
        if (l == 0 && kind_ == Kind::Bar) {
            // Along the bar the open popup follows the pointer.
            if (item != levels_[0].selected && levels_.size() > 1) switch_bar(item, true);
            return;
        }
        const MenuItemView& it = levels_[l].items[static_cast<size_t>(item)];
        if (levels_[l].selected == item && levels_.size() > l + 1) return;  // its submenu is open
        if (levels_.size() > l + 1) close_from(l + 1);
        if (is_separator(it)) return;
        select(l, item, true);
        if (is_submenu(it) && !is_grayed(it)) open_submenu(l, false);
    }

    // Another bar item becomes the open one (its popup opens when one was).
    void switch_bar(int item, bool by_mouse) {
        if (item < 0 || kind_ != Kind::Bar) return;
        const bool was_open = levels_.size() > 1 || by_mouse;
        if (levels_.size() > 1) close_from(1);
        select(0, item, by_mouse);
        const MenuItemView& it = levels_[0].items[static_cast<size_t>(item)];
        if (was_open && is_submenu(it) && !is_grayed(it)) open_submenu(0, !by_mouse);
    }

    void select(size_t level, int item, bool by_mouse) {
        if (level >= levels_.size()) return;
        Level& l = levels_[level];
        l.selected = item;
        if (l.popup) {
            if (auto* content = dynamic_cast<MenuContent*>(popup_content(l.popup))) content->selected = item;
            if (auto w = peek_window(l.popup)) invalidate(*w);
        } else {
            g_bar = {owner_, item};
            if (auto w = peek_window(owner_)) invalidate(*w);
        }
        if (!notify() || item < 0) return;
        const MenuItemView& it = l.items[static_cast<size_t>(item)];
        UINT flags = (it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | kHilite;
        if (by_mouse) flags |= kMouseSelect;
        if (system()) flags |= kSysMenu;
        const uint32_t id = is_submenu(it) ? static_cast<uint32_t>(item) : it.id;
        send(owner_, kMenuSelect, (id & 0xFFFF) | (static_cast<WPARAM>(flags & 0xFFFF) << 16), l.menu);
    }

    // Opens the submenu of the selected item of `level`, its first item
    // selected when `select_first`.
    void open_submenu(size_t level, bool select_first) {
        Level& l = levels_[level];
        if (l.selected < 0) return;
        const size_t index = static_cast<size_t>(l.selected);
        const HMENU sub = static_cast<HMENU>(l.items[index].id);
        const Rect r = l.places[index];
        // Below a bar item; beside a popup's item, overlapping its frame.
        const Rect anchor = l.popup ? Rect{r.right + 3, r.top - 3, r.left - 3, r.top - 3} : Rect{r.left, r.bottom, r.left, r.top};
        if (open_popup_level(sub, index, anchor, false) && select_first)
            select(levels_.size() - 1, first_selectable(levels_.size() - 1, 0, 1), false);
    }

    // Opens `menu` as the next level. `anchor`: left/top where it goes; for
    // a submenu right/bottom say where it goes instead when it does not fit
    // (left of the parent, above the bar). `placed` applies the alignment
    // flags of TrackPopupMenuEx.
    bool open_popup_level(HMENU menu, size_t index, Rect anchor, bool placed) {
        if (notify())
            send(owner_, WM_INITMENUPOPUP, menu, static_cast<LPARAM>((index & 0xFFFF) | (system() ? 0x10000u : 0u)));
        if (!peek_window(owner_)) return false;
        auto content = std::make_unique<MenuContent>();
        content->items = menu_items(menu);
        if (content->items.empty()) {
            // Nothing to show: the popup is given up as if it had closed.
            if (notify()) send(owner_, kUninitMenuPopup, menu, system() ? static_cast<LPARAM>(kSysMenu) << 16 : 0);
            return false;
        }
        std::vector<paint::PopupMenuItem> shown;
        for (const MenuItemView& item : content->items)
            shown.push_back({item.text, is_separator(item), false, false, is_submenu(item), false});
        const paint::PopupMenuLayout layout = paint::popup_menu_layout(shown);
        const int32_t screen_cx = win::GetSystemMetrics(SM_CXSCREEN), screen_cy = win::GetSystemMetrics(SM_CYSCREEN);
        int32_t x = anchor.left, y = anchor.top;
        if (placed) {
            if (flags_ & kRightAlign) x -= layout.width;
            else if (flags_ & kCenterAlign) x -= layout.width / 2;
            if (flags_ & kBottomAlign) y -= layout.height;
            else if (flags_ & kVCenterAlign) y -= layout.height / 2;
        }
        // Kept on the screen: a submenu goes left of its parent, a bar's
        // popup above the bar; else the popup is pushed back in.
        const bool beside_popup = !placed && !levels_.empty() && levels_.back().popup;
        const bool below_bar = !placed && !levels_.empty() && !levels_.back().popup;
        if (x + layout.width > screen_cx) x = beside_popup ? anchor.right - layout.width : screen_cx - layout.width;
        if (y + layout.height > screen_cy) y = below_bar ? anchor.bottom - layout.height : screen_cy - layout.height;
        x = std::max(0, x);
        y = std::max(0, y);
        MenuContent* kept = content.get();
        Level level;
        level.menu = menu;
        level.items = kept->items;
        level.popup = open_popup(owner_, {x, y, x + layout.width, y + layout.height}, std::move(content));
        if (!level.popup) return false;
        if (!first_popup_) {
            first_popup_ = menu;
            first_at_ = {x, y};
        }
        for (const Rect& r : layout.items) level.places.push_back(r.offset(x, y));
        levels_.push_back(std::move(level));
        // A popup opened later holds the capture, so that the loop goes on
        // seeing the mouse when an earlier one closes.
        if (capture_) {
            capture_ = levels_.back().popup;
            win::SetCapture(capture_);
        }
        return true;
    }

    // Closes the levels from `from` on (innermost first).
    void close_from(size_t from) {
        while (levels_.size() > from && levels_.size() > 0) {
            Level& l = levels_.back();
            if (!l.popup) break;
            const HWND popup = l.popup;
            const HMENU menu = l.menu;
            levels_.pop_back();
            if (notify()) send(owner_, kUninitMenuPopup, menu, system() ? static_cast<LPARAM>(kSysMenu) << 16 : 0);
            // The capture goes to the level below before its holder closes.
            if (capture_ && capture_ == popup) {
                capture_ = !levels_.empty() && levels_.back().popup ? levels_.back().popup : owner_;
                win::SetCapture(capture_);
            }
            close_popup(popup);
        }
    }

    void enter(size_t level) {
        Level& l = levels_[level];
        const MenuItemView& it = l.items[static_cast<size_t>(l.selected)];
        if (is_submenu(it)) {
            if (!is_grayed(it)) open_submenu(level, true);
            return;
        }
        if (is_grayed(it)) {
            done_ = true;  // Enter on a grayed item closes the menu with no command
            return;
        }
        choose(it);
    }

    void choose(const MenuItemView& it) {
        chosen_ = it.id;
        done_ = true;
    }

    void mnemonic(char32_t ch) {
        const size_t inner = levels_.size() - 1;
        Level& in = levels_[inner];
        std::vector<int> matches;
        for (size_t i = 0; i < in.items.size(); ++i)
            if (!is_separator(in.items[i]) && chooses(in.items[i], ch)) matches.push_back(static_cast<int>(i));
        if (matches.empty()) {
            if (!notify()) return;
            UINT kind = (inner > 0 || kind_ != Kind::Bar ? MF_POPUP : 0) | (system() ? kSysMenu : 0);
            LRESULT r = send(owner_, kMenuChar, (ch & 0xFFFF) | (static_cast<WPARAM>(kind) << 16), in.menu);
            const int item = static_cast<int>(r & 0xFFFF);
            const int what = static_cast<int>((r >> 16) & 0xFFFF);
            if ((what == 2 || what == 3) && item < static_cast<int>(in.items.size()) && !levels_.empty()) {
                select(inner, item, false);
                if (what == 2) enter(inner);
            } else if (what == 1) {
                done_ = true;
            }
            return;
        }
        if (matches.size() > 1) {
            // Several items share the letter: the next of them is selected.
            auto next = std::upper_bound(matches.begin(), matches.end(), in.selected);
            select(inner, next == matches.end() ? matches.front() : *next, false);
            return;
        }
        if (kind_ == Kind::Bar && inner == 0) {
            switch_bar(matches.front(), false);
            if (levels_.size() == 1) {
                const MenuItemView& it = levels_[0].items[static_cast<size_t>(matches.front())];
                if (is_submenu(it) && !is_grayed(it)) open_submenu(0, true);
                else if (!is_submenu(it) && !is_grayed(it)) choose(it);
            }
            return;
        }
        select(inner, matches.front(), false);
        enter(inner);
    }

    void finish() {
        // The loop is over: no level takes the capture on as popups close,
        // and none is left with it.
        const HWND held = sys().capture;
        bool ours = held == owner_;
        for (const Level& l : levels_) ours = ours || (l.popup && l.popup == held);
        capture_ = 0;
        close_from(0);
        if (ours && sys().capture == held) win::ReleaseCapture();
        if (g_bar.owner == owner_) {
            g_bar = {};
            if (auto w = peek_window(owner_)) invalidate(*w);
        }
        levels_.clear();
        // The bar's and the system menu's popups are journalled as
        // TrackPopupMenuEx journals its own: the first popup, where it
        // opened, the command chosen.
        if (kind_ != Kind::Popup && first_popup_)
            journal_ui("popup", {hex_field(first_popup_), std::to_string(first_at_.x) + "," + std::to_string(first_at_.y),
                                 std::to_string(chosen_)});
        if (!peek_window(owner_) || !notify()) return;
        send(owner_, kMenuSelect, 0xFFFF0000u, 0);
        send(owner_, kExitMenuLoop, kind_ == Kind::Popup ? 1 : 0, 0);
    }

    HWND owner_;
    Kind kind_;
    UINT flags_;
    std::vector<Level> levels_;
    HWND capture_ = 0;
    HMENU first_popup_ = 0;
    Point first_at_;
    bool done_ = false;
    uint32_t chosen_ = 0;
};

}  // namespace

uint32_t track_popup_menu(HMENU menu, UINT flags, int32_t x, int32_t y, HWND owner) {
    Guard g(sys().lock);
    MenuLoop loop(owner, Kind::Popup, flags);
    loop.run_popup(menu, x, y, true);
    return loop.chosen();
}

void track_menu_bar(HWND owner, int item, bool by_mouse) {
    Guard g(sys().lock);
    MenuLoop loop(owner, Kind::Bar, 0);
    loop.run_bar(item, by_mouse);
    if (uint32_t chosen = loop.chosen(); chosen && peek_window(owner))
        win::PostMessageA(owner, WM_COMMAND, chosen & 0xFFFF, 0);
}

void track_system_menu(HWND owner, bool by_mouse) {
    Guard g(sys().lock);
    auto w = peek_window(owner);
    if (!w) return;
    const HMENU menu = win::GetSystemMenu(owner, 0);
    // What the window can do now: Restore only when minimized or maximized,
    // Move and Size not while maximized, Size, Minimize and Maximize only
    // with their frame and boxes.
    const bool maximized = w->maximized, minimized = w->minimized;
    auto state = [&](UINT command, bool usable) { win::EnableMenuItem(menu, command, usable ? MF_ENABLED : MF_GRAYED); };
    state(SC_RESTORE, maximized || minimized);
    state(SC_MOVE, !maximized);
    state(SC_SIZE, !maximized && !minimized && (w->style & WS_THICKFRAME));
    state(SC_MINIMIZE, !minimized && (w->style & WS_MINIMIZEBOX));
    state(SC_MAXIMIZE, !maximized && (w->style & WS_MAXIMIZEBOX));
    const paint::FrameLayout l = paint::frame_layout(w->style, w->ex_style, w->cx, w->cy, w->menu ? 1 : 0);
    int32_t ox = 0, oy = 0;
    screen_origin(*w, ox, oy);
    const Rect box = paint::caption_boxes(w->style, w->ex_style, l.caption).system_menu.offset(ox, oy);
    MenuLoop loop(owner, Kind::System, 0);
    loop.run_popup(menu, box.left, box.bottom, by_mouse);
    if (uint32_t chosen = loop.chosen(); chosen && peek_window(owner)) {
        const CursorPos at = cursor_pos();
        win::PostMessageA(owner, WM_SYSCOMMAND, chosen, by_mouse ? client_lparam(at.x, at.y) : 0);
    }
}

int menu_bar_highlight(HWND owner) { return g_bar.owner == owner ? g_bar.item : -1; }

}  // namespace qvplat::wnd

namespace qvplat::wnd {

void system_key_menu(HWND h, WPARAM, LPARAM key) {
    Guard g(sys().lock);
    const HWND top = top_level_of(h);
    auto w = peek_window(top);
    if (!w) return;
    // A scripted answer waiting for the popup answers it, as a click's does.
    const bool scripted = popup_answer_waiting();
    if (key == ' ') {
        if (!(w->style & WS_SYSMENU)) return;
        if (!scripted) return track_system_menu(top, false);
        const HMENU menu = win::GetSystemMenu(top, 0);
        send(top, WM_INITMENU, menu, 0);
        if (UINT chosen = win::TrackPopupMenuEx(menu, TPM_RETURNCMD, w->x, w->y, top, nullptr))
            win::PostMessageA(top, WM_SYSCOMMAND, chosen, 0);
        return;
    }
    if (!w->menu) return;
    if (key == 0) return track_menu_bar(top, -1, false);
    const std::vector<MenuItemView> items = menu_items(w->menu);
    for (size_t k = 0; k < items.size(); ++k) {
        const MenuItemView& item = items[k];
        if (is_separator(item) || is_grayed(item) || !chooses(item, static_cast<char32_t>(key))) continue;
        // The submenu the letter opens takes a waiting answer only when the
        // answer names one of its commands; otherwise the person's keys work it.
        const bool answered = scripted && is_submenu(item) && popup_answer_names_item(static_cast<HMENU>(item.id));
        if (is_submenu(item) && !answered) return track_menu_bar(top, static_cast<int>(k), false);
        if (is_submenu(item)) {
            send(top, WM_INITMENU, w->menu, 0);
            win::TrackPopupMenuEx(static_cast<HMENU>(item.id), 0, w->x, w->y, top, nullptr);
            return;
        }
        win::PostMessageA(top, WM_COMMAND, item.id & 0xFFFF, 0);
        return;
    }
}

}  // namespace qvplat::wnd
