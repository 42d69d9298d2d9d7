// The service's functions that hand the caller's texts on to the library's
// own wrapper entries, driven by a COBOL program compiled by cobc: each text
// reaches the wrapper whole, whatever its length against the wrapper's
// declared item (names of 8, 10, 11 and 14 characters for the printers).
#include <filesystem>
#include <fstream>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// Function 8 searching by each printer's name: the count and the first
// entry's name.
constexpr const char* kPrinterSearchProgram = R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRNSRCH.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVAPICB.
       01 SELECTOR      PIC X(80).
       01 PRT-LEVEL     PIC S9(9) COMP-5.
       01 PRT-COUNT     PIC S9(9) COMP-5.
       01 PRT-LIST.
          05 PRT-ENTRY OCCURS 25.
             10 PRT-FLAGS   PIC X(15).
             10 PRT-NAME    PIC X(100).
             10 FILLER      PIC X(829).
       01 UNUSED        PIC X(4).
       01 NAMES.
          05 FILLER     PIC X(20) VALUE "ABCDEFGHIJ".
          05 FILLER     PIC X(20) VALUE "ABCDEFGH".
          05 FILLER     PIC X(20) VALUE "P05 printer".
          05 FILLER     PIC X(20) VALUE "QV PDF Printer".
          05 FILLER     PIC X(20) VALUE "ABCDEFGHI".
       01 NAME-TABLE REDEFINES NAMES.
          05 WANTED     PIC X(20) OCCURS 5.
       01 K             PIC 9.
       01 COUNT-SHOW    PIC 9.
       PROCEDURE DIVISION.
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 5
               MOVE WANTED(K) TO SELECTOR
               MOVE 2 TO PRT-LEVEL
               MOVE SPACES TO PRT-LIST
               MOVE 8 TO QV-API-FUNCTION
               CALL "QVWAPI" USING QV-API-CONTROL-BLOCK SELECTOR
                   PRT-LEVEL PRT-COUNT PRT-LIST UNUSED UNUSED
               MOVE PRT-COUNT TO COUNT-SHOW
               DISPLAY WANTED(K) "|" QV-API-RC "|" COUNT-SHOW "|"
                   PRT-NAME(1)(1:20) "|"
           END-PERFORM
           STOP RUN.
)COB";

TEST(OwnCalls, PrinterSearchFindsEachPrinterByItsWholeName) {
    TempDir home;
    std::ofstream(home / "printers.ini") << "[ABCDEFGH]\n[ABCDEFGHIJ]\n[P05 printer]\n[QV PDF Printer]\n";
    auto program = build_cobol(home.path(), "prnsrch", kPrinterSearchProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "ABCDEFGHIJ          |+0000000001|1|ABCDEFGHIJ          |\n"
              "ABCDEFGH            |+0000000001|1|ABCDEFGH            |\n"
              "P05 printer         |+0000000001|1|P05 printer         |\n"
              "QV PDF Printer      |+0000000001|1|QV PDF Printer      |\n"
              "ABCDEFGHI           |+0000000001|0|                    |\n");
}

}  // namespace
}  // namespace qvtest
