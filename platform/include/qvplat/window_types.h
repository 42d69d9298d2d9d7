// Types, numbers and records of the simulated window system: handles and
// message parameters, the message, style and command numbers the run time
// uses, and the fixed records that cross the boundary (MSG, RECT,
// CREATESTRUCT, WNDCLASSEX, WINDOWPLACEMENT ...), laid out as 32-bit Windows
// lays them out so that a caller's item can be read and written in place.
//
// Message parameters: wParam is 32 bits; lParam is pointer-sized inside the
// process, so that a send can carry the address of any caller item; a
// message record (MSG, 28 bytes) and every 32-bit field keep the low 32 bits.
#pragma once

#include <cstdint>

#include "qvplat/message_box.h"  // the answer numbers IDOK, IDCANCEL ...
#include "qvplat/record.h"

namespace win {

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using ATOM = uint16_t;
using HWND = uint32_t;
using HMENU = uint32_t;
using HINSTANCE = uint32_t;
using HBRUSH = uint32_t;
using HFONT = uint32_t;
using HCURSOR = uint32_t;
using HICON = uint32_t;
using WPARAM = uint32_t;
using LPARAM = intptr_t;
using LRESULT = int32_t;
// A procedure as the window system knows it: a 32-bit token it issued
// (qvplat::procedure_token), never a code address.
using WNDPROC = uint32_t;

// ---- errors of the window system -----------------------------------------------

inline constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408, ERROR_CLASS_HAS_WINDOWS = 1412,
                       ERROR_INVALID_INDEX = 1413, ERROR_CONTROL_ID_NOT_FOUND = 1421,
                       ERROR_NO_SCROLLBARS = 1447, ERROR_MENU_ITEM_NOT_FOUND = 1456,
                       ERROR_NOT_ENOUGH_QUOTA = 1816, ERROR_INVALID_DWP_HANDLE = 1405,
                       ERROR_STACK_OVERFLOW = 1001;

// ---- records -------------------------------------------------------------

struct POINT {
    // Signed, because a point may lie left of or above its origin: screen point (10, 10) seen from
    // a client area that starts at (50, 40) is (-40, -30).
    qv::I32 x, y;
};
QV_RECORD_SIZE(POINT, 8);

// Half-open: right and bottom are the first column and row outside, so left 10 and right 110 make
// a width of 100 with 109 as the last column inside. Width and height are plain differences, and
// equal edges mean an empty rectangle.
struct RECT {
    qv::I32 left, top, right, bottom;
};
QV_RECORD_SIZE(RECT, 16);

// The field order is part of the contract, since callers read this record in place at fixed
// offsets. Each field is four bytes wide even in a 64-bit process, where the platform's own MSG
// would be larger.
struct MSG {
    qv::U32 hwnd;
    qv::U32 message;
    qv::U32 wParam;
    // Narrower than LPARAM on a 64-bit build: 0x100000010 arrives here as 0x10, so a full address
    // does not survive a trip through a record. Being signed, the value extends its sign when
    // widened again: bits 0xFFFF8000 come back as -32768.
    qv::I32 lParam;
    qv::U32 time;
    // The cursor point, kept as two plain fields at offsets 20 and 24; the bytes are the same as
    // those of an embedded POINT.
    qv::I32 pt_x, pt_y;
};
QV_RECORD_SIZE(MSG, 28);
QV_FIELD_AT(MSG, lParam, 12);
QV_FIELD_AT(MSG, time, 16);

// What WM_NCCREATE and WM_CREATE point to with lParam. Apart from the first field it mirrors the
// arguments of CreateWindowExA in reverse, so filling it in argument order would swap values
// without a type error.
struct CREATESTRUCT {
    qv::U32 lpCreateParams;
    qv::U32 hInstance;
    // Holds the menu_or_id argument: a menu handle for an overlapped or popup window, the
    // control's number for a WS_CHILD one. The style has to be looked at before this is used as a
    // menu.
    qv::U32 hMenu;
    qv::U32 hwndParent;
    // Height comes before width and y before x, the opposite of MDICREATESTRUCT and WINDOWPOS
    // below. Access by name avoids mixing them up.
    qv::I32 cy, cx, y, x;
    // Signed, while dwExStyle is not: a style with WS_POPUP (0x80000000) reads as a negative
    // number. Test bits with a mask instead of comparing sizes.
    qv::I32 style;
    // Like the class below, this may be an atom: a value under 0x10000 is a number and must not be
    // followed as an address.
    qv::U32 lpszName;
    qv::U32 lpszClass;
    qv::U32 dwExStyle;
};
QV_RECORD_SIZE(CREATESTRUCT, 48);
// Eight 4-byte fields come before style, hence 32.
QV_FIELD_AT(CREATESTRUCT, style, 32);

// The record a WM_MDICREATE message points to. Position and size stand in the usual order here,
// and nine 4-byte fields make the 36 bytes.
struct MDICREATESTRUCT {
    qv::U32 szClass;
    qv::U32 szTitle;
    qv::U32 hOwner;
    qv::I32 x, y, cx, cy;
    qv::U32 style;
    // Only 32 bits wide despite its name, unlike the LPARAM type, so it cannot hold a full 64-bit
    // address.
    qv::U32 lParam;
};
QV_RECORD_SIZE(MDICREATESTRUCT, 36);

// Creation data of an MDI client window, reached through lpCreateParams of its CREATESTRUCT.
struct CLIENTCREATESTRUCT {
    qv::U32 hWindowMenu;
    // Number of the first MDI child; later children count up from it, so the range above it must
    // not overlap the program's own command numbers.
    qv::U32 idFirstChild;
};
QV_RECORD_SIZE(CLIENTCREATESTRUCT, 8);

struct WNDCLASSEX {
    // The caller sets this to the record's size, 48, before registering; Windows uses it to tell
    // record layouts apart.
    qv::U32 cbSize;
    qv::U32 style;
    qv::U32 lpfnWndProc;  // a procedure token
    // Extra bytes per class, and in the next field per window. They are reached with indexes from
    // 0 up, whereas the built-in values use the negative GCL_ and GWL_ numbers.
    qv::I32 cbClsExtra;
    qv::I32 cbWndExtra;
    qv::U32 hInstance;
    qv::U32 hIcon;
    qv::U32 hCursor;
    // Either a brush handle or a system colour number plus one: COLOR_BTNFACE (15) is stored as
    // 16. The added one keeps COLOR_SCROLLBAR (0) apart from 0, which means no background brush.
    qv::U32 hbrBackground;
    qv::U32 lpszMenuName;
    qv::U32 lpszClassName;  // address below 2 GiB, or an atom (high 16 bits zero)
    qv::U32 hIconSm;
};
QV_RECORD_SIZE(WNDCLASSEX, 48);
QV_FIELD_AT(WNDCLASSEX, lpfnWndProc, 8);
QV_FIELD_AT(WNDCLASSEX, lpszClassName, 40);

// Three plain fields, two points and a rectangle: 12 + 16 + 16 = 44 bytes, the value callers put
// in length.
struct WINDOWPLACEMENT {
    qv::U32 length;
    qv::U32 flags;
    qv::U32 showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    // The rectangle of the restored state, which stays meaningful while the window is minimized or
    // maximized and differs then from what it occupies on the screen.
    RECT rcNormalPosition;
};
QV_RECORD_SIZE(WINDOWPLACEMENT, 44);

// Carried by WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. In the first a procedure may edit the
// fields to alter the coming change; in the second the change is done.
struct WINDOWPOS {
    qv::U32 hwnd;
    qv::U32 hwndInsertAfter;
    // cx and cy are a width and a height, not a far corner as in RECT. The flags decide which
    // fields count: with SWP_NOMOVE x and y are ignored, with SWP_NOSIZE cx and cy.
    qv::I32 x, y, cx, cy;
    qv::U32 flags;
};
QV_RECORD_SIZE(WINDOWPOS, 28);

// Filled in by the receiver of WM_GETMINMAXINFO. The Size members use POINT as a pair of extents,
// x for width and y for height; only ptMaxPosition is a place.
struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};
QV_RECORD_SIZE(MINMAXINFO, 40);

