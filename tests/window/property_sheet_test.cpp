// Property sheets and wizards driven by the scripted user: the PSN_
// notifications in the order and with the lParam values pages rely on
// (wizard Next, Next, Finish; modeless Apply and OK; Cancel and the close
// box), pages from plain and extended templates, the pages' answers to
// activation, the pre-create callback's plain template, the sheet messages,
// page handles and pages from module resources, a PNG of a sheet, the
// wrapper's lines and kept failure, and refused records.
#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "qvplat/gdi.h"
#include "qvplat/paint.h"
#include "qvplat/property_sheet.h"
#include "qvplat/resources.h"
#include "qvplat/ui_journal.h"
#include "runtime/common/api_control_block.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "tests/syscall/trace_fixture.h"
#include "tests/window/common_controls_fixture.h"
#include "tests/window/dialog_template.h"

namespace qvtest {
namespace {

using namespace win;

// What the pages and the callback saw: "init 0", "SETACTIVE 1", "APPLY 0 1" ...
struct SheetLog {
    std::vector<std::string> events;
    std::map<HWND, int> page_of;
    std::function<int32_t(int page, UINT code)> answer;  // the DWL_MSGRESULT answer
    bool wizard_buttons = false;                          // pages set Back/Next/Finish as the run time does
    WPARAM fixed_buttons = 0;                             // else these, when not 0
    int pages = 0;
    DWORD precreate_style = 0;
    HWND sheet = 0;
};

SheetLog*& sheet_log() {
    static SheetLog* log = nullptr;
    return log;
}

std::string psn_name(UINT code) {
    static const std::map<UINT, const char*> names = {
        {PSN_SETACTIVE, "SETACTIVE"}, {PSN_KILLACTIVE, "KILLACTIVE"}, {PSN_APPLY, "APPLY"},
        {PSN_RESET, "RESET"},         {PSN_HELP, "HELP"},             {PSN_WIZBACK, "WIZBACK"},
        {PSN_WIZNEXT, "WIZNEXT"},     {PSN_WIZFINISH, "WIZFINISH"},   {PSN_QUERYCANCEL, "QUERYCANCEL"}};
    auto it = names.find(code);
    return it == names.end() ? "other" : it->second;
}

LRESULT page_proc(HWND h, UINT m, WPARAM, LPARAM lp) {
    SheetLog& log = *sheet_log();
    if (m == WM_INITDIALOG) {
        const auto* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lp);
        int page = psp->lParam.get();
        log.page_of[h] = page;
        log.events.push_back("init " + std::to_string(page));
        return 1;
    }
    if (m != WM_NOTIFY) return 0;
    const auto* n = reinterpret_cast<const PSHNOTIFY*>(lp);
    int page = log.page_of[h];
    UINT code = n->hdr.code.get();
    log.sheet = n->hdr.hwndFrom.get();
    std::string event = psn_name(code) + " " + std::to_string(page);
    if (code == PSN_APPLY || code == PSN_RESET) event += " " + std::to_string(n->lParam.get());
    log.events.push_back(event);
    if (code == PSN_SETACTIVE && (log.wizard_buttons || log.fixed_buttons)) {
        WPARAM b = (page > 0 ? PSWIZB_BACK : 0) | (page + 1 < log.pages ? PSWIZB_NEXT : PSWIZB_FINISH);
        PostMessageA(log.sheet, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(log.fixed_buttons ? log.fixed_buttons : b));
    }
    SetWindowLongA(h, DWL_MSGRESULT, log.answer ? log.answer(page, code) : 0);
    return 1;
}

LRESULT sheet_callback(HWND h, UINT m, WPARAM, LPARAM lp) {
    SheetLog& log = *sheet_log();
    if (m == PSCB_PRECREATE) {
        EXPECT_EQ(h, 0u);
        EXPECT_NE(qvplat::arena_span(static_cast<uint32_t>(lp), 26), nullptr);
        auto* style = reinterpret_cast<uint32_t*>(lp);
        log.precreate_style = *style;
        log.events.push_back("precreate");
    } else if (m == PSCB_INITIALIZED) {
        log.events.push_back("initialized");
    }
    return 0;
}

void* low_block(size_t size) { return qvplat::address_pointer(GlobalAlloc(GMEM_ZEROINIT, static_cast<DWORD>(size))); }
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Page k's template: a static and an edit.
DialogTemplate page_template(int k, TemplateForm form = TemplateForm::extended) {
    DialogTemplate t(WS_CHILD | WS_CAPTION, 0, 0, 160, 90, "Page " + std::to_string(k + 1), 2, 8, "MS Sans Serif",
                     form);
    t.item(0x82, WS_VISIBLE, 8, 8, 60, 10, 100, "Name:");
    t.item(0x81, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 70, 8, 80, 12, 101, "");
    return t;
}

// A header in global memory with `n` pages, each from page_template;
// PROPSHEETPAGE.lParam is the page's number. The procedures record into the
// sheet log when there is one.
PROPSHEETHEADERA* make_header(int n, DWORD flags, HWND owner, TemplateForm form) {
    auto* pages = static_cast<PROPSHEETPAGEA*>(low_block(n * sizeof(PROPSHEETPAGEA)));
    bool logged = sheet_log() != nullptr;
    for (int k = 0; k < n; ++k) {
        DialogTemplate t = page_template(k, form);
        void* block = low_block(t.bytes().size());
        std::memcpy(block, t.bytes().data(), t.bytes().size());
        PROPSHEETPAGEA& p = pages[k];
        p.dwSize.set(sizeof p);
        p.dwFlags.set(PSP_DLGINDIRECT | PSP_PREMATURE);
        p.pResource.set(address(block));
        p.pfnDlgProc.set(logged ? qvplat::procedure_token(page_proc) : 0);
        p.lParam.set(k);
    }
    auto* h = static_cast<PROPSHEETHEADERA*>(low_block(sizeof(PROPSHEETHEADERA)));
    auto* caption = static_cast<char*>(low_block(16));
    std::strcpy(caption, "Settings");
    h->dwSize.set(sizeof *h);
    h->dwFlags.set(flags | PSH_PROPSHEETPAGE | (logged ? PSH_USECALLBACK : 0));
    h->hwndParent.set(owner);
    h->pszCaption.set(address(caption));
    h->nPages.set(static_cast<uint32_t>(n));
    h->ppsp.set(address(pages));
    h->pfnCallback.set(logged ? qvplat::procedure_token(sheet_callback) : 0);
    return h;
}

// The header's pages as page handles (PSH_PROPSHEETPAGE off, the handles
// where the records were); the records are spoiled afterwards, since the
// handles hold copies.
std::vector<HPROPSHEETPAGE> to_page_handles(PROPSHEETHEADERA* h) {
    auto* pages = static_cast<PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()));
    auto* handles = static_cast<qv::U32*>(low_block(h->nPages.get() * sizeof(qv::U32)));
    std::vector<HPROPSHEETPAGE> made;
    for (uint32_t k = 0; k < h->nPages.get(); ++k) {
        made.push_back(CreatePropertySheetPageA(&pages[k]));
        handles[k].set(made.back());
    }
    std::memset(pages, 0xCC, h->nPages.get() * sizeof *pages);
    h->ppsp.set(address(handles));
    h->dwFlags.set(h->dwFlags.get() & ~PSH_PROPSHEETPAGE);
    return made;
}

