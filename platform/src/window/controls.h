// The built-in control classes and the default handling of input that
// DefWindowProc shares with them (internal to the window system).
#pragma once

#include "state.h"

namespace qvplat::wnd {

// Registers Button, Edit, Static, ListBox, ComboBox, ScrollBar, MDIClient
// and the dialog class #32770.
void register_builtin_control_classes();
// True for windows whose text must not reach a journal or trace (password edits).
bool control_hides_text(const Window& w);
// The window's text as journal lines show it: "<text not logged>" for those.
std::string journal_text(const Window& w);
// DefWindowProc's part for keys and menus: F1 -> WM_HELP, Shift+F10, the
// Menu key and the right button -> WM_CONTEXTMENU, Alt+letter -> SC_KEYMENU; WM_HELP and
// WM_CONTEXTMENU of a child go up to its parent.
LRESULT default_input(Window& w, UINT message, WPARAM wparam, LPARAM lparam);
// SC_KEYMENU at the real display (menu_tracking.cpp): lParam 0 (F10) highlights
// the menu bar's first item, a space opens the system menu, a letter the bar
// item with that mnemonic. Headless it does nothing (the scripted user has
// its `menu` and `syscommand` steps).
void system_key_menu(HWND h, WPARAM wparam, LPARAM lparam);
// The focus went to `focus`: a dialog inside it that carries the MDI child
// style under an MDI client becomes that client's active child.
void note_mdi_focus(HWND focus);
// The focus went to `focus`: a control inside a property sheet's page
// becomes the control that page gives the focus when it is shown again.
void note_sheet_focus(HWND focus);
LRESULT set_text(Window& w, const char* text);
LRESULT get_text(const Window& w, WPARAM size, LPARAM buffer);

}  // namespace qvplat::wnd
