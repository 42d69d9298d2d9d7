// The person's actions on the masked edits of gen_masks.h: a click into the
// field, typing over its whole text (with characters the field refuses, a
// beep each), Home, End, the arrows, Backspace and Delete on the text the
// field shows, Ctrl+C and Ctrl+V (a paste holding a refused character is
// refused whole), and typing a value the field cannot keep as typed, then
// Tab: a value cut to the field, an invalid date or time, a value not in a
// validated edit's list. Each of those shows its warning box and sends the
// focus back to the field with its text selected.
//
// A field the person has typed into holds, after every action, a text whose
// read-back is accepted as it stands (the warnings come only from the drawn
// Tab above); leaving the field reads it back and shows the value formatted.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types (Sim, Act, Candidate) and helpers.
#pragma once

// A text the field takes as typed, drawn for its kind; `fault` draws a text
// whose read-back warns (cut, invalid, not allowed), "" when the kind has none.
// `plain`: a date or time of digits alone (the person at the display types
// the characters its key names know, no separators).
std::string draw_typed(Rng& rng, const Control& c, bool fault, bool plain = false) {
    const int L = c.length;
    if (!c.table.empty()) {
        if (numeric_format(c.format)) return fault ? (chance(rng, 50) ? "11" : "49") : std::to_string(chance(rng, 20) ? 50 : 1 + pick(rng, 10));
        return fault ? "X" : (chance(rng, 50) ? "Y" : "N");
    }
    if (numeric_format(c.format)) {
        const int d = c.format, i = L - d;
        const uint16_t o = masks_model::numeric_options(c.mask);
        std::string typed;
        if ((o & masks_model::kImpliedPoint) && chance(rng, 50)) {
            typed = random_word(rng, "123456789", 1, 1) + random_word(rng, kDigits, 0, L - 1);
        } else {
            const int whole = fault ? i + 1 + pick(rng, 2) : 1 + pick(rng, std::max(1, i));
            typed = random_word(rng, "123456789", 1, 1) + random_word(rng, kDigits, whole - 1, whole - 1);
            if (d > 0 && chance(rng, 50))
                typed += std::string(1, masks_model::numeric_point(c.mask)) + random_word(rng, kDigits, 1, d);
        }
        const bool keeps_sign = !((o & masks_model::kUnsigned) && !(o & masks_model::kShowPlus));
        if (keeps_sign && chance(rng, 35)) {
            if (chance(rng, 50)) typed = "-" + typed;
            else typed += "-";
        }
        return typed;
    }
    if (c.format == 'N') {
        const std::string century = c.length == 8 ? "20" : "";
        if (fault && plain) {
            const char* const bad[] = {"0230", "1301", "0000"};
            return bad[pick(rng, 3)] + century + digits(pick(rng, 100), 2);
        }
        if (fault) {
            const char* const bad[] = {"2/30/05", "13/01/2020", "12//05", "00/00/00"};
            return bad[pick(rng, 4)];
        }
        const int year = 2000 + pick(rng, 30), month = 1 + pick(rng, 12), day = 1 + pick(rng, 28);
        const std::string sep = chance(rng, 50) ? "/" : "-";
        switch (plain ? 2 : pick(rng, 3)) {
            case 0: return std::to_string(month) + sep + std::to_string(day) + sep + digits(year, 4);
            case 1: return digits(month, 2) + sep + digits(day, 2) + sep + digits(year % 100, 2);
            default: return digits(month, 2) + digits(day, 2) + (c.length == 8 ? digits(year, 4) : digits(year % 100, 2));
        }
    }
    if (c.format == 'U') {
        const bool twelve = !(masks_model::byte_at(c.mask, 0) & masks_model::k24Hour);
        if (fault && plain) return chance(rng, 50) ? "2500" : "1275";
        if (fault) return twelve && chance(rng, 50) ? "13:05 PM" : chance(rng, 50) ? "25:00" : "12:75";
        const int h = pick(rng, 24), m = pick(rng, 60);
        const std::string sec = L == 6 && chance(rng, 50) ? ":" + digits(pick(rng, 60), 2) : "";
        if (plain) return digits(h, 2) + digits(m, 2);
        if (twelve && chance(rng, 50))
            return std::to_string(h % 12 == 0 ? 12 : h % 12) + ":" + digits(m, 2) + sec + (h < 12 ? " am" : " PM");
        return chance(rng, 50) ? std::to_string(h) + ":" + digits(m, 2) + sec : digits(h, 2) + digits(m, 2);
    }
    // Templates and kind X: data characters of the kind, with the template's
    // literals now and then.
    const std::string alphabet = c.format == '9' || c.format == 'S' ? kDigits : c.format == 'C' ? kLetters + kDigits : kLetters + kDigits;
    const int n = fault ? L + 1 + pick(rng, 2) : 1 + pick(rng, L);
    std::string typed = random_word(rng, alphabet, n, n);
    const std::string literals = masks_model::template_text(c.mask);
    if (!literals.empty() && c.format != '9' && chance(rng, 40)) {
        for (char lit : literals)
            if (lit != '#') {
                typed.insert(static_cast<size_t>(pick(rng, static_cast<int>(typed.size()) + 1)), 1, lit);
                break;
            }
    }
    return typed;
}

