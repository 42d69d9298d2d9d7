// Registration with QX_DB: levels and log switch from the environment, the
// program table's slots and names, the table-full box.
#include <cstring>

#include "qvplat/message_box.h"
#include "tests/trace/trace_fixture.h"

extern "C" int QX_DB(void*);
extern "C" int QV_DB();
extern "C" int QX_DB_GET_LOG_SWITCH(void*);

namespace qvtest {
namespace {

using RegistrationTest = TraceTest;

std::string log_switch() {
    char pair[2];
    QX_DB_GET_LOG_SWITCH(pair);
    return std::string(pair, 2);
}

TEST_F(RegistrationTest, FirstRegistrationFillsTheRecord) {
    qvplat::set_env("QV_API", "3");
    qv::TraceControlRecord r = record("QV_API", "859", "13.08.41JAN 12, 2006");
    QX_DB(&r);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), 60),
              std::string("N") + std::string("\x01\x00", 2) +
                  "QV_API  (13.08.41JAN 12, 2006)30.1.859 JAN 12, 2006 13.08");
}

struct LevelCase {
    const char* own;     // value of the per-program variable, null = unset
    const char* global;  // value of QV, null = unset
    char level;
    const char* log_switch;
};

TEST_F(RegistrationTest, LevelAndLogSwitchFromTheEnvironment) {
    const LevelCase cases[] = {
        {"5F", "3", '3', "3 "},     // the global value replaces level and switch
        {"5F", nullptr, '5', "5F"},
        {nullptr, "7f", '7', "7f"},
        {nullptr, nullptr, '0', "0N"},  // nothing set: the switch keeps its start
        {" 5", nullptr, ' ', "  "},     // a leading blank counts as set
        {"   ", nullptr, '0', "0N"},    // blanks only: not set
        {"", nullptr, '0', "0N"},       // empty: not set
        {"\t5", nullptr, '0', "0N"},    // first non-blank sorts below the blank
        {"Y", nullptr, 'Y', "Y "},      // stored unchanged, traces nothing
        {"2x", "", '2', "2 "},          // an empty global is not set
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::string("own=") + (c.own ? c.own : "(unset)") + " global=" + (c.global ? c.global : "(unset)"));
        qv::trace::reset_for_testing();
        if (c.own) qvplat::set_env("PROG", c.own); else qvplat::unset_env("PROG");
        if (c.global) qvplat::set_env("QV", c.global); else qvplat::unset_env("QV");
        qv::TraceControlRecord r = record("PROG");
        QX_DB(&r);
        EXPECT_EQ(r.level.bytes[0], c.level);
        EXPECT_EQ(log_switch(), c.log_switch);
    }
}

TEST_F(RegistrationTest, FreshWorkingStateFindsItsEntryByName) {
    qvplat::set_env("QV_32L", "4");
    qv::TraceControlRecord first = record("QV_32L");
    QX_DB(&first);
    qv::TraceControlRecord other = record("QV_API");
    QX_DB(&other);
    ASSERT_EQ(other.slot.get(), 2);

    // A later change of the environment is not seen: the level is fixed at
    // the first registration.
    qvplat::set_env("QV_32L", "9");
    qv::TraceControlRecord again = record("QV_32L", "123", "01.02.03FEB 03, 2004");
    QX_DB(&again);
    EXPECT_EQ(again.first_call.bytes[0], 'Y');  // kept: found, not new
    EXPECT_EQ(again.slot.get(), 1);
    EXPECT_EQ(again.level.bytes[0], '4');
    EXPECT_EQ(again.date_copy.view(), "JAN 12, 2006");  // the entry's copies
    EXPECT_EQ(again.time_copy.view(), "13.08");

    // The next call takes the fast path on its slot.
    again.level.bytes[0] = '0';
    QX_DB(&again);
    EXPECT_EQ(again.level.bytes[0], '4');
    EXPECT_EQ(again.first_call.bytes[0], 'Y');
}

TEST_F(RegistrationTest, FoundEntryAtLevelZeroLeavesTheCopies) {
    qv::TraceControlRecord first = record("QV_API");
    QX_DB(&first);
    qv::TraceControlRecord again = record("QV_API");
    QX_DB(&again);
    EXPECT_EQ(again.slot.get(), 1);
    EXPECT_EQ(again.date_copy.view(), std::string(12, ' '));
}