// Common head of the records sent with WM_NOTIFY. Larger ones start with these 12 bytes, so a
// receiver can read code first and only then choose the full type.
struct NMHDR {
    qv::U32 hwndFrom;
    qv::U32 idFrom;
    // The common controls number their notifications downwards from zero, so as unsigned values
    // they are very large: -2 is stored as 0xFFFFFFFE.
    qv::U32 code;
};
QV_RECORD_SIZE(NMHDR, 12);

// ---- messages --------------------------------------------------------------

inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
                      WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
                      WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D,
                      WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
                      WM_QUERYENDSESSION = 0x0011, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014,
                      WM_ENDSESSION = 0x0016, WM_SHOWWINDOW = 0x0018, WM_ACTIVATEAPP = 0x001C,
                      WM_CANCELMODE = 0x001F, WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021,
                      WM_CHILDACTIVATE = 0x0022, WM_GETMINMAXINFO = 0x0024, WM_NEXTDLGCTL = 0x0028,
                      WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_WINDOWPOSCHANGING = 0x0046,
                      WM_WINDOWPOSCHANGED = 0x0047, WM_KEYF1 = 0x004D, WM_NOTIFY = 0x004E, WM_HELP = 0x0053,
                      WM_CONTEXTMENU = 0x007B, WM_STYLECHANGED = 0x007D, WM_NCCREATE = 0x0081,
                      WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084,
                      WM_NCPAINT = 0x0085, WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087,
                      WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
                      WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_KEYLAST = 0x0108,
                      WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113,
                      WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_INITMENU = 0x0116,
                      WM_INITMENUPOPUP = 0x0117, WM_ENTERIDLE = 0x0121, WM_CTLCOLORMSGBOX = 0x0132,
                      WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORLISTBOX = 0x0134, WM_CTLCOLORBTN = 0x0135,
                      WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137, WM_CTLCOLORSTATIC = 0x0138,
                      WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
                      WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
                      WM_MOUSELAST = 0x020A, WM_PARENTNOTIFY = 0x0210, WM_MDICREATE = 0x0220,
                      WM_MDIDESTROY = 0x0221, WM_MDIACTIVATE = 0x0222, WM_MDIRESTORE = 0x0223,
                      WM_MDINEXT = 0x0224, WM_MDIMAXIMIZE = 0x0225, WM_MDITILE = 0x0226,
                      WM_MDICASCADE = 0x0227, WM_MDIICONARRANGE = 0x0228, WM_MDIGETACTIVE = 0x0229,
                      WM_MDISETMENU = 0x0230, WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232,
                      WM_DROPFILES = 0x0233, WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302,
                      WM_CLEAR = 0x0303, WM_USER = 0x0400;
