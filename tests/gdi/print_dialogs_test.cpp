// Printing end to end through the wrappers, and the common dialogs answered by
// their script files.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "qvplat/common_dialogs.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/print.h"
#include "qvplat/registry.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "runtime/common/api_control_block.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/print_entries.h"
#include "tests/syscall/trace_fixture.h"
#include "tests/window/window_fixture.h"

// Printing end to end through the wrappers: a raw job's spool file holds
// exactly the bytes written; a GDI job becomes a PDF whose text pdftotext
// reads back, whose pages and paper pdfinfo shows; a window captured with
// CreateCompatibleDC, BitBlt and GetDIBits and printed with StretchDIBits is
// one image in pdfimages' list; the printer list comes from printers.ini.
namespace qvtest {
namespace {

using namespace win;

// The standard output of a poppler tool run on `file`.
std::string run_tool(const char* tool, const std::string& arguments) {
    // An empty tool name, an empty output and a pipe that cannot be opened give the caller the
    // same empty string. The exit status of the tool is dropped too, so a caller learns of a
    // failure from the text alone.
    std::string out;
    if (std::strlen(tool) == 0) return out;
    // Standard error is merged in so that a tool's complaint ends up in the text the assertions
    // print when they fail. The arguments go through a shell, which is why the callers put the
    // spool path in single quotes.
    std::string command = std::string(tool) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Skipping from SetUp keeps the body of a test from running, so without the poppler tools even the
// raw job and the printer list go untested, though neither of them runs a tool. The base SetUp
// comes first because the tests need its home directory and windows.
class PrintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (std::strlen(QV_PDFTOTEXT) == 0) GTEST_SKIP() << "poppler-utils is not installed";
    }
    // Spool files are named by job number, with .prn for a raw job and .pdf for a GDI job, so a
    // test builds the name from the number its start call returned.
    std::string spool(const char* name) const { return (home_.path() / "spool" / name).string(); }
    qv::TraceControlRecord record_{};
    // The entries take their arguments by address, so a literal 0 cannot be passed. This member
    // stands in for origins and the first scan line, several times within one call, and has to
    // stay 0.
    int32_t zero_ = 0;
};

// A printer DC made through QX_CREATEDC with a DEVMODE asking for `paper`
// in `orientation`.
int32_t printer_dc(qv::TraceControlRecord* record, int paper, int orientation) {
    char device[500] = "QV PDF Printer";
    DEVMODEA dm{};
    dm.dmSize.set(sizeof dm);
    dm.dmFields.set(DM_ORIENTATION | DM_PAPERSIZE);
    dm.dmPaperSize.set(static_cast<int16_t>(paper));
    dm.dmOrientation.set(static_cast<int16_t>(orientation));
    int32_t dc = 0;
    qv::entry::QX_CREATEDC(record, nullptr, device, nullptr, &dm, &dc);
    return dc;
}

// The calls must nest: open, start document, start page, write, then the same levels closed in
// reverse. The file is read back once the document has ended, while the printer is still open.
TEST_F(PrintTest, ARawJobSpoolsTheBytesWrittenUnderItsJobNumber) {
    char name[500] = "QV PDF Printer";
    int32_t printer = 0, ok = 0, defaults[3] = {};
    qv::entry::QX_OPENPRINTER(&record_, name, &printer, defaults, &ok);
    ASSERT_EQ(ok, 1);
    int32_t level = 1, job = 0, doc[3] = {};
    qv::entry::QX_STARTDOCPRINTER(&record_, &printer, &level, doc, &job);
    // The number matters beyond this check: the spool name 1.prn and the journal line below both
    // rely on this being job 1 of the test's home.
    ASSERT_EQ(job, 1);
    qv::entry::QX_STARTPAGEPRINTER(&record_, &printer, &ok);
    // The literal is split after \x1B because a hexadecimal escape takes as many digits as it can
    // and would swallow the E. The length is given because of the embedded zero byte: 4 bytes up
    // to \x01, 10 of text, then CR, LF and FF make 17.
    const std::string bytes("\x1B" "E\0\x01 raw bytes\r\n\f", 17);
    std::vector<char> data(bytes.begin(), bytes.end());
    int32_t count = static_cast<int32_t>(data.size()), written = 0;
    qv::entry::QX_WRITEPRINTER(&record_, &printer, data.data(), &count, &written, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(written, count);
    qv::entry::QX_ENDPAGEPRINTER(&record_, &printer, &ok);
    qv::entry::QX_ENDDOCPRINTER(&record_, &printer, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(read_file(spool("1.prn")), bytes);
    // Ending the document a second time fails, but the printer handle outlives its document, so
    // the close that follows still succeeds.
    qv::entry::QX_ENDDOCPRINTER(&record_, &printer, &ok);
    EXPECT_EQ(ok, 0);  // no document open
    qv::entry::QX_CLOSEPRINTER(&record_, &printer, &ok);
    EXPECT_EQ(ok, 1);
    bool journaled = false;
    // Journal fields are separated by tabs. The tab after the 1 closes the job number, so that job
    // 10 would not match.
    for (const std::string& line : qvplat::read_ui_journal())
        journaled |= line.find("\tprint\tQV PDF Printer\t1\t") != std::string::npos;
    EXPECT_TRUE(journaled);
}

TEST_F(PrintTest, AGdiJobBecomesAPdfWithItsTextPagesAndPaper) {
    // Landscape Letter is 11 by 8.5 inches. At 72 points to the inch that is the 792 x 612 looked
    // for in pdfinfo's output; portrait would give the two numbers swapped.
    int32_t dc = printer_dc(&record_, DMPAPER_LETTER, DMORIENT_LANDSCAPE);
    ASSERT_NE(dc, 0);
    int32_t index = LOGPIXELSX, dpi = 0;
    qv::entry::QX_GETDEVICECAPS(&record_, &dc, &index, &dpi);
    EXPECT_EQ(dpi, 300);
    int32_t job = 0, ok = 0;
    // This is a 32-bit DOCINFO as raw bytes: the first byte makes the little-endian size field 20,
    // and the rest stays zero, so the name, output and data type pointers are null.
    unsigned char docinfo[20] = {20};
    qv::entry::QX_STARTDOC(&record_, &dc, docinfo, &job);
    ASSERT_GT(job, 0);
    for (const char* text : {"Hello from the printer", "Second page of the job"}) {
        qv::entry::QX_STARTPAGE(&record_, &dc, &ok);
        ASSERT_EQ(ok, 1);
        // Coordinates are device pixels, so at 300 dpi the text starts one inch from the left and
        // one inch from the top.
        int32_t x = 300, y = 300, n = static_cast<int32_t>(std::strlen(text));
        // The copy has no terminating zero; the entry has to go by the length in n.
        std::vector<char> item(text, text + n);
        qv::entry::QX_TEXTOUT(&record_, &dc, &x, &y, item.data(), &n, &ok);
        EXPECT_EQ(ok, 1);
        int32_t l = 300, t = 600, r = 900, b = 800;
        qv::entry::QX_RECTANGLE(&record_, &dc, &l, &t, &r, &b, &ok);
        qv::entry::QX_ENDPAGE(&record_, &dc, &ok);
        EXPECT_EQ(ok, 1);
    }
    qv::entry::QX_ENDDOC(&record_, &dc, &ok);
    EXPECT_EQ(ok, 1);
    qv::entry::QX_DELETEDC(&record_, &dc, &ok);
    const std::string pdf = spool((std::to_string(job) + ".pdf").c_str());
    std::string text = run_tool(QV_PDFTOTEXT, "'" + pdf + "' -");
    EXPECT_NE(text.find("Hello from the printer"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page of the job"), std::string::npos) << text;
    std::string info = run_tool(QV_PDFINFO, "'" + pdf + "'");
    // The run of spaces is pdfinfo's own column padding and is part of the match. One StartPage
    // and EndPage pair per string gives the two pages.
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;
    // A page outside a document is refused.
    dc = printer_dc(&record_, DMPAPER_A4, DMORIENT_PORTRAIT);
    qv::entry::QX_STARTPAGE(&record_, &dc, &ok);
    EXPECT_EQ(ok, 0);
    qv::entry::QX_DELETEDC(&record_, &dc, &ok);
}

// The picture travels from the window DC to a bitmap in a memory DC, from there to a 24-bit pixel
// buffer, and from the buffer to the printer DC. The 80 by 50 size is kept all the way to the PDF
// and is what identifies the image there.
TEST_F(PrintTest, ACapturedWindowPrintsAsOneImage) {
    HWND top = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 50, 0, 0, 0, nullptr);
    CreateWindowExA(0, "Button", "Print", WS_CHILD | WS_VISIBLE, 10, 10, 50, 24, top, 0, 0, nullptr);
    int32_t window = static_cast<int32_t>(top), wdc = 0, mdc = 0, bitmap = 0, w = 80, h = 50, ok = 0, old = 0;
    qv::entry::QX_GETDC(&record_, &window, &wdc);
    qv::entry::QX_CREATECOMPATIBLEDC(&record_, &wdc, &mdc);
    // The bitmap is made compatible with the window DC, not the memory DC: a new memory DC holds a
    // monochrome bitmap, and one made from it would lose the colours.
    qv::entry::QX_CREATECOMPATIBLEBITMAP(&record_, &wdc, &w, &h, &bitmap);
    qv::entry::QX_SELECTOBJECT(&record_, &mdc, &bitmap, &old);
    int32_t rop = static_cast<int32_t>(SRCCOPY | CAPTUREBLT);
    qv::entry::QX_BITBLT(&record_, &mdc, &zero_, &zero_, &w, &h, &wdc, &zero_, &zero_, &rop, &ok);
    ASSERT_EQ(ok, 1);
    // The memory DC gets its first bitmap back before the pixels are read, since GetDIBits
    // requires that the bitmap is not selected into a DC. It also leaves the bitmap free to be
    // deleted at the end.
    qv::entry::QX_SELECTOBJECT(&record_, &mdc, &old, &old);
    BITMAPINFOHEADER info{};
    info.biSize.set(40);
    info.biWidth.set(w);
    info.biHeight.set(h);
    info.biPlanes.set(1);
    info.biBitCount.set(24);
    // DIB rows are padded to a multiple of 4 bytes, so the size goes by the stride and not by
    // width times 3. Here 80 pixels take 240 bytes, already a multiple of 4, and 50 rows make
    // 12000.
    std::vector<unsigned char> bits(qvplat::gdi::dib_stride(w, 24) * h);
    int32_t lines = h, usage = DIB_RGB_COLORS, copied = 0;
    qv::entry::QX_GETDIBITS(&record_, &wdc, &bitmap, &zero_, &lines, bits.data(), &info, &usage, &copied);
    ASSERT_EQ(copied, h);
    int32_t dc = printer_dc(&record_, DMPAPER_A4, DMORIENT_PORTRAIT), job = 0;
    unsigned char docinfo[20] = {20};
    qv::entry::QX_STARTDOC(&record_, &dc, docinfo, &job);
    qv::entry::QX_STARTPAGE(&record_, &dc, &ok);
    int32_t mode = HALFTONE, previous = 0;
    qv::entry::QX_SETSTRETCHBLEMODE(&record_, &dc, &mode, &previous);
    // The target is ten times the source in both directions. The PDF is still expected to list the
    // image as 80 by 50, so the scaling must be left to its placement on the page and not done on
    // the pixels.
    int32_t x = 100, y = 100, dw = 800, dh = 500;
    qv::entry::QX_STRETCHDIBITS(&record_, &dc, &x, &y, &dw, &dh, &zero_, &zero_, &w, &h, bits.data(), &info, &usage,
                                &rop, &copied);
    EXPECT_EQ(copied, h);
    qv::entry::QX_ENDPAGE(&record_, &dc, &ok);
    qv::entry::QX_ENDDOC(&record_, &dc, &ok);
    std::string list = run_tool(QV_PDFIMAGES, "-list '" + spool((std::to_string(job) + ".pdf").c_str()) + "'");
    int images = 0;
    // Rows of the list start with the page number in a padded column, so a newline followed by
    // that column counts the images on page 1 and passes over the heading. A capture printed in
    // strips or tiles would count more than one.
    for (size_t at = list.find("\n   1 "); at != std::string::npos; at = list.find("\n   1 ", at + 1)) ++images;
    EXPECT_EQ(images, 1) << list;
    EXPECT_NE(list.find("   80    50"), std::string::npos) << list;
    qv::entry::QX_DELETEDC(&record_, &dc, &ok);
    qv::entry::QX_DELETEDC(&record_, &mdc, &ok);
    qv::entry::QX_DELETEOBJECT(&record_, &bitmap, &ok);
    qv::entry::QX_RELEASEDC(&record_, &window, &wdc, &ok);
    EXPECT_EQ(ok, 1);
}

TEST_F(PrintTest, PrintersComeFromTheSettingsFile) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the first printer call reads it. The three sections cover a printer with only a paper
    // size, the default one, and one with a name beyond ASCII and no settings.
    std::ofstream(home_.path() / "printers.ini") << "[Office]\npaper = Letter\n\n[Drafts]\ndefault = yes\n"
                                                    "paper = A3\ndpi = 150\n[B\u00fcro \u00e9tage]\n";
    uint32_t block = GlobalAlloc(GMEM_ZEROINIT, 1024);
    DWORD needed = 0, count = 0;
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, qvplat::address_pointer(block), 1024, &needed, &count));
    EXPECT_EQ(count, 3u);
    uint32_t second[3];
    // A level 4 entry is three 32-bit values: the name's address, the server's address and the
    // attributes. The second entry therefore starts at byte 12, and second[2] holds its
    // attributes.
    std::memcpy(second, static_cast<char*>(qvplat::address_pointer(block)) + 12, sizeof second);
    EXPECT_STREQ(static_cast<char*>(qvplat::address_pointer(second[0])), "Drafts");
    EXPECT_EQ(second[2], PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, qvplat::address_pointer(block), 1024, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    char name[8];
    // Four bytes cannot hold "Drafts" with its terminating zero. The failed call writes the needed
    // 7 into size, and the next call passes that same variable, as a caller growing its buffer
    // would.
    DWORD size = 4;
    EXPECT_FALSE(GetDefaultPrinterA(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 7u);
    EXPECT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_STREQ(name, "Drafts");
    // With no device mode given, the paper and resolution come from the printer's section. The
    // width works out as 297 / 25.4 * 150 = 1753.9, so the expected 1753 shows that the size is
    // cut off, not rounded.
    HDC dc = CreateDCA(nullptr, "drafts", nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1753);   // 297 mm at 150 dpi
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2480);  // 420 mm
    DeleteDC(dc);
    // A printer's name is found whatever its case, beyond ASCII too.
    dc = CreateDCA(nullptr, "B\u00dcRO \u00c9TAGE", nullptr, nullptr);
    EXPECT_NE(dc, 0u);
    DeleteDC(dc);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_NAME, "b\u00fcro \u00c9tage", 4, qvplat::address_pointer(block), 1024,
                              &needed, &count));
    EXPECT_EQ(count, 1u);
    // A name is looked up among the configured printers, so one shaped like a path is just an
    // unknown printer: no DC, and the invalid name error.
    EXPECT_EQ(CreateDCA(nullptr, "../../etc/passwd", nullptr, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    GlobalFree(block);
}

}  // namespace
}  // namespace qvtest

