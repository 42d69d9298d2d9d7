// Resources kept in a folder beside the module file (see qvplat/resources.h).
#include "qvplat/resources.h"

#include "qvplat/files.h"
#include "qvplat/handles.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/paths.h"
#include "qvplat/process.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace win;
namespace fs = std::filesystem;

// Resource names and types compare without case: they are kept upper-cased.
std::string part_name(std::string_view text) {
    std::string upper(text);
    // The cast to unsigned char is required: std::toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return qvplat::safe_file_name(upper);
}

fs::path resource_folder(const std::string& module_file) { return fs::path(module_file + ".res"); }

class ResourceInfo : public qvplat::HandleObject {
public:
    const char* kind() const override { return "resource"; }
    fs::path file;
    DWORD size = 0;
    HANDLE loaded = 0;  // the global block once loaded
    ~ResourceInfo() override {
        // The object owns the global block, so the address a caller got from LoadResource is valid
        // only as long as the resource object lives.
        if (loaded) GlobalFree(loaded);
    }
};

class Update : public qvplat::HandleObject {
public:
    const char* kind() const override { return "resource update"; }
    std::string module_file;
    bool delete_existing = false;
    // Keyed by type, then name, both normalized by part_name(). An empty optional means "delete
    // this resource". A second change to the same pair replaces the first.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> changes;
};

HANDLE fail(DWORD code) {
    SetLastError(code);
    return 0;
}

}  // namespace

namespace win {

HANDLE FindResourceA(HANDLE module, const char* name, const char* type) {
    if (!name || !type) return fail(ERROR_INVALID_PARAMETER);
    std::string file = qvplat::module_path(module);
    if (file.empty()) return fail(ERROR_INVALID_HANDLE);
    fs::path folder = resource_folder(file) / part_name(type);
    std::error_code ec;
    // The type is a folder and the name a file in it. Checking the folder first lets a missing
    // type be reported apart from a missing name.
    if (!fs::is_directory(folder, ec)) return fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    fs::path path = folder / part_name(name);
    auto size = fs::file_size(path, ec);
    if (ec) return fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    auto info = std::make_shared<ResourceInfo>();
    info->file = path;
    info->size = static_cast<DWORD>(size);
    HANDLE h = qvplat::HandleTable::global().insert(info);
    return h ? h : fail(ERROR_NOT_ENOUGH_MEMORY);
}

HANDLE LoadResource(HANDLE, HANDLE resource) {
    auto info = qvplat::HandleTable::global().find<ResourceInfo>(resource);
    if (!info) return fail(ERROR_INVALID_HANDLE);
    // A repeated load returns the same block, so the file is read once per resource handle and
    // there is one block to free.
    if (info->loaded) return info->loaded;
    std::ifstream in(info->file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the fail bit without the end-of-file bit and is refused
    // here; an empty file that opens passes.
    if (!in.good() && !in.eof()) return fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    HANDLE block = GlobalAlloc(GMEM_FIXED, static_cast<DWORD>(data.size()));
    if (!block) return 0;
    if (!data.empty()) std::memcpy(qvplat::address_pointer(block), data.data(), data.size());
    // Replaces the size taken by FindResourceA, as the file may have changed since. SizeofResource
    // then matches the block actually loaded.
    info->size = static_cast<DWORD>(data.size());
    info->loaded = block;
    return block;
}

uint32_t LockResource(HANDLE loaded) {
    // The block was allocated as GMEM_FIXED, so its handle is also its address and can be returned
    // as it is once GlobalHandle confirms it.
    if (loaded == 0 || GlobalHandle(loaded) != loaded) return fail(ERROR_INVALID_HANDLE);
    return loaded;
}

DWORD SizeofResource(HANDLE, HANDLE resource) {
    auto info = qvplat::HandleTable::global().find<ResourceInfo>(resource);
    if (!info) return fail(ERROR_INVALID_HANDLE);
    return info->size;
}

HANDLE BeginUpdateResourceA(const char* file, BOOL delete_existing) {
    if (!file || !*file) return fail(ERROR_INVALID_PARAMETER);
    std::string path = qvplat::native_path(file);
    std::error_code ec;
    // Only the module file's presence is checked here. Changes are collected in the Update object,
    // and the resource folder is not touched until EndUpdateResourceA.
    if (!fs::is_regular_file(path, ec)) return fail(ERROR_FILE_NOT_FOUND);
    auto update = std::make_shared<Update>();
    update->module_file = path;
    update->delete_existing = delete_existing != 0;
    HANDLE h = qvplat::HandleTable::global().insert(update);
    return h ? h : fail(ERROR_NOT_ENOUGH_MEMORY);
}

BOOL UpdateResourceA(HANDLE handle, const char* type, const char* name, WORD, const void* data, DWORD size) {
    auto update = qvplat::HandleTable::global().find<Update>(handle);
    if (!update) return static_cast<BOOL>(fail(ERROR_INVALID_HANDLE));
    if (!type || !name) return static_cast<BOOL>(fail(ERROR_INVALID_PARAMETER));
    auto key = std::make_pair(part_name(type), part_name(name));
    // Null data or a zero size queues a deletion. Other data is copied into the string, so the
    // caller may reuse its buffer after the call.
    if (!data || size == 0) update->changes[key] = std::nullopt;
    else update->changes[key] = std::string(static_cast<const char*>(data), size);
    return 1;
}

BOOL EndUpdateResourceA(HANDLE handle, BOOL discard) {
    auto update = qvplat::HandleTable::global().find<Update>(handle);
    if (!update) return static_cast<BOOL>(fail(ERROR_INVALID_HANDLE));
    // The handle is given up before any file is written, so it is gone whether the update is
    // discarded, succeeds or fails. The local pointer keeps the collected changes alive until the
    // return.
    qvplat::HandleTable::global().erase(handle);
    if (discard) return 1;
    fs::path folder = resource_folder(update->module_file);
    std::error_code ec;
    // Has to come before the loop, or it would delete the resources just written.
    if (update->delete_existing) fs::remove_all(folder, ec);
    for (const auto& [key, data] : update->changes) {
        fs::path path = folder / key.first / key.second;
        if (!data) {
            // Removing a file that does not exist is no error, so deleting an unknown resource has
            // no effect.
            fs::remove(path, ec);
            continue;
        }
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(data->data(), static_cast<std::streamsize>(data->size()));
        if (!out) return static_cast<BOOL>(fail(ERROR_ACCESS_DENIED));
    }
    return 1;
}

}  // namespace win
