// The standard controls of the window system (Button, Edit, Static, ListBox,
// ComboBox with a real Edit child) and the dialog manager: their styles,
// messages and notifications, and the dialog functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvplat/window_types.h"

namespace win {

// ---- dialog styles and messages ----------------------------------------------

inline constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CONTROL = 0x400, DS_CENTER = 0x800;
inline constexpr UINT DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;
inline constexpr WPARAM DC_HASDEFID = 0x534B;

// ---- buttons -------------------------------------------------------------------

inline constexpr DWORD BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3,
                       BS_RADIOBUTTON = 4, BS_3STATE = 5, BS_AUTO3STATE = 6, BS_GROUPBOX = 7,
                       BS_AUTORADIOBUTTON = 9, BS_TYPEMASK = 0xF, BS_NOTIFY = 0x4000;
inline constexpr UINT BM_GETCHECK = 0xF0, BM_SETCHECK = 0xF1, BM_GETSTATE = 0xF2, BM_SETSTATE = 0xF3,
                      BM_SETSTYLE = 0xF4, BM_CLICK = 0xF5, BM_GETIMAGE = 0xF6, BM_SETIMAGE = 0xF7;
inline constexpr WPARAM BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4,
                        BST_FOCUS = 8;
inline constexpr UINT BN_CLICKED = 0, BN_DOUBLECLICKED = 5, BN_SETFOCUS = 6, BN_KILLFOCUS = 7;

// ---- edits ---------------------------------------------------------------------

inline constexpr DWORD ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2, ES_MULTILINE = 4, ES_UPPERCASE = 8,
                       ES_LOWERCASE = 0x10, ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80,
                       ES_NOHIDESEL = 0x100, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000, ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0xB0, EM_SETSEL = 0xB1, EM_GETRECT = 0xB2, EM_SCROLL = 0xB5,
                      EM_LINESCROLL = 0xB6, EM_SCROLLCARET = 0xB7, EM_GETFIRSTVISIBLELINE = 0xCE,
                      EM_GETMODIFY = 0xB8, EM_SETMODIFY = 0xB9, EM_GETLINECOUNT = 0xBA, EM_LINEINDEX = 0xBB,
                      EM_LINELENGTH = 0xC1, EM_REPLACESEL = 0xC2, EM_LIMITTEXT = 0xC5, EM_SETLIMITTEXT = 0xC5,
                      EM_CANUNDO = 0xC6, EM_UNDO = 0xC7, EM_LINEFROMCHAR = 0xC9, EM_SETPASSWORDCHAR = 0xCC,
                      EM_EMPTYUNDOBUFFER = 0xCD, EM_SETREADONLY = 0xCF, EM_GETPASSWORDCHAR = 0xD2,
                      EM_SETMARGINS = 0xD3, EM_GETMARGINS = 0xD4, EM_GETLIMITTEXT = 0xD5, EM_POSFROMCHAR = 0xD6,
                      EM_CHARFROMPOS = 0xD7;
inline constexpr WPARAM EC_LEFTMARGIN = 1, EC_RIGHTMARGIN = 2;
inline constexpr UINT EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400,
                      EN_ERRSPACE = 0x500, EN_MAXTEXT = 0x501, EN_HSCROLL = 0x601, EN_VSCROLL = 0x602;

// ---- statics -------------------------------------------------------------------

inline constexpr DWORD SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2, SS_ICON = 3, SS_BLACKRECT = 4,
                       SS_BITMAP = 0xE, SS_ETCHEDHORZ = 0x10, SS_ETCHEDVERT = 0x11, SS_ETCHEDFRAME = 0x12,
                       SS_TYPEMASK = 0x1F, SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100, SS_SUNKEN = 0x1000;
inline constexpr UINT STM_SETIMAGE = 0x172, STM_GETIMAGE = 0x173;
inline constexpr UINT STN_CLICKED = 0, STN_DBLCLK = 1;

// ---- list boxes ----------------------------------------------------------------

inline constexpr DWORD LBS_NOTIFY = 1, LBS_SORT = 2, LBS_MULTIPLESEL = 8, LBS_HASSTRINGS = 0x40,
                       LBS_EXTENDEDSEL = 0x800, LBS_STANDARD = 0xA00003;
inline constexpr LRESULT LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2;
inline constexpr UINT LB_ADDSTRING = 0x180, LB_INSERTSTRING = 0x181, LB_DELETESTRING = 0x182,
                      LB_RESETCONTENT = 0x184, LB_SETSEL = 0x185, LB_SETCURSEL = 0x186, LB_GETSEL = 0x187,
                      LB_GETCURSEL = 0x188, LB_GETTEXT = 0x189, LB_GETTEXTLEN = 0x18A, LB_GETCOUNT = 0x18B,
                      LB_SELECTSTRING = 0x18C, LB_DIR = 0x18D, LB_GETTOPINDEX = 0x18E, LB_FINDSTRING = 0x18F,
                      LB_GETSELCOUNT = 0x190, LB_GETSELITEMS = 0x191, LB_SETTOPINDEX = 0x197,
                      LB_GETITEMRECT = 0x198, LB_GETITEMDATA = 0x199, LB_SETITEMDATA = 0x19A,
                      LB_SETCARETINDEX = 0x19E, LB_GETCARETINDEX = 0x19F, LB_SETITEMHEIGHT = 0x1A0,
                      LB_GETITEMHEIGHT = 0x1A1, LB_FINDSTRINGEXACT = 0x1A2, LB_INITSTORAGE = 0x1A8,
                      LB_ITEMFROMPOINT = 0x1A9;
inline constexpr UINT LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;

// ---- combo boxes ---------------------------------------------------------------

inline constexpr DWORD CBS_SIMPLE = 1, CBS_DROPDOWN = 2, CBS_DROPDOWNLIST = 3, CBS_AUTOHSCROLL = 0x40,
                       CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200, CBS_UPPERCASE = 0x2000,
                       CBS_LOWERCASE = 0x4000;
inline constexpr LRESULT CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2;
inline constexpr UINT CB_GETEDITSEL = 0x140, CB_LIMITTEXT = 0x141, CB_SETEDITSEL = 0x142, CB_ADDSTRING = 0x143,
                      CB_DELETESTRING = 0x144, CB_DIR = 0x145, CB_GETCOUNT = 0x146, CB_GETCURSEL = 0x147,
                      CB_GETLBTEXT = 0x148, CB_GETLBTEXTLEN = 0x149, CB_INSERTSTRING = 0x14A,
                      CB_RESETCONTENT = 0x14B, CB_FINDSTRING = 0x14C, CB_SELECTSTRING = 0x14D,
                      CB_SETCURSEL = 0x14E, CB_SHOWDROPDOWN = 0x14F, CB_GETITEMDATA = 0x150,
                      CB_SETITEMDATA = 0x151, CB_GETDROPPEDSTATE = 0x157, CB_FINDSTRINGEXACT = 0x158,
                      CB_INITSTORAGE = 0x161;
inline constexpr UINT CB_GETITEMHEIGHT = 0x154;
inline constexpr UINT CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4,
                      CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8,
                      CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;
// The identifier of a combo box's edit child.
inline constexpr int kComboEditId = 1001;

// DlgDirListComboBox attributes.
inline constexpr UINT DDL_READWRITE = 0, DDL_DIRECTORY = 0x10, DDL_DRIVES = 0x4000, DDL_EXCLUSIVE = 0x8000;

// ---- dialogs ---------------------------------------------------------------------

// A dialog from a template in memory, plain (DLGTEMPLATE) or extended
// (DLGTEMPLATEEX). `param` is WM_INITDIALOG's lParam. The template is read
// only within `size` bytes: a malformed one (counts, an unknown control
// class ordinal, an unterminated text) fails with ERROR_INVALID_DATA.
HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* dialog_template, HWND parent, WNDPROC procedure,
                                LPARAM param, size_t size = 0x10000);
