// Every text an exported entry or a numbered function of QVWAPI and
// QK_WINAPI takes (a name, a path, a caption, a value), driven with UTF-8,
// blanks, quotes and the text at its item's full length. One row per entry
// or function and text item; one engine: each row puts the text into its
// item, and what comes back, what the system holds (files, folders, the
// environment, INI files, the registry, the clipboard, a window's text, a
// box) and what a later call reads back must hold the same bytes.
//
// The rows are checked against the entry reference (the exported entries'
// calls the build writes) and the function service's table: every entry or
// function with an item that can carry a text is a row here or is named
// with the reason it takes no text (or the test that drives it).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "qvplat/files.h"
#include "qvplat/controls.h"
#include "qvplat/menu.h"
#include "qvplat/message_box.h"
#include "qvplat/process.h"
#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/common/trace_records.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/process.h"
#include "runtime/syscall/registry.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/uicall/dialog_entries.h"
#include "runtime/uicall/menu_entries.h"
#include "runtime/uicall/messages.h"
#include "runtime/uicall/window_entries.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"
#include "tests/support/cobol.h"
#include "tests/winfunc/winfunc_fixture.h"

// Both service entries take the control block's address first and then up to six item addresses.
// They are declared untyped with C linkage, so the compiler checks neither the kind nor the size
// of an item; the rows must pass what the function code expects.
extern "C" int QVWAPI(void*, void*, void*, void*, void*, void*, void*);
extern "C" int QK_WINAPI(void*, void*, void*, void*, void*, void*, void*);

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// ---- the texts -------------------------------------------------------------

// A text of exactly `n` bytes of whole UTF-8 characters, blanks and quotes,
// ended by an ASCII letter (a blank-padded item keeps its last byte).
std::string full_text(size_t n, bool for_name) {
    // The pattern takes 18 bytes: 5 for the accented word, 3 for the CJK character, and the
    // quotes, letters and blanks between. Only the case of its first letter depends on for_name.
    const std::string pattern =
        for_name ? "caf\xC3\xA9 \xE5\x90\x8D \"q\" 'x' " : "Caf\xC3\xA9 \xE5\x90\x8D \"q\" 'x' ";
    std::string text;
    // back() below must not be called on an empty string. The COBOL test does ask for a length of
    // 0, through samples_for.
    if (n == 0) return text;
    while (text.size() + pattern.size() < n) text += pattern;
    while (text.size() < n) text += 'z';
    // Whole patterns are added only while they end before byte n, so the rest is plain 'z' and no
    // character is cut. For n = 50 two patterns give 36 bytes and 14 letters follow; for n = 8 the
    // text is eight letters.
    text.back() = 'z';
    return text;
}

// The name is more than a label: run_rows and the COBOL test compare it with "full length" to
// treat that sample differently, so a change of that word has to be made in three places.
struct Sample {
    const char* name;
    std::string text;
};

// The texts each row is driven with; the last fills the row's room.
std::vector<Sample> samples_for(size_t room, bool for_name) {
    // The first three texts are the same for each row; room shapes the last one alone. Together
    // they cover multi-byte characters, inner runs of blanks, quotes, and an item filled to its
    // end.
    return {{"UTF-8", "Caf\xC3\xA9 \xE5\x90\x8D\xE5\x89\x8D"},
            {"blanks", "two  words and  more"},
            {"quotes", "say \"hi\" 'x' \"\""},
            {"full length", full_text(room, for_name)}};
}

// A path of exactly `n` bytes below `base`: folders of 200 bytes, then a
// name of the full text's characters (no name longer than the system takes).
std::string full_path(const fs::path& base, size_t n) {
    // Each pass adds a slash and 200 letters and stops once at most 240 bytes are left for the
    // name. From a base of 60 bytes and n = 1024 the path grows to 261, 462, 663 and 864 bytes.
    std::string path = base.string();
    while (path.size() + 1 + 240 < n) path += "/" + std::string(200, 'd');
    // The name takes what is left after the slash: 1024 - 864 - 1 = 159 bytes in that example. The
    // base must be shorter than n by at least two bytes, since the subtraction is unsigned.
    return path + "/" + full_text(n - path.size() - 1, true);
}

// ---- one row ------------------------------------------------------------------

// What a row's call gave: the text as it came back or as the system or a
// later call holds it, by where it was found; a row adds one entry for each
// place it looks.
using Found = std::map<std::string, std::string>;

// The form decides the filling of the item and so how a callee finds the text's end: at the first
// NUL, or by dropping trailing blanks.
enum class Form {
    NulEnded,     // the text, then a NUL (none when it fills the item)
    BlankPadded,  // the text, then blanks to the item's end
};

// A row is data plus one function. run_rows makes the text and the folder, calls run, and compares
// what it returns, so a row contains no check of its own.
struct Row {
    // The coverage test collects these names, so they must be spelt exactly as in the entry
    // reference, or as "QVWAPI " and the code.
    const char* entry;  // the entry, or "QVWAPI <code>" for a numbered function
    const char* item;   // which text item
    // The full-length sample has exactly this many bytes. Where room equals the item's size no NUL
    // follows the text, and the callee must stop at the item's end.
    size_t room;        // bytes of the item the text may take
    // For a path, room counts the whole path including the case's folder, not just the last name.
    bool path;          // the text is a path below the case's own folder
    // The declaration inside the parameter list introduces Engine, which is defined only after
    // this struct.
    std::function<Found(struct Engine&, const std::string& text)> run;
};

// The engine's services to the rows: the case's folder, an item in the
// row's form, the service entry of the pass, and a window to hold texts.
struct Engine {
    // Points at the fixture's control block, which the engine does not own; consecutive cases
    // therefore share one block.
    qv::ApiControlBlock* block;
    fs::path folder;
    const char* service;  // "QVWAPI" or "QK_WINAPI"
    // Each case gets its own copy of the fixture's trace record, so whatever an entry writes into
    // it does not carry over to the next case.
    qv::TraceControlRecord record{};

    // The item of `size` bytes holding `text` in `form`.
    static std::vector<char> item(const std::string& text, size_t size, Form form) {
        // A text as long as the item or longer is cut at size and leaves no filler, so a NulEnded
        // item then has no NUL at all. The 1024-byte rows with room 1024 depend on this.
        std::vector<char> bytes(size, form == Form::BlankPadded ? ' ' : '\0');
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), size));
        return bytes;
    }
    // A blank-padded field's text, its trailing blanks and NULs dropped.
    static std::string field_text(const char* at, size_t size) {
        // The set of characters to drop is built with an explicit length of 2, because the NUL in
        // it would otherwise end the literal. A field of nothing but blanks and NULs gives "".
        std::string text(at, size);
        const size_t end = text.find_last_not_of(std::string(" \0", 2));
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }
    // The search is bounded by size, so an output area that was filled without a NUL comes back
    // whole and is not read past.
    static std::string nul_text(const char* at, size_t size) { return std::string(at, ::strnlen(at, size)); }

    // Items a function does not use default to null addresses. The result is the return code in
    // the control block, not the value of the C function.
    int32_t call(int16_t code, void* i2 = nullptr, void* i3 = nullptr, void* i4 = nullptr, void* i5 = nullptr,
                 void* i6 = nullptr, void* i7 = nullptr) {
        // The local reference hides the member pointer of the same name, hence the explicit this.
        qv::ApiControlBlock& block = *this->block;
        block.function_code.set(code);
        // Any service name other than "QVWAPI" selects QK_WINAPI, so a misspelt name would quietly
        // run the second entry.
        if (std::string_view(service) == "QVWAPI")
            QVWAPI(&block, i2, i3, i4, i5, i6, i7);
        else
            QK_WINAPI(&block, i2, i3, i4, i5, i6, i7);
        return block.return_code.get();
    }
};

