// The panel generator's list views: the model of a list view whose records
// the program loads whole (every record in its first batch, the first at
// position 0 and the last at 100,000,000), single or multiple selection,
// with label editing; the person's clicks, keys and label edits on it; and
// what each gives the program: the selection count in the list view's field,
// the selection's keys and value in its exchange area, and the events of a
// double click (minus the select event) and of a label edited (the label-edit
// event).
//
// The run time keeps one range of keys as the selection: a row selected
// alone makes it that row, a Shift range its first and last rows; a row
// taken out of it, or "every row deselected", empties it. The exchange area's from-key and to-key follow
// every change (cleared, then the range written again while one is kept);
// the selected value is cleared with them when a range is written.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types (Sim, Act, Candidate) and helpers.
#pragma once

constexpr int kLvKey = 6;
constexpr int16_t kLvSelect = 503, kLvLabel = 502;

// Column 1 holds ten characters, or 8 digits: a date (month, day, year) or
// an amount with two decimals.
int lv_text_length(const Control& c) { return c.lv_dates || numeric_format(c.format) ? 8 : 10; }
std::string lv_key(int row) { return digits(row + 1, kLvKey); }
qv::listview::ExchangeLayout lv_layout(const Control& c) { return {kLvKey, lv_text_length(c)}; }

#include "tests/panel_gen/gen_lvbatch.h"

ListViewSpec lv_spec(const Control& c) {
    ListViewSpec spec;
    spec.key_length = kLvKey;
    if (c.lv_batch) {
        spec.list_max = static_cast<int16_t>(c.lv_batch);
        spec.request_event = lv_request_event(c);
        spec.start_at_event = lv_start_event(c);
        spec.label_edit_event = lv_label_event(c);
        spec.default_mode = c.lv_mode;
    }
    spec.columns = {{.text_length = static_cast<int16_t>(lv_text_length(c)),
                     .format_kind = static_cast<unsigned char>(c.lv_dates ? 'N' : c.format), .heading = 1, .width = 60}};
    return spec;
}

Control draw_listview(Rng& rng) {
    Control c;
    c.kind = Kind::listview;
    c.name = "list view";
    c.lv_single = chance(rng, 50);
    c.lv_dates = chance(rng, 20);
    c.style = std::string(c.lv_single ? "single" : "multiple") + (c.lv_dates ? ", date labels" : "");
    const int n = 4 + pick(rng, 3);
    for (int i = 0; i < n; ++i)
        c.items.push_back(c.lv_dates ? digits(1 + pick(rng, 12), 2) + digits(1 + pick(rng, 28), 2) + "2024"
                                     : padded(std::string(kItemWords[i % 6]) + std::to_string(i + 1), 10));
    c.lv_records = c.items;
    c.marks.assign(static_cast<size_t>(n), false);
    if (chance(rng, 40)) draw_lv_batches(rng, c);
    c.length = 9;
    c.value = "000000000";
    // Nothing selected yet: the selection fields hold NUL bytes.
    c.lv_exchange = std::string(static_cast<size_t>(2 * kLvKey + lv_text_length(c)), '\0');
    return c;
}

// The selection of one row alone (a click, a key): "every row deselected"
// first when another row is selected, then the row.
void lv_select_alone(Control& c, int row) {
    const int n = static_cast<int>(c.items.size());
    int others = 0;
    for (int i = 0; i < n; ++i) others += c.marks[static_cast<size_t>(i)] && i != row;
    if (others == 0 && c.marks[static_cast<size_t>(row)]) {  // the selection stays
        c.lv_anchor = row;
        return;
    }
    c.marks.assign(c.items.size(), false);
    c.marks[static_cast<size_t>(row)] = true;
    c.lv_from = c.lv_to = row;
    c.lv_anchor = row;
    c.value = "000000001";
    c.lv_exchange = lv_key(row) + lv_key(row) + std::string(static_cast<size_t>(lv_text_length(c)), '\0');
}

