// The panel generator's model: the controls a program draws, the person's
// actions on them and what each action must do, as a Windows person expects
// the control to behave and as the panel's fields hand values back.
#include "tests/panel_gen/gen_model.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/common/list_view_records.h"
#include "runtime/common/panel_records.h"
#include "tests/panel_gen/gen_panels.h"
#include "tests/panelwnd/form_panel.h"

namespace qvtest::panel_gen {

using namespace qv::panel;

const std::vector<PendingRow>& pending_rows() {
    static const std::vector<PendingRow> rows = {};
    return rows;
}

int pending_fault(const Row& shown) {
    const Row row = without_shape(shown);
    for (const PendingRow& p : pending_rows())
        if ((std::string(p.control) == "*" || row.control == p.control || shown.control == p.control) && (std::string(p.style) == "*" || row.style == p.style) &&
            (std::string(p.action) == "*" || row.action == p.action))
            return p.fault;
    return 0;
}

void count_rows(RowTable& table, const std::set<Row>& rows, bool passed) {
    for (const Row& r : rows) {
        ++table[r].first;
        table[r].second += passed;
    }
}

void print_table(const RowTable& table, bool pending) {
    std::printf("%-14s %-20s %-24s %6s %6s  %s\n", "control", "style", "action", "drawn", "passed", "");
    int drawn_total = 0, passed_total = 0;
    for (const auto& [row, counts] : table) {
        const int fault = pending_fault(row);
        std::printf("%-14s %-20s %-24s %6d %6d  %s\n", row.control.c_str(), row.style.c_str(), row.action.c_str(),
                    counts.first, counts.second, fault ? ("pending fault " + std::to_string(fault)).c_str() : "");
        drawn_total += counts.first;
        passed_total += counts.second;
    }
    std::printf("%-14s %-20s %-24s %6d %6d\n", "total", "", "", drawn_total, passed_total);
    if (!pending) {
        std::printf("\nnot drawn without --pending:\n");
        for (const PendingRow& p : pending_rows())
            std::printf("  %s (%s): %s, fault %d: %s\n", p.control, p.style, p.action, p.fault, p.note);
    }
}

bool Control::tab_stop() const {
    switch (kind) {
        case Kind::stat: case Kind::image: case Kind::progress: case Kind::frame: return false;
        case Kind::radio: return group == entry;
        case Kind::selector: return !((options & option_bit(kOptHideWhenEmpty)) && value.find_first_not_of(' ') == std::string::npos);
        case Kind::multiline: return !(options & option_bit(kOptOutputOnly));
        default: return true;
    }
}

bool Control::takes_focus() const {
    return kind != Kind::stat && kind != Kind::image && kind != Kind::progress && kind != Kind::frame &&
           !(kind == Kind::multiline && (options & option_bit(kOptOutputOnly)));
}

namespace {

using Rng = std::mt19937_64;

int pick(Rng& rng, int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
bool chance(Rng& rng, int percent) { return pick(rng, 100) < percent; }

std::string padded(std::string s, size_t n, char fill = ' ') {
    s.resize(n, fill);
    return s;
}
std::string digits(int n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, n);
    return text;
}
std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

const char* const kItemWords[] = {"Red", "Green", "Blue", "Amber", "Grey", "Olive"};

int days_in(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// ---- the controls a program draws -----------------------------------------

Control draw_listview(Rng& rng);
void listview_made_again(Control& c);
// The kinds of gen_more_controls.h.
void draw_more(Rng& rng, Control& c);
void more_variants(Rng& rng, Control& c);
std::string tree_texts(const Control& c);
void more_read_back(Control& c);
void more_after_event(Control& c);
void more_made_again(Control& c);

struct EditKind {
    const char* style;
    unsigned char format;
    int decimals;
    bool numeric, masked, upper;
};
const EditKind kEditKinds[] = {
    {"A", 'A', 0, false, false, false}, {"B", 'B', 0, false, false, false}, {"C", 'C', 0, false, false, false},
    {"C upper-case", 'C', 0, false, false, true}, {"9", '9', 0, false, false, false},
    {"numeric", 0, 0, true, false, false}, {"numeric 2 decimals", 2, 2, true, false, false},
    {"S phone mask", 'S', 0, false, true, false}, {"H", 'H', 0, false, false, false},
};

std::string random_word(Rng& rng, const std::string& alphabet, int from, int to) {
    std::string s;
    const int n = from + pick(rng, to - from + 1);
    for (int i = 0; i < n; ++i) s += alphabet[static_cast<size_t>(pick(rng, static_cast<int>(alphabet.size())))];
    return s;
}

const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDigits = "0123456789";

// The masked edits of their own file, inside this namespace.
#include "tests/panel_gen/gen_masks.h"

Control draw_edit(Rng& rng, bool pending) {
    if (chance(rng, 55)) return draw_masked_edit(rng);
    Control c;
    c.kind = Kind::edit;
    c.name = "edit";
    const int kinds = static_cast<int>(std::size(kEditKinds)) - (pending ? 0 : 1);
    const EditKind& k = kEditKinds[pick(rng, kinds)];
    c.style = k.style;
    c.format = k.format;
    c.decimals = k.decimals;
    c.numeric = k.numeric;
    c.masked = k.masked;
    c.upper = k.upper;
    c.autoskip = !c.masked && c.format != 'H' && chance(rng, 60);
    c.length = static_cast<int16_t>(c.masked ? 10 : c.format == 'H' ? 3 : 5 + pick(rng, 6));
    std::string start;
    if (c.numeric) {
        const int v = pick(rng, 1000);
        c.value = digits(v, c.length);
        c.text_known = false;
    } else if (c.masked) {
        c.value = digits(pick(rng, 100000), c.length);
        c.text_known = false;
    } else if (c.format == 'H') {
        c.value = std::string("A\x0a\x7f", 3);
        c.text_known = false;
    } else {
        const std::string alphabet = c.format == 'B' ? kLetters : c.format == '9' ? kDigits : kLetters + kDigits;
        start = chance(rng, 25) ? "" : random_word(rng, alphabet, 1, c.length - 2);
        if (c.upper)
            for (char& ch : start) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        c.value = padded(start, static_cast<size_t>(c.length));
        c.text = start;
    }
    return c;
}

std::vector<std::string> draw_items(Rng& rng, int n) {
    std::vector<std::string> words(std::begin(kItemWords), std::end(kItemWords));
    std::shuffle(words.begin(), words.end(), rng);
    words.resize(static_cast<size_t>(n));
    return words;
}

Control draw_control(Rng& rng, Kind kind, bool pending) {
    Control c;
    c.kind = kind;
    switch (kind) {
        case Kind::edit: return draw_edit(rng, pending);
        case Kind::listview: return draw_listview(rng);
        case Kind::check:
            c.name = "check box";
            c.three_state = chance(rng, 50);
            c.style = c.three_state ? "three-state" : "two-state";
            c.length = 1;
            c.value = std::to_string(pick(rng, c.three_state ? 3 : 2));
            break;
        case Kind::list: {
            c.name = "list box";
            c.multi = pick(rng, 3);
            c.style = c.multi == 0 ? "single" : c.multi == 1 ? "multiple" : "extended";
            c.hot_select = chance(rng, 50);
            c.items = draw_items(rng, 3 + pick(rng, 2));
            c.marks.assign(c.items.size(), false);
            int count = 0;
            if (c.multi == 1) {
                for (size_t i = 0; i < c.marks.size(); ++i) count += (c.marks[i] = chance(rng, 30));
            } else if (c.multi == 0 && chance(rng, 60)) {
                c.marks[static_cast<size_t>(pick(rng, static_cast<int>(c.items.size())))] = true;
                count = 1;
            }
            c.length = 4;
            c.value = digits(count, 4);
            break;
        }
        case Kind::combo: {
            c.name = "combo box";
            c.combo_style = pending ? 1 + pick(rng, 3) : 3;
            if (!pending && chance(rng, 40)) c.combo_style = 1 + pick(rng, 2);
            c.style = c.combo_style == 1 ? "simple" : c.combo_style == 2 ? "drop-down" : "drop-down list";
            c.hot_select = chance(rng, 30);
            c.items = draw_items(rng, 3 + pick(rng, 2));
            c.marks.assign(c.items.size(), false);
            c.length = c.item_length;
            c.value = padded("", 8);
            if (chance(rng, 70)) {
                const int i = pick(rng, static_cast<int>(c.items.size()));
                c.marks[static_cast<size_t>(i)] = true;
                c.value = padded(c.items[static_cast<size_t>(i)], 8);
            }
            break;
        }
        case Kind::stat:
            c.name = "static";
            c.style = "SS_NOTIFY";
            break;
        case Kind::image:
            c.name = "image";
            c.style = "asks for clicks";
            c.length = 20;
            c.value = padded("", 20);
            break;
        case Kind::picker:
            c.name = "date picker";
            c.updown = chance(rng, 50);
            c.style = c.updown ? "up-down" : "calendar";
            c.year = 2020 + pick(rng, 8);
            c.month = 1 + pick(rng, 12);
            c.day = 1 + pick(rng, 28);
            c.length = 8;
            c.value = digits(c.year, 4) + digits(c.month, 2) + digits(c.day, 2);
            break;
        case Kind::tree:
            c.name = "tree view";
            c.style = "lines and buttons";
            c.items = draw_items(rng, 3 + pick(rng, 2));
            c.length = 4;
            c.caret_item = pick(rng, static_cast<int>(c.items.size()));
            c.value = digits(c.caret_item + 1, 4);
            break;
        case Kind::progress:
            c.name = "progress bar";
            c.style = "plain";
            c.length = 3;
            c.value = digits(pick(rng, 101), 3);
            break;
        default: draw_more(rng, c); break;
    }
    more_variants(rng, c);
    return c;
}

// ---- the simulation ---------------------------------------------------------

struct Sim {
    std::vector<Control> controls;
    int focus = -1;  // index of the control with the focus, -1 unknown
    std::string clipboard;
    int beeps = 0;
    // A sheet or wizard: its pages, the page shown (0 unknown), no control
    // touched since it was made, closed by the window manager (Finish).
    Shape shape = Shape::popup;
    int pages = 1, page = 1;
    bool untouched = true, closed = false, on_tab = false;
    // The pages that may have an active control, which takes the focus when
    // the page is shown again (a page never focused leaves it on the tabs).
    std::vector<bool> focused_pages = std::vector<bool>(8, false);
    std::vector<bool> shown_pages = std::vector<bool>(8, false);  // the pages made so far (gen_sheetlv.h)
    std::vector<std::string> boxes;  // the message boxes shown so far
    bool at_display = false;  // the person's steps run ahead of the program's calls
    // An event has been given: from then on the program may be between
    // calls while the person's next steps come (gen_more_controls.h).
    bool events_given = false;
    bool pending = false;     // rows held back in pending_rows() are drawn too
    // Who moved the focus last, as the panel keeps it for the HOT test
    // (gen_hot.h): 0 the person, 'P' a menu command, -1 unknown.
    int focus_origin = 0;
    int16_t option_event = 0;  // asked for by the typing of a field with options (gen_options.h)
    int autoskipped = -1;  // the field the last typing filled, which moved the focus on (gen_entry_events.h)
    // The last action's event came before its last step (a combo box's
    // selection event at the key that chose, the Enter after it still to come).
    bool steps_after_event = false;
    // At the display, the last action with an event was a double click: its
    // later press may come after the event that its first gave, and reaches
    // whatever window the program shows by then (a panel made anew takes it
    // as a click of its own).
    bool double_click_event = false;
    // The program maximized the panel: screen points found before the run
    // (a hidden selector's place, a line's, a scroll bar's arrow) no longer
    // lie on the panel.
    bool maximized = false;
    std::string answers;      // the person's answers to the context menus opened so far (gen_context.h)
    bool ctx_grayed = false;  // the program grayed its context menus' Mark items
    bool default_menu = false;  // the panel has a context menu of its own (gen_context.h)
    Keys keys;  // the keys the program binds (gen_keys.h)
    Help help;  // the help the program names, and the help shown so far (gen_help.h)
    std::vector<std::string> help_shown;
    std::string status;  // what the status bar's message part shows (gen_keys.h)
};

// What one drawn action adds: its steps, its row and its event.
struct Act {
    std::string steps;
    Row row;
    int16_t event = 0;
    int16_t second_event = 0;  // a double click on a push button: two events
    bool box = false;          // ends with a message box (the person at the display answers it)
    Row also;                  // a second row of the table the action draws, if any (gen_help.h)
};

bool keeps_contents(const Control& c);
bool edge_read_back(Control& c);    // gen_field_edges.h
void edge_made_again(Control& c);  // gen_field_edges.h
bool options_type_into(Sim& s, std::string& typed);

int tab_next(const Sim& s, int from, int direction) {
    const int n = static_cast<int>(s.controls.size());
    for (int step = 1; step <= n; ++step) {
        const int i = ((from + direction * step) % n + n) % n;
        // On a sheet's page, Tab past its last tab stop goes on to the
        // sheet's tabs and buttons: -1.
        if (s.pages > 1 && (from + direction * step >= n || from + direction * step < 0)) return -1;
        if (s.pages > 1 && s.controls[static_cast<size_t>(i)].page != s.page) continue;
        if (s.controls[static_cast<size_t>(i)].tab_stop()) return i;
    }
    return from;
}

// The focus moves to control `to` by the dialog's keyboard (Tab, or the
// field-full move): an edit gets its whole text selected.
void focus_by_keyboard(Sim& s, int to) {
    if (to < 0) {
        s.focus = -1;
        return;
    }
    Control& c = s.controls[static_cast<size_t>(to)];
    s.focus = to;
    if (c.kind == Kind::radio) s.focus = -1;  // the group's checked button may take it
    if (c.kind == Kind::edit) {
        c.selection_known = true;
        c.anchor = 0;
        c.caret = keeps_contents(c) ? 0 : static_cast<int>(c.text.size());
    }
    if (c.kind == Kind::picker) c.part = -1;
}

bool significant(const Control& c, char ch) {
    const auto u = static_cast<unsigned char>(ch);
    if (c.format == 'B') return std::isalpha(u);
    if (c.format == 'C') return std::isalnum(u);
    if (c.numeric || c.masked || c.format == '9') return std::isdigit(u);
    return true;
}

bool accepted(const Control& c, char ch) {
    const auto u = static_cast<unsigned char>(ch);
    if (c.numeric) return std::isdigit(u) || ch == '.' || ch == '+' || ch == '-';
    if (c.masked) return std::isdigit(u) || ch == '(' || ch == ')' || ch == ' ' || ch == '-';
    if (c.format == 'B') return std::isalpha(u);
    if (c.format == 'C') return std::isalnum(u);
    if (c.format == '9') return std::isdigit(u);
    return true;
}

// A character the field takes in a paste: an amount also takes what the
// locale's display of it adds ("," "+" "$", parentheses, blanks).
bool takes_pasted(const Control& c, char ch) {
    if (c.numeric && (ch == ',' || ch == '$' || ch == '(' || ch == ')' || ch == ' ')) return true;
    return accepted(c, ch);
}

int count_significant(const Control& c) {
    int n = 0;
    for (char ch : c.text) n += significant(c, ch);
    return n;
}

// Whether the edit's text stays inside what the model follows: no more
// than the field holds, one decimal point where the kind has decimals.
bool text_fits(const Control& c) {
    if (static_cast<int>(c.text.size()) > c.length) return false;
    if (c.numeric) {
        // The model reads an amount of digits, a point and a sign only (a
        // pasted "," or "$" it does not follow).
        if (c.text.find_first_not_of("0123456789.+-") != std::string::npos) return false;
        const size_t dot = c.text.find('.');
        if (dot != std::string::npos && (c.decimals == 0 || c.text.find('.', dot + 1) != std::string::npos))
            return false;
        const std::string whole = c.text.substr(0, dot);
        const std::string part = dot == std::string::npos ? "" : c.text.substr(dot + 1);
        if (static_cast<int>(whole.size()) > c.length - c.decimals || static_cast<int>(part.size()) > c.decimals)
            return false;
    }
    return true;
}

// The value the program gets from the edit's text, as the field's kind gives it.
std::string parse(const Control& c) {
    const auto L = static_cast<size_t>(c.length);
    if (c.numeric) {
        const size_t dot = c.text.find('.');
        std::string whole = c.text.substr(0, dot);
        std::string part = dot == std::string::npos ? "" : c.text.substr(dot + 1);
        part.resize(static_cast<size_t>(c.decimals), '0');
        whole = std::string(L - static_cast<size_t>(c.decimals) - whole.size(), '0') + whole;
        return whole + part;
    }
    if (c.masked) {
        std::string d;
        for (char ch : c.text)
            if (std::isdigit(static_cast<unsigned char>(ch))) d += ch;
        return std::string(L - d.size(), '0') + d;
    }
    if (c.format == 'H') {
        std::string compact, out;
        for (char ch : c.text)
            if (ch != ' ') compact += ch;
        for (size_t i = 0; i < L; ++i) {
            const std::string pair = compact.size() >= 2 * i + 2 ? compact.substr(2 * i, 2) : "";
            const bool hex = pair.size() == 2 && std::isxdigit(static_cast<unsigned char>(pair[0])) &&
                             std::isxdigit(static_cast<unsigned char>(pair[1])) && pair == [&] {
                                 std::string u = pair;
                                 for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                                 return u;
                             }();
            out += hex ? static_cast<char>(std::stoi(pair, nullptr, 16)) : '\0';
        }
        return out;
    }
    return padded(c.text, L);
}

// Replaces the edit's selection with `insert`.
void replace_selection(Control& c, const std::string& insert) {
    const int from = std::min(c.anchor, c.caret), to = std::max(c.anchor, c.caret);
    c.text = c.text.substr(0, static_cast<size_t>(from)) + insert + c.text.substr(static_cast<size_t>(to));
    c.caret = c.anchor = from + static_cast<int>(insert.size());
    c.typed = true;
}

// An edit whose text the model does not know, with its whole text selected:
// what the person types replaces it.
void forget_unknown_text(Control& c) {
    if (!c.text_known) {
        c.text.clear();
        c.caret = c.anchor = 0;
        c.text_known = true;
        c.typed = true;
    }
}

// The person types `typed` into the focused edit; false when the model does
// not follow the result. The typed text is cut where the field-full move
// takes the focus elsewhere.
bool type_into(Sim& s, std::string& typed) {
    Control& c = s.controls[static_cast<size_t>(s.focus)];
    if (c.options) return options_type_into(s, typed);
    const int me = s.focus;
    forget_unknown_text(c);
    for (size_t i = 0; i < typed.size(); ++i) {
        const char ch = typed[i];
        if (!accepted(c, ch)) {
            ++s.beeps;
            continue;
        }
        replace_selection(c, std::string(1, c.upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch));
        if (!text_fits(c)) return false;
        if (count_significant(c) >= c.length) {
            if (!c.autoskip) return false;
            if (static_cast<int>(c.text.size()) != c.length) return false;
            typed.resize(i + 1);
            focus_by_keyboard(s, tab_next(s, me, 1));
            s.autoskipped = me;
            return true;
        }
    }
    return true;
}

// The values and selection marks the program must have now.
Call snapshot(const Sim& s) {
    Call call;
    for (const Control& c : s.controls) {
        call.values.push_back(c.length ? c.value : "");
        std::string m;
        for (bool b : c.marks) m += b ? 'S' : '.';
        call.marks.push_back(c.kind == Kind::list || c.kind == Kind::combo ? m : "");
        call.exchange.push_back(c.kind == Kind::listview ? c.lv_exchange : "");
        call.texts.push_back(c.by_mask && c.text_known && s.pages == 1 ? c.text : kTextUnchecked);
        call.labels.push_back(c.kind == Kind::tree && c.label_edit ? tree_texts(c) : "");
    }
    call.boxes = s.boxes;
    call.help = s.help_shown;
    call.beeps = s.beeps;
    if (s.keys.status) call.status = s.status;
    if (s.pages > 1 && s.page > 0)
        for (int page = 1; page <= s.pages; ++page) call.page_states += page == s.page ? 'A' : '.';
    return call;
}

// At an event the program reads back every field the person changed.
void read_back(Sim& s) {
    for (Control& c : s.controls) {
        if (edge_read_back(c)) continue;
        if (c.kind == Kind::combo) c.typed = false;
        if (c.by_mask) {
            mask_read_back(c);
            continue;
        }
        if (c.kind == Kind::edit && c.typed) {
            if (c.text != rtrim(c.value)) c.modified = 1;
            c.value = parse(c);
            c.typed = false;
            if (c.numeric || c.masked || c.format == 'H') c.text_known = false;
        }
        more_read_back(c);
    }
}

// After an event the program's next call may place the focus anew.
void after_event(Sim& s) {
    s.focus = -1;
    s.on_tab = false;
    if (s.page > 0) s.focused_pages[static_cast<size_t>(s.page)] = true;
    for (Control& c : s.controls) {
        c.selection_known = false;
        if (c.kind == Kind::picker) c.part = -1;
        if (c.kind == Kind::list && c.multi) c.caret_item = c.anchor_item = -1;
        more_after_event(c);
    }
}

// The panel made again from the program's items (Close, then Display).
void made_again(Sim& s) {
    after_event(s);
    // The program's message was shown once, in a popup's own bar closed with
    // it; the main window's bar keeps a Base panel's.
    if (s.shape != Shape::main) s.status.clear();
    // A sheet made again starts at the page of its activated field.
    s.page = 1;
    s.untouched = true;
    s.on_tab = false;
    s.focused_pages.assign(8, false);
    s.focused_pages[1] = true;
    s.shown_pages.assign(8, false);
    s.shown_pages[1] = true;
    for (Control& c : s.controls) {
        if (c.kind == Kind::edit) {
            if (c.numeric || c.masked || c.format == 'H') c.text_known = false;
            else c.text = rtrim(c.value);
            if (c.by_mask) c.text = mask_display(c), c.text_known = true;
        }
        if (c.kind == Kind::tree) c.caret_item = std::atoi(c.value.c_str()) - 1;
        if (c.kind == Kind::listview) listview_made_again(c);
        more_made_again(c);
        edge_made_again(c);
        if (c.kind == Kind::list && c.multi == 2) {
            // An extended list box is filled as a single-selection one.
        }
    }
}

void set_list_selection(Control& c, const std::vector<bool>& marks) {
    c.marks = marks;
    int n = 0;
    for (bool b : marks) n += b;
    if (c.kind == Kind::list) c.value = c.multi == 0 ? "0001" : digits(n, 4);
}

int16_t selection_event(const Control& c) {
    return c.hot_select ? static_cast<int16_t>(-(4000 + c.field)) : int16_t{0};
}

int selected_index(const Control& c) {
    for (size_t i = 0; i < c.marks.size(); ++i)
        if (c.marks[i]) return static_cast<int>(i);
    return -1;
}

// The item a combo box's arrow keys step from: its selected item, else the
// first item that the text of its edit begins (typed by the person, in
// either case); -1 for none.
int step_from(const Control& c) {
    if (selected_index(c) >= 0 || c.combo_style == 3) return selected_index(c);
    const std::string text = rtrim(c.value);
    for (size_t i = 0; !text.empty() && i < c.items.size(); ++i) {
        const std::string& item = c.items[i];
        bool begins = item.size() >= text.size();
        for (size_t k = 0; begins && k < text.size(); ++k)
            begins = std::tolower(static_cast<unsigned char>(item[k])) == std::tolower(static_cast<unsigned char>(text[k]));
        if (begins) return static_cast<int>(i);
    }
    return -1;
}

std::string id_of(const Control& c) { return std::to_string(c.entry + 100); }

// The place a left click of a script line presses ("" for a line that is no
// left click): its control, or the mark of an item.
std::string left_click_place(const std::string& line) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) return "";
    const std::string verb = line.substr(0, space);
    // A sheet's buttons and tabs, and the close box, are clicked at the display.
    if (verb == "sheet" || verb == "tab" || line == "syscommand close") return line;
    if (verb != "click" && verb != "dblclick" && verb != "Ctrl+click" && verb != "Shift+click") return "";
    const std::string place = line.substr(space + 1);
    return place[0] == '{' ? place : place.substr(0, place.find('@'));
}

// Two actions of their own, the second pressing where the last press of
// the script was (keys typed between them or not): at the display the
// presses come as quick as xdotool makes them, and two such are a double
// click. The person pauses between them, longer than a double click takes,
// as a person between two actions does.
std::string pause_between(const std::string& script, const std::string& next) {
    const std::string place = left_click_place(next.substr(0, next.find('\n')));
    if (place.empty()) return "";
    for (size_t end = script.size(); end > 0;) {
        const size_t last = script.rfind('\n', end - 2);
        const size_t from = last == std::string::npos ? 0 : last + 1;
        const std::string line = script.substr(from, end - 1 - from);
        end = from;
        if (line.rfind("wait ", 0) == 0) return "";
        const std::string before = left_click_place(line);
        if (!before.empty()) return before == place ? "wait 600\n" : "";
    }
    return "";
}

// The candidates of one step: each draws its own details and changes the
// simulation; it answers false when the model does not follow what it would do.
using Candidate = std::function<bool(Sim&, Rng&, Act&)>;

// A click at the right end of edit `index`: the focus there, the caret after
// its text (a field showing no value, a blank template or an amount of zero,
// has its whole text selected).
Candidate click_into_edit(int index, const Row& row) {
    return [=](Sim& s, Rng&, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        a.steps = "click {E " + id_of(c) + "}\n";
        a.row = row;
        s.focus = index;
        c.selection_known = c.text_known;
        c.caret = c.anchor = static_cast<int>(c.text.size());
        if (c.text_known && shows_no_value(c)) c.anchor = 0;
        return true;
    };
}

// The positions of the characters (UTF-8) before and after `pos`.
int char_before(const Control& c, int pos) { return static_cast<int>(qvplat::utf8::previous(c.text, static_cast<size_t>(pos))); }
int char_after(const Control& c, int pos) { return static_cast<int>(qvplat::utf8::next(c.text, static_cast<size_t>(pos))); }

// One of the caret keys, Backspace, Delete, Ctrl+C or Ctrl+V on an edit whose
// text and selection the model knows, as an edit does it. `takes` says
// whether the field takes a pasted character (a paste holding one it does not
// is refused whole, with a beep); `after` sees the text a key that changes it
// leaves, false where the model does not follow it. False where the key is
// not drawn.
bool edit_key(Sim& s, Control& c, const std::string& k, Act& a, const std::function<bool(char)>& takes,
              const std::function<bool(const Control&)>& after) {
    if (!c.text_known || !c.selection_known) return false;
    const int len = static_cast<int>(c.text.size());
    const bool has_selection = c.anchor != c.caret;
    a.steps = "key " + k + "\n";
    a.row = Row{c.name, c.style, k};
    if (k == "Home") c.caret = c.anchor = 0;
    else if (k == "End") c.caret = c.anchor = len;
    else if (k == "Left" || k == "Right") {
        if (has_selection) return false;
        c.caret = c.anchor = k == "Left" ? char_before(c, c.caret) : char_after(c, c.caret);
    } else if (k == "Shift+Left") c.caret = char_before(c, c.caret);
    else if (k == "Shift+Right") c.caret = char_after(c, c.caret);
    else if (k == "Back" || k == "Delete") {
        if (!has_selection) {
            if (k == "Back" ? c.caret == 0 : c.caret == len) return false;
            if (k == "Back") c.anchor = char_before(c, c.caret);
            else c.caret = char_after(c, c.caret);
        }
        replace_selection(c, "");
        return after(c);
    } else if (k == "Ctrl+C") {
        if (!has_selection) return false;
        s.clipboard = c.text.substr(static_cast<size_t>(std::min(c.anchor, c.caret)),
                                    static_cast<size_t>(std::abs(c.caret - c.anchor)));
    } else if (k == "Ctrl+V") {
        if (s.clipboard.empty()) return false;
        for (char ch : s.clipboard)
            if (!takes(ch)) {
                a.row = Row{c.name, c.style, "Ctrl+V refused"};
                ++s.beeps;
                return true;
            }
        std::string insert = s.clipboard;
        if (c.upper)
            for (char& ch : insert) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        replace_selection(c, insert);
        return after(c);
    }
    return true;
}

// The kinds of their own files, inside this namespace.
#include "tests/panel_gen/gen_hot.h"
#include "tests/panel_gen/gen_listview.h"
#include "tests/panel_gen/gen_sheetlv.h"
#include "tests/panel_gen/gen_mask_actions.h"
#include "tests/panel_gen/gen_more_controls.h"
#include "tests/panel_gen/gen_requests.h"
#include "tests/panel_gen/gen_options.h"
#include "tests/panel_gen/gen_entry_events.h"
#include "tests/panel_gen/gen_context.h"
#include "tests/panel_gen/gen_keys.h"
#include "tests/panel_gen/gen_click_typing.h"
#include "tests/panel_gen/gen_typed_keys.h"
#include "tests/panel_gen/gen_second_copy.h"
#include "tests/panel_gen/gen_lengths.h"
#include "tests/panel_gen/gen_label_kinds.h"
#include "tests/panel_gen/gen_lvlabels.h"
#include "tests/panel_gen/gen_help.h"
#include "tests/panel_gen/gen_field_edges.h"
#include "tests/panel_gen/gen_beyond_ascii.h"

void add_control_actions(std::vector<Candidate>& out, const Sim& s, int index, bool pending) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    auto row = [&cc](const std::string& action) { return Row{cc.name, cc.style, action}; };
    const bool focused = s.focus == index;
    add_context_actions(out, s, index);
    if (add_edge_actions(out, s, index)) return;
    add_beyond_ascii_actions(out, s, index);
    switch (cc.kind) {
        case Kind::edit:
            add_click_typing(out, s, index);
            if (cc.by_mask) {
                add_mask_actions(out, s, index);
                break;
            }
            if (output_only(cc)) {
                add_output_only_actions(out, s, index);
                break;
            }
            add_option_keys(out, s, index);
            add_autoskip_actions(out, s, index);
            out.push_back(click_into_edit(index, row("click")));
            if (cc.context_menu)
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    s.answers += "Clear\n";
                    a.steps = "rclick " + id + "\n";
                    a.row = row("right click");
                    a.event = 41;
                    return true;
                });
            if (!focused) break;
            if (cc.context_menu)
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    s.answers += "Clear\n";
                    a.steps = "key Shift+F10\n";
                    a.row = row("Shift+F10");
                    a.event = 41;
                    return true;
                });
            if (cc.numeric || cc.masked || cc.format == 'H') {
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    std::string typed;
                    if (c.format == 'H') {
                        const char* const pairs[] = {"41", "0A", "7F", "0a", "zz", "1B"};
                        for (int i = 0; i < c.length; ++i) typed += std::string(i ? " " : "") + pairs[pick(rng, 6)];
                    } else {
                        const int whole = 1 + pick(rng, std::max(1, std::min(c.length - c.decimals, c.length - 1) - 1));
                        typed = random_word(rng, kDigits, whole, whole);
                        if (c.decimals && chance(rng, 50)) typed += "." + random_word(rng, kDigits, 1, c.decimals);
                        if (chance(rng, 30)) typed.insert(static_cast<size_t>(pick(rng, static_cast<int>(typed.size()))), "x");
                    }
                    a.steps = "key Home\nkey Shift+End\ntext \"" + typed + "\"\n";
                    a.row = row("typing");
                    c.text_known = false;
                    c.selection_known = true;
                    forget_unknown_text(c);
                    return type_into(s, typed) && (a.steps = "key Home\nkey Shift+End\ntext \"" + typed + "\"\n", true);
                });
                break;
            }
            out.push_back([=](Sim& s, Rng& rng, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                if (!c.selection_known && c.text_known) return false;
                std::string alphabet = c.format == 'B' ? kLetters : c.format == '9' ? kDigits : kLetters + kDigits;
                std::string typed = random_word(rng, alphabet, 1, 4);
                if (c.format != 'A' && c.format != '9' && chance(rng, 40))
                    typed.insert(static_cast<size_t>(pick(rng, static_cast<int>(typed.size()) + 1)),
                                 std::string(1, c.format == 'B' ? "1-7"[pick(rng, 3)] : "-.+"[pick(rng, 3)]));
                if (!type_into(s, typed)) return false;
                a.steps = "text \"" + typed + "\"\n";
                a.row = row("typing");
                return true;
            });
            for (const char* key : {"Home", "End", "Left", "Right", "Shift+Left", "Shift+Right", "Back", "Delete",
                                    "Ctrl+C", "Ctrl+V"}) {
                const std::string k = key;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    return edit_key(s, c, k, a, [&c](char ch) { return takes_pasted(c, ch); }, [&s, &k](const Control& c) {
                        if (k == "Back" && has_option(c, kOptImmediateHot)) s.option_event = static_cast<int16_t>(1000 + c.field);
                        return k != "Ctrl+V" || text_fits(c);
                    });
                });
            }
            break;
        case Kind::check:
            for (int clicks : {1, 2, 3}) {
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const bool ctrl = clicks == 1 && chance(rng, 25);
                    if (clicks == 2) a.steps = "dblclick " + id + "\n";
                    else for (int i = 0; i < clicks; ++i) a.steps += (ctrl ? "Ctrl+click " : "click ") + id + "\n";
                    a.row = row(clicks == 1 ? (ctrl ? "Ctrl+click" : "click") : clicks == 2 ? "double click" : "quick clicks");
                    int state = c.value[0] - '0';
                    for (int i = 0; i < clicks; ++i) state = (state + 1) % (c.three_state ? 3 : 2);
                    c.value = std::to_string(state);
                    s.focus = index;
                    return true;
                });
            }
            if (!cc.ctx_menu)  // a menu of its own: gen_context.h
                out.push_back([=](Sim&, Rng&, Act& a) {
                    a.steps = "rclick " + id + "\n";
                    a.row = row("right click");
                    return true;
                });
            if (focused)
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    a.steps = "key Space\n";
                    a.row = row("Space");
                    c.value = std::to_string((c.value[0] - '0' + 1) % (c.three_state ? 3 : 2));
                    return true;
                });
            break;
        case Kind::radio:
            for (bool dbl : {false, true})
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    a.steps = (dbl ? "dblclick " : "click ") + id + "\n";
                    a.row = row(dbl ? "double click" : "click");
                    for (Control& o : s.controls)
                        if (o.kind == Kind::radio && o.group == s.controls[static_cast<size_t>(index)].group)
                            o.value = "0";
                    s.controls[static_cast<size_t>(index)].value = "1";
                    s.focus = index;
                    return true;
                });
            break;
        case Kind::list:
            for (const char* how : {"click", "double click", "Ctrl+click", "Shift+click"}) {
                const std::string h = how;
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int n = static_cast<int>(c.items.size());
                    const int i = pick(rng, n);
                    const std::string at = "{I " + id + " " + std::to_string(i) + "}";
                    std::vector<bool> marks = c.marks;
                    a.row = row(h);
                    if (h == "click" || h == "double click") {
                        if (c.multi == 0 && marks[static_cast<size_t>(i)]) return false;
                        if (c.multi == 1 && h == "double click") return false;
                        if (c.multi == 1) marks[static_cast<size_t>(i)] = !marks[static_cast<size_t>(i)];
                        else marks.assign(static_cast<size_t>(n), false), marks[static_cast<size_t>(i)] = true;
                        if (c.multi == 2 && marks == c.marks) return false;
                        a.steps = (h == "click" ? "click " : "dblclick ") + at + "\n";
                    } else if (h == "Ctrl+click") {
                        if (c.multi == 0) return false;
                        marks[static_cast<size_t>(i)] = !marks[static_cast<size_t>(i)];
                        a.steps = "Ctrl+click " + at + "\n";
                    } else {
                        // The range from the anchor (the last plain click,
                        // plain arrow or Ctrl+click), which stays where it is;
                        // the focus moves to the item clicked.
                        if (c.multi != 2 || c.anchor_item < 0) return false;
                        marks.assign(static_cast<size_t>(n), false);
                        for (int k = std::min(i, c.anchor_item); k <= std::max(i, c.anchor_item); ++k)
                            marks[static_cast<size_t>(k)] = true;
                        if (marks == c.marks) return false;
                        a.steps = "Shift+click " + at + "\n";
                    }
                    set_list_selection(c, marks);
                    if (h != "Shift+click") c.anchor_item = i;
                    c.caret_item = i;
                    a.event = selection_event(c);
                    s.focus = index;
                    return true;
                });
            }
            if (!focused) break;
            for (const char* key : {"Down", "Up", "Home", "End", "Space", "Shift+Down"}) {
                const std::string k = key;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int n = static_cast<int>(c.items.size());
                    a.steps = "key " + k + "\n";
                    a.row = row(k);
                    if (c.multi == 1) {
                        if (c.caret_item < 0 || k == "Shift+Down") return false;
                        if (k == "Space") {
                            std::vector<bool> marks = c.marks;
                            marks[static_cast<size_t>(c.caret_item)] = !marks[static_cast<size_t>(c.caret_item)];
                            set_list_selection(c, marks);
                            a.event = selection_event(c);
                            return true;
                        }
                        const int to = k == "Down" ? c.caret_item + 1 : k == "Up" ? c.caret_item - 1 : k == "Home" ? 0 : n - 1;
                        if (to < 0 || to >= n || to == c.caret_item) return false;
                        c.caret_item = to;
                        return true;
                    }
                    if (k == "Space") return false;
                    const int from = c.multi == 0 ? selected_index(c) : c.caret_item;
                    if (from < 0) return false;
                    if (k == "Shift+Down") {
                        // The range from the anchor to the item below the focus.
                        if (c.multi != 2 || c.anchor_item < 0 || from + 1 >= n) return false;
                        std::vector<bool> marks(static_cast<size_t>(n), false);
                        for (int i = std::min(from + 1, c.anchor_item); i <= std::max(from + 1, c.anchor_item); ++i)
                            marks[static_cast<size_t>(i)] = true;
                        if (marks == c.marks) return false;
                        set_list_selection(c, marks);
                        c.caret_item = from + 1;
                        a.event = selection_event(c);
                        return true;
                    }
                    const int to = k == "Down" ? from + 1 : k == "Up" ? from - 1 : k == "Home" ? 0 : n - 1;
                    if (to < 0 || to >= n || to == from) return false;
                    std::vector<bool> marks(static_cast<size_t>(n), false);
                    marks[static_cast<size_t>(to)] = true;
                    set_list_selection(c, marks);
                    c.caret_item = c.anchor_item = to;
                    a.event = selection_event(c);
                    return true;
                });
            }
            break;
        case Kind::combo: {
            auto choose = [=](Sim& s, int to, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                std::vector<bool> marks(c.items.size(), false);
                marks[static_cast<size_t>(to)] = true;
                c.marks = marks;
                // The field holds what was typed only once it is read back
                // (an event, or the focus leaving the box): a choice gives
                // its event when the item differs from what the field holds.
                const std::string v = padded(c.items[static_cast<size_t>(to)], 8);
                if (v != (c.typed ? c.text : c.value)) a.event = selection_event(c);
                c.value = v;
                c.typed = false;
            };
            if (cc.combo_style == 3)
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int to = selected_index(c) + 1;
                    if (to >= static_cast<int>(c.items.size())) return false;
                    a.steps = "click " + id + "\nkey Down\nkey Enter\n";
                    a.row = row("click, Down, Enter");
                    choose(s, to, a);
                    s.focus = index;
                    return true;
                });
            else
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    // A simple box's list lies under its edit, and a click
                    // there chooses the item under it: the plain click is
                    // on the edit.
                    a.steps = "click " + id + (cc.combo_style == 1 ? "@10,5" : "") + "\n";
                    a.row = row("click");
                    s.focus = index;
                    return true;
                });
            if (cc.combo_style == 1)
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int to = pick(rng, static_cast<int>(c.items.size()));
                    a.steps = "click {I " + id + " " + std::to_string(to) + "}\n";
                    a.row = row("click item");
                    choose(s, to, a);
                    s.focus = index;
                    return true;
                });
            if (!focused) break;
            for (const char* key : {"Down", "Up", "Alt+Down", "typing", "Home", "End"}) {
                const std::string k = key;
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int n = static_cast<int>(c.items.size());
                    const int from = step_from(c);
                    a.row = row(k);
                    if (k == "typing") {
                        if (c.combo_style == 3) return false;
                        const std::string typed = random_word(rng, kLetters, 1, 4);
                        a.steps = "key Home\nkey Shift+End\ntext \"" + typed + "\"\n";
                        c.marks.assign(c.items.size(), false);
                        if (!c.typed) c.text = c.value;  // the field's value until read back
                        c.typed = true;
                        c.value = padded(typed, 8);
                        return true;
                    }
                    if (k == "Home" || k == "End") {
                        if (c.combo_style == 3) return false;
                        a.steps = "key " + k + "\n";
                        return true;
                    }
                    if (k == "Alt+Down") {
                        if (c.combo_style == 1 || from + 1 >= n) return false;
                        a.steps = "key Alt+Down\nkey Down\nkey Enter\n";
                        a.row = row("Alt+Down, Down, Enter");
                        choose(s, from + 1, a);
                        return true;
                    }
                    const int to = k == "Down" ? from + 1 : from - 1;
                    if (from < 0 || to < 0 || to >= n) return false;
                    a.steps = "key " + k + "\n";
                    choose(s, to, a);
                    return true;
                });
            }
            break;
        }
        case Kind::stat:
        case Kind::progress:
            for (const char* how : {"click", "double click", "right click"}) {
                const std::string h = how;
                if (h == "right click" && s.default_menu) continue;  // the panel's menu (gen_context.h)
                out.push_back([=](Sim&, Rng&, Act& a) {
                    a.steps = (h == "click" ? "click " : h == "double click" ? "dblclick " : "rclick ") + id + "\n";
                    a.row = row(h);
                    return true;
                });
            }
            break;
        case Kind::image:
            for (const char* how : {"click", "double click"}) {
                const std::string h = how;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    a.steps = (h == "click" ? "click " : "dblclick ") + id + "\n";
                    a.row = row(h);
                    a.event = static_cast<int16_t>(-(6000 + s.controls[static_cast<size_t>(index)].field));
                    return true;
                });
            }
            break;
        case Kind::button:
            for (const char* how : {"click", "double click", "quick clicks", "right click"}) {
                const std::string h = how;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    const Control& c = s.controls[static_cast<size_t>(index)];
                    a.row = row(h);
                    if (h == "right click") {
                        a.steps = "rclick " + id + "\n";
                        return true;
                    }
                    a.steps = h == "click" ? "click " + id + "\n" : h == "double click" ? "dblclick " + id + "\n"
                                                                                        : "click " + id + "\nclick " + id + "\n";
                    a.event = c.event;
                    if (h != "click") a.second_event = c.event;
                    return true;
                });
            }
            if (focused)
                for (const char* key : {"Space", "Enter"}) {
                    const std::string k = key;
                    out.push_back([=](Sim& s, Rng&, Act& a) {
                        a.steps = "key " + k + "\n";
                        a.row = row(k);
                        a.event = s.controls[static_cast<size_t>(index)].event;
                        return true;
                    });
                }
            break;
        case Kind::picker:
            out.push_back([=](Sim& s, Rng&, Act& a) {
                a.steps = "click " + id + "@3,6\n";
                a.row = row("click at the month");
                s.focus = index;
                s.controls[static_cast<size_t>(index)].part = 0;
                return true;
            });
            if (cc.updown && cc.part >= 0)
                for (int clicks : {1, 3}) {
                    out.push_back([=](Sim& s, Rng&, Act& a) {
                        Control& c = s.controls[static_cast<size_t>(index)];
                        a.row = row(clicks == 1 ? "arrow click" : "quick arrow clicks");
                        for (int i = 0; i < clicks; ++i) a.steps += "click {U " + id + "}\n";
                        for (int i = 0; i < clicks; ++i) {
                            if (c.part == 0) c.month = c.month % 12 + 1;
                            else if (c.part == 1) c.day = c.day % days_in(c.year, c.month) + 1;
                            else c.year += 1;
                        }
                        if (c.day > days_in(c.year, c.month)) return false;
                        c.value = digits(c.year, 4) + digits(c.month, 2) + digits(c.day, 2);
                        s.focus = index;
                        return true;
                    });
                }
            if (!focused) break;
            for (const char* key : {"Left", "Right", "Up", "Down", "Alt+Down"}) {
                const std::string k = key;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    if (c.part < 0) return false;
                    a.steps = "key " + k + "\n";
                    a.row = row(k);
                    if (k == "Left" || k == "Right") {
                        const int to = c.part + (k == "Left" ? -1 : 1);
                        if (to < 0 || to > 2) return false;
                        c.part = to;
                        return true;
                    }
                    if (k == "Alt+Down") {
                        if (c.updown) return false;
                        a.steps = "key Alt+Down\nkey Right\nkey Enter\n";
                        a.row = row("Alt+Down, Right, Enter");
                        if (++c.day > days_in(c.year, c.month)) {
                            c.day = 1;
                            if (++c.month > 12) c.month = 1, ++c.year;
                        }
                        c.part = -1;
                    } else {
                        const int d = k == "Up" ? 1 : -1;
                        if (c.part == 0) c.month = (c.month - 1 + d + 12) % 12 + 1;
                        else if (c.part == 1) {
                            const int n = days_in(c.year, c.month);
                            c.day = (c.day - 1 + d + n) % n + 1;
                        } else c.year += d;
                        if (c.day > days_in(c.year, c.month)) return false;
                    }
                    c.value = digits(c.year, 4) + digits(c.month, 2) + digits(c.day, 2);
                    return true;
                });
            }
            break;
        case Kind::tree:
            if (add_tree_more(out, s, index)) break;
            for (bool dbl : {false, true})
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int i = pick(rng, static_cast<int>(c.items.size()));
                    a.steps = (dbl ? "dblclick {I " : "click {I ") + id + " " + std::to_string(i) + "}\n";
                    a.row = row(dbl ? "double click" : "click");
                    if (i != c.caret_item) a.event = c.event;
                    c.caret_item = i;
                    c.value = digits(i + 1, 4);
                    s.focus = index;
                    return true;
                });
            if (!focused) break;
            for (const char* key : {"Down", "Up", "Home", "End"}) {
                const std::string k = key;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    Control& c = s.controls[static_cast<size_t>(index)];
                    const int n = static_cast<int>(c.items.size());
                    const int to = k == "Down" ? c.caret_item + 1 : k == "Up" ? c.caret_item - 1 : k == "Home" ? 0 : n - 1;
                    if (to < 0 || to >= n || to == c.caret_item) return false;
                    a.steps = "key " + k + "\n";
                    a.row = row(k);
                    a.event = c.event;
                    c.caret_item = to;
                    c.value = digits(to + 1, 4);
                    return true;
                });
            }
            break;
        case Kind::listview: add_listview_actions(out, s, index); break;
        case Kind::selector: case Kind::multiline: case Kind::frame: add_more_actions(out, s, index); break;
        case Kind::longest: add_longest_actions(out, s, index); break;
    }
    (void)pending;
}

