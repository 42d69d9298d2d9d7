// The panel generator's requests between two waiting calls: the program
// minimizes, restores or maximizes its panel, asks it to redraw its texts in
// the language of Panel-1 (Change Language), rebuilds its menus (Menu
// Update) or marks it for update (Update Marked, which does nothing), and
// then displays it again. None of them waits for the person or changes a
// value: the person's typing and choices the program has read stay as they
// are, and the only events are the minimize event (8903) of a Minimize (a
// property sheet or wizard, minimized by the system's own handling, gives
// none) and the entry event of a focused edit that the Minimize left. A
// Display restores a minimized popup only: a Base panel, a sheet or a
// wizard the program restores itself before it shows it again. The next
// Display finds the panel as the person left it.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types and helpers (Sim, snapshot, listviews_updated).
//
// A modal popup of the program over the panel (a popup, a Base panel in the
// MAIN window, a sheet or a wizard): shown with Display/Return, then
// Display, which waits on it (the person presses its Go, 99; the panel
// beneath takes no input), or Activate of the panel, which waits on the
// popup the person can reach and gives its event; then closed (the panel
// gains the focus again: 8901 at the Close), or left for the panel's next
// Display to close (an Activate of the panel would wait beneath it). Either way the panel's
// values and what the person did there stay as they were.
#pragma once

struct Between {
    const char* name;
    int16_t request;
    int16_t event;
    bool updates;  // the request updates the panel's controls from the program's items
};

inline const Between kBetween[] = {
    {"Minimize, then Display", kActionMinimize, 8903, false},
    {"Restore, then Display", kActionRestore, 0, true},
    {"Maximize, then Display", kActionMaximize, 0, true},
    {"Change Language, then Display", kActionChangeLanguage, 0, true},
    {"Menu Update, then Display", kActionMenuUpdate, 0, false},
    {"Update Marked, then Display", kActionUpdateMarked, 0, false},
};

bool has_entry_events(const Sim& s);           // gen_options.h
bool has_option(const Control& c, int bit);  // gen_options.h

// The control that has the focus while the program is between two calls,
// after the person's action `a` (`kept` the focus the action left): as
// the program's Display finds it; -1 unknown.
int focus_between_calls(const Sim& s, int kept, const Act& a) {
    Sim probe = s;
    std::vector<Call> next(1);
    next.back().request = kActionDisplay;
    hot_after_request(probe, kept, a, next);
    return probe.focus;
}

// Whether a Minimize and the panel's showing again give an entry event:
// the field + 3000 of the focused control `focus` when it is an edit with
// the entry event, 0 when not, -1 when the focus is unknown and might be
// such an edit.
int16_t entered_again_after_minimize(const Sim& s, int focus) {
    if (focus < 0) {
        for (const Control& c : s.controls)
            if (c.kind == Kind::edit && has_option(c, kOptEntryEvent)) return -1;
        return 0;
    }
    const Control& c = s.controls[static_cast<size_t>(focus)];
    return c.kind == Kind::edit && has_option(c, kOptEntryEvent) ? static_cast<int16_t>(3000 + c.field) : int16_t{0};
}