std::string read_file(const fs::path& p) {
    // A file that cannot be opened reads as "", which makes a comparison with its expected content
    // fail without an exception.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names of a folder's entries.
std::string names_in(const fs::path& folder) {
    // The names are joined without separators, in whatever order the system lists them. The rows
    // return this in place of the expected text when a look-up fails, so the failure shows what
    // was made instead.
    std::string names;
    for (const auto& e : fs::directory_iterator(folder)) names += e.path().filename().string();
    return names;
}

// Waits (bounded) until `path` exists, for a program started in the background.
bool appears(const fs::path& path) {
    // At most 400 waits of 5 ms, about two seconds. The loop ends as soon as the path exists, and
    // the last test gives the answer also after the time has run out.
    for (int i = 0; i < 400 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return fs::exists(path);
}

// The command line that makes the file `path` (the text is one argument).
std::string touch_command(const std::string& path) { return "/usr/bin/touch " + qvplat::join_command_line({path}); }

// A path of 960 bytes and the 15 bytes of "/usr/bin/touch " make 975, which leaves 49 bytes of the
// item for quoting and the closing NUL.
constexpr size_t kTouchRoom = 1024 - 64;  // a command line's item, less the program and its quotes

// The caller owns the window and has to destroy it. It is created with an empty text, so a text
// found later was put there by the call under test.
win::HWND text_window(const char* cls = "Static") {
    return win::CreateWindowExA(0, cls, "", win::WS_POPUP, 0, 0, 100, 40, 0, 0, 0, nullptr);
}

std::string window_text(win::HWND h) {
    // 70,000 bytes exceed the longest text of the rows. The returned length, not a NUL, decides
    // how much is taken, and a result of 0 or less gives "".
    std::vector<char> text(70000, '\0');
    int n = win::GetWindowTextA(h, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), n > 0 ? n : 0);
}

// A look-up whose name ends in "?" is a yes or no, with the code beside a no.
std::string yes(bool ok, int32_t code = 0) { return ok ? "yes" : "no (" + std::to_string(code) + ")"; }

// A file made at `path`, listed into a new list or combo box by its
// directory message with the path as the pattern: one name, at index 0,
// which with the path's folder names the file.
Found listed_by(Engine& e, const std::string& path, const char* cls, win::UINT dir, win::UINT get) {
    // The file has to exist before the message is sent, since the path doubles as the search
    // pattern and must match this one name.
    std::ofstream(path) << "x";
    win::HWND h = text_window(cls);
    auto spec = Engine::item(path, path.size() + 1, Form::NulEnded);
    // The entries take addresses of 4-byte cells, hence the int32_t copies of handle and message.
    // result starts at -2 so that a call which never stores it is not taken for index 0.
    int32_t window = static_cast<int32_t>(h), message = static_cast<int32_t>(dir), zero = 0, result = -2;
    qv::entry::QX_SENDMESSAGE(&e.record, &window, &message, &zero, spec.data(), &result);
    char name[512] = {};
    // The name is fetched by the window call directly, not through the entry under test, so the
    // look-up does not depend on that entry's own handling of texts.
    win::SendMessageA(h, get, 0, reinterpret_cast<win::LPARAM>(name));
    // The directory messages return the index of the last name added. Zero therefore means that
    // one name was listed, and the list was empty before.
    Found found{{"one name listed?", yes(result == 0, result)},
                {"file listed", (fs::path(path).parent_path() / name).string()}};
    win::DestroyWindow(h);
    return found;
}

// ---- the rows of the exported entries --------------------------------------------

std::vector<Row> entry_rows() {
    // Each row starts its result cells at a value that means failure, usually -1, so an entry that
    // returns without storing a result fails its row. What the entry did is then looked up by
    // another way wherever there is one.
    return {
        {"QX_CREATEDIRECTORY", "path", 4095, true,
         [](Engine& e, const std::string& t) {
             // The item is far larger than the text, so the entry must find the end by the NUL.
             // The room of 4095 bytes is the longest path Linux takes, 4096 less its NUL.
             auto path = Engine::item(t, 32767, Form::NulEnded);
             char security[12] = {};
             int32_t result = -1;
             qv::entry::QX_CREATEDIRECTORY(&e.record, path.data(), security, &result);
             // The folder is looked up in the file system under the very bytes of t, and "" stands
             // for its absence, so a cut or converted name fails even if the entry reports
             // success.
             return Found{{"succeeded?", yes(result == 1, result)}, {"folder made", fs::is_directory(t) ? t : ""}};
         }},
        {"QK_CREATEDIRECTORY", "path", 4095, true,
         [](Engine&, const std::string& t) {
             auto path = Engine::item(t, 32767, Form::NulEnded);
             char security[12] = {};
             int32_t result = -1;
             qv::entry::QK_CREATEDIRECTORY(path.data(), security, &result);
             return Found{{"succeeded?", yes(result == 1, result)}, {"folder made", fs::is_directory(t) ? t : ""}};
         }},
        {"QK_CREATEDIRECTORYERR", "path", 4095, true,
         [](Engine&, const std::string& t) {
             auto path = Engine::item(t, 32767, Form::NulEnded);
             char security[12] = {};
             int32_t result = -1, error = -1;
             // This variant has one more output cell, for the error code. Only the result and the
             // folder are judged.
             qv::entry::QK_CREATEDIRECTORYERR(path.data(), security, &result, &error);
             return Found{{"succeeded?", yes(result == 1, result)}, {"folder made", fs::is_directory(t) ? t : ""}};
         }},
        {"QX_CREATEFILE", "path", 1024, true,
         [](Engine& e, const std::string& t) {
             // Here the item is exactly as long as the room. The full-length path fills it without
             // a NUL, and the entry must not read beyond byte 1024.
             auto path = Engine::item(t, 1024, Form::NulEnded);
             char security[12] = {};
             // 0xC0000000 asks for both reading and writing. CREATE_NEW refuses an existing file,
             // which works because each case has a folder of its own.
             int32_t access = static_cast<int32_t>(0xC0000000), share = 0, create = 1 /* CREATE_NEW */, flags = 0x80,
                     none = 0, handle = -1;
             qv::entry::QX_CREATEFILE(&e.record, path.data(), &access, &share, security, &create, &flags, &none,
                                      &handle);
             // -1 is the invalid handle of file calls and must not be closed. The check below also
             // refuses 0 as a handle.
             if (handle != -1) win::CloseHandle(static_cast<win::HANDLE>(handle));
             return Found{{"opened?", yes(handle != -1 && handle != 0, handle)},
                          {"file made", fs::is_regular_file(t) ? t : ""}};
         }},
        {"QX_COPYFILE", "source path", 1024, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(t) << "copied";
             auto source = Engine::item(t, 1024, Form::NulEnded);
             // The other path is short and plain, so a failure points at the source path alone.
             auto target = Engine::item((e.folder / "copy").string(), 1024, Form::NulEnded);
             // With this set, a copy left from another case would make the call fail instead of
             // passing for a new one.
             int32_t fail_if_exists = 1, result = -1;
             qv::entry::QX_COPYFILE(&e.record, source.data(), target.data(), &fail_if_exists, &result);
             return Found{{"succeeded?", yes(result == 1, result)},
                          {"copied?", yes(read_file(e.folder / "copy") == "copied")}};
         }},
        {"QX_COPYFILE", "target path", 1024, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(e.folder / "original") << "copied";
             auto source = Engine::item((e.folder / "original").string(), 1024, Form::NulEnded);
             auto target = Engine::item(t, 1024, Form::NulEnded);
             int32_t fail_if_exists = 1, result = -1;
             qv::entry::QX_COPYFILE(&e.record, source.data(), target.data(), &fail_if_exists, &result);
             return Found{{"succeeded?", yes(result == 1, result)}, {"copied?", yes(read_file(t) == "copied")}};
         }},
        {"QX_MOVEFILE", "source path", 1024, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(t) << "moved";
             auto source = Engine::item(t, 1024, Form::NulEnded);
             auto target = Engine::item((e.folder / "moved").string(), 1024, Form::NulEnded);
             int32_t result = -1;
             // Unlike its neighbours this entry is called without the trace record; its first
             // argument is the source path.
             qv::entry::QX_MOVEFILE(source.data(), target.data(), &result);
             // Reading the content at the target alone would not tell a move from a copy, so the
             // source must be gone as well.
             return Found{{"succeeded?", yes(result == 1, result)},
                          {"moved?", yes(read_file(e.folder / "moved") == "moved")},
                          {"source gone?", yes(!fs::exists(t))}};
         }},
        {"QX_MOVEFILE", "target path", 1024, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(e.folder / "original") << "moved";
             auto source = Engine::item((e.folder / "original").string(), 1024, Form::NulEnded);
             auto target = Engine::item(t, 1024, Form::NulEnded);
             int32_t result = -1;
             qv::entry::QX_MOVEFILE(source.data(), target.data(), &result);
             return Found{{"succeeded?", yes(result == 1, result)}, {"moved?", yes(read_file(t) == "moved")}};
         }},
        {"QX_GETFULLPATHNAME", "name", 1024, true,
         [](Engine& e, const std::string& t) {
             auto name = Engine::item(t, 1024, Form::NulEnded);
             // Filled with '*', the area shows any byte that was not written. The name is already
             // absolute, so the full path must equal it byte for byte, and the returned length
             // must be the text's.
             std::vector<char> full(32767, '*');
             char part[1024] = {};
             int32_t size = 32767, result = -1;
             qv::entry::QX_GETFULLPATHNAME(&e.record, name.data(), &size, full.data(), part, &result);
             return Found{{"full path", Engine::nul_text(full.data(), full.size())},
                          {"its length returned?", yes(result == static_cast<int32_t>(t.size()), result)}};
         }},
        {"QK_GETFULLPATHNAME", "name", 1024, true,
         [](Engine&, const std::string& t) {
             auto name = Engine::item(t, 1024, Form::NulEnded);
             std::vector<char> full(32767, '*');
             char part[1024] = {};
             int32_t size = 32767, result = -1;
             qv::entry::QK_GETFULLPATHNAME(name.data(), &size, full.data(), part, &result);
             return Found{{"full path", Engine::nul_text(full.data(), full.size())}};
         }},
        {"QX_WINEXEC", "command line", kTouchRoom, true,
         [](Engine& e, const std::string& t) {
             auto command = Engine::item(touch_command(t), 1024, Form::NulEnded);
             int32_t show = 0, result = -1;
             qv::entry::QX_WINEXEC(&e.record, command.data(), &show, &result);
             // WinExec reports success by a value above 31. The program runs in the background, so
             // the file is waited for; if it does not come, the folder's names show what was made.
             return Found{{"started?", yes(result > 31, result)}, {"file made", appears(t) ? t : names_in(e.folder)}};
         }},
        {"QK_WINEXEC", "command line", kTouchRoom, true,
         [](Engine& e, const std::string& t) {
             auto command = Engine::item(touch_command(t), 1024, Form::NulEnded);
             int32_t show = 0, result = -1;
             qv::entry::QK_WINEXEC(command.data(), &show, &result);
             return Found{{"started?", yes(result > 31, result)}, {"file made", appears(t) ? t : names_in(e.folder)}};
         }},
        {"QX_CREATEPROCESS", "command line", kTouchRoom, true,
         [](Engine& e, const std::string& t) {
             auto command = Engine::item(touch_command(t), 1024, Form::NulEnded);
             // 68 and 16 bytes are the sizes of the startup and process information records of
             // 32-bit Windows.
             char startup[68] = {}, info[16] = {};
             int32_t zero = 0, result = -1;
             // The application name is null, so the program has to be taken from the command line,
             // whose first word ends at a blank.
             qv::entry::QX_CREATEPROCESS(&e.record, nullptr, command.data(), nullptr, nullptr, &zero, &zero, nullptr,
                                         nullptr, startup, info, &result);
             return Found{{"succeeded?", yes(result == 1, result)}, {"file made", appears(t) ? t : names_in(e.folder)}};
         }},
        {"QX_CREATEPROCESS", "current folder", 1024 - 8, true,
         [](Engine& e, const std::string& t) {
             // The folder must exist before a process can start in it; run_rows makes only its
             // parent.
             fs::create_directories(t);
             // The command names its file without a folder. It therefore lands in the process's
             // current folder, which shows whether that path arrived whole.
             auto command = Engine::item("/usr/bin/touch made", 1024, Form::NulEnded);
             auto folder = Engine::item(t, 1024, Form::NulEnded);
             char startup[68] = {}, info[16] = {};
             int32_t zero = 0, result = -1;
             qv::entry::QX_CREATEPROCESS(&e.record, nullptr, command.data(), nullptr, nullptr, &zero, &zero, nullptr,
                                         folder.data(), startup, info, &result);
             return Found{{"succeeded?", yes(result == 1, result)},
                          {"made in the folder?", yes(appears(fs::path(t) / "made"))}};
         }},
        {"QX_SETWINDOWTEXT", "text", 4000, false,
         [](Engine& e, const std::string& t) {
             win::HWND h = text_window();
             // The item is just the text and its NUL, so nothing but the NUL marks the end, and
             // there is no spare room behind it.
             auto text = Engine::item(t, t.size() + 1, Form::NulEnded);
             int32_t window = static_cast<int32_t>(h), result = -1;
             qv::entry::QX_SETWINDOWTEXT(&e.record, &window, text.data(), &result);
             // The text is read before the window is destroyed; afterwards the handle would give
             // nothing.
             Found found{{"succeeded?", yes(result == 1, result)}, {"window text", window_text(h)}};
             win::DestroyWindow(h);
             return found;
         }},
        {"QX_SETDLGITEMTEXT", "text", 32766, false,
         [](Engine& e, const std::string& t) {
             win::HWND parent = text_window();
             // For a child window the menu argument carries the control's identifier. The 5 must
             // match the id passed to the two dialog entries below.
             win::HWND child = win::CreateWindowExA(0, "Static", "", win::WS_CHILD, 0, 0, 50, 20, parent,
                                                    static_cast<win::HMENU>(5), 0, nullptr);
             auto text = Engine::item(t, 32767, Form::NulEnded);
             int32_t window = static_cast<int32_t>(parent), id = 5, result = -1, size = 32767;
             qv::entry::QX_SETDLGITEMTEXT(&e.record, &window, &id, text.data(), &result);
             std::vector<char> back(32767, '*');
             int32_t got = -1;
             // The text is read back twice, by the matching entry and straight from the child
             // window. A fault that both entries share would still show in the window's text.
             qv::entry::QX_GETDLGITEMTEXT(&e.record, &window, &id, back.data(), &size, &got);
             Found found{{"window text", window_text(child)},
                         {"QX_GETDLGITEMTEXT", std::string(back.data(), got > 0 ? got : 0)}};
             // Destroying the parent takes the child with it.
             win::DestroyWindow(parent);
             return found;
         }},
        {"QX_SENDMESSAGE", "WM_SETTEXT text", 4000, false,
         [](Engine& e, const std::string& t) {
             win::HWND h = text_window();
             auto text = Engine::item(t, t.size() + 1, Form::NulEnded);
             // WM_GETTEXT takes the size of the area where WM_SETTEXT takes 0, so two cells are
             // needed. After the second message, result holds the length of the text returned.
             int32_t window = static_cast<int32_t>(h), set = win::WM_SETTEXT, get = win::WM_GETTEXT, zero = 0,
                     size = 70000, result = -1;
             qv::entry::QX_SENDMESSAGE(&e.record, &window, &set, &zero, text.data(), &result);
             std::vector<char> back(70000, '*');
             qv::entry::QX_SENDMESSAGE(&e.record, &window, &get, &size, back.data(), &result);
             Found found{{"window text", window_text(h)},
                         {"WM_GETTEXT", std::string(back.data(), result > 0 ? result : 0)}};
             win::DestroyWindow(h);
             return found;
         }},
        {"QX_SENDMESSAGE", "LB_DIR path", 4095, true,
         [](Engine& e, const std::string& t) { return listed_by(e, t, "ListBox", win::LB_DIR, win::LB_GETTEXT); }},
        {"QX_SENDMESSAGE", "CB_DIR path", 4095, true,
         [](Engine& e, const std::string& t) { return listed_by(e, t, "ComboBox", win::CB_DIR, win::CB_GETLBTEXT); }},
        {"QX_CREATEWINDOWEX", "caption", 4000, false,
         [](Engine& e, const std::string& t) {
             char cls[] = "Static";
             auto caption = Engine::item(t, t.size() + 1, Form::NulEnded);
             // One zero cell serves for the extended style, the position, the parent, the menu and
             // the instance, since those are inputs that are all 0 here.
             int32_t zero = 0, style = static_cast<int32_t>(win::WS_POPUP), size = 50, window = 0;
             qv::entry::QX_CREATEWINDOWEX(&e.record, &zero, cls, caption.data(), &style, &zero, &zero, &size, &size,
                                          &zero, &zero, &zero, nullptr, &window);
             Found found{{"window text", window_text(static_cast<win::HWND>(window))}};
             win::DestroyWindow(static_cast<win::HWND>(window));
             return found;
         }},
        {"QX_APPENDMENU", "item text", 32767, false,
         [](Engine& e, const std::string& t) {
             win::HMENU menu = win::CreatePopupMenu();
             auto text = Engine::item(t, 32767, Form::NulEnded);
             int32_t handle = static_cast<int32_t>(menu), flags = 0 /* MF_STRING */, id = 77, result = -1;
             qv::entry::QX_APPENDMENU(&e.record, &handle, &flags, &id, text.data(), &result);
             // The items are copied out before the menu is destroyed, and an empty list yields ""
             // instead of an access to element 0.
             const std::vector<qvplat::MenuItemView> items = qvplat::menu_items(menu);
             win::DestroyMenu(menu);
             return Found{{"succeeded?", yes(result == 1, result)}, {"menu text", items.empty() ? "" : items[0].text}};
         }},
        {"QX_MESSAGEBOX", "text", 1024, false,
         [](Engine& e, const std::string& t) {
             // The answer must be queued before the box opens, as nobody is there to press a
             // button. 1 is the code of the OK button.
             qvplat::queue_box_answers({1});
             auto text = Engine::item(t, 1024, Form::NulEnded);
             char caption[] = "Caption";
             int32_t owner = 0, style = 0, result = -1;
             qv::entry::QX_MESSAGEBOX(&e.record, &owner, text.data(), caption, &style, &result);
             // The journal is emptied once per test and grows with each case, so the last entry is
             // the box just shown.
             auto boxes = qvplat::message_box_journal();
             return Found{{"box text", boxes.empty() ? "" : boxes.back().text}};
         }},
        {"QX_MESSAGEBOX", "caption", 1024, false,
         [](Engine& e, const std::string& t) {
             qvplat::queue_box_answers({1});
             auto caption = Engine::item(t, 1024, Form::NulEnded);
             char text[] = "Text";
             int32_t owner = 0, style = 0, result = -1;
             qv::entry::QX_MESSAGEBOX(&e.record, &owner, text, caption.data(), &style, &result);
             auto boxes = qvplat::message_box_journal();
             return Found{{"box caption", boxes.empty() ? "" : boxes.back().caption}};
         }},
        {"QX_REGOPENKEYEX", "subkey", 255, false,
         [](Engine& e, const std::string& t) {
             // The key is made by the registry calls directly, so the row tests the entry's
             // opening and nothing else. The access mask 0x3F covers reading, writing and making
             // subkeys.
             uint32_t made = 0;
             win::RegCreateKeyExA(win::HKEY_CURRENT_USER, t.c_str(), 0, nullptr, 0, 0x3F, nullptr, &made, nullptr);
             // The length of 6 counts the closing NUL of "found".
             win::RegSetValueExA(made, "v", 0, win::REG_SZ, reinterpret_cast<const unsigned char*>("found"), 6);
             win::RegCloseKey(made);
             auto subkey = Engine::item(t, 1024, Form::NulEnded);
             int32_t root = static_cast<int32_t>(win::HKEY_CURRENT_USER), zero = 0, sam = 0x3F, key = 0, result = -1;
             qv::entry::QX_REGOPENKEYEX(&e.record, &root, subkey.data(), &zero, &sam, &key, &result);
             // Reading the value through the returned handle shows that it stands for the key of
             // this name; a return code of 0 alone would not tell.
             char value[16] = {};
             uint32_t length = sizeof value, type = 0;
             win::RegQueryValueExA(static_cast<uint32_t>(key), "v", nullptr, &type,
                                   reinterpret_cast<unsigned char*>(value), &length);
             win::RegCloseKey(static_cast<uint32_t>(key));
             // Deletes the key with its value, so a later sample cannot find what this one stored.
             win::SHDeleteKeyA(win::HKEY_CURRENT_USER, t.c_str());
             return Found{{"succeeded?", yes(result == 0, result)},
                          {"value below it found?", yes(std::string(value) == "found")}};
         }},
        {"QX_REGQUERYVALUEEX", "value name", 255, false,
         [](Engine& e, const std::string& t) {
             uint32_t key = 0;
             win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\Texts", 0, nullptr, 0, 0x3F, nullptr, &key,
                                  nullptr);
             win::RegSetValueExA(key, t.c_str(), 0, win::REG_SZ, reinterpret_cast<const unsigned char*>("found"), 6);
             auto name = Engine::item(t, 1024, Form::NulEnded);
             // length goes in as the size of the data area and comes back as the size of the data.
             // It has to be set anew for each query.
             int32_t handle = static_cast<int32_t>(key), type = 0, length = 100, result = -1;
             char reserved[4] = {}, data[100] = {};
             qv::entry::QX_REGQUERYVALUEEX(&e.record, &handle, name.data(), reserved, &type, data, &length, &result);
             // The key Software\Texts is shared by the samples, so the value is removed before the
             // next one runs.
             win::RegDeleteValueA(key, t.c_str());
             win::RegCloseKey(key);
             return Found{{"succeeded?", yes(result == 0, result)}, {"data found?", yes(std::string(data) == "found")}};
         }},
        {"QX_REGQUERYVALUEEX", "data", 32766, false,
         [](Engine& e, const std::string& t) {
             uint32_t key = 0;
             win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\Texts", 0, nullptr, 0, 0x3F, nullptr, &key,
                                  nullptr);
             // At full length the text has 32,766 bytes; with the NUL that is 32,767, exactly the
             // size of the area and the length given to the entry.
             win::RegSetValueExA(key, "v", 0, win::REG_SZ, reinterpret_cast<const unsigned char*>(t.c_str()),
                                 static_cast<uint32_t>(t.size() + 1));
             char name[] = "v";
             std::vector<char> data(32767, '*');
             int32_t handle = static_cast<int32_t>(key), type = 0, length = 32767, result = -1;
             char reserved[4] = {};
             qv::entry::QX_REGQUERYVALUEEX(&e.record, &handle, name, reserved, &type, data.data(), &length, &result);
             win::RegCloseKey(key);
             return Found{{"succeeded?", yes(result == 0, result)},
                          {"data", Engine::nul_text(data.data(), data.size())}};
         }},
    };
}

