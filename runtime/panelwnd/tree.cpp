// Tree views: the flat item table of Panel-3 (expanded mark, level, text)
// built into the tree with each item below the nearest earlier item of the
// level above, the selected item's number in the field, the click,
// double-click and selection events, and the label edit's text taken back.
#include <algorithm>
#include <cstring>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/locale.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

// The tree descriptor's fields.
struct TreeDescriptor {
    // The defaults stand for no tree: with a count of 0 tree_area returns an empty area, and an
    // event number of 0 posts nothing.
    int32_t area = 0;
    int16_t count = 0, item_length = 0, text_length = 0;
    unsigned char order = 'L';
    int16_t click_event = 0, double_click_event = 0;
};

// Copies the value out byte by byte, since the descriptor's fields lie at odd offsets too (29 and
// 31). A field that would reach past the end reads as zero.
template <typename T>
T at(std::span<const unsigned char> bytes, size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TreeDescriptor descriptor_of(const Control& c) {
    TreeDescriptor d;
    if (c.descriptor.size() < 35) return d;
    d.area = at<int32_t>(c.descriptor, 0);
    d.count = at<int16_t>(c.descriptor, 16);
    d.item_length = at<int16_t>(c.descriptor, 18);
    d.text_length = at<int16_t>(c.descriptor, 20);
    d.order = c.descriptor[24];
    d.click_event = at<int16_t>(c.descriptor, 29);
    d.double_click_event = at<int16_t>(c.descriptor, 31);
    return d;
}

// The tree area in Panel-3: count word, selection bytes, items.
struct TreeArea {
    unsigned char* count_word = nullptr;
    std::span<unsigned char> selection;
    std::span<unsigned char> items;
    int item_length = 0;
    // Items are numbered from 1, as in the field's value and each tree item's lParam: with a
    // length of 23, item 3 starts at byte 46. The number is not checked here, so callers must keep
    // it within 1 to the count.
    unsigned char* item(int i) const { return items.data() + static_cast<size_t>(i - 1) * item_length; }
};

// The spans point into Panel-3 itself, so writing through them changes the program's data. A null
// count_word is the sign of no usable area, and callers test it before they touch the rest.
TreeArea tree_area(const Message& m, const TreeDescriptor& d) {
    TreeArea area;
    // An item is one mark byte, a two-byte level and then the text, so the text can take at most
    // the item length less 3.
    if (d.count <= 0 || d.item_length < 3 || d.text_length < 0 || d.text_length > d.item_length - 3) return area;
    Items items = items_of(*m.cell);
    // The size is worked out in 64 bits: 10 items of 23 bytes need 2 + 10 + 230 = 242 bytes.
    std::span<unsigned char> whole =
        Items::slice(items.p3, items.size3, d.area, 2 + int64_t{d.count} + int64_t{d.count} * d.item_length);
    if (whole.empty()) {
        trace("Tree area outside Panel-3", {d.area, d.count, d.item_length});
        return area;
    }
    area.count_word = whole.data();
    area.selection = whole.subspan(2, static_cast<size_t>(d.count));
    area.items = whole.subspan(2 + static_cast<size_t>(d.count));
    area.item_length = d.item_length;
    return area;
}

// The whole tree area: count word, selection bytes, items.
std::span<const unsigned char> whole(const TreeArea& area) {
    if (area.count_word == nullptr) return {};
    // The three parts lie one after the other, so the length runs from the count word to the end
    // of the last item.
    return {area.count_word, static_cast<size_t>(area.items.data() + area.items.size() - area.count_word)};
}

int16_t item_level(const unsigned char* item) {
    int16_t level;
    std::memcpy(&level, item + 1, 2);
    return level;
}

}  // namespace

// Gives for each item the number of its parent, counted from 1, with 0 for the root. An empty
// `shown` counts all items as shown; otherwise it must be as long as `levels`.
std::vector<int> tree_parents(std::span<const int> levels, std::span<const char> shown) {
    std::vector<int> parents(levels.size(), 0);
    // Slot n holds the parent for items of level n. Level 99 sets the slot for its children at
    // 100, hence 101 entries.
    int parent_of_level[101] = {};   // item number per level; 0 the root
    int current = 0, next = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        int level = levels[i];
        int parent;
        // A level outside 1 to 99 puts the item at the root, and its number, if it is shown,
        // becomes the parent for level 1. Levels 0, 1, 2, 1, all shown, give parents 0, 1, 2, 1.
        if (level < 1 || level > 99) {
            current = 0;
            parent = 0;
            next = 1;
        } else if (level < current) {
            current = level;
            parent = parent_of_level[level];
            next = level + 1;
        } else if (level == current) {
            parent = parent_of_level[level];
            next = level + 1;
        } else if (level == next) {
            parent = parent_of_level[next];
            current = next;
            ++next;
        } else {
            parent = parent_of_level[current];
            current = next;
            ++next;
        }
        parents[i] = parent;
        bool is_shown = shown.empty() || shown[i] != 0;
        // An item that is not shown gets no tree handle, so it must not become a parent: the slot
        // keeps the earlier shown item, or the root.
        if (is_shown && next <= 100) parent_of_level[next] = static_cast<int>(i) + 1;
    }
    return parents;
}

