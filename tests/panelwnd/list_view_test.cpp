// The list view's cache engine without a window: the intake decision for
// each buffer and cache state, the moves of the cache, the estimate of the
// item count, the record requests and the repeat protection, and the checks
// of a definition.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/panelwnd/list_view.h"

namespace qvtest {
namespace {

using qv::panelwnd::lv::Definition;
using qv::panelwnd::lv::Host;
using qv::panelwnd::lv::Intake;
using qv::panelwnd::lv::ListView;

constexpr int kKey = 4;
// A record starts with 10 bytes that hold the flag at byte 0 and the position at bytes 6 to 9. The
// 4-byte key and the 8-byte text follow, which makes 22 bytes. put() writes by these offsets and
// key_at() reads the key by them.
constexpr int kRecord = 10 + kKey + 8;

// A host that writes down what the engine asks of the window.
struct FakeHost final : Host {
    std::vector<int32_t> events;
    std::vector<int16_t> types;   // the event type of each recorded event
    std::vector<std::string> warnings;
    int32_t pending = 0;   // the event pending, 0 none
    int32_t item_count = -1;
    int32_t top = 0, shown = -1;
    int waits = 0;
    // The first event stays pending until take() or drop_pending() clears it; later ones are added
    // to the lists alone. After events 500 and 501 in a row, both are in events while pending is
    // still 500.
    void record(int32_t event, int16_t type) override {
        events.push_back(event);
        types.push_back(type);
        if (pending == 0) pending = event;
    }
    bool event_pending() override { return pending != 0; }
    bool pending_is(int32_t event) override { return pending == event; }
    bool focus_event_pending() override { return pending == 8901; }
    void drop_pending() override { pending = 0; }
    void warn(std::string_view text) override { warnings.emplace_back(text); }
    void set_item_count(int32_t count) override { item_count = count; }
    int32_t top_index() override { return top; }
    void ensure_visible(int32_t item) override { shown = item; }
    void waiting_for_records() override { ++waits; }
    void trace(std::string_view, int32_t, int32_t) override {}
    // The program takes the event.
    int32_t take() {
        // Gives 0 when nothing is pending, which is how a test sees that a call recorded no event.
        int32_t e = pending;
        pending = 0;
        return e;
    }
};

Definition definition(int list_max, char mode = 0) {
    Definition d;
    d.list_max = list_max;
    d.record_length = kRecord;
    d.columns = 1;
    d.key_length = kKey;
    // Four different numbers, so that a test can tell from the event alone what was asked.
    // GET-PRIOR shares the first of them and is told apart by its sign, -500.
    d.request_event = 500;
    d.start_at_event = 501;
    d.label_edit_event = 502;
    d.select_event = 503;
    d.default_mode = mode;
    // The offset counts from 1 at the start of the key: behind a key of 4 the text begins at 5,
    // which is byte 14 of the record, where put() writes it.
    d.column[0].text_offset.set(1 + kKey);
    d.column[0].text_length.set(8);
    d.layout.k = kKey;
    d.layout.c = 8;
    d.exchange_offset = 0;
    // The buffer follows the exchange area directly, so its offset is taken after the layout has
    // been filled in. Bench sizes its area from this offset plus list_max records.
    d.buffer_offset = d.layout.size();
    return d;
}

// A list view with its exchange area and buffer in `area`.
struct Bench {
    // The view works on these very bytes: request_key() reads here what the view wrote, and a test
    // sets the START-AT position here for the view to read.
    std::vector<unsigned char> area;
    qv::I16 blocks{};
    FakeHost host;
    // Declared last and so destroyed first, while the area and the block counter handed to it
    // still exist. Its pointer to blocks also means that a Bench must stay where it was built.
    std::unique_ptr<ListView> v;
    explicit Bench(int list_max, char mode = 0) {
        Definition d = definition(list_max, mode);
        area.assign(static_cast<size_t>(d.buffer_offset + list_max * kRecord), 0);
        // The rest of the area starts as zeros. lists_panel() gives its scroll key the same 0xFF
        // bytes, one for each byte of the key.
        std::memset(area.data() + 5, 0xFF, kKey);
        v = std::make_unique<ListView>(d, area, &blocks);
        v->create_cache(host);
    }
    // Record n: key "Knnn", position, text "Tnnn".
    void put(int slot, int n, int32_t position, char flag = ' ') {
        // Slots count from 0 and must lie below list_max, since the area has room for no more.
        // Zeroing the whole record first keeps bytes of an earlier one from showing through.
        unsigned char* r = v->buffer_slot(slot);
        std::memset(r, 0, kRecord);
        // Copied bytewise because offset 6 need not be aligned for a 32-bit integer.
        r[0] = static_cast<unsigned char>(flag);
        std::memcpy(r + 6, &position, 4);
        char key[8];
        // The key keeps just the last three digits, so record 1288 gets K288 and record 1000 gets
        // K000. Tests that go past 999 have to allow for the repeats.
        std::snprintf(key, sizeof key, "K%03d", n % 1000);
        std::memcpy(r + 10, key, kKey);
        char text[16];
        std::snprintf(text, sizeof text, "T%07d", n % 10000000);
        std::memcpy(r + 10 + kKey, text, 8);
    }
    // Records first..last in the buffer, positions from `position(n)`.
    template <typename F>
    void batch(int first, int last, F position) {
        // Slots behind the last record stay empty and are skipped by the intake. The range may
        // hold at most list_max records.
        v->clear_buffer();
        for (int n = first, s = 0; n <= last; ++n, ++s) put(s, n, position(n));
    }
    std::string key_at(int32_t slot) const {
        return std::string(reinterpret_cast<const char*>(v->slot(slot) + 10), kKey);
    }
    std::string request_key() const {
        return std::string(reinterpret_cast<const char*>(area.data() + v->def.layout.request_key()), kKey);
    }
    // One update's intake, as the update cycle runs it.
    Intake take_in() {
        // The decision comes first because it compares the batch with the cache as it stands, and
        // each branch below then changes that cache.
        Intake state = v->intake_state(host);
        int32_t first = 0, last = -1;
        switch (state) {
            case Intake::Restart:
                // The cache counts as empty again with next_slot at 1, so append() fills it from
                // the front and the old records are no longer counted.
                v->next_slot = 1;
                v->first_item = 0;
                v->append(first, last);
                break;
            case Intake::Append:
                // Room has to be made before the records are added: a full cache either grows its
                // block or drops records at the front, and append() then finds space for the
                // batch.
                v->make_room();
                v->append(first, last);
                break;
            case Intake::Prepend: v->prepend(host, first, last); break;
            case Intake::Update: v->update_in_place(first, last); break;
            case Intake::Nothing: break;
        }
        // An update in place leaves the number of cached records as it was, so the estimate is
        // made again just for the intakes that add records or start over.
        if (state != Intake::Nothing && state != Intake::Update) v->compute_item_count(host);
        v->take_positions();
        // Set after the count, which may renumber first_item. Items count from 0 but this range
        // counts from 1: with first_item 60 and 3 records it is 61 to 63.
        v->cached_first = v->first_item + 1;
        v->cached_last = v->first_item + v->records();
        v->reset_flag = 0;
        // Without this the next intake would find the same batch again and judge it against a
        // cache that already holds it.
        v->clear_buffer();
        return state;
    }
};

// Positions run from 0 to 100,000,000 over the whole list, so one percent is 1,000,000.
int32_t percent(int n) { return n * 1000000; }

TEST(ListViewIntake, TheBatchDecidesAgainstTheCache) {
    struct Case {
        const char* what;
        int cached_first, cached_last;   // 0, 0: empty cache
        int batch_first, batch_last;
        // Only the sign is read below; the positions themselves come from percent().
        int32_t first_position;          // of the batch's first record; -1: leading negative record
        Intake expected;
    };
    // Keys at the borders decide first. In the update row neither K002 nor K003 meets the opposite
    // border of a cache of K001 to K005, but position 2,000,000 lies between 1,000,000 and
    // 5,000,000.
    const Case cases[] = {
        {"empty cache: restart", 0, 0, 1, 3, percent(1), Intake::Restart},
        {"first key repeats the last cached: append", 1, 3, 3, 5, percent(3), Intake::Append},
        {"last key repeats the first cached: prepend", 4, 6, 2, 4, percent(2), Intake::Prepend},
        {"first position inside the cache: update", 1, 5, 2, 3, percent(2), Intake::Update},
        {"no fit: restart", 1, 3, 7, 9, percent(7), Intake::Restart},
        {"leading negative record is dropped", 1, 3, 3, 5, -1, Intake::Append},
    };
    for (const Case& c : cases) {
        Bench b(5);
        if (c.cached_first > 0) {
            b.batch(c.cached_first, c.cached_last, percent);
            ASSERT_EQ(b.take_in(), Intake::Restart) << c.what;
        }
        b.batch(c.batch_first, c.batch_last, percent);
        if (c.first_position < 0) {
            // Moves the batch up one slot, from the end so that no record is overwritten before it
            // is copied. K099 with position -5 then stands before K003, and the append is found
            // only if that record is passed over.
            for (int s = 4; s > 0; --s) std::memcpy(b.v->buffer_slot(s), b.v->buffer_slot(s - 1), kRecord);
            b.put(0, 99, -5);
        }
        EXPECT_EQ(b.v->intake_state(b.host), c.expected) << c.what;
    }
    Bench empty(5);
    // take_in(), which otherwise clears this flag, has not run for this view, so the test clears
    // it by hand to leave the empty buffer as the sole input.
    empty.v->reset_flag = 0;
    EXPECT_EQ(empty.v->intake_state(empty.host), Intake::Nothing) << "an all-empty buffer changes nothing";
}

TEST(ListViewIntake, AppendReplacesTheOverlapPrependKeepsTheViewAndIsBounded) {
    Bench b(5, 'A');
    b.batch(11, 15, percent);
    b.take_in();
    b.batch(15, 19, percent);
    EXPECT_EQ(b.take_in(), Intake::Append);
    // 5 cached and 5 new records share K015, which leaves 5 + 5 - 1 = 9.
    EXPECT_EQ(b.v->records(), 9) << "the repeat replaced the last cached record";
    EXPECT_EQ(b.key_at(4), "K015");
    EXPECT_EQ(b.key_at(8), "K019");

    b.batch(8, 11, [](int n) { return n == 8 ? 0 : percent(n); });
    // Item 3 with first_item 1 is cache slot 2, which holds K013. Three records go in front of it,
    // so it moves to slot 5, and with first_item back at 0 it becomes item 5, the one expected in
    // shown.
    b.host.top = 3;
    b.v->first_item = 1;
    EXPECT_EQ(b.take_in(), Intake::Prepend);
    EXPECT_EQ(b.key_at(0), "K008");
    EXPECT_EQ(b.key_at(3), "K011");
    EXPECT_EQ(b.v->records(), 12);
    EXPECT_EQ(b.v->first_item, 0) << "position 0 arrived: items renumbered from 0";
    EXPECT_EQ(b.host.shown, 5) << "the view stays on the same records";

    // A batch of one repeating the first cached key inserts nothing.
    b.batch(8, 8, [](int) { return 0; });
    EXPECT_EQ(b.take_in(), Intake::Update);
    EXPECT_EQ(b.v->records(), 12);

    // More records in front than the cache holds: only the capacity is kept.
    Bench small(400);
    small.batch(1000, 1299, [](int n) { return percent(1) + n; });
    small.take_in();
    ASSERT_EQ(small.v->capacity, 4000);
    small.v->capacity = 300;   // as if the block never grew
    // Record 1000 ends this batch and begins the cache, both under key K000, so the intake is a
    // prepend. It would bring 399 new records to the 300 held, 699 in all, against a capacity of
    // 300.
    small.batch(601, 1000, [](int n) { return percent(1) + n - 1000; });
    EXPECT_EQ(small.take_in(), Intake::Prepend);
    EXPECT_EQ(small.v->records(), 300) << "bounded by the capacity";
}

TEST(ListViewIntake, DefaultModeDropsAtTheFrontAndUncachedItemsHaveNoRecord) {
    Bench b(100);
    ASSERT_EQ(b.v->capacity, 1000);
    int first = 1;
    b.batch(1, 100, [](int n) { return n * 1000; });
    b.take_in();
    for (int i = 0; i < 12; ++i) {
        // Batches overlap by one record, so each append adds 99. After twelve the last record is
        // 100 + 12 * 99 = 1288, and a capacity of 1000 leaves 289 to 1288.
        first += 99;
        b.batch(first, first + 99, [](int n) { return n * 1000; });
        ASSERT_EQ(b.take_in(), Intake::Append) << i;
    }
    EXPECT_EQ(b.v->records(), 1000) << "at most the capacity";
    EXPECT_EQ(b.key_at(0), "K289") << "the oldest records were dropped";
    EXPECT_EQ(b.key_at(999), "K288") << "record 1288 is the last";
    EXPECT_EQ(b.v->entry_of_item(b.v->first_item + 1000), nullptr) << "the free slot is not a record";
    EXPECT_EQ(b.v->entry_of_item(b.v->first_item - 1), nullptr);
    EXPECT_EQ(b.v->entry_of_item(b.v->first_item + 999), b.v->slot(999));
}

// Bad batches: empty slots (all NUL, or a NUL right after the key) are
// skipped wherever they stand; keys out of order are kept in the order
// given, each item with its own record.
TEST(ListViewIntake, EmptySlotsAreSkippedAndKeysKeepTheOrderGiven) {
    Bench b(6);
    b.batch(1, 6, percent);
    std::memset(b.v->buffer_slot(1), 0, kRecord);
    // This slot keeps its key and position; the NUL in the first byte of the text is enough to
    // make it count as empty.
    b.v->buffer_slot(3)[10 + kKey] = 0;
    std::memset(b.v->buffer_slot(5), 0, kRecord);
    EXPECT_EQ(b.take_in(), Intake::Restart);
    ASSERT_EQ(b.v->records(), 3);
    EXPECT_EQ(b.key_at(0) + b.key_at(1) + b.key_at(2), "K001K003K005");

    Bench u(5);
    u.v->clear_buffer();
    const int order[] = {5, 2, 9, 1};
    for (int s = 0; s < 4; ++s) u.put(s, order[s], percent(order[s]));
    EXPECT_EQ(u.take_in(), Intake::Restart);
    ASSERT_EQ(u.v->records(), 4);
    for (int s = 0; s < 4; ++s) {
        const unsigned char* record = u.v->entry_of_item(u.v->first_item + s);
        ASSERT_NE(record, nullptr) << s;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 10), kKey), "K00" + std::to_string(order[s]));
    }
    // The last position, 1,000,000, lies below the first, 5,000,000, so the distance between them
    // gives no usable spacing. The count must still cover the four records.
    EXPECT_GE(u.v->item_count, 4) << "an item for every record";
}