// The rows from the anchor to `row` (Shift): "every row deselected" when
// others are selected, then the range; the anchor stays.
void lv_select_range(Control& c, int row) {
    const int from = std::min(c.lv_anchor, row), to = std::max(c.lv_anchor, row);
    c.marks.assign(c.items.size(), false);
    for (int i = from; i <= to; ++i) c.marks[static_cast<size_t>(i)] = true;
    c.lv_from = from;
    c.lv_to = to;
    c.value = "000000001";
    c.lv_exchange = lv_key(from) + lv_key(to) + std::string(static_cast<size_t>(lv_text_length(c)), '\0');
}

// Ctrl+click: the row added alone to the kept range, or taken out, which
// empties the range when the row lies inside it (what the person sees
// selected is what the program gets) and keeps it otherwise.
void lv_toggle(Control& c, int row) {
    const bool on = !c.marks[static_cast<size_t>(row)];
    c.marks[static_cast<size_t>(row)] = on;
    if (on) {
        c.lv_from = c.lv_to = row;
        c.lv_anchor = row;
    } else if (c.lv_from >= 0 && row >= c.lv_from && row <= c.lv_to) {
        c.lv_from = c.lv_to = -1;
    }
    c.value = c.lv_from >= 0 ? "000000001" : "000000000";
    if (c.lv_from >= 0)
        c.lv_exchange = lv_key(c.lv_from) + lv_key(c.lv_to) + std::string(static_cast<size_t>(lv_text_length(c)), '\0');
    else if (!c.lv_exchange.empty())
        c.lv_exchange = std::string(static_cast<size_t>(2 * kLvKey), '\0') + c.lv_exchange.substr(2 * kLvKey);
}

// The label a record shows, in its stored form: the program's own records
// are blank-padded, a label the person edited is kept without trailing
// blanks and NUL-padded.
std::string lv_stored(const Control& c, int row) {
    std::string s = c.items[static_cast<size_t>(row)];
    s.resize(static_cast<size_t>(lv_text_length(c)), '\0');
    return s;
}

std::string lv_label_typed(Rng& rng, const Control& c, std::string& what, std::string& date);
bool lv_label_kept(Sim& s, const Control& c, const std::string& typed, const std::string& date, std::string& stored);