// Common dialogs answered by their script files: a scripted Open fills the
// record, a cancel leaves code 0 and its text in QK_GET_RC_INFO at every
// trace level, buffers too small answer FNERR_BUFFERTOOSMALL with the size
// needed, PrintDlg returns the default printer without a user, pointer
// fields outside global memory are refused; HTML Help's binding is made or
// failed once, from the registry, and never loads code.
namespace qvtest {
namespace {

using namespace win;

// Tests write the user's answers with script() before they open a dialog. Buffers the dialog fills
// come from block(), because the records hold 32-bit addresses, which a local array's address need
// not fit.
class CommonDialogTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        record_ = caller_record("QVWAPI", '5');
        // The binding outlasts a test, success or failure alike, so without this reset the outcome
        // of an HTML Help test would depend on those that ran before it.
        qvplat::reset_html_help_for_testing();
        qvplat::registry_reset();  // the registry of this test's home
    }
    void script(const char* kind, const std::string& lines) {
        std::filesystem::create_directories(home_.path() / "script");
        // Opening the stream truncates the file, so a second call for the same kind replaces the
        // earlier answers. Each line answers one dialog.
        std::ofstream(home_.path() / "script" / kind) << lines;
    }
    // A buffer of global memory (its 32-bit address).
    uint32_t block(uint32_t size) {
        uint32_t b = GlobalAlloc(GMEM_ZEROINIT, size);
        blocks_.push_back(b);
        return b;
    }
    void TearDown() override {
        // The blocks live until the test ends, so addresses stored in dialog records stay valid
        // throughout the body. They are released before the base fixture is torn down.
        for (uint32_t b : blocks_) GlobalFree(b);
        WrapperTest::TearDown();
    }
    char* at(uint32_t address) { return static_cast<char*>(qvplat::address_pointer(address)); }
    // The registry names the HTML Help control's location.
    void register_html_help_control() {
        // The path is stored as the key's default value, hence the null value name, and sizeof
        // counts the terminating zero that a REG_SZ value includes. A failed ASSERT here leaves
        // this helper but not the test that called it.
        uint32_t key = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32",
                                  0, nullptr, 0, 0xF003F, nullptr, &key, nullptr),
                  0);
        const char path[] = "C:\\Windows\\System32\\hhctrl.ocx";
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const unsigned char*>(path), sizeof path),
                  0);
        RegCloseKey(key);
    }
    // The block reports what the latest entry left behind, so it has to be read before another
    // entry is called.
    qv::ApiControlBlock rc_info() {
        qv::ApiControlBlock cb{};
        qv::entry::QK_GET_RC_INFO(&cb);
        return cb;
    }
    OPENFILENAMEA ofn(uint32_t file, uint32_t max) {
        OPENFILENAMEA o{};
        // 76 is the size of the 32-bit record without the members added to it by later Windows
        // versions. All other fields stay zero, so a test sets just what it needs.
        o.lStructSize.set(76);
        o.lpstrFile.set(file);
        o.nMaxFile.set(max);
        return o;
    }
    qv::TraceControlRecord record_;
    std::vector<uint32_t> blocks_;
};

