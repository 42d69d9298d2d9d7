/*
 * Sets up a private set of XDG folders under one root, points the process environment at them and
 * writes a shell script there that records the arguments it gets. handle() then registers that
 * script for given types through mimeapps.list and a .desktop entry. From there the script and the
 * object meet only in two files: the last run's arguments, which arguments() consumes and idle()
 * looks for, and a growing list of runs, which runs() only reads. The destructor restores the
 * environment before it deletes the folder.
 */
#include "tests/support/desktop_handler.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "tests/support/tempdir.h"

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// The order matters: saved_[k] holds the old value of kVariables[k].
constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};

// A shell word in single quotes.
std::string quoted(const std::string& text) {
    std::string out = "'";
    // A quote in the text closes the word, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

DesktopHandler::DesktopHandler(const fs::path& root)
    : root_(root), recorder_(root / "record args.sh"), output_(root / "args"), runs_(root / "runs") {
    fs::create_directories(root_ / "share" / "mime");
    fs::create_directories(root_ / "share" / "applications");
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "none");
    write_file(root_ / "share" / "mime" / "globs2", "50:text/html:*.htm\n50:text/html:*.html\n50:text/plain:*.txt\n");
    // Each run writes its arguments to a file of its own first, and appends
    // them to the runs as one line, written at once, so that runs side by
    // side keep their lines whole.
    write_file(recorder_, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " +
                              quoted(output_.string() + ".tmp") + "$$\nmv " + quoted(output_.string() + ".tmp") + "$$ " +
                              quoted(output_.string()) + "\nline=$(for a in \"$@\"; do printf '[%s]' \"$a\"; done)\n" +
                              "printf '%s\\n' \"$line\" >> " + quoted(runs_.string()) + "\n");
    ::chmod(recorder_.c_str(), 0755);
    for (const char* name : kVariables) {
        const char* old = std::getenv(name);
        // A single byte 1 marks a variable that was not set, so that the destructor can tell it
        // from one set to an empty value.
        saved_.push_back(old ? old : std::string("\x01", 1));
    }
    setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "none").c_str(), 1);
}

DesktopHandler::~DesktopHandler() {
    for (size_t k = 0; k < saved_.size(); ++k) {
        if (saved_[k] == std::string("\x01", 1)) unsetenv(kVariables[k]);
        else setenv(kVariables[k], saved_[k].c_str(), 1);
    }
    // The form with an error code does not throw, which would end the program from a destructor.
    std::error_code error;
    fs::remove_all(root_, error);
}

void DesktopHandler::handle(const std::vector<std::string>& types, const std::string& field_code) {
    std::string list = "[Default Applications]\n";
    for (const std::string& type : types) list += type + "=recorder.desktop;\n";
    write_file(root_ / "config" / "mimeapps.list", list);
    // The recorder's file name holds a space, so the path needs the quotes; the field code stays
    // outside them.
    std::string exec = "\"" + recorder_.string() + "\"" + (field_code.empty() ? "" : " " + field_code);
    write_file(root_ / "share" / "applications" / "recorder.desktop",
               "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + exec + "\n");
}

std::string DesktopHandler::arguments() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The script moves the finished file into place, so once it exists it is complete.
    while (!fs::exists(output_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!fs::exists(output_)) return "";
    std::string text = read_file(output_);
    fs::remove(output_);
    return text;
}

bool DesktopHandler::idle() const { return !fs::exists(output_); }

std::vector<std::string> DesktopHandler::runs(size_t count) const {
    auto read = [this] {
        std::vector<std::string> lines;
        std::ifstream in(runs_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> lines = read();
    // A run appends its line after its argument file appears, so a line may still be due when
    // arguments() has returned. After the deadline the lines found so far are returned, even if
    // fewer than count.
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lines = read();
    }
    return lines;
}

}  // namespace qvtest
