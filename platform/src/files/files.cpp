// Files, directories, file times and the system clock on real Linux (see
// qvplat/files.h). A file handle owns its descriptor: closing the handle, or
// dropping the last reference to the object, closes the descriptor.
#include "qvplat/files.h"

#include "qvplat/last_error.h"
#include "qvplat/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace win;

// Serves Windows-style file, search, file-time and clock calls from POSIX system calls. Names pass
// through native_path first; opened files and searches then live as objects in the global
// HandleTable, and later calls look them up there by handle and type. A failing call leaves its
// reason in the last error, mostly an errno value translated by error_from_errno, and returns 0 or
// INVALID_HANDLE_VALUE. File times cross between timespec and FILETIME as nanoseconds since 1970.
constexpr uint64_t kUnixEpochAsFiletime = 116444736000000000ULL;

// Nothing reads the value; the constant exists so that its initialiser runs during static
// initialisation, and maybe_unused silences the compiler about it.
[[maybe_unused]] const bool kErrorTextsEntered = qvplat::enter_kernel_error_texts();

// Calls hold a shared_ptr to this object while they work, so a CloseHandle on another thread
// closes the descriptor only after a running read or write lets go. Deriving from KernelObject is
// what lets CloseHandle find it.
class FileObject : public qvplat::KernelObject {
public:
    // Takes over an open descriptor; the caller must not close it afterwards.
    explicit FileObject(int fd) : fd(fd) {}
    ~FileObject() override { ::close(fd); }
    const char* kind() const override { return "file"; }
    int fd;
};

// One running search: a snapshot of the matching names, taken by FindFirstFileA and stepped
// through by FindNextFileA. Files created later do not turn up in it.
class FindObject : public qvplat::HandleObject {
public:
    const char* kind() const override { return "find"; }
    // Native form. For the root this is "/", so joining gives "//name", which Linux resolves like
    // "/name".
    std::string folder;
    std::vector<std::string> names;
    // Index of the next name to try; it also moves past names whose file has vanished.
    size_t next = 0;
};

// Gives back 0 so that a BOOL function can end with "return fail(code)". Functions returning a
// HANDLE set the error themselves, since their failure value is INVALID_HANDLE_VALUE.
BOOL fail(DWORD code) {
    SetLastError(code);
    return 0;
}

// Reads errno, so it has to follow the failed system call directly; a close in between could
// replace the value. Pass the path where a missing file and a missing folder must be told apart.
BOOL fail_errno(const char* path = nullptr) { return fail(qvplat::error_from_errno(errno, path)); }

// A read or write on a live handle that the system refuses as a bad
// descriptor: the handle was opened without that access, which Windows
// reports as access denied, not as an invalid handle.
BOOL fail_transfer() { return errno == EBADF ? fail(ERROR_ACCESS_DENIED) : fail_errno(); }

// A null target is skipped, which lets GetFileTime callers leave out times they do not want. The
// value 0x100000002 is stored as high 1, low 2.
void put_filetime(FILETIME* out, uint64_t value) {
    if (!out) return;
    out->low.set(static_cast<uint32_t>(value));
    out->high.set(static_cast<uint32_t>(value >> 32));
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t get_filetime(const FILETIME& t) { return (uint64_t{t.high.get()} << 32) | t.low.get(); }

uint64_t to_filetime(const struct timespec& ts) {
    return qvplat::filetime_from_unix_ns(int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec);
}

// Only three attributes are derived: directory or archive by file type, and read-only when the
// owner's write bit is missing. Group and other permissions play no part.
void fill_find_data(WIN32_FIND_DATAA* data, const std::string& name, const struct stat& st) {
    std::memset(data, 0, sizeof *data);
    uint32_t attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    data->attributes.set(attributes);
    // struct stat carries no birth time, so the last write time stands in for the creation time.
    put_filetime(&data->creation_time, to_filetime(st.st_mtim));
    put_filetime(&data->last_access_time, to_filetime(st.st_atim));
    put_filetime(&data->last_write_time, to_filetime(st.st_mtim));
    auto size = static_cast<uint64_t>(st.st_size);
    data->size_high.set(static_cast<uint32_t>(size >> 32));
    data->size_low.set(static_cast<uint32_t>(size));
    data->file_name.set(name.substr(0, 259), '\0');
}

// Empty when the handle is unknown or belongs to another kind of object. Callers keep the returned
// pointer for the whole call so that the descriptor stays open.
std::shared_ptr<FileObject> file_object(HANDLE h) { return qvplat::HandleTable::global().find<FileObject>(h); }

// Copies the bytes of one open file into another; false with errno set.
bool copy_bytes(int from, int to) {
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        // A signal arrived before any byte was read; nothing is lost, so the read is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // write may take less than it was offered. If it takes 40000 of 65536 bytes, the next
        // round starts at buffer + 40000 with the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            // A result of 0 ends the copy too, as the loop would otherwise never advance.
            if (w <= 0) return false;
            done += w;
        }
    }
}

