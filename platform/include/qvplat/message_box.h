// The message box.
//
// A box is answered by the scripted user when a script has an answer
// queued; otherwise, when a person sits at the real display, it is shown as
// a modal dialog of the window system and waits for the person's button
// (Enter, Esc, Tab, Alt+letter or a click); with neither it is answered at
// once with its default button and never blocks.
//
// Journal: every box (owner, caption, text, style, answer) is kept in memory
// and appended, one line per box, to $QV_HOME/journal/messagebox.log, so
// that a test can read the boxes of a child process (read_box_journal).
//
// Script: answers are taken first from the in-process queue
// (queue_box_answers), then from the file $QV_HOME/script/messagebox, one
// answer per line, consumed from the top: a number (1 to 11) or a button
// name ("OK", "CANCEL", "ABORT", "RETRY", "IGNORE", "YES", "NO", "TRYAGAIN",
// "CONTINUE", optionally with the "ID" prefix). An answer that is not one of
// the box's buttons is refused with a message on standard error and the
// default button answers instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win {

using UINT = uint32_t;
using HWND = uint32_t;

// Buttons (MB_TYPEMASK part of the style).
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x0006;
inline constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_ICONMASK = 0x00F0;
// Default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFBUTTON4 = 0x0300;
inline constexpr UINT MB_DEFMASK = 0x0F00;
// Modality and further flags are recorded, not interpreted.
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Shows (records and answers) a box; `text` and `caption` are NUL-terminated
// (null stands for an empty text; a null caption becomes "Error"). Returns
// the answer, or 0 when the style names no known button set.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style);

}  // namespace win

namespace qvplat {

struct MessageBoxEntry {
    uint32_t owner = 0;
    std::string caption;
    std::string text;     // as given; a CR or CR LF is a line break
    uint32_t style = 0;
    int answer = 0;
};

// The typed form of win::MessageBoxA.
int show_message_box(uint32_t owner, std::string_view text, std::string_view caption, uint32_t style);

// The boxes shown in this process since the start or the last clear.
std::vector<MessageBoxEntry> message_box_journal();
void clear_message_box_journal();
// The boxes recorded in a journal file (of this or another process); the
// default is the journal under the current $QV_HOME.
std::vector<MessageBoxEntry> read_box_journal(const std::filesystem::path& file = {});
std::filesystem::path box_journal_file();

// Queues answers for the next boxes of this process (before the script file).
void queue_box_answers(std::initializer_list<int> answers);
void clear_box_answers();
// The script file read for answers after the in-process queue.
std::filesystem::path box_script_file();

// The answer a box with `style` gives when nobody answers: its default button.
int default_box_answer(uint32_t style);
// The buttons of the box's button set, in order (empty for an unknown set).
std::span<const int> box_buttons(uint32_t style);
// Shows the box to a person at the real display and waits for the answer;
// nothing when no person is there (the window system's part).
std::optional<int> ask_person(const MessageBoxEntry& box);

}  // namespace qvplat
