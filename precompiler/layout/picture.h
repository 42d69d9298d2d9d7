// Measuring a report entry's PICTURE string: print positions, integer and
// decimal digits, the positions that may be left out at run time (floating
// runs), and whether the picture is valid. Pure arithmetic over the string;
// the entry pass writes the results into the entry record.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ybrw::layout {

struct PictureOptions {
    bool decimal_point_is_comma = false;
    char currency = '$';
    char report_writer_switch = '2';  // "2" admits the < and L symbols
    bool edi = false;                 // the report has an EDI part
    bool edi_standard_i = false;      // its standard letter is "I"
};

struct PictureCounts {
    bool valid = true;
    int32_t size = 0;          // print positions
    int32_t integer_digits = 0;
    int32_t decimal_digits = 0;
    // The digits of the value the picture holds, its P positions included:
    // 9(3)PP holds five integer digits, PP99 and VPP99 four decimal ones.
    int32_t value_integer_digits = 0;
    int32_t value_decimal_digits = 0;
    int32_t floating = 0;      // positions that may be left out at run time
    int32_t slack = 0;         // the largest floating run
    int32_t runs = 0;          // symbol runs
    bool numeric = false;      // no alphanumeric positions
    bool edited = false;       // numeric with editing symbols
    bool alphanumeric_only = false;  // X and A symbols only
    bool double_byte = false;  // G or N seen
    bool run_time_width = false;     // I or a quoted literal
    bool sign_at_start = false;
    bool level2_symbol = false;      // < or L met
    struct Run {
        char symbol;
        int32_t count;
    };
    std::vector<Run> symbol_runs;    // every run of the string, for the double-byte rewrite
    bool floating_point = false;     // E met: a floating-point picture

    bool has_symbol(char symbol) const {
        for (const Run& run : symbol_runs)
            if (run.symbol == symbol) return true;
        return false;
    }
};

// The largest size a picture may give: the size fields of the records are
// 16-bit.
inline constexpr int32_t kLargestPictureSize = 32767;

PictureCounts measure_picture(std::string_view picture, const PictureOptions& options);

}  // namespace ybrw::layout
