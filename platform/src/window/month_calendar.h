// The month calendar a date picker drops ("SysMonthCal32"): one month of
// days under a title with the month and year between two arrow buttons.
// The arrows step the month shown; a click on a day chooses it; the keys
// the picker hands on move the day in focus (Left/Right a day, Up/Down a
// week, Page Up/Down a month), Enter chooses it and Esc closes; a press
// outside the calendar closes it unchosen.
#pragma once

#include "state.h"

namespace qvplat::wnd {

LRESULT month_calendar_proc(HWND h, UINT m, WPARAM w, LPARAM l);

struct CalendarDate {
    int year = 2000, month = 1, day = 1;
};

// Makes the calendar for `picker` showing `date`'s month with `date` in
// focus and selected; hidden until drop_below shows it.
HWND make_month_calendar(HWND picker, CalendarDate date);
// The calendar's size in pixels.
void month_calendar_size(HWND calendar, int32_t& cx, int32_t& cy);
// A key the picker hands on; true when the calendar took it.
bool month_calendar_key(HWND calendar, WPARAM vk);

// What the calendar tells its picker when it ends: the date chosen, or
// none; the picker closes it then.
void picker_calendar_ended(HWND picker, const CalendarDate* chosen);

}  // namespace qvplat::wnd
