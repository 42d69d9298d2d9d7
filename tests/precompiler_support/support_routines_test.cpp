// The small report support routines called by COBOL clients as generated
// programs call them: the control move (lengths as LENGTH OF and as 2-byte
// control-area items, clamped to the items), the run-time error report, the
// item length, the copy-only members, the record copybooks against the
// generated layouts, and the names cobc refuses.
#include "precompiler/common/phase_blocks.h"
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvtest {
namespace {

// The marks choose the form under test: @P@ is the routine prefix, @U@ the usage of the
// control-area lengths, and @COPIES@ the nested programs, or nothing when modules are called.
// TQ2GETL keeps its name in every form. The guard items directly behind DST-8 and DST-3 would show
// a move that runs past its target. Lengths are given as LENGTH OF, as 2-byte items, and as 40,
// which is more than either item holds; after that come a 3-byte length and a call with three
// items, which are refused.
const char kMoveClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. MVCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  SRC          PIC X(5) VALUE "ABCDE".
       01  GUARD-1      PIC X(4) VALUE "####".
       01  DST.
           05  DST-8    PIC X(8).
           05  GUARD-2  PIC X(4) VALUE "####".
       01  SHORT-DST.
           05  DST-3    PIC X(3).
           05  GUARD-3  PIC X(4) VALUE "####".
       01  R--1CTS1     PIC S9(4) @U@ SYNC VALUE 8.
       01  R--1CTS2     PIC S9(4) @U@ SYNC VALUE 5.
       01  R--1CTS3     PIC S9(4) @U@ SYNC VALUE 40.
       01  ITEM-LEN-2   PIC S9(4) COMP-5.
       01  ITEM-LEN-4   PIC S9(9) COMP-5.
       01  PACKED       PIC S9(5) COMP-3.
       01  WRONG-LEN    PIC X(3).
       PROCEDURE DIVISION.
           MOVE ALL "x" TO DST-8
           CALL "@P@CTMV" USING BY REFERENCE SRC BY CONTENT LENGTH OF
               SRC BY REFERENCE DST-8 BY CONTENT LENGTH OF DST-8
           DISPLAY "length of, longer target: [" DST "]"
           MOVE ALL "x" TO DST-8
           CALL "@P@CTMV" USING BY REFERENCE SRC R--1CTS2
               BY REFERENCE DST-8 R--1CTS1
           DISPLAY "control-area lengths: [" DST "]"
           CALL "@P@CTMV" USING BY REFERENCE SRC BY CONTENT LENGTH OF
               SRC BY REFERENCE DST-3 BY CONTENT LENGTH OF DST-3
           DISPLAY "shorter target: [" SHORT-DST "]"
           MOVE ALL "x" TO DST-8
           CALL "@P@CTMV" USING BY REFERENCE SRC R--1CTS3
               BY REFERENCE DST-3 R--1CTS3
           DISPLAY "lengths past the items: [" SHORT-DST "] [" GUARD-1
               "]"
           MOVE 0 TO RETURN-CODE
           CALL "@P@CTMV" USING BY REFERENCE SRC WRONG-LEN
               BY REFERENCE DST-8 R--1CTS1
           DISPLAY "3-byte length: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           CALL "@P@CTMV" USING SRC R--1CTS2 DST-8
           DISPLAY "three items: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           CALL "TQ2GETL" USING SRC ITEM-LEN-2
           CALL "TQ2GETL" USING PACKED ITEM-LEN-4
           DISPLAY "item lengths: " ITEM-LEN-2 " " ITEM-LEN-4
           CALL "TQ2GETL" USING SRC WRONG-LEN
           DISPLAY "3-byte result: " RETURN-CODE
           STOP RUN.
@COPIES@)";

// DST-8 is filled with "x" before the moves into it, so the three blanks after ABCDE show that the
// rest of a longer target is cleared and not left alone. With both lengths at 40 the move is held
// to the real sizes, 5 and 3, and gives ABC with the guards intact. The packed item has 5 digits
// and a sign, 6 half-bytes, hence the item length 3.
const char kMoveExpected[] = R"(length of, longer target: [ABCDE   ####]
control-area lengths: [ABCDE   ####]
shorter target: [ABC####]
lengths past the items: [ABC####] [####]
3-byte length: +000000016
three items: +000000016
item lengths: +00005 +0000000003
3-byte result: +000000016
)";

// Builds the lines that copy one member in as a nested program. The replacement adds COMMON behind
// the name inside the member, which lets sibling nested programs call it as well as the client
// around it. The END PROGRAM line stands outside the COPY and keeps the bare name. Since the
// library goes in as plain text, it can carry a further word, as in "PHSLIBQ SUPPRESS", ahead of
// REPLACING.
std::string copy_statement(const std::string& name, const std::string& library) {
    return "       COPY " + name + " IN " + library + "\n           REPLACING ==" + name + "== BY ==" + name +
           " COMMON==.\n       END PROGRAM " + name + ".\n";
}

// The same client and the same expected output serve all the forms, so a difference between the
// module and a copied member, or between the two prefixes, shows up as a failure of the form named
// in the trace.
TEST(SupportRoutines, ControlMoveCopiesTheShorterLengthWithinTheItems) {
    struct Form {
        const char* prefix;
        const char* usage;
        const char* library;  // nullptr: modules
    };
    // Prefix and usage change together: the TQ2 routine gets COMP-5 lengths, in the machine's byte
    // order, and the YBR routine BINARY ones, which GnuCOBOL stores high byte first by default. A
    // new form has to keep the two matched, or the routine would read a length in the wrong byte
    // order.
    for (const Form& form : {Form{"TQ2", "COMP-5", nullptr}, Form{"YBR", "BINARY", nullptr},
                             Form{"TQ2", "COMP-5", "TQ2SLIB"}, Form{"YBR", "BINARY", "PHSLIBQ SUPPRESS"}}) {
        SCOPED_TRACE(std::string(form.prefix) + " " + (form.library ? form.library : "modules"));
        TempDir dir;
        std::string copies;
        // The copied members have to sit inside the client as contained programs, so the client's
        // own END PROGRAM line comes after them. The module forms leave @COPIES@ empty and the
        // source simply ends after STOP RUN.
        if (form.library)
            copies = copy_statement(std::string(form.prefix) + "CTMV", form.library) +
                     copy_statement("TQ2GETL", form.library) + "       END PROGRAM MVCLIENT.\n";
        std::filesystem::path program = build_client(
            dir.path(), "mvclient", fill(kMoveClient, {{"COPIES", copies}, {"P", form.prefix}, {"U", form.usage}}));
        if (program.empty()) continue;
        RunResult result = run_client(program);
        EXPECT_EQ(result.out, kMoveExpected);
        // Return code 16 looks the same for a bad length item and for a missing one, so the two
        // messages are checked separately.
        EXPECT_NE(result.err.find("neither 2 nor 4 bytes"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("4 items are needed"), std::string::npos) << result.err;
    }
}

// RETURN-CODE is cleared before each number, so the display inside the loop names just the numbers
// that were refused; 1 to 15 are expected to pass in silence and 16 to give 16. WIDE holds 14, a
// valid number, and is refused for its size of 4 bytes alone.
const char kErrorClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. ERCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--1ERR      PIC S9(4) COMP-5 SYNC VALUE 0.
       01  WIDE         PIC S9(9) COMP-5 VALUE 14.
       PROCEDURE DIVISION.
           PERFORM VARYING R--1ERR FROM 1 BY 1 UNTIL R--1ERR > 16
               MOVE 0 TO RETURN-CODE
               CALL "TQ2ERNF" USING R--1ERR
               IF RETURN-CODE NOT = 0
                   DISPLAY "error " R--1ERR ": " RETURN-CODE
               END-IF
           END-PERFORM
           MOVE 0 TO RETURN-CODE
           CALL "TQ2ERNF" USING WIDE
           DISPLAY "4-byte item: " RETURN-CODE
           STOP RUN.
)";

TEST(SupportRoutines, RunTimeErrorReportNamesNumberAndMeaningOnStandardError) {
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "erclient", kErrorClient);
    if (program.empty()) return;
    RunResult result = run_client(program);
    // Standard output carries just what the client displays; the report itself goes to standard
    // error and is checked below.
    EXPECT_EQ(result.out, "error +00016: +000000016\n4-byte item: +000000016\n");
    // A sample of the sixteen reports, with both ends of the known range and the first number past
    // it. The colon after the number keeps "ERROR 1:" from matching "ERROR 14:", and the line end
    // makes sure the meaning stops where expected.
    for (const char* line : {
             ">>REPORT WRITER RUN-TIME ERROR 1: a field's column was already passed on the line\n",
             ">>REPORT WRITER RUN-TIME ERROR 2: a line is wider than the report's line limit\n",
             ">>REPORT WRITER RUN-TIME ERROR 7: the run-time line limit is below the widest line\n",
             ">>REPORT WRITER RUN-TIME ERROR 14: a DETAIL group was generated before INITIATE\n",
             ">>REPORT WRITER RUN-TIME ERROR 15: TERMINATE while sums are still pending\n",
             ">>REPORT WRITER RUN-TIME ERROR 16: unknown error number\n",
             "is not a 2-byte number item\n",
         })
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\nin:\n" << result.err;
}

// The style routine, the copy-only print buffers and the error routine copied from each library
// under both prefixes compile as nested programs, and the print buffers of
// the alternate prefix all come from member 01.
TEST(SupportRoutines, EveryLibraryHoldsTheCopyOnlyMembersUnderBothPrefixes) {
    for (const char* library : {"TQ2SLIB", "PHSLIBQ SUPPRESS", "PHSLIBA"}) {
        SCOPED_TRACE(library);
        TempDir dir;
        // The client calls TQ2STYLE, TQ2PBF99 and TQ2ERNF; the other members have to compile as
        // nested programs but are not called. W-ROOM goes in as the 8 bytes available and comes
        // back as the length of the result, which is why the display takes W-OUT (1:W-ROOM) and
        // must show 2 characters. YBRPBF01 cannot go through copy_statement because its program
        // gets another name, YBRPBF02, so its COPY is written out here.
        std::string source =
            "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CPCLIENT.\n       DATA DIVISION.\n"
            "       WORKING-STORAGE SECTION.\n       01  R--1ERR PIC S9(4) COMP-5 SYNC VALUE 14.\n"
            "       01  W-TEXT PIC X(4) VALUE \"AB\".\n       01  W-LENGTH BINARY-LONG VALUE 2.\n"
            "       01  W-OUT PIC X(8).\n       01  W-ROOM BINARY-LONG VALUE 8.\n"
            "       01  W-HANDLE PIC X(4) VALUE LOW-VALUES.\n"
            "       PROCEDURE DIVISION.\n"
            "           CALL \"TQ2STYLE\" USING W-TEXT W-LENGTH W-OUT W-ROOM W-HANDLE\n"
            "           DISPLAY \"[\" W-OUT (1:W-ROOM) \"]\"\n           CALL \"TQ2PBF99\"\n"
            "           CALL \"TQ2ERNF\" USING R--1ERR\n           STOP RUN.\n" +
            copy_statement("TQ2STYLE", library) + copy_statement("TQ2PBF01", library) +
            copy_statement("TQ2PBF99", library) + copy_statement("TQ2ERNF", library) +
            copy_statement("YBRSTYLE", library) + copy_statement("YBRERNF", library) +
            "       COPY YBRPBF01 IN " + library +
            "\n           REPLACING ==YBRPBF01== BY ==YBRPBF02 COMMON==.\n       END PROGRAM YBRPBF02.\n"
            "       END PROGRAM CPCLIENT.\n";
        // Calls build_cobol directly, without the option for dynamic CALLs that build_client adds,
        // since the called programs are nested in the same source. The support folder is needed
        // just for the COPY statements.
        std::filesystem::path program = build_cobol(dir.path(), "cpclient", source, {}, {"-I", support_dir().string()});
        if (program.empty()) continue;
        // Unlike run_client, this run does not point COB_LIBRARY_PATH at the support modules, so
        // the CALLs have to be answered by the copied programs.
        RunResult result = run(std::vector<std::string>{program.string()}, {{"COB_LIBRARY_PATH", "\x01"}}, dir.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, "[AB]\n");  // a line without escape forms comes back as it is
        EXPECT_NE(result.err.find("ERROR 14: a DETAIL group"), std::string::npos) << result.err;
    }
}

// The report control area items as the report data phase generates them
// (level 04): the unit form of report n, and the handler form up to its
// error number, the handler block of a device kind "0" file.
std::string unit_area(const std::string& n) {
    // Six 4-byte items and two 2-byte items make 28 bytes without slack, with the error number at
    // offset 24. LCT comes before PCT here, the reverse of the handler form, so the order must not
    // be changed to match. The last item holds 20, the width of the line image in the field-move
    // client.
    return "             04  R--" + n + "LCT PIC S9(9) COMP-5 SYNC VALUE 0.\n"
           "             04  R--" + n + "PCT PIC S9(9) COMP-5 SYNC VALUE 0.\n"
           "             04  R--" + n + "LSZ PIC S9(9) COMP-5 SYNC VALUE -1.\n"
           "             04  R--" + n + "IND PIC S9(9) COMP-5 SYNC VALUE 0.\n"
           "             04  REPORT-FILE-UNIT-NUMBER PIC S9(9) COMP-5 SYNC.\n"
           "             04  R--" + n + "PSN PIC S9(9) COMP-5 SYNC VALUE -1.\n"
           "             04  R--" + n + "ERR PIC S9(4) COMP-5 SYNC VALUE 0.\n"
           "             04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 20.\n";
}

// The column area's items before its edit work fields (level 03).
const char kColumnArea[] =
    "            03  R--FCT  PIC S9(4) COMP-5 SYNC VALUE 0.\n"
    "            03  COLUMN-COUNTER PIC S9(4) COMP-5 SYNC VALUE 0.\n"
    "            03  R--CLN  PIC S9(4) COMP-5 SYNC VALUE 8.\n"
    "            03  R--ILN  PIC S9(4) COMP-5 SYNC VALUE 0.\n"
    "            03  R--FMC  PIC X VALUE ZERO.\n"
    "            03  FILLER  PIC XXX.\n";

// The items add up to 56 bytes: 16 up to LINE-LIMIT, then 1 + 1 + 30 + 1 + 1 = 34 bytes of text,
// which brings the next 2-byte item to the even offset 50 without slack, and the error number last
// at offset 54. The short handler form has its error number at offset 16, where this form holds
// R--nRAI. The layout client adds the remaining 44 bytes itself to reach the full 100.
std::string handler_area_to_error(const std::string& n) {
    return "             04  R--" + n + "PCT PIC S9(9) COMP-5 SYNC VALUE 0.\n"
           "             04  R--" + n + "LCT PIC S9(9) COMP-5 SYNC VALUE 0.\n"
           "             04  R--" + n + "PSN PIC S9(9) COMP-5 SYNC VALUE -1.\n"
           "             04  R--" + n + "LSZ PIC S9(4) COMP-5 SYNC VALUE 0.\n"
           "             04  LINE-LIMIT PIC S9(4) COMP-5 SYNC VALUE 20.\n"
           "             04  R--" + n + "RAI PIC X VALUE \"0\".\n"
           "             04  FILLER  PIC X VALUE \"0\".\n"
           "             04  FILLER  PIC X(30) VALUE \"SALES\".\n"
           "             04  FILLER  PIC X VALUE \"0\".\n"
           "             04  R--" + n + "HDP PIC X VALUE \"0\".\n"
           "             04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 60.\n"
           "             04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 0.\n"
           "             04  R--" + n + "ERR PIC S9(4) COMP-5 SYNC VALUE 0.\n";
}

// The record copybooks laid out by cobc as the generated report area lays out
// the same items: the control table block in both placements, the error
// number and a control-area length item.
const char kLayoutClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. LYCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--1RCA.
               03  R--1LCT  PIC S9(9) COMP-5 SYNC VALUE 0.
@LEAD@
               03  R--1RST.
                   04  R--1CTB.
                       05  R--1CBK  PIC S9(4) COMP-5 SYNC VALUE 0.
                       05  R--1CTC  PIC S9(4) COMP-5 SYNC VALUE 3.
                       05  R--1CTA  PIC S9(9) COMP-5 SYNC VALUE 0.
                       05  R--1CTS1 PIC S9(4) COMP-5 SYNC VALUE ZERO.
                       05  R--1CTS2 PIC S9(4) COMP-5 SYNC VALUE ZERO.
                       05  R--1CTS3 PIC S9(4) COMP-5 SYNC VALUE ZERO.
       01  R--2RCA.
@HANDLER@
           04  FILLER   PIC S9(4) COMP-5 SYNC VALUE 0.
           04  R--2RNM  PIC S9(4) COMP-5 SYNC VALUE 0.
           04  FILLER   PIC X(32) VALUE LOW-VALUES.
           04  FILLER   PIC S9(4) COMP-5 SYNC VALUE 80.
           04  R--2FCT  PIC S9(4) COMP-5 SYNC.
           04  FILLER   PIC X(4) VALUE LOW-VALUES.
       01  R--5RCA.
@UNIT@
       01  R--CCA.
@COLUMNS@
       01  HEAD-LEN     PIC 999.
       01  BASE         USAGE POINTER.
       01  AT-ITEM      USAGE POINTER.
       01  OFFSET-NUM   BINARY-LONG.
       01  PLACE        BINARY-DOUBLE UNSIGNED.
       01  PLACE-PTR REDEFINES PLACE USAGE POINTER.
       LINKAGE SECTION.
       01  VIEW-0.
           COPY TQ2RCTB REPLACING ==:T:== BY ==V0==.
       01  VIEW-2.
           05  FILLER PIC S9(4) COMP-5 SYNC.
           COPY TQ2RCTB REPLACING ==:T:== BY ==V2==.
       COPY TQ2RERR.
       COPY TQ2RLEN.
       01  VIEW-H.
           COPY TQ2RRCAH REPLACING ==:T:== BY ==VH==.
       01  VIEW-U.
           COPY TQ2RRCAU REPLACING ==:T:== BY ==VU==.
       COPY TQ2UCCA.
       PROCEDURE DIVISION.
           SET PLACE-PTR TO ADDRESS OF R--1CTB
           DISPLAY "placement " FUNCTION MOD (PLACE, 4)
           SET BASE TO ADDRESS OF R--1CBK
           SET AT-ITEM TO ADDRESS OF R--1CTA
           PERFORM SHOW-OFFSET
           SET AT-ITEM TO ADDRESS OF R--1CTS1
           PERFORM SHOW-OFFSET
           SET AT-ITEM TO ADDRESS OF R--1CTS3
           PERFORM SHOW-OFFSET
           IF FUNCTION MOD (PLACE, 4) = 0
               SET ADDRESS OF VIEW-0 TO ADDRESS OF R--1CTB
               SET BASE TO ADDRESS OF V0-CBK
               SET AT-ITEM TO ADDRESS OF V0-CTA
               PERFORM SHOW-OFFSET
               SET AT-ITEM TO ADDRESS OF V0-CTS (1)
               PERFORM SHOW-OFFSET
               SET AT-ITEM TO ADDRESS OF V0-CTS (3)
               PERFORM SHOW-OFFSET
           ELSE
               SET PLACE-PTR TO ADDRESS OF R--1CTB
               SET PLACE-PTR DOWN BY 2
               SET ADDRESS OF VIEW-2 TO PLACE-PTR
               SET BASE TO ADDRESS OF V2-CBK
               SET AT-ITEM TO ADDRESS OF V2-CTA
               PERFORM SHOW-OFFSET
               SET AT-ITEM TO ADDRESS OF V2-CTS (1)
               PERFORM SHOW-OFFSET
               SET AT-ITEM TO ADDRESS OF V2-CTS (3)
               PERFORM SHOW-OFFSET
           END-IF
           DISPLAY "error item " LENGTH OF TQ2-RERR
           DISPLAY "length item " LENGTH OF TQ2-RLEN
           DISPLAY "handler form " LENGTH OF R--2RCA " "
               LENGTH OF VIEW-H
           DISPLAY "unit form " LENGTH OF R--5RCA " " LENGTH OF VIEW-U
           COMPUTE HEAD-LEN = LENGTH OF TQ2-UCCA
               - LENGTH OF TQ2-UCCA-WORK
           DISPLAY "column area " LENGTH OF R--CCA " " HEAD-LEN
           STOP RUN.
       SHOW-OFFSET.
           SET PLACE-PTR TO AT-ITEM
           MOVE PLACE TO OFFSET-NUM
           SET PLACE-PTR TO BASE
           SUBTRACT PLACE FROM OFFSET-NUM
           DISPLAY "offset " OFFSET-NUM.
)";

// The client measures real addresses. It takes the offsets of three items from the first item of
// the generated control table, then lays a copybook view over the same storage and measures the
// same three again. If the table starts 2 bytes past a 4-byte boundary, the view is set 2 bytes
// lower and opens with a 2-byte filler, so cobc inserts the same slack in the copybook as in the
// generated record. The other areas are compared by length.
TEST(SupportRoutines, RecordCopybooksMatchTheGeneratedLayoutInBothPlacements) {
    struct Case {
        const char* lead;
        const char* expected;
    };
    // In the first case the two 2-byte items fill 4 bytes and the 4-byte item follows at once,
    // giving 4, 8 and 12. In the second the table starts at offset 6 of its record; after the two
    // short items the next free offset is 10, the 4-byte item moves up to 12, and the distances
    // become 6, 10 and 14. The three offsets appear twice, for the generated area and for the
    // view, and must be equal. The handler form is 56 + 44 = 100 bytes.
    const Case cases[] = {
        {"", "placement 000000000\noffset +0000000004\noffset +0000000008\noffset +0000000012\n"
             "offset +0000000004\noffset +0000000008\noffset +0000000012\nerror item 2\nlength item 2\n"
         "handler form 100 100\nunit form 28 28\ncolumn area 12 012\n"},
        // 2 bytes of slack before the slot item: cobc aligns it in the record.
        {"               03  R--1ERR  PIC S9(4) COMP-5 SYNC VALUE 0.",
         "placement 000000002\noffset +0000000006\noffset +0000000010\noffset +0000000014\n"
         "offset +0000000006\noffset +0000000010\noffset +0000000014\nerror item 2\nlength item 2\n"
         "handler form 100 100\nunit form 28 28\ncolumn area 12 012\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::path program =
            build_cobol(dir.path(), "lyclient", fill(kLayoutClient, {{"LEAD", c.lead},
                                                                {"HANDLER", handler_area_to_error("2")},
                                                                {"UNIT", unit_area("5")},
                                                                {"COLUMNS", kColumnArea}}), {}, {"-I", support_dir().string()});
        if (program.empty()) continue;
        // The client CALLs no routine, so it runs without a module path; the support folder was
        // needed for its copybooks at compile time.
        EXPECT_EQ(run(std::vector<std::string>{program.string()}, {}, dir.path()).out, c.expected);
    }
}

// Routine names under targets "1" and "2" begin with underscores: cobc takes
// them neither as a program name nor as a copy member name, which is why
// those targets use the "TQ2" prefix.
TEST(SupportRoutines, CobcRefusesUnderscoreRoutineNames) {
    TempDir dir;
    // Apart from its name this is a complete program, so the underscore is what makes the compile
    // fail.
    write_file(dir / "_TQ2GBLS.cob", "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. _TQ2GBLS.\n"
                                     "       PROCEDURE DIVISION.\n           GOBACK.\n");
    RunResult program = run({"/usr/bin/cobc", "-m", "_TQ2GBLS.cob"}, {{"LD_PRELOAD", "\x01"}}, dir.path());
    EXPECT_NE(program.exit_code, 0);
    // The client itself has a valid name here and would compile without its last line, which
    // leaves the COPY of a member beginning with an underscore as the cause.
    write_file(dir / "CLIENT.cob", "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CLIENT.\n"
                                   "       PROCEDURE DIVISION.\n           GOBACK.\n       COPY _TQ2STYL IN TQ2SLIB.\n");
    RunResult copy = run({"/usr/bin/cobc", "-x", "-I", support_dir().string(), "CLIENT.cob"},
                         {{"LD_PRELOAD", "\x01"}}, dir.path());
    EXPECT_NE(copy.exit_code, 0);
    EXPECT_NE(copy.err.find("_"), std::string::npos) << copy.err;
}

// The CALL is dynamic, so the client builds although nothing supplies TQ2CTCP, and the lack shows
// when the CALL is reached. Plain run is used in place of run_client to keep the support modules
// off the path. The text searched for comes from the GnuCOBOL run time, not from a support
// routine.
TEST(SupportRoutines, MissingModuleIsLibcobsModuleNotFound) {
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "nfclient",
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NFCLIENT.\n       PROCEDURE DIVISION.\n"
        "           CALL \"TQ2CTCP\"\n           STOP RUN.\n");
    if (program.empty()) return;
    RunResult result = run({program.string()}, {{"COB_LIBRARY_PATH", "\x01"}}, dir.path());
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find("module 'TQ2CTCP' not found"), std::string::npos) << result.err;
}

