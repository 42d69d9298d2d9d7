// The tree view as the panel window drives it: the run time's sequence of
// inserts, walks, selection and expansion with the notifications in order,
// the user's clicks and keys, label edits ended by TVM_ENDEDITLABELNOW
// either way, Esc and a click elsewhere, the lines, buttons and highlight in
// a PNG snapshot, and bad input.
#include "tests/window/common_controls_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// Drives a tree view by messages and by scripted clicks and keys, then compares its answers with
// the notifications the parent recorded. SetUp makes an empty tree for each test, and build()
// fills it with six items whose handles stay in the members. Notes pile up in parent_.notes, so a
// test clears them just before the action it checks. parent_.answer lets a test reply to a
// notification, or act in the middle of one. Rectangles and hit tests use the tree's own
// coordinates, while clicks and the snapshot need 10 added for its place in the parent.
class TreeViewTest : public CommonControlsTest {
protected:
    // The base class goes first, since top_ is the parent of both windows made here.
    void SetUp() override {
        CommonControlsTest::SetUp();
        tree_ = CreateWindowExA(0, WC_TREEVIEWA, "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                                10, 10, 300, 200, top_, kTreeId, 0, nullptr);
        ASSERT_NE(tree_, 0u);
        // Covers 10,260 to 110,280, below the tree's bottom edge at 210, so a click in it cannot
        // touch the tree.
        elsewhere_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 260, 100, 20, top_, 201, 0, nullptr);
    }
    LRESULT send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(tree_, m, wp, lp); }

    // The state doubles as its own mask: the bits passed are set and the others are left alone, so
    // the default 0 sets none. The result is the new item's handle, or 0 if the tree refused the
    // insert.
    uint32_t insert(uint32_t parent, uint32_t after, const char* text, int32_t param, uint32_t state = 0) {
        auto* in = low<TVINSERTSTRUCTA>();
        in->hParent.set(parent);
        in->hInsertAfter.set(after);
        in->item.mask.set(TVIF_TEXT | TVIF_PARAM | TVIF_STATE);
        in->item.pszText.set(addr(low_text(text)));
        in->item.lParam.set(param);
        in->item.state.set(state);
        in->item.stateMask.set(state);
        return static_cast<uint32_t>(send(TVM_INSERTITEMA, 0, lp(in)));
    }
    std::string text_of(uint32_t item) {
        auto* t = low<TVITEMA>();
        char* buffer = low_text("");
        t->mask.set(TVIF_TEXT);
        t->hItem.set(item);
        t->pszText.set(addr(buffer));
        // Limits what the tree may write into the buffer, terminator included.
        t->cchTextMax.set(64);
        EXPECT_EQ(send(TVM_GETITEMA, 0, lp(t)), 1);
        return buffer;
    }
    // A screen point on the label of `item` (shown now).
    std::string point_of(uint32_t item) {
        auto* r = low<RECT>();
        // TVM_GETITEMRECT takes the item's handle in the first field of the rectangle that it then
        // overwrites with the result. The handle must therefore be set again before each use.
        r->left.set(static_cast<int32_t>(item));
        EXPECT_EQ(send(TVM_GETITEMRECT, 1, lp(r)), 1);
        // Four in from the label's left edge and halfway down it, moved by the tree's place at
        // 10,10. A label with left 30, top 0 and bottom 16 gives "44,18".
        return std::to_string(10 + r->left.get() + 4) + "," + std::to_string(10 + (r->top.get() + r->bottom.get()) / 2);
    }
    // The tree of the run time's panels: two roots, the first expanded.
    void build() {
        // Shown from the top, the result is Orders, First, alpha, Beta, Zeta, Customers. The three
        // TVI_SORT children come in out of order so that sorting has work to do, and First goes in
        // last with TVI_FIRST: by name it would stand between Beta and Zeta. Orders is given its
        // expanded state at the insert, not by TVM_EXPAND, so its first expansion by message is
        // still to come.
        orders_ = insert(TVI_ROOT, TVI_LAST, "Orders", 100, TVIS_EXPANDED);
        zeta_ = insert(orders_, TVI_SORT, "Zeta", 103);
        alpha_ = insert(orders_, TVI_SORT, "alpha", 101);
        beta_ = insert(orders_, TVI_SORT, "Beta", 102);
        first_ = insert(orders_, TVI_FIRST, "First", 104);
        customers_ = insert(TVI_ROOT, TVI_LAST, "Customers", 200);
    }

    HWND tree_ = 0, elsewhere_ = 0;
    uint32_t orders_ = 0, zeta_ = 0, alpha_ = 0, beta_ = 0, first_ = 0, customers_ = 0;
};

