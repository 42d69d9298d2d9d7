// The GDI and printing wrappers' trace lines and kept failures: the font
// record traced field by field, value fields before the failure test, the
// argument line under the writer's own gate, the blits' pre-call line, the
// palette count of 0 that keeps the earlier failure, and the printer entries.
#include "tests/support/log_text.h"
#include <cstring>

#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/print.h"
#include "qvplat/window.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/print_entries.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

using namespace win;

class GdiWrapperTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        record_ = caller_record("QV32L", '5');
    }
    // Cuts the 35-column text field out of each line, starting at column 18, and drops trailing
    // blanks. For a blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is an empty string. Entry i here belongs to the same line as values(i).
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& line : api_lines()) {
            std::string t = line.substr(18, 35);
            out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
        }
        return out;
    }
    // The value columns start where the text field ends, at 18 + 35 = 53. The tests read them as
    // fields 20 columns wide. A line number out of range throws instead of reading past the end.
    std::string values(size_t line) const { return api_lines().at(line).substr(53, 80); }
    // Asks through the entry a caller would use, so it sees the failure kept by the runtime and
    // not the platform's last error.
    int32_t kept_code() {
        int32_t code = 0;
        qv::entry::QX_GETLASTERROR(&record_, &code);
        return code;
    }
    qv::TraceControlRecord record_;
};

TEST_F(GdiWrapperTest, CreateFontIndirectTracesEveryFieldOfTheRecord) {
    api_level("2F");
    LOGFONTA lf{};
    lf.lfHeight.set(-12);
    lf.lfWeight.set(700);
    lf.lfItalic = 1;
    lf.lfPitchAndFamily = 255;
    // The 26 letters and 6 digits fill the 32 bytes of the field, so a reader looking for a NUL
    // would run past the record.
    std::memcpy(lf.lfFaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);  // no NUL: 15 shown
    int32_t font = 0;
    qv::entry::QX_CREATEFONTINDIRECT(&record_, &lf, &font);
    ASSERT_NE(font, 0);
    auto t = texts();
    // Two lines with the entry's name, a heading that shares its line with the first field, the
    // other 13 fields of the record, and the handle: 2 + 14 + 1 = 17.
    ASSERT_EQ(t.size(), 17u);
    EXPECT_EQ(t[0], "CreateFontIndirect");
    EXPECT_EQ(t[1], "CreateFontIndirect");
    EXPECT_EQ(t[2], "Font selected");
    EXPECT_EQ(t[3], "");
    EXPECT_EQ(t[16], "CreateFontIndirect         (hFont)");
    // After the 20-column label, a 32-bit field shows a sign and ten digits, and a byte field nine
    // digits without a sign.
    EXPECT_EQ(values(2).substr(0, 31), "Height              -0000000012");
    EXPECT_EQ(values(6).substr(0, 31), "Weight              +0000000700");
    EXPECT_EQ(values(7).substr(0, 35), "Italics             000000001      ");
    EXPECT_EQ(values(14).substr(0, 29), "PitchandFamily      000000255");
    EXPECT_EQ(values(15).substr(0, 36), "Facename            ABCDEFGHIJKLMNO ");
    // One variable serves as handle and as answer, so font is no handle after this. The 0 compared
    // is the return value of the entry itself, not the answer of DeleteObject.
    EXPECT_EQ(qv::entry::QX_DELETEOBJECT(&record_, &font, &font), 0);
}

