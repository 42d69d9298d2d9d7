// The source channel: reading the expanded source as tokens, copying it,
// writing templates with %-letters, numbers, stored texts with captures,
// reads, insertion points and pieces, diagnostics with inserts, and the
// generated source file.
#include <algorithm>

#include "tests/precompiler_rtlib/rtlib_fixture.h"

namespace rtlib_test {
namespace {

const std::vector<std::string> kProgram = {
    "       IDENTIFICATION DIVISION.",
    "       PROGRAM-ID. DEMO.",
    "      * a comment line",
    "       DATA DIVISION.",
    "       WORKING-STORAGE SECTION.",
    "       01  W-NAME    PIC X(10) VALUE 'it''s'.",
    "       01  W-LONG    PIC X(40) VALUE \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
    "      -    \"BB\".",
    "       PROCEDURE DIVISION.",
    "           DISPLAY W-NAME.",
    "      D    DISPLAY \"DEBUG\".",
};

TEST_F(Channel, DescribesTokensWithLineClassLengthAndKey) {
    load_source(kProgram);
    struct Expect {
        const char* text;
        char cls;
        uint32_t line;
    } expect[] = {{"IDENTIFICATION", '1', 1}, {"DIVISION", '0', 1}, {".", '0', 1}, {"PROGRAM-ID", '1', 2},
                  {".", '0', 2},              {"DEMO", '0', 2},     {".", '0', 2}, {"DATA", '1', 4}};
    call(ybstm::kLook);
    for (const Expect& e : expect) {
        EXPECT_EQ(text(), e.text);
        EXPECT_EQ(get16(cb::kTokenLength), static_cast<int16_t>(std::strlen(e.text)));
        EXPECT_EQ(common[cb::kTokenClass], e.cls) << e.text;
        EXPECT_EQ(line(), e.line) << e.text;
        EXPECT_EQ(common[cb::kSourceState], '1');
        call(ybstm::kTake, 1);
        call(ybstm::kLook);
    }
    // The key is the keyword key of the word.
    unsigned char key[8];
    char w[32];
    std::memcpy(w, common.data() + cb::kText, 32);
    zeltq2rt::keyword_key(w, key);
    EXPECT_EQ(std::memcmp(key, common.data() + cb::kKey, 8), 0);
    EXPECT_EQ(get16(cb::kCount), 1) << "every call leaves 1";
}

TEST_F(Channel, LiteralsPicturesAndContinuedLiterals) {
    load_source(kProgram);
    set_text(".");
    for (int i = 0; i < 5; ++i) call(ybstm::kSkipThrough);  // up to the first 01
    call(ybstm::kTake, 2);   // 01 W-NAME
    EXPECT_EQ(text(), "W-NAME");
    EXPECT_EQ(common[cb::kTokenClass], '0');
    call(ybstm::kTake, 1);   // PIC
    common[cb::kTokenMark] = '1';
    call(ybstm::kTake, 1);   // a PICTURE string is one token
    EXPECT_EQ(text(), "X(10)");
    call(ybstm::kTake, 2);   // VALUE 'it''s'
    EXPECT_EQ(text(), "'it''s'");
    EXPECT_EQ(common[cb::kTokenMark], '2');
    EXPECT_EQ(get16(cb::kTokenLength), 7);
    EXPECT_EQ(get16(cb::kItemLength), 5);

    call(ybstm::kTake, 1);   // .
    call(ybstm::kTake, 3);   // 01 W-LONG PIC
    common[cb::kTokenMark] = '1';
    call(ybstm::kTake, 1);   // X(40)
    call(ybstm::kTake, 2);   // VALUE literal
    // The continued literal is one token: the A's up to column 72, then BB.
    EXPECT_EQ(common[cb::kTokenMark], '2');
    EXPECT_EQ(get16(cb::kItemLength), 34 + 2);
    EXPECT_EQ(text().substr(0, 5), "\"AAAA");
}

TEST_F(Channel, ALargeStoreReadsAndWritesTheSameOnceTheChannelHasLaidItOut) {
    // A store of more than a megabyte: after the channel has read it, the
    // store's own bytes still read back as written, and a write to it is
    // read by the channel.
    std::vector<unsigned char> bytes = rtlib_test::expanded_source(std::vector<std::string>(30000, "       MOVE A TO B."));
    ASSERT_GT(bytes.size(), size_t(1) << 20);
    uint16_t handle = load_store(common.data(), bytes);
    call(ybstm::kLook);
    EXPECT_EQ(text(), "MOVE");
    std::vector<unsigned char> back(bytes.size());
    for (size_t at = 0; at < back.size(); at += 0x4000) {
        uint16_t len = static_cast<uint16_t>(std::min<size_t>(0x4000, back.size() - at));
        uint32_t pos = static_cast<uint32_t>(at);
        hp_read(&handle, &pos, &len, back.data() + at);
    }
    EXPECT_TRUE(back == bytes);
    const char move_a[] = "MOVE A";
    auto a = std::search(bytes.begin(), bytes.end(), move_a, move_a + 6);
    ASSERT_NE(a, bytes.end());
    uint32_t pos = static_cast<uint32_t>(a - bytes.begin() + 5);
    uint16_t one = 1;
    hp_write(&handle, &pos, &one, "X");
    set32(cb::kReadPosition, 0);
    call(ybstm::kTake, 1);
    call(ybstm::kLook);
    EXPECT_EQ(text(), "X");
    uint16_t closing = handle;
    hp_close(&closing);
}

TEST_F(Channel, EndOfSourceIsState3WithLengthZero) {
    load_source({"       A."});
    call(ybstm::kTake, 2);
    EXPECT_EQ(text(), ".");
    call(ybstm::kTake, 1);
    EXPECT_EQ(get16(cb::kTokenLength), 0);
    EXPECT_EQ(common[cb::kSourceState], '3');
    call(ybstm::kTake, 5);  // reading on stays harmless
    EXPECT_EQ(common[cb::kSourceState], '3');
}

TEST_F(Channel, CopiesKeepTheSourceLayoutAndCommentLines) {
    load_source(kProgram);
    set_text(".");
    call(ybstm::kCopyThrough);   // IDENTIFICATION DIVISION.
    call(ybstm::kCopyEntry);     // PROGRAM-ID.  (through the period)
    call(ybstm::kCopyEntry);     // DEMO.
    set_text(".");
    call(ybstm::kCopyThrough);   // the comment line, DATA DIVISION.
    call(ybstm::kSkipThrough);   // WORKING-STORAGE SECTION. passed over, not written
    call(ybstm::kCopyAndLook);   // 01, then W-NAME described
    EXPECT_EQ(text(), "W-NAME");
    std::vector<std::string> out = output();
    std::vector<std::string> expect = {
        "       IDENTIFICATION DIVISION.",
        "       PROGRAM-ID. DEMO.",
        "      * a comment line",
        "       DATA DIVISION.",
        "       01",
    };
    EXPECT_EQ(out, expect);
}

TEST_F(Channel, TemplatesExpandLettersAndStartLinesByLineKind) {
    set_text("TQ2");
    common[cb::kLetter] = 'Y';
    call(ybstm::kDefineLetter, 1);
    set_text("_%Y");  // expanded when defined
    common[cb::kLetter] = 'X';
    call(ybstm::kDefineLetter, 1);
    set32(cb::kNumber, 3);
    common[cb::kLetter] = 'N';
    call(ybstm::kDefineLetter, 0);  // line kind 0: the number

    tmpl("01 %X-AREA.", 2);
    tmpl("05 R--", 0);
    set32(cb::kNumber, -7);
    call(ybstm::kNumber);
    set_text("LCT");
    call(ybstm::kAppendJoined);
    set_text("PIC");
    call(ybstm::kAppendWord);
    tmpl(" S9(%N) ?VALUE 100%.", 1);  // "?" ends an item, kept out of the file
    tmpl("05 %X-FLD\x1bT36PIC X.", 0);  // the picture escape and T36: column 36
    tmpl("REPORT WRITER GENERATED DATA", 3);
    tmpl(">>SOURCE FIXED", 3);
    std::vector<std::string> out = output();
    std::vector<std::string> expect = {
        "       01 _TQ2-AREA.",
        "           05 R---7LCT PIC S9(3) VALUE 100%.",
        "           05 _TQ2-FLD             PIC X.",
        "      *REPORT WRITER GENERATED DATA",
        "       >>SOURCE FIXED",
    };
    EXPECT_EQ(out, expect);
}

TEST_F(Channel, LongLinesAndLiteralsWrapAtColumn72) {
    std::string lit(80, 'Z');
    tmpl("MOVE \"" + lit + "\" TO W-FIELD-WITH-A-LONG-NAME W-OTHER-FIELD-WITH-A-LONG-NAME", 0);
    std::vector<std::string> out = output();
    ASSERT_GE(out.size(), 3u);
    for (const std::string& l : out) EXPECT_LE(l.size(), 72u) << l;
    EXPECT_EQ(out[0], "           MOVE");
    EXPECT_EQ(out[1].substr(0, 12), "           \"");
    EXPECT_EQ(out[2].substr(0, 12), "      -    \"");
    // The literal's characters all arrive.
    std::string joined;
    for (size_t i = 1; i < out.size(); ++i) joined += out[i];
    size_t z = 0;
    for (char c : joined) z += c == 'Z';
    EXPECT_EQ(z, 80u);
}

// A word or literal that ends exactly at column 72 with a blank after it:
// the line ends there and the next word starts a line of its own in column
// 12, never a "-" line (which would continue the word or literal).
TEST_F(Channel, TextEndingAtColumn72BreaksAtTheBlankAfterIt) {
    // Each first token fills columns 12 to 72, with no blank before it to
    // break at.
    const std::string literal = "\"" + std::string(59, 'Y') + "\"", word(61, 'W');
    tmpl(literal + " \"|\".", 0);
    tmpl(word + " \"|\".", 0);
    std::vector<std::string> out = output();
    EXPECT_EQ(out, (std::vector<std::string>{"           " + literal, "           \"|\".", "           " + word,
                                             "           \"|\"."}));
    for (const std::string& l : out) EXPECT_LE(l.size(), 72u) << l;
}

// cobc reads a line whose text begins with "$" as a directive: a picture
// string with a leading currency sign that does not fit goes on the next
// line together with the word before it.
TEST_F(Channel, NoLineBeginsWithACurrencySign) {
    const std::string picture = "$$,$$$,$$$,$$$,$$$,$$$,$$9.99DB.";
    tmpl("05  R--FD12" + std::string(24, ' ') + "PICTURE " + picture, 0);
    tmpl("MOVE 1 TO R--FD12 R--FD13 R--FD14 PICTURE " + picture, 0);
    std::vector<std::string> out = output();
    EXPECT_EQ(out, (std::vector<std::string>{"           05  R--FD12", "           PICTURE " + picture,
                                             "           MOVE 1 TO R--FD12 R--FD13 R--FD14",
                                             "           PICTURE " + picture}));
}

TEST_F(Channel, CapturesStoreItemsThatReadBackByHandle) {
    set32(cb::kNumber, 0);
    call(ybstm::kCapture);
    uint32_t text_handle = get32(cb::kNumber);
    EXPECT_GE(text_handle, 0x10000u);
    tmpl("FIRST-NAME?", 0);
    uint32_t second = get32(cb::kNewItem);
    EXPECT_GE(second, 0x10000u);
    tmpl("\"LIT\" X(5)? MORE", 1);
    call(ybstm::kEndCapture);
    EXPECT_EQ(get32(cb::kNumber), text_handle);

    // Read the whole text from its start.
    set32(cb::kReadPosition, 777);
    set32(cb::kNumber, text_handle);
    call(ybstm::kReadText);
    call(ybstm::kLook);
    EXPECT_EQ(text(), "FIRST-NAME");
    call(ybstm::kTake, 2);  // FIRST-NAME ?
    EXPECT_EQ(text(), "?");
    // Then from the noted item handle.
    set32(cb::kReadPosition, second);
    call(ybstm::kLook);
    EXPECT_EQ(text(), "\"LIT\"");
    set_text("?");
    call(ybstm::kSkipThrough);
    call(ybstm::kLook);
    EXPECT_EQ(text(), "MORE");
    call(ybstm::kTake, 2);
    EXPECT_EQ(common[cb::kSourceState], '3');
    call(ybstm::kEndReadText);
    EXPECT_EQ(get32(cb::kReadPosition), 777u) << "38 restores the read position";

    // A text never made reads as empty, harmlessly.
    set32(cb::kNumber, 0);
    call(ybstm::kReadText);
    call(ybstm::kTake, 1);
    EXPECT_EQ(common[cb::kSourceState], '3');
    EXPECT_EQ(get16(cb::kTokenLength), 0);
    call(ybstm::kEndReadText);

    // Nothing of the capture reached the generated source.
    EXPECT_TRUE(output().empty());
}

TEST_F(Channel, InsertionPointsAreFilledLaterAndPiecesReplayInOrder) {
    tmpl("WORKING-STORAGE SECTION.", 2);
    set32(cb::kNumber, 0);
    call(ybstm::kInsertionPoint);
    uint32_t later = get32(cb::kNumber);
    tmpl("PROCEDURE DIVISION.", 2);

    // A capture cut into pieces by 27.
    set32(cb::kNumber, 0);
    call(ybstm::kCapture);
    uint32_t pieces = get32(cb::kNumber);
    tmpl("DISPLAY \"ONE\"", 0);
    call(ybstm::kIssueDiagnostic);
    tmpl("DISPLAY \"TWO\"", 0);
    call(ybstm::kEndCapture);
    set32(cb::kNumber, pieces);
    call(ybstm::kInsertionPoint);
    uint32_t next = get32(cb::kNumber);
    EXPECT_NE(next, pieces);
    tmpl("CONTINUE", 0);
    set32(cb::kNumber, next);
    call(ybstm::kInsertionPoint);

    // Fill the first insertion point now.
    set32(cb::kNumber, later);
    call(ybstm::kCapture);
    tmpl("01 W-FILLED PIC X.", 0);
    call(ybstm::kEndCapture);

    // A released text writes nothing.
    set32(cb::kNumber, 0);
    call(ybstm::kCapture);
    uint32_t gone = get32(cb::kNumber);
    tmpl("LOST", 0);
    call(ybstm::kEndCapture);
    set32(cb::kNumber, gone);
    call(ybstm::kRelease);
    call(ybstm::kWriteText, 0);

    std::vector<std::string> expect = {
        "       WORKING-STORAGE SECTION.", "           01 W-FILLED PIC X.", "       PROCEDURE DIVISION.",
        "           DISPLAY \"ONE\"",       "           CONTINUE",            "           DISPLAY \"TWO\"",
    };
    EXPECT_EQ(output(), expect);
}

TEST_F(Channel, InputPassDiagnosticsHaveTheirOwnTextsAndSeverities) {
    // The input pass's numbers overlap the later phases'; with the run state
    // "3" each one reads as the condition the input pass found.
    using S = zeltq2rt::Severity;
    const struct {
        int number;
        S severity;
        const char* words;
    } cases[] = {
        {70, S::Severe, "COPY member not found"},
        {71, S::Error, "operand in error"},
        {72, S::Error, "BY expected"},
        {73, S::Severe, "nested more than 16 deep, too many COPY members open at once, or a member that copies itself"},
        {74, S::Error, "pseudo-text not closed"},
        {75, S::Warning, "REPLACING or REPLACE pairs were never applied"},
        {76, S::Severe, "COPY statement in error"},
        {77, S::Warning, "not pseudo-text"},
        {83, S::Warning, "bad character in the indicator column"},
        {84, S::Error, "condition in error"},
        {85, S::Error, "without an open IF"},
        {86, S::Error, "more than 20 variables"},
        {87, S::Error, "AND and OR mixed"},
        {88, S::Error, "nested more than four deep"},
        {89, S::Error, "conditional compilation block not closed"},
        {90, S::Warning, "no PP directive"},
    };
    for (const auto& c : cases) {
        common[cb::kRunState] = '3';
        common[cb::kDiagnosticFlag] = '0';
        std::memset(common.data() + cb::kLine, 0, 4);
        common[cb::kLine + 2] = 7;
        set32(cb::kNumber, static_cast<uint32_t>(c.number));
        call(ybstm::kDiagnostic);
        const zeltq2rt::Diagnostic& d = zeltq2rt::diagnostics().back();
        EXPECT_EQ(d.number, c.number);
        EXPECT_EQ(d.severity, c.severity) << c.number;
        EXPECT_NE(d.text.find(c.words), std::string::npos) << c.number << ": " << d.text;
        bool error = c.severity == S::Error || c.severity == S::Severe;
        EXPECT_EQ(common[cb::kDiagnosticFlag], error ? '1' : '0') << c.number;
    }
    // A number no table holds still reads as a diagnostic with its number.
    common[cb::kRunState] = '1';
    set32(cb::kNumber, 4321);
    call(ybstm::kDiagnostic);
    EXPECT_EQ(zeltq2rt::diagnostics().back().text, "diagnostic 4321");
    EXPECT_EQ(zeltq2rt::diagnostics().back().severity, S::Error);
}

TEST_F(Channel, DiagnosticsCarryInsertsLinesAndSeverity) {
    // Input pass form: run state "3", 3-byte line and a zero.
    common[cb::kRunState] = '3';
    common[cb::kLine] = 0;
    common[cb::kLine + 1] = 1;
    common[cb::kLine + 2] = 2;
    common[cb::kLine + 3] = 0;
    set32(cb::kNumber, 74);
    call(ybstm::kDiagnostic);

    // Later phases: 32-bit line, inserts by 24, 28 and 29.
    common[cb::kRunState] = '1';
    common[cb::kDiagnosticFlag] = '0';
    set_line(42);
    set32(cb::kNumber, 9);
    call(ybstm::kOpenDiagnostic);
    set_text("HEADING");
    call(ybstm::kAppendWord);
    call(ybstm::kIssueDiagnostic);
    EXPECT_EQ(common[cb::kDiagnosticFlag], '1') << "an error raises the flag";

    common[cb::kDiagnosticFlag] = '0';
    set32(cb::kNumber, 213);
    call(ybstm::kOpenDiagnostic);
    set32(cb::kNumber, 132);
    call(ybstm::kNumber);
    call(ybstm::kIssueDiagnostic);
    EXPECT_EQ(common[cb::kDiagnosticFlag], '0') << "a note does not";

    const auto& d = zeltq2rt::diagnostics();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].number, 74);
    EXPECT_EQ(d[0].line, 258u);
    EXPECT_EQ(d[0].text, "pseudo-text not closed by ==");
    EXPECT_EQ(d[1].line, 42u);
    EXPECT_EQ(d[1].text, "HEADING expected");
    EXPECT_EQ(d[2].severity, zeltq2rt::Severity::Information);
    EXPECT_EQ(d[2].text, "LINE LIMIT taken as 132");
    EXPECT_TRUE(output().empty()) << "inserts are not output";
    EXPECT_EQ(zeltq2rt::worst_severity(), zeltq2rt::Severity::Error);
}

