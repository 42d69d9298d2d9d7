// The option parser YBPHOPT: turns the command-line text into the run's three
// file names (input source, intermediate, listing) and its option settings.
//
// The text is read left to right; file names and switch groups may be mixed.
// A switch group is a slash followed by single-character switches, or by a
// two-character keyword, a colon and a value. A semicolon closes the names:
// the ones not given take their defaults without a prompt; otherwise a name
// the text does not give is asked for on the console. Errors are shown on
// the console and leave a status; no error stops the parse, and every name
// slot is always filled.
//
// The lower-case flag and the flags of the switches F and T last for the
// whole run (from one source program to the next); everything else is set
// afresh for each parse.
#include <algorithm>
#include <string>
#include <string_view>

#include "precompiler/frontend/frontend.h"
#include "qvplat/utf8.h"

namespace ybrw::frontend {
namespace {

constexpr int kEndMark = -1;

enum class Scan { Open, Closed, Ended };
enum class Slot { Input, Intermediate, Listing };

constexpr size_t kReplySize = 80;
constexpr size_t kSlotChars = 79;
constexpr size_t kBaseChars = 8;

struct SlotInfo {
    const char* label;
    const char* extension;
    const char* lower_extension;
};
constexpr SlotInfo kSlots[] = {
    {"Input source", "COB", "cob"},
    {"Intermediate", "INM", "inm"},
    {"     Listing", "PLS", "pls"},
};

bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
int upper(int c) { return is_lower(c) ? c - ('a' - 'A') : c; }
bool is_switch_char(int c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_separator(char c) { return c == '\\' || c == ':' || c == '/'; }

class OptionParser {
public:
    void parse(const CommandLineParameter& command_line, OptionBlock& options, FileRunBlock& file_run,
               int32_t& function_status);
    void reset_run() { *this = OptionParser{}; }
    const ParsedNames& names() const { return names_; }

private:
    int read() {
        if (pos_ >= text_.size()) return kEndMark;
        return static_cast<unsigned char>(text_[pos_++]);
    }
    void put_back() { --pos_; }
    void message(std::string text) { console().failure(text); }

    void separator_scan();
    bool switch_group();
    void apply_switch(int c);
    bool apply_keyword(const std::string& keyword);
    void read_name_token();
    std::string complete(const std::string& name, Slot slot, bool typed);
    void prompt(Slot slot, std::string_view shown_default);
    void store(Slot slot, std::string name);
    void read_later_name(Slot slot);

    // Kept for the whole run.
    bool lower_case_ = false;
    bool flag_f_ = false;
    bool flag_t_ = false;

    // Set afresh for each parse.
    std::string text_;
    size_t pos_ = 0;
    Scan scan_ = Scan::Open;
    std::string token_;
    std::string base_;
    int32_t status_ = 0;
    OptionBlock* options_ = nullptr;
    FileRunBlock* file_run_ = nullptr;
    ParsedNames names_;
};

OptionParser parser;

// Blanks, commas and switch groups between names; a semicolon closes the
// names. Stops in front of the next name token or at the end of the text.
void OptionParser::separator_scan() {
    for (;;) {
        int c = read();
        if (c == kEndMark) return;
        if (c == ';') {
            scan_ = Scan::Closed;
            return;
        }
        if (c == ' ' || c == ',') continue;
        if (c == '/') {
            if (!switch_group()) return;
            continue;
        }
        put_back();
        return;
    }
}

// After a slash. Returns true when the separator scan goes on, false when it
// is over.
bool OptionParser::switch_group() {
    for (;;) {
        int c = read();
        if (c == ' ') return true;
        if (c == kEndMark) return false;
        c = upper(c);
        if (is_switch_char(c)) {
            size_t at = pos_;  // the switch character's position, from 1
            if (at + 2 <= text_.size() && text_[at + 1] == ':') {
                std::string keyword{static_cast<char>(c), static_cast<char>(upper(read()))};
                read();  // the colon
                if (apply_keyword(keyword)) return true;
                continue;  // unknown keyword: the value is read as switch characters
            }
            apply_switch(c);
            continue;
        }
        // Any other character ends the group and is judged as in the
        // separator scan.
        if (c == ';') {
            scan_ = Scan::Closed;
            return false;
        }
        if (c == ',') return true;
        if (c == '/') continue;
        put_back();
        return false;
    }
}

void OptionParser::apply_switch(int c) {
    OptionBlock& o = *options_;
    FileRunBlock& f = *file_run_;
    switch (c) {
    case 'A': o.switch_a = '1'; break;
    case 'C': o.switch_c = '0'; break;
    case 'D': f.switch_d = '1'; break;
    case 'F': flag_f_ = true; break;
    case 'G': o.switch_gx = '1'; break;
    case 'I': f.switch_i = '1'; break;
    case 'J': o.expansion = '0'; break;
    case 'K': o.ans68 = '0'; break;
    case 'M': o.monitor_level = '1'; break;
    case 'N': o.listing = '0'; break;
    case 'Q': o.quote_char = '"'; break;
    case 'S': f.switch_s = '1'; break;
    case 'T': flag_t_ = true; break;
    case 'V': o.switch_v = '0'; break;
    case 'W': o.switch_w = '0'; break;
    case 'X':
        o.listing = '0';
        o.switch_gx = '2';
        break;
    case 'Y': o.fg_digit = '2'; break;
    case 'Z': o.autovar = '1'; break;
    default:
        message(std::string("Unknown switch: ") + static_cast<char>(c));
        status_ = opt::kUnknownSwitch;
        break;
    }
}

// Returns false for an unknown keyword.
bool OptionParser::apply_keyword(const std::string& keyword) {
    OptionBlock& o = *options_;
    FileRunBlock& f = *file_run_;
    bool valid = true;
    if (keyword == "LP") {
        // A run of digits; 1 to 999. The page length field holds one byte:
        // a value above 255 is kept as 255, the longest page it can hold.
        int value = 0;
        int count = 0;
        int c;
        while ((c = read()) != kEndMark && c >= '0' && c <= '9') {
            if (value <= 999) value = value * 10 + (c - '0');
            ++count;
        }
        if (c != kEndMark) put_back();
        valid = count > 0 && count < 5 && value >= 1 && value <= 999;
        if (valid) o.page_length = static_cast<unsigned char>(value > 255 ? 255 : value);
    } else if (keyword == "MO") {
        char text[4] = {' ', ' ', ' ', ' '};
        for (int n = 0; n < 4; ++n) {
            int c = read();
            if (c == kEndMark) break;
            c = upper(c);
            if (!is_switch_char(c)) {
                put_back();
                break;
            }
            text[n] = static_cast<char>(c);
        }
        o.mo_text.set(std::string_view(text, 4));
    } else if (keyword == "FG") {
        switch (read()) {
        case '1': o.fg_digit = '1'; break;
        case '2': o.fg_digit = '2'; break;
        case '3': o.fg_digit = '5'; break;
        case '4': o.fg_digit = '6'; break;
        // The level whose flags are the forms tested at level 3 exactly
        // (LIMIT or LINES left out of PAGE, a CODE literal, ...); no other
        // value reaches it.
        case '5': o.fg_digit = '3'; break;
        default: valid = false; break;
        }
    } else if (keyword == "CM") {
        int first = upper(read());
        int second = upper(read());
        std::string pair{static_cast<char>(first), static_cast<char>(second)};
        if (first == kEndMark || second == kEndMark) pair.clear();
        static constexpr struct { const char* pair; char code; } kTargets[] = {
            {"RL", '1'}, {"MF", '2'}, {"MB", '3'}, {"AC", '4'}, {"VA", '5'}};
        valid = false;
        for (const auto& target : kTargets) {
            if (pair == target.pair) {
                f.target_compiler = target.code;
                valid = true;
            }
        }
        if (pair == "RL") {
            int digit = read();
            if (digit == '4' || digit == '5')
                f.cm_digit = static_cast<char>(digit);
            else if (digit != kEndMark)
                put_back();
        }
    } else if (keyword == "CC") {
        int c = read();
        o.cc_marker = c == kEndMark ? '\0' : c == 'S' ? '>' : static_cast<char>(c);
    } else {
        message("Unknown parameter keyword: " + keyword);
        status_ = opt::kUnknownKeyword;
        return false;
    }
    if (!valid) {
        message("Invalid Parameter " + keyword);
        status_ = opt::kInvalidValue;
    }
    return true;
}

void OptionParser::read_name_token() {
    token_.clear();
    if (scan_ == Scan::Open) {
        for (;;) {
            int c = read();
            if (c == kEndMark) {
                scan_ = Scan::Ended;
                break;
            }
            if (c == '/') {
                put_back();
                break;
            }
            if (c == ' ' || c == ',') break;
            if (c == ';') {
                scan_ = Scan::Closed;
                break;
            }
            token_.push_back(static_cast<char>(c));
            if (is_lower(c)) lower_case_ = true;
        }
    }
    separator_scan();
}

// Gives a name its slot's default extension when it has none, and takes the
// base name from the input name. A name keeps the extension it was typed
// with; a dot in a directory part is no extension, and the dots of a leading
// relative path are passed over. A name with a left square bracket gets its
// extension in front of the bracket.
std::string OptionParser::complete(const std::string& name, Slot slot, bool typed) {
    const SlotInfo& info = kSlots[static_cast<int>(slot)];
    const char* extension = lower_case_ ? info.lower_extension : info.extension;

    size_t separator = 0;  // position (from 1) of the last separator
    size_t dot = 0;        // position of the extension dot, 0 = none
    size_t stop = name.size() + 1;
    bool name_seen = false;
    for (size_t i = 1; i <= name.size(); ++i) {
        char c = name[i - 1];
        if (is_separator(c)) {
            separator = i;
            dot = 0;
        } else if (c == '.') {
            if (name_seen && dot == 0) dot = i;
        } else if (c == '[') {
            stop = i;
            break;
        } else {
            name_seen = true;
        }
    }

    std::string result = name;
    if (dot != 0 && typed) {
        if (slot == Slot::Input) {
            std::string after = name.substr(dot, 3);
            for (char& c : after) c = static_cast<char>(upper(static_cast<unsigned char>(c)));
            if (after == "CBL") file_run_->extension_kind = '2';
        }
    } else {
        if (slot == Slot::Input) file_run_->extension_kind = '1';
        result.insert(stop - 1, std::string(".") + extension);
    }

    if (base_.empty()) {
        // Up to eight bytes, ended between characters: the default names
        // made of it are names of files.
        size_t end = separator;
        while (end < result.size() && result[end] != '.' && result[end] != ' ' && result[end] != '[') ++end;
        const std::string_view name_part = std::string_view(result).substr(separator, end - separator);
        base_ = std::string(qvplat::utf8::whole_chars(name_part, kBaseChars));
    }
    return result;
}

void OptionParser::prompt(Slot slot, std::string_view shown_default) {
    while (!shown_default.empty() && shown_default.back() == ' ') shown_default.remove_suffix(1);
    std::string line = kSlots[static_cast<int>(slot)].label;
    line += " filename [";
    line += shown_default;
    line += "] ";
    console().prompt(line);
    std::string reply = console().reply(kReplySize);
    if (size_t nul = reply.find('\0'); nul != std::string::npos) reply.resize(nul);
    text_ = reply;
    pos_ = 0;
    scan_ = Scan::Open;
}

// The name slots hold host paths: the command-line text writes a path with
// backslashes (a slash there opens a switch group), the file system wants
// slashes. A name longer than its slot is refused and the slot left blank:
// cut to 79 characters it would name another file, which the run would then
// read or overwrite.
void OptionParser::store(Slot slot, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string_view slot_text = name;
    if (name.size() > kSlotChars) {
        message("File name longer than 79 characters: " + name);
        status_ = opt::kNameTooLong;
        slot_text = slot_text.substr(0, 0);
    }
    switch (slot) {
    case Slot::Input:
        file_run_->input_name.set(slot_text);
        names_.input = name;
        break;
    case Slot::Intermediate:
        file_run_->intermediate_name.set(slot_text);
        names_.intermediate = name;
        break;
    case Slot::Listing:
        file_run_->listing_name.set(slot_text);
        names_.listing = name;
        break;
    }
}

// The intermediate or the listing name: the default derived from the base
// name, unless the text (or the reply to a prompt) gives one.
void OptionParser::read_later_name(Slot slot) {
    std::string derived = complete(base_, slot, false);
    store(slot, derived);
    read_name_token();
    if (token_.empty()) {
        if (scan_ != Scan::Ended) return;
        prompt(slot, std::string_view(derived).substr(0, kSlotChars));
        read_name_token();
        if (token_.empty()) return;
    }
    store(slot, complete(token_, slot, true));
}

void OptionParser::parse(const CommandLineParameter& command_line, OptionBlock& options, FileRunBlock& file_run,
                         int32_t& function_status) {
    int32_t function = function_status;
    if (function == opt::kDirective) return;

    options_ = &options;
    file_run_ = &file_run;
    status_ = opt::kOk;
    names_ = {};
    if (function < opt::kParseOnly) {
        options.ans68 = '1';
        file_run.pp_flag = '0';
        file_run.input_name.fill(' ');
        file_run.extension_kind = ' ';
        file_run.intermediate_name.fill(' ');
        file_run.listing_name.fill(' ');
    }

    size_t length = std::min<size_t>(command_line.length.get(), sizeof command_line.text);
    text_.assign(command_line.text, length);
    pos_ = 0;
    scan_ = Scan::Open;
    base_.clear();
    file_run.cm_digit = '0';
    separator_scan();

    read_name_token();
    if (token_.empty() && scan_ == Scan::Ended) {
        prompt(Slot::Input, ".COB");
        read_name_token();
    }
    if (token_.empty()) token_ = "TEMP.COB";
    store(Slot::Input, complete(token_, Slot::Input, true));

    read_later_name(Slot::Intermediate);
    read_later_name(Slot::Listing);

    if (pos_ < text_.size()) {
        message("Unexpected additional parameter(s) found");
        status_ = opt::kExtraText;
    }

    if (file_run.target_compiler == '1' && !flag_f_) options.end_check = '1';
    if (flag_t_) options.monitor_level = options.monitor_level == '0' ? '2' : '3';
    file_run.monitor_level = options.monitor_level;
    if (file_run.target_compiler == '3') options.quote_char = '1';
    if (options.quote_char == '0') options.quote_char = '\'';
    else if (options.quote_char == '1') options.quote_char = '"';
    function_status = status_;
}

}  // namespace

void parse_command_line(const CommandLineParameter& command_line, OptionBlock& options, FileRunBlock& file_run,
                        int32_t& function_status) {
    parser.parse(command_line, options, file_run, function_status);
}

const ParsedNames& parsed_names() { return parser.names(); }

void reset_option_parser() { parser.reset_run(); }

}  // namespace ybrw::frontend

extern "C" int YBPHOPT(void* command_line, void* /*unused*/, void* options, void* /*option_area*/, void* file_run,
                       void* function_status) {
    int32_t function = qv::record_at<qv::I32>(function_status).get();
    ybrw::frontend::parse_command_line(qv::record_at<ybrw::CommandLineParameter>(command_line),
                                       qv::record_at<ybrw::OptionBlock>(options),
                                       qv::record_at<ybrw::FileRunBlock>(file_run), function);
    qv::record_at<qv::I32>(function_status).set(function);
    return 0;
}
