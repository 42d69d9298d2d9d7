// The open and save dialogs for a person at the real display: the folder
// shown, its sub-folders ("[name]", "[..]" for the one above) and the files
// the chosen filter lets through, a file name field and the filter list.
// A double click or Enter on a folder opens it, on a file chooses it; a
// name typed may be a file or a folder, relative to the folder shown or
// absolute, and gets the default extension when it has none. A name the
// caller's flags refuse (a file or folder that must exist and does not)
// is told to the person in a message box, and where the caller asks for
// it, replacing a file asks first.

#include <filesystem>
#include <sstream>

#include "qvplat/controls.h"
#include "qvplat/message_box.h"
#include "qvplat/paths.h"
#include "qvplat/window.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderId = 0x440, kListId = 0x460, kNameId = 0x480, kTypeId = 0x470;

bool matches(const std::string& patterns, const std::string& name) {
    std::stringstream in(patterns);
    for (std::string p; std::getline(in, p, ';');) {
        p.erase(0, p.find_first_not_of(' '));
        if (qvplat::wildcard_match(p, name)) return true;
    }
    return false;
}

class FileLogic final : public AnswerDialog {
public:
    explicit FileLogic(const FileQuestion& q) : q_(q), filter_(q.filter), folder_(q.folder) {}

    bool message(HWND dialog, UINT m, WPARAM wp, LPARAM) override {
        if (m == WM_INITDIALOG) {
            HWND types = win::GetDlgItem(dialog, kTypeId);
            for (const auto& [text, patterns] : q_.filters)
                win::SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            win::SendMessageA(types, CB_SETCURSEL, filter_, 0);
            win::SetDlgItemTextA(dialog, kNameId, q_.name.c_str());
            show_folder(dialog);
            send(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(win::GetDlgItem(dialog, kNameId)), 1);
            return false;
        }
        if (m != WM_COMMAND) return false;
        const int id = static_cast<int>(wp & 0xFFFF);
        const UINT code = static_cast<UINT>(wp >> 16);
        HWND list = win::GetDlgItem(dialog, kListId);
        if (id == kListId && code == LBN_SELCHANGE) {
            std::string text = list_selection(list);
            if (!text.empty() && text.front() != '[') win::SetDlgItemTextA(dialog, kNameId, text.c_str());
        } else if (id == kListId && code == LBN_DBLCLK) {
            take(dialog, list_selection(list));
        } else if (id == kTypeId && code == CBN_SELCHANGE) {
            filter_ = static_cast<size_t>(win::SendMessageA(win::GetDlgItem(dialog, kTypeId), CB_GETCURSEL, 0, 0));
            show_folder(dialog);
        } else if (id == IDOK) {
            std::string name = item_text(dialog, kNameId);
            take(dialog, name.empty() ? list_selection(list) : name);
        }
        return id != IDCANCEL;
    }

private:
    // A list entry or a typed name: a folder is opened, a file chosen.
    void take(HWND dialog, const std::string& entry) {
        if (entry.empty()) return;
        if (std::string folder = folder_of_entry(folder_, entry); !folder.empty()) {
            folder_ = folder;
            win::SetDlgItemTextA(dialog, kNameId, "");
            show_folder(dialog);
            return;
        }
        fs::path path = fs::path(entry).is_absolute() ? fs::path(entry) : fs::path(folder_) / entry;
        path = path.lexically_normal();
        if (!path.has_extension() && !q_.default_ext.empty()) path += "." + q_.default_ext;
        if (!acceptable(dialog, path)) return;
        answer(dialog, path.string());
    }

    // The checks the caller asked for, each telling the person what is wrong
    // (or asking before a file is replaced); false keeps the dialog open.
    bool acceptable(HWND dialog, const fs::path& path) const {
        auto tell = [&](const std::string& text, UINT style) {
            return win::MessageBoxA(dialog, text.c_str(), window_text(dialog).c_str(), style | MB_ICONWARNING);
        };
        std::error_code ec;
        const std::string name = path.filename().string();
        if (q_.path_must_exist && !fs::is_directory(path.parent_path(), ec)) {
            tell(path.parent_path().string() + "\nPath does not exist.\nCheck the path and try again.", MB_OK);
            return false;
        }
        const bool exists = fs::exists(path, ec);
        if (q_.file_must_exist && !exists) {
            tell(name + "\nFile not found.\nCheck the file name and try again.", MB_OK);
            return false;
        }
        return !(q_.overwrite_prompt && exists) ||
               tell(name + " already exists.\nDo you want to replace it?", MB_YESNO) == IDYES;
    }

    void show_folder(HWND dialog) {
        win::SetDlgItemTextA(dialog, kFolderId, folder_.c_str());
        const bool all = filter_ >= q_.filters.size();
        fill_list(win::GetDlgItem(dialog, kListId), folder_entries(folder_, [&](const std::string& name) {
                      return all || matches(q_.filters[filter_].second, name);
                  }));
    }

    const FileQuestion& q_;
    size_t filter_;
    std::string folder_;
};

}  // namespace

std::optional<std::string> ask_person_for_file(const FileQuestion& question) {
    const int32_t cx = 420, cy = 300;
    const DWORD label = SS_NOPREFIX;
    std::vector<DialogItem> items = {
        {"Static", "Look in:", -1, 0, 12, 14, 70, 16},
        {"Static", "", kFolderId, label | SS_SUNKEN, 84, 12, 324, 20},
        {"ListBox", "", kListId, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 12, 42, 396, 160},
        {"Static", "File &name:", -1, 0, 12, 216, 90, 16},
        {"Edit", "", kNameId, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 104, 212, 210, 22},
        {"Static", "Files of &type:", -1, 0, 12, 248, 90, 16},
        {"ComboBox", "", kTypeId, WS_TABSTOP | CBS_DROPDOWNLIST, 104, 244, 210, 120},
        {"Button", question.save ? "&Save" : "&Open", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 326, 211, 82, 24},
        {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 326, 243, 82, 24},
    };
    FileLogic logic(question);
    std::string title = question.title.empty() ? (question.save ? "Save As" : "Open") : question.title;
    return ask(question.owner, title, cx, cy, items, logic);
}

}  // namespace qvplat::wnd