class PropertySheetTest : public CommonControlsTest {
protected:
    void SetUp() override {
        CommonControlsTest::SetUp();
        sheet_log() = &log_;
    }
    void TearDown() override {
        sheet_log() = nullptr;
        CommonControlsTest::TearDown();
    }

    PROPSHEETHEADERA* header(int n, DWORD flags, TemplateForm form = TemplateForm::extended) {
        log_.pages = n;
        return make_header(n, flags, top_, form);
    }
    std::vector<std::string> events_from(size_t k) const {
        return {log_.events.begin() + static_cast<std::ptrdiff_t>(std::min(k, log_.events.size())), log_.events.end()};
    }
    static bool enabled(HWND sheet, int id) { return IsWindowEnabled(GetDlgItem(sheet, id)) != 0; }

    SheetLog log_;
};

TEST_F(PropertySheetTest, AWizardDrivenNextNextFinishGivesThePsnSequence) {
    // The pages as records and as page handles, which the sheet destroys with itself.
    for (bool handles : {false, true}) {
        log_ = SheetLog{};
        log_.wizard_buttons = true;
        PROPSHEETHEADERA* h = header(3, PSH_WIZARD);
        std::vector<HPROPSHEETPAGE> made = handles ? to_page_handles(h) : std::vector<HPROPSHEETPAGE>{};
        script("sheet next\nsheet next\nsheet finish\n");
        EXPECT_EQ(PropertySheetA(h), 1) << handles;
        std::vector<std::string> want = {"precreate", "init 0",     "init 1",       "init 2",    "SETACTIVE 0",
                                         "initialized", "WIZNEXT 0", "KILLACTIVE 0", "SETACTIVE 1", "WIZNEXT 1",
                                         "KILLACTIVE 1", "SETACTIVE 2", "WIZFINISH 2"};
        EXPECT_EQ(log_.events, want) << handles;
        // The callback got the sheet's plain template: its style first.
        EXPECT_TRUE(log_.precreate_style & WS_POPUP);
        EXPECT_TRUE(log_.precreate_style & WS_CAPTION);
        EXPECT_FALSE(IsWindow(log_.sheet));
        EXPECT_TRUE(exhausted_.empty());
        for (HPROPSHEETPAGE page : made) {
            EXPECT_FALSE(DestroyPropertySheetPage(page));
            EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        }
    }
}

