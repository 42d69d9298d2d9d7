// YBPHINP and YBPHRME: the main source reader and the COPY member reader.
#include "precompiler/frontend/input/source_readers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::input {

namespace {

// A line for which this is false is handed out as a view straight into the file window; any other
// goes through fix_line first. The limit of 255 also keeps unfixed lines within the 256 bytes that
// copy_line fills.
bool needs_fixing(const char* begin, const char* end) {
    if (end - begin > 255) return true;
    if (end > begin && end[-1] == '\r') return true;
    return std::memchr(begin, '\t', size_t(end - begin)) != nullptr;
}

// One physical line into the 256-column form: tabs to stops of 8, CR dropped.
// `cut` tells whether text stood past column 255, the last a line holds.
std::string fix_line(const char* begin, const char* end, bool& cut) {
    if (end > begin && end[-1] == '\r') --end;
    std::string line;
    cut = false;
    size_t column = 0;
    for (const char* p = begin; p < end; ++p) {
        // In "AB\tC" the tab is met with `column` at 2, so `next` is (2 / 8 + 1) * 8 = 8: six
        // blanks are added and C lands in column 9, counted from 1.
        size_t next = *p == '\t' ? (column / 8 + 1) * 8 : column + 1;
        if (*p != '\t' && *p != ' ' && next > 255) cut = true;
        for (; column < next; ++column)
            if (line.size() < 256) line.push_back(*p == '\t' ? ' ' : *p);
    }
    return line;
}

std::string trim(const char* p, size_t n) {
    std::string s(p, n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The copy itself is unchecked: it relies on lines having come through LineFile, which holds them
// to 256 characters. A line no longer than `shift` gives all blanks.
void copy_line(char dest[256], std::string_view line, int shift) {
    std::memset(dest, ' ', 256);
    if (size_t(shift) >= line.size()) return;
    std::memcpy(dest, line.data() + shift, line.size() - size_t(shift));
}

}  // namespace

bool LineFile::open(const std::string& path) {
    close();
    // The error is reset here and not in close(), so it can still be asked for after the file has
    // been closed.
    read_error_ = 0;
    read_error_told_ = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {  // a folder opens, but holds no lines
        std::fclose(f);
        return false;
    }
    file_ = f;
    // A small file is read whole at once; a large one a block at a time.
    size_t size = st.st_size > 0 ? size_t(st.st_size) : 0;
    // The extra byte makes the first read of a small file come back short, which closes the file
    // at once: 100 bytes give a window of 101, and 100 < 101 signals the end.
    capacity_ = std::min(size + 1, kBlock);
    data_.reset(new char[capacity_]);
    find_next(0);
    return true;
}

// Bytes may move and the buffer may be replaced here, so pointers into the window do not survive
// this call. `scan_` is left as it was; find_next lowers it afterwards by the same `keep`.
void LineFile::read_block(size_t keep) {
    if (keep > 0) {
        std::memmove(data_.get(), data_.get() + keep, length_ - keep);
        length_ -= keep;
    }
    if (capacity_ - length_ < capacity_ / 2) {
        // A line longer than half the window: room for twice as much.
        size_t bigger = std::max(capacity_ * 2, kBlock);
        std::unique_ptr<char[]> grown(new char[bigger]);
        std::memcpy(grown.get(), data_.get(), length_);
        data_ = std::move(grown);
        capacity_ = bigger;
    }
    size_t want = capacity_ - length_;
    size_t got = std::fread(data_.get() + length_, 1, want, file_);
    length_ += got;
    // A null `file_` tells find_next that no more bytes will come. EIO stands in for a zero errno
    // because 0 in `read_error_` means no error.
    if (got < want) {
        // The end of the file, or a read error: the lines read so far stay.
        if (std::ferror(file_)) read_error_ = errno ? errno : EIO;
        std::fclose(file_);
        file_ = nullptr;
    }
}

size_t LineFile::find_next(size_t keep) {
    size_t moved = 0;
    const char* nl = nullptr;
    for (;;) {
        if (scan_ < length_) {
            nl = static_cast<const char*>(std::memchr(data_.get() + scan_, '\n', length_ - scan_));
            // With the file closed, a rest without a newline is the last line. With it open, the
            // rest may be only the front of a line, so more is read and the search restarts at
            // `scan_`.
            if (nl || !file_) break;
        } else if (!file_) {
            // A final newline starts no extra line: after "A\nB\n" has given A and B, `scan_`
            // equals `length_` and the search ends here.
            has_next_ = false;
            next_ = {};
            return moved;
        }
        // No whole line left in the window: read on behind the bytes kept.
        size_t from = std::min(keep, scan_);
        read_block(from);
        moved += from;
        // After the first round `keep` is 0, so further reads for a very long line drop nothing
        // more.
        keep -= from;
        scan_ -= from;
    }
    const char* p = data_.get() + scan_;
    const char* end = data_.get() + length_;
    if (!nl) nl = end;
    if (needs_fixing(p, nl)) {
        // The line being taken may still be in the current slot, so the new one goes into the
        // other; writing to the same slot would destroy the text take() is about to return.
        fixed_slot_ ^= 1;
        fixed_[fixed_slot_] = fix_line(p, nl, next_cut_);
        next_ = fixed_[fixed_slot_];
        next_fixed_ = true;
    } else {
        next_ = std::string_view(p, size_t(nl - p));
        next_fixed_ = false;
        next_cut_ = false;
    }
    next_start_ = scan_;
    has_next_ = true;
    scan_ = size_t(nl - data_.get()) + 1;
    return moved;
}

// Call only while at_end() is false, as both readers do: at the end it would still count a line.
// The fields of the next line are saved first because find_next overwrites them.
std::string_view LineFile::take() {
    const std::string_view line = next_;
    const size_t start = next_start_;
    const bool fixed = next_fixed_;
    cut_ = next_cut_;
    ++taken_;
    // The line taken stays in the window (or in its slot of fixed lines).
    size_t moved = find_next(fixed ? scan_ : start);
    // The view is rebuilt from its offset, since the window may have moved or been reallocated: a
    // line at 200000 with 200000 bytes dropped now starts at 0.
    return fixed ? line : std::string_view(data_.get() + start - moved, line.size());
}

void LineFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    data_.reset();
    capacity_ = length_ = scan_ = next_start_ = 0;
    next_fixed_ = false;
    next_ = {};
    has_next_ = false;
    taken_ = 0;
}

char next_indicator(const std::string_view* line) {
    if (!line) return ' ';
    // Text beyond column 72 alone leaves the line blank. "000100-" gives "-", "000100 MOVE" gives
    // a blank, and "000100", having no column 7, gives "*".
    for (size_t c = 7; c <= 72 && c <= line->size(); ++c)
        if ((*line)[c - 1] != ' ') return line->size() >= 7 ? (*line)[6] : ' ';
    return '*';
}

std::string file_status(int err) {
    switch (err) {
    case ENOENT: return "35";
    case EACCES: case EPERM: return "37";
    case EISDIR: return "30";
    default: return "30";
    }
}

// ---------------------------------------------------------------- YBPHINP

int MainSourceReader::open(unsigned char* file_run) {
    char* name_field = reinterpret_cast<char*>(file_run + 0x2C);
    char& ext_flag = reinterpret_cast<char&>(file_run[0x7B]);
    // The 79 characters from 0x2C end just before 0x7B, where the extension flag stands.
    std::string name = trim(name_field, 79);
    const std::string asked = name;
    shift_cbl_ = false;
    // Runs at most twice, because the flag goes from "1" to "2" before the second try.
    for (;;) {
        if (file_.open(name)) {
            open_ = true;
            end_ = false;
            if (name != asked) zeltq2rt::main_source_opened_as(asked, name);
            zeltq2rt::main_source_opened(name);
            shift_cbl_ = ext_flag == '2' && file_run[0x1B] == '1';
            // An error in the first block is reported, but the open still succeeds and the lines
            // read before it are delivered.
            if (int error = file_.untold_read_error())
                frontend::console().failure("INP:Error on Read, status=" + file_status(error));
            return kOk;
        }
        if (ext_flag != '1') break;
        // The default extension was added: try the ".CBL" form once. Only the
        // extension of the last path element is changed.
        ext_flag = '2';
        size_t slash = name.find_last_of('/');
        size_t dot = name.find_last_of('.');
        // Three characters must follow the dot, as the last two are overwritten: "PROG.COB"
        // becomes "PROG.CBL" and "prog.cob" becomes "prog.cbl".
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 3 >= name.size())
            break;
        {
            bool lower = name[dot + 1] >= 'a' && name[dot + 1] <= 'z';
            name[dot + 2] = lower ? 'b' : 'B';
            name[dot + 3] = lower ? 'l' : 'L';
        }
        // The caller's block receives the changed name, and keeps it even when the second try
        // fails.
        std::string stored = name;
        stored.resize(79, ' ');
        std::memcpy(name_field, stored.data(), 79);
    }
    std::string shown = name;
    shown.resize(79, ' ');
    frontend::console().failure("KVJ:INP:Cannot open " + shown);
    return kCannotOpen;
}

