// The STYLE service YBPHSTY: the layout phase's one request item in, the
// answer in the same item. Function "1" settles the printer of a report file
// (NONE, DEFERRED, TEST or a printer file found by name or through
// INDEX.RWP), "2" and "3" begin and end styles, "9" closes the printer.
// Printer files are read from the current folder of the run, by a plain
// file name only: a name with a path separator is never opened; a name that
// opens nothing as written is looked for ignoring the case of its letters.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "precompiler/layout/layout.h"
#include "precompiler/layout/style_service.h"
#include "precompiler/rtlib/rtlib.h"
#include "qvplat/utf8.h"

namespace ybrw::style {

namespace {
std::array<ServiceState, kStackSlots>& states() {
    static std::array<ServiceState, kStackSlots> s;
    return s;
}
int current_slot = 0;
}  // namespace

ServiceState& state() { return states()[size_t(current_slot)]; }

void use_state(int slot) { current_slot = slot >= 0 && slot < kStackSlots ? slot : 0; }

namespace {

enum class FileRead { Read, NotOpened };

// A name the service may open: a plain file name in the current folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// The name of the current folder's entry that equals `name` but for the case
// of its ASCII letters, or none. Printer names arrive in upper case while
// Linux file names keep theirs; among several such entries the first in byte
// order is taken, so that the choice does not hang on the folder's order.
std::optional<std::string> name_ignoring_case(const std::string& name) {
    DIR* folder = ::opendir(".");
    if (folder == nullptr) return std::nullopt;
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return text;
    };
    const std::string wanted = lower(name);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string candidate = entry->d_name;
        if (lower(candidate) == wanted && (!found || candidate < *found)) found = candidate;
    }
    ::closedir(folder);
    return found;
}

// Shows a read error and ends the run through the library's abort.
[[noreturn]] void read_error(const std::string& file) {
    layout::console_line("Printer File Read Error: Status = 30");
    char tag[8] = {'Y', 'B', 'S', 'T', 'Y', ' ', ' ', ' '};
    int16_t code = 30;
    std::fprintf(stderr, "%s: error: printer file cannot be read\n", file.c_str());
    YBPHABT(tag, &code);
}

// Reads the file `name` as 80-character records (LF or CR LF lines, short
// lines padded with blanks).
FileRead read_records(const std::string& name, std::vector<std::string>& records) {
    if (!plain_name(name)) return FileRead::NotOpened;
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(name.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        const std::optional<std::string> other = name_ignoring_case(name);
        if (other) fd = ::open(other->c_str(), kFlags);
    }
    if (fd < 0) return FileRead::NotOpened;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::NotOpened;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            read_error(name);
        }
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    records.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line.resize(80, ' ');
        records.push_back(std::move(line));
        at = end + 1;
    }
    return FileRead::Read;
}

// Printer names and file names are counted in characters, not bytes: an
// environment value or a file name may hold UTF-8 beyond ASCII.
size_t characters(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = qvplat::utf8::next(text, at)) ++count;
    return count;
}

// The first `count` characters of `text`, never cut inside one.
std::string first_characters(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) at = qvplat::utf8::next(text, at);
    return std::string(text.substr(0, at));
}

std::string padded(std::string text, size_t width) {
    text = first_characters(text, width);
    text.append(width - characters(text), ' ');
    return text;
}

// Looks the printer name up in INDEX.RWP; the file name it gives, or none.
std::optional<std::string> indexed_file(const std::string& name) {
    std::vector<std::string> records;
    if (read_records("INDEX.RWP", records) != FileRead::Read) {
        layout::console_line("Cannot open Printer File Index (INDEX.RWP)");
        return std::nullopt;
    }
    PrinterFileReader index("INDEX.RWP", std::move(records));
    Token t = index.next();
    if (!(t.kind == TokenKind::Keyword && t.text == "TYPE")) {
        layout::console_line("Corrupt Printer File Index (INDEX.RWP)");
        return std::nullopt;
    }
    const std::string wanted = first_characters(name, 31);
    while (t.kind == TokenKind::Keyword && t.text == "TYPE") {
        t = index.next();
        if (t.kind != TokenKind::Word || characters(t.text) > 8) {
            layout::console_line("Corrupt Printer File Index (INDEX.RWP)");
            return std::nullopt;
        }
        const std::string file = t.text;
        t = index.next();
        if (t.kind == TokenKind::Word && t.text == "IS") t = index.next();
        bool listed = false;
        for (; t.kind == TokenKind::Word; t = index.next())
            listed = listed || first_characters(t.text, 31) == wanted;
        if (listed) return file;
    }
    return std::nullopt;
}

// Opens and compiles the printer named `name`. False when it is not found;
// `shown` is then the name to report (the indexed file name when the index
// named a file that could not be opened).
bool open_printer(const std::string& name, char delimiter, std::string& shown) {
    shown = name;
    if (!plain_name(name)) return false;
    std::vector<std::string> records;
    std::string file = name + ".RWP";
    if (characters(name) > 8 || read_records(file, records) != FileRead::Read) {
        const std::optional<std::string> indexed = indexed_file(name);
        if (!indexed) return false;
        file = *indexed + ".RWP";
        if (read_records(file, records) != FileRead::Read) {
            layout::console_line("Printer File not open:" + padded(file, 32));
            shown = *indexed;
            return false;
        }
    }
    ServiceState& s = state();
    if (file != s.cached_file || delimiter != s.cached_delimiter || records != s.cached_records) {
        s.cached_file = file;
        s.cached_delimiter = delimiter;
        s.cached_records = records;
        PrinterFileReader reader(file, std::move(records));
        s.cached = compile_printer_file(reader, delimiter);
    }
    install_printer_file(s.cached);
    return true;
}

