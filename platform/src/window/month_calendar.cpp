// The date picker's month calendar (see month_calendar.h).
#include "month_calendar.h"

#include <algorithm>
#include <string>

#include "control_support.h"
#include "popup.h"
#include "qvplat/classic_look.h"
#include "qvplat/common_controls.h"
#include "qvplat/locale.h"

namespace qvplat::wnd {
namespace {

constexpr UINT kCaptureChanged = 0x0215;  // WM_CAPTURECHANGED

// Looks the length up by `month`, which must be 1 to 12, and adds one for a leap February: 2000
// gives 29 (divisible by 400), 1900 gives 28 (divisible by 100 only).
int days_in(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap);
}

// Day of the week of the month's first day, 0 = Sunday (Sakamoto's rule).
int first_weekday(int year, int month) {
    // January and February count as months of the year before, so that a leap day falls after
    // them. For January 2000, y is 1999 and the sum is 1999 + 499 - 19 + 4 + 0 + 1 = 2484, which
    // leaves 6: a Saturday.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    return (y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + 1) % 7;
}

// The years the calendar can reach by stepping: step_month and move_focus do nothing at all when a
// step would pass either end.
constexpr int kFirstYear = 1601, kLastYear = 9999;

struct CalendarState final : ControlState {
    // The window that end() reports to.
    HWND picker = 0;
    int year = 2000, month = 1;  // the month shown
    // `selected` is the highlighted date and keeps the value it was made with; `focus` is what the
    // keys move and Enter chooses. The focus always lies in the month shown, so whatever changes
    // year or month must set it too.
    CalendarDate selected, focus;

    bool paint(Window& w, paint::Painter& p, const paint::Rect& client) override;
};

// The calendar's parts, from its font: the title band with the arrow
// buttons, the row of day names, then six rows of seven day cells.
struct Layout {
    int32_t cell_cx = 0, cell_cy = 0;
    paint::Rect title, previous, next, names, days;
};

// Worked out afresh from the font on each call, so painting, clicks and month_calendar_size agree
// without a stored layout to refresh. With a font 13 pixels high the title takes 0 to 23, the
// names 25 to 42 and the days, six rows of 17, 44 to 146.
Layout layout_of(const Window& w) {
    const int32_t height = control_font(w).metrics().height;
    Layout l;
    l.cell_cx = std::max<int32_t>(control_font(w).text_extent("Wed").cx + 6, 22);
    l.cell_cy = height + 4;
    const int32_t width = 7 * l.cell_cx;
    l.title = {0, 0, width, height + 10};
    l.previous = {4, 3, 4 + height + 4, l.title.bottom - 3};
    l.next = {width - 8 - height, 3, width - 4, l.title.bottom - 3};
    l.names = {0, l.title.bottom + 2, width, l.title.bottom + 2 + l.cell_cy};
    l.days = {0, l.names.bottom + 2, width, l.names.bottom + 2 + 6 * l.cell_cy};
    return l;
}

// The index counts cells from the top left, the blank ones before the first day included. January
// 2000 starts on a Saturday (6), so day 1 is in row 0, column 6, and day 31 has index 36: row 5,
// column 1. No month goes past that index, so six rows are enough.
paint::Rect cell_of(const Layout& l, int year, int month, int day) {
    const int index = first_weekday(year, month) + day - 1;
    const int32_t x = l.days.left + (index % 7) * l.cell_cx, y = l.days.top + (index / 7) * l.cell_cy;
    return {x, y, x + l.cell_cx, y + l.cell_cy};
}

std::string month_title(int year, int month) {
    char name[64] = {};
    win::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month - 1), name, sizeof name);
    return std::string(name) + " " + std::to_string(year);
}

// The week's day names from Sunday, two letters each.
std::string day_name(int weekday) {
    char name[32] = {};
    // The locale numbers its day names from Monday, so Sunday (0) becomes 6 and Monday (1) becomes
    // 0.
    const int from_monday = (weekday + 6) % 7;
    win::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(from_monday), name,
                        sizeof name);
    return std::string(name).substr(0, 2);
}

