// The panel generator's further control types and styles:
//
// - selector buttons: a button that shows its field's value; a click (or
//   Space) gives field + 6000; with the typed-characters option a character
//   typed into it gives 2048 + the character (upper-cased with the upper-case
//   option); with hide-when-empty it is hidden while its value is blank, and
//   shown again when the program gives it a value;
// - multi-line edits: Enter goes into the text, and the value comes back with
//   its lines as typed (CR LF between them); an output-only one is a static
//   that is never read back;
// - group boxes and horizontal and vertical lines: a click changes nothing
//   and gives no event, and Tab passes them;
// - statics without SS_NOTIFY; check boxes and radio buttons whose
//   application value is outside what they show (the control shows them
//   unchecked, and the field holds "0" from the panel's first fill);
// - tree views of two levels: Home, End, Up, Down among the rows shown, Left
//   and Right folding, the click event or the selection event (or none) at a
//   selection change, the double-click event, and the in-place label edit
//   (F2 or a click on the selected item; Enter keeps the label, Esc drops it;
//   the label is kept in the item's text, cut to its length).
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types (Sim, Act, Candidate) and helpers.
#pragma once

constexpr int kTreeText = 8;

// Numeric labels (gen_label_kinds.h).
std::string numeric_label(Rng& rng, std::string& what);
void keep_label(Sim& s, Control& c, const std::string& typed);

bool blank(const std::string& v) { return rtrim(v).empty(); }
bool selector_hidden(const Control& c) {
    return c.kind == Kind::selector && (c.options & option_bit(kOptHideWhenEmpty)) && blank(c.value);
}

// ---- drawing -------------------------------------------------------------------

void draw_more(Rng& rng, Control& c) {
    switch (c.kind) {
        case Kind::selector: {
            c.name = "selector button";
            const int style = pick(rng, 4);
            const uint16_t typed = option_bit(kOptImmediateHot);
            c.options = style == 1   ? typed
                        : style == 2 ? static_cast<uint16_t>(typed | option_bit(kOptCapitalise))
                        : style == 3 ? option_bit(kOptHideWhenEmpty)
                                     : 0;
            c.style = style == 0 ? "plain" : style == 1 ? "typed characters" : style == 2 ? "typed, upper-case" : "hidden when blank";
            c.length = 6;
            c.value = padded(style == 3 && chance(rng, 60) ? "" : random_word(rng, kLetters, 1, 5), 6);
            break;
        }
        case Kind::multiline: {
            c.name = "multi-line edit";
            const bool output = chance(rng, 25);
            c.style = output ? "output only" : "plain";
            c.options = output ? option_bit(kOptOutputOnly) : option_bit(kOptNoAutoskip);
            c.autoskip = false;
            c.length = 16;
            std::string start = random_word(rng, kLetters, 1, 5);
            if (chance(rng, 50)) start += "\r\n" + random_word(rng, kLetters, 1, 5);
            if (chance(rng, 15)) start.clear();
            c.value = padded(start, 16);
            c.text = start;
            break;
        }
        case Kind::frame: {
            const int which = pick(rng, 3);
            c.line = which == 0 ? 0 : which == 1 ? 18 : 19;
            c.name = which == 0 ? "group box" : "line";
            c.style = which == 0 ? "plain" : which == 1 ? "horizontal" : "vertical";
            break;
        }
        default: break;
    }
}

