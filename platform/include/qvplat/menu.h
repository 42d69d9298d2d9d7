// Menus of the window system: menu bars and popup menus with their items,
// the window's menu and system menu, and popup menus answered by the
// scripted user ($QV_HOME/script/popupmenu: a command number or an item
// text, "Heading>Item" for an item of a submenu, one answer per popup shown;
// none: the popup closes without a choice; a popup without items takes none).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qvplat/window_types.h"

namespace win {

inline constexpr UINT MF_STRING = 0, MF_BYCOMMAND = 0, MF_ENABLED = 0, MF_UNCHECKED = 0, MF_GRAYED = 1,
                      MF_DISABLED = 2, MF_CHECKED = 8, MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20,
                      MF_MENUBREAK = 0x40, MF_OWNERDRAW = 0x100, MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800,
                      MF_DEFAULT = 0x1000, MF_HELP = 0x4000;
inline constexpr UINT TPM_LEFTBUTTON = 0, TPM_RIGHTBUTTON = 2, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100;
inline constexpr DWORD ERROR_CHILD_WINDOW_NOMENU = 1436;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL AppendMenuA(HMENU menu, UINT flags, uintptr_t id_or_submenu, const char* text);
BOOL DestroyMenu(HMENU menu);
int32_t EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL DrawMenuBar(HWND window);
BOOL IsMenu(HMENU menu);
// The scripted user's choice (see above); with TPM_RETURNCMD the command,
// else nonzero and the command posted to `owner` as WM_COMMAND.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params);

}  // namespace win

namespace qvplat {

struct MenuItemView {
    std::string text;  // as appended (with & and a TAB before accelerator text)
    uint32_t flags = 0;
    uint32_t id = 0;   // command, or the submenu handle of a popup item
};
// The items of a menu, for the painter and the scripted user.
std::vector<MenuItemView> menu_items(win::HMENU menu);
// The command of a menu path ("File>Open", letters compared without & and
// case) in the window's menu bar, or nothing.
std::optional<uint32_t> menu_command(win::HWND window, const std::string& path);

}  // namespace qvplat
