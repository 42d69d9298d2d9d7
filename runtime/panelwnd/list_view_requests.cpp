// The record requests of a list view (GET-NEXT, GET-PRIOR, START-AT) made
// from the control's cache hints, the Home and End keys and the follow-ups
// of an update; the repeat protection against a program that answers
// without progress; and the item count estimated from the positions.
#include <algorithm>
#include <cstring>

#include "runtime/panelwnd/list_view.h"

namespace qv::panelwnd::lv {

namespace {

using listview::kLastPosition;

// No position can have this value: a GET-NEXT or GET-PRIOR breaks a series
// of START-AT requests with it.
constexpr int32_t kNoStartAt = 999000000;

// In modes 'A' and 'P' cache_request goes on from the edge of the cached records by key, however
// far away the hinted items are. In the other modes a distant hint restarts the list by position.
bool growing(char mode) { return mode == 'A' || mode == 'P'; }

// Takes 64 bits so that a large product is clamped here and not cut off on its way to int32_t.
int32_t clamp_count(int64_t count) { return static_cast<int32_t>(std::clamp<int64_t>(count, 0, kLastPosition)); }

}  // namespace

// Scales the n - 1 steps between the cached records to the whole range of positions. With 21
// records from position 0 to a tenth of kLastPosition, 20 * 10 + 1 gives 201 items.
Estimate estimate(int32_t n, int32_t first_position, int32_t last_position) {
    int64_t distance = int64_t{last_position} - first_position;
    // Equal positions, as with a single record, would otherwise divide by zero.
    if (distance <= 0) distance = 10000;
    // A first position other than 0 means that something lies before the cached records, so one
    // more item is counted.
    int64_t count = (int64_t{n} - 1) * kLastPosition / distance + 1 + (first_position != 0 ? 1 : 0);
    Estimate e;
    e.item_count = clamp_count(count);
    int64_t share = int64_t{e.item_count} * first_position / kLastPosition;
    // first_item counts from 0. Close to the beginning the share can round down to 0, which would
    // leave no room for the records before the cached ones; the 10 added keeps it above 0.
    if (first_position == 0) e.first_item = 0;
    else if (first_position < 10000000) e.first_item = clamp_count(share + 10);
    else e.first_item = clamp_count(share);
    return e;
}

std::string repeat_caption(std::string_view panel_name) {
    while (!panel_name.empty() && panel_name.back() == ' ') panel_name.remove_suffix(1);
    return "Tavolin detected an error in how your program handles events from panel " + std::string(panel_name);
}

std::string repeat_warning(char request, std::string_view) {
    switch (request) {
        case 'N':
            return "Check the LISTVIEW END-OF-FILE or GET-NEXT logic in your program.\r\r"
                   "Your program is looping because it did not provide valid data\r"
                   "in response to five consecutive, identical GET-NEXT events.\r"
                   "Your program may hang or abend if you continue.";
        case 'P':
            return "Check the LISTVIEW GET-PRIOR logic in your program.\r\r"
                   "Your program is looping because it did not provide valid data \r"
                   "in response to five consecutive, identical GET-PRIOR events.\r"
                   "Your program may hang or abend if you continue.";
        default:
            return "Check the LISTVIEW START-AT logic in your program.\r\r"
                   "Your program is looping because it did not provide valid data\r"
                   "in response to 30 consecutive, identical START-AT events.\r"
                   "Your program may hang or abend if you continue.";
    }
}

void ListView::cache_hint(Host& host, int32_t from, int32_t to) {
    int32_t first = from + 1, last = to + 1;
    if (mode == 'P') {
        first = 1;
        host.trace("LVN_ODCACHEHINT (Preload:Suppress)");
    }
    // A hint wider than the cache is cut to nine tenths of it: with a capacity of 100, items 1 to
    // 150 become 1 to 91. follow_up later compares against this cut end.
    if (int64_t{last} - first > capacity) last = first + static_cast<int32_t>(int64_t{capacity} * 9 / 10);
    hint_end = last;
    cache_request(host, first, last);
}

// Chooses the request for items first to last, counted from 1 like cached_first and cached_last. A
// range that touches an edge of the cache is continued by key, a distant one restarts by position,
// and one wholly cached asks for nothing.
void ListView::cache_request(Host& host, int32_t first, int32_t last) {
    const int32_t cf = cached_first, ct = cached_last, l = look_ahead;
    if (last_position == 0 || records() == 0) {
        start_at_item(host, first);
    } else if (first < cf && last >= cf) {
        get_prior(host);
    } else if (last > ct) {
        // A hint that starts past the cache, but by less than look_ahead from cached_first, is
        // treated as starting at the last cached record, so that it becomes a GET-NEXT and not a
        // restart.
        if (first >= ct && (int64_t{first} - l < cf || growing(mode))) first = ct;
        if (first < cf || first > ct) {
            start_at_item(host, first);
        } else {
            // get_next sends whatever key the request field holds, so the last record's key must
            // be stored first; get_prior stores its own.
            std::memcpy(field(def.layout.request_key(), def.key_length).data(), key_of(slot(records() - 1)).data(),
                        static_cast<size_t>(def.key_length));
            get_next(host);
        }
    } else {
        // A range before the cache may still be reached by GET-PRIOR if look_ahead closes the gap.
        // With cached_first 100 and look_ahead 20, items 70 to 85 extend to 105 and are read
        // backwards, while 40 to 60 extend only to 80 and restart at item 40.
        if (last <= cf) last += l;
        if (last < cf && !growing(mode)) start_at_item(host, first);
        else if (first < cf) get_prior(host);
    }
}

namespace {

// GET-NEXT ('N') and GET-PRIOR ('P'): the repeat protection and the event.
void keyed_request(ListView& v, Host& host, char request) {
    host.waiting_for_records();
    v.last_start_at = kNoStartAt;
    // The sign tells the two requests apart: GET-PRIOR is the negated GET-NEXT event, which is why
    // start_at looks for both.
    int32_t event = request == 'N' ? v.def.request_event : -v.def.request_event;
    std::span<unsigned char> key = v.field(v.def.layout.request_key(), v.def.key_length);
    bool repeated = v.last_request_key.size() == key.size() &&
                    std::equal(key.begin(), key.end(), v.last_request_key.begin());
    if (repeated) {
        // The first request with a key sets the count to 1 and five counted repeats bring it to 6;
        // the next one warns and is not sent.
        if (v.repeat_count > 5) {
            // Marking the last record as the end of the list keeps follow_up and the End key from
            // asking for more.
            if (request == 'N' && v.records() > 0) {
                int32_t last = kLastPosition;
                std::memcpy(v.slot(v.records() - 1) + 6, &last, 4);
                v.last_position = kLastPosition;
            }
            host.warn(repeat_warning(request, {}));
            host.record(8003, 7);
            return;
        }
        // A repeat made while an event is still pending does not count against the program.
        if (!host.event_pending()) ++v.repeat_count;
    } else {
        v.repeat_count = 1;
        v.last_request_key.assign(key.begin(), key.end());
    }
    v.request_flag = 'C';
    host.trace(request == 'N' ? "LISTVIEW-GET-NEXT     (Event)" : "LISTVIEW-GET-PRIOR    (Event)", event);
    host.record(event, 7);
}

}  // namespace

void ListView::get_next(Host& host) { keyed_request(*this, host, 'N'); }

void ListView::get_prior(Host& host) {
    if (records() == 0) return;
    std::memcpy(field(def.layout.request_key(), def.key_length).data(), key_of(slot(0)).data(),
                static_cast<size_t>(def.key_length));
    keyed_request(*this, host, 'P');
}

// The caller must have put the wanted position in the start-at field. Pending GET-NEXT or
// GET-PRIOR events are dropped first, since they continue from records that the restart leaves
// behind.
void ListView::start_at(Host& host) {
    if (host.pending_is(def.request_event) || host.pending_is(-def.request_event)) host.drop_pending();
    int32_t position;
    std::memcpy(&position, field(def.layout.start_at(), 4).data(), 4);
    if (position == last_start_at) {
        // Counts as keyed_request does, but allows 30 repeats of one position before it warns and
        // sends nothing.
        if (repeat_count > 30) {
            host.warn(repeat_warning('S', {}));
            return;
        }
        ++repeat_count;
    } else {
        repeat_count = 1;
        host.trace("Restart List             (Event/%) ", def.start_at_event, position);
        last_start_at = position;
    }
    request_flag = 'C';
    host.record(def.start_at_event, 7);
}

// Turns an item number into a position by proportion: item 51 of 200 gives 50/200, a quarter of
// kLastPosition, and item 1 gives 0.
void ListView::start_at_item(Host& host, int32_t item) {
    std::span<unsigned char> field_bytes = field(def.layout.start_at(), 4);
    int32_t position;
    std::memcpy(&position, field_bytes.data(), 4);
    // A pending restart at either end, such as one from Home or End, is not overwritten by a cache
    // hint that arrives meanwhile.
    if (host.pending_is(def.start_at_event) && (position == 0 || position == kLastPosition)) return;
    // Without an item count there is nothing to divide: start at the beginning.
    position = item_count <= 0 ? 0
                               : static_cast<int32_t>(std::clamp<int64_t>(
                                     (int64_t{item} - 1) * kLastPosition / item_count, 0, kLastPosition));
    std::memcpy(field_bytes.data(), &position, 4);
    start_at(host);
}

// False means that the end asked for is already cached, and the caller then leaves the key to the
// default processing.
bool ListView::home_or_end(Host& host, bool home) {
    std::span<unsigned char> field_bytes = field(def.layout.start_at(), 4);
    end_asked = home_asked = false;
    if (home) {
        if (first_position == 0) return false;
        home_asked = true;
        std::memset(field_bytes.data(), 0, 4);
        start_at(host);
        return true;
    }
    if (last_position == kLastPosition) return false;
    end_asked = true;
    if (growing(mode)) {
        // Five items past the cache are enough to make cache_request send a GET-NEXT; a growing
        // list does not jump to its end.
        cache_request(host, cached_first, cached_last + 5);
    } else {
        int32_t last = kLastPosition;
        std::memcpy(field_bytes.data(), &last, 4);
        start_at(host);
    }
    return true;
}

void ListView::compute_item_count(Host& host) {
    take_positions();
    const int32_t n = records(), f = first_position, t = last_position;
    if (n == 0) {
        // An empty list sets the count to 0 only after a reset; otherwise the earlier count stays.
        if (reset_flag == 'R') {
            item_count = first_item = 0;
            host.set_item_count(0);
            host.trace("Listview range     (List is EMPTY) ");
        }
        return;
    }
    auto estimated = [&] {
        Estimate e = estimate(n, f, t);
        item_count = e.item_count;
        first_item = e.first_item;
    };
    if (mode == 'P' && f <= 0) {
        // While the end is not loaded the count stays at least one above the records, so there is
        // an item left to scroll to: 200 records give 201 * 101 / 100 = 203.
        item_count = t >= kLastPosition ? n : clamp_count((int64_t{n} + 1) * 101 / 100);
        host.trace(t >= kLastPosition ? "Listview range ABSOLUTE    (Range) " : "Listview range ADJUST      (Range) ",
                   item_count);
    } else if (t >= kLastPosition) {
        if (f >= kLastPosition) {
            if (item_count == 0) {
                item_count = 1;
                first_item = 0;
                host.trace("Listview range  (List of ONE)");
            }
        } else if (f == 0 || first_item > 0) {
            // The end is cached and the number of items before the cache is known, so the count is
            // a sum and not an estimate: 180 + 20 = 200.
            item_count = clamp_count(int64_t{first_item} + n);
        } else {
            estimated();
        }
    } else {
        estimated();
        // More records follow, yet the estimate leaves no item after the cached ones. It grows by
        // one percent plus 10, so 100 becomes 111.
        if (item_count <= int64_t{first_item} + n) {
            item_count = clamp_count((int64_t{item_count} * 101 + 1000) / 100);
            host.trace("Listview range INCREMENT   (Range) ", item_count);
        }
    }
    cached_first = first_item + 1;
    cached_last = first_item + n;
    host.set_item_count(item_count);
}

// Asks for the next records after an update, in a preload or when appended records have not gone
// past the hinted end. True means that the request was passed to cache_request.
bool ListView::follow_up(Host& host, Intake intake, int32_t last_changed_item) {
    if (records() == 0) return false;
    if (mode != 'P' && !(intake == Intake::Append && hint_end >= last_changed_item)) return false;
    // An end well past the filled slots keeps the preload asking until last_position reaches the
    // end.
    if (mode == 'P') hint_end = next_slot + 1000;
    // The positions cannot change inside one update: one request at most.
    if (last_position >= kLastPosition) return false;
    // A preload's request goes before a focus event; a list loaded to its
    // end leaves the focus event to the window manager.
    if (mode == 'P' && host.focus_event_pending()) host.drop_pending();
    host.trace("Force GET-NEXT           (From/To) ", cached_last, hint_end);
    cache_request(host, cached_last, hint_end);
    return true;
}

}  // namespace qv::panelwnd::lv
