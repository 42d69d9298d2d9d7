// Printer, spooler and print-job wrappers of QV_API: one descriptor per
// entry on the wrapper engine. Areas are read and written only within the
// caller's items; 32-bit pointer fields of the caller's records must point
// into live global memory (else 87), though the spooler follows none.
#include "runtime/uicall/print_entries.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/print.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;
using qv::ui::invalid_parameter;

// True when every nonzero 32-bit pointer field of item k at `offsets` points
// into a live global-memory block.
bool pointers_valid(const Items& it, int k, std::initializer_list<size_t> offsets) {
    for (size_t offset : offsets) {
        // A field that does not lie wholly inside the item is skipped, not refused. With a 10-byte
        // item and offsets 4, 8 and 12, only the field at 4 is looked at, as 8 + 4 already passes
        // 10.
        if (offset + 4 > it.size(k)) continue;
        auto address = static_cast<uint32_t>(it.i32_at(k, offset));
        // Zero counts as a null pointer and passes. One bad field is enough to refuse the whole
        // record.
        if (address && !qvplat::arena_span(address, 1)) return false;
    }
    return true;
}

// The text of item k as a NUL-ended string (null when the item is omitted).
struct ItemText {
    // An omitted item gives null, while a present but empty one gives an empty string; the
    // platform calls treat the two differently. The pointer from get() leads into this object, so
    // it must be a named local that outlives the call using it.
    ItemText(const Items& it, int k) : present(it.present(k)), text(it.text(k, it.size(k))) {}
    const char* get() const { return present ? text.c_str() : nullptr; }
    bool present;
    std::string text;
};

// Items count from 1 with the leading record, so item 2 is the first real argument. In the trace
// texts the first number is the position in the line and the second the item: val::number(2, 7)
// shows item 7 in position 2.
constexpr Wrapper kEnumPrinters{
    .name = "QX_ENUMPRINTERS",
    .items = {REC, N, item::area(8), N, item::area(), N, item::area(4), item::area(4), R},
    .pre_text = "EnumPrinters",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        // Both outputs are checked before the call, because four bytes are stored into each
        // afterwards whatever the outcome.
        if (it.size(7) < 4 || it.size(8) < 4) return invalid_parameter();
        // The smaller of the stated size and the real area wins: 4096 stated for a 1024-byte area
        // passes 1024.
        win::DWORD size = static_cast<win::DWORD>(std::min<size_t>(it.u32(6), it.size(5)));
        win::DWORD needed = 0, count = 0;
        ItemText name(it, 3);
        int32_t ok = win::EnumPrintersA(it.u32(2), name.get(), it.u32(4), it.addr(5), size, &needed, &count);
        // Stored on failure too, so that a caller whose buffer was too small learns the size to
        // retry with.
        it.set_i32(7, static_cast<int32_t>(needed));
        it.set_i32(8, static_cast<int32_t>(count));
        return ok;
    },
    .capture = Capture::Never,
    .ok = {"EnumPrinters (Srvr,Bytes,Count)", {val::raw(1, 3, 8), val::number(2, 7), val::number(3, 8)}},
    .after =
        [](Call& c) {
            // Success is covered by the ok line. This hook adds the failure line, and only while
            // tracing.
            if (!c.failure || !c.tracing) return;
            c.fill({">EnumPrinters  (Err,Need,Count)", {val::raw(1, 3, 8), val::number(2, 7), val::number(3, 8)}});
            // Position 1, just filled from item 3, is overwritten with the error number, as the
            // label puts Err first.
            c.set_number(1, static_cast<int32_t>(win::GetLastError()));
            c.capture();
        },
};

constexpr Wrapper kGetDefaultPrinter{
    .name = "QX_GETDEFAULTPRINTER",
    .items = {REC, item::area(500), item::area(4), R},
    .pre_text = "GetDEefaultPrinter",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        // Item 3 is both input and output: it brings the buffer size in and takes the resulting
        // size back.
        if (it.size(3) < 4) return invalid_parameter();
        // The name is written within the name item whatever size the caller gives.
        win::DWORD size = std::min<win::DWORD>(it.u32(3), static_cast<win::DWORD>(std::min<size_t>(it.size(2), UINT32_MAX)));
        int32_t ok = win::GetDefaultPrinterA(static_cast<char*>(it.addr(2)), &size);
        // The hook below reads this value as the length of the name, so it must be stored before
        // the call returns.
        it.set_i32(3, static_cast<int32_t>(size));
        return ok;
    },
    .bad = {">GetDefaultPrinter", {}},
    .after =
        [](Call& c) {
            if (c.failure || !c.tracing) return;
            c.set_text("GetDefaultPrinter        (printer)");
            // At most 20 bytes are shown, and the resize then pads with blanks to a fixed width: a
            // size of 8 gives 8 bytes and 12 blanks.
            std::string shown(c.items.raw(2, std::min<size_t>(c.items.u32(3), 20)));
            shown.resize(20, ' ');
            c.set_positions(1, shown);
            c.write();
        },
};

