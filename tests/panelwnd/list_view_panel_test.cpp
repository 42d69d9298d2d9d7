// List views on a panel shown through the panel call: a program that answers
// GET-NEXT, GET-PRIOR and START-AT from a table of a thousand records while
// the scripted user pages, clicks, double-clicks and edits a label; the
// texts formatted by the column masks, the selection returned, the widths
// saved in the registry and restored, the blocks counted back.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "qvplat/locale.h"
#include "runtime/panelwnd/list_view.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/list_view_panels.h"

namespace qvtest {
namespace {

using namespace qv::panel;

constexpr int kKey = 6, kName = 10, kAmount = 9;
constexpr int32_t kLast = 100000000;

ListViewSpec orders_spec(char mode, int16_t list_max) {
    ListViewSpec s;
    s.key_length = kKey;
    s.list_max = list_max;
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
    int16_t list_max = 10;

    int16_t count_length = 9;   // the list view's field in Panel-4

    // `note`: a second field, an edit of 8 characters below the list (entry 2);
    // `money`: the note is a numeric field of 7 digits, 2 of them decimals,
    // shown through a signed numeric mask; `note_options`: the note's option bits.
    // `timer`: the panel timer's mode (one second), 0 for none.
    explicit Orders(char mode = 0, int16_t max = 10, int16_t set = 1, int16_t count = 9, bool note = false,
                    bool money = false, uint16_t note_options = 0, char timer = 0)
        : list_max(max), count_length(count) {
        ListViewSpec spec = orders_spec(mode, max);
        layout = list_view_layout(spec);
        PanelBuilder b("ORDERS", kPanelPopup);
        b.title({"Orders"}).working_set(set).window(10, 10, 220, 160).fields(note ? 2 : 1).flags(kFlagSavePlacement);
        if (timer != 0) b.timer(timer, 1);
        b.add_string(6, {"Name"});
        b.add_string(6, {"Amount"});
        b.add_control({.type = kControlListView, .field_number = 1, .x = 5, .y = 5, .width = 200, .height = 120,
                       .style = 0x00010000 | 0x00800000 | 0x0001 | 0x0008 | 0x0200, .value_length = count_length,
                       .data_length = layout.data_length, .extension = layout.extension});
        const int mask = money ? b.add_mask(std::string(8, '\0')) : 0;
        if (note)
            b.add_control({.type = kControlEdit, .field_number = 2, .x = 5, .y = 130, .width = 80, .height = 12,
                           .style = 0x00010000, .value_length = static_cast<int16_t>(money ? 7 : 8),
                           .format_kind = static_cast<unsigned char>(money ? 2 : 'A'),
                           .mask_number = static_cast<unsigned char>(mask), .options = note_options});
        panel.items = b.build();
        area = static_cast<size_t>(panel.items.data_areas[0]);
        x = {kKey, kName};
        std::memset(panel.items.panel3.data() + area, 0, static_cast<size_t>(layout.data_length));
        std::memset(panel.items.panel3.data() + area + x.scroll_key, 0xFF, kKey);
        put_at<int16_t>(panel.items.panel3, area + static_cast<size_t>(x.list_max()), list_max);
        // The colour table: blue, yellow, red.
        std::vector<unsigned char>& p2 = panel.items.panel2;
        auto& h = *reinterpret_cast<Panel2Header*>(p2.data());
        h.colour_table.set(static_cast<int32_t>(p2.size()));
        h.colour_count.set(3);
        const unsigned char table[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0};
        p2.insert(p2.end(), table, table + sizeof table);
        reinterpret_cast<Panel2Header*>(p2.data())->total_length.set(static_cast<uint32_t>(p2.size()));
    }
    unsigned char* at(int32_t offset) { return panel.items.panel3.data() + area + offset; }
    std::string text(int32_t offset, int length) { return std::string(reinterpret_cast<const char*>(at(offset)), length); }
    unsigned char* slot(int s) { return at(layout.buffer) + static_cast<size_t>(s) * layout.record_length; }
    std::string value() {
        return std::string(reinterpret_cast<const char*>(panel.items.panel4.data() + panel.items.values[0]),
                           static_cast<size_t>(count_length));
    }
    win::HWND window() { return static_cast<win::HWND>(panel.control().window.get()); }
    // A notification of the list view (identifier 101) sent to the panel
    // window; the panel window's answer (DWL_MSGRESULT).
    template <typename Notice>
    win::LRESULT notify(Notice& n, uint32_t code, win::HWND list) {
        win::NMHDR& h = reinterpret_cast<win::NMHDR&>(n);
        h.hwndFrom.set(list);
        h.idFrom.set(101);
        h.code.set(code);
        win::SetWindowLongA(window(), win::DWL_MSGRESULT, -7);
        win::SendMessageA(window(), win::WM_NOTIFY, 101, reinterpret_cast<win::LPARAM>(&n));
        return win::GetWindowLongA(window(), win::DWL_MSGRESULT);
    }
};

win::NMLVCUSTOMDRAW item_draw(int row) {
    win::NMLVCUSTOMDRAW draw{};
    std::memset(&draw, 0, sizeof draw);
    draw.nmcd.dwDrawStage.set(win::CDDS_ITEMPREPAINT);
    draw.nmcd.dwItemSpec.set(static_cast<uint32_t>(row));
    return draw;
}

std::string key_of(int n) {
    char key[16];
    std::snprintf(key, sizeof key, "%06d", n);
    return key;
}

// The program: a table of `count` records, answered a batch at a time.
struct Program {
    int count = 1000;
    // START-AT answered from the record at the position on (at the end, the
    // last record alone), not backed up to a whole batch.
    bool from_position = false;
    std::vector<std::string> log;
    int32_t position(int i) const { return static_cast<int32_t>(int64_t{i} * kLast / (count - 1)); }
    int index_of(const std::string& key) const { return std::atoi(key.c_str()) - 1; }
    // Records from..to (0-based) into the buffer, in order.
    void fill(Orders& o, int from, int to) {
        std::memset(o.slot(0), 0, static_cast<size_t>(o.list_max) * o.layout.record_length);
        for (int i = std::max(from, 0), s = 0; i <= std::min(to, count - 1) && s < o.list_max; ++i, ++s) {
            unsigned char* r = o.slot(s);
            r[0] = ' ';
            r[1] = i % 7 == 3 ? 1 : 0;   // background colour 1 + 0: blue
            r[2] = i % 7 == 3 ? 2 : 0;   // text colour 2: yellow
            int32_t p = position(i);
            std::memcpy(r + 6, &p, 4);
            std::memcpy(r + 10, key_of(i + 1).data(), kKey);
            char name[24], amount[24];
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
            fill(o, from_position ? i : std::min(i, count - 10), i + 9);
            return true;
        }
        log.push_back("EVENT " + std::to_string(event) + " " + o.text(x.from_key(), kKey) + " " +
                      o.text(x.to_key(), kKey));
        return false;
    }
};

class ListViewPanelTest : public ManagerTest {
protected:
    // The panel window's trace registers once per process: with the level
    // the panel window tests that share this process expect.
    void SetUp() override {
        setenv("QV_20P00", "1F", 1);
        ManagerTest::SetUp();
    }
    void TearDown() override {
        ManagerTest::TearDown();
        unsetenv("QV_20P00");
    }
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
    // The first ten records shown, the requests of the first call answered.
    void show_first_batch(Orders& o, Program& program) {
        program.fill(o, 0, 9);
        script("");
        run(o, program);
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
    // The focus event 8901 pending as the window manager leaves it for `panel`'s window.
    void focus_event_from(Panel& panel) {
        qv::wm::PendingEvent& pending = global().pending;
        pending.window.set(panel.control().window.get());
        pending.message.set(qv::wm::WM_USER_RETURN_EVENT);
        pending.event.set(qv::panel::kEventFocus);
        pending.event_type.set(qv::wm::kTypeInternal);
        pending.cell.set(1);
        pending.working_set.set(0);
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
    // Item colours: row 3 in yellow on blue; row 2, given a background
    // number beyond the colour table, in the control's colours.
    qv::panelwnd::lv::ListView* view = qv::panelwnd::lv::find(list);
    ASSERT_NE(view, nullptr);
    view->entry_of_item(2)[1] = 9;
    for (int row : {2, 3}) {
        win::NMLVCUSTOMDRAW draw = item_draw(row);
        win::LRESULT result = o.notify(draw, win::NM_CUSTOMDRAW, list);
        if (row == 3) {
            EXPECT_EQ(result, win::CDRF_NEWFONT);
            EXPECT_EQ(draw.clrTextBk.get(), 0xFF0000u);
            EXPECT_EQ(draw.clrText.get(), 0x00FFFFu);
        } else {
            EXPECT_EQ(result, win::CDRF_DODEFAULT);
        }
    }
    // An overwritten LISTVIEW-MAX is put back at the next update.
    put_at<int16_t>(o.panel.items.panel3, o.area + static_cast<size_t>(o.x.list_max()), 999);
    script("");
    run(o, program);
    EXPECT_EQ(get_at<int16_t>(o.panel.items.panel3, o.area + static_cast<size_t>(o.x.list_max())), 10);
    call(o.panel, kActionClose);
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks) << "cache and selection store freed";
}

// A screen point inside the control's item (report view) at column `column`.
std::string item_point(win::HWND list, int item, int x_offset = 10) {
    win::RECT r{};
    r.left.set(win::LVIR_BOUNDS);
    win::SendMessageA(list, win::LVM_GETITEMRECT, static_cast<win::WPARAM>(item), reinterpret_cast<win::LPARAM>(&r));
    win::POINT p{};
    p.x.set(r.left.get() + x_offset);
    p.y.set((r.top.get() + r.bottom.get()) / 2);
    win::ClientToScreen(list, &p);
    return std::to_string(p.x.get()) + "," + std::to_string(p.y.get());
}

std::string header_point(win::HWND list, int x_offset) {
    auto header = static_cast<win::HWND>(win::SendMessageA(list, win::LVM_GETHEADER, 0, 0));
    win::RECT r{};
    win::GetWindowRect(header, &r);
    return std::to_string(r.left.get() + x_offset) + "," + std::to_string((r.top.get() + r.bottom.get()) / 2);
}

std::vector<unsigned char> saved_widths(const std::string& value) {
    uint32_t key = 0;
    std::vector<unsigned char> bytes(64, 0);
    if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\ACME\\LISTS\\Tavolin\\Saved State", 0, 0x0001, &key) != 0)
        return {};
    uint32_t type = 0, length = static_cast<uint32_t>(bytes.size());
    int32_t rc = win::RegQueryValueExA(key, value.c_str(), nullptr, &type, bytes.data(), &length);
    win::RegCloseKey(key);
    if (rc != 0 || type != 3) return {};
    bytes.resize(length);
    return bytes;
}

TEST_F(ListViewPanelTest, SelectionDoubleClickLabelEditColumnClickAndSavedWidths) {
    Panel main = main_panel();
    set_application_key(main);
    call(main, kActionDisplayReturn);
    int16_t blocks = global().objects.memory_blocks.get();
    Orders o;
    Program program;
    show_first_batch(o, program);
    win::HWND list = control(o);
    ASSERT_NE(list, 0u);
    const qv::listview::ExchangeLayout& x = o.x;

    // A click and a range by Shift+Down: the keys of the records shown.
    script("click " + item_point(list, 2) + "\nkey Shift+Down\nkey Shift+Down\nkey Shift+Down\n");
    run(o, program);
    EXPECT_EQ(o.text(x.from_key(), kKey), "000003");
    EXPECT_EQ(o.text(x.to_key(), kKey), "000006");
    EXPECT_EQ(o.value(), "000000001") << "the selection count in the list view's field";
    win::SendMessageA(list, win::WM_PAINT, 0, 0);
    EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMSTATE, 4, win::LVIS_SELECTED), win::LVIS_SELECTED)
        << "the range survives a repaint";
    EXPECT_EQ(o.text(x.from_key(), kKey), "000003");

