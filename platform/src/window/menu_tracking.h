// Menus a person works at the real display (menu_tracking.cpp): popups
// opened from the menu bar, the system menu and TrackPopupMenuEx, with
// the mouse and the keyboard, in the system's modal menu loop.
#pragma once

#include "state.h"

namespace qvplat::wnd {

// TrackPopupMenuEx's menu at (x, y) for `owner` (on the calling thread): the
// command chosen, 0 when the person closed the menu without one.
uint32_t track_popup_menu(HMENU menu, UINT flags, int32_t x, int32_t y, HWND owner);
// The menu bar of `owner`: the popup of item `item` opens (by the mouse, no
// item selected; else its first item selected), or with `item` -1 the bar's
// first item is highlighted and the keys take it on (F10). A choice is posted
// as WM_COMMAND.
void track_menu_bar(HWND owner, int item, bool by_mouse);
// The system menu of `owner` below its system-menu box; a choice is posted
// as WM_SYSCOMMAND.
void track_system_menu(HWND owner, bool by_mouse);
// True when the scripted user has an answer waiting for the next popup menu
// ($QV_HOME/script/popupmenu): it answers before any person does.
bool popup_answer_waiting();
// True when the answer waiting names an enabled command of `menu` (an answer
// for another popup, a context menu the person opens later, is left to it).
bool popup_answer_names_item(HMENU menu);
// The menu bar item shown highlighted (open) in `owner`'s bar, or -1.
int menu_bar_highlight(HWND owner);

}  // namespace qvplat::wnd
