// The panel generator's fixture: a generated program run through the engine
// of the table of one action, one event, with the checks of each call: the
// event, every field's value and list's selection marks, the refusals.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "qvplat/common_controls.h"
#include "qvplat/message_box.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "tests/panel_gen/gen_help_desk.h"
#include "tests/panel_gen/gen_model.h"
#include "tests/panel_gen/gen_panels.h"
#include "tests/panelwnd/one_action_table.h"

namespace qvtest::panel_gen {

using one_action::ActCase;
using one_action::Person;
using one_action::Step;

inline bool g_pending = false;
// The beeps of the journal before the program's person begins (it is the
// process's journal, kept from one program to the next).
inline int g_beeps_before = 0;
inline std::string g_keep;  // a folder that keeps each program's $QV_HOME
// Checks of what must hold after every call of every program, besides the
// model's values and events (gen_invariants.h; set by the headless run).
inline void (*g_invariants)(const Program&, Panel&, size_t) = nullptr;

inline int beeps() {
    int count = 0;
    for (const std::string& line : qvplat::read_ui_journal())
        if (line.find("\tbeep") != std::string::npos) ++count;
    return count;
}

inline std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        if (ch >= 0x20 && ch < 0x7F) out += static_cast<char>(ch);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        }
    }
    return "[" + out + "]";
}

