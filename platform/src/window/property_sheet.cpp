// PropertySheetA: a property sheet or wizard as a dialog window that holds
// a tab control (sheets only), one child dialog per page from the page's
// template (in memory or a module resource), and its buttons; page handles
// (CreatePropertySheetPageA). The sheet's logic is its dialog
// procedure, so that a window procedure put over it which hands everything
// to DefDlgProc keeps it working. Pages hear of activation and buttons
// through WM_NOTIFY with a PSHNOTIFY in global memory and answer through
// DWL_MSGRESULT.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "control_support.h"
#include "notification.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/property_sheet.h"
#include "qvplat/resources.h"
#include "qvplat/ui_journal.h"

namespace qvplat::wnd {
namespace {

constexpr size_t kMaxPages = 255;
constexpr size_t kMaxTemplate = 0x10000;
constexpr size_t kMaxText = 1024;
constexpr size_t kMaxPageRecord = 4096;
constexpr int32_t kMargin = 7, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;
constexpr int kLineId = 0x3026;  // a wizard's etched line above the buttons
constexpr DWORD DS_3DLOOK = 0x4, WS_EX_CONTROLPARENT = 0x10000, WS_EX_DLGMODALFRAME = 0x1;

// ---- what the caller's records say ---------------------------------------------

struct PageSpec {
    uint32_t address = 0;  // the caller's PROPSHEETPAGE
    DWORD flags = 0;
    HINSTANCE instance = 0;
    uint32_t resource = 0;
    std::vector<unsigned char> dialog;  // the page's template, made a child dialog
    std::string title;
    bool has_title = false;
    WNDPROC procedure = 0;
};

// A page handle: a copy of the caller's PROPSHEETPAGE in global memory, so
// that the page's WM_INITDIALOG gets a 32-bit address of it.
struct PageHandle final : HandleObject {
    explicit PageHandle(uint32_t size) : record(size) {}
    const char* kind() const override { return "property sheet page"; }
    LowRecord record;
};

struct SheetSpec {
    DWORD flags = 0;
    HWND owner = 0;
    HINSTANCE instance = 0;
    std::string caption;
    uint32_t start = 0;
    WNDPROC callback = 0;
    std::vector<PageSpec> pages;
    std::vector<HPROPSHEETPAGE> handles;  // the page handles the sheet takes over
    bool failed = false;  // set while building when a page cannot be made
    DWORD error = 0;

