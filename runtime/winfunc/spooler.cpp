// Functions 130-136 of the Windows function service: open a printer with
// its device settings, then start a document and a page, write raw data,
// end the page and the document, close the printer.
#include <cstring>
#include <string>

#include "runtime/uicall/print_entries.h"
#include "runtime/winfunc/global_copy.h"
#include "runtime/winfunc/printer_steps.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// Reads the handle back from where open_printer_function stored it, item 2; copying the bytes
// means the item needs no alignment.
int32_t handle_of(Call& c) {
    int32_t handle;
    std::memcpy(&handle, c.items.area(2, 4).data(), 4);
    return handle;
}

// For entries that take just a handle; the return code stays 0 unless the entry sets result.
Ending one_call(Call& c, int (*call)(void*, void*, void*)) {
    int32_t handle = handle_of(c), result = 0;
    call(&c.record, &handle, &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

}  // namespace

Ending open_printer_function(Call& c) {
    std::span<unsigned char> record = c.items.area(3, 104);
    std::span<unsigned char> settings = c.items.area(4, 156);
    std::string name = trimmed_name(record.first(100));
    uint32_t owner;
    std::memcpy(&owner, record.data() + 100, 4);
    // The choice is offered only for a name that trims to nothing, with an owner and no marker;
    // otherwise the name goes to open_printer as it stands, even when empty.
    if (name.empty() && owner != 0 && !c.marker) {
        PrinterChoice choice = choose_printer(c, owner, settings);
        choice.release(c);
        // The name ends at the first run of three spaces, so one or two inside it survive: "Front
        // Desk   LPT1" gives "Front  Desk". With no such run, find returns npos and the whole text
        // stays. The cut at 100 keeps the copy below inside the name field.
        std::string chosen = choice.name.substr(0, choice.name.find("   ")).substr(0, 100);
        std::memset(record.data(), 0, 100);
        std::memcpy(record.data(), chosen.data(), chosen.size());
        // With the owner cleared, another call with this record does not ask again, even if the
        // chosen name was empty.
        std::memset(record.data() + 100, 0, 4);
        name = chosen;
    }
    const uint32_t printer = open_printer(c, name);
    std::memcpy(c.items.area(2, 4).data(), &printer, 4);
    c.block.return_code.set(printer != 0 ? 1 : 0);
    if (printer != 0) apply_device_settings(c, printer, name, settings);
    return Ending::Common;
}

Ending start_document_function(Call& c) {
    std::span<unsigned char> record = c.items.area(3, 60);
    tail_trim(record.first(50), 0, blank_or_control);
    tail_trim(record.subspan(50, 10), 0, blank_or_control);
    if (record[0] == 0) std::memcpy(record.data(), "Tavolin Document", 17);
    // Each text ends within its field: a name of 50 characters does not run
    // on into the data type.
    GlobalCopy document(record.first(50), 51), data_type(record.subspan(50, 10), 11);
    // Laid out as DOC_INFO_1 with 32-bit addresses: document name at 0, output file at 4, data
    // type at 8. The middle stays null, so no output file is named. Both copies must live until
    // the call returns, since only their addresses are passed.
    unsigned char info[12] = {};
    const uint32_t name = document.address(), type = data_type.address();
    std::memcpy(info, &name, 4);
    std::memcpy(info + 8, &type, 4);
    int32_t handle = handle_of(c), level = 1, job = 0;
    entry::sized::QX_STARTDOCPRINTER({{4, sizeof info}}, &c.record, &handle, &level, info, &job);
    c.block.return_code.set(job);
    return Ending::Common;
}

Ending start_page_function(Call& c) { return one_call(c, entry::QX_STARTPAGEPRINTER); }

Ending write_printer_function(Call& c) {
    std::span<unsigned char> counts = c.items.area(3, 8);
    int32_t handle = handle_of(c), count = 0, written = 0, result = 0;
    std::memcpy(&count, counts.data(), 4);
    // The first number in item 3 sets the length of item 4; the second receives the bytes written,
    // whatever the result.
    std::span<unsigned char> data = c.items.area(4, static_cast<size_t>(count));
    entry::sized::QX_WRITEPRINTER({{3, data.size()}}, &c.record, &handle, data.data(), &count, &written, &result);
    std::memcpy(counts.data() + 4, &written, 4);
    c.block.return_code.set(result);
    return Ending::Common;
}

Ending end_page_function(Call& c) { return one_call(c, entry::QX_ENDPAGEPRINTER); }

Ending end_document_function(Call& c) { return one_call(c, entry::QX_ENDDOCPRINTER); }

Ending close_printer_function(Call& c) { return one_call(c, entry::QX_CLOSEPRINTER); }

}  // namespace qv::winfunc
