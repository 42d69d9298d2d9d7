// The panel generator's context menus: the edit's own menu (Clear, event
// 41) and the menus of check boxes, list boxes, trees and list views (Clear,
// event 7100 + the control's entry, with a separator after it; the submenu
// More holding Mark, 7200 + the entry, and Tick, 7300 + the entry; then
// Last, 7400 + the entry, at the top level again: numbers no other event of
// the generator's panels uses). Every Mark item has a state field that the
// program writes before some of its calls: "Y" grays the item, so the
// person's choice of it chooses nothing, and the menu made at the next right
// click shows what the program wrote last, on a panel shown again or made
// anew. An edit without a menu from the panel shows the edit's own (Copy,
// Cut, Paste, Delete, Select All), whose commands do what their keys do.
//
// The person opens a menu with a right click, Shift+F10 or the Menu key
// (these two on the control with the focus) and chooses a command or
// dismisses the menu (Esc): a command gives its event, with every field
// typed into read back first; a menu dismissed gives no event and changes
// nothing, the text typed stays in its field for the next event. A right
// click on a tree or a list view gives it the focus; on a list view row that
// is not selected it selects that row alone first (a selected row keeps the
// selection as it is).
//
// A masked edit with the menu is also typed with a value its read-back
// cuts or refuses, then the menu opened from it and Clear chosen: the
// command reads the field back first, so its warning box comes, the field
// keeps what the read-back gave, and the command's event still comes (as a
// push button's does after such a warning).
//
// Some panels have a context menu of their own (Refresh, event 42, with its
// key Ctrl+R shown after it): a right click on a static or a progress bar,
// which pass the request on to the panel, opens it. A control the panel
// handles that names no context menu of its own (a check box, list, tree or
// list view) opens no menu at all, not the panel's, at Shift+F10.
//
// The answers wait in the script in the order the menus open (Sim::answers);
// a push button's right click asks for a menu that holds nothing, which is
// never shown and takes no answer.
//
// Included by gen_model.cpp inside its unnamed namespace, after the
// simulation's types (Sim, Act, Candidate) and helpers.
#pragma once

constexpr int16_t kCtxClear = 7100, kCtxMark = 7200, kCtxTick = 7300, kCtxLast = 7400;  // + the control's entry

bool context_kind(Kind k) { return k == Kind::check || k == Kind::list || k == Kind::tree || k == Kind::listview; }

void draw_context(Rng& rng, Control& c, bool at_display) {
    (void)at_display;
    if (context_kind(c.kind) && chance(rng, 30)) c.ctx_menu = true;
}

// The edits given the context menu: every kind headless (the field typed in
// is read back before the command's event); at the display the text kinds.
bool edit_context_drawn(const Control& c, bool at_display) {
    return !at_display || (!c.by_mask && !c.numeric && !c.masked && c.format != 'H');
}

bool has_context_menus(const std::vector<Control>& controls) {
    for (const Control& c : controls)
        if (c.ctx_menu) return true;
    return false;
}

// The menu entries of the controls' menus: first every Clear, then each
// control's More with its Mark and Tick, then every Last, so that each
// control's menu is walked past the items of the others, and its submenu is
// closed by the Last that follows them. Gives each control's first entry.
std::map<int, int> add_context_menus(PanelBuilder& b, const Program& program) {
    std::map<int, int> start;
    for (const Control& c : program.controls)
        if (c.ctx_menu)
            start[c.entry] = b.add_menu({.use_mark = '2', .level = 1, .event = static_cast<int16_t>(kCtxClear + c.entry),
                                         .flags = 0x0800, .owner_entry = static_cast<int16_t>(c.entry)},
                                        {"Clear"});
    for (const Control& c : program.controls)
        if (c.ctx_menu) {
            const auto owner = static_cast<int16_t>(c.entry);
            b.add_menu({.use_mark = '2', .level = 1, .event = 0, .flags = 0x10, .owner_entry = owner}, {"More"});
            b.add_menu({.use_mark = '2', .level = 2, .event = static_cast<int16_t>(kCtxMark + c.entry),
                        .owner_entry = owner, .state_field = true},
                       {"Mark"});
            b.add_menu({.use_mark = '2', .level = 2, .event = static_cast<int16_t>(kCtxTick + c.entry), .owner_entry = owner},
                       {"Tick"});
        }
    for (const Control& c : program.controls)
        if (c.ctx_menu)
            b.add_menu({.use_mark = '2', .level = 1, .event = static_cast<int16_t>(kCtxLast + c.entry),
                        .owner_entry = static_cast<int16_t>(c.entry)},
                       {"Last"});
    return start;
}

// The program writes the Mark items' state before its call `next`.
void context_before_call(const Program& program, BuiltPanel& items, size_t next) {
    if (next >= program.calls.size() || program.calls[next].ctx_state == 0) return;
    for (int32_t at : items.menu_states)
        if (at >= 0) items.panel1[static_cast<size_t>(at)] = static_cast<unsigned char>(program.calls[next].ctx_state);
}

