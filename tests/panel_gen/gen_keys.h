// The panel generator's keys a popup's or Base panel's program binds: Enter
// as a key of its own (a key without a menu item), OK as the default push
// button, and F1; and the program's first message in the status bar (a
// popup's own, the main window's for a Base panel), checked at every call.
//
//   Enter      on a push button or selector button: Enter an accelerator
//              gives its event, else the button focused is pressed; on an
//              edit, check box, radio button, list box, tree, list view or
//              date picker (closed): OK's event when OK is the default push
//              button (the field typed in is read back first), else the
//              accelerator's event, else nothing (the dialog swallows it);
//              a multi-line edit that wants Enter breaks its line whatever
//              the panel binds, and an open list or a label edit takes its
//              Enter for itself (their rows are kept, named apart)
//   F1         an accelerator of the panel: its event from every control;
//              else the help key, which the window manager takes for itself
//              (the program gets no event), with or without a help type;
//              typing goes on where the caret was
//   F10, Down, Esc, Esc
//              the menu bar walked and left: no event, and the status bar
//              keeps the program's message (a menu item shows no text)
//
// Included by gen_model.cpp inside its unnamed namespace, after gen_options.h.
#pragma once

constexpr int16_t kEnterEvent = 31, kF1Event = 32;
constexpr int16_t kEnterAccelerator = 6, kF1Accelerator = 56;  // no modifier: Enter, F1

// Drawn for some popups and Base panels run headless, from the seed alone
// so that the other draws of a program stay as they were.
Keys draw_keys(uint64_t seed, Shape shape, bool at_display) {
    Keys k;
    if ((shape != Shape::popup && shape != Shape::main) || at_display) return k;
    Rng rng(seed * 0xD1B54A32D192ED03ull + 13);
    if (!chance(rng, 40)) return k;
    k.drawn = true;
    k.enter = chance(rng, 50);
    k.default_button = chance(rng, 50);
    k.f1 = pick(rng, 3);
    // A popup has a status bar of its own; a Base panel's message goes to
    // the main window's.
    if (chance(rng, 50)) k.status = chance(rng, 50) ? 2 : 3;
    return k;
}

std::string keys_style(const Keys& k) {
    return std::string(k.enter ? "Enter key" : "no Enter key") + (k.default_button ? ", default OK" : "");
}

std::string keys_log(const Keys& k) {
    static const char* const kF1[] = {"help type blank", "no help type", "F1 an accelerator"};
    return k.drawn ? "keys: " + keys_style(k) + ", " + kF1[k.f1] + "\n" : "";
}

// The focused control takes Enter as the model follows it.
bool enter_model_follows(const Control& c) {
    // A HOT text edit keeps the focus: Enter leaves it no HOT event, and the
    // person's next leave of it gives its event.
    if ((c.hot && c.kind != Kind::edit) || c.options || c.context_menu) return false;
    switch (c.kind) {
        case Kind::edit: return !c.by_mask;
        case Kind::check: case Kind::radio: case Kind::list: case Kind::button: return true;
        case Kind::listview: case Kind::tree: case Kind::picker: return true;
        case Kind::selector: return !selector_hidden(c);
        default: return false;
    }
}

// With a help type, F1 takes the text typed so far into the focused field,
// as an event's read-back does: a masked field shows its value formatted
// again (a date typed with a two-digit year gets its four digits) and keeps
// its caret and selection, within the text it now shows and from start to
// end, so the keys after F1 edit that text. False where the model does not
// follow it: a text the field takes only with a box. A numeric or hex edit
// without a mask shows a text the model does not follow.
bool help_key_reads_back(Control& c) {
    if (c.kind != Kind::edit || !c.typed) return true;
    if (c.by_mask) {
        if (!leave_with(c, c.text).box.empty()) return false;
        mask_read_back(c);
        const int len = static_cast<int>(c.text.size());
        c.caret = std::min(c.caret, len);
        c.anchor = std::min(c.anchor, len);
        if (c.anchor > c.caret) std::swap(c.anchor, c.caret);
    } else if (c.numeric || c.masked || c.format == 'H') {
        if (c.text != rtrim(c.value)) c.modified = 1;
        c.value = parse(c);
        c.typed = false;
        c.text_known = false;
    }
    return true;
}

