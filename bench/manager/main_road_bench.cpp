// The main road of a panel program, timed from outside as a whole process:
// a popup of one edit field and a push button, and 2,000 Display calls, each
// taking a person's click into the field, the text typed there and a click on
// the button, and returning the button's event with the typed field.
//
//   build/bin/main_road_bench [calls]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/headless_home.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"

namespace {
constexpr int32_t kTabStop = 0x00010000, kBorder = 0x00800000;
}  // namespace

int main(int argc, char** argv) {
    const int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
    namespace fs = std::filesystem;
    const fs::path home = qvbench::headless_home("qvmainroad");
    {
        std::ofstream script(home / "script" / "input");
        for (int i = 0; i < calls; ++i) script << "click 101\ntext \"abc\"\nclick 102\n";
    }

    qvtest::PanelBuilder m("MAIN", qv::panel::kPanelMain);
    m.title({"Main"});
    qvtest::BuiltPanel main = m.build();
    qvtest::PanelBuilder p("ROAD", qv::panel::kPanelPopup);
    p.title({"Road"}).working_set(1).window(10, 10, 200, 80).fields(1);
    int ok = p.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    p.add_control({.type = qv::panel::kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 80, .height = 12,
                   .style = kTabStop | kBorder, .value_length = 6, .format_kind = 'A'});
    p.add_control({.type = qv::panel::kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 100,
                   .y = 40, .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    qvtest::BuiltPanel popup = p.build();
    qvtest::call_panel(main, qv::panel::kActionDisplayReturn);
    qvtest::call_panel(popup, qv::panel::kActionDisplayReturn);

    int wrong = 0;
    for (int i = 0; i < calls; ++i) {
        std::memset(popup.panel4.data() + popup.values[0], ' ', 6);
        qvtest::call_panel(popup, qv::panel::kActionDisplay);
        const char* typed = reinterpret_cast<const char*>(popup.panel4.data() + popup.values[0]);
        if (popup.control_record().event.get() != 77 || std::memcmp(typed, "abc", 3) != 0) ++wrong;
    }
    qvtest::call_panel(popup, qv::panel::kActionClose);
    qvtest::call_panel(main, qv::panel::kActionClose);
    fs::remove_all(home);
    if (wrong) std::fprintf(stderr, "%d of %d calls without the button's event and the typed field\n", wrong, calls);
    return wrong ? 1 : 0;
}
