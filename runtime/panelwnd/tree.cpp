// Tree views: the flat item table of Panel-3 (expanded mark, level, text)
// built into the tree with each item below the nearest earlier item of the
// level above, the selected item's number in the field, the click,
// double-click and selection events, and the label edit's text taken back.
#include <algorithm>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

namespace qv::panelwnd {

namespace {

constexpr int kFirstId = 100;
constexpr uint32_t kTreeRoot = 0xFFFF0000u, kTreeFirst = 0xFFFF0001u, kTreeLast = 0xFFFF0002u,
                   kTreeSort = 0xFFFF0003u;

// The tree descriptor's fields.
struct TreeDescriptor {
    int32_t area = 0;
    int16_t count = 0, item_length = 0, text_length = 0;
    unsigned char order = 'L';
    int16_t click_event = 0, double_click_event = 0;
};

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
    unsigned char* item(int i) const { return items.data() + static_cast<size_t>(i - 1) * item_length; }
};

TreeArea tree_area(const Message& m, const TreeDescriptor& d) {
    TreeArea area;
    if (d.count <= 0 || d.item_length < 3 || d.text_length < 0 || d.text_length > d.item_length - 3) return area;
    Items items = items_of(*m.cell);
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

int16_t item_level(const unsigned char* item) {
    int16_t level;
    std::memcpy(&level, item + 1, 2);
    return level;
}

// The 32-bit record of an inserted item: parent, insert position, TVITEM.
struct InsertRecord {
    uint32_t parent, insert_after, mask, item, state, state_mask, text, text_max, image, selected_image, children,
        data;
};
static_assert(sizeof(InsertRecord) == 48);

}  // namespace

std::vector<int> tree_parents(std::span<const int> levels, std::span<const char> shown) {
    std::vector<int> parents(levels.size(), 0);
    int parent_of_level[101] = {};   // item number per level; 0 the root
    int current = 0, next = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        int level = levels[i];
        int parent;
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
        if (is_shown && next <= 100) parent_of_level[next] = static_cast<int>(i) + 1;
    }
    return parents;
}

void fill_tree(Message& m, Control& c) {
    win::HWND window = win::GetDlgItem(m.window, c.number + kFirstId);
    win::SendMessageA(window, win::WM_SETREDRAW, 0, 0);
    trace("Clearing treeview       (hWndTree)", {static_cast<int32_t>(window)});
    win::SendMessageA(window, 0x1101, 0, static_cast<win::LPARAM>(kTreeRoot));
    TreeDescriptor d = descriptor_of(c);
    TreeArea area = tree_area(m, d);
    if (area.count_word == nullptr) return;
    uint32_t order = d.order == 'F' ? kTreeFirst : d.order == 'A' ? kTreeSort : kTreeLast;
    int selected = read_number(c);
    int16_t count;
    std::memcpy(&count, area.count_word, 2);
    if (count != d.count) {
        trace("TREEVIEW-MAX corrupt (Actual/User)", {d.count, count});
        std::memcpy(area.count_word, &d.count, 2);
    }
    std::vector<int> levels(static_cast<size_t>(d.count));
    std::vector<char> shown(static_cast<size_t>(d.count));
    for (int i = 1; i <= d.count; ++i) {
        const unsigned char* item = area.item(i);
        levels[static_cast<size_t>(i - 1)] = item_level(item);
        shown[static_cast<size_t>(i - 1)] = d.text_length > 0 && item[3] != ' ' && item[3] != '\0';
    }
    std::vector<int> parents = tree_parents(levels, shown);
    std::vector<uint32_t> handles(static_cast<size_t>(d.count) + 1, kTreeRoot);
    char* text = shared_text_buffer();
    Control item_control = c;
    for (int i = 1; i <= d.count; ++i) {
        const unsigned char* item = area.item(i);
        std::string_view raw(reinterpret_cast<const char*>(item + 3), static_cast<size_t>(d.text_length));
        if (!shown[static_cast<size_t>(i - 1)] || text == nullptr) continue;
        std::string shown = display_text(m, item_control, raw).substr(0, kSharedTextSize - 1);
        std::memcpy(text, shown.c_str(), shown.size() + 1);
        InsertRecord r{};
        int parent = parents[static_cast<size_t>(i - 1)];
        r.parent = parent > 0 ? handles[static_cast<size_t>(parent)] : kTreeRoot;
        r.insert_after = order;
        r.mask = 0x000D;
        r.state = item[0] == 'E' ? 0x0020 : 0;
        r.state_mask = 0x00FF;
        r.text = shared_text_address();
        r.data = static_cast<uint32_t>(i);
        handles[static_cast<size_t>(i)] = static_cast<uint32_t>(
            win::SendMessageA(window, 0x1100, 0, reinterpret_cast<win::LPARAM>(&r)));
        unsigned char& mark = area.selection[static_cast<size_t>(i - 1)];
        if (mark == 'S' || mark == 'Y' || i == selected) {
            mark = 'S';
            win::SendMessageA(window, 0x110B, 9, static_cast<win::LPARAM>(handles[static_cast<size_t>(i)]));
        }
        trace("Tree Insert   (String/Level/Mask)", {shown.substr(0, 20), levels[static_cast<size_t>(i - 1)],
                                                    static_cast<int32_t>(r.state)});
    }
    win::SendMessageA(window, win::WM_SETREDRAW, 1, 0);
    win::InvalidateRect(window, nullptr, 1);
}

