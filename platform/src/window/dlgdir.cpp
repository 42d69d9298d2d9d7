// Folder listings for list and combo boxes over real folders: the entries of
// a path's folder that match its file pattern (folders as "[name]", drives
// as "[-c-]"). DlgDirListComboBox empties the box first, shows the folder in
// a static control and rewrites the path item to the pattern within the
// caller's size; LB_DIR and CB_DIR add the names to what the box holds.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control_support.h"
#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/paths.h"
#include "qvplat/window.h"

namespace qvplat::wnd {

bool folder_listing(std::string_view spec_text, UINT attributes, FolderListing& out) {
    std::string spec(spec_text);
    // Blanks after the pattern are the padding of the caller's item, as
    // Windows drops them from a path's last name.
    spec.erase(spec.find_last_not_of(' ') + 1);
    if (spec.empty()) spec = "*.*";
    std::string folder = ".", pattern = spec;
    size_t cut = spec.find_last_of("\\/:");
    if (cut != std::string::npos) {
        folder = spec.substr(0, cut + 1);
        pattern = spec.substr(cut + 1);
    }
    std::error_code ec;
    std::filesystem::path dir = native_path(folder);
    if (dir.empty()) dir = ".";
    // A path that names a folder lists that folder with every name.
    if (std::filesystem::is_directory(native_path(spec), ec)) {
        dir = native_path(spec);
        pattern = "*.*";
    }
    if (pattern.empty()) pattern = "*.*";
    if (!std::filesystem::is_directory(dir, ec)) {
        win::SetLastError(win::ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::vector<std::string> files, folders;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        bool is_dir = entry.is_directory(ec);
        if (is_dir) {
            if (attributes & DDL_DIRECTORY) folders.push_back("[" + name + "]");
        } else if (!(attributes & DDL_EXCLUSIVE) && wildcard_match(pattern, name)) {
            files.push_back(name);
        }
    }
    if ((attributes & DDL_DIRECTORY) && dir != dir.root_path()) folders.push_back("[..]");
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    out.names = std::move(files);
    out.names.insert(out.names.end(), folders.begin(), folders.end());
    if (attributes & DDL_DRIVES) out.names.emplace_back("[-c-]");
    out.folder = dir.string();
    out.pattern = pattern;
    return true;
}

}  // namespace qvplat::wnd

namespace win {

int DlgDirListComboBoxA(HWND dialog, char* path, int combo_id, int static_id, UINT attributes, size_t size) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    qvplat::wnd::FolderListing listing;
    if (!qvplat::wnd::folder_listing(path ? std::string_view(path, strnlen(path, size)) : std::string_view(),
                                     attributes, listing))
        return 0;
    if (combo_id) {
        HWND combo = GetDlgItem(dialog, combo_id);
        if (!combo) return 0;
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        for (const std::string& f : listing.names) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    }
    if (static_id) {
        std::error_code ec;
        std::string shown = std::filesystem::absolute(std::filesystem::path(listing.folder), ec).lexically_normal().string();
        if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
        SetDlgItemTextA(dialog, static_id, shown.c_str());
    }
    if (path && size > 0) {
        size_t n = std::min(listing.pattern.size(), size - 1);
        listing.pattern.copy(path, n);
        path[n] = '\0';
    }
    return 1;
}

}  // namespace win
