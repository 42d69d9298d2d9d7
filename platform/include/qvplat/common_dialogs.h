// The common dialogs (open, save, print, font, colour) and HTML Help of the
// simulated system.
//
// Each dialog takes the next answer of its script file $QV_HOME/script/<kind>
// (open, save, print, font, color; script.h). Without one, a person at the
// real display answers the dialog there (the open and save dialogs browse
// the real file system); headless, no answer at all cancels. A line
// "CANCEL" cancels too (0 with extended error 0). Answers:
//   open, save: a file path; for OFN_ALLOWMULTISELECT several paths of one
//               folder separated by tabs;
//   print:      "OK" (the default printer) or a printer's name;
//   font:       "<face>,<points>[,bold][,italic]";
//   color:      "#RRGGBB" or "<red>,<green>,<blue>".
// Every dialog is one "dialog" line of the window journal (kind and answer).
//
// The records are the 32-bit layouts; their pointer fields are 32-bit
// addresses that must lie in live global memory, with room for what is read
// or written there (else 0 with error 87 and extended error
// CDERR_INITIALIZATION). Buffers are never written past their stated size.
//
// HTML Help never loads code: the binding counts as made when the registry
// names the control's location (HKEY_CLASSES_ROOT\CLSID\{ADB880A6-D8FF-
// 11CF-9377-00AA003B7A11}\InprocServer32, default value); otherwise loading
// "hhctrl.ocx" by name fails (126) and every later call gives 0 with 126.
// Commands are journaled as "htmlhelp" lines.
#pragma once

#include <cstdint>

#include "qvplat/last_error.h"
#include "qvplat/record.h"
#include "qvplat/window_types.h"

namespace win {

inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001, CDERR_INITIALIZATION = 0x0002, PDERR_RETDEFFAILURE = 0x1003,
                       PDERR_NODEFAULTPRN = 0x1008, FNERR_BUFFERTOOSMALL = 0x3003;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2, OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800,
                       OFN_FILEMUSTEXIST = 0x1000, OFN_EXPLORER = 0x80000;
inline constexpr DWORD PD_RETURNDC = 0x100, PD_RETURNDEFAULT = 0x400;
inline constexpr DWORD CC_RGBINIT = 0x1, CF_INITTOLOGFONTSTRUCT = 0x40;

struct OPENFILENAMEA {
    qv::U32 lStructSize, hwndOwner, hInstance, lpstrFilter, lpstrCustomFilter, nMaxCustFilter, nFilterIndex,
        lpstrFile, nMaxFile, lpstrFileTitle, nMaxFileTitle, lpstrInitialDir, lpstrTitle, Flags;
    qv::U16 nFileOffset, nFileExtension;
    qv::U32 lpstrDefExt, lCustData, lpfnHook, lpTemplateName;
};
QV_RECORD_SIZE(OPENFILENAMEA, 76);
QV_FIELD_AT(OPENFILENAMEA, lpstrFile, 28);
QV_FIELD_AT(OPENFILENAMEA, nFileOffset, 56);
QV_FIELD_AT(OPENFILENAMEA, lpstrDefExt, 60);

struct CHOOSECOLORA {
    qv::U32 lStructSize, hwndOwner, hInstance, rgbResult, lpCustColors, Flags, lCustData, lpfnHook, lpTemplateName;
};
QV_RECORD_SIZE(CHOOSECOLORA, 36);

struct CHOOSEFONTA {
    qv::U32 lStructSize, hwndOwner, hDC, lpLogFont;
    qv::I32 iPointSize;
    qv::U32 Flags, rgbColors, lCustData, lpfnHook, lpTemplateName, hInstance, lpszStyle;
    qv::U16 nFontType, pad;
    qv::I32 nSizeMin, nSizeMax;
};
QV_RECORD_SIZE(CHOOSEFONTA, 60);
QV_FIELD_AT(CHOOSEFONTA, nFontType, 48);

// PRINTDLG as 32-bit Windows packs it: 66 bytes.
struct PRINTDLGA {
    qv::U32 lStructSize, hwndOwner, hDevMode, hDevNames, hDC, Flags;
    qv::U16 nFromPage, nToPage, nMinPage, nMaxPage, nCopies;
    qv::U32 hInstance, lCustData, lpfnPrintHook, lpfnSetupHook, lpPrintTemplateName, lpSetupTemplateName,
        hPrintTemplate, hSetupTemplate;
};
QV_RECORD_SIZE(PRINTDLGA, 66);
QV_FIELD_AT(PRINTDLGA, nCopies, 32);
QV_FIELD_AT(PRINTDLGA, hInstance, 34);

struct DEVNAMES {
    qv::U16 wDriverOffset, wDeviceOffset, wOutputOffset, wDefault;
};
QV_RECORD_SIZE(DEVNAMES, 8);

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);
BOOL ChooseColorA(CHOOSECOLORA* cc);
BOOL ChooseFontA(CHOOSEFONTA* cf);
// PRINTDLG goes by its size field: 66 (else CDERR_STRUCTSIZE).
BOOL PrintDlgA(PRINTDLGA* pd);
// The extended error of this thread's last common dialog.
DWORD CommDlgExtendedError();

// The common controls need no start-up here; InitCommonControlsEx checks
// its record's size (8).
struct INITCOMMONCONTROLSEX {
    qv::U32 dwSize, dwICC;
};
QV_RECORD_SIZE(INITCOMMONCONTROLSEX, 8);
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0, HH_DISPLAY_TOC = 0x1, HH_DISPLAY_INDEX = 0x2, HH_DISPLAY_SEARCH = 0x3,
                      HH_CLOSE_ALL = 0x12, HH_INITIALIZE = 0x1C, HH_UNINITIALIZE = 0x1D;
// `data` is the caller's storage (HH_INITIALIZE writes the cookie there,
// 4 bytes, when `data_size` allows).
int32_t HtmlHelpA(HWND caller, const char* file, UINT command, void* data, size_t data_size);

}  // namespace win

namespace qvplat {
// Forgets the HTML Help binding (tests only).
void reset_html_help_for_testing();
}  // namespace qvplat
