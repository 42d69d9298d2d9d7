// The message box for a person at the real display: a modal dialog with
// the text and the box's buttons, the default button focused. Esc and the
// close box answer Cancel where the box has it (OK in an OK-only box) and
// are refused otherwise, as the system does. The box's icon (hand,
// question, exclamation, asterisk) stands left of the text. A task-modal
// or system-modal box without an owner keeps the person out of its thread's
// other windows; a system-modal box stays in front of every window that is
// not itself topmost.
#include <algorithm>

#include "qvplat/controls.h"
#include "qvplat/font_metrics.h"
#include "qvplat/image.h"
#include "qvplat/message_box.h"
#include "qvplat/paint.h"
#include "qvplat/window.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

const char* button_text(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "&Abort";
        case IDRETRY: return "&Retry";
        case IDIGNORE: return "&Ignore";
        case IDYES: return "&Yes";
        case IDNO: return "&No";
        case IDTRYAGAIN: return "&Try Again";
        case IDCONTINUE: return "&Continue";
        default: return "";
    }
}

// The text's lines (CR LF, LF or CR each end one).
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines(1);
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' || text[k] == '\n') {
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
            lines.emplace_back();
        } else {
            lines.back().push_back(text[k]);
        }
    }
    return lines;
}

class BoxLogic final : public SystemDialog {
public:
    BoxLogic(std::span<const int> buttons, int default_id, uint32_t icon, bool keeps_out, bool topmost)
        : buttons_(buttons), default_(default_id), icon_(icon), task_modal_(keeps_out), topmost_(topmost) {}
    static constexpr int kIconId = 0xFFFE;
    bool message(HWND dialog, UINT m, WPARAM wp, LPARAM) override {
        if (m == WM_DESTROY) give_back();
        if (m == WM_INITDIALOG) {
            if (task_modal_) keep_out(dialog);
            if (topmost_) win::SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                if (HICON icon = win::LoadIconA(0, reinterpret_cast<const char*>(static_cast<uintptr_t>(icon_))))
                    send(win::GetDlgItem(dialog, kIconId), STM_SETIMAGE, 1 /* IMAGE_ICON */, static_cast<LPARAM>(icon));
            send(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(win::GetDlgItem(dialog, default_)), 1);
            return false;
        }
        if (m != WM_COMMAND) return false;
        int id = static_cast<int>(wp & 0xFFFF);
        bool offered = std::find(buttons_.begin(), buttons_.end(), id) != buttons_.end();
        if (!offered && id == IDCANCEL && buttons_.size() == 1) id = buttons_[0], offered = true;
        if (offered) {
            give_back();
            win::EndDialog(dialog, id);
        }
        return true;
    }

private:
    std::span<const int> buttons_;
    int default_;
    uint32_t icon_;  // the system icon's number, 0 for none
    // A task-modal or system-modal box without an owner disables every
    // other top-level window of its thread while it waits (as a modal
    // dialog does its owner), and gives them back, enabled and the one that
    // was active active again, before it goes.
    bool task_modal_;
    bool topmost_;  // system-modal
    std::vector<HWND> kept_out_;
    HWND was_active_ = 0;

    void keep_out(HWND box) {
        was_active_ = win::GetActiveWindow();
        for (HWND t : std::vector<HWND>(sys().top_level)) {
            auto w = peek_window(t);
            if (t == box || !w || w->thread != current_thread() || (w->style & WS_DISABLED)) continue;
            win::EnableWindow(t, 0);
            kept_out_.push_back(t);
        }
    }
    void give_back() {
        if (!task_modal_) return;
        task_modal_ = false;
        for (HWND t : kept_out_)
            if (peek_window(t)) win::EnableWindow(t, 1);
        if (was_active_ && peek_window(was_active_) && win::IsWindowEnabled(was_active_))
            win::SetActiveWindow(was_active_);
    }
};

// The system icon the box's style asks for (IDI_HAND .. IDI_ASTERISK), 0 for none.
uint32_t box_icon(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND: return 32513;
        case MB_ICONQUESTION: return 32514;
        case MB_ICONEXCLAMATION: return 32515;
        case MB_ICONASTERISK: return 32516;
        default: return 0;
    }
}

}  // namespace
}  // namespace qvplat::wnd

namespace qvplat {

std::optional<int> ask_person(const MessageBoxEntry& box) {
    using namespace wnd;
    if (!person_at_display()) return std::nullopt;
    constexpr int32_t kMargin = 12, kButtonWidth = 75, kButtonHeight = 23, kGap = 6, kTextId = 0xFFFF, kIconSide = 32,
                      kCloseBox = 18;
    const FontModel& font = FontModel::default_gui();
    std::vector<std::string> lines = lines_of(box.text);
    int32_t text_width = 0;
    // The text static expands tabs as it draws them: the box measures its
    // lines the same way.
    for (const std::string& line : lines) {
        const paint::MnemonicText shown =
            paint::expand_tabs({line, std::vector<bool>(line.size(), false)}, font);
        text_width = std::max(text_width, font.text_extent(shown.text).cx);
    }
    const int32_t text_height = static_cast<int32_t>(lines.size()) * font.metrics().height;
    std::span<const int> buttons = box_buttons(box.style);
    const auto count = static_cast<int32_t>(buttons.size());
    const int32_t row = count * kButtonWidth + (count - 1) * kGap;
    const uint32_t icon = box_icon(box.style);
    const int32_t text_left = icon ? 2 * kMargin + kIconSide : kMargin;
    const int32_t body_height = icon ? std::max(text_height, kIconSide) : text_height;
    // Wide enough for the caption too, beside the close box (its text in
    // the caption's bold face), within the screen.
    const int32_t caption_width =
        std::min(paint::FontSpec{.weight = 700}.model().text_extent(box.caption).cx + 2 * kMargin + kCloseBox,
                 win::GetSystemMetrics(SM_CXSCREEN) - 2 * kMargin);
    const int32_t cx = std::max({text_left + text_width + kMargin, row + 2 * kMargin, caption_width, 160});
    const int32_t cy = kMargin + body_height + kMargin + kButtonHeight + kMargin;
    const int default_id = default_box_answer(box.style);
    std::vector<DialogItem> items;
    if (icon) items.push_back({"Static", "", BoxLogic::kIconId, SS_ICON, kMargin, kMargin, kIconSide, kIconSide});
    items.push_back({"Static", box.text, kTextId, SS_NOPREFIX, text_left, kMargin + (body_height - text_height) / 2,
                     text_width + 1, text_height});
    int32_t x = (cx - row) / 2;
    for (int id : buttons) {
        DWORD style = WS_TABSTOP | (id == default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items.push_back({"Button", button_text(id), id, style, x, cy - kMargin - kButtonHeight, kButtonWidth,
                         kButtonHeight});
        x += kButtonWidth + kGap;
    }
    const bool system_modal = (box.style & MB_SYSTEMMODAL) != 0;
    BoxLogic logic(buttons, default_id, icon, !box.owner && (system_modal || (box.style & MB_TASKMODAL)),
                   system_modal);
    intptr_t answer = run_system_dialog(box.owner, box.caption, cx, cy, items, logic);
    if (answer <= 0) return std::nullopt;
    return static_cast<int>(answer);
}

}  // namespace qvplat
