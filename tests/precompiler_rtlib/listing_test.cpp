// The listing routines: the file opened by YBPHPRN, lines with their ASA
// character, the page heading of YBPHSGB (stamp at 88-98), the program-start
// call that writes nothing, and the diagnostics listed at the end.
#include <cstdlib>

#include "tests/precompiler_rtlib/rtlib_fixture.h"

namespace rtlib_test {
namespace {

using Listing = Channel;

TEST_F(Listing, HeadingLinesAndDiagnosticsInTheListingFile) {
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);  // 2023-11-14 22:13 UTC
    std::vector<unsigned char> state(492, 0x5A), option(320, '0'), file_run(316, ' ');
    std::vector<unsigned char> state_before = state;
    YBPHSGB__START(state.data(), option.data(), file_run.data());
    EXPECT_EQ(state, state_before) << "the program-start call writes nothing into the state block";

    int16_t code = 0;
    int32_t status = -1;
    char line[265];
    YBPHPRN(&code, &status, line, file_run.data());
    EXPECT_EQ(status, 0);

    std::memset(line, 'x', sizeof line);
    line[0] = '1';
    YBPHSGB(line + 1, option.data(), file_run.data());
    EXPECT_EQ(std::string(line + 88, 11), "231114 2213");  // positions 88-98 of the heading
    code = 3;
    YBPHPRN(&code, &status, line, file_run.data());
    std::memset(line, ' ', sizeof line);
    std::memcpy(line, "0     1  IDENTIFICATION DIVISION.", 33);
    YBPHPRN(&code, &status, line, file_run.data());

    set_line(1);
    set32(cb::kNumber, 9);
    call(ybstm::kOpenDiagnostic);
    set_text("DIVISION");
    call(ybstm::kAppendWord);
    call(ybstm::kIssueDiagnostic);
    output();
    unsetenv("SOURCE_DATE_EPOCH");

    std::string listing = qvtest::read_file(dir / "prog.lst");
    EXPECT_EQ(listing.substr(0, 26), "1REPORT WRITER PRECOMPILER");
    EXPECT_NE(listing.find("prog.cob"), std::string::npos);
    EXPECT_NE(listing.find("\n0     1  IDENTIFICATION DIVISION.\n"), std::string::npos) << "trailing blanks cut";
    EXPECT_NE(listing.find("D i a g n o s t i c s"), std::string::npos);
    EXPECT_NE(listing.find("      1  E    9  DIVISION expected"), std::string::npos) << listing;
}

TEST_F(Listing, PrintLinesEndAtTheirLastNonBlank) {
    // Lines whose last character stands at each place around the eight-byte
    // steps of the trailing-blank cut, with long inner runs of blanks.
    int16_t code = 0;
    int32_t status = -1;
    char line[265];
    YBPHPRN(&code, &status, line, nullptr);
    ASSERT_EQ(status, 0);
    code = 3;
    std::string expect;
    for (size_t last : {0, 1, 2, 7, 8, 9, 16, 17, 24, 40, 100, 255, 256, 257, 263, 264}) {
        std::memset(line, ' ', sizeof line);
        line[0] = ' ';
        if (last) line[last] = 'Z';
        if (last > 20) line[1] = 'A';  // blanks between A and Z
        YBPHPRN(&code, &status, line, nullptr);
        std::string want(line, last + 1);
        while (!want.empty() && want.back() == ' ') want.pop_back();
        expect += want + "\n";
    }
    std::string run_end_error;
    ASSERT_TRUE(zeltq2rt::end_run(&run_end_error)) << run_end_error;
    EXPECT_EQ(qvtest::read_file(dir / "prog.lst"), expect);
}

TEST_F(Listing, HeadingFieldsStayInTheirPositions) {
    // A source name over 40 characters keeps its end in positions 41-80;
    // the page count stays in 100-107 also past page 999.
    std::string source = "/home/user/projects/reports/monthly/" + std::string(20, 'n') + "/SALES.cob";
    zeltq2rt::begin_run({source, "", (dir / "prog.lst").string()});
    std::vector<unsigned char> option(320, '0'), file_run(316, ' ');
    char line[264];
    for (int page = 1; page <= 1000; ++page) {
        std::memset(line, 'x', sizeof line);
        YBPHSGB(line, option.data(), file_run.data());
        std::string heading(line, sizeof line);
        EXPECT_EQ(heading.substr(40, 40), "..." + source.substr(source.size() - 37)) << page;
        EXPECT_EQ(heading.substr(80, 7), std::string(7, ' ')) << page;
        EXPECT_EQ(heading.substr(107), std::string(264 - 107, ' ')) << page;
        const char* want = page == 1 ? "PAGE 1  " : page == 999 ? "PAGE 999" : page == 1000 ? "PAGE1000" : nullptr;
        if (want) {
            EXPECT_EQ(heading.substr(99, 8), want);
        }
        if (HasFailure()) break;
    }
}

TEST_F(Listing, AListingThatCannotBeOpenedReportsStatusEight) {
    zeltq2rt::begin_run({"prog.cob", "", (dir / "no-such-folder" / "x.lst").string()});
    int16_t code = 0;
    int32_t status = 0;
    char line[265];
    YBPHPRN(&code, &status, line, nullptr);
    EXPECT_EQ(status, 8);
    code = 3;
    std::memset(line, ' ', sizeof line);
    YBPHPRN(&code, &status, line, nullptr);
    EXPECT_EQ(status, 8) << "printing without a listing is no error beyond the status";
}

}  // namespace
}  // namespace rtlib_test
