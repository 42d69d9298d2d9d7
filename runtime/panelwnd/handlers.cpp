// The larger message handlers of the panel window: commands and
// notifications routed to the controls, the dialog and control colours,
// system commands (minimize, close), activation, the panel update, the
// tooltip text.
#include <cstring>

#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr int kFirstId = 100;
constexpr int32_t kTooltipNeedText = -520;
constexpr int32_t kDateTimeChange = -759;

// TTN_NEEDTEXT: the field help of a field control, the tooltip string of a
// push button; the text lives in the window's state until the next request.
void tooltip_text(Message& m) {
    trace("Tooltip display request");
    auto* info = reinterpret_cast<unsigned char*>(m.lparam);
    uint32_t tool;
    std::memcpy(&tool, info + 4, 4);
    int id = win::GetDlgCtrlID(tool);
    Items items = items_of(*m.cell);
    const panel::ControlEntry* e = entry_at(items, id - kFirstId);
    if (e == nullptr) return;
    int16_t type = e->type.get();
    std::string text;
    int number = 0;
    if (type == panel::kControlPushButton) {
        number = e->menu_number.get();
        text = panel_text(m, panel::kStringTooltip, number);
    } else if (type != panel::kControlStatic && type != panel::kControlGroupBox && type != panel::kControlLineH &&
               type != panel::kControlLineV && type >= 1 && type <= 22) {
        number = e->field_number.get();
        text = panel_text(m, panel::kStringFieldHelp, number);
    } else {
        return;
    }
    char* buffer = shared_text_buffer();
    if (buffer == nullptr) return;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    uint32_t address = shared_text_address();
    std::memcpy(info + 12, &address, 4);
    std::memset(info + 96, 0, 4);
    result_by_kind(m);
    trace("Tooltip  (Msg/Idx/IDFrom/ID)", {text.substr(0, 20), number, static_cast<int32_t>(tool), id});
}

}  // namespace

void command(Message& m) {
    auto id = static_cast<int16_t>(m.wparam & 0xFFFF);
    if (m.lparam != 0 && id > kFirstId) {
        control_command(m);
    } else if (id == 1 || id == 2) {
        accelerator_check(m, id == 1 ? 0x0D : 0x1B, false);
    } else {
        default_processing(m);
    }
}

void notify(Message& m) {
    const auto& header = *reinterpret_cast<const win::NMHDR*>(m.lparam);
    auto code = static_cast<int32_t>(header.code.get());
    int number = static_cast<int>(header.idFrom.get()) - kFirstId;
    bool in_range = number >= 1 && number <= control_count(items_of(*m.cell));
    if (tracing()) trace("Notify:", {static_cast<int32_t>(header.hwndFrom.get()), static_cast<int32_t>(header.idFrom.get()), code, name_of(*m.cell)});
    if (code == kTooltipNeedText) {
        tooltip_text(m);
    } else if (code == kDateTimeChange) {
        trace("DTN-DATETIMECHANGE");
        trace("Hot Return is Invalid   (DTP Ctrl)");
        m.cell->hot_return.set("D");
        if (in_range) control_notification(m);
        else default_processing(m);
    } else if (code <= -200 && code >= -209) {
        m.global->left_button_window.set(0);
        default_processing(m);
    } else if (in_range) {
        control_notification(m);
    } else {
        default_processing(m);
    }
}

void dialog_background(Message& m) {
    Items items = items_of(*m.cell);
    unsigned char colour = items.header().background_colour;
    if (items.header().layout_version.get() == 1 || colour == 0) {
        default_processing(m);
        return;
    }
    int16_t colours = items.header().colour_count.get();
    int32_t table = items.header().colour_table.get();
    if (colours > 0 && table > 0) {
        std::span<unsigned char> base = Items::slice(items.p2, items.size2, table, 2);
        WindowState* state = find_window_state(m.window);
        if (base.empty() || state == nullptr) return default_processing(m);
        int16_t base_value;
        std::memcpy(&base_value, base.data(), 2);
        int index = colour + base_value - 1;
        if (index < 0 || index >= static_cast<int>(state->brushes.size())) return default_processing(m);
        m.result = static_cast<win::LRESULT>(state->brushes[static_cast<size_t>(index)]);
    } else if (colour <= wm::kColourBrushCount) {
        m.result = static_cast<win::LRESULT>(m.global->colour_brushes[colour - 1].get());
    } else {
        default_processing(m);
    }
}