// Packs a tree notification into the general Note: the new item goes to item, the old one to sub,
// and their lParam values to new_state and old_state. The casts keep the bits. Pass 0 for a side
// that the notification leaves empty.
Note tree_note(UINT code, UINT action, uint32_t new_item, uint32_t old_item, int32_t new_param, int32_t old_param) {
    Note n;
    n.code = code;
    n.action = action;
    n.item = static_cast<int32_t>(new_item);
    n.sub = static_cast<int32_t>(old_item);
    n.new_state = static_cast<uint32_t>(new_param);
    n.old_state = static_cast<uint32_t>(old_param);
    return n;
}

TEST_F(TreeViewTest, RunTimeSequenceInsertsWalksSelectsAndExpands) {
    // Deleting TVI_ROOT means every item, and it succeeds on an empty tree too.
    EXPECT_EQ(send(TVM_DELETEITEM, 0, static_cast<LPARAM>(TVI_ROOT)), 1);
    build();
    EXPECT_EQ(send(TVM_GETCOUNT), 6);
    struct Walk {
        const char* what;
        WPARAM flag;
        uint32_t from;
        uint32_t expect;
    };
    // TVGN_NEXT stays among siblings, so it gives 0 after Zeta, while TVGN_NEXTVISIBLE follows the
    // rows as shown and goes from Zeta out to Customers. The table copies the handles, so it has
    // to be filled after build().
    std::vector<Walk> walks{
        {"root", TVGN_ROOT, 0, orders_},
        {"first child, inserted first", TVGN_CHILD, orders_, first_},
        {"sorted after it", TVGN_NEXT, first_, alpha_},
        {"sorted without case", TVGN_NEXT, alpha_, beta_},
        {"last sorted", TVGN_NEXT, beta_, zeta_},
        {"no next", TVGN_NEXT, zeta_, 0},
        {"previous", TVGN_PREVIOUS, alpha_, first_},
        {"parent", TVGN_PARENT, alpha_, orders_},
        {"root has no parent", TVGN_PARENT, orders_, 0},
        {"next root", TVGN_NEXT, orders_, customers_},
        {"first visible", TVGN_FIRSTVISIBLE, 0, orders_},
        {"next visible goes in", TVGN_NEXTVISIBLE, orders_, first_},
        {"next visible comes out", TVGN_NEXTVISIBLE, zeta_, customers_},
        {"previous visible goes in", TVGN_PREVIOUSVISIBLE, customers_, zeta_},
        {"last visible", TVGN_LASTVISIBLE, 0, customers_},
        {"no caret yet", TVGN_CARET, 0, 0},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        EXPECT_EQ(static_cast<uint32_t>(send(TVM_GETNEXTITEM, walk.flag, static_cast<LPARAM>(walk.from))), walk.expect);
    }
    EXPECT_EQ(text_of(beta_), "Beta");
    auto* item = low<TVITEMA>();
    item->mask.set(TVIF_PARAM | TVIF_STATE);
    item->hItem.set(orders_);
    // The mask takes in TVIS_EXPANDEDONCE as well, so equality with TVIS_EXPANDED below also shows
    // that no expansion has been told yet. The collapse and expand steps that follow depend on
    // that.
    item->stateMask.set(0xFF);
    ASSERT_EQ(send(TVM_GETITEMA, 0, lp(item)), 1);
    EXPECT_EQ(item->lParam.get(), 100);
    EXPECT_EQ(item->state.get(), TVIS_EXPANDED);

    struct Step {
        const char* what;
        UINT message;
        WPARAM wp;
        uint32_t item;
        LRESULT expect;
        std::vector<Note> notes;
    };
    // These run in order on one tree. Orders tells of its expansions by program until it has once
    // been expanded by message, so the toggle after that closes it in silence. Collapsing leaves
    // the caret on the hidden Beta, with no selection note, and so the last step deletes the
    // selected item.
    std::vector<Step> steps{
        {"select by program", TVM_SELECTITEM, TVGN_CARET, beta_, 1,
         {tree_note(TVN_SELCHANGINGA, TVC_UNKNOWN, beta_, 0, 102, 0), tree_note(TVN_SELCHANGEDA, TVC_UNKNOWN, beta_, 0, 102, 0)}},
        {"select the same again", TVM_SELECTITEM, TVGN_CARET, beta_, 1, {}},
        {"collapse by program", TVM_EXPAND, TVE_COLLAPSE, orders_, 1,
         {tree_note(TVN_ITEMEXPANDINGA, TVE_COLLAPSE, orders_, 0, 100, 0),
          tree_note(TVN_ITEMEXPANDEDA, TVE_COLLAPSE, orders_, 0, 100, 0)}},
        {"expand once told", TVM_EXPAND, TVE_EXPAND, orders_, 1,
         {tree_note(TVN_ITEMEXPANDINGA, TVE_EXPAND, orders_, 0, 100, 0),
          tree_note(TVN_ITEMEXPANDEDA, TVE_EXPAND, orders_, 0, 100, 0)}},
        {"later program expansions are silent", TVM_EXPAND, TVE_TOGGLE, orders_, 1, {}},
        {"nothing to expand", TVM_EXPAND, TVE_EXPAND, customers_, 0, {}},
        {"delete the selected item", TVM_DELETEITEM, 0, beta_, 1, {tree_note(TVN_DELETEITEMA, 0, 0, beta_, 0, 102)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        parent_.notes.clear();
        EXPECT_EQ(send(step.message, step.wp, static_cast<LPARAM>(step.item)), step.expect);
        EXPECT_EQ(parent_.notes, step.notes);
    }
    // No neighbour takes over the caret when its item is deleted.
    EXPECT_EQ(send(TVM_GETNEXTITEM, TVGN_CARET, 0), 0);
    EXPECT_EQ(send(TVM_GETCOUNT), 5);
    // A callback text is asked of the parent each time it is wanted.
    auto* in = low<TVINSERTSTRUCTA>();
    in->hParent.set(customers_);
    in->hInsertAfter.set(TVI_LAST);
    in->item.mask.set(TVIF_TEXT | TVIF_PARAM);
    // Stores no text with the item; the tree has to ask the parent by TVN_GETDISPINFOA.
    in->item.pszText.set(LPSTR_TEXTCALLBACKA);
    in->item.lParam.set(42);
    auto asked = static_cast<uint32_t>(send(TVM_INSERTITEMA, 0, lp(in)));
    ASSERT_NE(asked, 0u);
    // Writes into the buffer the tree supplies, within the size it states. The item's lParam comes
    // along in the record, so 42 gives "Asked 42".
    parent_.answer = [](const NMHDR& hdr, LPARAM l) -> LRESULT {
        if (hdr.code.get() != TVN_GETDISPINFOA) return -1;
        auto& d = *reinterpret_cast<NMTVDISPINFOA*>(l);
        std::snprintf(reinterpret_cast<char*>(static_cast<uintptr_t>(d.item.pszText.get())),
                      static_cast<size_t>(d.item.cchTextMax.get()), "Asked %d", d.item.lParam.get());
        return 0;
    };
    EXPECT_EQ(text_of(asked), "Asked 42");
    parent_.answer = nullptr;
    // Takes the extra item away so that five of the built ones are left for the count below.
    send(TVM_DELETEITEM, 0, static_cast<LPARAM>(asked));
    parent_.notes.clear();
    EXPECT_EQ(send(TVM_DELETEITEM, 0, static_cast<LPARAM>(TVI_ROOT)), 1);
    EXPECT_EQ(send(TVM_GETCOUNT), 0);
    // One note for each item deleted: Orders, First, alpha, Zeta and Customers. With no caret
    // there is no selection change to add to them.
    EXPECT_EQ(parent_.notes.size(), 5u);
}

TEST_F(TreeViewTest, UserClicksKeysAndDoubleClicksNotifyInOrder) {
    build();
    send(TVM_EXPAND, TVE_COLLAPSE, static_cast<LPARAM>(orders_));  // expanded once: later toggles by program are silent
    send(TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(orders_));
    parent_.notes.clear();
    // Both points are worked out before the script runs, so the items must be on show by now and
    // keep their places until clicked. Down then moves from alpha to Beta, the next visible row.
    script("click " + point_of(alpha_) + "\nkey Down\ndblclick " + point_of(orders_) + "\n");
    run_loop();
    // For notifications that are checked without an item: the other fields keep Note's defaults.
    auto plain = [](UINT code, UINT action = 0) {
        Note n;
        n.code = code;
        n.action = action;
        return n;
    };
    // A click tells the selection change first and NM_CLICK after it; a key tells TVN_KEYDOWN
    // first. The double click's first press selects Orders and its second brings NM_DBLCLK and the
    // collapse. That collapse is told although Orders was expanded before, since the silence holds
    // for the program's expansions and not for the user's.
    std::vector<Note> expected{
        tree_note(TVN_SELCHANGINGA, TVC_BYMOUSE, alpha_, 0, 101, 0), tree_note(TVN_SELCHANGEDA, TVC_BYMOUSE, alpha_, 0, 101, 0),
        plain(NM_CLICK),
        plain(TVN_KEYDOWN, VK_DOWN),
        tree_note(TVN_SELCHANGINGA, TVC_BYKEYBOARD, beta_, alpha_, 102, 101),
        tree_note(TVN_SELCHANGEDA, TVC_BYKEYBOARD, beta_, alpha_, 102, 101),
        tree_note(TVN_SELCHANGINGA, TVC_BYMOUSE, orders_, beta_, 100, 102),
        tree_note(TVN_SELCHANGEDA, TVC_BYMOUSE, orders_, beta_, 100, 102), plain(NM_CLICK),
        plain(NM_DBLCLK),
        // The parent answered 0: the double click closes the item, told as a user's action.
        tree_note(TVN_ITEMEXPANDINGA, TVE_COLLAPSE, orders_, 0, 100, 0),
        tree_note(TVN_ITEMEXPANDEDA, TVE_COLLAPSE, orders_, 0, 100, 0)};
    EXPECT_EQ(parent_.notes, expected);
    // Customers follows Orders directly, so the children are hidden and the item really closed.
    EXPECT_EQ(static_cast<uint32_t>(send(TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, static_cast<LPARAM>(orders_))), customers_);
}

// A letter beyond ASCII typed at a tree selects the next item beginning with
// it, whatever its case, and letters typed together the item beginning with
// them all (each case types at a tree of its own, so no pause is waited for).
TEST_F(TreeViewTest, LettersBeyondAsciiTypedAheadSelectTheirItems) {
    struct Typed {
        std::vector<uint32_t> codes;
        int selected;  // the item's place in `items`
    };
    // An item's place here is also its lParam and its index in made.
    const char* items[] = {"Zeta", "\u00d6sterreich", "\u00c4gypten", "\u00e9clair", "\u540d\u524d"};
    // Most cases type the other case of the item's first letter: 0xF6 finds the second item and
    // 0xC9 the fourth. The last one types two letters, 0xE4 then 0x67, and must reach item 2 by
    // both together.
    const Typed cases[] = {{{0x7A}, 0}, {{0xF6}, 1}, {{0xC4}, 2}, {{0xC9}, 3}, {{0x540D, 0x524D}, 4}, {{0xE4, 0x67}, 2}};
    for (const Typed& t : cases) {
        DestroyWindow(tree_);
        // Put back into tree_ because send and insert go to that handle; made is filled anew, as
        // the old tree's items are gone with it.
        tree_ = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 300, 200, top_, kTreeId,
                                0, nullptr);
        uint32_t made[5];
        for (int i = 0; i < 5; ++i) made[i] = insert(TVI_ROOT, TVI_LAST, items[i], i);
        SetFocus(tree_);
        // A whole code point travels in one WM_CHAR, even through SendMessageA: 0x540D is not
        // split into bytes.
        for (uint32_t code : t.codes) send(WM_CHAR, code, 1);
        EXPECT_EQ(static_cast<uint32_t>(send(TVM_GETNEXTITEM, TVGN_CARET, 0)), made[t.selected])
            << "typed U+" << std::hex << t.codes[0];
    }
}

// Quick presses on an item's button each open or close it, as slow ones do:
// a double click there closes the item and opens it again, with no double
// click told (the item is not chosen by it).
TEST_F(TreeViewTest, QuickPressesOnAnItemsButtonEachToggleIt) {
    build();
    send(TVM_EXPAND, TVE_COLLAPSE, static_cast<LPARAM>(orders_));  // expanded once: later toggles by program are silent
    send(TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(orders_));
    // The button: the point left of the label that the hit test names so.
    auto* r = low<RECT>();
    r->left.set(static_cast<int32_t>(orders_));
    ASSERT_EQ(send(TVM_GETITEMRECT, 1, lp(r)), 1);
    const int y = (r->top.get() + r->bottom.get()) / 2;
    int button_x = -1;
    // Probes leftwards from the label, one point at a time, and stops at the first that is both on
    // Orders and on its button. That is the button's right edge, in the tree's coordinates.
    for (int x = r->left.get() - 1; x >= 0 && button_x < 0; --x) {
        auto* hit = low<TVHITTESTINFO>();
        hit->pt.x.set(x);
        hit->pt.y.set(y);
        if (send(TVM_HITTEST, 0, lp(hit)) == static_cast<LRESULT>(orders_) && hit->flags.get() == TVHT_ONITEMBUTTON)
            button_x = x;
    }
    // With -1 the click would land at x 9, outside the tree, and the failure would be harder to
    // read.
    ASSERT_GE(button_x, 0);
    parent_.notes.clear();
    script("dblclick " + std::to_string(10 + button_x) + "," + std::to_string(10 + y) + "\n");
    run_loop();
    std::vector<UINT> codes;
    for (const Note& n : parent_.notes) codes.push_back(n.code);
    // Close, click, open, click: the second press counts as a plain one, so NM_DBLCLK is missing
    // from the list. No selection codes appear either, as a press on the button leaves the caret
    // alone.
    const std::vector<UINT> expected{TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA, NM_CLICK,
                                     TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA, NM_CLICK};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(static_cast<uint32_t>(send(TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, static_cast<LPARAM>(orders_))), first_)
        << "the item is open again";
}

TEST_F(TreeViewTest, LabelEditsEndNowEitherWayByEscAndByAClickElsewhere) {
    build();
    // Static because the window procedure below is a lambda without captures, which it must be to
    // serve as a plain function, and it has no other way to reach these values.
    static HWND tree_for_subclass = 0;
    static WNDPROC previous = 0;
    static WPARAM enter_means = 0;
    tree_for_subclass = tree_;
    // The run time's label-edit procedure: swallows Enter and Esc and asks the tree to end now.
    auto run_time_edit_proc = [](HWND h, UINT m, WPARAM wp, LPARAM l) -> LRESULT {
        if (m == WM_KEYDOWN && wp == VK_RETURN) {
            // This destroys the very edit whose procedure is running, so the next line returns
            // without passing the message on or using h again.
            SendMessageA(tree_for_subclass, TVM_ENDEDITLABELNOW, enter_means, 0);
            return 0;
        }
        // The character that belongs to Enter is swallowed too, before the edit's own procedure
        // can see it.
        if (m == WM_CHAR && wp == '\r') return 0;
        return CallWindowProcA(previous, h, m, wp, l);
    };
    HWND edit_in_begin = 0;
    bool subclass = false;
    parent_.answer = [&](const NMHDR& hdr, LPARAM) -> LRESULT {
        if (hdr.code.get() == TVN_BEGINLABELEDITA) {
            // The edit already exists when the parent is told of the beginning, so this is the
            // moment to subclass it, before any typing reaches it.
            edit_in_begin = static_cast<HWND>(send(TVM_GETEDITCONTROL));
            // The former procedure must be kept: run_time_edit_proc hands it every message it does
            // not swallow. Cases without the subclass test the tree's own handling.
            if (subclass)
                previous = static_cast<WNDPROC>(
                    SetWindowLongA(edit_in_begin, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token(run_time_edit_proc))));
        }
        return -1;
    };
    struct Case {
        const char* what;
        std::string ending;
        bool subclassed;
        WPARAM end_now;
        bool kept;
    };
    // For TVM_ENDEDITLABELNOW a zero wParam keeps the text and a non-zero one cancels. The last
    // case's point, 40,270, lies in elsewhere_.
    std::vector<Case> cases{
        {"end now keeping (wParam FALSE)", "key Enter\n", true, 0, true},
        {"end now discarding (wParam TRUE)", "key Enter\n", true, 1, false},
        {"Esc discards", "key Esc\n", false, 0, false},
        {"a click elsewhere keeps", "click 40,270\n", false, 0, true},
    };
    // Carries the item's text from one case to the next. The first case changes it, the two that
    // discard must find and leave that text, and the last one replaces it.
    std::string label = "alpha";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent_.notes.clear();
        subclass = c.subclassed;
        enter_means = c.end_now;
        SetFocus(tree_);
        HWND edit = static_cast<HWND>(send(TVM_EDITLABELA, 0, static_cast<LPARAM>(alpha_)));
        ASSERT_NE(edit, 0u);
        // The handle returned is the same edit the parent saw while being told.
        EXPECT_EQ(edit_in_begin, edit);
        std::string typed = std::string("New ") + c.what;
        script("text \"" + typed + "\"\n" + c.ending);
        run_loop();
        // Stops here on a wrong count, because the checks below index the notes: 0 and 1 are the
        // selection change, 2 the beginning and 3 the end.
        ASSERT_EQ(parent_.notes.size(), 4u);  // the caret moved to the item first
        Note begin;
        begin.code = TVN_BEGINLABELEDITA;
        begin.item = static_cast<int32_t>(alpha_);
        begin.text = label;
        Note end = begin;
        end.code = TVN_ENDLABELEDITA;
        // The kept text is what was typed and nothing more, so typing has replaced the old label
        // instead of adding to it.
        end.text = c.kept ? typed : "";
        // A discarded edit is told by a null text pointer, which is not the same as an edit left
        // empty.
        end.null_text = !c.kept;
        EXPECT_EQ(parent_.notes[1].code, TVN_SELCHANGEDA);
        EXPECT_EQ(parent_.notes[2], begin);
        EXPECT_EQ(parent_.notes[3], end);
        if (c.kept) label = typed;
        EXPECT_EQ(text_of(alpha_), label);
        EXPECT_EQ(send(TVM_GETEDITCONTROL), 0);
        EXPECT_FALSE(IsWindow(edit));
        parent_.notes.clear();
        // Takes the caret off alpha so that the next case's edit has to select it again. Without
        // this the selection would not change and that case would get two notes, not four.
        send(TVM_SELECTITEM, TVGN_CARET, 0);
    }
    EXPECT_EQ(send(TVM_ENDEDITLABELNOW, 0), 0);  // no edit going on
}