TEST_F(GdiWrapperTest, ObjectEntriesFillTheirFieldsAndCaptureFailures) {
    api_level("2F");
    // There is no stock object 9, so the first call fails and keeps 87; the last check then shows
    // that a later failure replaces it.
    int32_t index = 9, object = -1;
    qv::entry::QX_GETSTOCKOBJECT(&record_, &index, &object);
    EXPECT_EQ(object, 0);
    EXPECT_EQ(kept_code(), 87);
    index = SYSTEM_FONT;
    qv::entry::QX_GETSTOCKOBJECT(&record_, &index, &object);
    int32_t dc = 0, zero = 0, previous = 0;
    qv::entry::QX_CREATECOMPATIBLEDC(&record_, &zero, &dc);
    qv::entry::QX_SELECTOBJECT(&record_, &dc, &object, &previous);
    int32_t pen = 0, style = 0, width = 1, colour = 0xFF;
    qv::entry::QX_CREATEPEN(&record_, &style, &width, &colour, &pen);
    int32_t flag = 0;
    // Handle 0 is no object, which gives the failure line with ">" and the error 6.
    qv::entry::QX_DELETEOBJECT(&record_, &zero, &flag);
    qv::entry::QX_DELETEDC(&record_, &dc, &flag);
    auto t = texts();
    // A text that is absent gives t.size(), so the comparison below is a test for presence.
    auto line_of = [&](const std::string& text) { return std::find(t.begin(), t.end(), text) - t.begin(); };
    for (const char* text : {">GetStockObject          (nObject)", "GetStockObject         (nObj/hGDI)",
                             "SelectObject   (hDC/hGDIobj/hPrev)", "CreatePen       (Style/Width/hPen)",
                             ">DeleteObject          (hObj/BOOL)", "DeleteDC                (hDC/BOOL)"})
        EXPECT_LT(line_of(text), static_cast<long>(t.size())) << text;
    EXPECT_EQ(values(line_of(">GetStockObject          (nObject)")).substr(0, 11), "+0000000009");
    // SelectObject shows the DC, the object and the previous one.
    EXPECT_NE(values(line_of("SelectObject   (hDC/hGDIobj/hPrev)")).substr(20, 11), std::string(11, ' '));
    EXPECT_EQ(std::count(t.begin(), t.end(), "CreateCompatibleDC"), 1);  // no line after a success
    // The DeleteDC that succeeded after the failed DeleteObject did not clear the kept code.
    EXPECT_EQ(kept_code(), 6);
}

TEST_F(GdiWrapperTest, GetObjectWritesItsArgumentLineAndNothingAfterASuccess) {
    api_level("2F");
    int32_t index = DEFAULT_GUI_FONT, font = 0, size = 60, got = 0;
    qv::entry::QX_GETSTOCKOBJECT(&record_, &index, &font);
    unsigned char buffer[60];
    qv::entry::QX_GETOBJECT(&record_, &font, &size, buffer, &got);
    EXPECT_EQ(got, 60);
    auto t = texts();
    // The stock font's own lines come first, so just the last two are compared. They share one
    // text, and the last has no values.
    EXPECT_EQ(std::vector<std::string>(t.end() - 2, t.end()), (std::vector<std::string>{"GetObject", "GetObject"}));
    EXPECT_EQ(values(t.size() - 1), std::string(80, ' '));
}

// The argument line has no gate of its own: while the module does not trace,
// it is written once a non-fatal box has copied a tracing caller's record.
TEST_F(GdiWrapperTest, GetObjectWritesItsArgumentLineAfterANonfatalBoxFromATracingCaller) {
    // The log is open, but through another module, so an empty result below is due to the gate and
    // not to a closed log.
    log_on_by_other_module();
    int32_t index = DEFAULT_GUI_FONT, font = 0, size = 60, got = 0;
    qv::entry::QX_GETSTOCKOBJECT(&record_, &index, &font);
    unsigned char buffer[60];
    qv::entry::QX_GETOBJECT(&record_, &font, &size, buffer, &got);
    EXPECT_TRUE(api_lines().empty()) << "the caller copy is still the blank one";
    int32_t owner = 0;
    // The name is padded with blanks to 8 characters.
    char cell[10] = "MAIN    ";
    std::string message = "Lost a cell";
    // Puts a NUL inside the string's own length, as part of the data handed over.
    message += '\0';
    qv::entry::QX_NONFATALMESSAGEBOX(&record_, &owner, cell, message.data());
    qv::entry::QX_GETOBJECT(&record_, &font, &size, buffer, &got);
    EXPECT_EQ(got, 60);
    // Exactly one line: the GetObject call before the box wrote none, and neither did the box.
    EXPECT_EQ(api_lines(), (std::vector<std::string>{body("QV32L", "GetObject", "")}));
}

TEST_F(GdiWrapperTest, BlitPreCallLineShowsTheDestinationOnly) {
    api_level("2F");
    // The variables w and zero are shared by several arguments, since the entries take addresses:
    // w is both width and height, zero the coordinates and the empty handle.
    int32_t zero = 0, dc = 0, w = 4, bitmap = 0, ok = 0, rop = static_cast<int32_t>(SRCCOPY);
    qv::entry::QX_CREATECOMPATIBLEDC(&record_, &zero, &dc);
    qv::entry::QX_CREATECOMPATIBLEBITMAP(&record_, &dc, &w, &w, &bitmap);
    int32_t previous = 0;
    qv::entry::QX_SELECTOBJECT(&record_, &dc, &bitmap, &previous);
    // The DC is source and destination at once, which is enough for a blit that succeeds.
    qv::entry::QX_BITBLT(&record_, &dc, &zero, &zero, &w, &w, &dc, &zero, &zero, &rop, &ok);
    EXPECT_NE(ok, 0);
    auto t = texts();
    // If the text is missing, at equals t.size() and the ASSERT below stops the test before an
    // index goes out of range.
    size_t at = std::find(t.begin(), t.end(), "BitBlt src/dest/") - t.begin();
    ASSERT_LT(at + 1, t.size());
    EXPECT_EQ(values(at).substr(0, 8), "Pre-Call");
    char hex[16];
    // A handle is shown as two 16-bit halves: 0x00012345 would read " 0001 2345h", 11 characters.
    std::snprintf(hex, sizeof hex, " %04X %04Xh", static_cast<unsigned>(dc) >> 16, static_cast<unsigned>(dc) & 0xFFFF);
    EXPECT_EQ(values(at).substr(20, 11), hex);
    EXPECT_EQ(t[at + 1], "BitBlt");
}

