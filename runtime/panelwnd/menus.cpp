// The panel's menus from its menu table: one builder for the window menu
// (kind "0"), the default context menu (kind "1") and the context menus of
// controls (kind "2" items owned by the control), the tracking of the
// context menus, and the menu command that turns a chosen item into the
// event returned to the application.
#include <cstring>
#include <vector>

#include "qvplat/menu.h"
#include "qvplat/controls.h"
#include "qvplat/files.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

constexpr size_t kMaxItemText = 255;
constexpr size_t kMenuStackDepth = 16;
constexpr uint32_t kTrackFlags = win::TPM_RIGHTBUTTON | win::TPM_NONOTIFY | win::TPM_RETURNCMD;
constexpr uint16_t kUserGetText = 0x0201;

struct MenuRequest {
    char kind = '0';
    int owner = 0;             // kind "2": the control's entry number
    int start = 1;             // the first menu entry looked at
    bool window_menu = false;  // submenus as menus, not pop-up menus
};

struct OpenMenu {
    win::HMENU menu = 0;
    int heading = 0;           // entry number of the heading
    uint32_t flags = 0;
};

class MenuBuilder {
public:
    MenuBuilder(Message& m, const MenuRequest& request) : m_(m), request_(request), items_(items_of(*m.cell)) {}

    // Builds the items into `root`; true when an item of the kind was met.
    bool build(win::HMENU root) {
        stack_.assign(1, OpenMenu{root, 0, 0});
        bool has_items = false;
        int count = menu_count(items_);
        for (int n = std::max(request_.start, 1); n <= count; ++n) {
            const panel::MenuEntry* e = menu_entry(items_, n);
            if (e == nullptr) break;
            if (e->accelerator.get() > 0 && request_.kind != '2') {
                m_.cell->accelerator_mark.set("A");
                trace("Setting Accelerators ON");
                trace("Accelerator:    (Key/Event/ADTDEX) ",
                      {accelerator_text(e->accelerator.get()), e->event.get(), e->accelerator.get(),
                       menu_kind_name(e->use_mark.bytes[0]), name_of(*m_.cell)});
            }
            if (e->use_mark.bytes[0] != static_cast<unsigned char>(request_.kind)) continue;
            if (request_.kind == '2' && e->owner_entry.get() != request_.owner) continue;
            has_items = true;
            add(n, *e);
        }
        while (stack_.size() > 1) close_innermost();
        return has_items;
    }

private:
    void add(int number, const panel::MenuEntry& e) {
        // Levels "0" and blank count as the top level.
        size_t level = std::max<size_t>(e.level.bytes[0] & 0x0F, 1);
        while (stack_.size() > level) close_innermost();
        uint32_t flags = static_cast<uint32_t>(e.flags.get());
        if (e.state_position.get() > 0) {
            std::span<unsigned char> state = Items::slice(items_.p1, items_.size1, e.state_position.get() - 1, 2);
            if (!state.empty() && state[0] == 'Y') flags |= win::MF_GRAYED;
            if (!state.empty() && state[1] == 'Y') flags |= win::MF_CHECKED;
        }
        if (e.event.get() == 0) {
            if (stack_.size() >= kMenuStackDepth) {
                trace("Menu nesting too deep", {number});
                return;
            }
            win::HMENU sub = request_.window_menu ? win::CreateMenu() : win::CreatePopupMenu();
            stack_.push_back({sub, number, flags});
            return;
        }
        std::string text = item_text(number);
        if (e.accelerator.get() > 0) {
            std::string keys = accelerator_text(e.accelerator.get());
            if (!keys.empty())
                text += level == 1 && request_.kind != '2' ? " (" + keys + ")" : "     \t" + keys;
        }
        // The window menu and the panel's context menu leave out an item
        // without a text; a control's context menu shows every item it is
        // given, and the separator after it.
        size_t first = text.find_first_not_of(' ');
        if (request_.kind != '2' && (first == std::string::npos || static_cast<unsigned char>(text[first]) < ' '))
            return;
        uint32_t id = static_cast<uint32_t>(e.event.get() + kMenuIdentifierBase);
        win::HMENU menu = stack_.back().menu;
        win::AppendMenuA(menu, flags & ~win::MF_SEPARATOR, id, text.c_str());
        if (flags & win::MF_SEPARATOR) win::AppendMenuA(menu, win::MF_SEPARATOR, 0, nullptr);
    }

    void close_innermost() {
        OpenMenu open = stack_.back();
        stack_.pop_back();
        std::string text = item_text(open.heading);
        win::AppendMenuA(stack_.back().menu, (open.flags & ~win::MF_SEPARATOR) | win::MF_POPUP, open.menu,
                         text.c_str());
    }

    std::string item_text(int number) {
        std::string text = panel_text(m_, panel::kStringMenuItem, number);
        text.resize(qvplat::utf8::whole_prefix(text, kMaxItemText));
        return text;
    }

    Message& m_;
    MenuRequest request_;
    Items items_;
    std::vector<OpenMenu> stack_;
};