// A file dialog (53 open, 57 save) that the scripted user answers with the
// path `t`: the path, its name and the name's offset come back.
Found chosen_file(Engine& e, int16_t code, const std::string& t) {
    // The case's folder lies directly below the home folder, so its parent is where the script
    // folder belongs. 53 reads the script "open", and the other code, 57, reads "save".
    const fs::path script = e.folder.parent_path() / "script" / (code == 53 ? "open" : "save");
    fs::create_directories(script.parent_path());
    // Appending keeps the answers in the order of the calls, one line for each case. A line is
    // written before its dialog is opened.
    std::ofstream(script, std::ios::app) << t << "\n";
    qv::winfunc::FileDialogRecord record{};
    std::memcpy(record.title.bytes, "Texts", 6);
    // Both sizes must equal the areas declared below. The rows' room is 1023, which leaves one
    // byte for the NUL.
    record.file_buffer_size.set(1024);
    record.title_buffer_size.set(1024);
    record.filter_index.set(1);
    // The areas are static and keep their content between calls, so they are cleared each time;
    // otherwise a path from the previous case could pass for this one's.
    static char folder[1024], filter[1024], custom[1024], file[1024], title[1024];
    for (char* area : {folder, filter, custom, file, title}) std::memset(area, 0, 1024);
    // The filter is a pair of texts, a label and its pattern, ended by an empty one. The 8 bytes
    // include the NUL the compiler adds to the literal.
    std::memcpy(filter, "All\0*\0\0", 8);
    e.call(code, &record, folder, filter, custom, file, title);
    // The offset expected below is the length of the path less the length of its name: for
    // "/a/b/file" that is 9 - 4 = 5, the position of the 'f'.
    const std::string name = fs::path(t).filename().string();
    return Found{{"file", Engine::nul_text(file, sizeof file)},
                 {"its name as the title?", yes(Engine::nul_text(title, sizeof title) == name)},
                 {"the name's offset?", yes(record.file_offset.get() == t.size() - name.size(), record.file_offset.get())}};
}

// ---- the rows of the numbered functions -------------------------------------------

