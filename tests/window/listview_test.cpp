// The virtual list view as the panel window drives it: the run time's own
// message sequence with each answer and the notifications in order, the
// user's clicks and keys through the scripted user, a million rows paged
// with the display requests counted, label edits ended three ways, custom
// draw colours in the pixels of a PNG snapshot, and bad input.
#include <map>

#include "tests/window/common_controls_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// Marks a step in the run-time sequence whose answer can't be fixed beforehand. The loop there
// skips the comparison for it, and the answer, a window handle, is checked separately.
constexpr LRESULT kAnyAnswer = 0x7EADBEEF;

// Gives each test a report-style virtual list view, list_, as a child of the base fixture's top_.
// The control keeps only a row count, so texts come from parent_, which also records the
// notifications in parent_.notes and hands them to a test's own parent_.answer. Records passed in
// a message are built with low<T>() and turned into an LPARAM by lp().
class ListViewTest : public CommonControlsTest {
protected:
    // The base SetUp must run first, since both windows are created as children of top_.
    // LVS_OWNERDATA makes the list virtual, and LVS_EDITLABELS is needed for the label edit tests.
    void SetUp() override {
        CommonControlsTest::SetUp();
        list_ = CreateWindowExA(0, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_EDITLABELS,
                                10, 10, 400, 200, top_, kListId, 0, nullptr);
        ASSERT_NE(list_, 0u);
        // Covers x 10 to 109 and y 260 to 279, below the list view, which ends at y 210. The
        // scripted click at 40,270 therefore lands here and takes the focus out of the list.
        elsewhere_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 260, 100, 20, top_, 201, 0, nullptr);
    }

    LRESULT send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(list_, m, wp, lp); }

    // The running index is both the insert position and the expected answer, so this works only on
    // a list without columns. A failed ASSERT leaves this helper but not the calling test.
    void add_columns(std::initializer_list<std::pair<const char*, int>> columns) {
        int index = 0;
        for (auto [text, width] : columns) {
            auto* c = low<LVCOLUMNA>();
            c->mask.set(LVCF_TEXT | LVCF_WIDTH | LVCF_FMT);
            c->fmt.set(index == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT);
            c->cx.set(width);
            c->pszText.set(addr(low_text(text)));
            ASSERT_EQ(send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), lp(c)), index);
            ++index;
        }
    }
    // Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects and leaves the focus
    // alone. The row isn't stored here because LVM_SETITEMSTATE takes it from wParam.
    LPARAM state_item(uint32_t state, uint32_t mask) {
        auto* item = low<LVITEMA>();
        item->state.set(state);
        item->stateMask.set(mask);
        return lp(item);
    }
    // LVM_GETITEMRECT reads the wanted part from the left field and then overwrites the record, so
    // the code has to be set before each call. The answer is copied out and returned by value, in
    // the list view's client coordinates.
    RECT item_rect(int row, int code = LVIR_BOUNDS) {
        RECT r{};
        auto* out = low<RECT>();
        out->left.set(code);
        EXPECT_EQ(send(LVM_GETITEMRECT, static_cast<WPARAM>(row), lp(out)), 1);
        std::memcpy(&r, out, sizeof r);
        return r;
    }
    // Measured on the top row, so the list needs at least one row when this is called.
    int32_t row_height() {
        RECT r = item_rect(send(LVM_GETTOPINDEX));
        return r.bottom.get() - r.top.get();
    }
    // A screen point inside row `row` (shown now), column 0.
    std::string point_of_row(int row, int x = 20) {
        // The two 10s are the list view's offset in top_. If the row spans y 18 to 34, the default
        // x gives "30,36": 10 + 20 across and 10 + 26 down.
        RECT r = item_rect(row);
        return std::to_string(10 + x) + "," + std::to_string(10 + (r.top.get() + r.bottom.get()) / 2);
    }

    HWND list_ = 0;
    HWND elsewhere_ = 0;
};

// Packs a mouse position the way mouse messages carry it, x in the low 16 bits and y above: (120,
// 5) becomes 0x00050078. The mask keeps a negative x from spilling into y.
LPARAM client_point(int x, int y) { return static_cast<LPARAM>((x & 0xFFFF) | (y << 16)); }

// Builds an expected notification and leaves the other fields at their defaults. Item -1 stands
// for a change to all rows at once.
Note changed(UINT code, int item, uint32_t new_state, uint32_t old_state) {
    Note n;
    n.code = code;
    n.item = item;
    n.new_state = new_state;
    n.old_state = old_state;
    return n;
}

