// Writes docs/ENTRIES.md, the reference of the library's entries for COBOL
// callers, at build time: the wrapper entries from the rows that every
// QV_DEFINE_ENTRY links in (so the reference follows the code), the entries
// without a descriptor from the table below. Beside it, the same rows as the
// calls that the entries test makes of every exported entry (write_calls).
//   qv_entry_reference <ENTRIES.md> <entry calls file>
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

// How an entry ends a call from COBOL with fewer items than it takes.
enum class Few {
    EndsRun,   // the exact-count rule: a message on standard error, the run ends with status 16
    AtLeast,   // the same for an entry that takes its items or more
    Code24,    // RETURN-CODE 24, nothing done
    FatalBox,  // the panel entry's fatal box, the run ends with status 86
};

// One item of an entry without a descriptor. `size`: the bytes the entry
// reads or writes of it (0: the caller chooses, by the contents); `short_code`:
// the RETURN-CODE of an item shorter than `size` (0: the entry works within
// the bytes the item has).
struct PlainItem {
    const char* name;
    int size;
    const char* note;
    int short_code = 0;
};

// An entry without a descriptor.
struct Plain {
    const char* name;
    bool exported;
    std::vector<PlainItem> items;
    Few few;
    const char* returns;
    const char* what;
    const char* more_items = nullptr;  // further items the entry takes beyond `items`
};

const std::vector<PlainItem> kPanelItems = {
    {"Panel-1", 0, "in/out"}, {"Panel-2", 0, "in"}, {"Panel-3", 0, "in/out"}, {"Panel-4", 0, "in/out"}};
const std::vector<PlainItem> kServiceItems = {
    {"API control block", 265, "in/out: function code in, return code, status, message out", 24}};
const std::vector<PlainItem> kTraceLineItems = {{"trace line", 165, "in/out"}};

