// Programs and modules cobc made for the tests, kept by what they were made
// from: the same compile again (in another test process, or in the other
// build of the same sources) takes the kept product instead of running cobc,
// which is most of the processor time of the tests that compile COBOL.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

// A cobc run whose one product can be kept: its output file and the key of
// everything the product is made from (the options, the sources, every file
// of the copy folders and of the working folder, the COB* environment, the
// entries of the libraries it links and cobc itself).
struct KeptCompile {
    std::filesystem::path output;
    std::string key;
};

// The keep of `argv` (a cobc command run in `cwd` with the environment
// `env`, "NAME=value" each), or none when the run is not one to keep: other
// products than one program or module (listings, -E, -fsyntax-only), an
// option not known here, or a working folder too large to read.
std::optional<KeptCompile> kept_compile(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                        const std::filesystem::path& cwd);

// Puts the kept product at its output; false when this build keeps none.
bool take_kept(const KeptCompile& compile);

// Keeps the product cobc just made at the output.
void keep(const KeptCompile& compile);

}  // namespace qvtest
