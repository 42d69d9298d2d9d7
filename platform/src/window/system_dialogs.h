// The system's own dialogs for a person at the real display (message box,
// file, print, font and colour dialogs, folder browser): modal dialogs of
// the window system built from its standard controls, so they look and
// answer to the keyboard and mouse as every other dialog does.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// focus); the dialog ends with win::EndDialog.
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

// True when a person sits at a real display: one is wanted and it opens.
bool person_at_display();

}  // namespace qvplat::wnd

namespace qvplat::wnd {

// What the open and save dialogs are asked: the title, the filter pairs
// (display text, patterns separated by ';'), the filter chosen first, the
// folder to start in and a name to offer.
struct FileQuestion {
    HWND owner = 0;
    bool save = false;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;
    size_t filter = 0;
    std::string folder;
    std::string name;
};
// The path a person chose in the open or save dialog, browsing the file
// system; nothing when they cancelled.
std::optional<std::string> ask_person_for_file(const FileQuestion& question);

}  // namespace qvplat::wnd
