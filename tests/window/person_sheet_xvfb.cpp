// A person at the real display goes through a property sheet and a wizard
// by keyboard alone: Tab leaves the page for the sheet's buttons and comes
// back by way of the tab control, the arrows on the tab control and
// Ctrl+Tab / Ctrl+Shift+Tab / Ctrl+Page Down turn pages (the pages hear
// PSN_KILLACTIVE, then the new one PSN_SETACTIVE), the sheet's mnemonics
// (Alt+N, Alt+B, Alt+A) are found while a page's field has the focus. The
// screen at the first wait is kept as xvfb-<case>.png. Run by ctest through
// xvfb-run (QV_TEST_XVFB=1); skipped anywhere else.
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/window.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"
#include "tests/window/dialog_template.h"
#include "tests/window/person_display.h"

namespace {

using namespace win;
using namespace qvtest;

// The pages as they were made, what they heard ((page, PSN_ code)) and what
// each held when the sheet applied or the wizard finished ("label" + text).
std::vector<HWND> g_pages;
std::vector<std::pair<int, UINT>> g_heard;
std::vector<std::string> g_applied;
bool g_wizard = false;

int page_index(HWND h) {
    for (size_t k = 0; k < g_pages.size(); ++k)
        if (g_pages[k] == h) return static_cast<int>(k);
    return -1;
}

std::string held_by(HWND page) {
    char label[32] = {}, text[64] = {};
    GetDlgItemTextA(page, 100, label, sizeof label);
    GetDlgItemTextA(page, 101, text, sizeof text);
    return std::string(label) + text;
}

LRESULT page_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        g_pages.push_back(h);
        return 1;
    }
    if (m == WM_COMMAND && wp >> 16 == EN_CHANGE) SendMessageA(GetParent(h), PSM_CHANGED, h, 0);
    if (m != WM_NOTIFY) return 0;
    const UINT code = reinterpret_cast<const PSHNOTIFY*>(lp)->hdr.code.get();
    g_heard.emplace_back(page_index(h), code);
    if (code == PSN_SETACTIVE && g_wizard)
        SendMessageA(GetParent(h), PSM_SETWIZBUTTONS, 0,
                     page_index(h) == 0 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_FINISH);
    if (code == PSN_APPLY) g_applied.push_back(held_by(h));
    if (code == PSN_WIZFINISH)
        for (HWND page : g_pages) g_applied.push_back(held_by(page));
    SetWindowLongA(h, DWL_MSGRESULT, 0);
    return 1;
}

// A page titled `title` with a labelled field.
PROPSHEETPAGEA page_record(const std::string& title, const std::string& label) {
    qvtest::DialogTemplate t(WS_CHILD | WS_CAPTION, 0, 0, 160, 90, title, 2, 8, "MS Sans Serif",
                             qvtest::TemplateForm::extended);
    t.item(0x82, WS_VISIBLE, 8, 8, 40, 10, 100, label);
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 50, 8, 100, 12, 101, "");
    void* block = low_block(t.bytes().size());
    std::memcpy(block, t.bytes().data(), t.bytes().size());
    PROPSHEETPAGEA page{};
    page.dwSize.set(sizeof page);
    page.dwFlags.set(PSP_DLGINDIRECT);
    page.pResource.set(address(block));
    page.pfnDlgProc.set(qvplat::procedure_token(page_proc));
    return page;
}

// Runs the sheet "Customer" (pages Owner "&Name:" and Address "&City:"),
// or the wizard of the same pages, while the person takes `steps`.
intptr_t run_sheet(const char* name, const std::vector<std::string>& steps, bool wizard) {
    qvtest::DisplayHome home(name);
    g_pages.clear();
    g_heard.clear();
    g_applied.clear();
    g_wizard = wizard;
    auto* pages = static_cast<PROPSHEETPAGEA*>(low_block(2 * sizeof(PROPSHEETPAGEA)));
    // The wizard's labels leave N and B to its buttons.
    pages[0] = page_record("Owner", wizard ? "&Surname:" : "&Name:");
    pages[1] = page_record("Address", wizard ? "&Town:" : "&City:");
    auto* header = static_cast<PROPSHEETHEADERA*>(low_block(sizeof(PROPSHEETHEADERA)));
    header->dwSize.set(sizeof *header);
    header->dwFlags.set(PSH_PROPSHEETPAGE | (wizard ? PSH_WIZARD : 0));
    header->pszCaption.set(address(low_text("Customer")));
    header->nPages.set(2);
    header->ppsp.set(address(pages));
    auto xdotool = qvtest::person(steps, home);
    intptr_t result = PropertySheetA(header);
    EXPECT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(xdotool.get().exit_code, 0);
    home.keep();
    return result;
}

std::vector<std::string> keys(std::initializer_list<const char*> names) {
    std::vector<std::string> steps{"key", "--delay", "40"};
    steps.insert(steps.end(), names.begin(), names.end());
    return steps;
}

// Whether page `to` was activated after page `from` heard PSN_KILLACTIVE.
bool turned(int from, int to) {
    for (size_t k = 0; k + 1 < g_heard.size(); ++k)
        if (g_heard[k] == std::make_pair(from, PSN_KILLACTIVE) && g_heard[k + 1] == std::make_pair(to, PSN_SETACTIVE))
            return true;
    return false;
}