void add_key_actions(std::vector<Candidate>& out, const Sim& s) {
    if (!s.keys.drawn) return;
    auto enter = [](Sim& s, Act& a, const std::string& before) {
        const Control& c = s.controls[static_cast<size_t>(s.focus)];
        a.steps += "key Enter\n";
        a.row = Row{c.name, c.style, before + "Enter (" + keys_style(s.keys) + ")"};
        if (c.kind == Kind::button) a.event = s.keys.enter ? kEnterEvent : c.event;
        else if (c.kind == Kind::selector) a.event = s.keys.enter ? kEnterEvent : static_cast<int16_t>(6000 + c.field);
        else a.event = s.keys.default_button ? int16_t{77} : s.keys.enter ? kEnterEvent : int16_t{0};
    };
    for (int weight = 0; weight < 3; ++weight) {
        if (s.focus >= 0 && enter_model_follows(s.controls[static_cast<size_t>(s.focus)]))
            out.push_back([enter](Sim& s, Rng&, Act& a) {
                enter(s, a, "");
                return true;
            });
        // An edit clicked into, then Enter.
        for (int i = 0; i < static_cast<int>(s.controls.size()); ++i) {
            const Control& c = s.controls[static_cast<size_t>(i)];
            if (c.kind != Kind::edit || i == s.focus || !enter_model_follows(c) || output_only(c)) continue;
            out.push_back([i, enter](Sim& s, Rng& rng, Act& a) {
                if (!click_into_edit(i, Row{})(s, rng, a)) return false;
                enter(s, a, "click, ");
                return true;
            });
            // Typed into, then Enter: the text typed reaches the program
            // with the event Enter gives.
            if (c.numeric || c.masked || c.format == 'H') continue;
            out.push_back([i, enter](Sim& s, Rng& rng, Act& a) {
                if (!click_into_edit(i, Row{})(s, rng, a)) return false;
                const Control& c = s.controls[static_cast<size_t>(i)];
                std::string typed = random_word(rng, c.format == 'B' ? kLetters : c.format == '9' ? kDigits : kLetters + kDigits, 1, 3);
                if (!type_into(s, typed) || s.focus != i) return false;
                s.controls[static_cast<size_t>(i)].typed = true;
                a.steps += "text \"" + typed + "\"\n";
                enter(s, a, "click, typing, ");
                return true;
            });
        }
    }
    // F1 between two words typed into an edit: the help key takes the text
    // typed so far into the field, and the second word goes on where the
    // caret was.
    for (int weight = 0; weight < 3 && s.keys.f1 != 2; ++weight)
        for (int i = 0; i < static_cast<int>(s.controls.size()); ++i) {
            const Control& c = s.controls[static_cast<size_t>(i)];
            if (c.kind != Kind::edit || !enter_model_follows(c) || output_only(c) || c.numeric || c.masked ||
                c.format == 'H')
                continue;
            out.push_back([i](Sim& s, Rng& rng, Act& a) {
                static const char* const kHow[] = {"help type blank", "no help type"};
                if (!click_into_edit(i, Row{})(s, rng, a)) return false;
                const Control& c = s.controls[static_cast<size_t>(i)];
                const std::string alphabet = c.format == 'B' ? kLetters : c.format == '9' ? kDigits : kLetters + kDigits;
                std::string first = random_word(rng, alphabet, 1, 2), second = random_word(rng, alphabet, 1, 2);
                if (!type_into(s, first) || s.focus != i || !type_into(s, second) || s.focus != i) return false;
                a.steps += "text \"" + first + "\"\nkey F1\ntext \"" + second + "\"\n";
                a.row = Row{c.name, c.style, std::string("typing, F1 (") + kHow[s.keys.f1] + "), typing"};
                return true;
            });
        }
    // The menu bar walked and left without a command: no event, and the
    // status bar keeps what it showed.
    bool follows = true;
    for (const Control& c : s.controls) follows = follows && !c.hot && !follows_focus(c);
    if (follows)
        out.push_back([](Sim& s, Rng&, Act& a) {
            a.steps = "key F10\nkey Down\nkey Esc\nkey Esc\n";
            a.row = Row{"panel", "popup", std::string("F10, Down, Esc, Esc") + (s.keys.status ? " (status bar)" : "")};
            return true;
        });
    for (int weight = 0; weight < 2; ++weight) out.push_back([](Sim& s, Rng&, Act& a) {
        static const char* const kHow[] = {"help type blank", "no help type", "F1 key"};
        const std::string how = kHow[s.keys.f1];
        a.steps = "key F1\n";
        if (s.focus >= 0) {
            Control& c = s.controls[static_cast<size_t>(s.focus)];
            if (s.keys.f1 == 0 && !help_key_reads_back(c)) return false;
            a.row = Row{c.name, c.style, "F1 (" + how + ")"};
        } else {
            a.row = Row{"panel", "popup", "F1 (" + how + ")"};
        }
        a.event = s.keys.f1 == 2 ? kF1Event : int16_t{0};
        return true;
    });
}

