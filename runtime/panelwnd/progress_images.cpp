// Progress bars and image controls. A progress field holds a percentage in
// its first three digits, and the bar is moved by the difference to where it
// stands. An image field names a picture (BMP through LoadImage, PNG, JPEG
// and others through GDI+), shown by a picture static inside a scrolling
// image window, fitted to the control unless it asks for its real size; a
// picture that cannot be loaded shows the run time's own "notfnd" bitmap.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/image.h"
#include "qvplat/locale.h"
#include "qvplat/paths.h"
#include "qvplat/process.h"
#include "qvplat/window.h"
#include "runtime/panelwnd/panel_window.h"
#include "runtime/panelwnd/window_state.h"

extern "C" int QV_XFER(void* cell, void* name);

namespace qv::panelwnd {

namespace {

constexpr win::UINT kSetPosition = 0x0402, kDeltaPosition = 0x0403, kGetPosition = 0x0408;
constexpr uint32_t kRealSize = 0x0800;
constexpr win::UINT kLoadFromFile = 0x2010, kCopyDeleteOriginal = 0x0008;
constexpr int kPlaceholderSize = 32;

bool iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The file a picture name stands for. Names reach the run time upper-cased
// from COBOL programs; the file is found whatever the case of its name and
// of its folders' names.
std::string find_picture(const std::string& name) {
    std::string found = qvplat::find_ignoring_case(name);
    return found.empty() ? name : found;
}

win::HBITMAP load_with_gdiplus(Message& m, const std::string& path) {
    uint32_t token = m.global->gdiplus_token.get();
    if (token == 0) {
        win::GdiplusStartupInput input{};
        input.GdiplusVersion.set(1);
        if (win::GdiplusStartup(&token, &input, nullptr) != win::Ok) return 0;
        m.global->gdiplus_token.set(token);
    }
    // File names are the bytes the file system holds, UTF-8 on this platform:
    // the wide name must reach the same file that LoadImageA reaches.
    win::WCHAR wide[1024] = {};
    if (win::MultiByteToWideChar(win::CP_UTF8, 0, path.c_str(), -1, wide, 1024) == 0) return 0;
    uint32_t image = 0;
    win::HBITMAP bitmap = 0;
    if (win::GdipLoadImageFromFile(reinterpret_cast<const char16_t*>(wide), &image) == win::Ok) {
        win::GdipCreateHBITMAPFromBitmap(image, &bitmap, 0);
        win::GdipDisposeImage(image);
    }
    return bitmap;
}

// The picture shown for a name that loads nothing: the bitmap resource
// "notfnd" of the library's own module, a grey square with a red cross. A
// run time linked into a program (no library file, so no resources beside
// it) draws the same square itself.
win::HBITMAP drawn_placeholder() {
    win::HDC screen = win::GetDC(0);
    win::HDC dc = win::CreateCompatibleDC(screen);
    win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, kPlaceholderSize, kPlaceholderSize);
    win::ReleaseDC(0, screen);
    if (dc == 0 || bitmap == 0) {
        if (dc != 0) win::DeleteDC(dc);
        return bitmap;
    }
    win::HGDIOBJ before = win::SelectObject(dc, bitmap);
    win::RECT all{};
    all.right.set(kPlaceholderSize);
    all.bottom.set(kPlaceholderSize);
    win::HBRUSH grey = win::CreateSolidBrush(0x00C0C0C0);
    win::FillRect(dc, &all, grey);
    win::DeleteObject(grey);
    win::HBRUSH red = win::CreateSolidBrush(0x000000FF);
    for (int i = 4; i < kPlaceholderSize - 4; ++i) {
        for (int x : {i, kPlaceholderSize - 1 - i}) {
            win::RECT dot{};
            dot.left.set(x - 1);
            dot.top.set(i - 1);
            dot.right.set(x + 2);
            dot.bottom.set(i + 2);
            win::FillRect(dc, &dot, red);
        }
    }
    win::DeleteObject(red);
    win::SelectObject(dc, before);
    win::DeleteDC(dc);
    return bitmap;
}

win::HBITMAP placeholder() {
    win::HANDLE library = win::GetModuleHandleA("QV32.DLL");
    auto bitmap = library != 0 ? static_cast<win::HBITMAP>(win::LoadImageA(library, "notfnd", win::IMAGE_BITMAP, 0, 0, 0))
                               : win::HBITMAP{0};
    return bitmap != 0 ? bitmap : drawn_placeholder();
}

win::HBITMAP load_picture(Message& m, const Control& c, std::string name, win::HWND image_window) {
    win::HBITMAP bitmap = 0;
    if (!name.empty() && static_cast<unsigned char>(name[0]) == 0xFF) {
        bitmap = static_cast<win::HBITMAP>(
            win::LoadImageA(m.global->instance.get(), name.substr(1).c_str(), win::IMAGE_BITMAP, 0, 0, 0));
    } else if (name.size() > 4) {
        if (m.global->session_role.bytes[0] == 'C') {
            // The display side shows only what the application's machine sends.
            char fetched[1024] = {};
            std::memcpy(fetched, name.data(), std::min(name.size(), sizeof fetched - 1));
            QV_XFER(&m.global->request_block_cell, fetched);
            name = fetched;
        } else {
            name = find_picture(name);
        }
        if (!name.empty() && iequal(std::string_view(name).substr(name.size() - std::min<size_t>(3, name.size())), "BMP"))
            bitmap = static_cast<win::HBITMAP>(win::LoadImageA(0, name.c_str(), win::IMAGE_BITMAP, 0, 0, kLoadFromFile));
        else if (!name.empty())
            bitmap = load_with_gdiplus(m, name);
    }
    if (bitmap != 0 && !(static_cast<uint32_t>(c.entry->style.get()) & kRealSize)) {
        win::RECT r{};
        win::GetWindowRect(image_window, &r);
        auto fitted = static_cast<win::HBITMAP>(win::CopyImage(bitmap, win::IMAGE_BITMAP, r.right.get() - r.left.get(),
                                                               r.bottom.get() - r.top.get(), kCopyDeleteOriginal));
        if (fitted != 0) bitmap = fitted;
    }
    if (m.global->gdiplus_token.get() != 0) {
        win::GdiplusShutdown(m.global->gdiplus_token.get());
        m.global->gdiplus_token.set(0);
    }
    return bitmap;
}

}  // namespace