// The field being typed in stores what it shows before a command's event is
// recorded, so that the event carries the typed text.
void read_back_edited_field(GlobalArea& g) {
    if (g.edited_panel_window.get() != 0 && g.edited_control_id.get() != 0)
        win::SendMessageA(g.edited_panel_window.get(), win::WM_COMMAND,
                          static_cast<win::WPARAM>(static_cast<uint16_t>(g.edited_control_id.get()) | (kUserGetText << 16)),
                          static_cast<win::LPARAM>(g.edited_control.get()));
}

// Tracks `menu` at (x, y) and records the chosen item's event with type 4.
void track(Message& m, win::HMENU menu, int x, int y, const char* source) {
    auto chosen = static_cast<uint32_t>(win::TrackPopupMenuEx(menu, kTrackFlags, x, y, m.window, nullptr));
    if (chosen != 0) {
        int32_t event = static_cast<int32_t>(chosen & 0xFFFF) - kMenuIdentifierBase;
        trace("Posting event(15)    (Panel/Event) ", {name_of(*m.cell), event, source});
        read_back_edited_field(*m.global);
        record_event(*m.cell, m.window, event, wm::kTypeInternal);
    }
    win::DestroyMenu(menu);
}

}  // namespace

int menu_count(const Items& items) {
    return items.header().menu_table.get() > 0 ? std::max<int>(items.header().menu_count.get(), 0) : 0;
}

const panel::MenuEntry* menu_entry(const Items& items, int number) {
    if (number < 1 || number > menu_count(items)) return nullptr;
    std::span<unsigned char> bytes =
        Items::slice(items.p2, items.size2, items.header().menu_table.get() + int64_t{number - 1} * 20, 20);
    return bytes.empty() ? nullptr : reinterpret_cast<const panel::MenuEntry*>(bytes.data());
}

void build_window_menu(Message& m) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    trace("Panel menu update:         (Items) ", {menu_count(items)});
    if (c.menu.get() != 0) {
        win::DestroyMenu(c.menu.get());
        c.menu.set(0);
    }
    if (items.header().own_menu.get() == 0) {
        // The Base panel keeps an empty menu bar of its own.
        if (c.panel_type.get() == panel::kPanelBase) c.menu.set(win::CreateMenu());
        note_accelerators(m);
        return;
    }
    trace("Creating SUB menu");
    c.menu.set(win::CreateMenu());
    MenuBuilder(m, {.kind = '0', .window_menu = true}).build(c.menu.get());
}

void rebuild_window_menu(Message& m) {
    build_window_menu(m);
    Cell& c = *m.cell;
    if (c.menu.get() == 0) return;
    win::SetMenu(menu_window(c), c.menu.get());
    win::DrawMenuBar(menu_window(c));
}

bool default_context_menu(Message& m, int x, int y) {
    trace("Panel default context menu:", {menu_count(items_of(*m.cell))});
    win::HMENU menu = win::CreatePopupMenu();
    char switch_before = static_cast<char>(m.cell->accelerator_mark.bytes[0]);
    bool has_items = MenuBuilder(m, {.kind = '1'}).build(menu);
    m.cell->accelerator_mark.bytes[0] = static_cast<unsigned char>(switch_before);
    if (!has_items) {
        win::DestroyMenu(menu);
        return false;
    }
    m.result = 0;
    track(m, menu, x, y, "ContextMenu");
    return true;
}

void control_context_menu(Message& m, int owner, int start, int x, int y) {
    trace("Control context menu:", {menu_count(items_of(*m.cell))});
    win::HMENU menu = win::CreatePopupMenu();
    MenuBuilder(m, {.kind = '2', .owner = owner, .start = start}).build(menu);
    track(m, menu, x, y, "CtrlContext");
}

void menu_command(Message& m) {
    Cell& c = *m.cell;
    GlobalArea& g = *m.global;
    auto from = static_cast<win::HWND>(m.lparam);
    bool toolbar = from != 0 && (from == c.toolbar.get() || from == g.toolbar.get());
    c.focus_origin.set("P");
    trace("WM_COMMAND   (Menu/Toolbar item)   ", {static_cast<int32_t>(m.wparam & 0xFFFF)});
    trace("Focus change               (Via)   ", {"Program", name_of(c)});
    // Menu items carry their event + 10,000 (a negative event comes back as
    // itself); toolbar buttons carry their event, reduced only above 10,000;
    // an identifier of 100 or less is the event of its own number.
    int32_t event = static_cast<int32_t>(m.wparam & 0xFFFF);
    if (event > kMenuIdentifierBase || (!toolbar && event > kFirstId)) event -= kMenuIdentifierBase;
    trace("Posting event(16)    (Panel/Event) ", {name_of(c), event, "Menu"});
    read_back_edited_field(g);
    record_event(c, m.window, event, toolbar ? wm::kTypeToolbar : wm::kTypeMenu);
}

}  // namespace qv::panelwnd