class PanelGenerator : public one_action::OneActionFixture {
protected:
    void run_program(uint64_t seed, bool pending, Person& person, bool at_display = false) {
        const Program program = generate(seed, pending, at_display);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", the person's actions:\n" << program.log);
        // PANEL_GEN_CALLS: each call's request and the event it must give (reducing a failure by hand).
        if (std::getenv("PANEL_GEN_CALLS")) {
            for (size_t n = 0; n < program.calls.size(); ++n)
                std::fprintf(stderr, "call %zu: request %d%s, event %d, after: %s\n", n + 1, program.calls[n].request,
                             program.calls[n].close_first ? " (Close first)" : "", program.calls[n].event,
                             program.calls[n].why.c_str());
            std::fprintf(stderr, "script:\n%s\n", program.script.c_str());
        }
        ActCase c;
        const std::string name = "generated program " + std::to_string(seed);
        c.name = name.c_str();
        c.panel = [&program] { return Panel{build(program)}; };
        // A Base panel is shown in the main window's base window: a main
        // window smaller than the panel hides the controls at its bottom from
        // the person's clicks (their points lie outside every window), so the
        // main window is made as large as the screen allows, which holds the
        // layouts drawn (a column of four list views would still reach past it).
        if (program.shape == Shape::main)
            c.main = [] {
                const int32_t width = std::min(1000, win::GetSystemMetrics(win::SM_CXSCREEN));
                const int32_t height = std::min(1000, win::GetSystemMetrics(win::SM_CYSCREEN));
                PanelBuilder b("MAIN", qv::panel::kPanelMain);
                b.title({"Main"}).window(0, 0, width, height).max_size(width, height);
                return Panel{b.build()};
            };
        // A program without help: its MAIN panel's help type is three zero bytes.
        if (program.keys.f1 == 1) {
            std::function<Panel()> made = c.main ? c.main : [] {
                PanelBuilder b("MAIN", qv::panel::kPanelMain);
                b.title({"Main"});
                return Panel{b.build()};
            };
            c.main = [made] {
                Panel main = made();
                qv::record_at<qv::panel::Panel4>(main.items.panel4.data()).help_type.fill('\0');
                return main;
            };
        }
        // A single-copy program: its MAIN panel asks for one running copy.
        if (program.single_copy) {
            std::function<Panel()> made = c.main ? c.main : [] { return main_panel(); };
            c.main = [made, seed] {
                Panel main = made();
                main.control().panel_name.set(single_copy_main(seed));
                qv::record_at<qv::panel::Panel4>(main.items.panel4.data()).single_copy.set("N");
                return main;
            };
        }
        const HelpDesk help_desk(program.help, c, home_ / "helpdesk", main_panel);
        // PANEL_GEN_SCRIPT: another script for the same panel (reducing a failure by hand).
        const std::string other_script = std::getenv("PANEL_GEN_SCRIPT") ? read_file(std::getenv("PANEL_GEN_SCRIPT")) : "";
        c.script = other_script.empty() ? program.script.c_str() : other_script.c_str();
        for (const Call& call : program.calls)
            c.steps.push_back(Step{call.event, std::nullopt, call.request, call.close_first, call.on_other});
        if (program.over) {
            c.other = [] { return Panel{build_over()}; };
            c.other_later = true;
        }
        // Each context menu the person opens is answered as the model drew it.
        c.popup_answer = program.popup_answers.empty() ? nullptr : program.popup_answers.c_str();
        // The program answers its list views' record requests, each once
        // for what one action of the person needs: the same request twice
        // in a row is asked again. One call may span several actions (End,
        // Home, End again asks for the last batch twice, rightly).
        std::string asked_before;
        c.records = [&program, &asked_before](Panel& p, int answered) {
            if (answered == 0) asked_before.clear();
            std::string asked;
            if (!answer_records(program, p.items, p.event(), asked)) return false;
            EXPECT_NE(asked, asked_before) << "asked again: " << asked;
            asked_before = asked;
            // As at every call of a sheet's program: no field to activate,
            // the sheet stays at the page shown (a page's list view asks for
            // records when its page is first shown).
            if (program.pages > 1) p.control().field.set(0);
            return true;
        };
        // The warning boxes are counted from the program's start (the run's
        // start of the program clears the journal too).
        qvplat::clear_message_box_journal();
        c.after_call = [&program, &help_desk](Panel& p, size_t n) {
            const Call& want = program.calls[n];
            SCOPED_TRACE(testing::Message() << "after the call for: " << (want.why.empty() ? "(request)" : want.why));
            for (size_t i = 0; i < program.controls.size(); ++i) {
                const Control& ctl = program.controls[i];
                if (ctl.length) {
                    const std::string got(reinterpret_cast<const char*>(p.items.panel4.data() + p.items.values[i]),
                                          static_cast<size_t>(ctl.length));
                    EXPECT_EQ(shown(got), shown(want.values[i]))
                        << ctl.name << " (" << ctl.style << "), control " << ctl.entry << ": its field's value";
                }
                if (!want.marks[i].empty()) {
                    const size_t at = static_cast<size_t>(p.items.data_areas[i]) + 2;
                    std::string got;
                    for (size_t k = 0; k < want.marks[i].size(); ++k) got += p.items.panel3[at + k] == 'S' ? 'S' : '.';
                    EXPECT_EQ(got, want.marks[i])
                        << ctl.name << " (" << ctl.style << "), control " << ctl.entry << ": the selection marks";
                }
            }
            for (size_t i = 0; i < want.exchange.size(); ++i) {
                if (want.exchange[i].empty()) continue;
                const Control& ctl = program.controls[i];
                const size_t at = static_cast<size_t>(p.items.data_areas[i]) + listview_selection_offset();
                const std::string got(reinterpret_cast<const char*>(p.items.panel3.data() + at), want.exchange[i].size());
                EXPECT_EQ(shown(got), shown(want.exchange[i]))
                    << ctl.name << " (" << ctl.style << "), control " << ctl.entry << ": the selection's keys and value";
            }
            for (size_t i = 0; i < want.texts.size(); ++i) {
                if (want.texts[i] == kTextUnchecked) continue;
                const Control& ctl = program.controls[i];
                char text[512] = {};
                win::GetWindowTextA(control_window(p.window(), ctl.entry + 100), text, sizeof text);
                EXPECT_EQ(shown(text), shown(want.texts[i]))
                    << ctl.name << " (" << ctl.style << "), control " << ctl.entry << ": what its edit shows";
            }
            std::vector<std::string> boxes;
            const std::vector<qvplat::MessageBoxEntry> journal = qvplat::message_box_journal();
            // The warnings of a field's checks (the run time's notices of its
            // event log at the start are none of them).
            for (size_t k = 0; k < journal.size(); ++k)
                if (journal[k].caption.rfind("Error!", 0) == 0) boxes.push_back(journal[k].text);
            EXPECT_EQ(testing::PrintToString(boxes), testing::PrintToString(want.boxes)) << "the warning boxes so far";
            for (size_t i = 0; i < want.labels.size(); ++i) {
                if (want.labels[i].empty()) continue;
                const Control& ctl = program.controls[i];
                EXPECT_EQ(shown(tree_labels(p.items, ctl)), shown(want.labels[i]))
                    << ctl.name << " (" << ctl.style << "), control " << ctl.entry << ": its item texts";
                // What the tree shows is what the program has.
                const std::string has = tree_labels(p.items, ctl);
                std::string lines;
                for (size_t at = 0; at < has.size(); at += 8) {
                    std::string label = has.substr(at, 8);
                    label.erase(label.find_last_not_of(std::string(" \0", 2)) + 1);
                    lines += label + "\n";
                }
                const std::string tree = tree_shown_labels(p.window(), ctl.entry + 100);
                // A tree of amounts keeps showing a label as the person typed
                // it until it is filled again: what it shows is checked where
                // it shows the stored text.
                if (tree != "?" && ctl.format == 'A') {
                    EXPECT_EQ(tree, lines) << ctl.name << " (" << ctl.style << "), control " << ctl.entry
                                           << ": the labels it shows";
                }
            }
            EXPECT_EQ(beeps() - g_beeps_before, want.beeps) << "refusals (beeps) so far";
            help_desk.check(want.help);
            if (want.status != "\x01") {
                // A popup's own bar, or the main window's for a Base panel.
                win::HWND bar = win::GetDlgItem(p.window(), 1);
                if (program.shape == Shape::main) {
                    win::HWND top = p.window();
                    while (win::GetParent(top)) top = win::GetParent(top);
                    bar = 0;
                    for (win::HWND w = win::GetWindow(top, win::GW_CHILD); w && !bar; w = win::GetWindow(w, win::GW_HWNDNEXT)) {
                        char klass[32] = {};
                        win::GetClassNameA(w, klass, sizeof klass);
                        if (std::string(klass) == "msctls_statusbar32") bar = w;
                    }
                }
                char text[256] = {};
                win::SendMessageA(bar, win::SB_GETTEXT, 0, reinterpret_cast<win::LPARAM>(text));
                EXPECT_EQ(shown(text), shown(want.status)) << "the status bar's message part";
            }
            // The program of a sheet names no field to activate: the sheet
            // made again starts at page 1, and shown again stays at its page.
            if (program.pages > 1) p.control().field.set(0);
            if (!want.page_states.empty()) {
                EXPECT_EQ(value(p, one_action::Value{0, want.page_states.c_str(), one_action::Source::pages}),
                          want.page_states)
                    << "the sheet's page states";
            }
            if (g_invariants) g_invariants(program, p, n);
            before_call(program, p.items, n + 1);
        };
        run_case(c, person);
        if (!g_keep.empty()) {
            const std::filesystem::path kept = std::filesystem::path(g_keep) / std::to_string(seed);
            std::filesystem::create_directories(kept);
            std::error_code ignored;
            for (const char* folder : {"Windows", "script"})
                std::filesystem::copy(home_ / folder, kept / folder,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing,
                                      ignored);
            write_file(kept / "actions.txt", program.log + "\n" + program.script);
        }
    }
};

}  // namespace qvtest::panel_gen
