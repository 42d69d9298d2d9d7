// Picture measurement of the layout phase: symbol runs, digits, insertion
// positions, floating runs and the validity rules of report pictures.
#include "precompiler/layout/picture.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ybrw::layout {
namespace {

// Reads the picture once, left to right: each step() consumes one symbol, run or literal and adds
// to the counters, and complete() turns those counters into the result. The read position and
// counters are never reset, so a reader serves one picture. It keeps a view and a reference, so
// the picture text and the options must outlive it.
class PictureReader {
public:
    PictureReader(std::string_view picture, const PictureOptions& options) : pic_(picture), opt_(options) {}

    PictureCounts run() {
        while (i_ < pic_.size() && r_.valid) step();
        complete();
        return r_;
    }

private:
    // Yields a blank past the end, so look-ahead needs no bounds check, and folds case, so x and X
    // are the same symbol.
    char at(size_t i) const { return i < pic_.size() ? char(std::toupper(static_cast<unsigned char>(pic_[i]))) : ' '; }

    // The run of symbol `c` starting at the read position: each symbol
    // counts 1, each "(n)" after it n - 1 more. Counted in 64 bits so that
    // no count can wrap; a total beyond a 16-bit size makes the picture invalid.
    int64_t take_run(char c) {
        // For 9(3)9 the count goes 1, then 3 after the repeat, then 4 for the last 9.
        int64_t count = 0;
        while (at(i_) == c) {
            ++count;
            ++i_;
            if (at(i_) != '(') continue;
            ++i_;
            int64_t n = 0;
            bool digits = false;
            while (std::isdigit(static_cast<unsigned char>(at(i_)))) {
                // Once n exceeds the limit it stops growing, but the remaining digits are still
                // consumed so that the closing parenthesis is found.
                if (n <= kLargestPictureSize) n = n * 10 + (at(i_) - '0');
                digits = true;
                ++i_;
            }
            if (!digits || n == 0 || at(i_) != ')') {
                r_.valid = false;
                return 0;
            }
            ++i_;
            count += n - 1;
        }
        if (count > kLargestPictureSize) r_.valid = false;
        r_.symbol_runs.push_back({c, int32_t(count)});
        return count;
    }

    void add_digits(int64_t n) {
        (decimal_point_ ? decimals_ : integers_) += n;
    }

    // Adds the run to the total of floating positions, keeps the longest single run as slack, and
    // lets a '>' follow directly.
    void floating_run(int64_t n) {
        floating_ += n;
        if (n > slack_) slack_ = n;
        floating_open_ = true;
    }

    void decimal_point() {
        if (decimal_point_) r_.valid = false;
        decimal_point_ = true;
    }

    void step() {
        char c = at(i_);
        // Both flags live for one step only: a level-2 symbol marks just the next run as floating,
        // and '>' is accepted only straight after a floating run.
        bool floating = floating_next_;
        floating_next_ = false;
        bool was_open = floating_open_;
        floating_open_ = false;
        bool first_run = r_.runs == 0;

        if (c == '"' || c == '\'') return quoted_literal(c);
        if (c == '>') {
            if (!was_open) r_.valid = false;
            ++i_;
            return;
        }
        if (c == 'L' || c == '<') {
            r_.level2_symbol = true;
            ++i_;
            char next = at(i_);
            if (std::string_view("9XAZ*-+GN").find(next) == std::string_view::npos && next != opt_.currency) {
                r_.valid = false;
                return;
            }
            floating_next_ = true;
            return;
        }
        if (c == 'I') {
            r_.run_time_width = true;
            int64_t n = take_run('I');
            ++i_;  // the character after the run is part of the insertion
            insertions_ += n;
            return;
        }
        if (c == 'S') {
            // S must precede every run and insertion. It counts as a run itself, so a second S
            // fails too, and it adds nothing to the printed size.
            if (!first_run || insertions_ > 0) r_.valid = false;
            r_.sign_at_start = true;
            ++i_;
            ++r_.runs;
            return;
        }

        int64_t n = take_run(c);
        if (!r_.valid) return;
        bool numeric_symbol = false;
        if (c == 'X' || c == 'A') {
            alphanumeric_ += n;
            // Past the end at() gives a blank, so in EDI an X or A run that closes the picture
            // floats without a level-2 symbol.
            if (opt_.edi && at(i_) == ' ') floating = true;
        } else if (c == 'G' || c == 'N') {
            alphanumeric_ += n;
            r_.double_byte = true;
        } else if (c == '9') {
            add_digits(n);
            numeric_symbol = true;
            other_symbol_ = true;
        } else if (c == 'Z' || c == '*') {
            add_digits(n);
            // Z, * and the sign and currency symbols set numeric_, but 9 does not: complete()
            // rejects the former beside X, A, G or N, while X99 stays valid.
            numeric_ = numeric_symbol = true;
            other_symbol_ = true;
            edited_ = true;
        } else if (c == opt_.currency || c == '-' || c == '+') {
            // The first such run gives one position to the sign and the rest to digits: ---9 has 2
            // + 1 integer digits and, with the sign, size 4. Later runs count in full.
            add_digits(sign_counted_ ? n : n - 1);
            sign_counted_ = true;
            numeric_ = numeric_symbol = edited_ = true;
            other_symbol_ = true;
        } else if (c == '.') {
            other_symbol_ = true;
            if (opt_.decimal_point_is_comma) {
                insertions_ += n;
                edited_ = true;
            } else {
                insertions_ += 1;
                decimal_point();
                edited_ = true;
            }
            return;  // neither the point nor an insertion counts as a run
        } else if (c == ',') {
            other_symbol_ = true;
            edited_ = true;
            if (opt_.decimal_point_is_comma) {
                insertions_ += 1;
                decimal_point();
            } else {
                insertions_ += n;
            }
            return;
        } else if (c == 'V') {
            other_symbol_ = true;
            // V moves the following digits to the decimals but, unlike a printed point, adds no
            // insertion position.
            decimal_point();
        } else if (c == 'P') {
            other_symbol_ = true;
            // No print position; a scaling position of the value: before
            // any digit (or after V) it is a decimal place, after the
            // digits an integer one.
            if (decimal_point_ || integers_ + decimals_ == 0) leading_scale_ += n;
            else trailing_scale_ += n;
        } else {
            if (c == 'E') r_.floating_point = true;
            // CR and DB arrive here as two separate letters, one position each.
            insertions_ += n;  // B, 0, / and the like
            other_symbol_ = true;
            edited_ = true;
            return;
        }
        ++r_.runs;
        if (numeric_symbol && opt_.edi && opt_.edi_standard_i) floating = true;
        if (floating) floating_run(n);
    }