// Runs one table of messages against one control. Each step builds on the state the earlier ones
// left, so moving or inserting a step can change the answers and notifications expected further
// down.
TEST_F(ListViewTest, RunTimeSequenceAnswersAndNotifies) {
    struct Step {
        const char* what;
        UINT message;
        WPARAM wp;
        // A function rather than a value, so it runs when its step is reached. The scroll step
        // needs this: row_height() works only once columns and rows exist.
        std::function<LPARAM()> lp;
        LRESULT expect;
        std::vector<Note> notes;
    };
    auto none = [] { return LPARAM{0}; };
    // A null text leaves LVCF_TEXT out of the mask, so the step that sets a width doesn't touch
    // the title. The inner lambda copies width and text because it runs long after this call has
    // returned.
    auto column = [this](int width, const char* text) {
        return [=, this] {
            auto* c = low<LVCOLUMNA>();
            c->mask.set(LVCF_WIDTH | (text ? LVCF_TEXT : 0));
            c->cx.set(width);
            if (text) c->pszText.set(addr(low_text(text)));
            return lp(c);
        };
    };
    constexpr uint32_t kSel = LVIS_SELECTED, kFoc = LVIS_FOCUSED;
    // Row -1 addresses all rows and yields a single LVN_ITEMCHANGED with item -1, without
    // LVN_ITEMCHANGING. When the focus moves from row 3 to row 5, row 3 reports the loss between
    // row 5's two notifications. The mask there covers the focus only, so row 3 stays selected,
    // and the next two queries answer 3 for the selection and 5 for the focus. An insert at index
    // 9 with two columns present answers 2, the index really used.
    std::vector<Step> steps{
        {"version", CCM_SETVERSION, 5, none, 0, {}},
        {"extended styles", LVM_SETEXTENDEDLISTVIEWSTYLE, 0x7FFF, [] { return LPARAM{LVS_EX_FULLROWSELECT}; }, 0, {}},
        {"extended styles read", LVM_GETEXTENDEDLISTVIEWSTYLE, 0, none, LVS_EX_FULLROWSELECT, {}},
        {"column 0", LVM_INSERTCOLUMNA, 0, column(120, "Name"), 0, {}},
        {"column 1", LVM_INSERTCOLUMNA, 1, column(80, "Amount"), 1, {}},
        {"column past the end appends", LVM_INSERTCOLUMNA, 9, column(100, "City"), 2, {}},
        {"set width", LVM_SETCOLUMNA, 1, column(90, nullptr), 1, {}},
        {"width read back", LVM_GETCOLUMNWIDTH, 1, none, 90, {}},
        {"callback mask", LVM_SETCALLBACKMASK, kSel, none, 1, {}},
        {"count", LVM_SETITEMCOUNT, 50, none, 1, {}},
        {"count read", LVM_GETITEMCOUNT, 0, none, 50, {}},
        {"top", LVM_GETTOPINDEX, 0, none, 0, {}},
        {"select all", LVM_SETITEMSTATE, static_cast<WPARAM>(-1), [this] { return state_item(kSel, kSel); }, 1,
         {changed(LVN_ITEMCHANGED, -1, kSel, 0)}},
        {"selected count", LVM_GETSELECTEDCOUNT, 0, none, 50, {}},
        {"deselect all", LVM_SETITEMSTATE, static_cast<WPARAM>(-1), [this] { return state_item(0, kSel); }, 1,
         {changed(LVN_ITEMCHANGED, -1, 0, kSel)}},
        {"select row 3", LVM_SETITEMSTATE, 3, [this] { return state_item(kSel | kFoc, kSel | kFoc); }, 1,
         {changed(LVN_ITEMCHANGING, 3, kSel | kFoc, 0), changed(LVN_ITEMCHANGED, 3, kSel | kFoc, 0)}},
        {"focus moves to row 5", LVM_SETITEMSTATE, 5, [this] { return state_item(kFoc, kFoc); }, 1,
         {changed(LVN_ITEMCHANGING, 5, kFoc, 0), changed(LVN_ITEMCHANGED, 3, kSel, kSel | kFoc),
          changed(LVN_ITEMCHANGED, 5, kFoc, 0)}},
        {"next selected", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), [] { return LPARAM{LVNI_SELECTED}; }, 3, {}},
        {"focused", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), [] { return LPARAM{LVNI_FOCUSED}; }, 5, {}},
        {"ensure visible", LVM_ENSUREVISIBLE, 40, none, 1, {}},
        {"scroll up two rows", LVM_SCROLL, 0, [this] { return LPARAM{-2 * row_height()}; }, 1, {}},
        {"header", LVM_GETHEADER, 0, none, kAnyAnswer, {}},
        {"no edit", LVM_GETEDITCONTROL, 0, none, 0, {}},
        {"back colour", LVM_SETBKCOLOR, 0, [] { return LPARAM{0x00F0F0F0}; }, 1, {}},
        {"text back colour", LVM_SETTEXTBKCOLOR, 0, [] { return LPARAM{0x00F0F0F0}; }, 1, {}},
        {"text colour", LVM_SETTEXTCOLOR, 0, [] { return LPARAM{0x00800000}; }, 1, {}},
        {"text colour read", LVM_GETTEXTCOLOR, 0, none, 0x00800000, {}},
        {"redraw off", WM_SETREDRAW, 0, none, 0, {}},
        {"redraw on", WM_SETREDRAW, 1, none, 0, {}},
        {"delete all", LVM_DELETEALLITEMS, 0, none, 1, {changed(LVN_DELETEALLITEMS, -1, 0, 0)}},
        {"count after delete", LVM_GETITEMCOUNT, 0, none, 0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before step.lp() runs, so a notification raised while the argument is being
        // worked out would also show up in the comparison.
        parent_.notes.clear();
        LRESULT got = send(step.message, step.wp, step.lp());
        if (step.expect != kAnyAnswer) {
            EXPECT_EQ(got, step.expect);
        }
        EXPECT_EQ(parent_.notes, step.notes);
        // Row 40 must end up as the last full row. With 10 rows a page the top row is 40 - 10 + 1
        // = 31, and rows 31 to 40 show.
        if (step.message == LVM_ENSUREVISIBLE) {
            int32_t per = static_cast<int32_t>(send(LVM_GETCOUNTPERPAGE));
            EXPECT_GT(per, 5);
            EXPECT_EQ(send(LVM_GETTOPINDEX), 40 - per + 1);
        }
        // Continues from the step before: with 10 rows a page the top goes from 31 to 29. This
        // holds only while the scroll step follows the ensure-visible step.
        if (step.message == LVM_SCROLL) {
            EXPECT_EQ(send(LVM_GETTOPINDEX), 40 - send(LVM_GETCOUNTPERPAGE) + 1 - 2);
        }
        if (step.message == LVM_GETHEADER) {
            // A real header child over the top of the client area, as wide as the columns.
            EXPECT_EQ(GetParent(static_cast<HWND>(got)), list_);
            RECT r{};
            ASSERT_TRUE(GetClientRect(static_cast<HWND>(got), &r));
            EXPECT_GE(r.right.get(), 120 + 90 + 100);
            // The header's height equals the top edge of the first row shown, so the rows start
            // right below the header and none is hidden behind it.
            EXPECT_EQ(r.bottom.get(), item_rect(send(LVM_GETTOPINDEX)).top.get());
            EXPECT_EQ(SendMessageA(static_cast<HWND>(got), HDM_GETITEMCOUNT, 0, 0), 3);
        }
    }
    // The item rectangle and position of the top row, in client coordinates.
    send(LVM_SETITEMCOUNT, 50);
    int32_t top = static_cast<int32_t>(send(LVM_GETTOPINDEX));
    RECT bounds = item_rect(top);
    EXPECT_EQ(bounds.left.get(), 0);
    EXPECT_EQ(bounds.right.get(), 120 + 90 + 100);
    auto* at = low<POINT>();
    // The next row's y equals the bottom of the row above, so rows follow one another without a
    // gap.
    EXPECT_EQ(send(LVM_GETITEMPOSITION, static_cast<WPARAM>(top + 1), lp(at)), 1);
    EXPECT_EQ(at->y.get(), bounds.bottom.get());
    // Hit tests: a cell of the second row shown, and above the rows (on the header).
    auto* hit = low<LVHITTESTINFO>();
    // The columns are now 120, 90 and 100 wide, so x 130 lies in column 1, which spans 120 to 210.
    // Two pixels below the top row's bottom edge is already the next row.
    hit->pt.x.set(130);
    hit->pt.y.set(bounds.bottom.get() + 2);
    EXPECT_EQ(send(LVM_SUBITEMHITTEST, 0, lp(hit)), top + 1);
    EXPECT_EQ(hit->iSubItem.get(), 1);
    EXPECT_EQ(hit->flags.get(), LVHT_ONITEMLABEL);
    hit->pt.y.set(2);
    EXPECT_EQ(send(LVM_HITTEST, 0, lp(hit)), -1);
    EXPECT_EQ(hit->flags.get(), LVHT_ABOVE);
    // The view changes through the style: the header shows in the report view only.
    HWND header = static_cast<HWND>(send(LVM_GETHEADER));
    // The view is a number within the style bits, not a flag, so the old value must be cleared
    // first. LVS_REPORT is 1 and LVS_LIST is 3: merely OR-ing 1 into 3 would leave the list view
    // in place.
    SetWindowLongA(list_, GWL_STYLE, static_cast<int32_t>((GetWindowLongA(list_, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST));
    EXPECT_FALSE(IsWindowVisible(header));
    SetWindowLongA(list_, GWL_STYLE, static_cast<int32_t>((GetWindowLongA(list_, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT));
    EXPECT_TRUE(IsWindowVisible(header));
}

// Plays one script of clicks and keys and compares the whole notification stream with one list, so
// an extra, missing or reordered notification fails the test.
TEST_F(ListViewTest, UserClicksAndKeysNotifyInOrder) {
    add_columns({{"Name", 120}, {"Amount", 80}, {"City", 100}});
    // With full-row selection a click in any column hits the row. The right click at x 150, in
    // column 1, needs this to select row 4.
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x7FFF, LVS_EX_FULLROWSELECT);
    send(LVM_SETCALLBACKMASK, LVIS_SELECTED);
    send(LVM_SETITEMCOUNT, 30);
    RECT header_rect{};
    GetClientRect(static_cast<HWND>(send(LVM_GETHEADER)), &header_rect);
    // The points are worked out before the script runs, while row 0 is at the top. End scrolls
    // away, but Home comes back to row 0 before the click on row 4, so its point still fits. The
    // last click is at list x 160 and y 5, on the header over column 1, which spans 120 to 200.
    script("click " + point_of_row(2) + "\n" + "dblclick " + point_of_row(2) + "\n" + "key End\n" + "key Home\n" + "key Shift+Down\n" +
           "rclick " + point_of_row(4, 150) + "\n" + "click " + std::to_string(10 + 120 + 40) + ",15\n");
    run_loop();
    constexpr uint32_t kSel = LVIS_SELECTED, kFoc = LVIS_FOCUSED;
    auto key = [](UINT vk) {
        Note n;
        n.code = LVN_KEYDOWN;
        n.action = vk;
        return n;
    };
    // The first row goes in item and the last in sub, both included: range(0, 1) selects rows 0
    // and 1.
    auto range = [](int from, int to) {
        Note n = changed(LVN_ODSTATECHANGED, from, LVIS_SELECTED, 0);
        n.sub = to;
        return n;
    };
    auto click = [](UINT code, int item, int sub) {
        Note n;
        n.code = code;
        n.item = item;
        n.sub = sub;
        return n;
    };
    // The double click's first press repeats NM_CLICK without a state change, because row 2 is
    // already selected and focused. End and Home first deselect everything through item -1, so the
    // row losing the focus reports only kFoc as its old state. With Shift+Down the range has
    // already selected row 1, which is why its old state is kSel and not 0.
    std::vector<Note> expected{
        changed(LVN_ITEMCHANGING, 2, kSel | kFoc, 0), changed(LVN_ITEMCHANGED, 2, kSel | kFoc, 0),
        click(NM_CLICK, 2, 0),
        click(NM_CLICK, 2, 0), click(NM_DBLCLK, 2, 0), click(LVN_ITEMACTIVATE, 2, 0),
        key(VK_END), changed(LVN_ITEMCHANGED, -1, 0, kSel), changed(LVN_ITEMCHANGING, 29, kSel | kFoc, 0),
        changed(LVN_ITEMCHANGED, 2, 0, kFoc), changed(LVN_ITEMCHANGED, 29, kSel | kFoc, 0),
        key(VK_HOME), changed(LVN_ITEMCHANGED, -1, 0, kSel), changed(LVN_ITEMCHANGING, 0, kSel | kFoc, 0),
        changed(LVN_ITEMCHANGED, 29, 0, kFoc), changed(LVN_ITEMCHANGED, 0, kSel | kFoc, 0),
        // Shift+Down: the Shift key, then the range from the mark as one state change.
        key(VK_SHIFT), key(VK_DOWN), changed(LVN_ITEMCHANGED, -1, 0, kSel), range(0, 1),
        changed(LVN_ITEMCHANGING, 1, kSel | kFoc, kSel), changed(LVN_ITEMCHANGED, 0, kSel, kSel | kFoc),
        changed(LVN_ITEMCHANGED, 1, kSel | kFoc, kSel),
        changed(LVN_ITEMCHANGED, -1, 0, kSel), changed(LVN_ITEMCHANGING, 4, kSel | kFoc, 0),
        changed(LVN_ITEMCHANGED, 1, 0, kFoc), changed(LVN_ITEMCHANGED, 4, kSel | kFoc, 0), click(NM_RCLICK, 4, 1),
        click(LVN_COLUMNCLICK, -1, 1)};
    EXPECT_EQ(parent_.notes, expected);
    // The selection bit is in the callback mask, so the parent keeps the selection. Its own set
    // must have followed all the changes down to the one row left.
    EXPECT_EQ(parent_.app_selected, std::set<int32_t>{4});
    EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 4);
}

TEST_F(ListViewTest, MillionRowsPagedByTheScriptedUserAskOnlyForTheRowsShown) {
    add_columns({{"Name", 120}, {"Amount", 80}, {"City", 100}});
    send(LVM_SETCALLBACKMASK, LVIS_SELECTED);
    ASSERT_EQ(send(LVM_SETITEMCOUNT, 1000000), 1);
    // The scripted keys go to the focused window, so without this the list would not see them.
    SetFocus(list_);
    const int pages = 150;
    std::string steps;
    for (int k = 0; k < pages; ++k) steps += "key PgDn\n";
    steps += "key End\nkey PgUp\nkey PgUp\n";
    script(steps);
    run_loop();
    // Read from the control, since the number of rows on a page depends on the row height. The
    // checks below are all expressed through it.
    int32_t per = static_cast<int32_t>(send(LVM_GETCOUNTPERPAGE));
    ASSERT_GT(per, 5);
    // The last page shows, the focus goes to its top row, then the page before shows.
    EXPECT_EQ(send(LVM_GETTOPINDEX), 1000000 - 2 * per);
    EXPECT_EQ(parent_.app_selected, std::set<int32_t>{1000000 - 2 * per});
    // Every text request came after a cache hint covering its row; the rows
    // asked for are those shown, a few paints each, never the whole list.
    EXPECT_EQ(parent_.outside_hint, 0);
    EXPECT_EQ(parent_.highest, 999999);
    EXPECT_EQ(parent_.lowest, 0);
    // 150 page downs, three more keys and a first paint give 154 screens of three columns. With 10
    // rows a page that is 4620 cells, so between 4560 and 13860 requests pass, against 3,000,000
    // cells in the list. The two screens of slack allow for keys that move only the focus, such as
    // the first PgUp after End.
    int64_t shown_cells = static_cast<int64_t>(pages + 4) * per * 3;
    EXPECT_GE(parent_.requests, shown_cells - 2 * per * 3);
    EXPECT_LE(parent_.requests, 3 * shown_cells);
}

// Runs the same edit of row 3 four times with different endings. Each must give exactly one begin
// and one end notification and leave no edit control behind.
TEST_F(ListViewTest, LabelEditsEndByEnterEscAndAClickElsewhere) {
    add_columns({{"Name", 120}, {"Amount", 80}});
    send(LVM_SETITEMCOUNT, 20);
    HWND edit_in_begin = 0;
    struct Case {
        const char* what;
        std::string ending;  // script lines after typing
        bool cancelled;
        bool run_time_subclass;  // the run time's edit procedure swallows Enter and asks 0x1116
    };
    // Static because the window procedure below must be a plain function pointer, and a lambda
    // converts to one only if it captures nothing. Both are set again before use.
    static HWND list_for_subclass = 0;
    static WNDPROC previous = 0;
    list_for_subclass = list_;
    auto run_time_edit_proc = [](HWND h, UINT m, WPARAM wp, LPARAM l) -> LRESULT {
        if (m == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE)) {
            SendMessageA(list_for_subclass, TVM_ENDEDITLABELNOW, 1, 0);  // means nothing to a list view
            return 0;
        }
        // The key press and its character arrive as separate messages, so both have to be
        // swallowed to keep Enter and Esc from the original procedure.
        if (m == WM_CHAR && (wp == '\r' || wp == 0x1B)) return 0;
        return CallWindowProcA(previous, h, m, wp, l);
    };
    bool subclass = false;
    // Handlers in these tests return -1 for notifications they don't answer themselves. This one
    // reads subclass by reference, so the loop must set it before it starts the edit.
    parent_.answer = [&](const NMHDR& hdr, LPARAM) -> LRESULT {
        if (hdr.code.get() == LVN_BEGINLABELEDITA) {
            // The edit control already exists while LVN_BEGINLABELEDITA is being sent. Replacing
            // its procedure here puts the new one in place before the first typed character.
            edit_in_begin = static_cast<HWND>(send(LVM_GETEDITCONTROL));
            if (subclass)
                previous = static_cast<WNDPROC>(
                    SetWindowLongA(edit_in_begin, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(run_time_edit_proc))));
        }
        return -1;
    };
    std::vector<Case> cases{
        {"Enter keeps the text", "key Enter\n", false, false},
        {"Esc discards it", "key Esc\n", true, false},
        {"a click elsewhere keeps it", "click 40,270\n", false, false},
        {"the run time's subclass: Enter swallowed, then a click elsewhere", "key Enter\nclick 40,270\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent_.notes.clear();
        subclass = c.run_time_subclass;
        // After a click case the focus is still in elsewhere_, and a list view must have the focus
        // before LVM_EDITLABELA can start an edit.
        SetFocus(list_);
        HWND edit = static_cast<HWND>(send(LVM_EDITLABELA, 3));
        ASSERT_NE(edit, 0u);
        EXPECT_EQ(edit_in_begin, edit);
        EXPECT_EQ(GetFocus(), edit);
        char cls[16] = {};
        GetClassNameA(edit, cls, sizeof cls);
        EXPECT_STREQ(cls, "Edit");
        // The typed text replaces the old label instead of adding to it: the end notification
        // below expects "Paris", not "R3C0Paris".
        script("text \"Paris\"\n" + c.ending);
        run_loop();
        Note begin;
        begin.code = LVN_BEGINLABELEDITA;
        begin.item = 3;
        begin.text = "R3C0";
        // A cancelled edit reports a null text pointer, which null_text keeps apart from a label
        // the user has emptied.
        Note end;
        end.code = LVN_ENDLABELEDITA;
        end.item = 3;
        end.text = c.cancelled ? "" : "Paris";
        end.null_text = c.cancelled;
        EXPECT_EQ(parent_.notes, (std::vector<Note>{begin, end}));
        EXPECT_EQ(send(LVM_GETEDITCONTROL), 0);
        EXPECT_FALSE(IsWindow(edit));
        // The focus goes back to the list view, or stays where the click put it.
        EXPECT_EQ(GetFocus(), c.ending.find("click") == std::string::npos ? list_ : elsewhere_);
    }
}