// A character the field refuses, "" when it takes every character.
std::string refused_character(Rng& rng, const Control& c) {
    const std::string candidates = "x-./,";
    for (int attempt = 0; attempt < 5; ++attempt) {
        const char ch = candidates[static_cast<size_t>(pick(rng, static_cast<int>(candidates.size())))];
        if (!mask_accepts(c, ch)) return std::string(1, ch);
    }
    return "";
}

// Types `typed` over the field's whole text: the characters it takes replace
// the text, the others are refused.
void type_over(Sim& s, Control& c, const std::string& typed) {
    std::string kept;
    for (char ch : typed) {
        if (mask_accepts(c, ch)) kept += ch;
        else ++s.beeps;
    }
    c.text = kept;
    c.caret = c.anchor = static_cast<int>(kept.size());
    c.text_known = c.selection_known = true;
    c.typed = true;
}

bool reads_back(const Control& c) {
    const Outcome o = leave_with(c, c.text);
    return o.box.empty() && !o.kept;
}

void add_mask_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    auto row = [&cc](const std::string& action) { return Row{cc.name, cc.style, action}; };
    out.push_back(click_into_edit(index, row("click")));
    // Typing is what a person mostly does in a field: drawn more often, and
    // also straight after the click that enters the field.
    const bool focused = s.focus == index;
    const size_t first = out.size();
    out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        if (!focused) {
            a.steps = "click {E " + id + "}\n";
            s.focus = index;
        }
        std::string typed = draw_typed(rng, c, false);
        const std::string refused = chance(rng, 30) ? refused_character(rng, c) : "";
        if (!refused.empty()) typed.insert(static_cast<size_t>(pick(rng, static_cast<int>(typed.size()) + 1)), refused);
        // The person at the display types the characters its key names know.
        if (s.at_display && typed.find_first_not_of(kLetters + kDigits + " .-+()") != std::string::npos) return false;
        type_over(s, c, typed);
        if (!reads_back(c)) return false;
        a.steps += "key Home\nkey Shift+End\ntext \"" + typed + "\"\n";
        a.row = row(std::string(focused ? "" : "click, ") + (refused.empty() ? "typing" : "typing, a character refused"));
        return true;
    });
    for (int more = 0; more < (focused ? 3 : 1); ++more) out.push_back(out[first]);
    // A click into the field, then a correction of what it shows: the last
    // characters taken back, or the first ones deleted.
    for (const char* keys : {"Back", "Back\nkey Back", "Home\nkey Delete"}) {
        const std::string k = keys;
        out.push_back([=](Sim& s, Rng&, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            if (!c.text_known) return false;
            const int removed = k == "Back\nkey Back" ? 2 : 1;
            if (static_cast<int>(c.text.size()) < removed) return false;
            s.focus = index;
            // The click selects the whole text of a field showing no value
            // (a blank template, an amount of zero): Backspace takes it all.
            if (shows_no_value(c) && removed == 2) return false;
            if (shows_no_value(c) && k.rfind("Back", 0) == 0) c.text.clear();
            else c.text = k.rfind("Home", 0) == 0 ? c.text.substr(1) : c.text.substr(0, c.text.size() - static_cast<size_t>(removed));
            c.caret = c.anchor = k.rfind("Home", 0) == 0 ? 0 : static_cast<int>(c.text.size());
            c.selection_known = true;
            c.typed = true;
            if (!reads_back(c)) return false;
            a.steps = "click {E " + id + "}\nkey " + k + "\n";
            a.row = row(k.rfind("Home", 0) == 0 ? "click, Home, Delete" : removed == 2 ? "click, Back twice" : "click, Back");
            return true;
        });
    }
    if (!focused) return;
    // The Tab reaches the next control before the warning sends the focus
    // back: the move is undone, and a control with the entry event records
    // none for it.
    if (s.pages == 1)
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            const std::string typed = draw_typed(rng, c, true, s.at_display);
            if (typed.empty()) return false;
            type_over(s, c, typed);
            const Outcome o = leave_with(c, c.text);
            if (o.box.empty()) return false;
            if (s.at_display && typed.find_first_not_of(kLetters + kDigits + " .-+()") != std::string::npos) return false;
            // At the display the person answers the box with Enter.
            a.steps = "key Home\nkey Shift+End\ntext \"" + typed + "\"\nkey Tab\n" + (s.at_display ? "key Enter\n" : "");
            a.row = row(!c.table.empty() ? "a value not in the list, Tab"
                        : o.kept         ? "an invalid date or time, Tab"
                                         : "a value cut to the field, Tab");
            s.boxes.push_back(o.box);
            // A value not in the list is refused with the information beep too.
            if (!c.table.empty()) ++s.beeps;
            c.value = o.value;
            // The field takes the focus back with its text selected: the
            // value formatted, or an invalid date or time as it was typed,
            // which the person then types again, valid.
            if (!o.kept || !c.table.empty()) {
                c.typed = false;
                c.text = mask_display(c);
            } else {
                const std::string again = draw_typed(rng, c, false, s.at_display);
                type_over(s, c, again);
                if (!reads_back(c)) return false;
                a.steps += "text \"" + again + "\"\n";
            }
            s.focus = index;
            c.selection_known = true;
            c.anchor = 0;
            c.caret = static_cast<int>(c.text.size());
            if (c.typed) c.anchor = c.caret;
            return true;
        });
    if (s.pages == 1) out.push_back(out.back());
    for (const char* key : {"Home", "End", "Left", "Right", "Shift+Left", "Shift+Right", "Back", "Delete", "Ctrl+C", "Ctrl+V"}) {
        const std::string k = key;
        out.push_back([=](Sim& s, Rng&, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            return edit_key(s, c, k, a, [&c](char ch) { return mask_takes_pasted(c, ch); }, reads_back);
        });
    }
}

// After each action: a masked field the person typed into keeps a text its
// read-back accepts; a field the focus left is read back and shows its value
// formatted (a field the focus may or may not have left keeps its text for
// the read-back at the next event, and what it shows is not known).
bool masks_follow(Sim& after) {
    for (int i = 0; i < static_cast<int>(after.controls.size()); ++i) {
        Control& c = after.controls[static_cast<size_t>(i)];
        if (!c.by_mask || !c.typed) continue;
        if (!reads_back(c)) return false;
        if (after.focus == i) continue;
        if (after.focus < 0) {
            // Perhaps left, perhaps not (a sheet's Back on its first page):
            // the text is kept for the read-back, which gives the same value.
            c.text_known = false;
            continue;
        }
        c.value = leave_with(c, c.text).value;
        c.typed = false;
        c.text = mask_display(c);
    }
    return true;
}
