// The panel generator's HOT fields on the pages of a property sheet or a
// wizard. The whole sheet is the field's panel: a HOT field left for another
// control of its page, for the sheet's tabs (a click, Ctrl+Tab) or for the
// next page by Enter gives its HOT event; left by a press on one of the
// sheet's buttons (OK, Apply, Cancel, Back, Next, Finish) it gives none, the
// button's own event (if it has one) alone. Enter on a property sheet is its
// OK while the field keeps the focus; Esc and the close box leave the focus
// where it is.
//
// The model follows where the focus stands as far as a HOT field goes: on a
// control (its index), on none of the HOT fields (kFocusOffHot: the sheet's
// tabs or buttons, a radio group, a page without HOT fields), or unknown
// (-1), when no move of the sheet that may take the focus from a field is
// drawn.
//
// Included by gen_hot.h, inside gen_model.cpp's unnamed namespace.
#pragma once

bool page_has_hot(const Sim& s, int page) {
    for (const Control& c : s.controls)
        if (c.hot && c.page == page) return true;
    return false;
}

// Whether the focus may stand on a HOT field: the focus unknown stands on
// the page shown or on the sheet's tabs and buttons.
bool may_be_on_hot(const Sim& s) {
    if (s.focus == -1) return s.page <= 0 || page_has_hot(s, s.page);
    return s.focus >= 0 && s.controls[static_cast<size_t>(s.focus)].hot;
}

// The focus after the sheet turned to the page `after.page`: a page the
// person never worked on leaves it on the tabs when they had it, else
// gives it to its first tab stop; a page worked on before gives it back to
// the control it last had focused (not followed).
bool page_asks_records_when_made(const Sim& s, int page);
int turned_page_focus(const Sim& before, const Sim& after, bool from_tabs) {
    if (after.page <= 0) return -1;
    if (page_asks_records_when_made(before, after.page)) return -1;
    if (!page_has_hot(after, after.page)) return kFocusOffHot;
    if (!before.focused_pages[static_cast<size_t>(after.page)])
        return from_tabs ? kFocusOffHot : first_stop(after, after.page);
    return -1;
}

bool is_sheet_button(const std::string& action) {
    return action == "OK" || action == "Cancel" || action == "Back" || action == "Next" || action == "Finish";
}

// A move of the sheet (its tabs, buttons and keys) taken from `before`.
bool sheet_move_hot(const Sim& before, Sim& after, Act& a, Row& left) {
    const std::string& act = a.row.action;
    // Moves that leave the focus where it is: Esc, the close box, Enter
    // taken as OK, a press on a disabled button.
    if (act == "Esc" || act == "close box" || act == "Enter" || act == "Apply unchanged" ||
        act == "Back on the first page") {
        after.focus = before.focus;
        return true;
    }
    // Any other move may take the focus from a field: not drawn while a HOT
    // field may have it unseen.
    if (before.focus == -1 && may_be_on_hot(before)) return false;
    if (act == "tab clicked" || act == "Left on the tabs" || act == "Right on the tabs") {
        after.focus = after.page == before.page ? kFocusOffHot : turned_page_focus(before, after, true);
    } else if (act == "Ctrl+Tab" || act == "Ctrl+Shift+Tab" || act == "Back" || act == "Next" ||
               act == "Enter (Next)") {
        // From the sheet's tabs or buttons (not told apart) the model does
        // not know which.
        after.focus = before.focus < 0 && !before.on_tab && page_has_hot(after, after.page)
                          ? -1
                          : turned_page_focus(before, after, before.on_tab);
    } else {
        // OK, Cancel, Finish, a check box and Apply: the button pressed has
        // it, or the sheet is gone.
        after.focus = kFocusOffHot;
    }
    if (before.focus < 0 || !before.controls[static_cast<size_t>(before.focus)].hot) return true;
    const Control& from = before.controls[static_cast<size_t>(before.focus)];
    if (is_sheet_button(act)) {
        // The press on the sheet's button drops the field's HOT event.
        left = Row{from.name, from.style, "left by the sheet's " + act};
        return true;
    }
    if (act == "tab clicked" || act == "Ctrl+Tab" || act == "Ctrl+Shift+Tab" || act == "Enter (Next)") {
        if (a.event != 0) return false;
        a.event = static_cast<int16_t>(1000 + from.field);
        left = Row{from.name, from.style, "left by " + act};
        return true;
    }
    return false;
}

// Whether the model follows `a` on a sheet or wizard with HOT fields. The
// field's own actions follow the popup's rules (`popup`); a Tab past the
// page's last control, or onto a radio group, leaves the focus on no HOT
// field.
template <class PopupRule>
bool sheet_hot_follow(const Sim& before, Sim& after, Act& a, Row& left, PopupRule popup) {
    if (a.row.control == "panel") return sheet_move_hot(before, after, a, left);
    if (before.focus < 0 && !may_be_on_hot(before)) {
        if (after.focus == -1 && (a.row.action == "Tab" || a.row.action == "Shift+Tab")) after.focus = kFocusOffHot;
        return true;
    }
    if (!popup()) return false;
    if (before.focus >= 0 && after.focus == -1 && (a.row.action == "Tab" || a.row.action == "Shift+Tab"))
        after.focus = kFocusOffHot;
    return true;
}

// The focus at the program's next call on a sheet: a control of the page
// keeps it (the page gives its active control the focus back), but from
// the sheet's tabs or buttons a Display moves it into the page shown, to a
// control the model does not follow. An Activate leaves it where it is.
void sheet_after_request(Sim& s, const Call& next) {
    if (s.focus >= 0 || next.close_first || next.reload || next.request == kActionActivate) return;
    s.focus = s.page > 0 && !page_has_hot(s, s.page) ? kFocusOffHot : -1;
}