TEST(ListViewItemCount, EstimatedFromPositionsInSixtyFourBits) {
    struct Case {
        int32_t n, f, t;
        int32_t count, first;
    };
    // In the first row 100 steps span 10,000,000 positions, a tenth of the scale, hence about
    // 1,000 items. The product 100 * 100,000,000 no longer fits 32 bits. In the second row the
    // positions reach from 0 to the end, so the count is exactly the records held.
    const Case cases[] = {
        {101, 5000000, 15000000, 1002, 60},
        {3, 0, 100000000, 3, 0},
        {101, 0, 1000000, 10001, 0},
        {2, 50000000, 50000001, 100000000, 50000000},   // D = 1: clamped
        {5, 30000000, 30000000, 40002, 12000},          // D = 0: 10,000
    };
    for (const Case& c : cases) {
        qv::panelwnd::lv::Estimate e = qv::panelwnd::lv::estimate(c.n, c.f, c.t);
        EXPECT_EQ(e.item_count, c.count) << c.n << " " << c.f << " " << c.t;
        EXPECT_EQ(e.first_item, c.first) << c.n << " " << c.f << " " << c.t;
    }
    Bench b(3);
    b.batch(1, 3, [](int n) { return n == 1 ? 0 : n == 3 ? 100000000 : 500; });
    b.take_in();
    EXPECT_EQ(b.host.item_count, 3) << "positions 0 and 100,000,000: first item + 3";
    Bench zero(3);
    zero.batch(1, 3, [](int) { return 0; });
    zero.take_in();
    EXPECT_GT(zero.host.item_count, 0) << "records that never set a position still show";
}

