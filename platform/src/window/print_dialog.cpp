// The print dialog for a person at the real display: the printer chosen
// from the installed ones and the number of copies (1 to 9999).
#include <algorithm>

#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

// Asks for a printer and a copy count in one dialog. PrintLogic fills the controls at
// WM_INITDIALOG and checks them on OK; the printer's name comes back as the result of ask, while
// the count stays in the logic object and is fetched after the dialog has ended.
constexpr int kPrinterId = 0x473, kCopiesId = 0x482;

class PrintLogic final : public AnswerDialog {
public:
    PrintLogic(const std::vector<std::string>& printers, const std::string& chosen, uint16_t copies)
        : printers_(printers), start_(chosen), copies_(copies) {}
    uint16_t copies() const { return copies_; }

    bool message(HWND dialog, UINT m, WPARAM wp, LPARAM) override {
        if (m == WM_INITDIALOG) {
            HWND list = win::GetDlgItem(dialog, kPrinterId);
            fill_list(list, printers_, true);
            auto at = std::find(printers_.begin(), printers_.end(), start_);
            // The list index doubles as the index into printers_, so both must keep the same
            // order. With printers A, B, C and C chosen, k is 2; a name not found selects entry 0.
            const WPARAM k = at == printers_.end() ? 0 : static_cast<WPARAM>(at - printers_.begin());
            win::SendMessageA(list, CB_SETCURSEL, k, 0);
            win::SetDlgItemTextA(dialog, kCopiesId, std::to_string(copies_).c_str());
            // With a non-zero lParam, wParam is the control to focus. Returning false afterwards
            // keeps the dialog manager from moving the focus to its own default.
            send(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(win::GetDlgItem(dialog, IDOK)), 1);
            return false;
        }
        if (m != WM_COMMAND) return false;
        const int id = static_cast<int>(wp & 0xFFFF);
        if (id == IDOK) {
            auto k = win::SendMessageA(win::GetDlgItem(dialog, kPrinterId), CB_GETCURSEL, 0, 0);
            const unsigned count = item_number(dialog, kCopiesId, 9999);
            // CB_GETCURSEL gives -1 when nothing is selected, so the sign is tested before the
            // cast to size_t. A refused entry only beeps: no answer is given and copies_ keeps its
            // value.
            if (k < 0 || static_cast<size_t>(k) >= printers_.size() || count == 0) {
                win::MessageBeep(0);
                return true;
            }
            // Stored before the answer is given, so copies() is current once ask returns; the
            // limit of 9999 fits 16 bits.
            copies_ = static_cast<uint16_t>(count);
            answer(dialog, printers_[static_cast<size_t>(k)]);
        }
        return id != IDCANCEL;
    }

private:
    // Held by reference: the caller's vector must outlive this object and stay unchanged while the
    // dialog runs.
    const std::vector<std::string>& printers_;
    std::string start_;
    uint16_t copies_;
};

}  // namespace

std::optional<std::string> ask_person_for_printer(HWND owner, const std::vector<std::string>& printers,
                                                  const std::string& chosen, uint16_t& copies) {
    // Each label stands right before its control, because a label's mnemonic moves the focus to
    // the next control that can take it. The combo box's height of 120 includes its dropped list.
    const std::vector<DialogItem> items = {
        {"Button", "Printer", -1, BS_GROUPBOX, 8, 6, 384, 56},
        {"Static", "&Name:", -1, 0, 20, 30, 60, 16},
        {"ComboBox", "", kPrinterId, WS_TABSTOP | CBS_DROPDOWNLIST, 84, 26, 296, 120},
        {"Button", "Copies", -1, BS_GROUPBOX, 8, 70, 384, 52},
        {"Static", "Number of &copies:", -1, 0, 20, 94, 120, 16},
        {"Edit", "", kCopiesId, WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 144, 90, 60, 22},
        {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 236, 134, 75, 24},
        {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 317, 134, 75, 24},
    };
    PrintLogic logic(printers, chosen, copies ? copies : 1);
    std::optional<std::string> printer = ask(owner, "Print", 400, 170, items, logic);
    // On this path the caller's copies is left as it was, even if it came in as 0 and the dialog
    // showed 1.
    if (!printer) return std::nullopt;
    copies = logic.copies();
    return printer;
}

}  // namespace qvplat::wnd
