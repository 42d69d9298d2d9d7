// The common controls of the window system: their class names, message,
// notification and style numbers, and the records that travel with WM_NOTIFY
// and with their messages, laid out as 32-bit Windows lays them out so that a
// caller's item can be read and written in place. NMHDR, the head of every
// notification record, is in window_types.h.
//
// Text and record pointers inside these records are 32-bit addresses: the
// run time's items live in the low arena, and the records the controls hand
// out are built there too.
#pragma once

#include "qvplat/files.h"  // SYSTEMTIME
#include "qvplat/window_types.h"

namespace win {

// ---- classes ---------------------------------------------------------------

inline constexpr const char* WC_LISTVIEWA = "SysListView32";
inline constexpr const char* WC_HEADERA = "SysHeader32";
inline constexpr const char* WC_TREEVIEWA = "SysTreeView32";

// ---- shared by the common controls ----------------------------------------

inline constexpr UINT CCM_FIRST = 0x2000, CCM_SETVERSION = CCM_FIRST + 7, CCM_GETVERSION = CCM_FIRST + 8;

// Notification codes every common control may send (NMHDR.code).
inline constexpr UINT NM_OUTOFMEMORY = 0u - 1, NM_CLICK = 0u - 2, NM_DBLCLK = 0u - 3, NM_RETURN = 0u - 4,
                      NM_RCLICK = 0u - 5, NM_RDBLCLK = 0u - 6, NM_SETFOCUS = 0u - 7, NM_KILLFOCUS = 0u - 8,
                      NM_CUSTOMDRAW = 0u - 12;

// Colours: none, and the control's default.
inline constexpr DWORD CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;
// A text field that asks the parent for its text (LPSTR_TEXTCALLBACK).
inline constexpr uint32_t LPSTR_TEXTCALLBACKA = 0xFFFFFFFF;

// Custom draw: stages, answers and item states.
inline constexpr DWORD CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_PREERASE = 0x3, CDDS_POSTERASE = 0x4,
                       CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT,
                       CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT, CDDS_SUBITEM = 0x20000;
inline constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4,
                         CDRF_NOTIFYPOSTPAINT = 0x10, CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYSUBITEMDRAW = 0x20,
                         CDRF_NOTIFYPOSTERASE = 0x40;
inline constexpr UINT CDIS_SELECTED = 0x1, CDIS_GRAYED = 0x2, CDIS_DISABLED = 0x4, CDIS_CHECKED = 0x8,
                      CDIS_FOCUS = 0x10, CDIS_DEFAULT = 0x20, CDIS_HOT = 0x40;

struct NMCUSTOMDRAW {
    NMHDR hdr;
    qv::U32 dwDrawStage;
    qv::U32 hdc;
    RECT rc;
    qv::U32 dwItemSpec;
    qv::U32 uItemState;
    qv::I32 lItemlParam;
};
QV_RECORD_SIZE(NMCUSTOMDRAW, 48);
QV_FIELD_AT(NMCUSTOMDRAW, rc, 20);
QV_FIELD_AT(NMCUSTOMDRAW, dwItemSpec, 36);

// NM_KEYDOWN-style records are packed: the flags follow the 2-byte key.
struct NMKEY16 {
    NMHDR hdr;
    qv::U16 wVKey;
    qv::U32 flags;
};
QV_RECORD_SIZE(NMKEY16, 18);
QV_FIELD_AT(NMKEY16, flags, 14);

// ---- header control ("SysHeader32") ----------------------------------------

inline constexpr UINT HDM_FIRST = 0x1200, HDM_GETITEMCOUNT = HDM_FIRST + 0, HDM_INSERTITEMA = HDM_FIRST + 1,
                      HDM_DELETEITEM = HDM_FIRST + 2, HDM_GETITEMA = HDM_FIRST + 3, HDM_SETITEMA = HDM_FIRST + 4,
                      HDM_LAYOUT = HDM_FIRST + 5, HDM_HITTEST = HDM_FIRST + 6, HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDN_ITEMCHANGEDA = 0u - 301, HDN_ITEMCLICKA = 0u - 302, HDN_ITEMDBLCLICKA = 0u - 303;
inline constexpr UINT HDI_WIDTH = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8;
inline constexpr int HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_JUSTIFYMASK = 3, HDF_STRING = 0x4000;
inline constexpr DWORD HDS_BUTTONS = 0x2;
inline constexpr UINT HHT_NOWHERE = 0x1, HHT_ONHEADER = 0x2, HHT_ONDIVIDER = 0x4;

struct HDITEMA {
    qv::U32 mask;
    qv::I32 cxy;
    qv::U32 pszText;
    qv::U32 hbm;
    qv::I32 cchTextMax;
    qv::I32 fmt;
    qv::I32 lParam;
};
QV_RECORD_SIZE(HDITEMA, 28);
QV_FIELD_AT(HDITEMA, fmt, 20);

struct HDHITTESTINFO {
    POINT pt;
    qv::U32 flags;
    qv::I32 iItem;
};
QV_RECORD_SIZE(HDHITTESTINFO, 16);

struct NMHEADERA {
    NMHDR hdr;
    qv::I32 iItem;
    qv::I32 iButton;
    qv::U32 pitem;
};
QV_RECORD_SIZE(NMHEADERA, 24);

// ---- list view ("SysListView32") ------------------------------------------

inline constexpr UINT LVM_FIRST = 0x1000, LVM_GETBKCOLOR = LVM_FIRST + 0, LVM_SETBKCOLOR = LVM_FIRST + 1,
                      LVM_GETITEMCOUNT = LVM_FIRST + 4, LVM_GETITEMA = LVM_FIRST + 5,
                      LVM_DELETEALLITEMS = LVM_FIRST + 9, LVM_GETCALLBACKMASK = LVM_FIRST + 10,
                      LVM_SETCALLBACKMASK = LVM_FIRST + 11, LVM_GETNEXTITEM = LVM_FIRST + 12,
                      LVM_GETITEMRECT = LVM_FIRST + 14, LVM_GETITEMPOSITION = LVM_FIRST + 16,
                      LVM_HITTEST = LVM_FIRST + 18, LVM_ENSUREVISIBLE = LVM_FIRST + 19,
                      LVM_SCROLL = LVM_FIRST + 20, LVM_REDRAWITEMS = LVM_FIRST + 21,
                      LVM_EDITLABELA = LVM_FIRST + 23, LVM_GETEDITCONTROL = LVM_FIRST + 24,
                      LVM_GETCOLUMNA = LVM_FIRST + 25, LVM_SETCOLUMNA = LVM_FIRST + 26,
                      LVM_INSERTCOLUMNA = LVM_FIRST + 27, LVM_DELETECOLUMN = LVM_FIRST + 28,
                      LVM_GETCOLUMNWIDTH = LVM_FIRST + 29, LVM_SETCOLUMNWIDTH = LVM_FIRST + 30,
                      LVM_GETHEADER = LVM_FIRST + 31, LVM_GETTEXTCOLOR = LVM_FIRST + 35,
                      LVM_SETTEXTCOLOR = LVM_FIRST + 36, LVM_GETTEXTBKCOLOR = LVM_FIRST + 37,
                      LVM_SETTEXTBKCOLOR = LVM_FIRST + 38, LVM_GETTOPINDEX = LVM_FIRST + 39,
                      LVM_GETCOUNTPERPAGE = LVM_FIRST + 40, LVM_UPDATE = LVM_FIRST + 42,
                      LVM_SETITEMSTATE = LVM_FIRST + 43, LVM_GETITEMSTATE = LVM_FIRST + 44,
                      LVM_SETITEMCOUNT = LVM_FIRST + 47, LVM_GETSELECTEDCOUNT = LVM_FIRST + 50,
                      LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54, LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55,
                      LVM_GETSUBITEMRECT = LVM_FIRST + 56, LVM_SUBITEMHITTEST = LVM_FIRST + 57,
                      LVM_GETSELECTIONMARK = LVM_FIRST + 66, LVM_SETSELECTIONMARK = LVM_FIRST + 67;

inline constexpr UINT LVN_ITEMCHANGING = 0u - 100, LVN_ITEMCHANGED = 0u - 101, LVN_DELETEALLITEMS = 0u - 104,
                      LVN_BEGINLABELEDITA = 0u - 105, LVN_ENDLABELEDITA = 0u - 106, LVN_COLUMNCLICK = 0u - 108,
                      LVN_BEGINDRAG = 0u - 109, LVN_ODCACHEHINT = 0u - 113, LVN_ITEMACTIVATE = 0u - 114,
                      LVN_ODSTATECHANGED = 0u - 115, LVN_GETDISPINFOA = 0u - 150, LVN_ODFINDITEMA = 0u - 152,
                      LVN_KEYDOWN = 0u - 155;

inline constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3, LVS_TYPEMASK = 0x3,
                       LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_EDITLABELS = 0x200,
                       LVS_OWNERDATA = 0x1000, LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20;

inline constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8, LVIF_INDENT = 0x10;
inline constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8;
inline constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8;
inline constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_JUSTIFYMASK = 3;
inline constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
inline constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_ABOVE = 0x100,
                      LVNI_BELOW = 0x200;
inline constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEM = 0xE,
                      LVHT_ABOVE = 0x8, LVHT_BELOW = 0x10, LVHT_TORIGHT = 0x20, LVHT_TOLEFT = 0x40;
inline constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;
inline constexpr LPARAM LVSICF_NOINVALIDATEALL = 0x1, LVSICF_NOSCROLL = 0x2;
// The largest item count LVM_SETITEMCOUNT takes.
inline constexpr int32_t kListViewMaxCount = 100000000;

struct LVCOLUMNA {
    qv::U32 mask;
    qv::I32 fmt;
    qv::I32 cx;
    qv::U32 pszText;
    qv::I32 cchTextMax;
    qv::I32 iSubItem;
};
QV_RECORD_SIZE(LVCOLUMNA, 24);
QV_FIELD_AT(LVCOLUMNA, pszText, 12);

struct LVITEMA {
    qv::U32 mask;
    qv::I32 iItem;
    qv::I32 iSubItem;
    qv::U32 state;
    qv::U32 stateMask;
    qv::U32 pszText;
    qv::I32 cchTextMax;
    qv::I32 iImage;
    qv::I32 lParam;
    qv::I32 iIndent;
};
QV_RECORD_SIZE(LVITEMA, 40);
QV_FIELD_AT(LVITEMA, pszText, 20);
QV_FIELD_AT(LVITEMA, lParam, 32);

struct LVHITTESTINFO {
    POINT pt;
    qv::U32 flags;
    qv::I32 iItem;
    qv::I32 iSubItem;
};
QV_RECORD_SIZE(LVHITTESTINFO, 20);

struct NMLISTVIEW {
    NMHDR hdr;
    qv::I32 iItem;
    qv::I32 iSubItem;
    qv::U32 uNewState;
    qv::U32 uOldState;
    qv::U32 uChanged;
    POINT ptAction;
    qv::I32 lParam;
};
QV_RECORD_SIZE(NMLISTVIEW, 44);
QV_FIELD_AT(NMLISTVIEW, ptAction, 32);

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list view.
struct NMITEMACTIVATE {
    NMHDR hdr;
    qv::I32 iItem;
    qv::I32 iSubItem;
    qv::U32 uNewState;
    qv::U32 uOldState;
    qv::U32 uChanged;
    POINT ptAction;
    qv::I32 lParam;
    qv::U32 uKeyFlags;
};
QV_RECORD_SIZE(NMITEMACTIVATE, 48);

struct NMLVDISPINFOA {
    NMHDR hdr;
    LVITEMA item;
};
QV_RECORD_SIZE(NMLVDISPINFOA, 52);
QV_FIELD_AT(NMLVDISPINFOA, item, 12);

struct NMLVCACHEHINT {
    NMHDR hdr;
    qv::I32 iFrom;
    qv::I32 iTo;
};
QV_RECORD_SIZE(NMLVCACHEHINT, 20);

struct NMLVODSTATECHANGE {
    NMHDR hdr;
    qv::I32 iFrom;
    qv::I32 iTo;
    qv::U32 uNewState;
    qv::U32 uOldState;
};
QV_RECORD_SIZE(NMLVODSTATECHANGE, 28);

using NMLVKEYDOWN = NMKEY16;

struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    qv::U32 clrText;
    qv::U32 clrTextBk;
    qv::I32 iSubItem;
};
QV_RECORD_SIZE(NMLVCUSTOMDRAW, 60);
QV_FIELD_AT(NMLVCUSTOMDRAW, clrText, 48);

