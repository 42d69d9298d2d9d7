// The keyword table service YBPHKYW: the precompiler's five keyword tables as
// constant data, handed out one entry per call with its numeric code and its
// 8-byte lookup key already worked out.
//
// Tables: 1 words of data and report descriptions (code, flag character,
// word), 2 words that begin, divide or end statements, 3 words that matter
// to the scope of conditional statements, 4 statements and special registers
// of the report writer and other components (code = component), 5 words of
// file description entries. Row formats: table 1 "cccfword" (a "-" as the
// middle code character makes the code negative), tables 2 to 5 "ccword".
// The rows are kept as stored, in row order: later phases rely on the order
// of entries (the fifth table's in particular).
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "precompiler/common/keyword_key.h"
#include "precompiler/frontend/frontend.h"

namespace ybrw::frontend {
namespace {

constexpr std::string_view kTable1[] = {
    "000 AND", "137 HEADING", "1-1 SPACES", "1-1 LOW-VALUE", "003 PIC", "107 COMP-1",
    "1-1 QUOTE", "107 COMPUTATIONAL", "005 VALUE", "0-1 ZEROS", "139 WITH", "047 STYLE",
    "027 FOR", "011 ERROR", "035 ALLOW", "107 COMPUTATIONAL-3", "1-1 HIGH-VALUES", "001 .",
    "029 DATE", "041 REPORT", "020 NEXT", "017 LINE", "026 CLASS", "027 INPUT",
    "018 COLUMN", "107 COMP-5", "013 SOURCE", "083 EQUALS", "021 SUM", "006 SYNC",
    "033 OPTIONAL", "107 COMPUTATIONAL-1", "107 COMPUTATIONAL-5", "024 DESTINATIONS", "009 JUSTIFIED", "006 SYNCHRONISED",
    "037 PAGE", "046 VARYING", "004 OCCURS", "012.DEFAULT", "0-1 ZERO", "083 LESS",
    "114 WHEN", "000 RIGHT", "237 FIRST", "010 BLANK", "000 PLUS", "083 UNEQUAL",
    "083 TO", "018.COL", "107 COMP", "107 COMP-3", "038 CONTROL", "043 ROUNDED",
    "1-1 SPACE", "083 EQUAL", "014.PRESENT", "007 USAGE", "082 NUMERIC", "009 JUST",
    "034 VARIABLE", "082 POSITIVE", "015.FUNCTION", "000 ON", "030 MODULUS", "1-1 HIGH-VALUE",
    "017 LINES", "039 CODE", "006 SYNCHRONIZED", "083 GREATER", "2-1 ALL", "121 UPON",
    "107 COMP-4", "002 REDEFINES", "044 FIXED", "1-1 LOW-VALUES", "032 INVALID", "040 ?",
    "024 DEST", "337 LAST", "008 SIGN", "107 COMP-2", "107 COMP-6", "028 DELIMITED",
    "000 NUMBER", "0-1 ZEROES", "018.COLUMNS", "114.UNLESS", "022 RESET", "003 PICTURE",
    "005 VALUES", "016 TYPE", "031 VALID", "107 INDEX", "024 DESTINATION", "107 DISPLAY",
    "038 CONTROLS", "025 NOT", "019 GROUP", "015.FUNC", "1-1 QUOTES", "000 LEFT",
    "000 IS", "437 FOOTING", "042.REPEATED", "041 REPORTS", "036 OVERFLOW", "045.STEP",
    "018.COLS", "013.SOURCES", "014.ABSENT", "321 COUNT", "082 ALPHABETIC", "082 NEGATIVE",
    "083 THAN", "083 EXCEEDS", "108 LEADING", "108 TRAILING", "107 COMPUTATIONAL-2", "107 COMPUTATIONAL-4",
    "107 COMPUTATIONAL-6", "048 DETAIL", "104 INDEXED", "204 ASCENDING", "204 DESCENDING", "245.WIDTH",
    "145.DEPTH", "049 FORMAT", "107 DISPLAY-1", "107 POINTER", "107 PACKED-DECIMAL", "107 BINARY",
    "082 KANJI", "082 DBCS", "150 NO", "050 MULTIPLE", "036 WRAP",
};
constexpr std::string_view kTable2[] = {
    "01ELSE", "01SEARCH", "01FREE", "01.", "01IF", "01COMMIT",
    "01VALIDATE", "01INITIALIZE", "01ACCEPT", "01SET", "01FINISH", "01INSPECT",
    "01SORT", "01STORE", "01GENERATE", "01TERMINATE", "01END-PERFORM", "01CALL",
    "01READ", "01PERFORM", "01REWRITE", "01BIND", "01DIVIDE", "01END-IF",
    "01GO", "01CONNECT", "01MOVE", "01START", "01EXAMINE", "01SUBTRACT",
    "01COPYIDMS", "01ADD", "01EXIT", "01OPEN", "01WRITE", "01WHEN",
    "01NEXT", "01COPY", "01REPLACE", "01STOP", "01CLOSE", "01DISPLAY",
    "01MULTIPLY", "01EVALUATE", "01COMPUTE", "01TRANSLATE", "01OTHERWISE", "01INITIALISE",
    "01END-EVALUATE", "01?", "01OBTAIN", "01READY", "01RELEASE", "01UNSTRING",
    "01GET", "01RETURN", "01FIND", "01ALTER", "01UNLESS", "01ENTER",
    "01MODIFY", "01NOTE", "01STRING", "01CONTINUE", "01DISCONNECT", "01CANCEL",
    "01DELETE", "01INSERT", "01ERASE", "01INITIATE", "01MERGE", "01THEN",
    "01TRANSFORM", "01SEND", "01RECEIVE", "01ENABLE", "01DISABLE", "01TRANSCEIVE",
    "01END-TRANSCEIVE", "01END-RECEIVE", "01END-SEND", "01END-DISABLE", "01GOBACK",
};
constexpr std::string_view kTable3[] = {
    "01ELSE", "02PERFORM", "03GO", "04.", "05IF", "06UNLESS",
    "07EXIT", "08END-OF-PAGE", "09CALL", "10NEXT", "11WHEN", "12END-IF",
    "13ENTER", "14SORT", "15EVALUATE", "16END-EVALUATE", "17END-PERFORM", "18SEARCH",
    "19SIZE", "20END", "21INVALID", "22EOP", "23STOP", "24OVERFLOW",
    "25CONTINUE", "26ON",
};
constexpr std::string_view kTable4[] = {
    "01CLOSE", "03?", "01SUPPRESS", "01PAGE-COUNTER", "02REJECT", "01OPEN",
    "01GENERATE", "01TERMINATE", "01LINE-COUNTER", "01PRINT-SWITCH", "02ALLOW", "01SET",
    "02VALIDATE", "01INITIATE", "99EXEC",
};
constexpr std::string_view kTable5[] = {
    "09DATA", "01.", "10FILE", "07LABEL", "04REPORT", "02BLOCK",
    "12RECORDING", "08VALUE", "03RECORD", "05REPORTS", "06LINAGE", "11STATUS",
    "13STYLE",
};
static_assert(std::size(kTable1) == 137 && std::size(kTable2) == 83 && std::size(kTable3) == 26 &&
              std::size(kTable4) == 15 && std::size(kTable5) == 13);

// The row counter, one for all tables, kept from call to call.
int row_counter = 0;

int digits(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

void next_keyword(KeywordRequest& request) {
    int16_t function = request.function.get();
    bool first = function < 2 || function > 5;
    std::span<const std::string_view> rows;
    switch (first ? 1 : function) {
    case 1: rows = kTable1; break;
    case 2: rows = kTable2; break;
    case 3: rows = kTable3; break;
    case 4: rows = kTable4; break;
    default: rows = kTable5; break;
    }

    if (request.more == '0') {
        request.more = '1';
        row_counter = 0;
    }
    request.long_word = '0';

    std::string_view word;
    for (;;) {
        ++row_counter;
        if (row_counter > static_cast<int>(rows.size())) {
            // Exhausted: the fields keep the last entry delivered.
            request.more = '0';
            return;
        }
        std::string_view row = rows[static_cast<size_t>(row_counter - 1)];
        if (first) {
            word = row.substr(4);
            if (word.empty()) continue;
            std::string code(row.substr(0, 3));
            bool negative = code[1] == '-';
            if (negative) code[1] = '0';
            int value = digits(code);
            request.code.set(static_cast<int16_t>(negative ? -value : value));
            request.flag = row[3];
        } else {
            int value = digits(row.substr(0, 2));
            if (value == 0) continue;
            word = row.substr(2);
            request.code.set(static_cast<int16_t>(value));
        }
        break;
    }
    request.word.set(word);
    KeywordKey key = keyword_key(request.word.view());
    std::memcpy(request.key, key.bytes, sizeof request.key);
    if (key.long_word) request.long_word = '1';
}

}  // namespace ybrw::frontend

extern "C" int YBPHKYW(void* request) {
    ybrw::frontend::next_keyword(qv::record_at<ybrw::frontend::KeywordRequest>(request));
    return 0;
}
