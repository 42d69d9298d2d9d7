// The common dialogs answered by the scripted user, and HTML Help's
// simulated binding and commands (see qvplat/common_dialogs.h).
#include "qvplat/common_dialogs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "../print/print_internal.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/registry.h"
#include "qvplat/script.h"
#include "qvplat/ui_journal.h"
#include "person_dialogs.h"

namespace qvplat::dialogs {
namespace {

// Four kinds of dialog call (file, colour, font, print) run the same course: clear this value,
// check the caller's record, take an answer through answer_of, then write the result back into the
// record. They report failure and cancel through ended(), which stores the code here, so after a
// return of 0 CommDlgExtendedError tells a cancel (0) from an error. Being thread_local, the value
// belongs to the thread that ran the dialog. HtmlHelpA stands apart: it reports through the last
// error and shares one process-wide binding.
thread_local win::DWORD t_extended = 0;

// A dialog's end: 0 with the extended error `code` (0 for a cancel).
win::BOOL ended(win::DWORD code) {
    t_extended = code;
    return 0;
}

// The caller's record pointed a field at memory it does not own.
win::BOOL bad_pointer() {
    // Two errors are set: the thread's last error for GetLastError, and the extended error through
    // ended().
    win::SetLastError(win::ERROR_INVALID_PARAMETER);
    return ended(win::CDERR_INITIALIZATION);
}

// No answer at all counts as a cancel, and the words match in either case. An empty answer is not
// a cancel here; the callers decide what it means.
bool is_cancel(const std::optional<std::string>& answer) {
    if (!answer) return true;
    std::string upper = *answer;
    // toupper is undefined for negative values, so a char above 127 has to pass through unsigned
    // char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "CANCEL" || upper == "IDCANCEL";
}

// The next answer of script `kind`; without one, the answer of a person at
// the real display (`ask`), else a cancel. Journaled; nothing for a cancel.
template <typename Ask>
std::optional<std::string> answer_of(const char* kind, Ask ask) {
    // The script goes first: `ask` runs only when it has no answer and a person is at the display.
    // The callers check their records before coming here, so a call with a bad record uses up no
    // scripted answer.
    std::optional<std::string> answer = take_script_answer(kind);
    if (!answer && qvplat::wnd::person_at_display()) answer = ask();
    const bool cancel = is_cancel(answer);
    // Journaled before the return, so that cancels leave a line too. `*answer` is read only when
    // the answer is no cancel, which also means that it exists.
    journal_ui("dialog", {kind, cancel ? "CANCEL" : *answer});
    if (cancel) return std::nullopt;
    return answer;
}

// `size` writable bytes at a 32-bit address of global memory, else null.
char* area(uint32_t address, size_t size) { return static_cast<char*>(arena_span(address, size)); }

// A NUL-ended text at a 32-bit address of global memory (empty for 0).
bool text_at(uint32_t address, std::string& out) {
    // Address 0 succeeds and leaves `out` as it was, so callers pass a fresh string.
    if (!address) return true;
    // The search for the NUL stops at the end of the room behind the address. A text that runs to
    // that end without a NUL is refused, not cut.
    size_t room = arena_room(address);
    const char* p = static_cast<const char*>(address_pointer(address));
    const void* nul = room ? std::memchr(p, 0, room) : nullptr;
    if (!nul) return false;
    out.assign(p, static_cast<const char*>(nul));
    return true;
}

// Empty parts are dropped, so the later parts move up: "Arial,,bold" gives "Arial" and "bold". An
// empty text gives an empty list.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, by))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The index just after the last slash of either kind, or 0 without one: 7 for "C:\dir\a.txt".
size_t name_start(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// What the caller's record asks of a file dialog: title, filter pairs (a
// list of NUL-ended texts ended by an empty one), the filter chosen (1 for
// the first), the folder to start in (else the one of the name offered,
// else the current one) and the name offered.
bool read_question(const win::OPENFILENAMEA& ofn, const char* file, size_t max, bool save,
                   qvplat::wnd::FileQuestion& q) {
    q.owner = ofn.hwndOwner.get();
    q.save = save;
    const win::DWORD flags = ofn.Flags.get();
    q.file_must_exist = flags & win::OFN_FILEMUSTEXIST;
    // A file that must exist needs an existing folder, so either flag sets this.
    q.path_must_exist = flags & (win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST);
    q.overwrite_prompt = save && (flags & win::OFN_OVERWRITEPROMPT);
    if (!text_at(ofn.lpstrDefExt.get(), q.default_ext)) return false;
    if (!text_at(ofn.lpstrTitle.get(), q.title) || !text_at(ofn.lpstrInitialDir.get(), q.folder)) return false;
    // A buffer with no NUL in its `max` bytes offers no name; it is not read further.
    const void* end = std::memchr(file, 0, max);
    std::string offered = end ? std::string(file, static_cast<const char*>(end)) : std::string();
    // For "Text", "*.txt" and the closing empty text, `at` moves on by 5, then by 6, and then the
    // empty text ends the loop. A description whose patterns cannot be read fails the whole
    // question.
    for (uint32_t at = ofn.lpstrFilter.get(); at;) {
        std::string text, patterns;
        if (!text_at(at, text) || text.empty()) break;
        at += static_cast<uint32_t>(text.size() + 1);
        if (!text_at(at, patterns)) return false;
        at += static_cast<uint32_t>(patterns.size() + 1);
        q.filters.emplace_back(text, patterns);
    }
    const uint32_t index = ofn.nFilterIndex.get();
    // The record counts filters from 1 and the question from 0. An index of 0 or past the list
    // picks the first.
    q.filter = index >= 1 && index <= q.filters.size() ? index - 1 : 0;
    const size_t start = name_start(offered);
    q.name = offered.substr(start);
    // `start - 1` leaves out the slash: "C:\dir\a.txt" gives the folder "C:\dir". The caller's own
    // initial folder goes before this one.
    if (q.folder.empty() && start > 0) q.folder = offered.substr(0, start - 1);
    std::error_code ec;
    // A folder that does not exist is replaced by the current one. With `ec` passed, neither call
    // throws on a file system error.
    if (q.folder.empty() || !std::filesystem::is_directory(q.folder, ec))
        q.folder = std::filesystem::current_path(ec).string();
    return true;
}

// Both file dialogs end here; `kind` names the script to take from and, as "save", turns on the
// save behaviour. The answer may hold several paths with tabs between them.
win::BOOL file_dialog(win::OPENFILENAMEA* ofn, const char* kind) {
    t_extended = 0;
    if (!ofn) return ended(win::CDERR_INITIALIZATION);
    const uint32_t size = ofn->lStructSize.get();
    // Two record sizes are accepted. The size is checked before the other fields are read.
    if (size != 76 && size != 88) return ended(win::CDERR_STRUCTSIZE);
    const uint32_t max = ofn->nMaxFile.get();
    // The whole of `max` bytes must be writable, so the copies below need only compare with `max`.
    char* file = area(ofn->lpstrFile.get(), max);
    std::string default_ext;
    if (!file || max == 0 || !text_at(ofn->lpstrDefExt.get(), default_ext)) return bad_pointer();
    std::optional<std::string> answer = answer_of(kind, [&]() -> std::optional<std::string> {
        qvplat::wnd::FileQuestion question;
        // A question that cannot be read from the record ends as a cancel, with extended error 0,
        // not as a bad pointer.
        if (!read_question(*ofn, file, max, std::string_view(kind) == "save", question)) return std::nullopt;
        return qvplat::wnd::ask_person_for_file(question);
    });
    if (!answer) return ended(0);
    std::vector<std::string> paths = split(*answer, '\t');
    // An answer that is empty or holds only tabs counts as a cancel.
    if (paths.empty()) return ended(0);
    // Without the multi-select flag only the first path is used. With the flag, a single path
    // still takes the single-file form.
    const bool multi = (ofn->Flags.get() & win::OFN_ALLOWMULTISELECT) && paths.size() > 1;
    std::string result;
    uint16_t offset = 0, extension = 0;
    if (multi) {
        // The folder, then each name, NUL-separated, ended by a second NUL.
        std::string folder = paths[0].substr(0, name_start(paths[0]));
        // The slash goes, except when the folder is a lone "/", which would become empty.
        if (folder.size() > 1) folder.pop_back();
        result = folder + '\0';
        // "C:\d\a.txt" and "C:\d\b.txt" give "C:\d", "a.txt" and "b.txt", each with its NUL, and
        // the offset 5. Only the first path's folder is kept, so the paths must share it.
        for (const std::string& p : paths) result += p.substr(name_start(p)) + '\0';
        offset = static_cast<uint16_t>(folder.size() + 1);
    } else {
        std::string path = paths[0];
        size_t start = name_start(path);
        // The extension follows the name's last dot ("a.tar.gz": "gz").
        size_t dot = path.rfind('.');
        // A dot in a folder's name, as in "v1.2/readme", starts no extension.
        if (dot != std::string::npos && dot < start) dot = std::string::npos;
        if (dot == std::string::npos && !default_ext.empty()) {
            // The old length is where the added dot will stand: "C:\d\a" with "txt" has its dot at
            // 6, so the extension starts at 7.
            dot = path.size();
            path += "." + default_ext;
        }
        result = path;
        offset = static_cast<uint16_t>(start);
        extension = dot == std::string::npos ? 0 : static_cast<uint16_t>(dot + 1);
    }
    // This ends a single path, and is the second NUL that closes a multi-select list.
    result += '\0';
    if (result.size() > max) {
        // The size needed goes into the buffer's first two bytes.
        uint16_t need = static_cast<uint16_t>(std::min<size_t>(result.size(), 0xFFFF));
        // The size counts the closing NULs and is capped at 65535. A buffer of one byte has no
        // room for it and stays as it was.
        if (max >= 2) std::memcpy(file, &need, 2);
        return ended(win::FNERR_BUFFERTOOSMALL);
    }
    std::memcpy(file, result.data(), result.size());
    ofn->nFileOffset.set(offset);
    ofn->nFileExtension.set(extension);
    const uint32_t title_max = ofn->nMaxFileTitle.get();
    if (ofn->lpstrFileTitle.get() && title_max) {
        char* title = area(ofn->lpstrFileTitle.get(), title_max);
        if (!title) return bad_pointer();
        // A multi-select has no single name, so its title is empty. For one file, the `- 1` leaves
        // out the closing NUL.
        std::string name = multi ? std::string() : result.substr(offset, result.size() - 1 - offset);
        // A long name is cut to leave a byte for the NUL. `title_max` is not 0 here, so the
        // subtraction cannot wrap.
        size_t n = std::min<size_t>(name.size(), title_max - 1);
        std::memcpy(title, name.data(), n);
        title[n] = '\0';
    }
    return 1;
}

// A colour answer: "#RRGGBB" or "r,g,b"; false when malformed.
bool parse_colour(const std::string& s, win::DWORD& colour) {
    unsigned r = 0, g = 0, b = 0;
    char end;
    // The last %c catches text after the colour: it makes the count 4, and the answer is refused.
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%c", &r, &g, &b, &end) == 3) {
    } else if (std::sscanf(s.c_str(), "%u,%u,%u%c", &r, &g, &b, &end) != 3 || r > 255 || g > 255 || b > 255) {
        return false;
    }
    // Red goes in the low byte: "#FF8000" becomes 0x0080FF.
    colour = r | g << 8 | b << 16;
    return true;
}

// The font a font dialog starts from, as its answer reads: the caller's
// LOGFONT (face, em height at 96 dpi, weight, italic) when its flags ask for
// it, else nothing in particular.
std::string initial_font(const win::CHOOSEFONTA& cf, const char* logfont) {
    // The text has the form ChooseFontA splits, such as "Arial,12,bold". The caller must have
    // checked that `logfont` spans the 60-byte record.
    if (!(cf.Flags.get() & win::CF_INITTOLOGFONTSTRUCT)) return std::string();
    int32_t height = 0, weight = 0;
    std::memcpy(&height, logfont, 4);
    std::memcpy(&weight, logfont + 16, 4);
    // The face may fill all 32 bytes without a NUL, so its length is bounded.
    std::string font(logfont + 28, ::strnlen(logfont + 28, 32));
    // The height's sign is dropped, so -16 and 16 both give 12 points.
    font += "," + std::to_string(std::lround(std::abs(height) * 72.0 / 96.0));
    if (weight >= 600) font += ",bold";
    if (logfont[20]) font += ",italic";
    return font;
}

// The first HtmlHelpA call settles `state` under `lock`, and the outcome, failure included, stays
// until the reset for tests.
struct HtmlHelpBinding {
    std::mutex lock;
    enum { Unbound, Bound, Failed } state = Unbound;
    // Atomic because HtmlHelpA counts it up after letting go of the lock.
    std::atomic<uint32_t> next_cookie{0x48480001};
};
HtmlHelpBinding& binding() {
    static HtmlHelpBinding b;
    return b;
}

// The printer a print answer names: "OK" is the default one (empty).
std::string print_answer_printer(const std::string& answer) {
    // Only these two spellings mean the default; an answer of "Ok" would be looked up as a
    // printer's name.
    return answer == "OK" || answer == "ok" ? std::string() : answer;
}

}  // namespace
}  // namespace qvplat::dialogs

