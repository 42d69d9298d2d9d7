// The building blocks of the system's own dialogs for a person at the real
// display (message box, file, print, font and colour dialogs, folder
// browser): modal dialogs of the window system built from its standard
// controls, so they look and answer to the keyboard and mouse as every
// other dialog does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "person_dialogs.h"
#include "state.h"

namespace qvplat::wnd {

// One control, placed in pixels in the dialog's client area.
struct DialogItem {
    const char* cls;
    std::string text;
    int id;
    DWORD style;  // WS_CHILD | WS_VISIBLE are added
    int32_t x, y, cx, cy;
};

// What a system dialog does with its messages. `message` sees every message
// after the controls are made (WM_INITDIALOG first) and answers true when
// it handled one (for WM_INITDIALOG: true lets the first tab stop take the
// focus); the dialog ends with win::EndDialog, and an IDCANCEL command it
// leaves alone ends it with IDCANCEL.
class SystemDialog {
public:
    virtual ~SystemDialog() = default;
    virtual bool message(HWND dialog, UINT m, WPARAM wp, LPARAM lp) = 0;
};

// Shows a modal dialog titled `title` whose client area is `cx` x `cy`,
// centred on the screen, with `items`; returns what EndDialog was given
// (-1 when the dialog could not be made).
intptr_t run_system_dialog(HWND owner, const std::string& title, int32_t cx, int32_t cy,
                           const std::vector<DialogItem>& items, SystemDialog& logic);

// A system dialog that answers with a text: `answer` ends it with OK and
// that text; Cancel (IDCANCEL: the button, Esc, the close box) ends it with
// nothing, unless `message` handles IDCANCEL itself.
class AnswerDialog : public SystemDialog {
public:
    const std::string& answer() const { return answer_; }

protected:
    void answer(HWND dialog, std::string text);

private:
    std::string answer_;
};

// Runs an answer dialog as run_system_dialog does; its answer, nothing when
// it was cancelled.
std::optional<std::string> ask(HWND owner, const std::string& title, int32_t cx, int32_t cy,
                               const std::vector<DialogItem>& items, AnswerDialog& logic);

// The text of a window, and of control `id` of `dialog`.
std::string window_text(HWND window);
std::string item_text(HWND dialog, int id);
// The number in control `id` of `dialog`: its digits, at most `most` (none is 0).
unsigned item_number(HWND dialog, int id, unsigned most);
// Entry `index` of a list box, and its selected entry ("" for none).
std::string list_entry(HWND list, int32_t index);
std::string list_selection(HWND list);
// Replaces a list box's entries (LB_) or a combo box's (CB_).
void fill_list(HWND list, const std::vector<std::string>& entries, bool combo = false);

// A folder's entries as the system's dialogs list them: "[..]" for the one
// above (but at the root), "[name]" for each sub-folder, sorted, then the
// names of the files `shown` lets through (none without it), sorted;
// hidden entries (a leading dot) are left out.
std::vector<std::string> folder_entries(const std::string& folder,
                                        const std::function<bool(const std::string&)>& shown = {});
// The folder an entry of folder_entries names inside `folder` ("[..]" the
// one above), made canonical; "" when the entry is no folder.
std::string folder_of_entry(const std::string& folder, const std::string& entry);

}  // namespace qvplat::wnd
