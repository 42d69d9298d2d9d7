// DlgDirListComboBox over real folders: the entries of the path's folder
// that match its file pattern (folders as "[name]", drives as "[-c-]"), the
// folder shown in the static control, the path item rewritten to the
// pattern within the caller's size.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qvplat/controls.h"
#include "qvplat/last_error.h"
#include "qvplat/paths.h"
#include "qvplat/window.h"

namespace win {

int DlgDirListComboBoxA(HWND dialog, char* path, int combo_id, int static_id, UINT attributes, size_t size) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::string spec = path ? std::string(path, strnlen(path, size)) : std::string();
    if (spec.empty()) spec = "*.*";
    std::string folder = ".", pattern = spec;
    size_t cut = spec.find_last_of("\\/:");
    if (cut != std::string::npos) {
        folder = spec.substr(0, cut + 1);
        pattern = spec.substr(cut + 1);
    }
    std::error_code ec;
    std::filesystem::path dir = qvplat::native_path(folder);
    if (dir.empty()) dir = ".";
    // A path that names a folder lists that folder with every name.
    if (std::filesystem::is_directory(qvplat::native_path(spec), ec)) {
        dir = qvplat::native_path(spec);
        pattern = "*.*";
    }
    if (pattern.empty()) pattern = "*.*";
    if (!std::filesystem::is_directory(dir, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::vector<std::string> files, folders;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        bool is_dir = entry.is_directory(ec);
        if (is_dir) {
            if (attributes & DDL_DIRECTORY) folders.push_back("[" + name + "]");
        } else if (!(attributes & DDL_EXCLUSIVE) && qvplat::wildcard_match(pattern, name)) {
            files.push_back(name);
        }
    }
    if ((attributes & DDL_DIRECTORY) && dir != dir.root_path()) folders.push_back("[..]");
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    if (combo_id) {
        HWND combo = GetDlgItem(dialog, combo_id);
        if (!combo) return 0;
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        for (const std::string& f : files) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
        for (const std::string& f : folders) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
        if (attributes & DDL_DRIVES) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[-c-]"));
    }
    if (static_id) {
        std::string shown = std::filesystem::absolute(dir, ec).lexically_normal().string();
        if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
        SetDlgItemTextA(dialog, static_id, shown.c_str());
    }
    if (path && size > 0) {
        size_t n = std::min(pattern.size(), size - 1);
        pattern.copy(path, n);
        path[n] = '\0';
    }
    return 1;
}

}  // namespace win
