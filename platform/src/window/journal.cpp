// The user-interface journal: one write per line, so that the lines of
// processes sharing a home never mix; side work that keeps the last error.
//
// The file stays open between lines (one descriptor per process, opened at
// the first line) because opening and closing it for every line cost as much
// as the window work being journalled. Each line is still one write(2) on an
// O_APPEND descriptor, with nothing held back in a user-space buffer, so an
// abrupt exit loses no line and the kernel closes the descriptor at exit.
// Before each line the path is looked at again: a home moved elsewhere
// ($QV_HOME changed) or a journal removed or renamed away makes the next line
// open the file anew. The journal's path is built again only when the
// environment names another home; the file at that path is still checked by
// one stat(2) per line.
#include "qvplat/ui_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/text_escape.h"
#include "qvplat/window.h"

namespace qvplat {

namespace {

std::filesystem::path journal_file() { return home_path() / "journal" / "ui.log"; }

// The open journal of this process; one lock serialises lines, reopening and
// closing, so no thread writes to a descriptor another has closed.
class JournalFile {
public:
    void append(const std::string& line) {
        std::lock_guard lock(mutex_);
        const std::filesystem::path& file = current_path();
        if (!still_current(file) && !reopen(file)) return;
        if (::write(fd_, line.data(), line.size()) < 0) std::perror("ui journal");
    }

    void close() {
        std::lock_guard lock(mutex_);
        close_locked();
    }

private:
    // The journal's path in the home the environment names now.
    const std::filesystem::path& current_path() {
        std::string key = home_path_key();
        if (key != home_key_ || wanted_.empty()) {
            wanted_ = journal_file();
            home_key_ = std::move(key);
        }
        return wanted_;
    }

    // True while the path names the very file the descriptor has open.
    bool still_current(const std::filesystem::path& file) const {
        if (fd_ < 0 || file.native() != path_.native()) return false;
        struct stat now {};
        return ::stat(file.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
    }

    bool reopen(const std::filesystem::path& file) {
        close_locked();
        home_subdir("journal");  // the folders, when a test removed them
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        path_ = file;
        device_ = opened.st_dev;
        inode_ = opened.st_ino;
        return true;
    }

    void close_locked() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        path_.clear();
    }

    std::mutex mutex_;
    int fd_ = -1;
    std::filesystem::path path_;
    std::string home_key_;          // home_path_key() when wanted_ was built
    std::filesystem::path wanted_;  // the journal's path in that home
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// Never destroyed: windows destroyed by other objects' destructors at exit
// still journal their lines.
JournalFile& journal() {
    static JournalFile* file = new JournalFile;
    return *file;
}

}  // namespace

std::string hex_field(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

void journal_ui(std::string_view kind, std::initializer_list<std::string_view> fields) {
    PreservedErrors keep;
    std::string line = std::to_string(virtual_clock());
    line += '\t';
    line += kind;
    for (std::string_view f : fields) {
        line += '\t';
        line += escape_line(f);
    }
    line += '\n';
    journal().append(line);
}

void close_ui_journal() {
    PreservedErrors keep;
    journal().close();
}

std::vector<std::string> read_ui_journal() {
    std::vector<std::string> lines;
    std::ifstream in(journal_file());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace qvplat