// Tab and Shift+Tab from the focused control.
void add_tab_moves(std::vector<Candidate>& out, const Sim& s) {
    if (s.focus >= 0)
        for (int direction : {1, -1})
            out.push_back([=](Sim& s, Rng&, Act& a) {
                const Control& from = s.controls[static_cast<size_t>(s.focus)];
                a.steps = direction > 0 ? "key Tab\n" : "key Shift+Tab\n";
                a.row = Row{from.name, from.style, direction > 0 ? "Tab" : "Shift+Tab"};
                focus_by_keyboard(s, tab_next(s, s.focus, direction));
                return true;
            });
}

void add_panel_actions(std::vector<Candidate>& out, const Sim& s) {
    auto panel_key = [&](const std::string& steps, const std::string& name, int16_t event) {
        out.push_back([=](Sim&, Rng&, Act& a) {
            a.steps = steps;
            a.row = Row{"panel", "popup", name};
            a.event = event;
            return true;
        });
    };
    panel_key("key Ctrl+O\n", "accelerator Ctrl+O", 5);
    panel_key("key Esc\n", "Esc", 88);
    panel_key("key Alt+F6\n", "accelerator Alt+F6", 6);
    panel_key("key F10\nkey Down\nkey Enter\n", "F10, Down, Enter", 5);
    add_key_actions(out, s);
    add_help_actions(out, s);
    add_typed_keys(out, s);
    // The menu bar by its letter, from the control that has the focus.
    if (s.focus >= 0)
        out.push_back([](Sim& s, Rng&, Act& a) {
            const Control& at = s.controls[static_cast<size_t>(s.focus)];
            a.steps = "key Alt+F\nkey O\n";
            a.row = Row{at.name, at.style, "Alt+F, O"};
            a.event = 5;
            return true;
        });
    add_tab_moves(out, s);
}

