// The panel window's own cost (trace off), each side by side with the same
// work done through the window system directly:
//  - a popup of 200 controls (100 edits with values, 50 statics and 50 push
//    buttons with captions) shown through the panel call and closed, against
//    a dialog whose procedure creates the same windows with their classes,
//    styles, font and texts and is destroyed (target: at most 2 times);
//  - a list box of 10,000 items refilled by the panel update, against
//    LB_RESETCONTENT and 10,000 LB_ADDSTRING and LB_SETITEMDATA (target: at
//    most 1.5 times);
//  - 100,000 characters typed into a masked numeric field through the field
//    subclass procedure (digits and backspaces, each through the dialog
//    manager), against the same characters typed into a plain Edit of a
//    dialog without it (target: at most 2 times);
//  - 100,000 field exits by Tab between two masked numeric HOT fields, each
//    left with a newly typed amount (read back, parsed, stored, shown
//    formatted, HOT-tested), against the same text set and Tab between two
//    plain Edits plus a direct parse and format of the same texts (target:
//    at most 2 times).
//
//   build/bin/panelwnd_bench [show] [list] [typing] [exits] [short]
// (the sections named, or all of them; "short": one round of a tenth of the
// characters and exits, for a profiler)
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/side_by_side.h"
#include "qvplat/controls.h"
#include "qvplat/environment.h"
#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/front_door.h"
#include "runtime/masks/masks.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"