// Lower ends of the filter ranges for GetMessageA and PeekMessageA; WM_KEYLAST and WM_MOUSELAST
// are the upper ends, both included. 0x0100 to 0x0108 thus takes in WM_CHAR and WM_SYSCHAR but not
// WM_INITDIALOG at 0x0110.
inline constexpr UINT WM_KEYFIRST = WM_KEYDOWN, WM_MOUSEFIRST = WM_MOUSEMOVE;
// The buttons and keys held, in the wParam of the mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008;

// ---- styles ----------------------------------------------------------------

inline constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                       WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                       WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000,
                       WS_MAXIMIZE = 0x01000000, WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000,
                       WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000,
                       WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000,
                       WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
                       WS_OVERLAPPEDWINDOW = 0x00CF0000;
// These bits belong to the separate extended style word and reuse values of the plain one:
// WS_EX_CONTROLPARENT equals WS_TABSTOP. Both words are DWORD, so testing the wrong one compiles
// and can match by accident.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001, WS_EX_NOPARENTNOTIFY = 0x00000004,
                       WS_EX_TOPMOST = 0x00000008, WS_EX_ACCEPTFILES = 0x00000010,
                       WS_EX_TRANSPARENT = 0x00000020, WS_EX_MDICHILD = 0x00000040,
                       WS_EX_WINDOWEDGE = 0x00000100, WS_EX_CLIENTEDGE = 0x00000200,
                       WS_EX_CONTROLPARENT = 0x00010000, WS_EX_STATICEDGE = 0x00020000;

// Written as an unsigned literal and cast, since 0x80000000 does not fit a positive int; the
// result is -2147483648, which no real position uses.
inline constexpr int CW_USEDEFAULT = int32_t(0x80000000u);

// Window longs.
inline constexpr int GWL_WNDPROC = -4, GWL_HINSTANCE = -6, GWL_HWNDPARENT = -8, GWL_STYLE = -16,
                     GWL_EXSTYLE = -20, GWL_USERDATA = -21, GWL_ID = -12;
