// Writes docs/ENTRIES.md, the reference of the library's entries for COBOL
// callers, at build time: the wrapper entries from the rows that every
// QV_DEFINE_ENTRY links in (so the reference follows the code), the entries
// without a descriptor from the table below.
//   qv_entry_reference <output file>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/syscall/wrapper_engine.h"

namespace {

using qv::wrap::Kind;
using qv::wrap::ResultMode;
using qv::wrap::Role;
using qv::wrap::Wrapper;

using Row = qv::wrap::EntryRow;

// Every row the library linked in, by entry name.
std::vector<const Row*> all_rows() {
    std::vector<const Row*> rows;
    for (const Row* r = qv::wrap::entry_rows(); r != nullptr; r = r->next) rows.push_back(r);
    std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return std::strcmp(a->symbol, b->symbol) < 0; });
    return rows;
}

// An entry without a descriptor: its items as text.
struct Plain {
    const char* name;
    bool exported;
    const char* items;
    const char* returns;
    const char* what;
};

const Plain kPlain[] = {
    {"QX_DB", true, "1 trace control record (61, in/out)", "0",
     "registers the caller's module for tracing; its level comes from the environment"},
    {"QX_DB_LOG", true, "1 trace line (165, in/out: blanked once written)", "0",
     "writes the trace line to EVENT.LOG when the log is on"},
    {"QX_DB_WMSG", true,
     "1 trace line (165, in/out); 2 window (4, in); 3 message (4, in); 4 wParam (4, in); 5 lParam (4, in); "
     "6 message level (1, out)",
     "0", "puts a window message's name and values into the trace line"},
    {"QV_DB", false, "none", "0", "internal: repeats the last registration for the library's own modules"},
    {"QV_LOG", false, "1 trace line (165, in/out)", "0", "internal: the standard-call form of QX_DB_LOG; nothing calls it"},
    {"QX_DB_GET_LOG_SWITCH", false, "1 log switch (2, out)", "0",
     "internal: the panel entries read the log switch; applications set it through the environment"},
    {"QX_DB_SET_LOG_SWITCH", false, "1 log switch (2, in)", "0",
     "internal: the panel entries turn the log on and off; applications set it through the environment"},
    {"QK_PACK", true, "1 output area (packed definition, out); 2 plain panel definition (in)",
     "0 packed; 24 header lengths invalid; 32 output area too small (left untouched)",
     "packs a panel definition (NUL runs)"},
    {"QK_UNPACK", true, "1 packed panel definition (in); 2 output area (total length, out)",
     "0 unpacked; 24 header invalid; 28 records reach outside the definition; 32 output area too small",
     "unpacks a panel definition"},
    {"QV_REFMT", true, "1 plain panel definition in an area of its converted size (in/out)",
     "0 converted or current; 20 newer layout; 24, 28, 32 cannot be converted safely",
     "converts a definition of an older layout to the current one"},
    {"QV_REFMT_SIZE", true, "1 panel definition, packed or plain (in); 2 size (4, out)",
     "0; 20 newer layout; 24 header invalid; 32 size item shorter than 4 bytes",
     "the size a definition needs after conversion"},
    {"QV_XPND-D", true, "6 items, not read", "0", "kept for the programs that bind it; does nothing"},
    {"QV_GETSTRING", true,
     "1 request (6: language, type, number as 2-byte numbers, in); 2 output area (out); 3 Panel-1 (in); "
     "4 converted Panel-2 (in)",
     "0; 24 an item missing; 32 request shorter than 6 bytes", "fetches a panel string"},
    {"QV_MASK", true,
     "1 text area (up to 5000, in/out: the display); 2 field kind (1, in); 3 field length (2, in); "
     "4 locale block (60, in); 5 mask record (1024, in)",
     "0 done; other codes say why the value could not be shown", "formats a field's value for display by its edit mask"},
    {"QV_DEMASK", true,
     "1 text area (up to 5000, in/out); 2 field kind (1, in); 3 field length (2, in); "
     "4 locale block (60, in); 5 mask record (1024, in)",
     "0 done; 4 accepted with a warning; other codes say why the text was refused",
     "reads a typed text back into the field's value by its edit mask"},
    {"QV_MASK_INIT", true, "none", "0", "makes the edit masks read their settings again on their next call"},
    {"QK_HEAPWALKER", false, "1 heap report record (9 + 8 per block, in/out)", "0",
     "internal: traces the heap blocks allocated since its first call"},
    {"QV32", true, "1 Panel-1 (in/out); 2 Panel-2 (in); 3 Panel-3 (in/out); 4 Panel-4 (in/out)", "0",
     "the panel call: shows, updates or closes a panel and returns the user's event in Panel-1"},
    {"QV", false, "1 Panel-1 (in/out); 2 Panel-2 (in); 3 Panel-3 (in/out); 4 Panel-4 (in/out)", "0",
     "internal: QV32, and the end of the run when the run-end event -8010 comes back"},
    {"QVWINAPI", false, "1 API control block (265, in/out); 2-7 the function's items", "the function's",
     "internal: a numbered Windows function through the function service"},
    {"QVWAPI", true, "1 API control block (265, in/out: function code in, return code, status, message out); 2-7 "
     "the function's items", "0; the outcome is in the control block",
     "runs a numbered Windows function here or on the display side of a remote session"},
    {"QK_WINAPI", true, "as QVWAPI", "0; the outcome is in the control block", "the same service as QVWAPI"},
    {"QX_WINAPI", false, "as QVWAPI", "0", "internal: the function service for the window manager and the edit masks"},
    {"QX_WINAPI_INIT", false, "1 the window manager's global area (in)", "0",
     "internal: the window manager hands the function service its global area once"},
    {"QV_NIO", true, "1 network request block (2006, in/out); 2 data buffer (in/out)", "0; the outcome is in the block",
     "the network transport of a remote display session"},
    {"QV_CRYPT", true, "1 crypto control block (281, in/out); 2 buffer (in/out)", "0; the outcome is in the block",
     "encrypts and decrypts the frames of a remote display session"},
    {"QV_XFER", true,
     "1 cell holding the session block's handle (4, in); 2 name (1024, in/out: replaced by the local copy's path)",
     "0", "fetches a file of a remote display session"},
    {"QK_GETSTRINGEXTENT", true, "1 window (4, in); 2 NUL-ended text (in); 3 text extent record (16, out)",
     "0; 24 an item missing; 32 record shorter than 16 bytes",
     "measures a text in the default GUI font (dialog units)"},
};

