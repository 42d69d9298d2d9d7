// The report section analysis through ybrw and the table dump: the report
// tables field by field, one table of cases per clause family, each with
// the diagnostics it must give (line and number), and sources that must end
// without a hang.
#include "tests/precompiler_analysis/ybrw_run.h"

namespace ybrw::analysis::test {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> rd;  // the REPORT SECTION; or, with `source`, unused
    // Pairs of a path in the table dump and the text expected there. The dump puts quotes around
    // strings, so a COBOL literal that keeps its own quotes shows two pairs, as in ""Y"". An empty
    // list means that only the diagnostics are checked.
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> diagnostics;  // "line:number", in order
};

// One row for the file clauses: the SELECT and the FD vary while the report stays the same bare
// RD.
struct FileCase {
    const char* name;
    std::string select;
    std::string fd;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> diagnostics;
};

// The table tests of this suite all end in check, which runs one source through ybrw and compares
// chosen dump fields and the whole list of diagnostics. run_cases and run_file_cases differ only
// in which part of the generated program they let a case replace.
class Analysis : public YbrwRun {
protected:
    // The list of diagnostics must match completely: a message too many fails as well as a missing
    // one, and an empty list demands a run without messages. The order is the one in which they
    // are given, not that of the lines, so 14:152 can stand before 13:213.
    void check(const char* name, const std::string& source, const std::vector<std::pair<std::string, std::string>>& fields,
               const std::vector<std::string>& expected) {
        Outcome r = ybrw_dump(source);
        // The whole dump is printed with a failed field, because a wrong value often shows its
        // cause in a neighbouring record.
        for (const auto& [field, value] : fields)
            EXPECT_EQ(field_of(r.out, field), value) << name << ": " << field << "\n" << r.out;
        EXPECT_EQ(diagnostics(r.err), expected) << name << "\n" << r.err;
    }
    void run_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) check(c.name, program(c.rd), c.fields, c.diagnostics);
    }
    // The RD has no LINE LIMIT, so every case here also expects 213 on the RD's line, next to what
    // its SELECT or FD causes.
    void run_file_cases(const std::vector<FileCase>& cases) {
        for (const FileCase& c : cases)
            check(c.name, program({"RD SALES.", kGroup}, c.fd, c.select), c.fields, c.diagnostics);
    }
    // Gives an RD the group it needs: an RD without any is reported with 39, which would add a
    // message to each case that is about something else.
    static constexpr const char* kGroup = "01 TYPE DE LINE PLUS 1. 05 COLUMN 1 PIC X VALUE \"A\".";
    // An EDI report's group: no LINE or COLUMN.
    static constexpr const char* kEdiGroup = "01 TYPE DE. 05 PIC X VALUE \"A\".";
};

// The regions are put in order by changing the later value. With PAGE LIMIT 20 and LAST DETAIL 30
// the page grows to 30 (31), and FOOTING 25, now above LAST DETAIL, is dropped to 0 (33). HEADING
// 10 moves FIRST DETAIL 5 to 10. A relative FOOTING counts from LAST DETAIL: 50 PLUS 5 gives 55,
// but 58 PLUS 5 gives 63, past page 60, and becomes 0. A limit of 0 or one that is no number
// leaves the default 60.
TEST_F(Analysis, PageClause) {
    // The 213 in most rows comes from the missing LINE LIMIT and not from the PAGE clause; the row
    // that gives LINE LIMIT 100 expects no message at all.
    run_cases({
        {"full", {"RD SALES PAGE LIMIT 60 LINES HEADING 1 FIRST DETAIL 5", "    LAST DETAIL 50 FOOTING 55.", kGroup},
         {{"reports[1].page_limit", "60"}, {"reports[1].heading", "1"}, {"reports[1].first_detail", "5"},
          {"reports[1].last_detail", "50"}, {"reports[1].footing", "55"}},
         {"13:213"}},
        {"no LIMIT word", {"RD SALES PAGE 66.", kGroup}, {{"reports[1].page_limit", "66"}, {"reports[1].heading", "1"}},
         {"13:213"}},
        {"zero", {"RD SALES PAGE LIMIT IS 0.", kGroup}, {{"reports[1].page_limit", "60"}}, {"13:29", "13:213"}},
        {"not a number", {"RD SALES PAGE LIMIT ABC.", kGroup}, {{"reports[1].page_limit", "60"}},
         {"13:28", "13:3", "13:201", "13:213"}},
        {"raised to LAST DETAIL, FOOTING below it",
         {"RD SALES PAGE LIMIT 20 HEADING 1 FIRST DETAIL 5", "    LAST DETAIL 30 FOOTING 25.", kGroup},
         {{"reports[1].page_limit", "30"}, {"reports[1].footing", "0"}},
         {"13:213", "14:31", "14:33"}},
        {"HEADING after FIRST DETAIL", {"RD SALES PAGE 60 HEADING 10 FIRST DETAIL 5.", kGroup},
         {{"reports[1].first_detail", "10"}}, {"13:213", "13:33"}},
        {"FOOTING PLUS from LAST DETAIL", {"RD SALES PAGE 60 FIRST DETAIL 5 LAST DETAIL 50 FOOTING PLUS 5.", kGroup},
         {{"reports[1].footing", "55"}, {"reports[1].page_limit", "60"}}, {"13:213"}},
        // A relative FOOTING that passes the page from LAST DETAIL is reported.
        {"FOOTING PLUS past the page", {"RD SALES PAGE 60 LAST DETAIL 58 FOOTING PLUS 5.", kGroup},
         {{"reports[1].footing", "0"}, {"reports[1].page_limit", "60"}}, {"13:213", "13:31"}},
        {"LINE LIMIT after PAGE", {"RD SALES PAGE LIMIT 60 LINE LIMIT 100.", kGroup},
         {{"reports[1].page_limit", "60"}, {"reports[1].line_limit", "100"}}, {}},
        {"HEADING twice, PLUS on HEADING", {"RD SALES PAGE 60 HEADING 2 HEADING PLUS 3.", kGroup},
         {{"reports[1].heading", "3"}}, {"13:22", "13:206", "13:213"}},
        {"LAST DETAIL identifier", {"RD SALES PAGE 60 LAST DETAIL YEAR.", kGroup},
         {{"reports[1].flags", "\"000000000001000000011001000000000100000000002 000000\""}}, {"13:213"}},
    });
}

