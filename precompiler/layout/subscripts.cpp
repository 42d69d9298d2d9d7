// Subscripting of operand texts inside repeated entries: every open
// repetition level gets a subscript. A literal 1 becomes the level's standard
// counter DATA-SUB-n, any other literal a generated counter %USUB<m> started at
// that literal, and a data-name subscript is kept and made to step with the
// occurrences; the counters go into the level's counter list (VARYING form),
// which becomes statements when the level closes.
#include <cctype>

#include "precompiler/layout/layout.h"

namespace ybrw::layout {
namespace {

bool is_operator(const std::string& t) { return t == "+" || t == "-" || t == "/" || t == "*"; }

// A generated counter number item (%UCNO, as the channel stores it with %U
// expanded) is no subscript of a level.
bool is_control_number(const std::string& t) {
    return t.size() >= 3 && t.compare(t.size() - 3, 3, "CNO") == 0 && (t.rfind("%U", 0) == 0 || t.find("--") != std::string::npos);
}

// The token as a 16-bit integer; false when it is none.
bool parse_integer(const std::string& t, int16_t& value) {
    if (t.empty() || (t[0] == '-' && t.size() == 1)) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    int32_t v = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        v = (v * 10 + (t[i] - '0')) & 0xFFFF;
    }
    value = static_cast<int16_t>(t[0] == '-' ? -v : v);
    return true;
}

}  // namespace

void Phase::subscript_operands(EntryRecord& e) {
    // Reading the operand texts moves the channel's line: 205 and 214 are
    // reported at the entry's own.
    subscript_line_ = e.entry_line;
    const char kind = e.content_kind;
    if (kind == '8') {
        subscript_alternatives(e);
        return;
    }
    if (kind == '1' || kind == '2' || kind == '4' || kind == '5') return;
    if ((kind == '6' || kind == '7') && e.content.get() != 0) e.content.set(subscripted_operand(e.content.get()));
    subscript_function_operands(e);
}

// A multiple choice: each alternative's own operand, and once the SUM
// operands of the entry when an alternative sums. (A list is dealt to the
// places of the entry, each place's element subscripted there.)
void Phase::subscript_alternatives(EntryRecord& e) {
    bool sums = false;
    for (int16_t n = int16_t(e.condition.get()); n > 0 && n <= presence.count(); ++n) {
        const PresenceRecord alternative = presence.read(n);
        const char kind = alternative.source_kind;
        if ((kind == '6' || kind == '7') && alternative.source.get() != 0) {
            const int32_t rewritten = subscripted_operand(alternative.source.get());
            presence.read(n).source.set(rewritten);
            presence.write_back();
        }
        sums = sums || kind == '3';
        if (alternative.last != '0') break;
    }
    if (sums) subscript_function_operands(e);
}

void Phase::subscript_function_operands(const EntryRecord& e) {
    for (int16_t i = int16_t(e.functions_before.get() + 1); i <= e.functions_before.get() + e.function_count.get(); ++i) {
        if (i <= 0 || i > functions.count()) break;
        int32_t operand = functions.read(i).operand_position.get();
        int32_t rewritten = subscripted_operand(operand);
        functions.read(i).operand_position.set(rewritten);
        functions.write_back();
    }
}

int32_t Phase::subscripted_operand(int32_t operand) {
    I32& work = tcb.sum_operand_text;
    work.set(ch.begin_capture(work.get()));
    ch.set_handle_field(operand);
    ch.copy_through('?');
    ch.end_capture();
    const int32_t result = ch.new_item();
    ch.begin_read(work.get());
    bool operand_seen = false;
    for (int guard = 0; guard < 4096; ++guard) {
        std::string t = ch.copy_token();
        if (t.empty() || t == "?") break;
        if (is_operator(t)) {
            operand_seen = false;
        } else if (t == "(") {
            if (operand_seen) subscript_list();
        } else {
            operand_seen = true;
        }
    }
    ch.end_read();
    ch.release(work.get());
    return result;
}

// The subscripts after "(": counted first, then each copied or replaced.
void Phase::subscript_list() {
    const int32_t list_start = ch.handle_field();
    int c = 0;
    for (int guard = 0; guard < 256; ++guard) {
        std::string t = ch.fetch();
        if (t.empty() || t == ")" || t == "?") break;
        // A colon makes the parentheses a reference modification: its
        // offset and length are not subscripts and stay as written.
        if (t.find(':') != std::string::npos) {
            ch.set_handle_field(list_start);
            return;
        }
        if (t == "IN" || t == "OF" || t == "+" || t == "-") {
            ch.fetch();
            continue;
        }
        if (!is_control_number(t)) ++c;
    }
    ch.set_handle_field(list_start);
    if (c == 0) return;
    ch.set_line_from_record(subscript_line_.bytes);
    if (!subscript_noted_) {
        subscript_noted_ = true;
        ch.diagnostic(205);
    }
    const int d = gw.repetition_depth;
    if (c < d) ch.diagnostic(214);
    // A generated name is written as a template, which the channel joins to
    // what precedes it: after the first subscript it needs its own blank.
    bool first = true;
    auto generated = [&](const std::string& prefix, int number) {
        ch.emit(first ? prefix : " " + prefix);
        ch.emit_number(number);
    };
    for (int i = 0; i < c; ++i, first = false) {
        std::string t = ch.look();
        if (is_control_number(t)) {
            ch.copy_token();
            --i;
            continue;
        }
        const int k = d - c + 1 + i;
        GroupWork::Level* level = k > 0 ? &gw.repetitions[size_t(k - 1)] : nullptr;
        if (level == nullptr || level->counter_name != 0 || level->varying_list != 0 || t.rfind("DATA-SUB-", 0) == 0) {
            ch.copy_token();
        } else if (int16_t n; parse_integer(t, n)) {
            ch.fetch();
            if (n == 1) {
                generated("DATA-SUB-", k);
            } else {
                int16_t& m = level->literal_counters[n];
                if (m == 0) {
                    m = ++gw.usub_number;
                    level->counter_list = ch.begin_capture(level->counter_list);
                    ch.emit("%USUB");
                    ch.emit_number(m);
                    ch.emit(" 1 ");
                    ch.emit_number(n);
                    ch.emit("? 1 1?");
                    ch.end_capture();
                }
                generated("%USUB", m);
            }
        } else {
            ch.copy_token();
            if (level->identifier_counters.insert(t).second) {
                level->counter_list = ch.begin_capture(level->counter_list);
                ch.append_word(t);
                ch.emit(" ! !?1 1?");
                ch.end_capture();
                level->identifier_counter_made = true;
            }
        }
        std::string next = ch.look();
        if (next == "IN" || next == "OF" || next == "+" || next == "-") {
            ch.copy_token();
            ch.copy_token();
        }
    }
}

}  // namespace ybrw::layout