TEST_F(ListViewTest, AClickOnTheFocusedRowEditsTypingFindsAndDividersSetWidths) {
    add_columns({{"Name", 120}, {"Amount", 80}});
    send(LVM_SETITEMCOUNT, 40);
    std::string find_text;
    UINT find_flags = 0;
    int32_t find_start = -1;
    // Answers the search with row 17 and saves what was asked. The request is only valid during
    // the notification, so the string is copied into find_text here.
    parent_.answer = [&](const NMHDR& hdr, LPARAM l) -> LRESULT {
        if (hdr.code.get() != LVN_ODFINDITEMA) return -1;
        const auto& f = *reinterpret_cast<const NMLVFINDITEMA*>(l);
        find_text = reinterpret_cast<const char*>(static_cast<uintptr_t>(f.lvfi.psz.get()));
        find_flags = f.lvfi.flags.get();
        find_start = f.iStart.get();
        return 17;
    };
    // A second click on the focused, selected row edits its label once the double-click time has passed.
    script("click " + point_of_row(3) + "\nclick " + point_of_row(3) + "\nwait 600\ntext \"Lyon\"\nkey Enter\ntext \"K\"\n");
    // Enter ends the edit and gives the focus back to the list view, so the "K" typed next arrives
    // there as a search and not in the edit control.
    run_loop();
    // The clicks, keys and state changes are recorded as well, so only the two label edit
    // notifications are picked out.
    std::vector<Note> edits;
    for (const Note& n : parent_.notes)
        if (n.code == LVN_BEGINLABELEDITA || n.code == LVN_ENDLABELEDITA) edits.push_back(n);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[1].text, "Lyon");
    EXPECT_EQ(edits[1].item, 3);
    // A typed character asks the parent to find a row from the one after the focus.
    EXPECT_EQ(find_text, "K");
    EXPECT_EQ(find_start, 4);
    EXPECT_TRUE(find_flags & LVFI_STRING);
    EXPECT_EQ(send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 17);
    // Dragging the divider after the first column changes its width, read back from the list view.
    HWND header = static_cast<HWND>(send(LVM_GETHEADER));
    // Column 0 is 120 wide, so its divider is at x 120. Dragging it 30 pixels to the right gives a
    // width of 150, and column 1 must then start at 150.
    SendMessageA(header, WM_LBUTTONDOWN, 1, client_point(120, 5));
    SendMessageA(header, WM_MOUSEMOVE, 1, client_point(150, 5));
    SendMessageA(header, WM_LBUTTONUP, 0, client_point(150, 5));
    EXPECT_EQ(send(LVM_GETCOLUMNWIDTH, 0), 150);
    auto* r = low<RECT>();
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMRECT, 1, lp(r)), 1);
    EXPECT_EQ(r->left.get(), 150);
    // The left button held on a row and moved further than the drag distance: LVN_BEGINDRAG, once.
    parent_.notes.clear();
    // Counted from the current top row, because moving the focus to row 17 may have scrolled the
    // list.
    auto dragged = static_cast<int32_t>(send(LVM_GETTOPINDEX) + 2);
    RECT shown = item_rect(dragged);
    int32_t y = (shown.top.get() + shown.bottom.get()) / 2;
    send(WM_LBUTTONDOWN, 1, client_point(30, y));
    // The three moves end 2, 10 and 30 pixels to the right of the press. The last one would bring
    // out a second LVN_BEGINDRAG if the control sent one for each move.
    send(WM_MOUSEMOVE, 1, client_point(32, y + 2));
    send(WM_MOUSEMOVE, 1, client_point(40, y + 6));
    send(WM_MOUSEMOVE, 1, client_point(60, y + 20));
    send(WM_LBUTTONUP, 0, client_point(60, y + 20));
    std::vector<Note> drags;
    for (const Note& n : parent_.notes)
        if (n.code == LVN_BEGINDRAG) drags.push_back(n);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].item, dragged);
}

