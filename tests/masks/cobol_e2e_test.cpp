// End to end: a COBOL program compiled by cobc keeps amounts in
// PIC S9(5)V99 DISPLAY fields (GnuCOBOL's sign in the last digit), a date and
// a code, and shows and reads them back through QV_MASK and QV_DEMASK of
// libqv32.so, as a panel field would.
#include "mask_fixture.h"

#include "tests/support/cobol.h"

namespace qvtest {
namespace {

// Each COBOL source here is a raw string that a test hands to build_cobol, runs as a process of
// its own and judges by its exit code and its DISPLAY lines. The programs call the exported
// entries with items of their own, so field bytes, locale block and mask record reach the module
// as COBOL lays them out. FIELD-TEXT carries the value both ways: a QV_MASK call turns stored
// bytes into text ending in NUL, and a QV_DEMASK call turns such text into stored bytes. A program
// must therefore reload FIELD-TEXT, or use what the last call left there, before each call.
constexpr const char* kProgram = R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MASKDEMO.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 AMOUNT           PIC S9(5)V99 VALUE -12345.67.
       01 AMOUNT-X REDEFINES AMOUNT PIC X(7).
       01 PARSED           PIC S9(5)V99 VALUE 0.
       01 PARSED-X REDEFINES PARSED PIC X(7).
       01 FIELD-TEXT       PIC X(5000).
       01 SHOWN            PIC X(60).
       01 NUM-KIND         PIC X VALUE X"02".
       01 DATE-KIND        PIC X VALUE "N".
       01 CODE-KIND        PIC X VALUE "9".
       01 FLD-LEN          PIC S9(4) COMP-5 VALUE 7.
       01 LOCALE-BLOCK.
          05 SEPARATORS    PIC X(6) VALUE "/0:0.,".
          05 NEG-SIGN      PIC X(16) VALUE LOW-VALUES.
          05 POS-SIGN      PIC X(16) VALUE LOW-VALUES.
          05 CURRENCY-SYM  PIC X(16) VALUE LOW-VALUES.
          05 SIGN-CHARS    PIC X(6) VALUE " py 09".
       01 NUM-MASK         PIC X(1024) VALUE LOW-VALUES.
       01 DATE-MASK        PIC X(16) VALUE LOW-VALUES.
       01 CODE-MASK        PIC X(1024) VALUE LOW-VALUES.
       PROCEDURE DIVISION.
           MOVE "-" TO NEG-SIGN(1:1)
           MOVE "+" TO POS-SIGN(1:1)
           MOVE "$" TO CURRENCY-SYM(1:1)
           CALL "QV_MASK_INIT"

           MOVE AMOUNT-X TO FIELD-TEXT
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               LOCALE-BLOCK NUM-MASK
           PERFORM SHOW-TEXT
           STRING "(1,234.5)" X"00" DELIMITED BY SIZE INTO FIELD-TEXT
           CALL "QV_DEMASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               LOCALE-BLOCK NUM-MASK
           DISPLAY "RC " RETURN-CODE
           MOVE FIELD-TEXT(1:7) TO PARSED-X
           DISPLAY "PARSED " PARSED
           MOVE PARSED-X TO FIELD-TEXT
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               LOCALE-BLOCK NUM-MASK
           PERFORM SHOW-TEXT

           MOVE 8 TO FLD-LEN
           STRING "12/31/05" X"00" DELIMITED BY SIZE INTO FIELD-TEXT
           CALL "QV_DEMASK" USING FIELD-TEXT DATE-KIND FLD-LEN
               LOCALE-BLOCK DATE-MASK
           DISPLAY "DATE " FIELD-TEXT(1:8) " RC " RETURN-CODE
           MOVE X"20" TO DATE-MASK(1:1)
           CALL "QV_MASK" USING FIELD-TEXT DATE-KIND FLD-LEN
               LOCALE-BLOCK DATE-MASK
           PERFORM SHOW-TEXT

           MOVE 9 TO FLD-LEN
           MOVE "#" TO CODE-MASK(2:1)
           MOVE "###-##-####" TO CODE-MASK(3:11)
           MOVE "123456789" TO FIELD-TEXT
           CALL "QV_MASK" USING FIELD-TEXT CODE-KIND FLD-LEN
               LOCALE-BLOCK CODE-MASK
           PERFORM SHOW-TEXT
           STRING "987-65-4321" X"00" DELIMITED BY SIZE INTO FIELD-TEXT
           CALL "QV_DEMASK" USING FIELD-TEXT CODE-KIND FLD-LEN
               LOCALE-BLOCK CODE-MASK
           DISPLAY "CODE " FIELD-TEXT(1:9) " RC " RETURN-CODE

           MOVE 0 TO FLD-LEN
           CALL "QV_DEMASK" USING FIELD-TEXT CODE-KIND FLD-LEN
               LOCALE-BLOCK CODE-MASK
           DISPLAY "ZERO RC " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.