TEST_F(Channel, BadHandlesAndCodesAbort) {
    set32(cb::kNumber, 0x12345);
    EXPECT_EXIT(call(ybstm::kReadText), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus),
                "not a stored-text handle");
    set32(cb::kReadPosition, 0x7000000);
    EXPECT_EXIT(call(ybstm::kLook), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "read position");
    EXPECT_EXIT(call(99), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "unknown function code 99");
    EXPECT_EXIT(call(ybstm::kEndCapture), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "without an open capture");
}

TEST_F(Channel, AbortReportsTheTagAndEndsTheProcess) {
    char tag[8] = {'I', 'P', 'M', '1', 'A', 'B', 'C', 'D'};
    int16_t code = 9;
    EXPECT_EXIT(YBPHABT(tag, &code), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "abort IPM1ABCD 9");
    char short_tag[8] = {'I', 'P', 'M', '1', ' ', ' ', ' ', ' '};
    EXPECT_EXIT(YBPHABT(short_tag, &code), ::testing::ExitedWithCode(zeltq2rt::kAbortExitStatus), "abort IPM1 9");
}

TEST_F(Channel, ExpandedSourceWrittenAsTheIntermediateFile) {
    load_source(kProgram);
    zeltq2rt::write_expanded_source(common.data());
    std::vector<std::string> out = output();
    ASSERT_EQ(out.size(), kProgram.size());
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(out[i], kProgram[i]);
    // The continued literal is joined and laid out again, all its characters kept.
    EXPECT_EQ(out[6], "       01  W-LONG    PIC X(40) VALUE");
    EXPECT_EQ(out[7], "           \"" + std::string(34, 'A') + "BB\".");
    EXPECT_EQ(out[8], kProgram[8]);
    EXPECT_EQ(out[9], kProgram[9]);
    EXPECT_EQ(out[10], kProgram[10]) << "a debugging line keeps its D";
}

}  // namespace
}  // namespace rtlib_test

