// The control-break routines (compare, use old values, reset) called by a
// COBOL client as the generated control-break test of form 1 calls them: a
// report with CONTROL FINAL and three tested controls (alphanumeric, COMP-3
// and COMP-5), its control table block placed as cobc places it in a report
// area (at a multiple of 4 or 2 past one), the routines as modules and as
// copies from the copy libraries, under both routine prefixes.
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

// @LEAD@ is the report-area item before the control table block, @P@ the
// routine prefix, @U@ the binary usage of the generated items under it,
// @COPIES@ the copies of the routines (empty: CALLed as modules).
const char kClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. CTCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--1RCA.
               03  R--1LCT  PIC S9(9) @U@ SYNC VALUE 0.
@LEAD@
               03  R--1RST.
                   04  R--1CTB.
                       05  R--1CBK  PIC S9(4) @U@ SYNC VALUE 0.
                       05  R--1CTC  PIC S9(4) @U@ SYNC VALUE 4.
                       05  R--1CTA  PIC S9(9) @U@ SYNC VALUE 0.
                       05  R--1CTS1 PIC S9(4) @U@ SYNC VALUE ZERO.
                       05  R--1CTS2 PIC S9(4) @U@ SYNC VALUE ZERO.
                       05  R--1CTS3 PIC S9(4) @U@ SYNC VALUE ZERO.
                       05  R--1CTS4 PIC S9(4) @U@ SYNC VALUE ZERO.
       01  CTL-VALUES.
           05  C-REGION     PIC X(5).
           05  C-AMOUNT     PIC S9(5) COMP-3.
           05  C-AMOUNT-X REDEFINES C-AMOUNT PIC X(3).
           05  C-CODE       PIC S9(9) COMP-5.
       01  C-BYTES REDEFINES CTL-VALUES PIC X(12).
       01  ROWS.
           05  FILLER PIC X(12) VALUE X"454153542000001F07000000".
           05  FILLER PIC X(12) VALUE X"454153542000001F07000000".
           05  FILLER PIC X(12) VALUE X"454153542000001C07000000".
           05  FILLER PIC X(12) VALUE X"454153542000001CF9FFFFFF".
           05  FILLER PIC X(12) VALUE X"574553542000001CF9FFFFFF".
       01  FILLER REDEFINES ROWS.
           05  ROW          PIC X(12) OCCURS 5.
       01  PREVIOUS         PIC X(12).
       01  R                PIC 9.
       01  K                PIC 9.
       01  SHOW             PIC -9.
       PROCEDURE DIVISION.
           MOVE -1 TO R--1CBK
           PERFORM VARYING R FROM 1 BY 1 UNTIL R > 5
               MOVE C-BYTES TO PREVIOUS
               MOVE ROW (R) TO C-BYTES
               DISPLAY "DETAIL " R
               PERFORM R--1TCB THRU R--1TCBX
           END-PERFORM
           DISPLAY "TERMINATE"
           MOVE -2 TO R--1CBK
           MOVE C-BYTES TO PREVIOUS
           PERFORM R--1TCB THRU R--1TCBX
           PERFORM FAULTS
           STOP RUN.
       R--1TCB.
           CALL "@P@CTCP" USING R--1CTB C-REGION C-AMOUNT C-CODE.
           IF R--1CBK = 0 GO TO R--1TCBX.
           IF R--1CBK = -1 MOVE 1 TO R--1CBK GO TO R--1TCBL.
           CALL "@P@CTUS" USING R--1CTB C-REGION C-AMOUNT C-CODE.
           IF C-BYTES = PREVIOUS
               DISPLAY " old values exact"
           ELSE
               DISPLAY " old values differ"
           END-IF
           PERFORM VARYING K FROM 4 BY -1
                   UNTIL K < 1 OR (K < 4 AND R--1CBK > K)
               DISPLAY " CF" K
           END-PERFORM.
       R--1TCBJ.
           CALL "@P@CTRS" USING R--1CTB C-REGION C-AMOUNT C-CODE.
           IF R--1CBK NOT = -2 AND C-BYTES NOT = ROW (R)
               DISPLAY " new values differ"
           END-IF
           IF R--1CBK = -2 GO TO R--1TCBX.
       R--1TCBL.
           MOVE R--1CBK TO SHOW
           DISPLAY " break " SHOW
           PERFORM VARYING K FROM R--1CBK BY 1 UNTIL K > 4
               DISPLAY " CH" K
           END-PERFORM.
       R--1TCBX.
           EXIT.
       FAULTS.
           MOVE 0 TO RETURN-CODE
           CALL "@P@CTCP" USING R--1CTB C-REGION C-AMOUNT
           DISPLAY "two controls: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           MOVE 99 TO R--1CTA
           MOVE 7 TO R--1CBK
           CALL "@P@CTCP" USING R--1CTB C-REGION C-AMOUNT C-CODE
           MOVE R--1CBK TO SHOW
           DISPLAY "slot 99: " RETURN-CODE " break " SHOW
           MOVE 0 TO RETURN-CODE
           MOVE 0 TO R--1CTA
           CALL "@P@CTUS" USING R--1CTB C-REGION C-AMOUNT C-CODE
           DISPLAY "use before compare: " RETURN-CODE
           MOVE 0 TO RETURN-CODE.