// Byte offsets into a dialog's extra window bytes, four apart because each slot holds 32 bits.
// Being zero or more, they do not collide with the negative GWL_ indexes.
inline constexpr int DWL_MSGRESULT = 0, DWL_DLGPROC = 4, DWL_USER = 8;
// A class built on the dialog procedure reserves at least this many extra bytes and puts its own
// data from offset 30 on; lower offsets belong to the dialog.
inline constexpr int DLGWINDOWEXTRA = 30;
// Class longs.
inline constexpr int GCL_MENUNAME = -8, GCL_HBRBACKGROUND = -10, GCL_HCURSOR = -12, GCL_HICON = -14,
                     GCL_CBWNDEXTRA = -18, GCL_CBCLSEXTRA = -20, GCL_WNDPROC = -24, GCL_STYLE = -26,
                     GCW_ATOM = -32;

// GetWindow.
inline constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4,
                      GW_CHILD = 5;

// ShowWindow.
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_MAXIMIZE = 3,
                     SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_SHOWNA = 8,
                     SW_RESTORE = 9, SW_SHOWDEFAULT = 10;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
                      SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
                      SWP_HIDEWINDOW = 0x0080;
// Special values in the place of a window handle. HWND_TOP is 0, so a zero insert_after asks for
// the top of the order and does not mean "leave it"; that is SWP_NOZORDER. HWND_BROADCAST is a
// message target, not a place in the order.
inline constexpr HWND HWND_TOP = 0, HWND_BOTTOM = 1, HWND_TOPMOST = 0xFFFFFFFF, HWND_NOTOPMOST = 0xFFFFFFFE,
                      HWND_BROADCAST = 0xFFFF;

// Size types of WM_SIZE.
inline constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

// Activation.
inline constexpr WPARAM WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// Answer to WM_MOUSEACTIVATE: activate the window and still deliver the click.
inline constexpr LRESULT MA_ACTIVATE = 1;

// System commands.
inline constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                        SC_NEXTWINDOW = 0xF040, SC_CLOSE = 0xF060, SC_VSCROLL = 0xF070, SC_HSCROLL = 0xF080,
                        SC_MOUSEMENU = 0xF090, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120;

// Scroll bars.
inline constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// Found in the low 16 bits of wParam of WM_HSCROLL and WM_VSCROLL. The two thumb codes add the
// position in the high 16 bits: SB_THUMBPOSITION at 25 is 0x00190004, so the code must be masked
// out before comparing, and positions above 65535 do not fit.
inline constexpr WPARAM SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3,
                        SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;

// Virtual keys.
inline constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                      VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                      VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                      VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F4 = 0x73,
                      VK_F2 = 0x71, VK_F6 = 0x75, VK_F10 = 0x79, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
                      VK_SUBTRACT = 0x6D, VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_APPS = 0x5D;

// Hit-test codes (WM_NCHITTEST).
inline constexpr LRESULT HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2,
                         HTSYSMENU = 3, HTGROWBOX = 4, HTSIZE = 4, HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7,
                         HTMINBUTTON = 8, HTMAXBUTTON = 9, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13,
                         HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18,
                         HTCLOSE = 20;
// The non-client mouse messages: the client ones' order, from WM_NCMOUSEMOVE.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2,
                      WM_NCLBUTTONDBLCLK = 0x00A3;

// System metrics.
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
                     SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8,
                     SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13,
                     SM_CYCURSOR = 14, SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17,
                     SM_CYVSCROLL = 20, SM_CXHSCROLL = 21, SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30,
                     SM_CYSIZE = 31, SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXMINTRACK = 34, SM_CYMINTRACK = 35,
                     SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXEDGE = 45, SM_CYEDGE = 46,
                     SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51, SM_CXMAXIMIZED = 61,
                     SM_CYMAXIMIZED = 62, SM_CMOUSEBUTTONS = 43, SM_CXMAXTRACK = 59, SM_CYMAXTRACK = 60,
                     SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79, SM_CMONITORS = 80;

// Dialog codes (WM_GETDLGCODE).
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
                         DLGC_WANTMESSAGE = 0x0004, DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010,
                         DLGC_UNDEFPUSHBUTTON = 0x0020, DLGC_RADIOBUTTON = 0x0040, DLGC_WANTCHARS = 0x0080,
                         DLGC_STATIC = 0x0100, DLGC_BUTTON = 0x2000;


// System colours (COLOR_x + 1 stands for the brush of colour x).
inline constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
                     COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
                     COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_HIGHLIGHT = 13,
                     COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
                     COLOR_BTNTEXT = 18, COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22,
                     COLOR_INFOTEXT = 23, COLOR_INFOBK = 24;

}  // namespace win
