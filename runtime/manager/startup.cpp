// The start of a run: the reset on every first call, the run-time start
// (locale, metrics, MAIN cell, help settings, single running copy, classes
// and the MAIN window, brushes, font, dialog units) and the second-copy
// search through the top-level windows.
#include <algorithm>
#include <cstring>

#include "qvplat/common_dialogs.h"
#include "qvplat/gdi.h"
#include "qvplat/last_error.h"
#include "qvplat/locale.h"
#include "qvplat/memory.h"
#include "qvplat/process.h"
#include "qvplat/window.h"
#include "runtime/common/held_events.h"
#include "runtime/common/palette.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/gdi_seam.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/procedures.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/syscall/api.h"
#include "runtime/winfunc/service.h"

extern "C" int QV_MASK_INIT();
extern "C" int32_t QV_00P_GETMUTEXHWND(win::HWND window, win::LPARAM param);

namespace qv::wm {

namespace {

// The 216 colours of the run time's colour table: blue cycles fastest, each
// run of six shares one red and green pair.
// The name after the last "/" or "\" of a path.
std::string after_last_separator(const std::string& path) {
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// A registry name: blank-filled to 100, trailing blanks and NULs made NULs.
void registry_name(Text<100>& out, std::string_view from) {
    out.set(from);
    for (size_t i = out.size(); i-- > 0;) {
        if (out.bytes[i] != ' ' && out.bytes[i] != '\0') break;
        out.bytes[i] = '\0';
    }
}

void read_locale() {
    LocaleBlock& l = global().locale;
    win::LCID lcid = static_cast<win::LCID>(api<qv::entry::QX_GETUSERDEFAULTLCID>());
    auto read = [lcid](win::LCTYPE type, std::string_view fallback) {
        char buffer[80] = {};
        int n = api_sized<qv::entry::sized::QX_GETLOCALEINFO>({{4, sizeof buffer}}, lcid, type, buffer, sizeof buffer);
        return n > 1 ? std::string(buffer) : std::string(fallback);
    };
    auto one = [](Text<1>& field, const std::string& value) { field.bytes[0] = value.empty() ? ' ' : value[0]; };
    auto text16 = [](Text<16>& field, const std::string& value) { field.set(value, '\0'); };
    one(l.decimal_point, read(win::LOCALE_SDECIMAL, "."));
    one(l.date_separator, read(win::LOCALE_SDATE, "/"));
    one(l.time_separator, read(win::LOCALE_STIME, ":"));
    // The field holds one byte: a separator beyond ASCII (the no-break space
    // with which French groups digits) is the blank it stands for.
    std::string thousands = read(win::LOCALE_STHOUSAND, ",");
    one(l.thousands_separator, thousands);
    if (static_cast<unsigned char>(l.thousands_separator.bytes[0]) >= 0x80) l.thousands_separator.bytes[0] = ' ';
    text16(l.currency_symbol, read(win::LOCALE_SCURRENCY, "$"));
    text16(l.negative_sign, read(win::LOCALE_SNEGATIVESIGN, "-"));
    text16(l.positive_sign, read(win::LOCALE_SPOSITIVESIGN, "+"));
    one(l.date_order, read(win::LOCALE_IDATE, "0"));
    one(l.time_format, read(win::LOCALE_ITIME, "0"));
}

void read_metrics() {
    SystemMetrics& s = global().metrics;
    struct Metric {
        I32 SystemMetrics::*field;
        int index;
        const char* name;
        int adjust;
    };
    const Metric metrics[] = {
        {&SystemMetrics::menu_height, win::SM_CYMENU, "SM_CYMENU", 0},
        {&SystemMetrics::frame_width, win::SM_CXFRAME, "SM_CXFRAME", 0},
        {&SystemMetrics::frame_height, win::SM_CYFRAME, "SM_CYFRAME", 0},
        {&SystemMetrics::border_width, win::SM_CXBORDER, "SM_CXBORDER", 0},
        {&SystemMetrics::border_height, win::SM_CYBORDER, "SM_CYBORDER", 0},
        {&SystemMetrics::caption_height, win::SM_CYCAPTION, "SM_CYCAPTION", -1},
        {&SystemMetrics::vscroll_width, win::SM_CXVSCROLL, "SM_CXVSCROLL", 0},
        {&SystemMetrics::hscroll_height, win::SM_CYHSCROLL, "SM_CYHSCROLL", 0},
    };
    for (const Metric& metric : metrics) {
        int value = api<qv::entry::QX_GETSYSTEMMETRICS>(metric.index);
        (s.*metric.field).set(value + metric.adjust);
        trace_line("GetSystemMetrics", {metric.name, value});
    }
}

// Single running copy. Returns false when another copy of this program with
// the same MAIN panel runs under this home.
bool first_copy() {
    Manager& m = manager();
    GlobalArea& g = global();
    std::string main_name(g.main_name.view().substr(0, g.main_name.view().find('\0')));
    win::HANDLE mutex = static_cast<win::HANDLE>(
        api_sized<qv::entry::sized::QX_CREATEMUTEX>({{4, main_name.size() + 1}}, nullptr, 0, main_name.c_str()));
    if (mutex == 0) return true;
    g.mutex.set(mutex);
    const wrap::ItemSizes atom_size = {{2, m.atom_text.size() + 1}};
    if (static_cast<uint32_t>(api<qv::entry::QX_GETLASTERROR>()) != win::ERROR_ALREADY_EXISTS) {
        g.atom.set(api16_sized<qv::entry::sized::QX_GLOBALADDATOM>(atom_size, m.atom_text.c_str()));
        return true;
    }
    win::ATOM atom = api16_sized<qv::entry::sized::QX_GLOBALFINDATOM>(atom_size, m.atom_text.c_str());
    if (atom == 0) {
        g.atom.set(api16_sized<qv::entry::sized::QX_GLOBALADDATOM>(atom_size, m.atom_text.c_str()));
        return true;
    }
    int32_t number = atom;
    api<qv::entry::QX_ENUMWINDOWS>(qvplat::enum_procedure_token(&QV_00P_GETMUTEXHWND), &number);
    if (number != atom) {
        api<qv::entry::QX_SETFOREGROUNDWINDOW>(number);
        api<qv::entry::QX_SHOWWINDOW>(number, 9);
    }
    m.items.p1->event.set(panel::kEventAppClose);
    m.second_copy = true;
    return false;
}

void make_brushes() {
    GlobalArea& g = global();
    for (int i = 0; i < kColourBrushCount; ++i) {
        Rgb colour = palette_colour(i + 1);
        uint32_t brush = gdi::create_solid_brush(colour.red, colour.green, colour.blue);
        g.colour_brushes[i].set(brush);
        if (brush != 0) g.objects.brushes.set(static_cast<int16_t>(g.objects.brushes.get() + 1));
    }
    const int system_colours[kSystemBrushCount] = {15, 20, 12, 18, 5, 8, 6};
    for (int i = 0; i < kSystemBrushCount; ++i) g.system_brushes[i].set(gdi::system_colour_brush(system_colours[i]));
    // The brushes the panel windows answer control-colour messages with when
    // only a text colour is set: the button face behind buttons and statics,
    // the window colour behind edits and lists.
    g.button_brush.set(g.system_brushes[0].get());
    g.edit_brush.set(g.system_brushes[4].get());
}

void make_font_and_units() {
    GlobalArea& g = global();
    int scale = g.scale.get();
    win::OSVERSIONINFOA version{};
    version.size.set(sizeof version);
    api<qv::entry::QX_GETVERSIONEX>(&version);
    if (version.major.get() > 4) {
        uint32_t handle = gdi::create_panel_font(scale);
        g.panel_font.set(handle);
        if (handle != 0) g.objects.fonts.set(static_cast<int16_t>(g.objects.fonts.get() + 1));
    } else {
        g.panel_font.set(gdi::default_gui_font_handle());
    }
    // The units come from the default GUI font on a screen device context.
    gdi::SelectedFont font = gdi::measure_font(0, gdi::default_gui_font_handle(),
                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    std::memcpy(g.text_metrics, &font.metrics, sizeof g.text_metrics);
    int32_t unit_x = static_cast<int32_t>((font.extent.cx.get() / 26.0 + 1) / 2);
    int32_t unit_y = font.extent.cy.get();
    unit_x = unit_x * scale / 100 % 10000;
    unit_y = unit_y * scale / 100 % 10000;
    g.dialog_unit_x.set(static_cast<int16_t>(unit_x));
    g.dialog_unit_y.set(static_cast<int16_t>(unit_y));
    trace_line("Dialog Box Units in Pixels   (x,y)", {unit_x, unit_y});
}

}  // namespace

void reset_run_state() {
    Manager& m = manager();
    WindowTable& t = *m.table;
    std::memset(&t.global, 0, kGlobalAreaClearedSize);
    std::memset(t.settings, 0, sizeof t.settings);
    GlobalArea& g = t.global;
    // The function service reads the session role, the main window, the
    // instance and the registry key from here.
    qv::entry::QX_WINAPI_INIT(&g);
    g.instance.set(static_cast<uint32_t>(api<qv::entry::QX_GETMODULEHANDLE>(nullptr)));
    if (g.instance.get() == 0)
        fatal_exit("Tavolin (QV32) fatal error!", "Initialization failed (hInstance=0)!", "Cannot continue...", "");
    panel::Panel4& p4 = record_at<panel::Panel4>(m.items.p4);
    p4.module_handle.set(static_cast<int32_t>(g.instance.get()));
    registry_name(g.registry_name1, p4.registry_name1.view());
    registry_name(g.registry_name2, p4.registry_name2.view());
    g.registry_key_state.bytes[0] = 0;
    g.registry_key.fill('\0');
    auto unusable = [](char c) { return c == '\0' || c == ' ' || c == '/' || c == '\\'; };
    if (!unusable(g.registry_name1.bytes[0]) && !unusable(g.registry_name2.bytes[0])) {
        std::string key = "Software\\";
        key += std::string(g.registry_name1.view().substr(0, g.registry_name1.view().find('\0')));
        key += "\\";
        key += std::string(g.registry_name2.view().substr(0, g.registry_name2.view().find('\0')));
        g.registry_key.set(key.substr(0, 254), '\0');
        g.registry_key_state.set("K");
    }
}

bool start_run_time() {
    Manager& m = manager();
    WindowTable& t = *m.table;
    GlobalArea& g = t.global;
    g.scale.set(100);
    drop_held_events();
    for (Cell& c : t.cells) c.window_kind = kind::kFree;
    m.log_switch = trace::get_log_switch();
    read_locale();
    read_metrics();
    win::STARTUPINFOA startup{};
    api_items<qv::entry::QX_GETSTARTUPINFO>(&startup);
    if (startup.flags.get() & 1)
        trace_line("GetStartupInfo", {"USESHOWWINDOW", "TRUE", "Value passed:", startup.show_window.get()});
    else
        trace_line("GetStartupInfo", {"USESHOWWINDOW", "FALSE"});

    allocate_cell();
    Cell& main = cell(1);
    main.working_set.set(0);
    m.items.p1->working_set.set(0);
    m.current.working_set = 0;
    m.current.cell = 1;
    main.cell_number.set(1);
    main.panel_name.set(m.items.p1->panel_name.view());
    intake(main);
    main.panel_type.set(header().panel_type.get());

    std::string_view name = m.items.p1->panel_name.view();
    g.main_name.set(name.substr(0, name.find(' ')), '\0');
    const panel::Panel4& p4 = record_at<panel::Panel4>(m.items.p4);
    std::string_view help = p4.help_location.view();
    bool no_help = std::all_of(help.begin(), help.end(), [](char c) { return c == ' '; }) ||
                   std::all_of(help.begin(), help.end(), [](char c) { return c == '\0'; });
    if (no_help)
        g.help_location.fill('\0');
    else
        g.help_location.set(help, ' ');
    for (size_t i = 0; i < 3; ++i)
        g.help_type.bytes[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(p4.help_type.bytes[i])));
    char path[1024] = {};
    api_sized<qv::entry::sized::QX_GETMODULEFILENAME>({{3, sizeof path}}, g.instance.get(), path, sizeof path);
    m.program_path = path;
    m.program_file = after_last_separator(m.program_path).substr(0, 255);
    std::string main_name(g.main_name.view().substr(0, g.main_name.view().find('\0')));
    m.atom_text = ("Tavolin MAIN: " + main_name + " ExeFile: " + m.program_file).substr(0, 255);

    if (g.session_role.bytes[0] == 'L' && p4.single_copy.bytes[0] == 'N' && header().panel_type.get() == panel::kPanelMain &&
        !first_copy())
        return false;

    // Help location: the program's folder + "Help/" when none is given.
    if (no_help) {
        size_t at = m.program_path.find_last_of("/\\");
        if (at != std::string::npos) {
            char separator = m.program_path[at];
            g.help_location.set(m.program_path.substr(0, at + 1) + "Help" + separator, '\0');
        }
    } else {
        for (size_t i = g.help_location.size(); i-- > 0 && g.help_location.bytes[i] == ' ';) g.help_location.bytes[i] = '\0';
        std::string_view location = g.help_location.view().substr(0, g.help_location.view().find('\0'));
        if (g.help_type.view() != "URL" && !location.empty() && location.back() != '\\' && location.back() != '/' &&
            location.size() < g.help_location.size())
            g.help_location.bytes[location.size()] = location.find('/') != std::string_view::npos ? '/' : '\\';
    }
    // The common controls' classes: the plain call, then the extended one
    // for the bar, date, list-view, tab, tree-view and extended combo box
    // classes.
    api_items<qv::entry::QX_INITCOMMONCONTROLS>();
    win::INITCOMMONCONTROLSEX controls{};
    controls.dwSize.set(sizeof controls);
    controls.dwICC.set(0x4 | 0x100 | 0x1 | 0x8 | 0x2 | 0x200);
    api<qv::entry::QX_INITCOMMONCONTROLSEX>(&controls);
    g.wait_cursor.set(static_cast<uint32_t>(api<qv::entry::QX_LOADCURSOR>(0, 32514)));
    g.start_cursor.set(static_cast<uint32_t>(api<qv::entry::QX_LOADCURSOR>(0, 32650)));
    // The font and its metrics come before the MAIN window: the frame divides
    // its status bar at its creation by the average character width.
    make_font_and_units();
    create_main_window();
    std::memcpy(g.locale.sign_characters.bytes, m.items.p3, std::min<size_t>(6, m.items.size3));
    QV_MASK_INIT();
    g.current_window.set(g.main_window.get());
    main.window.set(g.main_window.get());
    m.current.window = g.main_window.get();
    m.current.name = std::string(main.panel_name.view());
    panel::Panel4& out = record_at<panel::Panel4>(m.items.p4);
    out.release.set("21");
    out.build.set("326");
    m.trace.first_call.set("N");
    m.first_call = false;
    make_brushes();
    return true;
}

}  // namespace qv::wm
