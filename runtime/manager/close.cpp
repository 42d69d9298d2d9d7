// What ends something or answers the user outside the application's events:
// the close operation, the shutdown, the help request, the version box, the
// log dialog and the fatal exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "qvplat/files.h"
#include "qvplat/memory.h"
#include "qvplat/paths.h"
#include "qvplat/shell_ui.h"
#include "qvplat/utf8.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/held_events.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/gdi_seam.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/winfunc/service.h"

namespace qv::wm {

namespace {

void count_down(I16& counter) { counter.set(static_cast<int16_t>(counter.get() - 1)); }

void free_block(U32& handle, I16& counter) {
    if (handle.get() != 0 && api<qv::entry::QX_GLOBALFREE>(handle.get()) == 0) {
        count_down(counter);
        handle.set(0);
    }
}

// The three copies a cell holds: its Panel-2 copy, the panel window's
// Panel-4 copy and attribute copy.
void release_copies(Cell& c) {
    Manager& m = manager();
    I16& blocks = global().objects.memory_blocks;
    if (c.copy_flag.bytes[0] == 'A' && c.panel2.get() != nullptr) {
        trace_line("Release panel-2 buffer", {name_of(c.panel_name)});
        c.copy_flag.set(" ");
        auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.panel2.get()));
        if (api<qv::entry::QX_GLOBALFREE>(api<qv::entry::QX_GLOBALHANDLE>(address)) == 0) {
            count_down(blocks);
            if (m.panel2 == c.panel2.get<unsigned char>()) m.panel2 = m.items.p2;
            c.panel2.set(nullptr);
        }
    }
    if (c.panel4_copy_length.get() > 0 && c.panel4_copy.get() != 0) {
        trace_line("Release panel-4 copy");
        free_block(c.panel4_copy, blocks);
        if (c.panel4_copy.get() == 0) c.panel4_copy_length.set(0);
    }
    if (c.attribute_copy.get() != 0) {
        trace_line("Release attribute copy");
        free_block(c.attribute_copy, blocks);
    }
}

}  // namespace

void close_panel(int16_t number) {
    Manager& m = manager();
    WindowTable& t = *m.table;
    Cell& c = cell(number);
    list_cells();
    trace_line(">Closing:", {name_of(c.panel_name), c.working_set.get(), number, hex(c.window.get())});
    int16_t own_dcell = c.dcell.get();
    for (int n = 1; n <= t.high_water.get(); ++n) {
        Cell& other = cell(n);
        if (n == number) continue;
        if (own_dcell == 0) {
            if (!cell_has_window(other) || other.dcell.get() != number) continue;
            trace_line(">AutoEnable:", {name_of(other.panel_name), other.working_set.get(), n});
            api<qv::entry::QX_ENABLEWINDOW>(other.window.get(), 1);
            other.dcell.set(0);
        } else {
            if (other.dcell.get() == number) other.dcell.set(own_dcell);
            if (other.previously_active.get() == number) other.previously_active.set(c.previously_active.get());
        }
    }
    list_cells();
    int16_t previous = c.previously_active.get();
    if (own_dcell == 0 && previous >= 1 && previous <= kCellCount) {
        Cell& p = cell(previous);
        if (p.panel_type.get() == panel::kPanelBase || p.window_kind == kind::kMdiChild ||
            p.window_kind == kind::kEditorSheet)
            api<qv::entry::QX_SETACTIVEWINDOW>(cell(1).window.get());
        if (api<qv::entry::QX_ISWINDOW>(p.window.get())) {
            api<qv::entry::QX_SETACTIVEWINDOW>(p.window.get());
            c.previously_active.set(0);
        }
    }
    unsigned char k = c.window_kind;
    if (k == kind::kMdiChild || k == kind::kEditorSheet) {
        api<qv::entry::QX_SENDMESSAGEBYCONTENT>(global().mdi_client.get(), 0x0221, c.window.get(), 0);
        api<qv::entry::QX_SENDMESSAGEBYCONTENT>(global().main_window.get(), WM_USER_MDICLOSED, c.window.get(), 0);
    } else if (c.window.get() != 0) {
        api<qv::entry::QX_DESTROYWINDOW>(c.window.get());
        // The MAIN cell's Base window names the Base panel on show: it goes
        // back to 0 with that panel, not with an older one that a new Base
        // panel replaces.
        if (cell(1).base_window.get() == c.window.get()) cell(1).base_window.set(0);
        // An MDI Child panel is a dialog inside the MDI client: the frame
        // learns of its going the same way.
        if (c.panel_type.get() == panel::kPanelMdiChild && global().mdi_client.get() != 0)
            api<qv::entry::QX_SENDMESSAGEBYCONTENT>(global().main_window.get(), WM_USER_MDICLOSED, c.window.get(), 0);
    }
    if (k == kind::kSheet || k == kind::kEditorSheet) sheets::free_page_cells(c.window.get());
    release_copies(c);
    list_cells();
    c.window.set(0);
    c.window_kind = kind::kClosed;
    if (number != 1) purge();
}

