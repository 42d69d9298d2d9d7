// The common steps of the Windows function service: unknown codes, missing
// items, the caller's counts, the text trim, the COM result table, and
// forwarding in a remote session (length table per code, marker, never
// forwarded functions, answers, a session that is down, the display user's
// setting on the display side).
#include <cstring>
#include <fstream>
#include <string>

#include "qvplat/home.h"
#include "qvplat/menu.h"

#include "runtime/winfunc/function_records.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

using qv::winfunc::ForwardOutcome;

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class ServiceTest : public WinfuncTest {};

TEST_F(ServiceTest, UnknownCodeDoesNothing) {
    char item[16];
    std::memset(item, 'x', sizeof item);
    // The planted 9 shows that a call with an unknown code still clears the status. The message
    // becomes 255 NULs as well, and the return code is 1, not the 0 of a failure.
    block_.status.set(9);
    for (int16_t code : {2, 0, 999, -1}) {
        call(code, item);
        EXPECT_EQ(rc(), 1);
        EXPECT_EQ(block_.status.get(), 0);
        EXPECT_EQ(block_.message.view(), std::string(255, '\0'));
    }
    EXPECT_EQ(std::string(item, sizeof item), std::string(16, 'x'));
}

// A failure without its own message gives this failure's code and text,
// traced or not: never those of an earlier call that failed (here a copy
// refused with 80), whatever wrapper the failing function goes through.
TEST_F(ServiceTest, AFailureReportsItsOwnErrorNotAnEarlierOne) {
    // Source and target are the same existing file and fail_if_exists is 1, so the copy is bound
    // to fail with 80. The temporary stream closes at the end of its statement, so the file is
    // there before the first call.
    std::ofstream(home() / "there.txt") << "x";
    char source[1024], target[1024];
    put(source, (home() / "there.txt").string());
    put(target, (home() / "there.txt").string());
    int32_t fail_if_exists = 1, bad_handle = 12345, flags = 0, id = 5;
    char text[8] = "Item";
    struct Case {
        int16_t code;
        int32_t status;
        std::string message;
    } cases[] = {
        {136, 6, "The handle is invalid."},   // a closed printer handle
        {132, 6, "The handle is invalid."},
        {1, 1401, "Invalid menu handle."},    // no menu
        {3, 80, "The file exists."},          // the same failure again keeps its error
    };
    // Each round plants error 80 with a refused copy and then makes the call under test. The
    // ASSERT stops the test if the 80 is not there, as the check after it would prove nothing. The
    // row for 3 expects 80 again, so an error equal to the earlier one still has to be reported.
    for (const Case& c : cases) {
        call(3, source, target, &fail_if_exists);
        ASSERT_EQ(block_.status.get(), 80);
        // The items differ by function: 1 takes handle, flags, ID and text, 3 two paths and a
        // flag, the others just a handle. The value 12345 serves as the bad handle of either kind.
        if (c.code == 1)
            call(1, &bad_handle, &flags, &id, text);
        else if (c.code == 3)
            call(3, source, target, &fail_if_exists);
        else
            call(c.code, &bad_handle);
        EXPECT_EQ(rc(), 0) << c.code;
        EXPECT_EQ(block_.status.get(), c.status) << c.code;
        EXPECT_EQ(message().substr(0, c.message.size()), c.message) << c.code;
    }
}

// Items are counted from the control block as item 1. Function 5 got its request as item 2, so the
// file name is the missing item 3; 1009 got nothing and already misses item 2.
TEST_F(ServiceTest, MissingItemIsNamed) {
    qv::winfunc::IniRequest request{};
    call(5, &request);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-INI-READ: item 3 is missing.");
    call(1009);
    EXPECT_EQ(message(), "FUNC-SEND-MAIL: item 2 is missing.");
}

// The length counts the text and its NUL: "AB" gives 3, and a blank or empty field becomes one
// blank with 2. A field of 1024 is cut to 1023 to leave room for the NUL. With 1022 letters and a
// two-byte character that cut would split the character, so both bytes go and the length is 1023.
// After a leading NUL the text is empty, but the length still reaches to the last non-blank: three
// bytes and one make 4.
TEST_F(ServiceTest, TextTrim) {
    struct Case {
        std::string field;
        std::string text;
        size_t length;
    } cases[] = {
        {"AB" + std::string(20, ' '), "AB", 3},
        {std::string(30, ' '), " ", 2},
        {std::string(1024, 'Z'), std::string(1023, 'Z'), 1024},
        {std::string(1022, 'Z') + "\xC3\xA9", std::string(1022, 'Z'), 1023},  // the cut character goes whole
        {std::string("\0AB  ", 5), "", 4},
        {"A B  \0\0 ", "A B", 4},
        {"", " ", 2},
    };
    for (const Case& c : cases) {
        auto t = qv::winfunc::text_trim(
            std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(c.field.data()), c.field.size()));
        EXPECT_EQ(t.text, c.text) << c.field.size();
        EXPECT_EQ(t.length, c.length) << c.field.size();
    }
}

