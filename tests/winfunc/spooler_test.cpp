// Printing through the service: a printer opened with the caller's wished
// device settings, a raw document written step by step, and whole files
// printed raw with prefix, page split, form feed and suffix; the spool
// folder's job files are compared byte for byte.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qvplat/memory.h"
#include "qvplat/print.h"
#include "qvplat/window.h"
#include "runtime/winfunc/function_records.h"
#include "tests/support/cobol.h"
#include "tests/support/png_pixels.h"
#include "tests/support/tempdir.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// The record and the settings block are members, so a test can call print_file and then read what
// function 1014 wrote back into them, or change a single field and call again.
class SpoolerTest : public WinfuncTest {
protected:
    // The bytes of the newest raw job.
    std::string last_job() {
        // "Newest" means the greatest path among the .prn files, so it holds as long as the job
        // names sort in the order the jobs were made. With no .prn file the path stays empty, the
        // stream opens nothing and "" comes back.
        fs::path newest;
        for (const auto& entry : fs::directory_iterator(home() / "spool"))
            if (entry.path().extension() == ".prn" && (newest.empty() || entry.path() > newest)) newest = entry.path();
        std::ifstream in(newest, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void print_file(const std::string& data, char split, char mode, std::string_view prefix, std::string_view suffix) {
        // The temporary stream dies at the end of this statement, which flushes and closes job.txt
        // before function 1014 opens it.
        std::ofstream(home() / "job.txt", std::ios::binary) << data;
        // Fields not set below reach the service as blanks. This also wipes the document name and
        // data type a previous call left behind, so that consecutive prints start from the same
        // record.
        std::memset(&raw_, ' ', sizeof raw_);
        raw_.printer.set("QV PDF Printer");
        raw_.owner.set(0);
        raw_.file_name.set((home() / "job.txt").string());
        raw_.prefix.fill('\0');
        std::memcpy(raw_.prefix.bytes, prefix.data(), prefix.size());
        raw_.suffix.fill('\0');
        std::memcpy(raw_.suffix.bytes, suffix.data(), suffix.size());
        raw_.page_split.bytes[0] = split;
        raw_.form_feed_mode.bytes[0] = mode;
        std::memset(settings_, 0, sizeof settings_);
        call(1014, &raw_, settings_);
    }
    qv::winfunc::RawPrintRecord raw_;
    unsigned char settings_[156];
};

TEST_F(SpoolerTest, OpenWithWishedSettingsThenWriteADocument) {
    int32_t printer = 0;
    // The 104 bytes are a 100-byte name and a 4-byte owner: 14 letters and 86 blanks fill the
    // name, and the last four bytes keep the zeros of the initialiser. The COBOL program at the
    // end declares the same layout.
    unsigned char name[104] = {};
    std::memcpy(name, "QV PDF Printer", 14);
    std::memset(name + 14, ' ', 86);
    // dmFields starts as 0, so the wish carries values without flags. The call has to compare them
    // with the printer's own settings and flag what differs, which is why DM_ORIENTATION is
    // expected alone although a paper size is filled in too.
    win::DEVMODEA wish{};
    wish.dmOrientation.set(win::DMORIENT_LANDSCAPE);
    wish.dmPaperSize.set(win::DMPAPER_A4);  // the printer's own: not flagged
    call(130, &printer, name, &wish);
    ASSERT_EQ(rc(), 1) << message();
    EXPECT_NE(printer, 0);
    EXPECT_EQ(wish.dmFields.get(), win::DM_ORIENTATION);
    EXPECT_EQ(wish.dmOrientation.get(), win::DMORIENT_LANDSCAPE);
    EXPECT_EQ(std::string(wish.dmDeviceName), "QV PDF Printer");

    char document[60];
    // A blank record asks for the defaults. Bytes 0 to 49 are the document's name and bytes 50 to
    // 59 its data type. The comparisons pass explicit lengths because a plain literal would end at
    // its embedded NUL.
    std::memset(document, ' ', sizeof document);
    call(131, &printer, document);
    EXPECT_GT(rc(), 0) << "the job number";
    EXPECT_EQ(std::string(document, 17), std::string("Tavolin Document\0", 17));
    EXPECT_EQ(std::string(document + 50, 10), std::string(10, '\0'));
    call(132, &printer);
    EXPECT_EQ(rc(), 1);
    // counts[0] is the number of bytes to write and counts[1] receives the number written.
    // "hello\f" has six bytes; the NUL that closes the array is the seventh and is not sent.
    int32_t counts[2] = {6, 0};
    char data[] = "hello\f";
    call(133, &printer, counts, data);
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(counts[1], 6);
    // The remaining steps use the same handle cell in the order of their numbers. 136 closes the
    // printer; the job is read after it, and a second 136 must then give 0.
    for (int16_t code : {134, 135, 136}) {
        call(code, &printer);
        EXPECT_EQ(rc(), 1) << code;
    }
    EXPECT_EQ(last_job(), "hello\f");
    call(136, &printer);
    EXPECT_EQ(rc(), 0) << "closed already";
}

TEST_F(SpoolerTest, RawFilePrinting) {
    struct Case {
        std::string data;
        // Mode 'F' adds a form feed after the data, even after no data; 'N' adds none; 'C' adds
        // one unless the data already ends with one, so "ends" becomes "ends\f" while "ends\f"
        // stays as it is. A split of 'Y' must leave the bytes unchanged, also for a page of 45,000
        // bytes.
        char split, mode;
        // Trailing blanks of the prefix and the suffix's closing \1 do not reach the job. The
        // suffix follows the added form feed: the first case yields PRE, AB\fC, \f and SUF in that
        // order.
        std::string prefix, suffix, job;
    } cases[] = {
        {"AB\fC", 'Y', 'F', "PRE  ", "SUF\1", "PREAB\fC\fSUF"},
        {"", 'N', 'F', "", "", "\f"},
        {"ends\f", 'N', 'C', "", "", "ends\f"},
        {"ends", 'N', 'C', "", "", "ends\f"},
        {"ends", 'N', 'N', "", "", "ends"},
        {std::string(45'000, 'x') + "\f" + std::string(10, 'y'), 'Y', 'N', "", "", std::string(45'000, 'x') + "\f" + std::string(10, 'y')},
    };
    for (const Case& c : cases) {
        print_file(c.data, c.split, c.mode, c.prefix, c.suffix);
        EXPECT_EQ(rc(), 1) << message();
        EXPECT_EQ(last_job(), c.job) << c.data.substr(0, 10);
    }
    EXPECT_EQ(std::string(raw_.document.view().substr(0, 17)), std::string("Tavolin Document\0", 17));
    EXPECT_EQ(std::string(raw_.data_type.view()), std::string("RAW\0\0\0\0\0\0\0", 10));
}

// A raw job of plain text on a spool printer is also set as PDF pages that
// any reader opens: a form feed starts a page, tabs and Latin-1 are kept.
TEST_F(SpoolerTest, RawTextJobBecomesAReadablePdf) {
    print_file("Invoice 42\n\tTotal\xe9\f2nd page", 'N', 'N', "", "");
    ASSERT_EQ(rc(), 1) << message();
    fs::path pdf;
    for (const auto& entry : fs::directory_iterator(home() / "spool"))
        if (entry.path().extension() == ".pdf") pdf = entry.path();
    ASSERT_FALSE(pdf.empty()) << "a PDF beside the raw job";
    const fs::path text = home() / "job-text.txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(text);
    std::stringstream got;
    got << in.rdbuf();
    const std::string pages = got.str();
    EXPECT_NE(pages.find("Invoice 42"), std::string::npos) << pages;
    // The Latin-1 byte E9 has to come out as its UTF-8 pair C3 A9. pdftotext separates pages with
    // a form feed, so finding "\f2nd page" below shows that the text opens a new page.
    EXPECT_NE(pages.find("Total\xc3\xa9"), std::string::npos) << pages;
    EXPECT_NE(pages.find("\f2nd page"), std::string::npos) << "the second page: " << pages;
    // Bytes that are not plain text stay a raw job only.
    for (const fs::path& old : {pdf}) fs::remove(old);
    // The literal is split because E is a hexadecimal digit and would otherwise join the escape.
    // Its length is 1 + 15 = 16 bytes. The first job's PDF was removed just before, so one found
    // now could come only from this job.
    print_file(std::string("\x1b" "E printer reset", 16), 'N', 'N', "", "");
    for (const auto& entry : fs::directory_iterator(home() / "spool")) EXPECT_NE(entry.path().extension(), ".pdf");
}

// The first print succeeds and leaves a valid record. Changing nothing but the file name then ties
// the failure to that field; status 2 is the Windows code for a file not found.
TEST_F(SpoolerTest, RawFileThatCannotBeOpened) {
    print_file("x", 'N', 'N', "", "");
    raw_.file_name.set((home() / "missing.txt").string());
    call(1014, &raw_, settings_);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(block_.status.get(), 2);
    EXPECT_EQ(message(), "Open INPUT failed; I/O error: +000000002");
}

TEST_F(SpoolerTest, PrintDialogChecksPagesAndHandsOverTheHandles) {
    std::filesystem::create_directories(home() / "script");
    std::ofstream(home() / "script/print") << "OK\n";
    qv::winfunc::PrintDialogRecord r;
    std::memset(&r, ' ', sizeof r);
    r.mode.set("1");
    r.owner.set(0);
    r.flags.set(0);
    std::memset(r.printer.bytes, 0, 170);
    // Out-of-range numbers are corrected, not refused: 0 copies become 0001, and a last page of 3
    // before a first page of 5 becomes the maximum, 0010. The first page lies within 1 to 10 and
    // stays.
    r.copies.set("0000");
    r.minimum.set("0001");
    r.maximum.set("0010");
    r.from.set("0005");
    r.to.set("0003");
    r.dc.set(0);
    r.devmode.set(0);
    r.devnames.set(0);
    unsigned char settings[156];
    std::memset(settings, 'q', sizeof settings);
    call(127, &r, settings);
    ASSERT_EQ(rc(), 1) << message();
    EXPECT_EQ(std::string(r.copies.view()), "0001");
    EXPECT_EQ(std::string(r.from.view()), "0005");
    EXPECT_EQ(std::string(r.to.view()), "0010");
    EXPECT_EQ(std::string(r.printer.view().substr(0, 15)), "QV PDF Printer ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(settings)), "QV PDF Printer");
    EXPECT_NE(r.dc.get(), 0u);
    EXPECT_NE(r.devmode.get(), 0u);
    EXPECT_NE(r.devnames.get(), 0u);
    // Mode 2 on the same record gives back the handles that mode 1 put there.
    r.mode.set("2");
    call(127, &r, settings);
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(win::GlobalSize(r.devmode.get()), 0u) << "released";
}

TEST_F(SpoolerTest, PrinterList) {
    std::filesystem::create_directories(home());
    std::ofstream(home() / "printers.ini") << "[Office]\npaper = A4\n[Plotter]\ndefault = yes\n";
    char selector[80];
    put(selector, "DEFAULT");
    int32_t level = 3, count = -1;
    // 23,600 bytes hold 25 entries of 944. The 'z' filling makes any byte the call did not write
    // recognisable.
    static char list[23600];
    std::memset(list, 'z', sizeof list);
    call(8, selector, &level, &count, list);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(std::string(selector, 80), std::string(80, '\0'));
    EXPECT_EQ(level, 2);
    ASSERT_EQ(count, 2);
    // Entry k starts at k * 944, and its name takes 100 bytes from offset 15, so the next field
    // starts at 115. "Office" needs 94 blanks to fill the name, "Plotter" 93.
    EXPECT_EQ(std::string(list + 15, 100), "Office" + std::string(94, ' '));
    EXPECT_EQ(std::string(list + 944 + 15, 100), "Plotter" + std::string(93, ' '));
    EXPECT_EQ(list[12], '\0') << "Office is not the default";
    EXPECT_EQ(list[944 + 12], '1');
    EXPECT_EQ(list[944 + 8], 'X') << "the local attribute (bit 6)";
    EXPECT_EQ(std::string(list + 115, 6), "SPOOL:");
    EXPECT_EQ(std::string(list + 715, 7), "Office ") << "the device name of its settings";
    EXPECT_EQ(std::string(list + 2 * 944, 944), std::string(944, 'z')) << "entries past the count are untouched";
    level = 4;
    std::memset(selector, 0, sizeof selector);
    call(8, selector, &level, &count, list);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(count, 2);
    // Name searches: a printer's name, this machine's name, any other name.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // The lower-case "plotter" must find "Plotter", two backslashes and the host's name list both
    // printers, and an unknown name still returns 1 but with a count of 0.
    struct Search {
        std::string name;
        int32_t count;
        std::string first;
    } searches[] = {{"plotter", 1, "Plotter"}, {std::string("\\\\") + host, 2, "Office"}, {"Nobody", 0, ""}};
    for (const Search& search : searches) {
        put(selector, search.name);
        std::memset(list, 'z', 944);
        level = 2;
        call(8, selector, &level, &count, list);
        EXPECT_EQ(rc(), 1) << message();
        EXPECT_EQ(count, search.count) << search.name;
        if (search.count > 0) EXPECT_EQ(std::string(list + 15, search.first.size()), search.first) << search.name;
        else EXPECT_EQ(std::string(list, 944), std::string(944, 'z')) << "no entry touched";
    }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class ScreenPrintTest : public SpoolerTest {
protected:
    std::vector<fs::path> pdfs() {
        std::vector<fs::path> found;
        // Iterating a folder that does not exist throws, and before a first print there may be no
        // spool folder.
        if (!fs::exists(home() / "spool")) return found;
        for (const auto& entry : fs::directory_iterator(home() / "spool"))
            if (entry.path().extension() == ".pdf") found.push_back(entry.path());
        return found;
    }
};

// The printed page of the whole screen at 8 bits per pixel ("0") shows the
// same picture as at 24 ("H"): the bits are asked for at the depth the
// system completes the header with, never printed as an empty black page.
TEST_F(ScreenPrintTest, ScreenAtEightBitsShowsTheScreen) {
    qv::winfunc::ScreenPrintRecord r;
    std::memset(&r, ' ', sizeof r);
    r.printer.set("QV PDF Printer");
    r.window.set(0);
    unsigned char settings[156] = {};
    std::vector<uint32_t> centres;
    for (const char* area : {"H", "0"}) {
        // Removing the earlier pass's PDF makes the count of one and the index 0 below refer to
        // the page just printed.
        for (const fs::path& old : pdfs()) fs::remove(old);
        r.area.set(area);
        call(1015, &r, settings);
        ASSERT_EQ(rc(), 1) << message();
        ASSERT_EQ(pdfs().size(), 1u);
        const fs::path page = home() / (std::string("page-") + area);
        const std::string command = "pdftoppm -r 20 -png -singlefile '" + pdfs()[0].string() + "' '" + page.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        qvplat::image::Image picture = read_png(page.string() + ".png");
        ASSERT_GT(picture.width, 0);
        centres.push_back(rgb_at(picture, picture.width / 2, picture.height / 2));
    }
    // Without this check two black pages would satisfy the comparison of the two centres.
    EXPECT_NE(centres[0], 0x000000u) << "the screen is not black";
    EXPECT_EQ(centres[1], centres[0]);
}

TEST_F(ScreenPrintTest, ScreenOnOnePageOrRefusals) {
    qv::winfunc::ScreenPrintRecord r;
    std::memset(&r, ' ', sizeof r);
    r.printer.set("QV PDF Printer");
    r.window.set(0);
    r.area.set("H");
    unsigned char settings[156] = {};
    call(1015, &r, settings);
    EXPECT_EQ(rc(), 1) << message();
    ASSERT_EQ(pdfs().size(), 1u);
    r.method.set("1");
    call(1015, &r, settings);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(pdfs().size(), 2u);
    // A window without area.
    r.window.set(0x7777);
    r.area.set("1");
    call(1015, &r, settings);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-SCREEN-PRINT: the window has no area to print.");
    // The print dialog cancelled.
    std::filesystem::create_directories(home() / "script");
    std::ofstream(home() / "script/print") << "CANCEL\n";
    // With a blank printer name the call has to ask through the dialog, whose scripted answer was
    // just set to CANCEL.
    r.printer.fill(' ');
    r.window.set(win::GetDesktopWindow());
    r.area.set("0");
    call(1015, &r, settings);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(block_.status.get(), 1001);
    EXPECT_EQ(message(), "NO PRINTER SELECTED");
}

// A printer opened by a traced program: the device-settings size stands in
// the log twice, as a number in the value display form, with the printer's
// name after it.
TEST(SpoolerCobol, TheDeviceSettingsSizeLineIsWrittenTwiceAsANumber) {
    TempDir home;
    auto program = build_cobol(home.path(), "openprn", R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. OPENPRN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVAPICB.
       01 PRINTER-HANDLE    PIC S9(9) COMP-5 VALUE 0.
       01 PRINTER-RECORD.
          05 PRINTER-NAME   PIC X(100) VALUE "QV PDF Printer".
          05 PRINTER-OWNER  PIC S9(9) COMP-5 VALUE 0.
       01 SETTINGS          PIC X(156) VALUE LOW-VALUES.
       01 UNUSED            PIC X(4).
       01 RC-SHOW           PIC -9.
       PROCEDURE DIVISION.
           MOVE 130 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK PRINTER-HANDLE
               PRINTER-RECORD SETTINGS UNUSED UNUSED UNUSED
           MOVE QV-API-RC TO RC-SHOW
           DISPLAY "OPEN " RC-SHOW
           STOP RUN.
)");
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}, {"QVWAPI", "2F"}, {"QV", "\x01"}},
                      home.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "OPEN  1\n");
    // This rebuilds the line's fixed columns: the 29-character text is padded to 35, then the
    // number's 11 characters and 9 blanks fill a column of 20, and the printer's name starts the
    // next one.
    std::string size_line = "DevmodeData DATA Size-needed:";
    size_line.resize(35, ' ');
    size_line += "+0000000156         QV PDF Printer";
    int found = 0;
    for (const std::string& line : read_lines(home.path() / "Windows" / "EVENT.LOG"))
        if (line.find("|QVWAPI  |" + size_line + " ") != std::string::npos) ++found;
    EXPECT_EQ(found, 2) << read_file(home.path() / "Windows" / "EVENT.LOG");
}

}  // namespace
}  // namespace qvtest
