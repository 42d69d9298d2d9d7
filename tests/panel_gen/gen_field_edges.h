// The panel generator's fields at their edges: values a field shows other
// than it holds them, and typing that meets a field's limits.
//
// - multi-line edits of the format kinds 0 (numeric), "N", "H" and "A" with
//   the template "##-##": a multi-line edit shows its value as stored (never
//   formatted), up to a zero byte; a click into it and out changes nothing,
//   and what is typed is parsed by its kind (digits, a date, hexadecimal
//   pairs, the template's literals dropped);
// - a kind "A" edit whose value holds a zero byte inside: it shows the text
//   before that byte; clicked into and left the value stays byte for byte,
//   typed into it takes the typed text;
// - a hexadecimal combo box with an edit whose value holds a 00 byte: it
//   shows the bytes as pairs; a click into it and out, and the program's
//   Display/Return, leave every byte as it was;
// - a template field typed over at its first literal (the field's
//   overtype option, or Insert pressed in it, typing, Insert again): the
//   data passes the field and the Tab out of it shows the truncation warning,
//   which sends the focus back; a panel closed and made again with that field
//   focused inserts what is typed in its other fields;
// - a validated numeric edit of two decimals with a range and a value: its
//   table holds the bounds as the field stores them (5-900 is 0.05 to 9.00),
//   a bound typed passes, a value just outside is refused with the list;
// - Ctrl+V into a combo box's edit of a text longer than its item (the
//   box's own text copied and pasted after itself): the edit takes it whole,
//   the full field skips to the next control (the box has no no-autoskip
//   option) and the read-back stores the text cut to the item with the
//   truncation warning an edit gives; the box then shows the value kept.
//
// Included by gen_model.cpp inside its unnamed namespace, after the other
// draws' headers.
#pragma once

// ---- what the fields show -------------------------------------------------------

bool has_zero_byte(const Control& c) { return c.value.find('\0') != std::string::npos; }

// The text a multi-line edit or a plain edit is given for its value: the
// value up to its first zero byte, blanks at its end taken off.
std::string shown_up_to_zero(const Control& c) { return rtrim(c.value.substr(0, c.value.find('\0'))); }

// A multi-line edit of a kind other than the plain template kind.
bool edge_multiline(const Control& c) { return c.kind == Kind::multiline && (c.format != 'A' || !c.mask.empty()); }

// A plain (unmasked) text edit whose value holds a zero byte.
bool zero_byte_edit(const Control& c) { return c.kind == Kind::edit && !c.by_mask && c.format != 'H' && has_zero_byte(c); }

bool hex_combo(const Control& c) { return c.kind == Kind::combo && c.format == 'H'; }

// A masked field of a template kind whose template has a placeholder.
bool template_field(const Control& c) {
    const bool kind = c.format == 'A' || c.format == 'C' || c.format == '9' || c.format == 'S';
    return c.by_mask && kind && c.table.empty() && masks_model::byte_at(c.mask, 1) != 0;
}

// Where the text shows the template's first literal, npos when nowhere.
size_t first_literal(const Control& c) {
    std::string literals = masks_model::template_text(c.mask);
    literals.erase(std::remove(literals.begin(), literals.end(), static_cast<char>(masks_model::byte_at(c.mask, 1))),
                   literals.end());
    return literals.empty() ? std::string::npos : c.text.find_first_of(literals);
}

// ---- drawing --------------------------------------------------------------------

struct MultiLineKind {
    const char* style;
    unsigned char format;
    int16_t length;
    const char* mask;  // "" none
};
const MultiLineKind kMultiLineKinds[] = {
    {"kind 0", 0, 16, ""},
    {"kind N", 'N', 8, ""},
    {"kind H", 'H', 16, ""},
    {"kind A, mask ##-##", 'A', 16, "##-##"},
};