void tree_notification(Message& m, Control& c, int32_t code) {
    TreeDescriptor d = descriptor_of(c);
    const auto* record = reinterpret_cast<const unsigned char*>(m.lparam);
    switch (code) {
        case -3:
            if (d.double_click_event != 0) {
                trace("Posting event(12)    (Panel/Event)", {name_of(*m.cell), d.double_click_event, "(DblClick)"});
                record_event(*m.cell, m.window, d.double_click_event, wm::kTypeFieldOther);
            }
            return;
        case -402:
        case -451: {
            uint32_t action, old_item, new_item;
            std::memcpy(&action, record + 12, 4);
            if (action != 1 && action != 2) return;
            std::memcpy(&old_item, record + 52, 4);
            std::memcpy(&new_item, record + 92, 4);
            trace("Clearing/Setting Selection", {static_cast<int32_t>(old_item), static_cast<int32_t>(new_item)});
            TreeArea area = tree_area(m, d);
            if (area.count_word == nullptr) return;
            if (old_item >= 1 && old_item <= area.selection.size()) area.selection[old_item - 1] = 0;
            if (new_item >= 1 && new_item <= area.selection.size()) {
                area.selection[new_item - 1] = 'S';
                store_number(c, static_cast<int>(new_item));
            }
            default_processing(m);
            if (old_item >= 1) {
                if (d.click_event != 0) {
                    trace("Posting event(13)    (Panel/Event)", {name_of(*m.cell), d.click_event, "(Click)"});
                    record_event(*m.cell, m.window, d.click_event, wm::kTypeFieldOther);
                } else {
                    mark_modified(m, c);
                    if (c.option(6)) selection_event(m, c);
                }
            }
            return;
        }
        case -411:
        case -460: {
            uint32_t text_address, data;
            std::memcpy(&text_address, record + 28, 4);
            std::memcpy(&data, record + 48, 4);
            TreeArea area = tree_area(m, d);
            if (text_address == 0 || area.count_word == nullptr || data < 1 || data > area.selection.size()) return;
            unsigned char* text_field = area.item(static_cast<int>(data)) + 3;
            std::memset(text_field, ' ', static_cast<size_t>(d.text_length));
            std::string text;
            auto length = static_cast<size_t>(d.text_length);
            if (code == -460) {
                // The Unicode text, code page 1252 taken one for one below 256.
                const auto* wide = static_cast<const unsigned char*>(qvplat::arena_span(text_address, 2 * length));
                for (size_t i = 0; wide != nullptr && i < length; ++i) {
                    uint16_t unit = static_cast<uint16_t>(wide[2 * i] | (wide[2 * i + 1] << 8));
                    if (unit == 0) break;
                    text += static_cast<char>(unit < 256 ? unit : '?');
                }
            } else if (const auto* source = static_cast<const char*>(qvplat::arena_span(text_address, length))) {
                text.assign(source, ::strnlen(source, length));
            }
            trace("TVLabelEdit         (DemaskString)", {text.substr(0, 20)});
            parse_text(m, c, text);
            text = text.substr(0, text.find('\0'));
            std::memcpy(text_field, text.data(), std::min(text.size(), static_cast<size_t>(d.text_length)));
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