    // The select command returns LISTVIEW-SELECT with the range.
    script("");
    win::SendMessageA(static_cast<win::HWND>(o.panel.control().window.get()), 0x0619, 1, 0);
    call(o.panel, kActionDisplay);
    EXPECT_EQ(o.panel.event(), 503);
    EXPECT_EQ(o.text(x.from_key(), kKey) + o.text(x.to_key(), kKey), "000003000006");

    // Deselecting an item inside the range empties the selection; selecting
    // every item (Ctrl+A) stores the range of every key.
    win::LVITEMA change{};
    std::memset(&change, 0, sizeof change);
    change.stateMask.set(win::LVIS_SELECTED);
    win::SendMessageA(list, win::LVM_SETITEMSTATE, 4, reinterpret_cast<win::LPARAM>(&change));
    EXPECT_EQ(o.value(), "000000000");
    EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMSTATE, 3, win::LVIS_SELECTED), 0) << "what the program would get";
    change.state.set(win::LVIS_SELECTED);
    win::SendMessageA(list, win::LVM_SETITEMSTATE, static_cast<win::WPARAM>(-1), reinterpret_cast<win::LPARAM>(&change));
    EXPECT_EQ(o.value(), "000000001");
    EXPECT_EQ(o.text(x.from_key(), kKey), std::string(kKey, '\0'));
    EXPECT_EQ(o.text(x.to_key(), kKey), std::string(kKey, '\xFF'));

    // A double click names its record and column-1 text.
    script("dblclick " + item_point(list, 4) + "\n");
    call(o.panel, kActionDisplay);
    EXPECT_EQ(o.panel.event(), -503);
    EXPECT_EQ(o.text(x.from_key(), kKey) + o.text(x.to_key(), kKey), "000005000005");
    EXPECT_EQ(o.text(x.selected_value(), kName), "Name 00005");

    // Label edit: a second click on the focused row, text, Enter; Escape cancels.
    script("click " + item_point(list, 4) + "\nwait 600\ntext \"Renamed\"\nkey Enter\n");
    call(o.panel, kActionDisplay);
    EXPECT_EQ(o.panel.event(), 502);
    EXPECT_EQ(o.text(x.selected_value(), kName), "Renamed   ");
    EXPECT_EQ(o.text(x.from_key(), kKey), "000005");
    EXPECT_EQ(cell_text(list, 4, 0), "Renamed") << "the cached record shows the new label";
    script("click " + item_point(list, 4) + "\nwait 600\ntext \"Dropped\"\nkey Esc\n");
    run(o, program);
    EXPECT_EQ(cell_text(list, 4, 0), "Renamed") << "Escape keeps the old label";
    // The label's edit takes no more than its column holds: what fits is
    // kept and given to the program, never the whole label thrown away.
    script("click " + item_point(list, 4) + "\nwait 600\ntext \"Far too long for it\"\nkey Enter\n");
    call(o.panel, kActionDisplay);
    EXPECT_EQ(o.panel.event(), 502);
    EXPECT_EQ(o.text(x.selected_value(), kName), "Far too lo");
    EXPECT_EQ(cell_text(list, 4, 0), "Far too lo");
    for (int n = 1; n <= 2; ++n) EXPECT_EQ(cell(n).validation_error.get(), 0u) << "no validation error left behind";

    // A header click gives the column's event.
    script("click " + header_point(list, 130) + "\n");
    call(o.panel, kActionDisplay);
    EXPECT_EQ(o.panel.event(), 602);

    call(o.panel, kActionClose);
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks);
    std::vector<unsigned char> saved = saved_widths("ORDERS0503");
    ASSERT_EQ(saved.size(), 53u);
    std::vector<unsigned char> expected(53, 0);
    expected[0] = 2;
    expected[23] = 60;
    expected[25] = 50;
    EXPECT_EQ(saved, expected) << "the defined widths come back unchanged in dialog units";

    // A seeded value is restored and stays over the cycle; a value of another
    // size is none: the defined widths.
    expected[23] = 80;
    expected[25] = 40;
    const std::vector<unsigned char> shorter(expected.begin(), expected.begin() + 20);
    struct Seed {
        const std::vector<unsigned char>& value;
        int16_t units;   // of column 1, shown and saved again
    };
    for (const Seed& seed : {Seed{expected, 80}, Seed{shorter, 60}}) {
        uint32_t key = 0, disposition = 0;
        ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CURRENT_USER, "Software\\ACME\\LISTS\\Tavolin\\Saved State", 0,
                                       nullptr, 0, 0x3F, nullptr, &key, &disposition),
                  0);
        win::RegSetValueExA(key, "ORDERS0503", 0, 3, seed.value.data(), static_cast<uint32_t>(seed.value.size()));
        win::RegCloseKey(key);
        Orders again;
        Program second;
        second.fill(again, 0, 9);
        script("");
        run(again, second);
        win::RECT r{};
        r.right.set(seed.units);
        win::MapDialogRect(static_cast<win::HWND>(again.panel.control().window.get()), &r);
        EXPECT_EQ(win::SendMessageA(control(again), win::LVM_GETCOLUMNWIDTH, 0, 0), r.right.get()) << seed.value.size();
        call(again.panel, kActionClose);
        EXPECT_EQ(saved_widths("ORDERS0503")[23], seed.units) << "stable over cycles";
    }
}