// Draws from a stream of its own (the seed and the control's place), so
// that the program's other draws stay as they were.
void draw_edges(uint64_t seed, size_t place, Control& c, bool at_display) {
    Rng rng(seed * 0xD1B54A32D192ED03ull + place * 131 + 17);
    if (c.kind == Kind::multiline && c.style == "plain" && chance(rng, 50)) {
        const MultiLineKind& k = kMultiLineKinds[pick(rng, static_cast<int>(std::size(kMultiLineKinds)))];
        c.style = k.style;
        c.format = k.format;
        c.length = k.length;
        if (*k.mask) c.mask = std::string("\0#", 2) + k.mask;
        // A text that is no value of the kind: the click in and out keeps it.
        std::string start = random_word(rng, kLetters, 1, 3);
        if (chance(rng, 50)) start += "\r\n" + random_word(rng, kLetters, 1, 3);
        c.value = padded(start, static_cast<size_t>(c.length));
        c.text = start;
    }
    // A text edit of any kind becomes a kind "A" edit with a zero byte.
    const bool text_edit = c.kind == Kind::edit && !c.by_mask && !c.numeric && !c.masked && c.format != 'H' && !c.upper;
    if (text_edit && !c.options && !c.hot && chance(rng, 60)) {
        const std::string before = random_word(rng, kLetters, 1, 3), after = random_word(rng, kLetters, 1, 2);
        if (before.size() + 1 + after.size() <= static_cast<size_t>(c.length)) {
            c.value = padded(before + std::string(1, '\0') + after, static_cast<size_t>(c.length));
            c.text = before;
            c.format = 'A';
            c.style = "A, a zero byte inside";
        }
    }
    if (c.kind == Kind::combo && c.combo_style != 3 && !c.hot && !c.options && chance(rng, 40)) {
        c.format = 'H';
        c.style += ", hex, a 00 byte";
        c.marks.assign(c.items.size(), false);
        c.value = padded(random_word(rng, kLetters, 1, 3) + std::string(1, '\0') + random_word(rng, kLetters, 1, 2),
                         static_cast<size_t>(c.item_length));
    }
    // Overtype is a field option, drawn headless as the other options are.
    if (!at_display && template_field(c) && !c.hot && chance(rng, 40)) {
        c.options = static_cast<uint16_t>(c.options | option_bit(kOptOvertype));
        c.style += ", overtype";
    }
}

void build_edges(PanelBuilder& b, ControlSpec& s, const Control& c) {
    if (edge_multiline(c) || hex_combo(c)) s.format_kind = c.format;
    if (edge_multiline(c) && !c.mask.empty()) s.mask_number = static_cast<unsigned char>(b.add_mask(c.mask));
}

// ---- reading back ---------------------------------------------------------------

// The read-back of the fields drawn here, true when it was one of them: a
// text equal to what the control was given changes nothing; any other is
// parsed by the field's kind.
bool edge_read_back(Control& c) {
    if (!edge_multiline(c) && !zero_byte_edit(c)) return false;
    if (c.typed && c.text != shown_up_to_zero(c)) {
        c.modified = 1;
        bool cut = false, invalid = false;
        c.value = c.format == 'H' || zero_byte_edit(c) ? parse(c) : parse_typed(c, c.text, cut, invalid);
    }
    c.typed = false;
    if (edge_multiline(c)) c.text = shown_up_to_zero(c);
    return true;
}

void edge_made_again(Control& c) {
    if (edge_multiline(c) || zero_byte_edit(c)) c.text = shown_up_to_zero(c);
}

// ---- the person's actions -------------------------------------------------------

