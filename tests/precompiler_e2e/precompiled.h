// The fixture of the end-to-end tests of ybrw: a folder of its own, ybrw
// run on a source in it, cobc on what ybrw wrote, the compiled program run
// with the support routines and a fixed clock; and the readings of a
// report file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {

namespace fs = std::filesystem;

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The printed lines of a report file in order: a form feed ends a line as a
// new line does; carriage returns, trailing blanks and blank lines are left
// out.
inline std::vector<std::string> printed_lines(std::string text) {
    std::replace(text.begin(), text.end(), '\f', '\n');
    std::vector<std::string> printed;
    for (std::string line : lines_of(text)) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) printed.push_back(line);
    }
    return printed;
}

class Precompiled : public ::testing::Test {
protected:
    qvtest::TempDir dir;
    const fs::path cases = QV_REPORT_CASES;
    const fs::path support = qvtest::library_dir() / "tq2support";

    // The environment source `name` is precompiled with: a fixed date.
    virtual std::map<std::string, std::string> environment(const std::string&) {
        return {{"SOURCE_DATE_EPOCH", "1700000000"}};
    }
    qvtest::RunResult ybrw(const std::string& name, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {(qvtest::binary_dir() / "ybrw").string(), "--input", name + ".cob", "--output",
                                         name + ".cbl", "--listing", name + ".lst"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return qvtest::run(argv, environment(name), dir.path());
    }
    // cobc on a file of the test folder (-x, or the flags given).
    qvtest::RunResult cobc(const std::vector<std::string>& flags, const std::string& file) {
        std::vector<std::string> argv = {"/usr/bin/cobc"};
        argv.insert(argv.end(), flags.begin(), flags.end());
        argv.push_back(file);
        return qvtest::run(argv, {{"LD_PRELOAD", "\x01"}, {"ASAN_OPTIONS", "\x01"}}, dir.path());
    }
    // The compiled program `name`, its CALLs served from `modules`, the
    // clock fixed.
    qvtest::RunResult run_program(const std::string& name, const std::string& modules) {
        return qvtest::run({(dir / name).string()},
                           {{"COB_LIBRARY_PATH", modules},
                            {"COB_CURRENT_DATE", "2026/03/14 09:26:53"},
                            {"LD_PRELOAD", "\x01"}},
                           dir.path());
    }
};

}  // namespace qvtest
