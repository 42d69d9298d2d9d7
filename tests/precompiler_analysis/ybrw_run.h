// Running ybrw on a COBOL source written by the test: the exit status,
// standard output and error, and the generated source.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace ybrw::analysis::test {

namespace fs = std::filesystem;

// Source lines in fixed format: each line gets the seven columns before area A.
inline std::string fixed(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += "       " + line + "\n";
    return text;
}

// The value of one field in a dump ("reports[1].page_limit"); "(none)" when absent.
inline std::string field_of(const std::string& dump, const std::string& name) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + " = ", 0) == 0) return line.substr(name.size() + 3);
        if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
    }
    return "(none)";
}

// A program whose REPORT SECTION is `rd` (its first line is line 13), with
// one report file PRT (SELECT line 6, FD line 9) and the data items its
// cases name (all but YEAR without a picture: their size not known).
inline std::string program(const std::vector<std::string>& rd, const std::string& fd = "FD PRT REPORT IS SALES.",
                    const std::string& select = "    SELECT PRT ASSIGN TO \"out.txt\" MODE IS PRT1.") {
    std::string text = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R1.", "ENVIRONMENT DIVISION.",
                              "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", select, "DATA DIVISION.", "FILE SECTION.", fd,
                              "WORKING-STORAGE SECTION. 01 MONTH. 01 S. 01 U. 01 Z. 01 W-A.",
                              "01 YEAR PIC 9(4). 01 A. 01 B. 01 X. 01 Y. 01 W. 01 T. 01 W-B.",
                              "REPORT SECTION."});
    for (const std::string& line : rd) text += "       " + line + "\n";
    return text + fixed({"PROCEDURE DIVISION.", "    STOP RUN."});
}

// A test name for a case named in words: its letters and digits, each run
// of other characters one underscore ("CF ALL, FINAL" gives CF_ALL_FINAL).
inline std::string test_name_of(const std::string& words) {
    std::string name;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

struct Outcome {
    int exit_code = -1;
    std::string out, err, generated;
};

class YbrwRun : public ::testing::Test {
protected:
    qvtest::TempDir dir;
    std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "1700000000"}, {"SYSLIB", "\x01"}};

    Outcome ybrw(const std::string& source, const std::string& components = "2010",
             std::vector<std::string> extra = {}) {
        return run_driver(qvtest::binary_dir() / "ybrw", source, components, extra, env);
    }
    // The driver with the table dump in place of the layout module: ybrw and
    // the libraries copied into a folder of the test, the dump as libybrwtb.so.
    Outcome ybrw_dump(const std::string& source, const std::string& components = "2010") {
        return ybrw_dump_with(source, {}, components);
    }
    Outcome ybrw_dump_with(const std::string& source, const std::vector<std::string>& extra,
                           const std::string& components = "2010") {
        const fs::path chain = dump_chain();
        std::map<std::string, std::string> chain_env = env;
        chain_env["LD_LIBRARY_PATH"] = (chain / "lib").string();
        return run_driver(chain / "bin" / "ybrw", source, components, extra, chain_env);
    }
    // The folder of the dump's chain, made at the first call. A test that
    // starts programs on other threads makes it first: a program started
    // while a copy is open for writing holds it open, and the copied ybrw
    // then cannot be run ("Text file busy").
    fs::path dump_chain() {
        fs::path chain = dir / "chain";
        if (!fs::exists(chain / "bin" / "ybrw")) {
            fs::create_directories(chain / "bin");
            fs::create_directories(chain / "lib");
            fs::copy_file(qvtest::binary_dir() / "ybrw", chain / "bin" / "ybrw");
            for (const char* lib : {"libzeltq2rt.so", "libybrwin.so"})
                fs::copy_file(qvtest::library_dir() / lib, chain / "lib" / lib);
            fs::copy_file(qvtest::library_dir() / "libybrw_table_dump.so", chain / "lib" / "libybrwtb.so");
        }
        return chain;
    }
    Outcome run_driver(const fs::path& driver, const std::string& source, const std::string& components,
                       const std::vector<std::string>& extra, const std::map<std::string, std::string>& vars) {
        qvtest::write_file(dir / "SRC.cob", source);
        std::vector<std::string> args{driver.string(), "--input", "SRC.cob", "--output",
                                      "OUT.cob", "--listing", "OUT.lst", "--components", components};
        args.insert(args.end(), extra.begin(), extra.end());
        qvtest::RunResult r = qvtest::run(args, vars, dir.path());
        Outcome run{r.exit_code, r.out, r.err, {}};
        if (fs::exists(dir / "OUT.cob")) run.generated = qvtest::read_file(dir / "OUT.cob");
        return run;
    }
    // The numbered diagnostics of a run's standard error, one "line:number" each.
    static std::vector<std::string> diagnostics(const std::string& err) {
        std::vector<std::string> found;
        size_t at = 0;
        while ((at = err.find("SRC.cob:", at)) != std::string::npos) {
            size_t line_end = err.find(':', at + 8);
            size_t severity_end = err.find(": ", line_end + 2);
            size_t number_end = err.find(' ', severity_end + 2);
            found.push_back(err.substr(at + 8, line_end - at - 8) + ":" +
                            err.substr(severity_end + 2, number_end - severity_end - 2));
            at = number_end;
        }
        return found;
    }
    // cobc -fsyntax-only on a file of the test folder: true when it accepts it.
    bool cobc_accepts(const std::string& file, std::string* messages = nullptr) {
        qvtest::RunResult r = qvtest::run({"/usr/bin/cobc", "-fsyntax-only", file}, {}, dir.path());
        if (messages) *messages = r.err + r.out;
        return r.exit_code == 0;
    }
};

}  // namespace ybrw::analysis::test