TEST_F(PropertySheetTest, PagesFromPlainTemplatesAreChildDialogsWithTheirControlsAndFont) {
    PROPSHEETHEADERA* h = header(2, PSH_MODELESS, TemplateForm::plain);
    HWND sheet = static_cast<HWND>(PropertySheetA(h));
    ASSERT_TRUE(IsWindow(sheet));
    EXPECT_EQ(log_.events, (std::vector<std::string>{"precreate", "init 0", "init 1", "SETACTIVE 0", "initialized"}));
    ASSERT_EQ(log_.page_of.size(), 2u);
    for (const auto& [page, k] : log_.page_of) {
        EXPECT_EQ(GetParent(page), sheet) << k;
        auto style = static_cast<DWORD>(GetWindowLongA(page, GWL_STYLE));
        EXPECT_TRUE(style & WS_CHILD) << k;
        EXPECT_FALSE(style & WS_CAPTION) << k;  // the frame styles go, as for extended pages
        char text[32];
        GetDlgItemTextA(page, 100, text, sizeof text);
        EXPECT_STREQ(text, "Name:") << k;
        HWND edit = GetDlgItem(page, 101);
        ASSERT_NE(edit, 0u) << k;
        RECT want{};
        want.left.set(70);
        want.top.set(8);
        want.right.set(150);
        want.bottom.set(20);
        MapDialogRect(page, &want);
        RECT got{};
        GetWindowRect(edit, &got);
        POINT corner{};
        corner.x.set(got.left.get());
        corner.y.set(got.top.get());
        ScreenToClient(page, &corner);
        EXPECT_EQ(corner.x.get(), want.left.get()) << k;
        EXPECT_EQ(corner.y.get(), want.top.get()) << k;
        EXPECT_EQ(got.right.get() - got.left.get(), want.right.get() - want.left.get()) << k;
        // The template's 8-point font on the page and its controls.
        auto font = static_cast<HFONT>(SendMessageA(page, WM_GETFONT, 0, 0));
        ASSERT_NE(font, 0u) << k;
        EXPECT_EQ(static_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), font) << k;
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfHeight.get(), -11) << k;
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif") << k;
    }
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, PageHandlesHoldCopiesAndAreRefusedWhenBad) {
    PROPSHEETHEADERA* h = header(2, PSH_MODELESS);
    auto* pages = static_cast<PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()));
    HPROPSHEETPAGE unused = CreatePropertySheetPageA(&pages[0]);
    ASSERT_NE(unused, 0u);
    EXPECT_TRUE(DestroyPropertySheetPage(unused));  // never given to a sheet: the caller's to destroy
    EXPECT_FALSE(DestroyPropertySheetPage(unused));
    PROPSHEETPAGEA short_record = pages[0];
    short_record.dwSize.set(sizeof short_record - 1);
    const PROPSHEETPAGEA* bad_records[] = {nullptr, &short_record};
    for (const PROPSHEETPAGEA* bad : bad_records) {
        SetLastError(0);
        EXPECT_EQ(CreatePropertySheetPageA(bad), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // A modeless sheet of handles: each page's WM_INITDIALOG gets the handle's copy.
    std::vector<HPROPSHEETPAGE> made = to_page_handles(h);
    HWND sheet = static_cast<HWND>(PropertySheetA(h));
    ASSERT_TRUE(IsWindow(sheet));
    EXPECT_EQ(log_.events, (std::vector<std::string>{"precreate", "init 0", "init 1", "SETACTIVE 0", "initialized"}));
    // A handle that is no page refuses the sheet; the caller keeps its handles then.
    auto* handles = static_cast<qv::U32*>(qvplat::address_pointer(h->ppsp.get()));
    handles[1].set(0x7654320);
    SetLastError(0);
    EXPECT_EQ(PropertySheetA(h), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    DestroyWindow(sheet);
    for (HPROPSHEETPAGE page : made) EXPECT_FALSE(DestroyPropertySheetPage(page));
}

TEST_F(PropertySheetTest, PagesComeFromModuleResourcesByIdentifierOrName) {
    // The test program's own resources of type "DIALOG": "#7", "SECOND" (a plain template), "#9".
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::filesystem::path folder = program + ".res/DIALOG";
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            std::filesystem::remove(folder.parent_path(), ec);  // only when nothing else is there
        }
    } cleanup{folder};
    const char* names[] = {"#7", "SECOND", "#9"};
    HANDLE update = BeginUpdateResourceA(program.c_str(), 0);
    ASSERT_NE(update, 0u);
    for (int k = 0; k < 3; ++k) {
        DialogTemplate t = page_template(k, k == 1 ? TemplateForm::plain : TemplateForm::extended);
        UpdateResourceA(update, "DIALOG", names[k], 0, t.bytes().data(), static_cast<DWORD>(t.bytes().size()));
    }
    ASSERT_TRUE(EndUpdateResourceA(update, 0));
    auto named = [](PROPSHEETHEADERA* h, int k, const char* name) {
        auto* text = static_cast<char*>(low_block(16));
        std::strcpy(text, name);
        auto* pages = static_cast<PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()));
        pages[k].dwFlags.set(pages[k].dwFlags.get() & ~PSP_DLGINDIRECT);
        pages[k].pResource.set(address(text));
    };
    auto numbered = [](PROPSHEETHEADERA* h, int k, uint32_t id) {
        auto* pages = static_cast<PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()));
        pages[k].dwFlags.set(pages[k].dwFlags.get() & ~PSP_DLGINDIRECT);
        pages[k].pResource.set(id);
    };
    // Next on the first page answered with the third page's identifier jumps there.
    PROPSHEETHEADERA* h = header(3, PSH_WIZARD);
    numbered(h, 0, 7);
    named(h, 1, "second");
    numbered(h, 2, 9);
    log_.wizard_buttons = true;
    log_.answer = [](int page, UINT code) { return page == 0 && code == PSN_WIZNEXT ? 9 : 0; };
    script("sheet next\nsheet finish\n");
    EXPECT_EQ(PropertySheetA(h), 1);
    std::vector<std::string> want = {"precreate",    "init 0",      "init 1",     "init 2",
                                     "SETACTIVE 0",  "initialized", "WIZNEXT 0",  "KILLACTIVE 0",
                                     "SETACTIVE 2",  "WIZFINISH 2"};
    EXPECT_EQ(log_.events, want);
    // A name the module lacks, and a page of no module.
    h = header(2, PSH_MODELESS);
    named(h, 1, "missing");
    SetLastError(0);
    EXPECT_EQ(PropertySheetA(h), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    h = header(2, PSH_MODELESS);
    numbered(h, 1, 7);
    static_cast<PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()))[1].hInstance.set(0x7FFFFFF0);
    EXPECT_EQ(PropertySheetA(h), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(PropertySheetTest, PagesAnswerTheirActivationToBePassedOverOrToNameAnother) {
    // A wizard whose page 1 refuses to be shown (-1): Next from page 0 goes on
    // to page 2, Back from page 2 back to page 0, which names page 3 by its
    // template address this time.
    PROPSHEETHEADERA* h = header(4, PSH_WIZARD | PSH_WIZARDHASFINISH);
    uint32_t last = static_cast<const PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()))[3].pResource.get();
    log_.fixed_buttons = PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH;
    int first_shown = 0;
    log_.answer = [&](int page, UINT code) -> int32_t {
        if (code != PSN_SETACTIVE) return 0;
        if (page == 1) return -1;
        return page == 0 && ++first_shown == 2 ? static_cast<int32_t>(last) : 0;
    };
    script("sheet next\nsheet back\nsheet back\nsheet cancel\n");
    EXPECT_EQ(PropertySheetA(h), 0);
    std::vector<std::string> want = {"SETACTIVE 0", "initialized", "WIZNEXT 0",   "KILLACTIVE 0", "SETACTIVE 1",
                                     "SETACTIVE 2", "WIZBACK 2",   "KILLACTIVE 2", "SETACTIVE 1",  "SETACTIVE 0",
                                     "SETACTIVE 3", "WIZBACK 3",   "KILLACTIVE 3", "SETACTIVE 2",  "QUERYCANCEL 2",
                                     "RESET 0 0",   "RESET 1 0",   "RESET 2 0",    "RESET 3 0"};
    EXPECT_EQ(events_from(5), want);

    // A sheet whose later pages all refuse: a tab click or PSM_SETCURSEL runs
    // off the end and the sheet stays on its page and tab.
    log_ = SheetLog{};
    log_.answer = [](int page, UINT code) { return code == PSN_SETACTIVE && page > 0 ? -1 : 0; };
    HWND sheet = static_cast<HWND>(PropertySheetA(header(3, PSH_MODELESS)));
    ASSERT_TRUE(IsWindow(sheet));
    HWND first = static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    size_t start = log_.events.size();
    EXPECT_EQ(SendMessageA(sheet, PSM_SETCURSEL, 1, 0), 0);
    script("tab 2\n");
    run_loop();
    EXPECT_EQ(events_from(start), (std::vector<std::string>{"KILLACTIVE 0", "SETACTIVE 1", "SETACTIVE 2",
                                                            "KILLACTIVE 0", "SETACTIVE 2"}));
    EXPECT_EQ(static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)), first);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(SendMessageA(static_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0)), TCM_GETCURSEL, 0, 0), 0);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, WizardAnswersStayOrJumpAndFinishCanBeRefused) {
    // Next on page 0 refused once (-1), then a jump to page 2 by its template
    // address; Back on page 2 goes to page 1; Finish refused, then Cancel.
    PROPSHEETHEADERA* h = header(3, PSH_WIZARD | PSH_WIZARDHASFINISH);
    const auto* pages = static_cast<const PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()));
    log_.fixed_buttons = PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH;
    int nexts = 0;
    uint32_t third = pages[2].pResource.get();
    log_.answer = [&](int, UINT code) -> int32_t {
        if (code == PSN_WIZNEXT) return ++nexts == 1 ? -1 : static_cast<int32_t>(third);
        return code == PSN_WIZFINISH ? 1 : 0;
    };
    script("sheet next\nsheet next\nsheet back\nsheet finish\nsheet cancel\n");
    EXPECT_EQ(PropertySheetA(h), 0);
    std::vector<std::string> want = {"WIZNEXT 0",    "WIZNEXT 0", "KILLACTIVE 0", "SETACTIVE 2", "WIZBACK 2",
                                     "KILLACTIVE 2", "SETACTIVE 1", "WIZFINISH 1", "QUERYCANCEL 1", "RESET 0 0",
                                     "RESET 1 0",    "RESET 2 0"};
    EXPECT_EQ(events_from(6), want);
}

