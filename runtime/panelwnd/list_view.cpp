// A list view on a panel window: the definition checked before the control
// is made, the columns with their saved widths, the cache, the update cycle
// that takes the program's batch in and asks for more, and the teardown that
// saves the widths and frees the blocks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/registry.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/list_view_host.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd::lv {

namespace {

using listview::kLastPosition;

constexpr uint32_t kSaveState = 0x0020;
constexpr uint32_t kKeyQueryValue = 0x0001, kKeyAllAccess = 0x003F;

std::map<win::HWND, std::unique_ptr<ListView>>& views() {
    static std::map<win::HWND, std::unique_ptr<ListView>> table;
    return table;
}

// The list view found last: a list asks for its cell texts many times in a
// row. Creation and teardown, the only changes of the table, keep it true.
struct LastFound {
    win::HWND window = 0;
    ListView* view = nullptr;
};
LastFound last_found;

bool all_ff(std::span<const unsigned char> key) {
    return std::all_of(key.begin(), key.end(), [](unsigned char b) { return b == 0xFF; });
}

// The saved column state's key and value name; empty key: nothing is saved
// (without an application key the state would be shared by every program).
struct SavedStateName {
    std::string key, value;
};

SavedStateName saved_state_name(const Message& m, int16_t select_event) {
    SavedStateName n;
    std::string_view app = m.global->registry_key.view();
    app = app.substr(0, app.find('\0'));
    if (app.empty()) return n;
    n.key = std::string(app) + "\\Tavolin\\Saved State";
    char number[8];
    std::snprintf(number, sizeof number, "%04d", std::abs(static_cast<int>(select_event)) % 10000);
    n.value = std::string(m.cell->panel_name.trimmed()) + number;
    return n;
}

bool saving_state(const Message& m) {
    return (static_cast<uint16_t>(items_of(*m.cell).header().panel_flags.get()) & kSaveState) != 0;
}

// Pixels of 400 dialog units across on this panel: the one conversion both
// ways, so that saved widths come back unchanged.
int32_t pixels_per_400(const Message& m) {
    win::RECT r{};
    r.right.set(400);
    win::MapDialogRect(m.window, &r);
    return r.right.get();
}

int32_t to_pixels(const Message& m, int32_t units) {
    return static_cast<int32_t>((int64_t{units} * pixels_per_400(m) + 200) / 400);
}

int16_t to_units(int32_t pixels, int32_t per_400) {
    return static_cast<int16_t>(std::clamp<int64_t>((int64_t{pixels} * 400 * 2 + per_400) / (2 * per_400), 0, 32767));
}

bool read_column_state(const Message& m, int16_t select_event, listview::ColumnState& state) {
    SavedStateName name = saved_state_name(m, select_event);
    if (name.key.empty()) return false;
    uint32_t key = 0;
    if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, name.key.c_str(), 0, kKeyQueryValue, &key) != 0) return false;
    std::memset(&state, 0, sizeof state);
    uint32_t type = 0, length = sizeof state;
    int32_t rc = win::RegQueryValueExA(key, name.value.c_str(), nullptr, &type,
                                       reinterpret_cast<unsigned char*>(&state), &length);
    win::RegCloseKey(key);
    return rc == 0 && length == sizeof state;
}

void save_column_widths(const Message& m, const ListView& v, int entry, win::HWND window) {
    trace("Save listview column widths  (COT)", {entry});
    int32_t per_400 = pixels_per_400(m);
    SavedStateName name = saved_state_name(m, v.def.select_event);
    if (per_400 <= 0 || name.key.empty()) return;
    listview::ColumnState state;
    std::memset(&state, 0, sizeof state);
    state.column_count.set(static_cast<int16_t>(v.def.columns));
    for (int i = 0; i < v.def.columns; ++i) {
        auto pixels = static_cast<int32_t>(win::SendMessageA(window, win::LVM_GETCOLUMNWIDTH, static_cast<win::WPARAM>(i), 0));
        state.widths[i].set(to_units(pixels, per_400));
    }
    uint32_t key = 0, disposition = 0;
    if (win::RegCreateKeyExA(win::HKEY_CURRENT_USER, name.key.c_str(), 0, nullptr, 0, kKeyAllAccess, nullptr,
                             &key, &disposition) != 0)
        return;
    win::RegSetValueExA(key, name.value.c_str(), 0, win::REG_BINARY, reinterpret_cast<const unsigned char*>(&state),
                        sizeof state);
    win::RegCloseKey(key);
}