// Copies `from` to `to` keeping the mode and the last write time.
BOOL copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
    // The source is opened before the target is touched, so a missing source cannot cost an
    // existing target its contents.
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail_errno(from.c_str());
    struct stat st {};
    // Linux lets a directory be opened for reading, so it has to be refused here.
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        return fail(ERROR_ACCESS_DENIED);
    }
    // The target named by another spelling of the source's name (a link, a
    // "./" or ".." in the path) is the source itself: truncating it would
    // empty the file before a byte is read. Windows refuses such a copy, the
    // source being open for reading only.
    struct stat target {};
    // Device and inode together identify a file whatever its spelling. The test is not needed with
    // fail_if_exists, where O_EXCL refuses an existing target anyway.
    if (!fail_if_exists && ::stat(to.c_str(), &target) == 0 && target.st_dev == st.st_dev &&
        target.st_ino == st.st_ino) {
        ::close(in);
        return fail(ERROR_SHARING_VIOLATION);
    }
    // O_EXCL makes the existence test and the creation one step, so a target that appears in
    // between is not overwritten.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (fail_if_exists ? O_EXCL : 0),
                     st.st_mode & 07777);
    if (out < 0) {
        // Saved first, because the close below may change errno.
        int e = errno;
        ::close(in);
        // error_from_errno would turn EEXIST into ERROR_ALREADY_EXISTS; a refused copy reports
        // ERROR_FILE_EXISTS instead.
        return fail(e == EEXIST ? ERROR_FILE_EXISTS : qvplat::error_from_errno(e, to.c_str()));
    }
    bool ok = copy_bytes(in, out);
    // Keeps the errno of a failed copy past the closes; it is used only when ok is false.
    int e = errno;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Comes after the last write, which would otherwise move the write time again. Its result is
    // ignored: a copy whose times cannot be set still succeeds.
    if (ok) futimens(out, times);
    ::close(in);
    // Some file systems report a failed write only at close, so an error here turns a finished
    // copy into a failure.
    if (::close(out) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) return fail(qvplat::error_from_errno(e));
    return 1;
}

// The file position an OVERLAPPED record names (0 without one).
off_t overlapped_offset(const OVERLAPPED* overlapped) {
    if (!overlapped) return 0;
    // High 1 and low 0 name byte 4294967296.
    return static_cast<off_t>((uint64_t{overlapped->offset_high.get()} << 32) | overlapped->offset.get());
}

// Works on the text alone: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string parent_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace qvplat {

// The path matters only for ENOENT. The stat made there may change errno, which is harmless to the
// result because the code arrives by value.
DWORD error_from_errno(int error, const char* path) {
    switch (error) {
        case 0: return ERROR_SUCCESS;
        case ENOENT:
            // Windows separates a missing file from a missing folder, ENOENT does not. For
            // "/a/b/c" the folder "/a/b" is looked up: if it is absent the answer is
            // ERROR_PATH_NOT_FOUND, otherwise ERROR_FILE_NOT_FOUND.
            if (path) {
                struct stat st {};
                std::string parent = parent_of(path);
                if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
            }
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC: return 112;          // ERROR_DISK_FULL
        case ENAMETOOLONG: return 206;    // ERROR_FILENAME_EXCED_RANGE
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EXDEV: return 17;            // ERROR_NOT_SAME_DEVICE
        case EINVAL: return ERROR_INVALID_PARAMETER;
        // Any errno without a case of its own ends here; enter_kernel_error_texts supplies the
        // text for 31.
        default: return 31;               // ERROR_GEN_FAILURE
    }
}

