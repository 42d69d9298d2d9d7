// Shell folder wrappers of QV_API: special folders (the user's XDG folders),
// the desktop folder, item identifier lists, and the folder browser (answered
// by the scripted user). A failed HRESULT call captures the code it returned.
#include "runtime/syscall/shell.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/com.h"
#include "qvplat/last_error.h"

namespace {

using namespace qv::wrap;
using qv::kernel::keep_returned_code;
using qv::kernel::RecordArg;

// A path area: the platform writes at most 260 characters; a shorter item
// gets what fits, always ended by a NUL. A path cut to the item is no path:
// `cut` says so, with the last error of a buffer too small.
template <typename F>
int32_t with_path_area(const Items& it, int k, bool* cut, F&& platform) {
    char path[260] = {};
    int32_t rc = platform(path);
    size_t got = 0;
    auto* area = reinterpret_cast<char*>(it.bytes(k, sizeof path, &got));
    *cut = false;
    if (area && got) {
        const size_t length = strnlen(path, sizeof path);
        const size_t n = std::min(length, got - 1);
        std::memcpy(area, path, n);
        area[n] = '\0';
        *cut = n < length;
    }
    if (*cut) win::SetLastError(win::ERROR_INSUFFICIENT_BUFFER);
    return rc;
}

// The HRESULT of a Windows error code.
constexpr int32_t hresult_of(uint32_t code) { return static_cast<int32_t>(0x80070000u | (code & 0xFFFFu)); }

constexpr Wrapper kBrowseForFolder{
    .name = "QX_SHBROWSEFORFOLDER",
    .items = {item::record(), item::area(32), item::result()},
    .pre_text = "SHBrowseForFolder",
    .call = [](Call& c) {
        RecordArg<win::BROWSEINFOA> info(c.items, 2);
        return static_cast<int32_t>(win::SHBrowseForFolderA(info.get()));
    },
    .ok = {"SHBrowseForFolder", {}},
    .bad = {">SHBrowseForFolder", {}},
};

constexpr Wrapper kGetFolderPath{
    .name = "QX_SHGETFOLDERPATH",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::area(1024),
              item::result()},
    .pre_text = "SHGetFolderpathA",
    .call = [](Call& c) {
        const Items& it = c.items;
        bool cut = false;
        int32_t rc = with_path_area(it, 6, &cut, [&](char* path) {
            return win::SHGetFolderPathA(it.u32(2), it.i32(3), it.u32(4), it.u32(5), path);
        });
        // A path cut to the item is no path, whether the folder exists (S_OK)
        // or not (S_FALSE): the call fails with a buffer too small.
        if (cut && (rc == 0 || rc == win::S_FALSE)) return hresult_of(win::ERROR_INSUFFICIENT_BUFFER);
        // S_FALSE is a success code, no error code: the last error stays the
        // platform's (path not found) rather than 1, which would read
        // "Incorrect function.".
        if (rc != win::S_FALSE) keep_returned_code(rc);
        return rc;
    },
    .fail = FailTest::NonZero,
    .ok = {"SHGetFolderPathA", {}},
    .bad = {">SHGetFolderPathA", {}},
};

constexpr Wrapper kGetDesktopFolder{
    .name = "QX_SHGETDESKTOPFOLDER",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "SHGetDesktopFolder",
    .call = [](Call& c) {
        qv::kernel::OutNumber folder(c.items, 2);
        return keep_returned_code(win::SHGetDesktopFolder(folder.get()));
    },
    .fail = FailTest::NonZero,
    .ok = {"SHGetDesktopFolder", {}},
    .bad = {">SHGetDesktopFolder", {}},
};

constexpr Wrapper kGetPathFromIdList{
    .name = "QX_SHGETPATHFROMIDLIST",
    .items = {item::record(), item::number(), item::area(1024), item::result()},
    .pre_text = "SHGetPathFromIDList",
    .call = [](Call& c) {
        bool cut = false;
        int32_t rc = with_path_area(c.items, 3, &cut,
                                    [&](char* path) { return win::SHGetPathFromIDListA(c.items.u32(2), path); });
        return cut ? 0 : rc;
    },
    .ok = {"SHGetPathFromIDList", {}},
    .bad = {">SHGetPathFromIDList", {}},
};

}  // namespace

QV_SHELL_ENTRIES(QV_DEFINE_ENTRY)
