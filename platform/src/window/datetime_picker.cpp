// The date and time picker ("SysDateTimePick32"): a date or time shown in
// fields laid out by a picture of the locale syntax (the locale's short or
// long date or its time format by style, or DTM_SETFORMAT's), set and read
// with DTM_SETSYSTEMTIME / DTM_GETSYSTEMTIME (GDT_VALID or GDT_NONE, no
// date). The user moves between fields with Left and Right, steps the field
// with Up and Down (or the up-down buttons) and types digits into it, or
// picks a day from the month calendar that the drop button, F4 or Alt+Down
// drops (month_calendar.h); every change the user makes is reported with
// DTN_DATETIMECHANGE, the focus with NM_SETFOCUS and NM_KILLFOCUS.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "bars.h"
#include "popup.h"
#include "month_calendar.h"
#include "qvplat/classic_look.h"
#include "qvplat/locale.h"

namespace qvplat::wnd {
namespace {

enum class Field { Literal, Day, DayName, Month, MonthName, Year, Hour12, Hour24, Minute, Second, Marker, Era };

struct Segment {
    Field kind = Field::Literal;
    std::string picture;  // the letters ("dd", "MMM") or the literal text
};

// The picture's fields and literal texts: runs of one picture letter, text
// in single quotes ('' for a quote) and every other character as it stands.
std::vector<Segment> parse_picture(std::string_view picture) {
    std::vector<Segment> out;
    auto literal = [&out](std::string_view text) {
        if (out.empty() || out.back().kind != Field::Literal) out.push_back({Field::Literal, ""});
        out.back().picture += text;
    };
    size_t i = 0;
    while (i < picture.size()) {
        char c = picture[i];
        if (c == '\'') {
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    literal(picture.substr(i, 1));
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    literal("'");
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        Field kind = Field::Literal;
        switch (c) {
            case 'd': kind = run >= 3 ? Field::DayName : Field::Day; break;
            case 'M': kind = run >= 3 ? Field::MonthName : Field::Month; break;
            case 'y': kind = Field::Year; break;
            case 'h': kind = Field::Hour12; break;
            case 'H': kind = Field::Hour24; break;
            case 'm': kind = Field::Minute; break;
            case 's': kind = Field::Second; break;
            case 't': kind = Field::Marker; break;
            case 'g': kind = Field::Era; break;
            default: break;
        }
        if (kind == Field::Literal) literal(picture.substr(i, run));
        else out.push_back({kind, std::string(picture.substr(i, run))});
        i += run;
    }
    return out;
}

bool editable(Field f) { return f != Field::Literal && f != Field::Era; }
bool is_date_field(Field f) {
    return f == Field::Day || f == Field::DayName || f == Field::Month || f == Field::MonthName || f == Field::Year ||
           f == Field::Era;
}

int days_in_month(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap);
}

constexpr int kFirstYear = 1601, kLastYear = 9999;

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static DateTime now() {
        time_t t = time(nullptr);
        struct tm tm {};
        localtime_r(&t, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
    static bool from(const SYSTEMTIME& st, DateTime& out) {
        DateTime d{st.year.get(), st.month.get(), st.day.get(), st.hour.get(), st.minute.get(), st.second.get()};
        if (d.year < kFirstYear || d.year > kLastYear || d.month < 1 || d.month > 12 || d.day < 1 ||
            d.day > days_in_month(d.year, d.month) || d.hour > 23 || d.minute > 59 || d.second > 59 ||
            st.milliseconds.get() > 999)
            return false;
        out = d;
        return true;
    }
    SYSTEMTIME system_time() const {
        SYSTEMTIME st{};
        st.year.set(static_cast<uint16_t>(year));
        st.month.set(static_cast<uint16_t>(month));
        st.day.set(static_cast<uint16_t>(day));
        st.hour.set(static_cast<uint16_t>(hour));
        st.minute.set(static_cast<uint16_t>(minute));
        st.second.set(static_cast<uint16_t>(second));
        // Day of the week, 0 = Sunday (Sakamoto's rule).
        static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
        int y = month < 3 ? year - 1 : year;
        st.day_of_week.set(static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + day) % 7));
        return st;
    }
};

// The lowest and highest value a field takes (hours of a 12-hour field as 1 to 12).
std::pair<int, int> field_range(Field f, const DateTime& d) {
    switch (f) {
        case Field::Day: case Field::DayName: return {1, days_in_month(d.year, d.month)};
        case Field::Month: case Field::MonthName: return {1, 12};
        case Field::Year: return {kFirstYear, kLastYear};
        case Field::Hour12: return {1, 12};
        case Field::Hour24: return {0, 23};
        case Field::Minute: case Field::Second: return {0, 59};
        default: return {0, 1};
    }
}

int field_value(Field f, const DateTime& d) {
    switch (f) {
        case Field::Day: case Field::DayName: return d.day;
        case Field::Month: case Field::MonthName: return d.month;
        case Field::Year: return d.year;
        case Field::Hour12: return d.hour % 12 == 0 ? 12 : d.hour % 12;
        case Field::Hour24: return d.hour;
        case Field::Minute: return d.minute;
        case Field::Second: return d.second;
        case Field::Marker: return d.hour >= 12;
        default: return 0;
    }
}

void set_field(Field f, DateTime& d, int v) {
    switch (f) {
        case Field::Day: case Field::DayName: d.day = v; break;
        case Field::Month: case Field::MonthName: d.month = v; break;
        case Field::Year: d.year = v; break;
        case Field::Hour12: d.hour = (d.hour >= 12 ? 12 : 0) + v % 12; break;
        case Field::Hour24: d.hour = v; break;
        case Field::Minute: d.minute = v; break;
        case Field::Second: d.second = v; break;
        case Field::Marker: d.hour = d.hour % 12 + (v ? 12 : 0); break;
        default: break;
    }
    d.day = std::min(d.day, days_in_month(d.year, d.month));
}

constexpr int32_t kTextMargin = 2;
constexpr int32_t kButtonWidth = 16;

struct PickerState final : ControlState {
    std::string picture;  // from DTM_SETFORMAT; empty: the style's locale format
    std::vector<Segment> segments;
    DateTime value = DateTime::now();
    bool none = false;   // GDT_NONE: no date shown
    int current = -1;    // the segment with the field focus
    std::string typed;   // digits typed into the current field so far
    HWND calendar = 0;   // the dropped month calendar, while a person at the display has it open