// A sheet's or wizard's tabs, buttons and keys (gen_panels.cpp), and Tab
// and Shift+Tab among the controls of the page shown.
void add_moves(std::vector<Candidate>& out, const std::vector<SheetMove>& moves) {
    for (const SheetMove& m : moves)
        out.push_back([m](Sim& s, Rng&, Act& a) {
            // Esc and the close box leave the focus where it is, so the edit
            // that has it keeps its text from the program: the model draws
            // them while that edit holds no text the program has not read
            // (an edit left has given its text already; a click on Cancel
            // leaves the edit too). The MAIN window's close box is the same.
            if (m.action == "Esc" || m.action == "close box" || m.action == "main window's close box")
                for (const Control& c : s.controls)
                    if (c.typed && (s.focus < 0 || s.controls[static_cast<size_t>(s.focus)].typed)) return false;
            a.steps = m.steps;
            a.row = Row{"panel", "popup", m.action};
            a.event = m.event;
            const int from = s.page;
            if (m.to_page) s.page = m.to_page;
            if (m.focus_lost) s.focus = -1;
            s.closed = m.closes;
            s.on_tab = m.on_tab && s.page > 0 && (s.page == from || !s.focused_pages[static_cast<size_t>(s.page)]);
            if (!m.on_tab && s.page > 0) s.focused_pages[static_cast<size_t>(s.page)] = true;
            page_turned_to(s);
            // OK and Apply take every page's changes: Apply is disabled again.
            if (m.event == 8020 || m.event == 8022) s.untouched = true;
            return true;
        });
}

