// The clipboard shared through files under $QV_HOME, its text formats on
// the desktop's clipboard while a person sits at the real display (see
// qvplat/clipboard.h).
#include "qvplat/clipboard.h"

#include "desktop_text.h"
#include "qvplat/desktop_clipboard.h"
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
#include <optional>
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

bool is_open() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.lock_fd >= 0;
}

// True when `format` lives on the desktop's clipboard. Asked without the
// clipboard's mutex held: the desktop is reached under the window system's
// lock, which a window procedure that pastes already holds.
bool on_desktop(UINT format) {
    return qvplat::clipboard::is_text_format(format) && qvplat::desktop_clipboard_present();
}

// Hands out a copy of `bytes` as the block of `format`, kept until the
// clipboard is emptied or the format is read again.
HANDLE hand_out(State& s, UINT format, const std::string& bytes) {
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!block) return 0;
    if (!bytes.empty()) std::memcpy(qvplat::address_pointer(block), bytes.data(), bytes.size());
    if (auto old = s.handed_out.find(format); old != s.handed_out.end()) GlobalFree(old->second);
    s.handed_out[format] = block;
    return block;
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
    if (!is_open()) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    if (on_desktop(CF_TEXT)) qvplat::set_desktop_clipboard_text("");
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec))
        if (entry.path().extension() == ".dat") fs::remove(entry.path(), ec);
    drop_handed_out(s);
    return 1;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!is_open()) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    if (format == 0 || data == 0) return fail(ERROR_INVALID_PARAMETER);
    DWORD size = GlobalSize(data);
    if (size == 0 && GlobalHandle(data) != data) return fail(ERROR_INVALID_HANDLE);
    if (on_desktop(format)) {
        std::string_view bytes(static_cast<const char*>(qvplat::address_pointer(data)), size);
        qvplat::set_desktop_clipboard_text(qvplat::clipboard::desktop_text_of(format, bytes));
        GlobalFree(data);
        return data;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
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
    if (!is_open()) return fail(ERROR_CLIPBOARD_NOT_OPEN);
    if (on_desktop(format)) {
        std::optional<std::string> text = qvplat::desktop_clipboard_text();
        if (!text) return fail(ERROR_NOT_FOUND);
        State& s = state();
        std::lock_guard lock(s.mutex);
        return hand_out(s, format, qvplat::clipboard::block_of(format, *text));
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::ifstream in(format_file(format), std::ios::binary);
    if (!in) return fail(ERROR_NOT_FOUND);
    return hand_out(s, format, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

BOOL IsClipboardFormatAvailable(UINT format) {
    state();
    if (on_desktop(format)) return qvplat::desktop_clipboard_text() ? 1 : fail(ERROR_NOT_FOUND);
    std::error_code ec;
    return fs::exists(format_file(format), ec) ? 1 : fail(ERROR_NOT_FOUND);
}

UINT RegisterClipboardFormatA(const char* name) {
    if (!name || !*name || name[0] == '#') return fail(ERROR_INVALID_PARAMETER);
    return GlobalAddAtomA(name);
}

}  // namespace win
