// The real display: the screen in an SDL2 window (software renderer, one
// texture the size of the screen) and SDL's keyboard and mouse events turned
// into the input sink's virtual keys, characters and screen points. SDL2 is
// loaded when the first display opens, so that headless runs never load it
// and the many libraries it brings.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "qvplat/utf8.h"
#include "qvplat/display.h"
#include "qvplat/environment.h"

namespace qvplat::paint {
namespace {

// The SDL2 functions the display calls, found in the library at run time.
struct Sdl {
#define QV_SDL_FUNCTIONS(X)                                                                                  \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_CreateWindow) X(SDL_DestroyWindow)       \
    X(SDL_CreateRenderer) X(SDL_DestroyRenderer) X(SDL_CreateTexture) X(SDL_DestroyTexture)                  \
    X(SDL_UpdateTexture) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_WaitEventTimeout)   \
    X(SDL_PollEvent) X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_GetMouseState) X(SDL_SetClipboardText)    \
    X(SDL_GetClipboardText) X(SDL_free) X(SDL_SetHint) X(SDL_PeepEvents) X(SDL_EventState)
#define QV_SDL_POINTER(name) decltype(&::name) name = nullptr;
    QV_SDL_FUNCTIONS(QV_SDL_POINTER)
#undef QV_SDL_POINTER
};

// The loaded library, or null (with the reason on standard error) when it
// cannot be had. Loaded once; never unloaded.
const Sdl* sdl() {
    static Sdl functions;
    static const Sdl* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "qv32: no display window (%s); running without one\n", dlerror());
            return;
        }
#define QV_SDL_RESOLVE(name)                                                                            \
    functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                          \
    if (!functions.name) {                                                                                \
        std::fprintf(stderr, "qv32: no display window (SDL2 lacks %s); running without one\n", #name);   \
        return;                                                                                           \
    }
        QV_SDL_FUNCTIONS(QV_SDL_RESOLVE)
#undef QV_SDL_RESOLVE
        loaded = &functions;
    });
    return loaded;
}

struct KeyMapping {
    SDL_Keycode key;
    uint32_t vk;
};

// Keys other than letters, digits and function keys.
constexpr KeyMapping kKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},       {SDLK_RETURN, 0x0D},   {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10},    {SDLK_LCTRL, 0x11},    {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},      {SDLK_RALT, 0x12},      {SDLK_PAUSE, 0x13},    {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, 0x20},     {SDLK_PAGEUP, 0x21},   {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},       {SDLK_HOME, 0x24},      {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},      {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},    {SDLK_LGUI, 0x5B},      {SDLK_RGUI, 0x5C},     {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_0, 0x60},      {SDLK_KP_1, 0x61},      {SDLK_KP_2, 0x62},     {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},      {SDLK_KP_5, 0x65},      {SDLK_KP_6, 0x66},     {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},      {SDLK_KP_9, 0x69},      {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},  {SDLK_KP_PERIOD, 0x6E}, {SDLK_KP_DIVIDE, 0x6F}, {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91}, {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB},  {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},     {SDLK_PERIOD, 0xBE},    {SDLK_SLASH, 0xBF},    {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

uint32_t virtual_key(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    for (const KeyMapping& m : kKeys) {
        if (m.key == key) return m.vk;
    }
    return 0;
}

// The character a key-down types that SDL reports as no text: Enter, Tab,
// Backspace, Esc, and Ctrl with a letter (1 to 26). 0 for none.
uint8_t control_character(SDL_Keycode key, uint16_t mod) {
    bool ctrl = mod & KMOD_CTRL;
    bool alt = mod & KMOD_ALT;
    if (alt) return 0;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ctrl ? 10 : 13;
    case SDLK_TAB: return ctrl ? 0 : 9;
    case SDLK_BACKSPACE: return ctrl ? 0x7F : 8;
    case SDLK_ESCAPE: return 27;
    default: break;
    }
    if (ctrl && key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>(1 + (key - SDLK_a));
    return 0;
}

// Hands each character of UTF-8 text to `out`.
template <typename Out>
void each_character(std::string_view text, Out out) {
    for (size_t at = 0; at < text.size();) {
        const utf8::Decoded d = utf8::decode(text, at);
        if (d.valid) out(d.code);
        at += d.length;
    }
}

// The modifier state bit of a modifier key, 0 for any other key.
uint16_t modifier_bit(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    case SDL_SCANCODE_LGUI: return KMOD_LGUI;
    case SDL_SCANCODE_RGUI: return KMOD_RGUI;
    default: return 0;
    }
}