void add_sheet_actions(std::vector<Candidate>& out, const Sim& s) {
    const Control* at = s.focus >= 0 ? &s.controls[static_cast<size_t>(s.focus)] : nullptr;
    const bool enter_to_sheet = at && ((at->kind == Kind::edit && !at->context_menu) || at->kind == Kind::check);
    // A click on a drop-down combo box may leave its list open, which takes Esc.
    const bool esc_to_sheet = !(at && at->kind == Kind::combo && at->combo_style != 3);
    add_moves(out, sheet_moves(s.shape, s.page, s.pages, enter_to_sheet, s.untouched, s.on_tab, esc_to_sheet));
    // A check box clicked reports a change of its page, which enables Apply.
    for (int i = 0; i < static_cast<int>(s.controls.size()); ++i)
        if (s.shape == Shape::sheet && s.controls[static_cast<size_t>(i)].kind == Kind::check &&
            s.controls[static_cast<size_t>(i)].page == s.page)
            out.push_back([i](Sim& s, Rng&, Act& a) {
                Control& c = s.controls[static_cast<size_t>(i)];
                a.steps = "click " + id_of(c) + "\nsheet apply\n";
                a.row = Row{"panel", "popup", "check box clicked, then Apply"};
                a.event = 8022;
                c.value = std::to_string((c.value[0] - '0' + 1) % (c.three_state ? 3 : 2));
                s.focus = -1;
                s.untouched = true;
                s.on_tab = false;
                s.focused_pages[static_cast<size_t>(s.page)] = true;
                return true;
            });
    add_tab_moves(out, s);
}

