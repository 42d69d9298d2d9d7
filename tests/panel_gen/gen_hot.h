// The panel generator's HOT fields: text edits with the HOT option (a HOT
// event, field number + 1000, whenever the person leaves the field for
// another control of the panel, changed or not), beside ordinary fields. The
// field's value comes with its event, read back as typed. A push button
// pressed while the field has the focus gives its own event alone. The
// field's event comes as the focus leaves it, before the rest of the action
// (a click's release) is taken: the field is left here by actions of one
// press or key that change nothing else (Tab, Shift+Tab, a click into
// another field or list row already chosen); an action that moves the
// focus while the model does not know where it is is not drawn.
//
// Where the focus stands: at the first tab stop when the panel is first
// shown (Windows gives a dialog the focus there), and after an event where
// the person left it (the panel gives its last active control the focus back
// at the program's next call); not followed after a right click or a panel
// made again.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types (Sim, Act, Candidate) and helpers.
#pragma once

// An edit of a text kind becomes a HOT field now and then; it has no
// autoskip, so the person leaves it only by an action of their own.
void draw_hot(Rng& rng, Control& c) {
    if (c.kind != Kind::edit || c.by_mask || c.numeric || c.masked || c.format == 'H' || !chance(rng, 35)) return;
    c.hot = true;
    c.autoskip = false;
    c.style += ", HOT";
}

bool follows_focus(const Control& c);

bool has_hot(const Sim& s) {
    for (const Control& c : s.controls)
        if (c.hot || follows_focus(c)) return true;
    return false;
}

// The focus of a sheet or wizard known to stand on no HOT field (its tabs,
// one of its buttons, a radio group), though on no control the model
// follows: -1 is unknown, and may be a HOT field.
constexpr int kFocusOffHot = -2;

// The control a page of a sheet or wizard (`page` 0: a popup or MAIN panel)
// gives the focus when it is shown: its first tab stop. Without one the
// focus stays on the sheet's tabs or buttons; a radio group's checked button
// may take it.
int first_stop(const Sim& s, int page) {
    for (int i = 0; i < static_cast<int>(s.controls.size()); ++i) {
        const Control& c = s.controls[static_cast<size_t>(i)];
        if (page && c.page != page) continue;
        if (c.tab_stop() && c.takes_focus()) return c.kind == Kind::radio ? (page ? kFocusOffHot : -1) : i;
    }
    return page ? kFocusOffHot : -1;
}

// The control a shown panel gives the focus: its first tab stop (-1 when
// that is a radio group, whose checked button may take it); on a sheet, the
// first tab stop of its first page.
int hot_initial_focus(const Sim& s) { return first_stop(s, s.pages > 1 ? 1 : 0); }

#include "tests/panel_gen/gen_sheet_hot.h"

// Tab alone: the dialog manager takes the key and moves the focus, so no
// key reaches the field before it is left (with Shift+Tab the Shift key's
// own press reaches it first).
bool tab_keys_only(const Act& a) { return a.steps == "key Tab\n"; }

// The focus origin after `a`. A menu command chosen from the menu bar marks
// the focus as moved by the program ('P'), and the HOT test gives no event
// while it stands: the program may move the focus in answer. An accelerator
// key pressed in a control is the person's key: it marks nothing. A key the
// person presses on a control, a press on another control (a combo box's
// edit too: the panel asks its combo box to take the focus), a control that
// the focus is moved to, and the program's Display or Display/Return (its
// update of the panel) end the mark; an Activate leaves it. A field left by
// Tab is tested while the mark still stands.
bool output_only(const Control& c);

// Whether the focus of `s` is in an edit the person types in (an edit, a
// multi-line edit, a combo box's edit): the one whose text a menu command
// takes back before its event.
bool focus_in_edit(const Sim& s) {
    if (s.focus < 0) return false;
    const Control& c = s.controls[static_cast<size_t>(s.focus)];
    return (c.kind == Kind::edit && !output_only(c)) || c.kind == Kind::multiline ||
           (c.kind == Kind::combo && c.combo_style != 3);
}