// After the program's request is drawn: now and then it grays the Mark
// items, or makes them usable again.
void context_after_request(Sim& s, Rng& rng, Call& next) {
    if (!has_context_menus(s.controls) || !chance(rng, 35)) return;
    s.ctx_grayed = !s.ctx_grayed;
    next.ctx_state = s.ctx_grayed ? 'Y' : 'N';
}

constexpr int16_t kPanelMenuEvent = 42;
const char* const kPanelMenuItem = "Refresh (Ctrl+R)";

bool draw_default_menu(Rng& rng, bool at_display) {
    (void)at_display;
    return chance(rng, 35);
}

void add_default_menu(PanelBuilder& b) {
    // Ctrl+R: the Ctrl block (the sixth of 89 keys), the letter R.
    b.add_menu({.use_mark = '1', .level = 1, .event = kPanelMenuEvent, .accelerator = 5 * 89 + 20 + ('R' - 'A')},
               {"Refresh"});
}

// The event of `answer` chosen in the menu of `c`.
int16_t context_event(const Sim& s, const Control& c, const std::string& answer) {
    if (answer == "Esc") return 0;
    if (c.kind == Kind::edit) return 41;
    if (answer == "Clear") return static_cast<int16_t>(kCtxClear + c.entry);
    if (answer == "Tick") return static_cast<int16_t>(kCtxTick + c.entry);
    if (answer == "Last") return static_cast<int16_t>(kCtxLast + c.entry);
    return s.ctx_grayed ? 0 : static_cast<int16_t>(kCtxMark + c.entry);
}

// The edit's own menu (an edit without a context menu of the panel's), on
// the focused edit of a text kind whose text and selection the model knows:
// Copy, Cut, Paste, Delete and Select All do what their keys do (a paste
// holding a refused character is refused whole, with one beep); Esc
// changes nothing. A command is chosen only where it is usable.
void add_edit_menu_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    if (cc.kind != Kind::edit || cc.context_menu || cc.by_mask || cc.numeric || cc.masked || cc.format == 'H' ||
        output_only(cc) || s.focus != index)
        return;
    for (const char* how : {"right click", "Shift+F10", "Menu key"})
        for (const char* answer : {"Copy", "Cut", "Paste", "Delete", "Select All", "Esc"}) {
            const std::string h = how, an = answer;
            out.push_back([=](Sim& s, Rng&, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                if (!c.text_known || !c.selection_known) return false;
                const bool selected = c.anchor != c.caret;
                auto takes = [&c](char ch) { return takes_pasted(c, ch); };
                auto fits = [](const Control& c) { return text_fits(c); };
                bool ok = true;
                if (an == "Copy" || an == "Cut" || an == "Delete") {
                    if (!selected) return false;
                    if (an != "Delete") ok = edit_key(s, c, "Ctrl+C", a, takes, fits);
                    if (ok && an != "Copy") ok = edit_key(s, c, "Delete", a, takes, fits);
                } else if (an == "Paste") {
                    ok = edit_key(s, c, "Ctrl+V", a, takes, fits);
                } else if (an == "Select All") {
                    if (c.text.empty() || (std::min(c.anchor, c.caret) == 0 &&
                                           std::max(c.anchor, c.caret) == static_cast<int>(c.text.size())))
                        return false;
                    c.anchor = 0;
                    c.caret = static_cast<int>(c.text.size());
                }
                if (!ok) return false;
                const bool refused = a.row.action == "Ctrl+V refused";
                a.steps = h == "right click" ? "rclick " + id_of(c) + "\n"
                                             : std::string("key ") + (h == "Shift+F10" ? "Shift+F10" : "Apps") + "\n";
                a.row = Row{c.name, c.style, h + ", its own menu, " + an + (refused ? " refused" : "")};
                s.answers += an + "\n";
                return true;
            });
        }
}

