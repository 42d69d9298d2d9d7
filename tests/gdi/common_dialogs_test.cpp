// Common dialogs answered by their script files: a scripted Open fills the
// record, a cancel leaves code 0 and its text in QK_GET_RC_INFO at every
// trace level, buffers too small answer FNERR_BUFFERTOOSMALL with the size
// needed, PrintDlg returns the default printer without a user, pointer
// fields outside global memory are refused; HTML Help's binding is made or
// failed once, from the registry, and never loads code.
#include <cstring>
#include <fstream>

#include "qvplat/common_dialogs.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/print.h"
#include "qvplat/registry.h"
#include "qvplat/ui_journal.h"
#include "runtime/common/api_control_block.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/uicall/print_entries.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

using namespace win;

class CommonDialogTest : public WrapperTest {
protected:
    // The HTML Help binding is kept once it is made or has failed, so without the reset a failure
    // in one test would still stand in the next. The base set-up runs first.
    void SetUp() override {
        WrapperTest::SetUp();
        record_ = caller_record("QVWAPI", '5');
        qvplat::reset_html_help_for_testing();
        qvplat::registry_reset();  // the registry of this test's home
    }
    // The file is named after the dialog kind and truncated on opening, so a second call for a
    // kind replaces its answers. The temporary stream closes at the end of the statement, which
    // puts the lines on disk before a dialog reads them.
    void script(const char* kind, const std::string& lines) {
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / kind) << lines;
    }
    // A buffer of global memory (its 32-bit address).
    uint32_t block(uint32_t size) {
        // Zero-filled, so an unwritten buffer reads as an empty string, and noted in blocks_ so
        // that TearDown frees it even when an ASSERT leaves the test early.
        uint32_t b = GlobalAlloc(GMEM_ZEROINIT, size);
        blocks_.push_back(b);
        return b;
    }
    void TearDown() override {
        for (uint32_t b : blocks_) GlobalFree(b);
        WrapperTest::TearDown();
    }
    char* at(uint32_t address) { return static_cast<char*>(qvplat::address_pointer(address)); }
    qv::ApiControlBlock rc_info() {
        qv::ApiControlBlock cb{};
        qv::entry::QK_GET_RC_INFO(&cb);
        return cb;
    }
    // Fields not set here stay zero, so a record has no title buffer and no flags unless the test
    // adds them. The count in max includes the terminating NUL.
    OPENFILENAMEA ofn(uint32_t file, uint32_t max) {
        OPENFILENAMEA o{};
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
    // Both offsets count characters from the start of the path: the drive and directory take 8, so
    // the name starts at 8, and "report." takes 7 more, so the extension starts at 8 + 7 = 15,
    // just after the dot.
    EXPECT_EQ(o.nFileOffset.get(), 8);
    EXPECT_EQ(o.nFileExtension.get(), 15);
    EXPECT_STREQ(at(title), "report.txt");
    bool journaled = false;
    // Journal fields are separated by tabs, and a backslash inside a field is written twice; the
    // C++ literal doubles each of those again.
    for (const std::string& line : qvplat::read_ui_journal())
        journaled |= line.find("\tdialog\topen\tC:\\\\data\\\\report.txt") != std::string::npos;
    EXPECT_TRUE(journaled);
}

TEST_F(CommonDialogTest, ACancelLeavesCodeZeroAndItsTextAtEveryLevel) {
    const std::string cancel = "CDERR-GENERALCODES: User selected Cancel or other unclassified error.";
    for (const char* entry : {"open", "save", "print", "font", "color"}) {
        // An earlier failure first (a failed open is kept at every level), so that keeping it would show.
        char unknown[500] = "No such printer";
        int32_t handle = 0, defaults[3] = {}, opened = 0;
        qv::entry::QX_OPENPRINTER(&record_, unknown, &handle, defaults, &opened);
        // Without 1801 in place here, a status of 0 after the cancel would prove nothing, since it
        // could have been 0 all along.
        ASSERT_EQ(rc_info().status.get(), 1801);
        script(entry, "CANCEL\n");
        int32_t result = -1;
        uint32_t file = block(260), logfont = block(60);
        OPENFILENAMEA o = ofn(file, 260);
        PRINTDLGA pd{};
        pd.lStructSize.set(66);
        CHOOSEFONTA cf{};
        cf.lStructSize.set(60);
        cf.lpLogFont.set(logfont);
        CHOOSECOLORA cc{};
        cc.lStructSize.set(36);
        // A std::string, so that the comparisons below go by content and not by pointer.
        const std::string kind = entry;
        if (kind == "open") qv::entry::QX_GETOPENFILENAME(&record_, &o, &result);
        if (kind == "save") qv::entry::QX_GETSAVEFILENAME(&record_, &o, &result);
        if (kind == "print") qv::entry::QX_PRINTDLG(&record_, &pd, &result);
        if (kind == "font") qv::entry::QX_CHOOSEFONT(&record_, &cf, &result);
        if (kind == "color") qv::entry::QX_CHOOSECOLOR(&record_, &cc, &result);
        EXPECT_EQ(result, 0) << entry;
        qv::ApiControlBlock cb = rc_info();
        EXPECT_EQ(cb.status.get(), 0) << entry;
        EXPECT_EQ(std::string(cb.message.view()).substr(0, cancel.size()), cancel) << entry;
    }
    EXPECT_TRUE(api_lines().empty());  // the layer gate is closed: no line
}

