// The SysTreeView32 class: items with texts (or callback texts), lParam and
// state under parents, inserted first, last or sorted; expanding, the caret
// selection, walking by every TVGN_ flag, keys, clicks and label editing,
// each told to the parent in the order and with the fields of the platform's
// tree view.
#include <algorithm>
#include <cstring>

#include "control_support.h"
#include "qvplat/locale.h"
#include "qvplat/utf8.h"
#include "treeview.h"

namespace qvplat::wnd {

// Keeps the tree as a map from handle to node, with child handles in order under their parent and
// root handles in the state, and works out the shown rows afresh from it. treeview_proc turns
// messages into calls to insert, remove, expand, select_caret and the label edit functions, which
// change nodes and have relayout fit the scroll bar and top row. Notifications run the parent's
// code, which may delete items or destroy the window, so code that goes on after one must test
// destroyed and look its node up by handle again.
int32_t tv_item_height(const Window& w) { return control_font(w).metrics().height + 3; }

// Counts the steps up to a root item, which has depth 0. A parent handle has to be in the map,
// because at() throws for a missing one; forget therefore removes children together with their
// parent.
int32_t TreeViewState::depth(const TreeNode& n) const {
    int32_t d = 0;
    for (uint32_t p = n.parent; p; p = nodes.at(p).parent) ++d;
    return d;
}

// Walks the tree depth first with its own stack. Handles are pushed in reverse so that the first
// one is popped first: with roots A and B, and A open over C and D, the stack goes B A, then B D
// C, and the rows come out as A, C, D, B.
std::vector<uint32_t> TreeViewState::visible_rows() const {
    std::vector<uint32_t> rows;
    std::vector<uint32_t> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        uint32_t h = stack.back();
        stack.pop_back();
        rows.push_back(h);
        const TreeNode& n = nodes.at(h);
        // A closed item hides its whole subtree, even items below it that are marked open
        // themselves.
        if (n.state & TVIS_EXPANDED) stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
    }
    return rows;
}

// TVS_LINESATROOT shifts all items one level right to make room for the root's own lines. At depth
// 2 with that style and an indent of 19, the text starts at 3 * 19 + 3 = 60.
int32_t tv_text_left(const Window& w, const TreeViewState& s, const TreeNode& n) {
    int32_t level = s.depth(n) + ((w.style & TVS_LINESATROOT) ? 1 : 0);
    return level * s.indent + 3;
}

// The division drops a partly shown last row, and the result is 0 when the client area is lower
// than one row. Callers that step or scroll by a page raise it to at least 1.
int32_t tv_page(const Window& w) {
    Insets in = nonclient_insets(w);
    return std::max(0, (w.cy - in.top - in.bottom) / tv_item_height(w));
}