TEST_F(PropertySheetTest, AModelessSheetAppliesAndStaysUntilItsOwnerDestroysIt) {
    PROPSHEETHEADERA* h = header(2, PSH_MODELESS);
    intptr_t result = PropertySheetA(h);
    HWND sheet = static_cast<HWND>(result);
    ASSERT_TRUE(IsWindow(sheet));
    EXPECT_EQ(log_.events, (std::vector<std::string>{"precreate", "init 0", "init 1", "SETACTIVE 0", "initialized"}));
    HWND tab = static_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    HWND first = static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    EXPECT_EQ(log_.page_of[first], 0);
    EXPECT_FALSE(enabled(sheet, IDC_SHEET_APPLY));
    SendMessageA(sheet, PSM_CHANGED, first, 0);
    EXPECT_TRUE(enabled(sheet, IDC_SHEET_APPLY));

    script("tab 1\nsheet apply\nsheet ok\n");
    run_loop();
    std::vector<std::string> want = {"KILLACTIVE 0", "SETACTIVE 1", "KILLACTIVE 1", "APPLY 0 0", "APPLY 1 0",
                                     "KILLACTIVE 1", "APPLY 0 1",   "APPLY 1 1"};
    EXPECT_EQ(events_from(5), want);
    EXPECT_FALSE(enabled(sheet, IDC_SHEET_APPLY));
    // Closed: no current page, so the owner knows to destroy it.
    EXPECT_TRUE(IsWindow(sheet));
    EXPECT_EQ(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
    EXPECT_TRUE(DestroyWindow(sheet));
}

// A click on a tab turns the page and leaves the focus on the tab control,
// so that Right turns to the next page rather than moving a field's caret.
TEST_F(PropertySheetTest, AClickOnATabLeavesTheFocusOnTheTabsForTheArrows) {
    HWND sheet = static_cast<HWND>(PropertySheetA(header(3, PSH_MODELESS)));
    ASSERT_TRUE(IsWindow(sheet));
    HWND tab = static_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    script("tab 1\nkey Right\n");
    run_loop();
    HWND page = static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    EXPECT_EQ(log_.page_of[page], 2);
    EXPECT_EQ(GetFocus(), tab);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, SheetMessagesTurnPagesPressButtonsAndRouteKeys) {
    HWND sheet = static_cast<HWND>(PropertySheetA(header(3, PSH_MODELESS | PSH_HASHELP)));
    ASSERT_TRUE(IsWindow(sheet));
    size_t start = log_.events.size();
    // A page that refuses to be left keeps the sheet where it is.
    log_.answer = [](int page, UINT code) { return code == PSN_KILLACTIVE && page == 0 ? 1 : 0; };
    EXPECT_EQ(SendMessageA(sheet, PSM_SETCURSEL, 2, 0), 0);
    log_.answer = nullptr;
    EXPECT_EQ(SendMessageA(sheet, PSM_SETCURSEL, 2, 0), 1);
    HWND third = static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    EXPECT_EQ(log_.page_of[third], 2);
    EXPECT_TRUE(IsWindowVisible(third));
    EXPECT_EQ(SendMessageA(static_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0)), TCM_GETCURSEL, 0, 0), 2);
    // Help is enabled only for pages that have help; pressing a disabled button does nothing.
    EXPECT_FALSE(enabled(sheet, IDHELP));
    EXPECT_EQ(SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0), 0);
    // Esc in a page's edit is the sheet's Cancel.
    MSG msg{};
    msg.hwnd.set(GetDlgItem(third, 101));
    msg.message.set(WM_KEYDOWN);
    msg.wParam.set(VK_ESCAPE);
    EXPECT_EQ(SendMessageA(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg)), 1);
    std::vector<std::string> want = {"KILLACTIVE 0", "KILLACTIVE 0", "SETACTIVE 2", "QUERYCANCEL 2",
                                     "RESET 0 0",    "RESET 1 0",    "RESET 2 0"};
    EXPECT_EQ(events_from(start), want);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, CancelAndTheCloseBoxResetEveryPage) {
    struct Case {
        const char* step;
        const char* reset_lparam;
    };
    for (const Case& c : {Case{"sheet cancel", "0"}, Case{"syscommand close", "1"}}) {
        log_.events.clear();
        script(std::string(c.step) + "\n");
        EXPECT_EQ(PropertySheetA(header(2, 0)), 0) << c.step;
        std::vector<std::string> want = {"QUERYCANCEL 0", std::string("RESET 0 ") + c.reset_lparam,
                                         std::string("RESET 1 ") + c.reset_lparam};
        EXPECT_EQ(events_from(5), want) << c.step;
    }
}