// The line of the saved widths names the list view's entry, as the lines
// that free its cache do, not its select event.
// The panel timer fires while the person types a label and the program
// answers it with a Display: the edit stays open, and Enter gives the whole
// label typed before and after the timer's second.
TEST_F(ListViewPanelTest, ALabelTypedWhileTheTimerFiresIsKeptWhole) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o(0, 10, 1, 9, false, false, 0, '2');
    Program program;
    program.fill(o, 0, 9);
    script("");
    call(o.panel, kActionDisplayReturn);
    win::HWND list = control(o);
    const std::string row = item_point(list, 4);
    script("click " + row + "\nwait 600\nclick " + row + "\nwait 600\ntext \"Ren\"\nwait 1000\ntext \"amed\"\nkey Enter\n");
    std::vector<int16_t> events;
    for (int i = 0; i < 8 && events.size() < 2; ++i) {
        call(o.panel, kActionDisplay);
        if (o.panel.event() != kEventTimer && !program.answer(o, o.panel.event())) events.push_back(o.panel.event());
        if (o.panel.event() == kEventTimer && events.empty()) events.push_back(kEventTimer);
    }
    EXPECT_EQ(events, (std::vector<int16_t>{kEventTimer, 502}));
    EXPECT_EQ(o.text(o.x.selected_value(), kName), "Renamed   ");
    EXPECT_EQ(cell_text(list, 4, 0), "Renamed");
}

TEST_F(ListViewPanelTest, TheSavedWidthsLineNamesTheEntry) {
    setenv("QV_20S", "1F", 1);
    qv::trace::reset_for_testing();
    Panel main = main_panel();
    set_application_key(main);
    call(main, kActionDisplayReturn);
    Orders o;
    Program program;
    show_first_batch(o, program);
    call(o.panel, kActionClose);
    unsetenv("QV_20S");
    std::vector<std::string> values;
    for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG"))
        if (line.find("Save listview column widths  (COT)") != std::string::npos && line.size() >= 24 + 35 + 11)
            values.push_back(line.substr(24 + 35, 11));
    EXPECT_EQ(values, std::vector<std::string>{"+0000000001"});
}