inline constexpr UINT LVFI_PARAM = 0x1, LVFI_STRING = 0x2, LVFI_PARTIAL = 0x8, LVFI_WRAP = 0x20;

struct LVFINDINFOA {
    qv::U32 flags;
    qv::U32 psz;
    qv::I32 lParam;
    POINT pt;
    qv::U32 vkDirection;
};
QV_RECORD_SIZE(LVFINDINFOA, 24);

struct NMLVFINDITEMA {
    NMHDR hdr;
    qv::I32 iStart;
    LVFINDINFOA lvfi;
};
QV_RECORD_SIZE(NMLVFINDITEMA, 40);

// ---- tree view ("SysTreeView32") ------------------------------------------

inline constexpr UINT TV_FIRST = 0x1100, TVM_INSERTITEMA = TV_FIRST + 0, TVM_DELETEITEM = TV_FIRST + 1,
                      TVM_EXPAND = TV_FIRST + 2, TVM_GETITEMRECT = TV_FIRST + 4, TVM_GETCOUNT = TV_FIRST + 5,
                      TVM_GETINDENT = TV_FIRST + 6, TVM_SETINDENT = TV_FIRST + 7, TVM_GETNEXTITEM = TV_FIRST + 10,
                      TVM_SELECTITEM = TV_FIRST + 11, TVM_GETITEMA = TV_FIRST + 12, TVM_SETITEMA = TV_FIRST + 13,
                      TVM_EDITLABELA = TV_FIRST + 14, TVM_GETEDITCONTROL = TV_FIRST + 15,
                      TVM_GETVISIBLECOUNT = TV_FIRST + 16, TVM_HITTEST = TV_FIRST + 17,
                      TVM_ENSUREVISIBLE = TV_FIRST + 20, TVM_ENDEDITLABELNOW = TV_FIRST + 22,
                      TVM_SETBKCOLOR = TV_FIRST + 29, TVM_SETTEXTCOLOR = TV_FIRST + 30,
                      TVM_GETBKCOLOR = TV_FIRST + 31, TVM_GETTEXTCOLOR = TV_FIRST + 32,
                      TVM_GETITEMSTATE = TV_FIRST + 39;

