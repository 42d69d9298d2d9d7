// Running the real thing from a test: compile a COBOL program with cobc
// against the project's libraries, and run programs with a chosen
// environment, capturing their exit status and output.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qvtest {

struct RunResult {
    int exit_code = -1;   // the process's exit status, or 128 + signal
    std::string out;      // standard output
    std::string err;      // standard error
};

// Folder holding the built shared libraries (libqv32.so, the phase modules).
std::filesystem::path library_dir();
// Folder holding the built executables (ybrw).
std::filesystem::path binary_dir();
// The library's COBOL copy members (copybooks/ in the source tree).
std::filesystem::path copybook_dir();

// Compiles `source` (fixed-format COBOL unless flags say otherwise) into an
// executable `dir/name`, statically bound to the named libraries from
// library_dir(); COPY finds the library's copy members (copybooks/). Fails the current test (and returns an empty path) when cobc
// reports an error.
std::filesystem::path build_cobol(const std::filesystem::path& dir, const std::string& name,
                                  const std::string& source,
                                  const std::vector<std::string>& libraries = {"qv32"},
                                  const std::vector<std::string>& extra_flags = {});

// Runs argv[0] with argv, the current environment plus `env` (a value of
// "\x01" removes a variable), in `cwd`, feeding `input` on standard input.
// The libraries' folder is put on LD_LIBRARY_PATH; in a sanitizer build the
// sanitizer run times are preloaded so that an uninstrumented program can
// load an instrumented library.
RunResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const std::filesystem::path& cwd, const std::string& input = "");

// The lines of a program's output that start with `prefix`, in order.
std::vector<std::string> lines_starting(const std::string& out, const std::string& prefix);

}  // namespace qvtest