TEST_F(CommonDialogTest, AScriptedOpenFillsTheRecord) {
    script("open", "C:\\data\\report.txt\n");
    uint32_t file = block(260), title = block(64);
    OPENFILENAMEA o = ofn(file, 260);
    o.lpstrFileTitle.set(title);
    o.nMaxFileTitle.set(64);
    int32_t result = 0;
    qv::entry::QX_GETOPENFILENAME(&record_, &o, &result);
    ASSERT_EQ(result, 1);
    EXPECT_STREQ(at(file), "C:\\data\\report.txt");
    // Offsets count from 0: "C:\data\" takes bytes 0 to 7, so the name starts at 8; "report."
    // takes 8 to 14, so the extension starts at 15, past the dot.
    EXPECT_EQ(o.nFileOffset.get(), 8);
    EXPECT_EQ(o.nFileExtension.get(), 15);
    EXPECT_STREQ(at(title), "report.txt");
    bool journaled = false;
    // The journal doubles backslashes, so the text searched for has two where the path in the
    // buffer has one.
    for (const std::string& line : qvplat::read_ui_journal())
        journaled |= line.find("\tdialog\topen\tC:\\\\data\\\\report.txt") != std::string::npos;
    EXPECT_TRUE(journaled);
}

// The extension starts after the name's last dot, counted in bytes of the
// UTF-8 path; a name without one gets the default extension.
TEST_F(CommonDialogTest, TheSavedNameOffsetsPointAtItsNameAndLastExtension) {
    // In the first case the name starts at 10 and each accented letter takes two bytes, so the
    // last dot is byte 22 and "gz" starts at 23. In the second the dot in the directory v1.2 must
    // not count: the name at 15 has no extension, ".txt" is added, and its text starts at 21.
    struct Case {
        const char* answer;
        const char* path;
        uint16_t offset, extension;
    } cases[] = {
        {"/home/ana/r\xC3\xA9sum\xC3\xA9.tar.gz", "/home/ana/r\xC3\xA9sum\xC3\xA9.tar.gz", 10, 23},
        {"/home/ana/v1.2/notes", "/home/ana/v1.2/notes.txt", 15, 21},
    };
    for (const Case& c : cases) {
        script("save", std::string(c.answer) + "\n");
        uint32_t file = block(260), ext = block(4);
        // Four bytes copy the terminating zero as well. The default extension is given without a
        // dot; the dialog supplies it.
        std::memcpy(at(ext), "txt", 4);
        OPENFILENAMEA o = ofn(file, 260);
        o.lpstrDefExt.set(ext);
        int32_t result = 0;
        qv::entry::QX_GETSAVEFILENAME(&record_, &o, &result);
        ASSERT_EQ(result, 1) << c.answer;
        EXPECT_STREQ(at(file), c.path);
        EXPECT_EQ(o.nFileOffset.get(), c.offset) << c.answer;
        EXPECT_EQ(o.nFileExtension.get(), c.extension) << c.answer;
    }
}