// The first named control is controls[2] whether or not FINAL is written, so a single name already
// makes two entries. A name given twice is reported (51) and not stored again, with OF and IN
// taken as the same word. name_words counts brackets too: YEAR OF REC ( 1 ) is six words. A clause
// that leaves no usable control gives 21.
TEST_F(Analysis, ControlClause) {
    run_cases({
        {"final and two", {"RD SALES CONTROLS ARE FINAL, YEAR, MONTH.", kGroup},
         {{"reports[1].control_levels", "3"}, {"controls[2].control_name", "\"YEAR\""},
          {"controls[3].control_name", "\"MONTH\""}, {"controls[2].name_words", "1"}},
         {"13:213"}},
        {"FINAL alone", {"RD SALES CONTROL IS FINAL.", kGroup}, {{"reports[1].control_levels", "1"}}, {"13:213"}},
        {"FINAL after a name", {"RD SALES CONTROLS ARE YEAR FINAL.", kGroup}, {{"reports[1].control_levels", "2"}},
         {"13:26", "13:213"}},
        {"named twice", {"RD SALES CONTROLS YEAR YEAR.", kGroup}, {{"controls", "2"}}, {"13:51", "13:213"}},
        {"named twice with IN and OF", {"RD SALES CONTROLS YEAR OF REC, YEAR IN REC.", kGroup}, {{"controls", "2"}},
         {"13:51", "13:213"}},
        {"qualified and subscripted", {"RD SALES CONTROL YEAR OF REC (1).", kGroup},
         {{"controls[2].control_name", "\"YEAR OF REC ( 1 )\""}, {"controls[2].name_words", "6"}}, {"13:213"}},
        {"special register", {"RD SALES CONTROL PAGE-COUNTER.", kGroup}, {{"reports[1].control_levels", "1"}},
         {"13:27", "13:21", "13:213"}},
        {"empty", {"RD SALES CONTROL.", kGroup}, {}, {"13:21", "13:213"}},
    });
}

// A CONTROL FOOTING names a subscripted or reference-modified control as
// the CONTROL clause wrote it (IN and OF alike); another subscript names
// no control.
TEST_F(Analysis, FootingsNameSubscriptedControls) {
    // One pair of a control as the RD names it and as the CONTROL FOOTING names it, and whether
    // the two must be taken as the same.
    struct Footing {
        const char* control;
        const char* footing;
        bool found;
    };
    // The subscript or reference modification is part of the match: W-TOWN (1) does not find
    // W-TOWN (2), and W-KEY (1:1) does not find the plain W-KEY.
    const Footing cases[] = {
        {"W-TOWN (2)", "W-TOWN (2)", true},
        {"W-TOWN OF W-TABLE (2)", "W-TOWN IN W-TABLE (2)", true},
        {"W-KEY (1:1)", "W-KEY (1:1)", true},
        {"W-TOWN (2)", "W-TOWN (1)", false},
        {"W-KEY", "W-KEY (1:1)", false},
    };
    for (const Footing& c : cases) {
        std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. K.", "DATA DIVISION.", "FILE SECTION.",
                                    "FD P REPORT R.", "WORKING-STORAGE SECTION.", "01 W-KEY PIC X(3).",
                                    "01 W-TABLE.", "  02 W-TOWN PIC XX OCCURS 2.", "REPORT SECTION.",
                                    std::string("RD R CONTROL ") + c.control + ".", "01 TYPE DE LINE PLUS 1.",
                                    std::string("01 TYPE CF ") + c.footing + " LINE PLUS 1.", "PROCEDURE DIVISION.",
                                    "    STOP RUN."});
        // 213 is there in every case because the RD has no LINE LIMIT. A footing that finds no
        // control adds 49 on its own line.
        std::vector<std::string> expected{"11:213"};
        if (!c.found) expected.push_back("13:49");
        // The footing is the second 01 group, so a control that was found points to group 2, and
        // one that was not keeps 0.
        check(c.footing, source, {{"controls[2].cf_group", c.found ? "2" : "0"}}, expected);
    }
}

