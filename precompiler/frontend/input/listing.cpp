// The listing of the source as read, page by page, and the line diagnostics
// of the input pass.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "precompiler/frontend/input/pass.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::input {

void InputPass::print(char line[265]) {
    if (cb->run_options.bytes[runopt::kListingOff] != '0') return;
    int diff = current_line - last_printed;
    line[0] = current_line == 1 ? '1' : diff == 1 ? ' ' : diff == 2 ? '0' : '-';
    int16_t code = 3;
    int32_t status = 0;
    YBPHPRN(&code, &status, line, fr);
    last_printed = current_line;
}

void InputPass::new_page() {
    if (!listing_opened) {
        int16_t code = 0;
        int32_t status = 0;
        std::memset(print_line, ' ', sizeof print_line);
        YBPHPRN(&code, &status, print_line, fr);
        if (status > 4) cb->run_options.bytes[runopt::kListingOff] = '1';
        listing_opened = true;
    }
    std::memset(print_line, ' ', sizeof print_line);
    YBPHSGB(print_line + 1, opt, fr);
    current_line = 1;
    std::memcpy(stamp, print_line + 88, sizeof stamp);
    print(print_line);
    std::memset(print_line, ' ', sizeof print_line);
    if (!title_set) std::memcpy(print_line + 41, title, 40);
    else std::memcpy(print_line + 21, title, 80);
    current_line += 2;
    print(print_line);
    current_line += 1;
}

namespace {

// The title of a TITLE line: after the word TITLE, a quoted literal's
// content or the rest of the text, centred in 80 characters.
void take_title(const ChainRecord& r, char title[80]) {
    int end = r.end_column;
    auto at = [&](int c) { return c == 1 ? ' ' : r.col(c); };
    int c = 1;
    while (c <= end && at(c) == ' ') ++c;
    while (c <= end && at(c) != ' ') ++c;
    while (c <= end && at(c) == ' ') ++c;
    std::string t;
    if (c <= end && (at(c) == '"' || at(c) == '\'')) {
        char q = at(c++);
        while (c <= kTextColumns && r.col(c) != q) t.push_back(r.col(c++));
    } else {
        while (c <= kTextColumns) t.push_back(at(c++));
    }
    if (t.size() > 80) t.resize(80);
    t.resize(80, ' ');
    int lead = 0, trail = 0;
    while (lead < 80 && t[size_t(lead)] == ' ') ++lead;
    while (trail < 80 && t[size_t(79 - trail)] == ' ') ++trail;
    int shift = (trail - lead) / 2;
    if (shift > 0 && lead < 80) t = std::string(size_t(shift), ' ') + t.substr(0, size_t(80 - shift));
    std::memcpy(title, t.data(), 80);
}

}  // namespace

