// The panel generator's pages of a sheet or wizard that hold a list view
// loaded in batches smaller than the rows it shows: the page is made when
// it is first turned to, and its list asks the program for records at once
// (the rows it shows are not filled). The program answers and shows the
// sheet again, and that Display moves the focus into the page shown, as
// after any event: the focus is no longer on the sheet's tabs, and the
// model does not follow which of the page's controls has it.
//
// Included by gen_model.cpp.
#pragma once

// True when `page`, not yet made, holds a list that asks for records when it is.
bool page_asks_records_when_made(const Sim& s, int page) {
    if (page <= 0 || s.shown_pages[static_cast<size_t>(page)]) return false;
    for (const Control& c : s.controls)
        if (c.page == page && c.kind == Kind::listview && c.lv_batch && c.lv_batch < kLvPerPage) return true;
    return false;
}

// The sheet turned to its page `s.page` (a tab, a key, Back or Next).
void page_turned_to(Sim& s) {
    if (s.page <= 0) return;
    if (page_asks_records_when_made(s, s.page)) {
        s.focus = -1;
        s.on_tab = false;
        s.focused_pages[static_cast<size_t>(s.page)] = true;
        // The Display that answers updates every list view of the sheet:
        // the selected value an earlier event brought is cleared.
        listviews_updated(s);
    }
    s.shown_pages[static_cast<size_t>(s.page)] = true;
}