std::vector<Row> function_rows() {
    // Most items here are blank-padded, as a COBOL program passes them. A room one byte less than
    // the item, such as 1023 of 1024, leaves a last blank by which the service can find the text's
    // end.
    return {
        {"QVWAPI 3", "source path", 1023, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(t) << "copied";
             auto source = Engine::item(t, 1024, Form::BlankPadded);
             auto target = Engine::item((e.folder / "copy").string(), 1024, Form::BlankPadded);
             // The copy must not meet an existing target. The folder is new for each case, so a
             // return code of 1 means that this call made the file.
             int32_t fail_if_exists = 1;
             int32_t rc = e.call(3, source.data(), target.data(), &fail_if_exists);
             return Found{{"succeeded?", yes(rc == 1, rc)}, {"copied?", yes(read_file(e.folder / "copy") == "copied")}};
         }},
        {"QVWAPI 3", "target path", 1023, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(e.folder / "original") << "copied";
             auto source = Engine::item((e.folder / "original").string(), 1024, Form::BlankPadded);
             auto target = Engine::item(t, 1024, Form::BlankPadded);
             int32_t fail_if_exists = 1;
             int32_t rc = e.call(3, source.data(), target.data(), &fail_if_exists);
             return Found{{"succeeded?", yes(rc == 1, rc)}, {"copied?", yes(read_file(t) == "copied")}};
         }},
        {"QVWAPI 1012", "target path", 1023, true,
         [](Engine& e, const std::string& t) {
             std::ofstream(e.folder / "original") << "copied";
             auto source = Engine::item((e.folder / "original").string(), 1024, Form::BlankPadded);
             auto target = Engine::item(t, 1024, Form::BlankPadded);
             int32_t fail_if_exists = 1;
             int32_t rc = e.call(1012, source.data(), target.data(), &fail_if_exists);
             return Found{{"succeeded?", yes(rc == 1, rc)}, {"copied?", yes(read_file(t) == "copied")}};
         }},
        {"QVWAPI 4", "path", 255, true,
         [](Engine& e, const std::string& t) {
             auto path = Engine::item(t, 1024, Form::BlankPadded);
             // Success is 100 for this function, not 1 as for the copies above. The folder itself
             // is looked up as well.
             int32_t rc = e.call(4, path.data());
             return Found{{"made (100)?", yes(rc == 100, rc)},
                          {"folder made", fs::is_directory(t) ? t : names_in(e.folder)}};
         }},
        {"QVWAPI 6", "value", 1023, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::IniRequest request;
             // The record is blanked first, so the fields that are not set hold blanks and no
             // leftover bytes from the stack.
             std::memset(&request, ' ', sizeof request);
             request.section.set("Texts");
             request.key.set("value");
             request.value.set(t);
             auto file = Engine::item((e.folder / "app.ini").string(), 1023, Form::BlankPadded);
             e.call(6, &request, file.data());
             const std::string written = read_file(e.folder / "app.ini");
             // The request is used again for reading. Overwriting the value first means that a
             // function 5 which finds nothing cannot return the text that was just sent.
             request.value.set("default");
             e.call(5, &request, file.data());
             // The file is searched for the complete line, from the key to the line end, so a cut
             // or padded value does not match. On a mismatch the whole file comes back and appears
             // in the failure.
             return Found{{"INI file", written.find("value=" + t + "\n") != std::string::npos ? t : written},
                          {"read back by 5", Engine::field_text(request.value.bytes, sizeof request.value.bytes)}};
         }},
        {"QVWAPI 6", "section", 254, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::IniRequest request;
             std::memset(&request, ' ', sizeof request);
             request.section.set(t);
             request.key.set("k");
             request.value.set("found");
             auto file = Engine::item((e.folder / "app.ini").string(), 1023, Form::BlankPadded);
             e.call(6, &request, file.data());
             // The closing bracket is part of the search, so a section name that lost its end is
             // not accepted.
             const std::string written = read_file(e.folder / "app.ini");
             request.value.set("default");
             e.call(5, &request, file.data());
             return Found{{"INI file", written.find("[" + t + "]") != std::string::npos ? t : written},
                          {"read back by 5?",
                           yes(Engine::field_text(request.value.bytes, sizeof request.value.bytes) == "found")}};
         }},
        {"QVWAPI 6", "key", 32, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::IniRequest request;
             std::memset(&request, ' ', sizeof request);
             request.section.set("Texts");
             request.key.set(t);
             request.value.set("found");
             auto file = Engine::item((e.folder / "app.ini").string(), 1023, Form::BlankPadded);
             e.call(6, &request, file.data());
             const std::string written = read_file(e.folder / "app.ini");
             request.value.set("default");
             e.call(5, &request, file.data());
             // The equals sign directly after the key shows that the key's padding was dropped
             // when it was written.
             return Found{{"INI file", written.find(t + "=found") != std::string::npos ? t : written},
                          {"read back by 5?",
                           yes(Engine::field_text(request.value.bytes, sizeof request.value.bytes) == "found")}};
         }},
        {"QVWAPI 6", "INI file name", 1023, true,
         [](Engine& e, const std::string& t) {
             qv::winfunc::IniRequest request;
             std::memset(&request, ' ', sizeof request);
             request.section.set("Texts");
             request.key.set("k");
             request.value.set("found");
             auto file = Engine::item(t, 1023, Form::BlankPadded);
             e.call(6, &request, file.data());
             request.value.set("default");
             e.call(5, &request, file.data());
             // Whether the file exists is asked with the exact path. If it does not, the names in
             // its folder show under which name it was written.
             return Found{{"INI file", fs::exists(t) ? t : names_in(fs::path(t).parent_path())},
                          {"read back by 5?",
                           yes(Engine::field_text(request.value.bytes, sizeof request.value.bytes) == "found")}};
         }},
        {"QVWAPI 7", "section data", 1000, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::IniRequest request;
             std::memset(&request, ' ', sizeof request);
             request.section.set("Texts");
             request.key.fill(' ');
             // The section's data is a list of "key=value" texts, each ended by a NUL, with one
             // more NUL after the last. It is copied as bytes because its end is marked by NULs.
             const std::string section = "k=" + t + std::string(2, '\0');
             std::memcpy(request.value.bytes, section.data(), section.size());
             auto file = Engine::item((e.folder / "app.ini").string(), 1023, Form::BlankPadded);
             e.call(7, &request, file.data());
             const std::string written = read_file(e.folder / "app.ini");
             // The request had a blank key for the whole section; a single key is now named so
             // that function 5 returns just that value.
             request.key.set("k");
             request.value.set("default");
             e.call(5, &request, file.data());
             return Found{{"INI file", written.find("k=" + t + "\n") != std::string::npos ? t : written},
                          {"read back by 5", Engine::field_text(request.value.bytes, sizeof request.value.bytes)}};
         }},
        {"QVWAPI 138", "value", 2000, false,
         [](Engine& e, const std::string& t) {
             char name[512];
             put(name, "QV_TEXT_ROW");
             auto value = Engine::item(t, 2000, Form::BlankPadded);
             int32_t length = 2000;
             e.call(138, &length, name, value.data());
             const char* set = std::getenv("QV_TEXT_ROW");
             std::vector<char> back(4000, '\0');
             // Function 137 is given the size of its area separately. At 4000 bytes the area is
             // twice the longest value, so the read itself cuts nothing.
             int32_t size = 4000;
             e.call(137, &size, name, back.data());
             unsetenv("QV_TEXT_ROW");
             return Found{{"environment", set ? set : ""},
                          {"read back by 137", Engine::nul_text(back.data(), back.size())}};
         }},
        {"QVWAPI 1001", "data", 32000, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::ClipboardRequest request;
             std::memset(&request, ' ', sizeof request);
             request.owner.set(0);
             request.format_name.set("TEXTROW");
             // For storing, the size is the text's own length, so the blanks that fill the rest of
             // the item are not part of the data.
             request.buffer_size.set(static_cast<int32_t>(t.size()));
             request.data_size.set(-1);
             auto data = Engine::item(t, 32000, Form::BlankPadded);
             e.call(1001, &request, data.data());
             std::vector<char> back(32000, '\0');
             // For reading, the size states the room of the receiving area, so it is raised from
             // the text's length to the full 32,000 bytes.
             request.buffer_size.set(32000);
             e.call(1002, &request, back.data());
             const int32_t size = request.data_size.get();
             // The returned size is limited to the area before it is used as a length; a negative
             // one counts as no data.
             return Found{{"read back by 1002", std::string(back.data(), size > 0 ? std::min(size, 32000) : 0)}};
         }},
        {"QVWAPI 1001", "format name", 8, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::ClipboardRequest request;
             std::memset(&request, ' ', sizeof request);
             request.owner.set(0);
             request.format_name.set(t);
             request.buffer_size.set(4);
             request.data_size.set(-1);
             char data[8] = "kept";
             e.call(1001, &request, data);
             char back[8] = {};
             request.buffer_size.set(8);
             e.call(1002, &request, back);
             // The data is a short fixed word. Finding it again depends on the format name being
             // taken the same way by both functions.
             return Found{{"read back by 1002 under the name?", yes(std::string(back, 4) == "kept")}};
         }},
        {"QVWAPI 138", "name", 512, false,
         [](Engine& e, const std::string& t) {
             auto name = Engine::item(t, 512, Form::BlankPadded);
             char value[16];
             put(value, "found");
             int32_t length = 16;
             e.call(138, &length, name.data(), value);
             const char* set = std::getenv(t.c_str());
             std::vector<char> back(64, '\0');
             int32_t size = 64;
             e.call(137, &size, name.data(), back.data());
             unsetenv(t.c_str());
             return Found{{"set under the name?", yes(set && std::string(set) == "found")},
                          {"read back by 137?", yes(Engine::nul_text(back.data(), back.size()) == "found")}};
         }},
        {"QVWAPI 1104", "data", 1023, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::RegistryRecord r;
             std::memset(&r, ' ', sizeof r);
             r.subkey.set("Texts");
             r.value_name.set("Value");
             r.data.set(t);
             r.format.bytes[0] = '\0';
             r.data_bytes.set(0);
             // '1' selects the current user's root, as the direct look-up under HKEY_CURRENT_USER
             // below shows. The remaining bytes of the item are NULs.
             char major[1024] = {'1'};
             e.call(1104, &r, major);
             char stored[1100] = {};
             uint32_t length = sizeof stored, type = 0;
             uint32_t key = 0;
             // The value is first looked up by the registry calls, then read back by function
             // 1105. An alteration that the two functions undo for each other would still show in
             // the first look-up.
             win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Texts", 0, 0x3F, &key);
             win::RegQueryValueExA(key, "Value", nullptr, &type, reinterpret_cast<unsigned char*>(stored), &length);
             win::RegCloseKey(key);
             // Replaces the text in the record, so what is read back must come from the registry.
             r.data.set("none");
             e.call(1105, &r, major);
             return Found{{"registry", stored},
                          {"read back by 1105", Engine::field_text(r.data.bytes, sizeof r.data.bytes)}};
         }},
        {"QVWAPI 1104", "subkey", 254, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::RegistryRecord r;
             std::memset(&r, ' ', sizeof r);
             r.subkey.set(t);
             r.value_name.set("Value");
             r.data.set("found");
             r.format.bytes[0] = '\0';
             r.data_bytes.set(0);
             char major[1024] = {'1'};
             e.call(1104, &r, major);
             r.data.set("none");
             e.call(1105, &r, major);
             uint32_t key = 0;
             // The open key serves only to prove that the name exists, so it is closed at once.
             const bool made = win::RegOpenKeyExA(win::HKEY_CURRENT_USER, t.c_str(), 0, 0x3F, &key) == 0;
             if (made) win::RegCloseKey(key);
             return Found{
                 {"key made?", yes(made)},
                 {"read back by 1105?", yes(Engine::field_text(r.data.bytes, sizeof r.data.bytes) == "found")}};
         }},
        {"QVWAPI 1106", "value name", 32, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::RegistryRecord r;
             std::memset(&r, ' ', sizeof r);
             r.subkey.set("Texts");
             r.value_name.set(t);
             r.data.set("doomed");
             r.format.bytes[0] = '\0';
             r.data_bytes.set(0);
             char major[1024] = {'1'};
             e.call(1104, &r, major);
             uint32_t key = 0, length = 0, type = 0;
             win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Texts", 0, 0x3F, &key);
             // A null data address asks for the type and length alone, which is enough to tell
             // whether the value exists.
             const bool set = win::RegQueryValueExA(key, t.c_str(), nullptr, &type, nullptr, &length) == 0;
             const int32_t rc = e.call(1106, &r, major);
             // The same query before and after the deletion: without the first, a value that was
             // never stored would pass for one that was deleted.
             const bool gone = win::RegQueryValueExA(key, t.c_str(), nullptr, &type, nullptr, &length) != 0;
             win::RegCloseKey(key);
             return Found{{"set under the name?", yes(set)}, {"deleted?", yes(rc == 1 && gone, rc)}};
         }},
        {"QVWAPI 1107", "subkey", 254, false,
         [](Engine& e, const std::string& t) {
             uint32_t key = 0;
             // The key is made outside the service, under the exact name, so function 1107 must
             // find a key it did not name itself.
             win::RegCreateKeyExA(win::HKEY_CURRENT_USER, t.c_str(), 0, nullptr, 0, 0x3F, nullptr, &key, nullptr);
             win::RegCloseKey(key);
             qv::winfunc::RegistryRecord r;
             std::memset(&r, ' ', sizeof r);
             r.subkey.set(t);
             r.value_name.fill(' ');
             r.data.fill(' ');
             r.format.bytes[0] = '\0';
             r.data_bytes.set(0);
             char major[1024] = {'1'};
             const int32_t rc = e.call(1107, &r, major);
             const bool gone = win::RegOpenKeyExA(win::HKEY_CURRENT_USER, t.c_str(), 0, 0x3F, &key) != 0;
             // The last open succeeded only if the key is still there; in that case its handle has
             // to be released.
             if (!gone) win::RegCloseKey(key);
             return Found{{"deleted?", yes(rc == 1 && gone, rc)}};
         }},
        {"QVWAPI 80", "caption", 200, false,
         [](Engine& e, const std::string& t) {
             qvplat::queue_box_answers({1});
             qv::MessageBoxRecord box;
             std::memset(&box, 0, sizeof box);
             box.caption.set(t);
             box.line1.set("Text");
             for (auto* line : {&box.line2, &box.line3, &box.line4}) line->fill('\0');
             e.call(80, &box);
             auto boxes = qvplat::message_box_journal();
             return Found{{"box caption", boxes.empty() ? "" : boxes.back().caption}};
         }},
        {"QVWAPI 80", "line", 200, false,
         [](Engine& e, const std::string& t) {
             qvplat::queue_box_answers({1});
             qv::MessageBoxRecord box;
             std::memset(&box, 0, sizeof box);
             box.caption.set("Caption");
             box.line1.set(t);
             for (auto* line : {&box.line2, &box.line3, &box.line4}) line->fill('\0');
             e.call(80, &box);
             auto boxes = qvplat::message_box_journal();
             std::string shown = boxes.empty() ? "" : boxes.back().text;
             // The line comes from a padded field, so its trailing blanks are dropped. If the text
             // is empty or all blanks, the search gives npos, npos + 1 is 0, and the result is "".
             return Found{{"box text", shown.substr(0, shown.find_last_not_of(' ') + 1)}};
         }},
        // The system keeps printers whose names fit DEVMODE's 32-byte device
        // name: 31 bytes is the full length a printer's name can have.
        {"QVWAPI 8", "printer name", 31, false,
         [](Engine& e, const std::string& t) {
             // Besides the printer itself the list holds an unrelated one and one named by the
             // first 8 bytes of the name. A search that compares only a beginning would find that
             // one too, and the count would not be 1.
             std::ofstream(e.folder.parent_path() / "printers.ini")
                 << "[Other]\n[" << t << "]\n[" << t.substr(0, 8) << "]\n";
             char selector[80];
             put(selector, t);
             int32_t level = 2, count = -1;
             static char list[23600];
             std::memset(list, 'z', sizeof list);
             e.call(8, selector, &level, &count, list);
             // The name is read from the first entry, at offset 15 and 100 bytes wide, and only if
             // exactly one printer was found.
             return Found{{"found once?", yes(count == 1, count)},
                          {"printer's name", count == 1 ? Engine::field_text(list + 15, 100) : ""}};
         }},
        {"QVWAPI 1013", "shortcut name", 50, false,
         [](Engine& e, const std::string& t) {
             qv::winfunc::ShortcutRequest r;
             std::memset(&r, ' ', sizeof r);
             r.show_command.set(1);
             r.name.set(t);
             r.folder.set(e.folder.string());
             r.target.set("/usr/bin/true");
             r.icon_index.set(0);
             e.call(1013, &r);
             // The shortcut becomes a file named after it with ".desktop" added. If that name is
             // absent, the folder's content shows what was written.
             return Found{{"desktop entry", fs::exists(e.folder / (t + ".desktop")) ? t : names_in(e.folder)}};
         }},
        {"QVWAPI 1013", "folder", 250, true,
         [](Engine& e, const std::string& t) {
             fs::create_directories(t);
             qv::winfunc::ShortcutRequest r;
             std::memset(&r, ' ', sizeof r);
             r.show_command.set(1);
             r.name.set("Link");
             r.folder.set(t);
             r.target.set("/usr/bin/true");
             r.icon_index.set(0);
             e.call(1013, &r);
             return Found{{"desktop entry", fs::exists(fs::path(t) / "Link.desktop") ? t : names_in(t)}};
         }},
        {"QVWAPI 53", "file chosen", 1023, true, [](Engine& e, const std::string& t) { return chosen_file(e, 53, t); }},
        {"QVWAPI 57", "file chosen", 1023, true, [](Engine& e, const std::string& t) { return chosen_file(e, 57, t); }},
        {"QVWAPI 124", "command line", kTouchRoom, true,
         [](Engine& e, const std::string& t) {
             // This command line is ended by a NUL, unlike the blank-padded items of most
             // functions in this table.
             auto command = Engine::item(touch_command(t), 1024, Form::NulEnded);
             int32_t show = 0;
             e.call(124, command.data(), &show);
             return Found{{"file made", appears(t) ? t : names_in(e.folder)}};
         }},
    };
}