namespace qvplat {
// The next HtmlHelpA call looks in the registry again. The cookie counter goes on, so a reset does
// not repeat earlier cookies.
void reset_html_help_for_testing() {
    std::lock_guard g(dialogs::binding().lock);
    dialogs::binding().state = dialogs::HtmlHelpBinding::Unbound;
}
}  // namespace qvplat

namespace win {

using namespace qvplat::dialogs;

// Reading does not clear the value; the thread's next dialog call does.
DWORD CommDlgExtendedError() { return t_extended; }

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return file_dialog(ofn, "open"); }
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return file_dialog(ofn, "save"); }

BOOL ChooseColorA(CHOOSECOLORA* cc) {
    t_extended = 0;
    if (!cc) return ended(CDERR_INITIALIZATION);
    if (cc->lStructSize.get() != sizeof *cc) return ended(CDERR_STRUCTSIZE);
    // The custom colours are checked for being writable, but neither read nor changed here.
    if (cc->lpCustColors.get() && !area(cc->lpCustColors.get(), 64)) return bad_pointer();
    const DWORD initial = (cc->Flags.get() & CC_RGBINIT) ? cc->rgbResult.get() : 0;
    std::optional<std::string> answer = answer_of(
        "color", [&] { return qvplat::wnd::ask_person_for_colour(cc->hwndOwner.get(), initial); });
    DWORD colour = 0;
    // A malformed colour ends like a cancel and leaves rgbResult untouched.
    if (!answer || !parse_colour(*answer, colour)) return ended(0);
    cc->rgbResult.set(colour);
    return 1;
}

