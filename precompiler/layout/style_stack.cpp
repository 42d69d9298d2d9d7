// The style stack of the STYLE service: a begin request pushes a level with
// the named styles and returns the printer codes that switch to them, the
// matching end pops it and returns the codes that switch back. The codes are
// those of the STYLE statements chosen to cover the names, joined into one
// literal (cut into pieces at the output limit); TEST gives visible codes and
// deferred styles an escape form a run-time routine resolves. In the raw
// mode (code delimiter "0") that routine hands in an escape form and gets the
// codes back as bytes.
#include <cctype>
#include <cstdlib>
#include <string>

#include "precompiler/layout/style_service.h"

namespace ybrw::style {
namespace {

constexpr char kEsc = '\x1b';
constexpr size_t kAlphanumericContent = 156;   // 158 with the delimiters
constexpr size_t kHexContent = 152;            // 156 with X and the delimiters, even

constexpr size_t kRawBytes = 160;

char delimiter_of(const StyleRequest& r) { return r.code_delimiter == '0' ? '"' : r.code_delimiter; }
bool raw(const StyleRequest& r) { return r.code_delimiter == '0'; }

void clear_output(StyleRequest& r) {
    r.code_length.set(0);
    r.code_byte_count.set(0);
    r.code_text.fill(' ');
}

// Returns `text` (delimiters included) as the code text.
void set_literal(StyleRequest& r, const std::string& text, int bytes) {
    r.code_text.set(text);
    r.code_length.set(int16_t(text.size()));
    r.code_byte_count.set(int16_t(bytes));
}

// Returns the next piece of the pending literal; keeps the rest.
void emit_pending(StyleRequest& r) {
    ServiceState& s = state();
    const size_t limit = s.pending_hex ? kHexContent : kAlphanumericContent;
    const std::string piece = s.pending.substr(0, limit);
    s.pending.erase(0, piece.size());
    const char d = delimiter_of(r);
    std::string text = (s.pending_hex ? "X" : "") + std::string(1, d) + piece + d;
    set_literal(r, text, s.pending_hex ? int(piece.size() / 2) : int(piece.size()));
    if (!s.pending.empty()) r.more_output = '1';
}

// Joins the pieces of the chosen statements' chains into one literal body.
class LiteralBuilder {
public:
    void add(bool hex, const std::string& body) {
        if (!started_) {
            started_ = true;
            hex_ = hex;
            content_ = body;
            return;
        }
        if (hex == hex_) {
            content_ += body;
        } else if (hex) {
            if (content_.size() >= 100) return printer_file_error("code too long for hex");
            content_ = to_hex(content_) + body;
            hex_ = true;
        } else {
            std::string cut = body;
            if (cut.size() > 14) {
                cut.resize(14);
                printer_file_error("code too long for hex");
            }
            content_ += to_hex(cut);
        }
    }
    bool empty() const { return !started_; }
    void emit(StyleRequest& r) const {
        if (raw(r)) return emit_bytes(r);
        ServiceState& s = state();
        s.pending = content_;
        s.pending_hex = hex_;
        emit_pending(r);
    }

private:
    // The raw mode: the codes as bytes, each pair of hexadecimal digits one
    // byte (the compilation lets only such digits into an X literal), at
    // most 160.
    void emit_bytes(StyleRequest& r) const {
        std::string bytes;
        if (hex_) {
            for (size_t i = 0; i + 1 < content_.size(); i += 2)
                bytes += char(hex_digit(content_[i]) * 16 + hex_digit(content_[i + 1]));
        } else {
            bytes = content_;
        }
        if (bytes.size() > kRawBytes) bytes.resize(kRawBytes);
        r.code_text.set(bytes);
        r.code_length.set(int16_t(bytes.size()));
        r.code_byte_count.set(int16_t(bytes.size()));
    }
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    }
    static std::string to_hex(const std::string& text) {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    bool started_ = false;
    bool hex_ = false;
    std::string content_;
};

// Remembers the escape form flag of the escape forms returned.
void note_escape(char flag) {
    ServiceState& s = state();
    if (s.escape_used == '0' || flag == '1') s.escape_used = flag;
}

void escape_literal(StyleRequest& r, const std::string& content, char flag) {
    const char d = delimiter_of(r);
    std::string text = d + content;
    if (text.size() > 159) text.resize(159);
    text += d;
    set_literal(r, text, int(text.size()) - 2);
    r.escape_form = flag;
    note_escape(flag);
}

// The names of a begin escape form (ESC:UN+ESC:BOLD:>): each after ESC and
// ":", up to ":", "+" or ">"; NO, UN, HI and AL stand for the built-in names.
std::vector<std::string> escape_names(const std::string& text) {
    static const char* const built_in[] = {"NORMAL", "UNDERLINE", "HIGHLIGHT", "ALT-FONT"};
    std::vector<std::string> names;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == kEsc || text[at] == ':')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ':' && text[at] != '+' && text[at] != '>') ++at;
        std::string name = text.substr(start, std::min<size_t>(at - start, 31));
        for (const char* b : built_in)
            if (name.size() == 2 && name == std::string(b, 2)) name = b;
        if (!name.empty()) names.push_back(name);
        if (at < text.size() && text[at] == ':') ++at;
        if (at >= text.size() || text[at] == '>') break;
        ++at;
    }
    return names;
}

