// The panel generator's edit options: the option bits of a control entry
// that shape what a person's typing does in a text field, drawn each on its
// own and together with the others.
//
//   hot when modified  leaving the field gives field + 1000 only when the
//                      field was modified (its paint status "M": a read-back
//                      found a text other than the value's, or the person
//                      changed a list's selection; the program's Display
//                      clears it); on list and combo boxes too
//   full event         a full field without autoskip gives field + 4000
//   entry event        the focus entering the field from another control
//                      gives field + 3000 (after the HOT event of a field
//                      left, at the program's next call); on list boxes,
//                      combo boxes and trees too
//   keep contents      the field entered by the keyboard keeps its text
//                      unselected, the caret at its start
//   beep when full     a beep when a typed character fills the field
//   immediate hot      every accepted character typed (Backspace too) gives
//                      field + 1000 at once
//   capitalise         a letter typed where the selection starts at the
//                      field's start is upper-cased
//   overtype           the field types over while it has the focus: each
//                      character replaces the selection and one character
//                      more; Insert switches back to inserting until the
//                      field is left; a full field skips on only when the
//                      character typed reached its end
//   output only        the edit is a static: a click and typing change
//                      nothing, its value is never read back
//
// Ctrl+C, Ctrl+V and Ctrl+X are commands, not characters typed: they copy,
// paste and cut the selection alone, ask for no HOT event and skip no field.
//
// Included by gen_model.cpp inside its unnamed namespace, after gen_hot.h.
#pragma once

bool has_option(const Control& c, int bit) { return (c.options & option_bit(bit)) != 0; }
bool output_only(const Control& c) { return c.kind == Kind::edit && has_option(c, kOptOutputOnly); }
bool keeps_contents(const Control& c) { return has_option(c, kOptKeepContents); }

// Whether the focus decides the field's events: the generator then follows
// the focus as it does on a panel with HOT fields.
bool follows_focus(const Control& c) {
    return has_option(c, kOptHotModified) || has_option(c, kOptEntryEvent);
}

// A text edit draws its options now and then: an output-only field alone,
// or any of the others together.
void draw_options(Rng& rng, Control& c, bool one_page) {
    // List boxes, combo boxes (drop-down lists) and trees: the entry event;
    // list and combo boxes also HOT (left, changed or not) or hot when
    // modified (left after the person changed the selection).
    const bool list = c.kind == Kind::list || (c.kind == Kind::combo && c.combo_style == 3);
    if (one_page && (list || c.kind == Kind::tree)) {
        if (!chance(rng, 40)) return;
        if (list && chance(rng, 50)) {
            if (chance(rng, 50)) {
                c.hot = true;
                c.style += ", HOT";
            } else {
                c.options = static_cast<uint16_t>(c.options | option_bit(kOptHotModified));
                c.style += ", hot when modified";
            }
        }
        if (chance(rng, 50)) {
            c.options = static_cast<uint16_t>(c.options | option_bit(kOptEntryEvent));
            c.style += ", entry event";
        }
        return;
    }
    if (c.kind != Kind::edit || c.masked || c.format == 'H' || !chance(rng, 60)) return;
    if (!c.hot && !c.numeric && chance(rng, 15)) {
        c.options = option_bit(kOptOutputOnly);
        c.style += ", output only";
        return;
    }
    struct Named {
        int bit;
        const char* name;
    };
    static const Named kDrawn[] = {
        {kOptHotModified, "hot when modified"}, {kOptFullEvent, "full event"}, {kOptEntryEvent, "entry event"},
        {kOptKeepContents, "keep contents"},    {kOptBeepFull, "beep when full"}, {kOptImmediateHot, "immediate hot"},
        {kOptCapitalise, "capitalise"},         {kOptOvertype, "overtype"},
    };
    for (const Named& n : kDrawn) {
        if (!chance(rng, 30)) continue;
        // An amount's text is not its value's: the model follows no modified
        // mark of it; capitals mean nothing in it.
        if (c.numeric && (n.bit == kOptHotModified || n.bit == kOptCapitalise)) continue;
        // Events that follow the focus are drawn where the model follows it
        // (popups and MAIN panels, as HOT fields).
        if (!one_page && (n.bit == kOptHotModified || n.bit == kOptEntryEvent || n.bit == kOptImmediateHot ||
                          n.bit == kOptFullEvent))
            continue;
        c.options = static_cast<uint16_t>(c.options | option_bit(n.bit));
        c.style += std::string(", ") + n.name;
    }
}