inline constexpr UINT TVN_SELCHANGINGA = 0u - 401, TVN_SELCHANGEDA = 0u - 402, TVN_GETDISPINFOA = 0u - 403,
                      TVN_ITEMEXPANDINGA = 0u - 405, TVN_ITEMEXPANDEDA = 0u - 406, TVN_DELETEITEMA = 0u - 409,
                      TVN_BEGINLABELEDITA = 0u - 410, TVN_ENDLABELEDITA = 0u - 411, TVN_KEYDOWN = 0u - 412;

inline constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
                       TVS_SHOWSELALWAYS = 0x20;
inline constexpr UINT TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
                      TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40;
inline constexpr UINT TVIS_SELECTED = 0x2, TVIS_CUT = 0x4, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10,
                      TVIS_EXPANDED = 0x20, TVIS_EXPANDEDONCE = 0x40;
inline constexpr uint32_t TVI_ROOT = 0xFFFF0000, TVI_FIRST = 0xFFFF0001, TVI_LAST = 0xFFFF0002,
                          TVI_SORT = 0xFFFF0003;
inline constexpr WPARAM TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3, TVE_COLLAPSERESET = 0x8000;
inline constexpr WPARAM TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3,
                        TVGN_CHILD = 0x4, TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6,
                        TVGN_PREVIOUSVISIBLE = 0x7, TVGN_DROPHILITE = 0x8, TVGN_CARET = 0x9,
                        TVGN_LASTVISIBLE = 0xA;
