// Menus: menu objects of their own handle kind, items, the window's menu bar
// (its height comes off the client area) and system menu, and popup menus
// answered by the scripted user.
#include "qvplat/menu.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "qvplat/last_error.h"
#include "qvplat/script.h"
#include "menu_tracking.h"
#include "person_dialogs.h"
#include "qvplat/ui_journal.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

// Keeps menus as lists of items in the global handle table and resolves a choice, given as text or
// number, to a command id. An item's id is its command, or the handle of its submenu when MF_POPUP
// is set, so nested menus are walked by looking handles up again. TrackPopupMenuEx takes a
// scripted answer if there is one, else lets a person at the display choose, and then returns or
// posts the command. AppendMenuA refuses cycles, which the recursive walks and DestroyMenu count
// on.
struct MenuItem {
    std::string text;
    UINT flags = 0;
    uintptr_t id = 0;
};

struct Menu final : HandleObject {
    const char* kind() const override { return "menu"; }
    bool popup = false;
    std::vector<MenuItem> items;
};

// The shared pointer keeps the menu alive for the caller even if its handle is erased meanwhile.
// Failure sets the last error here, so callers just return their own failure value.
std::shared_ptr<Menu> menu_of(HMENU h) {
    auto m = qvplat::HandleTable::global().find<Menu>(h);
    if (!m) win::SetLastError(win::ERROR_INVALID_MENU_HANDLE);
    return m;
}

// True when `inner` is `outer` or one of its submenus, at any depth.
bool contains(HMENU outer, HMENU inner, int depth = 0) {
    if (outer == inner) return true;
    auto m = qvplat::HandleTable::global().find<Menu>(outer);
    // A handle that no longer names a menu contains nothing, and the depth limit bounds the
    // recursion.
    if (!m || depth > 64) return false;
    for (const MenuItem& item : m->items)
        if ((item.flags & win::MF_POPUP) && contains(static_cast<HMENU>(item.id), inner, depth + 1)) return true;
    return false;
}

// By position only this menu is searched, counting from 0, so position 3 of three items gives
// null. By command the search also enters each submenu before going on to the items after it. The
// pointer is good only until the menu's item list changes.
MenuItem* find_item(Menu& m, UINT item, UINT flags, int depth = 0) {
    if (flags & win::MF_BYPOSITION) return item < m.items.size() ? &m.items[item] : nullptr;
    for (MenuItem& i : m.items) {
        // A heading is never matched by command, because its id is a submenu handle that could
        // happen to equal a command number.
        if (!(i.flags & win::MF_POPUP) && i.id == item) return &i;
        if ((i.flags & win::MF_POPUP) && depth < 64)
            if (auto sub = qvplat::HandleTable::global().find<Menu>(static_cast<HMENU>(i.id)))
                if (MenuItem* found = find_item(*sub, item, flags, depth + 1)) return found;
    }
    return nullptr;
}

