// The panel's status bar (its own or the main window's): the parts assigned
// from the cell table, the program message of Panel-1 (status bar, message
// box with its answer event, error box), the refreshed cell contents, and
// the message box and beeps the field checks share.
#include <algorithm>
#include <cstring>

#include "qvplat/message_box.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr int kMaxParts = 31;

// The cell kinds of a name: the name the assignment traces with the cell's
// part number, and the slot of the cell's part-number table the kind fills
// (-1: none). Other kinds get a part, no name and no slot.
struct CellKind {
    int kind;
    std::string_view name;
    int slot;
};

constexpr CellKind kCellKinds[] = {
    {1, "SB:Spacer", wm::kSlotSpacer},
    {2, "SB:No-touch", -1},
    {3, "SB:Errors", wm::kSlotErrors},
    {4, "SB:Help", wm::kSlotHelp},
    {5, "SB:Help and Errors", wm::kSlotHelpErrors},
    {6, "SB:Data field specs", wm::kSlotFieldSpecs},
    {7, "SB:Panel messages", wm::kSlotMessages},
    {8, "SB:Panel messages & errors", wm::kSlotMessagesErrors},
    {10, "SB:Language", wm::kSlotLanguage},
    {11, "SB:Shift states", wm::kSlotShiftStates},
    {13, "SB:Clock", wm::kSlotClock},
    {14, "SB:Date", wm::kSlotDate},
    {15, "SB:Panel-1-fld(?)", wm::kSlotPanel1Field},
};

const CellKind* cell_kind(int kind) {
    for (const CellKind& k : kCellKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The status-bar cells of the panel, bounded by Panel-2 and by the 31
// edges of the bar.
std::vector<panel::StatusBarCell> cells_of(const Items& items) {
    std::vector<panel::StatusBarCell> cells;
    int16_t count = items.header().status_cell_count.get();
    int32_t at = items.header().status_bar_table.get();
    if (count <= 0 || at <= 0) return cells;
    if (count > kMaxParts) {
        trace("SB:Cells past 31 clipped", {count});
        count = kMaxParts;
    }
    std::span<unsigned char> table = Items::slice(items.p2, items.size2, at, int64_t{count} * 6);
    if (table.empty()) {
        trace("SB:Cell table outside Panel-2", {at, count});
        return cells;
    }
    cells.resize(static_cast<size_t>(count));
    std::memcpy(cells.data(), table.data(), table.size());
    return cells;
}

std::string message_text(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return std::string(text.substr(0, end));
}

void set_part(Message& m, int part, const std::string& text) { set_status_part(m, part, text); }

int part(const Cell& c, int slot) { return c.status_slots[slot].get(); }

uint32_t box_style(unsigned char icon, unsigned char buttons) {
    uint32_t style = 0;
    switch (icon) {
        case '0': style = 0x40; break;
        case '1': style = 0x30; break;
        case '2': style = 0x20; break;
        case '3': style = 0x10; break;
        default: break;
    }
    switch (buttons) {
        case '2': return style | 1;
        case '3': return style | 5;
        case '4': return style | 4;
        case '5': return style | 3;
        case '6': case '7': return style | 2;
        default: return style;
    }
}

int16_t answer_event(int answer) {
    switch (answer) {
        case 1: return panel::kEventBoxOk;
        case 2: return panel::kEventBoxCancel;
        case 3: return panel::kEventBoxAbort;
        case 4: return panel::kEventBoxRetry;
        case 5: return panel::kEventBoxIgnore;
        case 6: return panel::kEventBoxYes;
        case 7: return panel::kEventBoxNo;
        default: return 0;
    }
}

void error_box(Message& m, const std::string& text) {
    std::string name = name_of(*m.cell);
    message_box(m, text, "Error/" + name.substr(0, name.find(' ')), 0x30);
}

void refresh_cells(Message& m, const Items& items, const std::vector<panel::StatusBarCell>& cells) {
    trace("SB:Update cell contents");
    int64_t position = items.header().status_fields_offset.get();
    for (size_t i = 0; i < cells.size(); ++i) {
        int kind = cells[i].kind.get();
        int number = static_cast<int>(i) + 1;
        if (kind == 3 || kind == 4 || kind == 6 || kind == 10) {
            set_part(m, number, "");
        } else if (kind == panel::kStatusPanel1Field) {
            int width = cells[i].width.get();
            std::span<unsigned char> field = Items::slice(items.p1, items.size1, position, width);
            if (field.empty()) {
                trace("SB:Field outside Panel-1", {static_cast<int32_t>(position), width});
                continue;
            }
            set_part(m, number, message_text({reinterpret_cast<const char*>(field.data()), field.size()}));
            position += width;
        }
    }
}

}  // namespace

void set_status_part(Message& m, int part, const std::string& text) {
    if (part <= 0 || m.cell->status_bar.get() == 0) return;
    trace("SB:Update statusbar    (Text/Cell)", {text, part});
    win::SendMessageA(m.cell->status_bar.get(), 0x0401, static_cast<win::WPARAM>(part - 1),
                      static_cast<win::LPARAM>(low_copy(text.c_str(), text.size() + 1)));
}

void status_edges(std::span<const StatusCellSpec> cells, int char_width, int32_t* edges, int& count) {
    int32_t edge = 0;
    count = 0;
    for (const StatusCellSpec& cell : cells) {
        if (count == kMaxParts) break;
        if (cell.kind == 0) {
            edges[count++] = -1;
        } else {
            edge += cell.width * char_width;
            edges[count++] = edge;
        }
    }
}

void assign_status_parts(Message& m) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    std::vector<panel::StatusBarCell> cells = cells_of(items);
    if (c.status_bar_mode.bytes[0] == 'D' && c.status_bar.get() == 0) {
        trace("Create the status bar");
        c.status_bar.set(win::CreateWindowExA(0, "msctls_statusbar32", "", win::WS_CHILD | win::WS_VISIBLE |
                                                                             win::WS_BORDER | 0x0010,
                                              0, 0, 0, 0, m.window, static_cast<win::HMENU>(1),
                                              m.global->instance.get(), nullptr));
    }
    if (c.status_bar.get() == 0 || cells.empty()) return;
    for (I16& slot : c.status_slots) slot.set(0);
    trace("SB:Assign statusbar cells");
    std::vector<StatusCellSpec> specs;
    for (size_t i = 0; i < cells.size(); ++i) {
        int kind = cells[i].kind.get();
        specs.push_back({cells[i].width.get(), kind});
        if (const CellKind* k = cell_kind(kind)) {
            trace(k->name, {static_cast<int32_t>(i + 1)});
            if (k->slot >= 0) c.status_slots[k->slot].set(static_cast<int16_t>(i + 1));
        }
    }
    int32_t edges[kMaxParts];
    int count = 0;
    int32_t unit;
    std::memcpy(&unit, m.global->text_metrics + 20, 4);
    status_edges(specs, unit, edges, count);
    win::SendMessageA(c.status_bar.get(), 0x0404, static_cast<win::WPARAM>(count),
                      static_cast<win::LPARAM>(low_copy(edges, sizeof(int32_t) * static_cast<size_t>(count))));
}