// The expected-outcome routine against the outcome a test handler keeps
// (the client stands in for the handler and sets it), with expected-error
// items laid out as generated.
const char kExpectClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. FTCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2TSOUT.
       01  R--EXRS.
           02  R--EXR1.
            03  FILLER   PIC 9(4) COMP-5 VALUE 1031.
            03  FILLER   PIC 9(4) COMP-5 VALUE 0.
           02  R--EXR2.
            03  FILLER   PIC 9(4) COMP-5 VALUE 379.
            03  FILLER   PIC 9(4) COMP-5 VALUE 9.
            03  FILLER   PIC X(4) VALUE
               "FILE".
            03  FILLER   PIC X(5) VALUE
               "GONE!".
           02  FILLER    PIC X(3).
       01  SHORT-ITEM    PIC X(2).
       PROCEDURE DIVISION.
           CALL "TQ2FTST" USING R--EXR1
           MOVE "Y" TO TQ2-TO-SEEN
           MOVE 4 TO TQ2-TO-KIND
           MOVE 7 TO TQ2-TO-CODE
           CALL "TQ2FTST" USING R--EXR1
           MOVE 5 TO TQ2-TO-CODE
           CALL "TQ2FTST" USING R--EXR1
           CALL "TQ2FTST" USING R--EXR2
           MOVE 1 TO TQ2-TO-KIND
           MOVE 123 TO TQ2-TO-CODE
           MOVE "FILE GONE!" TO TQ2-TO-TEXT
           MOVE 10 TO TQ2-TO-LENGTH
           CALL "TQ2FTST" USING R--EXR2
           MOVE 124 TO TQ2-TO-CODE
           CALL "TQ2FTST" USING R--EXR2
           CALL "TQ2FTST" USING SHORT-ITEM
           DISPLAY "short item: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
)";