void context_menu(Message& m) {
    if (static_cast<win::HWND>(m.wparam) == m.window) return default_processing(m);
    int id = win::GetDlgCtrlID(static_cast<win::HWND>(m.wparam));
    if (id <= 0) {
        m.result = 0;
        return;
    }
    const panel::ControlEntry* e = entry_at(items_of(*m.cell), id - kFirstId);
    if (e == nullptr || e->menu_number.get() == 0) return default_processing(m);
    trace("Forward context menu to control");
    if (e->type.get() == panel::kControlTreeView) {
        win::SendMessageA(static_cast<win::HWND>(m.wparam), win::WM_CONTEXTMENU, m.wparam, m.lparam);
        m.result = 0;
    } else {
        default_processing(m);
    }
}

void system_command(Message& m) {
    Cell& c = *m.cell;
    switch (m.wparam) {
        case 0xF020:
            trace("SC_MINIMIZE", {static_cast<int32_t>(m.window), static_cast<int32_t>(m.wparam)});
            default_processing(m);
            m.global->focus_panel.set("");
            m.global->focus_working_set.set(1);
            trace("Activate:        (Panel/Set/Event)", {"", 1, "(Minimize)"});
            record_event(c, m.window, panel::kEventMinimize, wm::kTypeSysmenu);
            return;
        case 0xF060:
            trace("SC_CLOSE", {static_cast<int32_t>(m.window), static_cast<int32_t>(m.wparam)});
            if (m.window == m.global->current_window.get()) {
                trace("Posting event(2)     (Panel/Event)", {name_of(c), panel::kEventClose, "(Close)"});
                record_event(c, m.window, panel::kEventClose, wm::kTypeSysmenu);
                result_by_kind(m);
            } else {
                trace("PENDING event(2)     (Panel/Event)", {name_of(c), panel::kEventClose});
                c.pending_panel_event.set(panel::kEventClose);
                m.result = 0;
            }
            return;
        case 0xF100: {
            // A letter upper-cased; any other character unchanged.
            auto key = static_cast<uint32_t>(m.lparam);
            if (key < 256 && std::isalpha(static_cast<int>(key))) key = static_cast<uint32_t>(std::toupper(static_cast<int>(key)));
            accelerator_check(m, key, true);
            return;
        }
        default:
            trace("SC_OTHER", {static_cast<int32_t>(m.window), static_cast<int32_t>(m.wparam)});
            default_processing(m);
            return;
    }
}

void activate(Message& m) {
    Cell& c = *m.cell;
    auto state = m.wparam & 0xFFFF;
    win::HWND active = c.focus_window.get();
    if ((state == 1 || state == 2) && c.refresh_flag.bytes[0] != 'P' && c.window_kind == wm::kind::kDialog &&
        active != 0) {
        trace("Set active control          (hWnd)", {static_cast<int32_t>(active)});
        int16_t action = items_of(c).control_record().action.get();
        if (action != panel::kActionDisplayReturn && action != panel::kActionWizardAsSheet) {
            if (c.working_set.get() == m.global->activated_working_set.get())
                win::PostMessageA(m.window, 0x0028, active, 1);
            else
                win::SendMessageA(m.window, 0x0028, active, 1);
        }
    }
    m.global->activated_working_set.set(c.working_set.get());
    default_processing(m);
}

void panel_update(Message& m) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    if (c.panel_type.get() == panel::kPanelPopup) {
        win::ShowWindow(m.window, 9);
        const panel::Panel1& p1 = items.control_record();
        if (p1.window_x.get() != c.window_x.get() || p1.window_y.get() != c.window_y.get())
            win::SetWindowPos(m.window, 0, p1.window_x.get(), p1.window_y.get(), 0, 0, 0x0001 | 0x0004 | 0x0010);
    }
    int16_t language = m.global->language.get();
    if (language != c.title_language.get() && language < items.header().language_count.get()) {
        win::SetWindowTextA(m.global->main_window.get(), panel_text(m, panel::kStringWindowTitle, 1).c_str());
        assign_status_parts(m);
        show_program_message(m);
        update_pass(m);
        c.title_language.set(language);
    } else {
        update_pass(m);
        assign_status_parts(m);
        show_program_message(m);
    }
    if (c.pending_panel_event.get() != 0) {
        int32_t event = c.pending_panel_event.get() % 10000;
        trace("Posting event(D)     (Panel/Event)", {name_of(c), event, "(Close)"});
        record_event(c, m.window, event, wm::kTypeSysmenu);
        c.pending_panel_event.set(0);
        result_by_kind(m);
    }
}

