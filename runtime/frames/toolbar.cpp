// The MDI frame's toolbar: its New and Open buttons on the common controls'
// standard images, the 30 images of the "toolbar" bitmap when the
// application's program has one, sizing, the buttons put back when the last
// MDI child closes, tooltip texts and button commands.
#include <array>
#include <cstring>

#include "qvplat/common_controls.h"
#include "qvplat/image.h"
#include "qvplat/process.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"

namespace qv::frames {

namespace {

constexpr int32_t kToolbarId = 1;
constexpr uint32_t IMAGE_BITMAP = 0, LR_LOADTRANSPARENT = 0x20, LR_LOADMAP3DCOLORS = 0x1000;
constexpr win::WPARAM kModuleImages = 30;
constexpr int kMaxButtonsRemoved = 10000;

// Tool identifiers 1 and 2 and the buttons' own identifiers (the toolbar asks
// with the command identifier) answer the same texts.
constexpr uint32_t kOpenTool = 1, kNewTool = 2;

win::TBBUTTON button(int32_t image, int32_t command) {
    win::TBBUTTON b{};
    b.iBitmap.set(image);
    b.idCommand.set(command);
    b.fsState = win::TBSTATE_ENABLED;
    b.fsStyle = win::TBSTYLE_BUTTON;
    return b;
}

void add_buttons(Frame& f) {
    win::HWND bar = f.cell->toolbar.get();
    win::SendMessageA(bar, win::TB_SETPARENT, f.window, 0);
    std::array<win::TBBUTTON, 2> buttons{button(win::STD_FILENEW, panel::kEventNew),
                                         button(win::STD_FILEOPEN, panel::kEventOpen)};
    for (win::TBBUTTON& b : buttons) win::SendMessageA(bar, win::TB_ADDBUTTONS, 1, reinterpret_cast<win::LPARAM>(&b));
    size_toolbar(f);
}

}  // namespace

void create_toolbar(Frame& f) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    win::HWND bar = win::CreateWindowExA(0, "ToolbarWindow32", nullptr,
                                         win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::CCS_TOP |
                                             win::TBSTYLE_TOOLTIPS,
                                         0, 0, 0, 0, f.window, kToolbarId, g.instance.get(), nullptr);
    c.toolbar.set(bar);
    if (bar != 0) {
        win::SendMessageA(bar, win::TB_BUTTONSTRUCTSIZE, sizeof(win::TBBUTTON), 0);
        win::TBADDBITMAP standard{};
        standard.hInst.set(win::HINST_COMMCTRL);
        standard.nID.set(win::IDB_STD_SMALL_COLOR);
        win::SendMessageA(bar, win::TB_ADDBITMAP, 0, reinterpret_cast<win::LPARAM>(&standard));
        // The application's program stands where the run time's own program was:
        // its "toolbar" bitmap resource holds the 30 further images.
        win::HANDLE module = win::GetModuleHandleA(nullptr);
        win::HANDLE bitmap =
            module != 0 ? win::LoadImageA(module, "toolbar", IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS)
                        : 0;
        if (bitmap != 0) {
            win::TBADDBITMAP images{};
            images.nID.set(bitmap);
            win::SendMessageA(bar, win::TB_ADDBITMAP, kModuleImages, reinterpret_cast<win::LPARAM>(&images));
        }
        add_buttons(f);
    }
    g.toolbar.set(bar);
}

void size_toolbar(Frame& f) {
    win::HWND bar = f.cell->toolbar.get();
    if (bar == 0) return;
    win::SendMessageA(bar, win::TB_AUTOSIZE, 0, 0);
    win::RECT r{};
    win::GetClientRect(bar, &r);
    f.global->toolbar_height.set(r.bottom.get() - r.top.get() + 1);
}

void restore_toolbar(Frame& f) {
    win::HWND bar = f.cell->toolbar.get();
    if (bar == 0) return;
    win::SendMessageA(bar, win::TB_SETPARENT, f.window, 0);
    int removed = 0;
    while (removed < kMaxButtonsRemoved && win::SendMessageA(bar, win::TB_DELETEBUTTON, 0, 0) != 0) ++removed;
    add_buttons(f);
}

void supply_tooltip(Frame& f) {
    auto& info = *reinterpret_cast<win::NMTTDISPINFO*>(f.lparam);
    info.hinst.set(0);
    uint32_t id = info.hdr.idFrom.get();
    bool main = f.procedure == Procedure::kMain;
    std::string_view text;
    if (id == kOpenTool || id == static_cast<uint32_t>(panel::kEventOpen))
        text = main ? "Open My Stuff" : "Open a window";
    else if (id == kNewTool || id == static_cast<uint32_t>(panel::kEventNew))
        text = main ? "New Stuff" : "New window";
    if (!text.empty()) {
        std::memcpy(info.szText, text.data(), text.size());
        info.szText[text.size()] = '\0';
    }
    f.result = 0;
}

void toolbar_command(Frame& f) {
    auto id = static_cast<int32_t>(f.wparam & 0xFFFF);
    int32_t event = id;
    if (id == panel::kEventOpen) {
        trace(f, "QVID-OPEN");
        event = 2;
    } else if (id == panel::kEventNew) {
        trace(f, "QVID-NEW");
        event = 3;
    } else {
        trace(f, "WM_COMMAND   (Menu/Toolbar item)");
    }
    emit_event(f, event, wm::kTypeToolbar);
    f.result = 0;
}

}  // namespace qv::frames