int MainSourceReader::read(char line[256], unsigned char* file_run) {
    if (end_ || !open_ || file_.at_end()) {
        end_ = true;
        std::memset(line, ' ', 256);
        file_run[0x22] = ' ';
        return kEnd;
    }
    std::string_view l = file_.take();
    if (int error = file_.untold_read_error())
        frontend::console().failure("INP:Error on Read, status=" + file_status(error));
    if (shift_cbl_) {
        std::memset(line, ' ', 256);
        // Text moves six columns right, so column 1 lands in column 7 and only 250 characters fit.
        std::memcpy(line + 6, l.data(), std::min<size_t>(l.size(), 250));
    } else {
        copy_line(line, l, 0);
    }
    if (file_.at_end()) end_ = true;
    std::string shifted;
    std::string_view shifted_view;
    const std::string_view* ahead = file_.peek();
    if (ahead && shift_cbl_) {
        // The indicator must be judged on the line as it will be delivered: a "-" in column 1 of
        // the file is in column 7 after the shift.
        shifted = std::string(6, ' ') + std::string(*ahead);
        shifted_view = shifted;
        ahead = &shifted_view;
    }
    file_run[0x22] = static_cast<unsigned char>(next_indicator(ahead));
    return kOk;
}

void MainSourceReader::close() {
    file_.close();
    open_ = false;
    end_ = true;
}