TEST_F(RegistrationTest, WindowProcedureRecordsShareOneEntry) {
    qvplat::set_env("QV_20P00", "6");
    qv::TraceControlRecord p00 = record("QV_20P00");
    QX_DB(&p00);
    EXPECT_EQ(p00.slot.get(), 1);
    EXPECT_EQ(p00.level.bytes[0], '6');

    qv::TraceControlRecord p01 = record("QV_20P01");  // its own variable is not read
    QX_DB(&p01);
    EXPECT_EQ(p01.slot.get(), 1);
    EXPECT_EQ(p01.level.bytes[0], '6');
    EXPECT_EQ(p01.first_call.bytes[0], 'Y');

    // Names that do not follow the rule get entries of their own.
    qv::TraceControlRecord other = record("QV_2XP00");
    QX_DB(&other);
    EXPECT_EQ(other.slot.get(), 2);
    qv::TraceControlRecord mask = record("QV_20M00");
    QX_DB(&mask);
    EXPECT_EQ(mask.slot.get(), 3);
}

TEST_F(RegistrationTest, FullTableShowsTheBoxUnlessLevelNine) {
    for (int i = 1; i <= 100; ++i) {
        qv::TraceControlRecord r = record(("P" + std::to_string(i)).c_str());
        QX_DB(&r);
        ASSERT_EQ(r.slot.get(), i);
    }
    EXPECT_TRUE(qvplat::message_box_journal().empty());

    qv::TraceControlRecord extra = record("P101");
    extra.level.bytes[0] = '4';
    QX_DB(&extra);
    EXPECT_EQ(extra.first_call.bytes[0], 'Y');
    EXPECT_EQ(extra.slot.get(), 0);
    EXPECT_EQ(extra.level.bytes[0], '4');
    QX_DB(&extra);  // every later attempt shows it again
    auto boxes = qvplat::message_box_journal();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "QV_DB Fatal error  ");
    EXPECT_EQ(boxes[0].text, "Program name table limit exceeded!\rOver 100 program entries.");
    EXPECT_EQ(boxes[0].style, win::MB_OK | win::MB_ICONSTOP);
    EXPECT_EQ(boxes[0].owner, 0u);

    // A record at level "9" silences the box.
    qvplat::clear_message_box_journal();
    qv::TraceControlRecord quiet = record("P102");
    quiet.level.bytes[0] = '9';
    QX_DB(&quiet);
    EXPECT_TRUE(qvplat::message_box_journal().empty());
    EXPECT_EQ(quiet.slot.get(), 0);

    // Names already in the table still register.
    qv::TraceControlRecord known = record("P100");
    QX_DB(&known);
    EXPECT_EQ(known.slot.get(), 100);
}

TEST_F(RegistrationTest, QvDbRepeatsTheLastRegistration) {
    QV_DB();  // before any QX_DB: nothing to do
    for (int i = 1; i <= 100; ++i) {
        qv::TraceControlRecord r = record(("P" + std::to_string(i)).c_str());
        QX_DB(&r);
    }
    qv::TraceControlRecord extra = record("P101");
    QX_DB(&extra);
    QV_DB();
    EXPECT_EQ(qvplat::message_box_journal().size(), 2u);
}

TEST_F(RegistrationTest, SlotBeyondTheTableRegistersAfresh) {
    // A slot that no registration handed out is not trusted: the record is
    // registered as new instead of reading an unused entry.
    qv::TraceControlRecord r = record("QV_API");
    r.slot.set(50);
    QX_DB(&r);
    EXPECT_EQ(r.slot.get(), 1);
    EXPECT_EQ(r.first_call.bytes[0], 'N');
}

TEST_F(RegistrationTest, ARegisteredSlotGivesItsEntrysLevelWhateverTheName) {
    // The fast path trusts the slot: a record whose slot names the entry of
    // another program takes that entry's level and keeps slot and flag.
    qvplat::set_env("QV_32L", "1");
    qvplat::set_env("QV_20P00", "6");
    qv::TraceControlRecord manager = record("QV_32L");
    QX_DB(&manager);
    qv::TraceControlRecord panel = record("QV_20P00");
    QX_DB(&panel);
    ASSERT_EQ(panel.slot.get(), 2);
    panel.slot.set(1);
    QX_DB(&panel);
    EXPECT_EQ(panel.slot.get(), 1);
    EXPECT_EQ(panel.level.bytes[0], '1');
    EXPECT_EQ(panel.first_call.bytes[0], 'N');
}

TEST(CompileStamp, TwentyCharacterForm) {
    EXPECT_EQ(qv::trace::compile_stamp("Jan  2 2026", "13:08:41"), "13.08.41JAN 02, 2026");
    EXPECT_EQ(qv::trace::compile_stamp("Dec 14 2026", "07:00:09"), "07.00.09DEC 14, 2026");
    EXPECT_EQ(qv::trace::library_stamp().size(), 20u);
}

}  // namespace
}  // namespace qvtest