TEST(ListViewRequests, HintsReadOnFromTheCacheOrJumpByPosition) {
    struct Case {
        const char* what;
        char mode;
        // The cached range counts from 1 and hints from 0, so the last cached item is cached_last
        // - 1 in a hint. 'T' with -1 therefore starts on that item, and 'F' with -3 starts two
        // items before the cache.
        char anchor;            // the hint counted from the cached range's first ('F') or last ('T') item
        int32_t from, to;       // 0-based hint
        int32_t event;
        std::string key;        // request key of GET-NEXT and GET-PRIOR
    };
    const Case cases[] = {
        {"just after the cache: GET-NEXT from the last key", 0, 'T', -1, 19, 500, "K110"},
        {"far beyond, default mode: START-AT", 0, 'T', 5000, 5020, 501, ""},
        {"far beyond, mode A: reads on", 'A', 'T', 5000, 5020, 500, "K110"},
        {"just before the cache: GET-PRIOR with the first key", 0, 'F', -3, 10, -500, "K011"},
    };
    for (const Case& c : cases) {
        Bench b(100, c.mode);
        b.batch(11, 110, [](int n) { return n * 100000; });
        b.take_in();
        // Drops whatever the intake recorded, so that the size checked below counts the hint's
        // request alone.
        b.host.events.clear();
        int32_t anchor = c.anchor == 'F' ? b.v->cached_first : b.v->cached_last;
        b.v->cache_hint(b.host, anchor + c.from, anchor + c.to);
        ASSERT_EQ(b.host.events.size(), 1u) << c.what;
        EXPECT_EQ(b.host.events[0], c.event) << c.what;
        if (!c.key.empty()) {
            EXPECT_EQ(b.request_key(), c.key) << c.what;
        }
    }
}