// A refused value falls back to a default, as LINE LIMIT 0 does to 132 (82), and then counts as
// not given, so 213 follows. FORMAT EDI sets the line limit to 512 itself and gets no 213. An
// undeclared CODE mnemonic is reported (32) but still kept as the code item. A clause given twice
// is reported with 22, and an error inside a clause can add 201.
TEST_F(Analysis, FurtherRdClauses) {
    run_cases({
        {"LINE LIMIT", {"RD SALES LINE LIMIT IS 132 COLUMNS.", kGroup}, {{"reports[1].line_limit", "132"}}, {}},
        {"LINE LIMIT 0", {"RD SALES LINE LIMIT 0.", kGroup}, {{"reports[1].line_limit", "132"}}, {"13:82", "13:213"}},
        {"LINE LIMIT without value", {"RD SALES LINES LIMIT IS.", kGroup}, {}, {"13:210", "13:213"}},
        {"CODE literal", {"RD SALES CODE \"AB\" LINE LIMIT 100.", kGroup},
         {{"reports[1].code_item", "\"\"AB\"\""}, {"reports[1].code_width", "2"}, {"header.flags", "\"0000011000000000000000000000\""}},
         {}},
        {"CODE mnemonic undeclared", {"RD SALES WITH CODE ZCODE LINE LIMIT 100.", kGroup},
         {{"reports[1].code_item", "\"ZCODE\""}}, {"13:32"}},
        {"OVERFLOW STOP literal", {"RD SALES OVERFLOW PROCEDURE IS STOP \"Y\".", kGroup},
         {{"reports[1].overflow_literal", "\"\"Y\"\""}}, {"13:213"}},
        {"SUM OVERFLOW STOP literal", {"RD SALES SUM OVERFLOW STOP \"X\".", kGroup},
         {{"reports[1].sum_overflow_literal", "\"\"X\"\""}}, {"13:213"}},
        {"SUM OVERFLOW STOP ZERO", {"RD SALES SUM OVERFLOW STOP ZERO.", kGroup}, {}, {"13:270", "13:201", "13:213"}},
        {"OVERFLOW twice", {"RD SALES OVERFLOW STANDARD OVERFLOW OMITTED.", kGroup}, {}, {"13:22", "13:213"}},
        {"ALLOW NO AUTOMATIC VARYING", {"RD SALES ALLOW NO AUTOMATIC VARYING.", kGroup}, {}, {"13:213"}},
        {"ALLOW SOURCE without SUM", {"RD SALES ALLOW SOURCE CORR.", kGroup}, {}, {"13:9", "13:3", "13:201", "13:213"}},
        {"ALLOW other", {"RD SALES ALLOW EVERYTHING.", kGroup}, {}, {"13:340", "13:201", "13:213"}},
        {"STYLE", {"RD SALES STYLE IS BOLD UNDERLINE.", kGroup},
         {{"reports[1].style_entry", "1"}, {"styles[1].style_names", "\"BOLD UNDERLINE\""}, {"styles[1].name_count", "2"}},
         {"13:213"}},
        {"STYLE with a condition", {"RD SALES STYLE BOLD WHEN YEAR = 1.", kGroup},
         {{"styles[1].condition", "\"YEAR = 1\""}, {"styles[1].condition_kind", "\"1\""}}, {"13:371", "13:213"}},
        // A STYLE condition without its period stops at the next RD.
        {"STYLE condition at the next RD", {"RD SALES STYLE BOLD UNLESS YEAR = 1", "RD OTHER.", kGroup},
         {{"styles[1].condition_kind", "\"2\""}, {"reports[2].report_name", "\"OTHER\""}},
         {"13:371", "13:39", "13:213", "14:202", "14:213"}},
        {"FORMAT EDI ISO", {"RD SALES FORMAT IS EDI STANDARD ISO.", kEdiGroup},
         {{"reports[1].line_limit", "512"}}, {}},
        {"FORMAT EDI bad list", {"RD SALES FORMAT EDI STANDARD X12 DELIMITED BY \"AB\".", kEdiGroup}, {},
         {"13:363", "13:201", "13:213"}},
        {"GLOBAL", {"RD SALES IS GLOBAL GLOBAL.", kGroup}, {{"reports[1].global", "1"}}, {"13:22", "13:213"}},
    });
}

// After an error in the RD entry the tables must still be filled and later entries found. A
// nameless RD gets a name made from its table index, R--RD002 for the second report, since the FD
// has already entered SALES as the first. Its file is the made-up R--PFILE. An RD whose name no FD
// mentions gets 202, as OTHER does here. An empty REPORT SECTION still leaves the one report the
// FD named.
TEST_F(Analysis, RdEntryRecovery) {
    run_cases({
        {"no period before 01", {"RD SALES PAGE 60", kGroup}, {{"reports[1].page_limit", "60"}}, {"14:152", "13:213"}},
        {"clause after the period", {"RD SALES. PAGE LIMIT 60.", kGroup}, {{"reports[1].page_limit", "60"}},
         {"13:151", "13:213"}},
        // A word that starts no clause after the period is read as in the
        // clause list, not taken for the first report group.
        {"word after the period", {"RD SALES. FOO.", kGroup}, {{"groups", "1"}, {"entries[1].level", "1"}},
         {"13:151", "13:3", "13:201", "13:213"}},
        // An RD in area B is reported once and still begins its description.
        {"RD outside area A", {"RD SALES.", kGroup, "     RD OTHER.", kGroup},
         {{"reports", "2"}, {"reports[2].report_name", "\"OTHER\""}, {"groups", "2"}},
         {"13:213", "15:11", "15:202", "15:213"}},
        {"RD without group", {"RD SALES.", "RD OTHER.", kGroup}, {{"reports[2].report_name", "\"OTHER\""}},
         {"13:39", "13:213", "14:202", "14:213"}},
        {"RD without name", {"RD PAGE 60.", kGroup},
         {{"reports[2].report_name", "\"R--RD002\""}, {"reports[2].file_entry", "2"},
          {"report_files[2].file_name", "\"R--PFILE\""}},
         {"13:14", "13:213"}},
        {"empty REPORT SECTION", {}, {{"reports", "1"}}, {}},
        {"PROCEDURE DIVISION inside an RD clause", {"RD SALES PAGE"}, {{"reports[1].page_limit", "60"}},
         {"14:28", "13:39", "13:213"}},
    });
}