std::vector<std::string> names_of(const StyleRequest& r) {
    std::vector<std::string> names;
    const size_t length = std::min<size_t>(size_t(std::max<int16_t>(r.text_length.get(), 0)), 100);
    std::string text(r.statement.view().substr(0, length));
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (raw(r)) return escape_names(text);
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        names.push_back(text.substr(start, std::min<size_t>(end - start, 31)));
        at = end;
    }
    return names;
}

// The begin escape form of the request's names: ESC:UN+ESC:BOLD:>.
void begin_escape(StyleRequest& r, char flag) {
    std::string content;
    const std::vector<std::string> names = r.name_count.get() == 0 ? std::vector<std::string>{} : names_of(r);
    for (const std::string& name : names) {
        if (!content.empty()) content += '+';
        content += std::string(1, kEsc) + ":";
        if (name == "NORMAL" || name == "UNDERLINE" || name == "HIGHLIGHT" || name == "ALT-FONT")
            content += name.substr(0, 2);
        else
            content += name + ":";
    }
    if (names.empty()) content = std::string(1, kEsc) + ":";
    escape_literal(r, content + ">", flag);
}

struct Chosen {
    size_t statement;
    Pair name;
};

// The requested list and the statements chosen for it.
struct Selection {
    std::vector<Pair> names;
    int requested = 0;
    std::vector<Chosen> chosen;
};

bool declared(const Pair& p) { return p.cls <= state().c.declared_classes; }

// Chooses the STYLE statements that cover the names; false when they run out
// first.
bool choose(Selection& sel, StyleRequest& r) {
    ServiceState& s = state();
    const Compiled& c = s.c;
    std::array<int, kClasses + 1> wanted{};
    std::array<size_t, kClasses + 1> position{};
    std::vector<bool> covered(sel.names.size(), false);
    for (size_t i = 0; i < sel.names.size(); ++i) {
        wanted[size_t(sel.names[i].cls)] = sel.names[i].member;
        position[size_t(sel.names[i].cls)] = i;
    }
    size_t uncovered = sel.names.size();
    size_t at = 0;
    for (size_t statement = 0; statement < c.statement_start.size() && uncovered > 0; ++statement) {
        bool usable = true, marked = false;
        std::vector<size_t> covers;
        std::vector<Pair> matched, carried;
        for (; c.combination[at].cls != 0; ++at) {
            const Pair p = c.combination[at];
            const size_t k = size_t(p.cls);
            if (wanted[k] == p.member) {
                matched.push_back(p);
                if (!covered[position[k]]) covers.push_back(position[k]);
            } else if (wanted[k] != 0) {
                usable = false;
            } else if (s.current[k] == p.member || s.current[k] == -p.member) {
                carried.push_back(p);
                marked = marked || s.current[k] < 0;
            } else {
                usable = false;
            }
        }
        ++at;
        if (!usable || covers.empty()) continue;
        for (size_t i : covers) covered[i] = true;
        uncovered -= covers.size();
        for (const Pair& p : carried) {
            if (sel.names.size() >= size_t(kListNames)) break;
            wanted[size_t(p.cls)] = p.member;
            position[size_t(p.cls)] = sel.names.size();
            sel.names.push_back(p);
            covered.push_back(true);
        }
        if (marked) r.diagnostic.set(338);
        Pair name{};
        for (const Pair& p : matched)
            if (declared(p)) { name = p; break; }
        if (name.cls == 0 && !matched.empty()) name = matched.front();
        if (name.cls == 0)
            for (const Pair& p : carried)
                if (declared(p)) { name = p; break; }
        sel.chosen.push_back({statement, name});
    }
    return uncovered == 0;
}