@COPIES@)";

// Output of the client: the first detail gives every heading; the COMP-3
// sign nibble F -> C is a change of the second tested control (break 3);
// a COMP-5 sign change breaks on the third (4); the region on the first (2).
const char kExpected[] = R"(DETAIL 1
 break  1
 CH1
 CH2
 CH3
 CH4
DETAIL 2
DETAIL 3
 old values exact
 CF4
 CF3
 break  3
 CH3
 CH4
DETAIL 4
 old values exact
 CF4
 break  4
 CH4
DETAIL 5
 old values exact
 CF4
 CF3
 CF2
 break  2
 CH2
 CH3
 CH4
TERMINATE
 old values exact
 CF4
 CF3
 CF2
 CF1
two controls: +000000016
slot 99: +000000016 break  7
use before compare: +000000016
)";

struct Placement {
    const char* name;
    const char* lead;  // items between the line counter and the control table block
};

const Placement kPlacements[] = {
    {"at_multiple_of_4", ""},
    {"two_past_multiple_of_4", "               03  R--1ERR  PIC S9(4) @U@ SYNC VALUE 0."},
};

std::string copies(const std::string& prefix, const std::string& library) {
    std::string text;
    for (const char* word : {"CTCP", "CTUS", "CTRS"}) {
        std::string name = prefix + word;
        text += "       COPY " + name + " IN " + library + "\n           REPLACING ==" + name + "== BY ==" +
                name + " COMMON==.\n       END PROGRAM " + name + ".\n";
    }
    return text + "       END PROGRAM CTCLIENT.\n";
}

struct Form {
    const char* name;
    const char* prefix;
    const char* usage;
    const char* library;  // nullptr: CALLed as modules
};

const Form kForms[] = {
    {"modules", "TQ2", "COMP-5", nullptr},
    {"modules_ybr", "YBR", "BINARY", nullptr},
    {"copied_tq2slib", "TQ2", "COMP-5", "TQ2SLIB"},
    {"copied_phslibq", "TQ2", "COMP-5", "PHSLIBQ SUPPRESS"},
    {"copied_phsliba_ybr", "YBR", "BINARY", "PHSLIBA"},
};

// Each placement and form is a test of its own: each compiles a client.
class ControlBreakRoutines : public ::testing::TestWithParam<std::tuple<Placement, Form>> {};

TEST_P(ControlBreakRoutines, BreakFootingsAndHeadingsWithControlsRestoredByteForByte) {
    const auto& [placement, form] = GetParam();
    TempDir dir;
    std::string source = fill(kClient, {{"LEAD", placement.lead},
                                        {"COPIES", form.library ? copies(form.prefix, form.library) : ""},
                                        {"P", form.prefix},
                                        {"U", form.usage}});
    std::filesystem::path program = build_client(dir.path(), "ctclient", source);
    if (program.empty()) return;
    RunResult result = run_client(program);
    EXPECT_EQ(result.out, kExpected);
    EXPECT_NE(result.err.find("slot        99 is unknown"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlBreakRoutines,
                         ::testing::Combine(::testing::ValuesIn(kPlacements), ::testing::ValuesIn(kForms)),
                         [](const ::testing::TestParamInfo<std::tuple<Placement, Form>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace qvtest