TEST_F(PropertySheetTest, APngOfASheetShowsTabsPagesAndButtons) {
    HWND sheet = static_cast<HWND>(PropertySheetA(header(2, PSH_MODELESS)));
    ASSERT_TRUE(IsWindow(sheet));
    std::string png = (home_.path() / "sheet.png").string();
    ASSERT_TRUE(qvplat::save_window_png(sheet, png));
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    RECT tab_rect{}, edit{}, ok{};
    HWND tab = static_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    HWND page = static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    auto in_sheet = [&](HWND h, RECT& r) {
        GetWindowRect(h, &r);
        RECT frame{};
        GetWindowRect(sheet, &frame);
        r.left.set(r.left.get() - frame.left.get());
        r.right.set(r.right.get() - frame.left.get());
        r.top.set(r.top.get() - frame.top.get());
        r.bottom.set(r.bottom.get() - frame.top.get());
    };
    // The sheet's controls wear the sheet's font.
    auto font = static_cast<HFONT>(SendMessageA(sheet, WM_GETFONT, 0, 0));
    EXPECT_NE(font, 0u);
    for (HWND h : {tab, GetDlgItem(sheet, IDOK)}) EXPECT_EQ(static_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)), font);
    in_sheet(tab, tab_rect);
    in_sheet(GetDlgItem(page, 101), edit);
    in_sheet(GetDlgItem(sheet, IDOK), ok);
    ASSERT_LE(ok.bottom.get(), height);
    ASSERT_LE(tab_rect.right.get(), width);
    // Pages narrower than the row of buttons: the tab control still spans
    // the sheet with equal margins, and the page fills its display area.
    RECT page_rect{};
    in_sheet(page, page_rect);
    EXPECT_EQ(tab_rect.left.get(), width - tab_rect.right.get());
    EXPECT_LT(page_rect.right.get(), tab_rect.right.get());
    // Tab texts in the row of tabs, the edit's white inside the page, a
    // button's text, and the raised frame's white highlight under the tabs.
    const qvplat::paint::Color black = qvplat::paint::rgb(0, 0, 0), white = qvplat::paint::rgb(255, 255, 255);
    int row = tab_rect.top.get() + 20;
    EXPECT_GT(count_png(s, tab_rect.left.get(), tab_rect.top.get(), tab_rect.right.get(), row, black), 20);
    EXPECT_GT(count_png(s, edit.left.get() + 2, edit.top.get() + 2, edit.right.get() - 2, edit.bottom.get() - 2, white),
              50);
    EXPECT_GT(count_png(s, ok.left.get(), ok.top.get(), ok.right.get(), ok.bottom.get(), black), 10);
    EXPECT_GT(count_png(s, tab_rect.left.get(), row, tab_rect.right.get(), row + 8, white), 20);
    cairo_surface_destroy(s);
    DestroyWindow(sheet);
}