std::string item_text(int number, const qv::wrap::ItemSpec& spec) {
    std::ostringstream s;
    s << number << ' ';
    switch (spec.kind) {
        case Kind::Record: s << "trace control record (61, in/out)"; break;
        case Kind::Number: s << "number (4, by reference)"; break;
        case Kind::Short: s << "number (2, by reference)"; break;
        case Kind::Area:
            if (spec.size > 0) s << "area (" << spec.size << ", by reference)";
            else s << "area (any size, by reference)";
            break;
        case Kind::Result: s << "result (4, out)"; break;
        case Kind::ShortResult: s << "result (2, out)"; break;
        case Kind::Unused: break;
    }
    return s.str();
}

std::string items_of(const Row& row) {
    const Wrapper& w = *row.wrapper;
    const int first = row.role == Role::Twin && w.has_record() ? 1 : 0;
    std::string text;
    for (int k = first; k < w.item_count(); ++k) {
        if (!text.empty()) text += "; ";
        text += item_text(k - first + 1, w.items[k]);
    }
    return text.empty() ? "none" : text;
}

std::string returns_of(const Wrapper& w) {
    if (w.body) return "0; the entry writes through its items";
    switch (w.result) {
        case ResultMode::Item:
        case ResultMode::Item16: return "0; the call's result is in the last item";
        case ResultMode::None: return "0; the call writes through its items";
        case ResultMode::Returned: return "the call's result (HRESULT)";
    }
    return "0";
}

// The Windows function a wrapper calls: its pre-call text, else the first
// word of its success line.
std::string wraps_of(const Row& row) {
    const Wrapper& w = *row.wrapper;
    std::string what;
    if (w.pre_text) what = w.pre_text;
    else if (w.ok.text) what = w.ok.text;
    what = what.substr(0, what.find(' '));
    if (what.empty()) what = "the module's own entry";
    std::string text = what + " (module " + w.module->program + (row.role == Role::Twin ? ", untraced twin" : "") + ")";
    return text;
}

// The name a COBOL program calls: a hyphen is "__" in the symbol.
std::string cobol_name(std::string symbol) {
    for (size_t at; (at = symbol.find("__")) != std::string::npos;) symbol.replace(at, 2, "-");
    return symbol;
}

void write_reference(std::ostream& out) {
    const std::vector<const Row*> rows = all_rows();
    out << "# Entries of libqv32.so\n\n"
           "Generated at build time from the library's entry rows and descriptors "
           "(`runtime/reference/entry_reference.cpp`); do not edit.\n\n"
           "Items are passed BY REFERENCE, in the order shown; sizes are in bytes. A 4-byte number is "
           "`PIC S9(9) COMP-5`, a 2-byte one `PIC S9(4) COMP-5`; an area is the caller's own item (`PIC X(n)` or a "
           "record), read and written only within the size the COBOL program declared. A wrapper entry takes "
           "exactly its number of items (another count ends the run). Record layouts: the copy members in "
           "`copybooks/`.\n\n"
           "## Exported entries\n\n"
           "| entry | items | RETURN-CODE | what it does or wraps |\n|---|---|---|---|\n";
    for (const Plain& p : kPlain)
        if (p.exported) out << "| `" << p.name << "` | " << p.items << " | " << p.returns << " | " << p.what << " |\n";
    for (const Row* r : rows)
        if (r->exported)
            out << "| `" << cobol_name(r->symbol) << "` | " << items_of(*r) << " | " << returns_of(*r->wrapper)
                << " | " << wraps_of(*r) << " |\n";
    out << "\n## Internal entries (not exported)\n\n"
           "These are in the library for its own modules (the panel entries and the window manager call the typed "
           "forms); they are not in the library's export list, so a COBOL program cannot bind them.\n\n"
           "| entry | items | RETURN-CODE | what it does or wraps, and why it is internal |\n|---|---|---|---|\n";
    for (const Plain& p : kPlain)
        if (!p.exported) out << "| `" << p.name << "` | " << p.items << " | " << p.returns << " | " << p.what << " |\n";
    for (const Row* r : rows)
        if (!r->exported)
            out << "| `" << cobol_name(r->symbol) << "` | " << items_of(*r) << " | " << returns_of(*r->wrapper)
                << " | " << wraps_of(*r) << "; internal: called by the run time's own modules only |\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qv_entry_reference <output file>\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    write_reference(out);
    out.close();
    if (!out) {
        std::cerr << "qv_entry_reference: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