// What a look-up must find: "yes" for a question, else the text itself.
std::string expected_for(const std::string& where, const std::string& text) {
    // The look-up's name decides what counts as right, so a yes-or-no look-up must end in '?' and
    // a text look-up must not. The name must not be empty, as back() needs a last character.
    return where.back() == '?' ? "yes" : text;
}

// ---- items that carry no text ------------------------------------------------

// Entries and functions whose items of more than four bytes carry no text a
// program names (records of numbers, byte buffers, handles' cells, outputs
// only), or whose texts another test drives, with the reason.
const std::map<std::string, const char*> kNoTextIn = {
    {"QX_DB_LOG", "the trace line, written as it is (trace tests)"},
    {"QX_DB_WMSG", "the trace line, filled by the entry"},
    {"QK_PACK", "panel definitions"},
    {"QK_UNPACK", "panel definitions"},
    {"QV_REFMT", "a panel definition"},
    {"QV_REFMT_SIZE", "a panel definition's header"},
    {"QV_XPND-D", "items not read"},
    {"QV_GETSTRING", "a request record; the string comes from the panel definition"},
    {"QV32", "the panel records: the panel tests drive their texts by field kind"},
    {"QVWAPI", "the control block: the functions are rows of their own"},
    {"QK_WINAPI", "the control block: the functions are rows of their own"},
    {"QV_NIO", "the network request block and a byte buffer"},
    {"QV_CRYPT", "the crypto control block and a byte buffer"},
    {"QV_XFER", "a file of a remote display session (remote tests)"},
    {"QX_GETTEXTEXTENTPOINT32", "a text measured, nothing kept or read back"},
    {"QK_BITPACK", "byte strings"},
    {"QK_BITUNPACK", "byte strings"},
    {"QX_BITPACK", "byte strings"},
    {"QX_BITUNPACK", "byte strings"},
    {"QX_BIGFILL", "byte areas"},
    {"QX_BIGMOVE", "byte areas"},
    {"QK_CHARLOWERBUFF", "a text changed in place: its case mapping is the locale tests' subject"},
    {"QK_CHARUPPERBUFF", "a text changed in place: its case mapping is the locale tests' subject"},
    {"QX_CHARLOWERBUFF", "a text changed in place: its case mapping is the locale tests' subject"},
    {"QX_CHARUPPERBUFF", "a text changed in place: its case mapping is the locale tests' subject"},
    {"QK_GET_RC_INFO", "the control block, out"},
    {"QX_ACCEPT", "a socket address"},
    {"QX_BIND", "a socket address"},
    {"QX_CONNECT", "a socket address"},
    {"QX_GETPEERNAME", "a socket address"},
    {"QX_GETSOCKNAME", "a socket address"},
    {"QX_GETSOCKOPT", "an option's bytes"},
    {"QX_SELECT", "socket sets"},
    {"QX_SEND", "bytes sent as they are"},
    {"QX_RECV", "bytes received as they are"},
    {"QX_WSADUPLICATESOCKET", "a protocol record"},
    {"QX_WSASOCKET", "a protocol record"},
    {"QX_WSASTARTUP", "a version record"},
    {"QX_RETURNSOCKETERROR", "an error record, out"},
    {"QX_RETURNSOCKETERRORTEXT", "an error record, out"},
    {"QX_GETHOSTBYADDR", "an address"},
    {"QX_GETHOSTNAME", "the host's name, out"},
    {"QX_GETADDRESSBYNAME", "a service looked up; nothing kept"},
    {"QX_CLIENTTOSCREEN", "a point"},
    {"QX_SCREENTOCLIENT", "a point"},
    {"QX_GETCURSORPOS", "a point"},
    {"QX_FILLRECT", "a rectangle"},
    {"QX_INVALIDATERECT", "a rectangle"},
    {"QX_MAPDIALOGRECT", "a rectangle"},
    {"QX_GETCLIENTRECT", "a rectangle"},
    {"QX_GETWINDOWRECT", "a rectangle"},
    {"QX_SCROLLWINDOW", "rectangles"},
    {"QX_GETWINDOWPLACEMENT", "a placement record"},
    {"QX_GETFILETIME", "file times"},
    {"QX_GETSYSTEMTIME", "a time record"},
    {"QX_GETTEXTMETRICS", "a metrics record"},
    {"QX_GETVERSIONEX", "a version record"},
    {"QX_GETOBJECT", "an object's record"},
    {"QX_CREATEFONTINDIRECT", "a font record: its face name is the font tests' subject"},
    {"QX_REGISTERCLASSEX", "a class record"},
    {"QX_TRACKMOUSEEVENT", "a record"},
    {"QX_TRACKPOPUPMENUEX", "a record"},
    {"QX_ISBADREADPTR", "an area checked, not read as a text"},
    {"QX_ISBADWRITEPTR", "an area checked, not read as a text"},
    {"QX_READFILE", "bytes read as they are"},
    {"QX_GETCOMMANDLINE", "the command line, out"},
    {"QX_GETWINDOWSDIRECTORY", "a folder, out"},
    {"QX_SHGETFOLDERPATH", "a folder, out"},
    {"QX_GETDLGITEMTEXT", "the text out: read back in the QX_SETDLGITEMTEXT row"},
    {"QX_GETMODULEHANDLE", "a module name looked up; nothing kept"},
    {"QX_GETSAVEFILENAME", "a record of addresses: the common dialog tests"},
    {"QVWAPI 1", "numbers"},
    {"QVWAPI 58", "a version record, out"},
    {"QVWAPI 67", "a folder, out"},
    {"QVWAPI 125", "a sound file's name: no sound is played headless"},
    {"QVWAPI 126", "a folder, out"},
    {"QVWAPI 127", "the print dialog's records"},
    {"QVWAPI 128", "the font dialog's records"},
    {"QVWAPI 129", "the colour dialog's records"},
    {"QVWAPI 130", "a printer's name (ServiceTexts.PrinterSearchFindsEachPrinterByItsWholeName)"},
    {"QVWAPI 1010", "the folder browser's root and answer (ServiceTexts.FolderBrowserAndShortcutKeepUtf8...)"},
    {"QV_MASK", "a field value and its mask (the mask tests, the shipped locale copybook)"},
    {"QV_DEMASK", "a typed text and its mask (the mask tests)"},
    {"QVWAPI 131", "a document record of a printer: the spooler tests"},
    {"QVWAPI 132", "a printer handle"},
    {"QVWAPI 133", "bytes for the printer"},
    {"QVWAPI 134", "a printer handle"},
    {"QVWAPI 135", "a printer handle"},
    {"QVWAPI 136", "a printer handle"},
    {"QVWAPI 137", "the name read back in the 138 row"},
    {"QVWAPI 139", "the computer's name, out"},
    {"QVWAPI 140", "the user's name, out"},
    {"QVWAPI 1002", "the data read back in the 1001 row"},
    {"QVWAPI 1003", "a format name tested"},
    {"QVWAPI 5", "read back in the 6 rows"},
    {"QVWAPI 1004", "the 1104 rows below the application's key"},
    {"QVWAPI 1005", "read back in the 1104 rows"},
    {"QVWAPI 1006", "a value name deleted: the registry tests"},
    {"QVWAPI 1007", "a subkey deleted: the registry tests"},
    {"QVWAPI 1105", "read back in the 1104 rows"},
    {"QVWAPI 1008", "a document opened by its handler: the open-document tests"},
    {"QVWAPI 1009", "mail: the mail tests against their server"},
    {"QVWAPI 1011", "a URL: the HTTP tests against their server"},
    {"QVWAPI 1014", "a printer's name and a file (the spooler tests)"},
    {"QVWAPI 1015", "the screen print record"},
};

// ---- the engine -------------------------------------------------------------------

class TextPaths : public WinfuncTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so its environment exists for as
        // long as this class adds to it.
        WinfuncTest::SetUp();
        setenv("QV_HEADLESS", "1", 1);
        global_.registry_key_state.set("K");
        global_.registry_key.set("Software\\Texts\\App", '\0');
        hand_over('L');
        // Journal and answers belong to the platform library, not to the fixture. Left over from
        // another test, they would be taken for this one's boxes.
        qvplat::clear_message_box_journal();
        qvplat::clear_box_answers();
        // The record is filled once and copied into each case's engine. First call and level are
        // set after the initialisation, which would otherwise overwrite them.
        qv::trace::init_control_record(record_, "TEXTROW", "123");
        record_.first_call.set("N");
        record_.level.bytes[0] = '0';
    }
    void TearDown() override {
        // Answers that no box used up must not reach the next test.
        qvplat::clear_box_answers();
        unsetenv("QV_HEADLESS");
        WinfuncTest::TearDown();
    }

    // Runs each row with each text through `service` and fails for every
    // look-up that does not find its text.
    void run_rows(const std::vector<Row>& rows, const char* service) {
        // Row and sample numbers name the folder: "r3-2" is the third row with its second text. A
        // failure can be traced to its files by this name.
        int number = 0;
        for (const Row& row : rows) {
            ++number;
            int k = 0;
            for (const Sample& sample : samples_for(row.room, row.path)) {
                // The last member is left to its default and then overwritten with the fixture's
                // record. The service name matters only to rows that go through Engine::call.
                Engine e{&block_, home() / ("r" + std::to_string(number) + "-" + std::to_string(++k)), service};
                std::memcpy(&e.record, &record_, sizeof e.record);
                fs::create_directories(e.folder);
                std::string text = sample.text;
                if (row.path) {
                    // The full-length sample is made anew for a path, because the folder counts
                    // toward the room. The other samples are simply put below the folder as a last
                    // name.
                    text = std::string(sample.name) == "full length" ? full_path(e.folder, row.room)
                                                                     : (e.folder / sample.text).string();
                    // Everything but the last name is made beforehand, including the 200-byte
                    // folders of a long path. The last name is left for the row to create.
                    fs::create_directories(fs::path(text).parent_path());
                }
                const std::string where = std::string(row.entry) + " (" + row.item + ", " + sample.name + ", " +
                                          std::to_string(text.size()) + " bytes) through " + service;
                const Found found = row.run(e, text);
                for (const auto& [place, got] : found) {
                    const std::string want = expected_for(place, text);
                    // Compared as a truth value so that the message can be written here: both
                    // texts are cut to 300 bytes but shown with their full lengths, which reveals
                    // a difference at the end of a long text.
                    EXPECT_TRUE(got == want)
                        << where << ": " << place << " holds\n  [" << got.substr(0, 300) << "] (" << got.size()
                        << " bytes), not\n  [" << want.substr(0, 300) << "] (" << want.size() << " bytes)";
                }
            }
        }
    }

    qv::TraceControlRecord record_{};
};

