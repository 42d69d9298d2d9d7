// Functions 1001, 1002 and 1003 of the Windows function service: put data
// on the clipboard under a format the application names, get it back, test
// for it. A buffer size beyond the caller's item (also beyond the copy of it
// that a forwarded call carries) is refused; allocation and open failures
// fail the call with the captured error.
#include <cstring>
#include <string>

#include "qvplat/winsock.h"
#include "runtime/syscall/clipboard.h"
#include "runtime/syscall/memory.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

constexpr int32_t kMovableZeroed = 0x0042;

int32_t wrap1(int (*entry)(void*, void*, void*), Call& c, int32_t argument) {
    int32_t result = 0;
    entry(&c.record, &argument, &result);
    return result;
}

// The first steps of the three: the format's identifier (the name up to its
// first NUL, trailing blanks removed) and the trace, whose size and
// identifier columns only PUT and GET fill.
int32_t register_format(Call& c, ClipboardRequest& request, const char* title) {
    std::string_view given = request.format_name.view();
    given = given.substr(0, given.find('\0'));
    std::string name = text_item(given.substr(0, given.find_last_not_of(' ') + 1));
    int32_t format = 0;
    entry::sized::QX_REGISTERCLIPBOARDFORMAT({{2, name.size()}}, &c.record, name.data(), &format);
    if (c.function.code == 1003)
        trace_line(c.record, title, {name.c_str()});
    else
        trace_line(c.record, title, {name.c_str(), request.buffer_size.get(), format});
    return format;
}

Ending refused(Call& c, std::string_view trace_text, std::string_view message) {
    refuse(c.block, message);
    trace_line(c.record, trace_text, {message.substr(0, 80)});
    return Ending::Own;
}

constexpr std::string_view kPutTooSmall =
    "FUNC-CLIPBOARD-PUT source buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.";
constexpr std::string_view kGetTooSmall =
    "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.";

}  // namespace

Ending clipboard_put_function(Call& c) {
    ClipboardRequest& request = *c.items.record<ClipboardRequest>(2);
    const int32_t format = register_format(c, request, "FUNC-CLIPBOARD-PUT  (Type/Size/ID)");
    const int32_t size = request.buffer_size.get();
    if (size <= 0) return Ending::Common;
    if (static_cast<size_t>(size) > c.items.size(3)) return refused(c, "Copy to Clipboard failed:", kPutTooSmall);
    int32_t flags = kMovableZeroed, bytes = size, memory = 0;
    entry::QX_GLOBALALLOC(&c.record, &flags, &bytes, &memory);
    const int32_t locked = memory ? wrap1(entry::QX_GLOBALLOCK, c, memory) : 0;
    if (locked == 0) {
        if (memory) wrap1(entry::QX_GLOBALFREE, c, memory);
        c.block.return_code.set(0);
        return Ending::Common;
    }
    std::memcpy(win::from_address32(static_cast<uint32_t>(locked)), c.items.area(3, static_cast<size_t>(size)).data(),
                static_cast<size_t>(size));
    wrap1(entry::QX_GLOBALUNLOCK, c, memory);
    if (wrap1(entry::QX_OPENCLIPBOARD, c, request.owner.get()) == 0) {
        wrap1(entry::QX_GLOBALFREE, c, memory);
        c.block.return_code.set(0);
        return Ending::Common;
    }
    int32_t emptied = 0, result = 0;
    entry::QX_EMPTYCLIPBOARD(&c.record, &emptied);
    if (emptied != 0) {
        int32_t id = format;
        entry::QX_SETCLIPBOARDDATA(&c.record, &id, &memory, &result);
    }
    entry::QX_CLOSECLIPBOARD(&c.record, &emptied);
    if (result == 0) {
        // The clipboard did not take the block: it is still the service's.
        wrap1(entry::QX_GLOBALFREE, c, memory);
        c.block.return_code.set(0);
    }
    return Ending::Common;
}

Ending clipboard_get_function(Call& c) {
    ClipboardRequest& request = *c.items.record<ClipboardRequest>(2);
    const int32_t format = register_format(c, request, "FUNC-CLIPBOARD-GET  (Type/Size/ID)");
    const int32_t room = request.buffer_size.get();
    if (room < 0 || static_cast<size_t>(room) > c.items.size(3))
        return refused(c, "Paste from Clipboard failed:", kGetTooSmall);
    if (wrap1(entry::QX_ISCLIPBOARDFORMATAVAILABLE, c, format) == 0) return Ending::Common;
    int32_t closed = 0;
    if (wrap1(entry::QX_OPENCLIPBOARD, c, request.owner.get()) == 0) {
        entry::QX_CLOSECLIPBOARD(&c.record, &closed);
        c.block.return_code.set(0);
        return Ending::Common;
    }
    const int32_t memory = wrap1(entry::QX_GETCLIPBOARDDATA, c, format);
    const int32_t size = memory ? wrap1(entry::QX_GLOBALSIZE, c, memory) : 0;
    request.data_size.set(size);
    Ending ending = Ending::Common;
    if (size > room) {
        ending = refused(c, "Paste from Clipboard failed:", kGetTooSmall);
    } else if (const int32_t locked = memory ? wrap1(entry::QX_GLOBALLOCK, c, memory) : 0) {
        std::memcpy(c.items.area(3, static_cast<size_t>(room)).data(), win::from_address32(static_cast<uint32_t>(locked)),
                    static_cast<size_t>(size));
        wrap1(entry::QX_GLOBALUNLOCK, c, memory);
    }
    entry::QX_CLOSECLIPBOARD(&c.record, &closed);
    return ending;
}

Ending clipboard_test_function(Call& c) {
    ClipboardRequest& request = *c.items.record<ClipboardRequest>(2);
    const int32_t format = register_format(c, request, "FUNC-CLIPBOARD-TEST (Type/Size/ID)");
    if (wrap1(entry::QX_ISCLIPBOARDFORMATAVAILABLE, c, format) != 0) return Ending::Common;
    return refused(c, "Clipboard format not available:",
                   "FUNC-CLIPBOARD-TEST clipboard does not contain data of specified format.");
}

}  // namespace qv::winfunc