// Report files: the FD clauses and the SELECT clauses of a report file.
TEST_F(Analysis, ReportFiles) {
    const std::string select = "    SELECT PRT ASSIGN TO \"out.txt\".";
    run_file_cases({
        {"record description, no mode V", select, "FD PRT REPORT SALES. 01 PRT-REC PIC X(80).",
         {{"report_files[1].digits", "\"230000010000\""}}, {"9:8", "13:213"}},
        {"RECORD CONTAINS m TO n", select, "FD PRT RECORD CONTAINS 80 TO 133 CHARACTERS REPORT SALES.",
         {{"report_files[1].record_length", "133"}, {"report_files[1].smallest_record_length", "0"}}, {"13:213"}},
        {"LINAGE", select, "FD PRT LINAGE 60 REPORT SALES.", {}, {"9:38", "13:213"}},
        {"REPORT twice", select, "FD PRT REPORT SALES REPORT SALES2.", {{"reports", "2"}}, {"9:22", "13:213"}},
        {"DUPLICATED needs a print record", "    SELECT PRT ASSIGN TO \"o\" DUPLICATED 3 TIMES.",
         "FD PRT REPORT SALES.",
         {{"report_files[1].duplication_count", "3"}, {"report_files[1].print_routine_word", "\"DOSP\""},
          {"header.flags", "\"0000001000010000000000000000\""}},
         {"9:278", "13:213"}},
        {"DUPLICATED 1", "    SELECT PRT ASSIGN TO \"o\" DUPLICATED 1 TIMES.", "FD PRT REPORT SALES.",
         {{"report_files[1].duplication_count", "0"}}, {"6:277", "13:213"}},
        // MODE ... USING stops at the next clause; ASSIGN may follow ORGANIZATION.
        {"MODE USING and FILE STATUS",
         "    SELECT PRT ORGANIZATION LINE SEQUENTIAL ASSIGN TO \"o\"\n"
         "           MODE PRT1 USING A B FILE STATUS IS FS.",
         "FD PRT REPORT SALES.",
         {{"report_files[1].print_call_text", "\"CALL \"TQ2FUSG\" USING A B\""},
          {"report_files[1].file_status_text", "\"FS\""}, {"report_files[1].assignment_text", "\"\"o\"\""}},
         {"14:213"}},
        {"MODE name too long", "    SELECT PRT ASSIGN TO \"o\" MODE IS PRINTER.", "FD PRT REPORT SALES.",
         {{"report_files[1].print_call_text", "0"}}, {"6:275", "13:213"}},
        {"FIRST PAGE NO ADVANCING", "    SELECT PRT ASSIGN TO \"o\" FIRST PAGE NO ADVANCING.", "FD PRT REPORT SALES.",
         {{"report_files[1].digits", "\"230000001000\""}}, {"13:213"}},
        {"GLOBAL file with a call", "    SELECT PRT ASSIGN TO \"o\" MODE PRT1.", "FD PRT IS GLOBAL REPORT SALES.",
         {{"assignments", "1"}, {"assignments[1].name", "\"PRT\""}, {"assignments[1].global_kind", "-1"},
          {"assignments[1].target", "1"}},
         {"13:213"}},
    });
}

// SELECT and FD entries that cobc refuses, each reported at the word where
// the entry departs from its form (the SELECT is line 6, the FD line 9),
// and forms cobc takes that pass.
TEST_F(Analysis, FileEntriesInAFormCobcRefuses) {
    // A sound SELECT and a sound FD are shared by the rows, so that each row breaks only one of
    // the two entries. In the row with the accepted forms both take three lines, which moves the
    // RD from 13 to 17.
    const std::string select = "    SELECT PRT ASSIGN TO \"o\".";
    const std::string fd = "FD PRT REPORT SALES.";
    run_file_cases({
        {"IS twice", "    SELECT PRT ASSIGN TO \"o\" ORGANIZATION IS IS LINE SEQUENTIAL.", fd, {}, {"6:3", "13:213"}},
        {"LINE and SEQUENTIAL swapped", "    SELECT PRT ASSIGN \"o\" ORGANIZATION SEQUENTIAL LINE.", fd, {},
         {"6:3", "13:213"}},
        {"file name twice", "    SELECT PRT PRT ASSIGN TO \"o\".", fd, {}, {"6:3", "13:213"}},
        {"ASSIGN operand missing", "    SELECT PRT ASSIGN TO.", fd, {}, {"6:3", "13:213"}},
        {"no ASSIGN", "    SELECT PRT ORGANIZATION LINE SEQUENTIAL.", fd, {}, {"6:3", "13:213"}},
        {"two ASSIGN literals", "    SELECT PRT ASSIGN TO \"o\" \"o\".", fd, {}, {"6:3", "13:213"}},
        {"SEQUENTIAL twice", "    SELECT PRT ASSIGN \"o\" LINE SEQUENTIAL SEQUENTIAL.", fd, {}, {"6:3", "13:213"}},
        {"literal cut off", "    SELECT PRT ASSIGN TO \"out\n           ORGANIZATION LINE SEQUENTIAL.", fd, {},
         {"6:3", "14:213"}},
        {"TYPE IS IS", "    SELECT PRT ASSIGN TO \"o\" TYPE IS IS LASER.", fd, {}, {"6:3", "13:213"}},
        {"a word after the period", "    SELECT PRT ASSIGN TO \"o\". LINE", fd, {}, {"6:3", "13:213"}},
        {"a word before SELECT", "    PRT SELECT ASSIGN TO \"o\".", fd, {}, {"6:3", "5:6", "13:213"}},
        {"FD twice", select, "FD FD PRT REPORT SALES.", {}, {"9:3", "13:213"}},
        {"FD name twice", select, "FD PRT PRT REPORT SALES.", {}, {"9:3", "13:213"}},
        {"REPORT IS IS", select, "FD PRT REPORT IS IS SALES.", {}, {"9:3", "13:213"}},
        {"IS after the FD's period", select, "FD PRT REPORT SALES. IS", {}, {"9:3", "13:213"}},
        {"FD without its period", select, "FD PRT REPORT SALES", {}, {"9:3", "9:8", "13:213"}},
        // A literal longer than the scanner's word holds is no literal cut off.
        {"long ASSIGN literal", "    SELECT PRT ASSIGN TO\n           \"a-file-name-of-forty-characters-long.txt\".", fd,
         {}, {"14:213"}},
        {"accepted forms",
         "    SELECT OPTIONAL PRT ASSIGN TO DISK \"o\" LINE SEQUENTIAL\n"
         "           ACCESS MODE IS SEQUENTIAL FILE STATUS IS FS OF S\n"
         "           RESERVE 2 AREAS TYPE IS LASER.",
         "FD PRT IS GLOBAL LABEL RECORDS ARE STANDARD\n"
         "           RECORD CONTAINS 80 TO 133 CHARACTERS BLOCK CONTAINS 2 RECORDS\n"
         "           RECORDING MODE IS F REPORTS ARE SALES.",
         {}, {"17:213"}},
    });
}