// Styles of the kinds the generator drew before: statics without SS_NOTIFY,
// check boxes with a value outside what they show, trees of two levels.
void more_variants(Rng& rng, Control& c) {
    if (c.kind == Kind::stat && chance(rng, 50)) c.style = "plain";
    if (c.kind == Kind::check && chance(rng, 25)) {
        // A two-state box shows "2" unchecked as well as any byte but "1".
        const char* const odd = c.three_state ? " X" : "2 X";
        c.raw_value = std::string(1, odd[pick(rng, static_cast<int>(std::strlen(odd)))]);
        c.value = "0";
        c.style += ", odd value";
    }
    if (c.kind == Kind::tree && chance(rng, 60)) {
        const int n = 4 + pick(rng, 2);
        c.items = draw_items(rng, n);
        for (std::string& it : c.items) it = padded(it, kTreeText);
        c.levels.assign(static_cast<size_t>(n), 0);
        for (int i = 1; i < n; ++i) c.levels[static_cast<size_t>(i)] = chance(rng, 50);
        c.open.assign(static_cast<size_t>(n), true);
        c.caret_item = pick(rng, n);
        c.value = digits(c.caret_item + 1, 4);
        const int events = pick(rng, 3);  // 0 click event, 1 selection event, 2 none
        c.tree_events = events;
        c.hot_select = events == 1;
        c.dbl_event = chance(rng, 50);
        c.label_edit = chance(rng, 50);
        c.style = std::string("two levels") + (events == 0 ? ", click event" : events == 1 ? ", selection event" : "") +
                  (c.dbl_event ? ", double-click event" : "") + (c.label_edit ? ", label edit" : "");
    }
}

// Now and then a radio group's application values hold a byte the buttons
// do not show: each such button shows unchecked and its field holds "0".
void odd_radio_values(Rng& rng, std::vector<Control>& controls, size_t first) {
    if (!chance(rng, 20)) return;
    const size_t i = first + static_cast<size_t>(pick(rng, static_cast<int>(controls.size() - first)));
    controls[i].raw_value = chance(rng, 50) ? "2" : "X";
    controls[i].value = "0";
    for (size_t k = first; k < controls.size(); ++k) controls[k].style += ", odd value";
}

// ---- building ------------------------------------------------------------------

void build_more(ControlSpec& s, const Control& c, int& height, int& width) {
    switch (c.kind) {
        case Kind::selector:
            s.type = kControlSelector;
            s.style = kTabStop;
            s.format_kind = 'A';
            height = 14;
            width = 60;
            break;
        case Kind::multiline:
            s.type = kControlMultiLine;
            // ES_MULTILINE, ES_AUTOVSCROLL, ES_WANTRETURN.
            s.style = (c.options & option_bit(kOptOutputOnly) ? 0 : kTabStop) | kBorder | 0x0004 | 0x0040 | 0x1000;
            s.format_kind = 'A';
            height = 30;
            break;
        case Kind::frame:
            if (c.line == 0) {
                s.type = kControlGroupBox;
                s.style = 0x0007;  // BS_GROUPBOX
                height = 24;
            } else {
                s.type = static_cast<int16_t>(c.line);
                s.style = c.line == 18 ? 0x0010 : 0x0011;  // SS_ETCHEDHORZ, SS_ETCHEDVERT
                height = c.line == 18 ? 2 : 20;
                width = c.line == 18 ? 100 : 2;
            }
            break;
        default: break;
    }
}

// A tree of two levels: its click and double-click events, its selection
// event option and its label editing.
void build_tree_more(ControlSpec& s, const Control& c) {
    if (c.levels.empty()) return;
    const int16_t click = c.tree_events == 0 ? c.event : 0;
    const int16_t dbl = c.dbl_event ? static_cast<int16_t>(c.event + 50) : 0;
    std::memcpy(s.extension.data() + 21, &click, 2);
    std::memcpy(s.extension.data() + 23, &dbl, 2);
    if (c.hot_select) s.options = static_cast<uint16_t>(s.options | option_bit(kOptSelectionEvent));
    if (c.label_edit) s.style |= 0x0008;  // TVS_EDITLABELS
}

int16_t tree_level(const Control& c, size_t i) { return c.levels.empty() ? 0 : static_cast<int16_t>(c.levels[i]); }

// The tree's item texts as the program has them: each padded to its length.
std::string tree_texts(const Control& c) {
    std::string out;
    for (const std::string& it : c.items) out += padded(it, kTreeText);
    return out;
}