       SHOW-TEXT.
           MOVE SPACES TO SHOWN
           UNSTRING FIELD-TEXT DELIMITED BY X"00" INTO SHOWN
           DISPLAY "SHOW [" FUNCTION TRIM(SHOWN TRAILING) "]".
)COB";

// The amount -12345.67 is held as "123456w", since "p" to "y" stand for a negative last digit 0 to
// 9. Its REDEFINES as PIC X(7) moves these bytes unchanged, where a move of the number itself
// could edit them. SHOW-TEXT cuts the text at its NUL and trims trailing blanks, so the closing
// bracket in an expected line marks where the display text ends.
TEST_F(MaskTest, CobolProgramShowsAndReadsBackItsFields) {
    auto program = build_cobol(home_.path(), "maskdemo", kProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home_.path().string()}, {"QV_LOCALE", "en-US"}}, home_.path());
    // The last QV_DEMASK has length 0 and leaves 8 in RETURN-CODE, which COBOL would hand on as
    // the exit code. The program sets it to 0 before STOP RUN, so a nonzero code here means the
    // run itself failed.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The lines stand in the program's order. "(1,234.5)" is read as negative and filled to two
    // decimals, "012345p", which DISPLAY gives as -01234.50 and the next QV_MASK as -1,234.50.
    // "12/31/05" gains its century in the eight-byte field and becomes 12312005. The code mask has
    // its placeholder in byte 2 and its template from byte 3, so 123456789 is shown as
    // 123-45-6789, and 987-65-4321 loses its hyphens on the way back.
    const std::vector<std::string> expected = {
        "SHOW [-12,345.67]", "RC +000000000",  "PARSED -01234.50",        "SHOW [-1,234.50]",
        "DATE 12312005 RC +000000000",       "SHOW [12/31/2005]",        "SHOW [123-45-6789]",
        "CODE 987654321 RC +000000000",      "ZERO RC +000000008",
    };
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = r.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing \"" << line << "\" in:\n" << r.out << r.err;
        // The next search starts behind this match, so the lines must come in the listed order and
        // one piece of output cannot serve two of them. Other output between them is accepted.
        at = found + line.size();
    }
}

// The locale block as the shipped copybook sets it: its signs and currency
// end where their text ends, with or without the currency shown.
constexpr const char* kShippedLocaleProgram = R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MASKLOCL.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 AMOUNT           PIC S9(5)V99 VALUE -12345.61.
       01 AMOUNT-X REDEFINES AMOUNT PIC X(7).
       01 FIELD-TEXT       PIC X(5000).
       01 SHOWN            PIC X(20).
       01 NUM-KIND         PIC X VALUE X"02".
       01 FLD-LEN          PIC S9(4) COMP-5 VALUE 7.
       COPY QVLOCALE.
       COPY QVMASKRC.
       PROCEDURE DIVISION.
           CALL "QV_MASK_INIT"
           MOVE LOW-VALUES TO QV-MASK-RECORD
           MOVE AMOUNT-X TO FIELD-TEXT
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               QV-LOCALE-BLOCK QV-MASK-RECORD
           PERFORM SHOW-TEXT
           MOVE X"0008" TO QV-MK-OPTIONS
           MOVE AMOUNT-X TO FIELD-TEXT
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               QV-LOCALE-BLOCK QV-MASK-RECORD
           PERFORM SHOW-TEXT
           MOVE 5000 TO FLD-LEN
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               QV-LOCALE-BLOCK QV-MASK-RECORD
           DISPLAY "LONG " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.

       SHOW-TEXT.
           MOVE SPACES TO SHOWN
           UNSTRING FIELD-TEXT DELIMITED BY X"00" INTO SHOWN
           DISPLAY "SHOW [" SHOWN "]".
)COB";

// Blanks left in the sign or currency items would come out between the sign, the currency and the
// digits, so "-12,345.61" with nothing inside shows that both end at their text. The amount is
// moved in again before the second call because the first one replaced it with display text. The
// options X"0008" are the bits numeric_mask writes for kShowCurrency, high byte first.
TEST_F(MaskTest, TheShippedLocaleCopybookGivesSignAndCurrencyWithoutBlanks) {
    auto program = build_cobol(home_.path(), "masklocl", kShippedLocaleProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home_.path().string()}}, home_.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The whole output is compared, so a stray line fails the test too. SHOWN is printed untrimmed
    // at its 20 characters: ten of text and ten blanks, then eleven and nine once the dollar sign
    // is there. The last call asks for 5000 bytes in a 5000-byte area, which leaves no place for
    // the NUL, and QV_MASK still gives 0.
    EXPECT_EQ(r.out, "SHOW [-12,345.61          ]\nSHOW [-$12,345.61         ]\nLONG +000000000\n");
}

// A text area that cannot hold the field's value and its NUL: both entries
// leave it as it is; QV_DEMASK says so with 8, QV_MASK returns 0 as it always does.
constexpr const char* kShortAreaProgram = R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. MASKSHORT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 FIELD-TEXT       PIC X(7) VALUE "0012345".
       01 NUM-KIND         PIC X VALUE X"02".
       01 FLD-LEN          PIC S9(4) COMP-5 VALUE 7.
       COPY QVLOCALE.
       COPY QVMASKRC.
       PROCEDURE DIVISION.
           MOVE LOW-VALUES TO QV-MASK-RECORD
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               QV-LOCALE-BLOCK QV-MASK-RECORD
           DISPLAY "MASK " RETURN-CODE " [" FIELD-TEXT "]"
           CALL "QV_DEMASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               QV-LOCALE-BLOCK QV-MASK-RECORD
           DISPLAY "DEMASK " RETURN-CODE " [" FIELD-TEXT "]"
           MOVE 6 TO FLD-LEN
           CALL "QV_MASK" USING FIELD-TEXT NUM-KIND FLD-LEN
               QV-LOCALE-BLOCK QV-MASK-RECORD
           DISPLAY "FITS " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
)COB";

// A length of 7 needs eight bytes with the NUL, and FIELD-TEXT has seven. The program prints the
// item after both refused calls, so a write into it would show between the brackets.
TEST_F(MaskTest, ATextAreaThatCannotHoldTheFieldIsLeftAsItIs) {
    auto program = build_cobol(home_.path(), "maskshort", kShortAreaProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home_.path().string()}}, home_.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("MASK +000000000 [0012345]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DEMASK +000000008 [0012345]"), std::string::npos) << r.out;
    // Six digits and their NUL take exactly the seven bytes, the longest value this area can hold.
    EXPECT_NE(r.out.find("FITS +000000000"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace qvtest