// The first source lets two files name the same report, the second gives files that take whatever
// reports are left.
TEST_F(Analysis, SharedReportsAndReportsAreAll) {
    std::string shared = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R2.", "ENVIRONMENT DIVISION.",
                                "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT F1 ASSIGN TO \"a\".",
                                "    SELECT F2 ASSIGN TO \"b\".", "DATA DIVISION.", "FILE SECTION.",
                                "FD F1 REPORT SALES.", "FD F2 REPORT SALES.", "REPORT SECTION.", "RD SALES.",
                                kGroup, "PROCEDURE DIVISION.", "    STOP RUN."});
    check("shared", shared,
          {{"report_files", "3"}, {"report_files[3].file_name", "\"R--03MFL\""}, {"report_files[1].shared_file_link", "3"},
           {"report_files[2].shared_file_link", "3"}, {"reports[1].file_entry", "3"},
           {"report_files[3].print_routine_word", "\"PRNT\""}},
          {"10:278", "11:278", "13:213"});
    // OTHER is entered first because an FD names it, so SALES, known only from its RD, becomes
    // report 2. It goes to F1, the first file with ALL, and therefore gets no 202. The second ALL
    // is reported at its own FD (6:313).
    std::string all = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R3.", "DATA DIVISION.", "FILE SECTION.",
                             "FD F1 REPORTS ARE ALL.", "FD F2 REPORTS ARE ALL.", "FD F3 REPORT OTHER.",
                             "REPORT SECTION.", "RD SALES.", kGroup, "PROCEDURE DIVISION.", "    STOP RUN."});
    check("ALL", all, {{"reports[2].report_name", "\"SALES\""}, {"reports[2].file_entry", "1"}},
          {"6:313", "5:314", "9:213"});
}

// A reviewed golden dump: a report with CODE from SPECIAL-NAMES, controls,
// the page regions, LINE LIMIT, SUM OVERFLOW and STYLE, its file with MODE
// and FILE STATUS. The run ends cleanly at the dump, with nothing on
// standard error.
TEST_F(Analysis, GoldenDumpOfAReport) {
    // Found from the source tree, so the test does not depend on the directory it is started in.
    fs::path golden = fs::path(QV_SOURCE_DIR) / "tests" / "precompiler_analysis" / "golden";
    Outcome r = ybrw_dump(qvtest::read_file(golden / "sales.cob"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // The whole output is compared, so any change to the dump's format, such as a new or renamed
    // field, also needs a new sales.dump.
    EXPECT_EQ(r.out, qvtest::read_file(golden / "sales.dump"));
}

// Many files and reports, and names longer than a record holds: every record
// keeps its size, the long name is cut to its 30 characters.
TEST_F(Analysis, ManyFilesAndReportsAndLongNames) {
    // The FDs name R0 to R119 and the RDs describe R0 to R999, so the first 120 RDs must find
    // reports already entered and the other 880 add new ones. That makes 1000 reports; the long
    // name is the 1001st and the nameless RD the 1002nd.
    std::vector<std::string> lines{"IDENTIFICATION DIVISION.", "PROGRAM-ID. BIG.", "ENVIRONMENT DIVISION.",
                                   "INPUT-OUTPUT SECTION.", "FILE-CONTROL."};
    for (int i = 0; i < 120; ++i) lines.push_back("    SELECT F" + std::to_string(i) + " ASSIGN TO \"f\".");
    lines.insert(lines.end(), {"DATA DIVISION.", "FILE SECTION."});
    for (int i = 0; i < 120; ++i) lines.push_back("FD F" + std::to_string(i) + " REPORT R" + std::to_string(i) + ".");
    lines.insert(lines.end(), {"WORKING-STORAGE SECTION.", "01 W PIC X.", "REPORT SECTION."});
    for (int i = 0; i < 1000; ++i) lines.insert(lines.end(), {"RD R" + std::to_string(i) + " PAGE 60.", kGroup});
    // Forty letters, ten more than a name field holds, then an RD with no name at all. They come
    // last, so that their indexes show that no record before them was lost or doubled.
    lines.insert(lines.end(), {"RD " + std::string(40, 'N') + ".", kGroup, "RD.", kGroup, "PROCEDURE DIVISION.",
                               "    STOP RUN."});
    std::string source;
    // Seven blanks put each line at column 8, where area A of the fixed format begins.
    for (const std::string& line : lines) source += "       " + line + "\n";
    Outcome r = ybrw_dump(source);
    // The nameless RD alone is an error, so exit code 1 is expected. Only the start of the
    // messages is printed, as a thousand reports give a great many.
    EXPECT_EQ(r.exit_code, 1) << r.err.substr(0, 400);
    EXPECT_EQ(field_of(r.out, "report_files"), "121");  // 120 FDs and the made-up print file
    EXPECT_EQ(field_of(r.out, "reports"), "1002");
    // The expected name has exactly 30 letters: a longer one would have run over into the next
    // field, a shorter one would have lost a character.
    EXPECT_EQ(field_of(r.out, "reports[1001].report_name"), "\"" + std::string(30, 'N') + "\"");
    // The number in a made-up name is the report's index and grows past three digits: R--RD002 for
    // the second, R--RD1002 for this one.
    EXPECT_EQ(field_of(r.out, "reports[1002].report_name"), "\"R--RD1002\"");
    EXPECT_EQ(field_of(r.out, "report_files[121].file_name"), "\"R--PFILE\"");
}

// Reports are found by name: names alike in their first 16 characters stay
// apart, an RD finds the report its FD named, and a report described twice
// is found again (15).
TEST_F(Analysis, ReportsFoundByName) {
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. R4.", "DATA DIVISION.", "FILE SECTION.",
                                "FD F1 REPORTS MONTHLY-SALES-REPORT-A", "   MONTHLY-SALES-REPORT-B.",
                                "REPORT SECTION.", "RD MONTHLY-SALES-REPORT-B.", kGroup, "RD MONTHLY-SALES-REPORT-A.",
                                kGroup, "RD MONTHLY-SALES-REPORT-B.", kGroup, "PROCEDURE DIVISION.", "    STOP RUN."});
    // The count stays at 2 after three RDs. The repeated one gives only 15, without a second 213
    // for the same report.
    check("alike names", source,
          {{"reports", "2"}, {"reports[1].report_name", "\"MONTHLY-SALES-REPORT-A\""},
           {"reports[1].rd_line", "10"}, {"reports[2].file_entry", "1"}},
          {"8:213", "10:213", "12:15"});
}

