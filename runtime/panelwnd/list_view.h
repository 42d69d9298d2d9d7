// List views fed page by page: the record cache and buffer intake
// (list_view_cache.cpp), the record requests and item count
// (list_view_requests.cpp), creation, the update cycle and teardown
// (list_view.cpp), notifications, selection and label editing
// (list_view_notify.cpp).
//
// The list view keeps its state in a `ListView` of its own, one per control
// window, never in Panel-2: two windows of one definition each have their
// cache, selection and repeat record. The cache and the selection store are
// platform memory blocks counted in the global area.
//
// The cache engine talks to its window through `Host`, so that its rules run
// in the unit tests without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/memory.h"
#include "qvplat/record.h"
#include "qvplat/window_types.h"
#include "runtime/common/list_view_records.h"
#include "runtime/masks/masks.h"

namespace qv::panelwnd {

struct Message;
struct Control;

namespace lv {

// The checked definition of a list view.
struct Definition {
    int32_t exchange_offset = 0;   // in Panel-3
    int32_t buffer_offset = 0;     // in Panel-3 (exchange offset + the descriptor's buffer offset)
    int32_t list_max = 0;
    int32_t record_length = 0;
    int32_t columns = 0;
    int32_t key_length = 0;
    int16_t request_event = 0, start_at_event = 0, label_edit_event = 0, select_event = 0;
    uint32_t ex_style = 0;
    char default_mode = 0;
    listview::ColumnDefinition column[listview::kMaxColumns] = {};
    listview::ExchangeLayout layout;
};

// Checks a descriptor against the size of Panel-3. Empty: usable; else the
// reason it is refused.
std::string check_definition(std::span<const unsigned char> descriptor, size_t panel3_size, Definition& out);

enum class Intake { Nothing, Restart, Append, Prepend, Update };

// What the cache engine asks of the window it serves.
class Host {
public:
    virtual ~Host() = default;
    virtual void record(int32_t event, int16_t type) = 0;
    virtual bool event_pending() = 0;
    // The pending event is `event` of this window (type 7).
    virtual bool pending_is(int32_t event) = 0;
    // The pending event is the focus event 8901, whichever window it came from.
    virtual bool focus_event_pending() = 0;
    virtual void drop_pending() = 0;
    virtual void warn(std::string_view text) = 0;   // the repeat warning box
    virtual void set_item_count(int32_t count) = 0;
    virtual int32_t top_index() = 0;
    virtual void ensure_visible(int32_t item) = 0;
    virtual void waiting_for_records() = 0;
    virtual void trace(std::string_view text, int32_t a = 0, int32_t b = 0) = 0;
};

// Memory blocks of a list view (platform GlobalAlloc blocks, counted).
struct Block {
    win::HANDLE handle = 0;
    unsigned char* data = nullptr;
    size_t size = 0;
};

// The state of one list view.
class ListView {
public:
    ListView(const Definition& d, std::span<unsigned char> exchange, I16* block_count);
    // Lays the exchange area and the buffer over `area` (from the exchange area on).
    void bind(std::span<unsigned char> area);
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    Definition def;
    std::span<unsigned char> exchange;   // the exchange area (without the buffer)
    std::span<unsigned char> buffer;     // list max x record length
    I16* block_count = nullptr;          // the global area's count of blocks
    // Largest cache block: growth stops here (also the test's injected limit).
    size_t block_limit = size_t{1} << 28;

    // Cache (5.120).
    Block cache;
    char mode = 0;                 // current caching mode
    int32_t increment = 0, capacity = 0;
    int32_t next_slot = 1;         // first free slot + 1
    int32_t first_position = 0, last_position = 0;
    int32_t item_count = 0, first_item = 0, hint_end = 0;
    int32_t cached_first = 0, cached_last = 0;
    char request_flag = 0, reset_flag = 0, view = 0, edit_flag = 0;
    int32_t look_ahead = 100;
    // Selection store (5.124): one range of two keys.
    Block selection;
    int16_t selection_count = 0;
    // Repeat record of this list view (5.121).
    int16_t repeat_count = 0;
    std::vector<unsigned char> last_request_key;
    int32_t last_start_at = 0;
    // Set while a text request answers the control, so that the state it
    // sends back is not taken for the user's selection.
    bool answering_text = false;
    // A scroll-to key not cached has been asked for once.
    bool scroll_asked = false;
    // End asked the program for the records at the end: once they are in,
    // the control is given End again, so that it goes to the last record
    // as it does when the list already holds it. Home the same way.
    bool end_asked = false;
    bool home_asked = false;
    // Home or End pressed with Shift asked for records: the key of the
    // selection mark's record (the anchor) and its item, so that the range
    // from it to the first or last record is the selection once that record
    // is in, whatever records between were never loaded. Empty: none.
    std::vector<unsigned char> shift_anchor;
    int32_t shift_anchor_item = -1;
    // The row the person last selected alone (the control's anchor for
    // Shift) and its record's key: a Shift range from it still names its
    // record once the cache no longer holds it (End loaded the last batch
    // in its place). Empty: none.
    std::vector<unsigned char> anchor_key;
    int32_t anchor_item = -1;
    // The items the person selected while their records were not cached (a
    // key or a click that moved past the records held), -1 for none: the
    // update that brings their records selects them.
    int32_t uncached_from = -1, uncached_to = -1;
    // The mask record of each column, read once at creation, and the mask
    // made ready for its cell texts.
    std::vector<unsigned char> column_masks[listview::kMaxColumns];
    masks::PreparedMask column_prepared[listview::kMaxColumns];