// Rebuilds the whole tree from Panel-3 in two passes: the first reads the levels and which items
// have text, the second inserts the shown items below their parents. `creating` forces the build
// even when the data has not changed.
void fill_tree(Message& m, Control& c, bool creating) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    // A label the person is editing (the program answers its timer while
    // they type) stays open: clearing the items would end the edit and drop
    // what they typed. The tree is filled again at the next update after it.
    if (win::SendMessageA(window, win::TVM_GETEDITCONTROL, 0, 0) != 0) {
        trace("Label edit kept         (hWndTree)", {static_cast<int32_t>(window)});
        return;
    }
    TreeDescriptor d = descriptor_of(c);
    TreeArea area = tree_area(m, d);
    // Rebuilt unchanged, the tree would only lose what the person expanded
    // and where they scrolled (a panel timer's Display every second).
    if (!creating && area.count_word != nullptr && shows_unchanged(m, c, whole(area))) {
        trace("Treeview unchanged      (hWndTree)", {static_cast<int32_t>(window)});
        return;
    }
    // Drawing is off from here on, so each way out below has to call redraw_on.
    win::SendMessageA(window, win::WM_SETREDRAW, 0, 0);
    trace("Clearing treeview       (hWndTree)", {static_cast<int32_t>(window)});
    // The old items go even when the area is unusable: the tree is then left empty rather than
    // showing stale entries.
    win::SendMessageA(window, win::TVM_DELETEITEM, 0, static_cast<win::LPARAM>(win::TVI_ROOT));
    if (area.count_word == nullptr) {
        redraw_on(window);
        return;
    }
    uint32_t order = d.order == 'F' ? win::TVI_FIRST : d.order == 'A' ? win::TVI_SORT : win::TVI_LAST;
    int selected = read_number(c);
    int16_t count;
    std::memcpy(&count, area.count_word, 2);
    if (count != d.count) {
        trace("TREEVIEW-MAX corrupt (Actual/User)", {d.count, count});
        // The descriptor's count wins over the program's count word, and the loops below run by
        // it.
        std::memcpy(area.count_word, &d.count, 2);
    }
    std::vector<int> levels(static_cast<size_t>(d.count));
    std::vector<char> shown(static_cast<size_t>(d.count));
    for (int i = 1; i <= d.count; ++i) {
        const unsigned char* item = area.item(i);
        levels[static_cast<size_t>(i - 1)] = item_level(item);
        // An item whose text starts with a blank or a NUL is an unused entry and is left out of
        // the tree.
        shown[static_cast<size_t>(i - 1)] = d.text_length > 0 && item[3] != ' ' && item[3] != '\0';
    }
    std::vector<int> parents = tree_parents(levels, shown);
    // Indexed by item number, so slot 0 is spare. A parent has a lower number than its children,
    // so its handle is already here when they are inserted.
    std::vector<uint32_t> handles(static_cast<size_t>(d.count) + 1, win::TVI_ROOT);
    char* text = shared_text_buffer();
    Control item_control = c;
    for (int i = 1; i <= d.count; ++i) {
        const unsigned char* item = area.item(i);
        std::string_view raw(reinterpret_cast<const char*>(item + 3), static_cast<size_t>(d.text_length));
        if (!shown[static_cast<size_t>(i - 1)] || text == nullptr) continue;
        // From here this string hides the vector of the same name, so the vector's test has to
        // come before it.
        std::string shown = display_text(m, item_control, raw);
        // One byte is left for the NUL, and the cut falls between whole UTF-8 characters.
        shown.resize(qvplat::utf8::whole_prefix(shown, kSharedTextSize - 1));
        std::memcpy(text, shown.c_str(), shown.size() + 1);
        win::TVINSERTSTRUCTA r{};
        std::memset(&r, 0, sizeof r);
        int parent = parents[static_cast<size_t>(i - 1)];
        r.hParent.set(parent > 0 ? handles[static_cast<size_t>(parent)] : win::TVI_ROOT);
        r.hInsertAfter.set(order);
        r.item.mask.set(0x000D);
        r.item.state.set(item[0] == 'E' ? 0x0020 : 0);
        r.item.stateMask.set(0x00FF);
        r.item.pszText.set(shared_text_address());
        // The item's number travels in lParam: tree_notification reads it back to find the item in
        // Panel-3.
        r.item.lParam.set(i);
        handles[static_cast<size_t>(i)] = static_cast<uint32_t>(
            win::SendMessageA(window, win::TVM_INSERTITEMA, 0, reinterpret_cast<win::LPARAM>(&r)));
        unsigned char& mark = area.selection[static_cast<size_t>(i - 1)];
        // The item can be chosen by its selection byte, 'S' or 'Y', or by the number in the field;
        // whichever it was, the byte becomes 'S'.
        if (mark == 'S' || mark == 'Y' || i == selected) {
            mark = 'S';
            win::SendMessageA(window, win::TVM_SELECTITEM, win::TVGN_CARET,
                              static_cast<win::LPARAM>(handles[static_cast<size_t>(i)]));
        }
        trace("Tree Insert   (String/Level/Mask)", {shown, levels[static_cast<size_t>(i - 1)],
                                                    static_cast<int32_t>(r.item.state.get())});
    }
    redraw_on(window);
    // Comes last because the count word and the selection bytes may have been rewritten above: it
    // has to be given the area as the fill leaves it.
    note_shown(m, c, whole(area));
}

