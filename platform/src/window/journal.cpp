// The user-interface journal: one write per line, so that the lines of
// processes sharing a home never mix; side work that keeps the last error.
#include "qvplat/ui_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/text_escape.h"
#include "qvplat/window.h"

namespace qvplat {

namespace {
std::filesystem::path journal_file() { return home_subdir("journal") / "ui.log"; }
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
    int fd = ::open(journal_file().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::write(fd, line.data(), line.size()) < 0) std::perror("ui journal");
    ::close(fd);
}

std::vector<std::string> read_ui_journal() {
    std::vector<std::string> lines;
    std::ifstream in(journal_file());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace qvplat
