// The window manager's loop shape (get, dialog message, translate, dispatch
// through the wrappers) over an in-memory dialog with every standard
// control kind, fed by the scripted user: notifications in order, texts
// read back, the journal, EVENT.LOG, and drawn pixels in each control of
// the snapshot.
#include <cairo.h>

#include <fstream>

#include "dialog_template.h"
#include "qvplat/controls.h"
#include "qvplat/home.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/dialog_entries.h"
#include "runtime/uicall/messages.h"
#include "runtime/uicall/window_entries.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// Filled by dialog_proc, which has no object to keep state in, and read by the test. The list
// outlives each test, so SetUp has to empty it.
std::vector<std::pair<int, int>>& notifications() {
    static std::vector<std::pair<int, int>> list;  // (control id, code)
    return list;
}

// Answering 1 to WM_INITDIALOG lets the dialog manager focus the first tab stop, which the test
// expects to be control 101. A WM_COMMAND is logged before it is acted on, so the final OK click
// is in the list too.
LRESULT dialog_proc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return 1;
    if (m == WM_COMMAND) {
        notifications().push_back({static_cast<int>(wp & 0xFFFF), static_cast<int>(wp >> 16)});
        // Posting quit ends the test's loop but leaves the dialog standing, so its texts and check
        // states can still be read afterwards.
        if ((wp & 0xFFFF) == IDOK && (wp >> 16) == BN_CLICKED) {
            PostQuitMessage(0);
            return 1;
        }
    }
    (void)h;
    return 0;
}

class DialogLoopTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        setenv("QV_HEADLESS", "1", 1);
        qvplat::reset_window_system_for_testing();
        notifications().clear();
        record_ = caller_record("QV32L", '0');
    }
    void TearDown() override {
        qvplat::reset_window_system_for_testing();
        WrapperTest::TearDown();
    }
    // The stream is a temporary, closed at the end of its statement, so the whole script is on
    // disk before the loop asks for input.
    void script(const std::string& lines) {
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / "input") << lines;
    }
    qv::TraceControlRecord record_;
};