BOOL ChooseFontA(CHOOSEFONTA* cf) {
    t_extended = 0;
    if (!cf) return ended(CDERR_INITIALIZATION);
    if (cf->lStructSize.get() != sizeof *cf) return ended(CDERR_STRUCTSIZE);
    char* logfont = area(cf->lpLogFont.get(), 60);
    if (!logfont) return bad_pointer();
    std::optional<std::string> answer = answer_of("font", [&] {
        return qvplat::wnd::ask_person_for_font(cf->hwndOwner.get(), initial_font(*cf, logfont));
    });
    if (!answer) return ended(0);
    std::vector<std::string> parts = split(*answer, ',');
    // At most 31 characters leave room for the NUL in the 32-byte face field; the zeroed `lf`
    // supplies it.
    if (parts.size() < 2 || parts[0].size() > 31) return ended(0);
    const int points = std::atoi(parts[1].c_str());
    // atoi gives 0 for text that is no number, so such a size ends here as a cancel.
    if (points <= 0 || points > 1638) return ended(0);
    bool bold = false, italic = false;
    // Words other than these two, in lower case, are ignored.
    for (size_t i = 2; i < parts.size(); ++i) {
        bold |= parts[i] == "bold";
        italic |= parts[i] == "italic";
    }
    // The LOGFONT: the point size at 96 dpi as an em height.
    unsigned char lf[60] = {};
    // 12 points become -16, which initial_font turns back into 12. Rounding survives the way back
    // as well: 10 points become -13, then 9.75, then 10.
    const int32_t height = -static_cast<int32_t>(std::lround(points * 96.0 / 72.0));
    const int32_t weight = bold ? 700 : 400;
    std::memcpy(lf, &height, 4);
    std::memcpy(lf + 16, &weight, 4);
    lf[20] = italic ? 1 : 0;
    std::memcpy(lf + 28, parts[0].data(), parts[0].size());
    // All 60 bytes are replaced, so fields not set above become 0 whatever the caller had in them.
    std::memcpy(logfont, lf, sizeof lf);
    // In tenths of a point: 12 points are stored as 120.
    cf->iPointSize.set(points * 10);
    // Bold italic gives 0x2300, and plain gives 0x2400.
    cf->nFontType.set(static_cast<uint16_t>(0x2000 | (bold ? 0x100 : 0x400) | (italic ? 0x200 : 0)));
    return 1;
}