void set_column(const Message& m, const ListView& v, win::HWND window, int i, int32_t width, bool insert) {
    const listview::ColumnDefinition& col = v.def.column[i];
    std::string heading = panel_text(m, 6, col.heading.get());
    win::LVCOLUMNA column{};
    std::memset(&column, 0, sizeof column);
    char align = col.alignment.bytes[0];
    column.mask.set(insert ? win::LVCF_FMT | win::LVCF_WIDTH | win::LVCF_TEXT | win::LVCF_SUBITEM : win::LVCF_TEXT);
    column.fmt.set(align == '2' ? win::LVCFMT_RIGHT : align == '3' ? win::LVCFMT_CENTER : win::LVCFMT_LEFT);
    column.cx.set(width);
    column.pszText.set(low_copy(heading.c_str(), heading.size() + 1));
    column.cchTextMax.set(col.text_length.get());
    column.iSubItem.set(i);
    win::SendMessageA(window, insert ? win::LVM_INSERTCOLUMNA : win::LVM_SETCOLUMNA, static_cast<win::WPARAM>(i),
                      reinterpret_cast<win::LPARAM>(&column));
}

void report_refused(Message& m, const Control& c, const std::string& reason) {
    trace("Listview definition refused (COT)", {c.number, reason});
    message_box(m, "Internal error: list view " + std::to_string(c.number) + " of panel " + name_of(*m.cell) +
                       " cannot be shown (" + reason + ").",
                "Tavolin:  QV_20P (Internal error)", 0x10);
}

// Brings the item of `slot` to the top of the list.
void scroll_to_top(win::HWND window, int32_t item) {
    win::POINT at{};
    win::SendMessageA(window, win::LVM_GETITEMPOSITION, static_cast<win::WPARAM>(item), reinterpret_cast<win::LPARAM>(&at));
    int32_t header = 0;
    if (auto h = static_cast<win::HWND>(win::SendMessageA(window, win::LVM_GETHEADER, 0, 0))) {
        win::RECT r{};
        win::GetWindowRect(h, &r);
        header = r.bottom.get() - r.top.get();
    }
    win::SendMessageA(window, win::LVM_SCROLL, 0, at.y.get() - header);
}

// Invalidates the items first..last: from the first item's position to the
// last item's far corner when the last lies below and right of the first,
// else across the control's whole height (report and list view) or width
// (icon views); clipped to the control.
void repaint_items(win::HWND window, const ListView& v, int32_t first, int32_t last) {
    win::RECT frame{};
    win::GetWindowRect(window, &frame);
    const int32_t width = frame.right.get() - frame.left.get(), height = frame.bottom.get() - frame.top.get();
    win::POINT a{}, b{};
    win::SendMessageA(window, win::LVM_GETITEMPOSITION, static_cast<win::WPARAM>(first), reinterpret_cast<win::LPARAM>(&a));
    win::SendMessageA(window, win::LVM_GETITEMPOSITION, static_cast<win::WPARAM>(last), reinterpret_cast<win::LPARAM>(&b));
    win::RECT bounds{};
    bounds.left.set(win::LVIR_BOUNDS);
    win::SendMessageA(window, win::LVM_GETITEMRECT, static_cast<win::WPARAM>(first), reinterpret_cast<win::LPARAM>(&bounds));
    const int32_t w = bounds.right.get() - bounds.left.get(), h = bounds.bottom.get() - bounds.top.get();
    const bool below_right = b.y.get() > a.y.get() && b.x.get() > a.x.get();
    int32_t left, top, right, bottom;
    if (v.view == '4' || v.view == '3') {
        left = a.x.get();
        right = b.x.get() + w;
        top = below_right ? a.y.get() : 0;
        bottom = below_right ? b.y.get() + h : height;
    } else {
        top = a.y.get();
        bottom = b.y.get() + h;
        left = below_right ? a.x.get() : 0;
        right = below_right ? b.x.get() + w : width;
    }
    win::RECT r{};
    r.left.set(std::clamp(left, 0, width));
    r.top.set(std::clamp(top, 0, height));
    r.right.set(std::clamp(right, 0, width));
    r.bottom.set(std::clamp(bottom, 0, height));
    win::InvalidateRect(window, &r, 1);
}

