// The service's functions that hand the caller's texts on to the library's
// own wrapper entries, driven by COBOL programs compiled by cobc: each text
// reaches the system whole and in UTF-8, whatever its length against the
// wrapper's declared item (printer names of 8 to 28 bytes, other texts of 9
// to 81, folders of more than 80), and a shortcut's texts run its target
// with the very arguments given.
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

// Reads a whole file as bytes. A file that cannot be opened gives an empty string and no error, so
// a caller sees its absence as a failed comparison.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
          05 FILLER     PIC X(30) VALUE "ABCDEFGHIJ".
          05 FILLER     PIC X(30) VALUE "ABCDEFGH".
          05 FILLER     PIC X(30) VALUE "P05 printer".
          05 FILLER     PIC X(30) VALUE "QV PDF Printer".
          05 FILLER     PIC X(30) VALUE "Accounts Floor 3 LaserJet é".
          05 FILLER     PIC X(30) VALUE "ABCDEFGHI".
       01 NAME-TABLE REDEFINES NAMES.
          05 WANTED     PIC X(30) OCCURS 6.
       01 K             PIC 9.
       01 COUNT-SHOW    PIC 9.
       PROCEDURE DIVISION.
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 6
               MOVE WANTED(K) TO SELECTOR
               MOVE 2 TO PRT-LEVEL
               MOVE SPACES TO PRT-LIST
               MOVE 8 TO QV-API-FUNCTION
               CALL "QVWAPI" USING QV-API-CONTROL-BLOCK SELECTOR
                   PRT-LEVEL PRT-COUNT PRT-LIST UNUSED UNUSED
               MOVE PRT-COUNT TO COUNT-SHOW
               DISPLAY WANTED(K) "|" QV-API-RC "|" COUNT-SHOW "|"
                   PRT-NAME(1)(1:30) "|"
           END-PERFORM
           STOP RUN.
)COB";