TEST(ListViewRequests, RepeatsWarnAtTheSeventhGetNextAndTheThirtySecondStartAt) {
    Bench b(3);
    b.batch(1, 3, [](int n) { return n * 1000; });
    b.take_in();
    for (int i = 1; i <= 6; ++i) {
        // No batch answers the request, so cached_last and the key asked from stay the same and
        // the calls count as repeats. take() plays a program that accepts the event but supplies
        // nothing.
        b.v->cache_request(b.host, b.v->cached_last, b.v->cached_last + 10);
        EXPECT_EQ(b.host.take(), 500) << i;
    }
    EXPECT_TRUE(b.host.warnings.empty());
    b.v->cache_request(b.host, b.v->cached_last, b.v->cached_last + 10);
    ASSERT_EQ(b.host.warnings.size(), 1u);
    EXPECT_EQ(b.host.warnings[0],
              "Check the LISTVIEW END-OF-FILE or GET-NEXT logic in your program.\r\r"
              "Your program is looping because it did not provide valid data\r"
              "in response to five consecutive, identical GET-NEXT events.\r"
              "Your program may hang or abend if you continue.");
    // The seventh call puts event 8003 in the place of another GET-NEXT.
    EXPECT_EQ(b.host.take(), 8003);
    EXPECT_EQ(b.v->last_position, 100000000) << "the list counts as complete";
    EXPECT_EQ(b.host.types, std::vector<int16_t>(b.host.types.size(), 7)) << "every list-view event is of type 7";

    // start_at() takes its position from the area; with 0 left there, the calls below all ask for
    // the same place.
    std::memset(b.area.data() + b.v->def.layout.start_at(), 0, 4);
    for (int i = 1; i <= 31; ++i) {
        b.v->start_at(b.host);
        EXPECT_EQ(b.host.take(), 501) << i;
    }
    b.v->start_at(b.host);
    EXPECT_EQ(b.host.take(), 0) << "the 32nd identical START-AT records nothing";
    EXPECT_EQ(b.host.warnings.size(), 2u);

    // Two list views asking in turn keep their own counts.
    Bench other(3);
    other.batch(1, 3, [](int n) { return n * 1000; });
    other.take_in();
    Bench again(3);
    again.batch(1, 3, [](int n) { return n * 1000; });
    again.take_in();
    // Both views ask from the same key K003 in turn. Each reaches its own seventh request in the
    // last round, so each warns once.
    for (int i = 1; i <= 7; ++i) {
        other.v->cache_request(other.host, other.v->cached_last, other.v->cached_last + 10);
        other.host.take();
        again.v->cache_request(again.host, again.v->cached_last, again.v->cached_last + 10);
        again.host.take();
    }
    EXPECT_EQ(other.host.warnings.size(), 1u);
    EXPECT_EQ(again.host.warnings.size(), 1u);
}

