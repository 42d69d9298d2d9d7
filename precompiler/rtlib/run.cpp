// A run of the library as the driver sees it: starting afresh, writing the
// expanded source as the output while no later phase does, and ending the
// run (the generated source written, the diagnostics listed, the listing
// closed).
#include <cerrno>
#include <cstring>

#include "precompiler/rtlib/library.h"
#include "precompiler/rtlib/shared_procedures.h"

namespace zeltq2rt {
namespace detail {
void write_listing_line(std::string_view line);
}

using namespace detail;

void begin_run(const RunFiles& files) {
    reset_library();
    lib().files = files;
}

namespace {

// The output goes on with the expanded source from `from` to `to`: rendered
// straight from the source text, copied only if the output is written to
// again.
void follow_output_with(uint32_t from, uint32_t to) {
    settle_output_tail();
    lib().output_tail = std::make_pair(from, to);
}

// Whether the output may hold report procedures to share: their range
// begins with the paragraph RW-START (after the generated prefix), which
// only the code generation writes, into the texts of the run (the expanded
// source is a text of its own). A program without reports, such as a
// source passed on as the input pass expanded it, is written straight
// through: the sharing step reads every line into words.
bool may_share_report_procedures() {
    static constexpr std::string_view kStart = "RW-START.";
    const std::string& written = lib().arenas[0].bytes;
    return memmem(written.data(), written.size(), kStart.data(), kStart.size()) != nullptr;
}

}  // namespace

void write_expanded_source(const void* common) {
    Library& l = lib();
    uint32_t source = source_text_for(static_cast<const unsigned char*>(common));
    if (l.texts[source].segments.empty()) return;
    follow_output_with(text_start(source), text_end(source));
}

void write_rest_of_source(const void* common) {
    Library& l = lib();
    uint32_t source = source_text_for(static_cast<const unsigned char*>(common));
    if (l.texts[source].segments.empty()) return;
    uint32_t from;
    std::memcpy(&from, static_cast<const unsigned char*>(common) + cb::kReadPosition, sizeof from);
    if (from < kSourcePositionBase || from >= kPositionLimit) from = l.last_source_position;
    uint32_t start = text_start(source);
    uint32_t end = text_end(source);
    if (from < start || from > end) from = start;
    if (from >= end) return;
    // Directive lines already written where their statements were replaced
    // are left out: the rest is copied, not rendered from the source.
    if (holds_carried_directives(from, end)) {
        settle_output_tail();
        copy_source_range(l.output_text, from, end);
        return;
    }
    follow_output_with(from, end);
}

void set_intermediate_file(const std::string& path) { lib().files.intermediate = path; }

bool output_written() {
    if (lib().output_tail) return true;
    const StoredText& t = lib().texts[lib().output_text];
    for (const Segment& s : t.segments)
        if (s.length) return true;
    return false;
}

bool end_run(std::string* error) {
    Library& l = lib();
    bool ok = true;
    std::string clash = clash_with_input(l.files.intermediate);
    if (clash.empty() && l.listing && same_file(identity_of(l.files.intermediate), identity_of(l.listing)))
        clash = "it is the listing file";
    if (!l.files.intermediate.empty() && !clash.empty()) {
        if (error) *error = "the intermediate file " + l.files.intermediate + " is not written: " + clash;
        ok = false;
    } else if (!l.files.intermediate.empty()) {
        std::FILE* f = std::fopen(l.files.intermediate.c_str(), "w");
        if (!f) {
            if (error) *error = "cannot write the intermediate file " + l.files.intermediate + ": " + std::strerror(errno);
            ok = false;
        } else {
            std::setvbuf(f, nullptr, _IOFBF, size_t(1) << 20);
            if (may_share_report_procedures()) {
                std::vector<std::string> lines = render_text(l.output_text);
                share_report_procedures(lines);
                for (const std::string& line : lines) {
                    std::fwrite(line.data(), 1, line.size(), f);
                    std::fputc('\n', f);
                }
            } else {
                // Nothing to share: the lines go to the file as they are
                // rendered, without the whole program held as lines.
                render_text(l.output_text, f);
            }
            bool write_failed = std::ferror(f) != 0;
            if (std::fclose(f) != 0 || write_failed) {
                if (error) *error = "cannot write the intermediate file " + l.files.intermediate + ": " + std::strerror(errno);
                ok = false;
            }
        }
    }
    if (l.listing) {
        if (!l.diagnostics.empty()) {
            write_listing_line("0    D i a g n o s t i c s");
            for (const Diagnostic& d : l.diagnostics) {
                char head[48];
                std::snprintf(head, sizeof head, " %6u  %c %4d  ", d.line, static_cast<char>(d.severity), d.number);
                write_listing_line(head + d.text);
            }
        }
        if (std::fclose(l.listing) != 0 && ok) {
            if (error) *error = "cannot write the listing file: " + std::string(std::strerror(errno));
            ok = false;
        }
        l.listing = nullptr;
    }
    // A listing that could not be opened was reported then; the run still
    // failed to write it.
    if (l.listing_failed && ok) {
        if (error) error->clear();
        ok = false;
    }
    return ok;
}

}  // namespace zeltq2rt
