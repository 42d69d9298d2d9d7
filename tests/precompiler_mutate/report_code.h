// Mutants of the report code of the end-to-end report programs, checked
// through ybrw, cobc and the run (report_code.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace mutate {

// Mutant `number`, checked in `dir`: "" when it holds to the rule, else
// what went wrong; `awaiting` gets the kind of a finding that waits for a
// mend (empty for any other).
std::string check_report_code(uint64_t number, const std::filesystem::path& dir, std::string* awaiting);

// The long run of --report-code: mutants from `first` on, by `jobs` threads.
int report_code_long_run(int programs, uint64_t first, int jobs, const std::string& keep);

}  // namespace mutate
