// The report file handler called as generated programs call it: a file's
// control block and a report's control area (handler form) written as the
// report data phase writes them, in both placements, and the open, close,
// INITIATE, TERMINATE and line calls of OPEN, CLOSE, the report statements
// and the print procedures. The printed page image, the outcomes the test
// devices keep, the file statuses and the refused calls are compared.
#include "tests/precompiler_support/support_client.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qvtest {
namespace {

// A report file assigned to a literal name, device word @DEVICE@, and one
// report on it (page limit 60, line limit 40) with a CODE value of
// @CODELEN@ characters. @BLEAD@ and @RLEAD@ shift the block and the control
// area so that cobc puts slack before their first binary item.
const char kData[] = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. FHCLIENT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY TQ2TSOUT.
       01  R--WSDA.
           02  R--TMP   PIC S9(9) COMP-5 SYNC VALUE 0.
@BLEAD@
           02  PRINT-FILE.
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 0.
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 256.
            04  R--1FAI PIC X VALUE "0".
            04  FILLER  PIC X VALUE "0".
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 0.
            04  FILLER  PIC X(4) VALUE "@DEVICE@".
            04  R--1FST PIC XX.
            04  FILLER  PIC X VALUE "1".
            04  FILLER  PIC X VALUE "0".
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 0.
            04  FILLER  PIC X VALUE " ".
            04  FILLER  PIC X VALUE "0".
            04  FILLER  PIC X(4) VALUE "PRIN".
            04  FILLER  PIC X(6) VALUE LOW-VALUES.
            04  R--1SPF PIC X VALUE "0".
            04  FILLER  PIC X(1) VALUE LOW-VALUES.
            04  FILLER  PIC X(24) VALUE LOW-VALUES.
@NAME@
       01  R--1FNM      PIC X(@NAMELEN@) VALUE "@FILENAME@".
       01  REPORT-SALES.
@RLEAD@
           03  R--1RCA.
            04  R--1PCT PIC S9(9) COMP-5 SYNC VALUE 0.
            04  R--1LCT PIC S9(9) COMP-5 SYNC VALUE 0.
            04  R--1PSN PIC S9(9) COMP-5 SYNC VALUE -1.
            04  R--1LSZ PIC S9(4) COMP-5 SYNC VALUE 0.
            04  LINE-LIMIT PIC S9(4) COMP-5 SYNC VALUE 40.
            04  R--1RAI PIC X VALUE "0".
            04  FILLER  PIC X VALUE "0".
            04  FILLER  PIC X(30) VALUE "SALES".
            04  FILLER  PIC X VALUE "0".
            04  R--1HDP PIC X VALUE "0".
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 60.
            04  CODE-LEN PIC S9(4) COMP-5 SYNC VALUE @CODELEN@.
            04  R--1ERR PIC S9(4) COMP-5 SYNC VALUE 0.
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 0.
            04  R--1RNM PIC S9(4) COMP-5 SYNC VALUE 0.
            04  FILLER  PIC X(32) VALUE LOW-VALUES.
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 40.
            04  R--1FCT PIC S9(4) COMP-5 SYNC.
            04  FILLER  PIC X(4) VALUE LOW-VALUES.
@CODE@
       01  R--URDA.
           03  R--FD2   PIC X(40).
           03  R--FD3   PIC X(12).
       01  R--CLD.
           02  R--CLH.
            03  FILLER  PIC S9(4) COMP-5 SYNC VALUE 40.
            03  R--CLH2 PIC S9(4) COMP-5 SYNC VALUE 256.
           02  R--CRC   PIC X(40).
       01  OPERAND-1    PIC X(8) VALUE "OPERAND".
       01  R--UEXRS.
           02  R--UEXR1.
            03  FILLER  PIC 9(4) COMP-5 VALUE 1026.
            03  FILLER  PIC 9(4) COMP-5 VALUE 0.
           02  R--UEXR2.
            03  FILLER  PIC 9(4) COMP-5 VALUE 816.
            03  FILLER  PIC 9(4) COMP-5 VALUE 12.
            03  FILLER  PIC X(12) VALUE "FILESTATUS48".
       PROCEDURE DIVISION.
)";

const char kPointerName[] = R"(            04  R--1FNL PIC S9(4) COMP-5 SYNC VALUE @NAMELEN@.
            04  FILLER  PIC S9(4) COMP-5 SYNC VALUE 0.
            04  R--1FNA USAGE POINTER.)";