void add_listview_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    auto row = [&cc](const std::string& action) { return Row{cc.name, cc.style, action}; };
    const bool focused = s.focus == index;
    const int n = static_cast<int>(cc.items.size());
    // A row's point, by the place it is shown at (below the top row).
    auto at = [id](int r) { return "{L " + id + " " + std::to_string(r) + "}"; };
    for (const char* how : {"click", "Ctrl+click", "Shift+click", "double click"}) {
        const std::string h = how;
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            // A list loaded in batches: a row shown.
            const int r = c.lv_batch ? c.lv_top + pick(rng, std::min(kLvPerPage, n - c.lv_top)) : pick(rng, n);
            // A click on the selected row of a focused list begins a label
            // edit after a pause: the model's clicks go to other rows.
            if (c.marks[static_cast<size_t>(r)] && r == c.caret_item && (h == "click" || h == "double click"))
                return false;
            a.row = row(h);
            if (h == "click") {
                a.steps = "click " + at(r - c.lv_top) + "\n";
                lv_select_alone(c, r);
            } else if (h == "Ctrl+click") {
                if (c.lv_single) return false;
                a.steps = "Ctrl+click " + at(r - c.lv_top) + "\n";
                lv_toggle(c, r);
            } else if (h == "Shift+click") {
                if (c.lv_single || c.lv_anchor < 0 || c.lv_anchor == r) return false;
                a.steps = "Shift+click " + at(r - c.lv_top) + "\n";
                lv_select_range(c, r);
            } else {
                a.steps = "dblclick " + at(r - c.lv_top) + "\n";
                lv_select_alone(c, r);
                a.event = -kLvSelect;
                c.lv_exchange = lv_key(r) + lv_key(r) + lv_stored(c, r);
            }
            c.caret_item = r;
            s.focus = index;
            return true;
        });
    }
    add_lvbatch_scrolls(out, s, index);
    add_lvbatch_end_shift_home(out, s, index);
    if (!focused || cc.caret_item < 0) return;
    add_lvbatch_actions(out, s, index);
    for (const char* key : {"Down", "Up", "Home", "End", "Shift+Down", "Shift+Up", "Shift+Home", "Shift+End", "Space",
                            "PgDn", "PgUp"}) {
        const std::string k = key;
        if (!cc.lv_batch && k.rfind("Pg", 0) == 0) continue;
        // A list loaded in batches draws its moves more often: they are
        // what reaches its batches' edges (Shift with Home and End most,
        // as they select past the records held).
        const bool shift_edge = k == "Shift+Home" || k == "Shift+End";
        for (int times = cc.lv_batch ? (shift_edge ? 10 : 5) : 1; times > 0; --times)
        out.push_back([=](Sim& s, Rng&, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const int from = c.caret_item;
            int to = k == "Down" || k == "Shift+Down" ? from + 1 : k == "Up" || k == "Shift+Up" ? from - 1
                     : k == "Home" || k == "Shift+Home" ? 0 : k == "End" || k == "Shift+End" ? n - 1 : from;
            to = std::clamp(to, 0, n - 1);
            if (c.lv_batch) to = lv_key_target(c, k, from);
            a.steps = "key " + k + "\n";
            std::string name;
            if (!lv_batch_move(c, k, to, name)) return false;
            // The program answers a request with Display, which updates every
            // list view, also when its call was Activate.
            if (name != k) listviews_updated(s);
            a.row = row(name);
            if (to == from && c.marks[static_cast<size_t>(to)] && k != "Space") return true;  // nothing moves
            const bool shift = k.rfind("Shift+", 0) == 0;
            if (shift && !c.lv_single && c.lv_anchor >= 0 && c.lv_anchor != to) lv_select_range(c, to);
            else lv_select_alone(c, to);
            c.caret_item = to;
            return true;
        });
    }
    // A label edit of the focus row: F2, the new text over the whole label,
    // then Enter (kept: the label-edit event) or Esc (dropped); drawn more
    // often than one key, as it is reached only from a focused list.
    for (const char* end : {"Enter", "Esc", "Enter", "Enter"}) {
        const std::string e = end;
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const int r = c.caret_item;
            const int length = lv_text_length(c);
            std::string what, date;
            const std::string typed = lv_label_typed(rng, c, what, date);
            a.steps = "key F2\ntext \"" + typed + "\"\nkey " + e + "\n";
            a.row = row(e == "Esc" ? "F2, typing, Esc" : "F2, " + what + "Enter");
            // The edit begins with its row brought into view (a row scrolled
            // out of view by the scroll bar comes back).
            if (c.lv_batch) {
                const int lo = c.lv_lo, hi = c.lv_hi;
                lv_keep_in_view(c, r);
                lv_load_shown(c);
                if (c.lv_lo != lo || c.lv_hi != hi) listviews_updated(s);
            }
            if (e == "Esc") {
                // An edit ended without a text clears the selection fields.
                c.lv_exchange = std::string(static_cast<size_t>(2 * kLvKey + length), '\0');
                return true;
            }
            std::string stored;
            // Refused with its message in a box, nothing changes.
            if (!lv_label_kept(s, c, typed, date, stored)) return a.box = true;
            c.items[static_cast<size_t>(r)] = stored;
            c.lv_exchange = lv_key(r) + lv_key(r) + padded(stored, static_cast<size_t>(length));
            a.event = lv_label_event(c);
            return true;
        });
    }
}

