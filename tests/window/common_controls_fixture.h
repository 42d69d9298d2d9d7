// A fixture for the list and tree view tests: a frameless top-level parent
// at the screen's origin (client = screen coordinates) whose procedure
// records every WM_NOTIFY with its fields and answers as the test says, the
// scripted user's input file, a message loop that runs until the script is
// used up, and records in the low arena.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/scripted_user.h"
#include "tests/window/window_fixture.h"

namespace qvtest {

inline constexpr win::UINT kListId = 200, kTreeId = 300;

struct Note {
    win::UINT code = 0;
    int32_t item = 0;  // iItem, or the tree's new item
    int32_t sub = 0;   // iSubItem, or the tree's old item
    uint32_t new_state = 0;
    uint32_t old_state = 0;
    uint32_t action = 0;  // the tree's action, the key of a KEYDOWN
    std::string text;
    bool null_text = false;
    bool operator==(const Note&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << "{code " << static_cast<int32_t>(n.code) << " item " << n.item << " sub " << n.sub << " new "
               << n.new_state << " old " << n.old_state << " action " << n.action << " text \"" << n.text << "\""
               << (n.null_text ? " null" : "") << "}";
}

// What the parent does with notifications: the answers and the records.
struct Parent {
    std::vector<Note> notes;
    std::set<win::UINT> quiet{win::LVN_GETDISPINFOA, win::LVN_ODCACHEHINT, win::NM_CUSTOMDRAW, win::TVN_GETDISPINFOA,
                              win::NM_SETFOCUS, win::NM_KILLFOCUS};
    std::function<win::LRESULT(const win::NMHDR&, win::LPARAM)> answer;  // called first; -1 = default answer
    // List view display requests.
    int64_t requests = 0;
    int32_t lowest = 0x7FFFFFFF, highest = -1;
    int32_t hint_from = -1, hint_to = -1;
    int64_t outside_hint = 0;  // requests for rows outside the last hint
    std::set<int32_t> app_selected;
    bool no_text = false;
};

inline Parent*& current_parent() {
    static Parent* p = nullptr;
    return p;
}

inline win::LRESULT parent_notify(const win::NMHDR& hdr, win::LPARAM lp) {
    using namespace win;
    Parent& p = *current_parent();
    UINT code = hdr.code.get();
    if (p.answer) {
        LRESULT r = p.answer(hdr, lp);
        if (r != -1) return r;
    }
    Note n;
    n.code = code;
    switch (code) {
        case LVN_GETDISPINFOA: {
            auto& d = *reinterpret_cast<NMLVDISPINFOA*>(lp);
            int32_t row = d.item.iItem.get();
            ++p.requests;
            p.lowest = std::min(p.lowest, row);
            p.highest = std::max(p.highest, row);
            if (row < p.hint_from || row > p.hint_to) ++p.outside_hint;
            if ((d.item.mask.get() & LVIF_TEXT) && !p.no_text) {
                char* buffer = reinterpret_cast<char*>(static_cast<uintptr_t>(d.item.pszText.get()));
                std::snprintf(buffer, static_cast<size_t>(d.item.cchTextMax.get()), "R%dC%d", row, d.item.iSubItem.get());
            } else if (p.no_text) {
                d.item.pszText.set(0);
            }
            if (d.item.mask.get() & LVIF_STATE)
                d.item.state.set(p.app_selected.count(row) ? (LVIS_SELECTED & d.item.stateMask.get()) : 0);
            break;
        }
        case LVN_ODCACHEHINT: {
            const auto& h = *reinterpret_cast<const NMLVCACHEHINT*>(lp);
            p.hint_from = h.iFrom.get();
            p.hint_to = h.iTo.get();
            n.item = h.iFrom.get();
            n.sub = h.iTo.get();
            break;
        }
        case LVN_ITEMCHANGING: case LVN_ITEMCHANGED: case LVN_COLUMNCLICK: case LVN_DELETEALLITEMS:
        case LVN_BEGINDRAG: {
            const auto& l = *reinterpret_cast<const NMLISTVIEW*>(lp);
            n.item = l.iItem.get();
            n.sub = l.iSubItem.get();
            n.new_state = l.uNewState.get();
            n.old_state = l.uOldState.get();
            if (code == LVN_ITEMCHANGED && (l.uChanged.get() & LVIF_STATE) && (l.uNewState.get() ^ l.uOldState.get()) & LVIS_SELECTED) {
                if (l.iItem.get() == -1) p.app_selected.clear();
                else if (l.uNewState.get() & LVIS_SELECTED) p.app_selected.insert(l.iItem.get());
                else p.app_selected.erase(l.iItem.get());
            }
            break;
        }
        case LVN_ODSTATECHANGED: {
            const auto& o = *reinterpret_cast<const NMLVODSTATECHANGE*>(lp);
            n.item = o.iFrom.get();
            n.sub = o.iTo.get();
            n.new_state = o.uNewState.get();
            n.old_state = o.uOldState.get();
            for (int32_t r = o.iFrom.get(); r <= o.iTo.get(); ++r) p.app_selected.insert(r);
            break;
        }
        case NM_CLICK: case NM_DBLCLK: case NM_RCLICK: case LVN_ITEMACTIVATE:
            if (hdr.idFrom.get() == kListId) {  // the tree view's clicks carry only the NMHDR
                const auto& a = *reinterpret_cast<const NMITEMACTIVATE*>(lp);
                n.item = a.iItem.get();
                n.sub = a.iSubItem.get();
            }
            break;
        case LVN_KEYDOWN: case TVN_KEYDOWN: n.action = reinterpret_cast<const NMLVKEYDOWN*>(lp)->wVKey.get(); break;
        case LVN_BEGINLABELEDITA: case LVN_ENDLABELEDITA: {
            const auto& d = *reinterpret_cast<const NMLVDISPINFOA*>(lp);
            n.item = d.item.iItem.get();
            n.null_text = d.item.pszText.get() == 0;
            if (!n.null_text) {
                n.text = reinterpret_cast<const char*>(static_cast<uintptr_t>(d.item.pszText.get()));
                // The run time reads a whole field's length from the text.
                EXPECT_NE(qvplat::arena_span(d.item.pszText.get(), 256), nullptr);
            }
            p.notes.push_back(n);
            return code == LVN_ENDLABELEDITA ? 1 : 0;
        }
        case TVN_BEGINLABELEDITA: case TVN_ENDLABELEDITA: {
            const auto& d = *reinterpret_cast<const NMTVDISPINFOA*>(lp);
            n.item = static_cast<int32_t>(d.item.hItem.get());
            n.null_text = d.item.pszText.get() == 0;
            if (!n.null_text) {
                n.text = reinterpret_cast<const char*>(static_cast<uintptr_t>(d.item.pszText.get()));
                EXPECT_NE(qvplat::arena_span(d.item.pszText.get(), 256), nullptr);
            }
            p.notes.push_back(n);
            return code == TVN_ENDLABELEDITA ? 1 : 0;
        }
        case TVN_SELCHANGINGA: case TVN_SELCHANGEDA: case TVN_ITEMEXPANDINGA: case TVN_ITEMEXPANDEDA:
        case TVN_DELETEITEMA: {
            const auto& t = *reinterpret_cast<const NMTREEVIEWA*>(lp);
            n.action = t.action.get();
            n.item = static_cast<int32_t>(t.itemNew.hItem.get());
            n.sub = static_cast<int32_t>(t.itemOld.hItem.get());
            n.new_state = static_cast<uint32_t>(t.itemNew.lParam.get());
            n.old_state = static_cast<uint32_t>(t.itemOld.lParam.get());
            break;
        }
        default: break;
    }
    if (!p.quiet.count(code)) p.notes.push_back(n);
    return 0;
}

inline win::LRESULT parent_proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    if (m == win::WM_NOTIFY && current_parent() && l)
        return parent_notify(*reinterpret_cast<const win::NMHDR*>(l), l);
    return win::DefWindowProcA(h, m, w, l);
}

class CommonControlsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        current_parent() = &parent_;
        win::WNDCLASSEX d{};
        d.cbSize.set(sizeof d);
        d.lpfnWndProc.set(qvplat::procedure_token(parent_proc));
        d.hbrBackground.set(win::COLOR_BTNFACE + 1);
        d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name("CcParent"))));
        ASSERT_NE(win::RegisterClassExA(&d), 0);
        top_ = win::CreateWindowExA(0, "CcParent", "Parent", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 480, 320, 0, 0, 0,
                                    nullptr);
        ASSERT_NE(top_, 0u);
    }
    void TearDown() override {
        current_parent() = nullptr;
        WindowTest::TearDown();
    }

    void script(const std::string& lines) {
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / "input") << lines;
        qvplat::reset_scripted_user();
    }
    // Runs the message loop until the script is used up.
    void run_loop() {
        win::MSG m{};
        for (int guard = 0; guard < 200000 && win::GetMessageA(&m, 0, 0, 0) > 0; ++guard) {
            win::TranslateMessage(&m);
            win::DispatchMessageA(&m);
        }
    }
    // A zeroed record in the low arena (its address fits 32-bit fields).
    template <typename Record>
    static Record* low() {
        return reinterpret_cast<Record*>(static_cast<uintptr_t>(win::GlobalAlloc(0x40, sizeof(Record))));
    }
    static char* low_text(const char* text) {
        char* p = reinterpret_cast<char*>(static_cast<uintptr_t>(win::GlobalAlloc(0x40, 256)));
        std::snprintf(p, 256, "%s", text);
        return p;
    }
    static uint32_t addr(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
    static win::LPARAM lp(const void* p) { return reinterpret_cast<win::LPARAM>(p); }

    // The codes of the notes, leaving out those in `except`.
    std::vector<win::UINT> codes() const {
        std::vector<win::UINT> out;
        for (const Note& n : parent_.notes) out.push_back(n.code);
        return out;
    }

    // Reads a PNG back with cairo and hands its pixels (0x00RRGGBB) over.
    static uint32_t png_pixel(cairo_surface_t* s, int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    }
    static int count_png(cairo_surface_t* s, int left, int top, int right, int bottom, qvplat::paint::Color c) {
        uint32_t want = (qvplat::paint::red(c) << 16) | (qvplat::paint::green(c) << 8) | qvplat::paint::blue(c);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += png_pixel(s, x, y) == want;
        return n;
    }

    Parent parent_;
    win::HWND top_ = 0;
};

}  // namespace qvtest
