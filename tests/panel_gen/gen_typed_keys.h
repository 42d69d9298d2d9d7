// The panel's keys pressed straight after typing, with the control typed into
// focused: an edit clicked into (typing after its text, or over a template
// showing no value) or a combo box with an edit (End, then typing after its
// text, short of a full field), then one of
//
//   Enter      OK's event when OK is the default push button, else the Enter
//              accelerator's, else nothing (gen_keys.h)
//   Esc        the cancel event, 88
//   Ctrl+O, Alt+F6, Alt+F then O, F1 bound as an accelerator
//              the command's event
//
// Each key that gives an event hands the program the typed text with it, as
// the field's kind reads it back; a key that gives none leaves it typed.
//
// Included by gen_model.cpp inside its unnamed namespace, after gen_keys.h.
#pragma once

struct TypedKey {
    const char* steps;
    const char* name;
    int16_t event;  // -1: Enter, as the panel binds it
};

const TypedKey kTypedKeys[] = {
    {"key Enter\n", "Enter", -1},         {"key Esc\n", "Esc", 88},     {"key Ctrl+O\n", "Ctrl+O", 5},
    {"key Alt+F6\n", "Alt+F6", 6},        {"key Alt+F\nkey O\n", "Alt+F, O", 5}, {"key F1\n", "F1", kF1Event},
};

// Types a few characters the field takes after a click that entered it; false
// where the model does not follow the edit.
bool type_after_click(Sim& s, Rng& rng, int index, Act& a) {
    Control& c = s.controls[static_cast<size_t>(index)];
    if (!click_into_edit(index, Row{})(s, rng, a)) return false;
    std::string typed = draw_inserted(rng, c);
    if (typed.find_first_not_of(kLetters + kDigits) != std::string::npos) return false;
    if (!type_at_caret(s, typed) || s.focus != index || s.option_event) return false;
    a.steps += "text \"" + typed + "\"\n";
    return true;
}

// End, then a few letters typed after a combo box's text, short of a full
// field: a box typed full moves the focus on by autoskip, and the key after
// it would reach the next control.
bool type_into_combo(Sim& s, Rng& rng, int index, Act& a) {
    Control& c = s.controls[static_cast<size_t>(index)];
    const std::string before = rtrim(c.value);
    const std::string typed = random_word(rng, kLetters, 1, 2);
    if (before.size() + typed.size() >= static_cast<size_t>(c.item_length)) return false;
    a.steps = "click " + id_of(c) + (c.combo_style == 1 ? "@10,5" : "") + "\nkey End\ntext \"" + typed + "\"\n";
    s.focus = index;
    c.marks.assign(c.items.size(), false);
    if (!c.typed) c.text = c.value;  // the field's value until read back
    c.typed = true;
    c.value = padded(before + typed, static_cast<size_t>(c.item_length));
    return true;
}

void add_typed_keys(std::vector<Candidate>& out, const Sim& s) {
    for (int i = 0; i < static_cast<int>(s.controls.size()); ++i) {
        const Control& c = s.controls[static_cast<size_t>(i)];
        const bool edit = c.kind == Kind::edit && !output_only(c) && c.text_known && !c.options;
        const bool combo = c.kind == Kind::combo && c.combo_style != 3 && !c.hot_select && c.format != 'H';
        if ((!edit && !combo) || c.hot || c.context_menu || c.ctx_menu) continue;
        for (const TypedKey& key : kTypedKeys) {
            if (key.event == -1 && !s.keys.drawn) continue;
            if (key.event == kF1Event && s.keys.f1 != 2) continue;
            out.push_back([i, key](Sim& s, Rng& rng, Act& a) {
                if (!(s.controls[static_cast<size_t>(i)].kind == Kind::combo ? type_into_combo(s, rng, i, a)
                                                                             : type_after_click(s, rng, i, a)))
                    return false;
                const Control& c = s.controls[static_cast<size_t>(i)];
                a.steps += key.steps;
                std::string name = key.name;
                a.event = key.event;
                if (key.event == -1) {
                    name += " (" + keys_style(s.keys) + ")";
                    a.event = s.keys.default_button ? int16_t{77} : s.keys.enter ? kEnterEvent : int16_t{0};
                }
                a.row = Row{c.name, c.style, "typing, " + name};
                return true;
            });
        }
    }
}