namespace {

constexpr int kListItems = 10000;
constexpr int kItemLength = 8;
constexpr int32_t kTabStop = 0x00010000, kBorder = 0x00800000;

struct Panel {
    qvtest::BuiltPanel items;
    void call(int16_t action) { qvtest::call_panel(items, action); }
    win::HWND window() { return static_cast<win::HWND>(items.control_record().window.get()); }
};

// Where a control of the 200 lies, its type and caption.
struct Place {
    int16_t type;
    int32_t x, y;
    std::string caption;
};

std::vector<Place> places() {
    std::vector<Place> out;
    for (int i = 0; i < 200; ++i) {
        int16_t type = i < 100 ? qv::panel::kControlEdit : i < 150 ? qv::panel::kControlStatic : qv::panel::kControlPushButton;
        out.push_back({type, 4 + (i % 10) * 60, 4 + (i / 10) * 14, type == qv::panel::kControlEdit ? "" : "Label " + std::to_string(i)});
    }
    return out;
}

Panel big_panel() {
    qvtest::PanelBuilder p("BIG", qv::panel::kPanelPopup);
    p.title({"Big"}).working_set(1).window(0, 0, 620, 300).fields(100);
    int16_t field = 0;
    for (const Place& c : places()) {
        bool edit = c.type == qv::panel::kControlEdit;
        p.add_control({.type = c.type, .field_number = static_cast<int16_t>(edit ? ++field : 0), .x = c.x, .y = c.y,
                       .width = 56, .height = 12, .style = edit ? kTabStop | kBorder : kTabStop,
                       .value_length = static_cast<int16_t>(edit ? 10 : 0), .format_kind = 'A'},
                      {c.caption});
    }
    Panel panel{p.build()};
    for (int i = 0; i < 100; ++i)
        std::memcpy(panel.items.panel4.data() + panel.items.values[static_cast<size_t>(i)], "Value text", 10);
    return panel;
}

Panel list_panel() {
    qvtest::PanelBuilder p("LIST", qv::panel::kPanelPopup);
    p.title({"List"}).working_set(1).window(0, 0, 200, 200).fields(1);
    std::vector<unsigned char> descriptor(14, 0);
    int16_t count = kListItems, length = kItemLength;
    std::memcpy(descriptor.data() + 8, &count, 2);
    std::memcpy(descriptor.data() + 10, &length, 2);
    descriptor[12] = 'A';
    p.add_control({.type = qv::panel::kControlListBox, .field_number = 1, .x = 4, .y = 4, .width = 150, .height = 150,
                   .style = kTabStop | 0x0001, .value_length = 4, .data_length = 2 + kListItems * (1 + kItemLength),
                   .extension = descriptor});
    Panel panel{p.build()};
    size_t at = static_cast<size_t>(panel.items.data_areas[0]);
    std::memcpy(panel.items.panel3.data() + at, &count, 2);
    for (int i = 0; i < kListItems; ++i) {
        panel.items.panel3[at + 2 + static_cast<size_t>(i)] = 0;
        char text[16];
        std::snprintf(text, sizeof text, "Item%04d", i % 10000);
        std::memcpy(panel.items.panel3.data() + at + 2 + kListItems + static_cast<size_t>(i) * kItemLength, text, kItemLength);
    }
    return panel;
}

// The baseline dialog: its procedure creates the 200 windows.
win::HFONT baseline_font = 0;

win::LRESULT baseline_dialog(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
    if (message != win::WM_INITDIALOG) return 0;
    int id = 101;
    for (const Place& c : places()) {
        win::RECT r{};
        r.left.set(c.x);
        r.top.set(c.y);
        r.right.set(56);
        r.bottom.set(12);
        win::MapDialogRect(dialog, &r);
        const char* klass = c.type == qv::panel::kControlEdit ? "Edit" : c.type == qv::panel::kControlStatic ? "Static" : "button";
        uint32_t style = win::WS_CHILD | win::WS_VISIBLE | (c.type == qv::panel::kControlEdit ? kTabStop | kBorder : kTabStop);
        win::HWND w = win::CreateWindowExA(0, klass, c.caption.c_str(), style, r.left.get(), r.top.get(), r.right.get(),
                                           r.bottom.get(), dialog, static_cast<win::HMENU>(id++), 0, nullptr);
        win::SendMessageA(w, win::WM_SETFONT, baseline_font, 0);
        if (c.type == qv::panel::kControlEdit) win::SetWindowTextA(w, "Value text");
    }
    return 1;
}

Panel typing_panel() {
    qvtest::PanelBuilder p("TYPE", qv::panel::kPanelPopup);
    p.title({"Type"}).working_set(1).window(0, 0, 200, 60).fields(1);
    p.add_control({.type = qv::panel::kControlEdit, .field_number = 1, .x = 4, .y = 4, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2, .options = 0x8000});
    return Panel{p.build()};
}

// Two masked numeric HOT fields (S9(5)V99) in the tab order.
Panel exit_panel() {
    qvtest::PanelBuilder p("EXIT", qv::panel::kPanelPopup);
    p.title({"Exit"}).working_set(1).window(0, 0, 200, 60).fields(2);
    for (int16_t field = 1; field <= 2; ++field)
        p.add_control({.type = qv::panel::kControlEdit, .field_number = field, .x = 4, .y = 4 + (field - 1) * 16,
                       .width = 80, .height = 12, .style = kTabStop | kBorder, .value_length = 7, .format_kind = 2,
                       .options = 0x8000});
    return Panel{p.build()};
}

// Plain Edits 101 (with the focus) and, for the exits, 102.
template <int Edits>
win::LRESULT plain_edit_dialog(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
    if (message != win::WM_INITDIALOG) return 0;
    for (int i = 0; i < Edits; ++i)
        win::CreateWindowExA(0, "Edit", "", win::WS_CHILD | win::WS_VISIBLE | kTabStop | kBorder, 4, 4 + i * 24, 120,
                             20, dialog, static_cast<win::HMENU>(101 + i), 0, nullptr);
    win::SetFocus(win::GetDlgItem(dialog, 101));
    return 0;
}

// Types `count` characters, a digit then a backspace in turn, into the focus
// window of `dialog` through the dialog manager, as the event loop does.
void type_into(win::HWND dialog, int count) {
    win::HWND target = win::GetFocus();
    for (int i = 0; i < count; ++i) {
        win::MSG msg{};
        msg.hwnd.set(target);
        msg.message.set(win::WM_CHAR);
        msg.wParam.set(i % 2 == 0 ? '1' : 0x08);
        msg.lParam.set(1);
        if (!win::IsDialogMessageA(dialog, &msg)) win::DispatchMessageA(&msg);
    }
}

// The amounts a user types before leaving a field, in turn.
constexpr const char* kTypedAmounts[2] = {"1234.5", "2345.6"};

// Leaves the focused field `count` times with Tab through the dialog
// manager, each time after the user typed a new amount into it; `per_exit`
// runs after each exit with the amount typed.
void exit_fields(win::HWND dialog, int count, const std::function<void(const char*)>& per_exit) {
    for (int i = 0; i < count; ++i) {
        const char* typed = kTypedAmounts[(i / 2) % 2];
        win::HWND field = win::GetFocus();
        win::SetWindowTextA(field, typed);
        win::MSG msg{};
        msg.hwnd.set(field);
        msg.message.set(win::WM_KEYDOWN);
        msg.wParam.set(0x09);
        msg.lParam.set(1);
        if (!win::IsDialogMessageA(dialog, &msg)) win::DispatchMessageA(&msg);
        per_exit(typed);
    }
}

std::vector<unsigned char> dialog_template() {
    std::vector<unsigned char> t(64, 0);
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(t.data() + at, &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(t.data() + at, &v, 4); };
    put16(0, 1);
    put16(2, 0xFFFF);
    put32(12, 0x00CF0000u | 0x10000000u | 0x40u);
    put16(22, 620);
    put16(24, 300);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    auto named = [&](std::string_view word) {
        for (int i = 1; i < argc; ++i)
            if (word == argv[i]) return true;
        return false;
    };
    bool short_run = named("short");
    auto wanted = [&](std::string_view section) { return argc < (short_run ? 3 : 2) || named(section); };
    int inputs = short_run ? 10000 : 100000, input_rounds = short_run ? 1 : 5;
    auto home = std::filesystem::temp_directory_path() / ("qvpanelwndbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    qvplat::set_env("QV_HOME", home.string());
    qvplat::set_env("QV_HEADLESS", "1");
    qvplat::unset_env("QV");
    qvplat::unset_env("QV_20P00");
    qvplat::set_input_exhausted_handler([](const std::string&) {});
    qvtest::PanelBuilder m("MAIN", qv::panel::kPanelMain);
    m.title({"Main"});
    Panel main{m.build()};
    main.call(qv::panel::kActionDisplayReturn);

    std::vector<unsigned char> tmpl = dialog_template();
    if (wanted("show")) {
        Panel big = big_panel();
        auto flush = [] {
            win::MSG msg{};
            while (win::PeekMessageA(&msg, 0, 0, 0, 1) > 0) win::DispatchMessageA(&msg);
        };
        qv::bench::print_side_by_side(
            "200-control panel shown and closed", [&] {
                big.call(qv::panel::kActionDisplayReturn);
                big.call(qv::panel::kActionClose);
            },
            "same windows made directly", [&] {
                win::HWND d = win::CreateDialogIndirectParamA(0, tmpl.data(), main.window(),
                                                              qvplat::procedure_token(&baseline_dialog), 0, tmpl.size());
                flush();
                win::DestroyWindow(d);
                flush();
            },
            20, 2.0);
    }
    if (wanted("list")) {
        Panel list = list_panel();
        list.call(qv::panel::kActionDisplayReturn);
        win::HWND box = win::GetDlgItem(list.window(), 101);
        qv::bench::print_side_by_side(
            "10,000-item list box refilled by the update", [&] {
                win::SendMessageA(list.window(), qv::wm::WM_USER_PANEL_UPDATE, 0, 0);
            },
            "bare reset and add loop", [&] {
                win::SendMessageA(box, 0x0184, 0, 0);
                char text[16];
                for (int i = 0; i < kListItems; ++i) {
                    std::snprintf(text, sizeof text, "Item%04d", i % 10000);
                    auto index = static_cast<win::WPARAM>(win::SendMessageA(box, 0x0180, 0, reinterpret_cast<win::LPARAM>(text)));
                    win::SendMessageA(box, 0x019A, index, i + 1);
                }
            },
            20, 1.5);
        list.call(qv::panel::kActionClose);
    }

    if (wanted("typing")) {
        Panel typing = typing_panel();
        typing.call(qv::panel::kActionDisplayReturn);
        win::SetFocus(win::GetDlgItem(typing.window(), 101));
        win::HWND plain = win::CreateDialogIndirectParamA(0, tmpl.data(), main.window(),
                                                          qvplat::procedure_token(&plain_edit_dialog<1>), 0, tmpl.size());
        qv::bench::print_side_by_side(
            "100,000 characters into a masked numeric field", [&] {
                win::SetFocus(win::GetDlgItem(typing.window(), 101));
                type_into(typing.window(), inputs);
            },
            "the same into a plain Edit", [&] {
                win::SetFocus(win::GetDlgItem(plain, 101));
                type_into(plain, inputs);
            },
            input_rounds, 2.0);
        win::DestroyWindow(plain);
        typing.call(qv::panel::kActionClose);
    }

    if (wanted("exits")) {
        Panel exits = exit_panel();
        exits.call(qv::panel::kActionDisplayReturn);
        win::HWND plain_pair = win::CreateDialogIndirectParamA(0, tmpl.data(), main.window(),
                                                               qvplat::procedure_token(&plain_edit_dialog<2>), 0, tmpl.size());
        const unsigned char* locale = reinterpret_cast<const unsigned char*>(&qv::wm::window_table()->global.locale);
        qv::bench::print_side_by_side(
            "100,000 exits of masked numeric HOT fields", [&] {
                win::SetFocus(win::GetDlgItem(exits.window(), 101));
                exit_fields(exits.window(), inputs, [](const char*) {});
            },
            "Tab between plain Edits, parse and format", [&] {
                win::SetFocus(win::GetDlgItem(plain_pair, 101));
                exit_fields(plain_pair, inputs, [&](const char* typed) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%s", typed);
                    qv::masks::MaskItems call{.text = {text, sizeof text}, .kind = 2, .length = 7,
                                              .locale = {locale, 60}, .mask = {}};
                    qv::masks::parse(call);
                    qv::masks::format(call);
                });
            },
            input_rounds, 2.0);
        // The exits did their work: the last amount typed is stored and shown formatted.
        std::string stored(reinterpret_cast<const char*>(exits.items.panel4.data() + exits.items.values[0]), 7);
        char shown[32] = {};
        win::GetWindowTextA(win::GetDlgItem(exits.window(), 101), shown, sizeof shown);
        if (stored != "0234560" || std::string(shown) != "2,345.60")
            std::printf("field exits not read back: stored \"%s\", shown \"%s\"\n", stored.c_str(), shown);
        win::DestroyWindow(plain_pair);
        exits.call(qv::panel::kActionClose);
    }
    main.call(qv::panel::kActionClose);
    std::filesystem::remove_all(home);
    return 0;
}