// The exported entries with an item that can carry a text, from the entry
// reference's rows: an item of more than four bytes, or of the caller's size.
std::set<std::string> text_taking_entries() {
    std::set<std::string> names;
    // QV_ENTRY_CALLS is the path of the entry reference. If the file cannot be opened the set
    // stays empty, which the caller's minimum of 50 entries turns into a failure.
    std::ifstream in(QV_ENTRY_CALLS);
    for (std::string line; std::getline(in, line);) {
        // A line holds a name and a second field, each ended by a tab, then a count and the items
        // separated by blanks. The second field and the count are read just to step over them.
        std::istringstream fields(line);
        std::string name, few, item;
        int count = 0;
        std::getline(fields, name, '\t');
        std::getline(fields, few, '\t');
        fields >> count;
        bool text = false;
        for (int k = 0; fields >> item; ++k) {
            // An item's size stands before its slash, so "1024/x" gives 1024. Size 0 means the
            // caller's size and counts as a text; up to 4 bytes count as a number or a handle.
            const int size = std::stoi(item.substr(0, item.find('/')));
            // The trace control record (60 bytes, item 1 of a traced entry) carries no text.
            if (size == 0 || (size > 4 && !(k == 0 && size == 60 && name.rfind("QX_", 0) == 0))) text = true;
        }
        if (text) names.insert(name);
    }
    return names;
}

// ---- the same texts from a COBOL program ------------------------------------------

// A row called from COBOL: the text is an item of exactly its own length
// (no NUL, no blank after it), so the entry must take it within the size
// the program declared. `call` is the row's statements with "TEXT" for the
// text item; `check` reads back what the run left.
struct CobolRow {
    // Unlike a Row, this is not run case by case: its statements are pasted into one generated
    // program, and its check is called after that program has ended.
    const char* entry;
    const char* item;
    bool path;
    // A plain pointer that owns nothing, so statements put together at run time have to live in
    // static strings. The text uses fixed-format columns, and @TEXT may occur more than once.
    const char* call;
    // The check gets the case's text, the lines displayed for it, and its number, by which a
    // message box can be told from those of other cases.
    std::function<Found(const std::string& text, const std::vector<std::string>& shown, int number)> check;
    // The item's text made from the case's text (none: the text itself).
    std::function<std::string(const std::string& text)> compose = nullptr;
    // The row's own texts, where the common ones name nothing it can find.
    std::vector<Sample> own = {};
    // Puts what the call needs at the case's text before the run.
    std::function<void(const std::string& text)> prepare = nullptr;
};

// A bitmap of one white pixel at `path`.
void write_bitmap(const std::string& path) {
    const unsigned char bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,  0,   0,   0, 1, 0,
                                   0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,   0,   0,   0, 0, 0,
                                   0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 255, 255, 255, 0};
    // The length is passed explicitly, since the data contains NULs and a text write would stop at
    // the first one.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
}

// The lines "SHOWN <case> [text]" that a row's statements displayed for `number`.
std::vector<std::string> shown_for(const std::string& out, int number) {
    std::vector<std::string> shown;
    char prefix_text[32];
    // Four digits match CASE-NO, which is PIC 9(4). The line "SHOWN 0007 [found]" belongs to case
    // 7 and gives "found"; it is cut at the last bracket, so a bracket within the text is kept.
    std::snprintf(prefix_text, sizeof prefix_text, "SHOWN %04d [", number);
    const std::string prefix = prefix_text;
    for (const std::string& line : lines_starting(out, prefix))
        shown.push_back(line.substr(prefix.size(), line.rfind(']') - prefix.size()));
    return shown;
}