// The names are chosen to catch a search by a part of the name. ABCDEFGH is the beginning of
// ABCDEFGHIJ and both exist, yet each search must count 1. ABCDEFGHI lies between them and names
// no printer, so it counts 0; the return code is still 1, because finding nothing is not a
// failure.
TEST(ServiceTexts, PrinterSearchFindsEachPrinterByItsWholeName) {
    TempDir home;
    // The printers are the section names of this file, which has to be in QV_HOME before the
    // program asks for them.
    std::ofstream(home / "printers.ini")
        << "[ABCDEFGH]\n[ABCDEFGHIJ]\n[P05 printer]\n[QV PDF Printer]\n[Accounts Floor 3 LaserJet é]\n";
    auto program = build_cobol(home.path(), "prnsrch", kPrinterSearchProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Each line holds the wanted name, the return code, the count and the first entry's name.
    // COBOL pads by bytes: the name ending in é has 27 characters but 28 bytes, so two blanks fill
    // its field of 30. The list is blanked before each search, so a name cannot be left over from
    // the one before.
    EXPECT_EQ(r.out,
              "ABCDEFGHIJ                    |+0000000001|1|ABCDEFGHIJ                    |\n"
              "ABCDEFGH                      |+0000000001|1|ABCDEFGH                      |\n"
              "P05 printer                   |+0000000001|1|P05 printer                   |\n"
              "QV PDF Printer                |+0000000001|1|QV PDF Printer                |\n"
              "Accounts Floor 3 LaserJet é  |+0000000001|1|Accounts Floor 3 LaserJet é  |\n"
              "ABCDEFGHI                     |+0000000001|0|                              |\n");
}

// INI, environment, file copy and folder functions with texts of 9, 21 and
// 81 bytes (UTF-8 among them): each is written, found and read back whole.
constexpr const char* kLongTextsProgram = R"COB(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. LONGTXT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVAPICB.
       COPY QVINIREQ.
       01 PATTERN.
          05 FILLER     PIC X(51) VALUE
             "é123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN".
          05 FILLER     PIC X(50) VALUE
             "OPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz-_".
       01 LENGTHS.
          05 FILLER     PIC 9(3) VALUE 9.
          05 FILLER     PIC 9(3) VALUE 21.
          05 FILLER     PIC 9(3) VALUE 81.
       01 LENGTH-TABLE REDEFINES LENGTHS.
          05 TEXT-LENGTH PIC 9(3) OCCURS 3.
       01 K             PIC 9.
       01 TLEN           PIC 9(3).
       01 HOME-DIR      PIC X(200).
       01 FILE-ONE      PIC X(1024).
       01 FILE-TWO      PIC X(1024).
       01 COPY-FLAG     PIC S9(9) COMP-5 VALUE 0.
       01 ENV-SIZE      PIC S9(9) COMP-5.
       01 ENV-NAME      PIC X(512).
       01 ENV-VALUE     PIC X(100).
       01 UNUSED        PIC X(4).
       01 VERDICT       PIC X(4).
       PROCEDURE DIVISION.
           ACCEPT HOME-DIR FROM ENVIRONMENT "QV_HOME"
           PERFORM VARYING K FROM 1 BY 1 UNTIL K > 3
               MOVE TEXT-LENGTH(K) TO TLEN
               PERFORM INI-TEXTS
               PERFORM ENV-TEXTS
               PERFORM FILE-TEXTS
           END-PERFORM
           STOP RUN.

       INI-TEXTS.
           MOVE SPACES TO FILE-ONE QV-INI-REQUEST
           STRING FUNCTION TRIM(HOME-DIR) "/i" PATTERN(1:TLEN) ".ini"
               DELIMITED BY SIZE INTO FILE-ONE
           MOVE PATTERN(1:TLEN) TO QV-INI-SECTION QV-INI-KEY
               QV-INI-VALUE
           MOVE 6 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK QV-INI-REQUEST
               FILE-ONE UNUSED UNUSED UNUSED UNUSED
           DISPLAY TLEN " INI WRITE " QV-API-RC
           MOVE SPACES TO QV-INI-VALUE
           MOVE 5 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK QV-INI-REQUEST
               FILE-ONE UNUSED UNUSED UNUSED UNUSED
           MOVE "DIFF" TO VERDICT
           IF QV-INI-VALUE = PATTERN(1:TLEN)
               MOVE "SAME" TO VERDICT
           END-IF
           DISPLAY TLEN " INI READ " QV-API-RC " " QV-INI-LENGTH
               " " VERDICT.

       ENV-TEXTS.
           MOVE PATTERN(1:TLEN) TO ENV-NAME ENV-VALUE
           MOVE 100 TO ENV-SIZE
           MOVE 138 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK ENV-SIZE
               ENV-NAME ENV-VALUE UNUSED UNUSED UNUSED
           MOVE SPACES TO ENV-VALUE
           MOVE 137 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK ENV-SIZE
               ENV-NAME ENV-VALUE UNUSED UNUSED UNUSED
           MOVE "DIFF" TO VERDICT
           IF ENV-VALUE(1:TLEN) = PATTERN(1:TLEN)
               MOVE "SAME" TO VERDICT
           END-IF
           DISPLAY TLEN " ENV " QV-API-RC " " VERDICT.

       FILE-TEXTS.
           MOVE SPACES TO FILE-ONE FILE-TWO
           STRING FUNCTION TRIM(HOME-DIR) "/i" PATTERN(1:TLEN) ".ini"
               DELIMITED BY SIZE INTO FILE-ONE
           STRING FUNCTION TRIM(HOME-DIR) "/c" PATTERN(1:TLEN) ".ini"
               DELIMITED BY SIZE INTO FILE-TWO
           MOVE 3 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK FILE-ONE
               FILE-TWO COPY-FLAG UNUSED UNUSED UNUSED
           DISPLAY TLEN " COPY " QV-API-RC
           MOVE SPACES TO FILE-ONE
           STRING FUNCTION TRIM(HOME-DIR) "/d" PATTERN(1:TLEN) "/sub"
               DELIMITED BY SIZE INTO FILE-ONE
           MOVE 4 TO QV-API-FUNCTION
           CALL "QVWAPI" USING QV-API-CONTROL-BLOCK FILE-ONE
               UNUSED UNUSED UNUSED UNUSED UNUSED
           DISPLAY TLEN " FOLDER " QV-API-RC.
)COB";