    bool paint(Window& w, paint::Painter& p, const paint::Rect& client) override;
};

// The picture the style asks for, in the user's locale.
std::string style_picture(DWORD style) {
    // The century form shares its bits with the long date and time forms, so it goes first.
    LCTYPE type = LOCALE_SSHORTDATE;
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) type = LOCALE_SSHORTDATE;
    else if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) type = LOCALE_STIMEFORMAT;
    else if (style & DTS_LONGDATEFORMAT) type = LOCALE_SLONGDATE;
    char text[128] = {};
    win::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text);
    std::string picture = text;
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) {
        size_t y = picture.find('y');
        size_t end = picture.find_first_not_of('y', y);
        if (y != std::string::npos) picture.replace(y, (end == std::string::npos ? picture.size() : end) - y, "yyyy");
    }
    return picture;
}

bool up_down(const Window& w) { return (w.style & DTS_UPDOWN) != 0; }

void set_picture(Window& w, PickerState& s, const char* picture) {
    s.picture = picture ? picture : "";
    s.segments = parse_picture(s.picture.empty() ? style_picture(w.style) : s.picture);
    s.current = -1;
    s.typed.clear();
    for (size_t i = 0; i < s.segments.size() && s.current < 0; ++i)
        if (editable(s.segments[i].kind)) s.current = static_cast<int>(i);
}

// The text a segment shows now; with no date, nothing (separators neither).
std::string segment_text(const PickerState& s, const Segment& seg, bool current) {
    if (s.none) return std::string();
    if (seg.kind == Field::Literal) return seg.picture;
    if (current && !s.typed.empty()) return s.typed;
    SYSTEMTIME st = s.value.system_time();
    char text[64] = {};
    if (is_date_field(seg.kind)) win::GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, seg.picture.c_str(), text, sizeof text);
    else win::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, seg.picture.c_str(), text, sizeof text);
    return text;
}

// Each segment's left edge and width in the client area.
std::vector<std::pair<int32_t, int32_t>> segment_spans(const Window& w, const PickerState& s) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    int32_t x = kTextMargin;
    for (size_t i = 0; i < s.segments.size(); ++i) {
        std::string text = segment_text(s, s.segments[i], static_cast<int>(i) == s.current);
        int32_t width = control_font(w).text_extent(text).cx;
        spans.push_back({x, width});
        x += width;
    }
    return spans;
}