// An expected item starts with two 2-byte numbers. The first is kind * 256 + code: 1031 is 4 * 256
// + 7, error 07, and 379 is 1 * 256 + 123, message 1/123. The second is the length of the text
// that follows, 0 for the error and 9 for "FILE" and "GONE!" together. The outcome seen is not
// passed in the CALL; the client sets it in the items copied from TQ2TSOUT, and the routine's
// answers follow those changes.
TEST(SupportRoutines, ExpectedOutcomeMatchesWhatTheTestHandlerSawLast) {
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "ftclient", kExpectClient);
    if (program.empty()) return;
    RunResult result = run_client(program);
    // The first call comes before TQ2-TO-SEEN is set, hence SEEN NOTHING. The second matches and
    // the third differs in the code, 5 against 7. An expected message is then held against the
    // error still kept from before. "FILE GONE!" with its 10 characters matches the 9 of
    // "FILEGONE!", so blanks do not count, and it is also shown without them. The last mismatch is
    // due to the code alone, 124 against 123.
    EXPECT_EQ(result.out,
              "EXPECTED ERROR 07: MISMATCH, SEEN NOTHING\n"
              "EXPECTED ERROR 07: MATCH\n"
              "EXPECTED ERROR 07: MISMATCH, SEEN ERROR 05\n"
              "EXPECTED MESSAGE 1/123 FILEGONE!: MISMATCH, SEEN ERROR 05\n"
              "EXPECTED MESSAGE 1/123 FILEGONE!: MATCH\n"
              "EXPECTED MESSAGE 1/123 FILEGONE!: MISMATCH, SEEN MESSAGE 1/124 FILEGONE!\n"
              "short item: +000000016\n");
    // SHORT-ITEM has 2 bytes, less than the 4 that the two leading numbers need.
    EXPECT_NE(result.err.find("missing or too short"), std::string::npos) << result.err;
}

