// The panel generator's help desk for a program that names help
// (gen_help.h): its MAIN panel's help type, help location and name, the help
// folder with its file or without, and the stand-in application registered
// with the desktop through the XDG variables; after each call, the help shown
// so far: the help calls of the UI journal, the help error boxes and the
// arguments the stand-in got, against what the model says.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qvplat/desktop_apps.h"
#include "qvplat/message_box.h"
#include "qvplat/ui_journal.h"
#include "tests/panel_gen/gen_model.h"
#include "tests/panelwnd/one_action_table.h"
#include "tests/support/desktop_handler.h"

namespace qvtest::panel_gen {

class HelpDesk {
public:
    // `root`: a folder of the desk's own, made afresh; `main_panel` the
    // MAIN panel a program has when its case names none.
    HelpDesk(const Help& help, one_action::ActCase& c, const std::filesystem::path& root, Panel (*main_panel)())
        : help_(help), root_(root) {
        if (!help_.drawn) return;
        std::filesystem::remove_all(root_);
        // The help location: the folder made for the program, or the address.
        const bool address = help_.folder.rfind("http:", 0) == 0;
        const std::filesystem::path folder = root / help_.folder;
        if (!address) std::filesystem::create_directories(folder);
        folder_ = folder.string() + "/";
        for (const std::string& file : help_.files) write_file(folder / file, "<html></html>");
        // Every program that names help has the stand-in's desktop, so that
        // no application of the machine's opens a page.
        handler_ = std::make_unique<DesktopHandler>(root / "desktop");
        static const char* const kCodes[] = {"", "%u", "%f", ""};
        if (help_.handler) handler_->handle({"text/html", "x-scheme-handler/http"}, kCodes[help_.handler]);
        const std::string location = address ? help_.folder : folder.string();
        std::function<Panel()> made = c.main ? c.main : main_panel;
        const Help h = help_;
        c.main = [made, h, location] {
            Panel main = made();
            main.control().panel_name.set(h.main_name);
            auto& p4 = qv::record_at<qv::panel::Panel4>(main.items.panel4.data());
            std::memcpy(p4.help_type.bytes, h.type.data(), 3);
            p4.help_location.set(location, ' ');
            return main;
        };
        journal_from_ = qvplat::read_ui_journal().size();
    }

    ~HelpDesk() {
        handler_.reset();
        std::error_code ignored;
        if (help_.drawn) std::filesystem::remove_all(root_, ignored);
    }
    HelpDesk(const HelpDesk&) = delete;
    HelpDesk& operator=(const HelpDesk&) = delete;

    // The help shown so far against `want` (Call::help).
    void check(const std::vector<std::string>& want) const {
        if (!help_.drawn) return;
        std::vector<std::string> calls, boxes, opened;
        for (const std::string& line : want) {
            const std::string text = filled(line.substr(1));
            (line[0] == 'J' ? calls : line[0] == 'B' ? boxes : opened).push_back(text);
        }
        EXPECT_EQ(testing::PrintToString(help_calls()), testing::PrintToString(calls)) << "the help calls";
        std::vector<std::string> shown;
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
            if (box.caption == "Tavolin Help Subsystem Error") shown.push_back(box.text);
        EXPECT_EQ(shown.size(), boxes.size()) << "the help error boxes: " << testing::PrintToString(shown);
        for (size_t k = 0; k < std::min(shown.size(), boxes.size()); ++k)
            EXPECT_NE(shown[k].find(boxes[k]), std::string::npos) << "help error box " << k + 1 << ": " << shown[k];
        // The application runs beside the program: the pages it opened in any order.
        std::vector<std::string> runs = handler_->runs(opened.size());
        std::sort(runs.begin(), runs.end());
        std::sort(opened.begin(), opened.end());
        EXPECT_EQ(testing::PrintToString(runs), testing::PrintToString(opened)) << "the pages the desktop's application opened";
    }

private:
    // The model's text with the folder's path and file URLs filled in.
    std::string filled(std::string text) const {
        for (size_t at; (at = text.find("<folder>")) != std::string::npos;) text.replace(at, 8, folder_);
        for (size_t at; (at = text.find("<url>")) != std::string::npos;) {
            const size_t end = std::min(text.find_first_of("#]", at), text.size());
            text.replace(at, end - at, qvplat::file_url(folder_ + text.substr(at + 5, end - at - 5)));
        }
        return text;
    }

    // The help calls of the journal since the program started: WinHelp
    // (its window left out), HTML Help's display commands, the documents
    // opened.
    std::vector<std::string> help_calls() const {
        std::vector<std::string> calls;
        const std::vector<std::string> journal = qvplat::read_ui_journal();
        for (size_t k = std::min(journal_from_, journal.size()); k < journal.size(); ++k) {
            std::vector<std::string> f;
            for (size_t at = 0, tab; at <= journal[k].size(); at = tab + 1) {
                tab = journal[k].find('\t', at);
                if (tab == std::string::npos) tab = journal[k].size();
                f.push_back(journal[k].substr(at, tab - at));
            }
            if (f.size() == 5 && f[1] == "help" && f[2] == "HtmlHelp" && f[3] != "HH_INITIALIZE")
                calls.push_back("HtmlHelp\t" + f[3] + "\t" + f[4]);
            else if (f.size() == 5 && f[1] == "help" && f[2].rfind("0x", 0) == 0 && f[4] != "0x2")
                calls.push_back("WinHelp\t" + f[3] + "\t" + f[4]);
            else if (f.size() == 5 && f[1] == "document")
                calls.push_back("document\t" + f[2] + "\t" + f[3] + "\t" + f[4]);
        }
        return calls;
    }

    const Help& help_;
    std::filesystem::path root_;
    std::string folder_;
    std::unique_ptr<DesktopHandler> handler_;
    size_t journal_from_ = 0;
};

}  // namespace qvtest::panel_gen