// FILETIME counts 100 ns steps from 1601, so one second after the Unix epoch adds 10000000. A
// negative ns wraps in the unsigned cast and the sum wraps back, giving the right earlier time:
// -100 yields one step below the epoch constant.
uint64_t filetime_from_unix_ns(int64_t ns) {
    return kUnixEpochAsFiletime + static_cast<uint64_t>(ns / 100);
}

// Both sides are made signed before subtracting, so times before 1970 come out negative instead of
// as huge unsigned numbers. The result has to fit in 64 bits, about 292 years either side of 1970.
int64_t unix_ns_from_filetime(uint64_t filetime) {
    return (static_cast<int64_t>(filetime) - static_cast<int64_t>(kUnixEpochAsFiletime)) * 100;
}

// The descriptor is only lent: the handle still owns it, so the caller must not close it or use it
// after the handle is closed. Gives -1 when the handle is not an open file.
int file_descriptor(HANDLE file) {
    auto object = file_object(file);
    return object ? object->fd : -1;
}

}  // namespace qvplat

namespace win {

// Turns access and disposition into open flags, then wraps the descriptor in a handle. The unnamed
// parameters (sharing, security, attributes, template) have no effect. On success the last error
// is set as well, so callers can tell an existing file from a new one.
HANDLE CreateFileA(const char* name, DWORD access, DWORD, const void*, DWORD disposition, DWORD, HANDLE) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = qvplat::native_path(name);
    int flags = O_CLOEXEC;
    bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
    // Asking for neither access still opens for reading, as open needs one of the three modes.
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        case TRUNCATE_EXISTING:
            // Truncating changes the file, so it is refused without write access.
            if (!write) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return INVALID_HANDLE_VALUE;
            }
            flags |= O_TRUNC;
            break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    struct stat before {};
    // Has to be asked before the open: afterwards the file exists in either case and the
    // ERROR_ALREADY_EXISTS report below could not be decided.
    bool existed = stat(path.c_str(), &before) == 0;
    // A read-only open of a directory would succeed on Linux and yield a file handle that cannot
    // be read.
    if (existed && S_ISDIR(before.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The mode of a new file follows the umask, as Linux programs expect.
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : qvplat::error_from_errno(errno, path.c_str()));
        return INVALID_HANDLE_VALUE;
    }
    // The FileObject owns fd from here on. If the table refuses it, dropping the object closes the
    // descriptor, so the failure branch needs no close.
    HANDLE h = qvplat::HandleTable::global().insert(std::make_shared<FileObject>(fd));
    if (!h) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return INVALID_HANDLE_VALUE;
    }
    // Opening an existing file with CREATE_ALWAYS or OPEN_ALWAYS succeeds and
    // says so through the last error.
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                           : ERROR_SUCCESS);
    return h;
}