TEST_F(DialogLoopTest, ScriptedUserDrivesEveryControlKindThroughTheLoop) {
    api_level("2F");
    // The 10 is written into the template header and must equal the number of item calls below;
    // item does not count them.
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 140, "Order", 10);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 100, 12, 101, "")
        .item(0x80, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 5, 50, 14, IDOK, "OK")
        .item(0x80, WS_VISIBLE | WS_TABSTOP, 140, 22, 50, 14, IDCANCEL, "Cancel")
        .item(0x80, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 22, 80, 10, 102, "Urgent")
        .item(0x80, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 35, 60, 10, 103, "Post")
        .item(0x80, WS_VISIBLE | BS_AUTORADIOBUTTON, 70, 35, 60, 10, 104, "Courier")
        .item(0x82, WS_VISIBLE | WS_GROUP | SS_NOTIFY, 5, 50, 60, 10, 105, "Notes")
        .item(0x83, WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 5, 62, 80, 40, 106, "")
        .item(0x85, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 100, 62, 80, 60, 107, "")
        .item(0x80, WS_VISIBLE | BS_GROUPBOX, 95, 105, 100, 30, 108, "Box");
    std::vector<unsigned char>& bytes = t.bytes();
    // The entry takes a bare pointer with no length, and the template is padded with zeros to
    // 1,052 bytes. A template longer than that would be cut here.
    bytes.resize(1052, 0);
    int32_t instance = 0, parent = 0, proc = static_cast<int32_t>(qvplat::procedure_token(dialog_proc)), cell = 0,
            dialog = 0;
    qv::entry::QX_CREATEDIALOGINDIRECTPARAM(&record_, &instance, bytes.data(), &parent, &proc, &cell, &dialog);
    ASSERT_GT(dialog, 0);
    HWND dlg = static_cast<HWND>(dialog);
    // Neither box is asked to sort, so the indexes follow this order: Alpha 0, Beta 1, Gamma 2.
    // The script and the checks after the loop count on them.
    for (const char* text : {"Alpha", "Beta", "Gamma"}) {
        SendDlgItemMessageA(dlg, 106, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageA(dlg, 107, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 101));
    // Drops whatever creating and filling the dialog reported, so the list starts with the first
    // typed letter.
    notifications().clear();
    // The text ends as "Hell": five letters less the one Back removes. The snapshot must precede
    // Enter, since Enter presses the default OK button and that ends the loop.
    script("text \"Hello\"\n"
           "key Back\n"
           "click 102\n"
           "click \"Courier\"\n"
           "select 106 \"Beta\"\n"
           "select 107 2\n"
           "click 105\n"
           "snapshot order\n"
           "key Enter\n");

    // The window manager's loop, through the wrappers.
    int32_t zero = 0, got = 0, handled = 0, result = 0;
    MSG msg{};
    // The bound turns a quit that never arrives into a failed check of got instead of a hang.
    for (int guard = 0; guard < 1000; ++guard) {
        qv::entry::QX_GETMESSAGE(&record_, &msg, &zero, &zero, &zero, &got);
        if (got <= 0) break;
        qv::entry::QX_ISDIALOGMESSAGE(&record_, &dialog, &msg, &handled);
        // IsDialogMessage has already translated and dispatched a message it handled; passing it
        // on would deliver it twice.
        if (handled) continue;
        qv::entry::QX_TRANSLATEMESSAGE(&record_, &msg, &result);
        qv::entry::QX_DISPATCHMESSAGE(&record_, &msg, &result);
    }
    EXPECT_EQ(got, 0);

    std::vector<std::pair<int, int>> expected{{101, EN_UPDATE}, {101, EN_CHANGE}};  // H
    for (int k = 0; k < 4; ++k) expected.insert(expected.end(), {{101, EN_UPDATE}, {101, EN_CHANGE}});  // ello
    expected.insert(expected.end(), {{101, EN_UPDATE}, {101, EN_CHANGE}});  // Back
    // No EN_SETFOCUS appears because control 101 had the focus before the list was cleared. The
    // combo box reports no CBN_KILLFOCUS, as clicking the static control 105 does not take the
    // focus from it.
    expected.insert(expected.end(), {{101, EN_KILLFOCUS}, {102, BN_CLICKED}, {104, BN_CLICKED},
                                     {106, LBN_SETFOCUS}, {106, LBN_SELCHANGE}, {106, LBN_KILLFOCUS},
                                     {107, CBN_SETFOCUS}, {107, CBN_DROPDOWN}, {107, CBN_SELCHANGE},
                                     {107, CBN_SELENDOK}, {107, CBN_CLOSEUP}, {105, STN_CLICKED},
                                     {IDOK, BN_CLICKED}});
    // Edits inside the combo box report too; keep what the dialog's own controls said.
    std::vector<std::pair<int, int>> own;
    for (auto n : notifications())
        if (n.first != kComboEditId) own.push_back(n);
    EXPECT_EQ(own, expected);

    char text[64] = {};
    int32_t id = 101, size = sizeof text, copied = 0;
    qv::entry::QX_GETDLGITEMTEXT(&record_, &dialog, &id, text, &size, &copied);
    EXPECT_STREQ(text, "Hell");
    id = 107;
    qv::entry::QX_GETDLGITEMTEXT(&record_, &dialog, &id, text, &size, &copied);
    EXPECT_STREQ(text, "Gamma");
    EXPECT_EQ(IsDlgButtonChecked(dlg, 102), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 103), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 104), 1u);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 106, LB_GETCURSEL, 0, 0), 1);

    // Journal: each input line, the snapshot.
    std::vector<std::string> journal = qvplat::read_ui_journal();
    auto has = [&](const std::string& piece) {
        return std::any_of(journal.begin(), journal.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    };
    EXPECT_TRUE(has("\tinput\tselect 106 \"Beta\""));
    EXPECT_TRUE(has("\tsnapshot\t"));
    // EVENT.LOG: the dialog messages went through the traced entry.
    std::vector<std::string> lines = api_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("IsDialogMessage WM_KEYDOWN") != std::string::npos; }));

    // Pixels: every control left its mark on the snapshot.
    std::string png = (qvplat::home_subdir("snapshots") / "order.png").string();
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << png;
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    // Each pixel is a 32-bit word, and stride is the row length in bytes. The mask drops the top
    // byte, which holds no colour.
    auto pixel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        return v & 0xFFFFFF;
    };
    uint32_t face = pixel(0, 0);
    RECT dr{};
    GetWindowRect(dlg, &dr);
    // Samples the background near the dialog's horizontal middle, 3 pixels above its bottom edge
    // and below the lowest control, which ends at 135 of 140 units. With left 20 and right 320 the
    // column is 20 + 160 - 10 = 170.
    uint32_t dialog_face = pixel(dr.left.get() + dr.right.get() / 2 - dr.left.get() / 2, dr.bottom.get() - 3);
    (void)face;
    // 1 and 2 are IDOK and IDCANCEL. Window rectangles are in screen coordinates and index the
    // image unchanged, so the snapshot has to start at the screen's origin.
    for (int control : {101, 1, 2, 102, 103, 104, 105, 106, 107, 108}) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, control), &r);
        int marked = 0;
        for (int y = r.top.get(); y < r.bottom.get(); ++y)
            for (int x = r.left.get(); x < r.right.get(); ++x)
                if (pixel(x, y) != dialog_face) ++marked;
        EXPECT_GT(marked, 10) << "control " << control;
    }
    cairo_surface_destroy(image);
    if (const char* keep = getenv("QV_KEEP_SNAPSHOT")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace qvtest