// Now and then the program makes one of these requests before the Display
// of its next call, before that Display's update is modelled (headless: at the display the person's steps run on while
// the program is between calls).
// `focus`: the control that has the focus meanwhile (focus_between_calls).
void draw_between(Program& p, Sim& s, Rng& rng, int focus) {
    // A focused edit with the entry event is rare between two calls: it
    // draws the Minimize that enters it again, half the time.
    const bool entry_focused = entered_again_after_minimize(s, focus) > 0;
    if (!chance(rng, entry_focused ? 50 : 25)) return;
    const Between& b =
        entry_focused ? kBetween[0] : kBetween[static_cast<size_t>(pick(rng, static_cast<int>(std::size(kBetween))))];
    // A minimized panel loses the focus to the main window; shown again, it
    // gives its focused control the focus back. An edit left so is no
    // longer the field being edited, and entered again it records its entry
    // event before any action of the person's: at the Restore of a Base
    // panel, at the Display that restores a popup. A list, combo box or
    // tree stays the focused control and records none.
    const int16_t entry = b.request == kActionMinimize ? entered_again_after_minimize(s, focus) : int16_t{0};
    if (entry < 0) return;
    // A Minimize closes a combo box's dropped list: the Enter of the
    // person's last action still to come would then meet the closed box
    // (OK's event beside a default button), not the list. Not drawn.
    if (b.request == kActionMinimize && s.steps_after_event) return;
    if (b.updates) listviews_updated(s);
    if (b.request == kActionMaximize) s.maximized = true;
    Call between = snapshot(s);
    between.request = b.request;
    between.event = b.request == kActionMinimize && s.pages > 1 ? 0 : b.event;
    between.why = b.name;
    p.calls.push_back(between);
    // The update of a Display restores a minimized popup; a Base panel, a
    // sheet or a wizard it leaves as it is, so the program restores it first.
    if (b.request == kActionMinimize && s.shape != Shape::popup) {
        // The Restore updates the panel's controls, as Restore, then Display does.
        listviews_updated(s);
        between = snapshot(s);
        between.request = kActionRestore;
        between.why = "Restore after Minimize";
        between.event = entry;
        p.calls.push_back(between);
    } else if (entry) {
        // The popup's Display restores it and gives the entry event at once;
        // its update clears the modified marks as any Display does.
        listviews_updated(s);
        for (Control& c : s.controls) c.modified = 0;
        between = snapshot(s);
        between.request = kActionDisplay;
        between.event = entry;
        between.why = "Display after Minimize: the entry event of the field restored";
        p.calls.push_back(between);
    }
    if (entry) {
        const Control& c = s.controls[static_cast<size_t>(focus)];
        p.rows.insert(Row{c.name, c.style, "entered again after Minimize"});
    }
    p.rows.insert(Row{"program", "popup", b.name});
    p.log += std::string("program: ") + b.name + "\n";
}

// `display_next`: the program's next call on the panel is a Display of the
// panel as it stands (not Activate, not a Close first).
void draw_over(Program& p, Sim& s, Rng& rng, bool display_next) {
    // A key of the person's last action still to come would reach the popup.
    if (!chance(rng, 12) || s.steps_after_event) return;
    p.over = true;
    // How the program waits on it: 0 Display of the popup, then its Close;
    // 1 Display of the popup, left open; 2 Activate of the panel beneath,
    // which waits on the popup that the person can reach, then its Close.
    int how = pick(rng, 3);
    if (how == 1 && !display_next) how = 0;
    // The panel's Display that closes the popup gives the panel's focused
    // control the focus back from the popup's button: a field with the entry
    // event records it then, before any action of the person's (as a panel
    // made again does): not drawn.
    if (how == 1 && has_entry_events(s)) how = 0;
    // After a call on a Base panel the front door answers a Close of another
    // panel of its working set itself (8901) and passes nothing on: the
    // program closes its popup after a call on the popup.
    if (how == 2 && s.shape == Shape::main) how = 0;
    Call over = snapshot(s);
    over.on_other = true;
    over.request = kActionDisplayReturn;
    over.why = "the program's modal popup shown";
    p.calls.push_back(over);
    over.on_other = how != 2;
    over.request = how == 2 ? kActionActivate : kActionDisplay;
    over.event = 99;
    over.why = "the modal popup's Go";
    p.calls.push_back(over);
    p.script += "click 101\n";
    // The popup's Go takes the focus from the panel: an overtype field that
    // gets it back is entered anew and types over again (a field's focus
    // change saves the typing mode and sets overtype), whatever Insert did.
    for (Control& c : s.controls) c.insert_pressed = false;
    if (how != 1) {
        over.on_other = true;
        over.request = kActionClose;
        over.event = 8901;
        over.why = "the modal popup closed";
        p.calls.push_back(over);
    }
    const char* const actions[] = {"modal popup over it, Go, Close", "modal popup over it, Go, then the panel's Display",
                                   "modal popup over it, Activate of the panel, Go, Close"};
    p.rows.insert(Row{"program", "popup", actions[how]});
    p.log += std::string("program: ") + actions[how] + "\n";
}

// After a Display/Return the program waits with Activate now and then: the
// Display/Return has updated the panel, and the Activate waits on it as it
// stands.
void after_display_return(Program& p, Rng& rng, Call& call) {
    if (!chance(rng, 35)) return;
    call.request = kActionActivate;
    p.rows.insert(Row{"program", "popup", "Display/Return, then Activate"});
}