// ---- the simulation's steps ------------------------------------------------------

void more_read_back(Control& c) {
    if (c.kind == Kind::multiline && c.typed) {
        c.value = padded(c.text, static_cast<size_t>(c.length));
        c.typed = false;
    }
}

void more_after_event(Control& c) {
    // A tree filled again shows its items open as the program gives them:
    // one the person closed is followed no further.
    if (c.kind == Kind::tree && !c.levels.empty())
        for (bool o : c.open) c.open_known = c.open_known && o;
}

void more_made_again(Control& c) {
    if (c.kind == Kind::multiline) c.text = rtrim(c.value);
    if (c.kind == Kind::tree && !c.levels.empty()) {
        c.open.assign(c.items.size(), true);
        c.open_known = true;
    }
}

// The program gives a hide-when-empty selector a value, or blanks it,
// before it shows the panel again: the selector is shown or hidden.
void program_sets(Call& call, Sim& s, Rng& rng) {
    if (has_hot(s)) return;
    for (size_t i = 0; i < s.controls.size(); ++i) {
        Control& c = s.controls[i];
        if (c.kind != Kind::selector || !(c.options & option_bit(kOptHideWhenEmpty)) || !chance(rng, 50)) continue;
        c.value = padded(blank(c.value) ? random_word(rng, kLetters, 1, 5) : "", 6);
        call.sets.resize(s.controls.size());
        call.sets[i] = c.value;
    }
}

// The rows a tree of two levels shows, in order (items under a closed parent are hidden).
std::vector<int> shown_rows(const Control& c) {
    std::vector<int> rows;
    bool parent_open = true;
    for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
        if (c.levels[static_cast<size_t>(i)] == 0) {
            parent_open = c.open[static_cast<size_t>(i)];
            rows.push_back(i);
        } else if (parent_open) {
            rows.push_back(i);
        }
    }
    return rows;
}
int parent_of(const Control& c, int i) {
    if (c.levels[static_cast<size_t>(i)] == 0) return -1;
    for (int k = i - 1; k >= 0; --k)
        if (c.levels[static_cast<size_t>(k)] == 0) return k;
    return -1;
}
bool has_children(const Control& c, int i) {
    return c.levels[static_cast<size_t>(i)] == 0 && static_cast<size_t>(i) + 1 < c.items.size() &&
           c.levels[static_cast<size_t>(i) + 1] == 1;
}

// The event of a person's selection change in the tree.
int16_t tree_selection_event(const Control& c) {
    if (c.tree_events == 0) return c.event;
    if (c.tree_events == 1) return static_cast<int16_t>(-(4000 + c.field));
    return 0;
}

void tree_select(Control& c, int to, Act& a) {
    if (to == c.caret_item) return;
    c.caret_item = to;
    c.value = digits(to + 1, 4);
    a.event = tree_selection_event(c);
}