// Paints the window once with a custom draw handler, then counts coloured pixels in the saved
// image. This checks both the order of the draw stages and that each colour stays within its row
// or column.
TEST_F(ListViewTest, CustomDrawColoursAndTheCallbackSelectionShowInThePng) {
    add_columns({{"Name", 120}, {"Amount", 80}, {"City", 100}});
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x7FFF, LVS_EX_FULLROWSELECT);
    send(LVM_SETCALLBACKMASK, LVIS_SELECTED);
    send(LVM_SETITEMCOUNT, 30);
    parent_.app_selected = {6};  // the application's own selection, never set in the control
    const qvplat::paint::Color red = qvplat::paint::rgb(255, 0, 0), yellow = qvplat::paint::rgb(255, 255, 0),
                               blue = qvplat::paint::rgb(0, 0, 255);
    std::vector<DWORD> stages;
    parent_.answer = [&](const NMHDR& hdr, LPARAM l) -> LRESULT {
        if (hdr.code.get() != NM_CUSTOMDRAW) return -1;
        auto& cd = *reinterpret_cast<NMLVCUSTOMDRAW*>(l);
        DWORD stage = cd.nmcd.dwDrawStage.get();
        stages.push_back(stage);
        // Each level of drawing must be asked for. Without this answer the row stages never come,
        // and without CDRF_NOTIFYSUBITEMDRAW for row 4 its cell stages don't either. The row
        // number is read only afterwards, since it has no meaning at CDDS_PREPAINT.
        if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        uint32_t row = cd.nmcd.dwItemSpec.get();
        if (stage == CDDS_ITEMPREPAINT && row == 2) {
            cd.clrText.set(red);
            cd.clrTextBk.set(yellow);
            return CDRF_NEWFONT;
        }
        if (stage == CDDS_ITEMPREPAINT && row == 4) return CDRF_NOTIFYSUBITEMDRAW;
        // Colours set at the cell stage are for that cell, while those set for row 2 at the row
        // stage hold across the row. CDRF_NEWFONT tells the control that the record was changed.
        if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && row == 4 && cd.iSubItem.get() == 1) {
            cd.clrTextBk.set(blue);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    };
    // An unfocused list view draws its selection in a different colour, and the check on row 6
    // looks for COLOR_HIGHLIGHT.
    SetFocus(list_);
    std::string png = (home_.path() / "list.png").string();
    ASSERT_TRUE(qvplat::save_window_png(top_, png));
    EXPECT_EQ(stages.front(), CDDS_PREPAINT);
    // The callback-mask state read back is the parent's.
    EXPECT_EQ(send(LVM_GETITEMSTATE, 6, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
    EXPECT_EQ(send(LVM_GETITEMSTATE, 5, LVIS_SELECTED), 0);
    EXPECT_NE(std::find(stages.begin(), stages.end(), CDDS_ITEMPREPAINT | CDDS_SUBITEM), stages.end());

    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // Turns list coordinates into image pixels. The image shows top_, so the list's offset of 10
    // is added on both axes.
    auto row_box = [&](int row, int left, int right) {
        RECT r = item_rect(row);
        return std::array<int, 4>{10 + left, 10 + r.top.get(), 10 + right, 10 + r.bottom.get()};
    };
    auto count = [&](std::array<int, 4> b, qvplat::paint::Color c) { return count_png(s, b[0], b[1], b[2], b[3], c); };
    auto area = [](std::array<int, 4> b) { return (b[2] - b[0]) * (b[3] - b[1]); };
    // Row 2: yellow cells with red text across the row.
    auto row2 = row_box(2, 0, 300);
    // Half the area is enough because the text covers part of the background. For a row 16 pixels
    // high the box holds 300 * 16 = 4800 pixels, so more than 2400 must be yellow. Letters are
    // thin, so the red check asks for just over 10.
    EXPECT_GT(count(row2, yellow), area(row2) / 2);
    EXPECT_GT(count(row2, red), 10);
    // Row 4: only its second column on blue.
    EXPECT_GT(count(row_box(4, 122, 198), blue), area(row_box(4, 122, 198)) / 2);
    EXPECT_EQ(count(row_box(4, 0, 118), blue), 0);
    // Row 6: the parent's callback state selects it: the highlight, full row.
    auto row6 = row_box(6, 0, 300);
    EXPECT_GT(count(row6, qvplat::paint::sys_color(COLOR_HIGHLIGHT)), area(row6) / 2);
    EXPECT_EQ(count(row_box(5, 0, 300), qvplat::paint::sys_color(COLOR_HIGHLIGHT)), 0);
    // The header: button face with its texts.
    RECT first = item_rect(0);
    // The first row's top edge is the header's height, so these boxes cover the header only. The
    // second stays near column 0 to find the dark pixels of its title.
    EXPECT_GT(count({12, 10, 400, 10 + first.top.get()}, qvplat::paint::sys_color(COLOR_BTNFACE)), 100);
    EXPECT_GT(count({12, 10, 130, 10 + first.top.get()}, qvplat::paint::sys_color(COLOR_BTNTEXT)), 10);
    cairo_surface_destroy(s);
}

// Sends messages with bad rows, columns, counts, records and buffer sizes, and checks each failure
// answer. Afterwards the list must be as it was before.
TEST_F(ListViewTest, BadInputGetsAnErrorAnswerAndNoWrite) {
    add_columns({{"Name", 120}, {"Amount", 80}});
    send(LVM_SETITEMCOUNT, 10);
    auto* column = low<LVCOLUMNA>();
    // Handed over as a text buffer of size 0 for both the column and the item query. Any byte
    // written, even just a terminator, would change the XXXX checked at the end.
    char* guarded = low_text("XXXX");
    column->mask.set(LVCF_TEXT);
    column->pszText.set(addr(guarded));
    column->cchTextMax.set(0);
    // LVM_GETSUBITEMRECT takes its input from the record it fills: the column from top and the
    // wanted part from left.
    auto sub_rect = [](int sub_item) {
        auto* r = low<RECT>();
        r->top.set(sub_item);
        r->left.set(LVIR_LABEL);
        return r;
    };
    auto item_of = [&](int row, int sub_item) {
        auto* item = low<LVITEMA>();
        item->mask.set(LVIF_TEXT);
        item->iItem.set(row);
        item->iSubItem.set(sub_item);
        item->pszText.set(addr(low_text("")));
        item->cchTextMax.set(64);
        return item;
    };
    // Row 1 and column 0 both exist, so the buffer size of 0 is the only reason for this request
    // to fail.
    auto* zero_item = item_of(1, 0);
    zero_item->pszText.set(addr(guarded));
    zero_item->cchTextMax.set(0);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wp;
        LPARAM lp;
        LRESULT expect;
    };
    // With 10 rows and two columns, row 10 and column 2 are the first ones past the end. Row -2 is
    // used for the state because -1 means all rows. A failed insert answers -1, since 0 is a valid
    // column index. The text of column 1 must succeed, which shows that the limit doesn't shut out
    // the last column.
    std::vector<Case> cases{
        {"count -1", LVM_SETITEMCOUNT, static_cast<WPARAM>(-1), 0, 0},
        {"count above 100,000,000", LVM_SETITEMCOUNT, 100000001, 0, 0},
        {"state of a row past the count", LVM_SETITEMSTATE, 10, state_item(LVIS_SELECTED, LVIS_SELECTED), 0},
        {"state of row -2", LVM_SETITEMSTATE, static_cast<WPARAM>(-2), state_item(LVIS_SELECTED, LVIS_SELECTED), 0},
        {"state without a record", LVM_SETITEMSTATE, 1, 0, 0},
        {"width of a column past the last", LVM_GETCOLUMNWIDTH, 2, 0, 0},
        {"set a column past the last", LVM_SETCOLUMNA, 2, lp(column), 0},
        {"delete a column past the last", LVM_DELETECOLUMN, 5, 0, 0},
        {"column text into 0 bytes", LVM_GETCOLUMNA, 0, lp(column), 0},
        {"insert without a record", LVM_INSERTCOLUMNA, 0, 0, -1},
        {"rectangle of a row past the count", LVM_GETITEMRECT, 10, lp(low<RECT>()), 0},
        {"position without a record", LVM_GETITEMPOSITION, 1, 0, 0},
        {"ensure visible past the count", LVM_ENSUREVISIBLE, 10, 0, 0},
        {"edit a row past the count", LVM_EDITLABELA, 10, 0, 0},
        {"rectangle of column -1", LVM_GETSUBITEMRECT, 1, lp(sub_rect(-1)), 0},
        {"rectangle of a column past the last", LVM_GETSUBITEMRECT, 1, lp(sub_rect(2)), 0},
        {"text of a column past the last", LVM_GETITEMA, 0, lp(item_of(1, 2)), 0},
        {"text of the last column", LVM_GETITEMA, 0, lp(item_of(1, 1)), 1},
        {"text into 0 bytes", LVM_GETITEMA, 0, lp(zero_item), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.message, c.wp, c.lp), c.expect);
    }
    EXPECT_STREQ(guarded, "XXXX");
    // The two rejected counts must leave the old count in place, and the rejected state changes
    // must select nothing.
    EXPECT_EQ(send(LVM_GETITEMCOUNT), 10);
    EXPECT_EQ(send(LVM_GETSELECTEDCOUNT), 0);
}