constexpr Wrapper kOpenPrinter{
    .name = "QX_OPENPRINTER",
    .items = {REC, item::area(500), item::area(4), item::area(12), R},
    .pre_text = "OpenPrinter",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        // Offsets 0 and 4 of PRINTER_DEFAULTS are the data type and DEVMODE pointers; the access
        // mask at 8 is no pointer and is not tested.
        if (it.size(3) < 4 || !pointers_valid(it, 4, {0, 4})) return invalid_parameter();
        ItemText name(it, 2);
        // Starts at zero, so a call that fails without setting a handle leaves 0 in item 3, not an
        // old value.
        win::HANDLE handle = 0;
        int32_t ok = win::OpenPrinterA(name.get(), &handle, it.addr(4));
        it.set_i32(3, static_cast<int32_t>(handle));
        return ok;
    },
    .capture = Capture::Always,
    .ok = {"OpenPrinter    (Handle/BOOL)", {val::number(1, 3), val::result(2)}},
    .bad = {">OpenPrinter   (Handle/BOOL)", {val::number(1, 3), val::result(2)}},
};

constexpr Wrapper kClosePrinter{
    .name = "QX_CLOSEPRINTER",
    .items = {REC, N, R},
    .pre_text = "ClosePrinter",
    .call = [](Call& c) { return win::ClosePrinter(c.items.u32(2)); },
    .ok = {"ClosePrinter", {}},
    .bad = {">ClosePrinter", {}},
};

// Item 2 appears only in the trace line; the call itself takes the printer handle from item 3.
// Both DEVMODE areas travel with their sizes. Only a negative result is a failure, since
// DocumentProperties answers with a buffer size or a button code otherwise.
constexpr Wrapper kDocumentProperties{
    .name = "QX_DOCUMENTPROPERTIES",
    .items = {REC, N, N, item::area(), item::area(101), item::area(101), N, R},
    .pre_text = "DocumentPropertiesA",
    .args = {{"DocumentPropertiesA (Hwnd/flags)", {val::hex(1, 2), val::hex(2, 7)}}},
    .call = [](Call& c) {
        const Items& it = c.items;
        ItemText device(it, 4);
        return qvplat::print::document_properties(it.u32(3), device.get(), it.addr(5), it.size(5), it.addr(6),
                                                  it.size(6), it.u32(7));
    },
    .fail = FailTest::Negative,
    .bad = {">DocumentPropertiesA", {}},
};

constexpr Wrapper kStartDocPrinter{
    .name = "QX_STARTDOCPRINTER",
    .items = {REC, N, N, item::area(), R},
    .pre_text = "StartDocPrinter",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        // The three fields of DOC_INFO_1 are all pointers: document name, output file and data
        // type.
        if (!pointers_valid(it, 4, {0, 4, 8})) return invalid_parameter();
        return static_cast<int32_t>(win::StartDocPrinterA(it.u32(2), it.u32(3), it.addr(4)));
    },
    .ok = {"StartDocPrinter   (JobNum)         ", {val::result(1)}},
    .bad = {">StartDocPrinter   (Jobnum)        ", {val::result(1)}},
};

constexpr Wrapper kStartPagePrinter{
    .name = "QX_STARTPAGEPRINTER",
    .items = {REC, N, R},
    .pre_text = "StartPagePrinter",
    .call = [](Call& c) { return win::StartPagePrinter(c.items.u32(2)); },
    .ok = {"StartPagePrinter", {}},
    .bad = {">StartPagePrinter", {}},
};