// The actions of a tree of two levels (the flat tree's are gen_model.cpp's):
// false for a flat tree.
bool add_tree_more(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (cc.levels.empty()) return false;
    if (!cc.open_known) return true;
    const std::string id = id_of(cc);
    auto row = [&cc](const std::string& action) { return Row{cc.name, cc.style, action}; };
    auto at = [id](const Control& c, int item) {
        const std::vector<int> rows = shown_rows(c);
        return "{T " + id + " " + std::to_string(std::find(rows.begin(), rows.end(), item) - rows.begin()) + "}";
    };
    // A click on a row shown other than the selected one (a click on the
    // selected item of an editable tree begins a label edit).
    out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        const std::vector<int> rows = shown_rows(c);
        const int to = rows[static_cast<size_t>(pick(rng, static_cast<int>(rows.size())))];
        if (to == c.caret_item && c.label_edit) return false;
        a.steps = "click " + at(c, to) + "\n";
        a.row = row("click");
        tree_select(c, to, a);
        s.focus = index;
        return true;
    });
    // A double click on a row shown: its first press selects the item, and
    // the double click opens the item's children, or closes them when they
    // are shown (the panel leaves the tree its own handling of it); a row
    // without children only gives the double-click event. Drawn on a parent
    // more often than one click, so that a parent closed is opened again.
    for (const bool parents : {false, true, true})
    out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        std::vector<int> rows = shown_rows(c);
        if (parents) std::erase_if(rows, [&c](int item) { return !has_children(c, item); });
        if (rows.empty()) return false;
        const int to = rows[static_cast<size_t>(pick(rng, static_cast<int>(rows.size())))];
        if (to == c.caret_item && c.label_edit) return false;
        a.steps = "dblclick " + at(c, to) + "\n";
        a.row = row("double click");
        if (has_children(c, to)) {
            c.open[static_cast<size_t>(to)] = !c.open[static_cast<size_t>(to)];
            a.row = row(c.open[static_cast<size_t>(to)] ? "double click, opening" : "double click, closing");
        }
        tree_select(c, to, a);
        const int16_t dbl = c.dbl_event ? static_cast<int16_t>(c.event + 50) : 0;
        if (a.event && dbl) a.second_event = dbl;
        else if (dbl) a.event = dbl;
        s.focus = index;
        return true;
    });
    if (cc.label_edit)
        for (const char* how : {"F2", "click on the selected"}) {
            const std::string h = how;
            out.push_back([=](Sim& s, Rng& rng, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                if (h == "F2" && s.focus != index) return false;
                // The click begins the edit by a timer (the double-click
                // time): headless the person waits past it; at the display
                // the person types once the program waits with the edit
                // there and holding the focus.
                s.focus = index;
                const bool keep = chance(rng, 70), long_label = chance(rng, 25);
                std::string what = long_label ? "over-long, " : "";
                const std::string label = c.format != 'A' ? numeric_label(rng, what)
                                                          : random_word(rng, kLetters, long_label ? kTreeText + 1 : 1,
                                                                        long_label ? kTreeText + 4 : kTreeText);
                a.steps = (h == "F2" ? std::string("key F2\n") : "click " + at(c, c.caret_item) + (s.at_display ? "\nready " + id + "\n" : "\nwait 700\n")) +
                          "text \"" + label + "\"\nkey " + (keep ? "Enter" : "Esc") + "\n";
                // The item's kind: a top item of a flat tree, a parent or a child of a tree of two levels.
                const char* item = c.levels.empty() ? "" : has_children(c, c.caret_item) ? " of a parent"
                                                   : c.levels[static_cast<size_t>(c.caret_item)] ? " of a child" : " of a top item";
                a.row = row("label edit (" + h + ")" + item + ", " + what + (keep ? "Enter" : "Esc"));
                if (keep) keep_label(s, c, label);
                return true;
            });
        }
    // The selected parent closed by Left and opened again by a double click
    // on it (no selection change: only the double-click event, if any); a
    // tree without the focus is given it first by a click on that row.
    if (!cc.label_edit)
        out.push_back([=](Sim& s, Rng&, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const int i = c.caret_item;
            if (i < 0 || !has_children(c, i) || !c.open[static_cast<size_t>(i)]) return false;
            // The click that gives the focus is no half of the double click.
            a.steps = (s.focus == index ? "" : "click " + at(c, i) + "\nwait 600\n") + "key Left\ndblclick " + at(c, i) + "\n";
            s.focus = index;
            a.row = row("Left, then double click, opening");
            if (c.dbl_event) a.event = static_cast<int16_t>(c.event + 50);
            return true;
        });
    // The keys, with the focus in the tree; a tree without the focus is
    // given it first by a click on its selected row (no event), unless that
    // click begins a label edit.
    const bool focused = s.focus == index;
    if (!focused && cc.label_edit) return true;
    for (const char* key : {"Down", "Up", "Home", "End", "Left", "Right"}) {
        const std::string k = key;
        out.push_back([=](Sim& s, Rng&, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const std::vector<int> rows = shown_rows(c);
            const int r = static_cast<int>(std::find(rows.begin(), rows.end(), c.caret_item) - rows.begin());
            if (r >= static_cast<int>(rows.size())) return false;
            const int n = static_cast<int>(rows.size());
            a.steps = (focused ? "" : "click " + at(c, c.caret_item) + "\n") + "key " + k + "\n";
            a.row = row(k);
            s.focus = index;
            const int i = c.caret_item;
            if (k == "Left") {
                if (has_children(c, i) && c.open[static_cast<size_t>(i)]) {
                    c.open[static_cast<size_t>(i)] = false;
                    a.row = row("Left, closing");
                } else if (parent_of(c, i) >= 0) {
                    tree_select(c, parent_of(c, i), a);
                    a.row = row("Left, to the parent");
                } else return false;
                return true;
            }
            if (k == "Right") {
                if (!has_children(c, i)) return false;
                if (!c.open[static_cast<size_t>(i)]) {
                    c.open[static_cast<size_t>(i)] = true;
                    a.row = row("Right, opening");
                } else {
                    tree_select(c, i + 1, a);
                    a.row = row("Right, to the child");
                }
                return true;
            }
            const int to = k == "Down" ? r + 1 : k == "Up" ? r - 1 : k == "Home" ? 0 : n - 1;
            if (to < 0 || to >= n || to == r) return false;
            tree_select(c, rows[static_cast<size_t>(to)], a);
            return true;
        });
    }
    return true;
}

