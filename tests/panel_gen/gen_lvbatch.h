// The panel generator's list views whose records the program loads in
// batches: the program holds a table of records of its own (positions from 0
// for the first to 100,000,000 for the last), gives the first batch at the
// first Display and answers every record request from its table, as a COBOL
// program does: GET-NEXT with the batch that begins at the request key,
// GET-PRIOR with the batch that ends at it, START-AT with the batch from that
// position on (at the end of its data the last record alone). Each answer is
// put in the list buffer and the program calls Display again at once.
//
// The person moves through the rows with the keys (Down and Up past a
// batch's edge, Page Down and Page Up, Home and End that load the first or
// the last batch) and clicks the rows shown. The model says which row has
// the focus, which rows are shown (the top row follows the focus as the
// control keeps it in view) and what the program gets as selected: what a
// person does on a row is the same whether its batch was loaded before or is
// loaded by the move. The program's table is drawn so that the item count
// the run time estimates from a batch's positions is exact (the table's
// size), so that each row is its record.
//
// Included by gen_listview.h.
#pragma once

constexpr int kLvLastPosition = 100000000;
// The rows a generated list view shows whole (its height less its heading).
constexpr int kLvPerPage = 8;

int lv_position(int row, int total) { return static_cast<int>(int64_t{row} * kLvLastPosition / (total - 1)); }

// The item count and first item the run time estimates from `n` records
// whose first and last positions are f and t.
std::pair<int, int> lv_estimate(int n, int f, int t) {
    int64_t d = int64_t{t} - f;
    if (d <= 0) d = 10000;
    const int64_t count = (int64_t{n} - 1) * kLvLastPosition / d + 1 + (f != 0 ? 1 : 0);
    const int64_t share = count * f / kLvLastPosition;
    const int64_t first = f == 0 ? 0 : f < 10000000 ? share + 10 : share;
    return {static_cast<int>(count), static_cast<int>(first)};
}

// True when every batch the person's moves load from the first on gives the
// item count `total` (End, which loads the last record alone, keeps it).
bool lv_estimates_exact(int total, int batch) {
    for (int n = batch; n < total; n += batch - 1)
        if (lv_estimate(n, 0, lv_position(n - 1, total)).first != total) return false;
    return true;
}

// Each list view loaded in batches has event numbers of its own, so that the
// program tells its lists apart: the record request, START-AT, label edit.
int16_t lv_request_event(const Control& c) { return static_cast<int16_t>(c.lv_batch ? 600 + 4 * c.entry : 500); }
int16_t lv_start_event(const Control& c) { return static_cast<int16_t>(c.lv_batch ? 601 + 4 * c.entry : 501); }
int16_t lv_label_event(const Control& c) { return static_cast<int16_t>(c.lv_batch ? 602 + 4 * c.entry : 502); }

void lv_load_shown(Control& c);

// A list view loaded in batches: `batch` records a batch, a table of 2 to 4
// batches' worth, on demand or growing (caching mode "A"). Now and then the
// batches are smaller than the rows the list shows (3 to 7 records, a
// table of 2 to 4 pages): the list asks for the next batch, and the one
// after, until the rows it shows are filled, at its first Display too. (A
// batch of 2 brings one record more a request: reading a growing list on
// to its end took more answers than one action of the person is allowed.)
void draw_lv_batches(Rng& rng, Control& c) {
    int batch = 0, total = 0;
    const bool small = chance(rng, 35);
    do {
        batch = small ? 3 + pick(rng, kLvPerPage - 3) : kLvPerPage + 1 + pick(rng, 4);
        total = small ? 2 * kLvPerPage + 1 + pick(rng, 2 * kLvPerPage) : 2 * batch + 1 + pick(rng, 2 * batch);
    } while (!lv_estimates_exact(total, batch));
    c.lv_batch = batch;
    c.lv_mode = chance(rng, 30) ? 'A' : 0;
    c.style += std::string(small ? ", small batches" : ", batches") + (c.lv_mode == 'A' ? " growing" : "");
    c.items.clear();
    for (int i = 0; i < total; ++i)
        c.items.push_back(c.lv_dates ? digits(1 + (i * 5) % 12, 2) + digits(1 + (i * 7) % 28, 2) + "2024"
                                     : padded(std::string(kItemWords[i % 6]) + std::to_string(i + 1), 10));
    c.lv_records = c.items;
    c.marks.assign(c.items.size(), false);
    c.lv_hi = batch - 1;
    lv_load_shown(c);
}