// The pieces of COBOL below are static because the rows keep pointers into them after this
// function has returned. They share the working items of the generated program, such as HWND, BACK
// and RC.
std::vector<CobolRow> cobol_rows() {
    // The window's text read back through WM_GETTEXT and displayed.
    static const char* const kShowWindowText =
        "           CALL \"QX_SENDMESSAGE\" USING TRACE-REC HWND WM-GETTEXT\n"
        "               BACK-SIZE BACK RC\n"
        "           DISPLAY \"SHOWN \" CASE-NO \" [\" BACK(1:RC) \"]\"\n";
    // The text is set by the entry under test and then displayed from BACK, cut by the length that
    // WM_GETTEXT returned in RC.
    static const std::string kSetWindowText =
        std::string("           CALL \"QX_SETWINDOWTEXT\" USING TRACE-REC HWND @TEXT RC\n") + kShowWindowText;
    static const std::string kSendSetText = std::string(
                                                "           CALL \"QX_SENDMESSAGE\" USING TRACE-REC HWND WM-SETTEXT\n"
                                                "               ZERO-VAL @TEXT RC\n") +
                                            kShowWindowText;
    // Only the last displayed line counts. A program that displayed nothing for the case gives ""
    // and so fails the comparison.
    auto window_text = [](const std::string&, const std::vector<std::string>& shown, int) {
        return Found{{"window text", shown.empty() ? "" : shown.back()}};
    };
    // The call's result, displayed signed.
    static const char* const kShowResult =
        "           MOVE RC TO RC-SHOW\n"
        "           DISPLAY \"SHOWN \" CASE-NO \" [\" RC-SHOW \"]\"\n";
    static const std::string kCreateWindow =
        "           CALL \"QX_CREATEWINDOWEX\" USING TRACE-REC ZERO-VAL\n"
        "               STATIC-CLASS @TEXT POPUP-STYLE ZERO-VAL ZERO-VAL\n"
        "               ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL\n"
        "               OMITTED NEW-HWND\n"
        "           CALL \"QX_SENDMESSAGE\" USING TRACE-REC NEW-HWND WM-GETTEXT\n"
        "               BACK-SIZE BACK RC\n"
        "           DISPLAY \"SHOWN \" CASE-NO \" [\" BACK(1:RC) \"]\"\n";
    static const std::string kHostByName =
        std::string("           CALL \"QX_GETHOSTBYNAME\" USING TRACE-REC @TEXT RC\n") + kShowResult;
    // The text is measured twice, as an item without a NUL and as a copy in an area of LOW-VALUES,
    // where a NUL follows it. Equal extents show that the bytes behind the item were not measured;
    // an extent left at zero does not count.
    static const std::string kStringExtent =
        "           CALL \"QK_GETSTRINGEXTENT\" USING ZERO-VAL @TEXT EXTENT-A\n"
        "           MOVE LOW-VALUES TO BACK\n"
        "           MOVE @TEXT TO BACK(1:FUNCTION LENGTH(@TEXT))\n"
        "           CALL \"QK_GETSTRINGEXTENT\" USING ZERO-VAL BACK EXTENT-B\n"
        "           IF EXTENT-A = EXTENT-B AND EXTENT-A NOT = LOW-VALUES\n"
        "               DISPLAY \"SHOWN \" CASE-NO \" [same]\"\n"
        "           END-IF\n";
    static const std::string kInetAddr =
        std::string("           CALL \"QX_INET_ADDR\" USING TRACE-REC @TEXT RC\n") + kShowResult;
    static const std::string kSetItemText = std::string(
        "           CALL \"QX_SETDLGITEMTEXT\" USING TRACE-REC PARENT ITEM-ID\n"
        "               @TEXT RC\n"
        "           CALL \"QX_GETDLGITEMTEXT\" USING TRACE-REC PARENT ITEM-ID\n"
        "               BACK BACK-SIZE RC\n"
        "           DISPLAY \"SHOWN \" CASE-NO \" [\" BACK(1:RC) \"]\"\n");
    static const std::string kFullPath = std::string(
        "           CALL \"QX_GETFULLPATHNAME\" USING TRACE-REC @TEXT\n"
        "               BACK-SIZE BACK UNUSED-PART RC\n"
        "           DISPLAY \"SHOWN \" CASE-NO \" [\" BACK(1:RC) \"]\"\n");
    // A started program may still be running when the generated one ends, so the file is waited
    // for. The entries that make the file themselves find it at once.
    auto file_made = [](const std::string& t, const std::vector<std::string>&, int) {
        return Found{{"file made", appears(t) ? t : names_in(fs::path(t).parent_path())}};
    };
    auto shown_text = [](const std::string&, const std::vector<std::string>& shown, int) {
        return Found{{"read back", shown.empty() ? "" : shown.back()}};
    };
    return {
        {"QX_CREATEDIRECTORY", "path", true, "           CALL \"QX_CREATEDIRECTORY\" USING TRACE-REC @TEXT SEC RC\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             return Found{{"folder made", fs::is_directory(t) ? t : names_in(fs::path(t).parent_path())}};
         }},
        {"QX_COPYFILE", "target path", true,
         "           CALL \"QX_COPYFILE\" USING TRACE-REC SOURCE-NAME\n"
         "               @TEXT ZERO-VAL RC\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             return Found{{"copied?", yes(read_file(t) == "copied")}};
         }},
        {"QX_SETWINDOWTEXT", "text", false, kSetWindowText.c_str(), window_text},
        {"QX_SENDMESSAGE", "WM_SETTEXT text", false, kSendSetText.c_str(), window_text},
        {"QX_SENDMESSAGE", "LB_DIR path", true,
         "           CALL \"QX_CREATEWINDOWEX\" USING TRACE-REC ZERO-VAL\n"
         "               LISTBOX-CLASS STATIC-CLASS POPUP-STYLE ZERO-VAL\n"
         "               ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL\n"
         "               ZERO-VAL OMITTED NEW-HWND\n"
         "           CALL \"QX_SENDMESSAGE\" USING TRACE-REC NEW-HWND LB-DIR\n"
         "               ZERO-VAL @TEXT RC\n"
         "           CALL \"QX_SENDMESSAGE\" USING TRACE-REC NEW-HWND\n"
         "               LB-GETTEXT ZERO-VAL BACK RC\n"
         "           IF RC > 0\n"
         "               DISPLAY \"SHOWN \" CASE-NO \" [\" BACK(1:RC) \"]\"\n"
         "           END-IF\n",
         [](const std::string& t, const std::vector<std::string>& shown, int) {
             // The list returns a bare name, so the folder is put before it again to compare the
             // complete path.
             return Found{{"file listed", shown.empty() ? "" : (fs::path(t).parent_path() / shown.back()).string()}};
         },
         nullptr, {}, [](const std::string& t) { std::ofstream(t) << "x"; }},
        {"QX_MESSAGEBOX", "text", false,
         "           CALL \"QX_MESSAGEBOX\" USING TRACE-REC ZERO-VAL\n"
         "               @TEXT CAPTION ZERO-VAL RC\n",
         [](const std::string&, const std::vector<std::string>&, int number) {
             // The box was shown by another process, so the journal is read with read_box_journal
             // and not from this process's memory. The caption "Texts " and the case number, set
             // just before the call, finds the right box.
             for (const qvplat::MessageBoxEntry& box : qvplat::read_box_journal())
                 if (box.caption == "Texts " + std::to_string(number)) return Found{{"box text", box.text}};
             return Found{{"box text", "no box"}};
         }},
        {"QK_CREATEDIRECTORY", "path", true, "           CALL \"QK_CREATEDIRECTORY\" USING @TEXT SEC RC\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             return Found{{"folder made", fs::is_directory(t) ? t : names_in(fs::path(t).parent_path())}};
         }},
        {"QX_CREATEFILE", "path", true,
         "           CALL \"QX_CREATEFILE\" USING TRACE-REC @TEXT ACCESS-RW\n"
         "               ZERO-VAL SEC CREATE-NEW ZERO-VAL ZERO-VAL RC\n",
         file_made},
        {"QX_MOVEFILE", "target path", true,
         "           CALL \"QX_COPYFILE\" USING TRACE-REC SOURCE-NAME\n"
         "               MOVE-SOURCE ZERO-VAL RC\n"
         "           CALL \"QX_MOVEFILE\" USING MOVE-SOURCE @TEXT RC\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             // The content is "copied" because the row first copies the common source file and
             // then moves that copy. Moving the source itself would take it from the other cases.
             return Found{{"moved?", yes(read_file(t) == "copied")}};
         }},
        {"QX_GETFULLPATHNAME", "name", true, kFullPath.c_str(), shown_text},
        {"QX_WINEXEC", "command line", true, "           CALL \"QX_WINEXEC\" USING TRACE-REC @TEXT ZERO-VAL RC\n",
         file_made, touch_command},
        {"QX_CREATEWINDOWEX", "caption", false, kCreateWindow.c_str(), window_text},
        {"QX_SETDLGITEMTEXT", "text", false, kSetItemText.c_str(), shown_text},
        {"QX_INET_ADDR",
         "dotted address",
         false,
         kInetAddr.c_str(),
         [](const std::string&, const std::vector<std::string>& shown, int) {
             // The address's bytes 7F 00 00 01, read as a little-endian number, are 0x0100007F or
             // 16,777,343. RC-SHOW displays it as a sign and ten digits.
             return Found{{"127.0.0.1 as a number?", yes(!shown.empty() && shown.back() == "+0016777343")}};
         },
         nullptr,
         {{"dotted address", "127.0.0.1"}}},
        {"QX_GETHOSTBYNAME",
         "host name",
         false,
         kHostByName.c_str(),
         [](const std::string&, const std::vector<std::string>& shown, int) {
             // The entry gives 0 when no host is found, so a different value is success. The row
             // has its own text because the common samples are not host names.
             return Found{{"host found?", yes(!shown.empty() && shown.back() != "+0000000000")}};
         },
         nullptr,
         {{"host name", "localhost"}}},
        {"QK_GETSTRINGEXTENT", "text", false, kStringExtent.c_str(),
         [](const std::string&, const std::vector<std::string>& shown, int) {
             return Found{{"measured as the same text ended by a NUL?", yes(!shown.empty() && shown.back() == "same")}};
         }},
        {"QX_NONFATALMESSAGEBOX", "text", false,
         "           CALL \"QX_NONFATALMESSAGEBOX\" USING TRACE-REC ZERO-VAL\n"
         "               PANEL-NAME @TEXT\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             // The box adds more lines after the given text, so it is recognised by the text
             // followed at once by a carriage return. Bytes taken from behind the item would stand
             // between the two.
             for (const qvplat::MessageBoxEntry& box : qvplat::read_box_journal())
                 if (box.text.rfind(t + "\r", 0) == 0) return Found{{"box text", t}};
             return Found{{"box text", "no box of that text"}};
         }},
        {"QX_LOADIMAGE",
         "file name",
         true,
         "           CALL \"QX_LOADIMAGE\" USING TRACE-REC ZERO-VAL @TEXT\n"
         "               ZERO-VAL ZERO-VAL ZERO-VAL FROM-FILE RC\n"
         "           MOVE RC TO RC-SHOW\n"
         "           DISPLAY \"SHOWN \" CASE-NO \" [\" RC-SHOW \"]\"\n",
         [](const std::string&, const std::vector<std::string>& shown, int) {
             // A handle is displayed, so zero is the failure here, while for the registry row
             // below zero is the success.
             return Found{{"image loaded?", yes(!shown.empty() && shown.back() != "+0000000000")}};
         },
         nullptr,
         {},
         write_bitmap},
        {"QX_REGOPENKEYEX",
         "subkey",
         false,
         "           CALL \"QX_REGOPENKEYEX\" USING TRACE-REC HKCU @TEXT\n"
         "               ZERO-VAL SAM KEY-HANDLE RC\n"
         "           MOVE RC TO RC-SHOW\n"
         "           DISPLAY \"SHOWN \" CASE-NO \" [\" RC-SHOW \"]\"\n",
         [](const std::string&, const std::vector<std::string>& shown, int) {
             return Found{{"opened?", yes(!shown.empty() && shown.back() == "+0000000000")}};
         },
         nullptr,
         {},
         [](const std::string& t) {
             // The key is made in the test's process before the run, and the COBOL program opens
             // it later from its own.
             uint32_t key = 0;
             win::RegCreateKeyExA(win::HKEY_CURRENT_USER, t.c_str(), 0, nullptr, 0, 0x3F, nullptr, &key, nullptr);
             win::RegCloseKey(key);
         }},
        {"QX_REGQUERYVALUEEX",
         "value name",
         false,
         "           MOVE 100 TO DATA-LENGTH\n"
         "           CALL \"QX_REGQUERYVALUEEX\" USING TRACE-REC TEXTS-KEY\n"
         "               @TEXT UNUSED VALUE-TYPE BACK DATA-LENGTH RC\n"
         "           DISPLAY \"SHOWN \" CASE-NO \" [\" BACK(1:5) \"]\"\n",
         [](const std::string&, const std::vector<std::string>& shown, int) {
             return Found{{"data found?", yes(!shown.empty() && shown.back() == "found")}};
         },
         nullptr,
         {},
         [](const std::string& t) {
             // The program opens Software\Texts once at its start and uses that handle for these
             // cases, so the key must exist before the run.
             uint32_t key = 0;
             win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\Texts", 0, nullptr, 0, 0x3F, nullptr, &key,
                                  nullptr);
             win::RegSetValueExA(key, t.c_str(), 0, win::REG_SZ, reinterpret_cast<const unsigned char*>("found"), 6);
             win::RegCloseKey(key);
         }},
        {"QVWAPI 4", "path", true,
         "           MOVE 4 TO QV-API-FUNCTION\n"
         "           CALL \"QVWAPI\" USING QV-API-CONTROL-BLOCK @TEXT\n"
         "               UNUSED UNUSED UNUSED UNUSED UNUSED\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             return Found{{"folder made", fs::is_directory(t) ? t : names_in(fs::path(t).parent_path())}};
         }},
        {"QVWAPI 124", "command line", true,
         "           MOVE 124 TO QV-API-FUNCTION\n"
         "           CALL \"QVWAPI\" USING QV-API-CONTROL-BLOCK @TEXT\n"
         "               ZERO-VAL UNUSED UNUSED UNUSED UNUSED\n",
         file_made, [](const std::string& t) { return touch_command(t) + std::string(1, '\0'); }},
        {"QVWAPI 6", "INI file name", true,
         "           MOVE 6 TO QV-API-FUNCTION\n"
         "           CALL \"QVWAPI\" USING QV-API-CONTROL-BLOCK QV-INI-REQUEST\n"
         "               @TEXT UNUSED UNUSED UNUSED UNUSED\n",
         [](const std::string& t, const std::vector<std::string>&, int) {
             return Found{{"INI file", fs::exists(t) ? t : names_in(fs::path(t).parent_path())}};
         }},
    };
}

// A hexadecimal literal of `text`.
std::string hex_literal(const std::string& text) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out = "X\"";
    // The character must be unsigned: as a signed one, a byte of 80 or above would give a negative
    // index. C3 A9 becomes X"C3A9".
    for (unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out + "\"";
}

