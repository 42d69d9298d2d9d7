// Controls with a scroll bar of their own, sixty rows each ("Row 00" ...),
// and the first row each shows: the list box, list view, tree view and
// multi-line edit whose bar's arrows a person clicks.
#pragma once

#include <cstdio>
#include <string>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"

namespace qvtest::scroll_controls {

using namespace win;

// Builds scrolling controls filled with rows and reads back which row is at the top, so that one
// loop can treat different control classes alike. kArrowCases pairs a maker with the reader that
// fits it: a caller makes the control, passes its handle to that reader and destroys the window
// when done. Rows count from 0, so a control not yet scrolled reads 0. Text and records are put in
// GlobalAlloc blocks, because the records' fields hold 32-bit addresses.
constexpr int kRows = 60;

// first_row must get a handle from the same entry's make: it sends a message that its own control
// class understands.
struct ArrowCase {
    const char* name;
    HWND (*make)(HWND parent);
    int (*first_row)(HWND control);
};

inline std::string row_text(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "Row %02d", i);
    return text;
}

// The block takes 255 characters and the terminator; snprintf cuts longer text there.
inline char* low_copy(const std::string& text) {
    char* p = reinterpret_cast<char*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 256)));
    std::snprintf(p, 256, "%s", text.c_str());
    return p;
}

// Drops the upper half of a 64-bit pointer, so p must lie below 4 GB.
inline uint32_t low_address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The control covers 10,10 to 210,170, so a point 9 in from its far corner is 201,161.
constexpr int kLeft = 10, kTop = 10, kWidth = 200, kHeight = 160;

inline HWND make_list_box(HWND parent) {
    HWND h = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, kLeft, kTop,
                             kWidth, kHeight, parent, 5, 0, nullptr);
    for (int i = 0; i < kRows; ++i)
        SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(low_copy(row_text(i))));
    return h;
}

inline HWND make_list_view(HWND parent) {
    // The list view holds its rows' data elsewhere: sixty rows, whatever they show.
    HWND h = CreateWindowExA(0, WC_LISTVIEWA, "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDATA, kLeft,
                             kTop, kWidth, kHeight, parent, 6, 0, nullptr);
    auto* column = reinterpret_cast<LVCOLUMNA*>(static_cast<uintptr_t>(GlobalAlloc(0x40, sizeof(LVCOLUMNA))));
    // The mask names the fields that count, here the text and the width.
    column->mask.set(LVCF_TEXT | LVCF_WIDTH);
    column->cx.set(150);
    column->pszText.set(low_address(low_copy("Name")));
    SendMessageA(h, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(column));
    SendMessageA(h, LVM_SETITEMCOUNT, kRows, 0);
    return h;
}

inline HWND make_tree_view(HWND parent) {
    HWND h = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER, kLeft, kTop, kWidth, kHeight,
                             parent, 7, 0, nullptr);
    for (int i = 0; i < kRows; ++i) {
        auto* in = reinterpret_cast<TVINSERTSTRUCTA*>(static_cast<uintptr_t>(GlobalAlloc(0x40, sizeof(TVINSERTSTRUCTA))));
        in->hParent.set(0);
        // Roots added last keep the loop's order, which tree_view_top counts on.
        in->hInsertAfter.set(TVI_LAST);
        in->item.mask.set(TVIF_TEXT);
        in->item.pszText.set(low_address(low_copy(row_text(i))));
        SendMessageA(h, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(in));
    }
    return h;
}

inline HWND make_multi_line_edit(HWND parent) {
    std::string text;
    for (int i = 0; i < kRows; ++i) text += row_text(i) + "\r\n";
    // A row takes 8 bytes, so 250 bytes hold 31 whole rows and "Ro", inside low_copy's 256.
    return CreateWindowExA(0, "Edit", low_copy(text.substr(0, 250)),
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, kLeft, kTop,
                           kWidth, kHeight, parent, 8, 0, nullptr);
}

inline int list_box_top(HWND h) { return static_cast<int>(SendMessageA(h, LB_GETTOPINDEX, 0, 0)); }
inline int list_view_top(HWND h) { return static_cast<int>(SendMessageA(h, LVM_GETTOPINDEX, 0, 0)); }
inline int edit_top(HWND h) { return static_cast<int>(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0)); }
// Counts the steps from the first root to the first visible item: Row 05 on top gives 5. It walks
// siblings, which suits a tree of roots alone.
inline int tree_view_top(HWND h) {
    auto first = static_cast<uint32_t>(SendMessageA(h, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    int row = 0;
    for (auto item = static_cast<uint32_t>(SendMessageA(h, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item != 0 && item != first;
         item = static_cast<uint32_t>(SendMessageA(h, TVM_GETNEXTITEM, TVGN_NEXT, item)))
        ++row;
    return row;
}

inline const ArrowCase kArrowCases[] = {
    {"list box", make_list_box, list_box_top},
    {"list view", make_list_view, list_view_top},
    {"tree view", make_tree_view, tree_view_top},
    {"multi-line edit", make_multi_line_edit, edit_top},
};

}  // namespace qvtest::scroll_controls
