// The clipboard shared through files under $QV_HOME (see qvplat/clipboard.h).
#include "qvplat/clipboard.h"

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace win;
namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    int lock_fd = -1;  // held while this process has the clipboard open
    HWND owner = 0;
    std::map<UINT, HANDLE> handed_out;  // blocks GetClipboardData gave, owned here
};

State& state() {
    static State s;
    return s;
}

fs::path folder() { return qvplat::home_subdir("clipboard"); }
fs::path format_file(UINT format) { return folder() / (std::to_string(format) + ".dat"); }

BOOL fail(uint32_t code) {
    SetLastError(code);
    return 0;
}

void drop_handed_out(State& s) {
    for (const auto& [format, block] : s.handed_out) GlobalFree(block);
    s.handed_out.clear();
}

}  // namespace

namespace win {

BOOL OpenClipboard(HWND owner) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lock_fd >= 0) return s.owner == owner ? 1 : fail(ERROR_ACCESS_DENIED);
    int fd = ::open((folder() / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail(ERROR_ACCESS_DENIED);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return fail(ERROR_ACCESS_DENIED);
    }
    s.lock_fd = fd;
    s.owner = owner;
    return 1;
}

BOOL CloseClipboard() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lock_fd < 0) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    ::close(s.lock_fd);
    s.lock_fd = -1;
    s.owner = 0;
    return 1;
}

BOOL EmptyClipboard() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lock_fd < 0) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec))
        if (entry.path().extension() == ".dat") fs::remove(entry.path(), ec);
    drop_handed_out(s);
    return 1;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lock_fd < 0) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    if (format == 0 || data == 0) return fail(ERROR_INVALID_PARAMETER);
    DWORD size = GlobalSize(data);
    if (size == 0 && GlobalHandle(data) != data) return fail(ERROR_INVALID_HANDLE);
    std::string temp = format_file(format).string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(qvplat::address_pointer(data)), size);
        if (!out) return fail(ERROR_ACCESS_DENIED);
    }
    fs::rename(temp, format_file(format));
    // The clipboard owns the data now: the caller's block is released.
    GlobalFree(data);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lock_fd < 0) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    std::ifstream in(format_file(format), std::ios::binary);
    if (!in) return fail(ERROR_NOT_FOUND);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!block) return 0;
    if (!bytes.empty()) std::memcpy(qvplat::address_pointer(block), bytes.data(), bytes.size());
    if (auto old = s.handed_out.find(format); old != s.handed_out.end()) GlobalFree(old->second);
    s.handed_out[format] = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    state();
    std::error_code ec;
    return fs::exists(format_file(format), ec) ? 1 : fail(ERROR_NOT_FOUND);
}

UINT RegisterClipboardFormatA(const char* name) {
    if (!name || !*name || name[0] == '#') return fail(ERROR_INVALID_PARAMETER);
    return GlobalAddAtomA(name);
}

}  // namespace win