// The operand of a printer-file statement: up to the first blank or ":",
// upper case, an ESC byte skipped with the character after it, 31 kept.
std::string operand(const StyleRequest& r) {
    const size_t length = std::min<size_t>(size_t(std::max<int16_t>(r.text_length.get(), 0)), 100);
    const std::string text(r.statement.view().substr(0, length));
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != ' ' && text[i] != ':'; ++i) {
        if (text[i] == '\x1b') {
            ++i;
            continue;
        }
        out += char(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return first_characters(out, 31);
}

void close_printer() {
    ServiceState& s = state();
    if (s.printer_chosen == '0') return;
    if (s.compiled) {
        hp_close(&s.name_store);
        hp_close(&s.code_store);
        s.compiled = false;
        s.c = Compiled{};
    }
    s.printer_chosen = '0';
}

void clear_modes() {
    ServiceState& s = state();
    s.no_styles = s.test_styles = false;
    s.deferred_styles = '0';
    s.printer_name.clear();
    s.escape_used = '0';
}

void settle(StyleRequest& r) {
    ServiceState& s = state();
    if (s.no_styles || s.test_styles) r.printer_file_state = '0';
    else if (s.deferred_styles != '0') r.printer_file_state = '1';
    else r.printer_file_state = '2';
    if (!s.compiled) {
        s.c = Compiled{};
        reset_style_stack();
    }
    s.printer_chosen = '1';
}

void printer_file_statement(StyleRequest& r) {
    ServiceState& s = state();
    close_printer();
    clear_modes();
    const std::string name = operand(r);
    if (name == "NONE") {
        s.no_styles = true;
    } else if (r.deferred != '0') {
        s.deferred_styles = '2';
        s.printer_name = name;
    } else if (name == "DEFERRED") {
        s.deferred_styles = '1';
        r.deferred = '1';
    } else if (name == "TEST") {
        s.test_styles = true;
    } else {
        std::string shown;
        if (!open_printer(name, r.code_delimiter, shown)) {
            r.diagnostic.set(330);
            r.diagnostic_name.set(shown);
            return;
        }
        s.printer_name = name;
    }
    settle(r);
}

void choose_default(StyleRequest& r) {
    ServiceState& s = state();
    const char* env = std::getenv("TQ2PFPRC");
    std::string value = env ? env : "";
    // A value padded with blanks names the printer without them.
    value.erase(value.find_last_not_of(' ') + 1);
    for (char& c : value) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (characters(value) >= 31) {
        layout::console_line("TQ2PFPRC filename too long");
        value.clear();
    }
    clear_modes();
    std::string shown = value;
    if (value == "DEFERRED") {
        s.deferred_styles = '1';
        r.deferred = '1';
    } else if (!value.empty() && open_printer(value, r.code_delimiter, shown)) {
        s.printer_name = value;
    } else if (r.text_length.get() == 0) {
        s.no_styles = true;
    } else {
        layout::console_line("Cannot open default Printer File " + padded(shown, 31));
        r.diagnostic.set(372);
        r.diagnostic_name.set(shown);
        s.deferred_styles = '1';
        r.deferred = '1';
    }
    settle(r);
}

void finish(StyleRequest& r) {
    ServiceState& s = state();
    close_printer();
    r.code_length.set(0);
    if (s.deferred_styles != '1' && s.escape_used != '0') printer_escape(r, s.printer_name);
    // Nothing of this printer reaches the next report file: its escape use,
    // its deferred name and its modes end here.
    clear_modes();
    s.pending.clear();
}

}  // namespace
}  // namespace ybrw::style

extern "C" int YBPHSTY(void* request) {
    using namespace ybrw::style;
    auto& r = qv::record_at<ybrw::layout::StyleRequest>(request);
    use_state(r.stack_slot >= '1' && r.stack_slot <= '9' ? r.stack_slot - '0' : 0);
    ServiceState& s = state();
    s.errors_in_call = false;
    r.diagnostic.set(0);
    r.escape_form = r.more_output = '0';
    if (!s.pending.empty()) {
        continue_literal(r);
    } else {
        switch (r.function) {
        case '2':
            if (s.printer_chosen == '0') choose_default(r);
            begin_style(r);
            break;
        case '3':
            end_style(r);
            break;
        case '9':
            finish(r);
            break;
        default:
            printer_file_statement(r);
            break;
        }
    }
    // Errors in the printer file fail the run: the layout phase issues the
    // diagnostic when no other is due from this call.
    if (s.errors_in_call && r.diagnostic.get() == 0) {
        r.diagnostic.set(373);
        r.diagnostic_name.set(s.file_label);
    }
    return 0;
}
