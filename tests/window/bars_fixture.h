// A fixture for the tests of the date picker, progress bar, status bar,
// toolbar and tooltips: a private $QV_HOME with the en-US locale, a parent
// procedure that keeps every notification and command (and answers tooltip
// text requests), the message loop fed by the scripted user, and the
// pixels of a window's client area.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/memory.h"
#include "qvplat/paint.h"
#include "qvplat/window.h"
#include "tests/syscall/trace_fixture.h"

// Its own namespace: the other fixtures of this test program have a Note
// and a parent_proc of their own.
namespace qvtest::bars {

struct Note {
    win::HWND from = 0;
    uint32_t id = 0;
    win::UINT code = 0;
    uint32_t flags = 0;       // DTN_DATETIMECHANGE: GDT_VALID / GDT_NONE
    win::SYSTEMTIME st{};     // DTN_DATETIMECHANGE: the date
    win::DWORD time = 0;      // the virtual clock when it came
};

struct BarsWorld {
    std::vector<Note> notes;
    std::vector<std::pair<win::WPARAM, win::LPARAM>> commands;
    std::string tip_text;          // the answer to TTN_NEEDTEXT ("" gives none)
    char* tip_buffer = nullptr;    // in the low arena, as the run time's shared buffer
    win::HWND destroy_on_change = 0;
};

inline BarsWorld& world() {
    static BarsWorld w;
    return w;
}

inline win::LRESULT parent_proc(win::HWND h, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    using namespace win;
    if (m == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        Note n{header->hwndFrom.get(), header->idFrom.get(), header->code.get(), 0, {}, GetTickCount()};
        if (n.code == DTN_DATETIMECHANGE) {
            const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lp);
            n.flags = change->dwFlags.get();
            n.st = change->st;
        }
        if (n.code == TTN_NEEDTEXT) {
            auto* info = reinterpret_cast<NMTTDISPINFO*>(lp);
            info->hinst.set(0);
            if (!world().tip_text.empty()) {
                std::snprintf(world().tip_buffer, 1024, "%s", world().tip_text.c_str());
                info->lpszText.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(world().tip_buffer)));
            }
        }
        world().notes.push_back(n);
        if (n.code == DTN_DATETIMECHANGE && world().destroy_on_change) DestroyWindow(world().destroy_on_change);
        return 0;
    }
    if (m == WM_COMMAND) world().commands.push_back({wp, lp});
    return DefWindowProcA(h, m, wp, lp);
}

class BarsTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        setenv("QV_HEADLESS", "1", 1);
        setenv("QV_LOCALE", "en-US", 1);
        qvplat::reset_window_system_for_testing();
        world() = BarsWorld{};
        world().tip_buffer = reinterpret_cast<char*>(static_cast<uintptr_t>(win::GlobalAlloc(0x40, 1024)));
        qvplat::set_input_exhausted_handler([](const std::string&) {});
        win::WNDCLASSEX d{};
        d.cbSize.set(sizeof d);
        d.lpfnWndProc.set(qvplat::procedure_token(parent_proc));
        d.hbrBackground.set(win::COLOR_BTNFACE + 1);
        char* name = reinterpret_cast<char*>(static_cast<uintptr_t>(win::GlobalAlloc(0x40, 16)));
        std::strcpy(name, "BarsPanel");
        d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
        ASSERT_NE(win::RegisterClassExA(&d), 0);
    }
    void TearDown() override {
        qvplat::reset_window_system_for_testing();
        unsetenv("QV_LOCALE");
        WrapperTest::TearDown();
    }

    // A visible top-level window of the recording class.
    win::HWND panel(int width = 400, int height = 300) {
        return win::CreateWindowExA(0, "BarsPanel", "Panel", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 20, 20, width,
                                    height, 0, 0, 0, nullptr);
    }
    win::HWND child(const char* cls, win::DWORD style, int x, int y, int cx, int cy, win::HWND parent, int id) {
        return win::CreateWindowExA(0, cls, "", win::WS_CHILD | win::WS_VISIBLE | style, x, y, cx, cy, parent,
                                    static_cast<win::HMENU>(id), 0, nullptr);
    }

    // Writes the scripted user's steps and runs the message loop until they
    // are used up.
    void run_script(const std::string& lines) {
        std::filesystem::create_directories(home_.path() / "script");
        std::ofstream(home_.path() / "script" / "input") << lines;
        win::MSG msg{};
        for (int guard = 0; guard < 10000 && win::GetMessageA(&msg, 0, 0, 0) > 0; ++guard) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }

    // The client area of `h` as painted now.
    qvplat::paint::Surface client_pixels(win::HWND h) {
        qvplat::paint::Surface out(0, 0);
        qvplat::with_window_surface(h, true, true,
                                    [&](qvplat::paint::Surface& s, const qvplat::paint::Rect& area,
                                        const qvplat::paint::Rect&) {
                                        out = qvplat::paint::Surface(area.width(), area.height());
                                        out.copy_from(s, area, {0, 0});
                                    });
        return out;
    }

    // How many pixels of colour `c` the screen snapshot `name` holds (inside `within`, screen coordinates).
    int snapshot_count(const std::string& name, qvplat::paint::Color c,
                       std::optional<win::RECT> within = std::nullopt) const {
        std::string png = (home_.path() / "snapshots" / (name + ".png")).string();
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            ADD_FAILURE() << "no snapshot " << png;
            cairo_surface_destroy(image);
            return -1;
        }
        const unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image), n = 0;
        int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
        int left = within ? within->left.get() : 0, top = within ? within->top.get() : 0;
        int right = within ? within->right.get() : width, bottom = within ? within->bottom.get() : height;
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                uint32_t v;
                std::memcpy(&v, data + y * stride + x * 4, 4);
                n += qvplat::paint::rgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF) == c;
            }
        cairo_surface_destroy(image);
        return n;
    }

    std::vector<Note> notes_of(win::UINT code) const {
        std::vector<Note> out;
        for (const Note& n : world().notes)
            if (n.code == code) out.push_back(n);
        return out;
    }
};

inline win::SYSTEMTIME date_time(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    win::SYSTEMTIME st{};
    st.year.set(static_cast<uint16_t>(y));
    st.month.set(static_cast<uint16_t>(mo));
    st.day.set(static_cast<uint16_t>(d));
    st.hour.set(static_cast<uint16_t>(h));
    st.minute.set(static_cast<uint16_t>(mi));
    st.second.set(static_cast<uint16_t>(s));
    return st;
}

}  // namespace qvtest::bars
