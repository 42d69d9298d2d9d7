// Small services of the window manager: the trace step, the window manager
// message box with its panel information block, and the panel timer.
#include <cstdio>
#include <cstring>

#include "qvplat/window.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/manager.h"
#include "runtime/winfunc/service.h"

namespace qv::wm {

// ---- trace step ----------------------------------------------------------------

bool tracing() {
    // The level is a character, not a number: "1" to "9" turn tracing on, while "0", a blank or a
    // NUL leave it off.
    char level = manager().trace.level.bytes[0];
    return level >= '1' && level <= '9';
}

// Completes and writes the text already composed in the manager's one shared line. It does not
// test the trace level itself, so a direct caller must do that first, as trace_line does.
void write_trace_line() {
    Manager& m = manager();
    m.line.called.set("QV_32L");
    std::memcpy(m.line.tail.bytes, m.trace.tail(), TraceControlRecord::kTailSize);
    m.line.gap2.bytes[0] = ' ';
    trace::write_line(m.line);
}

void trace_line(std::string_view text, std::initializer_list<TraceValue> values) {
    if (!tracing()) return;
    TraceLine& line = manager().line;
    trace::compose(line, text, values);
    write_trace_line();
}

// ---- message box ---------------------------------------------------------------

namespace {

const char* kind_text(int16_t type) {
    switch (type) {
        case 0: return "an Editor: Base or Popup";
        case 1: return "a Base";
        case 2: return "a Popup";
        case 3: return "an MDI Child";
        case 4: return "Embedded";
        case 5: return "a Property sheet/wizard";
        case 6: return "a Main";
        case 7: return "an MDI Main";
        case 10: return "an Editor: Property sheet/wizard";
        // Also reached with -1, which the information block passes when there is no panel header
        // to ask.
        default: return "an Unknown panel type";
    }
}

std::string four_digits(int value) {
    char text[16];
    // The sign is dropped and only the last four digits are kept: -12 gives "0012" and 12345 gives
    // "2345".
    std::snprintf(text, sizeof text, "%04d", (value < 0 ? -value : value) % 10000);
    return text;
}

void set_line(Text<200>& field, std::string_view text) {
    // Clearing first leaves no rest of a longer earlier text. Text that fills the field is cut
    // there and has no closing NUL.
    field.fill('\0');
    std::memcpy(field.bytes, text.data(), std::min(text.size(), field.size()));
}

}  // namespace

std::string panel_information_block() {
    Manager& m = manager();
    const TraceControlRecord& r = m.trace;
    std::string stamp(r.stamp.view());
    std::string block = "Runtime:\tQV32.DLL V2.1.326\t(Supports level 0008)  Compiled ";
    // The stamp holds the time in its first five characters and the date from position 8. With
    // fewer than 8 characters substr would throw.
    block += stamp.substr(8, 12);
    block += " at ";
    block += stamp.substr(0, 5);
    block += "\rPanel:  \t";
    block += m.current.name;
    block += " V";
    block += four_digits(m.panel2 ? header().panel_version.get() : 0);
    block += "\t\t(Requires level " + m.required_level + ")\r\tThis panel is ";
    block += kind_text(m.panel2 ? header().panel_type.get() : -1);
    block += "\t\t(Working-set " + four_digits(m.current.working_set) + ")";
    return block;
}

int16_t message_box(std::string_view caption, std::string_view line2, std::string_view line3,
                    std::string_view line4, int16_t buttons, int16_t icon, int16_t default_button) {
    Manager& m = manager();
    MessageBoxRecord& box = m.box;
    box.owner.set(0);
    box.modality.set(2);
    set_line(box.caption, caption);
    set_line(box.line1, panel_information_block());
    set_line(box.line2, line2);
    set_line(box.line3, line3);
    set_line(box.line4, line4);
    box.buttons.set(buttons);
    box.icon.set(icon);
    box.default_button.set(default_button);
    m.api.function_code.set(80);
    char unused[5] = {' ', ' ', ' ', ' ', ' '};
    qv::entry::QX_WINAPI(&m.api, &box, &unused[0], &unused[1], &unused[2], &unused[3], &unused[4]);
    // Only the texts are cleared. The answer stays in the shared record and is read after this.
    for (Text<200>* text : {&box.caption, &box.line1, &box.line2, &box.line3, &box.line4}) text->fill('\0');
    return box.answer.get();
}

// ---- panel timer ---------------------------------------------------------------

const panel::PanelTimerField* timer_field() {
    Manager& m = manager();
    if (m.panel2 == nullptr || m.items.p1 == nullptr) return nullptr;
    int32_t offset = header().timer_offset.get();
    // The offset counts from the start of the first item, and the whole field must fit within that
    // item's size. Zero or a negative offset means no timer field.
    if (offset <= 0 || static_cast<size_t>(offset) + sizeof(panel::PanelTimerField) > m.items.size1) return nullptr;
    return &record_at<panel::PanelTimerField>(reinterpret_cast<unsigned char*>(m.items.p1) + offset);
}

bool timer_field_asks(char mode) {
    const panel::PanelTimerField* field = timer_field();
    if (field == nullptr || manager().required_level <= "0005") return false;
    // Both tests compare text: a blank interval sorts below "00000" and so asks for no timer.
    return field->interval.view() > "00000" && field->mode.bytes[0] == mode;
}

void set_panel_timer(const panel::PanelTimerField& field) {
    Manager& m = manager();
    uint32_t seconds = 0;
    // A character that is no digit counts as 0 but keeps its place: "00030" and "0003 " both give
    // 30 seconds, passed on as 30000 milliseconds.
    for (char c : field.interval.view()) seconds = seconds * 10 + static_cast<uint32_t>(c >= '0' && c <= '9' ? c - '0' : 0);
    // A restart replaces the running timer: the one before is stopped first.
    if (m.timer_id != 0) api<qv::entry::QX_KILLTIMER>(0, m.timer_id);
    // Without a window the system chooses the timer's number, so it must be kept for the later
    // stop. A failed start returns 0, which reads as no timer running.
    m.timer_id = static_cast<uint32_t>(api<qv::entry::QX_SETTIMER>(0, 0, seconds * 1000, nullptr));
}

void stop_panel_timer() {
    Manager& m = manager();
    if (m.timer_id == 0) return;
    const panel::PanelTimerField* field = timer_field();
    // Without a timer field the timer of the panel before cannot be asked: stop it.
    char mode = field ? field->mode.bytes[0] : '1';
    // Mode "3" runs until a request returns with any event number.
    if (mode == '1' || mode == '2' || (mode == '3' && m.items.p1->event.get() != 0)) {
        api<qv::entry::QX_KILLTIMER>(0, m.timer_id);
        // Zero marks the timer as stopped, so neither a second stop nor the next start kills the
        // old number again.
        m.timer_id = 0;
    }
}

}  // namespace qv::wm