// Home or End that asked for records, once they are in: the key again
// when the list now holds its beginning or end (`reached`); pressed with
// Shift, the range from its anchor to there is the selection, whether or
// not the control still holds the anchor's record or the key state at the
// replay still shows Shift.
void replay_home_or_end(Control& c, ListView& v, win::HWND window, bool reached, win::WPARAM key) {
    std::vector<unsigned char> anchor = std::move(v.shift_anchor);
    const int32_t mark = v.shift_anchor_item;
    v.shift_anchor.clear();
    v.shift_anchor_item = -1;
    if (!reached || v.records() <= 0) return;
    win::SendMessageA(window, win::WM_KEYDOWN, key, 0);
    if (anchor.empty()) return;
    v.shift_anchor = std::move(anchor);
    v.shift_anchor_item = mark;
    select_from_anchor(c, v, window, key == win::VK_END);
}

void set_state(ListView& v, win::HWND window, int32_t item, uint32_t state, uint32_t mask) {
    win::LVITEMA i{};
    std::memset(&i, 0, sizeof i);
    i.state.set(state);
    i.stateMask.set(mask);
    v.answering_text = true;   // the run time's own change is not the user's selection
    win::SendMessageA(window, win::LVM_SETITEMSTATE, static_cast<win::WPARAM>(item), reinterpret_cast<win::LPARAM>(&i));
    v.answering_text = false;
}

}  // namespace

ListView* find(win::HWND window) {
    if (window != 0 && window == last_found.window) return last_found.view;
    auto& table = views();
    auto it = table.find(window);
    if (it == table.end()) return nullptr;
    last_found = {window, it->second.get()};
    return last_found.view;
}

namespace {

// The exchange area and buffer of `d` in the cell's Panel-3.
std::span<unsigned char> area_of(const Message& m, const Definition& d) {
    Items items = items_of(*m.cell);
    return Items::slice(items.p3, items.size3, d.exchange_offset,
                        int64_t{d.buffer_offset} - d.exchange_offset + int64_t{d.list_max} * d.record_length);
}

}  // namespace

ListView* bound(const Message& m, win::HWND window) {
    ListView* v = find(window);
    if (v == nullptr) return nullptr;
    std::span<unsigned char> area = area_of(m, v->def);
    if (area.empty()) return nullptr;
    // The area's length follows from the definition: only its start can move.
    if (area.data() != v->exchange.data()) v->bind(area);
    return v;
}

bool accept_definition(Message& m, const Control& c) {
    Definition d;
    std::string reason = check_definition(c.descriptor, items_of(*m.cell).size3, d);
    if (reason.empty()) return true;
    report_refused(m, c, reason);
    return false;
}

void create(Message& m, Control& c, win::HWND window) {
    Definition d;
    Items items = items_of(*m.cell);
    if (window == 0 || !check_definition(c.descriptor, items.size3, d).empty()) return;
    std::span<unsigned char> area = area_of(m, d);
    auto owned = std::make_unique<ListView>(d, area, &m.global->objects.memory_blocks);
    ListView& v = *owned;
    views()[window] = std::move(owned);
    last_found = {window, &v};
    win::SendMessageA(window, win::CCM_SETVERSION, 5, 0);
    win::SendMessageA(window, win::LVM_SETEXTENDEDLISTVIEWSTYLE, 0x7FFF, static_cast<win::LPARAM>(d.ex_style));
    listview::ColumnState saved;
    bool present = saving_state(m) && read_column_state(m, d.select_event, saved) &&
                   saved.column_count.get() == d.columns;
    for (int i = 0; i < d.columns; ++i) {
        int32_t units = present ? saved.widths[i].get() : d.column[i].width.get();
        set_column(m, v, window, i, to_pixels(m, units), true);
    }
    win::SendMessageA(window, win::LVM_SETCALLBACKMASK, win::LVIS_SELECTED, 0);
    for (int i = 0; i < d.columns; ++i) v.column_masks[i] = mask_record(m, d.column[i].mask_number);
    PanelHost host(m, window);
    v.create_cache(host);
    v.look_ahead = d.list_max <= 100 ? 100 : 2 * d.list_max;
    v.repeat_count = 0;
    v.last_request_key.clear();
    v.last_start_at = 0;
    trace("Listview created   (COT/Capacity)", {c.number, v.capacity});
    update(m, c);
}