// The date column of the list view example: kind "N" without a mask keeps
// its dates as month, day, year and shows them in the system's short form;
// digits in another order make no date, and show nothing. The cell texts are
// the same whether QV_20P traces (each notification written) or not.
TEST_F(ListViewPanelTest, ADateColumnWithoutAMaskShowsTheSystemsShortDateTracedOrNot) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    auto short_date = [](int year, int month, int day) {
        win::SYSTEMTIME t{};
        t.year.set(static_cast<uint16_t>(year));
        t.month.set(static_cast<uint16_t>(month));
        t.day.set(static_cast<uint16_t>(day));
        char text[64] = {};
        win::GetDateFormatA(win::LOCALE_USER_DEFAULT, win::LOCALE_NOUSEROVERRIDE | win::DATE_SHORTDATE, &t, nullptr,
                            text, sizeof text);
        return std::string(text);
    };
    auto notify_lines = [&] {
        size_t n = 0;
        for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG"))
            n += line.find("WM_NOTIFY  Control") != std::string::npos;
        return n;
    };
    for (const char* level : {"1F", ""}) {
        SCOPED_TRACE(level);
        const size_t lines_before = notify_lines();
        // The trace levels are taken when a procedure registers again (a new window).
        qv::trace::reset_for_testing();
        if (*level != 0) setenv("QV_20P00", level, 1);
        else unsetenv("QV_20P00");
        Panel lists{lists_panel()};
        ListViewLayout layout = list_view_layout(lists_spec());
        unsigned char* buffer = lists.items.panel3.data() + lists.items.data_areas[0] + layout.buffer;
        const char* dates[] = {"12312005", "01012026", "20260101"};
        for (int s = 0; s < 3; ++s) {
            unsigned char* r = buffer + static_cast<size_t>(s) * layout.record_length;
            r[0] = ' ';
            int32_t position = s * 1000;
            std::memcpy(r + 6, &position, 4);
            std::memcpy(r + 10, key_of(s + 1).data(), kKey);
            std::memcpy(r + layout.text_offsets[0], "Name      ", 10);
            std::memcpy(r + layout.text_offsets[1], "000000125", 9);
            std::memcpy(r + layout.text_offsets[2], dates[s], 8);
        }
        script("");
        call(lists, kActionDisplay);
        win::HWND list = win::GetDlgItem(static_cast<win::HWND>(lists.control().window.get()), 101);
        ASSERT_NE(list, 0u);
        EXPECT_EQ(cell_text(list, 0, 2), short_date(2005, 12, 31));
        EXPECT_EQ(cell_text(list, 1, 2), short_date(2026, 1, 1));
        EXPECT_EQ(cell_text(list, 2, 2), "") << "month 20 is no date";
        EXPECT_EQ(cell_text(list, 0, 1), "1.25");
        EXPECT_EQ(cell_text(list, 0, 0), "Name");
        EXPECT_EQ(notify_lines() > lines_before, *level != 0);
        call(lists, kActionClose);
    }
    setenv("QV_20P00", "1F", 1);
}

TEST_F(ListViewPanelTest, ARefusedDefinitionMakesNoListAndThePanelWorksOn) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o;
    // Key length 0.
    auto& d = *reinterpret_cast<qv::listview::Descriptor*>(o.panel.items.panel2.data() +
                                                          o.panel.items.header.extension_table.get());
    d.key_length.set(0);
    script("");
    call(o.panel, kActionDisplayReturn);
    EXPECT_EQ(control(o), 0u) << "no list view";
    std::vector<qvplat::MessageBoxEntry> boxes;
    for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
        if (box.caption == "Tavolin:  QV_20P (Internal error)") boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("cannot be shown (key length not 1 to 255)"), std::string::npos) << boxes[0].text;
    EXPECT_NE(o.panel.control().window.get(), 0u) << "the panel is shown";
    call(o.panel, kActionClose);
}

TEST_F(ListViewPanelTest, AProgramAnsweringAlikeGetsTheBoxAtTheSeventhGetNext) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o(0, 3);
    Program program;
    program.fill(o, 0, 2);
    std::vector<int16_t> events;
    for (int i = 0; i < 12 && (events.empty() || events.back() == 500); ++i) {
        script("");
        call(o.panel, kActionDisplay);
        events.push_back(o.panel.event());
        if (o.panel.event() == 500) program.fill(o, 2, 2);   // the same record again: no progress
    }
    ASSERT_EQ(events.size(), 7u) << ::testing::PrintToString(events);
    EXPECT_EQ(events.back(), 8003);
    std::vector<qvplat::MessageBoxEntry> boxes;
    for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
        if (box.caption.rfind("Tavolin detected", 0) == 0) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tavolin detected an error in how your program handles events from panel ORDERS");
    EXPECT_EQ(boxes[0].text.substr(0, 30), "Check the LISTVIEW END-OF-FILE");
    call(o.panel, kActionClose);
}

TEST_F(ListViewPanelTest, APreloadListIsLoadedWithoutInputPastAFocusEventAndAReloadStartsAfresh) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o('P');
    Program program;
    program.count = 95;
    program.fill(o, 0, 9);
    script("");
    call(o.panel, kActionDisplay);
    ASSERT_EQ(o.panel.event(), 500);
    program.answer(o, o.panel.event());
    // A focus event pending from another window (the frame's, a closed
    // panel's) gives way to the next request.
    focus_event_from(main);
    run(o, program);
    ASSERT_FALSE(program.log.empty());
    for (const std::string& line : program.log) EXPECT_EQ(line.substr(0, 9), "GET-NEXT ") << line;
    win::HWND list = control(o);
    EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMCOUNT, 0, 0), 95) << "the whole list, no input";
    EXPECT_EQ(cell_text(list, 94, 0), "Name 00095");
    // Loaded to the end, the list asks for nothing more: the focus event goes
    // its usual way to the window manager.
    auto focus_lines = [&] {
        size_t n = 0;
        for (const std::string& line : read_lines(home_ / "Windows" / "EVENT.LOG"))
            n += line.find("KillFocus") != std::string::npos;
        return n;
    };
    const size_t focus_before = focus_lines();
    focus_event_from(main);
    script("");
    call(o.panel, kActionDisplay);
    EXPECT_GT(focus_lines(), focus_before) << "the focus event is not dropped";

    // Reload: the program's own batch replaces the list.
    o.at(0)[0] = 'R';
    program.count = 5;
    program.fill(o, 0, 4);
    script("");
    run(o, program);
    EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(o.at(0)[0], 0) << "the command is cleared";

    // A scroll-to key names a cached record: it comes to the top.
    std::memcpy(o.at(o.x.scroll_key), key_of(4).data(), kKey);
    run(o, program);
    EXPECT_EQ(o.text(o.x.scroll_key, 2), "\xFF\xFF");
    call(o.panel, kActionClose);
}