// A character typed into a selector: a letter or a blank (Space).
char selector_key(Rng& rng) {
    return chance(rng, 40) ? ' ' : kLetters[static_cast<size_t>(pick(rng, static_cast<int>(kLetters.size())))];
}
std::string selector_steps(char ch) { return ch == ' ' ? std::string("key Space\n") : std::string("text \"") + ch + "\"\n"; }
void selector_typed(const Control& c, Act& a, char ch) {
    const char got = (c.options & option_bit(kOptCapitalise)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
    a.event = static_cast<int16_t>(2048 + static_cast<unsigned char>(got));
    if (ch == ' ') a.second_event = static_cast<int16_t>(6000 + c.field);
}

void add_more_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    auto row = [&cc](const std::string& action) { return Row{cc.name, cc.style, action}; };
    const bool focused = s.focus == index;
    switch (cc.kind) {
        case Kind::selector: {
            // A selector that may be hidden is clicked at its place on the
            // screen, as a person clicks: a hidden one leaves the click to
            // the panel beneath (no event). The place is found before the
            // run: once the program has maximized the panel it is stale,
            // and a shown selector is clicked as a control.
            const std::string place = (cc.options & option_bit(kOptHideWhenEmpty)) && !s.maximized ? "{S " + id + "}" : id;
            if (selector_hidden(cc)) {
                if (s.maximized) break;
                out.push_back([=](Sim&, Rng&, Act& a) {
                    a.steps = "click " + place + "\n";
                    a.row = row("click where it is hidden");
                    return true;
                });
                break;
            }
            const auto event = static_cast<int16_t>(6000 + cc.field);
            for (const char* how : {"click", "double click"}) {
                const std::string h = how;
                out.push_back([=](Sim& s, Rng&, Act& a) {
                    a.steps = (h == "click" ? "click " : "dblclick ") + place + "\n";
                    a.row = row(h);
                    a.event = event;
                    if (h != "click") a.second_event = event;
                    s.focus = index;
                    return true;
                });
            }
            out.push_back([=](Sim&, Rng&, Act& a) {
                a.steps = "rclick " + id + "\n";
                a.row = row("right click");
                return true;
            });
            // Every character that reaches a selector is its event, 2048 +
            // the character (upper-cased with the upper-case option): in a
            // Base panel each one; in a dialog each that is no mnemonic of
            // the dialog (the panel's labels have none), and with the
            // typed-characters option those too. Space presses the button
            // too: its blank's event, then the click's at the key's release.
            // Typed from the control before it by Tab, or where it has the focus.
            if (!focused && s.focus >= 0 && tab_next(s, s.focus, 1) == index)
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    const char ch = selector_key(rng);
                    a.steps = "key Tab\n" + selector_steps(ch);
                    a.row = row(ch == ' ' ? "Tab, Space" : "Tab, typing");
                    selector_typed(s.controls[static_cast<size_t>(index)], a, ch);
                    s.focus = index;
                    return true;
                });
            if (focused)
                out.push_back([=](Sim& s, Rng& rng, Act& a) {
                    const char ch = selector_key(rng);
                    a.steps = selector_steps(ch);
                    a.row = row(ch == ' ' ? "Space" : "typing");
                    selector_typed(s.controls[static_cast<size_t>(index)], a, ch);
                    return true;
                });
            // An accelerator key on it gives the accelerator's event alone.
            if (!focused && s.pages == 1 && s.focus >= 0 && tab_next(s, s.focus, 1) == index)
                for (const char* key : {"Ctrl+O", "Esc"}) {
                    const std::string k = key;
                    out.push_back([=](Sim& s, Rng&, Act& a) {
                        a.steps = "key Tab\nkey " + k + "\n";
                        a.row = row("Tab, " + k);
                        a.event = k == "Esc" ? 88 : 5;
                        s.focus = index;
                        return true;
                    });
                }
            break;
        }
        case Kind::multiline:
            out.push_back([=](Sim& s, Rng&, Act& a) {
                a.steps = "click {E " + id + "}\n";
                a.row = row("click");
                if (!(cc.options & option_bit(kOptOutputOnly))) s.focus = index;
                return true;
            });
            if (cc.options & option_bit(kOptOutputOnly)) break;
            // Typed over (clicked into first when it has not the focus).
            out.push_back([=](Sim& s, Rng& rng, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                if (c.format != 'A' || !c.mask.empty()) return false;  // typed by its kind: gen_field_edges.h
                const std::string first = random_word(rng, kLetters + kDigits, 1, 6);
                const bool two = chance(rng, 60);
                const std::string second = two ? random_word(rng, kLetters + kDigits, 1, 6) : "";
                a.steps = std::string(focused ? "" : "click {E " + id + "}\n") +
                          "key Ctrl+Home\nkey Ctrl+Shift+End\ntext \"" + first + "\"\n" +
                          (two ? "key Enter\ntext \"" + second + "\"\n" : "");
                a.row = row(two ? "typing two lines" : "typing");
                c.text = first + (two ? "\r\n" + second : "");
                c.typed = true;
                s.focus = index;
                return true;
            });
            break;
        case Kind::frame:
            // A line is clicked at a screen point found before the run.
            if (cc.line && s.maximized) break;
            out.push_back([=](Sim& s, Rng&, Act& a) {
                // Lines are found by their place among the page's lines.
                int k = 0;
                for (const Control& o : s.controls) k += o.kind == Kind::frame && o.line && o.page == cc.page && o.entry < cc.entry;
                a.steps = "click " + (cc.line ? "{N " + std::to_string(k) + " " + std::to_string(cc.page) + "}" : id) + "\n";
                a.row = row("click");
                return true;
            });
            break;
        default: break;
    }
}