void show_program_message(Message& m) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    panel::Panel1& p1 = items.control_record();
    unsigned char kind_bytes[2];
    std::memcpy(kind_bytes, p1.message_kind.bytes, 2);
    int16_t kind;
    std::memcpy(&kind, kind_bytes, 2);
    std::string text = message_text(p1.message.view());
    if (kind_bytes[1] != 0) {
        std::string caption = panel_text(m, panel::kStringExtra, items.header().caption_string.get());
        int answer = message_box(m, text, caption, box_style(kind_bytes[0], kind_bytes[1]));
        int16_t event = answer_event(answer);
        trace("Custom MessageBox:         (Event)", {event});
        record_event(c, m.window, event, wm::kTypeReplace);
        p1.message_kind.bytes[0] = 0;
        p1.message_kind.bytes[1] = 0;
    } else if (kind == 1 || kind == 2 || kind == 3 || kind == 10) {
        bool shown = false;
        if (kind == 3) {
            c.status_message.set(text);
            trace("SB:Load persistent text     (Text)", {text});
        }
        if (kind != 10 && c.status_bar.get() != 0) {
            if (part(c, wm::kSlotMessages) > 0) {
                trace("SB:Program message (p) (Text/Cell)", {text, part(c, wm::kSlotMessages)});
                set_part(m, part(c, wm::kSlotMessages), text);
                shown = true;
            }
            if (part(c, wm::kSlotMessagesErrors) > 0) {
                trace("SB:Program Msg  (pe)  (Text/Cell)", {text, part(c, wm::kSlotMessagesErrors)});
                set_part(m, part(c, wm::kSlotMessagesErrors), text);
                shown = true;
            }
        }
        if (shown && kind == 1) beep(0);
        if (!shown) error_box(m, text);
        p1.message_kind.bytes[0] = 0;
        p1.message_kind.bytes[1] = 0;
    }
    std::vector<panel::StatusBarCell> cells = cells_of(items);
    if (c.status_bar.get() != 0 && !cells.empty()) refresh_cells(m, items, cells);
}