// The program's request for its next call after an event.
void draw_request(Program& p, Sim& s, Rng& rng, bool at_display, int focus) {
    const int r = pick(rng, 100);
    if (r < 45 && !at_display && !s.closed) draw_between(p, s, rng, focus);
    if (!at_display && !s.closed) draw_over(p, s, rng, r < 45);
    // Every request but Activate updates the panel's controls.
    if (r < 45 || r >= 60) listviews_updated(s);
    Call call = snapshot(s);
    if (s.closed) {
        // The window manager closed the wizard at Finish: Display makes it anew.
        p.rows.insert(Row{"program", "popup", "Display after Finish"});
        s.closed = false;
        made_again(s);
        call = snapshot(s);
        call.request = kActionDisplay;
        call.reload = true;
        p.calls.push_back(call);
        return;
    }
    if (r < 45) {
        p.rows.insert(Row{"program", "popup", "Display again"});
        call.request = kActionDisplay;
    } else if (r < 60) {
        p.rows.insert(Row{"program", "popup", "Activate"});
        call.request = kActionActivate;
    } else if (r < 80 && has_entry_events(s)) {
        // A panel made again gives its focused field the focus anew, which
        // may be an entry event before any action: not drawn.
        p.rows.insert(Row{"program", "popup", "Display again"});
        call.request = kActionDisplay;
    } else if (r < 80 && !s.double_click_event && !s.steps_after_event) {
        // Not after a combo box's event with its Enter still to come: the
        // panel made again has the box closed, and the Enter meets the box,
        // not its list (as after a Minimize, draw_between).
        p.rows.insert(Row{"program", "popup", "Close and Display"});
        call.request = kActionDisplay;
        call.close_first = true;
        made_again(s);
    } else {
        p.rows.insert(Row{"program", "popup", "Display/Return"});
        Call quick = snapshot(s);
        quick.request = kActionDisplayReturn;
        p.calls.push_back(quick);
        call.request = kActionDisplay;
        if (!at_display) after_display_return(p, rng, call);
    }
    // The call's event and values are filled in when the next event comes.
    p.calls.push_back(call);
    if (r < 45 || (r >= 60 && r < 80)) program_sets(p.calls.back(), s, rng);
}

}  // namespace