inline constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;
inline constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4,
                      TVHT_ONITEMINDENT = 0x8, TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20,
                      TVHT_ONITEM = 0x46;

struct TVITEMA {
    qv::U32 mask;
    qv::U32 hItem;
    qv::U32 state;
    qv::U32 stateMask;
    qv::U32 pszText;
    qv::I32 cchTextMax;
    qv::I32 iImage;
    qv::I32 iSelectedImage;
    qv::I32 cChildren;
    qv::I32 lParam;
};
QV_RECORD_SIZE(TVITEMA, 40);
QV_FIELD_AT(TVITEMA, pszText, 16);
QV_FIELD_AT(TVITEMA, lParam, 36);

struct TVINSERTSTRUCTA {
    qv::U32 hParent;
    qv::U32 hInsertAfter;
    TVITEMA item;
};
QV_RECORD_SIZE(TVINSERTSTRUCTA, 48);
QV_FIELD_AT(TVINSERTSTRUCTA, item, 8);

struct TVHITTESTINFO {
    POINT pt;
    qv::U32 flags;
    qv::U32 hItem;
};
QV_RECORD_SIZE(TVHITTESTINFO, 16);

struct NMTREEVIEWA {
    NMHDR hdr;
    qv::U32 action;
    TVITEMA itemOld;
    TVITEMA itemNew;
    POINT ptDrag;
};
QV_RECORD_SIZE(NMTREEVIEWA, 104);
QV_FIELD_AT(NMTREEVIEWA, itemOld, 16);
QV_FIELD_AT(NMTREEVIEWA, itemNew, 56);
QV_FIELD_AT(NMTREEVIEWA, ptDrag, 96);