// The support routines are the compiler's own programs: their names take
// no "_" or "__" of a target's external names (the print handler's call,
// %X of every later phase).
TEST_F(Analysis, SupportRoutineNamesAreTheSameForEveryTarget) {
    // The targets differ in how they write external names; the expected texts have no target in
    // them, so one that changed the name fails its row.
    for (const char* target : {"/CM:RL", "/CM:MF", "/CM:MB"}) {
        Outcome r = ybrw_dump_with(program({"RD SALES.", kGroup}), {"--", target});
        EXPECT_EQ(field_of(r.out, "report_files[1].print_call_text"), "\"CALL \"TQ2FCTL\" USING\"") << target;
        // Searched for and not compared whole, because the generated code text holds other calls
        // too.
        EXPECT_NE(field_of(r.out, "header.generated_code_text").find("! CALL \"TQ2FCTL\" USING"), std::string::npos)
            << target;
    }
}

// The remaining diagnostics of the scan and the analysis, each from a small
// source: the lines after the two of the IDENTIFICATION DIVISION.
TEST_F(Analysis, DiagnosticsFromSmallSources) {
    const std::vector<std::string> head{"IDENTIFICATION DIVISION.", "PROGRAM-ID. D."};
    const std::vector<std::string> files{"ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.",
                                         "    SELECT P ASSIGN TO \"p\" MODE M.", "DATA DIVISION.", "FILE SECTION.",
                                         "FD P REPORT R.", "REPORT SECTION."};
    const std::vector<std::string> end{"PROCEDURE DIVISION.", "    STOP RUN."};
    // Puts together head, optional files, the given lines and the PROCEDURE DIVISION, each line
    // moved to area A. middle is only the part that causes the message, so line numbers in the
    // table count from 3, or from 11 with files.
    auto src = [&](std::vector<std::string> middle, bool with_files = false) {
        std::vector<std::string> lines = head;
        if (with_files) lines.insert(lines.end(), files.begin(), files.end());
        lines.insert(lines.end(), middle.begin(), middle.end());
        lines.insert(lines.end(), end.begin(), end.end());
        std::string text;
        for (const std::string& l : lines) text += "       " + l + "\n";
        return text;
    };
    // The name begins with the number of the diagnostic the row is about, and the loop below reads
    // its first two characters to choose the options.
    struct D {
        const char* name;
        std::string source;
        std::vector<std::string> diagnostics;
    };
    // Pairs of rows separate similar messages. Two reports of one file with CODE "A" and CODE "AB"
    // differ in width, 1 against 2, which gives 34 at the second RD; with it comes 180 if the file
    // has a record description and 200 if it has none. CODE "AB" on a record of 2 characters would
    // leave no room for the line (24). An RD in a source without files also gives 202.
    const std::vector<D> cases{
        {"4 section without SECTION", src({"DATA DIVISION.", "WORKING-STORAGE.", "01 A PIC X."}), {"4:4"}},
        {"6 no header after a header", src({"DATA DIVISION.", "WORKING-STORAGE SECTION.", "FOO BAR.", "01 A PIC X."}),
         {"5:6"}},
        {"62 SELECT in a comment paragraph", src({"AUTHOR. X", "    SELECT A."}), {"4:62"}},
        {"10 no period after REPORT SECTION", src({"DATA DIVISION.", "REPORT SECTION", "RD R.", kGroup}),
         {"5:10", "5:202", "5:213"}},
        {"11 words before the RD", src({"DATA DIVISION.", "REPORT SECTION.", "R1 X.", "RD R.", kGroup}),
         {"5:11", "6:202", "6:213"}},
        {"15 described twice", src({"DATA DIVISION.", "REPORT SECTION.", "RD R.", kGroup, "RD R.", kGroup}),
         {"5:202", "5:213", "7:15"}},
        {"17 header missing without S", src({"DATA DIVISION.", "RD R.", kGroup}), {"4:17", "4:202", "4:213"}},
        {"41 first group not 01", src({"DATA DIVISION.", "REPORT SECTION.", "RD R.", "05 TYPE DE LINE PLUS 1."}),
         {"5:202", "5:213", "6:41"}},
        {"23 CODE without operand", src({"RD R CODE PAGE 60.", kGroup}, true), {"11:23", "11:213"}},
        {"36 CODE mnemonic of two characters",
         src({"ENVIRONMENT DIVISION.", "CONFIGURATION SECTION.", "SPECIAL-NAMES.", "    \"AB\" IS XX.",
              "DATA DIVISION.", "REPORT SECTION.", "RD R WITH CODE XX.", kGroup}),
         {"9:202", "9:36", "9:213"}},
        {"34 CODE widths of one file", src({"RD R CODE \"A\".", kGroup, "RD R2.", kGroup}, true),
         {"11:213", "13:202", "13:213"}},
        {"98 STYLE PRESENT", src({"RD R STYLE B PRESENT WHEN A = 1.", kGroup}, true), {"11:98", "11:371", "11:213"}},
        {"99 and 246 STYLE ABSENT in error", src({"RD R STYLE B ABSENT WHEN (.", kGroup}, true),
         {"11:99", "11:246", "11:201", "11:213"}},
        {"361 PAGE with EDI", src({"RD R PAGE 60 FORMAT EDI STANDARD X12.", kEdiGroup}, true), {"11:361"}},
        {"276 page buffer twice",
         src({"ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.",
              "    SELECT P ASSIGN TO \"p\" WITH PAGE BUFFER", "    WITH RANDOM PAGE.", "DATA DIVISION.",
              "FILE SECTION.", "FD P REPORT R.", "REPORT SECTION.", "RD R.", kGroup}),
         {"7:276", "10:278", "12:213"}},
        {"145 MODE with a record description",
         src({"ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT P ASSIGN TO \"p\" MODE M.",
              "DATA DIVISION.", "FILE SECTION.", "FD P RECORDING MODE V REPORT R.", "01 P-REC PIC X(80).",
              "REPORT SECTION.", "RD R.", kGroup}),
         {"6:145", "12:213"}},
        {"181 DUPLICATED with a record description",
         src({"ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.",
              "    SELECT P ASSIGN TO \"p\" DUPLICATED 2.", "DATA DIVISION.", "FILE SECTION.",
              "FD P RECORDING MODE V REPORT R.", "01 P-REC PIC X(80).", "REPORT SECTION.", "RD R.", kGroup}),
         {"9:181", "12:213"}},
        {"212 CODE identifier without LINE LIMIT", src({"RD R CODE W-CODE.", kGroup}, true), {"11:212", "11:213"}},
        {"24 CODE as wide as the record",
         src({"DATA DIVISION.", "FILE SECTION.", "FD P RECORD CONTAINS 2 CHARACTERS REPORT R.", "REPORT SECTION.",
              "RD R CODE \"AB\".", kGroup}),
         {"7:24", "7:213"}},
        {"25 CODE on a shared report whose print call a file without one cleared",
         src({"ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT F1 ASSIGN TO \"a\" MODE M.",
              "    SELECT F2 ASSIGN TO \"b\" FILE STATUS IS FS.", "DATA DIVISION.", "FILE SECTION.",
              "FD F2 RECORDING MODE V REPORT SALES.", "01 R PIC X(80).", "FD F1 REPORT SALES.", "REPORT SECTION.",
              "RD SALES CODE \"A\".", kGroup}),
         {"10:181", "14:25", "14:213"}},
        {"362 equal EDI delimiters", src({"RD R FORMAT EDI STANDARD X12 DELIMITED BY \"*\" \"*\".", kEdiGroup}, true),
         {"11:362"}},
        {"364 EDI without a print call",
         src({"DATA DIVISION.", "FILE SECTION.", "FD P REPORT R.", "REPORT SECTION.",
              "RD R FORMAT EDI STANDARD ISO.", kEdiGroup}),
         {"7:364"}},
        {"34 and 200 CODE widths of a file without record description",
         src({"DATA DIVISION.", "FILE SECTION.", "FD P REPORT R R2.", "REPORT SECTION.", "RD R CODE \"A\".", kGroup,
              "RD R2 CODE \"AB\".", kGroup}),
         {"7:213", "9:34", "9:200", "9:213"}},
        {"34 and 180 CODE widths of a file with a record description",
         src({"DATA DIVISION.", "FILE SECTION.", "FD P RECORDING MODE V REPORT R R2.", "01 P-REC PIC X(80).",
              "REPORT SECTION.", "RD R CODE \"A\".", kGroup, "RD R2 CODE \"AB\".", kGroup}),
         {"8:213", "10:34", "10:180", "10:213"}},
    };
    // Only the diagnostics are compared here; the dump of these sources is not looked at.
    for (const D& c : cases) {
        // A name that starts with 17 runs with the option string 2000, all others with 2010. A new
        // row whose number merely begins with 17, such as 170, would get 2000 as well.
        Outcome r = ybrw_dump(c.source, c.name[0] == '1' && c.name[1] == '7' ? "2000" : "2010");
        EXPECT_EQ(diagnostics(r.err), c.diagnostics) << c.name << "\n" << r.err;
    }
}