// Paints first with a parent that supplies no text, then lets the parent destroy a list view from
// inside five different notifications. The control must cope with its window disappearing before
// the notification returns.
TEST_F(ListViewTest, EmptyDisplayAnswersAndAParentDestroyingTheControlAreSafe) {
    add_columns({{"Name", 120}, {"Amount", 80}});
    send(LVM_SETITEMCOUNT, 10);
    parent_.no_text = true;
    std::string png = (home_.path() / "empty.png").string();
    ASSERT_TRUE(qvplat::save_window_png(top_, png));
    // Shows that the paint really did ask for texts, so the snapshot did exercise the empty
    // answers.
    EXPECT_GT(parent_.requests, 0);
    // Handlers that destroy the control in the middle of its work.
    for (UINT code : {LVN_GETDISPINFOA, NM_CUSTOMDRAW, LVN_ITEMCHANGING, LVN_ODCACHEHINT, LVN_KEYDOWN}) {
        // Notification codes are negative numbers held in an unsigned type. The cast prints
        // LVN_ITEMCHANGING as -100.
        SCOPED_TRACE(static_cast<int32_t>(code));
        // Each pass needs a new control because the handler destroys it. Its row count is set
        // before the handler is installed, so destruction can't come before the steps below.
        HWND victim = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 10, 10,
                                      300, 150, top_, kListId, 0, nullptr);
        SendMessageA(victim, LVM_SETITEMCOUNT, 10, 0);
        parent_.answer = [&](const NMHDR& hdr, LPARAM) -> LRESULT {
            // The code can arrive again after the window has gone, and IsWindow keeps it from
            // being destroyed twice.
            if (hdr.code.get() == code && IsWindow(victim)) DestroyWindow(victim);
            return -1;
        };
        // Between them the paint, the state change and the key press bring out all five
        // notifications. Whatever is sent after the destruction goes to a handle that is no longer
        // a window and must do no harm.
        qvplat::save_window_png(top_, png);
        SendMessageA(victim, LVM_SETITEMSTATE, 2, state_item(LVIS_SELECTED, LVIS_SELECTED));
        SendMessageA(victim, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_FALSE(IsWindow(victim));
        // The handler holds references to code and victim, which end with this pass, so it has to
        // be removed before they go.
        parent_.answer = nullptr;
    }
}

}  // namespace
}  // namespace qvtest
