// End to end: a COBOL program compiled by cobc takes a packed layout-7 panel
// definition as an application keeps it, sizes (a size item too short for the
// size is refused), unpacks and converts it,
// fetches its texts into items smaller than the texts, measures a text, and
// packs the definition again, all through the exported entries of
// libqv32.so; bad packed forms come back as return codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/panel/panel_definition.h"
#include "tests/support/cobol.h"
#include "tests/support/panel_builder.h"
#include "tests/support/tempdir.h"

namespace {

using namespace qv::panel;
using Bytes = std::vector<unsigned char>;

std::string replace_all(std::string s, const std::string& key, const std::string& value) {
    for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    return s;
}

constexpr const char* kProgram = R"(
       IDENTIFICATION DIVISION.
       PROGRAM-ID. PANELDEF.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT P2-FILE ASSIGN TO "panel2.bin"
               ORGANIZATION IS SEQUENTIAL.
           SELECT P1-FILE ASSIGN TO "panel1.bin"
               ORGANIZATION IS SEQUENTIAL.
           SELECT OUT-FILE ASSIGN TO "converted.bin"
               ORGANIZATION IS SEQUENTIAL.
           SELECT PACK-FILE ASSIGN TO "repacked.bin"
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD P2-FILE.
       01 P2-REC            PIC X(@P2@).
       FD P1-FILE.
       01 P1-REC            PIC X(@P1@).
       FD OUT-FILE.
       01 OUT-REC           PIC X(@WORK@).
       FD PACK-FILE.
       01 PACK-REC          PIC X(@BOUND@).
       WORKING-STORAGE SECTION.
       01 PANEL-2-PACKED    PIC X(@P2@).
       01 CONV-SIZE         PIC S9(9) COMP-5 VALUE 0.
       01 SHORT-SIZE-AREA.
          05 SHORT-SIZE     PIC S9(4) COMP-5 VALUE 7.
          05 GUARD-Z        PIC X(8) VALUE "GUARD-Z!".
       01 WORK-AREA.
          05 PANEL-2        PIC X(@WORK@) VALUE ALL "#".
          05 GUARD-2        PIC X(8) VALUE "GUARD-2!".
       01 PANEL-1           PIC X(@P1@).
       COPY QVSTRREQ REPLACING ==QV-STRING-REQUEST== BY ==REQUEST==.
       01 TEXT-AREA.
          05 TEXT-OUT       PIC X(100).
          05 GUARD-T        PIC X(8) VALUE "GUARD-T!".
       01 TEXT-LEN          PIC S9(9) COMP-5.
       01 REPACKED          PIC X(@BOUND@) VALUE LOW-VALUES.
       01 SMALL-AREA.
          05 SMALL-OUT      PIC X(50).
          05 GUARD-S        PIC X(8) VALUE "GUARD-S!".
       01 HWND              PIC S9(9) COMP-5 VALUE 260.
       01 MEASURE           PIC X(40).
       COPY QVTXTEXT REPLACING ==QV-TEXT-EXTENT== BY ==EXTENT==.
       PROCEDURE DIVISION.
           OPEN INPUT P2-FILE P1-FILE
           READ P2-FILE INTO PANEL-2-PACKED
           READ P1-FILE INTO PANEL-1
           CLOSE P2-FILE P1-FILE
           CALL "QV_REFMT_SIZE" USING PANEL-2-PACKED CONV-SIZE
           DISPLAY "SIZE " RETURN-CODE " " CONV-SIZE
           CALL "QV_REFMT_SIZE" USING PANEL-2-PACKED SHORT-SIZE
           DISPLAY "SHORT " RETURN-CODE " " SHORT-SIZE " " GUARD-Z
           CALL "QK_UNPACK" USING PANEL-2-PACKED PANEL-2
           DISPLAY "UNPACK " RETURN-CODE
           CALL "QV_REFMT" USING PANEL-2
           DISPLAY "REFMT " RETURN-CODE
           OPEN OUTPUT OUT-FILE
           WRITE OUT-REC FROM PANEL-2
           CLOSE OUT-FILE
           MOVE 1 TO QV-SR-LANGUAGE
           MOVE 1 TO QV-SR-TYPE
           MOVE 1 TO QV-SR-NUMBER
           PERFORM FETCH-TEXT
           MOVE 2 TO QV-SR-LANGUAGE
           MOVE 2 TO QV-SR-TYPE
           MOVE 2 TO QV-SR-NUMBER
           PERFORM FETCH-TEXT
           MOVE 0 TO QV-SR-LANGUAGE
           MOVE 4 TO QV-SR-TYPE
           MOVE 1 TO QV-SR-NUMBER
           PERFORM FETCH-TEXT
           DISPLAY "GUARD " GUARD-T
           MOVE SPACES TO MEASURE
           STRING "aaaaaaaaaaaaaaaaaaaa" X"00" DELIMITED BY SIZE
               INTO MEASURE
           CALL "QK_GETSTRINGEXTENT" USING HWND MEASURE EXTENT
           DISPLAY "EXTENT " QV-TE-WIDTH " " QV-TE-HEIGHT " "
               QV-TE-AVE-WIDTH " " QV-TE-CHAR-HEIGHT
           CALL "QK_PACK" USING REPACKED PANEL-2
           DISPLAY "PACK " RETURN-CODE
           OPEN OUTPUT PACK-FILE
           WRITE PACK-REC FROM REPACKED
           CLOSE PACK-FILE
           CALL "QK_UNPACK" USING PANEL-2-PACKED SMALL-OUT
           DISPLAY "SMALL " RETURN-CODE " " GUARD-S
           CALL "QK_UNPACK" USING PANEL-2-PACKED(1:40) PANEL-2
           DISPLAY "TRUNCATED " RETURN-CODE
           MOVE X"10000000" TO PANEL-2-PACKED(3:4)
           CALL "QK_UNPACK" USING PANEL-2-PACKED PANEL-2
           DISPLAY "CORRUPT " RETURN-CODE " " GUARD-2
           MOVE X"F7FF" TO PANEL-2(1:2)
           CALL "QV_REFMT" USING PANEL-2
           DISPLAY "NEWER " RETURN-CODE
           MOVE 0 TO RETURN-CODE
           STOP RUN.
       FETCH-TEXT.
           MOVE ALL "#" TO TEXT-OUT
           CALL "QV_GETSTRING" USING REQUEST TEXT-OUT PANEL-1 PANEL-2
           MOVE 0 TO TEXT-LEN
           INSPECT TEXT-OUT TALLYING TEXT-LEN
               FOR CHARACTERS BEFORE INITIAL X"00"
           DISPLAY "TEXT " TEXT-LEN " [" TEXT-OUT(1:TEXT-LEN) "]".
)";

