// The scripted user: reads $QV_HOME/script/input once, then carries out one
// step each time the waiting thread finds its queue empty.
#include "qvplat/scripted_user.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "control_support.h"
#include "qvplat/home.h"
#include "qvplat/menu.h"
#include "qvplat/property_sheet.h"
#include "qvplat/script.h"
#include "qvplat/shell_ui.h"
#include "qvplat/ui_journal.h"
#include "qvplat/utf8.h"

namespace qvplat::wnd {
namespace {

struct Script {
    std::filesystem::path file;
    std::vector<std::string> lines;
    size_t next = 0;
    bool loaded = false;
    // The characters of a `text` step still to type: a waiting program gets
    // them one at a time, each reaching the window that has the focus once
    // the one before it has been handled (a field filled up moves the focus
    // on, and the next character goes to the next field, as a person's do).
    std::string typing;
};

Script& script() {
    static Script s;
    return s;
}

void load() {
    Script& s = script();
    std::filesystem::path file = script_file("input");
    if (s.loaded && s.file == file) return;
    s = Script{};
    s.file = file;
    s.loaded = true;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        s.lines.push_back(line);
    }
}

void bad_line(const std::string& why) {
    std::fprintf(stderr, "%s:%zu: %s\n", script().file.string().c_str(), script().next, why.c_str());
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string plain_text(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out.push_back(c);
    return out;
}

HWND active_top() {
    if (sys().active && peek_window(sys().active)) return sys().active;
    for (HWND t : sys().top_level)
        if (auto w = peek_window(t); w && (w->style & WS_VISIBLE)) return t;
    return 0;
}

HWND find_descendant(HWND root, const std::function<bool(const Window&)>& match) {
    auto w = peek_window(root);
    if (!w) return 0;
    for (HWND c : w->children) {
        auto cw = peek_window(c);
        if (!cw) continue;
        if (match(*cw)) return c;
        if (HWND deeper = find_descendant(c, match)) return deeper;
    }
    return 0;
}

}  // namespace

// The window under a screen point (topmost, deepest visible): a child
// counts only where its parent's client area shows it. A disabled child is
// passed over, as the system's own search passes it: its parent (or a
// sibling beneath) takes the point, so a push button the program disabled
// gives nothing when clicked.
HWND window_at(int32_t x, int32_t y) {
    auto inside = [x, y](const RECT& r) {
        return x >= r.left.get() && x < r.right.get() && y >= r.top.get() && y < r.bottom.get();
    };
    std::function<HWND(HWND)> deepest = [&](HWND h) -> HWND {
        auto w = peek_window(h);
        RECT client{};
        win::GetClientRect(h, &client);
        POINT corner{};
        win::ClientToScreen(h, &corner);
        RECT shown{};
        shown.left.set(corner.x.get());
        shown.top.set(corner.y.get());
        shown.right.set(corner.x.get() + client.right.get());
        shown.bottom.set(corner.y.get() + client.bottom.get());
        if (!inside(shown)) return h;
        for (HWND c : w->children) {
            auto cw = peek_window(c);
            if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
            RECT r{};
            win::GetWindowRect(c, &r);
            if (inside(r)) return deepest(c);
        }
        return h;
    };
    for (HWND t : sys().top_level) {
        auto w = peek_window(t);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r{};
        win::GetWindowRect(t, &r);
        if (inside(r)) return deepest(t);
    }
    return 0;
}

namespace {

struct Target {
    HWND window = 0;
    int32_t x = 0, y = 0;  // client coordinates
    // X,Y targets: the screen point, whose input goes by the hit test.
    bool screen = false;
    int32_t screen_x = 0, screen_y = 0;
};

// The middle of a window's client area.
Target centre_of(HWND h) {
    RECT r{};
    win::GetClientRect(h, &r);
    return {h, r.right.get() / 2, r.bottom.get() / 2};
}

// TARGET: identifier, "text" or X,Y.
bool resolve(const std::string& spec, Target& t) {
    HWND top = active_top();
    if (spec.size() >= 2 && spec.front() == '"' && spec.back() == '"') {
        std::string wanted = plain_text(spec.substr(1, spec.size() - 2));
        t.window = find_descendant(top, [&](const Window& w) { return plain_text(w.text) == wanted; });
    } else if (spec.find(',') != std::string::npos && spec.find('@') == std::string::npos) {
        int sx = 0, sy = 0;
        if (std::sscanf(spec.c_str(), "%d,%d", &sx, &sy) != 2) return false;
        t.window = window_at(sx, sy);
        t.screen = true;
        t.screen_x = sx;
        t.screen_y = sy;
        POINT p{};
        p.x.set(sx);
        p.y.set(sy);
        if (t.window) win::ScreenToClient(t.window, &p);
        t.x = p.x.get();
        t.y = p.y.get();
        return t.window != 0;
    } else {
        char* end = nullptr;
        long id = std::strtol(spec.c_str(), &end, 10);
        if (!end || (*end && *end != '@')) return false;
        t.window = find_descendant(top, [&](const Window& w) { return (w.style & WS_CHILD) && static_cast<long>(w.id) == id; });
        if (t.window && *end == '@') {
            // ID@X,Y: a point of the control's client area, given to the
            // window shown there (a header or other child of the control).
            POINT p{};
            int cx = 0, cy = 0;
            if (std::sscanf(end + 1, "%d,%d", &cx, &cy) != 2) return false;
            p.x.set(cx);
            p.y.set(cy);
            win::ClientToScreen(t.window, &p);
            t.window = window_at(p.x.get(), p.y.get());
            if (t.window) win::ScreenToClient(t.window, &p);
            t.x = p.x.get();
            t.y = p.y.get();
            return t.window != 0;
        }
    }
    if (!t.window) return false;
    t = centre_of(t.window);
    return true;
}

// A person's click at a point of a control reaches the window shown there:
// a child of the control (a combo box's edit) takes it.
Target shown_under(Target t) {
    if (t.screen || !t.window) return t;
    POINT p{};
    p.x.set(t.x);
    p.y.set(t.y);
    win::ClientToScreen(t.window, &p);
    HWND under = window_at(p.x.get(), p.y.get());
    if (!under || under == t.window || !win::IsChild(t.window, under)) return t;
    win::ScreenToClient(under, &p);
    return {under, p.x.get(), p.y.get()};
}

}  // namespace

void user_input(HWND h, UINT message, WPARAM wp, LPARAM lp) {
    post_to_thread(peek_window(h) ? peek_window(h)->thread : current_thread(),
                   {h, message, wp, lp, sys().clock, cursor_pos()}, true);
}

void user_character(char32_t code) {
    HWND focus = sys().focus ? sys().focus : sys().active;
    if (!focus || within_disabled(focus)) return;
    user_input(focus, WM_CHAR, static_cast<WPARAM>(code), 1);
}

void user_key(UINT vk, bool down, bool alt) {
    // The keyboard's state follows the key even when no window takes it (a
    // key released after its window closed is up again).
    sys().async_key_state[vk & 0xFF] = down ? 0x80 : 0;
    HWND focus = sys().focus ? sys().focus : sys().active;
    // A disabled window takes no keys (an active window left without the
    // focus when it was disabled, the window beneath a modal box).
    if (!focus || within_disabled(focus)) return;
    // With Control held, Alt chords are plain keys (as Ctrl+Alt is on the system).
    bool control = (sys().async_key_state[0x11] & 0x80) != 0;
    bool system_key = (alt || vk == VK_MENU || vk == VK_F10) && !control;
    UINT message = system_key ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // A system key pressed with Alt held carries the context bit (29), by
    // which a field tells Alt+F5 from F10.
    uint32_t lparam = down ? 1u : 0xC0000001u;
    if (system_key && (alt || (sys().async_key_state[VK_MENU] & 0x80))) lparam |= 0x20000000u;
    user_input(focus, message, vk, static_cast<LPARAM>(lparam));
}

namespace {

std::optional<UINT> virtual_key(const std::string& name) {
    std::string n = lower(name);
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(n[0])));
    if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
        int k = std::atoi(n.c_str() + 1);
        if (k >= 1 && k <= 12) return VK_F1 + static_cast<UINT>(k - 1);
    }
    static const std::pair<const char*, UINT> names[] = {
        {"enter", VK_RETURN}, {"return", VK_RETURN}, {"tab", VK_TAB}, {"esc", VK_ESCAPE}, {"escape", VK_ESCAPE},
        {"space", VK_SPACE}, {"back", VK_BACK}, {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE},
        {"insert", VK_INSERT}, {"home", VK_HOME}, {"end", VK_END}, {"left", VK_LEFT}, {"right", VK_RIGHT},
        {"up", VK_UP}, {"down", VK_DOWN}, {"pgup", VK_PRIOR}, {"pgdn", VK_NEXT}, {"alt", VK_MENU},
        {"ctrl", VK_CONTROL}, {"shift", VK_SHIFT}, {"apps", VK_APPS}};
    for (const auto& [k, vk] : names)
        if (n == k) return vk;
    return std::nullopt;
}