// The first level of the report writer refuses its second-level clauses
// (190); the refused SUM OVERFLOW, an error in the clause, ends the RD entry
// up to the next keyword (201).
TEST_F(Analysis, FirstLevelRefusesSecondLevelClauses) {
    // The option string starts with 1 here, where the other tests of diagnostics use 2.
    Outcome r = ybrw_dump(program({"RD SALES SUM OVERFLOW STOP \"X\" FORMAT EDI STANDARD ISO.", kEdiGroup}), "1010");
    // Two refusals are expected: after SUM OVERFLOW is refused and skipped, reading goes on at
    // FORMAT, which is refused in its turn.
    EXPECT_EQ(diagnostics(r.err), (std::vector<std::string>{"13:190", "13:201", "13:190"})) << r.err;
}

// Flagging (/FG:1 flags extensions with 191; /FG:4 also refuses the report
// writer's words in its dialect with 192 and flags more with 193).
TEST_F(Analysis, FlaggingLevels) {
    // LINE LIMIT is the extension to be flagged, and it also keeps 213 out of the lists. The
    // record description without recording mode V gives 5:8 at both levels, which shows that
    // flagging leaves the ordinary diagnostics alone.
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. FG.", "DATA DIVISION.", "FILE SECTION.",
                                "FD P REPORT R.", "01 P-REC PIC X(80). 01 X PIC 9 OCCURS 2.", "REPORT SECTION.",
                                "RD R LINE LIMIT 100 CONTROL X (1).", "01 TYPE DE LINE PLUS 1.", "PROCEDURE DIVISION.",
                                "    STOP RUN."});
    Outcome one = ybrw_dump_with(source, {"--", "/FG:1"});
    EXPECT_EQ(diagnostics(one.err), (std::vector<std::string>{"5:8", "8:191"})) << one.err;
    // Checks the full wording once, with its severity: flagging gives a note, not an error.
    EXPECT_NE(one.err.find("SRC.cob:8: note: 191 LINE LIMIT is an extension ZEL\n"), std::string::npos) << one.err;
    Outcome four = ybrw_dump_with(source, {"--", "/FG:4"});
    // Level 4 still gives the 191 of level 1 and adds 192 and 193 around it, in the order the
    // phases meet the words, so 5:192 comes before 5:8 and 5:193 after it.
    EXPECT_EQ(diagnostics(four.err),
              (std::vector<std::string>{"5:192", "5:8", "5:193", "7:192", "8:192", "8:191", "8:193", "9:192", "9:192"}))
        << four.err;
}