// A list view that asks the program for records ends the update pass: the
// other controls keep what they show until the program has answered, and
// the pass after the last answer refills them.
TEST_F(ListViewPanelTest, AListAskingForRecordsLeavesTheOtherControlsUntilAnswered) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o('P', 10, 1, 9, true);
    Program program;
    program.count = 35;
    program.fill(o, 0, 9);
    unsigned char* note = o.panel.items.panel4.data() + o.panel.items.values[1];
    std::memcpy(note, "First   ", 8);
    script("");
    call(o.panel, kActionDisplay);
    ASSERT_EQ(o.panel.event(), 500) << "the preload asks on at once";
    win::HWND edit = win::GetDlgItem(o.window(), 102);
    auto shown = [&] {
        char text[16] = {};
        win::GetWindowTextA(edit, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(shown(), "First");
    std::memcpy(note, "Second  ", 8);
    std::vector<std::string> while_loading;
    for (int i = 0; i < 10 && o.panel.event() == 500; ++i) {
        program.answer(o, o.panel.event());
        call(o.panel, kActionDisplay);
        if (o.panel.event() == 500) while_loading.push_back(shown());
    }
    ASSERT_EQ(while_loading.size(), 2u) << "two more requests before the last record";
    for (const std::string& text : while_loading) EXPECT_EQ(text, "First") << "not refilled while records are asked for";
    EXPECT_EQ(win::SendMessageA(control(o), win::LVM_GETITEMCOUNT, 0, 0), 35);
    EXPECT_EQ(shown(), "Second") << "the pass without a request refills the field";
    call(o.panel, kActionClose);
}

// The person types into an edit, then scrolls the list by its arrow into
// rows not yet loaded: the list asks for the next batch while the edit still
// holds the typed text, and the program answers and displays the panel
// again at once. The typed text is the field's: shown still, and read back
// when the person leaves the field.
TEST_F(ListViewPanelTest, TextTypedBeforeAListAsksForRecordsSurvivesTheAnswer) {
    struct Case {
        bool money;
        const char* value;
        const char* keys;
        const char* want;
        uint16_t options = 0;
    };
    // The third field is HOT when modified: modified before the request, it
    // gives its HOT event when the person leaves it.
    for (const Case& c : {Case{false, "First   ", "key End\ntext \"Ai\"\n", "FirstAi "},
                          Case{true, "0060267", "key End\nkey Back\n", "0060260"},
                          Case{false, "First   ", "key End\ntext \"Ai\"\n", "FirstAi ", 0x4000}}) {
        SCOPED_TRACE(std::string(c.want) + (c.options ? " HOT when modified" : ""));
        Panel main = main_panel();
        call(main, kActionDisplayReturn);
        Orders o(0, 10, 1, 9, true, c.money, c.options);
        Program program;
        program.count = 40;
        program.fill(o, 0, 9);
        unsigned char* note = o.panel.items.panel4.data() + o.panel.items.values[1];
        std::memcpy(note, c.value, std::strlen(c.value));
        script("");
        run(o, program);
        // The rows shown are loaded; the arrows scroll past the records held.
        const auto shown_rows = static_cast<int>(win::SendMessageA(control(o), win::LVM_GETCOUNTPERPAGE, 0, 0));
        const auto held = static_cast<int>(qv::panelwnd::lv::find(control(o))->records());
        ASSERT_LT(held, program.count);
        program.log.clear();
        // The down arrow of the list's scroll bar, a point of the screen.
        win::RECT w{};
        win::GetWindowRect(control(o), &w);
        const std::string arrow = std::to_string(w.right.get() - 10) + "," + std::to_string(w.bottom.get() - 10);
        std::string arrows;
        for (int i = 0; i <= held - shown_rows; ++i) arrows += std::string(i ? "wait 600\n" : "") + "click " + arrow + "\n";
        // The HOT field is left at once: the program's next Display would
        // clear the mark.
        script("click 102\n" + std::string(c.keys) + arrows + (c.options ? "key Tab\n" : ""));
        run(o, program);
        ASSERT_FALSE(program.log.empty()) << "the arrows scroll into the next batch";
        EXPECT_EQ(program.log[0], "GET-NEXT " + key_of(held)) << shown_rows << " rows shown";
        if (c.options) {
            EXPECT_EQ(program.log.back().substr(0, 10), "EVENT 1002") << ::testing::PrintToString(program.log);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(note), std::strlen(c.want)), c.want);
            call(o.panel, kActionClose);
            TearDown();
            SetUp();
            continue;
        }
        win::HWND edit = win::GetDlgItem(o.window(), 102);
        EXPECT_EQ(win::GetFocus(), edit) << "the scroll bar leaves the focus in the edit";
        char shown[32] = {};
        win::GetWindowTextA(edit, shown, sizeof shown);
        const std::string text = shown;
        EXPECT_TRUE(c.money ? (text.find("602.6") != std::string::npos && text.find("602.67") == std::string::npos) : text.rfind("FirstAi", 0) == 0) << text;
        // The person leaves the field: its value is what they typed.
        script("key Tab\n");
        run(o, program);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(note), std::strlen(c.want)), c.want);
        call(o.panel, kActionClose);
        TearDown();
        SetUp();
    }
}