TEST_F(GdiWrapperTest, RealizePaletteCountOfZeroKeepsTheEarlierFailure) {
    api_level("2F");
    int32_t index = 9, object = 0;
    qv::entry::QX_GETSTOCKOBJECT(&record_, &index, &object);  // keeps 87
    int32_t zero = 0, dc = 0, mapped = -1;
    qv::entry::QX_CREATECOMPATIBLEDC(&record_, &zero, &dc);
    qv::entry::QX_REALIZEPALETTE(&record_, &dc, &mapped);
    EXPECT_EQ(mapped, 0);
    // A count of 0 is still logged as a failure, with ">", although the kept code does not change.
    EXPECT_EQ(texts().back().substr(0, 15), ">RealizePalette");
    EXPECT_EQ(kept_code(), 87);
}

TEST_F(GdiWrapperTest, ColourEntriesFailOnlyOnAnInvalidColour) {
    api_level("2F");
    int32_t zero = 0, dc = 0, red = 0xFF, old = 0;
    qv::entry::QX_CREATECOMPATIBLEDC(&record_, &zero, &dc);
    // Black is 0, so a zero answer from this entry must not be taken for a failure.
    qv::entry::QX_SETTEXTCOLOR(&record_, &dc, &red, &old);  // previous colour black: a success
    EXPECT_EQ(old, 0);
    qv::entry::QX_SETBKCOLOR(&record_, &zero, &red, &old);
    // The invalid colour has all 32 bits set, which a signed variable shows as -1.
    EXPECT_EQ(old, -1);
    auto t = texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "SetTextColor             (New/Old)"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), ">SetBkColor"), t.end());
    EXPECT_EQ(kept_code(), 6);
}

