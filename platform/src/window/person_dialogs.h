// The system's own dialogs a person at the real display answers (see
// system_dialogs.h for how they are built): what each asks and what it
// gives back, in the form of the matching script answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvplat/window_types.h"

namespace qvplat::wnd {

// True when a person sits at a real display: one is wanted and it opens.
bool person_at_display();

// What the open and save dialogs are asked: the title, the filter pairs
// (display text, patterns separated by ';'), the filter chosen first, the
// folder to start in, a name to offer, the extension a name without one
// gets, and the checks the caller's flags ask for.
struct FileQuestion {
    win::HWND owner = 0;
    bool save = false;
    bool file_must_exist = false, path_must_exist = false, overwrite_prompt = false;
    std::string default_ext;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;
    size_t filter = 0;
    std::string folder;
    std::string name;
};
// The path a person chose in the open or save dialog, browsing the file
// system; nothing when they cancelled.
std::optional<std::string> ask_person_for_file(const FileQuestion& question);

// The colour a person chose, starting from `initial` (0x00BBGGRR), as
// "<red>,<green>,<blue>"; nothing when they cancelled.
std::optional<std::string> ask_person_for_colour(win::HWND owner, win::DWORD initial);

// The font a person chose, starting from `initial` (same form), as
// "<face>,<points>[,bold][,italic]"; nothing when they cancelled.
std::optional<std::string> ask_person_for_font(win::HWND owner, const std::string& initial);

// The printer a person chose among `printers`, starting from `chosen`, with
// the number of copies (which starts as `copies`); nothing when they
// cancelled.
std::optional<std::string> ask_person_for_printer(win::HWND owner, const std::vector<std::string>& printers,
                                                  const std::string& chosen, uint16_t& copies);

// The folder a person chose, browsing from `start`, under the dialog's
// `title`; nothing when they cancelled.
std::optional<std::string> ask_person_for_folder(win::HWND owner, const std::string& title, const std::string& start);

}  // namespace qvplat::wnd
