// Clipboard wrappers of QV_API, over the clipboard the processes of one
// $QV_HOME share. Every failure is captured at every trace level.
#include "runtime/syscall/clipboard.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/clipboard.h"

namespace {

using namespace qv::wrap;
using qv::kernel::TextArg;

// Exposes the Win32 clipboard calls as traced entries. Each descriptor names its items, passes
// them to one platform call through its .call lambda, and gives the trace lines for success and
// failure; the outcome goes to the result slot at the end of the items. By the Win32 contract a
// caller opens the clipboard, then empties, fills or reads it, and closes it last, so other
// programs can get at it again.
constexpr Wrapper kCloseClipboard{
    .name = "QX_CLOSECLIPBOARD",
    .items = {item::record(), item::result()},
    .pre_text = "CloseClipboard",
    .call = [](Call&) { return win::CloseClipboard(); },
    .capture = Capture::Always,
    .ok = {"CloseClipboard", {}},
    .bad = {">CloseClipboard", {}},
};

// Needs the clipboard to be open: under Win32 rules this call also makes the opening window the
// owner, which a following SetClipboardData relies on.
constexpr Wrapper kEmptyClipboard{
    .name = "QX_EMPTYCLIPBOARD",
    .items = {item::record(), item::result()},
    .pre_text = "EmptyClipboard",
    .call = [](Call&) { return win::EmptyClipboard(); },
    .capture = Capture::Always,
    .ok = {"EmptyClipboard", {}},
    .bad = {">EmptyClipboard", {}},
};

// The returned memory handle stays the property of the clipboard, so the caller copies the data
// and must not free the handle.
constexpr Wrapper kGetClipboardData{
    .name = "QX_GETCLIPBOARDDATA",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "GetClipboardData",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetClipboardData(c.items.u32(2))); },
    .capture = Capture::Always,
    .ok = {"GetClipboardData     (Format/hMem)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">GetClipboardData    (Format/hMem)", {val::hex(1, 2), val::result(2, 'H')}},
};

// A "no" is the platform's zero return, so an absent format is reported through the .bad line;
// only a "yes" shows a value.
constexpr Wrapper kIsClipboardFormatAvailable{
    .name = "QX_ISCLIPBOARDFORMATAVAILABLE",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "IsClipboardFormatAvailable",
    .call = [](Call& c) { return win::IsClipboardFormatAvailable(c.items.u32(2)); },
    .capture = Capture::Always,
    .ok = {"IsClipboardFormatAvailable", {val::literal(1, "YES                 ")}},
    .bad = {">IsClipboardFormatAvailable", {}},
};

constexpr Wrapper kOpenClipboard{
    .name = "QX_OPENCLIPBOARD",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "OpenClipboard",
    .call = [](Call& c) { return win::OpenClipboard(c.items.u32(2)); },
    .capture = Capture::Always,
    .ok = {"OpenClipboard          (hWnd/BOOL)", {val::hex(1, 2), val::result(2)}},
    .bad = {">OpenClipboard         (hWnd/BOOL)", {val::hex(1, 2), val::result(2)}},
};

constexpr Wrapper kRegisterClipboardFormat{
    .name = "QX_REGISTERCLIPBOARDFORMAT",
    .items = {item::record(), item::area(255), item::result()},
    .pre_text = "RegisterClipboardFormat",
    .call = [](Call& c) {
        // Must stay a named local: the pointer from c_str() is used until the platform call
        // returns.
        TextArg name(c.items, 2);
        return static_cast<int32_t>(win::RegisterClipboardFormatA(name.c_str()));
    },
    .capture = Capture::Always,
    .ok = {"RegisterClipboardFormat  (Name/ID)", {val::text(1, 2, 20), val::result(2)}},
    .bad = {">RegisterClipboardFormat (Name/ID)", {val::text(1, 2, 20), val::result(2)}},
};

// After a successful call the system owns the memory of item 3, so the caller may not free it.
// Position 2 of the trace line shows the returned handle, not item 3.
constexpr Wrapper kSetClipboardData{
    .name = "QX_SETCLIPBOARDDATA",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "SetClipboardData",
    .call = [](Call& c) { return static_cast<int32_t>(win::SetClipboardData(c.items.u32(2), c.items.u32(3))); },
    .capture = Capture::Always,
    .ok = {"SetClipboardData     (Format/hMem)", {val::number(1, 2), val::result(2, 'H')}},
    .bad = {">SetClipboardData    (Format/hMem)", {val::number(1, 2), val::result(2, 'H')}},
};

}  // namespace

QV_CLIPBOARD_ENTRIES(QV_DEFINE_ENTRY)