// A field with options is drawn three times as often as another control,
// so that a person's typing meets its options in most programs that have it.
int options_weight(const Control& c) { return c.options && !output_only(c) ? 3 : 1; }

// A control first focused when the panel is shown gets no entry event: the
// panel's first call would give it before any action of the person's.
void options_settled(Sim& s) {
    const int first = hot_initial_focus(s);
    for (int i = 0; i < static_cast<int>(s.controls.size()); ++i) {
        Control& c = s.controls[static_cast<size_t>(i)];
        if (has_option(c, kOptEntryEvent) && (i == first || first < 0)) {
            c.options = static_cast<uint16_t>(c.options & ~option_bit(kOptEntryEvent));
            const size_t at = c.style.find(", entry event");
            if (at != std::string::npos) c.style.erase(at, std::strlen(", entry event"));
        }
    }
}

bool has_entry_events(const Sim& s) {
    for (const Control& c : s.controls)
        if (has_option(c, kOptEntryEvent)) return true;
    return false;
}

// The field's text differs from what its value shows: a read-back marks it modified.
bool text_changed(const Control& c) { return c.typed && c.text != rtrim(c.value); }

// The person types `typed` into the focused edit that has options; false
// when the model does not follow the result. An event asked for while
// typing ends the text typed there, and lands in `s.option_event`.
bool options_type_into(Sim& s, std::string& typed) {
    Control& c = s.controls[static_cast<size_t>(s.focus)];
    const int me = s.focus;
    forget_unknown_text(c);
    const bool overtype = has_option(c, kOptOvertype) && !c.insert_pressed;
    for (size_t i = 0; i < typed.size(); ++i) {
        char ch = typed[i];
        if (!accepted(c, ch)) {
            ++s.beeps;
            continue;
        }
        const int from = std::min(c.anchor, c.caret), to = std::max(c.anchor, c.caret);
        if (has_option(c, kOptCapitalise) && from == 0) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (c.upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        int request_end = -1;
        if (overtype) {
            request_end = to + 1;
            c.anchor = from;
            c.caret = std::min(static_cast<int>(c.text.size()), to + 1);
        }
        replace_selection(c, std::string(1, ch));
        if (!text_fits(c)) return false;
        if (has_option(c, kOptImmediateHot)) {
            s.option_event = static_cast<int16_t>(1000 + c.field);
            typed.resize(i + 1);
            return true;
        }
        if (!(has_option(c, kOptFullEvent) || c.autoskip || has_option(c, kOptBeepFull))) continue;
        if (count_significant(c) < c.length) continue;
        if (overtype && request_end < c.length) continue;
        if (has_option(c, kOptBeepFull)) ++s.beeps;
        if (c.autoskip) {
            if (static_cast<int>(c.text.size()) != c.length) return false;
            typed.resize(i + 1);
            focus_by_keyboard(s, tab_next(s, me, 1));
            s.autoskipped = me;
            return true;
        }
        if (has_option(c, kOptFullEvent)) {
            s.option_event = static_cast<int16_t>(4000 + c.field);
            typed.resize(i + 1);
            return true;
        }
        // A full field without autoskip takes no more than the model follows.
        if (i + 1 < typed.size()) return false;
    }
    return true;
}

// An output-only field: a click and typing change nothing, and it takes
// the focus only by Tab (its static keeps the tab stop of the edit).
void add_output_only_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const std::string id = id_of(cc);
    const Row click{cc.name, cc.style, "click"}, typing{cc.name, cc.style, "typing"};
    out.push_back([=](Sim&, Rng&, Act& a) {
        a.steps = "click {E " + id + "}\n";
        a.row = click;
        return true;
    });
    if (s.focus == index)
        out.push_back([=](Sim&, Rng& rng, Act& a) {
            a.steps = "text \"" + random_word(rng, kLetters + kDigits, 1, 4) + "\"\n";
            a.row = typing;
            return true;
        });
}