TEST_F(CommonDialogTest, FileBuffersTooSmallAnswerTheSizeNeeded) {
    // One line answers one call: the multiple selection goes to the first Open, the long name to
    // the second.
    script("open", "/tmp/a.txt\tb.txt\tc.txt\n/tmp/a-very-long-file-name.txt\n");
    uint32_t file = block(64);
    OPENFILENAMEA o = ofn(file, 64);
    o.Flags.set(OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    ASSERT_TRUE(GetOpenFileNameA(&o));
    // The directory and the names each end in a NUL, and one more NUL closes the list: 5 + 6 + 6 +
    // 6 + 1 = 24 bytes. The explicit lengths are needed because a plain string would end after
    // /tmp.
    EXPECT_EQ(std::string(at(file), 24), std::string("/tmp\0a.txt\0b.txt\0c.txt\0\0", 24));
    EXPECT_EQ(o.nFileOffset.get(), 5);
    // The block still has 64 bytes, but the size declared in the record is the one that counts.
    o = ofn(file, 10);
    EXPECT_FALSE(GetOpenFileNameA(&o));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    uint16_t need = 0;
    // On this failure the buffer starts with a 16-bit number instead of text: the path has 30
    // characters, and its NUL makes 31.
    std::memcpy(&need, at(file), 2);
    EXPECT_EQ(need, 31);
    // A buffer outside global memory is refused.
    char stack[64];
    o = ofn(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stack) & 0x7FFFFFF0), 64);
    EXPECT_FALSE(GetOpenFileNameA(&o));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CommonDialogTest, PrintDlgReturnsTheDefaultPrinterWithoutAUser) {
    PRINTDLGA pd{};
    pd.lStructSize.set(66);
    // PD_RETURNDEFAULT asks for the defaults without a dialog, so no script is written;
    // PD_RETURNDC adds a DC, which the caller has to delete along with the two blocks.
    pd.Flags.set(PD_RETURNDEFAULT | PD_RETURNDC);
    ASSERT_TRUE(PrintDlgA(&pd));
    ASSERT_NE(pd.hDevMode.get(), 0u);
    ASSERT_NE(pd.hDevNames.get(), 0u);
    DEVNAMES dn;
    // The handle doubles as the address of its block, and the names are found by offsets from the
    // start of that block.
    std::memcpy(&dn, at(pd.hDevNames.get()), sizeof dn);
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
}

// The printer named in the caller's device names is the dialog's choice
// when the user just accepts it.
TEST_F(CommonDialogTest, PrintDlgKeepsThePreselectedPrinter) {
    // Office is the default, so a result of Plotter can only come from the caller's names, while
    // an unknown name is expected to fall back to Office.
    std::ofstream(home_.path() / "printers.ini") << "[Office]\ndefault = yes\n[Plotter]\n";
    script("print", "OK\nOK\n");
    struct Case {
        std::string named, chosen;
    } cases[] = {{"Plotter", "Plotter"}, {"No Such Printer", "Office"}};
    for (const Case& c : cases) {
        const uint32_t names = block(64);
        DEVNAMES dn{};
        // Offsets count from the start of the record: its four 16-bit fields take 8 bytes and
        // winspool with its NUL takes 9, so the device name starts at 17. The output name follows
        // the device's NUL, at 25 for Plotter, where the zero-filled block gives an empty string.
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
    // 12 points at 96 dots an inch are 12 * 96 / 72 = 16 pixels; the minus sign marks a character
    // height, not a cell height. iPointSize below counts tenths of a point.
    EXPECT_EQ(lf.lfHeight.get(), -16);
    EXPECT_EQ(lf.lfWeight.get(), 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(cf.iPointSize.get(), 120);
    CHOOSECOLORA cc{};
    cc.lStructSize.set(36);
    ASSERT_TRUE(ChooseColorA(&cc));
    // A COLORREF keeps red in its low byte, so the script's red 10, green 20, blue 30 (hex) come
    // back in reverse order.
    EXPECT_EQ(cc.rgbResult.get(), 0x302010u);
}

TEST_F(CommonDialogTest, HtmlHelpFailsOnceWithoutTheControlAndStaysFailed) {
    char file[1024] = "app.chm";
    int32_t window = 0, command = HH_INITIALIZE, result = -1;
    unsigned char data[8] = {};
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rc_info().status.get(), 126);
    // Registered now, but the failed binding is kept.
    uint32_t key = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", 0,
                              nullptr, 0, 0xF003F, nullptr, &key, nullptr), 0);
    const char path[] = "C:\\Windows\\System32\\hhctrl.ocx";
    // The null name sets the key's default value, and the size counts the terminating NUL.
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const unsigned char*>(path), sizeof path), 0);
    RegCloseKey(key);
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_EQ(result, 0);
    // A fresh process (binding reset) binds through the registry.
    qvplat::reset_html_help_for_testing();
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_EQ(result, 1);
    uint32_t cookie = 0;
    // HH_INITIALIZE answers through the data area with a 4-byte cookie.
    std::memcpy(&cookie, data, 4);
    EXPECT_NE(cookie, 0u);
    command = HH_DISPLAY_TOC;
    qv::entry::QX_HTMLHELP(&record_, &window, file, &command, data, &result);
    EXPECT_NE(result, 0);
    int journaled = 0;
    for (const std::string& line : qvplat::read_ui_journal()) journaled += line.find("\thtmlhelp\t") != std::string::npos;
    // Of the four calls, the two that failed leave no line; the two after the reset leave one
    // each.
    EXPECT_EQ(journaled, 2);
}

}  // namespace
}  // namespace qvtest