// The statements as the generated procedures order them; every handler call
// is followed by what it left.
const char kShow[] = R"(       SHOW-CALL.
           DISPLAY "fst " R--1FST " fai " R--1FAI " rai " R--1RAI
               " psn " R--1PSN " err " R--1ERR " rc " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           IF TQ2-TO-SEEN = "Y"
               DISPLAY "  outcome " TQ2-TO-KIND "/" TQ2-TO-CODE " "
                   TQ2-TO-TEXT (1:TQ2-TO-LENGTH)
           END-IF.
)";

std::string client(const std::string& device, const std::string& statements, const std::string& block_lead,
                   const std::string& area_lead, int code_length, const std::string& file_name,
                   bool dd_name = false) {
    std::string name = dd_name ? "            04  DDNAME  PIC X(8) VALUE \"" + file_name + "\"." : kPointerName;
    std::string code = code_length == 0
                           ? ""
                           : "            04  CODE-VALUE PIC X(4) VALUE \"" + std::string("AB ", code_length) + "\".";
    return fill(std::string(kData) + statements + kShow,
                {{"NAME", name},
                 {"DEVICE", device},
                 {"BLEAD", block_lead},
                 {"RLEAD", area_lead},
                 {"CODELEN", std::to_string(code_length)},
                 {"CODE", code},
                 {"NAMELEN", std::to_string(file_name.size())},
                 {"FILENAME", file_name}});
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// OPEN, INITIATE, lines of two pages (a line at its LINE-COUNTER, a counted
// field written with no new line number, a group that prints no line, the
// merged line of a repeated set with its line size), TERMINATE with a
// run-time error kept, CLOSE.
const char kReportRun[] = R"(           SET R--1FNA TO ADDRESS OF R--1FNM
           MOVE 1 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 6 TO R--1RAI
           PERFORM CALL-HANDLER
           MOVE 0 TO R--1PSN R--1LCT
           MOVE 1 TO R--1PCT
           MOVE 2 TO R--1LCT
           MOVE "   SALES REPORT" TO R--FD2
           PERFORM PRINT-LINE
           MOVE 4 TO R--1LCT
           MOVE "NORTH        12" TO R--FD2
           PERFORM PRINT-LINE
           MOVE "*COUNTED*" TO R--FD3
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--FD3
           PERFORM SHOW-CALL
           MOVE 7 TO R--1LCT
           MOVE 0 TO R--TMP
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--TMP
           PERFORM SHOW-CALL
           MOVE 8 TO R--1LCT
           MOVE "SOUTH         7" TO R--FD2
           PERFORM PRINT-LINE
           MOVE 0 TO R--1PSN
           ADD 1 TO R--1PCT
           MOVE 2 TO R--1LCT
           MOVE "A1   B1   C1   D1" TO R--CRC
           MOVE 9 TO R--1LSZ
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--CLD
           PERFORM SHOW-CALL
           MOVE 3 TO R--1LCT
           MOVE "TOTAL        19" TO R--FD2
           PERFORM PRINT-LINE
           MOVE 2 TO R--1ERR
           MOVE 8 TO R--1RAI
           PERFORM CALL-HANDLER
           MOVE -1 TO R--1PSN
           MOVE 0 TO R--1RAI
           MOVE 9 TO R--1FAI
           PERFORM CALL-HANDLER
           STOP RUN.
       PRINT-LINE.
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--FD2
           PERFORM SHOW-CALL.
       CALL-HANDLER.
           MOVE 0 TO R--TMP
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--TMP
           PERFORM SHOW-CALL.
)";