// Raw spooling runs in the order OpenPrinter, StartDocPrinter, StartPagePrinter, WritePrinter,
// EndPagePrinter, EndDocPrinter, ClosePrinter, with the same printer handle in item 2 after the
// opening call.
constexpr Wrapper kWritePrinter{
    .name = "QX_WRITEPRINTER",
    .items = {REC, N, item::area(), N, item::area(4), R},
    .pre_text = "WritePrinter",
    .call = [](Call& c) -> int32_t {
        // A count equal to the item size still passes: 100 bytes from a 100-byte item are written,
        // 101 are refused before the spooler is called.
        const Items& it = c.items;
        // The bytes to write must lie within the data item.
        if (it.i32(4) < 0 || static_cast<size_t>(it.i32(4)) > it.size(3) || it.size(5) < 4) return invalid_parameter();
        win::DWORD written = 0;
        int32_t ok = win::WritePrinter(it.u32(2), it.addr(3), it.u32(4), &written);
        // The count goes back on failure as well, and both trace lines show it beside the size
        // asked for.
        it.set_i32(5, static_cast<int32_t>(written));
        return ok;
    },
    .ok = {"WritePrinter (hPrt/Bufsize/BytesOut", {val::hex(1, 2), val::number(2, 4), val::number(3, 5)}},
    .bad = {">WritePrinter(hPrt/Bufsize/BytesOut", {val::hex(1, 2), val::number(2, 4), val::number(3, 5)}},
};

constexpr Wrapper kEndPagePrinter{
    .name = "QX_ENDPAGEPRINTER",
    .items = {REC, N, R},
    .pre_text = "EndPagePrinter",
    .call = [](Call& c) { return win::EndPagePrinter(c.items.u32(2)); },
    .ok = {"EndPagePrinter", {}},
    .bad = {">EndPagePrinter", {}},
};

constexpr Wrapper kEndDocPrinter{
    .name = "QX_ENDDOCPRINTER",
    .items = {REC, N, R},
    .pre_text = "EndDocPrinter",
    .call = [](Call& c) { return win::EndDocPrinter(c.items.u32(2)); },
    .ok = {"EndDocPrinter", {}},
    .bad = {">EndDocPrinter", {}},
};

// This and the entries below take a device context, not a spooler handle. GDI returns a positive
// value on success and zero or less on error, so BelowOne catches both 0 and -1.
constexpr Wrapper kStartDoc{
    .name = "QX_STARTDOC",
    .items = {REC, N, item::area(20), R},
    .pre_text = "StartDoc",
    .call = [](Call& c) -> int32_t {
        const Items& it = c.items;
        // DOCINFO starts with its own size, so the pointers begin at offset 4: document name,
        // output and data type. The flags at 16 are not a pointer.
        if (!pointers_valid(it, 3, {4, 8, 12})) return invalid_parameter();
        return win::StartDocA(it.u32(2), it.addr(3));
    },
    .fail = FailTest::BelowOne,
    .ok = {"StartDoc   (JobNum)                ", {val::result(1)}},
    .bad = {">StartDoc   (Jobnum)               ", {val::result(1)}},
};

constexpr Wrapper kStartPage{
    .name = "QX_STARTPAGE",
    .items = {REC, N, R},
    .pre_text = "StartPage",
    .call = [](Call& c) { return win::StartPage(c.items.u32(2)); },
    .fail = FailTest::BelowOne,
    .ok = {"StartPage", {}},
    .bad = {">StartPage", {}},
};

// Closes the page begun by StartPage on the same device context; each page needs its own pair,
// between StartDoc and EndDoc.
constexpr Wrapper kEndPage{
    .name = "QX_ENDPAGE",
    .items = {REC, N, R},
    .pre_text = "EndPage",
    .call = [](Call& c) { return win::EndPage(c.items.u32(2)); },
    .fail = FailTest::BelowOne,
    .ok = {"EndtPage", {}},
    .bad = {">EndPage", {}},
};

constexpr Wrapper kEndDoc{
    .name = "QX_ENDDOC",
    .items = {REC, N, R},
    .pre_text = "EndDoc",
    .call = [](Call& c) { return win::EndDoc(c.items.u32(2)); },
    .fail = FailTest::BelowOne,
    .ok = {"EndtDoc", {}},
    .bad = {">EndDoc", {}},
};

}  // namespace

// Must stay in this source, after the descriptors, because their names are local to it.
QV_PRINT_ENTRIES(QV_DEFINE_ENTRY)