// Each mark of a script has its own letter and count of numbers
// (resolve_marks): a mark that another model's letter would take for its own
// is refused here, not made a point somewhere else.
static void check_marks(const std::string& script) {
    for (size_t at = 0; (at = script.find('{', at)) != std::string::npos; ++at) {
        const size_t end = script.find('}', at);
        char what = 0;
        int id = 0, n = 0;
        const int read = std::sscanf(script.c_str() + at, "{%c %d %d}", &what, &id, &n);
        const std::string one = "SEU", two = "NILTVP";
        const bool known = end != std::string::npos && what != 0 &&
                           (one.find(what) != std::string::npos ? read == 2
                            : two.find(what) != std::string::npos ? read == 3
                                                                   : false);
        if (!known) throw std::invalid_argument("a mark of the script not known: " + script.substr(at, end - at + 1));
    }
}

Program generate(uint64_t seed, bool pending, bool at_display) {
    Rng rng(seed * 0x9E3779B97F4A7C15ull + 7);
    Program p;
    p.seed = seed;
    Sim s;
    s.at_display = at_display;
    s.pending = pending;
    p.shape = s.shape = draw_shape(seed, at_display);
    p.pages = s.pages = draw_pages(seed, p.shape);
    p.keys = s.keys = draw_keys(seed, p.shape, at_display);
    p.single_copy = draw_single_copy(seed, at_display);
    if (s.keys.status) s.status = kKeysMessage;
    s.focused_pages[1] = true;
    s.shown_pages[1] = true;
    s.at_display = at_display;
    // The controls, side by side, then OK (77) and Two (78).
    const Kind kinds[] = {Kind::edit,  Kind::edit,   Kind::check, Kind::radio,  Kind::list,  Kind::combo,
                          Kind::stat,  Kind::image,  Kind::picker, Kind::tree, Kind::progress,
                          Kind::selector, Kind::multiline, Kind::frame, Kind::listview};
    const int n = 3 + pick(rng, 5);
    int field = 0;
    bool context_given = false;
    for (int i = 0; i < n; ++i) {
        const Kind kind = kinds[pick(rng, static_cast<int>(std::size(kinds)))];
        if (kind == Kind::radio) {
            const int buttons = 2 + pick(rng, 2);
            const int first = static_cast<int>(s.controls.size()) + 1;
            const int on = pick(rng, buttons);
            for (int b = 0; b < buttons; ++b) {
                Control c;
                c.kind = Kind::radio;
                c.name = "radio button";
                c.style = "group of " + std::to_string(buttons);
                c.entry = static_cast<int>(s.controls.size()) + 1;
                c.group = first;
                c.field = ++field;
                c.length = 1;
                c.value = b == on ? "1" : "0";
                s.controls.push_back(c);
            }
            odd_radio_values(rng, s.controls, static_cast<size_t>(first - 1));
            continue;
        }
        Control c = draw_control(rng, kind, pending);
        if (!at_display) draw_longest(rng, c), draw_numeric_labels(rng, c);
        // HOT fields on the pages of a sheet or wizard are drawn headless
        // only: at the display the person's steps on a page run ahead of the
        // sheet's HOT test.
        if (!at_display || s.pages <= 1) draw_hot(rng, c);
        if (!at_display && !c.by_mask) draw_options(rng, c, s.pages <= 1);
        if (!at_display) draw_entry_behind(rng, s.controls, c, s.pages <= 1);
        draw_context(rng, c, at_display);
        draw_edges(seed, s.controls.size(), c, at_display);
        c.entry = static_cast<int>(s.controls.size()) + 1;
        if (c.length) c.field = ++field;
        if (c.kind == Kind::tree) c.event = static_cast<int16_t>(900 + c.field);
        if (c.kind == Kind::edit && !context_given && edit_context_drawn(c, at_display) && !output_only(c) && chance(rng, 40)) {
            c.context_menu = context_given = true;
        }
        s.controls.push_back(c);
    }
    for (int16_t event : {int16_t{77}, int16_t{78}}) {
        Control b;
        b.kind = Kind::button;
        b.name = "push button";
        b.style = "plain";
        b.entry = static_cast<int>(s.controls.size()) + 1;
        b.event = event;
        s.controls.push_back(b);
    }
    p.context_menu = context_given;
    p.default_menu = s.default_menu = draw_default_menu(rng, at_display);
    if (p.pages > 1) place_on_pages(s.controls, p.pages, seed);
    options_settled(s);
    if (has_hot(s)) s.focus = hot_initial_focus(s);
    p.controls = s.controls;
    p.log += std::string("a ") + shape_name(p.shape) + (p.pages > 1 ? " of " + std::to_string(p.pages) + " pages" : "") + "\n";
    p.log += keys_log(p.keys);
    draw_help(p, s, at_display);
    for (const Control& c : s.controls)
        p.log += "control " + std::to_string(c.entry + 100) + (p.pages > 1 ? " on page " + std::to_string(c.page) : "") + ": " + c.name + " (" + c.style + ")" +
                 (c.autoskip || c.kind != Kind::edit ? "" : ", no autoskip") + (c.hot_select ? ", selection event" : "") +
                 (c.context_menu || c.ctx_menu ? ", context menu" : "") + (c.length ? ", value [" + (c.kind == Kind::longest ? std::to_string(c.value.size()) + " bytes" : c.value) + "]" : "") +
                 (c.lv_batch ? ", " + std::to_string(c.items.size()) + " records, " + std::to_string(c.lv_batch) + " a batch" : "") + "\n";

    // The person's actions, and a call of the program for each event.
    p.calls.push_back(Call{});
    p.calls.back().request = kActionDisplay;
    const int actions = 4 + pick(rng, 10);
    auto give_event = [&](int16_t event, const std::string& why) {
        read_back(s);
        Call& c = p.calls.back();
        const int16_t request = c.request;
        const bool close_first = c.close_first, reload = c.reload;
        const std::vector<std::string> sets = c.sets;
        const char ctx_state = c.ctx_state;
        c = snapshot(s);
        c.sets = sets;
        c.ctx_state = ctx_state;
        c.request = request;
        c.close_first = close_first;
        c.reload = reload;
        c.event = event;
        c.why = why;
        c.script_end = p.script.size();
        after_event(s);
        s.events_given = true;
    };
    for (int step = 0; step < actions; ++step) {
        std::vector<Candidate> candidates;
        for (int i = 0; i < static_cast<int>(s.controls.size()); ++i)
            if (s.pages == 1 || s.controls[static_cast<size_t>(i)].page == s.page)
                for (int weight = options_weight(s.controls[static_cast<size_t>(i)]); weight > 0; --weight)
                    add_control_actions(candidates, s, i, pending);
        if (s.pages > 1) add_sheet_actions(candidates, s);
        else add_panel_actions(candidates, s);
        if (s.shape == Shape::main) add_moves(candidates, main_moves());
        for (int attempt = 0; attempt < 30; ++attempt) {
            Sim trial = s;
            Act a;
            Rng saved = rng;
            if (!candidates[static_cast<size_t>(pick(rng, static_cast<int>(candidates.size())))](trial, rng, a))
                continue;
            const int fault = pending_fault(in_shape(p.shape, a.row));
            if (fault && !pending) continue;
            if (at_display && a.row.action == "right click" && a.event == 0) continue;
            // On a sheet, a combo box's selection event comes at the key that
            // chose, and the Enter after it would reach the sheet's OK.
            if (s.pages > 1 && a.event && a.row.control == "combo box" && a.steps.find("key Enter") != std::string::npos)
                continue;
            Row left;
            if (!hot_follow(s, trial, a, left)) continue;
            if (!masks_follow(trial)) continue;
            if (!options_follow(s, trial, a, left)) continue;
            if (!keys_follow(s, a)) continue;
            (void)saved;
            if (a.row.control != "panel") {
                trial.untouched = trial.on_tab = false;
                if (trial.page > 0) trial.focused_pages[static_cast<size_t>(trial.page)] = true;
            }
            s = trial;
            // A combo box typed into and left has its text read back.
            for (size_t i = 0; i < s.controls.size(); ++i)
                if (s.controls[i].kind == Kind::combo && s.focus != static_cast<int>(i)) s.controls[i].typed = false;
            if (at_display && !p.script.empty()) p.script += pause_between(p.script, a.steps);
            // Headless a message box is answered by its default button at
            // once; at the display the person presses Enter in it.
            if (at_display && a.box) a.steps += "key Enter\n";
            const int kept = s.focus;
            p.script += a.steps;
            p.rows.insert(a.row);
            if (!a.also.control.empty()) p.rows.insert(a.also);
            if (!left.control.empty()) p.rows.insert(left);
            p.log += a.row.control + " (" + a.row.style + "): " + a.row.action + "\n";
            if (a.event) {
                give_event(a.event, a.row.action);
                if (a.second_event) {
                    Call next = snapshot(s);
                    next.request = kActionDisplay;
                    p.calls.push_back(next);
                    listviews_updated(s);
                    give_event(a.second_event, a.row.action + " (second)");
                }
                s.steps_after_event = a.row.control == "combo box" && a.steps.find("key Enter") != std::string::npos;
                s.double_click_event = at_display && a.steps.find("dblclick") != std::string::npos;
                draw_request(p, s, rng, at_display, focus_between_calls(s, kept, a));
                context_after_request(s, rng, p.calls.back());
                const Call& asked = p.calls.back();
                p.log += std::string("program: ") + (asked.close_first ? "Close and " : "") +
                         (asked.request == kActionActivate ? "Activate" : "Display") +
                         (p.calls.size() > 1 && p.calls[p.calls.size() - 2].request == kActionDisplayReturn ? " after Display/Return" : "") + "\n";
                hot_after_request(s, kept, a, p.calls);
                options_after_request(s, p.shape, p.calls);
                edges_after_request(p, s, kept);
                second_copy(p, s, rng);
            }
            break;
        }
    }
    // The person ends with OK (a wizard with Cancel).
    const SheetMove last = closing_move(p.shape, id_of(s.controls[s.controls.size() - 2]));
    if (at_display && !p.script.empty()) p.script += pause_between(p.script, last.steps);
    p.script += last.steps;
    p.log += "the person ends: " + last.action + "\n";
    give_event(last.event, last.action);
    p.popup_answers = s.answers;
    std::set<Row> rows;
    for (const Row& r : p.rows) rows.insert(in_shape(p.shape, r));
    p.rows = rows;
    check_marks(p.script);
    return p;
}

