// The head that every COBOL test program showing panels shares: the panel
// file the test writes (panels.bin, one 4096-byte record per panel item),
// the four items of a panel, and the reads that fill them. A program puts
// them together with its own items and statements:
//
//   "       PROGRAM-ID. RUN.\n" + panels_file() +
//   "       WORKING-STORAGE SECTION.\n" + panel_items("P") + ... +
//   "       PROCEDURE DIVISION.\n           OPEN INPUT PANELS\n" + read_panel("P") + ...
#pragma once

#include <string>

namespace qvtest {

// ENVIRONMENT DIVISION through the FD of PANELS (its record PANEL-RECORD),
// the DATA DIVISION and FILE SECTION headers included.
inline std::string panels_file() {
    return "       ENVIRONMENT DIVISION.\n"
           "       INPUT-OUTPUT SECTION.\n"
           "       FILE-CONTROL.\n"
           "           SELECT PANELS ASSIGN TO \"panels.bin\"\n"
           "               ORGANIZATION IS SEQUENTIAL.\n"
           "       DATA DIVISION.\n"
           "       FILE SECTION.\n"
           "       FD  PANELS.\n"
           "       01  PANEL-RECORD              PIC X(4096).\n";
}

// One data entry: `left` (level and name, indented) with its picture in
// column 38, as the test programs lay them out.
inline std::string panel_entry(const std::string& left, const std::string& picture) {
    std::string line = left;
    line.append(line.size() < 37 ? 37 - line.size() : 1, ' ');
    return line + picture + ".\n";
}

// The items PREFIX-1 to PREFIX-4 of one panel. Panel-1 opens with its name,
// set, event and action words (PREFIX-NAME, -SET, -EVENT, -ACTION); `tail`
// is the rest of Panel-1, lines of level 05 that fill it to 4096 bytes (by
// default one FILLER).
inline std::string panel_items(const std::string& prefix, const std::string& tail = "") {
    std::string out = "       01  " + prefix + "-1.\n";
    out += panel_entry("           05 " + prefix + "-NAME", "PIC X(8)");
    for (const char* word : {"-SET", "-EVENT", "-ACTION"})
        out += panel_entry("           05 " + prefix + word, "PIC S9(4) COMP-5");
    out += tail.empty() ? panel_entry("           05 FILLER", "PIC X(4082)") : tail;
    for (const char* n : {"-2", "-3", "-4"}) out += panel_entry("       01  " + prefix + n, "PIC X(4096)");
    return out;
}

// The four READs of the next panel of the file into PREFIX-1 to PREFIX-4.
inline std::string read_panel(const std::string& prefix) {
    std::string out;
    for (const char* n : {"-1", "-2", "-3", "-4"}) out += "           READ PANELS INTO " + prefix + n + "\n";
    return out;
}

}  // namespace qvtest
