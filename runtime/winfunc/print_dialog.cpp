// Function 127 of the Windows function service: the print dialog, described
// by the caller's record (printer, driver and port names, four-digit page
// numbers), with its handles handed to the caller (mode "1"), released
// (other modes), or only released (mode "2": no dialog).
#include <cstdio>
#include <cstring>
#include <string>

#include "qvplat/common_dialogs.h"
#include "qvplat/memory.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/printer_steps.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// A four-digit page number, or -1 when it is not four digits.
int pages(const Text<4>& field) {
    // The digits gather from left to right, so "0012" gives 12 and "0000" gives 0. A single blank
    // or NUL among them turns the whole field into -1, which the dialog function replaces with a
    // default.
    int n = 0;
    for (char ch : field.view()) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// The digits are formatted in a local buffer because snprintf also writes a NUL, which would run
// over the byte behind the field. The remainder keeps the width at four digits: 12345 is stored as
// "2345".
void put_pages(Text<4>& field, int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", n % 10000);
    std::memcpy(field.bytes, text, 4);
}

// A run of four blanks ends a name, so single blanks inside it survive: "Laser 2" followed by
// padding gives "Laser 2". Without such a run find returns npos and the whole field is taken.
std::string up_to_four_spaces(std::string_view field) {
    return std::string(field.substr(0, field.find("    ")));
}

// The caller's names as a device-names block (250 bytes, fixed memory).
uint32_t device_names(const PrintDialogRecord& r) {
    // The zeroed block supplies the NUL behind each name, since the copies below write none
    // themselves.
    const uint32_t handle = win::GlobalAlloc(win::GMEM_FIXED | win::GMEM_ZEROINIT, 250);
    if (handle == 0) return 0;
    auto* block = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(win::GlobalLock(handle)));
    // The names start behind the header's four 16-bit words. Names of 8, 10 and 5 characters get
    // the offsets 8, 17 and 28.
    uint16_t at = 8;
    uint16_t offsets[3];
    const std::string texts[3] = {up_to_four_spaces(r.driver.view()), up_to_four_spaces(r.printer.view()),
                                  up_to_four_spaces(r.port.view())};
    for (int k = 0; k < 3; ++k) {
        offsets[k] = at;
        // A field padded with NULs comes through the four-blank cut in full length; cutting at the
        // first NUL keeps that padding out of the next offset.
        std::string text = texts[k].substr(0, texts[k].find('\0'));
        std::memcpy(block + at, text.data(), text.size());
        at = static_cast<uint16_t>(at + text.size() + 1);
    }
    // DEVNAMES wants the offsets in the order driver, device, output, which is why the driver
    // leads although the record is asked for its printer first. The fourth word, wDefault, stays
    // zero.
    std::memcpy(block, offsets, sizeof offsets);
    return handle;
}

// The search for the NUL stops at the width of the receiving field, so a longer name is cut to N
// bytes.
template <size_t N>
void put_name(Text<N>& field, const unsigned char* block, uint16_t offset) {
    const char* text = reinterpret_cast<const char*>(block) + offset;
    field.set(std::string_view(text, ::strnlen(text, N)));
}

}  // namespace

// Both paths meet in `held`: the dialog fills it, or the record's own handles do. The mode then
// decides whether the handles go to the caller or are released.
Ending print_dialog_function(Call& c) {
    PrintDialogRecord& r = *c.items.record<PrintDialogRecord>(2);
    std::span<unsigned char> settings = c.items.area(3, 156);
    PrinterChoice held;
    if (r.mode.bytes[0] != '2') {
        win::PRINTDLGA pd{};
        pd.lStructSize.set(sizeof pd);
        pd.hwndOwner.set(r.owner.get());
        pd.Flags.set(r.flags.get() + 0x100);
        // When all these bytes are NUL, hDevNames stays 0 and the dialog is given no names.
        const std::string_view names(r.printer.bytes, 170);
        if (names.find_first_not_of('\0') != std::string_view::npos) pd.hDevNames.set(device_names(r));
        int copies = pages(r.copies), low = pages(r.minimum), high = pages(r.maximum);
        int from = pages(r.from), to = pages(r.to);
        // The limits are settled before the range, because from and to are judged against them. A
        // blank minimum, maximum 10, from 4 and to 3 become 1, 10, 4 and 10: to lies before from
        // and so moves to the maximum.
        if (copies <= 0) copies = 1;
        if (low <= 0) low = 1;
        if (high <= 0 || high < low) high = 1;
        if (from < 0 || from < low || from > high) from = low;
        if (to < 0 || to < low || to > high || to < from) to = high;
        pd.nCopies.set(static_cast<uint16_t>(copies));
        pd.nMinPage.set(static_cast<uint16_t>(low));
        pd.nMaxPage.set(static_cast<uint16_t>(high));
        pd.nFromPage.set(static_cast<uint16_t>(from));
        pd.nToPage.set(static_cast<uint16_t>(to));
        int32_t result = 0;
        entry::QX_PRINTDLG(&c.record, &pd, &result);
        c.block.return_code.set(result != 0 ? 1 : 0);
        // The handles are taken over before the result is looked at, so whatever the dialog left
        // in them is handed on or released even when the user cancels.
        held.dc = pd.hDC.get();
        held.devmode = pd.hDevMode.get();
        held.devnames = pd.hDevNames.get();
        if (result != 0) {
            put_pages(r.copies, pd.nCopies.get());
            put_pages(r.minimum, pd.nMinPage.get());
            put_pages(r.maximum, pd.nMaxPage.get());
            put_pages(r.from, pd.nFromPage.get());
            put_pages(r.to, pd.nToPage.get());
            if (held.devnames != 0) {
                auto* block = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(win::GlobalLock(held.devnames)));
                const auto* header = reinterpret_cast<const win::DEVNAMES*>(block);
                put_name(r.driver, block, header->wDriverOffset.get());
                put_name(r.printer, block, header->wDeviceOffset.get());
                put_name(r.port, block, header->wOutputOffset.get());
                win::GlobalUnlock(held.devnames);
            }
            if (held.devmode != 0) {
                // Clearing first keeps older bytes from standing behind a shorter settings record.
                std::fill(settings.begin(), settings.end(), 0);
                if (const uint32_t address = win::GlobalLock(held.devmode)) {
                    const auto* mode = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(address));
                    // Offset 36 of a DEVMODEA holds dmSize, the length of its public part, so the
                    // driver's private bytes behind it are left out. A size of 220 still copies no
                    // more than the 156 bytes of the area.
                    uint16_t size;
                    std::memcpy(&size, mode + 36, 2);
                    std::memcpy(settings.data(), mode, std::min<size_t>(size, settings.size()));
                    win::GlobalUnlock(held.devmode);
                }
            }
        }
    } else {
        // These are the handles that an earlier call with mode "1" stored in the record.
        held.dc = r.dc.get();
        held.devmode = r.devmode.get();
        held.devnames = r.devnames.get();
    }
    // With mode "1" the caller becomes the owner and has to bring the handles back, for example
    // with mode "2", to have them released.
    if (r.mode.bytes[0] == '1') {
        r.dc.set(held.dc);
        r.devmode.set(held.devmode);
        r.devnames.set(held.devnames);
    } else {
        held.release(c);
    }
    return Ending::Common;
}

}  // namespace qv::winfunc
