// The font dialog for a person at the real display: the face, the style
// (regular, italic, bold, bold italic) and the size in points, each chosen
// in a list; a double click in a list chooses the font at once.
#include <sstream>

#include "qvplat/controls.h"
#include "qvplat/window.h"
#include "system_dialogs.h"

namespace qvplat::wnd {
namespace {

constexpr int kFaceId = 0x470, kStyleId = 0x471, kSizeId = 0x472;

// The faces the drawing core shows: a proportional and a fixed-pitch one.
const std::vector<std::string> kFaces = {"Arial", "Courier New", "MS Sans Serif"};
// The order is an index: 1 is added for italic and 2 for bold, so "Bold Italic" must stay at 3.
// The names matter too, since OK searches them for "Bold" and "Italic".
const std::vector<std::string> kStyles = {"Regular", "Italic", "Bold", "Bold Italic"};
// Kept as text because the list is searched by string. A size outside this table, such as "13",
// finds no match and falls back to the first entry, "8".
const std::vector<std::string> kSizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                         "20", "22", "24", "26", "28", "36", "48", "72"};

// Selects `entry` in list `id`, else the list's first entry.
void select(HWND dialog, int id, const std::string& entry) {
    HWND list = win::GetDlgItem(dialog, id);
    // The start index -1 searches the list from its top. A negative result means no entry matched.
    auto at = win::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(entry.c_str()));
    win::SendMessageA(list, LB_SETCURSEL, at < 0 ? 0 : static_cast<WPARAM>(at), 0);
}

// Turns a font string into three list selections on opening and builds a string of the same form
// from them on OK, so an answer can be passed back as the next initial font.
class FontLogic final : public AnswerDialog {
public:
    explicit FontLogic(const std::string& initial) : initial_(initial) {}

    bool message(HWND dialog, UINT m, WPARAM wp, LPARAM) override {
        if (m == WM_INITDIALOG) {
            fill_list(win::GetDlgItem(dialog, kFaceId), kFaces);
            fill_list(win::GetDlgItem(dialog, kStyleId), kStyles);
            fill_list(win::GetDlgItem(dialog, kSizeId), kSizes);
            // The form is face, points, then style words in either order. "Courier
            // New,12,italic,bold" selects "Courier New", "12" and kStyles[2 + 1], "Bold Italic".
            // Words other than an exact "bold" or "italic" are ignored, and missing points become
            // "10".
            std::stringstream in(initial_);
            std::string face, points, part;
            std::getline(in, face, ',');
            std::getline(in, points, ',');
            bool bold = false, italic = false;
            while (std::getline(in, part, ',')) {
                bold |= part == "bold";
                italic |= part == "italic";
            }
            select(dialog, kFaceId, face);
            select(dialog, kStyleId, kStyles[(bold ? 2 : 0) + (italic ? 1 : 0)]);
            select(dialog, kSizeId, points.empty() ? "10" : points);
            send(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(win::GetDlgItem(dialog, kFaceId)), 1);
            return false;
        }
        if (m != WM_COMMAND) return false;
        const int id = static_cast<int>(wp & 0xFFFF);
        const UINT code = static_cast<UINT>(wp >> 16);
        if ((id == kFaceId || id == kStyleId || id == kSizeId) && code == LBN_DBLCLK) {
            // Goes through the same IDOK branch as the button, so the answer is built in one place
            // from all three lists.
            send(dialog, WM_COMMAND, IDOK, 0);
        } else if (id == IDOK) {
            const std::string style = list_selection(win::GetDlgItem(dialog, kStyleId));
            std::string font = list_selection(win::GetDlgItem(dialog, kFaceId)) + "," +
                               list_selection(win::GetDlgItem(dialog, kSizeId));
            // "Bold Italic" contains both words and so adds both parts, always bold first:
            // "Arial,14,bold,italic". "Regular" adds nothing.
            if (style.find("Bold") != std::string::npos) font += ",bold";
            if (style.find("Italic") != std::string::npos) font += ",italic";
            answer(dialog, font);
        }
        return id != IDCANCEL;
    }

private:
    std::string initial_;
};

}  // namespace

std::optional<std::string> ask_person_for_font(HWND owner, const std::string& initial) {
    const DWORD list = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    const std::vector<DialogItem> items = {
        {"Static", "&Font:", -1, 0, 12, 12, 150, 16},
        {"ListBox", "", kFaceId, list, 12, 30, 150, 150},
        {"Static", "Font st&yle:", -1, 0, 172, 12, 110, 16},
        {"ListBox", "", kStyleId, list, 172, 30, 110, 150},
        {"Static", "&Size:", -1, 0, 292, 12, 60, 16},
        {"ListBox", "", kSizeId, list, 292, 30, 60, 150},
        {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 366, 30, 75, 24},
        {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 366, 60, 75, 24},
    };
    FontLogic logic(initial);
    return ask(owner, "Font", 453, 192, items, logic);
}

}  // namespace qvplat::wnd