paint::Rect button_area(const Window& w) {
    RECT r{};
    win::GetClientRect(w.handle, &r);
    return {r.right.get() - kButtonWidth, 0, r.right.get(), r.bottom.get()};
}

void notify_change(const Window& w, const PickerState& s) {
    Notification<NMDATETIMECHANGE> change;
    if (!change.valid()) return;
    change.clear();
    change->dwFlags.set(static_cast<uint32_t>(s.none ? GDT_NONE : GDT_VALID));
    if (!s.none) change->st = s.value.system_time();
    change.send(w, DTN_DATETIMECHANGE);
}

void notify_focus(const Window& w, UINT code) {
    Notification<NMHDR> header;
    header.clear();
    header.send(w, code);
}

// A user's change to the current field: the value, the picture, the parent told.
void user_sets(Window& w, PickerState& s, DateTime next) {
    bool changed = s.none || next.year != s.value.year || next.month != s.value.month || next.day != s.value.day ||
                   next.hour != s.value.hour || next.minute != s.value.minute || next.second != s.value.second;
    s.value = next;
    s.none = false;
    invalidate(w);
    if (changed) notify_change(w, s);
}

// The value the user works from: no date becomes today.
DateTime working_value(const PickerState& s) { return s.none ? DateTime::now() : s.value; }

// Digits typed into a year field count when the field is left: one or two
// as a year of 1930 to 2029, four as they stand.
void finish_typing(Window& w, PickerState& s) {
    if (s.typed.empty() || s.current < 0) return;
    std::string typed = std::move(s.typed);
    s.typed.clear();
    invalidate(w);
    if (s.segments[static_cast<size_t>(s.current)].kind != Field::Year || typed.size() == 3) return;
    int year = std::stoi(typed);
    if (typed.size() <= 2) year += year < 30 ? 2000 : 1900;
    if (year < kFirstYear || year > kLastYear) return;
    DateTime next = working_value(s);
    set_field(Field::Year, next, year);
    user_sets(w, s, next);
}

void move_field(Window& w, PickerState& s, int step) {
    finish_typing(w, s);
    for (int i = s.current + step; i >= 0 && i < static_cast<int>(s.segments.size()); i += step)
        if (editable(s.segments[static_cast<size_t>(i)].kind)) {
            s.current = i;
            invalidate(w);
            return;
        }
}

void step_field(Window& w, PickerState& s, int step) {
    finish_typing(w, s);
    if (s.current < 0) return;
    Field f = s.segments[static_cast<size_t>(s.current)].kind;
    DateTime next = working_value(s);
    if (f == Field::Marker) {
        set_field(f, next, next.hour < 12);
    } else {
        auto [low, high] = field_range(f, next);
        int v = field_value(f, next) + step;
        if (f == Field::Year) v = std::clamp(v, low, high);
        else v = v < low ? high : v > high ? low : v;
        set_field(f, next, v);
    }
    user_sets(w, s, next);
}

void type_character(Window& w, PickerState& s, char c) {
    if (s.current < 0) return;
    Field f = s.segments[static_cast<size_t>(s.current)].kind;
    if (f == Field::Marker) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != 'a' && lower != 'p') return;
        DateTime next = working_value(s);
        set_field(f, next, lower == 'p');
        user_sets(w, s, next);
        return;
    }
    if (c < '0' || c > '9' || f == Field::DayName) return;
    if (f == Field::Year) {
        s.typed += c;
        invalidate(w);
        if (s.typed.size() == 4) {
            finish_typing(w, s);
            move_field(w, s, 1);
        }
        return;
    }
    // Each digit counts at once when it makes a value of the field; the
    // field is left when no further digit could follow.
    DateTime next = working_value(s);
    auto [low, high] = field_range(f, next);
    if (f == Field::Day) high = 31;
    std::string typed = s.typed + c;
    if (std::stoi(typed) > high) typed = std::string(1, c);
    int v = std::stoi(typed);
    bool full = typed.size() >= 2 || v * 10 > high;
    s.typed = full ? std::string() : typed;
    invalidate(w);
    if (v >= low) {
        set_field(f, next, v);
        user_sets(w, s, next);
        if (destroyed(w)) return;
    }
    if (full) move_field(w, s, 1);
}