// ---- points of the shown panel ----------------------------------------------------

// The screen point at the middle of line number `k` (0-based, in table order)
// of page `page`: lines have control identifier 0. A sheet's lines stand in
// its pages, made in page order and lying over each other at one place, so
// that a line of a page not shown yet is found where it will be when the
// person's steps turn to it.
std::string line_point(win::HWND panel, int k, int page) {
    int pages = 0;
    for (win::HWND h = win::GetWindow(panel, win::GW_CHILD); h; h = win::GetWindow(h, win::GW_HWNDNEXT)) {
        char cls[32] = {};
        win::GetClassNameA(h, cls, sizeof cls);
        if (std::string(cls) == "#32770" && ++pages == page) return line_point(h, k, 0);
    }
    for (win::HWND h = win::GetWindow(panel, win::GW_CHILD); h; h = win::GetWindow(h, win::GW_HWNDNEXT)) {
        char cls[32] = {};
        win::GetClassNameA(h, cls, sizeof cls);
        const bool shown = static_cast<uint32_t>(win::GetWindowLongA(h, win::GWL_STYLE)) & win::WS_VISIBLE;
        if (win::GetDlgCtrlID(h) != 0 || std::string(cls) != "Static" || !shown || k-- > 0) continue;
        win::RECT r{};
        win::GetWindowRect(h, &r);
        return std::to_string((r.left.get() + r.right.get()) / 2) + "," + std::to_string((r.top.get() + r.bottom.get()) / 2);
    }
    throw std::invalid_argument("no line " + std::to_string(k) + " to click on page " + std::to_string(page));
}