TEST_F(ServiceTest, ComResultTable) {
    struct Case {
        uint32_t hresult;
        int32_t rc;
        const char* message;
    } cases[] = {{0, 1, "Operation completed ok"},       {1, 2, "Success - BUT???"},
                 {0x80004005, 0, "Unspecified Error"},   {0x80040154, 0, "Class not registered"},
                 {0x8000FFFF, 0, "D-Sys-52 :-)"},        {0x800401F3, 0, "Invalid Class String"},
                 {0x80070057, 0, "Invalid Argument"},    {0x12345678, 9, "before"}};
    for (const Case& c : cases) {
        // The 9 and "before" are planted to show what an unlisted result such as 0x12345678 leaves
        // alone: return code and message stay, while the status still takes the value. Of the
        // listed ones, 0 gives return code 1, 1 gives 2 and the failures give 0.
        block_.return_code.set(9);
        qv::winfunc::set_message(block_, "before");
        qv::winfunc::com_result(block_, c.hresult);
        EXPECT_EQ(rc(), c.rc);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(static_cast<uint32_t>(block_.status.get()), c.hresult);
    }
}

// call_sized hands over the real length of each item, so the service can hold the caller's count
// against it: 300 is refused for the 100 bytes of item 4 before anything is read or set. A
// negative count is refused in the same way.
TEST_F(ServiceTest, CountsBeyondTheItemAreRefused) {
    int32_t size = 300;
    char name[512], value[100];
    put(name, "PATH");
    call_sized(137, {{&size, 4}, {name, sizeof name}, {value, sizeof value}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-GET-ENVIRONMENT: the count 300 in item 2 does not fit item 4 (100 bytes).");
    size = -4;
    call_sized(138, {{&size, 4}, {name, sizeof name}, {value, sizeof value}});
    EXPECT_EQ(rc(), 0);
    EXPECT_NE(message().find("the count -4"), std::string::npos);
}

// The append-menu function hands the menu wrapper the item's text within
// the caller's item: an item without a NUL ends where the item ends.
TEST_F(ServiceTest, MenuItemTextStopsAtTheEndOfItsItem) {
    // The variable belongs to the whole process, so it is set just around the call and removed
    // before the checks, lest later tests inherit it.
    setenv("QV_API", "2F", 1);
    int32_t menu = static_cast<int32_t>(win::CreatePopupMenu()), flags = 0, id = 77;
    char text[16] = "ABCDEFGHXYZ";
    // The item is declared as 8 of the array's 16 bytes. XYZ and the first NUL lie behind its end,
    // so a reader looking for the NUL alone would take them in.
    call_sized(1, {{&menu, 4}, {&flags, 4}, {&id, 4}, {text, 8}});
    unsetenv("QV_API");
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(win::GetMenuItemCount(static_cast<win::HMENU>(menu)), 1);
    std::ifstream log(qvplat::windows_dir() / "EVENT.LOG");
    std::string appended;
    // The last matching line wins. The text column starts at offset 59 and is 20 wide, so the 8
    // letters are followed by 12 blanks.
    for (std::string l; std::getline(log, l);)
        if (l.find("AppendMenu   (Text/hMenu/Flags/ID)") != std::string::npos) appended = l.substr(59, 20);
    EXPECT_EQ(appended, "ABCDEFGH            ");
}

// The length table sent for each code in role "S" (entries 2-7), with the
// defaults restored before each call.
TEST_F(ServiceTest, LengthTablePerCode) {
    hand_over('S');
    static char items[6][32000];
    // The 300 goes to the start of items 2 and 3, where a function may look for the length of a
    // later item. For 137 it turns up as the third entry, {4, 512, 300}.
    int32_t count = 300;
    std::memcpy(items[0], &count, 4);
    struct Case {
        int16_t code;
        std::vector<int32_t> entries;
    } cases[] = {
        {3, {1024, 1024, 4, 1, 1, 1}},   {4, {1024, 1, 1, 1, 1, 1}},      {5, {1313, 1023, 1, 1, 1, 1}},
        {7, {1313, 1023, 1, 1, 1, 1}},   {58, {148, 1, 1, 1, 1, 1}},      {67, {1024, 4, 4, 1, 1, 1}},
        {80, {1024, 1, 1, 1, 1, 1}},     {124, {1024, 4, 1, 1, 1, 1}},    {125, {1032, 1, 1, 1, 1, 1}},
        {126, {1024, 4, 1, 1, 1, 1}},    {137, {4, 512, 300, 1, 1, 1}},   {138, {4, 512, 300, 1, 1, 1}},
        {53, {313, 1024, 1024, 1024, 1024, 1024}}, {128, {22, 60, 1, 1, 1, 1}}, {129, {16, 64, 1, 1, 1, 1}},
        {130, {4, 104, 156, 1, 1, 1}},   {131, {4, 60, 1, 1, 1, 1}},      {133, {4, 8, 300, 1, 1, 1}},
        {136, {4, 1, 1, 1, 1, 1}},       {1001, {20, 32000, 1, 1, 1, 1}}, {1003, {20, 1, 1, 1, 1, 1}},
        {1010, {12, 300, 1024, 1, 1, 1}}, {1013, {1308, 1, 1, 1, 1, 1}}, {1014, {918, 156, 1, 1, 1, 1}},
        {139, {32, 1, 1, 1, 1, 1}},      {140, {260, 1, 1, 1, 1, 1}},     {1008, {4, 100, 20, 1024, 1530, 1}},
        {1009, {21254, 1, 1, 1, 1, 1}},  {1104, {1314, 1024, 1, 1, 1, 1}}, {1107, {1314, 1024, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        forwarder_.sent.clear();
        std::vector<std::pair<void*, size_t>> given;
        for (auto& item : items) given.push_back({item, sizeof item});
        std::memcpy(items[0], &count, 4);
        std::memcpy(items[1], &count, 4);
        call_sized(c.code, given);
        ASSERT_EQ(forwarder_.sent.size(), 1u) << c.code;
        // Entry 1 is the control block with its 265 bytes, and the table's six entries follow. An
        // item the function does not use travels as 1 byte, so 139 with {32, 1, 1, 1, 1, 1} sends
        // 265 + 32 + 5 = 302 bytes of items.
        std::vector<int32_t> want = {265};
        want.insert(want.end(), c.entries.begin(), c.entries.end());
        EXPECT_EQ(forwarder_.sent[0].lengths, want) << c.code;
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(forwarder_.sent[0].items[k].size(), static_cast<size_t>(want[k])) << c.code << " item " << k + 1;
        EXPECT_EQ(rc(), 7) << "the display side's answer";
        EXPECT_EQ(block_.status.get(), 55);
        EXPECT_EQ(message(), "answered on the display side");
    }
}

TEST_F(ServiceTest, MarkerRoleAndNeverForwarding) {
    hand_over('S');
    static char items[6][2048];
    // Returns how many calls reached the forwarder: 1 means sent, 0 means not forwarded. The
    // marker is put in the return code field, which is therefore input here and has to be set
    // before every call.
    auto run = [&](int16_t code, bool marker) {
        forwarder_.sent.clear();
        block_.return_code.set(marker ? qv::winfunc::kExecuteHere : 0);
        std::vector<std::pair<void*, size_t>> given;
        for (auto& item : items) given.push_back({item, sizeof item});
        call_sized(code, given);
        return forwarder_.sent.size();
    };
    put(items[0], "  ");
    EXPECT_EQ(run(4, false), 1u);
    EXPECT_EQ(run(4, true), 0u) << "function 4 with the marker runs here";
    EXPECT_EQ(run(80, true), 1u) << "a role function ignores the marker";
    EXPECT_EQ(run(1008, true), 1u);
    for (int16_t code : {1, 1004, 1005, 1006, 1007, 1011, 1012}) EXPECT_EQ(run(code, false), 0u) << code;
    // Before the hand-over nothing is forwarded.
    qv::winfunc::reset_thread_state_for_testing();
    EXPECT_EQ(run(80, false), 0u);
}

TEST_F(ServiceTest, AnsweredItemsComeBackWithinTheCallersItems) {
    hand_over('S');
    char request[20] = {}, data[100];
    std::memset(data, 'a', sizeof data);
    int32_t size = 100;
    // Function 1002 finds the size of its data at offset 12 of the request. The size 100 becomes
    // the length of item 3, which is lengths[2] because the control block is lengths[0].
    std::memcpy(request + 12, &size, 4);
    forwarder_.fill = 'Z';
    char guard[8];
    std::memset(guard, 'g', sizeof guard);
    call_sized(1002, {{request, sizeof request}, {data, sizeof data}});
    ASSERT_EQ(forwarder_.sent.size(), 1u);
    EXPECT_EQ(forwarder_.sent[0].lengths[2], 100) << "item 3 travels as the smaller of 32,000 and the item";
    EXPECT_EQ(std::string(data, sizeof data), std::string(100, 'Z'));
    EXPECT_EQ(std::string(guard, sizeof guard), std::string(8, 'g'));
}

// A COBOL item shorter than the function's record: the record is a working
// copy, and only the item's bytes come back.
TEST_F(ServiceTest, ShortItemsAreNeverWrittenPast) {
    // Function 5's full request is 1313 bytes, as the length table shows, but the caller's item
    // has 300. Writing the whole record back would run 1013 bytes past the item, and the 50 guard
    // bytes on either side would show it.
    std::vector<char> area(400, 'g');
    char* request = area.data() + 50;  // a 300-byte item between guards
    std::memset(request, ' ', 300);
    std::memcpy(request, "Section", 7);
    char file[1023];
    put(file, (home() / "short.ini").string());
    call_sized(5, {{request, 300}, {file, sizeof file}});
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(std::string(area.data(), 50), std::string(50, 'g'));
    EXPECT_EQ(std::string(area.data() + 350, 50), std::string(50, 'g'));
}

TEST_F(ServiceTest, CountsBeyondTheSessionsLimitAreNotSent) {
    hand_over('S');
    std::vector<char> big(600'000, ' ');
    char name[512];
    put(name, "X");
    // The count fits the item of 600,000 bytes, so the check against the item passes. It is 7 more
    // than the session's limit of 524,273, and that alone causes the refusal.
    int32_t count = 524'280;
    forwarder_.limit = 524'273;
    call_sized(138, {{&count, 4}, {name, sizeof name}, {big.data(), big.size()}});
    EXPECT_TRUE(forwarder_.sent.empty());
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-SET-ENVIRONMENT: item 4 of 524280 bytes is more than a remote session carries (524273).");
}

TEST_F(ServiceTest, SessionDownIsAFailure) {
    hand_over('S');
    char box[1024];
    std::memset(box, 'b', sizeof box);
    // Both outcomes look alike to the caller: return code 0, status 0, a message about the
    // session, and the item as it was. A service without any forwarder, tried last, reports a
    // session that is down.
    for (auto outcome : {ForwardOutcome::SessionDown, ForwardOutcome::Failed}) {
        forwarder_.outcome = outcome;
        call_sized(80, {{box, sizeof box}});
        EXPECT_EQ(rc(), 0);
        EXPECT_EQ(block_.status.get(), 0);
        EXPECT_NE(message().find("FUNC-MESSAGE-BOX: the remote session"), std::string::npos) << message();
        EXPECT_EQ(std::string(box, sizeof box), std::string(1024, 'b'));
    }
    qv::winfunc::set_forwarder(nullptr);
    call_sized(80, {{box, sizeof box}});
    EXPECT_EQ(message(), "FUNC-MESSAGE-BOX: the remote session is down; nothing was sent.");
}

// In role 'C' and without the setting, 124 is refused while 139 runs. The setting replaces that
// default and does not add to it: with "80, 124" the program runs, and 139, allowed a moment ago,
// is refused. The blank after the comma does no harm.
TEST_F(ServiceTest, DisplaySideRunsOnlyTheFunctionsTheUserNamed) {
    hand_over('C');
    char command[1024] = "true";
    int32_t show = 1;
    call(124, command, &show);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-RUN-PROGRAM: not run for a remote application (setting QVWAPI_REMOTE_FUNCTIONS).");
    char name[32];
    call(139, name);
    EXPECT_EQ(rc(), 1) << "reading the computer name is harmless";
    setenv("QVWAPI_REMOTE_FUNCTIONS", "80, 124", 1);
    call(124, command, &show);
    EXPECT_EQ(rc(), 1) << message();
    call(139, name);
    EXPECT_EQ(rc(), 0);
}

// A command line without its NUL is refused like any refused call: return
// code 0 and the status 0, not the status an earlier call left.
TEST_F(ServiceTest, ACommandLineWithoutItsNulIsRefusedWithStatusZero) {
    // The letters fill the item to its last byte, so there is no NUL within the 1024 characters
    // that are searched.
    char command[1024];
    std::memset(command, 'x', sizeof command);
    int32_t show = 1;
    block_.status.set(77);
    call(124, command, &show);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(block_.status.get(), 0);
    EXPECT_EQ(message(), "FUNC-RUN-PROGRAM: the command line does not end with NUL within 1024 characters.");
}

}  // namespace
}  // namespace qvtest
