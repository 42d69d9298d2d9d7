// End to end: a COBOL program compiled by cobc uses the exported registry and
// file wrappers of libqv32.so as an application does: it finds its settings
// file through its registry key, reads it, copies it, and reports a missing
// file through QX_GETLASTERROR; another changes the case of Windows-1252 and
// UTF-8 names and reads a UTF-8 command line longer than its item.
#include "kernel_fixture.h"

#include "qvplat/process.h"
#include "qvplat/profile.h"
#include "qvplat/registry.h"
#include "tests/support/cobol.h"

namespace qvtest {
namespace {

constexpr const char* kProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SETTINGS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       01 ROOT-KEY-X       PIC X(4) VALUE X"01000080".
       01 ROOT-KEY REDEFINES ROOT-KEY-X PIC S9(9) COMP-5.
       01 SUBKEY           PIC X(1024).
       01 ZERO-VAL         PIC S9(9) COMP-5 VALUE 0.
       01 ACCESS-MASK      PIC S9(9) COMP-5 VALUE 131097.
       01 APP-KEY          PIC S9(9) COMP-5 VALUE 0.
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       01 VALUE-NAME       PIC X(1024).
       01 VALUE-TYPE       PIC S9(9) COMP-5 VALUE 0.
       01 VALUE-DATA       PIC X(300).
       01 DATA-LEN         PIC S9(9) COMP-5 VALUE 300.
       01 FILE-NAME        PIC X(1024).
       01 COPY-NAME        PIC X(1024).
       01 GENERIC-READ-X   PIC X(4) VALUE X"00000080".
       01 GENERIC-READ REDEFINES GENERIC-READ-X PIC S9(9) COMP-5.
       01 OPEN-EXISTING    PIC S9(9) COMP-5 VALUE 3.
       01 HFILE            PIC S9(9) COMP-5 VALUE 0.
       01 BUFFER           PIC X(200).
       01 TO-READ          PIC S9(9) COMP-5 VALUE 200.
       01 GOT              PIC S9(9) COMP-5 VALUE 0.
       01 ERR-CODE         PIC S9(9) COMP-5 VALUE 0.
       01 NUL-CHAR         PIC X VALUE X"00".
       PROCEDURE DIVISION.
           MOVE "SETTINGS" TO QV-TR-PROGRAM
           STRING "Software\Acme\Ledger" NUL-CHAR DELIMITED BY SIZE
               INTO SUBKEY
           CALL "QX_REGOPENKEYEX" USING TRACE-REC ROOT-KEY SUBKEY
               ZERO-VAL ACCESS-MASK APP-KEY RC
           DISPLAY "OPEN " RC
           STRING "SettingsFile" NUL-CHAR DELIMITED BY SIZE
               INTO VALUE-NAME
           CALL "QX_REGQUERYVALUEEX" USING TRACE-REC APP-KEY VALUE-NAME
               OMITTED VALUE-TYPE VALUE-DATA DATA-LEN RC
           DISPLAY "QUERY " RC " TYPE " VALUE-TYPE " LEN " DATA-LEN
           MOVE VALUE-DATA TO FILE-NAME
           CALL "QX_CREATEFILE" USING TRACE-REC FILE-NAME GENERIC-READ
               ZERO-VAL OMITTED OPEN-EXISTING ZERO-VAL ZERO-VAL HFILE
           CALL "QX_READFILE" USING TRACE-REC HFILE BUFFER TO-READ GOT
               OMITTED RC
           DISPLAY "READ " RC " " GOT
           DISPLAY BUFFER(1:GOT)
           CALL "QX_CLOSEHANDLE" USING TRACE-REC HFILE RC
           DISPLAY "CLOSE " RC
           MOVE "settings-copy.ini" TO COPY-NAME
           CALL "QX_COPYFILE" USING TRACE-REC FILE-NAME COPY-NAME
               ZERO-VAL RC
           DISPLAY "COPY " RC
           MOVE SPACES TO COPY-NAME
           CALL "QX_COPYFILE" USING TRACE-REC FILE-NAME COPY-NAME
               ZERO-VAL RC
           DISPLAY "COPY TO BLANKS " RC
           MOVE SPACES TO FILE-NAME
           STRING "no-such-file.ini" NUL-CHAR DELIMITED BY SIZE
               INTO FILE-NAME
           CALL "QX_CREATEFILE" USING TRACE-REC FILE-NAME GENERIC-READ
               ZERO-VAL OMITTED OPEN-EXISTING ZERO-VAL ZERO-VAL HFILE
           CALL "QX_GETLASTERROR" USING TRACE-REC ERR-CODE
           DISPLAY "MISSING " HFILE " " ERR-CODE
           CALL "QX_REGCLOSEKEY" USING TRACE-REC APP-KEY RC
           DISPLAY "CLOSEKEY " RC
           STOP RUN.
)";

constexpr const char* kEnder = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ENDER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       01 GMEM-FLAGS       PIC S9(9) COMP-5 VALUE 66.
       01 GMEM-SIZE        PIC S9(9) COMP-5 VALUE 64.
       01 HMEM             PIC S9(9) COMP-5 VALUE 0.
       01 ADDR             PIC S9(9) COMP-5 VALUE 0.
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       01 NAME-TEXT        PIC X(14)
           VALUE X"6C6564676572206DC3BC6C6C6572".
       01 NAME-LEN         PIC S9(9) COMP-5 VALUE 14.
       01 UTF8-TEXT        PIC X(16) VALUE "café ÿ 名 œ".
       01 UTF8-LEN         PIC S9(9) COMP-5 VALUE 16.
       01 EXIT-CODE        PIC S9(9) COMP-5 VALUE 0.
       01 CMD-LINE-TEXT    PIC X(1024).
       PROCEDURE DIVISION.
           MOVE "ENDER" TO QV-TR-PROGRAM
           CALL "QX_GLOBALALLOC" USING TRACE-REC GMEM-FLAGS GMEM-SIZE
               HMEM
           CALL "QX_GLOBALLOCK" USING TRACE-REC HMEM ADDR
           IF ADDR = HMEM AND ADDR > 0
               DISPLAY "LOCKED AT HANDLE"
           END-IF
           CALL "QX_GLOBALUNLOCK" USING TRACE-REC HMEM RC
           CALL "QX_GLOBALFREE" USING TRACE-REC HMEM RC
           DISPLAY "FREE " RC
           CALL "QX_CHARUPPERBUFF" USING TRACE-REC NAME-TEXT NAME-LEN RC
           DISPLAY "UPPER " NAME-TEXT
           CALL "QX_CHARUPPERBUFF" USING TRACE-REC UTF8-TEXT UTF8-LEN RC
           DISPLAY "UTF8 UPPER [" UTF8-TEXT "]"
           CALL "QX_CHARLOWERBUFF" USING TRACE-REC UTF8-TEXT UTF8-LEN RC
           DISPLAY "UTF8 LOWER [" UTF8-TEXT "]"
           CALL "QX_GETCOMMANDLINE" USING TRACE-REC CMD-LINE-TEXT
           DISPLAY "COMMAND [" CMD-LINE-TEXT "]"
           CALL "QX_EXITPROCESS" USING TRACE-REC EXIT-CODE
           DISPLAY "NOT REACHED"
           STOP RUN.
)";