namespace {

// The bound handed on wherever an item's text is read, and the size of the buffer offered for
// callback texts.
constexpr int32_t kTextLimit = 260;
// WM_TIMER compares against this id and passes other timers on to DefWindowProcA.
constexpr uintptr_t kEditTimerId = 0x5456;
constexpr DWORD kTypeAheadPause = 1000;  // ms after which a typed letter starts a new search

TreeViewState& state(Window& w) { return state_of<TreeViewState>(w); }

// Compares byte by byte. The casts are needed because toupper is undefined for a negative char,
// which bytes above 0x7F can be.
bool less_nocase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

// The mask and handle are filled in even when the item is gone; its state and lParam are then left
// untouched.
void describe(TreeViewState& s, uint32_t h, TVITEMA& out) {
    out.mask.set(TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    out.hItem.set(h);
    if (const TreeNode* n = s.node(h)) {
        out.state.set(n->state);
        out.stateMask.set(0xFFFF);
        out.lParam.set(n->param);
    }
}

// Returns the parent's answer, which the "-ING" callers take as a refusal when it is not zero. A
// record that could not be made gives 0 and so counts as consent. A handle of 0 leaves its side of
// the record unfilled.
LRESULT notify_tree(Window& w, TreeViewState& s, UINT code, UINT action, uint32_t old_item, uint32_t new_item) {
    Notification<NMTREEVIEWA> n;
    if (!n.valid()) return 0;
    n->action.set(action);
    if (old_item) describe(s, old_item, n->itemOld);
    if (new_item) describe(s, new_item, n->itemNew);
    return n.send(w, code);
}

// The scroll bar and the top row follow the rows a user can see; while
// redrawing is off (a run of inserts) this waits for WM_SETREDRAW TRUE.
void relayout(Window& w, TreeViewState& s) {
    invalidate(w);
    if (!s.redraw) return;
    auto rows = static_cast<int32_t>(s.visible_rows().size());
    int32_t page = tv_page(w);
    bool want_v = rows > page;
    // The style bit is flipped when it disagrees with what is wanted, and the page is then
    // measured again under the new style.
    if (want_v != ((w.style & WS_VSCROLL) != 0)) {
        w.style ^= WS_VSCROLL;
        page = tv_page(w);
    }
    // With 30 rows and a page of 10 the top row stays within 0 to 20. The inner max keeps the
    // upper bound from going below 0, for which clamp is undefined.
    s.top = std::clamp(s.top, 0, std::max(0, rows - page));
    // The scroll range ends at the last valid top row, so WM_VSCROLL can take a thumb position as
    // the new top row unchanged.
    w.scroll[SB_VERT] = {0, std::max(0, rows - page), s.top};
}

// Opens all ancestors, then scrolls by the least amount that shows the row. The ancestors open
// without any notification and without TVIS_EXPANDEDONCE, so a later expansion by the program can
// still be told as the first.
void ensure_visible(Window& w, TreeViewState& s, uint32_t h) {
    TreeNode* n = s.node(h);
    if (!n) return;
    for (uint32_t p = n->parent; p; p = s.nodes.at(p).parent) s.nodes.at(p).state |= TVIS_EXPANDED;
    std::vector<uint32_t> rows = s.visible_rows();
    auto row = static_cast<int32_t>(std::find(rows.begin(), rows.end(), h) - rows.begin());
    // With top 5 and a page of 10, row 17 gives a new top of 8, which makes it the last row shown.
    // A page of 0 would push the top one past the row itself, hence the minimum of 1.
    int32_t page = std::max(1, tv_page(w));
    if (row < s.top) s.top = row;
    else if (row >= s.top + page) s.top = row - page + 1;
    relayout(w, s);
}

// Expands, collapses or toggles; `by_user` always tells the parent, a
// program's first expansion too (TVIS_EXPANDEDONCE marks it).
bool expand(Window& w, TreeViewState& s, uint32_t h, WPARAM action, bool by_user) {
    TreeNode* n = s.node(h);
    if (!n) return false;
    // The low two bits choose between collapse, expand and toggle; the other bits of the action
    // play no part here.
    WPARAM kind = action & 0x3;
    bool open = n->state & TVIS_EXPANDED;
    bool to_open = kind == TVE_EXPAND || (kind == TVE_TOGGLE && !open);
    // An item already in the wanted state is left alone and the parent hears nothing. A toggle
    // gets past this test, since it asks for the opposite of the present state.
    if (kind == 0 || to_open == open) return false;
    // An item without children can still open if its children_flag is set, which gives the parent
    // the chance to insert them while it handles TVN_ITEMEXPANDING.
    if (to_open && n->children.empty() && n->children_flag == 0) return false;
    bool tell = by_user || !(n->state & TVIS_EXPANDEDONCE);
    UINT told = to_open ? TVE_EXPAND : TVE_COLLAPSE;
    if (tell) {
        // A non-zero answer refuses the change. The handler may also have deleted the item, which
        // leaves the earlier pointer dangling, so the node is fetched again.
        if (notify_tree(w, s, TVN_ITEMEXPANDINGA, told, 0, h) || destroyed(w)) return false;
        n = s.node(h);
        if (!n) return false;
    }
    if (to_open) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else n->state &= ~TVIS_EXPANDED;
    // The layout is brought up to date before TVN_ITEMEXPANDED, so a parent that asks about rows
    // in its handler gets the new ones.
    relayout(w, s);
    if (tell) notify_tree(w, s, TVN_ITEMEXPANDEDA, told, 0, h);
    return true;
}

// The caret selection moves to `h` (0: none), told with TVN_SELCHANGING (a
// non-zero answer refuses) and TVN_SELCHANGED.
bool select_caret(Window& w, TreeViewState& s, uint32_t h, UINT action) {
    if (h && !s.node(h)) return false;
    // Selecting the caret item again sends no notifications; it is just brought back into view.
    if (h == s.caret) {
        if (h) ensure_visible(w, s, h);
        return true;
    }
    uint32_t old_item = s.caret;
    // The parent is asked while the old selection still stands, so a refusal needs nothing undone.
    // Both nodes are looked up after this call because its handler may have deleted them.
    if (notify_tree(w, s, TVN_SELCHANGINGA, action, old_item, h) || destroyed(w)) return false;
    if (TreeNode* o = s.node(old_item)) o->state &= ~TVIS_SELECTED;
    s.caret = h;
    if (TreeNode* n = s.node(h)) {
        n->state |= TVIS_SELECTED;
        ensure_visible(w, s, h);
    }
    invalidate(w);
    // By now the caret has moved, so a TVM_GETNEXTITEM from the handler finds the new item. The
    // result is true even if this handler destroys the window, so callers that go on must test
    // destroyed themselves.
    notify_tree(w, s, TVN_SELCHANGEDA, action, old_item, h);
    return true;
}

// Returns the new handle, or 0 when the given parent is unknown.
uint32_t insert(Window& w, TreeViewState& s, const TVINSERTSTRUCTA& in) {
    uint32_t parent = in.hParent.get();
    // Root items carry parent 0, the value that depth, siblings_of and the upward walks stop at,
    // so TVI_ROOT is turned into it first.
    if (parent == TVI_ROOT) parent = 0;
    if (parent && !s.node(parent)) return 0;
    std::vector<uint32_t>& siblings = parent ? s.nodes.at(parent).children : s.roots;
    TreeNode n;
    // Handles count up and are not taken back on deletion, so a stale handle held by the parent
    // does not come to mean the next item inserted.
    n.handle = s.next_handle++;
    n.parent = parent;
    const TVITEMA& item = in.item;
    UINT mask = item.mask.get();
    if (mask & TVIF_TEXT) {
        // The callback value is a marker in place of an address, so it has to be recognised before
        // any text is read through it.
        n.text_callback = item.pszText.get() == LPSTR_TEXTCALLBACKA;
        if (!n.text_callback) n.text = record_text(item.pszText.get(), kTextLimit);
    }
    if (mask & TVIF_PARAM) n.param = item.lParam.get();
    // Selection is kept out of the given state, as it belongs to select_caret, which keeps
    // TVIS_SELECTED in step with the caret.
    if (mask & TVIF_STATE) n.state = item.state.get() & item.stateMask.get() & ~TVIS_SELECTED;
    if (mask & TVIF_CHILDREN) n.children_flag = item.cChildren.get();
    uint32_t after = in.hInsertAfter.get();
    // Starting from the end means that an hInsertAfter handle not found among the siblings appends
    // the item, just as TVI_LAST does.
    auto at = siblings.end();
    if (after == TVI_FIRST) {
        at = siblings.begin();
    } else if (after == TVI_SORT) {
        // Goes before the first sibling with a greater text: "Banana" lands between "apple" and
        // "Cherry", and a text equal to an existing one lands after it. Siblings are not
        // reordered, so the result is sorted if they already were.
        at = std::find_if(siblings.begin(), siblings.end(),
                          [&](uint32_t other) { return less_nocase(n.text, s.nodes.at(other).text); });
    } else if (after != TVI_LAST) {
        auto found = std::find(siblings.begin(), siblings.end(), after);
        if (found != siblings.end()) at = found + 1;
    }
    uint32_t handle = n.handle;
    siblings.insert(at, handle);
    s.nodes.emplace(handle, std::move(n));
    relayout(w, s);
    return handle;
}

using Gone = std::vector<std::pair<uint32_t, int32_t>>;  // handle and lParam of each item taken away

// Removes a subtree from the map with children ahead of their parent, which is also the order in
// which the parent window later hears of them. It does not touch the list that holds `h` itself;
// the caller must take it out of there.
void forget(TreeViewState& s, uint32_t h, Gone& gone) {
    TreeNode& n = s.nodes.at(h);
    for (uint32_t c : n.children) forget(s, c, gone);
    gone.push_back({h, n.param});
    s.nodes.erase(h);
}

// Items `gone` are out of the tree: the caret and drop target leave them,
// then the parent hears TVN_DELETEITEM for each.
bool tell_deleted(Window& w, TreeViewState& s, const Gone& gone) {
    // This loop runs to its end before any notification goes out, so no handler can find a removed
    // item as caret or drop target. The caret falls to none without TVN_SELCHANGED.
    for (const auto& [handle, param] : gone) {
        if (handle == s.caret) s.caret = 0;
        if (handle == s.drop) s.drop = 0;
    }
    relayout(w, s);
    Notification<NMTREEVIEWA> note;
    for (const auto& [handle, param] : gone) {
        note.clear();
        note->itemOld.mask.set(TVIF_HANDLE | TVIF_PARAM);
        note->itemOld.hItem.set(handle);
        note->itemOld.lParam.set(param);
        note.send(w, TVN_DELETEITEMA);
        // Once the window is destroyed the remaining deletions go untold.
        if (destroyed(w)) return false;
    }
    return true;
}

// Takes one item with its subtree, or the whole tree for handle 0 or TVI_ROOT. False means the
// item was not found or the window was destroyed on the way.
bool remove(Window& w, TreeViewState& s, uint32_t h) {
    Gone gone;
    if (h == 0 || h == TVI_ROOT) {
        if (s.label.edit) s.end_label_edit(w, true);
        if (destroyed(w)) return false;
        std::vector<uint32_t> roots;
        // The root list is emptied in one step, so the state no longer names any root while forget
        // erases them.
        roots.swap(s.roots);
        for (uint32_t r : roots) forget(s, r, gone);
        return tell_deleted(w, s, gone);
    }
    // The edit is ended before the node is looked up, because the TVN_ENDLABELEDIT handler may
    // itself delete this item.
    if (s.label.edit && s.label.item == static_cast<int32_t>(h)) s.end_label_edit(w, true);
    TreeNode* n = s.node(h);
    if (destroyed(w) || !n) return false;
    std::vector<uint32_t>& siblings = n->parent ? s.nodes.at(n->parent).children : s.roots;
    // Unlinked first, while the node still exists to tell which list holds it; forget then erases
    // the node.
    siblings.erase(std::find(siblings.begin(), siblings.end(), h));
    forget(s, h, gone);
    return tell_deleted(w, s, gone);
}

LRESULT get_item(Window& w, TreeViewState& s, LPARAM lp) {
    if (!lp) return 0;
    auto& item = *reinterpret_cast<TVITEMA*>(lp);
    TreeNode* n = s.node(item.hItem.get());
    if (!n) return 0;
    UINT mask = item.mask.get();
    if (mask & TVIF_PARAM) item.lParam.set(n->param);
    if (mask & TVIF_STATE) item.state.set(n->state & item.stateMask.get());
    // Real children outweigh the stored flag, which is reported only while the item has none.
    if (mask & TVIF_CHILDREN) item.cChildren.set(n->children.empty() ? n->children_flag : 1);
    // Text comes last because a callback text runs the parent's code, after which `n` may no
    // longer be valid.
    if (mask & TVIF_TEXT) {
        std::string text = s.text_of(w, *n);
        if (destroyed(w) || !copy_to_record(item.pszText.get(), item.cchTextMax.get(), text)) return 0;
    }
    return 1;
}

LRESULT set_item(Window& w, TreeViewState& s, LPARAM lp) {
    if (!lp) return 0;
    const auto& item = *reinterpret_cast<const TVITEMA*>(lp);
    TreeNode* n = s.node(item.hItem.get());
    if (!n) return 0;
    UINT mask = item.mask.get();
    if (mask & TVIF_TEXT) {
        n->text_callback = item.pszText.get() == LPSTR_TEXTCALLBACKA;
        n->text = n->text_callback ? std::string() : record_text(item.pszText.get(), kTextLimit);
    }
    if (mask & TVIF_PARAM) n->param = item.lParam.get();
    if (mask & TVIF_STATE) {
        // Bits outside the mask keep their value: state 0x30 with mask 0x10 and new state 0
        // becomes 0x20. TVIS_SELECTED is taken out of the mask so that the selection cannot drift
        // from the caret.
        uint32_t m = item.stateMask.get() & ~TVIS_SELECTED;
        n->state = (n->state & ~m) | (item.state.get() & m);
    }
    if (mask & TVIF_CHILDREN) n->children_flag = item.cChildren.get();
    // The new state may have opened or closed the item, which changes the row count.
    relayout(w, s);
    return 1;
}

// Flags that need no item are answered first; the second switch holds those that start from `h`. A
// result of 0 means there is no such item.
uint32_t next_item(TreeViewState& s, WPARAM flag, uint32_t h) {
    std::vector<uint32_t> rows;
    // Also fills `rows`, which the callers read afterwards. An item hidden under a closed one
    // gives rows.size().
    auto row_of = [&](uint32_t item) {
        rows = s.visible_rows();
        return static_cast<int32_t>(std::find(rows.begin(), rows.end(), item) - rows.begin());
    };
    switch (flag) {
        case TVGN_ROOT: return s.roots.empty() ? 0 : s.roots.front();
        case TVGN_CARET: return s.caret;
        case TVGN_DROPHILITE: return s.drop;
        case TVGN_FIRSTVISIBLE:
            rows = s.visible_rows();
            return s.top < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(s.top)] : 0;
        // This is the last row by expansion, which may lie below the part now scrolled into view.
        case TVGN_LASTVISIBLE: rows = s.visible_rows(); return rows.empty() ? 0 : rows.back();
        default: break;
    }
    TreeNode* n = s.node(h);
    // With no item given, the child of 0 or TVI_ROOT is the first root, so a walk can start from
    // the top of the tree.
    if (!n) return flag == TVGN_CHILD && (h == 0 || h == TVI_ROOT) && !s.roots.empty() ? s.roots.front() : 0;
    const std::vector<uint32_t>& siblings = s.siblings_of(*n);
    auto at = std::find(siblings.begin(), siblings.end(), h) - siblings.begin();
    switch (flag) {
        case TVGN_NEXT: return at + 1 < static_cast<ptrdiff_t>(siblings.size()) ? siblings[static_cast<size_t>(at + 1)] : 0;
        case TVGN_PREVIOUS: return at > 0 ? siblings[static_cast<size_t>(at - 1)] : 0;
        case TVGN_PARENT: return n->parent;
        case TVGN_CHILD: return n->children.empty() ? 0 : n->children.front();
        case TVGN_NEXTVISIBLE: {
            int32_t row = row_of(h);
            return row + 1 < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(row + 1)] : 0;
        }
        case TVGN_PREVIOUSVISIBLE: {
            int32_t row = row_of(h);
            // The upper check turns away a hidden item, whose row equals the row count and would
            // otherwise yield the last row.
            return row > 0 && row < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : 0;
        }
        default: return 0;
    }
}

