// Profile (INI) files: the reader and the writer behind the private-profile
// functions (rules in qvplat/profile.h).
//
// Reading takes the whole file in one read and walks its lines in place; it
// takes no lock, since writers replace the file by a rename. Writing locks the
// file (flock on the current inode, checked again after the lock is granted,
// because a concurrent writer may have replaced it), rebuilds the lines, and
// renames a fully written temporary file over the old one.
#include "qvplat/profile.h"

#include "qvplat/files.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/paths.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using win::DWORD;

// Without its surrounding blanks and tabs. A plain loop: the readers trim
// every line they look at, and a set search per character costs more.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool same_name(std::string_view a, std::string_view b) { return qvplat::same_name_ignoring_case(a, b); }

// One line of the file, classified.
struct Parsed {
    enum Kind { kOther, kSection, kEntry } kind = kOther;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // entry value, trimmed
};

Parsed parse_line(std::string_view line) {
    Parsed p;
    std::string_view t = trim(line);
    if (t.empty() || t[0] == ';') return p;
    if (t[0] == '[') {
        size_t close = t.find(']');
        p.kind = Parsed::kSection;
        p.name = trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return p;
    }
    p.kind = Parsed::kEntry;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        p.name = t;
    } else {
        p.name = trim(t.substr(0, eq));
        p.value = trim(t.substr(eq + 1));
    }
    return p;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Calls f(line) for each line (without its line end) until f returns false.
template <typename F>
void for_each_line(std::string_view text, F&& f) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!f(line)) return;
        pos = end + 1;
    }
}

std::string resolve_file(const char* file) {
    std::string_view name(file);
    if (qvplat::is_bare_file_name(name)) return (qvplat::windows_dir() / std::string(name)).string();
    return qvplat::native_path(name);
}

// Reads the whole file into `buffer` (kept between calls, so that a reader
// allocates nothing once warm) and sets `text` to its contents; false (errno
// set) when it cannot. A directory fails here (EISDIR).
bool read_whole(const std::string& path, std::string& buffer, std::string_view* text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (buffer.size() < 65536) buffer.resize(65536);
    size_t got = 0;
    while (true) {
        if (got == buffer.size()) buffer.resize(buffer.size() * 2);
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got < buffer.size()) break;  // a short read of a regular file is its end
    }
    ::close(fd);
    *text = std::string_view(buffer.data(), got);
    return true;
}

// The UTF-8 byte order mark with which some editors begin a file. It stands
// before the first line and belongs to no section header or entry.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's text after its byte order mark, if it has one.
std::string_view without_mark(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

// Calls f(name, header_start, body_start) for each section header in order
// until f returns false. Only the "[" characters are visited: a header is a
// line whose first character after blanks is "[", so whole files of entries
// are passed over at the speed of a memory scan.
template <typename F>
void for_each_header(std::string_view text, F&& f) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find('[', pos);
        if (open == std::string_view::npos) return;
        size_t start = open;
        while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
        size_t eol = text.find('\n', open);
        size_t end = eol == std::string_view::npos ? text.size() : eol;
        if (start == 0 || text[start - 1] == '\n') {
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            size_t close = line.find(']');
            std::string_view name = trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                                          : close - 1));
            if (!f(name, start, std::min(end + 1, text.size()))) return;
        }
        pos = end + 1;
    }
}

// The lines of the first section named `section`, if there is one.
std::optional<std::string_view> section_body(std::string_view text, std::string_view section) {
    std::optional<size_t> body_start;
    size_t body_end = text.size();
    for_each_header(text, [&](std::string_view name, size_t header_start, size_t after) {
        if (body_start) {
            body_end = header_start;
            return false;
        }
        if (same_name(name, section)) body_start = after;
        return true;
    });
    if (!body_start) return std::nullopt;
    return text.substr(*body_start, body_end - *body_start);
}