void clear_message_parts(Message& m) {
    Cell& c = *m.cell;
    if (c.status_bar.get() == 0 || items_of(c).header().status_cell_count.get() <= 0) return;
    for (int slot : {wm::kSlotMessagesErrors, wm::kSlotHelpErrors, wm::kSlotErrors})
        if (part(c, slot) > 0) set_part(m, part(c, slot), "");
}

void move_status_bar(Message& m) {
    Cell& c = *m.cell;
    if (c.status_bar_mode.bytes[0] != 'D' || c.status_bar.get() == 0) return;
    win::RECT client{};
    win::GetClientRect(m.window, &client);
    int32_t height = m.global->status_bar_height.get();
    win::MoveWindow(c.status_bar.get(), 0, client.bottom.get() - height, client.right.get(), height, 1);
}

void show_field_message(Message& m, std::string_view text) {
    Cell& c = *m.cell;
    for (int slot : {wm::kSlotErrors, wm::kSlotHelpErrors, wm::kSlotMessagesErrors}) {
        if (c.status_bar.get() != 0 && part(c, slot) > 0) {
            set_part(m, part(c, slot), std::string(text));
            beep(0);
            return;
        }
    }
    message_box(m, text, "Error!     " + name_of(c), 0x30);
}

int message_box(const Message& m, std::string_view text, std::string_view caption, uint32_t style) {
    Cell& c = *m.cell;
    c.returned_mark.set("C");
    // The focus goes back to the control that was active when the box was
    // asked for. When the box closes, the dialog's own activation gives the
    // focus to the control it saw last, which may be the one a Tab was
    // moving to while the field being left was read back; that control must
    // not become the target, or leaving it again reads back and checks the
    // refused field a second time (a second box, HOT events nobody asked for).
    const win::HWND active = c.focus_window.get();
    // The focus moves while the box is up are the run time's: noted before
    // the box takes the focus, so that the control the dialog gives it back
    // to on closing records no entry event.
    const bool returns = c.window_kind == wm::kind::kDialog && active != 0;
    if (returns) window_state(m.window).focus_returning = active;
    std::string t(qvplat::utf8::whole_chars(text, 1023)), cap(qvplat::utf8::whole_chars(caption, 1023));
    int answer = win::MessageBoxA(m.window, t.c_str(), cap.c_str(), style);
    if (returns) return_focus(m, active);
    return answer;
}

void return_focus(const Message& m, win::HWND field) {
    window_state(m.window).focus_returning = field;
    win::PostMessageA(m.window, 0x0028, field, 1);
}

namespace {

// Carries out the field move `m` asks for while the caller's marks hold: a
// dialog's own procedure would move the focus only after this one returns.
// The move sent again finds no mark and gets the usual processing.
void move_now(Message& m) {
    win::SendMessageA(m.window, 0x0028, m.wparam, m.lparam);
    m.result = 1;
}

}  // namespace

void focus_returned(Message& m) {
    WindowState* state = find_window_state(m.window);
    const auto target = static_cast<win::HWND>(m.wparam);
    if (state != nullptr && m.wparam == 0 && (m.lparam & 0xFFFF) == 0 && state->autoskip_from != 0) {
        // The field move of a field filled to its length, while the filled
        // field still has the focus: the move is the person's typing carried
        // on, and its events (the HOT event of the field left, the entry
        // event of the next) each wait their turn, as after a Tab.
        const bool filled_has_focus = win::GetFocus() == state->autoskip_from;
        state->autoskip_from = 0;
        if (!filled_has_focus) {
            default_processing(m);
            return;
        }
        trace("Autoskip to next field   (hWnd)", {static_cast<int32_t>(win::GetFocus())});
        wm::PersonInput person;
        move_now(m);
        return;
    }
    if (state == nullptr || state->focus_returning == 0 || (m.lparam & 0xFFFF) == 0 ||
        state->focus_returning != target) {
        default_processing(m);
        return;
    }
    state->focus_returning = 0;
    if (win::GetFocus() == target) {
        default_processing(m);
        return;
    }
    // The control the focus leaves now was entered by a move the person
    // made and the run time undid (the Tab out of a refused or warned
    // field): leaving it is no act of the person's, so it gives no HOT
    // event. The mark ends at its HOT test, or when the person enters it
    // again. Nor is entering the field again: it gives no entry event.
    state->focus_undone = win::GetFocus();
    state->focus_coming_back = target;
    trace("Focus back to field      (hWnd)", {static_cast<int32_t>(target)});
    move_now(m);
    if (WindowState* after = find_window_state(m.window)) after->focus_coming_back = 0;
}

void beep(uint32_t type) { win::MessageBeep(type); }

}  // namespace qv::panelwnd
