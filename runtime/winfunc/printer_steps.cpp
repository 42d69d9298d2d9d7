// The shared printer steps: printer choice, release, device settings.
#include "runtime/winfunc/printer_steps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "qvplat/common_dialogs.h"
#include "qvplat/print.h"
#include "runtime/syscall/memory.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/print_entries.h"

namespace qv::winfunc {

namespace {

constexpr size_t kSettingsSize = sizeof(win::DEVMODEA);

// The address passes through uint32_t before it is widened; from the signed value directly, an
// address of 0x80000000 or more would be sign-extended into a wrong pointer.
unsigned char* locked(Call& c, uint32_t handle) {
    int32_t block = static_cast<int32_t>(handle), address = 0;
    entry::QX_GLOBALLOCK(&c.record, &block, &address);
    return reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(static_cast<uint32_t>(address)));
}

// Belongs after each successful locked(), once the pointer is no longer used.
void unlock(Call& c, uint32_t handle) {
    int32_t block = static_cast<int32_t>(handle), result = 0;
    entry::QX_GLOBALUNLOCK(&c.record, &block, &result);
}

// One wished field: its offset, width and flag in the field mask.
struct WishedField {
    uint16_t offset, width;
    uint32_t flag;
};
// Offsets into a DEVMODEA with the dmFields bit that announces the field: 44 with 0x1 is the
// orientation, 70 with 0x10000 the 32-byte form name. Members missing here, such as the pixel
// sizes between 102 and 116, are not taken from the caller.
constexpr WishedField kWished[] = {
    {44, 2, 0x1},         {46, 2, 0x2},         {48, 2, 0x4},       {50, 2, 0x8},       {52, 2, 0x10},
    {54, 2, 0x100},       {56, 2, 0x200},       {58, 2, 0x400},     {60, 2, 0x800},     {62, 2, 0x1000},
    {64, 2, 0x2000},      {66, 2, 0x4000},      {68, 2, 0x8000},    {70, 32, 0x10000},  {116, 4, 0x40},
    {124, 4, 0x800000},   {128, 4, 0x1000000},  {132, 4, 0x2000000}, {136, 4, 0x4000000},
};

bool all_zero(const unsigned char* bytes, size_t n) {
    return std::all_of(bytes, bytes + n, [](unsigned char b) { return b == 0; });
}

}  // namespace

// The bounded length covers a field that is full to its last byte and so has no NUL.
std::string trimmed_name(std::span<unsigned char> field) {
    tail_trim(field, 0, blank_or_control);
    return std::string(reinterpret_cast<const char*>(field.data()),
                       ::strnlen(reinterpret_cast<const char*>(field.data()), field.size()));
}

// Zero handles are skipped and all three are zeroed at the end, so a second call does nothing. The
// name and the dialog's result stay readable.
void PrinterChoice::release(Call& c) {
    int32_t result = 0;
    if (dc != 0) {
        int32_t handle = static_cast<int32_t>(dc);
        entry::QX_DELETEDC(&c.record, &handle, &result);
    }
    for (uint32_t handle : {devmode, devnames}) {
        if (handle == 0) continue;
        int32_t block = static_cast<int32_t>(handle);
        entry::QX_GLOBALFREE(&c.record, &block, &result);
    }
    dc = devmode = devnames = 0;
}

