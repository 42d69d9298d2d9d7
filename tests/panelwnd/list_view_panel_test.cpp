// List views on a panel shown through the panel call: a program that answers
// GET-NEXT, GET-PRIOR and START-AT from a table of a thousand records while
// the scripted user pages, clicks, double-clicks and edits a label; the
// texts formatted by the column masks, the selection returned, the widths
// saved in the registry and restored, the blocks counted back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/message_box.h"
#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/common/list_view_records.h"
#include "tests/manager/manager_fixture.h"

namespace qvtest {
namespace {

using namespace qv::panel;

constexpr int kKey = 6, kName = 10, kAmount = 9;
constexpr int32_t kLast = 100000000;

ListViewSpec orders_spec(char mode = 0) {
    ListViewSpec s;
    s.key_length = kKey;
    s.list_max = 10;
    s.default_mode = mode;
    s.columns = {{.text_length = kName, .format_kind = 'A', .heading = 1, .width = 60, .click_event = 601},
                 {.text_length = kAmount, .format_kind = 2, .heading = 2, .width = 50, .alignment = '2',
                  .click_event = 602}};
    return s;
}

// ORDERS: one list view (field 1, a 9-digit count) in report view with label
// editing, the panel's state saved (flag 0x0020), a colour table of three.
struct Orders {
    Panel panel;
    ListViewLayout layout;
    qv::listview::ExchangeLayout x;
    size_t area = 0;   // exchange area in Panel-3

    explicit Orders(char mode = 0, int16_t flags = 0x0020) {
        ListViewSpec spec = orders_spec(mode);
        layout = list_view_layout(spec);
        PanelBuilder b("ORDERS", kPanelPopup);
        b.title({"Orders"}).working_set(1).window(10, 10, 220, 160).fields(1).flags(static_cast<uint16_t>(flags));
        b.add_string(6, {"Name"});
        b.add_string(6, {"Amount"});
        b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 5, .width = 200, .height = 120,
                       .style = 0x00010000 | 0x00800000 | 0x0001 | 0x0008 | 0x0200, .value_length = 9,
                       .data_length = layout.data_length, .extension = layout.extension});
        panel.items = b.build();
        area = static_cast<size_t>(panel.items.data_areas[0]);
        x = {kKey, kName};
        std::memset(panel.items.panel3.data() + area, 0, static_cast<size_t>(layout.data_length));
        std::memset(panel.items.panel3.data() + area + x.scroll_key, 0xFF, kKey);
        put_at<int16_t>(panel.items.panel3, area + static_cast<size_t>(x.list_max()), 10);
        // The colour table: blue, yellow, red.
        std::vector<unsigned char>& p2 = panel.items.panel2;
        auto& h = *reinterpret_cast<Panel2Header*>(p2.data());
        h.colour_table.set(static_cast<int32_t>(p2.size()));
        h.colour_count.set(3);
        const unsigned char table[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0};
        p2.insert(p2.end(), table, table + sizeof table);
        h.total_length.set(static_cast<int32_t>(p2.size()));
    }
    unsigned char* at(int32_t offset) { return panel.items.panel3.data() + area + offset; }
    std::string text(int32_t offset, int length) { return std::string(reinterpret_cast<const char*>(at(offset)), length); }
    unsigned char* slot(int s) { return at(layout.buffer) + static_cast<size_t>(s) * layout.record_length; }
    std::string value() { return std::string(reinterpret_cast<const char*>(panel.items.panel4.data() + panel.items.values[0]), 9); }
};

std::string key_of(int n) {
    char key[16];
    std::snprintf(key, sizeof key, "%06d", n);
    return key;
}

