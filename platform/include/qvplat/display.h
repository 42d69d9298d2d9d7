// The screen and the real display.
//
// Screen: one surface the size of $QV_SCREEN ("WIDTHxHEIGHT", default
// 1024x768) onto which the window system composes its top-level surfaces in
// z-order over the desktop colour. It can be saved as a PNG like any surface.
//
// Display: when $DISPLAY or $WAYLAND_DISPLAY is set and $QV_HEADLESS is not
// "1", the screen is shown in a real window (SDL2), and the keys, characters
// and mouse actions a person makes in it are handed to an InputSink in the
// system's own terms: virtual-key codes, 8-bit characters of the system code
// page, points in screen coordinates. The window system is the sink and
// turns them into queued input like the scripted user's. Everything runs on
// the thread that calls pump(); nothing happens between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <optional>
#include <span>
#include <string>

#include "qvplat/paint.h"

namespace qvplat::paint {

// One top-level window as the screen shows it.
struct ScreenLayer {
    const Surface* surface = nullptr;
    Point position;  // of the surface's top-left, in screen coordinates
};

class Screen {
public:
    // The size from $QV_SCREEN; malformed or out-of-range values (each side
    // 64 to 16384) give 1024x768 and a message on standard error.
    static Rect configured_rect();

    explicit Screen(Rect rect = configured_rect());
    const Surface& surface() const { return surface_; }
    int32_t width() const { return surface_.width(); }
    int32_t height() const { return surface_.height(); }

    // Repaints the whole screen: the desktop colour, then `layers` from the
    // bottom of the z-order (first) to the top (last).
    void compose(std::span<const ScreenLayer> bottom_to_top);
    bool save_png(const std::string& path) const { return surface_.save_png(path); }

private:
    Surface surface_;
};

// Mouse buttons.
enum class MouseButton { Left, Right, Middle };

// Where real input goes. Calls come from Display::pump on its thread.
class InputSink {
public:
    virtual ~InputSink() = default;
    // A key went down (`repeat`: held and repeating) or up; `vk` is the
    // virtual-key code (VK_RETURN 0x0D, 'A' 0x41, VK_F1 0x70, ...), with
    // left and right Shift, Ctrl and Alt reported as VK_SHIFT, VK_CONTROL
    // and VK_MENU.
    virtual void key(uint32_t vk, bool down, bool repeat) = 0;
    // The character a key press typed (after the keyboard layout or an input
    // method), as its Unicode code; it follows the key-down that typed it.
    // `by_key`: the key was handed to key() and is one that makes this
    // character anyway (an ASCII character of a key the display maps, or a
    // Ctrl character); false for what only the layout or the input method
    // makes (a letter beyond ASCII, a character of a key with no virtual key).
    virtual void character(char32_t ch, bool by_key) = 0;
    virtual void mouse_move(Point at) = 0;
    // A button went down or up; `time_ms` is when, in milliseconds of the
    // display's own clock (only the difference of two presses counts).
    virtual void mouse_button(MouseButton button, bool down, Point at, uint32_t time_ms) = 0;
    // Wheel turns in notches (positive away from the user).
    virtual void mouse_wheel(int32_t notches, Point at) = 0;
    // The person closed the display window.
    virtual void close_requested() = 0;
};

class Display {
public:
    // True when a display is there and wanted ($DISPLAY or $WAYLAND_DISPLAY
    // set, $QV_HEADLESS not "1").
    static bool wanted();
    // Opens a window the size of the screen; null when none can be opened
    // (the reason on standard error). The sink must outlive the display.
    static std::unique_ptr<Display> open(const Screen& screen, InputSink& sink, const std::string& title = "qv32");

    virtual ~Display() = default;
    // Shows the screen's current pixels.
    virtual void present(const Screen& screen) = 0;
    // Hands the sink what input there is, waiting up to `wait_ms`
    // milliseconds for the first event (0: do not wait). Returns the number
    // of events delivered.
    virtual int pump(int wait_ms) = 0;
    // The desktop's clipboard text (UTF-8): put there (an empty text leaves
    // no text on it), and taken; nullopt when it holds none. The desktop
    // asks this process for the text it put there through the events that
    // pump() reads.
    virtual void set_clipboard_text(const std::string& utf8) = 0;
    virtual std::optional<std::string> clipboard_text() = 0;
};

}  // namespace qvplat::paint
