// The runner of the system's own dialogs (see system_dialogs.h).
#include "system_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "qvplat/controls.h"
#include "qvplat/window.h"

namespace qvplat::wnd {
namespace {

// Runs the system's own modal dialogs and offers helpers that read their controls and list
// folders. run_system_dialog hands the window system a template without controls and a pointer to
// a Running on its own stack. At WM_INITDIALOG the dialog procedure copies that record into a map
// keyed by window and creates the controls; from then on it finds the dialog's logic through the
// map. ask sits on top and turns the dialog's result into an optional text.
struct Running {
    const std::vector<DialogItem>* items;
    SystemDialog* logic;
    int32_t cx, cy;
};

// The running system dialogs by window (they may nest).
std::map<HWND, Running>& running() {
    static std::map<HWND, Running> dialogs;
    return dialogs;
}

void put16(std::vector<unsigned char>& t, uint16_t v) {
    // Low byte first: 0x1234 is stored as 34 12.
    t.push_back(static_cast<unsigned char>(v));
    t.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& t, uint32_t v) {
    put16(t, static_cast<uint16_t>(v));
    put16(t, static_cast<uint16_t>(v >> 16));
}
void put_text(std::vector<unsigned char>& t, std::string_view s) {
    // Each byte becomes one 16-bit unit. The cast through unsigned char keeps bytes above 0x7F
    // from being sign-extended.
    for (char c : s) put16(t, static_cast<unsigned char>(c));
    put16(t, 0);
}

// An extended template without items: the controls are made at
// WM_INITDIALOG, in pixels.
std::vector<unsigned char> empty_template(const std::string& title) {
    // The fields are positional, so their order and widths must stay. DS_SETFONT is what makes the
    // size, weight, style and face name after the title part of the template.
    std::vector<unsigned char> t;
    put16(t, 1);
    put16(t, 0xFFFF);
    put32(t, 0);  // help id
    put32(t, WS_EX_DLGMODALFRAME);
    put32(t, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    for (int k = 0; k < 5; ++k) put16(t, 0);  // items, x, y, cx, cy
    put16(t, 0);                              // menu
    put16(t, 0);                              // class
    put_text(t, title);
    put16(t, 8);
    put16(t, 400);
    put16(t, 0);  // italic, character set
    put_text(t, "MS Shell Dlg");
    return t;
}

void build(HWND dialog, const Running& r) {
    // Starts as the client area and grows to the outer window: with cx 400 and edges moved to -3
    // and 403, the width is 406.
    RECT frame{};
    frame.right.set(r.cx);
    frame.bottom.set(r.cy);
    auto d = peek_window(dialog);
    win::AdjustWindowRectEx(&frame, d->style, 0, d->ex_style);
    const int32_t width = frame.right.get() - frame.left.get(), height = frame.bottom.get() - frame.top.get();
    win::MoveWindow(dialog, (win::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                    (win::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, 0);
    const WPARAM font = static_cast<WPARAM>(send(dialog, WM_GETFONT, 0, 0));
    for (const DialogItem& item : *r.items) {
        HWND c = win::CreateWindowExA(0, item.cls, item.text.c_str(), item.style | WS_CHILD | WS_VISIBLE, item.x,
                                      item.y, item.cx, item.cy, dialog, static_cast<HMENU>(item.id), 0, nullptr);
        if (c && font) send(c, WM_SETFONT, font, 0);
        // The low four style bits name a button kind only for the BUTTON class; other classes use
        // them differently, hence the class test.
        if (c && (item.style & 0xF) == BS_DEFPUSHBUTTON && upper(item.cls) == "BUTTON")
            send(dialog, DM_SETDEFID, static_cast<WPARAM>(item.id), 0);
    }
}

LRESULT system_dialog_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITDIALOG) {
        auto* r = reinterpret_cast<Running*>(lp);
        running()[h] = *r;
        build(h, *r);
    }
    auto it = running().find(h);
    // Messages that arrive before WM_INITDIALOG have no entry yet and count as not handled.
    if (it == running().end()) return 0;
    SystemDialog* logic = it->second.logic;
    // `logic` was copied out above because erasing invalidates `it`; the logic still sees this
    // last message.
    if (m == WM_NCDESTROY) running().erase(it);
    if (logic->message(h, m, wp, lp)) return 1;
    if (m == WM_COMMAND && (wp & 0xFFFF) == IDCANCEL) win::EndDialog(h, IDCANCEL);
    return 0;
}

}  // namespace

intptr_t run_system_dialog(HWND owner, const std::string& title, int32_t cx, int32_t cy,
                           const std::vector<DialogItem>& items, SystemDialog& logic) {
    Guard g(sys().lock);
    // The record, the template and the caller's items can be passed by address because the call
    // returns only after the dialog has ended.
    Running r{&items, &logic, cx, cy};
    std::vector<unsigned char> t = empty_template(title);
    // A handle that no longer names a window is treated as no owner.
    if (owner && !peek_window(owner)) owner = 0;
    return win::DialogBoxIndirectParamA(0, t.data(), owner, procedure_token(system_dialog_proc),
                                        reinterpret_cast<LPARAM>(&r), t.size());
}

}  // namespace qvplat::wnd

namespace qvplat::wnd {

void AnswerDialog::answer(HWND dialog, std::string text) {
    answer_ = std::move(text);
    win::EndDialog(dialog, IDOK);
}

std::optional<std::string> ask(HWND owner, const std::string& title, int32_t cx, int32_t cy,
                               const std::vector<DialogItem>& items, AnswerDialog& logic) {
    // An empty answer still comes back as a text, distinct from nullopt.
    if (run_system_dialog(owner, title, cx, cy, items, logic) != IDOK) return std::nullopt;
    return logic.answer();
}

std::string item_text(HWND dialog, int id) { return window_text(win::GetDlgItem(dialog, id)); }

unsigned item_number(HWND dialog, int id, unsigned most) {
    unsigned value = 0;
    // Characters other than digits are skipped, so "-1a2" gives 12. Capping at each step, not at
    // the end, keeps long input from overflowing while `most` is at most 429496728: with `most`
    // 100, "2507" goes 2, 25, 100, 100.
    for (char c : item_text(dialog, id))
        if (c >= '0' && c <= '9') value = std::min(value * 10 + static_cast<unsigned>(c - '0'), most);
    return value;
}

std::string window_text(HWND item) {
    // One byte extra for the terminator; the resize below trims the text to the count actually
    // copied.
    std::string text(static_cast<size_t>(std::max<LRESULT>(win::GetWindowTextLengthA(item), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(win::GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string list_entry(HWND list, int32_t index) {
    auto length = win::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_GETTEXTLEN answers LB_ERR, which is negative, for an index outside the list.
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    win::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string list_selection(HWND list) {
    // Without a selection LB_GETCURSEL gives -1, which list_entry turns into an empty string.
    return list_entry(list, static_cast<int32_t>(win::SendMessageA(list, LB_GETCURSEL, 0, 0)));
}

void fill_list(HWND list, const std::vector<std::string>& entries, bool combo) {
    win::SendMessageA(list, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        win::SendMessageA(list, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

std::vector<std::string> folder_entries(const std::string& folder,
                                        const std::function<bool(const std::string&)>& shown) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders, files;
    std::error_code ec;
    // With `ec`, a folder that can't be opened yields no entries instead of throwing.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code kind;
        if (e.is_directory(kind)) folders.push_back("[" + name + "]");
        else if (shown && shown(name)) files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    // Inserted after sorting so that it stays first whatever the other names are.
    if (fs::path(folder) != fs::path(folder).root_path()) folders.insert(folders.begin(), "[..]");
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

std::string folder_of_entry(const std::string& folder, const std::string& entry) {
    namespace fs = std::filesystem;
    std::string name = entry;
    // "[docs]" becomes "docs" and "[..]" becomes ".."; a name without brackets passes unchanged.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (name.empty()) return std::string();
    fs::path path = fs::path(name).is_absolute() ? fs::path(name) : fs::path(folder) / name;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return std::string();
    // Resolves the ".." step: "[..]" inside "/home/docs" gives "/home" when no symbolic links are
    // involved.
    return fs::weakly_canonical(path, ec).string();
}

}  // namespace qvplat::wnd
