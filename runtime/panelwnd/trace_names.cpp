// The names of the panel window's system-command, custom-draw, accelerator
// and edit, button, list and combo box notification trace lines.
#include <array>

#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

// Turns the numeric codes of window messages and notifications into short names for the trace
// lines. Each public function passes its own constant table and a fallback text to name_in, which
// scans from the front and returns the first entry with an equal code. The views point at string
// literals, so they outlive the call. No state is kept, and the functions can be called in any
// order.
struct Named {
    uint32_t code;
    std::string_view name;
};

// The array size must follow the entries: a size too large leaves trailing entries of code 0 with
// an empty name, and code 0 would then match one of them instead of giving the fallback.
constexpr std::array<Named, 14> kSystemCommands{{
    {0xF000, "SC_SIZE"},      {0xF010, "SC_MOVE"},     {0xF020, "SC_MINIMIZE"},   {0xF030, "SC_MAXIMIZE"},
    {0xF040, "SC_NEXTWINDOW"}, {0xF050, "SC_PREVWINDOW"}, {0xF060, "SC_CLOSE"},    {0xF070, "SC_VSCROLL"},
    {0xF080, "SC_HSCROLL"},   {0xF090, "SC_MOUSEMENU"}, {0xF100, "SC_KEYMENU"},    {0xF110, "SC_ARRANGE"},
    {0xF120, "SC_RESTORE"},   {0xF130, "SC_TASKLIST"},
}};

// Stages are compared whole, not bit by bit: 0x10001 is listed, while 0x30001, the ITEM and
// SUBITEM values with PREPAINT, is not and gives "Unknown".
constexpr std::array<Named, 10> kDrawStages{{
    {0x00001, "PREPAINT"},     {0x00002, "POSTPAINT"},     {0x00003, "PREERASE"},
    {0x00004, "POSTERASE"},    {0x10000, "ITEM"},          {0x10001, "ITEMPREPAINT"},
    {0x10002, "ITEMPOSTPAINT"}, {0x10003, "ITEMPREERASE"}, {0x10004, "ITEMPOSTERASE"},
    {0x20000, "SUBITEM"},
}};

constexpr std::array<Named, 6> kMenuKinds{{
    {'0', "Window menu"}, {'1', "Context Deflt"}, {'2', "Context Ctrl"},
    {'7', "SysMenuCtrl"}, {'8', "Button"},        {'9', "Blind"},
}};

constexpr std::array<Named, 11> kEditNotifications{{
    {0x0100, "EN_SETFOCUS"},     {0x0200, "EN_KILLFOCUS"}, {0x0300, "EN_CHANGE"},      {0x0400, "EN_UPDATE"},
    {0x0500, "EN_ERRSPACE"},     {0x0501, "EN_MAXTEXT"},   {0x0601, "EN_HSCROLL"},     {0x0602, "EN_VSCROLL"},
    {0x0201, "EN_USER-GETTEXT"}, {0x0202, "EN_USER-FULL"}, {0x0203, "EN_USER-HOT"},
}};

constexpr std::array<Named, 8> kButtonNotifications{{
    {0, "BN_CLICKED"}, {1, "BN_PAINT"},          {2, "BN_PUSHED"},   {3, "BN_UNPUSHED"},
    {4, "BN_DISABLE"}, {5, "BN_DOUBLECLICKED"}, {6, "BN_SETFOCUS"}, {7, "BN_KILLFOCUS"},
}};

constexpr std::array<Named, 5> kListBoxNotifications{{
    {1, "LBN_SELCHANGE"}, {2, "LBN_DBLCLK"}, {3, "LBN_SELCANCEL"}, {4, "LBN_SETFOCUS"}, {5, "LBN_KILLFOCUS"},
}};

// Codes overlap between the control tables (1 is BN_PAINT, LBN_SELCHANGE or CBN_SELCHANGE), so the
// caller must know the kind of control before it picks a function.
constexpr std::array<Named, 13> kComboBoxNotifications{{
    {1, "CBN_SELCHANGE"},   {2, "CBN_DBLCLK"},        {3, "CBN_SETFOCUS"},      {4, "CBN_KILLFOCUS"},
    {5, "CBN_EDITCHANGE"},  {6, "CBN_EDITUPDATE"},    {7, "CBN_DROPDOWN"},      {8, "CBN_CLOSEUP"},
    {9, "CBN_SELENDOK"},    {10, "CBN_SELENDCANCEL"}, {0x0201, "CBN_USER-GETTEX"}, {0x0202, "EN_USER-FULL"},
    {0x0203, "EN_USER-HOT"},
}};

template <size_t N>
std::string_view name_in(const std::array<Named, N>& table, uint32_t code, std::string_view none) {
    for (const Named& n : table)
        if (n.code == code) return n.name;
    return none;
}

}  // namespace

// The whole wParam is compared: a command with a mouse code in its low four
// bits (a move by the caption, 0xF012) has no name of its own.
std::string_view system_command_name(uint32_t command) { return name_in(kSystemCommands, command, "SC_OTHER"); }

std::string_view draw_stage_name(uint32_t stage) { return name_in(kDrawStages, stage, "Unknown"); }

// An unlisted kind gives an empty view, not a fallback word.
std::string_view menu_kind_name(unsigned char kind) { return name_in(kMenuKinds, kind, ""); }

std::string_view edit_notification_name(uint16_t code) { return name_in(kEditNotifications, code, "EN_OTHER"); }

std::string_view button_notification_name(uint16_t code) {
    return name_in(kButtonNotifications, code, "BN_OTHER");
}

std::string_view list_box_notification_name(uint16_t code) {
    return name_in(kListBoxNotifications, code, "LBN_OTHER");
}

std::string_view combo_box_notification_name(uint16_t code) {
    return name_in(kComboBoxNotifications, code, "CBN_OTHER");
}

}  // namespace qv::panelwnd