TEST_F(PropertySheetTest, BadRecordsAreRefusedWithMinusOne) {
    struct Case {
        const char* what;
        std::function<void(PROPSHEETHEADERA&, PROPSHEETPAGEA*)> spoil;
        DWORD error;
    };
    PROPSHEETPAGEA on_stack[1]{};
    const std::vector<Case> cases = {
        {"short header", [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.dwSize.set(39); }, ERROR_INVALID_PARAMETER},
        {"records read as page handles",
         [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.dwFlags.set(h.dwFlags.get() & ~PSH_PROPSHEETPAGE); },
         ERROR_INVALID_PARAMETER},
        {"no pages", [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.nPages.set(0); }, ERROR_INVALID_PARAMETER},
        {"pages outside global memory",
         [&](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.ppsp.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(on_stack))); },
         ERROR_INVALID_PARAMETER},
        {"more pages than the block holds", [](PROPSHEETHEADERA& h, PROPSHEETPAGEA*) { h.nPages.set(3); },
         ERROR_INVALID_PARAMETER},
        {"template outside global memory", [](PROPSHEETHEADERA&, PROPSHEETPAGEA* p) { p[1].pResource.set(0x10); },
         ERROR_INVALID_PARAMETER},
        {"a resource template named by a text outside global memory",
         [&](PROPSHEETHEADERA&, PROPSHEETPAGEA* p) {
             p[0].dwFlags.set(PSP_USETITLE);
             p[0].pResource.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(on_stack)));
         },
         ERROR_INVALID_PARAMETER},
        // An odd value, which no handle is: a token of the run's own may take
        // any multiple of 4, depending on what the tests before made.
        {"a procedure that is no token", [](PROPSHEETHEADERA&, PROPSHEETPAGEA* p) { p[0].pfnDlgProc.set(0x1235); },
         ERROR_INVALID_PARAMETER},
        {"a page template with more items than a dialog holds",
         [](PROPSHEETHEADERA&, PROPSHEETPAGEA* p) {
             auto* t = static_cast<unsigned char*>(qvplat::address_pointer(p[1].pResource.get()));
             t[17] = 1;  // item count 258
         },
         ERROR_INVALID_DATA},
    };
    EXPECT_EQ(PropertySheetA(nullptr), -1);
    for (const Case& c : cases) {
        PROPSHEETHEADERA* h = header(2, PSH_MODELESS);
        auto* pages = static_cast<PROPSHEETPAGEA*>(qvplat::address_pointer(h->ppsp.get()));
        c.spoil(*h, pages);
        SetLastError(0);
        EXPECT_EQ(PropertySheetA(h), -1) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // Nothing is left behind by a failed sheet.
    for (HWND w : {GetActiveWindow()}) EXPECT_TRUE(w == 0 || w == top_);
}