void add_context_actions(std::vector<Candidate>& out, const Sim& s, int index) {
    const Control& cc = s.controls[static_cast<size_t>(index)];
    const bool edit_menu = cc.kind == Kind::edit && cc.context_menu;
    add_edit_menu_actions(out, s, index);
    if (s.default_menu && (cc.kind == Kind::stat || cc.kind == Kind::progress))
        for (const char* answer : {"Refresh", "Esc"}) {
            const std::string an = answer;
            out.push_back([=](Sim& s, Rng&, Act& a) {
                const Control& c = s.controls[static_cast<size_t>(index)];
                a.steps = "rclick " + id_of(c) + "\n";
                a.row = Row{c.name, c.style, "right click, the panel's menu, " + an};
                a.event = an == "Esc" ? 0 : kPanelMenuEvent;
                s.answers += (an == "Esc" ? std::string("Esc") : std::string(kPanelMenuItem)) + "\n";
                return true;
            });
        }
    if (!s.at_display && context_kind(cc.kind) && !cc.ctx_menu && s.focus == index)
        out.push_back([=](Sim& s, Rng&, Act& a) {
            const Control& c = s.controls[static_cast<size_t>(index)];
            a.steps = "key Shift+F10\n";
            a.row = Row{c.name, c.style, std::string("Shift+F10, no menu") + (s.default_menu ? " (the panel has one)" : "")};
            return true;
        });
    if (!(cc.ctx_menu || edit_menu)) return;
    const std::string id = id_of(cc);
    const bool focused = s.focus == index;
    std::vector<std::string> hows = {"right click"};
    if (focused) hows.insert(hows.end(), {"Shift+F10", "Menu key"});
    std::vector<std::string> answers = {"Clear", "Esc"};
    if (!edit_menu) answers.insert(answers.end(), {"Mark", "Tick", "Last"});
    for (const std::string& how : hows)
        for (const std::string& answer : answers) {
            // The edit's right click and Shift+F10 with Clear are drawn by
            // the edit's own actions.
            if (edit_menu && !cc.by_mask && answer == "Clear" && how != "Menu key") continue;
            out.push_back([=](Sim& s, Rng& rng, Act& a) {
                Control& c = s.controls[static_cast<size_t>(index)];
                std::string where = id;
                std::string action = how;
                if (how == "right click" && c.kind == Kind::listview) {
                    const int n = static_cast<int>(c.items.size());
                    const int r = c.lv_batch ? c.lv_top + pick(rng, std::min(kLvPerPage, n - c.lv_top)) : pick(rng, n);
                    where = "{L " + id + " " + std::to_string(r - c.lv_top) + "}";
                    if (!c.marks[static_cast<size_t>(r)]) {
                        lv_select_alone(c, r);
                        c.caret_item = r;
                        action += " on a row not selected";
                    } else {
                        action += " on a selected row";
                    }
                }
                // A right click on a tree leaving a HOT field: the field's
                // event comes at the press (gen_hot.h), and the menu opens
                // at the program's next call, where the command gives its
                // event.
                const bool from_hot = how == "right click" && c.kind == Kind::tree && s.focus >= 0 &&
                                      s.focus != index && s.controls[static_cast<size_t>(s.focus)].hot;
                if (from_hot && s.pages > 1) return false;
                // A control with the entry event records it when the focus
                // comes to it (not followed here).
                const bool moves = how == "right click" && (c.kind == Kind::tree || c.kind == Kind::listview) && s.focus != index;
                if (moves)
                    for (const Control& other : s.controls)
                        if (other.options & option_bit(kOptEntryEvent)) return false;
                if (how == "right click" && (c.kind == Kind::tree || c.kind == Kind::listview)) s.focus = index;
                a.steps = how == "right click" ? "rclick " + where + "\n"
                                               : std::string("key ") + (how == "Shift+F10" ? "Shift+F10" : "Apps") + "\n";
                a.event = context_event(s, c, answer);
                if (from_hot) {
                    a.second_event = a.event;
                    a.event = 0;
                    if (a.second_event == 0) return false;
                    action += " from a HOT field";
                }
                a.row = Row{c.name, c.style,
                            action + ", " + (answer == "Mark" && s.ctx_grayed ? "Mark grayed" : answer)};
                s.answers += (answer == "Mark" || answer == "Tick" ? "More>" : "") + answer + "\n";
                return true;
            });
        }
    // A value the read-back warns about, then the menu from the field.
    if (!edit_menu || !cc.by_mask || s.pages != 1) return;
    for (const Control& other : s.controls)
        if (other.options & option_bit(kOptEntryEvent)) return;
    for (const std::string& how : {std::string("right click"), std::string("Shift+F10")})
        out.push_back([=](Sim& s, Rng& rng, Act& a) {
            Control& c = s.controls[static_cast<size_t>(index)];
            if (s.focus != index) return false;
            const std::string typed = draw_typed(rng, c, true);
            if (typed.empty()) return false;
            type_over(s, c, typed);
            const Outcome o = leave_with(c, c.text);
            // An invalid date or time stays as typed and would warn again
            // at the next event: not drawn here.
            if (o.box.empty() || o.kept) return false;
            a.steps = "key Home\nkey Shift+End\ntext \"" + typed + "\"\n" +
                      (how == "right click" ? "rclick " + id : std::string("key Shift+F10")) + "\n";
            a.row = Row{c.name, c.style, (c.table.empty() ? "a value cut to the field, " : "a value not in the list, ") + how +
                                             ", Clear"};
            s.boxes.push_back(o.box);
            if (!c.table.empty()) ++s.beeps;
            c.value = o.value;
            c.typed = false;
            c.text = mask_display(c);
            s.focus = index;
            c.selection_known = false;
            a.event = 41;
            s.answers += "Clear\n";
            return true;
        });
}