void update(Message& m, Control& c) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    ListView* found = bound(m, window);
    if (found == nullptr) return;
    ListView& v = *found;
    PanelHost host(m, window);
    const listview::ExchangeLayout& x = v.def.layout;
    v.edit_flag = 0;
    // A record request made since the last update that this update brings
    // no records for: dropped while another event was pending, or taken
    // over by another event in the call's return, so the program never saw
    // it. The control hints its rows once: they are hinted again below, or
    // the rows shown would stay empty until the person scrolled.
    const bool unanswered = v.request_flag == 'C';
    std::optional<uint32_t> text_colour, background;
    field_colours(m, c, text_colour, background);
    if (background) {
        win::SendMessageA(window, win::LVM_SETTEXTBKCOLOR, 0, static_cast<win::LPARAM>(*background));
        win::SendMessageA(window, win::LVM_SETBKCOLOR, 0, static_cast<win::LPARAM>(*background));
    }
    if (text_colour) win::SendMessageA(window, win::LVM_SETTEXTCOLOR, 0, static_cast<win::LPARAM>(*text_colour));
    // The view.
    auto style = static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE));
    uint32_t defined = static_cast<uint32_t>(c.entry->style.get()) & win::LVS_TYPEMASK;
    unsigned char request = v.exchange[listview::ExchangeLayout::view];
    bool requested = request >= '1' && request <= '4';
    uint32_t wanted = !requested       ? defined
                      : request == '1' ? win::LVS_ICON
                      : request == '2' ? win::LVS_SMALLICON
                      : request == '3' ? win::LVS_LIST
                                       : win::LVS_REPORT;
    if ((style & win::LVS_TYPEMASK) != wanted) {
        if (request == '1' || request == '2') {
            v.view = static_cast<char>(request);
            v.check_mode(host);
        }
        win::SetWindowLongA(window, win::GWL_STYLE, static_cast<int32_t>((style & ~win::LVS_TYPEMASK) | wanted));
        win::SetWindowPos(window, 0, 0, 0, 0, 0, 0x0001 | 0x0002 | 0x0004 | 0x0020);
    }
    uint32_t now = static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE)) & win::LVS_TYPEMASK;
    v.view = now == win::LVS_REPORT ? '4' : now == win::LVS_LIST ? '3' : now == win::LVS_ICON ? '1' : '2';
    // Working fields.
    auto per_page = static_cast<int32_t>(win::SendMessageA(window, win::LVM_GETCOUNTPERPAGE, 0, 0));
    std::vector<unsigned char> top_key(v.field(x.top_key(), x.k).begin(), v.field(x.top_key(), x.k).end());
    std::memset(v.field(x.request_key(), x.k).data(), 0, static_cast<size_t>(x.k));
    std::memset(v.field(x.top_key(), x.k).data(), 0, static_cast<size_t>(x.k));
    std::memset(v.field(x.selected_value(), x.c).data(), 0, static_cast<size_t>(x.c));
    if (host.pending_is(v.def.request_event) || host.pending_is(-v.def.request_event)) host.drop_pending();
    // The same for such a request the call has already taken as its answer
    // (it waited behind an earlier event, and this call's purge took it
    // before the update): its key is gone, so it goes no further, and the
    // rows still lacking records are asked for again below.
    panel::Panel1& control = items_of(*m.cell).control_record();
    if (control.event.get() == v.def.request_event || control.event.get() == -v.def.request_event) {
        trace("LISTVIEW-request taken back (Event)", {control.event.get()});
        control.event.set(0);
    }
    std::memset(v.field(x.start_at(), 4).data(), 0, 4);
    v.request_flag = 'F';
    int16_t max;
    std::memcpy(&max, v.field(x.list_max(), 2).data(), 2);
    if (max != v.def.list_max) {
        trace("LISTVIEW-MAX corrupt (Actual/User) ", {v.def.list_max, max});
        max = static_cast<int16_t>(v.def.list_max);
        std::memcpy(v.field(x.list_max(), 2).data(), &max, 2);
    }
    Intake intake = v.intake_state(host);
    v.check_mode(host);
    // Reload.
    if (v.exchange[listview::ExchangeLayout::command] == 'R') {
        for (int i = 0; i < v.def.columns; ++i) set_column(m, v, window, i, 0, false);
        v.repeat_count = 0;
        v.exchange[listview::ExchangeLayout::command] = 0;
        v.item_count = v.cached_first = v.cached_last = 0;
        v.selection_count = 0;
        v.reset_flag = 'R';
        win::SendMessageA(window, win::LVM_SETITEMCOUNT, 1, 0);
        win::SendMessageA(window, win::LVM_DELETEALLITEMS, 0, 0);
        win::SendMessageA(window, win::LVM_SETITEMCOUNT, 0, 0);
        intake = Intake::Restart;
    }
    std::span<unsigned char> scroll_key = v.field(listview::ExchangeLayout::scroll_key, x.k);
    bool scroll_by_run_time = false;
    auto set_scroll_key = [&](std::span<const unsigned char> key) {
        std::memcpy(scroll_key.data(), key.data(), key.size());
        scroll_by_run_time = true;
    };
    int32_t first_changed = 0, last_changed = -1;
    int32_t count_before = v.item_count;
    switch (intake) {
        case Intake::Update:
            v.update_in_place(first_changed, last_changed);
            break;
        case Intake::Restart:
            // The items are numbered afresh: a selection waiting for its
            // records no longer names them.
            v.uncached_from = v.uncached_to = -1;
            v.next_slot = 1;
            v.first_item = v.cached_first = v.cached_last = 0;
            v.append(first_changed, last_changed);
            v.take_positions();
            if (count_before > 0 && v.records() > 0) {
                if (v.last_position >= kLastPosition && v.first_position >= kLastPosition && v.end_asked) {
                    // End asked for the end and got the last record alone:
                    // it is the last item, where End puts the focus (the
                    // records before it come with the next requests).
                    v.first_item = count_before - 1;
                } else if (v.last_position >= kLastPosition && v.first_position >= kLastPosition) {
                    intake = Intake::Nothing;
                    v.first_item = count_before;
                } else if (v.last_position < kLastPosition && all_ff(scroll_key)) {
                    set_scroll_key(v.key_of(v.slot(0)));
                }
            }
            break;
        case Intake::Append:
            if (v.mode != 'A' && v.mode != 'P' && all_ff(scroll_key) && std::any_of(top_key.begin(), top_key.end(), [](unsigned char b) { return b != 0; }))
                set_scroll_key(top_key);
            v.make_room();
            v.append(first_changed, last_changed);
            break;
        case Intake::Prepend: {
            v.prepend(host, first_changed, last_changed);
            int32_t at = all_ff(scroll_key) ? v.find(top_key) : -1;
            if (at >= 0) {
                int32_t s = at - v.first_item;
                if (v.first_position == 0) set_scroll_key(v.key_of(v.slot(0)));
                else if (s + 1 >= per_page) set_scroll_key(v.key_of(v.slot(s + 1 - per_page)));
            }
            break;
        }
        case Intake::Nothing:
            break;
    }
    if (!((intake == Intake::Nothing || intake == Intake::Update) && v.reset_flag != 'R')) v.compute_item_count(host);
    v.take_positions();
    v.cached_first = v.first_item + 1;
    v.cached_last = v.first_item + v.records();
    bool restarted = intake == Intake::Restart;
    v.reset_flag = 0;
    v.clear_buffer();
    if (v.uncached_from >= 0) take_uncached_selection(c, v);
    if (v.selection_count > 0) return_select(c, v);
    if (first_changed <= last_changed) repaint_items(window, v, v.first_item + first_changed, v.first_item + last_changed);
    if (restarted) {
        if (v.mode == 'P' && v.first_position != 0 && v.first_position != kLastPosition) {
            trace("PRELOAD: Force START-AT from ZERO %");
            std::memset(v.field(x.start_at(), 4).data(), 0, 4);
            v.start_at(host);
        } else {
            set_state(v, window, -1, 0, win::LVIS_SELECTED);
            set_state(v, window, v.first_item, win::LVIS_FOCUSED, win::LVIS_SELECTED | win::LVIS_FOCUSED);
        }
    }
    // Scroll to key.
    if (v.records() > 0 && !all_ff(scroll_key)) {
        bool complete = (v.first_position == 0 || v.first_position == kLastPosition) && v.last_position == kLastPosition;
        if (v.mode == 'P' && !complete) {
            trace("Skip SCROLL-TO: PRELOAD incomplete ");
        } else if (int32_t item = v.find(scroll_key); item >= 0) {
            std::memset(scroll_key.data(), 0xFF, scroll_key.size());
            v.scroll_asked = false;
            if (!scroll_by_run_time) set_state(v, window, item, win::LVIS_FOCUSED, win::LVIS_FOCUSED);
            scroll_to_top(window, item);
        } else if (complete) {
            trace("Scroll to item skipped (not found) ");
            std::memset(scroll_key.data(), 0xFF, scroll_key.size());
        } else if (!v.scroll_asked) {
            // Asked for once; when the answer does not hold it either, its
            // first record stands in for it.
            std::memcpy(v.field(x.request_key(), x.k).data(), scroll_key.data(), scroll_key.size());
            v.scroll_asked = true;
            v.get_next(host);
        } else {
            trace("Scroll to key not delivered: first record of the batch");
            std::memset(scroll_key.data(), 0xFF, scroll_key.size());
            v.scroll_asked = false;
            scroll_to_top(window, v.first_item + std::max(first_changed, 0));
        }
    }
    // After a restart, a batch put in front or a request left unanswered,
    // rows shown that the cache still lacks are asked for again at the next
    // paint (the control hints a range once; its request may have been
    // dropped while another waited).
    if (intake == Intake::Restart || intake == Intake::Prepend || (unanswered && intake == Intake::Nothing)) {
        const auto top = static_cast<int32_t>(win::SendMessageA(window, win::LVM_GETTOPINDEX, 0, 0));
        const int32_t bottom = std::min(v.item_count - 1, top + std::max(per_page, 1) - 1);
        if (bottom >= top && (v.entry_of_item(top) == nullptr || v.entry_of_item(bottom) == nullptr))
            win::SendMessageA(window, win::LVM_REDRAWITEMS, static_cast<win::WPARAM>(top), static_cast<win::LPARAM>(bottom));
    }
    bool asked = v.follow_up(host, intake, v.first_item + last_changed + 1);
    if (!asked) {
        redraw_on(window);
    }
    // The records End asked for are in: End again, now that the list holds
    // its end, focuses the last record as a person's End does (an answer
    // that did not reach the end is not asked again).
    if (v.end_asked && intake != Intake::Nothing && intake != Intake::Update) {
        v.end_asked = false;
        replay_home_or_end(c, v, window, v.last_position == kLastPosition, win::VK_END);
    }
    if (v.home_asked && intake != Intake::Nothing && intake != Intake::Update) {
        v.home_asked = false;
        replay_home_or_end(c, v, window, v.first_position == 0, win::VK_HOME);
    }
}

void destroyed(Message& m, const Control& c, win::HWND window) {
    auto it = views().find(window);
    if (it == views().end()) return;
    ListView& v = *it->second;
    if (saving_state(m) && (static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE)) & 0x0001))
        save_column_widths(m, v, c.number, window);
    trace("Free listview cache:         (COT)", {name_of(*m.cell), c.number});
    v.release(v.cache);
    trace("Free listview selections:    (COT)", {name_of(*m.cell), c.number});
    v.release(v.selection);
    if (last_found.window == window) last_found = {};
    views().erase(it);
}

}  // namespace qv::panelwnd::lv
