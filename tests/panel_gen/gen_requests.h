// The panel generator's requests between two waiting calls: the program
// minimizes, restores or maximizes its panel, asks it to redraw its texts in
// the language of Panel-1 (Change Language), rebuilds its menus (Menu
// Update) or marks it for update (Update Marked, which does nothing), and
// then displays it again. None of them waits for the person or changes a
// value: the person's typing and choices the program has read stay as they
// are, and the only event is the minimize event (8903) of a Minimize (a
// property sheet or wizard, minimized by the system's own handling, gives
// none, and the program restores it before it shows it again). The next
// Display finds the panel as the person left it.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types and helpers (Sim, snapshot, listviews_updated).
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

// Now and then the program makes one of these requests before the Display
// of its next call, before that Display's update is modelled (headless: at the display the person's steps run on while
// the program is between calls).
void draw_between(Program& p, Sim& s, Rng& rng) {
    if (!chance(rng, 25)) return;
    const Between& b = kBetween[static_cast<size_t>(pick(rng, static_cast<int>(std::size(kBetween))))];
    if (b.updates) listviews_updated(s);
    Call between = snapshot(s);
    between.request = b.request;
    between.event = b.request == kActionMinimize && s.pages > 1 ? 0 : b.event;
    between.why = b.name;
    p.calls.push_back(between);
    // The update of a Display restores a minimized popup; a sheet or wizard
    // it leaves as it is, so the program restores it first.
    if (b.request == kActionMinimize && s.pages > 1) {
        between.request = kActionRestore;
        between.why = "Restore after Minimize";
        p.calls.push_back(between);
    }
    p.rows.insert(Row{"program", "popup", b.name});
    p.log += std::string("program: ") + b.name + "\n";
}