// The item at a client point, with where on it the point lies.
uint32_t hit(const Window& w, const TreeViewState& s, int32_t x, int32_t y, UINT& flags) {
    flags = TVHT_NOWHERE;
    // Division rounds towards zero, so a point just above the client area would otherwise count as
    // lying on the top row.
    if (y < 0) return 0;
    std::vector<uint32_t> rows = s.visible_rows();
    // With rows 19 high and top 5, y = 40 is row 5 + 2 = 7.
    int32_t row = s.top + y / tv_item_height(w);
    if (row >= static_cast<int32_t>(rows.size())) return 0;
    uint32_t h = rows[static_cast<size_t>(row)];
    const TreeNode& n = s.nodes.at(h);
    // From here the row is cut into zones: the label, everything right of it, a button zone one
    // indent wide directly left of the text, and the remaining indent. An item at depth 1 with
    // indent 19 and no root lines has its text at 22 and its button from 3 to 21.
    int32_t text_left = tv_text_left(w, s, n);
    int32_t text_right = text_left + control_font(w).text_extent(n.text).cx + 4;
    if (x >= text_left && x < text_right) flags = TVHT_ONITEMLABEL;
    else if (x >= text_right) flags = TVHT_ONITEMRIGHT;
    else if (x >= text_left - s.indent && (w.style & TVS_HASBUTTONS) && s.has_button(n)) flags = TVHT_ONITEMBUTTON;
    else flags = TVHT_ONITEMINDENT;
    return h;
}

