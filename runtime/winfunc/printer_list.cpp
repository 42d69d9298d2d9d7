// Function 8 of the Windows function service: the printers the spooler
// knows, at level 2, 4 or 5, in 25 entries of blank-padded fields and flag
// strings, the default printer's entry marked.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/process.h"
#include "runtime/uicall/print_entries.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// An entry holds 15 attribute flags, seven texts of 100 bytes from 15, five of 40 from 715, 25
// status flags from 915 and a four-byte job count at 940, which ends it at 944. A changed width
// moves all the offsets behind it.
constexpr size_t kEntrySize = 944;
constexpr size_t kEntries = 25;

// Where a level's record keeps each text (word index), -1 for none.
struct LevelLayout {
    int name, port, server, share, driver, comment, location, devmode, separator, processor, data_type,
        parameters, attributes, status, jobs;
    size_t record;
};
// The indexes count 32-bit words of the spooler's records: name index 1 at level 2 means the
// pointer at byte 4. The record size is the step from one printer to the next, 21 words at level 2
// and 3 at level 4.
constexpr LevelLayout kLevel2{1, 3, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 18, 19, 84};
constexpr LevelLayout kLevel4{0, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1, -1, 12};
constexpr LevelLayout kLevel5{0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1, -1, 20};

// A block of fixed global memory (the spooler's record pointers are 32-bit).
struct Buffer {
    // The texts that the records point to lie in this same block, so it has to live until they
    // have been copied into the entries. Pass it by reference or pointer: a copy would free the
    // same handle twice.
    uint32_t handle = 0;
    unsigned char* bytes = nullptr;
    explicit Buffer(size_t size) {
        handle = win::GlobalAlloc(win::GMEM_FIXED | win::GMEM_ZEROINIT, static_cast<win::DWORD>(size));
        if (handle) bytes = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(win::GlobalLock(handle)));
    }
    ~Buffer() {
        if (handle) win::GlobalFree(handle);
    }
};

uint32_t word(const unsigned char* record, int index) {
    uint32_t w;
    std::memcpy(&w, record + index * 4, 4);
    return w;
}

// The text at a record's pointer word into the entry's field, blank-padded;
// a field without a text keeps what the caller put there.
void put_text(unsigned char* field, size_t width, const unsigned char* record, int index) {
    if (index < 0) return;
    const uint32_t address = word(record, index);
    if (address == 0) return;
    const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    const std::string_view whole(text, ::strnlen(text, 1000));
    const size_t length = qvplat::utf8::whole_prefix(whole, width);
    // The blanks go in first and the text over them, so whatever the caller had in the field is
    // gone and the rest is padded.
    std::memset(field, ' ', width);
    std::memcpy(field, text, length);
}

// Bits `high` down to 0 as "X" (set) or NUL (clear).
void put_flags(unsigned char* field, uint32_t bits, int high) {
    // The highest bit takes the first byte: with high at 14, bit 14 lands in byte 0 and bit 2 in
    // byte 12. Bits above `high` are dropped.
    for (int bit = high; bit >= 0; --bit) field[high - bit] = (bits >> bit) & 1 ? 'X' : '\0';
}

// The name handed to the spooler: the 80-character selector and its NUL.
constexpr size_t kNameSize = 81;

// Shared by the first attempt and the repeat with a larger buffer; the needed size and the count
// come back through the references.
int32_t enumerate(Call& c, int32_t flags, char* name, int32_t level, Buffer& buffer, int32_t size, int32_t& needed,
                  int32_t& count) {
    int32_t result = 0;
    entry::sized::QX_ENUMPRINTERS({{3, kNameSize}, {5, static_cast<size_t>(size)}}, &c.record, &flags, name, &level,
                                  buffer.bytes, &size, &needed, &count, &result);
    return result;
}

}  // namespace