// Reads the code of one statement from the code store: the chains after
// BEGINS and ENDS. A special statement ends the emission: its kind ("1"
// PRINT, "2" REPEAT, "3" PRIVATE) is returned, else "0"; a PRINT count (a
// word beginning with a digit) goes into `count`.
char emit_statement(const Chosen& ch, bool begin, LiteralBuilder& out, int& count) {
    const std::string& store = state().c.code_store;
    const int32_t start = state().c.statement_start[ch.statement];
    if (start <= 0) return '0';
    const bool outside = ch.name.cls != 0 && !declared(ch.name);
    bool take = false;
    size_t at = size_t(start - 1);
    while (at < store.size()) {
        while (at < store.size() && store[at] == ' ') ++at;
        if (at >= store.size() || store[at] == '?') break;
        const bool hex = store[at] == 'X' && at + 1 < store.size() && (store[at + 1] == '"' || store[at + 1] == '\'');
        const char first = hex ? store[at + 1] : store[at];
        if (hex || first == '"' || first == '\'') {
            // A chain: pieces joined by "-".
            for (;;) {
                const bool piece_hex = store[at] == 'X';
                if (piece_hex) ++at;
                const char d = store[at];
                const size_t close = store.find(d, at + 1);
                if (take) out.add(piece_hex, store.substr(at + 1, close - at - 1));
                at = close + 1;
                if (at >= store.size() || store[at] != '-') break;
                ++at;
            }
            continue;
        }
        size_t end = store.find(' ', at);
        if (end == std::string::npos) end = store.size();
        const std::string word = store.substr(at, end - at);
        at = end;
        if (word == "PRIVATE" || word == "REPEAT") return word == "PRIVATE" ? '3' : '2';
        if (word == "PRINT") {
            while (at < store.size() && store[at] == ' ') ++at;
            if (at < store.size() && std::isdigit(static_cast<unsigned char>(store[at]))) count = store[at] - '0';
            return '1';
        }
        if (word == "BEGINS") take = !(outside && !begin);
        else if (word == "ENDS") take = !(outside && begin);
    }
    return '0';
}

// Emits the codes of the chosen statements, in order for a begin, in
// reverse for an end.
// In the raw mode a special statement only gives its kind (and a PRINT
// count as the code length); beside codes it is diagnostic 376.
void emit_codes(const Selection& sel, bool begin, StyleRequest& r) {
    LiteralBuilder out;
    int count = 1;
    for (size_t i = 0; i < sel.chosen.size(); ++i) {
        const Chosen& ch = sel.chosen[begin ? i : sel.chosen.size() - 1 - i];
        const char special = emit_statement(ch, begin, out, count);
        if (special == '0') continue;
        if (!raw(r)) return begin_escape(r, r.escape_form == '0' ? '2' : '1');
        r.special_kind = special;
        break;
    }
    if (r.special_kind != '0') {
        if (!out.empty()) r.diagnostic.set(376);
        if (r.special_kind == '1') r.code_length.set(int16_t(count));
        return;
    }
    if (!out.empty()) out.emit(r);
}

// Reads the requested names of a begin into the selection.
bool read_requested(StyleRequest& r, Selection& sel) {
    ServiceState& s = state();
    bool normal = false;
    bool full_shown = false;
    for (const std::string& name : names_of(r)) {
        if (name == "NORMAL") {
            normal = true;
            continue;
        }
        const Pair p = s.compiled ? find_name(s.c, name) : Pair{};
        if (p.cls == 0) {
            r.diagnostic.set(332);
            r.diagnostic_name.set(name);
            continue;
        }
        if (s.current[size_t(p.cls)] == p.member && p.member != s.initial[size_t(p.cls)]) {
            r.diagnostic.set(331);
            r.diagnostic_name.set(name);
        }
        bool twice = false;
        for (const Pair& q : sel.names) twice = twice || q.cls == p.cls;
        if (twice) {
            r.diagnostic.set(334);
            continue;
        }
        if (sel.names.size() >= size_t(kListNames)) {
            if (!full_shown) printer_file_error("too many given style names");
            full_shown = true;
            continue;
        }
        sel.names.push_back(p);
    }
    sel.requested = int(sel.names.size());
    return normal;
}

// A visible test code: a literal, or in the raw mode the bytes themselves,
// which the run-time style routine puts in the printed line.
void test_literal(StyleRequest& r, const std::string& code) {
    if (raw(r)) return set_literal(r, code, int(code.size()));
    const char d = delimiter_of(r);
    set_literal(r, d + code + d, int(code.size()));
}

