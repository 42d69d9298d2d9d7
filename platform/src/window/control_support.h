// Helpers the standard controls share: their state kept beside the window,
// notifications to the parent, and the font model they measure with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "qvplat/controls.h"
#include "qvplat/font_metrics.h"
#include "qvplat/paint.h"

namespace qvplat::wnd {

// The state of kind T of window `w`, made on first use.
template <typename T>
T& state_of(Window& w) {
    if (!w.control) w.control = std::make_unique<T>();
    return static_cast<T&>(*w.control);
}

// WM_COMMAND with (id, code) and the control to its parent.
void notify_parent(const Window& w, UINT code);
// The font a control draws and measures with: the one WM_SETFONT gave it,
// else (none, or a handle that is no font) the default GUI font.
paint::FontSpec control_font_spec(const Window& w);
const FontModel& control_font(const Window& w);
const FontModel& control_font_of(HFONT font);
// The class name in upper case, to tell control kinds apart.
bool is_class(const Window& w, const char* upper_name);

// The list of a list box or a combo box.
struct ListItem {
    std::string text;
    int32_t data = 0;
    bool selected = false;
};

struct ListCore {
    std::vector<ListItem> items;
    int32_t current = -1;
    int32_t top = 0;
    int32_t caret = 0;
    // Adds in order (or sorted); the index, or the error value.
    LRESULT add(const std::string& text, bool sorted);
    LRESULT insert(int32_t index, const std::string& text);
    LRESULT remove(int32_t index);
    LRESULT find(int32_t start, const char* text, bool exact) const;
    // The first item after `from` (round past the end) whose text starts
    // with `letter`, in either case; -1 for none.
    int32_t next_starting(int32_t from, char32_t letter) const;
    bool valid(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(items.size()); }
};

// The built-in procedures.
LRESULT button_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT edit_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT static_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT listbox_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT combobox_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT dialog_class_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT mdiclient_proc(HWND h, UINT m, WPARAM w, LPARAM l);
LRESULT tab_control_proc(HWND h, UINT m, WPARAM w, LPARAM l);

// A user choosing item `index` of a list box or combo box (the scripted
// user's "select"): selection, text and the notifications a click gives.
bool choose_list_item(HWND control, int32_t index);

// The selection of an edit (for EM_SETSEL on entering it from the dialog).
bool is_edit(const Window& w);

// A mnemonic typed in dialog `dialog` (its own controls): true when a
// control took it.
bool dialog_mnemonic(HWND dialog, char32_t ch);
// The keys a property sheet takes before its pages' dialog handling (Tab
// across the page and the sheet's buttons, Ctrl+Tab and Ctrl+Page Up/Down,
// the sheet's mnemonics from a page); false when `dialog` is no sheet or
// the key is not the sheet's.
bool sheet_key(HWND dialog, MSG* msg);

}  // namespace qvplat::wnd

namespace qvplat::wnd {
// The list messages (LB_ numbers) both list kinds answer alike.
LRESULT list_message(Window& w, ListCore& l, UINT m, WPARAM wp, LPARAM lp, bool sorted);
// The names a folder listing shows for a path with a file pattern: the
// matching files, then with DDL_DIRECTORY the folders as "[name]" ("[..]"
// below the root), then with DDL_DRIVES the drive "[-c-]". False (last
// error set) when the path's folder does not exist.
struct FolderListing {
    std::vector<std::string> names;
    std::string folder;  // the native path of the folder listed
    std::string pattern;
};
bool folder_listing(std::string_view spec, UINT attributes, FolderListing& out);
bool choose_in_listbox(Window& w, int32_t index);
bool choose_in_combobox(Window& w, int32_t index);
const ListCore* listbox_list(Window& w);
const ListCore* combobox_list(Window& w);
// A list box's items replaced (a combo box's dropped list takes the box's
// items so), `current` selected and scrolled into view.
void set_listbox_items(Window& w, const std::vector<ListItem>& items, int32_t current);
// The dropped list of a combo box ("ComboLBox").
LRESULT combo_list_proc(HWND h, UINT m, WPARAM w, LPARAM l);
}  // namespace qvplat::wnd

namespace qvplat::paint {
struct ControlDesc;
struct ListItem;
}

namespace qvplat::wnd {
// What a control looks like now, for the classic painters (texts and items
// stay owned by the window; the description points into them).
void describe_button(Window& w, paint::ControlDesc& d);
void describe_edit(Window& w, paint::ControlDesc& d);
void describe_list(Window& w, paint::ControlDesc& d, std::vector<paint::ListItem>& items);
// The image a picture static (SS_BITMAP, SS_ICON) shows; 0 for none.
uint32_t static_picture(Window& w);
}  // namespace qvplat::wnd