TEST_F(GdiWrapperTest, PrinterEntriesTraceTheSpoolersAnswers) {
    api_level("2F");
    // A first call with a small buffer: 122 and the size needed.
    uint32_t block = GlobalAlloc(GMEM_ZEROINIT, 4096);
    char name[8] = {};
    int32_t flags = PRINTER_ENUM_LOCAL, level = 2, small = 16, needed = 0, count = 0, ok = -1;
    qv::entry::QX_ENUMPRINTERS(&record_, &flags, name, &level, qvplat::address_pointer(block), &small, &needed,
                               &count, &ok);
    EXPECT_EQ(ok, 0);
    // A level 2 record has 21 fields of 4 bytes, 84 in total, and its strings need room beyond
    // that.
    EXPECT_GT(needed, 84);
    auto t = texts();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], ">EnumPrinters  (Err,Need,Count)");
    EXPECT_EQ(values(t.size() - 2).substr(0, 11), "+0000000122");
    // The usual second step: ask again with exactly the size the first call reported.
    int32_t size = needed;
    qv::entry::QX_ENUMPRINTERS(&record_, &flags, name, &level, qvplat::address_pointer(block), &size, &needed,
                               &count, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(count, 1);
    uint32_t printer_name = 0;
    // The printer name is the second 32-bit field of the record, at offset 4.
    std::memcpy(&printer_name, static_cast<char*>(qvplat::address_pointer(block)) + 4, 4);
    EXPECT_STREQ(static_cast<char*>(qvplat::address_pointer(printer_name)), "QV PDF Printer");
    // The default printer's name with its NUL and blanks to 20 columns.
    char def[500] = {};
    int32_t chars = 500;
    qv::entry::QX_GETDEFAULTPRINTER(&record_, def, &chars, &ok);
    // 14 characters and the NUL.
    EXPECT_EQ(chars, 15);
    EXPECT_EQ(texts().back(), "GetDefaultPrinter        (printer)");
    EXPECT_EQ(values(api_lines().size() - 1).substr(0, 20), as_logged(std::string("QV PDF Printer\0     ", 20)));
    // A failed open is kept at every level.
    api_level("0");
    char unknown[500] = "No such printer";
    int32_t handle = -1, defaults[3] = {};
    qv::entry::QX_OPENPRINTER(&record_, unknown, &handle, defaults, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(kept_code(), 1801);
    // A PRINTER_DEFAULTS pointer that points nowhere is refused.
    defaults[1] = 0x123;
    qv::entry::QX_OPENPRINTER(&record_, def, &handle, defaults, &ok);
    EXPECT_EQ(kept_code(), 87);
    GlobalFree(block);
}

TEST_F(GdiWrapperTest, DocumentPropertiesNeverWritesPastTheDeclaredArea) {
    char device[500] = "QV PDF Printer";
    unsigned char out[101];
    std::memset(out, 0xAB, sizeof out);
    int32_t zero = 0, mode = 0, result = 0;
    qv::entry::QX_DOCUMENTPROPERTIES(&record_, &zero, &zero, device, out, out, &mode, &result);
    // Mode 0 copies nothing and answers the size of the DEVMODE.
    EXPECT_EQ(result, 156);
    // The entry has no argument for the size of the area. The 156 bytes do not fit the 101 of out,
    // so the answer is -1 and the first byte still holds the fill value.
    mode = DM_OUT_BUFFER;
    qv::entry::QX_DOCUMENTPROPERTIES(&record_, &zero, &zero, device, out, out, &mode, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out[0], 0xAB);
    DEVMODEA dm{};
    // The platform function is told the size, and a full DEVMODEA is large enough.
    EXPECT_EQ(qvplat::print::document_properties(0, device, &dm, sizeof dm, nullptr, 0, DM_OUT_BUFFER), 1);
    EXPECT_EQ(dm.dmPaperSize.get(), DMPAPER_A4);
    EXPECT_EQ(dm.dmSize.get(), 156);
}

TEST_F(GdiWrapperTest, PrintEndingEntriesTraceOnlyFromLevelTwoAndJudgeTheirOwnFailures) {
    using Entry = int (*)(void*, void*, void*);
    struct Case {
        Entry entry;
        const char* name;     // the pre-call and failure text
        // Compared exactly with the log, so the spellings in the table must stay as the entries
        // write them.
        const char* success;  // the text after a success
    };
    const Case cases[] = {
        {qv::entry::QX_CLOSEPRINTER, "ClosePrinter", "ClosePrinter"},
        {qv::entry::QX_ENDDOCPRINTER, "EndDocPrinter", "EndDocPrinter"},
        {qv::entry::QX_ENDPAGEPRINTER, "EndPagePrinter", "EndPagePrinter"},
        {qv::entry::QX_ENDDOC, "EndDoc", "EndtDoc"},
        {qv::entry::QX_ENDPAGE, "EndPage", "EndtPage"},
    };
    api_level("2F");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A handle that is none fails: the pre-call line, then the failure
        // under ">" and the name, and the error kept.
        size_t before = api_lines().size();
        // The result starts at 99, so a 0 afterwards was written by the entry.
        int32_t bad = 0x4711, result = 99;
        c.entry(&record_, &bad, &result);
        EXPECT_EQ(result, 0);
        auto t = texts();
        ASSERT_GE(t.size(), before + 2);
        EXPECT_EQ(t[before], c.name);
        EXPECT_EQ(values(before).substr(0, 8), "Pre-Call");
        EXPECT_EQ(t[before + 1], std::string(">") + c.name);
        EXPECT_NE(kept_code(), 0);
    }
    // Successes: a raw job and a GDI job on the default printer.
    char name[500] = "QV PDF Printer";
    int32_t printer = 0, defaults[3] = {}, ok = 0, level = 1, job = 0;
    qv::entry::QX_OPENPRINTER(&record_, name, &printer, defaults, &ok);
    ASSERT_EQ(ok, 1);
    int32_t info[3] = {};  // document name, output file, data type: none
    // The three zero words leave the document without a name, an output file or a data type.
    qv::entry::QX_STARTDOCPRINTER(&record_, &printer, &level, info, &job);
    ASSERT_GT(job, 0);
    qv::entry::QX_STARTPAGEPRINTER(&record_, &printer, &ok);
    HDC dc = CreateDCA(nullptr, "QV PDF Printer", nullptr, nullptr);
    ASSERT_NE(dc, 0u);
    // Five fields of 4 bytes make the 20 given as the size.
    int32_t doc[5] = {20};  // DOCINFO: its size, then no names
    ASSERT_GT(StartDocA(dc, doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    int32_t dc_value = static_cast<int32_t>(dc);
    // The order is that of the jobs, not of the table: page, document and printer handle for the
    // raw job, then page and document for the GDI job. Closing the printer or the document first
    // would leave nothing for the other calls to end.
    for (const Case& c : {cases[2], cases[1], cases[0], cases[4], cases[3]}) {
        SCOPED_TRACE(c.success);
        // The two GDI entries take the DC, the other three the printer handle.
        int32_t* handle = c.entry == qv::entry::QX_ENDDOC || c.entry == qv::entry::QX_ENDPAGE ? &dc_value : &printer;
        size_t before = api_lines().size();
        int32_t result = 0;
        c.entry(&record_, handle, &result);
        EXPECT_GT(result, 0);
        auto t = texts();
        // Exactly two new lines: the pre-call line and the one for the success, whose values are
        // blank.
        ASSERT_EQ(t.size(), before + 2);
        EXPECT_EQ(t[before + 1], c.success);
        EXPECT_EQ(values(before + 1), std::string(80, ' '));
    }
    DeleteDC(dc);
}

TEST_F(GdiWrapperTest, PrintEndingEntriesBelowLevelTwoWriteNothingAndKeepTheEarlierFailure) {
    log_on_by_other_module();
    api_level("1");
    char unknown[500] = "No such printer";
    int32_t handle = 0, defaults[3] = {}, ok = 0, bad = 0x4711, result = 99;
    // A failed open is kept even at this level, which gives the later calls an earlier failure
    // they could overwrite.
    qv::entry::QX_OPENPRINTER(&record_, unknown, &handle, defaults, &ok);
    ASSERT_EQ(kept_code(), 1801);
    for (auto entry : {qv::entry::QX_CLOSEPRINTER, qv::entry::QX_ENDDOCPRINTER, qv::entry::QX_ENDPAGEPRINTER,
                       qv::entry::QX_ENDDOC, qv::entry::QX_ENDPAGE}) {
        // Set again before each call, or the 0 from the previous entry would satisfy the check.
        result = 99;
        entry(&record_, &bad, &result);
        EXPECT_EQ(result, 0);
    }
    int32_t mode = 0;
    unsigned char area[400] = {};
    // The printer name is the unknown one, so the negative answer comes from a real failure that
    // still leaves no line and no new code.
    qv::entry::QX_DOCUMENTPROPERTIES(&record_, &bad, &bad, unknown, area, area, &mode, &result);
    EXPECT_LT(result, 0);
    EXPECT_TRUE(api_lines().empty());
    EXPECT_EQ(kept_code(), 1801);
}

TEST_F(GdiWrapperTest, DocumentPropertiesTracesItsArgumentsInHexAndOnlyANegativeResultAfter) {
    api_level("2F");
    char device[500] = "QV PDF Printer";
    unsigned char out[400] = {}, in[400] = {};
    // Both 16-bit halves are non-zero, so swapped or lost halves would show in the trace.
    int32_t owner = 0x00012345, printer = 0, mode = 0, result = 0;
    size_t before = api_lines().size();
    qv::entry::QX_DOCUMENTPROPERTIES(&record_, &owner, &printer, device, out, in, &mode, &result);
    EXPECT_GT(result, 0);  // the size of the driver's data
    auto t = texts();
    // A positive answer adds no third line; after a negative one the failure line follows these
    // two, at before + 2.
    ASSERT_EQ(t.size(), before + 2);
    EXPECT_EQ(t[before], "DocumentPropertiesA");
    EXPECT_EQ(values(before).substr(0, 8), "Pre-Call");
    EXPECT_EQ(t[before + 1], "DocumentPropertiesA (Hwnd/flags)");
    // Both values show in hexadecimal: the owner window and the mode flags.
    EXPECT_EQ(values(before + 1).substr(0, 11), " 0001 2345h") << values(before + 1);
    EXPECT_EQ(values(before + 1).substr(20, 11), " 0000 0000h") << values(before + 1);
    // A printer that is none: a negative result, logged as a failure with blank values.
    char unknown[500] = "No such printer";
    before = api_lines().size();
    qv::entry::QX_DOCUMENTPROPERTIES(&record_, &owner, &printer, unknown, out, in, &mode, &result);
    EXPECT_LT(result, 0);
    t = texts();
    ASSERT_GE(t.size(), before + 3);
    EXPECT_EQ(t[before + 2], ">DocumentPropertiesA");
    EXPECT_NE(kept_code(), 0);
}

}  // namespace
}  // namespace qvtest