BuiltPanel build_over() {
    PanelBuilder b("OVER", kPanelPopup);
    b.title({"Over"}).working_set(1).window(40, 40, 80, 40).fields(0).modal();
    int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 99});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(go), .x = 10, .y = 10,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"Go"});
    return b.build();
}

BuiltPanel build(const Program& program) {
    PanelBuilder b = shape_builder(program);
    int fields = 0;
    for (const Control& c : program.controls) fields = std::max(fields, c.field);
    b.title({"Generated"}).working_set(1).fields(static_cast<int16_t>(fields)).own_menu(1);
    b.add_menu({.level = 1, .event = 0, .flags = 0x10}, {"&File"});
    b.add_menu({.level = 2, .event = 5, .accelerator = 479}, {"&Open"});
    b.add_menu({.use_mark = 'K', .level = 1, .event = 88, .accelerator = 7});
    int context = 0;
    for (const Control& c : program.controls)
        if (c.context_menu)
            context = b.add_menu({.use_mark = '2', .level = 1, .event = 41, .owner_entry = static_cast<int16_t>(c.entry)},
                                 {"Clear"});
    const std::map<int, int> own_context = add_context_menus(b, program);
    if (program.default_menu) add_default_menu(b);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int two = b.add_menu({.use_mark = 'B', .level = 1, .event = 78});
    b.add_menu({.use_mark = '9', .level = 1, .event = 6, .accelerator = 89 + 61});  // Alt+F6
    build_keys(b, program.keys, program.shape);
    build_help_menu(b, program.help);
    const int phone = b.add_mask(std::string("\0" "9(999) 999-9999", 16));
    const int date = b.add_mask(std::string("\x80\0" "XXXXXXXX", 10));
    const int date_updown = b.add_mask(std::string("\x88\0" "XXXXXXXX", 10));
    // Two columns of controls (on each page of a sheet).
    std::vector<std::array<int, 2>> ys(static_cast<size_t>(program.pages) + 1, {6, 6});
    for (const Control& c : program.controls) {
        std::array<int, 2>& y = ys[static_cast<size_t>(c.page)];
        ControlSpec s;
        if (program.pages > 1) s.page = static_cast<int16_t>(c.page);
        s.field_number = static_cast<int16_t>(c.field);
        s.value_length = c.length;
        int height = 12, width = 100;
        switch (c.kind) {
            case Kind::edit:
                s.type = kControlEdit;
                s.style = kTabStop | kBorder | (c.upper ? 0x0008 : 0);
                s.format_kind = c.format;
                s.mask_number = c.masked ? static_cast<unsigned char>(phone) : 0;
                s.options = c.autoskip ? 0 : 0x0080;
                if (c.context_menu) s.menu_number = static_cast<int16_t>(context);
                if (c.by_mask) build_masked_edit(b, s, c);
                break;
            case Kind::check:
                s.type = kControlCheckBox;
                s.style = kTabStop | (c.three_state ? 6 : 3);
                break;
            case Kind::radio:
                s.type = kControlRadio;
                s.style = (c.group == c.entry ? kTabStop | 0x00020000 : 0) | 9;
                height = 10;
                break;
            case Kind::list: {
                const auto count = static_cast<int16_t>(c.items.size());
                s.type = kControlListBox;
                s.style = kTabStop | kBorder | 0x0001 | (c.multi == 1 ? 0x0008 : c.multi == 2 ? 0x0800 : 0);
                s.data_length = 2 + count + count * c.item_length;
                s.extension = list_descriptor(count, c.item_length);
                s.options = c.hot_select ? 0x0200 : 0;
                height = 48;
                break;
            }
            case Kind::combo: {
                const auto count = static_cast<int16_t>(c.items.size());
                s.type = kControlComboBox;
                s.style = kTabStop | c.combo_style | (c.combo_style == 1 ? 0 : 0);
                s.data_length = 2 + count + count * c.item_length;
                s.extension = list_descriptor(count, c.item_length);
                s.format_kind = 'A';
                s.options = c.hot_select ? 0x0200 : 0;
                height = c.combo_style == 1 ? 60 : 70;
                break;
            }
            case Kind::stat:
                s.type = kControlStatic;
                s.style = c.style == "plain" ? 0 : 0x0100;
                height = 10;
                break;
            case Kind::image:
                s.type = kControlImage;
                s.style = 0x0100;
                height = 24;
                width = 40;
                break;
            case Kind::button:
                s.type = kControlPushButton;
                s.menu_number = static_cast<int16_t>(c.event == 77 ? ok : two);
                s.style = kTabStop | (c.event == 77 && program.keys.default_button ? 0x0001 : 0);  // BS_DEFPUSHBUTTON
                height = 14;
                width = 40;
                break;
            case Kind::picker:
                s.type = kControlEdit;
                s.style = kTabStop | kBorder;
                s.format_kind = 'D';
                s.mask_number = static_cast<unsigned char>(c.updown ? date_updown : date);
                break;
            case Kind::tree: {
                const auto count = static_cast<int16_t>(c.items.size());
                s.type = kControlTreeView;
                s.style = kTabStop | kBorder | 0x0007;
                s.data_length = 2 + count * (1 + 3 + 8);
                s.extension = tree_descriptor(count, 8, c.event);
                build_tree_more(s, c);
                build_numeric_labels(s, c);
                height = c.levels.empty() ? 56 : 64;
                break;
            }
            case Kind::progress:
                s.type = kControlProgress;
                height = 10;
                break;
            case Kind::listview: build_listview(b, s, c, height, width); break;
            case Kind::selector: case Kind::multiline: case Kind::frame: build_more(s, c, height, width); break;
            case Kind::longest: build_longest(b, s, c, height); break;
        }
        build_edges(b, s, c);
        if (c.ctx_menu) s.menu_number = static_cast<int16_t>(own_context.at(c.entry));
        if (c.hot) s.options = static_cast<uint16_t>(s.options | 0x8000);
        s.options = static_cast<uint16_t>(s.options | c.options);
        int column = c.kind == Kind::button ? (c.event == 77 ? 0 : 1) : (c.entry - 1) % 2;
        // The panel shows no more than its largest client height (the
        // builder's 600 pixels, 320 dialog units, less the keys' status
        // line): a control that would reach below it goes to the other
        // column where that one has room, so that the person's points on
        // it (rows, items) lie inside the panel.
        const int shown = 320 - 8 - (program.keys.status && program.shape == Shape::popup ? kKeysStatusHeight : 0);
        if (c.kind != Kind::button && y[column] + height > shown && y[1 - column] + height <= shown)
            column = 1 - column;
        // A combo box's dropped list stays clear of the controls below it.
        const int layout_height = height;
        s.x = 10 + column * 150;
        s.y = y[column];
        s.width = width;
        s.height = height;
        y[column] += layout_height + 8;
        b.add_control(s, c.kind == Kind::button ? Texts{c.event == 77 ? "OK" : "Two"}
                         : c.kind == Kind::check || c.kind == Kind::radio || c.kind == Kind::stat ||
                                   (c.kind == Kind::frame && c.line == 0)
                             ? Texts{c.name.substr(0, 5) + std::to_string(c.entry)}
                             : Texts{});
    }
    int height = 0;
    for (const std::array<int, 2>& y : ys) height = std::max({height, y[0] + 20, y[1] + 20});
    if (program.keys.status && program.shape == Shape::popup) height += kKeysStatusHeight;
    size_panel(b, program, 320, height);
    BuiltPanel items = b.build();
    keys_message(items, program.keys);
    for (const Control& c : program.controls) {
        const size_t i = static_cast<size_t>(c.entry - 1);
        if (c.length) std::memcpy(items.panel4.data() + items.values[i], c.value.data(), c.value.size());
        if (!c.raw_value.empty()) std::memcpy(items.panel4.data() + items.values[i], c.raw_value.data(), c.raw_value.size());
        if (c.kind == Kind::list || c.kind == Kind::combo) {
            std::string marks;
            for (bool m : c.marks) marks += m ? 'S' : '\0';
            put_list(items, c.entry, c.items, c.item_length, marks);
        }
        if (c.kind == Kind::tree) {
            std::vector<std::pair<int16_t, std::string>> entries;
            for (size_t k = 0; k < c.items.size(); ++k) entries.push_back({tree_level(c, k), c.items[k]});
            put_tree(items, c.entry, entries, 8);
        }
        if (c.kind == Kind::listview) fill_listview(items, c);
        if (c.by_mask) fill_masked_edit(items, c);
    }
    return items;
}