bool chord(const std::string& spec) {
    std::vector<std::string> parts;
    std::stringstream ss(spec);
    for (std::string p; std::getline(ss, p, '+');) parts.push_back(p);
    if (parts.empty()) return false;
    std::vector<UINT> keys;
    for (const std::string& p : parts) {
        auto vk = virtual_key(p);
        if (!vk) return false;
        keys.push_back(*vk);
    }
    bool alt = std::find(keys.begin(), keys.end(), VK_MENU) != keys.end();
    for (UINT k : keys) user_key(k, true, alt && k != VK_MENU);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) user_key(*it, false, alt && *it != VK_MENU);
    return true;
}

// Types the character that starts at `text[at]`: by the key (and Shift)
// that types it, or, beyond ASCII, as an input method hands it over. Its
// length in bytes; 0 when nothing types it (no key, or no valid UTF-8).
// With `dry`, only the length.
size_t type_character(std::string_view text, size_t at, bool dry = false) {
    const utf8::Decoded d = utf8::decode(text, at);
    if (!d.valid) return 0;
    if (d.code >= 0x80) {
        if (!dry) user_character(d.code);
        return d.length;
    }
    const char c = text[at];
    static const std::string shifted_digits = ")!@#$%^&*(";
    static const std::string plain_punct = ";=,-./`[\\]'";
    static const std::string shifted_punct = ":+<_>?~{|}\"";
    static const UINT punct_keys[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
    UINT vk = 0;
    bool shift = false;
    if (std::isalpha(static_cast<unsigned char>(c))) {
        vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
        shift = std::isupper(static_cast<unsigned char>(c));
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
        vk = static_cast<UINT>(c);
    } else if (c == ' ') {
        vk = VK_SPACE;
    } else if (size_t k = shifted_digits.find(c); k != std::string::npos) {
        vk = '0' + static_cast<UINT>(k);
        shift = true;
    } else if (size_t p = plain_punct.find(c); p != std::string::npos) {
        vk = punct_keys[p];
    } else if (size_t q = shifted_punct.find(c); q != std::string::npos) {
        vk = punct_keys[q];
        shift = true;
    } else {
        return 0;
    }
    if (dry) return 1;
    if (shift) user_key(VK_SHIFT, true, false);
    user_key(vk, true, false);
    user_key(vk, false, false);
    if (shift) user_key(VK_SHIFT, false, false);
    return 1;
}

// Types all of `text`.
void type_text(std::string_view text) {
    for (size_t at = 0; at < text.size();) at += type_character(text, at);
}


// The cursor moves to the target.
void move_cursor(const Target& t) {
    POINT p{};
    p.x.set(t.x);
    p.y.set(t.y);
    win::ClientToScreen(t.window, &p);
    set_cursor_pos(p.x.get(), p.y.get());
}

// Keys held during a click: Shift and Control.
struct HeldKeys {
    bool shift = false, control = false;
    WPARAM buttons() const { return (shift ? MK_SHIFT : 0) | (control ? MK_CONTROL : 0); }
};

void click(Target t, const std::string& how, HeldKeys held = {}) {
    // A control named by its identifier that is disabled takes no click: the
    // press goes where a person's would, by the point under the mouse.
    if (!t.screen && within_disabled(t.window)) {
        POINT p{};
        p.x.set(t.x);
        p.y.set(t.y);
        win::ClientToScreen(t.window, &p);
        t.screen = true;
        t.screen_x = p.x.get();
        t.screen_y = p.y.get();
        t.window = window_at(t.screen_x, t.screen_y);
        if (!t.window) return;
        win::ScreenToClient(t.window, &p);
        t.x = p.x.get();
        t.y = p.y.get();
    }
    HWND top = top_level_of(t.window);
    // A point on a blocked window reaches nothing, as a person's click does.
    if (t.screen && mouse_blocked(top)) return;
    if (top != sys().active) win::SetForegroundWindow(top);
    if (!sys().capture) activate_mdi_child_under(t.window);
    move_cursor(t);
    LPARAM at = client_lparam(t.x, t.y);
    if (held.control) user_key(VK_CONTROL, true, false);
    if (held.shift) user_key(VK_SHIFT, true, false);
    WPARAM keys = held.buttons();
    auto mouse = [&](UINT message, WPARAM buttons) {
        if (t.screen) route_mouse(t.window, message, buttons, t.screen_x, t.screen_y);
        else user_input(t.window, message, buttons, at);
    };
    if (how == "rclick") {
        mouse(WM_RBUTTONDOWN, MK_RBUTTON | keys);
        mouse(WM_RBUTTONUP, keys);
    } else {
        mouse(WM_LBUTTONDOWN, MK_LBUTTON | keys);
        mouse(WM_LBUTTONUP, keys);
        if (how == "dblclick") {
            mouse(WM_LBUTTONDBLCLK, MK_LBUTTON | keys);
            mouse(WM_LBUTTONUP, keys);
        }
    }
    if (held.shift) user_key(VK_SHIFT, false, false);
    if (held.control) user_key(VK_CONTROL, false, false);
}

// "Shift+click", "Ctrl+dblclick", ...: the held keys in front of the verb.
bool split_held_keys(std::string& verb, HeldKeys& held) {
    for (size_t plus; (plus = verb.find('+')) != std::string::npos; verb.erase(0, plus + 1)) {
        std::string key = verb.substr(0, plus);
        if (key == "shift") held.shift = true;
        else if (key == "ctrl") held.control = true;
        else return false;
    }
    return true;
}

std::string quoted_rest(const std::string& line, size_t from) {
    size_t open = line.find('"', from);
    size_t close = line.rfind('"');
    if (open == std::string::npos || close == open) return std::string();
    return line.substr(open + 1, close - open - 1);
}

// One step; false with the reason when the line is bad. With `one_key`, a
// `text` step types its first character and keeps the rest for the steps after.
bool run(const std::string& line, std::string& why, bool one_key) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    verb = lower(verb);
    std::string rest;
    std::getline(in, rest);
    rest.erase(0, rest.find_first_not_of(' '));
    if (verb == "key") {
        if (!chord(rest)) return (why = "unknown key chord \"" + rest + "\"", false);
        return true;
    }
    if (verb == "text") {
        std::string text = quoted_rest(line, 4);
        for (size_t at = 0, n = 0; at < text.size(); at += n)
            if ((n = type_character(text, at, true)) == 0)
                return (why = std::string("no key types '") + text[at] + "'", false);
        if (one_key && !text.empty()) {
            script().typing = text.substr(type_character(text, 0));
            return true;
        }
        type_text(text);
        return true;
    }
    HeldKeys held;
    if (!split_held_keys(verb, held)) return (why = "unknown held key in \"" + verb + "\"", false);
    if (verb == "click" || verb == "rclick" || verb == "dblclick") {
        Target t;
        if (!resolve(rest, t)) return (why = "no window " + rest, false);
        click(shown_under(t), verb, held);
        return true;
    }
    if (held.shift || held.control) return (why = "keys held only for clicks", false);
    if (verb == "hover") {
        Target t;
        if (!resolve(rest, t)) return (why = "no window " + rest, false);
        move_cursor(t);
        user_input(t.window, WM_MOUSEMOVE, 0, client_lparam(t.x, t.y));
        return true;
    }
    if (verb == "sheet") {
        static const std::pair<const char*, int> buttons[] = {
            {"ok", IDOK}, {"cancel", IDCANCEL}, {"apply", IDC_SHEET_APPLY}, {"help", IDHELP},
            {"back", IDC_SHEET_BACK}, {"next", IDC_SHEET_NEXT}, {"finish", IDC_SHEET_FINISH}};
        for (const auto& [name, id] : buttons) {
            if (lower(rest) != name) continue;
            HWND b = win::GetDlgItem(active_top(), id);
            if (!b) return (why = "the active window has no " + rest + " button", false);
            click(centre_of(b), verb);
            return true;
        }
        return (why = "unknown sheet button " + rest, false);
    }
    if (verb == "tab") {
        HWND tab = find_descendant(active_top(), [](const Window& w) { return is_class(w, "SYSTABCONTROL32"); });
        RECT r{};
        char* end = nullptr;
        long index = std::strtol(rest.c_str(), &end, 10);
        if (!tab || !end || *end || !win::SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                                       reinterpret_cast<LPARAM>(&r)))
            return (why = "no tab " + rest, false);
        click({tab, (r.left.get() + r.right.get()) / 2, (r.top.get() + r.bottom.get()) / 2}, verb);
        return true;
    }
    if (verb == "select") {
        size_t space = rest.find(' ');
        Target t;
        if (space == std::string::npos || !resolve(rest.substr(0, space), t)) return (why = "no list " + rest, false);
        std::string which = rest.substr(space + 1);
        int32_t index = -1;
        if (!which.empty() && which.front() == '"') {
            std::string wanted = which.substr(1, which.size() >= 2 ? which.size() - 2 : 0);
            auto w = peek_window(t.window);
            const ListCore* list = w && is_class(*w, "LISTBOX") ? listbox_list(*w) : w ? combobox_list(*w) : nullptr;
            if (list) index = static_cast<int32_t>(list->find(-1, wanted.c_str(), true));
        } else {
            index = std::atoi(which.c_str());
        }
        if (!choose_list_item(t.window, index)) return (why = "no item " + which, false);
        return true;
    }
    if (verb == "menu") {
        HWND top = active_top();
        std::optional<uint32_t> id = menu_command(top, rest);
        if (!id) return (why = "no menu command " + rest, false);
        win::PostMessageA(top, WM_COMMAND, *id & 0xFFFF, 0);
        return true;
    }
    if (verb == "syscommand") {
        static const std::pair<const char*, WPARAM> commands[] = {{"close", SC_CLOSE}, {"minimize", SC_MINIMIZE},
                                                                  {"maximize", SC_MAXIMIZE}, {"restore", SC_RESTORE},
                                                                  {"keymenu", SC_KEYMENU}};
        for (const auto& [name, sc] : commands)
            if (lower(rest) == name) {
                win::PostMessageA(active_top(), WM_SYSCOMMAND, sc, 0);
                return true;
            }
        return (why = "unknown system command " + rest, false);
    }
    if (verb == "move" || verb == "resize") {
        int a = 0, b = 0;
        HWND top = active_top();
        auto w = peek_window(top);
        if (!w || std::sscanf(rest.c_str(), "%d %d", &a, &b) != 2) return (why = "bad " + verb, false);
        send(top, WM_ENTERSIZEMOVE, 0, 0);
        if (verb == "move") win::MoveWindow(top, a, b, w->cx, w->cy, 1);
        else win::MoveWindow(top, w->x, w->y, a, b, 1);
        send(top, WM_EXITSIZEMOVE, 0, 0);
        return true;
    }
    if (verb == "scroll") {
        std::istringstream words(rest);
        std::string bar, action;
        int n = 0;
        words >> bar >> action >> n;
        static const std::pair<const char*, WPARAM> actions[] = {
            {"lineup", SB_LINEUP}, {"linedown", SB_LINEDOWN}, {"pageup", SB_PAGEUP}, {"pagedown", SB_PAGEDOWN},
            {"thumb", SB_THUMBPOSITION}};
        UINT message = lower(bar) == "horz" ? WM_HSCROLL : WM_VSCROLL;
        for (const auto& [name, code] : actions)
            if (lower(action) == name) {
                WPARAM wp = code | (code == SB_THUMBPOSITION ? (static_cast<uint32_t>(n & 0xFFFF) << 16) : 0);
                HWND top = active_top();
                if (code == SB_THUMBPOSITION) win::PostMessageA(top, message, SB_THUMBTRACK | (wp & 0xFFFF0000u), 0);
                win::PostMessageA(top, message, wp, 0);
                win::PostMessageA(top, message, SB_ENDSCROLL, 0);
                return true;
            }
        return (why = "unknown scroll action " + action, false);
    }
    if (verb == "drop") {
        size_t space = rest.find(' ');
        Target t;
        if (space == std::string::npos || !resolve(rest.substr(0, space), t)) return (why = "no window " + rest, false);
        std::vector<std::string> files;
        std::stringstream list(rest.substr(space + 1));
        for (std::string f; std::getline(list, f, ';');) files.push_back(f);
        if (!drop_files(t.window, files, t.x, t.y)) return (why = "the window takes no files", false);
        return true;
    }
    if (verb == "wait") {
        char* end = nullptr;
        long ms = std::strtol(rest.c_str(), &end, 10);
        if (!end || *end || ms < 0) return (why = "bad wait " + rest, false);
        sys().clock += static_cast<uint32_t>(ms);
        return true;
    }
    if (verb == "waitfile") {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(rest) && std::chrono::steady_clock::now() < until) {
            serve_foreign_requests();  // other processes may talk to us meanwhile
            end_program_if_asked();
            // Other threads post and send meanwhile; their sends are run.
            wait_released(std::chrono::milliseconds(10));
            deliver_sent(own_queue());
        }
        if (!std::filesystem::exists(rest)) return (why = "no file " + rest + " after 30 s", false);
        return true;
    }
    if (verb == "snapshot") {
        if (rest.empty() || rest.find('/') != std::string::npos || rest.find("..") != std::string::npos)
            return (why = "bad snapshot name " + rest, false);
        save_snapshot(rest);
        return true;
    }
    if (verb == "endsession") {
        end_session();
        return true;
    }
    return (why = "unknown step \"" + verb + "\"", false);
}

}  // namespace

}  // namespace qvplat::wnd