namespace {

// The device name of a caller's device-names block, read only inside the
// global-memory block that holds it.
std::optional<std::string> preselected_printer(uint32_t devnames) {
    const size_t room = devnames ? qvplat::arena_room(devnames) : 0;
    if (room < sizeof(DEVNAMES)) return std::nullopt;
    DEVNAMES dn;
    std::memcpy(&dn, qvplat::address_pointer(devnames), sizeof dn);
    const size_t at = dn.wDeviceOffset.get();
    // The name must start after the header and inside the block, which also keeps `room - at`
    // above 0.
    if (at < sizeof dn || at >= room) return std::nullopt;
    const char* name = static_cast<const char*>(qvplat::address_pointer(devnames)) + at;
    std::string text(name, ::strnlen(name, room - at));
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

BOOL PrintDlgA(PRINTDLGA* pd) {
    t_extended = 0;
    if (!pd) return ended(CDERR_INITIALIZATION);
    if (pd->lStructSize.get() != sizeof *pd) return ended(CDERR_STRUCTSIZE);
    const DWORD flags = pd->Flags.get();
    qvplat::print::Printer printer;
    std::vector<qvplat::print::Printer> all = qvplat::print::printers();
    auto def = std::find_if(all.begin(), all.end(), [](const auto& p) { return p.is_default; });
    // A default printer is required even when the caller names another one.
    if (def == all.end()) return ended(PDERR_NODEFAULTPRN);
    printer = *def;
    // A printer the caller names in its device names is the one the dialog
    // starts with, so that accepting it keeps that choice.
    if (std::optional<std::string> named = preselected_printer(pd->hDevNames.get()))
        qvplat::print::find_printer(named->c_str(), printer);
    if (flags & PD_RETURNDEFAULT) {
        // Returning the defaults needs both handles empty. This path takes no answer and writes no
        // journal line.
        if (pd->hDevMode.get() || pd->hDevNames.get()) return ended(PDERR_RETDEFFAILURE);
    } else {
        uint16_t copies = pd->nCopies.get();
        bool asked = false;
        std::optional<std::string> answer = answer_of("print", [&] {
            asked = true;
            std::vector<std::string> names;
            for (const auto& p : all) names.push_back(p.name);
            return qvplat::wnd::ask_person_for_printer(pd->hwndOwner.get(), names, printer.name, copies);
        });
        // Only a person's answer changes the copies here; a scripted one leaves the caller's
        // count.
        if (answer && asked) pd->nCopies.set(copies);
        if (!answer) return ended(0);
        std::string name = print_answer_printer(*answer);
        // An empty name ("OK") keeps the printer the dialog started with. A name that is not found
        // ends like a cancel.
        if (!name.empty() && !qvplat::print::find_printer(name.c_str(), printer)) return ended(0);
        // Settings the caller hands in are kept.
        if (uint32_t dm = pd->hDevMode.get()) {
            size_t room = qvplat::arena_room(dm);
            if (!room) return bad_pointer();
            qvplat::print::apply_devmode(printer, qvplat::address_pointer(dm), room);
        }
    }
    DEVMODEA dm = qvplat::print::devmode_of(printer);
    uint32_t mode = pd->hDevMode.get();
    // The caller's block is reused when it is large enough; otherwise a new one takes its place in
    // the record. The device names below follow the same rule.
    if (!mode || GlobalSize(mode) < sizeof dm) mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof dm);
    const std::string driver = "winspool", output = "SPOOL:";
    // The 8 bytes are the header. For a printer named "Lab" the size is 8 + 9 + 4 + 7 = 28, with
    // the device name at 17 and the output at 21.
    const size_t names = 8 + driver.size() + 1 + printer.name.size() + 1 + output.size() + 1;
    uint32_t devnames = pd->hDevNames.get();
    if (!devnames || GlobalSize(devnames) < names) devnames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(names));
    // Both blocks must exist before either is written, and the record's handles change only after
    // both are filled.
    if (!mode || !devnames) return ended(CDERR_INITIALIZATION);
    std::memcpy(qvplat::address_pointer(mode), &dm, sizeof dm);
    DEVNAMES dn{};
    dn.wDriverOffset.set(8);
    dn.wDeviceOffset.set(static_cast<uint16_t>(8 + driver.size() + 1));
    dn.wOutputOffset.set(static_cast<uint16_t>(dn.wDeviceOffset.get() + printer.name.size() + 1));
    dn.wDefault.set(printer.is_default ? 1 : 0);
    auto* p = static_cast<char*>(qvplat::address_pointer(devnames));
    std::memcpy(p, &dn, sizeof dn);
    std::memcpy(p + 8, driver.c_str(), driver.size() + 1);
    std::memcpy(p + dn.wDeviceOffset.get(), printer.name.c_str(), printer.name.size() + 1);
    std::memcpy(p + dn.wOutputOffset.get(), output.c_str(), output.size() + 1);
    pd->hDevMode.set(mode);
    pd->hDevNames.set(devnames);
    if (flags & PD_RETURNDC) pd->hDC.set(CreateDCA(nullptr, printer.name.c_str(), nullptr, &dm));
    // A count of 0 is reported as one copy; other counts stay.
    if (!pd->nCopies.get()) pd->nCopies.set(1);
    return 1;
}