TEST(PersonSheets, TabLeavesThePageForTheButtonsAndComesBack) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        intptr_t result;
        std::vector<std::string> applied;
        std::vector<std::pair<int, int>> turns;  // pages turned from, to
    };
    const Case cases[] = {
        // From the name field Tab goes to OK, then Cancel: Enter presses Cancel.
        {"sheet-tab-cancel", keys({"J", "o", "Tab", "Tab", "Return"}), 0, {}, {}},
        // Round the sheet: OK, Cancel, Apply (enabled by the typing), the tab
        // control, the name field again (its text selected), typed on at the
        // end; Alt+A applies, Esc closes.
        {"sheet-tab-round", keys({"J", "o", "Tab", "Tab", "Tab", "Tab", "Tab", "End", "e", "alt+a", "Escape"}), 0,
         {"&Name:Joe", "&City:"},
         {}},
        // Shift+Tab goes back to the tab control, Right turns to Address
        // (the tab keeps the focus), Tab goes into its field; Enter is OK.
        {"sheet-tab-control-arrows", keys({"shift+Tab", "Right", "Tab", "B", "e", "r", "n", "Return"}), 1,
         {"&Name:", "&City:Bern"},
         {{0, 1}}},
        // Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+Page Down turn the pages, each
        // shown with its field focused.
        {"sheet-ctrl-tab", keys({"ctrl+Tab", "R", "o", "m", "e", "ctrl+shift+Tab", "A", "n", "n", "ctrl+Next", "Return"}),
         1,
         {"&Name:Ann", "&City:Rome"},
         {{0, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run_sheet(c.name, c.steps, false), c.result);
        EXPECT_EQ(g_applied, c.applied);
        for (const auto& [from, to] : c.turns) EXPECT_TRUE(turned(from, to)) << from << " to " << to;
    }
}

TEST(PersonSheets, AWizardTakesItsMnemonicsAndTabReachesItsButtons) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    // Alt+N and Alt+B from the page's field step through the wizard; on the
    // last page Tab goes to Back, then Finish, and Enter presses it.
    EXPECT_EQ(run_sheet("wizard-keys",
                        keys({"A", "n", "n", "alt+n", "R", "o", "m", "e", "alt+b", "alt+n", "Tab", "Tab", "Return"}),
                        true),
              1);
    EXPECT_EQ(g_applied, (std::vector<std::string>{"&Surname:Ann", "&Town:Rome"}));
    EXPECT_TRUE(turned(0, 1));
    EXPECT_TRUE(turned(1, 0));
    ASSERT_FALSE(g_heard.empty());
    EXPECT_EQ(g_heard.back(), std::make_pair(1, PSN_WIZFINISH));
}

// The wizard example (examples/wizard) at the display, answered by keys
// alone: Alt+N twice and Enter finish the wizard; in the sheet that follows
// the name typed on the first page, Ctrl+Tab to the next page and Enter (OK)
// give the event and the value; Esc cancels the second sheet; Alt+F4 closes
// the third. The program prints each event. Run on a virtual X server of its
// own, so that the program's display window is the only one.
TEST(PersonWizardExample, ByKeysAlone) {
    if (!qvtest::under_xvfb()) GTEST_SKIP() << "runs under xvfb-run only";
    qvtest::TempDir work;
    qvtest::DisplayHome home("wizard-up");
    const std::filesystem::path example = std::filesystem::path(QV_SOURCE_DIR) / "examples" / "wizard";
    ASSERT_EQ(qvtest::run({(qvtest::binary_dir() / "manager_example_panels").string(), work.path().string(), "wizard"},
                          {}, work.path())
                  .exit_code,
              0);
    const std::filesystem::path program =
        qvtest::build_cobol(work.path(), "wizard", qvtest::read_file(example / "wizard.cob"));
    ASSERT_FALSE(program.empty());
    auto xdotool = qvtest::person(
        keys({"alt+n", "alt+n", "Return", "H", "i", "ctrl+Tab", "Return", "Escape", "alt+F4"}), home);
    const qvtest::RunResult r = qvtest::run({"/usr/bin/timeout", qvtest::program_bound(), program.string()},
                                            {{"QV_HOME", home.dir.path().string()}, {"QV_HEADLESS", "\x01"},
                                             {"QV_SCREEN", "\x01"}, {"QV", "\x01"}, {"QV_20P00", "\x01"}},
                                            work.path());
    // xdotool's last key closes the display window under it, which it may
    // report as a failure: the program's events tell what each key did.
    ASSERT_EQ(xdotool.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    home.keep();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::vector<std::string> wizard = qvtest::lines_starting(r.out, "WIZARD ");
    ASSERT_EQ(wizard.size(), 1u) << r.out;
    EXPECT_NE(wizard[0].find(" 8020 "), std::string::npos) << wizard[0];
    const std::vector<std::string> sheets = qvtest::lines_starting(r.out, "SHEET ");
    ASSERT_EQ(sheets.size(), 3u) << r.out;
    EXPECT_NE(sheets[0].find(" 8020 VALUE Hi "), std::string::npos) << sheets[0];
    EXPECT_NE(sheets[1].find(" 8021 "), std::string::npos) << sheets[1];
    EXPECT_NE(sheets[2].find(" 8003 "), std::string::npos) << sheets[2];
}

}  // namespace
