// The tree view's state, shared by its message handling (treeview.cpp) and
// its painting (treeview_paint.cpp).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "label_edit.h"
#include "notification.h"
#include "qvplat/paint.h"

namespace qvplat::wnd {

struct TreeNode {
    uint32_t handle = 0;
    uint32_t parent = 0;  // 0: a root item
    std::vector<uint32_t> children;
    std::string text;
    bool text_callback = false;  // the text comes from TVN_GETDISPINFO
    int32_t param = 0;
    uint32_t state = 0;
    int32_t children_flag = 0;  // cChildren: 1 shows a button before children exist
};

struct TreeViewState final : ControlState, LabelEditOwner {
    std::unordered_map<uint32_t, TreeNode> nodes;
    std::vector<uint32_t> roots;
    uint32_t next_handle = 0x100;
    uint32_t caret = 0;
    uint32_t drop = 0;
    int32_t top = 0;  // the first visible row shown
    int32_t indent = 19;
    paint::Color bk_color = 0xFFFFFFFF;    // CLR_NONE: the window colour
    paint::Color text_color = 0xFFFFFFFF;  // CLR_NONE: the window text colour
    bool redraw = true;
    LabelEdit label;
    uintptr_t edit_timer = 0;
    std::u32string typed;  // the letters typed ahead so far, and when the last came
    DWORD typed_at = 0;

    TreeNode* node(uint32_t h) {
        auto it = nodes.find(h);
        return it == nodes.end() ? nullptr : &it->second;
    }
    const std::vector<uint32_t>& siblings_of(const TreeNode& n) const {
        return n.parent ? nodes.at(n.parent).children : roots;
    }
    int32_t depth(const TreeNode& n) const;
    bool has_button(const TreeNode& n) const { return !n.children.empty() || n.children_flag != 0; }
    // The items a user can see by expansion (not scrolling), top to bottom.
    std::vector<uint32_t> visible_rows() const;
    // The item's text, asked of the parent when it is a callback text.
    std::string text_of(Window& w, const TreeNode& n);

    bool paint(Window& w, paint::Painter& painter, const paint::Rect& client) override;
    void end_label_edit(Window& owner, bool cancel) override;
};

int32_t tv_item_height(const Window& w);
// The x of an item's text, from its depth.
int32_t tv_text_left(const Window& w, const TreeViewState& s, const TreeNode& n);
// The number of whole rows the client area shows.
int32_t tv_page(const Window& w);
LRESULT treeview_proc(HWND h, UINT m, WPARAM wp, LPARAM lp);

}  // namespace qvplat::wnd