TEST_F(TreeViewTest, LinesButtonsAndTheHighlightShowInThePng) {
    build();
    send(TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(alpha_));
    // The focus is set before the snapshot so that the selection is drawn as that of the active
    // control.
    SetFocus(tree_);
    std::string png = (home_.path() / "tree.png").string();
    ASSERT_TRUE(qvplat::save_window_png(top_, png));
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // With text_only the box holds just the label, otherwise the full row. Adding 10 turns the
    // tree's coordinates into those of the picture, which is taken of top_.
    auto label_box = [&](uint32_t item, bool text_only) {
        auto* r = low<RECT>();
        r->left.set(static_cast<int32_t>(item));
        EXPECT_EQ(send(TVM_GETITEMRECT, text_only ? 1 : 0, lp(r)), 1);
        return std::array<int, 4>{10 + r->left.get(), 10 + r->top.get(), 10 + r->right.get(), 10 + r->bottom.get()};
    };
    auto count = [&](std::array<int, 4> b, qvplat::paint::Color c) { return count_png(s, b[0], b[1], b[2], b[3], c); };
    // The caret's label on the highlight, with its text in the highlight text colour.
    auto alpha = label_box(alpha_, true);
    // Lower bounds, as the exact number of pixels depends on the font; for the unselected Beta the
    // count must be exactly 0.
    EXPECT_GT(count(alpha, qvplat::paint::sys_color(COLOR_HIGHLIGHT)), 20);
    EXPECT_GT(count(alpha, qvplat::paint::sys_color(COLOR_HIGHLIGHTTEXT)), 5);
    EXPECT_EQ(count(label_box(beta_, true), qvplat::paint::sys_color(COLOR_HIGHLIGHT)), 0);
    // Left of the labels: dotted lines and the boxed buttons of the roots in the shadow colour.
    auto orders_row = label_box(orders_, false);
    auto orders_text = label_box(orders_, true);
    // The strip runs from the row's left edge to the label's, so no text is counted. Zeta has no
    // children and so no button, which is why its strip below needs just a few pixels of line.
    EXPECT_GT(count({orders_row[0], orders_row[1], orders_text[0], orders_row[3]}, qvplat::paint::sys_color(COLOR_BTNSHADOW)), 10);
    auto zeta_row = label_box(zeta_, false);
    auto zeta_text = label_box(zeta_, true);
    EXPECT_GT(count({zeta_row[0], zeta_row[1], zeta_text[0], zeta_row[3]}, qvplat::paint::sys_color(COLOR_BTNSHADOW)), 3);
    // Freed after the last count, since the count lambda reads from it.
    cairo_surface_destroy(s);
}