// ---- the wrapper entry --------------------------------------------------------

class PropertySheetWrapperTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        setenv("QV_HEADLESS", "1", 1);
        qvplat::reset_window_system_for_testing();
        qvplat::set_input_exhausted_handler([](const std::string&) {});
    }
    void TearDown() override {
        qvplat::reset_window_system_for_testing();
        WrapperTest::TearDown();
    }
};

TEST_F(PropertySheetWrapperTest, MinusOneIsKeptAtEveryLevelAndASheetIsTraced) {
    qv::TraceControlRecord record = caller_record("QV_PS", '5');
    PROPSHEETHEADERA bad{};
    bad.dwSize.set(40);
    int32_t result = 0;
    qv::entry::QX_PROPERTYSHEET(&record, &bad, &result);
    EXPECT_EQ(result, -1);
    qv::ApiControlBlock cb{};
    qv::entry::QK_GET_RC_INFO(&cb);
    EXPECT_EQ(cb.status.get(), static_cast<int32_t>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(api_lines().empty());  // the layer gate is closed

    api_level("2F");
    qv::trace::reset_for_testing();
    qv::wrap::reset_thread_state_for_testing();
    qv::entry::QX_PROPERTYSHEET(&record, make_header(2, PSH_MODELESS, 0, TemplateForm::extended), &result);
    ASSERT_TRUE(IsWindow(static_cast<HWND>(result)));
    std::vector<std::string> lines = api_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("PropertySheet             (hWndPS)"), std::string::npos) << lines.back();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(result));
    EXPECT_NE(lines.back().find(hex), std::string::npos) << lines.back();
    DestroyWindow(static_cast<HWND>(result));
}

}  // namespace
}  // namespace qvtest