    bool wizard() const { return flags & (PSH_WIZARD | PSH_WIZARD97_OLD | PSH_WIZARD_LITE); }
};

// Text at a caller's 32-bit address, which must lie in global memory.
bool caller_text(uint32_t address, std::string& out) {
    size_t room = arena_room(address);
    if (!room) return false;
    const char* p = static_cast<const char*>(address_pointer(address));
    out.assign(p, strnlen(p, std::min(room, kMaxText)));
    return true;
}

bool is_extended_template(const std::vector<unsigned char>& t) {
    return t.size() >= 26 && t[0] == 1 && t[1] == 0 && t[2] == 0xFF && t[3] == 0xFF;
}

uint32_t read32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void write32(unsigned char* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// The bytes of a page's template: at its address (PSP_DLGINDIRECT) or the
// module resource of type "DIALOG" its template field names. False with the
// error when there is none.
bool page_template_bytes(PageSpec& page, DWORD& error) {
    error = ERROR_INVALID_PARAMETER;
    if (page.flags & PSP_DLGINDIRECT) {
        size_t room = std::min(arena_room(page.resource), kMaxTemplate);
        if (!room) return false;
        const auto* p = static_cast<const unsigned char*>(address_pointer(page.resource));
        page.dialog.assign(p, p + room);
        return true;
    }
    std::string name;
    if (page.resource < 0x10000) name = "#" + std::to_string(page.resource);
    else if (!caller_text(page.resource, name)) return false;
    HANDLE found = win::FindResourceA(page.instance, name.c_str(), "DIALOG");
    HANDLE loaded = found ? win::LoadResource(page.instance, found) : 0;
    uint32_t address = loaded ? win::LockResource(loaded) : 0;
    if (!address) {
        error = win::GetLastError() ? win::GetLastError() : ERROR_RESOURCE_NAME_NOT_FOUND;
        return false;
    }
    const auto* p = static_cast<const unsigned char*>(address_pointer(address));
    page.dialog.assign(p, p + std::min<size_t>(win::SizeofResource(page.instance, found), kMaxTemplate));
    return true;
}

// A page's template as a child dialog inside the sheet: the frame styles
// go, WS_CHILD and DS_CONTROL come.
bool read_page_template(PageSpec& page, DWORD& error) {
    if (!page_template_bytes(page, error)) return false;
    // Extended form: extended style at 8, style at 12; plain form: style at 0,
    // extended style at 4. Too short for either: the dialog reader refuses it.
    bool extended = is_extended_template(page.dialog);
    size_t style_at = extended ? 12 : 0, ex_style_at = extended ? 8 : 4;
    if (page.dialog.size() < 18) return true;
    constexpr DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | DS_MODALFRAME | DS_CENTER;
    unsigned char* t = page.dialog.data();
    write32(t + ex_style_at, read32(t + ex_style_at) & ~WS_EX_DLGMODALFRAME);
    write32(t + style_at, (read32(t + style_at) & ~frame) | WS_CHILD | DS_CONTROL);
    return true;
}

// One PROPSHEETPAGE at the 32-bit address `at` (in the caller's array or a
// page handle's copy); its size in `size`.
bool read_page(uint32_t at, PageSpec& page, uint32_t& size, DWORD& error) {
    error = ERROR_INVALID_PARAMETER;
    const auto* psp = static_cast<const PROPSHEETPAGEA*>(arena_span(at, sizeof(PROPSHEETPAGEA)));
    if (!psp || psp->dwSize.get() < sizeof(PROPSHEETPAGEA) || !arena_span(at, psp->dwSize.get())) return false;
    size = psp->dwSize.get();
    page.address = at;
    page.flags = psp->dwFlags.get();
    page.instance = psp->hInstance.get();
    page.resource = psp->pResource.get();
    page.procedure = psp->pfnDlgProc.get();
    if (!read_page_template(page, error)) return false;
    error = ERROR_INVALID_PARAMETER;
    if (page.procedure && !is_window_procedure(page.procedure)) return false;
    page.has_title = (page.flags & PSP_USETITLE) && psp->pszTitle.get();
    return !page.has_title || caller_text(psp->pszTitle.get(), page.title);
}

bool read_spec(const PROPSHEETHEADERA* header, SheetSpec& spec) {
    spec.error = ERROR_INVALID_PARAMETER;
    if (!header || header->dwSize.get() < sizeof(PROPSHEETHEADERA)) return false;
    spec.flags = header->dwFlags.get();
    spec.owner = header->hwndParent.get();
    spec.instance = header->hInstance.get();
    spec.start = header->nStartPage.get();
    size_t count = header->nPages.get();
    if (count == 0 || count > kMaxPages) return false;
    if (header->pszCaption.get() && !caller_text(header->pszCaption.get(), spec.caption)) return false;
    if (spec.flags & PSH_USECALLBACK) {
        spec.callback = header->pfnCallback.get();
        if (spec.callback && !is_window_procedure(spec.callback)) return false;
    }
    const bool records = spec.flags & PSH_PROPSHEETPAGE;
    uint32_t at = header->ppsp.get();
    const auto* handles = records ? nullptr : static_cast<const qv::U32*>(arena_span(at, count * sizeof(qv::U32)));
    if (!records && !handles) return false;
    for (size_t k = 0; k < count; ++k) {
        uint32_t record = at;
        if (!records) {
            auto page = HandleTable::global().find<PageHandle>(handles[k].get());
            if (!page) return false;
            record = page->record.address();
            spec.handles.push_back(handles[k].get());
        }
        PageSpec page;
        uint32_t size = 0;
        if (!read_page(record, page, size, spec.error)) return false;
        spec.pages.push_back(std::move(page));
        at += size;
    }
    return true;
}

// ---- the sheet's templates -----------------------------------------------------

class TemplateWriter {
public:
    void u16(uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void text(std::string_view t) {
        for (char c : t) u16(static_cast<unsigned char>(c));
        u16(0);
    }
    std::vector<unsigned char> bytes;
};

constexpr const char* kFace = "MS Shell Dlg";

// The plain template the pre-create callback reads and may change: style,
// extended style, item count, x, y, cx, cy, menu, class, title, font.
std::vector<unsigned char> plain_template(DWORD style, DWORD ex_style) {
    TemplateWriter w;
    w.u32(style);
    w.u32(ex_style);
    for (int k = 0; k < 5; ++k) w.u16(0);  // no items; placed and sized after the pages
    w.u16(0);  // menu
    w.u16(0);  // class
    w.u16(0);  // title (the caption is set apart)
    w.u16(8);
    w.text(kFace);
    return w.bytes;
}

std::vector<unsigned char> extended_template(DWORD style, DWORD ex_style, const std::string& title) {
    TemplateWriter w;
    w.u16(1);
    w.u16(0xFFFF);
    w.u32(0);
    w.u32(ex_style);
    w.u32(style | DS_SETFONT);
    for (int k = 0; k < 5; ++k) w.u16(0);
    w.u16(0);
    w.u16(0);
    w.text(title);
    w.u16(8);
    w.u16(400);
    w.u16(0);  // italic, character set
    w.text(kFace);
    return w.bytes;
}

// ---- the running sheet ---------------------------------------------------------

struct Page {
    HWND window = 0;
    DWORD flags = 0;
    uint32_t resource = 0;
    bool changed = false;
    // The control of the page that last had the focus (0: none), which
    // takes it again when the page is shown again.
    HWND focus = 0;
};

struct SheetState final : ControlState {
    DWORD flags = 0;
    bool wizard = false, modeless = false;
    // A modeless sheet after OK, Cancel or Finish: it reports no current
    // page until it is used again (its owner may show it again instead of
    // destroying it); `current` keeps the page it still shows.
    bool closed = false;
    WNDPROC callback = 0;
    std::vector<Page> pages;
    int32_t current = -1;
    HWND tab = 0;
    WPARAM wizard_buttons = PSWIZB_BACK | PSWIZB_NEXT;
    std::vector<HPROPSHEETPAGE> owned;  // page handles, destroyed with the sheet
    // The page an answer names (its template address or resource
    // identifier); -1 for none.
    int32_t page_named(int32_t answer) const {
        for (size_t k = 0; k < pages.size(); ++k)
            if (pages[k].resource == static_cast<uint32_t>(answer)) return static_cast<int32_t>(k);
        return -1;
    }
};

SheetState* sheet_of(HWND sheet) {
    auto w = peek_window(sheet);
    return w ? dynamic_cast<SheetState*>(w->control.get()) : nullptr;
}

const char* notification_name(UINT code) {
    switch (code) {
        case PSN_SETACTIVE: return "PSN_SETACTIVE";
        case PSN_KILLACTIVE: return "PSN_KILLACTIVE";
        case PSN_APPLY: return "PSN_APPLY";
        case PSN_RESET: return "PSN_RESET";
        case PSN_HELP: return "PSN_HELP";
        case PSN_WIZBACK: return "PSN_WIZBACK";
        case PSN_WIZNEXT: return "PSN_WIZNEXT";
        case PSN_WIZFINISH: return "PSN_WIZFINISH";
        default: return "PSN_QUERYCANCEL";
    }
}

// Tells page `k`; the page's answer (DWL_MSGRESULT), 0 when it is gone.
int32_t notify_page(HWND sheet, int32_t k, UINT code, int32_t lparam) {
    SheetState* s = sheet_of(sheet);
    auto w = peek_window(sheet);
    if (!s || !w || k < 0 || k >= static_cast<int32_t>(s->pages.size())) return 0;
    HWND page = s->pages[static_cast<size_t>(k)].window;
    if (!peek_window(page)) return 0;
    Notification<PSHNOTIFY> note;
    if (!note.valid()) return 0;
    note->lParam.set(lparam);
    auto answer = static_cast<int32_t>(send_notify(*w, page, code, &*note));
    journal_ui("sheet", {hex_field(sheet), notification_name(code), std::to_string(k), std::to_string(lparam),
                         std::to_string(answer)});
    return answer;
}

void call_back(WNDPROC callback, HWND sheet, UINT message, LPARAM lparam) {
    if (callback) call_window_procedure(callback, sheet, message, 0, lparam);
}

HWND button(HWND sheet, int id) { return win::GetDlgItem(sheet, id); }
// `h` when it is shown and enabled, else 0.
HWND usable(HWND h) { return h && win::IsWindowVisible(h) && win::IsWindowEnabled(h) ? h : 0; }

// A button of the sheet that had the focus and went away (hidden or
// disabled: Apply once it has applied, Back on a wizard's first page, Next
// giving way to Finish) hands the focus to the sheet's default button, else
// to Cancel, as a page with nothing to focus does: the focus never falls to
// nothing, where the person's keys would be lost.
void focus_after_button(HWND sheet, HWND had) {
    if (!had || usable(had) || win::GetParent(had) != sheet) return;
    const HWND now = sys().focus;
    if (now && now != sheet && now != had && usable(now)) return;
    HWND to = usable(button(sheet, static_cast<int>(win::SendMessageA(sheet, DM_GETDEFID, 0, 0) & 0xFFFF)));
    if (!to) to = usable(button(sheet, IDCANCEL));
    if (!to) return;
    if (auto w = peek_window(sheet)) w->dialog_focus = to;
    if (sys().active == sheet) win::SetFocus(to);
}

void show_button(HWND sheet, int id, bool shown, bool enabled) {
    HWND b = button(sheet, id);
    if (!b) return;
    win::ShowWindow(b, shown ? SW_SHOWNA : SW_HIDE);
    win::EnableWindow(b, enabled ? 1 : 0);
}

// Back, Next and Finish as the page asked (PSM_SETWIZBUTTONS): Finish takes
// Next's place unless the wizard shows both.
void update_wizard_buttons(HWND sheet, SheetState& s) {
    WPARAM b = s.wizard_buttons;
    bool finish = b & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    bool both = s.flags & PSH_WIZARDHASFINISH;
    const HWND had = sys().focus;
    show_button(sheet, IDC_SHEET_BACK, true, b & PSWIZB_BACK);
    show_button(sheet, IDC_SHEET_NEXT, both || !finish, (b & PSWIZB_NEXT) != 0);
    show_button(sheet, IDC_SHEET_FINISH, both || finish, (b & PSWIZB_FINISH) != 0);
    win::SendMessageA(sheet, DM_SETDEFID, finish && !both ? IDC_SHEET_FINISH : IDC_SHEET_NEXT, 0);
    focus_after_button(sheet, had);
}

// Offers page `k` the activation (PSN_SETACTIVE): a page answering -1 is
// passed over in the direction `step` (+1 or -1), an answer naming a page
// goes on to that page. The page that accepted, or -1 when none did (or the
// sheet went away). The bound on the offers ends pages naming one another.
int32_t offer_activation(HWND sheet, int32_t k, int step) {
    SheetState* s = sheet_of(sheet);
    for (size_t offers = 0; s && offers <= 2 * s->pages.size(); ++offers) {
        if (k < 0 || k >= static_cast<int32_t>(s->pages.size())) return -1;
        s->current = k;  // the page asks the sheet for the current page while it is activated
        int32_t answer = notify_page(sheet, k, PSN_SETACTIVE, 0);
        if ((s = sheet_of(sheet)) == nullptr) return -1;
        if (answer == 0) return k;
        if (answer == -1) {
            k += step;
            continue;
        }
        int32_t named = s->page_named(answer);
        if (named < 0 || named == k) return k;
        step = named > k ? 1 : -1;
        k = named;
    }
    return -1;
}

// Activates page `k`, or the page the activation leads to in the direction
// `step`; false when no page accepts (the sheet stays on its page; a sheet
// that has none yet shows page `k`).
bool show_page(HWND sheet, int32_t k, int step) {
    SheetState* s = sheet_of(sheet);
    if (!s) return false;
    int32_t before = s->current;
    int32_t accepted = offer_activation(sheet, k, step);
    if ((s = sheet_of(sheet)) == nullptr) return false;
    if (accepted < 0 && before >= 0) {
        s->current = before;
        return false;
    }
    k = accepted < 0 ? k : accepted;
    s->current = k;
    const HWND old_page = before >= 0 && before != k ? s->pages[static_cast<size_t>(before)].window : 0;
    HWND page = s->pages[static_cast<size_t>(k)].window;
    win::ShowWindow(page, SW_SHOWNA);
    if ((s = sheet_of(sheet)) == nullptr) return false;
    if (s->tab) win::SendMessageA(s->tab, TCM_SETCURSEL, static_cast<WPARAM>(k), 0);
    HWND help = button(sheet, IDHELP);
    if (help) win::EnableWindow(help, (s->pages[static_cast<size_t>(k)].flags & PSP_HASHELP) ? 1 : 0);
    if (s->wizard) update_wizard_buttons(sheet, *s);
    HWND first = win::GetNextDlgTabItem(page, 0, 0);
    const HWND kept = s->pages[static_cast<size_t>(k)].focus;
    if (kept && win::IsChild(page, kept) && win::IsWindowVisible(kept) && win::IsWindowEnabled(kept)) first = kept;
    const HWND tab = s->tab;
    // The focus goes straight from the control that has it to the new page
    // before the old page is hidden: hiding it first dropped the focus to
    // the sheet, which gave it to the control it had last focused (a field
    // of some earlier page) on the way, and that field's focus and HOT
    // events came as though the person had been in it. A page shown again
    // gives the focus straight to the control of its own that had it last
    // (not to its first control on the way there, which its owner's page
    // procedure would then move on to that control).
    const bool focus_in_old = old_page && (sys().focus == old_page || win::IsChild(old_page, sys().focus));
    // A page with nothing to focus leaves the focus on a sheet's tabs when it
    // was on the page just left; otherwise (a wizard has no tabs) it goes to
    // the sheet's default button (a wizard's Next or Finish, a sheet's OK),
    // else to Cancel: the focus never stays on a control of the page just
    // hidden, where the person's keys would go unseen and its activation
    // would turn the sheet back to that page.
    if (!first && !(focus_in_old && tab)) {
        first = usable(button(sheet, static_cast<int>(win::SendMessageA(sheet, DM_GETDEFID, 0, 0) & 0xFFFF)));
        if (!first) first = usable(button(sheet, IDCANCEL));
    }
    if (auto w = peek_window(sheet)) w->dialog_focus = first ? first : focus_in_old ? tab : w->dialog_focus;
    // A page turned on the focused tab control leaves the focus there: its
    // first control never takes it, not even for a moment (a control that
    // has had the focus is the one its page gives it back to).
    const bool on_tab = tab && sys().focus == tab;
    if (first && !on_tab && win::IsWindowVisible(sheet) && sys().active == sheet) win::SetFocus(first);
    else if (!first && focus_in_old && tab) win::SetFocus(tab);
    if (old_page && peek_window(old_page)) win::ShowWindow(old_page, SW_HIDE);
    return true;
}

// Leaves the current page for page `k`: false when the page keeps the
// user (PSN_KILLACTIVE answered non-zero) or no page takes the activation.
// A closed sheet turned to a page is in use again.
bool turn_to(HWND sheet, int32_t k) {
    SheetState* s = sheet_of(sheet);
    if (!s || k < 0 || k >= static_cast<int32_t>(s->pages.size())) return false;
    s->closed = false;
    if (k == s->current) return true;
    int step = k > s->current ? 1 : -1;
    if (s->current >= 0 && notify_page(sheet, s->current, PSN_KILLACTIVE, 0) != 0) return false;
    return show_page(sheet, k, step);
}

void close_sheet(HWND sheet, intptr_t result) {
    SheetState* s = sheet_of(sheet);
    if (!s) return;
    if (s->modeless) {
        s->closed = true;
        return;
    }
    win::EndDialog(sheet, result);
}

// PSN_APPLY to every page; false when one finds its data bad.
bool apply(HWND sheet, int32_t lparam) {
    SheetState* s = sheet_of(sheet);
    if (!s || s->closed) return false;
    if (notify_page(sheet, s->current, PSN_KILLACTIVE, 0) != 0) return false;
    for (int32_t k = 0; (s = sheet_of(sheet)) != nullptr && k < static_cast<int32_t>(s->pages.size()); ++k) {
        int32_t answer = notify_page(sheet, k, PSN_APPLY, lparam);
        if (answer == PSNRET_INVALID) turn_to(sheet, k);
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
    }
    if (!s) return false;
    // A change a page reported while it gave its data (a field read back as
    // the sheet asked for it, the report posted) is one this apply has taken:
    // it must not enable Apply again once the apply is done.
    win::MSG reported{};
    while (win::PeekMessageA(&reported, sheet, PSM_CHANGED, PSM_CHANGED, win::PM_REMOVE)) {
    }
    for (Page& p : s->pages) p.changed = false;
    const HWND had = sys().focus;
    show_button(sheet, IDC_SHEET_APPLY, true, false);
    focus_after_button(sheet, had);
    return true;
}

void cancel(HWND sheet, bool close_box) {
    SheetState* s = sheet_of(sheet);
    if (!s || s->closed) return;
    if (notify_page(sheet, s->current, PSN_QUERYCANCEL, 0) != 0) return;
    for (int32_t k = 0; (s = sheet_of(sheet)) != nullptr && k < static_cast<int32_t>(s->pages.size()); ++k)
        notify_page(sheet, k, PSN_RESET, close_box ? 1 : 0);
    close_sheet(sheet, 0);
}

// Back or Next: the page's answer picks where to go (-1 stays, 0 the
// neighbour, else the page that answer names).
void wizard_step(HWND sheet, int step) {
    SheetState* s = sheet_of(sheet);
    if (!s || s->closed) return;
    int32_t answer = notify_page(sheet, s->current, step < 0 ? PSN_WIZBACK : PSN_WIZNEXT, 0);
    if (answer == -1 || (s = sheet_of(sheet)) == nullptr) return;
    turn_to(sheet, answer == 0 ? s->current + step : s->page_named(answer));
}

void command(HWND sheet, int id) {
    SheetState* s = sheet_of(sheet);
    if (!s) return;
    journal_ui("sheet", {hex_field(sheet), "button", std::to_string(id)});
    switch (id) {
        case IDOK:
            if (apply(sheet, 1)) close_sheet(sheet, 1);
            break;
        case IDCANCEL: cancel(sheet, false); break;
        case IDC_SHEET_APPLY: apply(sheet, 0); break;
        case IDHELP: notify_page(sheet, s->current, PSN_HELP, 0); break;
        case IDC_SHEET_BACK: wizard_step(sheet, -1); break;
        case IDC_SHEET_NEXT: wizard_step(sheet, 1); break;
        case IDC_SHEET_FINISH:
            if (notify_page(sheet, s->current, PSN_WIZFINISH, 0) == 0) close_sheet(sheet, 1);
            break;
        default: break;
    }
}

// A button pressed as the user would: only when it is there and enabled.
bool press(HWND sheet, int id) {
    HWND b = button(sheet, id);
    if (!b || !win::IsWindowVisible(b) || !win::IsWindowEnabled(b)) return false;
    win::SendMessageA(sheet, WM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(b));
    return true;
}

int button_of(WPARAM which) {
    static const int ids[] = {IDC_SHEET_BACK, IDC_SHEET_NEXT, IDC_SHEET_FINISH, IDOK, IDC_SHEET_APPLY, IDCANCEL, IDHELP};
    return which < std::size(ids) ? ids[which] : 0;
}

// The windows of the sheet in the order Tab visits them: the tab control,
// the current page's controls, then the sheet's buttons; each with whether
// it is a tab stop Tab may go to.
std::vector<std::pair<HWND, bool>> tab_order(HWND sheet, const SheetState& s) {
    std::vector<std::pair<HWND, bool>> order;
    auto usable = [](HWND h) {
        auto w = peek_window(h);
        return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && (w->style & WS_TABSTOP);
    };
    if (s.tab) order.emplace_back(s.tab, usable(s.tab));
    if (s.current >= 0)
        if (auto page = peek_window(s.pages[static_cast<size_t>(s.current)].window))
            for (HWND c : page->children) order.emplace_back(c, usable(c));
    if (auto w = peek_window(sheet))
        for (HWND c : w->children) {
            auto b = peek_window(c);
            if (c != s.tab && b && is_class(*b, "BUTTON")) order.emplace_back(c, usable(c));
        }
    return order;
}

// Tab and Shift+Tab: the focus to the next (previous) tab stop of the sheet,
// from the page's last control to the sheet's buttons and round again. From
// a control that is no tab stop itself (a radio button after the first of
// its group) Tab goes on from where that control stands.
void tab_across(HWND sheet, SheetState& s, bool previous) {
    const std::vector<std::pair<HWND, bool>> order = tab_order(sheet, s);
    if (std::none_of(order.begin(), order.end(), [](const auto& o) { return o.second; })) return;
    const auto count = static_cast<int64_t>(order.size());
    const HWND focus = sys().focus;
    // The window that has the focus, or holds it (a combo box's own edit).
    const auto found = std::find_if(order.begin(), order.end(),
                                    [&](const auto& o) { return o.first == focus || win::IsChild(o.first, focus); });
    const int64_t step = previous ? -1 : 1;
    int64_t i = found == order.end() ? (previous ? 0 : count - 1) : found - order.begin();
    do i = ((i + step) % count + count) % count;
    while (!order[static_cast<size_t>(i)].second);
    HWND next = order[static_cast<size_t>(i)].first;
    auto n = peek_window(next);
    if (!n) return;
    // The dialog that holds the control moves its focus (an edit's text selected on the way).
    send(n->parent, WM_NEXTDLGCTL, static_cast<WPARAM>(next), 1);
    if (auto w = peek_window(sheet)) w->dialog_focus = next;
}

}  // namespace

void note_sheet_focus(HWND focus) {
    HWND child = focus;
    for (int depth = 0; depth < 32 && child; ++depth) {
        auto w = peek_window(child);
        if (!w || !(w->style & WS_CHILD)) return;
        if (SheetState* s = sheet_of(w->parent)) {
            for (Page& page : s->pages)
                if (page.window == child && child != focus) page.focus = focus;
            return;
        }
        child = w->parent;
    }
}

bool sheet_key(HWND sheet, MSG* msg) {
    SheetState* s = msg ? sheet_of(sheet) : nullptr;
    if (!s) return false;
    const HWND target = msg->hwnd.get();
    if (target != sheet && !win::IsChild(sheet, target)) return false;
    s->closed = false;  // a key at a closed sheet still shown: the sheet is in use again
    const UINT m = msg->message.get();
    const WPARAM key = msg->wParam.get();
    const bool ctrl = win::GetKeyState(VK_CONTROL) & 0x80, shift = win::GetKeyState(VK_SHIFT) & 0x80;
    if (m == WM_KEYDOWN && ctrl && (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT)) {
        // Ctrl+Tab and Ctrl+Page Down turn to the next page, with Shift and
        // Page Up to the one before, round the ends. A wizard has no tabs:
        // there Ctrl+Tab is Tab.
        if (s->wizard || s->pages.size() < 2) {
            if (key != VK_TAB) return false;
            tab_across(sheet, *s, shift);
            return true;
        }
        const auto n = static_cast<int32_t>(s->pages.size());
        const int32_t step = (key == VK_PRIOR || (key == VK_TAB && shift)) ? -1 : 1;
        const int32_t to = (s->current + step + n) % n;
        if (s->current >= 0 && notify_page(sheet, s->current, PSN_KILLACTIVE, 0) != 0) return true;
        if ((s = sheet_of(sheet)) != nullptr) show_page(sheet, to, step);
        return true;
    }
    const bool tab = m == WM_KEYDOWN && key == VK_TAB && !ctrl;
    const bool letter = key > ' ' && (m == WM_SYSCHAR || m == WM_CHAR);
    if (!tab && !letter) return false;
    // The control's wishes, asked with a copy of the message in global
    // memory (a 32-bit address, as the dialog manager asks).
    LowRecord copy(sizeof(MSG));
    if (!copy.get()) return false;
    std::memcpy(copy.get(), msg, sizeof(MSG));
    const LRESULT code = send(target, WM_GETDLGCODE, key, copy.lparam());
    if (tab) {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
        tab_across(sheet, *s, shift);
        return true;
    }
    // A mnemonic, typed with Alt or where the focused control takes no
    // characters, is looked for on the current page, then among the sheet's
    // own buttons (Alt+N: Next, Alt+B: Back, Alt+A: Apply).
    if (m == WM_SYSCHAR || !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
        const auto ch = static_cast<char32_t>(key);
        HWND page = s->current >= 0 ? s->pages[static_cast<size_t>(s->current)].window : 0;
        if (page && dialog_mnemonic(page, ch)) return true;
        return peek_window(sheet) && dialog_mnemonic(sheet, ch);
    }
    return false;
}

namespace {

// The sheet's part of the message loop: the sheet's own keys first; Enter
// and Esc are the sheet's default button and Cancel; other keys go to the
// dialog (the current page or the sheet) that holds the message's window.
bool sheet_dialog_message(HWND sheet, SheetState& s, MSG* msg) {
    if (!msg) return false;
    HWND target = msg->hwnd.get();
    if (target != sheet && !win::IsChild(sheet, target)) return false;
    const UINT message = msg->message.get();
    if ((message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSCHAR) && sheet_key(sheet, msg)) return true;
    UINT m = msg->message.get();
    WPARAM key = msg->wParam.get();
    bool enter_or_esc = key == VK_RETURN || key == VK_ESCAPE;
    // Enter on a push button that has the focus (a page's or the sheet's
    // own) presses that button, as in a dialog: the dialog handling below
    // takes it. The sheet's default button answers Enter everywhere else.
    auto focused = peek_window(target);
    const bool on_push_button = key == VK_RETURN && focused && is_class(*focused, "BUTTON") &&
                                (focused->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
    if ((m == WM_KEYDOWN || m == WM_CHAR) && enter_or_esc && !on_push_button &&
        !(send(target, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)) & DLGC_WANTALLKEYS)) {
        if (m == WM_CHAR) return true;
        if (key == VK_ESCAPE) press(sheet, IDCANCEL);
        else press(sheet, static_cast<int>(win::SendMessageA(sheet, DM_GETDEFID, 0, 0) & 0xFFFF));
        return true;
    }
    HWND page = s.current >= 0 ? s.pages[static_cast<size_t>(s.current)].window : 0;
    if (page && (target == page || win::IsChild(page, target))) return win::IsDialogMessageA(page, msg) != 0;
    return win::IsDialogMessageA(sheet, msg) != 0;
}

// The answer of a sheet message (through DWL_MSGRESULT).
LRESULT answer(HWND sheet, LRESULT value) {
    win::SetWindowLongA(sheet, DWL_MSGRESULT, static_cast<int32_t>(value));
    return 1;
}

LRESULT sheet_message(HWND sheet, SheetState& s, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case PSM_SETCURSEL: return answer(sheet, turn_to(sheet, static_cast<int32_t>(wp)) ? 1 : 0);
        case PSM_CHANGED:
        case PSM_UNCHANGED: {
            bool any = false;
            for (Page& p : s.pages) {
                if (p.window == static_cast<HWND>(wp)) p.changed = m == PSM_CHANGED;
                any = any || p.changed;
            }
            if (!(s.flags & PSH_NOAPPLYNOW)) show_button(sheet, IDC_SHEET_APPLY, true, any);
            return answer(sheet, 1);
        }
        case PSM_SETWIZBUTTONS:
            s.wizard_buttons = static_cast<WPARAM>(lp);
            if (s.wizard) update_wizard_buttons(sheet, s);
            return answer(sheet, 1);
        case PSM_PRESSBUTTON: return answer(sheet, press(sheet, button_of(wp)) ? 1 : 0);
        case PSM_GETTABCONTROL: return answer(sheet, static_cast<LRESULT>(s.tab));
        case PSM_GETCURRENTPAGEHWND:
            return answer(sheet, s.closed || s.current < 0 ? 0 : s.pages[static_cast<size_t>(s.current)].window);
        case PSM_ISDIALOGMESSAGE: return answer(sheet, sheet_dialog_message(sheet, s, reinterpret_cast<MSG*>(lp)));
        default: return 0;
    }
}

// ---- building the sheet inside its WM_INITDIALOG --------------------------------

HWND make_control(HWND sheet, const char* cls, const char* text, DWORD style, int id, int32_t x, int32_t y,
                  int32_t cx, int32_t cy) {
    HWND c = win::CreateWindowExA(0, cls, text, style | WS_CHILD, x, y, cx, cy, sheet, static_cast<UINT>(id), 0,
                                  nullptr);
    if (c) send(c, WM_SETFONT, send(sheet, WM_GETFONT, 0, 0), 0);  // the sheet's own font
    return c;
}

void add_tab(HWND tab, int32_t k, const std::string& title) {
    LowRecord item(sizeof(TCITEMA)), text(static_cast<uint32_t>(title.size() + 1));
    if (!item.get() || !text.get()) return;
    std::memcpy(text.get(), title.c_str(), title.size() + 1);
    auto& t = *static_cast<TCITEMA*>(item.get());
    t.mask.set(TCIF_TEXT);
    t.pszText.set(text.address());
    win::SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(k), item.lparam());
}

struct ButtonSpec {
    int id;
    const char* text;
    bool shown;
};

// The buttons right-aligned in a row at `y`; a wizard's Finish takes Next's
// place unless the wizard shows both.
void make_buttons(HWND sheet, const SheetState& s, int32_t client_cx, int32_t y) {
    bool help = s.flags & PSH_HASHELP, both = s.flags & PSH_WIZARDHASFINISH;
    std::vector<ButtonSpec> row;
    if (s.wizard)
        row = {{IDC_SHEET_BACK, "< &Back", true}, {IDC_SHEET_NEXT, "&Next >", true},
               {IDC_SHEET_FINISH, "Finish", both}, {IDCANCEL, "Cancel", true}, {IDHELP, "&Help", help}};
    else
        row = {{IDOK, "OK", true}, {IDCANCEL, "Cancel", true},
               {IDC_SHEET_APPLY, "&Apply", !(s.flags & PSH_NOAPPLYNOW)}, {IDHELP, "&Help", help}};
    int32_t places = 0;
    for (const ButtonSpec& b : row) places += b.shown ? 1 : 0;
    int32_t x = client_cx - kMargin - places * kButtonWidth - (places - 1) * kButtonGap, next_x = x;
    for (const ButtonSpec& b : row) {
        if (b.id == IDC_SHEET_NEXT) next_x = x;
        int32_t at = b.shown ? x : next_x;
        DWORD style = WS_TABSTOP | (b.shown ? WS_VISIBLE : 0) |
                      ((b.id == IDOK || b.id == IDC_SHEET_NEXT) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        make_control(sheet, "Button", b.text, style, b.id, at, y, kButtonWidth, kButtonHeight);
        if (b.shown) x += kButtonWidth + kButtonGap;
    }
    if (!s.wizard) {
        show_button(sheet, IDC_SHEET_APPLY, !(s.flags & PSH_NOAPPLYNOW), false);
        win::SendMessageA(sheet, DM_SETDEFID, IDOK, 0);
    }
}

bool build(HWND sheet, SheetSpec& spec) {
    auto owned = std::make_unique<SheetState>();
    SheetState& s = *owned;
    s.flags = spec.flags;
    s.wizard = spec.wizard();
    s.modeless = spec.flags & PSH_MODELESS;
    s.callback = spec.callback;
    if (auto w = peek_window(sheet)) w->control = std::move(owned);
    int32_t page_cx = 0, page_cy = 0;
    std::vector<std::string> titles;
    for (size_t k = 0; k < spec.pages.size(); ++k) {
        PageSpec& p = spec.pages[k];
        HWND page = win::CreateDialogIndirectParamA(p.instance, p.dialog.data(), sheet, p.procedure,
                                                    static_cast<LPARAM>(p.address), p.dialog.size());
        if (!page || !sheet_of(sheet)) {
            spec.error = win::GetLastError() ? win::GetLastError() : win::ERROR_INVALID_DATA;
            return false;
        }
        auto pw = peek_window(page);
        page_cx = std::max(page_cx, pw->cx);
        page_cy = std::max(page_cy, pw->cy);
        s.pages.push_back({page, p.flags, p.resource, false});
        titles.push_back(p.has_title ? p.title : pw->text);
    }
    // The tab control after the pages, so that it lies below them.
    if (!s.wizard) {
        s.tab = make_control(sheet, WC_TABCONTROLA, "", WS_VISIBLE | WS_TABSTOP, IDC_SHEET_TAB, 0, 0, 0, 0);
        for (size_t k = 0; k < titles.size(); ++k) add_tab(s.tab, static_cast<int32_t>(k), titles[k]);
    }
    // The pages in the tab's display area (in a wizard at the margin, above
    // an etched line), the buttons below.
    // A sheet is at least as wide as its row of buttons; the tab control
    // spans it, and the pages are widened to the tab's display area.
    const int32_t buttons_cx = 4 * kButtonWidth + 3 * kButtonGap;
    int32_t page_x = kMargin, page_y = kMargin, body_cx = page_cx, body_bottom = kMargin + page_cy;
    if (s.tab) {
        RECT r{};
        r.right.set(page_cx);
        r.bottom.set(page_cy);
        win::SendMessageA(s.tab, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&r));
        body_cx = r.right.get() - r.left.get();
        if (body_cx < buttons_cx) {
            page_cx += buttons_cx - body_cx;
            body_cx = buttons_cx;
        }
        int32_t tab_cy = r.bottom.get() - r.top.get();
        win::MoveWindow(s.tab, kMargin, kMargin, body_cx, tab_cy, 0);
        page_x = kMargin - r.left.get();
        page_y = kMargin - r.top.get();
        body_bottom = kMargin + tab_cy;
    }
    int32_t client_cx = std::max(body_cx, buttons_cx) + 2 * kMargin;
    if (s.wizard) {
        make_control(sheet, "Static", "", WS_VISIBLE | SS_ETCHEDHORZ, kLineId, kMargin, body_bottom + kMargin,
                     client_cx - 2 * kMargin, 2);
        body_bottom += kMargin + 2;
    }
    for (const Page& p : s.pages) win::MoveWindow(p.window, page_x, page_y, page_cx, page_cy, 0);
    int32_t y = body_bottom + kMargin;
    make_buttons(sheet, s, client_cx, y);
    int32_t client_cy = y + kButtonHeight + kMargin;
    auto w = peek_window(sheet);
    RECT frame{};
    frame.right.set(client_cx);
    frame.bottom.set(client_cy);
    win::AdjustWindowRectEx(&frame, w->style, 0, w->ex_style);
    int32_t cx = frame.right.get() - frame.left.get(), cy = frame.bottom.get() - frame.top.get();
    win::MoveWindow(sheet, (win::GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (win::GetSystemMetrics(SM_CYSCREEN) - cy) / 2,
                    cx, cy, 0);
    uint32_t start = spec.start < spec.pages.size() && !(spec.flags & PSH_USEPSTARTPAGE) ? spec.start : 0;
    show_page(sheet, static_cast<int32_t>(start), 1);
    if (!sheet_of(sheet)) return false;
    s.owned = std::move(spec.handles);
    call_back(s.callback, sheet, PSCB_INITIALIZED, 0);
    return true;
}

LRESULT sheet_procedure(HWND sheet, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        auto* spec = reinterpret_cast<SheetSpec*>(lp);
        if (!build(sheet, *spec)) {
            spec->failed = true;
            win::DestroyWindow(sheet);
        }
        return 0;
    }
    SheetState* s = sheet_of(sheet);
    if (!s) return 0;
    // A closed sheet that its owner kept and shows again is in use again at
    // the next button, close box or tab the user works.
    if (m == WM_COMMAND || m == WM_CLOSE) s->closed = false;
    switch (m) {
        case WM_COMMAND:
            if ((wp >> 16) == BN_CLICKED) command(sheet, static_cast<int>(wp & 0xFFFF));
            return 1;
        case WM_CLOSE: cancel(sheet, true); return 1;
        case WM_NCDESTROY:
            for (HPROPSHEETPAGE h : s->owned) HandleTable::global().erase(h);
            s->owned.clear();
            return 0;
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
            if (!hdr || !s->tab || hdr->hwndFrom.get() != s->tab) return 0;
            s->closed = false;
            int32_t k = static_cast<int32_t>(win::SendMessageA(s->tab, TCM_GETCURSEL, 0, 0));
            if (hdr->code.get() == TCN_SELCHANGING)
                return answer(sheet, notify_page(sheet, s->current, PSN_KILLACTIVE, 0) != 0 ? 1 : 0);
            if (hdr->code.get() != TCN_SELCHANGE) return 1;
            // A page turned on the focused tab control, by its arrows or by a
            // click on a tab (which gives it the focus), leaves the focus
            // there, so that the arrows go on turning the pages.
            const HWND tab = s->tab;
            const bool on_tab = sys().focus == tab;
            if (!show_page(sheet, k, k > s->current ? 1 : -1) && (s = sheet_of(sheet)) != nullptr)
                win::SendMessageA(s->tab, TCM_SETCURSEL, static_cast<WPARAM>(s->current), 0);
            if (on_tab && peek_window(tab)) win::SetFocus(tab);
            return 1;
        }
        default: return m >= PSM_SETCURSEL && m <= PSM_GETCURRENTPAGEHWND ? sheet_message(sheet, *s, m, wp, lp) : 0;
    }
}

intptr_t run_sheet(SheetSpec& spec) {
    DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
    DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    if (spec.callback) {
        LowRecord plain(0x80);
        std::vector<unsigned char> t = plain_template(style, ex_style);
        if (!plain.get()) return -1;
        std::memcpy(plain.get(), t.data(), t.size());
        call_back(spec.callback, 0, PSCB_PRECREATE, plain.lparam());
        style = read32(static_cast<const unsigned char*>(plain.get()));
        ex_style = read32(static_cast<const unsigned char*>(plain.get()) + 4);
    }
    std::string caption = (spec.flags & PSH_PROPTITLE) ? "Properties for " + spec.caption : spec.caption;
    std::vector<unsigned char> t = extended_template(style, ex_style, caption);
    WNDPROC procedure = procedure_token(sheet_procedure);
    auto param = reinterpret_cast<LPARAM>(&spec);
    win::SetLastError(0);
    if (spec.flags & PSH_MODELESS) {
        HWND sheet = win::CreateDialogIndirectParamA(spec.instance, t.data(), spec.owner, procedure, param, t.size());
        if (!sheet || spec.failed) return -1;
        return static_cast<intptr_t>(sheet);
    }
    intptr_t result =
        win::DialogBoxIndirectParamA(spec.instance, t.data(), spec.owner, procedure, param, t.size());
    return spec.failed ? -1 : result;
}

}  // namespace
}  // namespace qvplat::wnd

namespace win {

intptr_t PropertySheetA(const PROPSHEETHEADERA* header) {
    using namespace qvplat::wnd;
    Guard g(sys().lock);
    ensure_system_classes();
    SheetSpec spec;
    if (!read_spec(header, spec)) {
        SetLastError(spec.error);
        return -1;
    }
    intptr_t result = run_sheet(spec);
    if (result == -1 && spec.error) SetLastError(spec.error);
    return result;
}

HPROPSHEETPAGE CreatePropertySheetPageA(const PROPSHEETPAGEA* page) {
    using namespace qvplat::wnd;
    Guard g(sys().lock);
    uint32_t size = page ? page->dwSize.get() : 0;
    if (size < sizeof(PROPSHEETPAGEA) || size > kMaxPageRecord) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto handle = std::make_shared<PageHandle>(size);
    if (!handle->record.get()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    std::memcpy(handle->record.get(), page, size);
    HPROPSHEETPAGE h = qvplat::HandleTable::global().insert(std::move(handle));
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    using namespace qvplat::wnd;
    Guard g(sys().lock);
    if (!qvplat::HandleTable::global().find<PageHandle>(page)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    qvplat::HandleTable::global().erase(page);
    return 1;
}

}  // namespace win
