// Runs the input pass on files in a temporary folder, the way the parameter
// phase calls it, and reads back what it left: the chain of line records in
// the main work store, the listing, the diagnostics and the console.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/input/input_pass.h"
#include "precompiler/frontend/input/line_record.h"
#include "precompiler/rtlib/rtlib.h"
#include "tests/support/tempdir.h"

namespace ybrw::input::test {

namespace fs = std::filesystem;

struct Aborted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sets environment variables for one scope and restores them afterwards.
class ScopedEnv {
public:
    explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& vars) {
        for (auto& [k, v] : vars) {
            const char* old = std::getenv(k.c_str());
            saved_[k] = old ? std::optional<std::string>(old) : std::nullopt;
            if (v) setenv(k.c_str(), v->c_str(), 1);
            else unsetenv(k.c_str());
        }
    }
    ScopedEnv(const std::string& name, std::optional<std::string> value)
        : ScopedEnv(std::map<std::string, std::optional<std::string>>{{name, std::move(value)}}) {}
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto& [k, v] : saved_) {
            if (v) setenv(k.c_str(), v->c_str(), 1);
            else unsetenv(k.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct PassRun {
    std::vector<LineRecord> chain;        // records from unit 1, in chain order, through the end record
    std::vector<zeltq2rt::Diagnostic> diagnostics;
    std::string listing;
    std::string console;                  // standard output
    std::string errors;                   // standard error: failure lines and diagnostics
    unsigned char resume = 0;
    char return_code = '0';
    int calls = 0;
    bool end_marker = false;

    // The program text of the records the later phases read, one line each.
    std::vector<std::string> code_lines() const {
        std::vector<std::string> out;
        for (const LineRecord& r : chain) {
            if (r.kind == kKindEnd) break;
            if (hidden_kind(r.kind) || r.kind == kKindMemberEnd || r.exclusion != 0) continue;
            out.emplace_back(r.program());
        }
        return out;
    }
    std::string code() const {
        std::string s;
        for (const std::string& l : code_lines()) s += l + "\n";
        return s;
    }
    std::vector<int> diagnostic_numbers() const {
        std::vector<int> n;
        for (const auto& d : diagnostics) n.push_back(d.number);
        return n;
    }
    bool has_diagnostic(int number) const {
        for (const auto& d : diagnostics)
            if (d.number == number) return true;
        return false;
    }
    uint32_t line_of(int number) const {
        for (const auto& d : diagnostics)
            if (d.number == number) return d.line;
        return 0;
    }
};

struct PassOptions {
    char cc_marker = ' ';
    std::string switches = "2000";   // report writer on: no stop after the input pass
    unsigned char page_length = 60;
    char monitor = '0';
    char end_check = '0';
    char delivery = '0';
    char extension_kind = ' ';
    char source_format = '0';
    std::string listing = "LISTING.LST";
};

[[noreturn]] inline void throw_abort(const std::string& message) { throw Aborted(message); }

// Blocks as the parameter phase leaves them for the input pass.
inline void prepare(PhaseBlocks& b, const PassOptions& o) {
    prepare_for_run(b);
    OptionBlock& opt = b.options;
    std::memset(&opt, '0', 68);
    opt.listing = '1';
    opt.cc_marker = o.cc_marker;
    opt.quote_char = '"';
    opt.expansion = '1';
    opt.end_check = o.end_check;
    opt.monitor_level = o.monitor;
    opt.component_switches.set(o.switches);
    opt.page_length = o.page_length;
    opt.listing_spacing = '1';
    opt.stop_after_input = '1';
    opt.shift_out = 0x0E;
    opt.shift_in = 0x0F;
    opt.comp_digit = '4';
    opt.source_format = o.source_format;
    b.common.escape_char = 0x1B;
    b.common.return_code = '0';
    std::memset(b.common.run_options.bytes, '0', 16);
    b.common.run_options.bytes[runopt::kLineDelivery] = o.delivery;
    b.file_run.component_switches.set(o.switches);
    std::memset(b.file_run.c4, '0', 28);
    b.file_run.target_compiler = '0';
    b.file_run.pp_flag = '0';
}

// Runs one pass over `source` in `dir` (the current folder of the run) and
// collects its results. The caller's environment holds SYSLIB and the rest.
inline PassRun run_pass(const fs::path& dir, const std::string& source, const PassOptions& o = {},
                        PhaseBlocks* keep = nullptr) {
    PhaseBlocks local;
    PhaseBlocks& b = keep ? *keep : local;
    prepare(b, o);
    b.file_run.input_name.set(source);
    b.file_run.extension_kind = o.extension_kind;
    fs::path listing = dir / o.listing;
    zeltq2rt::begin_run({source, "", listing.string()});
    zeltq2rt::set_abort_handler(throw_abort);
    int16_t handle = 0, attr = 0;
    hp_open(&handle, &attr);
    b.common.work_store_handle.set(handle);
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    PassRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        do {
            YBPHIPM(&b.common, &b.options, &b.file_run);
            ++run.calls;
        } while ((b.file_run.resume_state == 1 || b.file_run.resume_state == 3) && run.calls < 1000000);
    } catch (...) {
        run.console = testing::internal::GetCapturedStdout();
        run.errors = testing::internal::GetCapturedStderr();
        fs::current_path(cwd);
        throw;
    }
    run.console = testing::internal::GetCapturedStdout();
    run.errors = testing::internal::GetCapturedStderr();
    fs::current_path(cwd);
    run.resume = b.file_run.resume_state;
    run.return_code = b.common.return_code;
    if (run.resume == 0 && run.return_code != '8') {
        uint32_t end = uint32_t(b.common.next_free_position.get());
        for (uint32_t pos = 1; pos != 0 && pos < end;) {
            LineRecord r{};
            uint32_t at = pos * 4;
            uint16_t len = uint16_t(std::min<uint32_t>(280, (end - pos) * 4));
            hp_read(&handle, &at, &len, &r);
            run.chain.push_back(r);
            if (r.kind == kKindEnd) break;
            pos = r.next_address();
        }
        uint32_t at = end * 4;
        uint16_t four = 4;
        unsigned char marker[4] = {1, 1, 1, 1};
        hp_read(&handle, &at, &four, marker);
        run.end_marker = std::memcmp(marker, "\0\0\0\0", 4) == 0;
    }
    std::string error;
    zeltq2rt::end_run(&error);
    run.diagnostics = zeltq2rt::diagnostics();
    if (fs::exists(listing)) run.listing = qvtest::read_file(listing);
    return run;
}

// Token sequence of COBOL text: whitespace, commas and semicolons separate;
// a period ending a word is a token of its own.
inline std::vector<std::string> cobol_tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#line", 0) == 0) continue;
        std::string w;
        std::istringstream ws(line);
        while (ws >> w) {
            while (!w.empty() && (w.back() == ',' || w.back() == ';')) w.pop_back();
            bool period = w.size() > 1 && w.back() == '.';
            if (period) w.pop_back();
            if (!w.empty()) out.push_back(w);
            if (period) out.push_back(".");
        }
    }
    return out;
}

// A fixed-format source line: text from column 8.
inline std::string fx(const std::string& text) { return "       " + text + "\n"; }

}  // namespace ybrw::input::test