TEST(ListViewRequests, HomeEndAndAnEmptyCountStartAtPositions) {
    Bench b(3);
    b.batch(5, 7, [](int n) { return n * 1000; });
    b.take_in();
    EXPECT_TRUE(b.v->home_or_end(b.host, true));
    EXPECT_EQ(b.host.take(), 501);
    int32_t position;
    std::memcpy(&position, b.area.data() + b.v->def.layout.start_at(), 4);
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(b.v->home_or_end(b.host, false));
    std::memcpy(&position, b.area.data() + b.v->def.layout.start_at(), 4);
    EXPECT_EQ(position, 100000000) << "End starts at the last record";
    // Takes the event of End, so that the next request does not find it still pending.
    b.host.take();

    b.v->item_count = 0;
    // An item's position is its share of the item count, and with a count of 0 there is no share
    // to work out.
    b.v->start_at_item(b.host, 40);
    std::memcpy(&position, b.area.data() + b.v->def.layout.start_at(), 4);
    EXPECT_EQ(position, 0) << "no item count: from the beginning";

    Bench at_start(3);
    at_start.batch(1, 3, [](int n) { return (n - 1) * 1000; });
    at_start.take_in();
    EXPECT_FALSE(at_start.v->home_or_end(at_start.host, true)) << "Home at position 0 is left to the control";
}