TEST_F(CommonDialogTest, ACancelLeavesCodeZeroAndItsTextAtEveryLevel) {
    const std::string cancel = "CDERR-GENERALCODES: User selected Cancel or other unclassified error.";
    for (const char* entry : {"open", "save", "print", "font", "color"}) {
        // An earlier failure first (a failed open is kept at every level), so that keeping it would show.
        char unknown[500] = "No such printer";
        int32_t handle = 0, defaults[3] = {}, opened = 0;
        qv::entry::QX_OPENPRINTER(&record_, unknown, &handle, defaults, &opened);
        // This guards the check further down: a status of 0 after the cancel proves something only
        // if it was not 0 before.
        ASSERT_EQ(rc_info().status.get(), 1801);
        script(entry, "CANCEL\n");
        // Starting from -1 shows that the entry itself wrote the 0 of a cancelled dialog.
        int32_t result = -1;
        uint32_t file = block(260), logfont = block(60);
        OPENFILENAMEA o = ofn(file, 260);
        PRINTDLGA pd{};
        // The record sizes are those of the 32-bit structures, and PRINTDLG is packed without
        // padding, which gives the odd-looking 66.
        pd.lStructSize.set(66);
        CHOOSEFONTA cf{};
        cf.lStructSize.set(60);
        cf.lpLogFont.set(logfont);
        CHOOSECOLORA cc{};
        cc.lStructSize.set(36);
        const std::string kind = entry;
        if (kind == "open") qv::entry::QX_GETOPENFILENAME(&record_, &o, &result);
        if (kind == "save") qv::entry::QX_GETSAVEFILENAME(&record_, &o, &result);
        if (kind == "print") qv::entry::QX_PRINTDLG(&record_, &pd, &result);
        if (kind == "font") qv::entry::QX_CHOOSEFONT(&record_, &cf, &result);
        if (kind == "color") qv::entry::QX_CHOOSECOLOR(&record_, &cc, &result);
        EXPECT_EQ(result, 0) << entry;
        qv::ApiControlBlock cb = rc_info();
        EXPECT_EQ(cb.status.get(), 0) << entry;
        // Just the beginning is compared, so whatever follows the text in the message field does
        // not matter.
        EXPECT_EQ(std::string(cb.message.view()).substr(0, cancel.size()), cancel) << entry;
    }
    EXPECT_TRUE(api_lines().empty());  // the layer gate is closed: no line
}

