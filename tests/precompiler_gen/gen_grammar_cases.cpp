// The grammar programs: small report programs for the forms that need a
// program of their own shape, each with the page it must print worked out
// here. One kind of program puts a random choice of clause pieces in one
// report (qualified names, choices with WHEN OTHER, the roles of named
// counters, a named SUM over several places, FILE STATUS) on a random kind
// of report file; the others draw REPEATED groups, GENERATE of the report
// name from a contained program, STYLE on a DETAIL group of a DEFERRED
// printer file and group styles through the print handler.
#include "tests/precompiler_gen/gen_grammar.h"

#include <algorithm>
#include <cstdio>

namespace rwgen {

namespace {

std::string two(int v) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d", v % 100);
    return t;
}

// A number in a picture of blanks before digits (ZZ...9), `width` wide.
std::string zeds(int v, int width) {
    char t[16];
    std::snprintf(t, sizeof t, "%*d", width, v);
    return t;
}

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A printed line built from texts at columns.
class PrintLine {
public:
    PrintLine& at(int column, const std::string& text) {
        const size_t from = static_cast<size_t>(column - 1);
        if (text_.size() < from + text.size()) text_.resize(from + text.size(), ' ');
        text_.replace(from, text.size(), text);
        return *this;
    }
    std::string str() const { return rtrim(text_); }

private:
    std::string text_;
};

// Source lines from column 8 on (each short of column 73).
class Source {
public:
    void line(int indent, const std::string& text) { text_ += std::string(7 + indent, ' ') + text + "\n"; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

void mark(FormCase& fc, const char* form) {
    const int k = form_index(form);
    if (k >= 0 && std::find(fc.forms.begin(), fc.forms.end(), k) == fc.forms.end()) fc.forms.push_back(k);
}

// The report file: its SELECT and FD, of a kind drawn where the program
// leaves it open.
struct ReportFile {
    std::vector<std::string> select_lines;  // the SELECT clauses after ASSIGN, a line each
    bool global = false;
    std::string status;  // FILE STATUS operand, or empty
};

// Draws the file's kind: the organization, a handler or none, GLOBAL.
ReportFile draw_file(Rng& rng, FormCase& fc, bool handlers) {
    ReportFile f;
    const int kind = rng.below(handlers ? 5 : 3);
    if (kind == 1) {
        f.select_lines.push_back("ORGANIZATION IS LINE SEQUENTIAL");
        mark(fc, "ORGANIZATION LINE SEQUENTIAL (report file)");
    } else if (kind == 2) {
        f.select_lines.push_back("ORGANIZATION IS SEQUENTIAL");
        mark(fc, "ORGANIZATION SEQUENTIAL (record sequential report file)");
    } else if (kind == 3) {
        f.select_lines.push_back("MODE IS PRNT");
        mark(fc, "SELECT ... MODE IS PRNT");
    } else if (kind == 4) {
        f.select_lines.push_back("MODE IS TEST");
        mark(fc, "SELECT ... MODE IS TEST");
    }
    if (rng.chance(25)) {
        f.global = true;
        mark(fc, "FD ... IS GLOBAL (report file of one program)");
    }
    return f;
}

void write_head(Source& s, const std::string& id, const ReportFile& f, const std::string& report) {
    s.line(0, "IDENTIFICATION DIVISION.");
    s.line(0, "PROGRAM-ID. " + id + ".");
    s.line(0, "ENVIRONMENT DIVISION.");
    s.line(0, "INPUT-OUTPUT SECTION.");
    s.line(0, "FILE-CONTROL.");
    s.line(4, "SELECT PRN ASSIGN TO \"report.out\"" + std::string(f.select_lines.empty() && f.status.empty() ? "." : ""));
    std::vector<std::string> lines = f.select_lines;
    if (!f.status.empty()) lines.push_back("FILE STATUS IS " + f.status);
    for (size_t k = 0; k < lines.size(); ++k) s.line(8, lines[k] + (k + 1 == lines.size() ? "." : ""));
    s.line(0, "DATA DIVISION.");
    s.line(0, "FILE SECTION.");
    s.line(0, "FD  PRN" + std::string(f.global ? " IS GLOBAL" : "") + " REPORT IS " + report + ".");
    s.line(0, "WORKING-STORAGE SECTION.");
}

// The program's end: the report's end (TERMINATE, or a CALL of the
// program that runs it), CLOSE, the mark of a normal end.
void write_end(Source& s, const std::string& terminate) {
    s.line(4, terminate);
    s.line(4, "CLOSE PRN.");
    s.line(4, "DISPLAY \"GEN-END\".");
    s.line(4, "STOP RUN.");
}

// A PROCEDURE DIVISION that GENERATEs the DETAIL once for each W-I from 1
// to `rows`.
void write_rows(Source& s, const std::string& detail, int rows) {
    s.line(0, "PROCEDURE DIVISION.");
    s.line(4, "OPEN OUTPUT PRN.");
    s.line(4, "INITIATE RPT.");
    s.line(4, "PERFORM VARYING W-I FROM 1 BY 1 UNTIL W-I > " + std::to_string(rows));
    s.line(8, "GENERATE " + detail);
    s.line(4, "END-PERFORM.");
    write_end(s, "TERMINATE RPT.");
}

// One row of the mixed programs.
struct MixedRow {
    char c = 'A';
    int va = 0, vb = 0, ka = 1, kb = 1, f = 0, i = 0, x = 0, y = 0;
};

// A report of a DETAIL line, a footing of the control W-C and a FINAL
// footing, holding a random choice of pieces; W-C and the items read by
// name live in G-A and G-B, each holding W-V, W-C and W-K.
FormCase mixed_case(Rng& rng) {
    FormCase fc;
    ReportFile file = draw_file(rng, fc, true);
    const bool qualified = rng.chance(60), choices = rng.chance(60), sum_choices = rng.chance(50),
               roles = rng.chance(60);
    const bool places = rng.chance(15);
    const bool auto_choices = rng.chance(40);
    if (rng.chance(70)) {
        const bool qualify = rng.chance(50);
        if (qualify) {
            file.status = std::string("W-ST ") + (rng.chance(50) ? "IN" : "OF") + " G-A";
            mark(fc, "FILE STATUS IS name IN group (qualified)");
        } else {
            file.status = "W-FS";
            mark(fc, "FILE STATUS IS name");
        }
    }
    // Rows: up to four for each value of W-C, so that a count of them
    // stays a subscript of W-T.
    std::vector<MixedRow> rows;
    char c = 'A';
    int in_group = 0;
    for (int r = rng.between(3, 8); r > 0; --r) {
        if (in_group == 4 || (!rows.empty() && rng.chance(35))) {
            ++c;
            in_group = 0;
        }
        MixedRow row;
        row.c = c;
        row.va = rng.between(0, 99);
        row.vb = rng.between(0, 99);
        row.ka = rng.between(1, 4);
        row.kb = rng.between(1, 4);
        row.f = rng.between(0, 2);
        row.i = rng.between(1, 40);
        row.x = rng.between(0, 99);
        row.y = rng.between(0, 9);
        rows.push_back(row);
        ++in_group;
    }
    const int table[6] = {11, 22, 33, 44, 55, 66};
    Source s;
    write_head(s, "GENMIX", file, "RPT");
    for (const char* g : {"G-A", "G-B"}) {
        s.line(0, std::string("01  ") + g + ".");
        s.line(4, "02  W-V PIC 99 VALUE 0.");
        s.line(4, "02  W-C PIC X VALUE \"A\".");
        // cobc 3.1.2 writes C that does not compile for a DISPLAY subscript under a GLOBAL file.
        s.line(4, "02  W-K PIC 9" + std::string(file.global ? " BINARY" : "") + " VALUE 1.");
        if (!file.status.empty()) s.line(4, "02  W-ST PIC XX.");
    }
    if (!file.status.empty()) s.line(0, "01  W-FS PIC XX.");
    s.line(0, "01  W-ONE PIC 9 VALUE 1.");
    s.line(0, "01  W-F PIC 9 VALUE 0.");
    s.line(0, "01  W-I PIC 99 VALUE 0.");
    s.line(0, "01  W-J PIC 99 VALUE 0.");
    s.line(0, "01  K-X PIC 99 VALUE 0.");
    s.line(0, "01  K-Y PIC 9 VALUE 0.");
    s.line(0, "01  W-TAB.");
    s.line(4, "02  W-T PIC 99 OCCURS 6.");
    s.line(0, "REPORT SECTION.");
    const std::string control = qualified ? "W-C IN G-A" : "W-C OF G-A";
    s.line(0, "RD  RPT CONTROLS ARE FINAL " + control);
    if (auto_choices) s.line(4, "ALLOW AUTOMATIC VARYING");
    s.line(4, "PAGE LIMIT 60 HEADING 1 FIRST DETAIL 2.");
    if (qualified) mark(fc, "qualified names (IN/OF) in SOURCE, condition, subscript, SUM, CONTROL");
    // The DETAIL line.
    s.line(0, "01  D-LINE TYPE DETAIL LINE PLUS 1.");
    s.line(4, "02  COLUMN 1 PIC X SOURCE W-C OF G-A.");
    s.line(4, "02  COLUMN 3 PIC 99 SOURCE W-I.");
    if (qualified) {
        s.line(4, "02  COLUMN 6 PIC 99 SOURCE W-V IN G-A.");
        s.line(4, "02  COLUMN 9 PIC 99 SOURCE W-V OF G-B");
        s.line(8, "PRESENT WHEN W-K IN G-A > 2.");
        s.line(4, "02  COLUMN 12 PIC 99 SOURCE W-T (W-K IN G-B).");
    }
    if (choices) {
        mark(fc, "SOURCE a WHEN cond b WHEN OTHER, VALUE a WHEN cond b WHEN OTHER");
        s.line(4, "02  COLUMN 15 PIC 99 SOURCE W-T (1) WHEN W-F = 1");
        s.line(8, "W-T (2) WHEN W-F = 2 W-T (4) WHEN OTHER.");
        s.line(4, "02  COLUMN 18 PIC X(3) VALUE \"ONE\" WHEN W-F = 1");
        s.line(8, "\"TWO\" WHEN W-F = 2 \"OTH\" WHEN OTHER.");
    }
    if (auto_choices) {
        mark(fc, "SOURCE choices under ALLOW AUTOMATIC VARYING, OCCURS STEP");
        s.line(4, "02  COLUMN 22 PIC 99 OCCURS 3 STEP 3");
        s.line(8, "SOURCE W-T (1) WHEN W-F = 1 W-T (4) WHEN OTHER.");
    }
    // The footing of W-C.
    s.line(0, "01  TYPE CONTROL FOOTING " + control + " LINE PLUS 1.");
    s.line(4, "02  COLUMN 1 PIC X SOURCE " + control + ".");
    s.line(4, std::string("02  N-TOT COLUMN 3 PIC ZZ9 SUM ") + (qualified ? "W-V IN G-B" : "W-I") + ".");
    if (roles) {
        mark(fc, "a named counter as SOURCE, condition, subscript, cross-footed, rolled forward");
        s.line(4, "02  N-CNT COLUMN 7 PIC 9 SUM W-ONE.");
        s.line(4, "02  COLUMN 9 PIC ZZ9 SOURCE N-TOT.");
        s.line(4, "02  COLUMN 13 PIC 99 SOURCE W-T (N-CNT).");
        s.line(4, "02  COLUMN 16 PIC X(4) VALUE \"MANY\"");
        s.line(8, "PRESENT WHEN N-CNT > 1.");
        s.line(4, "02  COLUMN 21 PIC ZZZ9 SUM N-CNT N-TOT.");
    }
    if (places) {
        // A name on a SUM whose places total operands of their own names no
        // one counter: 204 at the entry (and 398 where the name is used).
        mark(fc, "a named SUM list over several places, rolled forward");
        fc.diagnostic = 204;
        fc.diagnostic_line = static_cast<int>(std::count(s.str().begin(), s.str().end(), '\n')) + 1;
        s.line(4, "02  TE COLUMN 27 33 PIC ZZZZ9 SUM K-X K-Y.");
    }
    // The FINAL footing.
    s.line(0, "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.");
    s.line(4, "02  COLUMN 1 PIC X(3) VALUE \"ALL\".");
    s.line(4, "02  COLUMN 5 PIC ZZZ9 SUM N-TOT.");
    const int pick = rng.below(2);
    if (sum_choices) {
        mark(fc, "SUM a PRESENT WHEN cond SUM b, SUM a WHEN cond b WHEN OTHER");
        if (pick == 0) {
            s.line(4, "02  COLUMN 10 PIC ZZZ9 SUM W-I PRESENT WHEN W-F = 1");
            s.line(8, "SUM W-J.");
        } else {
            s.line(4, "02  COLUMN 10 PIC ZZZ9 SUM W-I WHEN W-F = 1");
            s.line(8, "W-J WHEN OTHER.");
        }
    }
    if (places) s.line(4, "02  COLUMN 27 33 PIC ZZZZ9 SUM TE.");
    s.line(0, "PROCEDURE DIVISION.");
    s.line(4, "MOVE 11 TO W-T (1) MOVE 22 TO W-T (2) MOVE 33 TO W-T (3).");
    s.line(4, "MOVE 44 TO W-T (4) MOVE 55 TO W-T (5) MOVE 66 TO W-T (6).");
    s.line(4, "OPEN OUTPUT PRN.");
    s.line(4, "INITIATE RPT.");
    for (const MixedRow& r : rows) {
        s.line(4, std::string("MOVE \"") + r.c + "\" TO W-C IN G-A");
        s.line(4, "MOVE " + std::to_string(r.va) + " TO W-V IN G-A MOVE " + std::to_string(r.vb) + " TO W-V IN G-B");
        s.line(4, "MOVE " + std::to_string(r.ka) + " TO W-K OF G-A MOVE " + std::to_string(r.kb) + " TO W-K OF G-B");
        s.line(4, "MOVE " + std::to_string(r.f) + " TO W-F MOVE " + std::to_string(r.i) + " TO W-I");
        s.line(4, "MOVE " + std::to_string(2 * r.i) + " TO W-J MOVE " + std::to_string(r.x) + " TO K-X");
        s.line(4, "MOVE " + std::to_string(r.y) + " TO K-Y");
        s.line(4, "GENERATE D-LINE.");
    }
    write_end(s, "TERMINATE RPT.");
    fc.source = s.str();
    // The page.
    int tot = 0, cnt = 0, final_tot = 0, sum_i = 0, sum_j = 0, tx = 0, ty = 0, te_x = 0, te_y = 0;
    auto footing = [&](char old) {
        PrintLine l;
        l.at(1, std::string(1, old)).at(3, zeds(tot, 3));
        if (roles) {
            l.at(7, std::to_string(cnt)).at(9, zeds(tot, 3)).at(13, two(table[cnt - 1]));
            if (cnt > 1) l.at(16, "MANY");
            l.at(21, zeds(cnt + tot, 4));
        }
        if (places) {
            l.at(27, zeds(tx, 5)).at(33, zeds(ty, 5));
            te_x += tx;
            te_y += ty;
        }
        fc.page.push_back(l.str());
        final_tot += tot;
        tot = cnt = tx = ty = 0;
    };
    for (size_t k = 0; k < rows.size(); ++k) {
        const MixedRow& r = rows[k];
        if (k > 0 && r.c != rows[k - 1].c) footing(rows[k - 1].c);
        PrintLine l;
        l.at(1, std::string(1, r.c)).at(3, two(r.i));
        if (qualified) {
            l.at(6, two(r.va));
            if (r.ka > 2) l.at(9, two(r.vb));
            l.at(12, two(table[r.kb - 1]));
        }
        if (choices) {
            l.at(15, two(table[r.f == 1 ? 0 : r.f == 2 ? 1 : 3]));
            l.at(18, r.f == 1 ? "ONE" : r.f == 2 ? "TWO" : "OTH");
        }
        if (auto_choices)
            for (int o = 0; o < 3; ++o) l.at(22 + 3 * o, two(table[(r.f == 1 ? 0 : 3) + o]));
        fc.page.push_back(l.str());
        tot += qualified ? r.vb : r.i;
        ++cnt;
        sum_i += r.i;
        sum_j += 2 * r.i;
        tx += r.x;
        ty += r.y;
    }
    footing(rows.back().c);
    PrintLine all;
    all.at(1, "ALL").at(5, zeds(final_tot, 4));
    // Both choices of SUM ... PRESENT WHEN ... SUM keep their totals; the
    // condition at TERMINATE picks the one printed. In SUM a WHEN cond b WHEN
    // OTHER the operand after the SUM term's condition is the entry's own
    // content, which becomes the last choice without its SUM term (warning
    // 323): W-J as it stands.
    if (sum_choices) all.at(10, zeds(rows.back().f == 1 ? sum_i : pick == 0 ? sum_j : 2 * rows.back().i, 4));
    if (places) all.at(27, zeds(te_x, 5)).at(33, zeds(te_y, 5));
    fc.page.push_back(all.str());
    return fc;
}

// A DETAIL group REPEATED n TIMES side by side, W-I from 1 on. Over a
// page's end (PAGE LIMIT 6, details from line 2 to 5 under a control
// heading, perhaps repeated with OR PAGE), or within one page.
FormCase repeated_case(Rng& rng) {
    FormCase fc;
    const bool page_end = rng.chance(50);
    ReportFile file = draw_file(rng, fc, !page_end);
    const bool or_page = page_end && rng.chance(50);
    const int times = rng.between(2, 3), width = rng.between(7, 12), rows = page_end ? rng.between(7, 12)
                                                                                    : rng.between(2, 9);
    const bool value = rng.chance(50);
    mark(fc, page_end ? "REPEATED over a page's end [beside CH ... OR PAGE]" : "REPEATED n TIMES WIDTH w (DETAIL)");
    Source s;
    write_head(s, "GENREP", file, "RPT");
    s.line(0, "01  W-I PIC 99 VALUE 0.");
    s.line(0, "01  W-G PIC X VALUE \"G\".");
    s.line(0, "REPORT SECTION.");
    if (page_end) {
        s.line(0, "RD  RPT CONTROL W-G PAGE LIMIT 6 HEADING 1");
        s.line(4, "FIRST DETAIL 2 LAST DETAIL 5.");
        s.line(0, std::string("01  TYPE CH W-G") + (or_page ? " OR PAGE" : "") + " LINE PLUS 1.");
        s.line(4, "02  COLUMN 1 PIC XX VALUE \"CH\".");
    } else {
        s.line(0, "RD  RPT PAGE LIMIT 60 HEADING 1 FIRST DETAIL 2.");
    }
    const std::string every = rng.chance(50) ? " TIMES WIDTH " + std::to_string(width)
                                             : " TIMES EVERY " + std::to_string(width) + " COLUMNS";
    s.line(0, "01  R-ENTRY TYPE DETAIL LINE PLUS 1");
    s.line(4, "REPEATED " + std::to_string(times) + every + ".");
    s.line(4, "02  COLUMN 1 PIC 99 SOURCE W-I.");
    if (value) s.line(4, "02  COLUMN 4 PIC XX VALUE \"AB\".");
    write_rows(s, "R-ENTRY", rows);
    fc.source = s.str();
    std::vector<std::string> sets;
    for (int first = 1; first <= rows; first += times) {
        PrintLine l;
        for (int k = 0; k < times && first + k <= rows; ++k) {
            l.at(1 + k * width, two(first + k));
            if (value) l.at(4 + k * width, "AB");
        }
        sets.push_back(l.str());
    }
    if (!page_end) {
        fc.page = sets;
        return fc;
    }
    // Each page: the heading on line 2 (on later pages only with OR
    // PAGE), then one set a line up to LAST DETAIL 5.
    int line = 1;
    auto emit = [&](const std::string& text) {
        fc.page.push_back(text);
        fc.positioned.push_back(std::to_string(line) + " " + text);
    };
    line = 2;
    emit("CH");
    for (const std::string& set : sets) {
        if (line + 1 > 5) {
            line = 1;
            if (or_page) {
                line = 2;
                emit("CH");
            }
        }
        ++line;
        emit(set);
    }
    return fc;
}

// A GLOBAL report whose statements a contained program runs: for each
// row GENERATE of the report name (its totals, SUM UPON its DETAIL or
// without UPON, add; no DETAIL prints) or of the DETAIL, which a USE GLOBAL
// procedure of the container suppresses in the rows whose W-P is 1 (its
// totals still add); INITIATE and TERMINATE there or in the container.
FormCase nested_generate_case(Rng& rng) {
    FormCase fc;
    ReportFile file = draw_file(rng, fc, false);
    const bool summary = rng.chance(50);
    const bool upon = rng.chance(50), inner_bounds = rng.chance(50);
    if (summary)
        mark(fc, upon ? "GENERATE report-name from a contained program, SUM UPON its DETAIL"
                      : "GENERATE report-name from a contained program");
    else
        mark(fc, "SUPPRESS PRINTING in a USE GLOBAL procedure, run from a contained program");
    if (!summary) mark(fc, "USE GLOBAL BEFORE REPORTING");
    if (inner_bounds) mark(fc, "INITIATE and TERMINATE from a contained program");
    struct Row {
        char c;
        int i, p;
    };
    std::vector<Row> rows;
    char c = 'A';
    for (int r = rng.between(2, 7); r > 0; --r) {
        if (!rows.empty() && rng.chance(40)) ++c;
        rows.push_back({c, rng.between(1, 99), rng.between(0, 1)});
    }
    Source s;
    write_head(s, "GENNST", file, "RPT");
    s.line(0, "01  W-I PIC 99 VALUE 0 GLOBAL.");
    s.line(0, "01  W-P PIC 9 VALUE 0 GLOBAL.");
    s.line(0, "01  W-C PIC X VALUE \"A\" GLOBAL.");
    s.line(0, "REPORT SECTION.");
    s.line(0, "RD  RPT IS GLOBAL CONTROLS ARE FINAL W-C");
    s.line(4, "PAGE LIMIT 60 HEADING 1 FIRST DETAIL 2.");
    s.line(0, "01  D-ONE TYPE DETAIL LINE PLUS 1.");
    s.line(4, "02  COLUMN 1 PIC 99 SOURCE W-I.");
    const std::string sum = std::string("SUM W-I") + (upon ? " UPON D-ONE" : "") + ".";
    s.line(0, "01  TYPE CONTROL FOOTING W-C LINE PLUS 1.");
    s.line(4, "02  COLUMN 1 PIC X SOURCE W-C.");
    s.line(4, "02  COLUMN 3 PIC ZZ9 " + sum);
    s.line(0, "01  TYPE CONTROL FOOTING FINAL LINE PLUS 1.");
    s.line(4, "02  COLUMN 1 PIC X(3) VALUE \"TOT\".");
    s.line(4, "02  COLUMN 5 PIC ZZZ9 " + sum);
    s.line(0, "PROCEDURE DIVISION.");
    if (!summary) {
        s.line(0, "DECLARATIVES.");
        s.line(0, "D-USE SECTION.");
        s.line(4, "USE GLOBAL BEFORE REPORTING D-ONE.");
        s.line(0, "D-USE-P.");
        s.line(4, "IF W-P = 1 SUPPRESS PRINTING.");
        s.line(0, "END DECLARATIVES.");
        s.line(0, "MAIN-S SECTION.");
        s.line(0, "M-START.");
    }
    s.line(4, "OPEN OUTPUT PRN.");
    if (!inner_bounds) s.line(4, "INITIATE RPT.");
    for (size_t k = 0; k < rows.size(); ++k) {
        s.line(4, std::string("MOVE \"") + rows[k].c + "\" TO W-C MOVE " + std::to_string(rows[k].i) + " TO W-I");
        s.line(4, "MOVE " + std::to_string(rows[k].p) + " TO W-P");
        s.line(4, std::string("CALL \"") + (k == 0 && inner_bounds ? "GENFST" : "GENINN") + "\"");
    }
    write_end(s, inner_bounds ? "CALL \"GENLST\"." : "TERMINATE RPT.");
    auto contained = [&](const char* id, const std::string& statements) {
        s.line(0, "IDENTIFICATION DIVISION.");
        s.line(0, std::string("PROGRAM-ID. ") + id + ".");
        s.line(0, "PROCEDURE DIVISION.");
        s.line(4, statements);
        s.line(4, "GOBACK.");
        s.line(0, std::string("END PROGRAM ") + id + ".");
    };
    const std::string generate = summary ? "GENERATE RPT." : "GENERATE D-ONE.";
    contained("GENINN", generate);
    if (inner_bounds) {
        contained("GENFST", "INITIATE RPT. " + generate);
        contained("GENLST", "TERMINATE RPT.");
    }
    s.line(0, "END PROGRAM GENNST.");
    fc.source = s.str();
    int group = 0, total = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k > 0 && rows[k].c != rows[k - 1].c) {
            fc.page.push_back(PrintLine().at(1, std::string(1, rows[k - 1].c)).at(3, zeds(group, 3)).str());
            group = 0;
        }
        if (!summary && rows[k].p == 0) fc.page.push_back(two(rows[k].i));
        group += rows[k].i;
        total += rows[k].i;
    }
    fc.page.push_back(PrintLine().at(1, std::string(1, rows.back().c)).at(3, zeds(group, 3)).str());
    fc.page.push_back(PrintLine().at(1, "TOT").at(5, zeds(total, 4)).str());
    return fc;
}

// Styles on a DETAIL group of a printer file (GENPRT.RWP's G-GRP): on a
// DEFERRED file, the 01 entry that carries the LINE or stands above it;
// through the print handler, an 01 entry above two lines. Each page must
// hold what its PAGE LIMIT gives.
const char* kGroupPrinter =
    "000010* GENERATED PRINTER\n"
    "000020 STYLE G-GRP BEGINS '<P>' ENDS '</P>'\n";

FormCase group_style_case(Rng& rng) {
    FormCase fc;
    fc.printer_file = kGroupPrinter;
    const bool deferred = rng.chance(50), above = rng.chance(50);
    const int rows = rng.between(6, 9);
    mark(fc, deferred ? "STYLE on a DETAIL group of a DEFERRED printer file"
                      : "STYLE on a DETAIL group above two lines, MODE IS PRNT");
    Source s;
    ReportFile file;
    file.select_lines = {deferred ? "TYPE IS GENPRT DEFERRED" : "MODE IS PRNT TYPE IS GENPRT"};
    write_head(s, "GENSTY", file, "RPT");
    s.line(0, "01  W-I PIC 99 VALUE 0.");
    s.line(0, "REPORT SECTION.");
    const int limit = deferred ? 8 : 6, last = deferred ? 6 : 5;
    s.line(0, "RD  RPT PAGE LIMIT " + std::to_string(limit) + " HEADING 1");
    s.line(4, "FIRST DETAIL 2 LAST DETAIL " + std::to_string(last) + ".");
    const int lines = deferred ? 1 : 2;
    if (deferred && !above) {
        s.line(0, "01  D-LINE TYPE DETAIL LINE PLUS 1 STYLE G-GRP.");
        s.line(4, "02  COLUMN 1 PIC 99 SOURCE W-I.");
    } else {
        s.line(0, "01  D-LINE TYPE DETAIL STYLE G-GRP.");
        s.line(4, "02  LINE PLUS 1.");
        s.line(8, "03  COLUMN 1 PIC 99 SOURCE W-I.");
        if (!deferred) {
            s.line(4, "02  LINE PLUS 1.");
            s.line(8, "03  COLUMN 4 PIC X VALUE \"*\".");
        }
    }
    write_rows(s, "D-LINE", rows);
    fc.source = s.str();
    fc.exact = false;
    fc.page_limit = limit;
    const int per_page = (last - 1) / lines;
    for (int r = 1; r <= rows; ++r) {
        fc.sequence.push_back(two(r));
        if (!deferred) fc.sequence.push_back("*");
        if ((r - 1) % per_page == 0) fc.lines_per_page.push_back(0);
        fc.lines_per_page.back() += lines;
    }
    return fc;
}

using CaseWriter = FormCase (*)(Rng&);

}  // namespace

bool is_grammar_seed(uint64_t seed) { return is_form_seed(seed) && Rng(seed ^ 0x3c6ef372fe94f82bull).chance(25); }

FormCase draw_grammar_case(uint64_t seed) {
    Rng rng(seed ^ 0xa54ff53a5f1d36f1ull);
    const std::vector<CaseWriter> writers = {mixed_case, repeated_case, nested_generate_case, group_style_case};
    FormCase fc = writers[static_cast<size_t>(rng.below(static_cast<int>(writers.size())))](rng);
    return fc;
}

}  // namespace rwgen