// Returns the edit window, or 0 if the item is gone, the parent refuses or the window is
// destroyed. An edit already under way is cancelled first.
HWND begin_label_edit(Window& w, TreeViewState& s, uint32_t h) {
    if (s.label.edit) s.end_label_edit(w, true);
    TreeNode* n = s.node(h);
    if (!n || destroyed(w)) return 0;
    select_caret(w, s, h, TVC_UNKNOWN);
    // Selecting and asking for the text can both run the parent's code, so the node is fetched
    // again after each of them.
    if (destroyed(w) || !(n = s.node(h))) return 0;
    std::string text = s.text_of(w, *n);
    if (destroyed(w) || !(n = s.node(h))) return 0;
    std::vector<uint32_t> rows = s.visible_rows();
    auto row = static_cast<int32_t>(std::find(rows.begin(), rows.end(), h) - rows.begin());
    // The box starts 2 left of the text and 1 above the row and is 2 higher than it: for row 7
    // with top 5 and height 19, y is 37 and the height 21.
    int32_t x = tv_text_left(w, s, *n) - 2, y = (row - s.top) * tv_item_height(w) - 1;
    int32_t width = std::max(control_font(w).text_extent(text).cx + 24, 60);
    HWND edit = create_label_edit(w, x, y, width, tv_item_height(w) + 2, text);
    if (!edit) return 0;
    // Recorded before the parent is told, so that TVM_GETEDITCONTROL already returns the edit
    // window inside the TVN_BEGINLABELEDIT handler.
    s.label = {edit, static_cast<int32_t>(h), false};
    Notification<NMTVDISPINFOA> note;
    LabelText buffer(text);
    describe(s, h, note->item);
    // describe has just written a mask without the text bit, so the full mask must be set after
    // it.
    note->item.mask.set(TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT);
    note->item.pszText.set(buffer.address());
    note->item.cchTextMax.set(buffer.size());
    LRESULT refused = note.send(w, TVN_BEGINLABELEDITA);
    // The handler may have ended this edit, or ended it and begun another; either way this one is
    // no longer ours to show.
    if (destroyed(w) || s.label.edit != edit) return 0;
    // A refusal closes the edit without TVN_ENDLABELEDIT.
    if (refused) {
        close_label_edit(w, s.label);
        return 0;
    }
    show_label_edit(edit);
    return edit;
}