// Another model's action whose Enter meets the keys the panel binds. A
// multi-line edit that wants Enter breaks its line, a label edit takes Enter
// to end itself, a combo box's open list and a date picker's calendar take
// it to choose where the panel does not bind Enter; bound, Enter gives its
// event from an open list or calendar, which still chooses beside a default
// button and stays open without one (not followed: the person's next keys
// would go to the list). A push button focused gives the key's event in place of its own.
// The rows kept are named apart; the others are not drawn.
bool keys_follow(const Sim& s, Act& a) {
    if (!s.keys.drawn || !(s.keys.enter || s.keys.default_button)) return true;
    if (a.steps.find("key Enter") == std::string::npos) return true;
    if (a.row.action.find("Enter (") != std::string::npos || a.row.action == "F10, Down, Enter") return true;
    const std::string& act = a.row.action;
    const bool label_edit = (a.row.control == "list view" && act.rfind("F2, ", 0) == 0) ||
                            (a.row.control == "tree view" && act.rfind("label edit (", 0) == 0);
    bool kept = act == "typing two lines" || label_edit;
    if (a.row.control == "date picker" && act == "Alt+Down, Right, Enter") {
        const Control* c = s.focus >= 0 ? &s.controls[static_cast<size_t>(s.focus)] : nullptr;
        if (!s.keys.enter) kept = true;
        else if (s.keys.default_button && c && !c->hot && !c->options && !a.event) {
            a.event = kEnterEvent;
            kept = true;
        }
    }
    if (a.row.control == "combo box" && (act == "click, Down, Enter" || act == "Alt+Down, Down, Enter")) {
        int id = 0;
        if (act.rfind("click", 0) == 0) std::sscanf(a.steps.c_str(), "click %d", &id);
        else if (s.focus >= 0) id = s.controls[static_cast<size_t>(s.focus)].entry + 100;
        const Control* c = id > 100 && id - 101 < static_cast<int>(s.controls.size()) ? &s.controls[static_cast<size_t>(id - 101)] : nullptr;
        if (!s.keys.enter) kept = true;
        else if (s.keys.default_button && c && !c->hot && !c->hot_select && !c->options) {
            a.event = kEnterEvent;
            kept = true;
        }
    }
    if (a.row.control == "push button" && act == "Enter") {
        if (s.keys.enter) a.event = kEnterEvent;
        kept = true;
    }
    if (kept) a.row.action += " (" + keys_style(s.keys) + ")";
    return kept;
}

// The status bar's cells: the program's message part, then the rest of the
// bar; a popup's own bar takes room below its controls.
constexpr const char* kKeysMessage = "Ready for the next order";
constexpr int kKeysStatusHeight = 30;

void keys_message(BuiltPanel& items, const Keys& k) {
    if (!k.status) return;
    Panel1& p1 = qv::record_at<Panel1>(items.panel1.data());
    p1.message.set(kKeysMessage, ' ');
    const auto kind = static_cast<int16_t>(k.status);
    std::memcpy(p1.message_kind.bytes, &kind, 2);
}

void build_keys(PanelBuilder& b, const Keys& k, Shape shape) {
    if (k.status) {
        if (shape == Shape::popup) b.flags(kFlagOwnStatusBar);
        b.add_status_cell(30, 7);
        b.add_status_cell(0, 0);
    }
    if (k.enter) b.add_menu({.use_mark = '9', .level = 1, .event = kEnterEvent, .accelerator = kEnterAccelerator});
    if (k.f1 == 2) b.add_menu({.use_mark = '9', .level = 1, .event = kF1Event, .accelerator = kF1Accelerator});
}