bool CalendarState::paint(Window& w, paint::Painter& p, const paint::Rect& area) {
    // With the origin at the area's corner, the layout's rectangles serve for drawing unchanged.
    p.state().origin = {area.left, area.top};
    p.state().clip = area;
    const paint::Rect client{0, 0, area.width(), area.height()};
    const Layout l = layout_of(w);
    p.fill_rect(client, paint::sys_color(paint::kColorWindow));
    p.fill_rect(l.title, paint::sys_color(paint::kColorActiveCaption));
    p.state().back_mode = paint::kTransparent;
    p.state().text_color = paint::sys_color(paint::kColorCaptionText);
    paint::Rect title = l.title;
    p.draw_text(month_title(year, month), title, paint::kDtCenter | paint::kDtVCenter | paint::kDtSingleLine);
    for (auto [r, dir] : {std::pair{l.previous, 2}, std::pair{l.next, 3}}) {
        paint::paint_raised_box(p, r);
        paint::paint_arrow(p, r, dir, paint::sys_color(paint::kColorBtnText));
    }
    p.state().text_color = paint::sys_color(paint::kColorActiveCaption);
    for (int d = 0; d < 7; ++d) {
        paint::Rect r{l.names.left + d * l.cell_cx, l.names.top, l.names.left + (d + 1) * l.cell_cx, l.names.bottom};
        p.draw_text(day_name(d), r, paint::kDtCenter | paint::kDtVCenter | paint::kDtSingleLine);
    }
    // One pixel high, inside the two-pixel gap that the layout leaves between the names and the
    // days.
    p.fill_rect({l.names.left + 4, l.names.bottom, l.names.right - 4, l.names.bottom + 1},
                paint::sys_color(paint::kColorBtnShadow));
    for (int day = 1; day <= days_in(year, month); ++day) {
        paint::Rect r = cell_of(l, year, month, day);
        // The whole date is compared, so the highlight disappears while another month is shown and
        // returns with its own.
        const bool chosen = selected.year == year && selected.month == month && selected.day == day;
        if (chosen) p.fill_rect(r.inflate(-1, 0), paint::sys_color(paint::kColorHighlight));
        p.state().text_color = paint::sys_color(chosen ? paint::kColorHighlightText : paint::kColorWindowText);
        paint::Rect text = r;
        p.draw_text(std::to_string(day), text, paint::kDtCenter | paint::kDtVCenter | paint::kDtSingleLine);
        if (focus.year == year && focus.month == month && focus.day == day) p.focus_rect(r.inflate(-1, 0));
    }
    return true;
}

// Null when the window is gone or of another class; the class is checked before the state is taken
// as a CalendarState.
CalendarState* state_at(HWND h) {
    auto w = peek_window(h);
    return w && is_class(*w, "SYSMONTHCAL32") ? &state_of<CalendarState>(*w) : nullptr;
}

// Steps the month shown by `months` (the day in focus keeps its number,
// cut to the month's last day).
void step_month(Window& w, CalendarState& s, int months) {
    // Months counted in one number, so a step over a year's end needs no special case: January
    // 2000 is 24000, one back is 23999, which divides into 1999 and month 12.
    int index = s.year * 12 + (s.month - 1) + months;
    if (index < kFirstYear * 12 || index > kLastYear * 12 + 11) return;
    s.year = index / 12;
    s.month = index % 12 + 1;
    // The cut day is not remembered: from 31 January 2001 two steps forward give 28 February, then
    // 28 March.
    s.focus = {s.year, s.month, std::min(s.focus.day, days_in(s.year, s.month))};
    invalidate(w);
}

// Moves the day in focus by `days`, the month shown following it.
void move_focus(Window& w, CalendarState& s, int days) {
    // Works on a copy, so that an early return at a bound leaves the state as it was.
    CalendarDate d = s.focus;
    d.day += days;
    while (d.day < 1) {
        // The month is stepped back before its length is added: 1 March 2001 less 7 is day -6, and
        // February's 28 makes it the 22nd.
        if (--d.month < 1) d = {d.year - 1, 12, d.day};
        if (d.year < kFirstYear) return;
        d.day += days_in(d.year, d.month);
    }
    while (d.day > days_in(d.year, d.month)) {
        // The length of the month being left comes off before the month advances: 28 December plus
        // 7 is day 35, which becomes 4 January.
        d.day -= days_in(d.year, d.month);
        if (++d.month > 12) d = {d.year + 1, 1, d.day};
        if (d.year > kLastYear) return;
    }
    s.focus = d;
    s.year = d.year;
    s.month = d.month;
    invalidate(w);
}