// Opens `h` and every item below it.
void expand_all(Window& w, TreeViewState& s, uint32_t h) {
    // The result is ignored on purpose of the descent: an item that is already open returns false,
    // yet its children may still be closed.
    expand(w, s, h, TVE_EXPAND, true);
    if (destroyed(w)) return;
    TreeNode* n = s.node(h);
    if (!n) return;
    // A copy, because the handlers run by the recursion may insert or delete items and change the
    // list being walked.
    const std::vector<uint32_t> children = n->children;
    for (uint32_t c : children) expand_all(w, s, c);
}

// A text in capitals by the platform's one case mapping (each character
// keeps its bytes' count), for comparing texts without case.
std::string capitals(std::string text) {
    if (!text.empty()) win::CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// A letter typed: letters within a second of each other are one search for
// the shown item whose text begins with them all, from the selected item
// on; one letter, or the same letter again, goes on to the next item
// beginning with it. A letter beyond ASCII is the whole UTF-8 character.
void type_ahead(Window& w, TreeViewState& s, char32_t letter) {
    const DWORD now = win::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFB to 5 it gives
    // 10.
    if (s.typed.empty() || now - s.typed_at > kTypeAheadPause) s.typed.clear();
    s.typed_at = now;
    s.typed += letter;
    // True for "s" and also for "sss", so repeating a letter steps through the items beginning
    // with it instead of looking for "SSS".
    const bool one_letter = s.typed.find_first_not_of(s.typed[0]) == std::u32string::npos;
    std::string search;
    for (char32_t c : one_letter ? s.typed.substr(0, 1) : s.typed) search += utf8::encode(c);
    search = capitals(search);
    const std::vector<uint32_t> rows = s.visible_rows();
    if (rows.empty()) return;
    const auto count = static_cast<int32_t>(rows.size());
    // A longer search starts at the selected item itself, so typing "ab" can stay on "abc" already
    // reached with "a". One letter starts a row further on.
    auto from = static_cast<int32_t>(std::find(rows.begin(), rows.end(), s.caret) - rows.begin());
    if (from >= count) from = one_letter ? -1 : 0;
    else if (one_letter) ++from;
    for (int32_t k = 0; k < count; ++k) {
        // Wraps around the end: with 5 rows and a start of 3 the order is 3, 4, 0, 1, 2. After a
        // one-letter start the selected item thus comes last.
        const uint32_t h = rows[static_cast<size_t>(((from + k) % count + count) % count)];
        TreeNode* n = s.node(h);
        // `rows` is a snapshot, and a handler answering for an earlier row's text may have deleted
        // this item since.
        if (!n) continue;
        const std::string text = s.text_of(w, *n);
        if (destroyed(w)) return;
        // Cutting the text by the search's byte count works because capitals keeps the number of
        // bytes.
        if (capitals(text.substr(0, search.size())) == search) {
            select_caret(w, s, h, TVC_BYKEYBOARD);
            return;
        }
    }
}

// The parent hears of the key before it takes effect. Rows and caret are read after that, since
// its handler may have changed the tree.
bool key_down(Window& w, TreeViewState& s, WPARAM key) {
    Notification<NMTVKEYDOWN> n;
    n->wVKey.set(static_cast<uint16_t>(key));
    n.send(w, TVN_KEYDOWN);
    if (destroyed(w)) return false;
    std::vector<uint32_t> rows = s.visible_rows();
    if (rows.empty()) return true;
    auto row = static_cast<int32_t>(std::find(rows.begin(), rows.end(), s.caret) - rows.begin());
    auto count = static_cast<int32_t>(rows.size());
    // Without a shown caret, row -1 makes Down arrive at row 0; Up gives -2, which the clamp below
    // also turns into row 0.
    if (row >= count) row = -1;
    int32_t page = std::max(1, tv_page(w));
    int32_t to = row;
    TreeNode* caret = s.node(s.caret);
    switch (key) {
        case VK_UP: to = row - 1; break;
        case VK_DOWN: to = row + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count - 1; break;
        // Paging keeps one row of overlap: from row 12 with a page of 10 this goes to row 3, and
        // VK_NEXT goes from 3 back to 12.
        case VK_PRIOR: to = row - page + 1; break;
        case VK_NEXT: to = row + page - 1; break;
        case VK_LEFT:
            // An open item with children closes; any other (a leaf marked
            // open too) hands the selection to its parent.
            if (caret && (caret->state & TVIS_EXPANDED) && s.has_button(*caret))
                return expand(w, s, s.caret, TVE_COLLAPSE, true);
            if (caret && caret->parent) return select_caret(w, s, caret->parent, TVC_BYKEYBOARD);
            return true;
        case VK_RIGHT:
            // A closed item opens first; pressed again on the open item, the key moves to its
            // first child.
            if (caret && !(caret->state & TVIS_EXPANDED)) return expand(w, s, s.caret, TVE_EXPAND, true);
            if (caret && !caret->children.empty()) return select_caret(w, s, caret->children.front(), TVC_BYKEYBOARD);
            return true;
        case VK_F2:
            if (w.style & TVS_EDITLABELS) begin_label_edit(w, s, s.caret);
            return true;
        case VK_ADD: return caret && expand(w, s, s.caret, TVE_EXPAND, true);
        case VK_SUBTRACT: return caret && expand(w, s, s.caret, TVE_COLLAPSE, true);
        case VK_MULTIPLY:
            if (caret) expand_all(w, s, s.caret);
            return true;
        case VK_BACK:
            if (caret && caret->parent) return select_caret(w, s, caret->parent, TVC_BYKEYBOARD);
            return true;
        case VK_RETURN: {
            Notification<NMHDR> enter;
            enter.send(w, NM_RETURN);
            return true;
        }
        default: return true;
    }
    // There is at least one row here, because the empty tree returned earlier, so the bounds are
    // in order.
    to = std::clamp(to, 0, count - 1);
    return select_caret(w, s, rows[static_cast<size_t>(to)], TVC_BYKEYBOARD);
}

}  // namespace

