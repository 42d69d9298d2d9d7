// A fixture for the window system's tests: a private $QV_HOME, a window
// system reset before and after, a recording window procedure, and an
// input-exhausted handler that records instead of ending the process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "tests/support/tempdir.h"

namespace qvtest {

struct Seen {
    win::HWND hwnd;
    win::UINT message;
    win::WPARAM wparam;
    win::LPARAM lparam;
};

// Every message the recording procedure got, in order.
inline std::vector<Seen>& seen() {
    static std::vector<Seen> list;
    return list;
}

inline win::LRESULT recording_proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    seen().push_back({h, m, w, l});
    return win::DefWindowProcA(h, m, w, l);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QV_HOME", home_.path().c_str(), 1);
        setenv("QV_HEADLESS", "1", 1);  // never a real window from a test run
        qvplat::reset_window_system_for_testing();
        seen().clear();
        exhausted_.clear();
        qvplat::set_input_exhausted_handler([this](const std::string& text) { exhausted_.push_back(text); });
    }
    void TearDown() override { qvplat::reset_window_system_for_testing(); }

    // Registers a class with the recording procedure and `extra` window bytes.
    void register_class(const char* name, int extra = 0) {
        win::WNDCLASSEX d{};
        d.cbSize.set(sizeof d);
        d.lpfnWndProc.set(qvplat::procedure_token(recording_proc));
        d.cbWndExtra.set(extra);
        d.lpszClassName.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(low_name(name))));
        ASSERT_NE(win::RegisterClassExA(&d), 0) << win::GetLastError();
    }

    // A class name in the low arena (the class description's name field is 32 bits).
    static const char* low_name(const char* name) {
        uint32_t block = win::GlobalAlloc(0x40, 64);
        char* p = reinterpret_cast<char*>(static_cast<uintptr_t>(block));
        std::snprintf(p, 64, "%s", name);
        return p;
    }

    std::vector<win::UINT> messages_to(win::HWND h) const {
        std::vector<win::UINT> out;
        for (const Seen& s : seen())
            if (s.hwnd == h) out.push_back(s.message);
        return out;
    }

    TempDir home_;
    std::vector<std::string> exhausted_;
};

}  // namespace qvtest
