// The scripted user's answer files under $QV_HOME/script.
#include "qvplat/script.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "qvplat/home.h"

namespace qvplat {

std::filesystem::path script_file(std::string_view name) { return home_subdir("script") / std::string(name); }

// Takes the first line that holds more than spaces and tabs, and rewrites the file with what
// follows it. With "\nyes\nno\n" it returns "yes" and leaves "no\n"; blank lines before the answer
// are dropped too.
std::optional<std::string> take_script_answer(std::string_view name) {
    std::filesystem::path file = script_file(name);
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> taken;
    // The lock is held from the first read to the rewrite, so two callers that take answers
    // through this function cannot both get the same line.
    if (::flock(fd, LOCK_EX) == 0) {
        std::string content;
        char chunk[4096];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            content.append(chunk, static_cast<size_t>(n));
        }
        size_t pos = 0;
        while (pos < content.size()) {
            size_t end = content.find('\n', pos);
            if (end == std::string::npos) end = content.size();
            std::string line = content.substr(pos, end - pos);
            pos = end + 1;
            // Lets files with CRLF line ends give the same answers.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") != std::string::npos) {
                taken = std::move(line);
                break;
            }
        }
        // After a last line without a newline, pos is one past the size, and substr would throw
        // there; hence the test.
        std::string rest = pos < content.size() ? content.substr(pos) : std::string();
        if (::ftruncate(fd, 0) == 0 && !rest.empty()) {
            if (::pwrite(fd, rest.data(), rest.size(), 0) < 0) std::perror("script file");
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return taken;
}

}  // namespace qvplat