void before_call(const Program& program, BuiltPanel& items, size_t next) {
    context_before_call(program, items, next);
    if (next < program.calls.size())
        for (size_t i = 0; i < program.calls[next].sets.size(); ++i)
            if (!program.calls[next].sets[i].empty())
                std::memcpy(items.panel4.data() + items.values[i], program.calls[next].sets[i].data(),
                            program.calls[next].sets[i].size());
    if (next >= program.calls.size() || !(program.calls[next].close_first || program.calls[next].reload)) return;
    for (Control c : program.controls)
        if (c.kind == Kind::listview) {
            listview_made_again(c);
            fill_listview(items, c);
        }
}

std::string tree_labels(const BuiltPanel& items, const Control& c) {
    const size_t n = c.items.size(), at = static_cast<size_t>(items.data_areas[static_cast<size_t>(c.entry - 1)]) + 2 + n;
    std::string out;
    for (size_t k = 0; k < n; ++k)
        out.append(reinterpret_cast<const char*>(items.panel3.data() + at + k * (3 + kTreeText) + 3), kTreeText);
    return out;
}

bool answer_records(const Program& program, BuiltPanel& items, int16_t event, std::string& asked) {
    return lv_answer(program.controls, items, event, asked);
}

size_t listview_selection_offset() { return static_cast<size_t>(qv::listview::ExchangeLayout{kLvKey, 0}.from_key()); }

std::string resolve_marks(const std::string& script, uint32_t window) {
    const win::HWND panel = window;
    std::string out = script;
    for (size_t at; (at = out.find('{')) != std::string::npos;) {
        const size_t end = out.find('}', at);
        char what = 0;
        int id = 0, n = 0;
        std::sscanf(out.c_str() + at, "{%c %d %d}", &what, &id, &n);
        if (what == 'N') {
            // A line (control identifier 0) of page n: the screen point at its middle.
            out.replace(at, end - at + 1, line_point(panel, id, n));
            continue;
        }
        if (what == 'S') {
            // A control clicked at its place on the screen.
            out.replace(at, end - at + 1, screen_middle(panel, id));
            continue;
        }
        win::HWND control = control_window(panel, id);
        if (what == 'P') {
            out.replace(at, end - at + 1, edit_text_point(control, id, n, text_of_mark(out.substr(at, end - at + 1))));
            continue;
        }
        win::RECT r{};
        win::GetClientRect(control, &r);
        int x = 0, y = 0;
        char cls[32] = {};
        win::GetClassNameA(control, cls, sizeof cls);
        if (what == 'V') {
            // An arrow of a list's vertical scroll bar (n: 0 up, 1 down), a
            // point of the screen: the bar lies outside the client area.
            win::RECT w{};
            win::GetWindowRect(control, &w);
            const int sx = w.right.get() - 10, sy = n == 0 ? w.top.get() + 10 : w.bottom.get() - 10;
            out.replace(at, end - at + 1, std::to_string(sx) + "," + std::to_string(sy));
            continue;
        } else if (what == 'E') {
            x = r.right.get() - 4;
            y = r.bottom.get() / 2;
        } else if (what == 'L') {
            listview_point(control, n, x, y);
        } else if (what == 'T') {
            tree_row_point(control, n, x, y);
        } else if (what == 'U') {
            x = r.right.get() - 6;
            y = r.bottom.get() / 4;
        } else if (std::string(cls) == "ComboBox") {
            // A simple combo box's list lies below its edit: items by the edit's height.
            const int item = static_cast<int>(win::SendMessageA(control, 0x0154 /* CB_GETITEMHEIGHT */, 0, 0));
            const int edit = static_cast<int>(win::SendMessageA(control, 0x0154, static_cast<win::WPARAM>(-1), 0));
            x = 10;
            y = edit + 4 + n * item + item / 2;
        } else if (std::string(cls) == "ListBox") {
            const int h = static_cast<int>(win::SendMessageA(control, win::LB_GETITEMHEIGHT, 0, 0));
            const int top = static_cast<int>(win::SendMessageA(control, win::LB_GETTOPINDEX, 0, 0));
            x = 10;
            y = (n - top) * h + h / 2;
        } else {
            auto item = static_cast<uint32_t>(win::SendMessageA(control, win::TVM_GETNEXTITEM, win::TVGN_ROOT, 0));
            for (int k = 0; k < n; ++k)
                item = static_cast<uint32_t>(win::SendMessageA(control, win::TVM_GETNEXTITEM, win::TVGN_NEXT, item));
            win::RECT box{};
            box.left.set(static_cast<int32_t>(item));
            win::SendMessageA(control, win::TVM_GETITEMRECT, 1, reinterpret_cast<win::LPARAM>(&box));
            x = box.left.get() + 4;
            y = (box.top.get() + box.bottom.get()) / 2;
        }
        out.replace(at, end - at + 1, std::to_string(id) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    return out;
}

}  // namespace qvtest::panel_gen