bool PickerState::paint(Window& w, paint::Painter& p, const paint::Rect& area) {
    paint::Rect client = enter_client(p, area);
    bool disabled = (w.style & WS_DISABLED) != 0;
    p.fill_rect(client, paint::sys_color(disabled ? paint::kColorBtnFace : paint::kColorWindow));
    bool focused = sys().focus == w.handle;
    auto spans = segment_spans(w, *this);
    p.state().back_mode = paint::kTransparent;
    int32_t height = control_font(w).metrics().height;
    int32_t top = (client.height() - height) / 2;
    for (size_t i = 0; i < segments.size(); ++i) {
        std::string text = segment_text(*this, segments[i], static_cast<int>(i) == current);
        paint::Rect r{spans[i].first, top, spans[i].first + spans[i].second, top + height};
        bool selected = focused && static_cast<int>(i) == current && !none;
        if (selected) p.fill_rect(r, paint::sys_color(paint::kColorHighlight));
        p.state().text_color = paint::sys_color(disabled ? paint::kColorGrayText
                                                : selected ? paint::kColorHighlightText
                                                           : paint::kColorWindowText);
        p.text_out({r.left, r.top}, text);
    }
    paint::Rect buttons = button_area(w);
    if (up_down(w)) {
        paint::Rect up{buttons.left, buttons.top, buttons.right, buttons.top + buttons.height() / 2};
        paint::Rect down{buttons.left, up.bottom, buttons.right, buttons.bottom};
        for (auto [r, dir] : {std::pair{up, 0}, std::pair{down, 1}}) {
            paint::paint_raised_box(p, r);
            paint::paint_arrow(p, r, dir, paint::sys_color(paint::kColorBtnText));
        }
    } else {
        const bool pushed = calendar != 0;
        paint::paint_raised_box(p, buttons, pushed);
        paint::paint_arrow(p, buttons.offset(pushed ? 1 : 0, pushed ? 1 : 0), 1,
                           paint::sys_color(paint::kColorBtnText));
    }
    return true;
}

// Drops the month calendar under the picker, on the date shown (today when
// none is): made, then DTN_DROPDOWN (the parent may ask for it with
// DTM_GETMONTHCAL), then shown holding the mouse. Headless it is made
// all the same, so that the scripted user's keys and clicks after Alt+Down,
// F4 or the drop button work the calendar as a person's do.
void open_calendar(Window& w, PickerState& s) {
    if (up_down(w) || s.calendar) return;
    const HWND h = w.handle;
    finish_typing(w, s);
    const DateTime d = working_value(s);
    s.calendar = make_month_calendar(h, {d.year, d.month, d.day});
    if (!s.calendar) return;
    Notification<NMHDR> header;
    header.clear();
    header.send(w, DTN_DROPDOWN);
    auto again = peek_window(h);
    if (!again || !s.calendar) return;
    int32_t cx = 0, cy = 0;
    month_calendar_size(s.calendar, cx, cy);
    show_popup(s.calendar, below(h, cx, cy));
    capture_for(s.calendar);
    invalidate(*again);
}

// Closes the calendar: a day chosen becomes the date (DTN_DATETIMECHANGE
// when it changed it, the time kept), the calendar goes, then DTN_CLOSEUP.
void close_calendar(Window& w, PickerState& s, const CalendarDate* chosen) {
    if (!s.calendar) return;
    const HWND h = w.handle, calendar = s.calendar;
    s.calendar = 0;
    if (chosen) {
        DateTime next = working_value(s);
        next.year = chosen->year;
        next.month = chosen->month;
        next.day = chosen->day;
        user_sets(w, s, next);
    }
    close_popup(calendar);
    auto again = peek_window(h);
    if (!again) return;
    invalidate(*again);
    Notification<NMHDR> header;
    header.clear();
    header.send(*again, DTN_CLOSEUP);
}

