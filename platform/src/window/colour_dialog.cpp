// The colour dialog for a person at the real display: the sixteen basic
// colours in a list and the red, green and blue parts of the colour chosen
// in fields of their own. Choosing a basic colour fills the fields; a double
// click on one chooses it at once; OK takes the fields (each up to 255).
#include <algorithm>
#include <array>

#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

// Asks a person for a colour and returns it as decimal text such as "128,0,128".
// ask_person_for_colour lays out the controls and hands a ColourLogic to ask, which runs the
// dialog. The three number fields hold the working colour: the starting colour and a list choice
// are both written there, and OK builds the answer from the fields alone, not from the list.
constexpr int kListId = 0x2C6, kRedId = 0x2C2, kGreenId = 0x2C3, kBlueId = 0x2C4;

struct BasicColour {
    const char* name;
    uint8_t red, green, blue;
};
// The order here is the order of the list's rows, so a row number indexes this array directly.
constexpr std::array<BasicColour, 16> kBasic = {{{"Black", 0, 0, 0},
                                                 {"Maroon", 128, 0, 0},
                                                 {"Green", 0, 128, 0},
                                                 {"Olive", 128, 128, 0},
                                                 {"Navy", 0, 0, 128},
                                                 {"Purple", 128, 0, 128},
                                                 {"Teal", 0, 128, 128},
                                                 {"Gray", 128, 128, 128},
                                                 {"Silver", 192, 192, 192},
                                                 {"Red", 255, 0, 0},
                                                 {"Lime", 0, 255, 0},
                                                 {"Yellow", 255, 255, 0},
                                                 {"Blue", 0, 0, 255},
                                                 {"Fuchsia", 255, 0, 255},
                                                 {"Aqua", 0, 255, 255},
                                                 {"White", 255, 255, 255}}};

class ColourLogic final : public AnswerDialog {
public:
    explicit ColourLogic(DWORD initial) : initial_(initial) {}

    // Commands other than IDCANCEL are reported as handled, even the fields' own notifications
    // that nothing here acts on.
    bool message(HWND dialog, UINT m, WPARAM wp, LPARAM) override {
        if (m == WM_INITDIALOG) {
            HWND list = win::GetDlgItem(dialog, kListId);
            std::vector<std::string> names;
            for (const BasicColour& c : kBasic) names.emplace_back(c.name);
            fill_list(list, names);
            // Red is the lowest byte, then green, then blue; the top byte is ignored. An initial
            // value of 0x00008080 gives 128, 128, 0, which is Olive, row 3.
            const uint8_t parts[3] = {static_cast<uint8_t>(initial_), static_cast<uint8_t>(initial_ >> 8),
                                      static_cast<uint8_t>(initial_ >> 16)};
            show(dialog, parts[0], parts[1], parts[2]);
            auto basic = std::find_if(kBasic.begin(), kBasic.end(), [&](const BasicColour& c) {
                return c.red == parts[0] && c.green == parts[1] && c.blue == parts[2];
            });
            // A colour outside the sixteen leaves the list without a selection. LB_SETCURSEL sends
            // no LBN_SELCHANGE, so the fields have to be filled separately above.
            if (basic != kBasic.end())
                win::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(basic - kBasic.begin()), 0);
            // With a nonzero last argument, WM_NEXTDLGCTL takes a window handle and gives that
            // control the focus. The false returned next keeps the default focus from replacing
            // it.
            send(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(list), 1);
            return false;
        }
        if (m != WM_COMMAND) return false;
        // The low word is the control and the high word its notification: 0x000102C6 is
        // LBN_SELCHANGE (1) from the list.
        const int id = static_cast<int>(wp & 0xFFFF);
        const UINT code = static_cast<UINT>(wp >> 16);
        if (id == kListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            auto k = win::SendMessageA(win::GetDlgItem(dialog, kListId), LB_GETCURSEL, 0, 0);
            // LB_GETCURSEL gives a negative value when no row is selected; the fields then keep
            // their numbers.
            if (k >= 0 && static_cast<size_t>(k) < kBasic.size()) {
                const BasicColour& c = kBasic[static_cast<size_t>(k)];
                show(dialog, c.red, c.green, c.blue);
            }
            // This must follow show, because the IDOK branch reads the fields: a double click on
            // Teal first writes 0, 128, 128 and then answers "0,128,128".
            if (code == LBN_DBLCLK) send(dialog, WM_COMMAND, IDOK, 0);
        } else if (id == IDOK) {
            answer(dialog, std::to_string(part(dialog, kRedId)) + "," + std::to_string(part(dialog, kGreenId)) +
                               "," + std::to_string(part(dialog, kBlueId)));
        }
        return id != IDCANCEL;
    }

private:
    static void show(HWND dialog, unsigned red, unsigned green, unsigned blue) {
        win::SetDlgItemTextA(dialog, kRedId, std::to_string(red).c_str());
        win::SetDlgItemTextA(dialog, kGreenId, std::to_string(green).c_str());
        win::SetDlgItemTextA(dialog, kBlueId, std::to_string(blue).c_str());
    }
    static unsigned part(HWND dialog, int id) { return item_number(dialog, id, 255); }

    DWORD initial_;
};

}  // namespace

std::optional<std::string> ask_person_for_colour(HWND owner, DWORD initial) {
    const DWORD field = WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
    // Each label stands just before its control, since a label's mnemonic moves the focus to the
    // next control that can take it. The list has no LBS_SORT, which would break the match between
    // rows and kBasic.
    const std::vector<DialogItem> items = {
        {"Static", "&Basic colors:", -1, 0, 12, 12, 150, 16},
        {"ListBox", "", kListId, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 12, 30, 150, 214},
        {"Static", "&Red:", -1, 0, 178, 34, 50, 16},
        {"Edit", "", kRedId, field, 230, 30, 50, 22},
        {"Static", "&Green:", -1, 0, 178, 66, 50, 16},
        {"Edit", "", kGreenId, field, 230, 62, 50, 22},
        {"Static", "Bl&ue:", -1, 0, 178, 98, 50, 16},
        {"Edit", "", kBlueId, field, 230, 94, 50, 22},
        {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 12, 256, 75, 24},
        {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 95, 256, 75, 24},
    };
    // A local object, so it has to outlast the dialog's messages, which ends when ask returns.
    ColourLogic logic(initial);
    return ask(owner, "Color", 292, 292, items, logic);
}

}  // namespace qvplat::wnd