TEST_F(CommonDialogTest, FileBuffersTooSmallAnswerTheSizeNeeded) {
    // Tabs separate the files of a multiple selection: the first has its full path, the others are
    // bare names. The second line answers the next Open.
    script("open", "/tmp/a.txt\tb.txt\tc.txt\n/tmp/a-very-long-file-name.txt\n");
    uint32_t file = block(64);
    OPENFILENAMEA o = ofn(file, 64);
    o.Flags.set(OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    ASSERT_TRUE(GetOpenFileNameA(&o));
    // An Explorer-style multiple selection is the directory, then the names, each ended by a zero,
    // with one more zero to close the list: 5 + 6 + 6 + 6 + 1 = 24 bytes. The first name starts at
    // 5, just past the directory's zero.
    EXPECT_EQ(std::string(at(file), 24), std::string("/tmp\0a.txt\0b.txt\0c.txt\0\0", 24));
    EXPECT_EQ(o.nFileOffset.get(), 5);
    // Rebuilding the record also clears the multiple selection flags, so this is a plain single
    // Open with room for 10 bytes.
    o = ofn(file, 10);
    EXPECT_FALSE(GetOpenFileNameA(&o));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    uint16_t need = 0;
    // On this failure the first two bytes of the file buffer hold the needed size instead of a
    // name. The path has 30 characters, so with its zero the answer is 31.
    std::memcpy(&need, at(file), 2);
    EXPECT_EQ(need, 31);
    // A buffer outside global memory is refused.
    char stack[64];
    // The mask turns the stack address into a positive 32-bit number that belongs to no global
    // block. The refusal shows in GetLastError, unlike the dialog faults above, which go to
    // CommDlgExtendedError.
    o = ofn(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stack) & 0x7FFFFFF0), 64);
    EXPECT_FALSE(GetOpenFileNameA(&o));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CommonDialogTest, PrintDlgReturnsTheDefaultPrinterWithoutAUser) {
    PRINTDLGA pd{};
    pd.lStructSize.set(66);
    // With PD_RETURNDEFAULT no dialog is shown, so no script is written here, and both handles
    // must be null on entry. The two blocks and the DC that come back belong to the caller, who
    // releases them below.
    pd.Flags.set(PD_RETURNDEFAULT | PD_RETURNDC);
    ASSERT_TRUE(PrintDlgA(&pd));
    ASSERT_NE(pd.hDevMode.get(), 0u);
    ASSERT_NE(pd.hDevNames.get(), 0u);
    DEVNAMES dn;
    std::memcpy(&dn, at(pd.hDevNames.get()), sizeof dn);
    // The offsets in DEVNAMES count from the start of the block, so the name is found by adding
    // one to the block's address.
    EXPECT_STREQ(at(pd.hDevNames.get()) + dn.wDeviceOffset.get(), "QV PDF Printer");
    DEVMODEA dm;
    std::memcpy(&dm, at(pd.hDevMode.get()), sizeof dm);
    EXPECT_EQ(dm.dmPaperSize.get(), DMPAPER_A4);
    EXPECT_EQ(GetDeviceCaps(pd.hDC.get(), TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(pd.hDC.get());
    GlobalFree(pd.hDevMode.get());
    GlobalFree(pd.hDevNames.get());
    // The record goes by its size field: 84 is not a PRINTDLG.
    pd = {};
    pd.lStructSize.set(84);
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // The default asked for with a device mode of the caller's: refused with
    // the code of that fault (0x1003), not the one of a mismatch (0x1009).
    pd = {};
    pd.lStructSize.set(66);
    pd.Flags.set(PD_RETURNDEFAULT);
    pd.hDevMode.set(block(64));
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0x1003u);
}

// The printer named in the caller's device names is the dialog's choice
// when the user just accepts it.
TEST_F(CommonDialogTest, PrintDlgKeepsThePreselectedPrinter) {
    // The preselected printer is not the default one, so the two outcomes can be told apart: a
    // known name is kept, an unknown one gives way to Office.
    std::ofstream(home_.path() / "printers.ini") << "[Office]\ndefault = yes\n[Plotter]\n";
    script("print", "OK\nOK\n");
    struct Case {
        std::string named, chosen;
    } cases[] = {{"Plotter", "Plotter"}, {"No Such Printer", "Office"}};
    for (const Case& c : cases) {
        const uint32_t names = block(64);
        DEVNAMES dn{};
        // The header takes 8 bytes, "winspool" with its zero takes 9 and ends at 17, and the
        // printer name follows. For "Plotter" the output name is at 18 + 7 = 25, where the zeroed
        // block supplies an empty string.
        dn.wDriverOffset.set(8);
        dn.wDeviceOffset.set(17);
        dn.wOutputOffset.set(static_cast<uint16_t>(18 + c.named.size()));
        std::memcpy(at(names), &dn, sizeof dn);
        std::memcpy(at(names) + 8, "winspool", 9);
        std::memcpy(at(names) + 17, c.named.c_str(), c.named.size() + 1);
        PRINTDLGA pd{};
        pd.lStructSize.set(66);
        pd.hDevNames.set(names);
        ASSERT_TRUE(PrintDlgA(&pd)) << c.named;
        // The offsets are read again from the returned block, because the layout built above need
        // not be the one that comes back.
        std::memcpy(&dn, at(pd.hDevNames.get()), sizeof dn);
        EXPECT_EQ(std::string(at(pd.hDevNames.get()) + dn.wDeviceOffset.get()), c.chosen) << c.named;
        GlobalFree(pd.hDevMode.get());
        GlobalFree(pd.hDevNames.get());
    }
}

TEST_F(CommonDialogTest, FontAndColourAnswersAreWrittenBack) {
    script("font", "Arial,12,bold,italic\n");
    script("color", "#102030\n");
    uint32_t logfont = block(60);
    CHOOSEFONTA cf{};
    cf.lStructSize.set(60);
    cf.lpLogFont.set(logfont);
    ASSERT_TRUE(ChooseFontA(&cf));
    LOGFONTA lf;
    std::memcpy(&lf, at(logfont), sizeof lf);
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels; the negative sign marks a character height
    // instead of a cell height. iPointSize counts tenths of a point, hence 120.
    EXPECT_EQ(lf.lfHeight.get(), -16);
    EXPECT_EQ(lf.lfWeight.get(), 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(cf.iPointSize.get(), 120);
    CHOOSECOLORA cc{};
    cc.lStructSize.set(36);
    ASSERT_TRUE(ChooseColorA(&cc));
    // A COLORREF keeps red in its lowest byte, so #102030 comes back with its bytes in the
    // opposite order.
    EXPECT_EQ(cc.rgbResult.get(), 0x302010u);
}

TEST_F(CommonDialogTest, HtmlHelpFailsOnceWithoutTheControlAndStaysFailed) {
    char file[1024] = "app.chm";
    int32_t window = 0, command = HH_INITIALIZE, result = -1;
    unsigned char data[8] = {};
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_EQ(result, 0);
    // 126 is the Windows error for a module that was not found.
    EXPECT_EQ(rc_info().status.get(), 126);
    // Registered now, but the failed binding is kept.
    register_html_help_control();
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_EQ(result, 0);
    // A fresh process (binding reset) binds through the registry.
    qvplat::reset_html_help_for_testing();
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_EQ(result, 1);
    uint32_t cookie = 0;
    // Initialising writes a 32-bit cookie into the first four bytes of the data buffer.
    std::memcpy(&cookie, data, 4);
    EXPECT_NE(cookie, 0u);
    command = HH_DISPLAY_TOC;
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_NE(result, 0);
    int journaled = 0;
    for (const std::string& line : qvplat::read_ui_journal()) journaled += line.find("\thtmlhelp\t") != std::string::npos;
    // Four calls were made, and the two that found a binding are the ones expected in the journal.
    EXPECT_EQ(journaled, 2);
}

// The result line goes through the writer's own gate: with the wrapper module
// silent it is still written once a tracing module's record is the caller
// copy (as a non-fatal box leaves it), naming that module; the command and
// the window in fields 3 and 4, hexadecimal.
TEST_F(CommonDialogTest, HtmlHelpResultLineFollowsTheWritersOwnGate) {
    log_on_by_other_module();
    register_html_help_control();
    qv::TraceControlRecord tracing = caller_record("QV_20P", '3');
    qv::entry::QX_NONFATALMESSAGEBOX(&tracing, nullptr, nullptr, nullptr);
    // The count is taken after the box, so lines the box may have logged are not mistaken for the
    // help call's.
    const size_t before = api_lines().size();
    char file[1024] = "app.chm";
    int32_t window = 0x00012345, command = HH_INITIALIZE, result = -1;
    unsigned char data[8] = {};
    qv::TraceControlRecord silent = caller_record("QV32L", '0');
    qv::entry::QX_HTMLHELP(&silent, &window, file, &command, data, &result);
    ASSERT_EQ(result, 1);
    std::vector<std::string> lines = api_lines();
    ASSERT_EQ(lines.size(), before + 1);
    char command_hex[16];
    // A 32-bit value is written as two groups of four digits, high half first. The command fits
    // the low half, so its first group is 0000, just as the window 0x00012345 becomes 0001 2345h.
    std::snprintf(command_hex, sizeof command_hex, " %04X %04Xh", 0u, static_cast<unsigned>(HH_INITIALIZE));
    // The module named is that of the tracing record, although the call was made with the silent
    // one. The comparison stops after 133 characters, so anything later in the line is left open.
    EXPECT_EQ(lines.back().substr(0, 133),
              body("QV_20P", "HtmlHelp (HelpFile/Buf/Flags/hWnd)", fields({"", "", command_hex, " 0001 2345h"})));
}

}  // namespace
}  // namespace qvtest