void click(Window& w, PickerState& s, int32_t x, int32_t y) {
    paint::Rect buttons = button_area(w);
    if (buttons.contains({x, y})) {
        // The up-down buttons step the current field; the drop button
        // drops the month calendar.
        if (up_down(w)) step_field(w, s, y < buttons.top + buttons.height() / 2 ? 1 : -1);
        else open_calendar(w, s);
        return;
    }
    auto spans = segment_spans(w, s);
    for (size_t i = 0; i < s.segments.size(); ++i)
        if (editable(s.segments[i].kind) && x >= spans[i].first && x < spans[i].first + spans[i].second) {
            finish_typing(w, s);
            s.current = static_cast<int>(i);
            invalidate(w);
        }
}

}  // namespace

void picker_calendar_ended(HWND picker, const CalendarDate* chosen) {
    auto w = peek_window(picker);
    if (w && is_class(*w, "SYSDATETIMEPICK32")) close_calendar(*w, state_of<PickerState>(*w), chosen);
}

LRESULT datetime_picker_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    PickerState& s = state_of<PickerState>(*w);
    switch (m) {
        case WM_NCCREATE:
            w->ex_style |= WS_EX_CLIENTEDGE;
            set_picture(*w, s, nullptr);
            return win::DefWindowProcA(h, m, wp, lp);
        case DTM_SETFORMATA:
            set_picture(*w, s, reinterpret_cast<const char*>(lp));
            invalidate(*w);
            return 1;
        case DTM_SETSYSTEMTIME: {
            if (wp == static_cast<WPARAM>(GDT_NONE)) {
                s.none = true;
            } else {
                DateTime d;
                if (wp != static_cast<WPARAM>(GDT_VALID) || !lp ||
                    !DateTime::from(*reinterpret_cast<const SYSTEMTIME*>(lp), d))
                    return 0;
                s.value = d;
                s.none = false;
            }
            s.typed.clear();
            invalidate(*w);
            return 1;
        }
        case DTM_GETSYSTEMTIME: {
            if (!lp) return GDT_ERROR;
            auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
            *st = s.none ? SYSTEMTIME{} : s.value.system_time();
            return s.none ? GDT_NONE : GDT_VALID;
        }
        case DTM_GETMONTHCAL: return static_cast<LRESULT>(s.calendar);
        case WM_GETDLGCODE:
            // With the calendar open, Enter and Esc are the calendar's.
            if (s.calendar && lp && (wp == VK_RETURN || wp == VK_ESCAPE))
                return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE;
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SYSKEYDOWN:
            // Alt+Down (or Alt+Up) drops the calendar and closes it.
            if (!up_down(*w) && (wp == VK_DOWN || wp == VK_UP)) {
                if (s.calendar) close_calendar(*w, s, nullptr);
                else open_calendar(*w, s);
                return 0;
            }
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_DESTROY:
            if (s.calendar) {
                close_popup(s.calendar);
                s.calendar = 0;
            }
            return win::DefWindowProcA(h, m, wp, lp);
        case WM_KEYDOWN:
            if (s.calendar && month_calendar_key(s.calendar, wp)) return 0;
            if (wp == VK_F4 && !up_down(*w)) {
                if (s.calendar) close_calendar(*w, s, nullptr);
                else open_calendar(*w, s);
                return 0;
            }
            switch (wp) {
                case VK_LEFT: move_field(*w, s, -1); break;
                case VK_RIGHT: move_field(*w, s, 1); break;
                case VK_UP: step_field(*w, s, 1); break;
                case VK_DOWN: step_field(*w, s, -1); break;
                default: return win::DefWindowProcA(h, m, wp, lp);
            }
            return 0;
        case WM_CHAR:
            if (!s.calendar) type_character(*w, s, static_cast<char>(wp));
            return 0;
        case WM_LBUTTONDOWN:
            win::SetFocus(h);
            if (!destroyed(*w)) click(*w, s, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF));
            return 0;
        case WM_LBUTTONDBLCLK:
            // On the up-down arrows a quick second press steps again
            // (press_on_arrow); on the text it is no more than the first.
            if (up_down(*w) && press_on_arrow(m) &&
                button_area(*w).contains({static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF)}))
                return datetime_picker_proc(h, WM_LBUTTONDOWN, wp, lp);
            return 0;
        case WM_SETFOCUS:
            invalidate(*w);
            notify_focus(*w, NM_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            close_calendar(*w, s, nullptr);
            if (!(w = peek_window(h))) return 0;
            finish_typing(*w, s);
            invalidate(*w);
            if (!destroyed(*w)) notify_focus(*w, NM_KILLFOCUS);
            return 0;
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
