// Printing end to end through the wrappers: a raw job's spool file holds
// exactly the bytes written; a GDI job becomes a PDF whose text pdftotext
// reads back, whose pages and paper pdfinfo shows; a window captured with
// CreateCompatibleDC, BitBlt and GetDIBits and printed with StretchDIBits is
// one image in pdfimages' list; the printer list comes from printers.ini.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/print.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/print_entries.h"
#include "tests/window/window_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// The standard output of a poppler tool run on `file`.
std::string run_tool(const char* tool, const std::string& arguments) {
    std::string out;
    // With no tool path nothing is started and the result is empty, so a caller that searches the
    // output for text fails there instead of the shell running the bare arguments.
    if (std::strlen(tool) == 0) return out;
    // The command goes through the shell, so callers put single quotes around file names. Error
    // output is merged in, which lets a failed expectation print what the tool complained about.
    std::string command = std::string(tool) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // The exit status is dropped; a failing tool shows only through the text it leaves.
    pclose(pipe);
    return out;
}

// Adds the poppler check to the window fixture, and holds the two arguments the tests hand to the
// wrappers again and again.
class PrintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Skipping in SetUp keeps the test body from running, so the raw job and printer list
        // tests are skipped too, though they call no poppler tool.
        if (std::strlen(QV_PDFTOTEXT) == 0) GTEST_SKIP() << "poppler-utils is not installed";
    }
    std::string spool(const char* name) const { return (home_.path() / "spool" / name).string(); }
    qv::TraceControlRecord record_{};
    // The wrappers take numbers by address. One call may pass this member for several coordinates
    // at once, so it has to stay 0.
    int32_t zero_ = 0;
};

// A printer DC made through QX_CREATEDC with a DEVMODE asking for `paper`
// in `orientation`.
int32_t printer_dc(qv::TraceControlRecord* record, int paper, int orientation) {
    char device[500] = "QV PDF Printer";
    DEVMODEA dm{};
    dm.dmSize.set(sizeof dm);
    // dmFields says which members of the DEVMODE count; without these two bits the paper and
    // orientation set below would be ignored.
    dm.dmFields.set(DM_ORIENTATION | DM_PAPERSIZE);
    dm.dmPaperSize.set(static_cast<int16_t>(paper));
    dm.dmOrientation.set(static_cast<int16_t>(orientation));
    // Stays 0 if no DC is made. Otherwise the caller owns the DC and ends it with QX_DELETEDC.
    int32_t dc = 0;
    qv::entry::QX_CREATEDC(record, nullptr, device, nullptr, &dm, &dc);
    return dc;
}

TEST_F(PrintTest, ARawJobSpoolsTheBytesWrittenUnderItsJobNumber) {
    char name[500] = "QV PDF Printer";
    int32_t printer = 0, ok = 0, defaults[3] = {};
    qv::entry::QX_OPENPRINTER(&record_, name, &printer, defaults, &ok);
    ASSERT_EQ(ok, 1);
    int32_t level = 1, job = 0, doc[3] = {};
    qv::entry::QX_STARTDOCPRINTER(&record_, &printer, &level, doc, &job);
    ASSERT_EQ(job, 1);
    qv::entry::QX_STARTPAGEPRINTER(&record_, &printer, &ok);
    // The literal is split after \x1B because E is a hex digit and would join the escape. The
    // length of 17 is given because the third byte is a NUL, where a plain C string would end
    // after two bytes.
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
    qv::entry::QX_ENDDOCPRINTER(&record_, &printer, &ok);
    EXPECT_EQ(ok, 0);  // no document open
    qv::entry::QX_CLOSEPRINTER(&record_, &printer, &ok);
    EXPECT_EQ(ok, 1);
    bool journaled = false;
    // A journal line has tab-separated fields; the match needs the printer's name followed by job
    // number 1.
    for (const std::string& line : qvplat::read_ui_journal())
        journaled |= line.find("\tprint\tQV PDF Printer\t1\t") != std::string::npos;
    EXPECT_TRUE(journaled);
}