namespace rtlib_test {
namespace {

// YBPHSTB 11 and 3 over a table of report words: the source passes to the
// output (11) or is passed over (3) up to the next word of the table, a word
// that begins a header in area A, or the end.
TEST_F(Channel, PassingToTheNextKeyWord) {
    load_source({
        "           ADD 1 TO W-COUNT",
        "           GENERATE DETAIL-LINE",
        "           MOVE 0 TO W-COUNT.",
        "       END-PARA.",
    });
    unsigned char table[12 + 8]{};
    file_statement_words(table);
    int16_t copy = ybstb::kCopyToKey, pass = ybstb::kPassOver;
    YBPHSTB(common.data(), &copy, table);
    EXPECT_EQ(text(), "GENERATE");
    int16_t current;
    std::memcpy(&current, table + 10, 2);
    EXPECT_EQ(current, 2);
    call(ybstm::kTake, 2);  // GENERATE DETAIL-LINE
    YBPHSTB(common.data(), &pass, table);
    EXPECT_EQ(text(), "END-PARA") << "a word in area A stops the pass";
    EXPECT_EQ(common[cb::kTokenClass], '1');
    std::memcpy(&current, table + 10, 2);
    EXPECT_EQ(current, 0);
    call(ybstm::kTake, 2);
    YBPHSTB(common.data(), &copy, table);
    EXPECT_EQ(common[cb::kSourceState], '3');
    std::vector<std::string> expect = {"           ADD 1 TO W-COUNT"};
    EXPECT_EQ(output(), expect);
}

TEST_F(Channel, KeyWordsAreFoundWhateverTheirCase) {
    // COBOL words are the same in either case: a source written in lower
    // case stops at its key words as one in capitals does.
    load_source({
        "           add 1 to w-count",
        "           generate detail-line",
        "           move 0 to w-count.",
    });
    unsigned char table[12 + 8]{};
    file_statement_words(table);
    int16_t copy = ybstb::kCopyToKey;
    YBPHSTB(common.data(), &copy, table);
    EXPECT_EQ(text(), "GENERATE");
    int16_t current;
    std::memcpy(&current, table + 10, 2);
    EXPECT_EQ(current, 2);
    std::vector<std::string> expect = {"           add 1 to w-count"};
    EXPECT_EQ(output(), expect) << "what is copied keeps the source's spelling";
}

// Code 26 writes a copy of a whole chain of pieces, as it is when written;
// codes 41 and 42 read from an item of a stored text and go back.
TEST_F(Channel, WritingAChainAndReadingFromAnItem) {
    set32(cb::kNumber, 0);
    call(ybstm::kCapture);
    uint32_t chain = get32(cb::kNumber);
    tmpl("PERFORM A", 0);
    call(ybstm::kIssueDiagnostic);  // no diagnostic open: a new piece
    uint32_t item = get32(cb::kNewItem);
    tmpl("PERFORM B", 0);
    call(ybstm::kEndCapture);

    set32(cb::kNumber, chain);
    call(ybstm::kWriteText, 0);

    set32(cb::kReadPosition, 0);
    set32(cb::kReadPosition, item);
    call(ybstm::kReadItems);
    EXPECT_EQ(get32(cb::kNewItem), item);
    call(ybstm::kTake, 2);
    EXPECT_EQ(text(), "B");
    call(ybstm::kTake, 1);
    EXPECT_EQ(common[cb::kSourceState], '3') << "the read ends with the stored text";
    call(ybstm::kReadItemsEnd);
    EXPECT_EQ(get32(cb::kReadPosition), item);

    std::vector<std::string> expect = {"           PERFORM A", "           PERFORM B"};
    EXPECT_EQ(output(), expect);
}

// A copy from a stored text into the generated source (both in one arena):
// the stretch crosses lines and a chained piece, and a word written after
// it follows it on its line.
TEST_F(Channel, CopiesFromAStoredTextAcrossLinesAndPieces) {
    set32(cb::kNumber, 0);
    call(ybstm::kCapture);
    uint32_t chain = get32(cb::kNumber);
    tmpl("MOVE A", 0);
    tmpl("TO B", 0);
    call(ybstm::kIssueDiagnostic);  // no diagnostic open: a new piece
    tmpl("ADD 1 TO C", 0);
    call(ybstm::kEndCapture);

    set32(cb::kNumber, chain);
    call(ybstm::kReadText);
    call(ybstm::kCopy, 6);
    EXPECT_EQ(text(), "1");
    set_text("EXTRA");
    call(ybstm::kAppendWord, 1);
    call(ybstm::kEndReadText);

    std::vector<std::string> expect = {"           MOVE A", "           TO B", "           ADD 1 EXTRA"};
    EXPECT_EQ(output(), expect);
}

}  // namespace
}  // namespace rtlib_test

namespace rtlib_test {
namespace {

// The new item handle names where the next item will stand even when a read
// in between lays the expanded source out for the first time.
TEST_F(Channel, NewItemHandleSurvivesTheFirstReadOfTheSource) {
    load_source(kProgram);
    set32(cb::kNumber, 0);
    call(ybstm::kCapture);
    uint32_t noted = get32(cb::kNewItem);
    call(ybstm::kLook);  // the first read of the program
    EXPECT_EQ(text(), "IDENTIFICATION");
    tmpl("NOTED-ITEM?", 0);
    call(ybstm::kEndCapture);
    set32(cb::kReadPosition, noted);
    call(ybstm::kLook);
    EXPECT_EQ(text(), "NOTED-ITEM");
}

}  // namespace
}  // namespace rtlib_test
