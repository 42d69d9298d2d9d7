// Property sheets and wizards, and the tab control they stand on: the
// header and page records as 32-bit Windows lays them out, the PSM_
// messages, the PSN_ notifications and PropertySheetA.
//
// Pointer fields of the records are 32-bit addresses that must lie in live
// global memory with room for what is read there (the pages array or the
// array of page handles, each page's in-memory template, template name,
// caption and title texts); otherwise PropertySheetA fails with -1 and
// ERROR_INVALID_PARAMETER.
//
// Pages come as an array of PROPSHEETPAGE records (PSH_PROPSHEETPAGE) or as
// an array of page handles that CreatePropertySheetPageA made (a copy of the
// record in global memory); the sheet owns the handles it was given and
// destroys them with itself. A page's template is an extended dialog
// template at an address (PSP_DLGINDIRECT) or a module resource of type
// "DIALOG" named by the template field (an identifier below 0x10000 is the
// name "#<id>"), found through FindResourceA in the page's instance; a
// resource that is missing fails with the resource error. Procedures
// (the sheet callback, the page dialog procedures) are window-procedure
// tokens; the sheet callback is called as a window procedure with the
// window, the message and the callback's lParam in lParam (wParam 0).
//
// What a sheet does, in order:
//   - PSH_USECALLBACK: the callback with window 0, PSCB_PRECREATE and the
//     address of the sheet's plain dialog template (style at 0, extended
//     style at 4, ...), whose styles the callback may change;
//   - the sheet (a dialog window) with its tab control and buttons; every
//     page (PSP_PREMATURE or not) from its extended template, as a child of
//     the sheet, WM_INITDIALOG's lParam the address of its PROPSHEETPAGE;
//   - PSN_SETACTIVE to the start page; the callback with PSCB_INITIALIZED;
//     a page answering PSN_SETACTIVE with -1 is passed over in the
//     direction of travel (forward at the start; else toward the page asked
//     for, so Next goes on forward and Back backward), an answer naming a
//     page (its template address or resource identifier) turns to that
//     page; when no page accepts, the sheet stays where it was (at the
//     start, on the start page);
//   - shown unless the callback took WS_VISIBLE away.
// PSN_ notifications carry a PSHNOTIFY (in global memory) to the page's
// dialog procedure; the page answers through DWL_MSGRESULT.
// Buttons: OK (PSN_KILLACTIVE to the current page, then PSN_APPLY with
// lParam 1 to every page), Apply (the same with lParam 0), Cancel
// (PSN_QUERYCANCEL, then PSN_RESET with lParam 0 to every page; the close
// box gives lParam 1), Help (PSN_HELP), Back/Next (PSN_WIZBACK/WIZNEXT,
// answer -1 stays, 0 moves one page, else the page it names), Finish
// (PSN_WIZFINISH; non-zero keeps the wizard open).
// A modal sheet returns 1 after OK or Finish, 0 after Cancel; a modeless
// one (PSH_MODELESS) returns its window and, once closed, answers
// PSM_GETCURRENTPAGEHWND with 0 so that its owner destroys it.
// Every page activation and button is a "sheet" line of the journal.
#pragma once

#include <cstdint>

#include "qvplat/record.h"
#include "qvplat/window_types.h"