TEST_F(PrintTest, AGdiJobBecomesAPdfWithItsTextPagesAndPaper) {
    int32_t dc = printer_dc(&record_, DMPAPER_LETTER, DMORIENT_LANDSCAPE);
    ASSERT_NE(dc, 0);
    int32_t index = LOGPIXELSX, dpi = 0;
    qv::entry::QX_GETDEVICECAPS(&record_, &dc, &index, &dpi);
    EXPECT_EQ(dpi, 300);
    int32_t job = 0, ok = 0;
    // The first byte holds the structure's own size, 20, as a little-endian integer; the other
    // fields stay zero, so the document has no name.
    unsigned char docinfo[20] = {20};
    qv::entry::QX_STARTDOC(&record_, &dc, docinfo, &job);
    ASSERT_GT(job, 0);
    for (const char* text : {"Hello from the printer", "Second page of the job"}) {
        qv::entry::QX_STARTPAGE(&record_, &dc, &ok);
        ASSERT_EQ(ok, 1);
        int32_t x = 300, y = 300, n = static_cast<int32_t>(std::strlen(text));
        // The text is copied without a terminating NUL, so its end is known only from n.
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
    // The job number returned by QX_STARTDOC names the spool file, which is read only after
    // QX_ENDDOC has finished the document.
    const std::string pdf = spool((std::to_string(job) + ".pdf").c_str());
    std::string text = run_tool(QV_PDFTOTEXT, "'" + pdf + "' -");
    EXPECT_NE(text.find("Hello from the printer"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page of the job"), std::string::npos) << text;
    std::string info = run_tool(QV_PDFINFO, "'" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // Letter is 8.5 by 11 inches; at 72 points an inch, landscape gives 11 * 72 = 792 wide and 8.5
    // * 72 = 612 high.
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;
    // A page outside a document is refused.
    dc = printer_dc(&record_, DMPAPER_A4, DMORIENT_PORTRAIT);
    qv::entry::QX_STARTPAGE(&record_, &dc, &ok);
    EXPECT_EQ(ok, 0);
    qv::entry::QX_DELETEDC(&record_, &dc, &ok);
}

TEST_F(PrintTest, ACapturedWindowPrintsAsOneImage) {
    HWND top = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 50, 0, 0, 0, nullptr);
    CreateWindowExA(0, "Button", "Print", WS_CHILD | WS_VISIBLE, 10, 10, 50, 24, top, 0, 0, nullptr);
    int32_t window = static_cast<int32_t>(top), wdc = 0, mdc = 0, bitmap = 0, w = 80, h = 50, ok = 0, old = 0;
    qv::entry::QX_GETDC(&record_, &window, &wdc);
    qv::entry::QX_CREATECOMPATIBLEDC(&record_, &wdc, &mdc);
    // The bitmap is made from the window's DC, because a new memory DC holds a monochrome bitmap
    // and would give a monochrome one.
    qv::entry::QX_CREATECOMPATIBLEBITMAP(&record_, &wdc, &w, &h, &bitmap);
    qv::entry::QX_SELECTOBJECT(&record_, &mdc, &bitmap, &old);
    int32_t rop = static_cast<int32_t>(SRCCOPY | CAPTUREBLT);
    qv::entry::QX_BITBLT(&record_, &mdc, &zero_, &zero_, &w, &h, &wdc, &zero_, &zero_, &rop, &ok);
    ASSERT_EQ(ok, 1);
    // GetDIBits requires a bitmap that is not selected into a DC, so the former one goes back
    // first. The same variable is input and output, and afterwards holds the captured bitmap's
    // handle.
    qv::entry::QX_SELECTOBJECT(&record_, &mdc, &old, &old);
    BITMAPINFOHEADER info{};
    info.biSize.set(40);
    info.biWidth.set(w);
    info.biHeight.set(h);
    info.biPlanes.set(1);
    info.biBitCount.set(24);
    // A row of 80 pixels at 3 bytes is 240 bytes, already a multiple of four, so the buffer takes
    // 240 * 50 = 12000 bytes.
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
    int32_t x = 100, y = 100, dw = 800, dh = 500;
    qv::entry::QX_STRETCHDIBITS(&record_, &dc, &x, &y, &dw, &dh, &zero_, &zero_, &w, &h, bits.data(), &info, &usage,
                                &rop, &copied);
    // The result counts source lines, 50, not the 500 device rows they are stretched over.
    EXPECT_EQ(copied, h);
    qv::entry::QX_ENDPAGE(&record_, &dc, &ok);
    qv::entry::QX_ENDDOC(&record_, &dc, &ok);
    std::string list = run_tool(QV_PDFIMAGES, "-list '" + spool((std::to_string(job) + ".pdf").c_str()) + "'");
    int images = 0;
    // Each image is a row that starts with its page number, so the leading newline limits the
    // match to row starts on page 1.
    for (size_t at = list.find("\n   1 "); at != std::string::npos; at = list.find("\n   1 ", at + 1)) ++images;
    EXPECT_EQ(images, 1) << list;
    // The width and height columns show the source size: the tenfold enlargement is left to the
    // page and does not resample the pixels.
    EXPECT_NE(list.find("   80    50"), std::string::npos) << list;
    qv::entry::QX_DELETEDC(&record_, &dc, &ok);
    qv::entry::QX_DELETEDC(&record_, &mdc, &ok);
    qv::entry::QX_DELETEOBJECT(&record_, &bitmap, &ok);
    qv::entry::QX_RELEASEDC(&record_, &window, &wdc, &ok);
    EXPECT_EQ(ok, 1);
}

TEST_F(PrintTest, PrintersComeFromTheSettingsFile) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // printers are listed.
    std::ofstream(home_.path() / "printers.ini") << "[Office]\npaper = Letter\n\n[Drafts]\ndefault = yes\n"
                                                    "paper = A3\ndpi = 150\n";
    uint32_t block = GlobalAlloc(GMEM_ZEROINIT, 1024);
    DWORD needed = 0, count = 0;
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, qvplat::address_pointer(block), 1024, &needed, &count));
    EXPECT_EQ(count, 2u);
    uint32_t second[3];
    // A level 4 entry is three 32-bit values: name address, server address and attributes. The
    // second entry therefore starts at byte 12.
    std::memcpy(second, static_cast<char*>(qvplat::address_pointer(block)) + 12, sizeof second);
    EXPECT_STREQ(static_cast<char*>(qvplat::address_pointer(second[0])), "Drafts");
    EXPECT_EQ(second[2], PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, qvplat::address_pointer(block), 1024, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    char name[8];
    // "Drafts" needs 7 bytes with its NUL. The call with 4 fails but stores 7 in size, which the
    // second call then passes on; name has room for 8.
    DWORD size = 4;
    EXPECT_FALSE(GetDefaultPrinterA(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 7u);
    EXPECT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_STREQ(name, "Drafts");
    // The lower-case name still finds [Drafts], and without a DEVMODE the paper and resolution
    // come from its settings.
    HDC dc = CreateDCA(nullptr, "drafts", nullptr, nullptr);
    // 297 / 25.4 * 150 is 1753.9, so the expected width is cut down to whole pixels, not rounded.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1753);   // 297 mm at 150 dpi
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2480);  // 420 mm
    DeleteDC(dc);
    // A name that matches no listed printer gives no DC, even when it is shaped like a path.
    EXPECT_EQ(CreateDCA(nullptr, "../../etc/passwd", nullptr, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    GlobalFree(block);
}

}  // namespace
}  // namespace qvtest