// Loops until the request is filled or the file ends; reaching the end is success with a smaller
// count. An OVERLAPPED record supplies only the offset: the transfer is finished on return, and
// pread leaves the file position alone.
BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, OVERLAPPED* overlapped) {
    if (read) *read = 0;
    auto object = file_object(file);
    if (!object) return fail(ERROR_INVALID_HANDLE);
    if (to_read && !buffer) return fail(ERROR_NOACCESS);
    size_t got = 0;
    off_t offset = overlapped_offset(overlapped);
    while (got < to_read) {
        char* at = static_cast<char*>(buffer) + got;
        // With offset 100 and 50 bytes wanted, a first round that yields 30 is followed by one for
        // 20 bytes at offset 130.
        ssize_t n = overlapped ? ::pread(object->fd, at, to_read - got, offset + static_cast<off_t>(got))
                               : ::read(object->fd, at, to_read - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail_transfer();
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (read) *read = static_cast<DWORD>(got);
    return 1;
}

// Mirrors ReadFile, but on failure still reports how many bytes went out before the error.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD to_write, DWORD* written, OVERLAPPED* overlapped) {
    if (written) *written = 0;
    auto object = file_object(file);
    if (!object) return fail(ERROR_INVALID_HANDLE);
    if (to_write && !buffer) return fail(ERROR_NOACCESS);
    size_t done = 0;
    off_t offset = overlapped_offset(overlapped);
    while (done < to_write) {
        const char* at = static_cast<const char*>(buffer) + done;
        ssize_t n = overlapped ? ::pwrite(object->fd, at, to_write - done, offset + static_cast<off_t>(done))
                               : ::write(object->fd, at, to_write - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (written) *written = static_cast<DWORD>(done);
            return fail_transfer();
        }
        done += static_cast<size_t>(n);
    }
    if (written) *written = static_cast<DWORD>(done);
    return 1;
}

// Accepts only objects derived from KernelObject; a search handle is released by FindClose.
// Erasing drops the table's reference, and the object dies with the last one.
BOOL CloseHandle(HANDLE object) {
    auto& table = qvplat::HandleTable::global();
    if (!table.find<qvplat::KernelObject>(object)) return fail(ERROR_INVALID_HANDLE);
    table.erase(object);
    return 1;
}

BOOL CopyFileA(const char* existing, const char* target, BOOL fail_if_exists) {
    if (!existing || !target) return fail(ERROR_INVALID_PARAMETER);
    return copy_file(qvplat::native_path(existing), qvplat::native_path(target), fail_if_exists != 0);
}

// Tries a rename first, which moves files and directories in one step, and falls back to copy and
// delete only for a non-directory on another file system.
BOOL MoveFileA(const char* existing, const char* target) {
    if (!existing || !target) return fail(ERROR_INVALID_PARAMETER);
    std::string from = qvplat::native_path(existing), to = qvplat::native_path(target);
    struct stat st {};
    // lstat looks at a link itself, so even a dangling link can be moved. The result also tells
    // the fallback below whether this is a directory.
    if (lstat(from.c_str(), &st) != 0) return fail_errno(from.c_str());
    // MoveFile never replaces an existing target.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 1;
    if (errno == EEXIST) return fail(ERROR_ALREADY_EXISTS);
    // A directory is not copied across file systems; it fails with code 17 from EXDEV.
    if (errno != EXDEV || S_ISDIR(st.st_mode)) return fail_errno(to.c_str());
    // Across file systems a file is copied and the original removed.
    if (!copy_file(from, to, true)) return 0;
    // Reached only after the copy was written and closed without error. If the removal fails, both
    // files remain.
    if (::unlink(from.c_str()) != 0) return fail_errno(from.c_str());
    return 1;
}

BOOL DeleteFileA(const char* name) {
    if (!name) return fail(ERROR_INVALID_PARAMETER);
    std::string path = qvplat::native_path(name);
    struct stat st {};
    // lstat does not follow links, so a link to a directory can still be deleted. A missing file
    // falls through to unlink, whose ENOENT is then translated with the path.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    if (::unlink(path.c_str()) != 0) return fail_errno(path.c_str());
    return 1;
}

BOOL CreateDirectoryA(const char* path, const void*) {
    if (!path || !*path) return fail(ERROR_PATH_NOT_FOUND);
    std::string native = qvplat::native_path(path);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    // mkdir creates one level only, so ENOENT here means a missing parent folder.
    if (::mkdir(native.c_str(), 0777) != 0) return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : qvplat::error_from_errno(errno));
    return 1;
}