// A text of the multi-line edit's kind that its parse takes whole: digits, a
// date, hexadecimal pairs (a pair that is none now and then: a zero byte),
// template data with the literal now and then; "" when none was drawn.
std::string draw_multiline_text(Rng& rng, const Control& c, bool at_display) {
    if (c.format == 'H') {
        const char* const pairs[] = {"41", "4A", "5A", "30", "7E", "00"};
        std::string typed;
        for (int i = 0, n = 1 + pick(rng, 5); i < n; ++i) typed += std::string(i ? " " : "") + pairs[pick(rng, 6)];
        return typed;
    }
    std::string typed = draw_typed(rng, c, false, at_display);
    bool cut = false, invalid = false;
    parse_typed(c, typed, cut, invalid);
    return cut || invalid ? "" : typed;
}

void add_multiline_typing(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    const bool focused = s.focus == index;
    out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        const std::string typed = draw_multiline_text(rng, c, s.at_display);
        if (typed.empty()) return false;
        a.steps = std::string(focused ? "" : "click {E " + id + "}\n") + "key Ctrl+Home\nkey Ctrl+Shift+End\n";
        // Template data on two lines: the line break is data of the field.
        const size_t half = typed.size() / 2;
        if (!c.mask.empty() && typed.size() < 15 && half > 0 && chance(rng, 40)) {
            a.steps += "text \"" + typed.substr(0, half) + "\"\nkey Enter\ntext \"" + typed.substr(half) + "\"\n";
            c.text = typed.substr(0, half) + "\r\n" + typed.substr(half);
            a.row = Row{c.name, c.style, "typing two lines"};
        } else {
            a.steps += "text \"" + typed + "\"\n";
            c.text = typed;
            a.row = Row{c.name, c.style, "typing"};
        }
        c.typed = true;
        s.focus = index;
        return true;
    });
}

// The keys that leave a hexadecimal combo box's text as it is: a click into
// its edit, Home and End.
void add_hex_combo_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    out.push_back([=](Sim& s, Rng&, Act& a) {
        a.steps = "click " + id + (cc.combo_style == 1 ? "@10,5" : "") + "\n";
        a.row = Row{cc.name, cc.style, "click"};
        s.focus = index;
        return true;
    });
    if (s.focus != index) return;
    for (const char* key : {"Home", "End"}) {
        const std::string k = key;
        out.push_back([=](Sim&, Rng&, Act& a) {
            a.steps = "key " + k + "\n";
            a.row = Row{cc.name, cc.style, k};
            return true;
        });
    }
}

// The warning box of a field left: the field takes the focus back, showing
// its value formatted, its whole text selected.
void warned_back(Sim& s, int index, const std::string& box) {
    Control& c = s.controls[static_cast<size_t>(index)];
    s.boxes.push_back(box);
    c.typed = false;
    c.text = mask_display(c);
    s.focus = index;
    c.selection_known = true;
    c.anchor = 0;
    c.caret = static_cast<int>(c.text.size());
}

// The template field typed over at its first literal, then Tab: the warning
// of data cut to the field sends the focus back with the text selected.
void add_overtype_literal(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (s.pages != 1 || s.at_display || cc.hot) return;
    const bool option = has_option(cc, kOptOvertype);
    const std::string id = id_of(cc);
    // Drawn as often as the other typing of a field.
    for (int weight = 0; weight < 3; ++weight) out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        const size_t at = c.text_known ? first_literal(c) : std::string::npos;
        if (at == std::string::npos) return false;
        const std::string typed = random_word(rng, kDigits, 1, 1);
        std::string over = c.text;
        over[at] = typed[0];
        const Outcome o = leave_with(c, over);
        if (o.box != masks_model::kCut || o.kept) return false;
        const std::string typing = "text \"" + typed + "\"\n";
        a.steps = "click {E " + id + "}\nkey Home\n";
        for (size_t i = 0; i < at; ++i) a.steps += "key Right\n";
        a.steps += (option ? typing : "key Insert\n" + typing + "key Insert\n") + "key Tab\n";
        a.row = Row{c.name, c.style, option ? "typing over the literal, Tab" : "Insert, typing over the literal, Insert, Tab"};
        c.value = o.value;
        warned_back(s, index, o.box);
        return true;
    });
}

