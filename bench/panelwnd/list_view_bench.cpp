// The list view's own cost, each side by side with the least the same work
// can take:
//  - intake: 10,000 batches of 100 records of 200 bytes taken into the cache
//    (each answering the GET-NEXT of the one before) with the item count,
//    against memcpy of the batches into a ring of the cache's size (target:
//    at most 3 times);
//  - display text: 1,000,000 cell texts of a masked amount column through
//    LVN_GETDISPINFOA to the panel window, against the masks' typed format
//    call on the same values (target: at most 1.3 times).
//
//   build/bin/list_view_bench [intake|display]   (one section; both without)
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/side_by_side.h"
#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/environment.h"
#include "qvplat/window.h"
#include "runtime/common/window_table.h"
#include "runtime/manager/front_door.h"
#include "runtime/masks/masks.h"
#include "runtime/panelwnd/list_view.h"
#include "tests/support/panel_builder.h"
#include "tests/support/panel_call.h"

namespace {

using qv::panelwnd::lv::Host;
using qv::panelwnd::lv::Intake;
using qv::panelwnd::lv::ListView;

// A 200-byte record is a 10-byte head, the 8-byte key and 182 bytes of text; a batch is 20,000
// bytes, and all batches together take 200 MB.
constexpr int kBatches = 10000, kBatch = 100, kRecord = 200, kKey = 8;

// Answers that nothing is pending and ignores what it is told, so the timing holds the list view's
// own work and not that of a real host.
struct QuietHost final : Host {
    void record(int32_t, int16_t) override {}
    bool event_pending() override { return false; }
    bool pending_is(int32_t) override { return false; }
    bool focus_event_pending() override { return false; }
    void drop_pending() override {}
    void warn(std::string_view) override {}
    void set_item_count(int32_t) override {}
    int32_t top_index() override { return 0; }
    void ensure_visible(int32_t) override {}
    void waiting_for_records() override {}
    void trace(std::string_view, int32_t, int32_t) override {}
};

// Writes a blank at byte 0, the position at 6, the key at 10 and filler from 18 to the end. The
// position goes in by memcpy because offset 6 need not be aligned for an int32_t.
void put_record(unsigned char* r, int n) {
    std::memset(r, 0, kRecord);
    r[0] = ' ';
    int32_t position = n;
    std::memcpy(r + 6, &position, 4);
    char key[16];
    std::snprintf(key, sizeof key, "%08d", n);
    // Eight digits without the NUL. The largest number used is 9999 * 99 + 99 = 990,000, so the
    // key keeps its width.
    std::memcpy(r + 10, key, kKey);
    std::memset(r + 10 + kKey, 'x', kRecord - 10 - kKey);
}

void intake_bench() {
    qv::panelwnd::lv::Definition d;
    d.list_max = kBatch;
    d.record_length = kRecord;
    d.columns = 1;
    d.key_length = kKey;
    d.column[0].text_offset.set(1 + kKey);
    // The text is what head and key leave of the record: 200 - 10 - 8 = 182.
    d.column[0].text_length.set(kRecord - 10 - kKey);
    d.layout = {kKey, kRecord - 10 - kKey};
    d.buffer_offset = d.layout.size();
    // The area holds the layout part first and then room for one batch.
    std::vector<unsigned char> area(static_cast<size_t>(d.buffer_offset + kBatch * kRecord), 0);
    // The batches the program would send, made once.
    std::vector<unsigned char> batches(static_cast<size_t>(kBatches) * kBatch * kRecord);
    // The step is 99, not 100, so each batch begins with the record that ended the one before:
    // batch 0 holds 0 to 99, batch 1 holds 99 to 198.
    for (int b = 0; b < kBatches; ++b)
        for (int s = 0; s < kBatch; ++s)
            put_record(batches.data() + (static_cast<size_t>(b) * kBatch + s) * kRecord, b * (kBatch - 1) + s);
    QuietHost host;
    qv::I16 blocks{};
    ListView v(d, area, &blocks);
    // Must come before the ring is made, which takes its size from the capacity.
    v.create_cache(host);
    std::vector<unsigned char> ring(static_cast<size_t>(v.capacity) * kRecord);
    const size_t batch_bytes = static_cast<size_t>(kBatch) * kRecord;
    auto measured = [&] {
        // Every timing starts the list over. The reset flag stands for the first batch only and is
        // cleared at the end of each pass.
        v.next_slot = 1;
        v.reset_flag = 'R';
        for (int b = 0; b < kBatches; ++b) {
            // Plays the program filling its buffer; this copy counts in the measured time.
            std::memcpy(v.buffer.data(), batches.data() + b * batch_bytes, batch_bytes);
            int32_t first = 0, last = -1;
            Intake state = v.intake_state(host);
            if (state == Intake::Restart) {
                v.next_slot = 1;
                v.first_item = 0;
            } else {
                // Room is made before the append; a restart skips this and sets the slot and the
                // first item back instead.
                v.make_room();
            }
            v.append(first, last);
            v.compute_item_count(host);
            v.reset_flag = 0;
        }
    };
    auto baseline = [&] {
        size_t at = 0;
        for (int b = 0; b < kBatches; ++b) {
            // A batch is never split: when it would not fit whole, copying goes on from the start.
            // The ring must therefore hold at least one batch.
            if (at + batch_bytes > ring.size()) at = 0;
            std::memcpy(ring.data() + at, batches.data() + b * batch_bytes, batch_bytes);
            // Clearing the 20,000 bytes of the buffer is part of the baseline, so it is more than
            // a bare copy.
            std::memset(v.buffer.data(), 0, batch_bytes);
            at += batch_bytes;
        }
    };
    qv::bench::print_side_by_side("intake", measured, "memcpy", baseline, 5, 3.0);
}

void display_bench() {
    // Set before the first panel call, so that the panels are displayed under it.
    setenv("QV_HEADLESS", "1", 1);
    qvtest::PanelBuilder mb("MAIN", qv::panel::kPanelMain);
    mb.title({"Main"});
    qvtest::BuiltPanel main = mb.build();
    qvtest::call_panel(main, qv::panel::kActionDisplayReturn);
    qvtest::ListViewSpec spec;
    spec.key_length = 6;
    spec.list_max = 100;
    // The second column, 9 bytes of format kind 2, is the one measured; the baseline formats with
    // the same kind and length.
    spec.columns = {{.text_length = 10}, {.text_length = 9, .format_kind = 2}};
    qvtest::ListViewLayout layout = qvtest::list_view_layout(spec);
    qvtest::PanelBuilder b("LIST", qv::panel::kPanelPopup);
    b.title({"List"}).working_set(1).window(10, 10, 200, 150).fields(1);
    b.add_control({.type = qv::panel::kControlListView, .field_number = 1, .width = 180, .height = 120,
                   .style = 0x0001, .value_length = 9, .data_length = layout.data_length, .extension = layout.extension});
    qvtest::BuiltPanel list = b.build();
    size_t area = static_cast<size_t>(list.data_areas[0]);
    std::fill(list.panel3.begin() + static_cast<std::ptrdiff_t>(area), list.panel3.end(), 0);
    // Has to follow the clearing of the area, which would wipe these six bytes.
    std::fill_n(list.panel3.begin() + static_cast<std::ptrdiff_t>(area) + 5, 6, 0xFF);
    for (int s = 0; s < 100; ++s) {
        unsigned char* r = list.panel3.data() + area + layout.buffer + static_cast<size_t>(s) * layout.record_length;
        // Positions rise strictly and span a wide range: 0 for the first record, 42000 for s = 42,
        // 100000000 for the last.
        int32_t position = s == 0 ? 0 : s == 99 ? 100000000 : s * 1000;
        std::memcpy(r + 6, &position, 4);
        // Size 7 is six digits and a NUL, which lands just behind the key at r + 16; the column
        // texts are written after it.
        std::snprintf(reinterpret_cast<char*>(r + 10), 7, "%06d", s + 1);
        std::memcpy(r + layout.text_offsets[0], "Name      ", 10);
        char amount[16];
        // Gives 000000125 for the first record and 000012500 for the last. Only the nine digits
        // are copied, so the NUL does not spill past the field.
        std::snprintf(amount, sizeof amount, "%09d", (s + 1) * 125);
        std::memcpy(r + layout.text_offsets[1], amount, 9);
    }
    qvtest::call_panel(list, qv::panel::kActionDisplayReturn);
    // The handle is read after the display call, which creates the window.
    auto window = static_cast<win::HWND>(list.control_record().window.get());
    win::HWND control = win::GetDlgItem(window, 101);
    constexpr int kTexts = 1000000;
    win::NMLVDISPINFOA info{};
    auto measured = [&] {
        for (int i = 0; i < kTexts; ++i) {
            // One structure serves all requests, so it is cleared to keep an earlier answer out of
            // the next.
            std::memset(&info, 0, sizeof info);
            info.hdr.hwndFrom.set(control);
            info.hdr.idFrom.set(101);
            info.hdr.code.set(win::LVN_GETDISPINFOA);
            info.item.mask.set(win::LVIF_TEXT);
            info.item.iItem.set(i % 100);
            info.item.iSubItem.set(1);
            // Sent to the panel window, not to the control, since a list view asks its parent for
            // texts. The call returns when the text has been supplied.
            win::SendMessageA(window, win::WM_NOTIFY, 101, reinterpret_cast<win::LPARAM>(&info));
        }
    };
    const unsigned char* locale = reinterpret_cast<const unsigned char*>(&qv::wm::window_table()->global.locale);
    auto baseline = [&] {
        char text[64];
        for (int i = 0; i < kTexts; ++i) {
            // The same 100 amounts as in the records, written anew each pass, so the printing
            // counts in the baseline.
            std::snprintf(text, sizeof text, "%09d", (i % 100 + 1) * 125);
            qv::masks::MaskItems call{.text = {text, sizeof text}, .kind = 2, .length = 9,
                                      .locale = {locale, 60}, .mask = {}};
            qv::masks::format(call);
        }
    };
    qv::bench::print_side_by_side("display text", measured, "mask format", baseline, 5, 1.3);
    // Closed only after the comparison, as the measured side sends to this window.
    qvtest::call_panel(list, qv::panel::kActionClose);
}

}  // namespace

// Without an argument both sections run; a word that names neither runs nothing and still returns
// 0.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "intake") intake_bench();
    if (only.empty() || only == "display") display_bench();
    return 0;
}