const Plain kPlain[] = {
    {"QX_DB", true, {{"trace control record", 60, "in/out"}}, Few::EndsRun, "0",
     "registers the caller's module for tracing and fills in the record's slot, level, compile date and time; a "
     "record passed to a traced entry before it stays as it was (level \"0\": the caller does not trace)"},
    {"QX_DB_LOG", true, {{"trace line", 165, "in/out: blanked once written"}}, Few::EndsRun, "0",
     "writes the trace line to EVENT.LOG when the log is on"},
    {"QX_DB_WMSG", true,
     {kTraceLineItems[0], {"window", 4, "in"}, {"message", 4, "in"}, {"wParam", 4, "in"}, {"lParam", 4, "in"},
      {"message level", 1, "out"}},
     Few::EndsRun, "0", "puts a window message's name and values into the trace line"},
    {"QV_DB", false, {}, Few::EndsRun, "0", "internal: repeats the last registration for the library's own modules"},
    {"QV_LOG", false, kTraceLineItems, Few::EndsRun, "0", "internal: the standard-call form of QX_DB_LOG; nothing calls it"},
    {"QX_DB_GET_LOG_SWITCH", false, {{"log switch", 2, "out"}}, Few::EndsRun, "0",
     "internal: the panel entries read the log switch; applications set it through the environment"},
    {"QX_DB_SET_LOG_SWITCH", false, {{"log switch", 2, "in"}}, Few::EndsRun, "0",
     "internal: the panel entries turn the log on and off; applications set it through the environment"},
    {"QK_PACK", true, {{"output area", 0, "packed definition, out"}, {"plain panel definition", 0, "in"}}, Few::Code24,
     "0 packed; 24 header lengths invalid; 32 output area too small (left untouched)",
     "packs a panel definition (NUL runs)"},
    {"QK_UNPACK", true, {{"packed panel definition", 0, "in"}, {"output area", 0, "total length, out"}}, Few::Code24,
     "0 unpacked; 24 header invalid; 28 records reach outside the definition; 32 output area too small",
     "unpacks a panel definition"},
    {"QV_REFMT", true, {{"plain panel definition in an area of its converted size", 0, "in/out"}}, Few::Code24,
     "0 converted or current; 20 newer layout; 24, 28, 32 cannot be converted safely",
     "converts a definition of an older layout to the current one"},
    {"QV_REFMT_SIZE", true, {{"panel definition, packed or plain", 6, "in: its first 6 bytes", 24}, {"size", 4, "out", 32}},
     Few::Code24, "0; 20 newer layout; 24 header invalid", "the size a definition needs after conversion"},
    {"QV_XPND-D", true,
     {{"item", 0, "not read"}, {"item", 0, "not read"}, {"item", 0, "not read"}, {"item", 0, "not read"},
      {"item", 0, "not read"}, {"item", 0, "not read"}},
     Few::EndsRun, "0", "kept for the programs that bind it; does nothing"},
    {"QV_GETSTRING", true,
     {{"request", 6, "language, type, number as 2-byte numbers, in", 32}, {"output area", 0, "out"},
      {"Panel-1", 0, "in"}, {"converted Panel-2", 0, "in"}},
     Few::Code24, "0", "fetches a panel string"},
    {"QV_MASK", true,
     {{"text area", 0, "the field length and a NUL, up to 5000, in/out: the value in, the display out"},
      {"field kind", 1, "in: see QVMASKRC"}, {"field length", 2, "in"}, {"locale block", 60, "in: QVLOCALE"},
      {"mask record", 1024, "in: QVMASKRC; bytes past a shorter item read as NUL"}},
     Few::EndsRun, "0 done; 8 a field length that the text area cannot hold with its NUL (the text is left as it is)",
     "formats a field's value for display by its edit mask"},
    {"QV_DEMASK", true,
     {{"text area", 0, "the field length and a NUL, up to 5000, in/out: the typed text in, the value out"},
      {"field kind", 1, "in: see QVMASKRC"}, {"field length", 2, "in"}, {"locale block", 60, "in: QVLOCALE"},
      {"mask record", 1024, "in: QVMASKRC; bytes past a shorter item read as NUL"}},
     Few::EndsRun,
     "0 done; 1 more characters than the field, the first ones kept; 4 integer digits dropped, a minus in an "
     "unsigned field, or (kind \"S\") the last characters kept; 8 a field length of 0 or less, or one that the text "
     "area cannot hold with its NUL (the text is left as it is); 16 not a valid date or time (the field holds zeros)",
     "reads a typed text back into the field's value by its edit mask"},
    {"QV_MASK_INIT", true, {}, Few::EndsRun, "0", "makes the edit masks read their settings again on their next call"},
    {"QK_HEAPWALKER", false, {{"heap report record", 0, "9 + 8 per block, in/out"}}, Few::EndsRun, "0",
     "internal: traces the heap blocks allocated since its first call"},
    {"QV32", true, kPanelItems, Few::FatalBox, "0",
     "the panel call: shows, updates or closes a panel and returns the user's event in Panel-1"},
    {"QV", false, kPanelItems, Few::FatalBox, "0",
     "internal: QV32, and the end of the run when the run-end event -8010 comes back"},
    {"QVWINAPI", false, {{"API control block", 265, "in/out"}}, Few::AtLeast, "the function's",
     "internal: a numbered Windows function through the function service", "2-7 the function's items"},
    {"QVWAPI", true, kServiceItems, Few::AtLeast, "0; the outcome is in the control block",
     "runs a numbered Windows function here or on the display side of a remote session", "2-7 the function's items"},
    {"QK_WINAPI", true, kServiceItems, Few::AtLeast, "0; the outcome is in the control block",
     "the same service as QVWAPI", "2-7 the function's items"},
    {"QX_WINAPI", false, {{"API control block", 265, "in/out"}}, Few::AtLeast, "0",
     "internal: the function service for the window manager and the edit masks", "2-7 the function's items"},
    {"QX_WINAPI_INIT", false, {{"the window manager's global area", 0, "in"}}, Few::EndsRun, "0",
     "internal: the window manager hands the function service its global area once"},
    {"QV_NIO", true, {{"network request block", 2006, "in/out", 24}, {"data buffer", 0, "in/out"}}, Few::EndsRun,
     "0; the outcome is in the block", "the network transport of a remote display session"},
    {"QV_CRYPT", true, {{"crypto control block", 281, "in/out", 24}, {"buffer", 0, "in/out"}}, Few::EndsRun,
     "0; the outcome is in the block", "encrypts and decrypts the frames of a remote display session"},
    {"QV_XFER", true,
     {{"cell holding the session block's handle", 4, "in"},
      {"name", 1024, "in/out: replaced by the local copy's path"}},
     Few::EndsRun, "0", "fetches a file of a remote display session"},
    {"QK_GETSTRINGEXTENT", true,
     {{"window", 4, "in, not read"}, {"NUL-ended text", 0, "in"}, {"text extent record", 16, "out", 32}}, Few::Code24,
     "0", "measures a text in the default GUI font (dialog units)"},
};