// The caller must release the returned choice even when nothing was chosen. The settings area
// changes only if the dialog succeeded and returned a settings block that could be locked.
PrinterChoice choose_printer(Call& c, uint32_t owner, std::span<unsigned char> settings) {
    win::PRINTDLGA pd{};
    pd.lStructSize.set(sizeof pd);
    pd.hwndOwner.set(owner);
    // The bit 0x400 makes PrintDlg return the default printer without showing a window. It
    // requires both block handles to be zero on entry, as the zeroed structure has them.
    pd.Flags.set(0x4 | 0x8 | 0x80 | 0x100 | 0x100000 | (owner == 0 ? 0x400 : 0));
    for (auto* page : {&pd.nCopies, &pd.nFromPage, &pd.nToPage, &pd.nMinPage, &pd.nMaxPage}) page->set(1);
    int32_t result = 0;
    entry::QX_PRINTDLG(&c.record, &pd, &result);
    PrinterChoice choice;
    choice.dc = pd.hDC.get();
    choice.devmode = pd.hDevMode.get();
    choice.devnames = pd.hDevNames.get();
    choice.chosen = result != 0;
    // The handles are already stored at this point, so the caller's release covers this way out
    // too.
    if (!choice.chosen) return choice;
    if (choice.devnames != 0) {
        if (const unsigned char* names = locked(c, choice.devnames)) {
            const auto* header = reinterpret_cast<const win::DEVNAMES*>(names);
            // The offset counts from the start of the block, and the name has to be copied before
            // the unlock.
            const char* device = reinterpret_cast<const char*>(names) + header->wDeviceOffset.get();
            choice.name.assign(device, ::strnlen(device, 150));
            unlock(c, choice.devnames);
        }
    }
    if (choice.devmode != 0) {
        if (const unsigned char* mode = locked(c, choice.devmode)) {
            const auto* dm = reinterpret_cast<const win::DEVMODEA*>(mode);
            // The least of the three lengths keeps the copy within the record's stated size, the
            // known structure and the caller's area.
            size_t size = std::min<size_t>({dm->dmSize.get(), kSettingsSize, settings.size()});
            std::memcpy(settings.data(), mode, size);
            unlock(c, choice.devmode);
        }
    }
    return choice;
}

// Reads the driver's current settings, lays the wishes over them and writes the merged record back
// to the start of `settings`. The printer handle serves just for the queries. If a query fails,
// the caller's settings stay as they were.
void apply_device_settings(Call& c, uint32_t printer, const std::string& name, std::span<unsigned char> settings) {
    // The platform's bounded form, so that the areas' real sizes bound it.
    const int32_t size = qvplat::print::document_properties(printer, name.c_str(), nullptr, 0, nullptr, 0, 0);
    // The line stands twice in the log, as it always has.
    for (int copy = 0; copy < 2; ++copy)
        trace_line(c.record, "DevmodeData DATA Size-needed:", {size, name.substr(0, 32)});
    if (size <= 0) return;
    std::vector<unsigned char> block(static_cast<size_t>(size), 0);
    if (qvplat::print::document_properties(printer, name.c_str(), block.data(), block.size(), nullptr, 0, 2) < 0)
        return;
    // The zero tail of this copy stands for "no wish" when the caller's area is shorter than the
    // structure.
    std::vector<unsigned char> wish(kSettingsSize, 0);
    std::memcpy(wish.data(), settings.data(), std::min(settings.size(), kSettingsSize));
    uint32_t mask = 0;
    for (const WishedField& f : kWished) {
        // A driver whose record ends before this field cannot take it.
        if (f.offset + f.width > block.size()) continue;
        const unsigned char* wanted = wish.data() + f.offset;
        unsigned char* current = block.data() + f.offset;
        // Zero means "not given", so a numeric field cannot be set to 0 this way; the form name
        // counts as given when its first character is not NUL. Orientation 2 over a current 1 is
        // copied and flagged, while 2 over 2 sets no flag.
        const bool given = f.width == 32 ? wanted[0] != 0 : !all_zero(wanted, f.width);
        if (!given || std::memcmp(wanted, current, f.width) == 0) continue;
        std::memcpy(current, wanted, f.width);
        mask |= f.flag;
    }
    // Offset 40 is dmFields. The driver's own mask is replaced, so the result flags just the
    // changed fields, or nothing when all wishes match.
    std::memcpy(block.data() + 40, &mask, 4);
    const auto* dm = reinterpret_cast<const win::DEVMODEA*>(block.data());
    size_t out = std::min<size_t>({dm->dmSize.get(), kSettingsSize, settings.size(), block.size()});
    std::memcpy(settings.data(), block.data(), out);
}

// The caller owns the returned handle and has to close it; the raw file print does so through its
// Spool.
uint32_t open_printer(Call& c, const std::string& name) {
    std::string text = text_item(name, 500);
    int32_t handle = 0, result = 0;
    unsigned char defaults[12] = {};
    entry::sized::QX_OPENPRINTER({{2, text.size()}, {4, sizeof defaults}}, &c.record, text.data(), &handle, defaults,
                                 &result);
    return result != 0 ? static_cast<uint32_t>(handle) : 0;
}

}  // namespace qv::winfunc