// For each length the program writes and reads an INI file, sets and reads an environment
// variable, copies the INI file and makes a folder, so the copy depends on the INI step before it.
// The program judges what it reads back, as SAME or DIFF, and the test then looks at the files
// themselves, so a text cut alike in both directions is still noticed.
TEST(ServiceTexts, TextsLongerThan8And20And80BytesGoWholeThroughTheOwnCalls) {
    TempDir home;
    auto program = build_cobol(home.path(), "longtxt", kLongTextsProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home.path().string()}}, home.path());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Has to stay byte for byte the same as the program's PATTERN, because the file and folder
    // names below are built from it. Lengths count bytes and é takes two, so the text of 9 is é
    // and the digits 1 to 7. None of the three lengths cuts a character in half.
    const std::string pattern =
        "é123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz-_";
    // A number as the program DISPLAYs its binary items.
    auto shown = [](size_t n) {
        // Ten digits after the sign: 81 gives a plus, eight zeros and 81.
        const std::string digits = std::to_string(n);
        return "+" + std::string(10 - digits.size(), '0') + digits;
    };
    std::string expected;
    for (size_t length : {9, 21, 81}) {
        // Three digits and the NUL, as the program's PIC 9(3) shows the length: 9 becomes 009.
        char n[4];
        std::snprintf(n, sizeof n, "%03zu", length);
        const std::string text = pattern.substr(0, length);
        // The return codes differ by function. The INI write, INI read and copy return 1, and the
        // read gives the length separately. For the environment the return code is itself the
        // length of the value, 21 for the text of 21 bytes, and making the folder returns 100.
        expected += std::string(n) + " INI WRITE +0000000001\n" + n + " INI READ +0000000001 " + shown(length) +
                    " SAME\n" + n + " ENV " + shown(length) + " SAME\n" + n + " COPY +0000000001\n" + n +
                    " FOLDER +0000000100\n";
        EXPECT_TRUE(fs::exists(home / ("c" + text + ".ini"))) << length;
        // Nothing else makes the folder above "sub", so one call of function 4 has to create both
        // levels.
        EXPECT_TRUE(fs::is_directory(home / ("d" + text) / "sub")) << length;
        const std::string ini = slurp(home / ("i" + text + ".ini"));
        EXPECT_NE(ini.find("[" + text + "]"), std::string::npos) << ini;
        // Section and value are kept whole, but the key holds at most 32 bytes. For the text of 81
        // bytes the key is therefore its first 32, ending in the letter u; the shorter texts are
        // their own keys.
        EXPECT_NE(ini.find(text.substr(0, 32) + "=" + text), std::string::npos) << ini;
    }
    EXPECT_EQ(r.out, expected);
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

// Follows one folder through the two functions: 1010 returns the chosen folder, the program moves
// it to the shortcut's folder field, and 1013 puts the desktop entry there. A path damaged in the
// first call would make the second one miss its place.
TEST(ServiceTexts, FolderBrowserAndShortcutKeepUtf8AndTheDesktopEntryRunsItsTarget) {
    TempDir home;
    // A root and a chosen folder of more than 80 bytes.
    const fs::path root = home / ("Bücher é " + std::string(60, 'r')), chosen = root / "Café";
    // Creates the root as well, since the chosen folder lies inside it.
    fs::create_directories(chosen);
    fs::create_directories(home / "script");
    // The line in this file stands in for the user's choice: the browser returns this folder, as
    // the journal and the place of the shortcut confirm.
    std::ofstream(home / "script" / "browse") << chosen.string() << "\n";
    const fs::path target = home / "args.sh", seen = home / "seen.txt";
    // The target writes each argument in brackets on a line of its own, so blanks and splits can
    // be seen. It writes to a .tmp file and renames it, because the test below takes the mere
    // existence of seen.txt as the sign that the output is complete.
    std::ofstream(target) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " << seen.string()
                          << ".tmp && mv " << seen.string() << ".tmp " << seen.string() << "\n";
    // Without the execute permission the launcher could not run the script.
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
    // The fields are title, switches, root and chosen folder, parted by tabs; the program's blank
    // switches come out as 0x0000.
    EXPECT_EQ(journal[0], "Pick\t0x0000\t" + root.string() + "\t" + chosen.string()) << "the root is used";
    const fs::path link = chosen / " Café \"q\" ;x.desktop";
    ASSERT_TRUE(fs::exists(link)) << r.err;
    const std::string entry = slurp(link);
    // The name begins with a blank. Readers of desktop entries ignore blanks right after the
    // equals sign, so this one is written as \s; the quotes and the semicolon stand as they are.
    EXPECT_NE(entry.find("\nName=\\sCafé \"q\" ;x\n"), std::string::npos) << entry;
    // Without gio the test ends here and still counts as passed; the checks of the entry's text
    // have been made by then.
    if (!fs::exists("/usr/bin/gio")) return;
    // The desktop's own launcher runs the entry: the target gets its three
    // arguments as they were given.
    const std::string launch = "cd '" + home.path().string() + "' && /usr/bin/gio launch '" + link.string() + "'";
    ASSERT_EQ(std::system(launch.c_str()), 0) << entry;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The launcher's return does not tell that the target has finished, so the test looks for the
    // file every 20 ms. The limit of 30 seconds keeps a target that never starts from hanging the
    // test.
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The quotes around "a b" join two words into one argument and are gone, while the semicolon
    // splits nothing. If the wait ran out, slurp gives an empty text and the comparison fails with
    // the entry shown.
    EXPECT_EQ(slurp(seen), "[a b]\n[c;d]\n[é]\n") << entry;
}

}  // namespace
}  // namespace qvtest