// A menu item's text as a person reads it (and names it in an answer): no
// mnemonic marks, no accelerator text, in one case, without the blanks
// around it (a program's item texts come padded to their length).
std::string plain(const std::string& text) {
    // "&Close\tAlt+F4" becomes "CLOSE". Blanks inside the text stay, and a text of nothing but
    // blanks gives an empty string.
    std::string out;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The window a menu bar belongs to: a top-level one (children have none).
std::shared_ptr<Window> menu_window(HWND h) {
    auto w = window(h);
    if (w && (w->style & WS_CHILD)) {
        win::SetLastError(win::ERROR_CHILD_WINDOW_NOMENU);
        return nullptr;
    }
    return w;
}

HMENU make_menu(bool popup) {
    auto m = std::make_shared<Menu>();
    m->popup = popup;
    HMENU h = qvplat::HandleTable::global().insert(m);
    if (!h) win::SetLastError(win::ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

}  // namespace

// Reads the script without consuming the answer, so TrackPopupMenuEx can still take it. A file
// that cannot be opened counts as no answer.
bool popup_answer_waiting() {
    std::ifstream in(qvplat::script_file("popupmenu"));
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) return true;
    return false;
}

// Also leaves the answer in place. Only the menu's own enabled commands count, not those of its
// submenus.
bool popup_answer_names_item(HMENU menu) {
    auto m = qvplat::HandleTable::global().find<Menu>(menu);
    if (!m) return false;
    std::ifstream in(qvplat::script_file("popupmenu"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string wanted = plain(line);
        for (const MenuItem& item : m->items) {
            if (item.flags & (win::MF_POPUP | win::MF_SEPARATOR | win::MF_GRAYED | win::MF_DISABLED)) continue;
            // The number is compared with the line as written, so "102" matches id 102 but " 102"
            // does not, while texts are compared in their plain form.
            if (plain(item.text) == wanted || std::to_string(item.id) == line) return true;
        }
        // The first line that is not blank settles the question; later lines are not considered.
        return false;
    }
    return false;
}

// The window's menu goes with it.
void destroy_window_menus(Window& w) {
    if (w.menu && !(w.style & WS_CHILD)) win::DestroyMenu(w.menu);
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

HMENU CreateMenu() { return make_menu(false); }
HMENU CreatePopupMenu() { return make_menu(true); }

BOOL AppendMenuA(HMENU menu, UINT flags, uintptr_t id, const char* text) {
    auto m = menu_of(menu);
    if (!m) return 0;
    if (flags & MF_POPUP) {
        // For a heading the id has to be the handle of an existing menu.
        if (!qvplat::HandleTable::global().find<Menu>(static_cast<HMENU>(id))) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return 0;
        }
        // Refuses a menu inside itself at any depth: once B is a submenu of A, appending A to B
        // fails because A already contains B.
        if (contains(static_cast<HMENU>(id), menu)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    MenuItem item;
    item.flags = flags;
    item.id = id;
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    m->items.push_back(std::move(item));
    return 1;
}

BOOL DestroyMenu(HMENU menu) {
    auto m = menu_of(menu);
    if (!m) return 0;
    // The handle goes first, so a submenu reached a second time is no longer found and the
    // recursion stops there. The local pointer keeps the item list alive for the loop.
    qvplat::HandleTable::global().erase(menu);
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP) DestroyMenu(static_cast<HMENU>(item.id));
    return 1;
}

// The flags say both how to find the item and which state to give it. The result is the previous
// state bits, or -1 when the menu or item is not found.
int32_t EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    auto m = menu_of(menu);
    if (!m) return -1;
    MenuItem* i = find_item(*m, item, flags);
    if (!i) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return -1;
    }
    int32_t old = static_cast<int32_t>(i->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so MF_ENABLED, which is zero, clears a grayed and a
    // disabled state alike.
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    auto m = menu_of(menu);
    if (!m) return static_cast<DWORD>(-1);
    MenuItem* i = find_item(*m, item, flags);
    if (!i) return static_cast<DWORD>(-1);
    DWORD old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

int GetMenuItemCount(HMENU menu) {
    auto m = menu_of(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// A menu of 0 removes the bar. The menu replaced is not destroyed here, so its handle remains
// usable.
BOOL SetMenu(HWND h, HMENU menu) {
    Guard g(sys().lock);
    auto w = menu_window(h);
    if (!w) return 0;
    if (menu && !menu_of(menu)) return 0;
    w->menu = menu;
    // Position and size stay the same; SWP_FRAMECHANGED is what has the frame worked out again,
    // since the bar takes its height from the client area.
    set_position(*w, w->x, w->y, w->cx, w->cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    qvplat::journal_ui("menu", {qvplat::hex_field(h), qvplat::hex_field(menu)});
    return 1;
}

HMENU GetMenu(HWND h) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    if ((w->style & WS_CHILD) || !w->menu) {
        // Having no menu is a valid result, so the last error is cleared to tell it from a
        // failure.
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    return w->menu;
}

// Each window's system menu is built on first request and its handle kept in the map. Reverting
// destroys it and returns 0, and the next plain call builds a fresh one with the standard items.
HMENU GetSystemMenu(HWND h, BOOL revert) {
    static std::map<HWND, HMENU> menus;
    Guard g(sys().lock);
    if (!window(h)) return 0;
    HMENU& menu = menus[h];
    if (revert) {
        if (menu) DestroyMenu(menu);
        menu = 0;
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    // The program may have destroyed the menu through its handle, so a stored handle that is no
    // longer a menu is replaced too.
    if (!menu || !IsMenu(menu)) {
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
        AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
        AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
    return menu;
}

BOOL DrawMenuBar(HWND h) {
    Guard g(sys().lock);
    auto w = menu_window(h);
    if (!w) return 0;
    invalidate(*w);
    qvplat::journal_ui("menubar", {qvplat::hex_field(h)});
    return 1;
}

BOOL IsMenu(HMENU menu) { return qvplat::HandleTable::global().find<Menu>(menu) ? 1 : 0; }

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void*) {
    Guard g(sys().lock);
    auto m = menu_of(menu);
    if (!m) return 0;
    // Checked before the script is read, so a call with a bad owner does not use up an answer.
    if (!window(owner)) return 0;
    uint32_t chosen = 0;
    // A menu without items shows nothing (the menu loop gives it up at
    // once): the person has nothing to answer, and a scripted answer waiting
    // stays for the next menu shown.
    if (m->items.empty()) {
        qvplat::journal_ui("popup", {qvplat::hex_field(menu), std::to_string(x) + "," + std::to_string(y), "0"});
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    std::optional<std::string> answer = qvplat::take_script_answer("popupmenu");
    // Without a scripted answer a person at the display works the menu (on
    // the owner's thread, as the menu loop runs there).
    const bool person = !answer && person_at_display() && window(owner)->thread == current_thread();
    // track_popup_menu sends WM_INITMENUPOPUP itself, so the other branch sends it only when no
    // person works the menu. It comes before the answer is looked up, as the owner may change the
    // items in response.
    if (person) chosen = track_popup_menu(menu, flags, x, y, owner);
    else if (!(flags & TPM_NONOTIFY)) SendMessageA(owner, WM_INITMENUPOPUP, menu, 0);
    if (answer) {
        // "Heading>Item" chooses an item of a submenu, by the texts of the
        // enabled headings that lead to it.
        auto at = m;
        std::string rest = *answer;
        // For "View>Zoom>In" the first pass enters VIEW, the second ZOOM, and "In" is left as the
        // item. A heading that is missing or disabled leaves no menu, which ends the loop with
        // nothing chosen.
        for (size_t cut; at && (cut = rest.find('>')) != std::string::npos; rest = rest.substr(cut + 1)) {
            const std::string heading = plain(rest.substr(0, cut));
            decltype(at) sub;
            for (const MenuItem& item : at->items)
                if ((item.flags & MF_POPUP) && !(item.flags & (MF_GRAYED | MF_DISABLED)) && plain(item.text) == heading)
                    sub = menu_of(static_cast<HMENU>(item.id));
            at = sub;
        }
        const std::string wanted = plain(rest);
        for (const MenuItem& item : at ? at->items : std::vector<MenuItem>{}) {
            if (item.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) continue;
            if (plain(item.text) == wanted || std::to_string(item.id) == rest) {
                chosen = static_cast<uint32_t>(item.id);
                break;
            }
        }
    }
    qvplat::journal_ui("popup", {qvplat::hex_field(menu), std::to_string(x) + "," + std::to_string(y),
                                 std::to_string(chosen)});
    // Zero also means that nothing was chosen, so the last error is cleared to show that the call
    // did not fail.
    SetLastError(ERROR_SUCCESS);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // The command is posted with a zero high word, as menu commands are, so only 16 bits of the id
    // get through: 70000 would arrive as 4464.
    if (chosen && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, chosen & 0xFFFF, 0);
    return chosen ? 1 : 0;
}

}  // namespace win

namespace qvplat {

using namespace wnd;

// Hands out copies, so a caller's list does not follow later changes to the menu. An unknown
// handle gives an empty list and leaves the last error alone.
std::vector<MenuItemView> menu_items(win::HMENU menu) {
    std::vector<MenuItemView> out;
    auto m = qvplat::HandleTable::global().find<Menu>(menu);
    if (!m) return out;
    for (const MenuItem& item : m->items) out.push_back({item.text, item.flags, static_cast<uint32_t>(item.id)});
    return out;
}

// Finds the command a path names in the window's menu without sending or choosing anything. Unlike
// a scripted popup answer, the path is matched by text alone, not by number.
std::optional<uint32_t> menu_command(win::HWND h, const std::string& path) {
    Guard g(sys().lock);
    auto w = peek_window(h);
    if (!w) return std::nullopt;
    win::HMENU menu = w->menu;
    size_t start = 0;
    while (menu) {
        size_t end = path.find('>', start);
        // For "File>Open" the first pass takes characters 0 to 3 and moves start to 5; the second
        // finds no further mark and takes the rest.
        std::string part = plain(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        auto m = qvplat::HandleTable::global().find<Menu>(menu);
        if (!m) return std::nullopt;
        const MenuItem* found = nullptr;
        for (const MenuItem& item : m->items)
            if (!(item.flags & win::MF_SEPARATOR) && plain(item.text) == part) found = &item;
        if (!found || (found->flags & (win::MF_GRAYED | win::MF_DISABLED))) return std::nullopt;
        if (!(found->flags & win::MF_POPUP)) {
            // The path has to end exactly on a command: one that goes on past a command, or stops
            // at a heading, gives no result.
            if (end != std::string::npos) return std::nullopt;
            return static_cast<uint32_t>(found->id);
        }
        if (end == std::string::npos) return std::nullopt;
        menu = static_cast<win::HMENU>(found->id);
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace qvplat