    void quoted_literal(char quote) {
        r_.run_time_width = true;
        ++i_;
        for (;;) {
            // The limit applies to the position in the whole picture, not to the length of the
            // literal.
            if (i_ >= pic_.size() || i_ >= 32) {
                r_.valid = false;
                return;
            }
            if (at(i_) == quote) {
                // A doubled quote stands for one printed quote, so 'A''B' adds three positions.
                if (at(i_ + 1) != quote) break;
                ++i_;
            }
            ++insertions_;
            ++i_;
        }
        ++i_;
    }

    void complete() {
        if (!r_.valid) return;
        if (alphanumeric_ > 0 && numeric_) r_.valid = false;
        // With $ as currency and the point as decimal point, $ZZ9.99 gives 1 insertion, 3 integer
        // digits, 2 decimals and 1 for the sign: size 7.
        int64_t size = insertions_ + alphanumeric_ + integers_ + decimals_ + (sign_counted_ ? 1 : 0);
        // Insertions alone, or only V and P, leave nothing to hold a value.
        if (alphanumeric_ + integers_ + decimals_ + (sign_counted_ ? 1 : 0) == 0) r_.valid = false;
        if (size > kLargestPictureSize) r_.valid = false;
        if (!r_.valid) return;
        r_.numeric = alphanumeric_ == 0;
        r_.edited = r_.numeric && edited_;
        r_.alphanumeric_only = alphanumeric_ > 0 && !other_symbol_ && !r_.double_byte && insertions_ == 0 &&
                               !r_.sign_at_start && !r_.level2_symbol;
        r_.size = int32_t(size);
        r_.integer_digits = int32_t(integers_);
        r_.decimal_digits = int32_t(decimals_);
        if (leading_scale_ > 0) {
            // PP99 and VPP99: every digit lies right of the scaling places.
            r_.value_integer_digits = 0;
            r_.value_decimal_digits = int32_t(std::min<int64_t>(integers_ + decimals_ + leading_scale_, kLargestPictureSize));
        } else {
            // 99PPP prints 2 positions but its value has 5 integer digits. The size check leaves
            // scaling places out, hence the cap here.
            r_.value_integer_digits = int32_t(std::min<int64_t>(integers_ + trailing_scale_, kLargestPictureSize));
            r_.value_decimal_digits = int32_t(decimals_);
        }
        r_.floating = int32_t(floating_);
        r_.slack = int32_t(slack_);
    }

    std::string_view pic_;
    const PictureOptions& opt_;
    size_t i_ = 0;
    PictureCounts r_;
    int64_t alphanumeric_ = 0, integers_ = 0, decimals_ = 0, insertions_ = 0, floating_ = 0, slack_ = 0;
    int64_t leading_scale_ = 0, trailing_scale_ = 0;
    bool decimal_point_ = false, sign_counted_ = false, numeric_ = false, edited_ = false;
    bool other_symbol_ = false, floating_open_ = false, floating_next_ = false;
};

}  // namespace

// An invalid picture yields fresh counts with size 1, so no partial counts or symbol runs reach
// the caller; only level2_symbol is carried over.
PictureCounts measure_picture(std::string_view picture, const PictureOptions& options) {
    PictureCounts counts = PictureReader(picture, options).run();
    if (!counts.valid) {
        PictureCounts invalid;
        invalid.valid = false;
        invalid.size = 1;
        invalid.level2_symbol = counts.level2_symbol;
        return invalid;
    }
    return counts;
}

}  // namespace ybrw::layout