void shutdown() {
    Manager& m = manager();
    WindowTable& t = *m.table;
    GlobalArea& g = t.global;
    trace_line("Shutting down...", {m.items.p1->event.get()});
    drop_held_events();
    for (int n = kClassCount; n >= 1; --n) {
        ClassRow& row = t.classes[n - 1];
        if (row.registered.bytes[0] != 'Y') continue;
        // A class that still has windows stays registered, and so marked.
        if (api_sized<qv::entry::sized::QX_UNREGISTERCLASS>({{2, sizeof row.name.bytes}}, row.name.bytes,
                                                            g.instance.get()) != 0)
            row.registered.set("N");
    }
    for (U32& brush : g.colour_brushes)
        if (gdi::delete_object(brush.get())) count_down(g.objects.brushes);
    if (gdi::delete_object(g.panel_font.get())) count_down(g.objects.fonts);
    if (!m.second_copy && g.atom.get() != 0) api_result<qv::entry::QX_GLOBALDELETEATOM, int16_t>(static_cast<int16_t>(g.atom.get()));
    m.trace.first_call.set("Y");
    m.first_call = true;
    if (m.timer_id != 0) api<qv::entry::QX_KILLTIMER>(0, m.timer_id);
    m.timer_id = 0;
    for (Cell& c : t.cells) {
        if (c.window_kind == kind::kSheet || c.window_kind == kind::kEditorSheet) sheets::free_page_cells(c.window.get());
        release_copies(c);
    }
    std::memset(t.cells, 0, sizeof t.cells);
    m.panel2 = m.items.p2;
}

// ---- help ------------------------------------------------------------------------

namespace {

std::string c_text(std::string_view field) { return std::string(field.substr(0, field.find('\0'))); }

std::string up_to_blank(std::string_view field) {
    size_t end = field.find_first_of(" \0", 0, 2);
    return std::string(field.substr(0, end));
}

bool file_exists(const std::string& name) {
    win::WIN32_FIND_DATAA data{};
    auto find = static_cast<win::HANDLE>(
        api_sized<qv::entry::sized::QX_FINDFIRSTFILE>({{2, name.size() + 1}}, name.c_str(), &data));
    if (find == 0 || find == 0xFFFFFFFFu) return false;
    win::FindClose(find);
    return true;
}

// The help file `name` as the disk names it, or "" when there is none. The
// name is built from panel names, which programs write upper-cased: the file
// is found whatever the case of its letters and of its folders' (as an
// image control finds its picture), and the help opens the file found.
std::string help_file(const std::string& name) {
    const std::string native = qvplat::native_path(name);
    const std::string found = qvplat::find_ignoring_case(native);
    const std::string file = found.empty() || found == native ? name : found;
    return file_exists(file) ? file : std::string();
}

void help_file_missing(std::string_view kind, const std::string& name, size_t room) {
    std::string line3 = "\rError:\t";
    line3 += kind;
    line3 += name.substr(0, room);
    line3 += " not found.";
    message_box("Tavolin Help Subsystem Error", "", line3, "");
}

// Opens the document through the Windows function service; false, with the
// service's message in `refusal`, when nothing opened it.
bool open_document(std::string_view document_class, const std::string& document, std::string& refusal) {
    Manager& m = manager();
    int32_t show = 1;
    char klass[100], verb[20], parameters[1530] = {}, document_item[1024] = {};
    int32_t last = 0;
    std::memset(klass, ' ', sizeof klass);
    std::memcpy(klass, document_class.data(), document_class.size());
    std::memset(verb, ' ', sizeof verb);
    std::memcpy(verb, "open", 4);
    std::memcpy(document_item, document.data(), std::min(document.size(), sizeof document_item - 1));
    m.api.function_code.set(1008);
    m.api.return_code.set(0);
    {
        qv::winfunc::DisplaySideOwnRequest own;
        qv::entry::QX_WINAPI(&m.api, &show, klass, verb, document_item, parameters, &last);
    }
    if (m.api.return_code.get() == 1) return true;
    std::string_view message = m.api.message.view();
    refusal = std::string(message.substr(0, message.find_last_not_of(' ') + 1));
    return false;
}

bool web_address(const std::string& address) {
    return ::strncasecmp(address.c_str(), "http://", 7) == 0 || ::strncasecmp(address.c_str(), "https://", 8) == 0;
}

// The help error box for a help document that nothing opened.
void help_not_opened(std::string_view kind, const std::string& name, const std::string& refusal) {
    std::string line3 = "\rError:\t" + std::string(kind);
    line3.append(qvplat::utf8::whole_chars(name, 150)).append(" could not be opened.");
    message_box("Tavolin Help Subsystem Error", "", line3, qvplat::utf8::whole_chars(refusal, 199));
}

}  // namespace

