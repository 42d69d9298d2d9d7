// The list view example (examples/listview) compiled with cobc: 100,000
// records fed 100 a batch while the scripted user of examples/listview/input
// pages down, presses End and Home, double-clicks, edits a label, clicks and
// Shift+clicks a range, Ctrl+clicks a row on and off, clicks the headers and
// closes. Checked: the requests in order with their keys, the double click,
// select and label-edit keys, the ranges the header clicks find, the
// top-of-list key and the count, a picture of the first page with its
// coloured rows, and the widths saved in registry.db, restored from a seeded
// value on a second run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qvplat/image.h"
#include "qvplat/registry.h"
#include "tests/panelwnd/list_view_panels.h"
#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

const char* const kStateKey = "Software\\ACME\\LISTS\\Tavolin\\Saved State";

std::vector<std::string> output_lines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < out.size(); at = next + 1) {
        next = out.find('\n', at);
        if (next == std::string::npos) next = out.size();
        std::string line = out.substr(at, next - at);
        if (line.rfind("GET-", 0) == 0 || line.rfind("START-AT", 0) == 0 || line.rfind("EVENT", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// $QV_HOME names `home` while the registry of a run is read or seeded.
struct HomeFor {
    std::string before;
    bool had = false;
    explicit HomeFor(const fs::path& home) {
        if (const char* value = std::getenv("QV_HOME")) {
            before = value;
            had = true;
        }
        setenv("QV_HOME", home.c_str(), 1);
    }
    ~HomeFor() {
        if (had) setenv("QV_HOME", before.c_str(), 1);
        else unsetenv("QV_HOME");
    }
};

// The saved column state of LISTS in the registry of `home`.
std::vector<unsigned char> saved_state(const fs::path& home) {
    HomeFor in(home);
    uint32_t key = 0;
    std::vector<unsigned char> bytes(64, 0);
    if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, kStateKey, 0, 0x0001, &key) != 0) return {};
    uint32_t type = 0, length = static_cast<uint32_t>(bytes.size());
    int32_t rc = win::RegQueryValueExA(key, "LISTS0503", nullptr, &type, bytes.data(), &length);
    win::RegCloseKey(key);
    if (rc != 0 || type != 3) return {};
    bytes.resize(length);
    return bytes;
}

std::vector<unsigned char> widths_value(int16_t a, int16_t b, int16_t c) {
    std::vector<unsigned char> v(53, 0);
    v[0] = 3;
    put_at<int16_t>(v, 23, a);
    put_at<int16_t>(v, 25, b);
    put_at<int16_t>(v, 27, c);
    return v;
}

class CobolListView : public ::testing::Test {
protected:
    void SetUp() override {
        write_list_panels((work / "panels.bin").string(), list_main_panel(), lists_panel());
        fs::path examples = copybook_dir().parent_path() / "examples" / "listview";
        program = build_cobol(work.path(), "listview", read_file(examples / "listview.cob"), {"qv32"});
        script = read_file(examples / "input");
    }
    RunResult run_once(const fs::path& home) {
        fs::create_directories(home / "script");
        write_file(home / "script" / "input", script);
        return run({program.string()},
                   {{"QV_HOME", home.string()}, {"QV", "\x01"}, {"QV_20P00", "1F"}, {"QV_HEADLESS", "1"}},
                   work.path());
    }
    TempDir work;
    fs::path program;
    std::string script;
};

TEST_F(CobolListView, AHundredThousandRecordsPagedSelectedEditedAndWidthsSaved) {
    ASSERT_FALSE(program.empty());
    TempDir home;
    RunResult r = run_once(home.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::string> lines = output_lines(r.out);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";

    // Requests: past the first batch the list asks on from its last key; End
    // starts at the last record, Home at the first.
    auto find = [&](const std::string& text, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(text, 0) == 0) return i;
        return lines.size();
    };
    size_t next = find("GET-NEXT ");
    ASSERT_LT(next, lines.size()) << all;
    EXPECT_EQ(lines[next], "GET-NEXT 000100") << all;
    size_t end = find("START-AT 100000000", next);
    ASSERT_LT(end, lines.size()) << all;
    size_t home_at = find("START-AT 000000000", end);
    ASSERT_LT(home_at, lines.size()) << all;

    // The double click, the selection asked for after it, the label edit.
    size_t dblclk = find("EVENT  -503", home_at);
    ASSERT_LT(dblclk, lines.size()) << all;
    std::string key = lines[dblclk].substr(17, 6);
    EXPECT_EQ(lines[dblclk].substr(12), "FROM " + key + " TO " + key + " VALUE Rec " + key +
                                            " TOP 000001 COUNT 000000001|")
        << all;
    ASSERT_LT(dblclk + 1, lines.size());
    // The selection asked for: the range, the value cleared (NUL bytes,
    // printed as dashes).
    EXPECT_EQ(lines[dblclk + 1],
              "EVENT   503 FROM " + key + " TO " + key + " VALUE ---------- TOP 000001 COUNT 000000001|")
        << all;
    size_t edit = find("EVENT   502", dblclk);
    ASSERT_LT(edit, lines.size()) << all;
    EXPECT_EQ(lines[edit].substr(12, 38), "FROM " + key + " TO " + key + " VALUE Renamed   ") << all;

    // A click on the second row and a Shift+click on the fifth: the range,
    // seen with the Amount header's click.
    size_t range = find("EVENT   602", edit);
    ASSERT_LT(range, lines.size()) << all;
    EXPECT_EQ(lines[range].substr(12, 27), "FROM 000002 TO 000005 VALUE") << all;
    EXPECT_EQ(lines[range].substr(lines[range].size() - 27), "TOP 000001 COUNT 000000001|") << all;
    // A Ctrl+click on the ninth row: the selection is that row (Name header).
    size_t one = find("EVENT   601", range);
    ASSERT_LT(one, lines.size()) << all;
    EXPECT_EQ(lines[one].substr(12, 27), "FROM 000009 TO 000009 VALUE") << all;
    // The same Ctrl+click again: nothing selected (Date header).
    size_t none = find("EVENT   603", one);
    ASSERT_LT(none, lines.size()) << all;
    const std::string no_key(6, '-');
    EXPECT_EQ(lines[none].substr(12, 21), "FROM " + no_key + " TO " + no_key) << all;
    EXPECT_EQ(lines[none].substr(lines[none].size() - 27), "TOP 000001 COUNT 000000000|") << all;
    EXPECT_EQ(lines.back(), "EVENT  8003 TOP 000001 COUNT 000000000") << all;

    // The first page: rows drawn, every seventh in yellow on blue.
    qvplat::image::Image page;
    std::string png = read_file(home / "snapshots" / "page.png");
    ASSERT_EQ(qvplat::image::decode_png({reinterpret_cast<const unsigned char*>(png.data()), png.size()}, page),
              qvplat::image::Status::Ok);
    int blue = 0, yellow = 0;
    for (uint32_t pixel : page.argb) {
        blue += (pixel & 0xFFFFFF) == 0x0000FF;
        yellow += (pixel & 0xFFFFFF) == 0xFFFF00;
    }
    EXPECT_GT(blue, 400) << "coloured rows";
    EXPECT_GT(yellow, 20) << "their text";

    // The widths in registry.db, as the definition gave them.
    EXPECT_EQ(saved_state(home.path()), widths_value(150, 50, 50));
}

TEST_F(CobolListView, SeededWidthsAreRestoredAndSavedAgainUnchanged) {
    ASSERT_FALSE(program.empty());
    TempDir home;
    std::vector<unsigned char> seeded = widths_value(90, 45, 61);
    {
        HomeFor in(home.path());
        uint32_t key = 0, disposition = 0;
        ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, kStateKey, 0, nullptr, 0, 0x3F, nullptr, &key, &disposition),
                  0);
        win::RegSetValueExA(key, "LISTS0503", 0, 3, seeded.data(), 53);
        win::RegCloseKey(key);
    }
    script = "syscommand close\n";
    RunResult r = run_once(home.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(saved_state(home.path()), seeded) << "restored, then saved through the same conversion";
}

}  // namespace
}  // namespace qvtest