// The row the focus moves to with a key, as the control moves it.
int lv_key_target(const Control& c, const std::string& key, int from) {
    const int n = static_cast<int>(c.items.size());
    const int bottom = std::min(n - 1, c.lv_top + kLvPerPage - 1);
    const std::string k = key.rfind("Shift+", 0) == 0 ? key.substr(6) : key;
    int to = from;
    if (k == "Down") to = from + 1;
    else if (k == "Up") to = from - 1;
    else if (k == "Home") to = 0;
    else if (k == "End") to = n - 1;
    else if (k == "PgDn") to = from < bottom ? bottom : from + kLvPerPage;
    else if (k == "PgUp") to = from > c.lv_top ? c.lv_top : from - kLvPerPage;
    return std::clamp(to, 0, n - 1);
}

// The control keeps the focus row in view.
void lv_keep_in_view(Control& c, int row) {
    if (row < c.lv_top) c.lv_top = row;
    else if (row >= c.lv_top + kLvPerPage) c.lv_top = row - kLvPerPage + 1;
}

// The records the list holds after the rows shown were asked for: the
// batches before and after the records held, read on a batch at a time
// (each batch repeats the record it was asked from).
void lv_load_shown(Control& c) {
    const int n = static_cast<int>(c.items.size()), step = c.lv_batch - 1;
    const int last = std::min(n - 1, c.lv_top + kLvPerPage - 1);
    while (c.lv_hi < last) c.lv_hi = std::min(n - 1, c.lv_hi + step);
    while (c.lv_lo > c.lv_top) c.lv_lo = std::max(0, c.lv_lo - step);
}

// A key's move in a list loaded in batches: what it loads, and the table's
// name of the move (which says when it reaches a batch not held).
bool lv_batch_move(Control& c, const std::string& key, int to, std::string& name) {
    name = key;
    if (!c.lv_batch) return true;
    const int n = static_cast<int>(c.items.size());
    const std::string k = key.rfind("Shift+", 0) == 0 ? key.substr(6) : key;
    if (k == "End" && c.lv_hi < n - 1) {
        name += ", last batch";
        if (c.lv_mode == 'A') {
            c.lv_hi = n - 1;  // read on to the end
        } else {
            c.lv_lo = c.lv_hi = n - 1;  // the list starts again at the last record
        }
    } else if (k == "Home" && c.lv_lo > 0) {
        name += ", first batch";
        if (c.lv_lo != c.lv_batch - 1) c.lv_hi = c.lv_batch - 1;  // started again (else put in front)
        c.lv_lo = 0;
    } else if (to > c.lv_hi || to < c.lv_lo) {
        name += ", next batch";
        if (to < c.lv_lo) name = key + ", batch before";
    }
    lv_keep_in_view(c, to);
    lv_load_shown(c);
    return true;
}

// The program's part after each call: a label edited in a list view loaded
// in batches is kept in its table (as the list shows it), and each record
// request is answered with a batch from the table. True when the call's
// event was a record request, answered: the program calls Display again.
struct LvTable {
    int entry = 0;
    std::vector<std::string> records;
};

std::vector<LvTable>& lv_tables() {
    static std::vector<LvTable> tables;
    return tables;
}

// The program's table of a list view, from its own records (at the first
// Display and again when the panel is made anew).
void lv_table_loaded(const Control& c) {
    auto& tables = lv_tables();
    std::erase_if(tables, [&c](const LvTable& t) { return t.entry == c.entry; });
    tables.push_back({c.entry, c.lv_records});
}

ListViewSpec lv_spec(const Control& c);
void listviews_updated(Sim& s);
void lv_put_records(BuiltPanel& items, const Control& c, int from, int to);

