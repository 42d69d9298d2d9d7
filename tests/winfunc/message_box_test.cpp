// Function 80 of the Windows function service through QX_WINAPI: the box's
// text, style and answer codes, the scripted user, and the common end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "qvplat/message_box.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/service.h"
#include "tests/support/tempdir.h"

namespace qvtest {
namespace {

// Shows message boxes through QX_WINAPI and checks both what the caller gets back and what the box
// journal recorded. A test fills box_, calls show() for the answer code, and reads the text and
// style from last_box(). Answers come from a queue, then from a script file under QV_HOME, then
// from the default button. box_ and block_ keep their values between calls in one test, while
// SetUp gives the next test cleared records, journal and queue.
class MessageBoxFunction : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QV_HOME", home_.path().c_str(), 1);
        qv::trace::reset_for_testing();
        qv::winfunc::reset_thread_state_for_testing();
        qvplat::clear_message_box_journal();
        qvplat::clear_box_answers();
        std::memset(&box_, 0, sizeof box_);
        box_.caption.set("Ledger");
        // Blanks and NULs differ in a line: a blank line still counts as text, a NUL-filled one is
        // empty.
        box_.line1.fill(' ');
        box_.line2.fill(' ');
        box_.line3.fill(' ');
        box_.line4.fill(' ');
        std::memset(&block_, 0, sizeof block_);
        block_.function_code.set(80);
    }
    void TearDown() override { unsetenv("QV_HOME"); }

    int16_t show() {
        qv::entry::QX_WINAPI(&block_, &box_, nullptr, nullptr, nullptr, nullptr, nullptr);
        return box_.answer.get();
    }
    qvplat::MessageBoxEntry last_box() {
        auto boxes = qvplat::message_box_journal();
        EXPECT_FALSE(boxes.empty());
        // EXPECT_FALSE does not leave the function, so an empty journal must yield a default
        // entry; back() on an empty list is undefined.
        return boxes.empty() ? qvplat::MessageBoxEntry{} : boxes.back();
    }

    TempDir home_;
    qv::MessageBoxRecord box_;
    qv::ApiControlBlock block_;
};

TEST_F(MessageBoxFunction, TextJoinsTheLinesWithBreaksOrSpaces) {
    box_.line1.set("First");
    box_.line2.fill('\0');
    box_.line3.set("Third");
    box_.line4.fill('\0');
    show();
    EXPECT_EQ(last_box().text, "First \rThird ");
    EXPECT_EQ(last_box().caption, "Ledger");
    // Lines of spaces are not empty: a break and one space each.
    box_.line1.set("A");
    box_.line2.fill(' ');
    box_.line3.fill(' ');
    box_.line4.fill(' ');
    show();
    EXPECT_EQ(last_box().text, "A\r \r \r ");
}

TEST_F(MessageBoxFunction, StyleIsTheSumOfItsCodes) {
    struct Case {
        int16_t buttons, icon, default_button, modality;
        uint32_t style;
    };
    // Each code adds its own Windows style bits. {2, 2, 2, 2} gives 0x1 for OK and Cancel, 0x20
    // for the question icon, 0x200 for the third button and 0x1000 for system modal, in all
    // 0x1221. Codes out of range add nothing, as icon 9 and modality 7 show: only 0x0004 for Yes
    // and No remains.
    const Case cases[] = {{0, 0, 0, 0, 0x2040},   {1, 1, 1, 1, 0x0130},   {2, 2, 2, 2, 0x1221},
                          {3, 3, 3, 0, 0x2315},   {4, 9, 0, 7, 0x0004},   {5, 0, 0, 1, 0x0043},
                          {6, 0, 0, 1, 0x0042},   {7, 0, 0, 1, 0x0042},   {-1, -1, -1, -1, 0}};
    for (const Case& c : cases) {
        box_.buttons.set(c.buttons);
        box_.icon.set(c.icon);
        box_.default_button.set(c.default_button);
        box_.modality.set(c.modality);
        show();
        EXPECT_EQ(last_box().style, c.style) << c.buttons << " " << c.icon;
    }
}

TEST_F(MessageBoxFunction, AnswersInTheRunTimesCodes) {
    box_.buttons.set(5);  // Yes, No, Cancel
    qvplat::queue_box_answers({win::IDYES, win::IDNO, win::IDCANCEL});
    EXPECT_EQ(show(), 8);
    EXPECT_EQ(show(), 4);
    EXPECT_EQ(show(), 1);
    box_.buttons.set(6);  // Abort, Retry, Ignore from the script file
    // The home folder is new for this test, so the script's folder may not exist yet, and ofstream
    // does not create folders.
    std::filesystem::create_directories(qvplat::box_script_file().parent_path());
    std::ofstream(qvplat::box_script_file()) << "ABORT\nRETRY\nIGNORE\n";
    EXPECT_EQ(show(), 0);
    EXPECT_EQ(show(), 6);
    EXPECT_EQ(show(), 3);
    box_.buttons.set(0);
    EXPECT_EQ(show(), 5);  // nobody answers: the default button, OK
    EXPECT_EQ(block_.return_code.get(), 1);
    EXPECT_EQ(block_.status.get(), 0);
    EXPECT_EQ(block_.message.view(), std::string(255, '\0'));
    // Three queued answers, three from the script and one default make seven boxes.
    EXPECT_EQ(qvplat::read_box_journal().size(), 7u);
}

// A box that cannot be shown (its owner is no window) answers as OK, and the
// call fails with the platform's error, traced or not.
TEST_F(MessageBoxFunction, ABoxThatCannotBeShownFailsWithItsError) {
    for (const char* level : {"0", "2"}) {
        SCOPED_TRACE(std::string("trace level ") + level);
        setenv("QV", level, 1);
        // Trace and thread state are dropped after QV changes, so that nothing kept from the level
        // before carries into this pass.
        qv::trace::reset_for_testing();
        qv::winfunc::reset_thread_state_for_testing();
        box_.owner.set(0x7FFF0001);
        block_.status.set(0);
        EXPECT_EQ(show(), 5);
        EXPECT_EQ(block_.return_code.get(), 0);
        // 1400 is the Windows error for an invalid window handle. The status was set to 0 before
        // the call, so the second pass cannot succeed on the first one's value.
        EXPECT_EQ(block_.status.get(), 1400);
        std::string message(block_.message.view());
        // The length 2 is needed because a plain literal would end at its NUL; the search then
        // skips both kinds of padding.
        EXPECT_NE(message.find_first_not_of(std::string(" \0", 2)), std::string::npos) << "the error's text";
        EXPECT_TRUE(qvplat::message_box_journal().empty());
    }
    unsetenv("QV");
}

TEST_F(MessageBoxFunction, UnknownFunctionDoesNothing) {
    block_.function_code.set(2);
    // The status and message start with leftovers so that the checks below prove the call clears
    // them, even for a function it does not know.
    block_.status.set(77);
    block_.message.fill('x');
    const qv::MessageBoxRecord before = box_;
    show();
    EXPECT_EQ(block_.return_code.get(), 1);
    EXPECT_EQ(block_.status.get(), 0);
    EXPECT_EQ(block_.message.view(), std::string(255, '\0'));
    EXPECT_EQ(std::memcmp(&before, &box_, sizeof box_), 0);
    EXPECT_TRUE(qvplat::message_box_journal().empty());
}

}  // namespace
}  // namespace qvtest