TEST(ListViewRequests, APreloadAsksOnOnceAnUpdateUntilTheLastPosition) {
    struct Case {
        int32_t last_position;
        size_t requests;
    };
    for (Case c : {Case{5000, 1}, Case{100000000, 0}}) {
        Bench b(3, 'P');
        // Only the last record's position differs between the two cases: at 5,000 there is more to
        // read, at 100,000,000 the end has been reached.
        b.batch(1, 3, [&](int n) { return n == 3 ? c.last_position : n * 1000; });
        Intake intake = b.take_in();
        b.host.events.clear();
        EXPECT_EQ(b.v->follow_up(b.host, intake, b.v->cached_last), c.requests > 0) << c.last_position;
        EXPECT_EQ(b.host.events.size(), c.requests) << c.last_position;
    }
}

TEST(ListViewDefinition, RefusedDefinitionsNameTheirFault) {
    // Builds a definition that passes, lets change() alter it, and returns its raw bytes. The text
    // ends at byte 10 + 6 + 10 = 26 of a 30-byte record; a text of 20 would end at 36.
    auto descriptor = [](auto change) {
        qv::listview::Descriptor d;
        std::memset(&d, 0, sizeof d);
        d.exchange_offset.set(10);
        d.buffer_offset.set(100);
        d.list_max.set(5);
        d.record_length.set(30);
        d.column_count.set(1);
        d.key_length.set(6);
        d.columns[0].text_offset.set(7);
        d.columns[0].text_length.set(10);
        change(d);
        std::vector<unsigned char> bytes(sizeof d);
        std::memcpy(bytes.data(), &d, sizeof d);
        return bytes;
    };
    using D = qv::listview::Descriptor;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t panel3;
        bool refused;
    };
    // 260 is the two offsets, 10 and 100, plus five records of 30 bytes. The same definition with
    // 259 is refused, which fixes the bound to the byte.
    const Case cases[] = {
        {"good", descriptor([](D&) {}), 260, false},
        {"no columns", descriptor([](D& d) { d.column_count.set(0); }), 260, true},
        {"16 columns", descriptor([](D& d) { d.column_count.set(16); }), 260, true},
        {"key 0", descriptor([](D& d) { d.key_length.set(0); }), 260, true},
        {"key 256", descriptor([](D& d) { d.key_length.set(256); }), 9000, true},
        {"record shorter than its key", descriptor([](D& d) { d.record_length.set(16); }), 260, true},
        {"column past the record", descriptor([](D& d) { d.columns[0].text_length.set(20); }), 260, true},
        {"LISTVIEW-MAX 0", descriptor([](D& d) { d.list_max.set(0); }), 260, true},
        {"buffer beyond Panel-3", descriptor([](D&) {}), 259, true},
        {"buffer over the exchange area", descriptor([](D& d) { d.buffer_offset.set(40); }), 260, true},
    };
    for (const Case& c : cases) {
        Definition d;
        // check_definition() returns the text of the fault, and an empty text means that the
        // definition is accepted.
        EXPECT_EQ(!qv::panelwnd::lv::check_definition(c.bytes, c.panel3, d).empty(), c.refused) << c.what;
    }
}

