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

// A program's first lines, up to WORKING-STORAGE: its report file PRN
// (report.out), with the line `organization` after its SELECT when that is
// not empty, and the FD's REPORT clause `reports` (REPORT IS R, REPORTS ARE
// R1 R2).
inline std::string program_head(const std::string& id, const std::string& reports,
                                const std::string& organization = "") {
    std::string head = "       IDENTIFICATION DIVISION.\n"
                       "       PROGRAM-ID. " + id + ".\n"
                       "       ENVIRONMENT DIVISION.\n"
                       "       INPUT-OUTPUT SECTION.\n"
                       "       FILE-CONTROL.\n"
                       "           SELECT PRN ASSIGN TO \"report.out\"";
    if (!organization.empty()) head += "\n               " + organization;
    return head + ".\n"
                  "       DATA DIVISION.\n"
                  "       FILE SECTION.\n"
                  "       FD  PRN\n"
                  "           " + reports + ".\n"
                  "       WORKING-STORAGE SECTION.\n";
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
    // ybrw, cobc and the run of `source` as program `name`.
    qvtest::RunResult build_and_run(const std::string& name, const std::string& source) {
        qvtest::write_file(dir / (name + ".cob"), source);
        fs::remove(dir / "report.out");
        auto r = ybrw(name);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        auto compiled = cobc({"-x", "-I", support.string(), "-o", name}, name + ".cbl");
        EXPECT_EQ(compiled.exit_code, 0) << compiled.err;
        if (r.exit_code != 0 || compiled.exit_code != 0) return {};
        return run_program(name, (support / "modules").string());
    }
    // The report file the last run wrote, empty when there is none.
    std::string report() {
        return fs::exists(dir / "report.out") ? qvtest::read_file(dir / "report.out") : std::string();
    }
    // The compiled program `name`, its CALLs served from `modules`, the
    // clock fixed. A program whose source has DEFERRED styles or a page
    // buffer may call the STYLE service, a module of ybrw's own
    // (instrumented in a sanitizer build), so it keeps the sanitizer preload;
    // the others load only cobc-made modules and run without it.
    qvtest::RunResult run_program(const std::string& name, const std::string& modules) {
        const fs::path source = dir / (name + ".cob");
        const std::string text = fs::exists(source) ? qvtest::read_file(source) : std::string();
        const bool styled = text.find("DEFERRED") != std::string::npos || text.find("PAGE BUFFER") != std::string::npos;
        std::map<std::string, std::string> env = {{"COB_LIBRARY_PATH", modules},
                                                  {"COB_CURRENT_DATE", "2026/03/14 09:26:53"}};
        if (!styled) env["LD_PRELOAD"] = "\x01";
        return qvtest::run({(dir / name).string()}, env, dir.path());
    }
};

}  // namespace qvtest