// Nothing in this code waits for the call, so it has nothing to do.
void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    // Only the record's size is checked; nothing else in it is read.
    if (!init || init->dwSize.get() != sizeof *init) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return 1;
}

int32_t HtmlHelpA(HWND, const char* file, UINT command, void* data, size_t data_size) {
    HtmlHelpBinding& b = binding();
    {
        // The lock is held across the registry lookup, so that threads calling at once make it
        // only once. It is released before the command runs.
        std::lock_guard g(b.lock);
        if (b.state == HtmlHelpBinding::Unbound) {
            // The control counts as present when the registry names its location; nothing is loaded.
            uint32_t key = 0;
            char location[260] = {};
            uint32_t size = sizeof location, type = 0;
            bool named = RegOpenKeyExA(HKEY_CLASSES_ROOT,
                                       "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", 0,
                                       0x20019 /* KEY_READ */, &key) == 0;
            if (named) {
                // The null name asks for the key's default value. A missing or empty value, or one
                // too long for `location`, counts as not named.
                named = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<unsigned char*>(location),
                                         &size) == 0 && location[0] != '\0';
                RegCloseKey(key);
            }
            b.state = named ? HtmlHelpBinding::Bound : HtmlHelpBinding::Failed;
        }
        // A failed binding refuses every command before it is journaled.
        if (b.state == HtmlHelpBinding::Failed) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
    }
    std::string name = file ? file : "";
    // Journaled before the command is looked at, so commands refused below appear too.
    qvplat::journal_ui("htmlhelp", {std::to_string(command), name});
    switch (command) {
        case HH_INITIALIZE: {
            if (!data || data_size < 4) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            // The first cookie is 0x48480001, and later ones count up from it. It is copied as
            // bytes because `data` need not be aligned.
            uint32_t cookie = b.next_cookie++;
            std::memcpy(data, &cookie, 4);
            return 1;
        }
        // Both succeed with no further effect: the binding stays, and cookies are not tracked.
        case HH_UNINITIALIZE:
        case HH_CLOSE_ALL: return 1;
        case HH_DISPLAY_TOPIC:
        case HH_DISPLAY_TOC:
        case HH_DISPLAY_INDEX:
        case HH_DISPLAY_SEARCH:
            // The help window stands for itself: a fixed handle no window has.
            return 0x7FFE0000 | static_cast<int32_t>(command);
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

}  // namespace win