struct NMTVDISPINFOA {
    NMHDR hdr;
    TVITEMA item;
};
QV_RECORD_SIZE(NMTVDISPINFOA, 52);

using NMTVKEYDOWN = NMKEY16;

}  // namespace win

namespace win {

// ---- date and time picker, progress bar, status bar, toolbar, tooltips ---------


inline constexpr const char* DATETIMEPICK_CLASSA = "SysDateTimePick32";
inline constexpr const char* PROGRESS_CLASSA = "msctls_progress32";
inline constexpr const char* STATUSCLASSNAMEA = "msctls_statusbar32";
inline constexpr const char* TOOLBARCLASSNAMEA = "ToolbarWindow32";
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";

// Date and time picker ("SysDateTimePick32").
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0, DTS_UPDOWN = 0x1, DTS_SHOWNONE = 0x2, DTS_LONGDATEFORMAT = 0x4,
                       DTS_TIMEFORMAT = 0x9, DTS_SHORTDATECENTURYFORMAT = 0xC;
inline constexpr UINT DTM_GETSYSTEMTIME = 0x1001, DTM_SETSYSTEMTIME = 0x1002, DTM_SETFORMATA = 0x1005,
                      DTM_SETFORMAT = DTM_SETFORMATA;
inline constexpr LRESULT GDT_ERROR = -1, GDT_VALID = 0, GDT_NONE = 1;
inline constexpr UINT DTN_DATETIMECHANGE = 0u - 759;
// The drop-down month calendar: DTN_DROPDOWN once it is made (DTM_GETMONTHCAL
// gives it then), DTN_CLOSEUP once it is gone.
inline constexpr UINT DTN_DROPDOWN = 0u - 754, DTN_CLOSEUP = 0u - 753, DTM_GETMONTHCAL = 0x1008;
inline constexpr const char* MONTHCAL_CLASSA = "SysMonthCal32";

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    qv::U32 dwFlags;  // GDT_VALID or GDT_NONE
    SYSTEMTIME st;
};
QV_RECORD_SIZE(NMDATETIMECHANGE, 32);
QV_FIELD_AT(NMDATETIMECHANGE, dwFlags, 12);
QV_FIELD_AT(NMDATETIMECHANGE, st, 16);

// Progress bar ("msctls_progress32"): range 0 to 100.
inline constexpr UINT PBM_SETPOS = 0x0402, PBM_DELTAPOS = 0x0403, PBM_GETPOS = 0x0408;

// Placement of the bars along their parent's edge (status bar, toolbar).
inline constexpr DWORD CCS_TOP = 0x1, CCS_BOTTOM = 0x3, CCS_NORESIZE = 0x4, CCS_NOPARENTALIGN = 0x8,
                       CCS_NODIVIDER = 0x40;

// Status bar ("msctls_statusbar32"). SB_SETTEXT's wParam: the part in the
// low byte, the drawing type in the high byte.
inline constexpr UINT SB_SETTEXTA = 0x0401, SB_SETTEXT = SB_SETTEXTA, SB_SETPARTS = 0x0404;
// SB_GETTEXT copies a part's text to lParam (NUL-terminated); both answer
// the text's length in the low word and its drawing type in the high word.
inline constexpr UINT SB_GETTEXTA = 0x0402, SB_GETTEXT = SB_GETTEXTA, SB_GETTEXTLENGTHA = 0x0403,
                      SB_GETTEXTLENGTH = SB_GETTEXTLENGTHA;
// SB_GETPARTS copies the right edges of up to wParam parts to lParam (32-bit
// numbers) and answers the number of parts.
inline constexpr UINT SB_GETPARTS = 0x0406;
inline constexpr WPARAM SBT_NOBORDERS = 0x0100, SBT_POPOUT = 0x0200, SBT_OWNERDRAW = 0x1000;
inline constexpr WPARAM kStatusMaxParts = 256;

