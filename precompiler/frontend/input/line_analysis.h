// Source line analysis: turns one line as read (256 columns) into a line
// record: where its text begins and ends, comment and blank lines, directive
// lines (">>", "*$") and the option words they carry, compiler-directing
// statements on lines of their own (EJECT, SKIPn, TITLE, BASIS, CBL, PROCESS,
// "*CBL"/"*CONTROL"), floating comments ("*>") kept as a prefix, and literals
// left open at the end of the line.
#pragma once

#include <cstdint>
#include <string>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/frontend/input/line_record.h"

namespace ybrw::input {

class LineAnalyser {
public:
    LineAnalyser(OptionBlock& option, FileRunBlock& file_run) : opt_(option), fr_(file_run) {}

    // Start of a pass.
    void reset();

    // Applies the option words of a directive text: the value of COBDIREC
    // (start 0) or a directive line (start 8 for "*$", after ">>" else).
    // Own options of the precompiler are taken out of `text` when the report
    // writer is active. Returns true when something was taken out.
    bool directive_text(char text[256], int start);

    // Analyses `line` into `rec`, whose header the caller has cleared and
    // whose continuation mark is "?" when the next line's indicator is not
    // blank (fixed format). `lines_read` counts the lines taken so far.
    void analyse(char line[256], LineRecord& rec, uint32_t lines_read);

    // "0" fixed, "1" free.
    char format = '0';
    // The indicator letter that member lines take from their COPY statement.
    char member_indicator = ' ';
    // The pending passes given to code lines (0 or 3).
    uint8_t pending_value = 3;

private:
    bool check_directing(const char* line, int first, LineRecord& rec, uint32_t lines_read);
    void quote_scan(const char* line, int margin, int& n, char& quote) const;
    // Counts the literal delimiters of a code line (a literal continued from
    // a quote in the previous line's column 72 counts one more), sets the
    // continuation mark and the quote at margin; returns the count.
    int quote_analysis(const char* line, int margin, LineRecord& rec);
    int literal_aware_comment(const char* line, int margin) const;
    void source_format_directive(const char* line, int from, int to, bool set_line);

    OptionBlock& opt_;
    FileRunBlock& fr_;
    bool code_line_seen_ = false;
    // WITH DEBUGGING MODE was met: lines with "D" in column 7 are program text.
    bool debugging_mode_ = false;
    // The literal quote when the last analysed line closed a literal in column
    // 72 (an even count), else a space; read by the next line.
    char quote_at_margin_ = ' ';
};

}  // namespace ybrw::input