namespace qvplat {

using namespace wnd;

namespace {

bool next_step(bool one_key) {
    Guard g(sys().lock);
    load();
    Script& s = script();
    if (!s.typing.empty()) {
        // The rest of a text step: one key for a waiting program; all of it,
        // before the next line, for steps taken while the program is busy.
        std::string rest = std::move(s.typing);
        s.typing.clear();
        if (one_key) {
            s.typing = rest.substr(type_character(rest, 0));
            return true;
        }
        type_text(rest);
    }
    while (s.next < s.lines.size()) {
        const std::string line = s.lines[s.next++];
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::string why;
        journal_ui("input", {line.substr(first)});
        if (run(line.substr(first), why, one_key)) return true;
        bad_line(why);
    }
    return false;
}

}  // namespace

bool scripted_user_step() { return next_step(false); }

namespace wnd {

bool scripted_user_key_step() { return next_step(true); }

}  // namespace wnd

std::string scripted_user_position() {
    Guard g(sys().lock);
    Script& s = script();
    if (!s.loaded || s.lines.empty()) return "no script " + script_file("input").string();
    std::string where = s.file.string() + ":" + std::to_string(s.next);
    if (!s.typing.empty()) where += " (\"" + s.typing + "\" still to type)";
    if (s.next > 0 && s.next <= s.lines.size()) where += ": " + s.lines[s.next - 1];
    return where + " (last step; the script has no more)";
}

void reset_scripted_user() {
    Guard g(sys().lock);
    script() = Script{};
}

}  // namespace qvplat