void test_begin(StyleRequest& r) {
    ServiceState& s = state();
    const std::vector<std::string> names = names_of(r);
    const std::string first = names.empty() ? std::string() : names.front();
    if (s.level <= kLevels) s.levels[size_t(s.level)] = Level{};
    if (first.empty() || first == "NORMAL") return;
    const size_t dash = first.find('-');
    test_literal(r, "#" + first.substr(0, std::min<size_t>(dash, 4)));
    if (dash != std::string::npos && s.level <= kLevels)
        s.levels[size_t(s.level)].test_end = "#" + first.substr(dash + 1, 4);
}

}  // namespace

void reset_style_stack() {
    ServiceState& s = state();
    s.current.fill(0);
    s.initial.fill(0);
    for (int k = 1; k <= s.c.declared_classes; ++k) s.current[size_t(k)] = s.initial[size_t(k)] = 1;
    s.level = 1;
    s.levels.fill(Level{});
    s.pending.clear();
}

void continue_literal(StyleRequest& r) {
    r.code_text.fill(' ');
    emit_pending(r);
}

void printer_escape(StyleRequest& r, const std::string& name) {
    escape_literal(r, std::string(1, kEsc) + ":" + name + "::", '1');
}

void begin_style(StyleRequest& r) {
    ServiceState& s = state();
    if (s.level == kLevels) printer_file_error("style stack full");
    r.special_kind = '0';
    ++s.level;
    clear_output(r);
    if (s.test_styles) return test_begin(r);
    Selection sel;
    if (r.deferred != '0' && !s.no_styles) {
        begin_escape(r, '1');
    } else {
        const bool normal = read_requested(r, sel);
        if (s.no_styles) return;
        if (sel.names.empty() && !normal && (s.level == 2 || s.level == 3)) {
            sel.names = s.level == 2 ? s.c.implicit_file : s.c.implicit_report;
            sel.requested = int(sel.names.size());
        }
        if (!sel.names.empty()) {
            if (!choose(sel, r) && r.transient != '0') r.diagnostic.set(333);
            if (!sel.chosen.empty()) emit_codes(sel, true, r);
        }
    }
    if (s.level <= kLevels) {
        Level& l = s.levels[size_t(s.level)];
        l = Level{};
        l.name_count = int(sel.names.size());
        l.requested = sel.requested;
        l.escape_form = r.escape_form;
        l.special = r.special_kind;
        // The styles of one item are in force for what the item holds: an
        // item printed whenever its codes are records its states too, so
        // that an item inside it of the same class is known to be in that
        // style already and its end switches back to the outer item's, not
        // to the class's first member. Codes that a condition may leave out
        // record nothing, as the states they set may not hold.
        l.transient = r.transient != '0' && r.negate != '0';
        for (size_t i = 0; i < sel.names.size(); ++i) {
            l.names[i] = sel.names[i];
            if (r.escape_form != '0' || l.transient) continue;
            int& current = s.current[size_t(sel.names[i].cls)];
            l.kept[i] = current;
            current = r.negate != '0' ? -sel.names[i].member : sel.names[i].member;
        }
    }
}

void end_style(StyleRequest& r) {
    ServiceState& s = state();
    clear_output(r);
    if (s.level == 1) return printer_file_error("style stack exhausted");
    r.special_kind = '0';
    const int level = s.level--;
    if (s.no_styles || level > kLevels) return;
    Level& l = s.levels[size_t(level)];
    if (s.test_styles) {
        if (!l.test_end.empty()) test_literal(r, l.test_end);
        return;
    }
    if (l.escape_form != '0') return escape_literal(r, std::string(1, kEsc) + ":<", l.escape_form);
    if (l.name_count == 0) return;
    // A level begun for one item kept no states: its end restores none. The
    // flag is the level's own, so that an item's style ended inside
    // another's leaves the outer level's answer as it was.
    if (!l.transient)
        for (int i = l.name_count - 1; i >= 0; --i) s.current[size_t(l.names[size_t(i)].cls)] = l.kept[size_t(i)];
    Selection sel;
    sel.requested = l.requested;
    for (int i = 0; i < l.name_count; ++i) {
        const Pair p = l.names[size_t(i)];
        if (!declared(p)) {
            sel.names.push_back(p);
            continue;
        }
        const Pair restored{p.cls, std::abs(s.current[size_t(p.cls)])};
        if (restored.member == 0 || (restored == p && i < l.requested)) {
            if (i < l.requested) --sel.requested;
            continue;
        }
        sel.names.push_back(restored);
    }
    if (sel.names.empty()) return;
    choose(sel, r);
    emit_codes(sel, false, r);
}

}  // namespace ybrw::style
