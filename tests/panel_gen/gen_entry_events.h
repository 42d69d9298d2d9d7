// The panel generator's entry events where the person did not press a key
// that moves the focus:
//
//   autoskip         a field with autoskip typed full moves the focus on by
//                    itself; the field left is read back and gives its own
//                    event first (hot when modified and changed), and the
//                    field entered its entry event (field + 3000) at the
//                    program's next call, as after a Tab between them
//   a warning's Tab  a Tab out of a field whose value is cut or refused with
//                    a warning box reaches the next control, and the
//                    warning sends the focus back: the control the Tab
//                    reached gives no entry event (gen_mask_actions.h draws
//                    the Tab, gen_options.h names its row)
//
// Included by gen_model.cpp inside its unnamed namespace, after
// gen_options.h.
#pragma once

// The person clicks into a field with autoskip and types it full, over all
// of its text: the focus moves on to the next tab stop. Drawn where the
// model follows the focus (a popup or MAIN panel with HOT fields or
// options, the focus known), so that it meets a field with the entry event
// after it, or a field hot when modified left by it. A click that enters
// the field is drawn only where it gives no event of its own (the model
// follows one field left in an action).
void add_autoskip_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (s.pages > 1 || s.focus < 0 || !cc.autoskip || cc.by_mask || cc.numeric || cc.masked || cc.format == 'H' ||
        output_only(cc) || !cc.text_known || !has_hot(s) || has_option(cc, kOptImmediateHot))
        return;
    const std::string id = id_of(cc);
    const Row row{cc.name, cc.style, "click, typing to a full field"};
    const Candidate fill = [=](Sim& s, Rng& rng, Act& a) {
        Control& c = s.controls[static_cast<size_t>(index)];
        if (s.focus != index) {
            const Control& was = s.controls[static_cast<size_t>(s.focus)];
            if (was.hot || has_option(was, kOptHotModified) || has_option(c, kOptEntryEvent)) return false;
            // An overtype field entered types over: drawn by the options.
            if (has_option(c, kOptOvertype)) return false;
            s.focus = index;
        }
        // Overtype types past the selection: its field-full rule is the
        // options' own (gen_options.h) and is drawn there.
        if (has_option(c, kOptOvertype) && !c.insert_pressed) return false;
        c.selection_known = true;
        c.anchor = 0;
        c.caret = static_cast<int>(c.text.size());
        const std::string alphabet = c.format == 'B' ? kLetters : c.format == '9' ? kDigits : kLetters + kDigits;
        std::string typed = random_word(rng, alphabet, c.length, c.length);
        s.autoskipped = -1;
        if (!type_into(s, typed) || s.autoskipped != index || s.focus == index) return false;
        a.steps = "click {E " + id + "}\nkey Home\nkey Shift+End\ntext \"" + typed + "\"\n";
        a.row = row;
        return true;
    };
    // Drawn often: a field with autoskip where the focus is known, before a
    // field with the entry event, comes now and then only.
    for (int weight = s.focus == index ? 10 : 3; weight > 0; --weight) out.push_back(fill);
}

// A text field (not a HOT one, which has no autoskip) followed by `c`: now
// and then `c` gets the entry event, the field before it autoskip and, half
// of the time, hot when modified, so that a field typed full meets an entry
// event behind it (options alone draw that pair seldom). A masked field
// followed by `c`: now and then `c` gets the entry event, so that a Tab a
// warning undoes meets it. Popups and MAIN panels only, as the options that give events.
void draw_entry_behind(Rng& rng, std::vector<Control>& before, Control& c, bool one_page) {
    if (!one_page) return;
    // The tab stop before `c` (controls without one between them are passed).
    auto at = before.rbegin();
    while (at != before.rend() && !at->tab_stop()) ++at;
    if (at == before.rend()) return;
    Control& prev = *at;
    // A masked field before it: the Tab out of a value it warns about
    // reaches `c` before the warning sends the focus back.
    const bool warns = prev.kind == Kind::edit && prev.by_mask;
    const bool skips = prev.kind == Kind::edit && !prev.hot && !prev.by_mask && !prev.numeric && !prev.masked &&
                       prev.format != 'H' && !output_only(prev);
    if (!(warns || skips) || !chance(rng, warns ? 50 : 80)) return;
    const bool text = c.kind == Kind::edit && !c.by_mask && !c.masked && c.format != 'H' && !output_only(c);
    const bool list = c.kind == Kind::list || (c.kind == Kind::combo && c.combo_style == 3) || c.kind == Kind::tree;
    if (!(text || list) || has_option(c, kOptEntryEvent)) return;
    c.options = static_cast<uint16_t>(c.options | option_bit(kOptEntryEvent));
    c.style += ", entry event";
    if (warns) return;
    prev.autoskip = true;
    if (!prev.hot && !has_option(prev, kOptHotModified) && chance(rng, 50)) {
        prev.options = static_cast<uint16_t>(prev.options | option_bit(kOptHotModified));
        prev.style += ", hot when modified";
    }
}