// The screen point at the middle of control `id`, shown or not.
std::string screen_middle(win::HWND panel, int id) {
    win::RECT r{};
    win::GetWindowRect(control_window(panel, id), &r);
    return std::to_string((r.left.get() + r.right.get()) / 2) + "," + std::to_string((r.top.get() + r.bottom.get()) / 2);
}

// A point inside row `n` of the rows a tree shows.
void tree_row_point(win::HWND control, int n, int& x, int& y) {
    auto item = static_cast<uint32_t>(win::SendMessageA(control, win::TVM_GETNEXTITEM, win::TVGN_FIRSTVISIBLE, 0));
    for (int k = 0; k < n; ++k)
        item = static_cast<uint32_t>(win::SendMessageA(control, win::TVM_GETNEXTITEM, win::TVGN_NEXTVISIBLE, item));
    win::RECT box{};
    box.left.set(static_cast<int32_t>(item));
    win::SendMessageA(control, win::TVM_GETITEMRECT, 1, reinterpret_cast<win::LPARAM>(&box));
    x = box.left.get() + 4;
    y = (box.top.get() + box.bottom.get()) / 2;
}

}  // namespace

// The labels a shown tree shows, in the order of the program's items (each
// item carries its number as its data), blanks at their ends taken off,
// one a line.
std::string tree_shown_labels(uint32_t panel, int id) {
    const win::HWND tree = control_window(panel, id);
    if (tree == 0) return "?";
    auto* item = static_cast<win::TVITEMA*>(
        qvplat::address_pointer(win::GlobalAlloc(win::GMEM_ZEROINIT, sizeof(win::TVITEMA) + 300)));
    char* text = reinterpret_cast<char*>(item) + sizeof(win::TVITEMA);
    std::map<int, std::string> labels;
    std::function<void(uint32_t)> walk = [&](uint32_t h) {
        for (; h; h = static_cast<uint32_t>(win::SendMessageA(tree, win::TVM_GETNEXTITEM, win::TVGN_NEXT, h))) {
            item->mask.set(win::TVIF_TEXT | win::TVIF_PARAM);
            item->hItem.set(h);
            item->pszText.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)));
            item->cchTextMax.set(290);
            win::SendMessageA(tree, win::TVM_GETITEMA, 0, static_cast<win::LPARAM>(reinterpret_cast<uintptr_t>(item)));
            labels[static_cast<int>(item->lParam.get())] = rtrim(std::string(text, strnlen(text, 290)));
            walk(static_cast<uint32_t>(win::SendMessageA(tree, win::TVM_GETNEXTITEM, win::TVGN_CHILD, h)));
        }
    };
    walk(static_cast<uint32_t>(win::SendMessageA(tree, win::TVM_GETNEXTITEM, win::TVGN_ROOT, 0)));
    std::string out;
    for (const auto& [number, label] : labels) out += label + "\n";
    return out;
}

namespace {