// The field moves: the edited item into the line image at COLUMN-COUNTER
// (which then holds its last column), and an item past either end of the
// image refused with run-time error 2 in the report control area: the unit
// form (no handler), the handler form with the device "0" block and the
// handler form of another device, each at both placements. A printer file's
// report has no handler and the short handler form: its error goes into that
// form, and the bytes after the area stay as they were.
const char kFieldClient[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. CHCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  R--WSDA.
           02  R--TMP   PIC S9(9) COMP-5 SYNC VALUE 0.
           02  R--CCA.
@COLUMNS@
            03  R--3TFA.
             04  R--3TFF PIC X(8).
       01  LINE-AREA.
           05  R--FD1   PIC X(20).
           05  GUARD    PIC X(4) VALUE "####".
       01  R--REPORTS.
@LEAD@
           02  UNIT-REPORT.
            03  R--1RCA.
@UNIT@
           02  HANDLER-REPORT.
            03  R--2RCA.
@HANDLER@
           02  OTHER-REPORT.
            03  R--3RCA.
             04  R--3PCT PIC S9(9) COMP-5 SYNC VALUE 0.
             04  R--3LCT PIC S9(9) COMP-5 SYNC VALUE 0.
             04  R--3PSN PIC S9(9) COMP-5 SYNC VALUE -1.
             04  R--3LSZ PIC S9(4) COMP-5 SYNC VALUE 0.
             04  LINE-LIMIT PIC S9(4) COMP-5 SYNC VALUE 20.
             04  R--3ERR PIC S9(4) COMP-5 SYNC VALUE 0.
             04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 20.
           02  AFTER-AREAS PIC X(8) VALUE "UNTOUCHD".
       PROCEDURE DIVISION.
           MOVE SPACES TO R--FD1
           MOVE "ABC" TO R--3TFF
           MOVE 3 TO R--ILN
           MOVE 5 TO COLUMN-COUNTER
           CALL "TQ2CHNF" USING R--CCA R--FD1 R--1RCA
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER " " R--1ERR
           MOVE "WXYZ" TO R--3TFF
           MOVE 4 TO R--ILN
           MOVE 18 TO COLUMN-COUNTER
           CALL "TQ2CHNF" USING R--CCA R--FD1 R--1RCA
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER " " R--1ERR
           MOVE 17 TO COLUMN-COUNTER
           CALL "TQ2CHMV" USING R--CCA R--FD1 R--2RCA
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER " " R--2ERR
           MOVE 0 TO COLUMN-COUNTER
           CALL "TQ2CHMV" USING R--CCA R--FD1 R--2RCA
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER " " R--2ERR
           MOVE 19 TO COLUMN-COUNTER
           CALL "TQ2CHMV" USING R--CCA R--FD1 R--3RCA
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER " " R--3ERR
           MOVE 0 TO R--3ERR
           CALL "TQ2CHNF" USING R--CCA R--FD1 R--3RCA
           DISPLAY "[" LINE-AREA "] " COLUMN-COUNTER " " R--3ERR
               " " AFTER-AREAS
           MOVE 9 TO R--ILN
           MOVE 1 TO COLUMN-COUNTER
           CALL "TQ2CHNF" USING R--CCA R--FD1 R--1RCA
           DISPLAY "work field overrun: " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
)";