void InputPass::list_line(Node& node) {
    ChainRecord& r = node.rec;
    if (r.exclusion != kExclProcess) {
        ++list_number;
        r.set_line_number(list_number & 0xFFFFFF);
        if (node.file_line) zeltq2rt::note_source_line(list_number & 0xFFFFFF, node.file, node.file_line);
        listed_file = node.file;
        listed_file_line = node.file_line;
    }
    bool print_it = true;
    switch (r.exclusion) {
    case kExclPageComment:
        if (page_length) current_line = page_break_line;
        break;
    case kExclEject:
        if (page_length) current_line = page_break_line;
        print_it = false;
        break;
    case kExclSkip:
        current_line += r.listing_control;
        print_it = false;
        break;
    case kExclTitle:
        take_title(r, title);
        title_set = true;
        if (page_length) current_line = page_break_line;
        print_it = false;
        break;
    case kExclSource: ++source_depth; print_it = false; break;
    case kExclNoSource: --source_depth; print_it = false; break;
    case kExclCblOther: print_it = false; break;
    default: break;
    }
    // The first line of a run without report writer options is left as it is.
    bool rw_off = opt->component_switches.view() == "0000";
    if (!(list_number == 1 && rw_off)) {
        if (cb->run_options.bytes[runopt::kListingOff] == '0' && print_it && !node.suppressed && source_depth >= 0) {
            int last_src = r.end_column ? r.end_column + r.source_column - r.start_column : 0;
            if (!(page_length == 0 && fr->page_check.get() > 0)) {
                int limit = page_length - (last_src <= 116 ? 1 : 0);
                if (current_line > limit || r.exclusion == kExclPageComment) new_page();
            }
            char* pl = print_line;
            std::memset(pl, ' ', sizeof print_line);
            if (r.origin != '0') pl[7] = 'C';
            if (r.origin == '2') pl[8] = '+';
            auto put = [&](int column, char ch) {
                if (column >= 1 && column <= 256) pl[8 + column] = ch;
            };
            int pos = 1;
            if (r.fixed()) {
                put(7, r.text[0]);
                pos = 2;
                if (r.format & kFmtIdArea) {
                    for (int i = 0; i < 8; ++i) put(73 + i, r.text[pos - 1 + i]);
                    pos += 8;
                }
                if (r.format & kFmtSeqArea) {
                    for (int i = 0; i < 6; ++i) put(1 + i, r.text[pos - 1 + i]);
                    pos += 6;
                }
            }
            if (r.end_column && r.end_column >= r.start_column) {
                // The text at its source column, as far as the 256 columns reach.
                int column = r.source_column, from = r.start_column, count = r.end_column - r.start_column + 1;
                if (column < 1) {
                    from += 1 - column;
                    count -= 1 - column;
                    column = 1;
                }
                count = std::min(count, 257 - column);
                if (count > 0) std::memcpy(pl + 8 + column, r.text + from - 1, size_t(count));
            }
            if (r.format & kFmtComment) {
                int c = (r.text[pos - 1] - '0') * 100 + (r.text[pos] - '0') * 10 + (r.text[pos + 1] - '0');
                int after = r.end_column ? r.source_column + r.end_column + 1 - r.start_column : 0;
                if (r.end_column && after >= c) c = after;
                put(c, '*');
                put(c + 1, '>');
                for (int i = pos + 3; i < r.start_column; ++i) put(c + 2 + i - pos - 3, r.col(i));
            }
            if (date_compiled == '0' && r.exclusion == kExclCode && r.end_column &&
                (r.col(r.start_column) == 'D' || r.col(r.start_column) == 'd')) {
                std::string w;
                for (int c = r.start_column; c <= r.end_column && r.col(c) != ' ' && w.size() < 20; ++c)
                    w.push_back(char(std::toupper(static_cast<unsigned char>(r.col(c)))));
                if (w.compare(0, 13, "DATE-COMPILED") == 0) {
                    int n = 2;
                    for (int i = 16; i <= 80; ++i) {
                        bool run = true;
                        for (int k = 0; k < 12 && run; ++k) run = i + k > 264 || pl[i + k] == ' ';
                        if (run) break;
                        ++n;
                    }
                    if (n < 61) std::memcpy(pl + 15 + n, stamp, sizeof stamp);
                    date_compiled = '1';
                } else if (++date_tries >= 10) {
                    date_compiled = '9';
                }
            }
            uint32_t shown = list_number % 1000000;
            for (int i = 6; i >= 1; --i) {
                pl[i] = char('0' + shown % 10);
                shown /= 10;
                if (shown == 0) {
                    for (int k = i - 1; k >= 1; --k) pl[k] = ' ';
                    break;
                }
            }
            ++current_line;
            print(pl);
            current_line += extra_spacing;
        }
        if (member_mark_state == '1' && r.origin != '0' && r.exclusion != kExclCopyFirst) member_mark_state = '2';
        else if (member_mark_state == '2' && r.origin == '0') member_mark_state = '0';
        if (r.exclusion == kExclCopyFirst || r.exclusion == kExclCopyMore || r.exclusion == kExclReplace) {
            // Statement lines become comment lines of the expanded source.
            LineRecord& w = work;
            r.expand(w);
            w.continuation = '0';
            if (opt->expansion == '2' && w.exclusion == kExclCopyFirst && member_mark_state == '0') {
                member_mark_state = '1';
                w.text[0] = 0x17;
            } else if (w.fixed()) {
                w.text[0] = '*';
            } else {
                int n = std::min<int>(w.end_column, 254);
                std::memmove(w.text + 2, w.text, size_t(n));
                w.text[0] = '*';
                w.text[1] = '>';
                w.end_column = uint8_t(std::min(w.end_column + 2, kLastEndColumn));
                w.source_column = uint8_t(w.source_column > 2 ? w.source_column - 2 : 1);
            }
            nodes.put(r, w);
        }
        bool skip_follow = cb->run_options.bytes[3] != '0' &&
                           (r.exclusion >= 128 || r.exclusion == kExclCopyFirst || r.exclusion == kExclCopyMore ||
                            r.exclusion == kExclReplace);
        if (!skip_follow && kept_continuation != '0' && r.end_column == 0) r.exclusion = kExclComment;
    }
    if (r.exclusion == kExclCode) kept_continuation = r.continuation;
}

// An end record is not listed: it takes the number of the last line listed,
// so that the listing shows a diagnostic it carries (a directive rejected at
// the end of a member or of the source) at the last line of that member or
// source, not at a line listed after it. On standard error the diagnostic
// names the last line read from its file (the directive's own line): that
// place is noted for the number while the diagnostic is issued, and the
// last listed line's place is noted again after it.
void InputPass::number_end_record(Node& node) {
    const uint32_t number = list_number & 0xFFFFFF;
    node.rec.set_line_number(number);
    if (node.rec.diagnostic == 0) return;
    const bool moved = number != 0 && node.file_line != 0;
    if (moved) zeltq2rt::note_source_line(number, node.file, node.file_line);
    report_diagnostic(node.rec);
    if (moved) zeltq2rt::note_source_line(number, listed_file, listed_file_line);
}

void InputPass::report_diagnostic(const LineHeader& r) {
    int n = std::abs(int(r.diagnostic));
    const uint32_t line = r.get_line_number() != 0 ? r.get_line_number() : list_number;
    cb->number_field().set(n);
    cb->line_number[0] = uint8_t(line >> 16);
    cb->line_number[1] = uint8_t(line >> 8);
    cb->line_number[2] = uint8_t(line);
    cb->line_number[3] = 0;
    cb->run_state = '3';
    int16_t code = 20;
    YBPHSTM(cb, &code);
}

}  // namespace ybrw::input
