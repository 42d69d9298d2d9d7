// The panel generator's text beyond ASCII: letters a keyboard layout or an
// input method gives (ü, ß, é, € and 名) typed and pasted into the text
// kinds that take letters, a plain edit, a multi-line edit and a combo box's
// edit; the program gets their UTF-8, every character whole.
//
//   typed    the field's text selected whole and typed over with a word of
//            ASCII letters and such letters, short of filling the field;
//   pasted   the same, then the word selected whole, copied and pasted after
//            itself: the field holds it twice, short of full.
//
// Included by gen_model.cpp inside its unnamed namespace, after
// gen_field_edges.h.
#pragma once

const char* const kBeyondAscii[] = {"\u00fc", "\u00df", "\u00e9", "\u20ac", "\u540d"};

// One to four characters, ASCII letters and at least one beyond ASCII.
std::string beyond_ascii_word(Rng& rng) {
    std::string word;
    const int n = 1 + pick(rng, 4), sure = pick(rng, n);
    for (int i = 0; i < n; ++i) {
        if (i == sure || chance(rng, 50)) word += kBeyondAscii[pick(rng, 5)];
        else word += kLetters[static_cast<size_t>(pick(rng, static_cast<int>(kLetters.size())))];
    }
    return word;
}

// Upper case as the edit's style makes it: ASCII letters only.
std::string ascii_upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

bool takes_beyond_ascii(const Control& c) {
    if (c.format != 'A' || c.by_mask || !c.mask.empty() || c.numeric || c.masked) return false;
    if (c.kind == Kind::edit) return !output_only(c) && c.options == 0 && c.text_known;
    if (c.kind == Kind::multiline) return !(c.options & option_bit(kOptOutputOnly));
    return c.kind == Kind::combo && c.combo_style != 3;
}

void add_beyond_ascii_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (!takes_beyond_ascii(cc) || s.pages != 1 || s.at_display || has_hot(s) || has_entry_events(s)) return;
    const std::string id = id_of(cc);
    for (const bool pasted : {false, true}) out.push_back([=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        const std::string word = beyond_ascii_word(rng);
        const std::string text = pasted ? word + word : word;
        const bool multi = c.kind == Kind::multiline;
        const auto room = static_cast<size_t>(c.kind == Kind::combo ? c.item_length : c.length);
        if (text.size() >= room) return false;
        const std::string all = multi ? "key Ctrl+Home\nkey Ctrl+Shift+End\n" : "key Home\nkey Shift+End\n";
        a.steps = "click " + (c.kind == Kind::combo ? id + (c.combo_style == 1 ? "@10,5" : "") : "{E " + id + "}") +
                  "\n" + all + "text \"" + word + "\"\n";
        if (pasted) a.steps += all + "key Ctrl+C\nkey " + (multi ? "Ctrl+End" : "End") + "\nkey Ctrl+V\n";
        a.row = Row{c.name, c.style, pasted ? "beyond ASCII typed and pasted" : "beyond ASCII typed"};
        s.focus = index;
        if (pasted) s.clipboard = c.upper ? ascii_upper(word) : word;
        if (c.kind == Kind::combo) {
            c.marks.assign(c.items.size(), false);
            if (!c.typed) c.text = c.value;  // the field's value until read back
            c.typed = true;
            c.value = padded(text, room);
            return true;
        }
        c.text = c.upper ? ascii_upper(text) : text;
        c.caret = c.anchor = static_cast<int>(c.text.size());
        c.selection_known = true;
        c.typed = true;
        return true;
    });
}