AcceleratorKey accelerator_key(int number) {
    static constexpr uint8_t kBlockModifiers[8] = {1, 17, 25, 29, 21, 9, 13, 5};
    static constexpr uint8_t kNamedKeys[19] = {0x08, 0x03, 0x2E, 0x28, 0x23, 0x0D, 0x1B, 0x24, 0x2D, 0x25,
                                               0x21, 0x22, 0x13, 0x2C, 0x27, 0x20, 0x00, 0x09, 0x26};
    if (number < 1 || number > 712) return {};
    int position = (number - 1) % 89 + 1;
    uint32_t key = position <= 19   ? kNamedKeys[position - 1]
                   : position <= 45 ? 0x41 + (position - 20)
                   : position <= 55 ? 0x30 + (position - 46)
                   : position <= 79 ? 0x70 + (position - 56)
                                    : 0x60 + (position - 80);
    return {kBlockModifiers[(number - 1) / 89], key};
}

void note_accelerators(Message& m) {
    Items items = items_of(*m.cell);
    int count = items.header().menu_table.get() > 0 ? items.header().menu_count.get() : 0;
    for (int n = 1; n <= count; ++n) {
        std::span<unsigned char> entry =
            Items::slice(items.p2, items.size2, items.header().menu_table.get() + int64_t{n - 1} * 20, 20);
        if (!entry.empty() && reinterpret_cast<const panel::MenuEntry*>(entry.data())->accelerator.get() > 0) {
            m.cell->accelerator_mark.set("A");
            return;
        }
    }
}

void accelerator_check(Message& m, uint32_t key, bool alt) {
    Cell& c = *m.cell;
    Items items = items_of(c);
    int count = items.header().menu_table.get() > 0 ? items.header().menu_count.get() : 0;
    bool matched = false;
    if (count > 0) trace("Checking menu events...", {name_of(c)});
    for (int n = 1; n <= count && !matched; ++n) {
        std::span<unsigned char> bytes =
            Items::slice(items.p2, items.size2, items.header().menu_table.get() + int64_t{n - 1} * 20, 20);
        if (bytes.empty()) {
            trace("Menu entry outside Panel-2", {n});
            break;
        }
        const auto& entry = *reinterpret_cast<const panel::MenuEntry*>(bytes.data());
        if (entry.state_position.get() > 0) {
            std::span<unsigned char> state = Items::slice(items.p1, items.size1, entry.state_position.get() - 1, 2);
            if (!state.empty() && state[0] == 'Y') {
                trace("Menu Item disabled", {n});
                continue;
            }
        }
        AcceleratorKey wanted = accelerator_key(entry.accelerator.get());
        if (wanted.modifiers == 0 || wanted.key != key) continue;
        int modifiers = 1;
        if (win::GetKeyState(0x11) & 0x80) modifiers += 8;
        if (win::GetKeyState(0x10) & 0x80) modifiers += 4;
        if ((win::GetKeyState(0x12) & 0x80) || alt) modifiers += 16;
        if (modifiers != wanted.modifiers) continue;
        matched = true;
        GlobalArea& g = *m.global;
        trace("Found menu event     (hDlg/CtrlID)", {static_cast<int32_t>(g.edited_panel_window.get()), g.edited_control_id.get()});
        if (g.edited_panel_window.get() == m.window && g.edited_control_id.get() != 0)
            field_contents(m, g.edited_control_id.get());
        if (c.validation_error.get() == 0) {
            c.focus_origin.set("P");
            trace("Posting event(5)     (Panel/Event)", {name_of(c), entry.event.get(), "(MenuEvent)"});
            trace("Focus change via program   (Accel)");
            record_event(c, m.window, entry.event.get(), wm::kTypeAccelerator);
        }
    }
    if (matched) m.result = 0;
    else default_processing(m);
}

}  // namespace qv::panelwnd
