// Printers and the print spooler of the simulated system.
//
// Printers come from $QV_HOME/printers.ini, one section a printer:
//
//   [QV PDF Printer]
//   default = yes          ; the default printer (else the first one is)
//   paper = A4             ; A4, A3, Letter or Legal
//   orientation = portrait ; or landscape
//   dpi = 300              ; 72 to 1200
//
// Without the file there is one printer, "QV PDF Printer", the default, A4,
// portrait, 300 dpi. Every printer prints to the spool folder
// $QV_HOME/spool/: raw jobs (StartDocPrinter, WritePrinter) become
// <job>.prn holding the bytes written; GDI jobs (CreateDC, StartDoc,
// StartPage, EndPage, EndDoc) become <job>.pdf at the DEVMODE's paper and
// orientation, text kept as text and pictures embedded. Job numbers count up
// from 1 per spool folder; file names come from them alone. Each finished
// job is one "print" line of the window journal.
//
// Records are the 32-bit layouts. Pointer fields that the spooler writes
// (PRINTER_INFO_n) point into the caller's buffer and are written only when
// the buffer lies below 4 GiB (else 87); pointer fields of callers' records
// (PRINTER_DEFAULTS, DOCINFO, DOC_INFO_1) are not followed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/record.h"

namespace win {

inline constexpr DWORD ERROR_INVALID_LEVEL = 124, ERROR_SPL_NO_STARTDOC = 3003;

inline constexpr DWORD PRINTER_ENUM_DEFAULT = 0x1, PRINTER_ENUM_LOCAL = 0x2, PRINTER_ENUM_CONNECTIONS = 0x4,
                       PRINTER_ENUM_NAME = 0x8;
inline constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x4, PRINTER_ATTRIBUTE_LOCAL = 0x40;

// DocumentProperties modes and DEVMODE fields.
inline constexpr DWORD DM_OUT_BUFFER = 2, DM_IN_PROMPT = 4, DM_IN_BUFFER = 8;
inline constexpr DWORD DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_COPIES = 0x100, DM_PRINTQUALITY = 0x400,
                       DM_YRESOLUTION = 0x2000;
inline constexpr int DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
inline constexpr int DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A3 = 8, DMPAPER_A4 = 9;

struct DEVMODEA {
    char dmDeviceName[32];
    qv::U16 dmSpecVersion, dmDriverVersion, dmSize, dmDriverExtra;
    qv::U32 dmFields;
    qv::I16 dmOrientation, dmPaperSize, dmPaperLength, dmPaperWidth, dmScale, dmCopies, dmDefaultSource,
        dmPrintQuality, dmColor, dmDuplex, dmYResolution, dmTTOption, dmCollate;
    char dmFormName[32];
    qv::U16 dmLogPixels;
    qv::U32 dmBitsPerPel, dmPelsWidth, dmPelsHeight, dmDisplayFlags, dmDisplayFrequency, dmICMMethod, dmICMIntent,
        dmMediaType, dmDitherType, dmReserved1, dmReserved2, dmPanningWidth, dmPanningHeight;
};
QV_RECORD_SIZE(DEVMODEA, 156);
QV_FIELD_AT(DEVMODEA, dmFields, 40);
QV_FIELD_AT(DEVMODEA, dmOrientation, 44);
QV_FIELD_AT(DEVMODEA, dmPaperSize, 46);
QV_FIELD_AT(DEVMODEA, dmFormName, 70);
QV_FIELD_AT(DEVMODEA, dmLogPixels, 102);

// EnumPrinters at `level` (1, 2, 4, 5): records first, then the strings
// (and for level 2 each printer's DEVMODE) packed at the end of `buffer`.
BOOL EnumPrintersA(DWORD flags, const char* name, DWORD level, void* buffer, DWORD size, DWORD* needed,
                   DWORD* returned);
BOOL GetDefaultPrinterA(char* buffer, DWORD* size);
BOOL OpenPrinterA(const char* name, HANDLE* printer, const void* defaults);
BOOL ClosePrinter(HANDLE printer);
// Mode 0 answers the DEVMODE's size (156); DM_OUT_BUFFER writes the
// printer's settings, changed by those of `in` with DM_IN_BUFFER.
int32_t DocumentPropertiesA(HWND owner, HANDLE printer, const char* device, DEVMODEA* out, const DEVMODEA* in,
                            DWORD mode);

// Raw jobs: level 1 (DOC_INFO_1) only; the result is the job number.
DWORD StartDocPrinterA(HANDLE printer, DWORD level, const void* info);
BOOL StartPagePrinter(HANDLE printer);
BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written);
BOOL EndPagePrinter(HANDLE printer);
BOOL EndDocPrinter(HANDLE printer);

// GDI jobs on a printer DC: StartDoc gives the job number.
int StartDocA(HDC dc, const void* docinfo);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);

}  // namespace win

namespace qvplat::print {

// The bounded forms the wrappers call: nothing past `out_size` / `in_size`
// bytes of the DEVMODE areas, nor past `size` bytes of an enumeration buffer.
int32_t document_properties(win::HANDLE printer, const char* device, void* out, size_t out_size, const void* in,
                            size_t in_size, win::DWORD mode);

// The spool folder ($QV_HOME/spool).
std::string spool_folder();

}  // namespace qvplat::print