// The program: a table of `count` records, answered a batch at a time.
struct Program {
    int count = 1000;
    std::vector<std::string> log;
    int32_t position(int i) const { return static_cast<int32_t>(int64_t{i} * kLast / (count - 1)); }
    int index_of(const std::string& key) const { return std::atoi(key.c_str()) - 1; }
    // Records from..to (0-based) into the buffer, in order.
    void fill(Orders& o, int from, int to) {
        std::memset(o.slot(0), 0, static_cast<size_t>(10 * o.layout.record_length));
        for (int i = std::max(from, 0), s = 0; i <= std::min(to, count - 1) && s < 10; ++i, ++s) {
            unsigned char* r = o.slot(s);
            r[0] = ' ';
            r[1] = i % 7 == 3 ? 1 : 0;   // background colour 1 + 0: blue
            r[2] = i % 7 == 3 ? 2 : 0;   // text colour 2: yellow
            int32_t p = position(i);
            std::memcpy(r + 6, &p, 4);
            std::memcpy(r + 10, key_of(i + 1).data(), kKey);
            char name[16], amount[16];
            std::snprintf(name, sizeof name, "Name %05d", i + 1);
            std::snprintf(amount, sizeof amount, "%09d", (i + 1) * 125);
            std::memcpy(r + o.layout.text_offsets[0], name, kName);
            std::memcpy(r + o.layout.text_offsets[1], amount, kAmount);
        }
    }
    // Answers the event the call returned; false for any other event.
    bool answer(Orders& o, int16_t event) {
        const qv::listview::ExchangeLayout& x = o.x;
        if (event == 500 || event == -500) {
            std::string key = o.text(x.request_key(), kKey);
            log.push_back((event == 500 ? "GET-NEXT " : "GET-PRIOR ") + key);
            int i = index_of(key);
            if (event == 500) fill(o, i, i + 9);
            else fill(o, i - 9, i);
            return true;
        }
        if (event == 501) {
            int32_t p;
            std::memcpy(&p, o.at(x.start_at()), 4);
            log.push_back("START-AT " + std::to_string(p));
            int i = static_cast<int>(int64_t{p} * (count - 1) / kLast);
            fill(o, std::min(i, count - 10), i + 9);
            return true;
        }
        log.push_back("EVENT " + std::to_string(event) + " " + o.text(x.from_key(), kKey) + " " +
                      o.text(x.to_key(), kKey));
        return false;
    }
};

class ListViewPanelTest : public ManagerTest {
protected:
    // Calls the panel and answers record requests until the call returns
    // another event or the script is done; the events in order.
    void run(Orders& o, Program& program, int calls = 60) {
        for (int i = 0; i < calls; ++i) {
            size_t before = exhausted_.size();
            call(o.panel, kActionDisplay);
            if (exhausted_.size() != before) return;
            program.answer(o, o.panel.event());
        }
    }
    static win::HWND control(Orders& o) {
        return win::GetDlgItem(static_cast<win::HWND>(o.panel.control().window.get()), 101);
    }
    // The text the control shows for a cell.
    static std::string cell_text(win::HWND list, int item, int column) {
        win::HANDLE block = win::GlobalAlloc(0, 64);
        uint32_t address = win::GlobalLock(block);
        win::LVITEMA i{};
        std::memset(&i, 0, sizeof i);
        i.mask.set(win::LVIF_TEXT);
        i.iItem.set(item);
        i.iSubItem.set(column);
        i.pszText.set(address);
        i.cchTextMax.set(64);
        win::SendMessageA(list, win::LVM_GETITEMA, 0, reinterpret_cast<win::LPARAM>(&i));
        std::string text(static_cast<const char*>(qvplat::address_pointer(address)));
        win::GlobalFree(block);
        return text;
    }
    void set_application_key(Panel& main) {
        auto& p4 = qv::record_at<Panel4>(main.items.panel4.data());
        p4.registry_name1.set("ACME");
        p4.registry_name2.set("LISTS");
    }
};

TEST_F(ListViewPanelTest, PagesThroughAThousandRecordsAskingFromTheCacheEnds) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    int16_t blocks = global().objects.memory_blocks.get();
    Orders o;
    Program program;
    program.fill(o, 0, 9);
    script("key PgDn\nkey PgDn\nkey End\nkey Home\n");
    run(o, program);
    ASSERT_GE(program.log.size(), 3u) << ::testing::PrintToString(program.log);
    EXPECT_EQ(program.log[0], "GET-NEXT 000010") << "the page asks on from the last cached key";
    bool end_seen = false, home_seen = false;
    for (const std::string& line : program.log) {
        if (line == "START-AT 100000000") end_seen = true;
        if (end_seen && line == "START-AT 0") home_seen = true;
    }
    EXPECT_TRUE(end_seen) << ::testing::PrintToString(program.log);
    EXPECT_TRUE(home_seen) << ::testing::PrintToString(program.log);
    win::HWND list = control(o);
    EXPECT_EQ(cell_text(list, 0, 0), "Name 00001");
    EXPECT_EQ(cell_text(list, 1, 1), "2.50") << "the amount through the column's mask";
    EXPECT_EQ(o.text(o.x.top_key(), kKey), "000001") << "the top-of-list key";
    call(o.panel, kActionClose);
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks) << "cache and selection store freed";
}

}  // namespace
}  // namespace qvtest
