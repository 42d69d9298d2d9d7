// Compiling and running COBOL clients of the report support routines: the
// folder that `ybrw --support-dir` names, a client compiled with cobc against
// it (the routines CALLed as modules, or copied in from a copy library), and a
// run with COB_LIBRARY_PATH on the modules.
#pragma once

#include "tests/support/cobol.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

// The folder `ybrw --support-dir` prints.
std::filesystem::path support_dir();

// Replaces every "@KEY@" of `text` by its value.
std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

// Compiles `source` into dir/name with the support folder on the copy path
// and the CALLs left dynamic; empty path (and a test failure) when cobc fails.
std::filesystem::path build_client(const std::filesystem::path& dir, const std::string& name,
                                   const std::string& source);

// Runs a client with the support modules on COB_LIBRARY_PATH and `env`.
RunResult run_client(const std::filesystem::path& program, std::map<std::string, std::string> env = {});

}  // namespace qvtest