// Items outside the cache have no record: no colour, no double-click
// event, no label edit; a label the column's parse refuses (an invalid date)
// keeps the old label and gives no event.
TEST_F(ListViewPanelTest, UncachedItemsAndRefusedLabelsGiveNoEvent) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o;
    // Column 1 holds a date (kind "N", month, day, year).
    auto& d = *reinterpret_cast<qv::listview::Descriptor*>(o.panel.items.panel2.data() +
                                                          o.panel.items.header.extension_table.get());
    d.columns[0].format_kind = 'N';
    d.columns[0].text_length.set(8);
    Program program;
    program.fill(o, 0, 9);
    for (int s = 0; s < 10; ++s) std::memcpy(o.slot(s) + o.layout.text_offsets[0], "12312005  ", 10);
    script("");
    run(o, program);
    win::HWND list = control(o);
    ASSERT_NE(list, 0u);
    ASSERT_GT(win::SendMessageA(list, win::LVM_GETITEMCOUNT, 0, 0), 600);
    const int far = 500;   // never asked for
    // Select the cached row 3, so that a double click has a selection.
    win::LVITEMA change{};
    std::memset(&change, 0, sizeof change);
    change.stateMask.set(win::LVIS_SELECTED);
    change.state.set(win::LVIS_SELECTED);
    win::SendMessageA(list, win::LVM_SETITEMSTATE, 3, reinterpret_cast<win::LPARAM>(&change));
    ASSERT_EQ(o.value(), "000000001");

    std::memset(&global().pending, 0, sizeof global().pending);
    win::NMLVCUSTOMDRAW draw = item_draw(far);
    EXPECT_EQ(o.notify(draw, win::NM_CUSTOMDRAW, list), win::CDRF_DODEFAULT) << "no colour";
    win::NMITEMACTIVATE activate{};
    std::memset(&activate, 0, sizeof activate);
    activate.iItem.set(far);
    o.notify(activate, win::NM_DBLCLK, list);
    EXPECT_EQ(global().pending.event.get(), 0) << "no double-click event";
    win::NMLVDISPINFOA edit{};
    std::memset(&edit, 0, sizeof edit);
    edit.item.iItem.set(far);
    EXPECT_EQ(o.notify(edit, win::LVN_BEGINLABELEDITA, list), 1) << "no label edit";

    // The end of a label edit: the typed text in a buffer of the low arena.
    win::HANDLE block = win::GlobalAlloc(0x0040, 64);
    uint32_t address = win::GlobalLock(block);
    auto end_edit = [&](int item, const char* text) {
        std::strcpy(static_cast<char*>(qvplat::address_pointer(address)), text);
        std::memset(&edit, 0, sizeof edit);
        edit.item.iItem.set(item);
        edit.item.pszText.set(address);
        edit.item.cchTextMax.set(64);
        std::memset(&global().pending, 0, sizeof global().pending);
        return o.notify(edit, win::LVN_ENDLABELEDITA, list);
    };
    struct Case {
        int item;
        const char* text;
        win::LRESULT answer;
        int16_t event;
        const char* stored;   // column 1 of record 3 afterwards
    };
    const Case cases[] = {
        {far, "01022006", 0, 0, "12312005"},
        {3, "13/45/2005", 0, 0, "12312005"},
        {3, "01/02/2006", 1, 502, "01022006"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(end_edit(c.item, c.text), c.answer) << c.text;
        EXPECT_EQ(global().pending.event.get(), c.event) << c.text;
        const unsigned char* record = qv::panelwnd::lv::find(list)->entry_of_item(3);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 9 + d.columns[0].text_offset.get()), 8), c.stored)
            << c.text;
    }
    EXPECT_EQ(cell(1).validation_error.get(), 0u) << "a refused label leaves no validation error";
    bool told = false;
    for (const qvplat::MessageBoxEntry& box : qvplat::read_box_journal()) told |= box.text == "Invalid date or time";
    EXPECT_TRUE(told) << "a refused label is refused with a word";
    win::GlobalFree(block);

    // An uncached item at the top of the list: the top-of-list key is NUL.
    EXPECT_EQ(o.text(o.x.top_key(), kKey), "000001");
    win::SendMessageA(list, win::LVM_ENSUREVISIBLE, far, 0);
    ASSERT_GT(win::SendMessageA(list, win::LVM_GETTOPINDEX, 0, 0), 100);
    cell_text(list, far, 0);
    EXPECT_EQ(o.text(o.x.top_key(), kKey), std::string(kKey, '\0'));
    call(o.panel, kActionClose);
}

// A scroll-to key naming no record is asked for once; the batch that comes
// back without it puts its first record at the top and the key is dropped.
TEST_F(ListViewPanelTest, AScrollToKeyNamingNoRecordIsAskedForOnce) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o;
    Program program;
    show_first_batch(o, program);
    program.log.clear();
    std::memcpy(o.at(o.x.scroll_key), "00050A", kKey);   // between 000050 and 000051
    run(o, program);
    ASSERT_FALSE(program.log.empty());
    EXPECT_EQ(program.log[0], "GET-NEXT 00050A");
    EXPECT_EQ(std::count(program.log.begin(), program.log.end(), "GET-NEXT 00050A"), 1)
        << "asked for once (the rest of the page reads on from the cache): " << ::testing::PrintToString(program.log);
    EXPECT_EQ(o.text(o.x.scroll_key, kKey), std::string(kKey, '\xFF')) << "the key is dropped";
    win::HWND list = control(o);
    auto top = static_cast<int>(win::SendMessageA(list, win::LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(cell_text(list, top, 0), "Name 00050") << "the batch's first record at the top";
    call(o.panel, kActionClose);
}

// A range of keys 5..9 chosen by click and Shift+click stays the selection
// while the user pages away and back, and is what the program gets.
TEST_F(ListViewPanelTest, ARangeSurvivesPaging) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o;
    Program program;
    show_first_batch(o, program);
    win::HWND list = control(o);
    script("click " + item_point(list, 4) + "\nShift+click " + item_point(list, 8) + "\n");
    run(o, program);
    ASSERT_EQ(o.text(o.x.from_key(), kKey) + o.text(o.x.to_key(), kKey), "000005000009");
    for (win::WPARAM step : {win::SB_PAGEDOWN, win::SB_PAGEDOWN, win::SB_PAGEDOWN, win::SB_PAGEUP, win::SB_PAGEUP,
                             win::SB_PAGEUP}) {
        win::SendMessageA(list, win::WM_VSCROLL, step, 0);
        script("");
        run(o, program);
        win::SendMessageA(list, win::WM_PAINT, 0, 0);
    }
    EXPECT_EQ(win::SendMessageA(list, win::LVM_GETTOPINDEX, 0, 0), 0);
    for (int item = 3; item <= 9; ++item)
        EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMSTATE, static_cast<win::WPARAM>(item), win::LVIS_SELECTED),
                  item >= 4 && item <= 8 ? win::LVIS_SELECTED : 0)
            << item;
    EXPECT_EQ(o.value(), "000000001");
    EXPECT_EQ(o.text(o.x.from_key(), kKey) + o.text(o.x.to_key(), kKey), "000005000009");
    call(o.panel, kActionClose);
}