// Copies `text` into the caller's buffer as the Windows function does:
// cut to size - 1 characters, NUL-ended. Returns the characters copied.
DWORD copy_value(std::string_view text, char* buffer, DWORD size) {
    size_t n = std::min<size_t>(text.size(), size - 1);
    if (n) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies a list of names, each NUL-ended, the list ended by a second NUL.
DWORD copy_list(const std::vector<std::string_view>& names, char* buffer, DWORD size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    for (std::string_view name : names) {
        if (pos + name.size() + 1 > size - 1) {
            // Cut: as much of this name as fits, then the two NULs.
            size_t room = size - 1 - pos - 1;
            if (std::min(room, name.size())) std::memcpy(buffer + pos, name.data(), std::min(room, name.size()));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        if (!name.empty()) std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    return static_cast<DWORD>(pos == 0 ? 0 : pos);
}

// The file's lines, for the writers.
struct Lines {
    std::vector<std::string> lines;
    std::string eol = "\n";
    bool final_eol = true;

    void load(std::string_view text) {
        if (text.find("\r\n") != std::string_view::npos) eol = "\r\n";
        final_eol = text.empty() || text.back() == '\n';
        for_each_line(text, [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
    }
    std::string text() const {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) {
            out += lines[i];
            if (i + 1 < lines.size() || final_eol) out += eol;
        }
        return out;
    }
    // Index of the section header, or npos.
    size_t find_section(std::string_view section) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            Parsed p = parse_line(lines[i]);
            if (p.kind == Parsed::kSection && same_name(p.name, section)) return i;
        }
        return std::string::npos;
    }
    // One past the section's last line (the next header or the end).
    size_t section_end(size_t header) const {
        for (size_t i = header + 1; i < lines.size(); ++i)
            if (parse_line(lines[i]).kind == Parsed::kSection) return i;
        return lines.size();
    }
    // Where a new entry goes: after the section's last non-blank line.
    size_t insert_point(size_t header) const {
        size_t end = section_end(header);
        while (end > header + 1 && trim(lines[end - 1]).empty()) --end;
        return end;
    }
};

// Holds the lock of a profile file while it is rewritten.
class FileLock {
public:
    // Opens (creating when `create`) and locks the file; fd() < 0 on failure
    // with errno set. Retries when a concurrent writer replaced the file
    // between open and lock.
    FileLock(const std::string& path, bool create) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
            if (fd_ < 0) return;
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
            struct stat held {}, now {};
            if (fstat(fd_, &held) == 0 && stat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
                held.st_dev == now.st_dev)
                return;
            ::close(fd_);
            fd_ = -1;
        }
        errno = EAGAIN;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

bool replace_file(const std::string& path, int locked_fd, const std::string& text) {
    std::string temp = path + ".qvtmp" + std::to_string(::getpid());
    struct stat st {};
    mode_t mode = fstat(locked_fd, &st) == 0 ? (st.st_mode & 07777) : 0644;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && ::fsync(fd) == 0;
    int e = errno;
    ::close(fd);
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    e = errno ? errno : e;
    ::unlink(temp.c_str());
    errno = e;
    return false;
}

// Runs `edit` on the lines of the file under its lock and writes the result.
// `create` says whether a missing file is to be created (deletions are not).
template <typename Edit>
win::BOOL rewrite(const char* file, bool create, Edit&& edit) {
    std::string path = resolve_file(file);
    // The new text replaces the file by a rename, which would put a regular
    // file in place of a symbolic link: the file the link names is written.
    char linked[PATH_MAX];
    if (::realpath(path.c_str(), linked)) path = linked;
    FileLock lock(path, create);
    if (lock.fd() < 0) {
        if (!create && errno == ENOENT) return 1;  // nothing to delete
        win::SetLastError(qvplat::error_from_errno(errno, path.c_str()));
        return 0;
    }
    std::string buffer;
    std::string_view text;
    if (!read_whole(path, buffer, &text)) {
        win::SetLastError(qvplat::error_from_errno(errno));
        return 0;
    }
    const std::string_view body = without_mark(text);
    const std::string_view mark = text.substr(0, text.size() - body.size());
    Lines lines;
    lines.load(body);
    if (!edit(lines)) return 1;  // nothing changed
    if (!replace_file(path, lock.fd(), std::string(mark) + lines.text())) {
        win::SetLastError(qvplat::error_from_errno(errno));
        return 0;
    }
    return 1;
}

}  // namespace

namespace win {

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* default_value, char* buffer,
                               DWORD size, const char* file) {
    if (!buffer || size == 0) return 0;
    if (!file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        buffer[0] = '\0';
        return 0;
    }
    thread_local std::string file_buffer;
    std::string_view text;
    if (!read_whole(resolve_file(file), file_buffer, &text)) text = {};
    text = without_mark(text);

    if (!section) {
        std::vector<std::string_view> names;
        for_each_header(text, [&](std::string_view name, size_t, size_t) {
            names.push_back(name);
            return true;
        });
        return copy_list(names, buffer, size);
    }

    std::vector<std::string_view> keys;
    std::string_view found;
    bool have_value = false;
    std::string_view wanted_key = key ? trim(std::string_view(key)) : std::string_view();
    if (auto body = section_body(text, trim(std::string_view(section)))) {
        for_each_line(*body, [&](std::string_view line) {
            if (key) {
                // The name alone first; the value is looked at only on a match.
                size_t eq = line.find('=');
                if (!same_name(trim(line.substr(0, eq)), wanted_key)) return true;
            }
            Parsed p = parse_line(line);
            if (p.kind != Parsed::kEntry) return true;
            if (!key) {
                keys.push_back(p.name);
                return true;
            }
            found = unquote(p.value);
            have_value = true;
            return false;
        });
    }
    if (!key) return copy_list(keys, buffer, size);
    if (have_value) return copy_value(found, buffer, size);
    std::string_view def = default_value ? std::string_view(default_value) : std::string_view();
    while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return copy_value(def, buffer, size);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, int default_value, const char* file) {
    if (!section || !key) return static_cast<UINT>(default_value);
    char value[64];
    // A sentinel default tells "missing" from "present but empty".
    static const char kMissing[] = "\x01";
    GetPrivateProfileStringA(section, key, kMissing, value, sizeof value, file);
    if (std::strcmp(value, kMissing) == 0) return static_cast<UINT>(default_value);
    const char* p = value;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t n = 0;
    while (*p >= '0' && *p <= '9' && n < 0x100000000LL) n = n * 10 + (*p++ - '0');
    return static_cast<UINT>(negative ? -n : n);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
    if (!section || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string_view sec = trim(section);
    if (!key) {
        return rewrite(file, false, [&](Lines& l) {
            size_t h = l.find_section(sec);
            if (h == std::string::npos) return false;
            l.lines.erase(l.lines.begin() + static_cast<long>(h), l.lines.begin() + static_cast<long>(l.section_end(h)));
            return true;
        });
    }
    std::string_view k = trim(key);
    return rewrite(file, value != nullptr, [&](Lines& l) {
        size_t h = l.find_section(sec);
        if (h != std::string::npos) {
            size_t end = l.section_end(h);
            for (size_t i = h + 1; i < end; ++i) {
                Parsed p = parse_line(l.lines[i]);
                if (p.kind == Parsed::kEntry && same_name(p.name, k)) {
                    if (value) l.lines[i] = std::string(p.name) + "=" + value;  // the key keeps its spelling
                    else l.lines.erase(l.lines.begin() + static_cast<long>(i));
                    return true;
                }
            }
        }
        if (!value) return false;
        std::string entry = std::string(k) + "=" + value;
        if (h == std::string::npos) {
            l.lines.push_back("[" + std::string(sec) + "]");
            l.lines.push_back(entry);
            l.final_eol = true;
        } else {
            l.lines.insert(l.lines.begin() + static_cast<long>(l.insert_point(h)), entry);
        }
        return true;
    });
}

BOOL WritePrivateProfileSectionA(const char* section, const char* data, const char* file) {
    if (!section || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string_view sec = trim(section);
    std::vector<std::string> entries;
    for (const char* p = data; p && *p; p += std::strlen(p) + 1) entries.emplace_back(p);
    return rewrite(file, data != nullptr, [&](Lines& l) {
        size_t h = l.find_section(sec);
        if (!data) {
            if (h == std::string::npos) return false;
            l.lines.erase(l.lines.begin() + static_cast<long>(h), l.lines.begin() + static_cast<long>(l.section_end(h)));
            return true;
        }
        if (h == std::string::npos) {
            h = l.lines.size();
            l.lines.push_back("[" + std::string(sec) + "]");
            l.final_eol = true;
        }
        // Drop the old entries (comments and blank lines stay), then put the
        // new ones where the section's entries end.
        size_t end = l.section_end(h);
        for (size_t i = end; i-- > h + 1;)
            if (parse_line(l.lines[i]).kind == Parsed::kEntry) l.lines.erase(l.lines.begin() + static_cast<long>(i));
        size_t at = l.insert_point(h);
        l.lines.insert(l.lines.begin() + static_cast<long>(at), entries.begin(), entries.end());
        return true;
    });
}

}  // namespace win