// Toolbar ("ToolbarWindow32").
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x100;
inline constexpr UINT TB_ADDBITMAP = 0x0413, TB_ADDBUTTONSA = 0x0414, TB_ADDBUTTONS = TB_ADDBUTTONSA,
                      TB_DELETEBUTTON = 0x0416, TB_BUTTONSTRUCTSIZE = 0x041E, TB_AUTOSIZE = 0x0421,
                      TB_SETPARENT = 0x0425;
inline constexpr uint8_t TBSTATE_CHECKED = 0x1, TBSTATE_PRESSED = 0x2, TBSTATE_ENABLED = 0x4,
                         TBSTATE_HIDDEN = 0x8;
inline constexpr uint8_t TBSTYLE_BUTTON = 0x0, TBSTYLE_SEP = 0x1;
// TBADDBITMAP's instance for the common controls' own images, and their identifier.
inline constexpr uint32_t HINST_COMMCTRL = 0xFFFFFFFF, IDB_STD_SMALL_COLOR = 0;
// The standard small images, in their order.
inline constexpr int32_t STD_CUT = 0, STD_COPY = 1, STD_PASTE = 2, STD_UNDO = 3, STD_REDOW = 4, STD_DELETE = 5,
                         STD_FILENEW = 6, STD_FILEOPEN = 7, STD_FILESAVE = 8, STD_PRINTPRE = 9,
                         STD_PROPERTIES = 10, STD_HELP = 11, STD_FIND = 12, STD_REPLACE = 13, STD_PRINT = 14;

struct TBBUTTON {
    qv::I32 iBitmap;
    qv::I32 idCommand;
    uint8_t fsState;
    uint8_t fsStyle;
    uint8_t bReserved[2];
    qv::U32 dwData;
    qv::I32 iString;
};
QV_RECORD_SIZE(TBBUTTON, 20);
QV_FIELD_AT(TBBUTTON, fsState, 8);
QV_FIELD_AT(TBBUTTON, dwData, 12);

struct TBADDBITMAP {
    qv::U32 hInst;  // HINST_COMMCTRL, or 0 with a bitmap handle in nID
    qv::U32 nID;
};
QV_RECORD_SIZE(TBADDBITMAP, 8);

// Tooltips ("tooltips_class32").
inline constexpr DWORD TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2;
inline constexpr UINT TTM_ADDTOOLA = 0x0404, TTM_ADDTOOL = TTM_ADDTOOLA, TTM_DELTOOLA = 0x0405,
                      TTM_DELTOOL = TTM_DELTOOLA, TTM_GETTOOLCOUNT = 0x040D;
inline constexpr uint32_t TTF_IDISHWND = 0x1, TTF_SUBCLASS = 0x10;
inline constexpr UINT TTN_NEEDTEXTA = 0u - 520, TTN_NEEDTEXT = TTN_NEEDTEXTA;
// A TOOLINFO's size field: 40 (no lParam), 44 or 48 bytes.
inline constexpr uint32_t kToolInfoV1Size = 40, kToolInfoV3Size = 48;

// The tool record (the 44-byte form; the first 40 bytes are the oldest one).
// Addresses (lpszText) are 32-bit values in the low arena.
struct TOOLINFO {
    qv::U32 cbSize;
    qv::U32 uFlags;
    qv::U32 hwnd;  // the window that gets TTN_NEEDTEXT
    qv::U32 uId;   // with TTF_IDISHWND: the tool's window
    RECT rect;     // in hwnd's client coordinates (without TTF_IDISHWND)
    qv::U32 hinst;
    qv::U32 lpszText;  // a text, or LPSTR_TEXTCALLBACKA
    qv::U32 lParam;
};
QV_RECORD_SIZE(TOOLINFO, 44);
QV_FIELD_AT(TOOLINFO, rect, 16);
QV_FIELD_AT(TOOLINFO, lpszText, 36);

// TTN_NEEDTEXT: the receiver points lpszText at a text (or fills szText).
struct NMTTDISPINFO {
    NMHDR hdr;
    qv::U32 lpszText;
    char szText[80];
    qv::U32 hinst;
    qv::U32 uFlags;
    qv::U32 lParam;
};
QV_RECORD_SIZE(NMTTDISPINFO, 108);
QV_FIELD_AT(NMTTDISPINFO, szText, 16);
QV_FIELD_AT(NMTTDISPINFO, hinst, 96);

}  // namespace win
