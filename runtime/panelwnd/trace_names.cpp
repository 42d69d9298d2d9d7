// The names of the panel window's system-command and custom-draw trace lines.
#include <array>

#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

namespace {

struct Named {
    uint32_t code;
    std::string_view name;
};

constexpr std::array<Named, 14> kSystemCommands{{
    {0xF000, "SC_SIZE"},      {0xF010, "SC_MOVE"},     {0xF020, "SC_MINIMIZE"},   {0xF030, "SC_MAXIMIZE"},
    {0xF040, "SC_NEXTWINDOW"}, {0xF050, "SC_PREVWINDOW"}, {0xF060, "SC_CLOSE"},    {0xF070, "SC_VSCROLL"},
    {0xF080, "SC_HSCROLL"},   {0xF090, "SC_MOUSEMENU"}, {0xF100, "SC_KEYMENU"},    {0xF110, "SC_ARRANGE"},
    {0xF120, "SC_RESTORE"},   {0xF130, "SC_TASKLIST"},
}};

constexpr std::array<Named, 10> kDrawStages{{
    {0x00001, "PREPAINT"},     {0x00002, "POSTPAINT"},     {0x00003, "PREERASE"},
    {0x00004, "POSTERASE"},    {0x10000, "ITEM"},          {0x10001, "ITEMPREPAINT"},
    {0x10002, "ITEMPOSTPAINT"}, {0x10003, "ITEMPREERASE"}, {0x10004, "ITEMPOSTERASE"},
    {0x20000, "SUBITEM"},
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

}  // namespace qv::panelwnd
