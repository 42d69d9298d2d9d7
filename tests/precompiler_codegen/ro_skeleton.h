// A program around generated group procedures that declares every name they
// use, for a compiler check: line images, records and data parts as text,
// other items as numbers (with occurrences when the procedures subscript
// them), and the general procedures they perform or jump to as empty
// paragraphs. Shared by the tests and the benchmark of the report procedures.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ro_test {

inline std::string declaring_program(const std::vector<std::string>& cards, const std::string& user_items) {
    std::string procedures;
    std::set<std::string> paragraphs, names, performed, subscripted;
    for (const std::string& card : cards) {
        procedures += card + "\n";
        if (card.size() > 7 && card[6] == ' ' && card[7] != ' ')
            paragraphs.insert(card.substr(7, card.find_first_of(". ", 7) - 7));
        // The words of the line: R-- names, and the two words before each.
        std::string before, before_that;
        for (size_t at = 0; at < card.size();) {
            const size_t start = card.find_first_not_of(" .,()", at);
            if (start == std::string::npos) break;
            const size_t end = std::min(card.find_first_of(" ,()", start), card.size());
            std::string token = card.substr(start, end - start);
            while (!token.empty() && token.back() == '.') token.pop_back();
            if (token.rfind("R--", 0) == 0) {
                names.insert(token);
                if (before == "PERFORM" || before == "THRU" || (before_that == "GO" && before == "TO"))
                    performed.insert(token);
                if (card.compare(end, 2, " (") == 0) subscripted.insert(token);
            }
            before_that = before;
            before = token;
            at = end;
        }
    }
    std::string s = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. GENERATED.\n       DATA DIVISION.\n"
                    "       WORKING-STORAGE SECTION.\n" + user_items;
    std::string stubs;
    for (const std::string& n : names) {
        if (paragraphs.count(n)) continue;
        if (user_items.find(" " + n + ".") != std::string::npos) continue;  // declared by the caller
        if (performed.count(n)) {
            stubs += "       " + n + ".\n           EXIT.\n";
            continue;
        }
        const bool text = n.find("FD") != std::string::npos || n.find("REC") != std::string::npos ||
                          n.find("DAT") != std::string::npos;
        s += "       01 " + n + "-G.\n           05 " + n + (subscripted.count(n) ? " OCCURS 10" : "") +
             (text ? " PIC X(80).\n" : " PIC S9(9) COMP-5.\n");
    }
    return s + "       PROCEDURE DIVISION.\n       MAIN-LINE.\n           STOP RUN.\n" + procedures + stubs;
}

}  // namespace ro_test
