// The item writer of the report data phase: level numbers at their columns,
// named binary control items, binary pictures and fillers. Every other step
// of the phase writes its items through these few operations, which keep the
// running length of the area in hand.
#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

// Level 01 starts in area A, 02 four positions later (area B), each further
// level one position further; the position stops short of the end of the
// 32-character field. A level above 49 is no COBOL level: diagnostic 994,
// and 49 is written so that the description stays readable.
void DataPhase::write_level(int relative) {
    int level = level_base_ + relative;
    if (level > kHighestLevel) {
        ch_.diagnostic_number(994, level);
        level = kHighestLevel;
    }
    std::string field(32, ' ');
    size_t at = level == 1 ? 0 : static_cast<size_t>(std::min(level, 28) + 2);
    field[at] = char('0' + level / 10);
    field[at + 1] = char('0' + level % 10);
    ch_.set_text(field);
    ch_.set_line_kind(zeltq2rt::line_kind::kAreaA);
    ch_.call(ybstm::kAppendWord);
    more("  ");
}

void DataPhase::control_item(int relative, const std::string& name, int size, int32_t value) {
    write_level(relative);
    more(name);
    if (size == 0) more(".");
    else binary_picture(size, value);
}

void DataPhase::binary_picture(int size, int32_t value) {
    more("%P ");
    if (size == 1) {
        more("X");
        if (!value_switch_off_) more(" VALUE %Q" + std::to_string(value % 10) + "%Q");
    } else {
        int digit_count = 2 * size + (size == 4 ? 1 : 0);
        more("S9(" + std::to_string(digit_count) + ") %C SYNC");
        if (!value_switch_off_) {
            more(" VALUE ");
            number(value);
        }
    }
    more(".");
    running_length_ += size;
}

void DataPhase::low_values_filler(int relative, int size) {
    write_level(relative);
    more("FILLER%P X(");
    number(size);
    more(std::string(") VALUE ") + zero_bytes(state_) + ".");
    running_length_ += size;
}

void DataPhase::filler(int relative, int size) {
    if (size <= 0) {
        ch_.diagnostic_number(986, -size);
        return;
    }
    write_level(relative);
    more("FILLER%P X(");
    number(size);
    more(")");
    if (!value_switch_off_) more(" VALUE SPACES");
    more(".");
    running_length_ += size;
}

// The head of a report's or a file's data: "01  <name> GLOBAL." in area A
// for a GLOBAL one (a record of its own), else "02  <name>." under %UWSDA.
void DataPhase::record_header(const std::string& name, bool global) {
    if (global) {
        area_a("01  ");
        ch_.append_joined(name);
        more(" GLOBAL.");
    } else {
        area_b("02  ");
        ch_.append_joined(name);
        more(".");
    }
}

// A one-character or short literal VALUE of the file and report blocks: an
// all-blank value "%Q %Q", a binary zero first character no VALUE at all.
// The literal delimiter itself is written doubled inside the literal: the
// figurative QUOTE is the quotation mark to cobc whatever the delimiter, so
// under APOST it would put a quotation mark where the apostrophe belongs.
void DataPhase::literal_value(const std::string& value) {
    if (!value.empty() && value[0] == '\0') return;
    more(" VALUE ");
    if (value.find_first_not_of(' ') == std::string::npos) {
        more("%Q %Q");
        return;
    }
    more("%Q");
    size_t from = 0;
    for (size_t at; (at = value.find(ch_.literal_delimiter(), from)) != std::string::npos; from = at + 1) {
        if (at > from) ch_.append_joined(value.substr(from, at - from));
        more("%Q%Q");
    }
    if (from < value.size()) ch_.append_joined(value.substr(from));
    more("%Q");
}

}  // namespace ybrw::data