MouseButton mouse_button(uint8_t button) {
    if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    return MouseButton::Left;
}

class SdlDisplay : public Display {
public:
    SdlDisplay(const Sdl& sdl, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, InputSink& sink)
        : sdl_(sdl), window_(window), renderer_(renderer), texture_(texture), sink_(sink) {}

    ~SdlDisplay() override {
        sdl_.SDL_StopTextInput();
        sdl_.SDL_DestroyTexture(texture_);
        sdl_.SDL_DestroyRenderer(renderer_);
        sdl_.SDL_DestroyWindow(window_);
        sdl_.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // An unchanged screen is not shown again: a full-screen upload and
    // present many times a second would keep an idle program busy.
    void present(const Screen& screen) override {
        const Surface& s = screen.surface();
        const size_t count = static_cast<size_t>(s.stride_pixels()) * static_cast<size_t>(s.height());
        if (shown_.size() == count && std::equal(shown_.begin(), shown_.end(), s.pixels())) return;
        shown_.assign(s.pixels(), s.pixels() + count);
        sdl_.SDL_UpdateTexture(texture_, nullptr, s.pixels(), s.stride_pixels() * 4);
        show();
    }

    int pump(int wait_ms) override {
        int delivered = 0;
        SDL_Event event;
        bool got = wait_ms > 0 ? sdl_.SDL_WaitEventTimeout(&event, wait_ms) : sdl_.SDL_PollEvent(&event);
        while (got) {
            if (deliver(event)) ++delivered;
            got = sdl_.SDL_PollEvent(&event);
        }
        return delivered;
    }

    void set_clipboard_text(const std::string& utf8) override { sdl_.SDL_SetClipboardText(utf8.c_str()); }

    std::optional<std::string> clipboard_text() override {
        // One request to the desktop: an empty answer is no text.
        char* text = sdl_.SDL_GetClipboardText();
        if (!text) return std::nullopt;
        std::string out = text;
        sdl_.SDL_free(text);
        if (out.empty()) return std::nullopt;
        return out;
    }

private:
    void show() {
        sdl_.SDL_RenderClear(renderer_);
        sdl_.SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        sdl_.SDL_RenderPresent(renderer_);
    }

    // When the window gets the focus, SDL presses every modifier key the
    // keyboard holds at that moment, ahead of the keys still queued. A
    // person typing ahead ("a b c" then Ctrl+O) would have Ctrl pressed
    // before the letters and lose them. Such a press is told by what SDL
    // makes of the key's own press, still queued: a repeat, since SDL holds
    // the key down already. It is left out, and that press counts as the
    // first. A modifier held since before the focus came has no press
    // queued and stays pressed; a real press is followed by its release.
    bool reconciled_press(const SDL_KeyboardEvent& key) {
        const uint16_t bit = modifier_bit(key.keysym.scancode);
        if (!focus_gained_ || bit == 0 || key.type != SDL_KEYDOWN || key.repeat) return false;
        SDL_Event queued[256];
        const int count = sdl_.SDL_PeepEvents(queued, 256, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP);
        for (int i = 0; i < count; ++i) {
            const SDL_KeyboardEvent& next = queued[i].key;
            if (next.keysym.scancode != key.keysym.scancode) continue;
            if (next.type != SDL_KEYDOWN || !next.repeat) return false;
            pressed_later_ |= bit;
            return true;
        }
        return false;
    }

    // SDL stamps an event with the time it read it, which is late when the
    // program was busy; the X server's own time of a button event (handed on
    // just before SDL's event for it) is when the person pressed. Buttons 4
    // to 7 are the wheel's turns, which SDL hands on as no button event.
    void note_server_time(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (message.subsystem != SDL_SYSWM_X11) return;
        const XEvent& x = message.msg.x11.event;
        const bool wheel = x.xbutton.button >= 4 && x.xbutton.button <= 7;
        if ((x.type == ButtonPress || x.type == ButtonRelease) && !wheel)
            server_time_ = static_cast<uint32_t>(x.xbutton.time);
#else
        (void)message;
#endif
    }

    bool deliver(const SDL_Event& e) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            uint32_t vk = virtual_key(e.key.keysym.sym);
            if (e.type == SDL_KEYDOWN) key_mapped_ = vk != 0;
            if (vk == 0) return false;
            if (reconciled_press(e.key)) return false;
            const uint16_t bit = modifier_bit(e.key.keysym.scancode);
            if (bit == 0) focus_gained_ = false;
            bool down = e.type == SDL_KEYDOWN;
            bool repeat = down && e.key.repeat && !(pressed_later_ & bit);
            pressed_later_ &= static_cast<uint16_t>(~bit);
            sink_.key(vk, down, repeat);
            const uint16_t mod = e.key.keysym.mod & static_cast<uint16_t>(~pressed_later_);
            if (uint8_t ch = down ? control_character(e.key.keysym.sym, mod) : 0) sink_.character(ch, true);
            return true;
        }
        case SDL_TEXTINPUT:
            each_character(e.text.text, [this](char32_t ch) { sink_.character(ch, key_mapped_ && ch < 0x80); });
            return true;
        case SDL_MOUSEMOTION:
            pointer_ = Point{e.motion.x, e.motion.y};
            sink_.mouse_move(*pointer_);
            return true;
        case SDL_SYSWMEVENT:
            note_server_time(*e.syswm.msg);
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            pointer_ = Point{e.button.x, e.button.y};
            const uint32_t time = server_time_ ? *server_time_ : e.button.timestamp;
            server_time_.reset();
            sink_.mouse_button(mouse_button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, *pointer_, time);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // The wheel turns where the pointer was when it turned: the
            // mouse state is where the pointer is after every event taken
            // so far, which is further on when the person moved on quickly.
            if (!pointer_) {
                int x = 0;
                int y = 0;
                sdl_.SDL_GetMouseState(&x, &y);
                pointer_ = Point{x, y};
            }
            int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            sink_.mouse_wheel(notches, *pointer_);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) show();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_gained_ = true;
            if (e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
            sink_.close_requested();
            return true;
        case SDL_QUIT: sink_.close_requested(); return true;
        default: return false;
        }
    }

    const Sdl& sdl_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    InputSink& sink_;
    // The last key pressed had a virtual key: the ASCII text it typed is
    // what the key makes anyway.
    bool key_mapped_ = false;
    std::vector<uint32_t> shown_;   // the pixels last uploaded
    std::optional<Point> pointer_;  // where the events taken so far left the pointer
    bool focus_gained_ = false;     // no key but modifiers taken since the window got the focus
    uint16_t pressed_later_ = 0;    // modifiers whose press at the focus was left out for their queued one
    std::optional<uint32_t> server_time_;  // the X server's time of the button event SDL hands on next
};

}  // namespace