// The code decides what m.lparam points at, so each case casts it for itself. Cases that return
// without default_processing have dealt with the notification in full.
void tree_notification(Message& m, Control& c, int32_t code) {
    TreeDescriptor d = descriptor_of(c);
    switch (code) {
        case static_cast<int32_t>(win::NM_DBLCLK):
            if (d.double_click_event != 0) {
                trace("Posting event(12)    (Panel/Event)", {name_of(*m.cell), d.double_click_event, "(DblClick)"});
                record_event(*m.cell, m.window, d.double_click_event, wm::kTypeFieldOther);
            }
            return;
        case static_cast<int32_t>(win::TVN_SELCHANGEDA):
        case -451: {
            const auto& n = *reinterpret_cast<const win::NMTREEVIEWA*>(m.lparam);
            // Other actions are dropped before the selection bytes, the field's number or the
            // events are touched.
            if (n.action.get() != 1 && n.action.get() != 2) return;
            int32_t old_item = n.itemOld.lParam.get(), new_item = n.itemNew.lParam.get();
            trace("Clearing/Setting Selection", {old_item, new_item});
            TreeArea area = tree_area(m, d);
            if (area.count_word == nullptr) return;
            // Guards the writes below: an lParam of 0, or one past the table, belongs to no entry.
            auto in_table = [&](int32_t item) { return item >= 1 && static_cast<size_t>(item) <= area.selection.size(); };
            if (in_table(old_item)) area.selection[static_cast<size_t>(old_item - 1)] = 0;
            if (in_table(new_item)) {
                area.selection[static_cast<size_t>(new_item - 1)] = 'S';
                store_number(c, new_item);
            }
            // The tree already shows this selection, so the changed bytes are noted; otherwise the
            // next fill_tree could take them for new data and rebuild.
            note_shown(m, c, whole(area));
            default_processing(m);
            // A first selection, with no old item, is stored but raises no event: old 0 and new 3
            // set byte 3 and the field's number, nothing more.
            if (old_item >= 1) {
                if (d.click_event != 0) {
                    trace("Posting event(13)    (Panel/Event)", {name_of(*m.cell), d.click_event, "(Click)"});
                    record_event(*m.cell, m.window, d.click_event, wm::kTypeFieldOther);
                } else {
                    // Without a click event of its own, the tree reports the change as a modified
                    // field, and as a selection event if option 6 is set.
                    mark_modified(m, c);
                    if (c.option(6)) selection_event(m, c);
                }
            }
            return;
        }
        case -410: {
            const auto edit = static_cast<win::HWND>(
                win::SendMessageA(win::GetDlgItem(m.window, c.number + kFirstId), win::TVM_GETEDITCONTROL, 0, 0));
            subclass_label_edit(*m.cell, edit);
            // A label stored as typed (a character kind without a display
            // mask) can hold no more than the item's text: the edit takes no
            // more, so the label the person sees is the one the program gets.
            const unsigned char kind = c.format_kind;
            const bool character = kind == 'A' || kind == 'B' || kind == 'C' || kind == '9' || kind == 'S' || kind == 'X';
            std::span<const unsigned char> mask = mask_text(m, c.mask_number);
            // The mask's second byte is its placeholder; zero means the label is shown as it
            // stands.
            const bool masked = mask.size() > 1 && mask[1] != 0;
            if (edit != 0 && character && !masked && d.text_length > 0)
                win::SendMessageA(edit, win::EM_LIMITTEXT, static_cast<win::WPARAM>(d.text_length), 0);
            default_processing(m);
            return;
        }
        case -411:
        case -460: {
            const auto& n = *reinterpret_cast<const win::NMTVDISPINFOA*>(m.lparam);
            uint32_t text_address = n.item.pszText.get();
            int32_t data = n.item.lParam.get();
            TreeArea area = tree_area(m, d);
            // A null text is how the tree view reports a cancelled edit. The item stays as it was,
            // and no result is set.
            if (text_address == 0 || area.count_word == nullptr || data < 1 ||
                static_cast<size_t>(data) > area.selection.size())
                return;
            unsigned char* text_field = area.item(data) + 3;
            std::string text;
            auto length = static_cast<size_t>(d.text_length);
            // What the person typed, whole (a formatted label may be longer
            // than the item's text); the parse then tells a cut.
            const auto room = static_cast<size_t>(std::clamp(n.item.cchTextMax.get(), 0, kLongestFieldText));
            if (code == -460) {
                // The UTF-16 text as UTF-8, the encoding of every text the run time keeps.
                const auto* wide = static_cast<const unsigned char*>(qvplat::arena_span(text_address, 2 * room));
                std::vector<win::WCHAR> units;
                for (size_t i = 0; wide != nullptr && i < room; ++i) {
                    // Each unit is put together from two bytes, low byte first.
                    auto unit = static_cast<win::WCHAR>(wide[2 * i] | (wide[2 * i + 1] << 8));
                    if (unit == 0) break;
                    units.push_back(unit);
                }
                // With no units the text stays empty; WideCharToMultiByte treats a length of 0 as
                // an error.
                if (!units.empty()) {
                    const int count = static_cast<int>(units.size());
                    // The first call measures and the second writes. The count leaves out the NUL,
                    // so none ends up in the text.
                    const int bytes =
                        win::WideCharToMultiByte(win::CP_UTF8, 0, units.data(), count, nullptr, 0, nullptr, nullptr);
                    text.resize(static_cast<size_t>(std::max(bytes, 0)));
                    win::WideCharToMultiByte(win::CP_UTF8, 0, units.data(), count, text.data(),
                                             static_cast<int>(text.size()), nullptr, nullptr);
                }
            } else if (const auto* source = static_cast<const char*>(qvplat::arena_span(text_address, room))) {
                text.assign(source, ::strnlen(source, room));
            }
            trace("TVLabelEdit         (DemaskString)", {text});
            // Copied before the parse, which works on `text` itself, so that the trace can show
            // both forms.
            const std::string typed = tracing() ? text : std::string();
            // The label is the item's text, not the field's value: it is
            // parsed at the item's length. One its kind cannot read keeps the
            // item as it was.
            if (!parse_label(m, ControlOfLength(c, d.text_length).control, text)) {
                m.result = 0;
                // A dialog procedure hands its answer to a notification back through
                // DWL_MSGRESULT: 0 makes the tree drop the new label, 1 makes it keep it.
                win::SetWindowLongA(m.window, win::DWL_MSGRESULT, 0);
                return;
            }
            // Blanks first, so that a shorter label leaves nothing of the old one behind. A longer
            // one is cut at a whole character: at length 5, "abcdé" (6 bytes) is stored as "abcd"
            // and a blank.
            std::memset(text_field, ' ', length);
            std::memcpy(text_field, text.data(), qvplat::utf8::whole_prefix(text, length));
            if (tracing()) {
                std::string_view stored(reinterpret_cast<const char*>(text_field), length);
                trace("ENDLABELEDIT   (Txt/Msk/Max/User)",
                      {display_text(m, c, stored), c.mask_number, d.text_length, typed});
            }
            m.result = 1;
            win::SetWindowLongA(m.window, win::DWL_MSGRESULT, 1);
            return;
        }
        default:
            default_processing(m);
            return;
    }
}

}  // namespace qv::panelwnd
