// The service's functions that hand the caller's texts on to the library's
// own wrapper entries, driven by COBOL programs compiled by cobc: each text
// reaches the system whole and in UTF-8, whatever its length against the
// wrapper's declared item (printer names of 8, 10, 11 and 14 characters), and
// a shortcut's texts run its target with the very arguments given.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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

TEST(ServiceTexts, PrinterSearchFindsEachPrinterByItsWholeName) {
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

// Function 1010 from a root folder named in UTF-8, the chosen folder given
// back, and function 1013 making a shortcut there whose name and arguments
// hold UTF-8, quotes, blanks and semicolons.
constexpr const char* kShellProgram = R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHELLTXT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVAPICB.
       01 BROWSE-REQUEST.
          05 BR-OWNER     PIC S9(9) COMP-5 VALUE 0.
          05 BR-SWITCHES  PIC X(8) VALUE SPACES.
       01 BR-TITLE        PIC X(300) VALUE LOW-VALUES.
       01 FOLDER          PIC X(1024).
       01 ENV-TEXT        PIC X(1024).
       01 SHORTCUT.
          05 SC-SHOW      PIC S9(9) COMP-5 VALUE 1.
          05 SC-NAME      PIC X(50).
          05 SC-FOLDER    PIC X(250).
          05 SC-WORKDIR   PIC X(250).
          05 SC-TARGET    PIC X(250).
          05 SC-ARGS      PIC X(250).
          05 SC-ICON      PIC X(250).
          05 SC-ICON-INDEX PIC S9(9) COMP-5 VALUE 0.
       01 UNUSED          PIC X(4).
       PROCEDURE DIVISION.
           MOVE LOW-VALUES TO FOLDER
           ACCEPT ENV-TEXT FROM ENVIRONMENT "ROOT_FOLDER"
           STRING FUNCTION TRIM(ENV-TEXT TRAILING) X"00"
               DELIMITED BY SIZE INTO FOLDER
           MOVE "Pick" TO BR-TITLE(1:4)
           MOVE 1010 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK BROWSE-REQUEST
               BR-TITLE FOLDER UNUSED UNUSED UNUSED
           DISPLAY "BROWSE " QV-API-RC
           MOVE SPACES TO SHORTCUT(5:)
           MOVE 0 TO SC-ICON-INDEX
           MOVE ' Café "q" ;x' TO SC-NAME
           MOVE FOLDER TO SC-FOLDER
           ACCEPT SC-TARGET FROM ENVIRONMENT "TARGET"
           MOVE '"a b" c;d é' TO SC-ARGS
           MOVE 1013 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK SHORTCUT
               UNUSED UNUSED UNUSED UNUSED UNUSED
           DISPLAY "SHORTCUT " QV-API-RC " " QV-API-MESSAGE(1:22)
           STOP RUN.
)COB";

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ServiceTexts, FolderBrowserAndShortcutKeepUtf8AndTheDesktopEntryRunsItsTarget) {
    TempDir home;
    const fs::path root = home / "Bücher é", chosen = root / "Café";
    fs::create_directories(chosen);
    fs::create_directories(home / "script");
    std::ofstream(home / "script" / "browse") << chosen.string() << "\n";
    const fs::path target = home / "args.sh", seen = home / "seen.txt";
    std::ofstream(target) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " << seen.string()
                          << ".tmp && mv " << seen.string() << ".tmp " << seen.string() << "\n";
    fs::permissions(target, fs::perms::owner_all);
    auto program = build_cobol(home.path(), "shelltxt", kShellProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()},
                      {{"QV_HOME", home.path().string()}, {"ROOT_FOLDER", root.string()}, {"TARGET", target.string()}},
                      home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "BROWSE +0000000001\nSHORTCUT +0000000001 Operation completed ok\n");
    const std::vector<std::string> journal = read_lines(home / "journal" / "browse.log");
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "Pick\t0x0000\t" + root.string() + "\t" + chosen.string()) << "the root is used";
    const fs::path link = chosen / " Café \"q\" ;x.desktop";
    ASSERT_TRUE(fs::exists(link)) << r.err;
    const std::string entry = slurp(link);
    EXPECT_NE(entry.find("\nName=\\sCafé \"q\" ;x\n"), std::string::npos) << entry;
    if (!fs::exists("/usr/bin/gio")) return;
    // The desktop's own launcher runs the entry: the target gets its three
    // arguments as they were given.
    const std::string launch = "cd '" + home.path().string() + "' && /usr/bin/gio launch '" + link.string() + "'";
    ASSERT_EQ(std::system(launch.c_str()), 0) << entry;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(slurp(seen), "[a b]\n[c;d]\n[é]\n") << entry;
}

}  // namespace
}  // namespace qvtest