TEST(PanelCobol, ApplicationUnpacksConvertsAndReadsItsPanel) {
    qvtest::TempDir dir;
    qvtest::PanelBuilder panel("ORDERS", qv::panel::kPanelMain, 3);
    panel.title({"Orders", "Bestellungen", "Commandes"});
    panel.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File", "&Datei", "&Fichier"});
    panel.add_menu({.level = 2, .event = 7}, {"E&xit", "&Beenden", "&Quitter"});
    panel.add_control({.type = qv::panel::kControlListBox, .value_length = 4, .data_length = 400}, {"Items"});
    panel.add_string(qv::panel::kStringFieldHelp, {std::string(300, 'H')});
    panel.timer('2', 15);

    const qvtest::BuiltPanel packed = panel.build({.layout = 7, .packed = true});
    const Bytes current = panel.build().panel2;
    const size_t bound = packed_size_bound(static_cast<uint32_t>(current.size()), -8);
    qvtest::write_file(dir / "panel2.bin", std::string(packed.panel2.begin(), packed.panel2.end()));
    qvtest::write_file(dir / "panel1.bin", std::string(packed.panel1.begin(), packed.panel1.end()));

    std::string source = kProgram;
    source = replace_all(source, "@P2@", std::to_string(packed.panel2.size()));
    source = replace_all(source, "@P1@", std::to_string(packed.panel1.size()));
    source = replace_all(source, "@WORK@", std::to_string(current.size()));
    source = replace_all(source, "@BOUND@", std::to_string(bound));
    const auto program = qvtest::build_cobol(dir.path(), "paneldef", source);
    ASSERT_FALSE(program.empty());
    const qvtest::RunResult run = qvtest::run({program.string()}, {{"QV_HOME", dir.path().string()}}, dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

    auto digits = [](long v, int width) {
        std::string s = std::to_string(v < 0 ? -v : v);
        return std::string(v < 0 ? "-" : "+") + std::string(static_cast<size_t>(width) - s.size(), '0') + s;
    };
    const std::string expected =
        "SIZE +000000000 " + digits(static_cast<long>(current.size()), 10) + "\n"
        "SHORT +000000032 +00007 GUARD-Z!\n"
        "UNPACK +000000000\n"
        "REFMT +000000000\n"
        "TEXT +0000000012 [Bestellungen]\n"
        "TEXT +0000000008 [&Quitter]\n"
        "TEXT +0000000100 [" + std::string(100, 'H') + "]\n"
        "GUARD GUARD-T!\n"
        "EXTENT +0000000067 +0000000008 +0000000005 +0000000013\n"
        "PACK +000000000\n"
        "SMALL +000000032 GUARD-S!\n"
        "TRUNCATED +000000024\n"
        "CORRUPT +000000028 GUARD-2!\n"
        "NEWER +000000020\n";
    EXPECT_EQ(run.out, expected) << run.err;

    const std::string converted = qvtest::read_file(dir / "converted.bin");
    EXPECT_EQ(Bytes(converted.begin(), converted.end()), current);
    const std::string repacked = qvtest::read_file(dir / "repacked.bin");
    const Bytes reference = qvtest::reference_pack(current);
    ASSERT_GE(repacked.size(), reference.size());
    EXPECT_EQ(Bytes(repacked.begin(), repacked.begin() + static_cast<long>(reference.size())), reference);
}

}  // namespace