// A click into a field with options and typing there, at the end of its
// text or over all of it, often up to a full field; and Insert in a focused
// overtype field, which switches it to inserting until it is left.
void add_option_keys(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (!cc.options || !cc.text_known) return;
    const std::string id = id_of(cc);
    const Row typing{cc.name, cc.style, "click, typing"}, over{cc.name, cc.style, "click, typing over all"};
    for (bool all : {false, true})
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            // Entering the field gives its entry event at the click, before
            // the typing: not drawn; nor a field entered and left again by
            // autoskip in one action (the model follows one field left).
            const bool entering = s.focus != index;
            if (entering && has_option(c, kOptEntryEvent)) return false;
            s.focus = index;
            const int len = static_cast<int>(c.text.size());
            c.selection_known = true;
            // A field that shows no value has it all selected by the click.
            const bool replaced = all || shows_no_value(c);
            c.anchor = replaced ? 0 : len;
            c.caret = len;
            const int room = c.length - (replaced ? 0 : len);
            if (room < 1) return false;
            const std::string alphabet = c.format == 'B' ? kLetters : c.format == '9' ? kDigits : kLetters + kDigits;
            std::string typed = random_word(rng, alphabet, std::max(1, room - 2), room);
            if (c.format == 'B' && chance(rng, 20)) typed.insert(static_cast<size_t>(pick(rng, static_cast<int>(typed.size()) + 1)), "7");
            if (!type_into(s, typed) || (entering && s.focus != index)) return false;
            a.steps = "click {E " + id + "}\n" + (all ? "key Home\nkey Shift+End\n" : "") + "text \"" + typed + "\"\n";
            a.row = all ? over : typing;
            return true;
        });
    if (s.focus != index || !has_option(cc, kOptOvertype) || cc.insert_pressed) return;
    const Row row{cc.name, cc.style, "Insert"};
    out.push_back([=](Sim& s, Rng&, Act& a) {
        s.controls[static_cast<size_t>(index)].insert_pressed = true;
        a.steps = "key Insert\n";
        a.row = row;
        return true;
    });
}

// The row of a field left: with the entry event of the field entered after it.
std::string entered_row(int16_t entry, const std::string& left) {
    return entry ? left + ", then an entry event" : left;
}

