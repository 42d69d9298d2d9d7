// The data description of a report field placed on a print line (picture,
// SIGN, JUSTIFIED, BLANK WHEN ZERO, VALUE), and the side records built while
// an entry is read for the first time: the edit table `%U<i>PBK` of an edited
// field for the run-time editing, and the group indicate item `%U<i>GII`.
#include <cctype>
#include <vector>

#include "precompiler/codegen/dp/report_data.h"

namespace ybrw::data {

namespace {

constexpr size_t kPictureLimit = 32;

// The elements of a run of `n` positions of one symbol.
void run_elements(std::vector<int>& out, int n, bool marked, bool alphanumeric) {
    for (; n > 20; n -= 20) out.push_back(63);
    out.push_back(n + (marked ? (alphanumeric ? 20 : 40) : 0));
}

}  // namespace

void DataPhase::sign_clause(char sign_kind) {
    more(sign_kind == '2' || sign_kind == '4' ? " SIGN TRAILING" : " SIGN LEADING");
    if (sign_kind > '2') more(" SEPARATE CHARACTER");
}

// The report's EDI standard letter; blank for a report without FORMAT (the
// cleared flag "0" included).
char DataPhase::edi_letter() const {
    char c = report_.format_letter;
    return c == '0' || c == '\0' ? ' ' : c;
}

bool DataPhase::double_byte(const EntryRecord& e) { return e.display1 != '0'; }

// A field with a picture of its own keeps it (an edited picture declared as
// 9(n) would print the value unedited). A double-byte field of n characters
// is declared X(2n), with or without a picture of its own: the G and N
// pictures and DISPLAY-1 are not taken by the target compiler, and its 2n
// bytes lie between the shift bytes at the offsets the layout gave them.
// The date format of FORMAT DATE concerns only the compilers that window
// dates and is left out for the same reason.
// Whether a picture holds symbols of the report writer's own (the variable
// runs of < and L with their closing >, I insertions, quoted literals), which
// the target compiler does not take: such a field is filled at run time from
// its edit table and is declared by its size alone.
bool DataPhase::report_writer_symbols(const std::string& picture) {
    return picture.find_first_of("<>LlIi\"'") != std::string::npos;
}

bool DataPhase::field_description(const EntryRecord& e) {
    more("%P");
    bool short_item = false;
    int16_t size = e.longest_literal.get();
    bool edited = e.run_time_width != '0';
    if (double_byte(e)) {
        more(" X(");
        number(2 * size);
        more(")");
    } else if (e.picture.get() > 1 && !(edited && report_writer_symbols(ch_.fetch_at(e.picture.get(), true)))) {
        more(" ");
        ch_.set_handle_field(e.picture.get());
        ch_.set_token_mark('1');
        ch_.copy_token();
        ch_.set_token_mark('0');
        if (e.sign != '0') sign_clause(e.sign);
        // Two sign characters print in two columns; the item holds one
        // separate sign, which they stand for.
        short_item = e.sign == '5';
    } else {
        more(e.value_form == '0' || edited ? " X(" : " 9(");
        number(size);
        more(")");
    }
    if (double_byte(e)) line_.column += size;
    if (e.justified != '0') more(" JUSTIFIED RIGHT");
    if (e.value_form == '2') more(" BLANK WHEN ZERO");
    if (line_.layer != 0 || line_.over_buffer) return short_item;
    if (edited) {
        more(" VALUE SPACES");
    } else if (e.content_kind == '1' && lines_.rec().occurrence_column != '0') {
        if (double_byte(e)) {
            ch_.set_line_kind(zeltq2rt::line_kind::kAreaB);
            if (double_byte_literal(e.content.get())) return short_item;
        }
        more(" VALUE ");
        ch_.set_handle_field(e.content.get());
        ch_.copy_up_to('?');
    }
    return short_item;
}

// The value of a double-byte field given as a national or double-byte
// literal is written as the alphanumeric literal of the same bytes.
bool DataPhase::double_byte_literal(int32_t handle) {
    std::string literal = ch_.fetch_at(handle);
    if (ch_.token_length() > static_cast<int16_t>(literal.size())) return false;
    std::string bytes = double_byte_literal_bytes(literal);
    if (bytes.empty()) return false;
    more(" VALUE " + bytes);
    return true;
}

void DataPhase::group_indicate_item() {
    resume(tcb_.group_indicate_text);
    area_b("   05  %U%IGII   %P S9(9) %C SYNC VALUE 0.");
    end_capture();
    group_indicate_length_ = static_cast<int16_t>(group_indicate_length_ + 4);
}

// The picture of an edited field as a row of elements: runs of one symbol
// (marked runs for the EDI forms), the decimal point and the grouping
// separator, insertion and sign characters.
std::vector<int> DataPhase::picture_elements(const EntryRecord& e) {
    std::vector<int> out;
    if (e.picture.get() <= 1) {
        run_elements(out, e.longest_literal.get(), true, true);
        return out;
    }
    std::string picture = ch_.fetch_at(e.picture.get(), true);
    if (ch_.token_length() > static_cast<int16_t>(kPictureLimit)) ch_.diagnostic(995);
    if (e.sign == '3') out.push_back(1);
    if (e.sign == '5') {
        out.push_back(512 + static_cast<unsigned char>(e.leading_sign));
        out.push_back(512 + static_cast<unsigned char>(e.trailing_sign));
    }
    const char point = opt_.decimal_comma != '0' ? ',' : '.';
    const char separator = point == '.' ? ',' : '.';
    const char letter = edi_letter();
    auto at = [&](size_t i) { return i < picture.size() ? char(std::toupper(static_cast<unsigned char>(picture[i]))) : ' '; };
    bool past_point = false, mark_next = false;
    int held_nines = 0;
    for (size_t i = 0; i < kPictureLimit && at(i) != ' ';) {
        char c = at(i);
        if (c == 'P' || c == 'S') {
            ++i;
        } else if (c == 'V') {
            out.push_back(0);
            past_point = true;
            ++i;
        } else if (c == 'L' || c == '<') {
            mark_next = true;
            ++i;
        } else if (c == 'I') {
            if (i + 1 < picture.size()) out.push_back(256 + static_cast<unsigned char>(picture[i + 1]));
            i += 2;
        } else if (c == '\'' || c == '"') {
            for (++i; i < picture.size(); ++i) {
                if (picture[i] == c) {
                    if (i + 1 < picture.size() && picture[i + 1] == c) {
                        out.push_back(256 + static_cast<unsigned char>(c));
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.push_back(256 + static_cast<unsigned char>(picture[i]));
            }
        } else {
            size_t start = i;
            int n = 0;
            while (i < kPictureLimit && at(i) == c) {
                ++n;
                ++i;
                if (at(i) == '(') {
                    int repeat = 0;
                    for (++i; i < picture.size() && std::isdigit(static_cast<unsigned char>(picture[i])); ++i)
                        repeat = std::min(repeat * 10 + (picture[i] - '0'), 9999);
                    if (at(i) == ')') ++i;
                    n += std::max(repeat, 1) - 1;
                }
            }
            if (c == '9' && (at(i) == 'L' || at(i) == '<')) {
                held_nines += n;
                continue;
            }
            if (at(i) == '>') ++i;
            bool ends = i >= kPictureLimit || at(i) == ' ';
            bool alphanumeric = c == 'A' || c == 'X';
            bool marked = mark_next || (letter != ' ' && ends && alphanumeric) ||
                          (letter == 'I' && (start == 0 || (ends && past_point)));
            mark_next = false;
            if (c == point || c == separator) {
                for (int k = 0; k < n; ++k) out.push_back(c == point ? 61 : 62);
            } else {
                run_elements(out, n, marked, alphanumeric);
            }
            if (held_nines != 0) {
                run_elements(out, held_nines, false, false);
                held_nines = 0;
            }
        }
    }
    if (held_nines != 0) run_elements(out, held_nines, false, false);
    if (e.sign == '4') out.push_back(1);
    return out;
}

void DataPhase::edit_table(const EntryRecord& e, int16_t entry_number) {
    std::vector<int> elements = picture_elements(e);
    int kind = e.fixed != '0' ? 9 : 8;
    char column_kind = e.column_kind;
    if (column_kind == '6' && e.next_entry.get() != 0 && e.next_entry.get() <= entries_.count()) {
        int16_t kept = entries_.current();
        column_kind = entries_.read(e.next_entry.get()).column_kind;
        entries_.read(kept);
    }
    if (column_kind == '8') kind += 2;
    else if (column_kind == '7') kind += 4;
    kept().edit_tables = ch_.begin_capture(kept().edit_tables);
    area_b("02  %U");
    number(entry_number);
    more("PBK.");
    ch_.set_line_from_record(e.entry_line.bytes);
    ch_.call(ybstm::kBeginLine);
    area_b(" 03  FILLER%P S9(9) %C SYNC VALUE ");
    number(kind * 65536 + static_cast<int32_t>(elements.size()));
    more(".");
    for (int element : elements) {
        if (element < 256) {
            area_b(" 03  FILLER%P S9(4) %C SYNC VALUE ");
            number(element);
            more(".");
            continue;
        }
        area_b(" 03  FILLER%P X");
        literal_value(std::string(1, static_cast<char>(element & 0xFF)));
        more(".");
        area_b(element >= 512 ? " 03  FILLER%P X VALUE X%Q02%Q." : " 03  FILLER%P X VALUE X%Q01%Q.");
    }
    if (elements.size() % 2 != 0) area_b("02  FILLER%P X(2).");
    end_capture();
}

}  // namespace ybrw::data