bool Display::wanted() {
    if (get_env("QV_HEADLESS").value_or("") == "1") return false;
    return !get_env("DISPLAY").value_or("").empty() || !get_env("WAYLAND_DISPLAY").value_or("").empty();
}

std::unique_ptr<Display> Display::open(const Screen& screen, InputSink& sink, const std::string& title) {
    const Sdl* loaded = sdl();
    if (!loaded) return nullptr;
    const Sdl& f = *loaded;
    auto fail = [&f](const char* what) -> std::unique_ptr<Display> {
        std::fprintf(stderr, "qv32: no display window (%s: %s); running without one\n", what, f.SDL_GetError());
        return nullptr;
    };
    // The click that gives the window the desktop's focus is a click like any
    // other: a dialog that opens under the pointer is answered by one click.
    f.SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (f.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
    SDL_Window* window = f.SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                            screen.width(), screen.height(), SDL_WINDOW_SHOWN);
    if (!window) {
        auto result = fail("window");
        f.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_Renderer* renderer = f.SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? f.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                          SDL_TEXTUREACCESS_STREAMING, screen.width(), screen.height())
                                    : nullptr;
    if (!texture) {
        auto result = fail("renderer");
        if (renderer) f.SDL_DestroyRenderer(renderer);
        f.SDL_DestroyWindow(window);
        f.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    f.SDL_StartTextInput();
    f.SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    auto display = std::make_unique<SdlDisplay>(f, window, renderer, texture, sink);
    display->present(screen);
    return display;
}

}  // namespace qvplat::paint