// End goes to the last record whether it has to load the last batch or the
// list already holds it: the focus on that record, Space selects it and the
// program reads its key as the selection.
TEST_F(ListViewPanelTest, EndFocusesTheLastRecordWhetherItLoadsTheLastBatchOrNot) {
    struct Case {
        int records;
        const char* last_key;
    };
    for (const Case& c : {Case{1000, "001000"}, Case{10, "000010"}}) {
        SCOPED_TRACE(c.records);
        Panel main = main_panel();
        call(main, kActionDisplayReturn);
        Orders o;
        Program program;
        program.count = c.records;
        show_first_batch(o, program);
        win::HWND list = control(o);
        script("key End\nkey Space\n");
        run(o, program);
        auto focused = static_cast<int>(win::SendMessageA(list, win::LVM_GETNEXTITEM, static_cast<win::WPARAM>(-1),
                                                          win::LVNI_FOCUSED));
        ASSERT_GE(focused, 0);
        EXPECT_EQ(cell_text(list, focused, 0), "Name " + std::string(c.last_key).substr(1));
        EXPECT_EQ(focused, static_cast<int>(win::SendMessageA(list, win::LVM_GETITEMCOUNT, 0, 0)) - 1);
        EXPECT_EQ(o.text(o.x.from_key(), kKey) + o.text(o.x.to_key(), kKey), std::string(c.last_key) + c.last_key);
        call(o.panel, kActionClose);
        TearDown();
        SetUp();
    }
}

// A record's background number 0 names no colour, whatever the colour
// table's leading number: a record with a text colour alone changes only
// its text colour; a background number b takes colour b + the leading number.
TEST_F(ListViewPanelTest, ABackgroundNumberOfZeroKeepsTheControlsBackground) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o;
    auto& header = *reinterpret_cast<Panel2Header*>(o.panel.items.panel2.data());
    put_at<int16_t>(o.panel.items.panel2, static_cast<size_t>(header.colour_table.get()), 1);   // the leading number
    Program program;
    show_first_batch(o, program);
    win::HWND list = control(o);
    qv::panelwnd::lv::ListView* view = qv::panelwnd::lv::find(list);
    ASSERT_NE(view, nullptr);
    struct Case {
        unsigned char background, text;
        win::LRESULT result;
        uint32_t text_back, text_colour;   // 0x123456: left as the control had it
    };
    const Case cases[] = {
        {0, 2, win::CDRF_NEWFONT, 0x123456, 0x00FFFF},   // text colour 2 (yellow), no background
        {1, 0, win::CDRF_NEWFONT, 0x00FFFF, 0x123456},   // background 1 + 1: colour 2 (yellow)
        {0, 0, win::CDRF_DODEFAULT, 0x123456, 0x123456},
    };
    for (const Case& c : cases) {
        view->entry_of_item(4)[1] = c.background;
        view->entry_of_item(4)[2] = c.text;
        win::NMLVCUSTOMDRAW draw = item_draw(4);
        draw.clrTextBk.set(0x123456);
        draw.clrText.set(0x123456);
        EXPECT_EQ(o.notify(draw, win::NM_CUSTOMDRAW, list), c.result) << int{c.background} << "/" << int{c.text};
        EXPECT_EQ(draw.clrTextBk.get(), c.text_back) << int{c.background} << "/" << int{c.text};
        EXPECT_EQ(draw.clrText.get(), c.text_colour) << int{c.background} << "/" << int{c.text};
    }
    call(o.panel, kActionClose);
}