// Records from..to of the program's table into the list's buffer, slot 1 first.
void lv_put_records(BuiltPanel& items, const Control& c, int from, int to) {
    const ListViewSpec spec = lv_spec(c);
    const ListViewLayout layout = list_view_layout(spec);
    unsigned char* area = items.panel3.data() + items.data_areas[static_cast<size_t>(c.entry - 1)];
    unsigned char* buffer = area + layout.buffer;
    std::memset(buffer, 0, static_cast<size_t>(spec.list_max) * static_cast<size_t>(layout.record_length));
    const std::vector<std::string>* table = &c.lv_records;
    for (const LvTable& t : lv_tables())
        if (t.entry == c.entry) table = &t.records;
    const int n = static_cast<int>(table->size());
    for (int r = std::max(from, 0), slot = 0; r <= std::min(to, n - 1) && slot < spec.list_max; ++r, ++slot) {
        unsigned char* rec = buffer + static_cast<size_t>(slot) * static_cast<size_t>(layout.record_length);
        rec[0] = ' ';
        const int32_t position = lv_position(r, n);
        std::memcpy(rec + 6, &position, 4);
        std::memcpy(rec + 10, lv_key(r).data(), kLvKey);
        std::string text = (*table)[static_cast<size_t>(r)];
        text.resize(static_cast<size_t>(lv_text_length(c)), '\0');
        std::memcpy(rec + layout.text_offsets[0], text.data(), text.size());
    }
}

// The program's part after a call that gave `event` (see above); `asked`
// names the request answered.
bool lv_answer(const std::vector<Control>& controls, BuiltPanel& items, int16_t event, std::string& asked) {
    for (const Control& c : controls) {
        if (c.kind != Kind::listview || !c.lv_batch) continue;
        const qv::listview::ExchangeLayout x = lv_layout(c);
        unsigned char* area = items.panel3.data() + items.data_areas[static_cast<size_t>(c.entry - 1)];
        auto key_row = [&](int offset) {
            return std::atoi(std::string(reinterpret_cast<const char*>(area + offset), kLvKey).c_str()) - 1;
        };
        const int n = static_cast<int>(c.items.size()), batch = c.lv_batch;
        if (event == lv_label_event(c)) {
            // The new label, as the list keeps it: without trailing blanks.
            std::string label(reinterpret_cast<const char*>(area + x.selected_value()), static_cast<size_t>(x.c));
            label.erase(label.find_last_not_of(' ') + 1);
            for (LvTable& t : lv_tables())
                if (t.entry == c.entry && key_row(x.from_key()) >= 0 && key_row(x.from_key()) < n)
                    t.records[static_cast<size_t>(key_row(x.from_key()))] = label;
            return false;
        }
        if (event == lv_request_event(c) || event == -lv_request_event(c)) {
            const int row = key_row(x.request_key());
            asked = (event > 0 ? "GET-NEXT " : "GET-PRIOR ") + lv_key(row) + " of control " + std::to_string(c.entry);
            if (event > 0) lv_put_records(items, c, row, row + batch - 1);
            else lv_put_records(items, c, row - batch + 1, row);
            return true;
        }
        if (event == lv_start_event(c)) {
            int32_t position = 0;
            std::memcpy(&position, area + x.start_at(), 4);
            // The batch from the first record at or after the position on
            // (at the end, the last record alone).
            int row = static_cast<int>((int64_t{position} * (n - 1) + kLvLastPosition - 1) / kLvLastPosition);
            row = std::clamp(row, 0, n - 1);
            asked = "START-AT " + std::to_string(position) + " of control " + std::to_string(c.entry);
            lv_put_records(items, c, row, row + batch - 1);
            return true;
        }
    }
    return false;
}

void lv_select_alone(Control& c, int row);
void lv_select_range(Control& c, int row);
Row lv_row(const Control& c, const std::string& action) { return Row{c.name, c.style, action}; }

