// The panel call QV32 on items of any length: the input gives the lengths
// that the definition declares for Panel-1, Panel-3 and Panel-4, and which
// of a MAIN and a popup (with a field, a list box, a menu, a status bar and a
// timer) gets them. Either the call passes the items' sizes, each item a heap
// block of exactly its declared length, or it passes none, as from a caller
// whose frame gives none: then Panel-1 and Panel-4 hold at least their fixed
// parts, which such a caller must give. Items the item check refuses would
// end the run with the invalid-data box and are not called; every other
// call, its update and its close must stay inside the items: any read or
// write past one is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "qvplat/message_box.h"
#include "qvplat/scripted_user.h"
#include "qvplat/window.h"
#include "runtime/manager/front_door.h"
#include "runtime/manager/manager.h"
#include "runtime/trace/trace.h"
#include "tests/support/panel_builder.h"

namespace {

using namespace qv::panel;

qvtest::BuiltPanel build_main() {
    qvtest::PanelBuilder b("MAIN", kPanelMain);
    b.title({"Main"});
    return b.build();
}

qvtest::BuiltPanel build_popup() {
    qvtest::PanelBuilder b("POP", kPanelPopup);
    b.title({"Popup"}).working_set(1).window(10, 10, 160, 90).timer('3', 60);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 10, .y = 10, .width = 60, .height = 12,
                   .value_length = 12},
                  {"Name:"});
    b.add_control({.type = kControlListBox, .field_number = 2, .x = 10, .y = 30, .width = 60, .height = 40,
                   .value_length = 4},
                  {"List"});
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 7}, {"E&xit"});
    b.add_status_cell(10, kStatusMessages);
    return b.build();
}

// One item as a block of exactly `length` bytes: the built bytes, cut or
// zero-filled.
std::vector<unsigned char> exactly(const std::vector<unsigned char>& built, size_t length) {
    std::vector<unsigned char> item(length, 0);
    std::memcpy(item.data(), built.data(), std::min(length, built.size()));
    return item;
}

// One panel's items and the sizes its calls pass (none for the fuzzed ones).
struct Call {
    std::vector<unsigned char> p1, p2, p3, p4;
    bool sized = false;
    qv::wm::Items sizes() const {
        qv::wm::Items items;
        if (sized) items.size1 = p1.size(), items.size2 = p2.size(), items.size3 = p3.size(), items.size4 = p4.size();
        return items;
    }
    bool fits() {
        qv::wm::Items items = sizes();
        items.p1 = reinterpret_cast<Panel1*>(p1.data());
        items.p2 = p2.data();
        items.p3 = p3.data();
        items.p4 = p4.data();
        return qv::wm::items_fit(items);
    }
    void run(int16_t action) {
        qv::record_at<Panel1>(p1.data()).action.set(action);
        qv::wm::panel_call(p1.data(), p2.data(), p3.data(), p4.data(), sizes());
    }
};

uint16_t word(const uint8_t*& data, size_t& size) {
    uint16_t v = 0;
    for (int i = 0; i < 2 && size > 0; ++i, ++data, --size) v = static_cast<uint16_t>(v | (*data << (8 * i)));
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto home = std::filesystem::temp_directory_path() / "qv-fuzz-panel-items";
    std::filesystem::create_directories(home);
    setenv("QV_HOME", home.c_str(), 1);
    setenv("QV_HEADLESS", "1", 1);
    unsetenv("QV");
    unsetenv("QV_32L");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const qvtest::BuiltPanel main_items = build_main();
    static const qvtest::BuiltPanel popup_items = build_popup();
    const bool fuzz_main = size > 0 && (*data & 1) != 0;
    const bool sized = size > 0 && (*data & 2) != 0;
    if (size > 0) ++data, --size;
    const qvtest::BuiltPanel& built = fuzz_main ? main_items : popup_items;
    // Lengths up to a little past what the builder placed.
    const int32_t length1 = word(data, size) % static_cast<int32_t>(built.panel1.size() + 64);
    const int32_t length3 = word(data, size) % static_cast<int32_t>(built.panel3.size() + 64);
    const int32_t length4 = word(data, size) % static_cast<int32_t>(built.panel4.size() + 64);

    const size_t block1 = sized ? static_cast<size_t>(length1) : std::max(sizeof(Panel1), static_cast<size_t>(length1));
    const size_t block4 = sized ? static_cast<size_t>(length4) : std::max(sizeof(Panel4), static_cast<size_t>(length4));
    Call fuzzed{exactly(built.panel1, block1), built.panel2, exactly(built.panel3, static_cast<size_t>(length3)),
                exactly(built.panel4, block4), sized};
    qvtest::put_at<int32_t>(fuzzed.p2, offsetof(Panel2Header, panel1_length), length1);
    qvtest::put_at<int32_t>(fuzzed.p2, offsetof(Panel2Header, panel3_length), length3);
    qvtest::put_at<int32_t>(fuzzed.p2, offsetof(Panel2Header, panel4_length), length4);
    if (!fuzzed.fits()) return 0;

    qvplat::reset_window_system_for_testing();
    qvplat::reset_scripted_user();
    qvplat::clear_message_box_journal();
    qv::trace::reset_for_testing();
    qv::wm::reset_for_testing();
    qvplat::set_input_exhausted_handler([](const std::string&) {});

    Call main{main_items.panel1, main_items.panel2, main_items.panel3, main_items.panel4, true};
    Call& first = fuzz_main ? fuzzed : main;
    first.run(kActionDisplayReturn);
    if (!fuzz_main) {
        fuzzed.run(kActionDisplayReturn);
        fuzzed.run(kActionDisplayReturn);
        fuzzed.run(kActionMenuUpdate);
        fuzzed.run(kActionClose);
    }
    first.run(kActionClose);
    qv::wm::reset_for_testing();
    qvplat::reset_window_system_for_testing();
    return 0;
}
