// The wrapper module QV_API: its identity (trace name, program code, the
// last-error capture as its failure capture), its main entry QV_API and the
// non-fatal internal-error box QX_NONFATALMESSAGEBOX.
#include <algorithm>
#include <cstdio>
#include <string>

#include "qvplat/message_box.h"
#include "qvplat/utf8.h"
#include "runtime/syscall/api.h"
#include "runtime/syscall/error_capture.h"

namespace qv::wrap {

namespace {

constexpr size_t kBoxTextLimit = 1024;
constexpr size_t kMessageLimit = 32767;

// QX_NONFATALMESSAGEBOX: reports a broken internal rule and lets the run go
// on. Neither registers the module nor writes a line.
int nonfatal_box(Call& c) {
    LayerState& st = c.state;
    const Items& items = c.items;
    if (items.present(1)) {
        std::memcpy(&st.caller, items.addr(1), std::min(sizeof st.caller, items.size(1)));
    }
    std::string caption = "QV32 detected a (Nonfatal) Internal Error in program ";
    caption.append(st.caller.program.view());

    // Item 3 is the active panel's window-table cell: the panel name (8)
    // and the working set number after it.
    std::string_view panel = items.raw(3, 8);
    panel = panel.substr(0, std::min(panel.find(' '), panel.size()));
    const int set = items.i16_at(3, 8);
    char set_text[8];
    std::snprintf(set_text, sizeof set_text, "%c%04d", set < 0 ? '-' : '+', std::abs(set) % 10000);

    std::string text;
    for (std::string_view piece : {items.text(4, kMessageLimit), std::string_view("\r"),
                                   std::string_view("The active window is:  "), panel, std::string_view(", set "),
                                   std::string_view(set_text), std::string_view("."), std::string_view("\r\r"),
                                   std::string_view("Please contact the application developer with details.")}) {
        // A piece that does not fit is cut at a character's start, so the box
        // never ends in half a UTF-8 character; nothing follows it.
        if (piece.size() > kBoxTextLimit - text.size()) {
            text.append(qvplat::utf8::whole_chars(piece, kBoxTextLimit - text.size()));
            break;
        }
        text.append(piece);
    }
    win::MessageBoxA(static_cast<win::HWND>(items.i32(2)), text.c_str(), caption.c_str(),
                     win::MB_OK | win::MB_ICONEXCLAMATION);
    return 0;
}

// QV_API: registers the module on its first call and writes "Program
// started"; later calls do nothing.
constexpr Wrapper kMainEntry{
    .name = "QV_API",
    .summary = "the wrapper module's main entry: the first call registers the module for tracing",
    .items = {},
    .body = module_main_entry,
};

constexpr Wrapper kNonfatalBox{
    .name = "QX_NONFATALMESSAGEBOX",
    .summary = "shows a warning box with the text (item {4}) and the active panel (item {3}), owned by the window "
               "(item {2}); the run goes on",
    .items = {item::record(), item::number(), item::area(10), item::area(kMessageLimit + 1)},
    .body = nonfatal_box,
};

}  // namespace

}  // namespace qv::wrap

using qv::wrap::kMainEntry;
using qv::wrap::kNonfatalBox;
QV_API_MODULE_ENTRIES(QV_DEFINE_ENTRY)