// The cases are gathered into one program, which is built and run once. The loop writes the data
// items and the statements side by side, the run leaves its lines, files and boxes, and the last
// loop checks them case by case.
TEST_F(TextPaths, EveryTextFillingItsCobolItemIsTakenWithinIt) {
    struct Case {
        // Points into rows, which is constant and lives to the end of the test, so the address
        // stays valid.
        const CobolRow* row;
        std::string text;
        std::string where;
    };
    const std::vector<CobolRow> rows = cobol_rows();
    std::vector<Case> cases;
    std::ostringstream data, procedure;
    // The common source of the copy and move cases. The program learns its path from the
    // environment, and its content is the word their checks look for.
    std::ofstream(home() / "original") << "copied";
    // A numbered function's row runs through both service entries.
    auto services_of = [](const CobolRow& row) {
        // Rows that call an exported entry directly get one empty service name, so that they run
        // once and their statements stay unchanged.
        return std::string(row.call).find("\"QVWAPI\"") != std::string::npos
                   ? std::vector<std::string>{"QVWAPI", "QK_WINAPI"}
                   : std::vector<std::string>{""};
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        // The counter runs on across both services, so six samples of one row get the folders -1
        // to -6 and the second service does not meet files of the first.
        int k = 0;
        for (const std::string& service : services_of(rows[r])) {
            // A row's own texts replace the common ones entirely. The room of 0 is harmless
            // because the one sample that depends on it is skipped below.
            for (const Sample& sample : rows[r].own.empty() ? samples_for(0, rows[r].path) : rows[r].own) {
                if (std::string(sample.name) == "full length") continue;  // every COBOL text fills its item
                const fs::path folder = home() / ("c" + std::to_string(r + 1) + "-" + std::to_string(++k));
                fs::create_directories(folder);
                const std::string text = rows[r].path ? (folder / sample.text).string() : sample.text;
                // What the item holds and what is looked up later can differ: for a command line
                // the item has the whole command, while the check needs only the path.
                const std::string item_text = rows[r].compose ? rows[r].compose(text) : text;
                // Files and keys a call expects must exist before the program runs, and by then
                // nothing can be done between two cases.
                if (rows[r].prepare) rows[r].prepare(text);
                // Numbers start at 1 and follow the order of the vector, which the checking loop
                // relies on when it counts up again.
                const int number = static_cast<int>(cases.size()) + 1;
                cases.push_back({&rows[r], text,
                                 std::string(rows[r].entry) + " (" + rows[r].item + ", " + sample.name +
                                     ") from COBOL" + (service.empty() ? "" : " through " + service)});
                // The text as a group of short pieces, each a hexadecimal literal
                // that fits a line, and right after it bytes that are no NUL: an
                // entry that reads past the item takes them.
                data << "       01 CASE-" << number << ".\n"
                     << "          05 TEXT-" << number << ".\n";
                // A text of 30 bytes becomes pieces of 12, 12 and 6. The pieces lie side by side
                // in storage, so a character split between two of them is whole again in the group
                // TEXT-n.
                for (size_t at = 0; at < item_text.size(); at += 12)
                    data << "             10 FILLER PIC X(" << std::min<size_t>(12, item_text.size() - at) << ") VALUE "
                         << hex_literal(item_text.substr(at, 12)) << ".\n";
                // The tail belongs to the case's record but not to TEXT-n, so its size is not part
                // of the declared item. An entry that searches for a NUL would bring "#TAIL#" into
                // the result.
                data << "          05 FILLER PIC X(6) VALUE \"#TAIL#\".\n";
                std::string call = rows[r].call;
                // The loop ends because the inserted name, such as TEXT-7, does not contain the
                // mark itself.
                for (size_t at; (at = call.find("@TEXT")) != std::string::npos;)
                    call.replace(at, 5, "TEXT-" + std::to_string(number));
                // One is added to skip the opening quote, and 6 is the length of QVWAPI, so the
                // quotes remain around the replacement.
                if (const size_t at = call.find("\"QVWAPI\""); at != std::string::npos && !service.empty())
                    call.replace(at + 1, 6, service);
                // CASE-NO marks the lines that the statements display. The caption gets a NUL of
                // its own because its item is longer than the text.
                procedure << "           MOVE " << number << " TO CASE-NO\n"
                          << "           MOVE \"Texts " << number << "\" & X\"00\" TO CAPTION\n"
                          << call;
            }
        }
    }
    // The numbers are Windows constants written as signed decimals, as the items are S9(9) COMP-5:
    // -2147483648 is the popup style 0x80000000, -1073741824 the access 0xC0000000, -2147483647
    // the current user's root 0x80000001. The opening statements start the sockets and make the
    // key and the windows that the cases share; the parent window comes before its child.
    const std::string program =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. TEXTROWS.\n"
        "       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n"
        "       COPY QVAPICB.\n"
        "       COPY QVINIREQ.\n"
        "       01 TRACE-REC        PIC X(60) VALUE \"YTEXTROWS\".\n"
        "       01 ZERO-VAL         PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 RC               PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 CASE-NO          PIC 9(4).\n"
        "       01 SEC              PIC X(12) VALUE LOW-VALUES.\n"
        "       01 UNUSED           PIC X(4).\n"
        "       01 CAPTION          PIC X(40).\n"
        "       01 STATIC-CLASS     PIC X(7) VALUE X\"53746174696300\".\n"
        "       01 POPUP-STYLE      PIC S9(9) COMP-5 VALUE -2147483648.\n"
        "       01 LISTBOX-CLASS    PIC X(8) VALUE X\"4C697374426F7800\".\n"
        "       01 LB-DIR           PIC S9(9) COMP-5 VALUE 397.\n"
        "       01 LB-GETTEXT       PIC S9(9) COMP-5 VALUE 393.\n"
        "       01 HWND             PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 WM-SETTEXT       PIC S9(9) COMP-5 VALUE 12.\n"
        "       01 WM-GETTEXT       PIC S9(9) COMP-5 VALUE 13.\n"
        "       01 BACK-SIZE        PIC S9(9) COMP-5 VALUE 4000.\n"
        "       01 BACK             PIC X(4000).\n"
        "       01 SOURCE-NAME      PIC X(1024).\n"
        "       01 MOVE-SOURCE      PIC X(1024).\n"
        "       01 NEW-HWND         PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 PARENT           PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 CHILD            PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 ITEM-ID          PIC S9(9) COMP-5 VALUE 5.\n"
        "       01 CHILD-STYLE      PIC S9(9) COMP-5 VALUE 1073741824.\n"
        "       01 ACCESS-RW        PIC S9(9) COMP-5 VALUE -1073741824.\n"
        "       01 CREATE-NEW       PIC S9(9) COMP-5 VALUE 1.\n"
        "       01 UNUSED-PART      PIC X(1024).\n"
        "       01 RC-SHOW          PIC S9(10) SIGN LEADING SEPARATE.\n"
        "       01 WSA-VERSION      PIC X(4) VALUE X\"02020000\".\n"
        "       01 WSA-DATA         PIC X(400).\n"
        "       01 EXTENT-A         PIC X(16).\n"
        "       01 EXTENT-B         PIC X(16).\n"
        "       01 PANEL-NAME       PIC X(10) VALUE \"TEXTROWS\".\n"
        "       01 FROM-FILE        PIC S9(9) COMP-5 VALUE 16.\n"
        "       01 HKCU             PIC S9(9) COMP-5 VALUE -2147483647.\n"
        "       01 SAM              PIC S9(9) COMP-5 VALUE 63.\n"
        "       01 KEY-HANDLE       PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 TEXTS-KEY        PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 TEXTS-NAME       PIC X(14) VALUE \"Software\\Texts\".\n"
        "       01 VALUE-TYPE       PIC S9(9) COMP-5 VALUE 0.\n"
        "       01 DATA-LENGTH      PIC S9(9) COMP-5 VALUE 100.\n" +
        data.str() +
        "       PROCEDURE DIVISION.\n"
        "           ACCEPT SOURCE-NAME FROM ENVIRONMENT \"TEXT_SOURCE\"\n"
        "           INSPECT SOURCE-NAME REPLACING TRAILING SPACES BY LOW-VALUES\n"
        "           ACCEPT MOVE-SOURCE FROM ENVIRONMENT \"TEXT_MOVED\"\n"
        "           INSPECT MOVE-SOURCE REPLACING TRAILING SPACES BY LOW-VALUES\n"
        "           CALL \"QX_WSASTARTUP\" USING TRACE-REC WSA-VERSION WSA-DATA RC\n"
        "           CALL \"QX_REGOPENKEYEX\" USING TRACE-REC HKCU TEXTS-NAME\n"
        "               ZERO-VAL SAM TEXTS-KEY RC\n"
        "           CALL \"QX_CREATEWINDOWEX\" USING TRACE-REC ZERO-VAL\n"
        "               STATIC-CLASS SEC POPUP-STYLE ZERO-VAL ZERO-VAL\n"
        "               ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL\n"
        "               OMITTED PARENT\n"
        "           CALL \"QX_CREATEWINDOWEX\" USING TRACE-REC ZERO-VAL\n"
        "               STATIC-CLASS SEC CHILD-STYLE ZERO-VAL ZERO-VAL\n"
        "               ZERO-VAL ZERO-VAL PARENT ITEM-ID ZERO-VAL\n"
        "               OMITTED CHILD\n"
        "           MOVE \"Texts\" TO QV-INI-SECTION\n"
        "           MOVE \"key\" TO QV-INI-KEY\n"
        "           MOVE \"value\" TO QV-INI-VALUE\n"
        "           CALL \"QX_CREATEWINDOWEX\" USING TRACE-REC ZERO-VAL\n"
        "               STATIC-CLASS SEC POPUP-STYLE ZERO-VAL ZERO-VAL\n"
        "               ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL ZERO-VAL\n"
        "               OMITTED HWND\n" +
        procedure.str() + "           STOP RUN.\n";
    const fs::path built = build_cobol(home(), "textrows", program);
    ASSERT_FALSE(built.empty());
    // A program that hangs is ended after 120 seconds with a nonzero code, which the check of the
    // exit code reports. The blank within "to move" survives, since the program turns only
    // trailing blanks into NULs.
    const RunResult r = run({"/usr/bin/timeout", "120", built.string()},
                            {{"QV_HOME", home().string()},
                             {"QV_HEADLESS", "1"},
                             {"QV", "\x01"},
                             {"QV_API", "\x01"},
                             {"TEXT_SOURCE", (home() / "original").string()},
                             {"TEXT_MOVED", (home() / "to move").string()}},
                            home());
    // If the run ended early, later cases would have left nothing, so the checks are not started.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        // The number given to the case when its statements were written; a change in the order of
        // cases between the two loops would pair texts with the wrong lines.
        const int number = static_cast<int>(n) + 1;
        for (const auto& [place, got] : c.row->check(c.text, shown_for(r.out, number), number)) {
            const std::string want = expected_for(place, c.text);
            EXPECT_TRUE(got == want) << c.where << ": " << place << " holds\n  [" << got.substr(0, 300) << "] ("
                                     << got.size() << " bytes), not\n  [" << want << "]";
        }
    }
    // The program's output belongs to all cases, so it is added once at the end and not to each
    // message.
    if (HasFailure()) ADD_FAILURE() << "the run's output:\n" << r.out << r.err;
}

// The reference and the function table say which names must be accounted for; the rows and
// kNoTextIn account for them. A new entry or function therefore fails here until it is put in one
// of the two.
TEST_F(TextPaths, EveryEntryAndFunctionTakingATextIsARowOrTakesNone) {
    // A set, so an entry with several text items, or one driven from both C++ and COBOL, counts
    // once.
    std::set<std::string> covered;
    for (const Row& r : entry_rows()) covered.insert(r.entry);
    for (const Row& r : function_rows()) covered.insert(r.entry);
    for (const CobolRow& r : cobol_rows()) covered.insert(r.entry);
    const std::set<std::string> entries = text_taking_entries();
    // An unreadable or empty reference would leave almost nothing to check and let the test pass.
    ASSERT_GT(entries.size(), 50u) << "no entry rows in " << QV_ENTRY_CALLS;
    std::set<std::string> wanted = entries;
    // The codes 1 to 1999 are tried one after the other, and those the service knows are named as
    // the rows name them.
    for (int code = 1; code < 2000; ++code)
        if (qv::winfunc::find_function(static_cast<int16_t>(code))) wanted.insert("QVWAPI " + std::to_string(code));
    for (const std::string& name : wanted) {
        // The sum is 0 for a forgotten name and 2 for one that is both a row and in the list.
        // "QVWAPI 5", for example, is read back within other rows and stands in the list alone,
        // which gives 1.
        const int placed = static_cast<int>(covered.count(name) + kNoTextIn.count(name));
        EXPECT_EQ(placed, 1) << name
                             << (placed == 0 ? ": neither a row nor named as taking no text"
                                             : ": in more than one list");
    }
    // The opposite direction: a reason must not outlive its entry, and a misspelt name is noticed
    // as well.
    for (const auto& [name, reason] : kNoTextIn) EXPECT_TRUE(wanted.count(name)) << name << " is no entry or function";
}

// These rows call their entries directly and do not use the service, so one pass is enough; the
// name passed here appears only in failure messages.
TEST_F(TextPaths, EveryExportedEntryKeepsEveryTextWhole) { run_rows(entry_rows(), "QVWAPI"); }

TEST_F(TextPaths, EveryNumberedFunctionKeepsEveryTextWholeThroughQVWAPI) { run_rows(function_rows(), "QVWAPI"); }

// The same rows as in the previous test. Only the branch in Engine::call differs, so a row that
// fails in one of the two tests points at that service entry.
TEST_F(TextPaths, EveryNumberedFunctionKeepsEveryTextWholeThroughQK_WINAPI) { run_rows(function_rows(), "QK_WINAPI"); }

// A text cut to a record's field or to a column of a trace line keeps whole
// characters: the 名 that would straddle the field's end is left out whole
// and the field is padded in its place.
TEST_F(TextPaths, ATextCutToItsFieldEndsBetweenCharacters) {
    struct Case {
        const char* what;
        // The width of the field in bytes, from which the loop below builds texts that end exactly
        // at its edge.
        size_t room;
        std::function<std::string(const std::string& text)> kept;
    };
    // The padding is dropped before comparing. For a field of blanks the search gives npos, and
    // npos + 1 wraps to 0, which makes the result empty.
    auto trimmed = [](std::string_view field) { return std::string(field.substr(0, field.find_last_not_of(' ') + 1)); };
    const Case cases[] = {
        {"the control block's message", 255,
         [&](const std::string& t) {
             qv::winfunc::set_message(block_, t);
             return trimmed(block_.message.view());
         }},
        {"a trace line's text", 35,
         [&](const std::string& t) {
             qv::TraceLine line;
             qv::trace::compose(line, t, {});
             return trimmed(line.text.view());
         }},
        {"a trace line's first value column", 20,
         [&](const std::string& t) {
             qv::TraceLine line;
             qv::trace::compose(line, "Text", {t});
             return trimmed(line.field1.view());
         }},
        {"a trace line's second value column", 15,
         [&](const std::string& t) {
             qv::TraceLine line;
             // The number 1 takes up the first value column, so the text goes into the second.
             qv::trace::compose(line, "Text", {1, t});
             return trimmed(line.field2.view());
         }},
    };
    for (const Case& c : cases) {
        // One byte is left in the field, while the next character needs three. With a room of 20,
        // 19 letters and six more bytes must come back as the 19 letters.
        const std::string fits(c.room - 1, 'a');
        EXPECT_EQ(c.kept(fits + "\xE5\x90\x8D\xE5\x90\x8D"), fits) << c.what;
        // Here the 'z' takes the last byte, so the field is used to its full width and the cut
        // falls between two characters. This rules out a cut that gives up more than it has to.
        EXPECT_EQ(c.kept(fits + "z\xE5\x90\x8D"), fits + "z") << c.what << ": a text that fits is kept whole";
    }
}

}  // namespace
}  // namespace qvtest