TEST(ReportFileHandler, PrintsThePagesOfAReport) {
    const char* calls =
        "fst 00 fai 0 rai 0 psn -0000000001 err +00000 rc +000000000\n"   // OPEN OUTPUT
        "fst 00 fai 0 rai 0 psn -0000000001 err +00000 rc +000000000\n"   // INITIATE
        "fst 00 fai 0 rai 0 psn +0000000002 err +00000 rc +000000000\n"
        "fst 00 fai 0 rai 0 psn +0000000004 err +00000 rc +000000000\n"
        "fst 00 fai 0 rai 0 psn +0000000005 err +00000 rc +000000000\n"   // counted field: next line
        "fst 00 fai 0 rai 0 psn +0000000007 err +00000 rc +000000000\n"   // no line: moved to 7
        "fst 00 fai 0 rai 0 psn +0000000008 err +00000 rc +000000000\n"
        "fst 00 fai 0 rai 0 psn +0000000002 err +00000 rc +000000000\n"   // page 2, merged line
        "fst 00 fai 0 rai 0 psn +0000000003 err +00000 rc +000000000\n"
        "fst 00 fai 0 rai 0 psn +0000000003 err +00002 rc +000000000\n"   // TERMINATE
        "fst 00 fai 0 rai 0 psn -0000000001 err +00002 rc +000000000\n";  // CLOSE
    // The handler CALLed as a module, or copied in after the program as the
    // general procedures copy it; under the "YBR" prefix with binary items,
    // by the name the made-up print record calls.
    struct Case {
        const char* block_lead;
        const char* area_lead;
        int code_length;
        const char* library;
        const char* page_image;
        bool ybr = false;
    };
    const Case cases[] = {
        {"", "", 0, nullptr,
         "\n   SALES REPORT\n\nNORTH        12\n*COUNTED*\n\n\nSOUTH         7\n"
         "\f\nA1   B1\nTOTAL        19\n"},
        {"           02  SHIFT-1 PIC X.", "           03  SHIFT-2 PIC S9(4) COMP-5 SYNC.", 2, "TQ2SLIB",
         "\nAB   SALES REPORT\n\nABNORTH        12\nAB*COUNTED*\n\n\nABSOUTH         7\n"
         "\f\nABA1   B1\nABTOTAL        19\n"},
        {"           02  SHIFT-1 PIC XXX.", "           03  SHIFT-2 PIC X.", 3, "PHSLIBA",
         "\nAB    SALES REPORT\n\nAB NORTH        12\nAB *COUNTED*\n\n\nAB SOUTH         7\n"
         "\f\nAB A1   B1\nAB TOTAL        19\n"},
        {"", "           03  SHIFT-2 PIC S9(4) COMP-5 SYNC.", 0, nullptr,
         "\n   SALES REPORT\n\nNORTH        12\n*COUNTED*\n\n\nSOUTH         7\n\f\nA1   B1\nTOTAL        19\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block_lead) + " / " + c.area_lead);
        TempDir dir;
        std::string source = client("PRNT", kReportRun, c.block_lead, c.area_lead, c.code_length, "sales.lst");
        std::map<std::string, std::string> env;
        if (c.ybr) {
            for (auto [from, to] : {std::pair{"COMP-5", "BINARY"}, std::pair{"\"TQ2FCTL\"", "\"YBRFHCTL\""}})
                for (size_t at = source.find(from); at != std::string::npos; at = source.find(from, at))
                    source.replace(at, std::string(from).size(), to);
        }
        if (c.library) {
            source += std::string("       END PROGRAM FHCLIENT.\n       COPY TQ2FCTL IN ") + c.library +
                      ".\n       END PROGRAM TQ2FCTL.\n";
            env["COB_LIBRARY_PATH"] = "\x01";
        }
        std::filesystem::path program = build_client(dir.path(), "fhprint", source);
        if (program.empty()) continue;
        RunResult result = c.library ? run({program.string()}, env, dir.path()) : run_client(program);
        std::string expected = calls;
        if (c.ybr) {
            // BINARY items show one digit fewer than COMP-5 ones.
            for (const char* shown : {"psn +0", "psn -0", "err +0"})
                for (size_t at = expected.find(shown); at != std::string::npos; at = expected.find(shown, at + 1))
                    expected.erase(at + 5, 1);
        }
        EXPECT_EQ(result.out, expected);
        EXPECT_NE(result.err.find(">>REPORT WRITER RUN-TIME ERROR 2: a line is wider than the report's line limit"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(read_file(dir.path() / "sales.lst"), c.page_image);
    }
}

// A test device keeps each call's outcome (the run-time error number, or a
// file status as a message), which the expected-outcome routine compares
// with the expected-error items; the EDI test device writes its lines as
// segments, without positions or pages.
const char kTestRun[] = R"(           SET R--1FNA TO ADDRESS OF R--1FNM
           MOVE 1 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 6 TO R--1RAI
           PERFORM CALL-HANDLER
           MOVE 0 TO R--1PSN R--1LCT
           MOVE 3 TO R--1LCT
           MOVE "ISA*00*SENDER" TO R--FD2
           PERFORM PRINT-LINE
           MOVE 2 TO R--1ERR
           MOVE 0 TO R--1PSN
           MOVE 5 TO R--1LCT
           MOVE "GS*IN" TO R--FD2
           PERFORM PRINT-LINE
           CALL "TQ2FTST" USING R--UEXR1
           MOVE 9 TO R--1FAI
           PERFORM CALL-HANDLER
           PERFORM PRINT-LINE
           CALL "TQ2FTST" USING R--UEXR2
           CALL "TQ2FTST" USING R--UEXR1
           STOP RUN.
       PRINT-LINE.
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--FD2
           PERFORM SHOW-CALL.
       CALL-HANDLER.
           MOVE 0 TO R--TMP
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--TMP
           PERFORM SHOW-CALL.
)";

TEST(ReportFileHandler, TestDevicesKeepEachCallsOutcome) {
    const char* calls =
        "fst 00 fai 0 rai 0 psn -0000000001 err +00000 rc +000000000\n"
        "  outcome +0000000004/+0000000000 \n"
        "fst 00 fai 0 rai 0 psn -0000000001 err +00000 rc +000000000\n"
        "  outcome +0000000004/+0000000000 \n"
        "fst 00 fai 0 rai 0 psn +0000000003 err +00000 rc +000000000\n"
        "  outcome +0000000004/+0000000000 \n"
        "fst 00 fai 0 rai 0 psn +0000000005 err +00002 rc +000000000\n"
        "  outcome +0000000004/+0000000002 \n"
        "EXPECTED ERROR 02: MATCH\n"
        "fst 00 fai 0 rai 0 psn +0000000005 err +00002 rc +000000000\n"
        "  outcome +0000000004/+0000000002 \n"
        "fst 48 fai 0 rai 0 psn +0000000005 err +00002 rc +000000000\n"
        "  outcome +0000000003/+0000000048 FILE STATUS 48\n"
        "EXPECTED MESSAGE 3/048 FILESTATUS48: MATCH\n"
        "EXPECTED ERROR 02: MISMATCH, SEEN MESSAGE 3/048 FILESTATUS48\n";
    struct Case {
        const char* device;
        const char* output;
    };
    for (const Case& c : {Case{"TEST", "\n\nISA*00*SENDER\n\f\n\n\n\nGS*IN\n"}, Case{"TEDI", "ISA*00*SENDER\nGS*IN\n"}}) {
        SCOPED_TRACE(c.device);
        TempDir dir;
        std::filesystem::path program =
            build_client(dir.path(), "fhtest", client(c.device, kTestRun, "", "", 0, "edi.out"));
        if (program.empty()) continue;
        RunResult result = run_client(program);
        EXPECT_EQ(result.out, calls);
        EXPECT_EQ(result.err, "") << "a test device tells no run-time error itself";
        EXPECT_EQ(read_file(dir.path() / "edi.out"), c.output);
    }
}

// File statuses of calls out of order, the report's run-time error 14 for a
// line before INITIATE, EXTEND, the handler called with the operands of
// MODE ... USING, and refused calls.
const char kStatusRun[] = R"(           SET R--1FNA TO ADDRESS OF R--1FNM
           MOVE 0 TO R--1PSN
           MOVE 1 TO R--1LCT
           MOVE "BEFORE OPEN" TO R--FD2
           PERFORM PRINT-LINE
           MOVE 5 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 2 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 1 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 1 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE "FIRST RUN" TO R--FD2
           PERFORM PRINT-LINE
           MOVE 3 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 0 TO R--1FAI
           MOVE 7 TO R--1RAI
           PERFORM CALL-HANDLER
           MOVE 0 TO R--1RAI
           MOVE -1 TO R--1PSN
           PERFORM PRINT-LINE
           MOVE 0 TO R--1ERR R--1PSN
           MOVE 9 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 9 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 2 TO R--1FAI
           PERFORM CALL-HANDLER
           MOVE 0 TO R--1PSN
           MOVE 1 TO R--1LCT
           MOVE "SECOND RUN" TO R--FD2
           CALL "TQ2FUSG" USING OPERAND-1 OPERAND-1 PRINT-FILE R--1RCA
               R--FD2
           PERFORM SHOW-CALL
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA
           PERFORM SHOW-CALL
           CALL "TQ2FCTL" USING R--TMP R--1RCA R--FD2
           PERFORM SHOW-CALL
           CALL "TQ2FCTL" USING PRINT-FILE R--CLD R--FD2
           PERFORM SHOW-CALL
           MOVE 9 TO CODE-LEN
           PERFORM PRINT-LINE
           MOVE 0 TO CODE-LEN
           MOVE 9 TO R--1FAI
           PERFORM CALL-HANDLER
           STOP RUN.
       PRINT-LINE.
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--FD2
           PERFORM SHOW-CALL.
       CALL-HANDLER.
           MOVE 0 TO R--TMP
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--TMP
           PERFORM SHOW-CALL.
)";

TEST(ReportFileHandler, TellsFileStatusesAndRefusesWrongCalls) {
    const char* calls =
        "fst 48 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // line before OPEN
        "fst 37 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // OPEN INPUT
        "fst 35 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // OPEN EXTEND, no file
        "fst 00 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // OPEN OUTPUT
        "fst 41 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // open twice
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000000\n"
        "fst 00 fai 3 rai 0 psn +0000000001 err +00000 rc +000000016\n"   // unknown file action
        "fst 00 fai 0 rai 7 psn +0000000001 err +00000 rc +000000016\n"   // unknown report action
        "fst 00 fai 0 rai 0 psn -0000000001 err +00014 rc +000000000\n"   // line before INITIATE
        "fst 00 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // CLOSE
        "fst 42 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // close twice
        "fst 00 fai 0 rai 0 psn +0000000000 err +00000 rc +000000000\n"   // OPEN EXTEND
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000000\n"   // with USING operands
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000016\n"   // two items
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000016\n"   // short block
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000016\n"   // no handler block
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000016\n"   // CODE value past the area
        "fst 00 fai 0 rai 0 psn +0000000001 err +00000 rc +000000000\n";  // CLOSE
    TempDir dir;
    std::filesystem::path program = build_client(dir.path(), "fhstatus", client("PRNT", kStatusRun, "", "", 0, "run.lst"));
    if (program.empty()) return;
    RunResult result = run_client(program);
    EXPECT_EQ(result.out, calls);
    for (const char* message : {"unknown file action \"3\"", "unknown report action \"7\"",
                                "the file's control block, the report control area and a line",
                                "the file's control block is too short", "the report control area has no handler block",
                                "the CODE value does not fit the report control area"})
        EXPECT_NE(result.err.find(message), std::string::npos) << message << "\n" << result.err;
    EXPECT_EQ(read_file(dir.path() / "run.lst"), "FIRST RUN\n\fSECOND RUN\n");
}

// A DD-style name goes through the environment as an ASSIGN name does. DOSP
// (the word a DUPLICATED file without MODE gets) prints as PRNT does; a
// site's own device word is refused once, naming the word and the words served.
TEST(ReportFileHandler, TakesADdNameAndRefusesAnUnknownDevice) {
    const std::string statements = R"(           MOVE 1 TO R--1FAI
           MOVE 0 TO R--TMP
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--TMP
           PERFORM SHOW-CALL
           MOVE 1 TO R--1FAI
           CALL "TQ2FCTL" USING PRINT-FILE R--1RCA R--TMP
           STOP RUN.
)";
    const std::string opened = "fst 00 fai 0 rai 0 psn -0000000001 err +00000 rc +000000000\n";
    struct Case {
        const char* device;
        std::string out;
        bool printed;
    };
    for (const Case& c : {Case{"PRNT", opened, true}, Case{"DOSP", opened, true},
                          Case{"LAZR", "fst    fai 1 rai 0 psn -0000000001 err +00000 rc +000000016\n", false}}) {
        SCOPED_TRACE(c.device);
        TempDir dir;
        std::filesystem::path program =
            build_client(dir.path(), "fhddname", client(c.device, statements, "", "", 0, "PRINTER", true));
        if (program.empty()) continue;
        RunResult result = run_client(program, {{"DD_PRINTER", (dir.path() / "mapped.lst").string()}});
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(std::filesystem::exists(dir.path() / "mapped.lst"), c.printed);
        const std::string told = "report file handler: no handler for the device \"LAZR\"; nothing is written. Name "
                                 "PRNT, DOSP, TEST or TEDI in the file's MODE clause\n";
        EXPECT_EQ(result.err, c.printed ? "" : told);
    }
}

}  // namespace
}  // namespace qvtest