TEST_F(TreeViewTest, BadInputGetsAnErrorAnswerAndNoWrite) {
    build();
    // Stands in for a caller's buffer: with a size of 0 not even a terminator may be written, and
    // the check after the loop looks for all four letters.
    char* guarded = low_text("XXXX");
    auto* zero_buffer = low<TVITEMA>();
    zero_buffer->mask.set(TVIF_TEXT);
    zero_buffer->hItem.set(alpha_);
    zero_buffer->pszText.set(addr(guarded));
    zero_buffer->cchTextMax.set(0);
    auto* unknown = low<TVITEMA>();
    unknown->mask.set(TVIF_PARAM);
    // A number used as a handle that no item of this tree is expected to have; the cases below use
    // it as item, as parent and as starting point.
    unknown->hItem.set(0x7777);
    auto* orphan = low<TVINSERTSTRUCTA>();
    orphan->hParent.set(0x7777);
    orphan->hInsertAfter.set(TVI_LAST);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wp;
        LPARAM lp;
        LRESULT expect;
    };
    // Every case must answer 0. The records are filled in before this table takes their addresses,
    // and one record serves both the get and the set.
    std::vector<Case> cases{
        {"text into 0 bytes", TVM_GETITEMA, 0, lp(zero_buffer), 0},
        {"unknown item", TVM_GETITEMA, 0, lp(unknown), 0},
        {"set an unknown item", TVM_SETITEMA, 0, lp(unknown), 0},
        {"insert under an unknown parent", TVM_INSERTITEMA, 0, lp(orphan), 0},
        {"insert without a record", TVM_INSERTITEMA, 0, 0, 0},
        {"select an unknown item", TVM_SELECTITEM, TVGN_CARET, 0x7777, 0},
        {"delete an unknown item", TVM_DELETEITEM, 0, 0x7777, 0},
        {"walk from an unknown item", TVM_GETNEXTITEM, TVGN_NEXT, 0x7777, 0},
        {"expand an unknown item", TVM_EXPAND, TVE_EXPAND, 0x7777, 0},
        {"edit an unknown item", TVM_EDITLABELA, 0, 0x7777, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.message, c.wp, c.lp), c.expect);
    }
    EXPECT_STREQ(guarded, "XXXX");
    // Still the six items of build(): the refused inserts and the refused delete changed nothing.
    EXPECT_EQ(send(TVM_GETCOUNT), 6);
    // A parent destroying the tree while told of a selection: nothing used after.
    parent_.answer = [&](const NMHDR& hdr, LPARAM) -> LRESULT {
        // Destroys the tree while it is still inside TVM_SELECTITEM, waiting for this very answer.
        if (hdr.code.get() == TVN_SELCHANGINGA) DestroyWindow(tree_);
        return -1;
    };
    // Kept to the end of the test, as tree_ is no window afterwards. The answer is 0 because the
    // selection was never made.
    EXPECT_EQ(send(TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(beta_)), 0);
    EXPECT_FALSE(IsWindow(tree_));
}

}  // namespace
}  // namespace qvtest
