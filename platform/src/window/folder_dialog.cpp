// The folder browser for a person at the real display: the caller's title,
// the folder shown and its sub-folders ("[..]" for the one above). A double
// click on a folder opens it; OK chooses the sub-folder selected, else the
// folder shown.
#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

constexpr int kTitleId = 0x3742, kFolderId = 0x3743, kListId = 0x3741;

// Holds the folder shown while the dialog runs. A double click moves folder_ and redraws the list,
// and OK turns it or the selection into the answer.
class FolderLogic final : public AnswerDialog {
public:
    explicit FolderLogic(const std::string& start) : folder_(start) {}

    bool message(HWND dialog, UINT m, WPARAM wp, LPARAM) override {
        if (m == WM_INITDIALOG) {
            show_folder(dialog);
            // A non-zero lParam makes wParam the control that gets the focus. Returning false
            // afterwards keeps the dialog from setting its own default focus over this one.
            send(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(win::GetDlgItem(dialog, kListId)), 1);
            return false;
        }
        if (m != WM_COMMAND) return false;
        const int id = static_cast<int>(wp & 0xFFFF);
        const UINT code = static_cast<UINT>(wp >> 16);
        const std::string selected = list_selection(win::GetDlgItem(dialog, kListId));
        if (id == kListId && code == LBN_DBLCLK) {
            // An empty result means the entry names no folder, so the double click leaves the
            // dialog as it is.
            if (std::string folder = folder_of_entry(folder_, selected); !folder.empty()) {
                folder_ = folder;
                show_folder(dialog);
            }
        } else if (id == IDOK) {
            // "[..]" is cut out before the lookup because a double click relies on folder_of_entry
            // to resolve it to the folder above. Without this, OK with "[..]" selected would
            // answer with the parent instead of the folder shown.
            std::string folder = selected == "[..]" ? std::string() : folder_of_entry(folder_, selected);
            answer(dialog, folder.empty() ? folder_ : folder);
        }
        return id != IDCANCEL;
    }

private:
    // Reads folder_, so callers set it first.
    void show_folder(HWND dialog) {
        win::SetDlgItemTextA(dialog, kFolderId, folder_.c_str());
        fill_list(win::GetDlgItem(dialog, kListId), folder_entries(folder_));
    }

    std::string folder_;
};

}  // namespace

std::optional<std::string> ask_person_for_folder(HWND owner, const std::string& title, const std::string& start) {
    const std::vector<DialogItem> items = {
        {"Static", title, kTitleId, SS_NOPREFIX, 12, 12, 296, 32},
        {"Static", "", kFolderId, SS_NOPREFIX | SS_SUNKEN, 12, 48, 296, 20},
        {"ListBox", "", kListId, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 12, 76, 296, 180},
        {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 152, 268, 75, 24},
        {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 233, 268, 75, 24},
    };
    FolderLogic logic(start);
    return ask(owner, "Browse for Folder", 320, 304, items, logic);
}

}  // namespace qvplat::wnd
