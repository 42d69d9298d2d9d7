// YBPHCCM: the conditional compilation filter. Evaluates IF, ELSE-IF, ELSE
// and END-IF directive lines whose conditions compare environment variables
// with literals, and answers with the skip flag for the lines that follow.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ybrw::input {

class CondFilter {
public:
    static constexpr int kMaxDepth = 4;
    static constexpr int kMaxVariables = 20;

    // Forgets every open level and every variable read: each source program
    // starts with no open block.
    void reset();
    // Filters one directive line; `position` is the column after which the
    // directive word is looked for (7 or 9). Updates `skip` ("0"/"1") and
    // returns 0 or a diagnostic number (84 to 88).
    int filter(const char line[256], char& skip, int position);
    // Open IF levels (for the end-of-source check).
    int depth() const { return depth_; }

private:
    struct Word {
        std::string text;
        bool quoted = false;
    };
    Word next_word(const char* line, int& col) const;
    int evaluate(const char* line, int& col, bool& result);
    int lookup(const std::string& name, std::string& value);
    bool enclosing_skips() const;

    int depth_ = 0;
    bool skip_[kMaxDepth + 1] = {};
    bool taken_[kMaxDepth + 1] = {};
    std::vector<std::pair<std::string, std::string>> vars_;
};

}  // namespace ybrw::input