int progress_position(std::string_view value) {
    std::string digits(value.substr(0, 3));
    digits.resize(3, ' ');
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return 0;
    return digits > "100" ? 100 : std::stoi(digits);
}

void fill_progress(Message& m, const Control& c, bool creating) {
    win::HWND bar = win::GetDlgItem(m.window, c.number + kFirstId);
    if (bar == 0) return;
    if (creating) win::SendMessageA(bar, kSetPosition, 0, 0);
    auto current = static_cast<int32_t>(win::SendMessageA(bar, kGetPosition, 0, 0));
    int32_t wanted = progress_position(std::string_view(reinterpret_cast<const char*>(c.value.data()), c.value.size()));
    trace("Progress bar        (CurPos/Delta) ", {current, wanted - current});
    if (wanted != current) win::SendMessageA(bar, kDeltaPosition, static_cast<win::WPARAM>(wanted - current), 0);
}

}  // namespace qv::panelwnd

namespace qv::panelwnd {

win::HWND create_image(Message& m, const Control& c, const win::RECT& r) {
    auto style = static_cast<uint32_t>(c.entry->style.get());
    int id = c.number + kFirstId;
    win::HWND image_window = win::CreateWindowExA(static_cast<uint32_t>(c.entry->ex_style.get()), "QV_04P", "",
                                                  (style & 0xFFFF0000u) | win::WS_CHILD | win::WS_VISIBLE,
                                                  r.left.get(), r.top.get(), r.right.get(), r.bottom.get(), m.window,
                                                  static_cast<win::HMENU>(id), m.global->instance.get(), nullptr);
    win::HWND picture = win::CreateWindowExA(0, "Static", "", (style & 0xFFFF) | 0x000E | win::WS_CHILD | win::WS_VISIBLE,
                                             0, 0, r.right.get(), r.bottom.get(), m.window,
                                             static_cast<win::HMENU>(id), m.global->instance.get(), nullptr);
    if (picture != 0 && image_window != 0) win::SetParent(picture, image_window);
    ImageRecord& record = window_state(m.window).images[c.number];
    record = {0, image_window, picture};
    trace("Image control   (Image/Picture)", {static_cast<int32_t>(image_window), static_cast<int32_t>(picture)});
    return image_window;
}

void fill_image(Message& m, const Control& c) {
    WindowState& state = window_state(m.window);
    auto found = state.images.find(c.number);
    if (found == state.images.end()) return;
    ImageRecord& record = found->second;
    std::string name(reinterpret_cast<const char*>(c.value.data()), c.value.size());
    name = name.substr(0, name.find('\0'));
    name.erase(name.find_last_not_of(' ') + 1);
    if (record.bitmap != 0) {
        win::DeleteObject(record.bitmap);
        record.bitmap = 0;
    }
    win::HBITMAP bitmap = load_picture(m, c, name, record.image_window);
    if (bitmap == 0) {
        trace("Image not found, placeholder", {name});
        bitmap = placeholder();
    }
    record.bitmap = bitmap;
    win::SendMessageA(record.picture, win::STM_SETIMAGE, win::IMAGE_BITMAP, static_cast<win::LPARAM>(bitmap));
    win::SendMessageA(record.image_window, wm::WM_USER_SIZE, 0, 0);
}

win::HWND image_picture(Message& m, int number) {
    WindowState* state = find_window_state(m.window);
    if (state == nullptr) return 0;
    auto found = state->images.find(number);
    return found != state->images.end() ? found->second.picture : win::HWND{0};
}

void release_images(Message& m) {
    WindowState* state = find_window_state(m.window);
    if (state == nullptr) return;
    for (auto& [number, record] : state->images) {
        if (record.bitmap != 0) win::DeleteObject(record.bitmap);
        record.bitmap = 0;
    }
}

}  // namespace qv::panelwnd
