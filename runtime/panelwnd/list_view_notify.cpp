// The notifications of a list view to its panel window: cell texts from the
// cache formatted by the column's mask, the selected state from the key
// range, the record colours, cache hints, Home and End, column clicks, the
// top-of-list key; and the user's actions on records: the selection, the
// select command, the double click and the label edit.
#include <algorithm>
#include <cstring>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/masks/masks.h"
#include "runtime/panelwnd/list_view.h"
#include "runtime/panelwnd/list_view_host.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd::lv {

namespace {

constexpr int32_t kSelectionChangeOption = 6;

// Kinds whose column text the column's mask formats: numbers, dates and times.
bool masked(unsigned char kind) { return kind <= 18 || kind == 'N' || kind == 'U' || kind == 'D' || kind == 'T'; }

// A notification's answer in the form the window kind needs.
void answer(Message& m, win::LRESULT value) {
    if (m.cell->window_kind == wm::kind::kDialog || m.cell->window_kind == wm::kind::kPage) {
        win::SetWindowLongA(m.window, win::DWL_MSGRESULT, static_cast<int32_t>(value));
        m.result = 1;
    } else {
        m.result = value;
    }
}

// The control as one of its columns: the column's kind, mask and length
// stand in for the field's in the display and parse of its text.
struct ColumnControl : ControlOfLength {
    ColumnControl(const Control& c, const listview::ColumnDefinition& col)
        : ControlOfLength(c, col.text_length.get()) {
        control.format_kind = col.format_kind;
        control.mask_number = col.mask_number;
    }
};

std::string_view column_text(const ListView& v, const unsigned char* record, int column) {
    const listview::ColumnDefinition& col = v.def.column[column];
    const auto* text = reinterpret_cast<const char*>(record + 9 + col.text_offset.get());
    auto length = static_cast<size_t>(col.text_length.get());
    return {text, ::strnlen(text, length)};
}

void put_key(ListView& v, int32_t offset, std::span<const unsigned char> key) {
    std::memcpy(v.field(offset, v.def.key_length).data(), key.data(), key.size());
}

void clear_field(ListView& v, int32_t offset, int32_t length) {
    std::memset(v.field(offset, length).data(), 0, static_cast<size_t>(length));
}

// LVN_GETDISPINFOA: the text of a cell and the selected state of its row.
void item_text(Message& m, Control& c, ListView& v, win::HWND window) {
    auto& info = *reinterpret_cast<win::NMLVDISPINFOA*>(m.lparam);
    const uint32_t address = shared_text_address();
    auto* buffer = static_cast<char*>(qvplat::address_pointer(address));
    if (buffer == nullptr) return;
    int32_t item = info.item.iItem.get(), column = info.item.iSubItem.get();
    info.item.pszText.set(address);
    buffer[0] = 0;
    const unsigned char* record = v.entry_of_item(item);
    if (record == nullptr || column < 0 || column >= v.def.columns) return;
    const listview::ColumnDefinition& col = v.def.column[column];
    std::string_view value = column_text(v, record, column);
    unsigned char kind = col.format_kind;
    if (masked(kind)) {
        // Formatted in place in the text buffer with the column's mask
        // record read at creation (of the control only its entry is read).
        auto length = static_cast<int16_t>(std::min(value.size(), masks::kMaxDisplay));
        // A few bytes as a rule: the library's copy, not an inlined string move.
        std::memmove(buffer, value.data(), static_cast<size_t>(length));
        buffer[length] = 0;
        const std::vector<unsigned char>& mask = v.column_masks[column];
        masks::MaskItems call{.text = {buffer, kSharedTextSize},
                              .kind = kind,
                              .length = length,
                              .locale = {reinterpret_cast<const unsigned char*>(&m.global->locale),
                                         sizeof m.global->locale},
                              .mask = {mask.data(), mask.size()},
                              .value_traced = (static_cast<uint32_t>(c.entry->style.get()) & 0x0020) == 0};
        v.column_prepared[column].format(call);
    } else {
        ColumnControl cc(c, col);
        std::string text = display_text(m, cc.control, value);
        size_t n = std::min(text.size(), kSharedTextSize - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    bool state_asked = column == 0 || (v.def.ex_style & win::LVS_EX_FULLROWSELECT);
    if (!state_asked || v.selection_count <= 0) return;
    bool selected = v.selected(v.key_of(const_cast<unsigned char*>(record)));
    info.item.mask.set(info.item.mask.get() | win::LVIF_STATE);
    info.item.stateMask.set(win::LVIS_SELECTED);
    uint32_t state = info.item.state.get();
    if (selected == ((state & win::LVIS_SELECTED) != 0)) return;
    info.item.state.set(selected ? state | win::LVIS_SELECTED : state & ~win::LVIS_SELECTED);
    win::LVITEMA change{};
    std::memset(&change, 0, sizeof change);
    change.state.set(selected ? win::LVIS_SELECTED : 0);
    change.stateMask.set(win::LVIS_SELECTED);
    v.answering_text = true;   // the control's echo is not the user's selection
    win::SendMessageA(window, win::LVM_SETITEMSTATE, static_cast<win::WPARAM>(item), reinterpret_cast<win::LPARAM>(&change));
    v.answering_text = false;
}

void top_of_list(Message& m, ListView& v, win::HWND window) {
    const listview::ExchangeLayout& x = v.def.layout;
    const unsigned char* record = nullptr;
    if (v.records() > 0 && m.cell->destroyed_mark.bytes[0] != 'D')
        record = v.entry_of_item(static_cast<int32_t>(win::SendMessageA(window, win::LVM_GETTOPINDEX, 0, 0)));
    if (record != nullptr) put_key(v, x.top_key(), v.key_of(const_cast<unsigned char*>(record)));
    else clear_field(v, x.top_key(), x.k);
}

void custom_draw(Message& m, ListView& v) {
    auto& draw = *reinterpret_cast<win::NMLVCUSTOMDRAW*>(m.lparam);
    uint32_t stage = draw.nmcd.dwDrawStage.get();
    if (stage == win::CDDS_PREPAINT) {
        answer(m, win::CDRF_NOTIFYITEMDRAW);
        return;
    }
    if (stage != win::CDDS_ITEMPREPAINT) {
        default_processing(m);
        return;
    }
    const unsigned char* record = v.entry_of_item(static_cast<int32_t>(draw.nmcd.dwItemSpec.get()));
    std::optional<uint32_t> background, text;
    if (record != nullptr) {
        background = table_colour(m, record[1], true);
        text = table_colour(m, record[2], false);
    }
    if (!background && !text) {
        answer(m, win::CDRF_DODEFAULT);
        return;
    }
    if (background) draw.clrTextBk.set(*background);
    if (text) draw.clrText.set(*text);
    answer(m, win::CDRF_NEWFONT);
}

// The key of the record shown as `item`, an end of a range the person
// selects: an item whose record is no longer cached is known by its key when
// it is the anchor the person selected. Null when unknown.
const unsigned char* range_end_key(const ListView& v, int32_t item) {
    if (unsigned char* record = v.entry_of_item(item)) return v.key_of(record).data();
    if (item == v.anchor_item && v.anchor_key.size() == static_cast<size_t>(v.def.key_length))
        return v.anchor_key.data();
    return nullptr;
}

// The user's selection of items from..to (-1: all) changed to `on`.
void selection_change(Message& m, Control& c, ListView& v, int32_t from, int32_t to, bool on) {
    const listview::ExchangeLayout& x = v.def.layout;
    v.uncached_from = v.uncached_to = -1;
    if (from == -1) {
        if (on && v.selection.data != nullptr) {
            // Every item: the range of every key.
            std::memset(v.range_from().data(), 0x00, v.range_from().size());
            std::memset(v.range_to().data(), 0xFF, v.range_to().size());
            v.selection_count = 1;
        } else {
            v.selection_count = 0;
        }
    } else {
        unsigned char* first = v.entry_of_item(from);
        unsigned char* last = v.entry_of_item(to);
        const unsigned char* first_key = range_end_key(v, from);
        const unsigned char* last_key = range_end_key(v, to);
        if (on && from == to && first != nullptr) {
            std::span<unsigned char> key = v.key_of(first);
            v.anchor_key.assign(key.begin(), key.end());
            v.anchor_item = from;
        }
        if (on) {
            if (first_key != nullptr && last_key != nullptr && v.selection.data != nullptr) {
                std::memcpy(v.range_from().data(), first_key, v.range_from().size());
                std::memcpy(v.range_to().data(), last_key, v.range_to().size());
                v.selection_count = 1;
            } else {
                trace("Listview selection of uncached items refused", {from, to});
                v.selection_count = 0;
                v.uncached_from = from;
                v.uncached_to = to;
            }
        } else if (v.selection_count > 0) {
            // Deselecting inside the range ends the selection: what stays
            // selected is what the program gets back.
            bool inside = (first != nullptr && v.selected(v.key_of(first))) ||
                          (last != nullptr && v.selected(v.key_of(last))) || first == nullptr || last == nullptr;
            if (inside) v.selection_count = 0;
        }
    }
    store_number(c, v.selection_count, kListViewCountDigits);
    PanelHost host(m, 0);
    if (!host.pending_is(v.def.label_edit_event)) {
        clear_field(v, x.from_key(), x.k);
        clear_field(v, x.to_key(), x.k);
    }
    if (v.selection_count > 0) return_select(c, v);
    if (c.option(kSelectionChangeOption)) selection_event(m, c);
}

void double_click(Message& m, Control& c, ListView& v) {
    default_processing(m);
    if (v.selection_count <= 0) return;
    return_select(c, v);
    const auto& n = *reinterpret_cast<const win::NMITEMACTIVATE*>(m.lparam);
    unsigned char* record = v.entry_of_item(n.iItem.get());
    if (record == nullptr) return;
    const listview::ExchangeLayout& x = v.def.layout;
    put_key(v, x.from_key(), v.key_of(record));
    put_key(v, x.to_key(), v.key_of(record));
    std::memcpy(v.field(x.selected_value(), x.c).data(), record + listview::kKeyOffset + x.k,
                static_cast<size_t>(std::min(x.c, v.def.record_length - listview::kKeyOffset - x.k)));
    trace("LISTVIEW-DBLCLK       (Event)", {-v.def.select_event});
    record_event(*m.cell, m.window, -v.def.select_event, wm::kTypeFieldOther);
}

// A label stored as typed (a character column without a display mask) can
// hold no more characters than its column: the edit takes no more, as a
// field's edit cannot be typed past what its value keeps.
void limit_label_edit(Message& m, const ListView& v, win::HWND edit) {
    const listview::ColumnDefinition& col = v.def.column[0];
    const unsigned char kind = col.format_kind;
    const bool character = kind == 'A' || kind == 'B' || kind == 'C' || kind == '9' || kind == 'S' || kind == 'X';
    std::span<const unsigned char> mask = mask_text(m, col.mask_number);
    const bool masked = mask.size() > 1 && mask[1] != 0;
    if (edit == 0 || !character || masked || col.text_length.get() <= 0) return;
    win::SendMessageA(edit, win::EM_LIMITTEXT, static_cast<win::WPARAM>(col.text_length.get()), 0);
}

void end_label_edit(Message& m, Control& c, ListView& v) {
    const auto& info = *reinterpret_cast<const win::NMLVDISPINFOA*>(m.lparam);
    const listview::ExchangeLayout& x = v.def.layout;
    uint32_t address = info.item.pszText.get();
    unsigned char* record = v.entry_of_item(info.item.iItem.get());
    if (address == 0 || record == nullptr) {
        clear_field(v, x.from_key(), x.k);
        clear_field(v, x.to_key(), x.k);
        clear_field(v, x.selected_value(), x.c);
        answer(m, 0);
        return;
    }
    auto limit = static_cast<size_t>(std::max(info.item.cchTextMax.get(), 0));
    const auto* typed = static_cast<const char*>(qvplat::arena_span(address, limit));
    std::string text = typed == nullptr ? std::string() : std::string(typed, ::strnlen(typed, limit));
    ColumnControl cc(c, v.def.column[0]);
    if (!parse_label(m, cc.control, text)) {
        answer(m, 0);
        return;
    }
    put_key(v, x.from_key(), v.key_of(record));
    put_key(v, x.to_key(), v.key_of(record));
    // A label longer than column 1 (cut with the warning) keeps whole
    // characters: the selected value and the cached text are both column 1's
    // length.
    const listview::ColumnDefinition& col = v.def.column[0];
    auto length = static_cast<size_t>(col.text_length.get());
    text.resize(qvplat::utf8::whole_prefix(text, length));
    std::span<unsigned char> value = v.field(x.selected_value(), x.c);
    std::memset(value.data(), ' ', value.size());
    std::memcpy(value.data(), text.data(), std::min(text.size(), value.size()));
    std::string stored = text.substr(0, text.find_last_not_of(' ') + 1);
    unsigned char* field = record + 9 + col.text_offset.get();
    std::memset(field, 0, length);
    std::memcpy(field, stored.data(), std::min(stored.size(), length));
    v.edit_flag = 'I';
    trace("LVLabelEdit         (Event)", {v.def.label_edit_event, stored});
    record_event(*m.cell, m.window, v.def.label_edit_event, wm::kTypeFieldOther);
    answer(m, 1);
}

}  // namespace

void return_select(Control& c, ListView& v) {
    const listview::ExchangeLayout& x = v.def.layout;
    int32_t one = 1;
    std::memcpy(v.field(x.range(), 4).data(), &one, 4);
    if (v.edit_flag != 0) return;
    put_key(v, x.from_key(), v.range_from());
    put_key(v, x.to_key(), v.range_to());
    clear_field(v, x.selected_value(), x.c);
    store_number(c, v.selection_count, kListViewCountDigits);
}

void take_uncached_selection(Control& c, ListView& v) {
    const unsigned char* first = range_end_key(v, v.uncached_from);
    const unsigned char* last = range_end_key(v, v.uncached_to);
    if (first == nullptr || last == nullptr || v.selection.data == nullptr) return;
    trace("Listview selection taken when cached", {v.uncached_from, v.uncached_to});
    std::memcpy(v.range_from().data(), first, v.range_from().size());
    std::memcpy(v.range_to().data(), last, v.range_to().size());
    v.selection_count = 1;
    v.uncached_from = v.uncached_to = -1;
    store_number(c, v.selection_count, kListViewCountDigits);
}

void select_from_anchor(Control& c, ListView& v, win::HWND window, bool end) {
    const std::vector<unsigned char> anchor = std::move(v.shift_anchor);
    v.shift_anchor.clear();
    const int32_t mark = v.shift_anchor_item;
    v.shift_anchor_item = -1;
    if (anchor.size() != static_cast<size_t>(v.def.key_length) || v.records() <= 0 || v.selection.data == nullptr)
        return;
    // Keys ascend with the records: the anchor lies after the first and
    // before the last.
    std::span<unsigned char> edge = v.key_of(v.slot(end ? v.records() - 1 : 0));
    std::memcpy(v.range_from().data(), end ? anchor.data() : edge.data(), v.range_from().size());
    std::memcpy(v.range_to().data(), end ? edge.data() : anchor.data(), v.range_to().size());
    v.selection_count = 1;
    v.uncached_from = v.uncached_to = -1;
    trace("Listview range from the anchor", {mark, end ? "End" : "Home"});
    return_select(c, v);
    // The anchor stays where the person set it, for the next Shift move
    // (the key given again may have selected the reached record alone);
    // the rows shown take their selected state from the range.
    if (mark >= 0) {
        v.anchor_key = anchor;
        v.anchor_item = mark;
        win::SendMessageA(window, win::LVM_SETSELECTIONMARK, 0, static_cast<win::LPARAM>(mark));
    }
    win::InvalidateRect(window, nullptr, 1);
}

void select_command(Message& m, Control& c) {
    ListView* v = bound(m, win::GetDlgItem(m.window, c.number + kFirstId));
    if (v == nullptr || v->selection_count <= 0) return;
    return_select(c, *v);
    trace("LISTVIEW-SELECT       (Event)", {v->def.select_event});
    record_event(*m.cell, m.window, v->def.select_event, wm::kTypeFieldOther);
}

namespace {

// After a notification of the list view in `window`: the top-of-list key,
// while the list view is still there.
void after_notification(Message& m, ListView& v, win::HWND window) {
    if (find(window) != nullptr) top_of_list(m, v, window);
}

// LVN_GETDISPINFOA, by far the most frequent: answered apart from the other
// codes.
void display_info(Message& m, Control& c, ListView& v, win::HWND window) {
    const auto& info = *reinterpret_cast<const win::NMLVDISPINFOA*>(m.lparam);
    uint32_t mask = info.item.mask.get();
    if ((mask & win::LVIF_TEXT) || ((mask & win::LVIF_STATE) && info.item.iSubItem.get() == 0)) {
        item_text(m, c, v, window);
        result_by_kind(m);   // answered here: nothing left for the default procedures
    } else {
        default_processing(m);
    }
    if (info.item.iSubItem.get() == 0) after_notification(m, v, window);
}

// The other notifications (kept out of line: the cell text's path stays short).
[[gnu::noinline]] void other_notification(Message& m, Control& c, ListView& v, win::HWND window, int32_t code) {
    PanelHost host(m, window);
    bool top_key = true;
    switch (static_cast<uint32_t>(code)) {
        case win::NM_CUSTOMDRAW:
            custom_draw(m, v);
            top_key = false;
            break;
        case win::NM_DBLCLK:
            double_click(m, c, v);
            break;
        case win::LVN_ODCACHEHINT: {
            const auto& hint = *reinterpret_cast<const win::NMLVCACHEHINT*>(m.lparam);
            v.cache_hint(host, hint.iFrom.get(), hint.iTo.get());
            default_processing(m);
            top_key = false;
            break;
        }
        case win::LVN_KEYDOWN: {
            const auto& key = *reinterpret_cast<const win::NMLVKEYDOWN*>(m.lparam);
            uint16_t vk = key.wVKey.get();
            bool asked = (vk == win::VK_HOME || vk == win::VK_END) && v.home_or_end(host, vk == win::VK_HOME);
            v.shift_anchor.clear();
            v.shift_anchor_item = -1;
            // With Shift the key selects from the anchor: its key is kept
            // while the records the key goes to are asked for (the anchor's
            // own record may be gone from the cache by then).
            const bool single = (static_cast<uint32_t>(win::GetWindowLongA(window, win::GWL_STYLE)) & 0x0004) != 0;
            if (asked && !single && (win::GetKeyState(win::VK_SHIFT) & 0x8000) != 0) {
                const auto mark = static_cast<int32_t>(win::SendMessageA(window, win::LVM_GETSELECTIONMARK, 0, 0));
                if (unsigned char* anchor = v.entry_of_item(mark)) {
                    std::span<unsigned char> key = v.key_of(anchor);
                    v.shift_anchor.assign(key.begin(), key.end());
                    v.shift_anchor_item = mark;
                } else if (mark >= 0 && mark == v.anchor_item) {
                    v.shift_anchor = v.anchor_key;
                    v.shift_anchor_item = mark;
                }
            }
            if (!asked) default_processing(m);
            break;
        }
        case win::LVN_COLUMNCLICK: {
            const auto& n = *reinterpret_cast<const win::NMLISTVIEW*>(m.lparam);
            int32_t column = n.iSubItem.get();
            if (n.iItem.get() == -1 && column >= 0 && column < v.def.columns) {
                int16_t event = v.def.column[column].click_event.get();
                trace("Listview column click (Column/Event)", {column + 1, event});
                record_event(*m.cell, m.window, event, wm::kTypeFieldOther);
            }
            default_processing(m);
            break;
        }
        case win::LVN_BEGINLABELEDITA: {
            const auto& info = *reinterpret_cast<const win::NMLVDISPINFOA*>(m.lparam);
            // Only a cached record's label can be edited and stored back.
            bool refused = v.entry_of_item(info.item.iItem.get()) == nullptr;
            if (!refused) {
                auto edit = static_cast<win::HWND>(win::SendMessageA(static_cast<win::HWND>(info.hdr.hwndFrom.get()),
                                                                     win::LVM_GETEDITCONTROL, 0, 0));
                subclass_label_edit(*m.cell, edit);
                limit_label_edit(m, v, edit);
            }
            answer(m, refused ? 1 : 0);
            break;
        }
        case win::LVN_ENDLABELEDITA:
            end_label_edit(m, c, v);
            break;
        case win::LVN_ITEMCHANGED:
        case win::LVN_ODSTATECHANGED: {
            if (v.answering_text) {
                default_processing(m);
                break;
            }
            // A label edit holds the selection fields on its record while
            // its event waits for the program. Once the program has taken
            // it (an Activate updates no list view, so nothing else clears
            // the mark), the person's selection is followed again: else it
            // would be lost until the next Display.
            if (v.edit_flag == 'I' && !PanelHost(m, window).pending_is(v.def.label_edit_event)) v.edit_flag = 0;
            if (v.edit_flag == 'I') {
                result_by_kind(m);
                break;
            }
            bool range = static_cast<uint32_t>(code) == win::LVN_ODSTATECHANGED;
            int32_t from, to;
            uint32_t new_state, old_state;
            if (range) {
                const auto& n = *reinterpret_cast<const win::NMLVODSTATECHANGE*>(m.lparam);
                from = n.iFrom.get();
                to = n.iTo.get();
                new_state = n.uNewState.get();
                old_state = n.uOldState.get();
            } else {
                const auto& n = *reinterpret_cast<const win::NMLISTVIEW*>(m.lparam);
                from = to = n.iItem.get();
                new_state = n.uNewState.get();
                old_state = n.uOldState.get();
            }
            if ((new_state ^ old_state) & win::LVIS_SELECTED)
                selection_change(m, c, v, from, to, (new_state & win::LVIS_SELECTED) != 0);
            if (range) answer(m, 0);
            else default_processing(m);
            break;
        }
        default:
            default_processing(m);
            top_key = static_cast<uint32_t>(code) != win::LVN_DELETEALLITEMS;
            break;
    }
    if (top_key) after_notification(m, v, window);
}

}  // namespace

bool quick_cell_text(Message& m, int id, int32_t code) {
    if (static_cast<uint32_t>(code) != win::LVN_GETDISPINFOA || tracing()) return false;
    const panel::ControlEntry* entry = entry_at(items_of(*m.cell), id - kFirstId);
    if (entry == nullptr || entry->type.get() != panel::kControlListView) return false;
    const auto& info = *reinterpret_cast<const win::NMLVDISPINFOA*>(m.lparam);
    win::HWND window = info.hdr.hwndFrom.get();
    ListView* v = bound(m, window);
    int32_t column = info.item.iSubItem.get();
    if (v == nullptr || column < 0 || column >= v->def.columns || !masked(v->def.column[column].format_kind))
        return false;
    Control c;
    c.number = id - kFirstId;
    c.entry = entry;
    display_info(m, c, *v, window);
    return true;
}

void notification(Message& m, Control& c, int32_t code) {
    const auto* header = reinterpret_cast<const win::NMHDR*>(m.lparam);
    win::HWND window = header->hwndFrom.get();
    ListView* found = bound(m, window);
    if (found == nullptr) default_processing(m);
    else if (static_cast<uint32_t>(code) == win::LVN_GETDISPINFOA) display_info(m, c, *found, window);
    else other_notification(m, c, *found, window, code);
}

}  // namespace qv::panelwnd::lv
