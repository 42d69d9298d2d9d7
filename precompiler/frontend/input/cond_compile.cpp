// YBPHCCM: conditional compilation on environment variables.
//
// Names and values are compared whole (up to 30 characters): a name cut
// shorter would read another variable than the one the source names. Values
// and literals compare blank-padded: trailing blanks do not count, and a
// variable that is not set has a blank value.
#include "precompiler/frontend/input/cond_compile.h"

#include <cctype>
#include <cstdlib>

namespace ybrw::input {

namespace {
constexpr size_t kWordMax = 30;
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
// A value or literal as compared: blank-padded to the full width.
std::string padded(std::string text) {
    text.resize(kWordMax, ' ');
    return text;
}
}  // namespace

void CondFilter::reset() {
    depth_ = 0;
    for (int i = 0; i <= kMaxDepth; ++i) skip_[i] = taken_[i] = false;
    vars_.clear();
}

CondFilter::Word CondFilter::next_word(const char* line, int& col) const {
    Word w;
    while (col < 72 && line[col] == ' ') ++col;  // line[col] is column col + 1
    if (col >= 72) return w;
    char c = line[col];
    if (c == '"' || c == '\'') {
        w.quoted = true;
        ++col;
        while (col < 72 && line[col] != c) {
            if (w.text.size() < kWordMax) w.text.push_back(upper(line[col]));
            ++col;
        }
        if (col < 72) ++col;
        return w;
    }
    if (std::isalnum(static_cast<unsigned char>(c))) {
        while (col < 72 && (std::isalnum(static_cast<unsigned char>(line[col])) || line[col] == '-' || line[col] == '_')) {
            if (w.text.size() < kWordMax) w.text.push_back(upper(line[col]));
            ++col;
        }
        return w;
    }
    w.text.push_back(c);
    ++col;
    return w;
}

int CondFilter::lookup(const std::string& name, std::string& value) {
    for (auto& [n, v] : vars_)
        if (n == name) { value = v; return 0; }
    if (int(vars_.size()) >= kMaxVariables) return 86;
    const char* env = std::getenv(name.c_str());
    std::string v;
    for (const char* p = env; p && *p && v.size() < kWordMax; ++p) v.push_back(upper(*p));
    v = padded(std::move(v));
    vars_.emplace_back(name, v);
    value = v;
    return 0;
}

int CondFilter::evaluate(const char* line, int& col, bool& result) {
    // term { AND|OR term }; term: & name [NOT] = 'literal'; after AND also
    // NOT = 'literal', after OR also 'literal' (the same variable again).
    std::string value;
    bool any_true = false, any_false = false;
    char conj = 0;
    bool negate = false;
    bool have_var = false;
    for (int terms = 0; terms < 64; ++terms) {
        Word w = next_word(line, col);
        if (!w.quoted && w.text == "&") {
            Word name = next_word(line, col);
            if (name.text.empty() || name.quoted) return 84;
            if (int d = lookup(name.text, value)) return d;
            have_var = true;
            w = next_word(line, col);
            negate = false;
            if (!w.quoted && w.text == "NOT") { negate = true; w = next_word(line, col); }
            if (w.quoted || w.text != "=") return 84;
            w = next_word(line, col);
        } else if (have_var && conj == 'A' && !w.quoted && w.text == "NOT") {
            // After AND: NOT = literal compares the same variable again.
            negate = true;
            w = next_word(line, col);
            if (w.quoted || w.text != "=") return 84;
            w = next_word(line, col);
        } else if (!(have_var && conj == 'O' && w.quoted)) {
            return 84;
        }
        if (!w.quoted) return 84;
        bool eq = (padded(w.text) == value) != negate;
        (eq ? any_true : any_false) = true;
        Word c = next_word(line, col);
        if (c.quoted || (c.text != "AND" && c.text != "OR")) break;
        char k = c.text == "AND" ? 'A' : 'O';
        if (conj && conj != k) return 87;
        conj = k;
    }
    result = conj == 'A' ? !any_false : any_true;
    return 0;
}

bool CondFilter::enclosing_skips() const {
    for (int i = 1; i < depth_; ++i)
        if (skip_[i]) return true;
    return false;
}

int CondFilter::filter(const char line[256], char& skip, int position) {
    int col = position;  // words are looked for after column `position`
    Word verb = next_word(line, col);
    if (verb.quoted) return 0;
    // The level's branch is dropped (or taken) without a condition.
    auto settle = [&](bool drop) {
        skip_[depth_] = drop;
        skip = drop ? '1' : '0';
        return 0;
    };
    // The level's branch is taken when the condition holds.
    auto branch = [&] {
        bool holds = false;
        if (int d = evaluate(line, col, holds)) return d;
        taken_[depth_] = holds;
        return settle(!holds);
    };
    if (verb.text == "IF") {
        if (depth_ >= kMaxDepth) return 88;
        ++depth_;
        taken_[depth_] = false;
        skip_[depth_] = false;
        return enclosing_skips() ? settle(true) : branch();
    }
    if (verb.text != "ELSE-IF" && verb.text != "ELSE" && verb.text != "END-IF") return 0;
    if (depth_ == 0) return 85;
    skip_[depth_] = false;
    if (verb.text == "END-IF") {
        --depth_;
        skip = depth_ > 0 && (skip_[depth_] || enclosing_skips()) ? '1' : '0';
        return 0;
    }
    if (enclosing_skips()) return settle(true);
    if (verb.text == "ELSE") return settle(taken_[depth_]);
    return taken_[depth_] ? settle(true) : branch();
}

}  // namespace ybrw::input