TEST(ListViewMemory, BlocksAreCountedGrowthIsCappedAndFailureKeepsWhatIsHeld) {
    Bench b(3, 'A');
    EXPECT_EQ(b.blocks.get(), 2) << "cache and selection store";
    // With the limit at the present size a larger block is refused, although mode 'A' would grow.
    // The appends must then go on within the 300 records held, dropping the oldest.
    b.v->block_limit = b.v->cache.size;   // growth refused from now on
    int first = 1;
    b.batch(1, 3, [](int n) { return n * 10; });
    b.take_in();
    for (int i = 0; i < 199; ++i) {
        // Each batch repeats one record and adds two, so 199 appends end at record 401, of which
        // the last 300 remain.
        first += 2;
        b.batch(first, first + 2, [](int n) { return n * 10; });
        ASSERT_EQ(b.take_in(), Intake::Append) << i;
    }
    EXPECT_EQ(b.v->capacity, 300) << "the block did not grow";
    EXPECT_EQ(b.v->records(), 300) << "the list holds what the block holds";
    EXPECT_EQ(b.key_at(299), "K401");
    b.v->block_limit = size_t{1} << 28;
    // K401 repeats the last cached key, and the two records behind it no longer fit into 300, so
    // this append makes the block grow.
    b.batch(401, 403, [](int n) { return n * 10; });
    b.take_in();
    EXPECT_EQ(b.v->capacity, 600) << "growth by one increment once allowed";
    b.v->release(b.v->cache);
    EXPECT_EQ(b.blocks.get(), 1);
}

}  // namespace
}  // namespace qvtest