// The list view's control entry and its records in the program's items.
void build_listview(PanelBuilder& b, ControlSpec& s, const Control& c, int& height, int& width) {
    const ListViewSpec spec = lv_spec(c);
    const ListViewLayout layout = list_view_layout(spec);
    b.add_string(kStringExtra, {"Name"});
    s.type = kControlListView;
    s.style = kTabStop | kBorder | 0x0001 /* report */ | 0x0008 /* show selection always */ |
              (c.lv_single ? 0x0004 : 0) | 0x0200 /* edit labels */;
    s.data_length = layout.data_length;
    s.extension = layout.extension;
    height = 96;
    width = 130;
}

// The program's records into the list view's exchange area (at the first
// Display, and again after it closed the panel), the selection as `marks`
// give it: a record marked "S" is the selected one when loaded.
void fill_listview(BuiltPanel& items, const Control& c) {
    const ListViewSpec spec = lv_spec(c);
    const ListViewLayout layout = list_view_layout(spec);
    const qv::listview::ExchangeLayout x = lv_layout(c);
    unsigned char* area = items.panel3.data() + items.data_areas[static_cast<size_t>(c.entry - 1)];
    std::memset(area, 0, static_cast<size_t>(layout.data_length));
    std::memset(area + x.scroll_key, 0xFF, kLvKey);
    put_at<int16_t>(items.panel3, static_cast<size_t>(items.data_areas[static_cast<size_t>(c.entry - 1)] + x.list_max()),
                    spec.list_max);
    if (c.lv_batch) {  // the program's first batch from its table
        lv_table_loaded(c);
        lv_put_records(items, c, 0, c.lv_batch - 1);
        return;
    }
    const int n = static_cast<int>(c.items.size());
    for (int r = 0; r < n; ++r) {
        unsigned char* rec = area + layout.buffer + static_cast<size_t>(r) * static_cast<size_t>(layout.record_length);
        rec[0] = c.marks[static_cast<size_t>(r)] ? 'S' : ' ';
        const auto position = static_cast<int32_t>(int64_t{r} * 100000000 / (n - 1));
        std::memcpy(rec + 6, &position, 4);
        std::memcpy(rec + 10, lv_key(r).data(), kLvKey);
        const std::string text = padded(c.items[static_cast<size_t>(r)], static_cast<size_t>(lv_text_length(c)));
        std::memcpy(rec + layout.text_offsets[0], text.data(), text.size());
    }
}

// The program's next call updates the list views (Activate does not): the
// selected value an event brought is cleared, and a kept selection is
// returned again (its keys, the value cleared).
void listviews_updated(Sim& s) {
    for (Control& c : s.controls) {
        if (c.kind != Kind::listview) continue;
        if (c.lv_from >= 0)
            c.lv_exchange = lv_key(c.lv_from) + lv_key(c.lv_to) + std::string(static_cast<size_t>(lv_text_length(c)), '\0');
        else if (!c.lv_exchange.empty())
            c.lv_exchange.replace(2 * kLvKey, std::string::npos, static_cast<size_t>(lv_text_length(c)), '\0');
    }
}

// After Close and Display the program loads its own records again, with no
// record selected; where the person's selection fields stand is not followed.
void listview_made_again(Control& c) {
    c.lv_top = c.lv_lo = 0;
    c.lv_hi = c.lv_batch - 1;
    if (c.lv_batch) lv_load_shown(c);
    c.marks.assign(c.items.size(), false);
    c.lv_from = c.lv_to = c.lv_anchor = -1;
    c.caret_item = -1;
    c.items = c.lv_records;
    c.lv_exchange.clear();
}

// A point inside row `n` of list view `control` counted from the row shown
// at its top (the list may be scrolled when the point is found), in its
// client coordinates.
void listview_point(win::HWND control, int n, int& x, int& y) {
    n += static_cast<int>(win::SendMessageA(control, win::LVM_GETTOPINDEX, 0, 0));
    win::RECT box{};
    box.left.set(win::LVIR_BOUNDS);
    win::SendMessageA(control, win::LVM_GETITEMRECT, static_cast<win::WPARAM>(n), reinterpret_cast<win::LPARAM>(&box));
    x = box.left.get() + 10;
    y = (box.top.get() + box.bottom.get()) / 2;
}