// A validated numeric edit with decimals: its table's bounds typed (they
// pass), and the values just outside them, then Tab (refused with the list).
bool decimal_table(const Control& c) { return c.by_mask && !c.table.empty() && numeric_format(c.format) && c.format > 0; }

void add_decimal_bounds(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (s.pages != 1) return;
    const std::string id = id_of(cc);
    for (bool inside : {true, false})
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const char* const bounds[] = {"0.05", "9", "9.00", "15"};
            const char* const outside[] = {"0.04", "9.01", "14.99", "15.01"};
            const std::string typed = inside ? bounds[pick(rng, 4)] : outside[pick(rng, 4)];
            const bool focused = s.focus == index;
            type_over(s, c, typed);
            const Outcome o = leave_with(c, c.text);
            if (o.box.empty() != inside) return false;
            a.steps = std::string(focused ? "" : "click {E " + id + "}\n") + "key Home\nkey Shift+End\ntext \"" + typed + "\"\n";
            s.focus = index;
            if (inside) {
                a.row = Row{c.name, c.style, "a bound of the table typed"};
                return true;
            }
            a.steps += "key Tab\n" + std::string(s.at_display ? "key Enter\n" : "");
            a.row = Row{c.name, c.style, "a value just outside the table, Tab"};
            ++s.beeps;
            warned_back(s, index, o.box);
            return true;
        });
}

// The combo box's text copied and pasted after itself, longer than its
// item: the full field skips on and the read-back cuts it, with the warning.
void add_combo_long_paste(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (cc.combo_style == 3 || s.pages != 1 || s.at_display || has_hot(s) || has_entry_events(s)) return;
    const std::string id = id_of(cc);
    for (int weight = 0; weight < 2; ++weight) out.push_back([=](Sim& s, Rng&, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        const std::string text = rtrim(c.value);
        const auto item = static_cast<size_t>(c.item_length);
        if (2 * text.size() <= item || text.size() > item) return false;
        a.steps = "click " + id + (c.combo_style == 1 ? "@10,5" : "") +
                  "\nkey Home\nkey Shift+End\nkey Ctrl+C\nkey End\nkey Ctrl+V\n";
        a.row = Row{c.name, c.style, "Ctrl+V longer than the item"};
        s.clipboard = text;
        c.marks.assign(c.items.size(), false);
        // Cut to whole characters: a text beyond ASCII may end inside one.
        c.value = padded((text + text).substr(0, qvplat::utf8::whole_prefix(text + text, item)), item);
        c.typed = false;
        s.boxes.push_back(masks_model::kCut);
        focus_by_keyboard(s, tab_next(s, index, 1));
        s.autoskipped = index;
        return true;
    });
}

// The actions of the fields drawn here; true when they replace the
// control's own (a hexadecimal combo box is only clicked into and left).
bool add_edge_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& c = s.controls[static_cast<size_t>(index)];
    if (hex_combo(c)) {
        add_hex_combo_actions(out, s, index);
        return true;
    }
    // Clicked into and left, the value stays with its zero byte.
    if (zero_byte_edit(c)) out.push_back(click_into_edit(index, Row{c.name, c.style, "click"}));
    if (edge_multiline(c)) add_multiline_typing(out, s, index);
    if (template_field(c)) add_overtype_literal(out, s, index);
    if (decimal_table(c)) add_decimal_bounds(out, s, index);
    if (c.kind == Kind::combo) add_combo_long_paste(out, s, index);
    return false;
}

// The program's Close and Display while an overtype field kept the focus:
// the panel made again inserts what is typed.
void edges_after_request(Program& p, const Sim& s, int kept) {
    if (kept < 0 || !p.calls.back().close_first) return;
    const Control& c = s.controls[static_cast<size_t>(kept)];
    if (c.kind == Kind::edit && has_option(c, kOptOvertype))
        p.rows.insert(Row{"program", "popup", "Close and Display, an overtype field focused"});
}