void follow_focus_origin(const Sim& before, Sim& after, const Act& a) {
    const bool keys = a.steps.find("key ") != std::string::npos || a.steps.find("text ") != std::string::npos;
    const bool moved = after.focus >= 0 && after.focus != before.focus;
    const bool menu_bar = a.row.action == "Alt+F, O" || a.row.action == "F10, Down, Enter";
    // A Base panel's menu bar is the MAIN window's: its command marks the
    // panel's focus only through the edit being typed in, whose text it
    // takes first. On any other control the F10 or Alt key that opened the
    // menu reached the control and ended the mark; where the focus is not
    // known, neither is the mark.
    if (menu_bar && before.shape == Shape::main && !focus_in_edit(before)) {
        after.focus_origin = before.focus < 0 ? -1 : 0;
        return;
    }
    if (menu_bar) after.focus_origin = 'P';
    else if (tab_keys_only(a)) after.focus_origin = moved ? 0 : before.focus_origin;
    else if (keys) after.focus_origin = 0;
    else if (moved && a.steps.find("click") != std::string::npos) after.focus_origin = 0;
    else if (before.focus_origin != 0) after.focus_origin = -1;
}

// Whether the model follows `a` taken from `before` to `after` on a panel
// with HOT fields; a field left gets its event and its row in `left`.
bool hot_follow_popup(const Sim& before, Sim& after, Act& a, Row& left);

bool hot_follow(const Sim& before, Sim& after, Act& a, Row& left) {
    if (!has_hot(before)) return true;
    follow_focus_origin(before, after, a);
    if (before.pages > 1)
        return sheet_hot_follow(before, after, a, left, [&] { return hot_follow_popup(before, after, a, left); });
    return hot_follow_popup(before, after, a, left);
}

bool hot_follow_popup(const Sim& before, Sim& after, Act& a, Row& left) {
    const bool button = a.row.control == "push button" && a.row.action != "right click";
    // A click into another field typed full there may bring the focus back
    // by autoskip: the field was still left at the click.
    const bool moved = after.focus != before.focus || (after.autoskipped >= 0 && after.autoskipped != before.focus);
    if (before.focus < 0) return !moved && !button;
    const Control& from = before.controls[static_cast<size_t>(before.focus)];
    if (!from.hot) return true;
    if (a.row.action == "right click") return false;
    if (button || !moved) return true;
    // The field's event comes as the focus leaves it, at the press: what the
    // rest of the action does comes at a later call. Only actions that
    // change nothing but the focus leave a HOT field here.
    // An action of several presses (quick clicks, a double click) is not
    // drawn: the event comes at its first press, and a panel the program
    // makes anew before the rest gets that press's release alone, which
    // toggles nothing, so what the rest does depends on the program's request.
    if (a.steps.rfind("dblclick ", 0) == 0 || std::count(a.steps.begin(), a.steps.end(), '\n') > 1) return false;
    const Call was = snapshot(before), now = snapshot(after);
    if (a.event != 0 || was.values != now.values || was.marks != now.marks || was.exchange != now.exchange ||
        was.beeps != now.beeps)
        return false;
    if (tab_keys_only(a) && before.focus_origin != 0) {
        // After a menu command the field left by Tab gives no event; where
        // the origin is not known, the action is not drawn.
        if (before.focus_origin != 'P') return false;
        left = Row{from.name, from.style, "left by " + a.row.action + " after a menu command"};
        if (!before.pending && pending_fault(in_shape(before.shape, left))) return false;
        return true;
    }
    a.event = static_cast<int16_t>(1000 + from.field);
    left = Row{from.name, from.style, "left by " + a.row.action};
    return true;
}

// Whether the program's last call, `calls.back()`, updates the panel: any
// request but Activate, and an Activate after the panel's own Display/Return
// (its update is a Display's).
bool updates_panel(const std::vector<Call>& calls) {
    return calls.back().request != kActionActivate ||
           (calls.size() > 1 && calls[calls.size() - 2].request == kActionDisplayReturn &&
            !calls[calls.size() - 2].on_other);
}

// The focus after the program's next request (the last of `calls`): where
// the person left it, or the first tab stop of a panel made again. The
// panel's update blanks the mark of a focus moved by the program.
void hot_after_request(Sim& s, int kept, const Act& a, const std::vector<Call>& calls) {
    if (!has_hot(s)) return;
    const Call& next = calls.back();
    if (updates_panel(calls) || next.close_first) s.focus_origin = 0;
    if (next.close_first || next.reload) {
        // A panel made again may give the focus back to the field that had
        // it (the run time marks that field): not followed.
        s.focus = -1;
    } else if (a.row.action == "right click") {
        s.focus = -1;
    } else if (a.row.control == "push button" && a.row.action.find("click") != std::string::npos) {
        // The button pressed has the focus: "click 1NN", "dblclick 1NN".
        const size_t at = a.steps.find(' ');
        s.focus = std::atoi(a.steps.c_str() + at + 1) - 101;
    } else {
        s.focus = kept;
    }
    if (s.pages > 1) sheet_after_request(s, next);
}