    int32_t records() const { return next_slot - 1; }
    unsigned char* slot(int32_t s) const { return cache.data + static_cast<size_t>(s) * def.record_length; }
    unsigned char* buffer_slot(int32_t s) const { return buffer.data() + static_cast<size_t>(s) * def.record_length; }
    std::span<unsigned char> field(int32_t offset, int32_t length) const {
        return exchange.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    }
    std::span<unsigned char> key_of(unsigned char* record) const {
        return {record + listview::kKeyOffset, static_cast<size_t>(def.key_length)};
    }
    static int32_t position_of(const unsigned char* record);
    bool empty_record(const unsigned char* record) const { return record[listview::kKeyOffset + def.key_length] == 0; }

    // ---- the cache (list_view_cache.cpp) ----
    bool allocate(size_t bytes, Block& block);
    void release(Block& block);
    // Algorithm 2: the current mode from the request, the default or the view.
    void check_mode(Host& host);
    // The cache block and the selection store for the first time (creation).
    void create_cache(Host& host);
    Intake intake_state(Host& host);
    // Intake steps; each reports the slots it changed.
    void append(int32_t& first_changed, int32_t& last_changed);
    void prepend(Host& host, int32_t& first_changed, int32_t& last_changed);
    void update_in_place(int32_t& first_changed, int32_t& last_changed);
    void make_room();
    void take_positions();
    // The item index of the cached record with `key`, or -1.
    int32_t find(std::span<const unsigned char> key) const;
    // The record shown as `item`, null when it is not cached.
    unsigned char* entry_of_item(int32_t item) const {
        int64_t s = int64_t{item} - first_item;
        if (cache.data == nullptr || s < 0 || s >= records()) return nullptr;
        return slot(static_cast<int32_t>(s));
    }
    void load_select(std::span<const unsigned char> key);
    void clear_buffer();

    // ---- requests and item count (list_view_requests.cpp) ----
    void cache_hint(Host& host, int32_t from, int32_t to);
    void cache_request(Host& host, int32_t first, int32_t last);
    void get_next(Host& host);
    void get_prior(Host& host);
    void start_at(Host& host);
    void start_at_item(Host& host, int32_t item);
    // Home and End: true when the key started a request.
    bool home_or_end(Host& host, bool home);
    void compute_item_count(Host& host);
    // The follow-up requests that end an update; true when one was made.
    bool follow_up(Host& host, Intake intake, int32_t last_changed_item);

    // ---- selection (list_view_notify.cpp) ----
    std::span<unsigned char> range_from() const {
        return {selection.data, selection.data ? static_cast<size_t>(def.key_length) : 0};
    }
    std::span<unsigned char> range_to() const {
        return {selection.data ? selection.data + def.key_length : nullptr,
                selection.data ? static_cast<size_t>(def.key_length) : 0};
    }
    bool selected(std::span<const unsigned char> key) const;
};

// The item count estimated from n cached records between positions F and T
// (5.121 algorithm 8.6): the count and the first item.
struct Estimate {
    int32_t item_count = 0;
    int32_t first_item = 0;
};
Estimate estimate(int32_t n, int32_t first_position, int32_t last_position);

// The repeat warning texts and caption.
std::string repeat_warning(char request, std::string_view panel_name);
std::string repeat_caption(std::string_view panel_name);

// ---- the panel window's side (list_view.cpp, list_view_notify.cpp) ----
// False when the definition is refused (box and trace line shown): no
// control is made.
bool accept_definition(Message& m, const Control& c);
// After the control window exists: columns, styles, cache, first update.
void create(Message& m, Control& c, win::HWND window);
void update(Message& m, Control& c);
void notification(Message& m, Control& c, int32_t code);
// A notification `code` of control `id` answered when it is a list view's
// LVN_GETDISPINFOA for a column whose mask formats the text, while QV_20P
// does not trace: from the control's entry alone, without the full control
// lookup. False: not answered, the full path runs.
bool quick_cell_text(Message& m, int id, int32_t code);
// The selection into the exchange area and the list view's field.
void return_select(Control& c, ListView& v);
// The items the person selected before their records were cached, selected
// once both ends are cached (the update calls it after the intake).
void take_uncached_selection(Control& c, ListView& v);
// Shift+Home or Shift+End whose records are in: the range from the anchor
// to the first (`end` false) or last record cached becomes the selection.
void select_from_anchor(Control& c, ListView& v, win::HWND window, bool end);
// WM_USER_CONTROL_CMD for a list view: LISTVIEW-SELECT.
void select_command(Message& m, Control& c);
// The control goes away: widths saved, cache and store freed.
void destroyed(Message& m, const Control& c, win::HWND window);
// The list view of a control window, or null.
ListView* find(win::HWND window);
// The same, its exchange area and buffer taken afresh from the cell's
// Panel-3 (the program may pass another area at each call); null when the
// area no longer holds them.
ListView* bound(const Message& m, win::HWND window);

}  // namespace lv
}  // namespace qv::panelwnd