// Runs the modal loop until EndDialog; the result given to EndDialog, or -1.
intptr_t DialogBoxIndirectParamA(HINSTANCE instance, const void* dialog_template, HWND parent, WNDPROC procedure,
                                 LPARAM param, size_t size = 0x10000);
BOOL EndDialog(HWND dialog, intptr_t result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
UINT IsDlgButtonChecked(HWND dialog, int id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, RECT* rect);
int32_t GetDialogBaseUnits();
// Fills the combo box with the folder's entries that match the path's file
// pattern (folders as "[name]" with DDL_DIRECTORY) and the static control
// with the folder; the path item is rewritten to the pattern alone, within
// `size` bytes.
int DlgDirListComboBoxA(HWND dialog, char* path, int combo_id, int static_id, UINT attributes,
                        size_t size = 0x7FFF);

}  // namespace win

namespace win {

// ---- MDI -------------------------------------------------------------------------

// An MDI child of `client`; `param` (the address of the caller's item) is
// MDICREATESTRUCT's lParam and must fit 32 bits.
HWND CreateMDIWindowA(const char* class_name, const char* title, DWORD style, int x, int y, int width, int height,
                      HWND client, HINSTANCE instance, const void* param);
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wparam, LPARAM lparam);
// Ctrl+F4 closes and Ctrl+F6 moves to the next child: TRUE when taken.
BOOL TranslateMDISysAccel(HWND client, const MSG* msg);

}  // namespace win