// Buffers shorter than the room the program states: each result is judged
// against the item the program really passed.
constexpr const char* kShortItems = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHORTBUF.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY QVTRREC REPLACING ==QV-TRACE-RECORD== BY ==TRACE-REC==.
       01 FILE-NAME        PIC X(1024).
       01 STATED-ROOM      PIC S9(9) COMP-5 VALUE 500.
       01 SHORT-AREA       PIC X(10).
       01 AFTER-AREA       PIC X(10) VALUE "UNTOUCHED".
       01 FILE-PART        PIC X(1024).
       01 RC               PIC S9(9) COMP-5 VALUE 0.
       01 ERR-CODE         PIC S9(9) COMP-5 VALUE 0.
       01 NUL-CHAR         PIC X VALUE X"00".
       01 ZERO-VAL         PIC S9(9) COMP-5 VALUE 0.
       01 WINDOWS-CREATE   PIC S9(9) COMP-5 VALUE 32804.
       01 DOCUMENTS        PIC S9(9) COMP-5 VALUE 5.
       PROCEDURE DIVISION.
           MOVE "SHORTBUF" TO QV-TR-PROGRAM
           STRING "a-rather-long-file-name.dat" NUL-CHAR
               DELIMITED BY SIZE INTO FILE-NAME
           MOVE SPACES TO SHORT-AREA
           CALL "QX_GETFULLPATHNAME" USING TRACE-REC FILE-NAME
               STATED-ROOM SHORT-AREA FILE-PART RC
           CALL "QX_GETLASTERROR" USING TRACE-REC ERR-CODE
           DISPLAY "PATH " RC " ERR " ERR-CODE " [" SHORT-AREA "] "
               AFTER-AREA
           MOVE SPACES TO SHORT-AREA
           CALL "QX_GETWINDOWSDIRECTORY" USING TRACE-REC SHORT-AREA
               STATED-ROOM RC
           CALL "QX_GETLASTERROR" USING TRACE-REC ERR-CODE
           DISPLAY "WINDIR " RC " ERR " ERR-CODE " [" SHORT-AREA "] "
               AFTER-AREA
           MOVE SPACES TO SHORT-AREA
           CALL "QX_SHGETFOLDERPATH" USING TRACE-REC ZERO-VAL
               WINDOWS-CREATE ZERO-VAL ZERO-VAL SHORT-AREA RC
           CALL "QX_GETLASTERROR" USING TRACE-REC ERR-CODE
           DISPLAY "FOLDER " RC " ERR " ERR-CODE " " AFTER-AREA
           MOVE SPACES TO SHORT-AREA
           CALL "QX_SHGETFOLDERPATH" USING TRACE-REC ZERO-VAL
               DOCUMENTS ZERO-VAL ZERO-VAL SHORT-AREA RC
           CALL "QX_GETLASTERROR" USING TRACE-REC ERR-CODE
           DISPLAY "MISSING " RC " ERR " ERR-CODE " " AFTER-AREA
           STOP RUN.
)";