// Whether the model follows `a` taken from `before` to `after` for the
// options' events (after the HOT fields' own, hot_follow): the event asked
// for while typing, the entry event of a field entered, the HOT event of a
// field left that was modified.
bool options_follow(const Sim& before, Sim& after, Act& a, Row& left) {
    const int16_t typed_event = after.option_event;
    after.option_event = 0;
    // A field typed full and left by autoskip (the field a click entered
    // first, without an event, in the same action).
    const int filled = after.autoskipped;
    after.autoskipped = -1;
    const bool autoskip = filled >= 0;
    if (typed_event) {
        if (a.event) return false;
        a.event = typed_event;
    }
    // A selection the person changed marks a list or combo box modified.
    for (size_t i = 0; i < after.controls.size(); ++i) {
        Control& c = after.controls[i];
        if ((c.kind == Kind::list || c.kind == Kind::combo) && c.marks != before.controls[i].marks) c.modified = 1;
    }
    const int from = autoskip ? filled : before.focus, to = after.focus;
    // An overtype field left gives back the typing mode it was entered with.
    if (from >= 0 && to != from) after.controls[static_cast<size_t>(from)].insert_pressed = false;
    if (autoskip && before.focus >= 0 && before.focus != filled) {
        // The field a click left for the field typed full gives its own
        // event at that press: the model follows one field left in an action.
        Control& was = after.controls[static_cast<size_t>(before.focus)];
        if (has_option(was, kOptHotModified)) return false;
        was.insert_pressed = false;
    }
    // A Tab out of a field that a warning box sends the focus back to: the
    // control the Tab reached gives no entry event (its row names the case).
    if (to == from && from >= 0 && after.boxes.size() > before.boxes.size() &&
        a.steps.find("key Tab\n") != std::string::npos) {
        const int next = tab_next(before, from, 1);
        if (next >= 0 && has_option(before.controls[static_cast<size_t>(next)], kOptEntryEvent)) {
            const Control& n = before.controls[static_cast<size_t>(next)];
            left = Row{n.name, n.style, "entry undone by a warning"};
        }
    }
    if (!has_hot(before) || to == from) return true;
    // A push button pressed (a Tab or a menu key from it is no press).
    const std::string& act = a.row.action;
    const bool button = a.row.control == "push button" &&
                        (act == "click" || act == "double click" || act == "quick clicks" || act == "Space" || act == "Enter");
    if (button) {
        // The button's event comes alone; the field left is read back, which
        // marks it modified when its text changed.
        if (from >= 0) {
            Control& f = after.controls[static_cast<size_t>(from)];
            if (f.kind == Kind::edit && text_changed(f)) f.modified = 1;
        }
        return true;
    }
    if (from < 0) return false;
    Control& f = after.controls[static_cast<size_t>(from)];
    int16_t event = 0;
    if ((f.kind == Kind::list || f.kind == Kind::combo) && !f.hot && has_option(f, kOptHotModified) && f.modified == 1)
        event = static_cast<int16_t>(1000 + f.field);
    if (f.kind == Kind::edit && !f.hot && has_option(f, kOptHotModified)) {
        if (f.modified < 0) return false;
        if (f.modified == 1 || text_changed(f)) event = static_cast<int16_t>(1000 + f.field);
    }
    if (f.kind == Kind::edit && text_changed(f)) f.modified = 1;
    // A HOT field left has its event from hot_follow already.
    const bool left_hot = f.hot && a.event == static_cast<int16_t>(1000 + f.field);
    const int16_t entry = to >= 0 && has_option(after.controls[static_cast<size_t>(to)], kOptEntryEvent)
                              ? static_cast<int16_t>(3000 + after.controls[static_cast<size_t>(to)].field)
                              : int16_t{0};
    if (!event && !entry) return true;
    // A field filled moves the focus on at its last character typed (the
    // text typed is cut there): the move ends the action, whatever steps
    // came before it.
    if (!left_hot) {
        // The event comes at the press that moves the focus: only actions
        // that change nothing else (one press or key) are followed.
        if (a.row.action == "right click" || a.event) return false;
        if (!autoskip) {
            if (a.steps.rfind("dblclick ", 0) == 0 || std::count(a.steps.begin(), a.steps.end(), '\n') > 1) return false;
            const Call was = snapshot(before), now = snapshot(after);
            if (was.values != now.values || was.marks != now.marks || was.exchange != now.exchange) return false;
        }
        a.event = event ? event : entry;
        if (event) left = Row{f.name, f.style, autoskip ? entered_row(entry, "left by autoskip") : "left by " + a.row.action};
        else if (autoskip) left = Row{after.controls[static_cast<size_t>(to)].name, after.controls[static_cast<size_t>(to)].style, "entered by autoskip"};
    }
    // The field left by autoskip, as by a Tab: its own event first, the
    // entry event of the field entered at the program's next call.
    if (a.event != entry && entry) {
        // The field left gives its event first, the field entered its entry
        // event at the program's next call (one event of the person's
        // action after the other). The field left is read back now; the
        // program's Display between the two clears the modified marks.
        a.second_event = entry;
        if (f.kind == Kind::edit && f.typed) {
            f.value = parse(f);
            f.typed = false;
        }
        for (Control& c : after.controls) c.modified = 0;
    }
    return true;
}

// After the program's next request: its Display clears the modified marks
// (a popup's and a Base panel's alike), and so does the Display/Return of
// the panel before an Activate (its update is a Display's); a panel made
// again enters its focused overtype field anew.
void options_after_request(Sim& s, Shape, const std::vector<Call>& calls) {
    const Call& next = calls.back();
    const bool updated = updates_panel(calls);
    for (Control& c : s.controls) {
        if (next.close_first) c.insert_pressed = false;
        if (updated) c.modified = 0;
    }
}