namespace win {

// ---- tab control ("SysTabControl32") ----------------------------------------

inline constexpr const char* WC_TABCONTROLA = "SysTabControl32";

inline constexpr UINT TCM_FIRST = 0x1300, TCM_GETITEMCOUNT = TCM_FIRST + 4, TCM_GETITEMA = TCM_FIRST + 5,
                      TCM_INSERTITEMA = TCM_FIRST + 7, TCM_DELETEALLITEMS = TCM_FIRST + 9,
                      TCM_GETITEMRECT = TCM_FIRST + 10, TCM_GETCURSEL = TCM_FIRST + 11,
                      TCM_SETCURSEL = TCM_FIRST + 12, TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCN_SELCHANGE = 0u - 551, TCN_SELCHANGING = 0u - 552;
inline constexpr UINT TCIF_TEXT = 0x1, TCIF_PARAM = 0x8;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;

struct TCITEMA {
    qv::U32 mask, dwState, dwStateMask;
    qv::U32 pszText;  // 32-bit address
    qv::I32 cchTextMax, iImage;
    qv::I32 lParam;
};
QV_RECORD_SIZE(TCITEMA, 28);
QV_FIELD_AT(TCITEMA, pszText, 12);

// ---- property sheets -----------------------------------------------------------

inline constexpr DWORD PSH_PROPTITLE = 0x1, PSH_PROPSHEETPAGE = 0x8, PSH_WIZARDHASFINISH = 0x10,
                       PSH_WIZARD = 0x20, PSH_USEPSTARTPAGE = 0x40, PSH_NOAPPLYNOW = 0x80, PSH_USECALLBACK = 0x100,
                       PSH_HASHELP = 0x200, PSH_MODELESS = 0x400, PSH_WIZARDCONTEXTHELP = 0x1000,
                       PSH_WIZARD97_OLD = 0x2000, PSH_WIZARD_LITE = 0x400000, PSH_NOCONTEXTHELP = 0x2000000;
inline constexpr DWORD PSP_DLGINDIRECT = 0x1, PSP_USETITLE = 0x8, PSP_HASHELP = 0x20, PSP_PREMATURE = 0x400;

inline constexpr UINT PSCB_INITIALIZED = 1, PSCB_PRECREATE = 2;

inline constexpr UINT PSM_SETCURSEL = WM_USER + 101, PSM_CHANGED = WM_USER + 104, PSM_CANCELTOCLOSE = WM_USER + 107,
                      PSM_UNCHANGED = WM_USER + 109, PSM_APPLY = WM_USER + 110, PSM_SETWIZBUTTONS = WM_USER + 112,
                      PSM_PRESSBUTTON = WM_USER + 113, PSM_GETTABCONTROL = WM_USER + 116,
                      PSM_ISDIALOGMESSAGE = WM_USER + 117, PSM_GETCURRENTPAGEHWND = WM_USER + 118;
inline constexpr WPARAM PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4, PSWIZB_DISABLEDFINISH = 8;
inline constexpr WPARAM PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_APPLYNOW = 4,
                        PSBTN_CANCEL = 5, PSBTN_HELP = 6;

inline constexpr UINT PSN_SETACTIVE = 0u - 200, PSN_KILLACTIVE = 0u - 201, PSN_APPLY = 0u - 202,
                      PSN_RESET = 0u - 203, PSN_HELP = 0u - 205, PSN_WIZBACK = 0u - 206, PSN_WIZNEXT = 0u - 207,
                      PSN_WIZFINISH = 0u - 208, PSN_QUERYCANCEL = 0u - 209;
// PSN_APPLY answers: the page's data is bad (the sheet turns to it) / bad
// without turning.
inline constexpr int32_t PSNRET_NOERROR = 0, PSNRET_INVALID = 1, PSNRET_INVALID_NOCHANGEPAGE = 2;

// The sheet's own controls.
inline constexpr int IDHELP = 9, IDC_SHEET_TAB = 0x3020, IDC_SHEET_APPLY = 0x3021, IDC_SHEET_BACK = 0x3023,
                     IDC_SHEET_NEXT = 0x3024, IDC_SHEET_FINISH = 0x3025;

struct PROPSHEETHEADERA {
    qv::U32 dwSize, dwFlags, hwndParent, hInstance, hIcon;
    qv::U32 pszCaption;  // 32-bit address
    qv::U32 nPages, nStartPage;
    qv::U32 ppsp;         // 32-bit address of the first PROPSHEETPAGE, or of the page handles (phpage)
    qv::U32 pfnCallback;  // window-procedure token
};
QV_RECORD_SIZE(PROPSHEETHEADERA, 40);
QV_FIELD_AT(PROPSHEETHEADERA, nPages, 24);
QV_FIELD_AT(PROPSHEETHEADERA, pfnCallback, 36);

struct PROPSHEETPAGEA {
    qv::U32 dwSize, dwFlags, hInstance;
    qv::U32 pResource;  // 32-bit address of an extended dialog template (PSP_DLGINDIRECT), else
                        // the template's resource name (address) or identifier (below 0x10000)
    qv::U32 hIcon;
    qv::U32 pszTitle;    // 32-bit address
    qv::U32 pfnDlgProc;  // window-procedure token
    qv::I32 lParam;
    qv::U32 pfnCallback, pcRefParent;
};
QV_RECORD_SIZE(PROPSHEETPAGEA, 40);
QV_FIELD_AT(PROPSHEETPAGEA, pfnDlgProc, 24);
QV_FIELD_AT(PROPSHEETPAGEA, lParam, 28);

struct PSHNOTIFY {
    NMHDR hdr;
    qv::I32 lParam;
};
QV_RECORD_SIZE(PSHNOTIFY, 16);

using HPROPSHEETPAGE = uint32_t;

// -1 with the last error on bad records; see the comment at the top.
intptr_t PropertySheetA(const PROPSHEETHEADERA* header);
// A page handle holding a copy of the record (dwSize bytes, 40 to 4,096);
// 0 with ERROR_INVALID_PARAMETER for no record or a size outside that range.
// The record's fields are checked when a sheet uses the page.
HPROPSHEETPAGE CreatePropertySheetPageA(const PROPSHEETPAGEA* page);
// Destroys a page that was not given to a sheet; FALSE with
// ERROR_INVALID_HANDLE for no page handle.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

}  // namespace win