// Moves that reach a batch the list does not hold, by repeating a key from
// the focus row: Page Down to the next batch, Down past the last record
// held, Page Up and Up back to a batch before (after End loaded the last),
// Shift+Page Down that stretches a range into the next batch. Drawn for a
// focused list loaded in batches.
void add_lvbatch_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (!cc.lv_batch || s.focus != index || cc.caret_item < 0) return;
    for (const char* key : {"PgDn", "Down", "PgUp", "Up", "Shift+PgDn"}) {
        const std::string k = key;
        if (k == "Shift+PgDn" && cc.lv_single) continue;
        for (int times = 3; times > 0; --times)
            out.push_back([=](Sim& s, Rng&, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                const bool down = k.find("Dn") != std::string::npos || k == "Down";
                const int n = static_cast<int>(c.items.size());
                // Reachable in a few presses: the edge of the records held.
                if (down ? c.lv_hi >= n - 1 : c.lv_lo == 0) return false;
                const int presses_needed = down ? (c.lv_hi - c.caret_item) / (k == "Down" ? 1 : kLvPerPage) + 1
                                                : (c.caret_item - c.lv_lo) / (k == "Up" ? 1 : kLvPerPage) + 1;
                if (presses_needed > 12) return false;
                a.steps.clear();
                bool loaded = false;
                for (int press = 0; press < 14 && !loaded; ++press) {
                    const int from = c.caret_item, to = lv_key_target(c, k == "Shift+PgDn" ? "PgDn" : k, from);
                    if (to == from) return false;
                    std::string name;
                    if (!lv_batch_move(c, k, to, name)) return false;
                    loaded = name != k;
                    if (loaded) listviews_updated(s);
                    if (k == "Shift+PgDn" && c.lv_anchor >= 0 && c.lv_anchor != to) lv_select_range(c, to);
                    else lv_select_alone(c, to);
                    c.caret_item = to;
                    a.steps += "key " + k + "\n";
                }
                if (!loaded) return false;
                a.row = lv_row(c, k + (down ? " to the next batch" : " to the batch before"));
                return true;
            });
    }
}

// End, then Shift+Home: the range from the last record back to the first,
// each loaded by its key when the list does not hold it (in the default
// caching the first batch is gone once End has loaded the last record).
// A list without the focus is given it first by a click on a row shown
// that is not selected (a click on the selected focus row would begin a
// label edit).
void add_lvbatch_end_shift_home(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (!cc.lv_batch || cc.lv_single) return;
    for (int times = 3; times > 0; --times)
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const int n = static_cast<int>(c.items.size());
            a.steps.clear();
            if (s.focus != index || c.caret_item < 0) {
                const int r = c.lv_top + pick(rng, std::min(kLvPerPage, n - c.lv_top));
                if (c.marks[static_cast<size_t>(r)]) return false;
                a.steps = "click {L " + std::to_string(c.entry + 100) + " " + std::to_string(r - c.lv_top) + "}\n";
                lv_select_alone(c, r);
                c.caret_item = r;
                s.focus = index;
            }
            if (c.caret_item == n - 1) return false;
            std::string end, home;
            lv_batch_move(c, "End", n - 1, end);
            if (end != "End") listviews_updated(s);
            lv_select_alone(c, n - 1);
            c.caret_item = n - 1;
            lv_batch_move(c, "Shift+Home", 0, home);
            if (home != "Shift+Home") listviews_updated(s);
            lv_select_range(c, 0);
            c.caret_item = 0;
            a.steps += "key End\nkey Shift+Home\n";
            a.row = lv_row(c, "End, then " + home);
            return true;
        });
}

// The person scrolls with the arrows of the list's scroll bar: the rows
// shown move by one, the focus and the selection stay; rows that come into
// view from a batch not held are asked for.
void add_lvbatch_scrolls(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    // The arrows are screen points found before the run: stale once the
    // program has maximized the panel.
    if (!cc.lv_batch || s.maximized) return;
    const std::string id = std::to_string(cc.entry + 100);
    for (int arrow : {0, 1, 1})
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const int n = static_cast<int>(c.items.size());
            const int clicks = 1 + pick(rng, 3);
            const int top = std::clamp(c.lv_top + (arrow ? clicks : -clicks), 0, n - kLvPerPage);
            if (top == c.lv_top) return false;
            a.steps.clear();
            for (int i = 0; i < std::abs(top - c.lv_top); ++i)
                a.steps += std::string(i ? "wait 600\n" : "") + "click {V " + id + " " + std::to_string(arrow) + "}\n";
            const int lo = c.lv_lo, hi = c.lv_hi;
            c.lv_top = top;
            lv_load_shown(c);
            const bool loaded = c.lv_lo != lo || c.lv_hi != hi;
            if (loaded) listviews_updated(s);
            // The arrows take no focus. The program's Display that answers
            // the batch request enters the focused control again, as any
            // Display does: an edit the person was typing in gets its whole
            // text selected (the caret at its start with the keep-contents
            // option), so what is typed next replaces the text.
            if (loaded && s.focus >= 0 && s.controls[static_cast<size_t>(s.focus)].kind == Kind::edit)
                focus_by_keyboard(s, s.focus);
            a.row = lv_row(c, std::string(arrow ? "scroll bar down" : "scroll bar up") + (loaded ? ", next batch" : ""));
            return true;
        });
}