void open_help(int16_t event) {
    GlobalArea& g = global();
    // The suffix is the language number the application sees (index + 1).
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%02d", (g.language.get() + 1) % 100);
    std::string topic = up_to_blank(g.last_event_panel.view());
    std::string number(g.last_event_help.view());
    bool has_number = number > "0000";
    std::string key = topic + suffix + (has_number ? "FT" + number + ".HTM" : "");
    std::string folder = c_text(g.help_location.view());
    std::string base = c_text(g.main_name.view());
    std::string type(g.help_type.view());
    int index = event - panel::kEventHelpContents;  // 0 contents, 1 index, 2 search, 3 key, 4 help on help
    if (type == "HLP") {
        static const uint32_t commands[] = {win::HELP_CONTENTS, win::HELP_FINDER, win::HELP_FINDER,
                                            win::HELP_PARTIALKEY, win::HELP_HELPONHELP};
        if (index == 0 || index == 1 || index == 4) key.clear();
        const std::string wanted = folder + base + suffix + ".HLP";
        const std::string file = help_file(wanted);
        if (file.empty()) return help_file_missing("WinHelp file ", wanted, 179);
        if (g.winhelp_state.bytes[0] == 0) g.winhelp_state.set("A");
        api_sized<qv::entry::sized::QX_WINHELP>({{3, file.size() + 1}, {5, key.size() + 1}}, g.main_window.get(),
                                                file.c_str(), commands[index], key.c_str());
    } else if (type == "CHM" || type == "CHC") {
        static const int commands[] = {1, 2, 3, 1, 1};
        const std::string wanted = folder + base + suffix + ".CHM";
        const std::string file = help_file(wanted);
        if (file.empty()) return help_file_missing("HTML Help file ", wanted, 177);
        if (g.html_help_cookie.get() == 0) {
            g.html_help_cookie.set(1);
            qvplat::journal_ui("help", {"HtmlHelp", "HH_INITIALIZE"});
        }
        std::string address = file + "::/" + topic + (type == "CHM" ? suffix : "") +
                              (has_number ? ".HTM#FT" + number : ".HTM");
        trace_line("Launch HtmlHelp:", {address});
        qvplat::journal_ui("help", {"HtmlHelp", std::to_string(commands[index]), address});
    } else if (type == "HTM") {
        // The page is a place in the file: the fragment is no part of the
        // file looked for.
        const std::string wanted = folder + topic + suffix + ".HTM";
        const std::string file = help_file(wanted);
        if (file.empty()) return help_file_missing("HTML file ", wanted, 180);
        std::string refusal;
        if (!open_document("htmlfile", file + "#FT" + number, refusal)) help_not_opened("HTML file ", file, refusal);
    } else if (type == "URL") {
        // The address comes from the application: on the display side of a
        // remote session only a web address opens there.
        std::string refusal;
        if (g.session_role.bytes[0] == 'C' && !web_address(folder))
            refusal = "Only a web address (http: or https:) opens on the display side of a remote session.";
        else if (open_document("HTTP", folder, refusal))
            return;
        help_not_opened("Help address ", folder, refusal);
    }
}

// ---- boxes -----------------------------------------------------------------------

void version_box() { message_box("Tavolin Version Information", "", "", ""); }

void log_dialog() {
    Manager& m = manager();
    if (m.log_switch.level == '0') return;
    MessageBoxRecord& box = m.box;
    bool on = std::strchr("YyFf", m.log_switch.state) != nullptr && m.log_switch.state != 0;
    for (Text<200>* text : {&box.caption, &box.line1, &box.line2, &box.line3, &box.line4}) text->fill('\0');
    auto put = [](Text<200>& field, std::string_view text) { std::memcpy(field.bytes, text.data(), text.size()); };
    if (on) {
        put(box.line1, "The log is currently active; do you want to CONTINUE logging?");
        box.default_button.set(1);
    } else {
        put(box.line1, "The log is currently inactive; START the event log?");
        put(box.line3, "Note:  Logging slows performance!");
        box.default_button.set(0);
    }
    put(box.caption, "Tavolin System Debugging Log");
    box.buttons.set(4);
    box.icon.set(2);
    m.api.function_code.set(80);
    char unused[5] = {' ', ' ', ' ', ' ', ' '};
    qv::entry::QX_WINAPI(&m.api, &box, &unused[0], &unused[1], &unused[2], &unused[3], &unused[4]);
    int16_t answer = box.answer.get();
    if (on && answer == 4) {
        m.log_switch.state = 'N';
        trace::set_log_switch(m.log_switch);
    } else if (!on && answer == 8) {
        m.log_switch.state = 'Y';
        trace::set_log_switch(m.log_switch);
    }
}

void fatal_exit(std::string_view caption, std::string_view line2, std::string_view line3, std::string_view line4) {
    message_box(caption, line2, line3, line4, 0, 3, 0);
    end_run(kFatalExitStatus);
}

void end_run(int status) { qv::end_run_unit(status); }

}  // namespace qv::wm