// Splits the pattern at the last slash, reads the whole folder at once, and lets FindNextFileA
// fill in the first result. Wildcards work only in the last part; the folder is taken literally.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data || !*pattern) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = qvplat::native_path(pattern);
    size_t slash = native.find_last_of('/');
    auto find = std::make_shared<FindObject>();
    if (slash == std::string::npos) find->folder.assign(1, '.');
    else if (slash == 0) find->folder.assign(1, '/');
    else find->folder = native.substr(0, slash);
    std::string mask = slash == std::string::npos ? native : native.substr(slash + 1);
    if (mask == "*.*") mask.assign(1, '*');
    // A pattern ending in a slash names a folder but no file to look for.
    if (mask.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = ::opendir(find->folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : qvplat::error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        // readdir also delivers "." and "..", and "*" matches them, as in a Windows listing.
        if (qvplat::wildcard_match(mask, entry->d_name)) find->names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting by bytes makes results repeatable, with "B" before "a".
    std::sort(find->names.begin(), find->names.end());
    if (find->names.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = qvplat::HandleTable::global().insert(find);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    // Fails when every matching entry vanished since the folder was read; the handle is then
    // withdrawn, as the caller never receives it.
    if (!FindNextFileA(h, data)) {
        qvplat::HandleTable::global().erase(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

BOOL FindNextFileA(HANDLE h, WIN32_FIND_DATAA* data) {
    auto find = qvplat::HandleTable::global().find<FindObject>(h);
    if (!find) return fail(ERROR_INVALID_HANDLE);
    while (find->next < find->names.size()) {
        // Advanced before the stat, so a vanished name is not tried again.
        const std::string& name = find->names[find->next++];
        struct stat st {};
        // stat follows links, so a dangling link is passed over as well.
        if (stat((find->folder + "/" + name).c_str(), &st) != 0) continue;  // gone since the search
        fill_find_data(data, name, st);
        return 1;
    }
    return fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE h) {
    if (!qvplat::HandleTable::global().find<FindObject>(h)) return fail(ERROR_INVALID_HANDLE);
    qvplat::HandleTable::global().erase(h);
    return 1;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* last_access, FILETIME* last_write) {
    auto object = file_object(file);
    if (!object) return fail(ERROR_INVALID_HANDLE);
    struct statx sx {};
    // The empty path with AT_EMPTY_PATH makes statx describe the descriptor itself.
    if (statx(object->fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_ATIME | STATX_MTIME, &sx) != 0) return fail_errno();
    auto ft = [](const struct statx_timestamp& t) {
        return qvplat::filetime_from_unix_ns(t.tv_sec * 1000000000LL + t.tv_nsec);
    };
    // A file system that records no birth time leaves the mask bit clear; the last write time is
    // reported then.
    put_filetime(creation, (sx.stx_mask & STATX_BTIME) ? ft(sx.stx_btime) : ft(sx.stx_mtime));
    put_filetime(last_access, ft(sx.stx_atime));
    put_filetime(last_write, ft(sx.stx_mtime));
    return 1;
}

// The creation time is accepted but ignored, as Linux offers no call to set it. A null or zero
// time leaves the stored one unchanged, through UTIME_OMIT.
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* last_access, const FILETIME* last_write) {
    auto object = file_object(file);
    if (!object) return fail(ERROR_INVALID_HANDLE);
    auto spec = [](const FILETIME* t) {
        struct timespec ts {0, UTIME_OMIT};
        if (t && get_filetime(*t) != 0) {
            int64_t ns = qvplat::unix_ns_from_filetime(get_filetime(*t));
            ts.tv_sec = ns / 1000000000;
            ts.tv_nsec = ns % 1000000000;
            // Division rounds toward zero, so a time before 1970 leaves a negative remainder,
            // which futimens rejects. For -1500000000 ns, -1 s and -500000000 ns become -2 s and
            // 500000000 ns.
            if (ts.tv_nsec < 0) {
                ts.tv_nsec += 1000000000;
                ts.tv_sec -= 1;
            }
        }
        return ts;
    };
    // futimens fixes the order: access time first, then write time.
    struct timespec times[2] = {spec(last_access), spec(last_write)};
    if (futimens(object->fd, times) != 0) return fail_errno();
    return 1;
}

// Works on text and the current directory only, so the named file need not exist. Returns the
// length without the terminator on success, or the size needed including it when the buffer is
// missing or too small.
DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string native = qvplat::native_path(name);
    if (native.empty()) {  // a name of blanks alone
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    // Noted now because the splitting below drops empty parts, and the final slash with them.
    bool trailing = native.back() == '/';
    std::string absolute = native;
    if (absolute[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) {
            SetLastError(qvplat::error_from_errno(errno));
            return 0;
        }
        absolute = std::string(cwd) + "/" + native;
    }
    // Resolve "." and ".." by name, as the Windows function does.
    std::vector<std::string> parts;
    size_t pos = 0;
    // "/a/../b" yields the parts "", "a", ".." and "b"; "a" is pushed and popped again, leaving
    // "/b".
    while (pos <= absolute.size()) {
        size_t slash = absolute.find('/', pos);
        if (slash == std::string::npos) slash = absolute.size();
        std::string part = absolute.substr(pos, slash - pos);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped: "/../x" becomes "/x".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    if (full.empty() || trailing) full += "/";
    // size includes the terminator: "/tmp/a" has 6 characters, so size 6 returns 7 and writes
    // nothing.
    if (!buffer || size <= full.size()) return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    // Points into the caller's buffer; null when the path ends in a slash and so has no file part.
    if (file_part) *file_part = full.back() == '/' ? nullptr : buffer + full.find_last_of('/') + 1;
    return static_cast<DWORD>(full.size());
}

void GetSystemTime(SYSTEMTIME* time) {
    if (!time) return;
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm {};
    gmtime_r(&ts.tv_sec, &tm);
    // struct tm counts years from 1900 and months from 0.
    time->year.set(static_cast<uint16_t>(tm.tm_year + 1900));
    time->month.set(static_cast<uint16_t>(tm.tm_mon + 1));
    time->day_of_week.set(static_cast<uint16_t>(tm.tm_wday));
    time->day.set(static_cast<uint16_t>(tm.tm_mday));
    time->hour.set(static_cast<uint16_t>(tm.tm_hour));
    time->minute.set(static_cast<uint16_t>(tm.tm_min));
    time->second.set(static_cast<uint16_t>(tm.tm_sec));
    time->milliseconds.set(static_cast<uint16_t>(ts.tv_nsec / 1000000));
}

// Checks the fields, counts days since 1601 and scales to 100 ns steps. The day of the week is not
// looked at.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* file_time) {
    if (!time || !file_time) return fail(ERROR_INVALID_PARAMETER);
    int y = time->year.get(), m = time->month.get(), d = time->day.get();
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is tested before it indexes kDays. In a leap year the comparison adds 1 to
    // February's 28.
    if (y < 1601 || y > 30827 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap) ||
        time->hour.get() > 23 || time->minute.get() > 59 || time->second.get() > 59 ||
        time->milliseconds.get() > 999)
        return fail(ERROR_INVALID_PARAMETER);
    // Days from 1601-01-01 (a civil-date count with March as the first month).
    int yy = m <= 2 ? y - 1 : y;
    // Starting the year in March puts the leap day at its end, so it shifts no later month. An era
    // is 400 years, always 146097 days.
    int era = yy / 400;
    int yoe = yy - era * 400;
    int mp = (m + 9) % 12;
    // The fraction gives the days before a month counted from March: April (mp 1) 31, May (mp 2)
    // 61, January (mp 10) 306.
    int doy = (153 * mp + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t days_since_0000 = int64_t{era} * 146097 + doe;
    // January 1601 counts as part of year 1600, which is 4 full eras plus 306 days since March.
    constexpr int64_t kDaysTo1601 = 1600 / 400 * 146097 + 306;  // 1601-01-01 in the same count
    int64_t days = days_since_0000 - kDaysTo1601;
    // 1601-01-02 00:00:01.500 is 86401 seconds and 500 ms, which makes 864015000000.
    uint64_t value = (static_cast<uint64_t>(days) * 86400 + uint64_t{time->hour.get()} * 3600 +
                      uint64_t{time->minute.get()} * 60 + time->second.get()) *
                         10000000ULL +
                     uint64_t{time->milliseconds.get()} * 10000;
    put_filetime(file_time, value);
    return 1;
}

}  // namespace win