// A callback text is not stored, so the parent is asked afresh on each call. `n` is not read after
// the send, as the handler may delete the item; callers must likewise fetch their node again.
std::string TreeViewState::text_of(Window& w, const TreeNode& n) {
    if (!n.text_callback) return n.text;
    Notification<NMTVDISPINFOA> note;
    LowRecord buffer(kTextLimit);
    if (!note.valid() || !buffer.get()) return {};
    // A parent that writes nothing leaves an empty text.
    static_cast<char*>(buffer.get())[0] = '\0';
    note->item.mask.set(TVIF_TEXT);
    note->item.hItem.set(n.handle);
    note->item.lParam.set(n.param);
    note->item.state.set(n.state);
    note->item.pszText.set(buffer.address());
    note->item.cchTextMax.set(kTextLimit);
    note.send(w, TVN_GETDISPINFOA);
    if (destroyed(w)) return {};
    // The parent may fill the buffer it was given or point pszText at a string of its own, so the
    // address is compared to tell the two apart.
    uint32_t at = note->item.pszText.get();
    const auto* own = static_cast<const char*>(buffer.get());
    // The length is bounded, so a buffer filled without a final zero is not read past its end.
    if (at == buffer.address()) return std::string(own, strnlen(own, kTextLimit));
    return record_text(at, kTextLimit);
}

void TreeViewState::end_label_edit(Window& owner, bool cancel) {
    // `ending` stops a second pass when the parent's handler asks to end the same edit while this
    // call is still sending.
    if (!label.edit || label.ending) return;
    label.ending = true;
    auto h = static_cast<uint32_t>(label.item);
    std::string text = label_edit_text(label.edit);
    Notification<NMTVDISPINFOA> note;
    LabelText buffer(text);
    describe(*this, h, note->item);
    note->item.mask.set(TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT);
    // A cancelled edit is told with a null text, which is how the parent tells it from a finished
    // one.
    note->item.pszText.set(cancel ? 0 : buffer.address());
    note->item.cchTextMax.set(cancel ? 0 : buffer.size());
    LRESULT keep = note.send(owner, TVN_ENDLABELEDITA);
    if (destroyed(owner)) return;
    // The text is stored if the parent answers non-zero, the edit was not cancelled and the item,
    // looked up again, still exists. A callback item keeps no text here; its parent has to
    // remember the new one.
    if (TreeNode* n = node(h); n && keep && !cancel && !n->text_callback) n->text = text;
    close_label_edit(owner, label);
    invalidate(owner);
}