// ---------------------------------------------------------------- YBPHRME

const char* const kMemberExtensions[] = {".COB", ".CBL", ".cob", ".cbl", ".CPY", ".cpy", ""};
const int kMemberExtensionCount = sizeof kMemberExtensions / sizeof kMemberExtensions[0];

std::vector<std::string> library_directories(const std::string& variable) {
    std::vector<std::string> dirs;
    const char* value = std::getenv(variable.c_str());
    std::string v = value ? value : "";
    if (v.empty()) return {""};
    size_t start = 0;
    for (;;) {
        size_t colon = v.find(':', start);
        std::string entry = v.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        // An empty entry counts only in first place, where it means the current directory: ":/b"
        // gives "" and "/b", while "/a::/b" gives just "/a" and "/b".
        if (!entry.empty() || dirs.empty()) dirs.push_back(entry);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return dirs;
}

void MemberReader::open(MemberRequest& rq, const std::string& name, const std::string& library) {
    rq.function = 0;
    rq.status = '0';
    if (int(stack_.size()) >= kMaxOpen) {
        frontend::console().failure("RME:too many COPY files simultaneously open");
        rq.status = '3';
        return;
    }
    size_t slash = name.find('/');
    size_t dot = name.find_last_of('.');
    // The dot must belong to the last path element: "A.B/C" has no extension.
    bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > name.find_last_of('/'));
    bool has_path = slash != std::string::npos;
    std::vector<std::string> dirs = has_path ? std::vector<std::string>{""}
                                             : library_directories(library.empty() ? "SYSLIB" : library);
    auto m = std::make_unique<Member>();
    // Directories come before extensions: with "/a:/b", "/a/X.cpy" is taken ahead of "/b/X.COB".
    for (const std::string& dir : dirs) {
        int n = has_ext ? 1 : kMemberExtensionCount;
        for (int e = 0; e < n; ++e) {
            // A name written with its extension leaves `ext` empty, so "X.CBL" spelled out in full
            // is read without the shift.
            std::string ext = has_ext ? "" : kMemberExtensions[e];
            std::string path = dir.empty() ? name + ext : dir + "/" + name + ext;
            if (!m->file.open(path)) continue;
            // Members kept as ".CBL" are read six columns to the left; the
            // extensions added for Linux (".cbl", ".cpy", ...) are read as
            // they are.
            m->shift = ext == ".CBL";
            m->file_id = zeltq2rt::source_file_id(path);
            std::error_code ec;
            last_path_ = std::filesystem::weakly_canonical(path, ec).string();
            if (ec) last_path_ = path;
            if (int error = m->file.untold_read_error())
                frontend::console().failure("RME:Error on Read, status=" + file_status(error));
            // An empty member is still pushed, so its first read reports the end and pops it like
            // any other.
            m->ended = m->file.at_end();
            stack_.push_back(std::move(m));
            return;
        }
    }
    rq.status = '2';
}

void MemberReader::read(MemberRequest& rq, char line[256]) {
    rq.function = 0;
    rq.status = '0';
    // The last line goes out with status "0"; the call after it pops the member and returns "1",
    // and the next read continues in the enclosing member.
    if (stack_.empty() || stack_.back()->ended) {
        if (!stack_.empty()) stack_.pop_back();
        rq.status = '1';
        rq.next_indicator = ' ';
        std::memset(line, ' ', 256);
        return;
    }
    Member& m = *stack_.back();
    std::string_view l = m.file.take();
    if (int error = m.file.untold_read_error())
        frontend::console().failure("RME:Error on Read, status=" + file_status(error));
    line_file_ = m.file_id;
    // Position and cut are copied out because closing the file below sets its line count back to
    // 0.
    line_number_ = m.file.line_number();
    line_cut_ = m.file.last_cut();
    copy_line(line, l, m.shift ? 6 : 0);
    std::string_view shifted;
    const std::string_view* ahead = m.file.peek();
    if (ahead && m.shift) {
        // The size test matters: substr throws when the start lies beyond the end of a shorter
        // line.
        shifted = ahead->size() > 6 ? ahead->substr(6) : std::string_view();
        ahead = &shifted;
    }
    rq.next_indicator = next_indicator(ahead);
    // Closing must come after the copy and the indicator, which both read from the file's buffers.
    // The entry stays on the stack, so depth() drops only with the next read.
    if (m.file.at_end()) {
        m.ended = true;
        m.file.close();
    }
}

// Only reports; members still open stay on the stack until reset() or further reads remove them.
void MemberReader::check_closed() {
    if (!stack_.empty()) frontend::console().failure("RME:COPY nest level not zero on close");
}

}  // namespace ybrw::input