// Two windows of one definition (working set 2, Panel-2 and Panel-3 shared)
// each keep their own cache: closing one frees its own blocks and the other
// still shows its records. Without an application key no widths are saved;
// a count field of 4 bytes is right-aligned.
TEST_F(ListViewPanelTest, TwoWindowsOfOneDefinitionKeepTheirOwnCaches) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    int16_t blocks = global().objects.memory_blocks.get();
    Orders o(0, 10, 2, 4);
    Program program;
    program.fill(o, 0, 9);
    call(o.panel, kActionDisplayReturn);
    const int16_t per_window = static_cast<int16_t>(global().objects.memory_blocks.get() - blocks);
    ASSERT_GE(per_window, 2);
    win::HWND first = o.window();
    win::HWND first_list = control(o);
    o.panel.control().window.set(0);
    program.fill(o, 20, 29);
    call(o.panel, kActionDisplayReturn);
    win::HWND second = o.window();
    win::HWND second_list = control(o);
    ASSERT_NE(first, second);
    ASSERT_NE(qv::panelwnd::lv::find(first_list), qv::panelwnd::lv::find(second_list));
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks + 2 * per_window);
    const int32_t second_first = qv::panelwnd::lv::find(second_list)->first_item;
    EXPECT_EQ(cell_text(first_list, 0, 0), "Name 00001");
    EXPECT_EQ(cell_text(second_list, second_first, 0), "Name 00021");

    win::LVITEMA change{};
    std::memset(&change, 0, sizeof change);
    change.stateMask.set(win::LVIS_SELECTED);
    change.state.set(win::LVIS_SELECTED);
    win::SendMessageA(second_list, win::LVM_SETITEMSTATE, static_cast<win::WPARAM>(second_first + 1),
                      reinterpret_cast<win::LPARAM>(&change));
    EXPECT_EQ(o.value(), "0000") << "the count's nine digits, cut to a field of 4";

    o.panel.control().window.set(first);
    call(o.panel, kActionClose);
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks + per_window) << "only the closed window's blocks";
    EXPECT_EQ(cell_text(second_list, second_first + 1, 0), "Name 00022");
    o.panel.control().window.set(second);
    call(o.panel, kActionClose);
    EXPECT_EQ(global().objects.memory_blocks.get(), blocks);
    uint32_t key = 0;
    for (const char* path : {"Software\\Tavolin\\Saved State", "\\Tavolin\\Saved State", "Tavolin\\Saved State"})
        EXPECT_NE(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, path, 0, 0x0001, &key), 0) << path;
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A move that loads another batch ends where the same move ends on a list
// that holds every record: the focus on the record it reaches, that record
// selected, and the program reads its key as the selection. Each request
// comes once, with the key it asks for. A table of 24 records (or of a
// thousand) given ten at a time: End after a click (default caching:
// START-AT the end, answered with the last batch or with the last record
// alone; growing: GET-NEXT on from the end of the cache), Page Down past the
// records held, Home back from the last batch. With Shift the same moves
// select from the row clicked (the anchor) to the record they reach, though
// the records between were never loaded: the program reads the anchor's key
// and the reached record's key as the range; a further Shift move keeps the
// anchor, whose record the list no longer holds.
TEST_F(ListViewPanelTest, AMoveThatLoadsABatchSelectsTheRecordItReaches) {
    struct Case {
        int records;
        char mode;
        const char* keys;
        const char* key;  // the record focused and selected
        bool from_position = false;  // START-AT at the end answered with the last record alone
        const char* range = nullptr;  // the selection's from-key and to-key, when not `key` twice
    };
    for (const Case& c : {Case{1000, 0, "key End\n", "001000"}, Case{24, 'A', "key End\n", "000024"},
                          Case{24, 0, "key PgDn\nkey PgDn\n", "000022"},
                          Case{1000, 0, "key End\nkey Home\n", "000001"},
                          Case{1000, 0, "key End\n", "001000", true}, Case{24, 0, "key End\n", "000024", true},
                          Case{1000, 0, "key Shift+End\n", "001000", false, "000002001000"},
                          Case{1000, 0, "key Shift+End\n", "001000", true, "000002001000"},
                          Case{24, 'A', "key Shift+End\n", "000024", false, "000002000024"},
                          Case{1000, 0, "key End\nkey Shift+Home\n", "000001", false, "000001001000"},
                          Case{1000, 0, "key Shift+End\nkey Shift+Up\n", "000999", false, "000002000999"},
                          Case{1000, 0, "key End\nkey Shift+Home\nkey Shift+PgDn\nkey Shift+PgDn\n", "000022", false, "000022001000"}}) {
        SCOPED_TRACE(std::to_string(c.records) + " " + std::string(1, c.mode ? c.mode : '-') + " " + c.keys);
        Panel main = main_panel();
        call(main, kActionDisplayReturn);
        Orders o(c.mode);
        Program program;
        program.count = c.records;
        program.from_position = c.from_position;
        show_first_batch(o, program);
        win::HWND list = control(o);
        script("click " + item_point(list, 1) + "\n" + c.keys);
        run(o, program);
        // The requests of the last call answered too, as the program does.
        for (int i = 0; i < 10 && program.answer(o, o.panel.event()); ++i) {
            script("");
            call(o.panel, kActionDisplay);
        }
        std::string asked;
        for (const std::string& line : program.log) {
            asked += line + "; ";
            EXPECT_EQ(line.find('\0'), std::string::npos) << "a request without its key";
        }
        SCOPED_TRACE(asked);
        auto focused = static_cast<int>(win::SendMessageA(list, win::LVM_GETNEXTITEM, static_cast<win::WPARAM>(-1),
                                                          win::LVNI_FOCUSED));
        ASSERT_GE(focused, 0);
        EXPECT_EQ(cell_text(list, focused, 0), "Name " + std::string(c.key).substr(1));
        EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMSTATE, static_cast<win::WPARAM>(focused), win::LVIS_SELECTED),
                  win::LVIS_SELECTED);
        EXPECT_EQ(o.text(o.x.from_key(), kKey) + o.text(o.x.to_key(), kKey),
                  c.range ? std::string(c.range) : std::string(c.key) + c.key);
        EXPECT_EQ(o.value(), "000000001");
        // Every row shown holds its record (the rows before the last one
        // that End loaded alone are asked for when they are shown).
        const auto top = static_cast<int>(win::SendMessageA(list, win::LVM_GETTOPINDEX, 0, 0));
        const auto shown = static_cast<int>(win::SendMessageA(list, win::LVM_GETCOUNTPERPAGE, 0, 0));
        const auto count = static_cast<int>(win::SendMessageA(list, win::LVM_GETITEMCOUNT, 0, 0));
        for (int item = top; item < std::min(count, top + shown); ++item)
            EXPECT_NE(cell_text(list, item, 0), "") << "row " << item << " of " << count;
        // The rows shown between the anchor and the record reached are
        // selected (item n holds key n + 1), also those whose records came
        // after the move, and no other.
        if (c.range) {
            win::SendMessageA(list, win::WM_PAINT, 0, 0);
            const int from = std::atoi(std::string(c.range, 6).c_str()), to = std::atoi(c.range + 6);
            for (int item = top; item < std::min(count, top + shown); ++item)
                EXPECT_EQ(win::SendMessageA(list, win::LVM_GETITEMSTATE, static_cast<win::WPARAM>(item), win::LVIS_SELECTED),
                          item + 1 >= from && item + 1 <= to ? win::LVIS_SELECTED : 0)
                    << "row " << item << " of " << count;
        }
        call(o.panel, kActionClose);
        TearDown();
        SetUp();
    }
}


// A label longer than column 1 in a kind without a conversion of its own
// (the edit takes it whole) is kept cut to the column with the warning, and
// cut between characters: "a" and six "é" (13 bytes) in a column of 10 keep
// "a" and four "é", never the first byte of a fifth.
TEST_F(ListViewPanelTest, ALabelCutToItsColumnKeepsWholeCharacters) {
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    Orders o;
    auto& d = *reinterpret_cast<qv::listview::Descriptor*>(o.panel.items.panel2.data() +
                                                          o.panel.items.header.extension_table.get());
    d.columns[0].format_kind = 'L';
    Program program;
    show_first_batch(o, program);
    win::HWND list = control(o);
    ASSERT_NE(list, 0u);
    win::HANDLE block = win::GlobalAlloc(0x0040, 64);
    const uint32_t address = win::GlobalLock(block);
    std::strcpy(static_cast<char*>(qvplat::address_pointer(address)), "a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
    win::NMLVDISPINFOA edit{};
    std::memset(&edit, 0, sizeof edit);
    edit.item.iItem.set(3);
    edit.item.pszText.set(address);
    edit.item.cchTextMax.set(64);
    std::memset(&global().pending, 0, sizeof global().pending);
    EXPECT_EQ(o.notify(edit, win::LVN_ENDLABELEDITA, list), 1) << "the label is kept";
    EXPECT_EQ(global().pending.event.get(), 502);
    EXPECT_EQ(o.text(o.x.selected_value(), kName), "a\u00e9\u00e9\u00e9\u00e9 ");
    const unsigned char* record = qv::panelwnd::lv::find(list)->entry_of_item(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 9 + d.columns[0].text_offset.get()), kName),
              std::string("a\u00e9\u00e9\u00e9\u00e9") + '\0');
    EXPECT_EQ(cell_text(list, 3, 0), "a\u00e9\u00e9\u00e9\u00e9");
    win::GlobalFree(block);
    call(o.panel, kActionClose);
}

}  // namespace
}  // namespace qvtest