LRESULT treeview_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto w = window(h);
    if (!w) return 0;
    TreeViewState& s = state(*w);
    // Several messages carry the item's handle in lParam; for the others this value goes unused.
    auto item = static_cast<uint32_t>(lp);
    switch (m) {
        case WM_SIZE: case WM_STYLECHANGED: relayout(*w, s); return win::DefWindowProcA(h, m, wp, lp);
        case TVM_INSERTITEMA: return lp ? static_cast<LRESULT>(insert(*w, s, *reinterpret_cast<const TVINSERTSTRUCTA*>(lp))) : 0;
        case TVM_DELETEITEM: return remove(*w, s, item) ? 1 : 0;
        case TVM_EXPAND: return expand(*w, s, item, wp, false) ? 1 : 0;
        case TVM_GETNEXTITEM: return static_cast<LRESULT>(next_item(s, wp, item));
        case TVM_SELECTITEM:
            switch (wp) {
                case TVGN_CARET: return select_caret(*w, s, item, TVC_UNKNOWN) ? 1 : 0;
                case TVGN_DROPHILITE:
                    // Handle 0 is allowed and clears the drop target; an unknown handle leaves it
                    // as it was.
                    if (item && !s.node(item)) return 0;
                    s.drop = item;
                    invalidate(*w);
                    return 1;
                case TVGN_FIRSTVISIBLE: {
                    std::vector<uint32_t> rows = s.visible_rows();
                    auto row = std::find(rows.begin(), rows.end(), item);
                    if (row == rows.end()) return 0;
                    // relayout pulls this back near the end of the tree: with 30 rows and a page
                    // of 10, asking for row 25 gives top 20.
                    s.top = static_cast<int32_t>(row - rows.begin());
                    relayout(*w, s);
                    return 1;
                }
                default: return 0;
            }
        case TVM_GETITEMA: return get_item(*w, s, lp);
        case TVM_SETITEMA: return set_item(*w, s, lp);
        case TVM_GETITEMSTATE: {
            // Here the handle comes in wParam and lParam holds the mask of state bits wanted.
            TreeNode* n = s.node(wp);
            return n ? static_cast<LRESULT>(n->state & static_cast<uint32_t>(lp)) : 0;
        }
        case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size());
        case TVM_GETINDENT: return s.indent;
        case TVM_SETINDENT: s.indent = std::clamp(static_cast<int32_t>(wp), 4, 200); relayout(*w, s); return 0;
        case TVM_GETVISIBLECOUNT: return tv_page(*w);
        case TVM_GETITEMRECT: {
            if (!lp) return 0;
            auto& r = *reinterpret_cast<RECT*>(lp);
            // Must be read before the rectangle is written, since the left edge goes into the same
            // field.
            auto handle = static_cast<uint32_t>(r.left.get());  // the item's handle comes in the first field
            TreeNode* n = s.node(handle);
            if (!n) return 0;
            std::vector<uint32_t> rows = s.visible_rows();
            auto at = std::find(rows.begin(), rows.end(), handle);
            if (at == rows.end()) return 0;
            // Negative for a row scrolled off above. The call still succeeds then; it fails for an
            // item hidden under a closed one.
            int32_t y = (static_cast<int32_t>(at - rows.begin()) - s.top) * tv_item_height(*w);
            // A non-zero wParam asks for the label alone, zero for the full width of the client
            // area.
            int32_t left = wp ? tv_text_left(*w, s, *n) : 0;
            Insets in = nonclient_insets(*w);
            int32_t right = wp ? left + control_font(*w).text_extent(n->text).cx + 4 : w->cx - in.left - in.right;
            r.left.set(left);
            r.top.set(y);
            r.right.set(right);
            r.bottom.set(y + tv_item_height(*w));
            return 1;
        }
        case TVM_HITTEST: {
            if (!lp) return 0;
            auto& info = *reinterpret_cast<TVHITTESTINFO*>(lp);
            UINT flags = 0;
            uint32_t found = hit(*w, s, info.pt.x.get(), info.pt.y.get(), flags);
            info.flags.set(flags);
            info.hItem.set(found);
            return static_cast<LRESULT>(found);
        }
        case TVM_ENSUREVISIBLE:
            if (!s.node(item)) return 0;
            ensure_visible(*w, s, item);
            return 1;
        case TVM_EDITLABELA: return static_cast<LRESULT>(begin_label_edit(*w, s, item));
        case TVM_GETEDITCONTROL: return static_cast<LRESULT>(s.label.edit);
        case TVM_ENDEDITLABELNOW:
            // wParam TRUE discards the text, FALSE keeps it.
            if (!s.label.edit) return 0;
            s.end_label_edit(*w, wp != 0);
            return 1;
        case TVM_SETBKCOLOR: case TVM_SETTEXTCOLOR: {
            paint::Color& colour = m == TVM_SETBKCOLOR ? s.bk_color : s.text_color;
            paint::Color previous = colour;
            colour = static_cast<paint::Color>(lp);
            invalidate(*w);
            return static_cast<LRESULT>(previous);
        }
        case TVM_GETBKCOLOR: return static_cast<LRESULT>(s.bk_color);
        case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(s.text_color);
        case WM_SETREDRAW:
            s.redraw = wp != 0;
            // One relayout here makes up for those skipped while redrawing was off.
            if (s.redraw) relayout(*w, s);
            return 0;
        case WM_VSCROLL: {
            int32_t page = std::max(1, tv_page(*w));
            // The cases move the top row without checking bounds, as the relayout after them
            // clamps it. That is why SB_BOTTOM can use the count of all items, which is at least
            // the count of rows.
            switch (wp & 0xFFFF) {
                case SB_LINEUP: s.top -= 1; break;
                case SB_LINEDOWN: s.top += 1; break;
                case SB_PAGEUP: s.top -= page; break;
                case SB_PAGEDOWN: s.top += page; break;
                case SB_TOP: s.top = 0; break;
                case SB_BOTTOM: s.top = static_cast<int32_t>(s.nodes.size()); break;
                case SB_THUMBTRACK: case SB_THUMBPOSITION: s.top = static_cast<int32_t>(wp >> 16); break;
                default: return 0;
            }
            relayout(*w, s);
            return 0;
        }
        // In a dialog this has the arrow keys and typed characters come to the tree instead of
        // moving the focus or picking a control.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN: key_down(*w, s, wp); return 0;
        case WM_CHAR:
            if (wp > 0x20) type_ahead(*w, s, static_cast<char32_t>(wp));
            return 0;
        case 0x020A: {  // WM_MOUSEWHEEL: three rows a notch
            // The high word is signed: 120 moves the top row up by 3, and -240 moves it down by 6.
            s.top -= static_cast<int16_t>((wp >> 16) & 0xFFFF) * 3 / 120;
            relayout(*w, s);
            return 0;
        }
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: {
            // Changing the focus sends notifications, so the window may be gone before the hit
            // test.
            win::SetFocus(h);
            if (destroyed(*w)) return 0;
            UINT flags = 0;
            // The casts keep the sign, so a point left of or above the client area does not turn
            // into a large positive one.
            uint32_t at = hit(*w, s, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF), flags);
            // Taken before the selection moves, so the click that selects an item does not also
            // start editing it.
            bool again = at && at == s.caret && flags == TVHT_ONITEMLABEL;
            // Both branches are for the left button; a right press leaves the selection alone and
            // just sends NM_RCLICK.
            if (m == WM_LBUTTONDOWN && flags == TVHT_ONITEMBUTTON) {
                expand(*w, s, at, TVE_TOGGLE, true);
            } else if (m == WM_LBUTTONDOWN && at && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))) {
                // When the parent refuses the selection, no NM_CLICK follows.
                if (!select_caret(*w, s, at, TVC_BYMOUSE)) return 0;
            }
            if (destroyed(*w)) return 0;
            Notification<NMHDR> n;
            n.send(*w, m == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK);
            // Editing waits 500 ms so that a double click can still stop the timer and open or
            // close the item instead.
            if (!destroyed(*w) && again && m == WM_LBUTTONDOWN && (w->style & TVS_EDITLABELS))
                s.edit_timer = win::SetTimer(h, kEditTimerId, 500, 0);
            return 0;
        }
        case WM_TIMER:
            if (wp != kEditTimerId) return win::DefWindowProcA(h, m, wp, lp);
            // Timers repeat until stopped, and one click should open one edit.
            win::KillTimer(h, kEditTimerId);
            if (s.edit_timer) begin_label_edit(*w, s, s.caret);
            s.edit_timer = 0;
            return 0;
        case WM_LBUTTONDBLCLK: {
            if (s.edit_timer) win::KillTimer(h, kEditTimerId);
            s.edit_timer = 0;
            UINT flags = 0;
            uint32_t at = hit(*w, s, static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF), flags);
            // On an item's button a quick second press is a press like the
            // first (press_on_arrow): it toggles the item again.
            if (flags == TVHT_ONITEMBUTTON && press_on_arrow(m)) return treeview_proc(h, WM_LBUTTONDOWN, wp, lp);
            Notification<NMHDR> n;
            // The parent answering 0 lets the double click open or close the item.
            if (!n.send(*w, NM_DBLCLK) && !destroyed(*w) && at && (flags & TVHT_ONITEMLABEL)) expand(*w, s, at, TVE_TOGGLE, true);
            return 0;
        }
        case WM_SETFOCUS: case WM_KILLFOCUS: {
            invalidate(*w);
            Notification<NMHDR> n;
            n.send(*w, m == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        }
        case WM_DESTROY:
            // The timer is stopped and the label record dropped without TVN_ENDLABELEDIT.
            if (s.edit_timer) win::KillTimer(h, kEditTimerId);
            s.edit_timer = 0;
            s.label = LabelEdit{};
            return win::DefWindowProcA(h, m, wp, lp);
        default: return win::DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace qvplat::wnd