class CobolE2eTest : public KernelTest {};

TEST_F(CobolE2eTest, ApplicationUsesMemoryCaseAndExitThroughTheLibrary) {
    auto program = build_cobol(home_.path(), "ender", kEnder);
    ASSERT_FALSE(program.empty());
    // An argument of two-byte letters that runs past the command line's 1,024
    // bytes, started so that byte 1,024 is the first half of a letter.
    const std::string head = qvplat::join_command_line({program.string()}) + " ";
    const std::string argument = std::string(head.size() % 2 == 0 ? "a" : "") + [] {
        std::string letters;
        for (int i = 0; i < 600; ++i) letters += "\xC3\xA9";
        return letters;
    }();
    RunResult r = run({program.string(), argument}, {{"QV_HOME", home_.path().string()}}, home_.path());
    EXPECT_EQ(r.exit_code, 450 & 0xFF) << "exit code 0 became 450 (Linux keeps its low eight bits)";
    EXPECT_NE(r.out.find("LOCKED AT HANDLE"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("FREE +0000000000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("UPPER LEDGER M\xC3\x9CLLER"), std::string::npos) << r.out;
    // UTF-8 texts change case character by character and keep their bytes whole.
    EXPECT_NE(r.out.find("UTF8 UPPER [CAF\xC3\x89 \xC5\xB8 \xE5\x90\x8D \xC5\x92 ]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("UTF8 LOWER [caf\xC3\xA9 \xC3\xBF \xE5\x90\x8D \xC5\x93 ]"), std::string::npos) << r.out;
    // The command line ends before the letter that does not fit whole; NULs
    // fill the rest of the item.
    const std::string whole = (head + argument).substr(0, 1023);
    EXPECT_NE(r.out.find("COMMAND [" + whole + std::string(1, '\0') + "]"), std::string::npos)
        << r.out.substr(0, 200);
    EXPECT_EQ(r.out.find("NOT REACHED"), std::string::npos);
}

TEST_F(CobolE2eTest, ApplicationReadsItsSettingsThroughRegistryAndFileWrappers) {
    // The installation: an INI file and the registry key that names it.
    std::string ini = (home_.path() / "settings.ini").string();
    ASSERT_TRUE(win::WritePrivateProfileStringA("Ledger", "Company", "Acme Ltd", ini.c_str()));
    uint32_t key = 0;
    ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\Acme\\Ledger", 0, nullptr, 0, 0, nullptr, &key,
                                   nullptr),
              0);
    ASSERT_EQ(win::RegSetValueExA(key, "SettingsFile", 0, win::REG_SZ,
                                  reinterpret_cast<const unsigned char*>(ini.c_str()),
                                  static_cast<uint32_t>(ini.size() + 1)),
              0);
    win::RegCloseKey(key);
    qvplat::registry_reset();

    auto program = build_cobol(home_.path(), "settings", kProgram);
    ASSERT_FALSE(program.empty());
    RunResult r = run({program.string()}, {{"QV_HOME", home_.path().string()}}, home_.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::string expected_len = std::to_string(ini.size() + 1);
    EXPECT_NE(r.out.find("OPEN +0000000000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("QUERY +0000000000 TYPE +0000000001 LEN +" + std::string(10 - expected_len.size(), '0') +
                         expected_len),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("READ +0000000001 +0000000026"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[Ledger]\nCompany=Acme Ltd"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CLOSE +0000000001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("COPY +0000000001"), std::string::npos) << r.out;
    // A name of blanks names no file: the copy fails and makes no file " ".
    EXPECT_NE(r.out.find("COPY TO BLANKS +0000000000"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(home_.path() / " "));
    EXPECT_NE(r.out.find("MISSING -0000000001 +0000000002"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CLOSEKEY +0000000000"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(home_.path() / "settings-copy.ini"), "[Ledger]\nCompany=Acme Ltd\n");
}

TEST_F(CobolE2eTest, ItemShorterThanTheStatedRoomIsJudgedByItsOwnSize) {
    auto program = build_cobol(home_.path(), "shortbuf", kShortItems);
    ASSERT_FALSE(program.empty());
    // The documents folder is one that does not exist.
    std::filesystem::create_directories(home_.path() / "cfg");
    write_file(home_.path() / "cfg" / "user-dirs.dirs",
               "XDG_DOCUMENTS_DIR=\"" + (home_.path() / "no documents here").string() + "\"\n");
    RunResult r = run({program.string()},
                      {{"QV_HOME", home_.path().string()}, {"QV", "2F"}, {"XDG_CONFIG_HOME", (home_.path() / "cfg").string()}},
                      home_.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The full path needs its length and a NUL: more than the 10 bytes the
    // item has, though less than the 500 the program states.
    std::string path = (home_.path() / "a-rather-long-file-name.dat").string();
    std::string needed = std::to_string(path.size() + 1);
    // The caller's test against its stated room would pass: the error of a
    // buffer too small says otherwise.
    EXPECT_NE(r.out.find("PATH +" + std::string(10 - needed.size(), '0') + needed +
                         " ERR +0000000122 [          ] UNTOUCHED"),
              std::string::npos)
        << r.out;
    std::string log = read_file(qv::trace::event_log_path());
    EXPECT_NE(log.find(">GetFullPathName   (BufSizeNeeded) Path buffer supplied is too short!"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("GetFullPathName    (FullPath/Size)"), std::string::npos) << log;
    // The Windows folder does not fit either: the size it needs, the failure
    // line and the error of a buffer too small.
    std::string folder = (home_.path() / "Windows").string();
    std::string folder_needed = std::to_string(folder.size() + 1);
    EXPECT_NE(r.out.find("WINDIR +" + std::string(10 - folder_needed.size(), '0') + folder_needed +
                         " ERR +0000000122 [          ] UNTOUCHED"),
              std::string::npos)
        << r.out;
    // No success line follows its pre-call line (the failure line waits for
    // a caller that traces).
    size_t pre_call = log.find("|GetWindowsDirectory ");
    ASSERT_NE(pre_call, std::string::npos) << log;
    EXPECT_EQ(log.find("|GetWindowsDirectory ", pre_call + 1), std::string::npos) << log;
    // A special folder's path cut to the item is no path: a failed HRESULT
    // of a buffer too small, and nothing written past the item.
    EXPECT_NE(r.out.find("FOLDER -2147024774 ERR +0000000122 UNTOUCHED"), std::string::npos) << r.out;
    // The same for a folder that does not exist (S_FALSE when it fits).
    EXPECT_NE(r.out.find("MISSING -2147024774 ERR +0000000122 UNTOUCHED"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace qvtest