// An item fits if its column is at least 1 and column + length - 1 is at most 20. ABC at 5 ends in
// 7, WXYZ at 17 ends exactly in 20, and WXYZ at 18 or 19 would end in 21 or 22 and is refused, as
// is column 0. A refused move leaves the line and COLUMN-COUNTER alone and puts 2 into the
// report's error item. The last call asks for 9 characters from an 8-byte work field, which is a
// wrong call and not a report error, so it gives return code 16.
TEST(SupportRoutines, FieldMovesPlaceAtTheColumnAndRefuseFieldsPastTheLine) {
    // The sixth line is TQ2CHNF with the 20-byte short handler form, after R--3ERR was cleared so
    // that the 2 must come from this call. The unit form has its error number at offset 24, which
    // would fall inside AFTER-AREAS here, so UNTOUCHD shows that the routine told the two forms
    // apart.
    const char* expected =
        "[    ABC             ####] +00007 +00000\n"
        "[    ABC             ####] +00018 +00002\n"
        "[    ABC         WXYZ####] +00020 +00000\n"
        "[    ABC         WXYZ####] +00000 +00002\n"
        "[    ABC         WXYZ####] +00019 +00002\n"
        "[    ABC         WXYZ####] +00019 +00002 UNTOUCHD\n"
        "work field overrun: +000000016\n";
    // The second lead puts a 2-byte item ahead of the report areas, so the first of them starts at
    // a different offset.
    for (const char* lead : {"", "           02  SHIFT PIC S9(4) COMP-5 SYNC VALUE 0."}) {
        TempDir dir;
        std::filesystem::path program = build_client(dir.path(), "chclient", fill(kFieldClient, {{"LEAD", lead},
                                                                           {"UNIT", unit_area("1")},
                                                                           {"HANDLER", handler_area_to_error("2")},
                                                                           {"COLUMNS", kColumnArea}}));
        if (program.empty()) continue;
        RunResult result = run_client(program);
        EXPECT_EQ(result.out, expected) << lead;
        EXPECT_NE(result.err.find("does not fit the column area's work field"), std::string::npos) << result.err;
    }
}

// No phase sets the copy library switch; the driver's start value names
// TQ2SLIB on purpose (the libraries PHSLIBQ and PHSLIBA are tested above).
TEST(SupportRoutines, CopyLibrarySwitchStartsAtTq2slib) {
    auto blocks = std::make_unique<ybrw::PhaseBlocks>();
    // The switch is read straight after the preparation, with no phase run in between, so the
    // check sees the bare start value. It is the character '1', not the number 1.
    ybrw::prepare_for_run(*blocks);
    EXPECT_EQ(blocks->state.copy_library_switch, '1');
}

}  // namespace
}  // namespace qvtest