// "N name (size, note)" for each item, then the further items.
std::string items_of(const Plain& p) {
    std::ostringstream s;
    int number = 0;
    for (const PlainItem& item : p.items) {
        if (number > 0) s << "; ";
        s << ++number << ' ' << item.name << " (";
        if (item.size > 0) s << item.size << (item.note ? ", " : "");
        if (item.note) s << item.note;
        s << ')';
    }
    if (p.more_items) s << (number > 0 ? "; " : "") << p.more_items;
    return number == 0 && !p.more_items ? "none" : s.str();
}

// The RETURN-CODE column: the entry's own codes, then its refusals of a
// short call.
std::string returns_of(const Plain& p) {
    std::ostringstream s;
    s << p.returns;
    if (p.few == Few::Code24) s << "; 24 an item missing";
    if (p.few == Few::FatalBox) s << "; an item missing or invalid: the fatal box, the run ends (status 86)";
    for (const PlainItem& item : p.items)
        if (item.short_code != 0)
            s << "; " << item.short_code << ' ' << item.name << " shorter than " << item.size << " bytes (nothing run)";
    return s.str();
}

std::string item_text(int number, const qv::wrap::ItemSpec& spec) {
    std::ostringstream s;
    s << number << ' ';
    switch (spec.kind) {
        case Kind::Record: s << "trace control record (" << spec.size << ", in/out: QVTRREC)"; break;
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

// The first of the descriptor's items that a row's entry takes (a twin
// leaves out the trace control record).
int first_item(const Row& row) { return row.role == Role::Twin && row.wrapper->has_record() ? 1 : 0; }

std::string items_of(const Row& row) {
    const Wrapper& w = *row.wrapper;
    std::string text;
    for (int k = first_item(row); k < w.item_count(); ++k) {
        if (!text.empty()) text += "; ";
        text += item_text(k - first_item(row) + 1, w.items[k]);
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

// The summary with each "{k}" replaced by the row's number of the traced
// entry's item k.
std::string summary_of(const Row& row) {
    std::string text = row.wrapper->summary;
    for (size_t at; (at = text.find('{')) != std::string::npos;) {
        const size_t close = text.find('}', at);
        const int k = std::stoi(text.substr(at + 1, close - at - 1));
        text.replace(at, close - at + 1, std::to_string(k - first_item(row)));
    }
    return text;
}

// What a wrapper does: its summary, else the Windows function it calls (its
// pre-call text, else the first word of its success line).
std::string wraps_of(const Row& row) {
    const Wrapper& w = *row.wrapper;
    std::string what;
    if (w.summary) what = summary_of(row);
    else if (w.pre_text) what = w.pre_text;
    else if (w.ok.text) what = w.ok.text;
    if (!w.summary) what = what.substr(0, what.find(' '));
    if (what.empty()) what = "the module's own entry";
    return what + " (module " + w.module->program + (row.role == Role::Twin ? ", untraced twin" : "") + ")";
}

// The name a COBOL program calls: a hyphen is "__" in the symbol.
std::string cobol_name(std::string symbol) {
    for (size_t at; (at = symbol.find("__")) != std::string::npos;) symbol.replace(at, 2, "-");
    return symbol;
}

// The layouts of the edit masks' items, from their copy members.
const char* const kMaskLayouts =
    "## Items of the edit masks\n\n"
    "`QV_MASK` and `QV_DEMASK` take the same five items; copy members `QVMASKRC` (field kind and mask record) and "
    "`QVLOCALE` (locale block).\n\n"
    "| item | offset | size | content |\n|---|---|---|---|\n"
    "| field kind | 0 | 1 | X'00' to X'12': numeric, the byte is the number of decimal places; \"N\", \"D\" date; "
    "\"U\" time; \"A\", \"B\", \"C\", \"9\" template filled from the left; \"S\" template filled from the right; "
    "any other byte: the text is left as it is |\n"
    "| locale block | 0 | 1 | date separator |\n"
    "| | 1 | 1 | date order: \"0\" month-day-year, \"1\" day-month-year, \"2\" year-month-day |\n"
    "| | 2 | 1 | time separator |\n"
    "| | 3 | 1 | time format (not read by the masks) |\n"
    "| | 4 | 1 | decimal point |\n"
    "| | 5 | 1 | thousands separator |\n"
    "| | 6 | 16 | negative sign, NUL-ended when shorter |\n"
    "| | 22 | 16 | positive sign, NUL-ended when shorter |\n"
    "| | 38 | 16 | currency symbol, NUL-ended when shorter |\n"
    "| | 54 | 6 | sign characters: the 2nd and 3rd stand for the digits 0 and 9 of a negative last digit, the 5th "
    "and 6th for a positive one |\n"
    "| mask record, numeric kinds | 0 | 2 | 16 option bits, option 1 the high bit of byte 0: 1 implied point, 2 "
    "group the fraction, 3 unsigned, 4 show plus, 5 negative in parentheses, 6 sign trailing, 7 currency outside "
    "the sign, 8 space after the sign, 9 trim zeros, 10 currency trailing, 11 space after the currency, 12 blank "
    "when zero, 13 show the currency |\n"
    "| | 2 | 1 | decimal point: X'00' the locale block's, else the character |\n"
    "| | 3 | 1 | thousands separator: X'00' the locale block's, X'01' none, else the character |\n"
    "| | 4 | 1 | leading zeros: X'00' suppressed (zero shows \"0\"), X'01' suppressed (zero shows nothing), X'02' "
    "kept, else the fill character |\n"
    "| | 5, 6, 7 | 1 each | positive sign, negative sign, currency symbol: X'00' the locale block's, X'01' to X'16' "
    "the length of a string in the pool, else the one character |\n"
    "| | 8 | 255 | string pool: the strings of bytes 5, 6 and 7 that are lengths, in that order |\n"
    "| mask record, template kinds | 0 | 1 | 8 option bits, option 1 the high bit: 1 no leading literals, 2 no "
    "trailing literals, 3 skip leading blanks (\"S\": suppress leading zeros), 4 stop at blanks (\"S\": omit a zero "
    "group) |\n"
    "| | 1 | 1 | placeholder character (X'00': no template) |\n"
    "| | 2 | up to 1022 | template text, NUL-ended |\n"
    "| mask record, date and time kinds | 0 | 1 | 8 option bits: 1 year first, 2 day first, 3 locale order, 4 long "
    "date, 6 blank when zero, 7 system time format, 8 24-hour |\n"
    "| | 2 | 1 | separator: X'00' the locale block's, else the character |\n\n"
    "A control without a mask passes 16 bytes of X'00' as its mask record.\n";

void write_reference(std::ostream& out) {
    const std::vector<const Row*> rows = all_rows();
    out << "# Entries of libqv32.so\n\n"
           "Generated at build time from the library's entry rows and descriptors "
           "(`runtime/reference/entry_reference.cpp`); do not edit.\n\n"
           "Items are passed BY REFERENCE, in the order shown; sizes are in bytes. A 4-byte number is "
           "`PIC S9(9) COMP-5`, a 2-byte one `PIC S9(4) COMP-5`; an area is the caller's own item (`PIC X(n)` or a "
           "record), read and written only within the size the COBOL program declared: an item shorter than its "
           "row says is refused with the code its row names, else the entry works within the bytes the item has. "
           "Every entry takes exactly its number of items (`QVWAPI` and `QK_WINAPI` one or more): a call with "
           "another count ends the run with a message that names the entry and both counts (status 16), unless "
           "its row names a code or a box for an item missing. Record layouts: the copy members in "
           "`copybooks/`.\n\n"
           "## Exported entries\n\n"
           "| entry | items | RETURN-CODE | what it does or wraps |\n|---|---|---|---|\n";
    for (const Plain& p : kPlain)
        if (p.exported)
            out << "| `" << p.name << "` | " << items_of(p) << " | " << returns_of(p) << " | " << p.what << " |\n";
    for (const Row* r : rows)
        if (r->exported)
            out << "| `" << cobol_name(r->symbol) << "` | " << items_of(*r) << " | " << returns_of(*r->wrapper)
                << " | " << wraps_of(*r) << " |\n";
    out << "\n" << kMaskLayouts;
    out << "\n## Internal entries (not exported)\n\n"
           "These are in the library for its own modules (the panel entries and the window manager call the typed "
           "forms); they are not in the library's export list, so a COBOL program cannot bind them.\n\n"
           "| entry | items | RETURN-CODE | what it does or wraps, and why it is internal |\n|---|---|---|---|\n";
    for (const Plain& p : kPlain)
        if (!p.exported)
            out << "| `" << p.name << "` | " << items_of(p) << " | " << returns_of(p) << " | " << p.what << " |\n";
    for (const Row* r : rows)
        if (!r->exported)
            out << "| `" << cobol_name(r->symbol) << "` | " << items_of(*r) << " | " << returns_of(*r->wrapper)
                << " | " << wraps_of(*r) << "; internal: called by the run time's own modules only |\n";
}

// The calls the entries test makes, one exported entry a line, tab-separated:
// the name, the refusal of too few items ("exactly", "at-least", "code-24",
// "fatal-box") and the number of items it takes, then each item as
// "size/refusal": the bytes the entry needs of it (0: the caller chooses)
// and the RETURN-CODE of an item shorter than that ("within": none, the
// entry works within the item).
void write_calls(std::ostream& out) {
    auto item = [](int size, int short_code) {
        return '\t' + std::to_string(size) + '/' + (short_code ? std::to_string(short_code) : "within");
    };
    static const char* const kFew[] = {"exactly", "at-least", "code-24", "fatal-box"};
    for (const Plain& p : kPlain) {
        if (!p.exported) continue;
        out << p.name << '\t' << kFew[static_cast<int>(p.few)] << '\t' << p.items.size();
        for (const PlainItem& i : p.items) out << item(i.size, i.short_code);
        out << '\n';
    }
    for (const Row* r : all_rows()) {
        if (!r->exported) continue;
        const Wrapper& w = *r->wrapper;
        out << cobol_name(r->symbol) << "\texactly\t" << r->items;
        for (int k = first_item(*r); k < w.item_count(); ++k) out << item(w.items[k].size, 0);
        out << '\n';
    }
}

// Writes `what` into the file `path`; false when it cannot.
bool write_file(const char* path, void (*what)(std::ostream&)) {
    std::ofstream out(path);
    what(out);
    out.close();
    if (!out) std::cerr << "qv_entry_reference: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_entry_reference <ENTRIES.md> <entry calls file>\n";
        return 2;
    }
    return write_file(argv[1], write_reference) && write_file(argv[2], write_calls) ? 0 : 1;
}
