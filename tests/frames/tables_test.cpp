// The frames' rules as tables: the scroll arithmetic of the base and image
// windows, message-box styles and answers, notification names.
#include <gtest/gtest.h>

#include "qvplat/message_box.h"
#include "runtime/frames/frame.h"
#include "runtime/frames/scrolling.h"

namespace qv::frames {
namespace {

TEST(FrameScrollTables, BarsAreOffWhenTheContentFitsOrABarWouldMakeItFit) {
    struct Case {
        ScrollSizes s;
        bool vertical_off, horizontal_off;
    };
    for (const Case& c : {
             Case{{600, 400, 800, 600, 16, 16}, false, false},
             Case{{784, 584, 800, 600, 16, 16}, true, true},    // both bars shown: both go off
             Case{{800, 584, 800, 600, 16, 16}, true, true},    // a horizontal bar shown
             Case{{800, 600, 800, 600, 16, 16}, true, true},
             Case{{500, 700, 800, 600, 16, 16}, true, false},
             Case{{184, 150, 200, 300, 16, 16}, false, false},
             Case{{184, 300, 200, 300, 16, 16}, true, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.s.view_width << "x" << c.s.view_height);
        EXPECT_EQ(vertical_off(c.s), c.vertical_off);
        EXPECT_EQ(horizontal_off(c.s), c.horizontal_off);
    }
}

TEST(FrameScrollTables, RequestsStepLinesPagesAndThumbsWithinTheRange) {
    struct Case {
        int16_t request, thumb;
        Axis before;
        int32_t step, d;
        int32_t after;
    };
    for (const Case& c : {
             Case{1, 0, {200, 0}, 1, -1, 1},          // line down
             Case{0, 0, {200, 0}, -1, 0, 0},          // line up at 0: nothing
             Case{1, 0, {200, 200}, 1, 0, 200},       // line down at the maximum: nothing
             Case{3, 0, {25, 0}, 2, -2, 2},           // page = a tenth of the range
             Case{2, 0, {25, 10}, -2, 2, 8},
             Case{3, 0, {9, 0}, 0, 0, 0},             // a page of 0
             Case{4, 150, {200, 40}, 110, -110, 150}, // thumb released
             Case{5, 200, {200, 40}, 160, -160, 200}, // thumb tracked to the end
             Case{2, 0, {200, 5}, -20, 5, 0},         // page up past 0 comes back by the position
             Case{3, 0, {200, 190}, 20, -10, 200},    // page down past the end stops there
             Case{8, 0, {200, 40}, 0, 0, 40},         // SB_ENDSCROLL
         }) {
        SCOPED_TRACE(testing::Message() << "request " << c.request << " at " << c.before.position);
        Axis a = c.before;
        int32_t step = scroll_step(c.request, c.thumb, a);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(apply_step(a, step), c.d);
        EXPECT_EQ(a.position, c.after);
    }
}

TEST(FrameScrollTables, AShrunkRangeBringsThePositionBack) {
    Axis a{100, 180};
    EXPECT_EQ(clamp_to_maximum(a), 80);
    EXPECT_EQ(a.position, 100);
    Axis b{100, -3};
    EXPECT_EQ(clamp_to_maximum(b), 0);
    EXPECT_EQ(b.position, 0);
}

TEST(FrameBoxTables, StylesAndAnswers) {
    EXPECT_EQ(box_style('3', '5'), win::MB_ICONSTOP | win::MB_YESNOCANCEL);
    EXPECT_EQ(box_style('1', '9'), win::MB_ICONEXCLAMATION | win::MB_OK);
    EXPECT_EQ(box_style('7', '2'), win::MB_OKCANCEL) << "no icon";
    EXPECT_EQ(box_style('2', '7'), win::MB_ICONQUESTION | win::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(box_style('0', '3'), win::MB_ICONINFORMATION | win::MB_RETRYCANCEL);
    const int16_t events[] = {0, 8055, 8051, 8050, 8056, 8053, 8058, 8054, 0};
    for (int answer = 0; answer <= 8; ++answer) EXPECT_EQ(box_answer_event(answer), events[answer]) << answer;
}

TEST(FrameNotifyNames, HalvingFindsTheNamesAndTheSharedCodes) {
    EXPECT_EQ(notification_name(-520), "TTN_NEEDTEXT");
    EXPECT_EQ(notification_name(-325), "HDN_DIVIDERDBLCLICK");
    EXPECT_EQ(notification_name(-305), "HDN_DIVIDERDBLCLICK");
    EXPECT_EQ(notification_name(-99), "NM-LAST");
    EXPECT_EQ(notification_name(-297), "PSN_LAST");
    EXPECT_EQ(notification_name(-549), "TTN_LAST");
    EXPECT_EQ(notification_name(1538), "EN_VSCROLL");
    EXPECT_EQ(notification_name(0), "NM_FIRST");
    EXPECT_EQ(notification_name(-9), "NM_OTHER");
    EXPECT_EQ(notification_name(2000), "NM_OTHER");
}

}  // namespace
}  // namespace qv::frames