// Settles the level and the selection, asks the spooler, then copies its records into the caller's
// list. The level used is written back to item 3 and the number of filled entries to item 4.
Ending printer_list_function(Call& c) {
    std::span<unsigned char> selector = c.items.area(2, 80);
    std::span<unsigned char> level_item = c.items.area(3, 4);
    std::span<unsigned char> list = c.items.area(5, kEntries * kEntrySize);
    int32_t level;
    std::memcpy(&level, level_item.data(), 4);
    if (level == 4) {
        // The structure must begin with its own size; 148 fits in the first byte and the other
        // bytes are zero.
        unsigned char version[148] = {148};
        int32_t ok = 0;
        entry::sized::QX_GETVERSIONEX({{2, sizeof version}}, &c.record, version, &ok);
        int32_t platform;
        // The platform number lies at offset 16, and 2 means the Windows NT family. Elsewhere
        // level 5 takes the place of level 4.
        std::memcpy(&platform, version + 16, 4);
        if (platform != 2) level = 5;
    }
    if (level != 4 && level != 5) level = 2;
    std::memcpy(level_item.data(), &level, 4);

    // Bit 2 asks for local printers and bit 4 for connections; this stands when the selector is
    // all NUL. "DEFAULT" padded with blanks adds bit 1 and clears the selector so that it is not
    // taken for a name. Any other content switches to 8, enumeration by name.
    int32_t flags = 2 | 4;
    if (std::string_view(reinterpret_cast<const char*>(selector.data()), 80) == "DEFAULT" + std::string(73, ' ')) {
        std::fill(selector.begin(), selector.end(), 0);
        flags = 1 | 2 | 4;
    } else if (std::any_of(selector.begin(), selector.end(), [](unsigned char b) { return b != 0; })) {
        flags = 8;
        tail_trim(selector, 0, blank_or_control);
    }
    // The zeroed last byte ends a selector that fills all 80 characters.
    char name[kNameSize] = {};
    std::memcpy(name, selector.data(), kNameSize - 1);

    int32_t size = level == 2 ? 12000 : 5000, needed = 0, count = 0;
    auto buffer = std::make_unique<Buffer>(static_cast<size_t>(size));
    int32_t result = enumerate(c, flags, name, level, *buffer, size, needed, count);
    // The first size is a guess. If the spooler needs 18,000 bytes where 12,000 were offered, one
    // repeat with exactly that size follows; a second failure is reported as it is.
    if (result == 0 && needed > size) {
        size = needed;
        buffer = std::make_unique<Buffer>(static_cast<size_t>(size));
        result = enumerate(c, flags, name, level, *buffer, size, needed, count);
    }
    c.block.return_code.set(result);
    // A failed enumeration leaves the count item and the list untouched.
    if (result == 0) return Ending::Common;

    // With 40 printers the caller gets 25 entries and the count 25, so the stored count matches
    // what was filled.
    const int32_t filled = std::clamp(count, 0, static_cast<int32_t>(kEntries));
    std::memcpy(c.items.area(4, 4).data(), &filled, 4);
    const LevelLayout& layout = level == 2 ? kLevel2 : level == 4 ? kLevel4 : kLevel5;
    for (int32_t k = 0; k < filled; ++k) {
        const unsigned char* record = buffer->bytes + static_cast<size_t>(k) * layout.record;
        unsigned char* entry = list.data() + static_cast<size_t>(k) * kEntrySize;
        put_text(entry + 15, 100, record, layout.name);
        put_text(entry + 115, 100, record, layout.port);
        put_text(entry + 215, 100, record, layout.server);
        put_text(entry + 315, 100, record, layout.share);
        put_text(entry + 415, 100, record, layout.driver);
        put_text(entry + 515, 100, record, layout.comment);
        put_text(entry + 615, 100, record, layout.location);
        // A DEVMODEA begins with its device name, so reading this pointer as text yields that
        // name.
        put_text(entry + 715, 40, record, layout.devmode);
        put_text(entry + 755, 40, record, layout.separator);
        put_text(entry + 795, 40, record, layout.processor);
        put_text(entry + 835, 40, record, layout.data_type);
        put_text(entry + 875, 40, record, layout.parameters);
        put_flags(entry, word(record, layout.attributes), 14);
        // Levels 4 and 5 carry neither status nor jobs, so bytes 915 to 943 keep what the caller
        // put there.
        if (layout.status >= 0) {
            put_flags(entry + 915, word(record, layout.status), 24);
            const uint32_t jobs = word(record, layout.jobs);
            std::memcpy(entry + 940, &jobs, 4);
        }
    }
    char default_name[500] = {};
    int32_t room = sizeof default_name, found = 0;
    entry::sized::QX_GETDEFAULTPRINTER({{2, sizeof default_name}}, &c.record, default_name, &room, &found);
    if (found != 0 && room > 0) {
        // The returned length includes the NUL, so 9 stands for a name of 8 characters. Padding it
        // to 100 makes it comparable with the blank-padded name field as a whole.
        std::string wanted(default_name, static_cast<size_t>(room - 1));
        wanted.resize(100, ' ');
        for (int32_t k = 0; k < filled; ++k) {
            unsigned char* entry = list.data() + static_cast<size_t>(k) * kEntrySize;
            if (std::memcmp(entry + 15, wanted.data(), 100) != 0) continue;
            // Byte 12 is the place of attribute bit 2, the default-printer flag. The "1" replaces
            // the "X" or NUL that put_flags left there, so it must come after the entries are
            // filled.
            entry[12] = '1';
            break;
        }
    }
    return Ending::Common;
}

}  // namespace qv::winfunc