// cobc's own view as the oracle: a report program that cobc -fsyntax-only
// accepts gets no error from the scan and the analysis.
TEST_F(Analysis, ProgramsCobcAcceptsGetNoError) {
    // A plain standard report with control footing, page regions and SUM, and none of the
    // extensions the other tests use.
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. STDRPT.", "ENVIRONMENT DIVISION.",
                                "INPUT-OUTPUT SECTION.", "FILE-CONTROL.", "    SELECT PRT ASSIGN TO \"std.txt\"",
                                "        ORGANIZATION IS LINE SEQUENTIAL.", "DATA DIVISION.", "FILE SECTION.",
                                "FD PRT", "    REPORT IS SALES.", "WORKING-STORAGE SECTION.", "01 REGION PIC X(4).",
                                "01 AMOUNT PIC 9(5).", "REPORT SECTION.", "RD SALES",
                                "    CONTROLS ARE FINAL, REGION", "    PAGE LIMIT IS 60 LINES",
                                "        HEADING 1 FIRST DETAIL 5 LAST DETAIL 50 FOOTING 55.",
                                "01 TYPE PAGE HEADING.", "   05 LINE 1 COLUMN 1 PIC X(15) VALUE \"SALES REPORT\".",
                                "01 DETAIL-LINE TYPE DETAIL LINE PLUS 1.", "   05 COLUMN 1 PIC X(4) SOURCE REGION.",
                                "01 TYPE CONTROL FOOTING REGION LINE PLUS 2.",
                                "   05 COLUMN 10 PIC ZZZZZ9 SUM AMOUNT.", "PROCEDURE DIVISION.",
                                "    OPEN OUTPUT PRT.", "    INITIATE SALES.", "    GENERATE DETAIL-LINE.",
                                "    TERMINATE SALES.", "    CLOSE PRT.", "    STOP RUN."});
    qvtest::write_file(dir / "STD.cob", source);
    // Stops the test if cobc itself refuses the program, since it then says nothing about what
    // ybrw should accept.
    ASSERT_TRUE(cobc_accepts("STD.cob"));
    Outcome r = ybrw_dump(source);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Looks for the severity word between its blanks, so lesser messages, such as the 213 of an RD
    // without LINE LIMIT, may appear.
    EXPECT_EQ(r.err.find(" error: "), std::string::npos) << r.err;
}

// The trace lines of the scan and the analysis, by trace level (switch M
// gives 1, T 2, both 3).
TEST_F(Analysis, TraceLinesFollowTheTraceLevel) {
    std::string source = fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. TR.", "DATA DIVISION.", "FILE SECTION.",
                                "FD P REPORT R.", "REPORT SECTION.", "RD R.", "01 TYPE DE LINE PLUS 1.",
                                "PROCEDURE DIVISION.", "    STOP RUN."});
    // The line break is part of the search, so the padding at the end of a trace line must be
    // exact. Text before the match is not checked.
    auto has = [](const std::string& out, const std::string& line) {
        return out.find(line + "\n") != std::string::npos;
    };
    // The program name is padded to 20 characters: TR and 18 blanks.
    const std::string program_id = "PROGRAM-ID:TR" + std::string(18, ' ');
    // Words are padded to 32 characters: R and 31 blanks here, IDENTIFICATION and 18 further down.
    const std::string report = "RK:REPORT R" + std::string(31, ' ');
    Outcome m = ybrw_dump_with(source, {"--", "/M"});
    EXPECT_TRUE(has(m.out, program_id)) << m.out;
    // Each level is also checked for a line it must not give: /M alone leaves out the section line
    // that belongs to /T, and /T alone leaves out the word-by-word line that needs both.
    EXPECT_FALSE(has(m.out, "SI: FOUND DATA DIVISION"));
    Outcome t = ybrw_dump_with(source, {"--", "/T"});
    EXPECT_TRUE(has(t.out, "SI: FOUND DATA DIVISION")) << t.out;
    EXPECT_TRUE(has(t.out, report)) << t.out;
    EXPECT_FALSE(has(t.out, "SI:1:IDENTIFICATION" + std::string(18, ' ')));
    Outcome mt = ybrw_dump_with(source, {"--", "/M/T"});
    EXPECT_TRUE(has(mt.out, "SI:1:IDENTIFICATION" + std::string(18, ' '))) << mt.out;
    // Every FD clause word is shown as it is dispatched, the period that
    // ends the entry too.
    EXPECT_TRUE(has(mt.out, "RK:FD KW=REPORT" + std::string(26, ' ') + "\nRK:FD KW=." + std::string(31, ' ')))
        << mt.out;
    EXPECT_TRUE(has(mt.out, "RK:000000007:RD" + std::string(30, ' '))) << mt.out;
}

// Sources that end inside an entry end the phase; nothing hangs.
TEST_F(Analysis, SourcesEndingInsideAnEntry) {
    // Head and tail are each made by fixed and joined as text, so together they form one source
    // whose last line is the unfinished entry. No PROCEDURE DIVISION follows that could end the
    // entry.
    const std::string head = fixed({"IDENTIFICATION DIVISION."});
    for (const std::string& tail :
         {fixed({"PROGRAM-ID."}), fixed({"PROGRAM-ID. X.", "ENVIRONMENT DIVISION.", "CONFIGURATION SECTION.",
                                         "SPECIAL-NAMES. \"A\" IS"}),
          fixed({"PROGRAM-ID. X.", "DATA DIVISION.", "WORKING-STORAGE SECTION.", "EXEC SQL SELECT"}),
          fixed({"PROGRAM-ID. X.", "ENVIRONMENT DIVISION.", "INPUT-OUTPUT SECTION.", "FILE-CONTROL.",
                 "SELECT F ASSIGN TO"}),
          fixed({"PROGRAM-ID. X.", "DATA DIVISION.", "FILE SECTION.", "FD F REPORT R RECORD"}),
          fixed({"PROGRAM-ID. X.", "DATA DIVISION.", "REPORT SECTION.", "RD R PAGE LIMIT 60 CONTROL"}),
          fixed({"PROGRAM-ID. X.", "DATA DIVISION.", "REPORT SECTION.", "RD R STYLE B WHEN X ="})}) {
        // A source that makes the phase wait for a word that never comes would not get past this
        // call.
        Outcome r = ybrw_dump(head + tail);
        // Which message a cut source gives is left open; the phase only has to end with one of
        // these three exit codes.
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1 || r.exit_code == 4) << r.exit_code << "\n" << tail << r.err;
    }
}

}  // namespace
}  // namespace ybrw::analysis::test