// The picker closes the calendar during this call, so the handle and the date are copied out of
// reach of the state first. Callers must not use `s` afterwards.
void end(CalendarState& s, const CalendarDate* chosen) {
    const HWND picker = s.picker;
    const CalendarDate copy = chosen ? *chosen : CalendarDate{};
    picker_calendar_ended(picker, chosen ? &copy : nullptr);
}

void press(HWND h, Window& w, CalendarState& s, LPARAM at) {
    switch (popup_part(h, at)) {
        case PopupPart::Outside: end(s, nullptr); return;
        case PopupPart::Frame: return;
        case PopupPart::Client: break;
    }
    // The two halves are sign-extended, as a coordinate may be negative.
    const paint::Point p{static_cast<int16_t>(at & 0xFFFF), static_cast<int16_t>((at >> 16) & 0xFFFF)};
    const Layout l = layout_of(w);
    if (l.previous.contains(p)) return step_month(w, s, -1);
    if (l.next.contains(p)) return step_month(w, s, 1);
    // Only real days are tried, so a click on a blank cell, the names or the title leaves the
    // calendar open.
    for (int day = 1; day <= days_in(s.year, s.month); ++day)
        if (cell_of(l, s.year, s.month, day).contains(p)) {
            const CalendarDate chosen{s.year, s.month, day};
            end(s, &chosen);
            return;
        }
}

}  // namespace

LRESULT month_calendar_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = peek_window(h);
    if (!w) return 0;
    CalendarState& s = state_of<CalendarState>(*w);
    switch (m) {
        case WM_MOUSEACTIVATE: return kPopupNoActivate;
        // The calendar goes with its picker, never on its own.
        case kCaptureChanged: case WM_CLOSE: return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            // A right press only serves to close the calendar from outside; on the calendar itself
            // it does nothing.
            if (m == WM_RBUTTONDOWN && popup_part(h, lp) != PopupPart::Outside) return 0;
            press(h, *w, s, lp);
            return 0;
        case WM_SETFOCUS: case WM_KILLFOCUS: case WM_GETDLGCODE: return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

HWND make_month_calendar(HWND picker, CalendarDate date) {
    HWND h = make_popup(MONTHCAL_CLASSA, WS_POPUP | WS_BORDER, picker);
    auto w = peek_window(h);
    auto p = peek_window(picker);
    if (!w || !p) return h;
    // The picker's font sets the layout, so it has to arrive before the calendar's size is asked
    // for.
    if (p->font) send(h, WM_SETFONT, static_cast<WPARAM>(p->font), 0);
    CalendarState& s = state_of<CalendarState>(*w);
    s.picker = picker;
    s.year = date.year;
    s.month = date.month;
    s.selected = s.focus = date;
    return h;
}

// Leaves `cx` and `cy` untouched when the window is gone. The 2 on each is the one-pixel border on
// both sides; the 4 is space below the last row.
void month_calendar_size(HWND calendar, int32_t& cx, int32_t& cy) {
    auto w = peek_window(calendar);
    if (!w) return;
    const Layout l = layout_of(*w);
    cx = l.days.width() + 2;
    cy = l.days.bottom + 4 + 2;
}

bool month_calendar_key(HWND calendar, WPARAM vk) {
    auto w = peek_window(calendar);
    CalendarState* s = state_at(calendar);
    if (!w || !s) return false;
    switch (vk) {
        case VK_LEFT: move_focus(*w, *s, -1); return true;
        case VK_RIGHT: move_focus(*w, *s, 1); return true;
        case VK_UP: move_focus(*w, *s, -7); return true;
        case VK_DOWN: move_focus(*w, *s, 7); return true;
        case VK_PRIOR: step_month(*w, *s, -1); return true;
        case VK_NEXT: step_month(*w, *s, 1); return true;
        case VK_RETURN: {
            const CalendarDate chosen = s->focus;
            end(*s, &chosen);
            return true;
        }
        case VK_ESCAPE: end(*s, nullptr); return true;
        default: return false;
    }
}

}  // namespace qvplat::wnd
