// Compiling and running COBOL clients of the report support routines.
#include "tests/precompiler_support/support_client.h"

#include <gtest/gtest.h>

namespace qvtest {

std::filesystem::path support_dir() {
    // Worked out on first use and kept for the rest of the process, so the tool runs once however
    // many clients are built.
    static const std::filesystem::path dir = [] {
        RunResult r = run({(binary_dir() / "ybrw").string(), "--support-dir"}, {}, binary_dir());
        std::string out = r.out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return std::filesystem::path(out);
    }();
    return dir;
}

std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        std::string mark = "@" + key + "@";
        // The search resumes behind the inserted value, so a value that contains its own mark
        // cannot cause an endless loop.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::filesystem::path build_client(const std::filesystem::path& dir, const std::string& name,
                                   const std::string& source) {
    // Dynamic CALLs are resolved at run time, so a client compiles even when a module is absent.
    return build_cobol(dir, name, source, {}, {"-fno-static-call", "-I", support_dir().string()});
}

RunResult run_client(const std::filesystem::path& program, std::map<std::string, std::string> env) {
    // Overrides a COB_LIBRARY_PATH the caller may have put in env.
    env["COB_LIBRARY_PATH"] = (support_dir() / "modules").string();
    return run({program.string()}, env, program.parent_path());
}

}  // namespace qvtest
