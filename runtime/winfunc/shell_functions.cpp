// Functions 1010 and 1013 of the Windows function service: the shell's
// folder browser, and a shortcut file made through the shell link object.
// Both reach the shell through COM; 1013 passes each step's HRESULT through
// the COM result table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qvplat/com.h"
#include "runtime/syscall/com.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/shell.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/global_copy.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// Runs two shell dialogs with COM opened and closed inside the call, so no COM state outlives it.
// Request fields are trimmed or defaulted in place, turned into NUL-ended texts (UTF-16 where the
// wrapper wants it) and passed by address to the run time's wrappers. Objects and item lists come
// back as plain 32-bit values that nothing frees automatically: each must be released by hand
// before COM is closed. The folder browser leaves its outcome to the service's common ending,
// while the shortcut maker builds its own from the HRESULTs of its steps.
constexpr int32_t kApartmentThreaded = 2;
constexpr int32_t kDesktopDirectory = 0x0010;
// The run time's texts (file names, the browser's answer, the caller's
// fields) are UTF-8, so the shell's wide texts are converted from UTF-8,
// not from the platform's ANSI code page.
constexpr int32_t kUtf8 = 65001;
// Counted in characters, not bytes: wide_size reports 5,000 for such a buffer.
constexpr size_t kWideRoom = 2500;

// The size in bytes of a wide copy's buffer.
size_t wide_size(const std::vector<char16_t>& wide) { return wide.size() * sizeof(char16_t); }

// The wide copy: the text up to its first NUL in UTF-16, at most 2,499
// characters, ended by NUL.
std::vector<char16_t> wide_copy(Call& c, std::string text) {
    std::vector<char16_t> wide(kWideRoom, u'\0');
    // The padding guarantees a NUL within the declared size, which the length of -1 relies on to
    // find the end of the text.
    text = text_item(text);
    // The room offered is one short of the buffer, so the last element stays NUL even when the
    // text fills the rest.
    int32_t page = kUtf8, flags = 0, length = -1, room = kWideRoom - 1, result = 0;
    entry::sized::QX_MULTIBYTETOWIDECHAR({{4, text.size()}, {6, wide_size(wide)}}, &c.record, &page,
                                         &flags, text.data(), &length, wide.data(), &room, &result);
    return wide;
}

// The first `limit` bytes of a UTF-8 text at most, never half a character.
std::string utf8_prefix(const std::string& text, size_t limit) {
    // The byte tested is the first one left out: if it continues a character, the cut moves back
    // to that character's start. For the bytes 61 C3 A9 and limit 2, A9 is a continuation byte, so
    // the limit drops to 1 and "a" remains.
    if (text.size() <= limit) return text;
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
    return text.substr(0, limit);
}

// 1 is a success as well: COM was already initialized on this thread, and that call still needs
// its matching uninitialize.
bool com_ok(int32_t hresult) { return hresult == 0 || hresult == 1; }

// The COM result table; a failure the table does not know fails the call
// too (it would otherwise keep an earlier step's "Operation completed ok").
void com_step(Call& c, int32_t hresult) {
    // com_result has stored the status by now, known HRESULT or not. An unknown success leaves the
    // return code and message of the step before; an unknown failure such as 0x80070002 goes on to
    // return code 0 and "COM failure 0x80070002".
    if (com_result(c.block, static_cast<uint32_t>(hresult)) || hresult >= 0) return;
    char text[48];
    std::snprintf(text, sizeof text, "COM failure 0x%08X", static_cast<uint32_t>(hresult));
    c.block.return_code.set(0);
    set_message(c.block, text);
}

int32_t com_initialize(Call& c) {
    int32_t reserved = 0, model = kApartmentThreaded;
    return entry::QX_COINITIALIZEEX(&c.record, &reserved, &model);
}

void com_uninitialize(Call& c) { entry::QX_COUNINITIALIZE(&c.record); }

void release(Call& c, int32_t object) { entry::QX_IUNKNOWN____RELEASEINTERFACE(&c.record, &object); }

// Only a capital "Y" switches an option on. The values may overlap, as 0x8050 already holds the
// bits 0x0040 and 0x0010, so they are combined with OR and not added.
int32_t browse_flags(const BrowseRequest& r) {
    struct Switch {
        const Text<1>& byte;
        int32_t flags;
    } switches[] = {{r.computers, 0x1000}, {r.printers, 0x2000},        {r.edit_box, 0x0010},
                    {r.include_files, 0x4000}, {r.shareable, 0x8050},   {r.file_system_only, 0x0001},
                    {r.no_new_folder, 0x0200}, {r.new_style, 0x0040}};
    int32_t flags = 0;
    for (const Switch& s : switches)
        if (s.byte.bytes[0] == 'Y') flags |= s.flags;
    return flags;
}

// The root folder's item list, or 0 (the desktop).
int32_t root_folder(Call& c, std::span<unsigned char> folder) {
    // The caller owns the returned list and must free it with QX_COTASKMEMFREE. The field must
    // hold at least 1,023 bytes, because the text is measured up to that bound.
    int32_t desktop = 0, result = 0;
    entry::QX_SHGETDESKTOPFOLDER(&c.record, &desktop, &result);
    if (result != 0 || desktop == 0) return 0;
    std::string text(reinterpret_cast<const char*>(folder.data()), ::strnlen(reinterpret_cast<const char*>(folder.data()), 1023));
    std::vector<char16_t> wide = wide_copy(c, text);
    int32_t list = 0;
    if (wide[0] != u'\0') {
        int32_t owner = 0, bind = 0, eaten = 0, attributes = 0;
        entry::sized::QX_ISHELLFOLDER____PARSEDISPNAME({{5, wide_size(wide)}}, &c.record, &desktop, &owner, &bind,
                                                       wide.data(), &eaten, &list, &attributes, &result);
        // A folder that cannot be parsed does not fail the call; the browser then starts at the
        // desktop.
        if (result != 0) list = 0;
    }
    release(c, desktop);
    return list;
}

// Used on the parts of a path before they are joined with a single backslash: "C:\" becomes "C:"
// and gets its separator back in the join.
bool backslash_or_blank(unsigned char b) { return b <= 32 || b == '\\' || b == '/'; }

// A field filled to its last byte has no NUL, so the field's size bounds the search.
std::string text_of(std::span<unsigned char> field) {
    return std::string(reinterpret_cast<const char*>(field.data()),
                       ::strnlen(reinterpret_cast<const char*>(field.data()), field.size()));
}

// The span aliases the record, so a trim through it changes the caller's request too.
template <size_t N>
std::span<unsigned char> span_of(Text<N>& field) {
    return {reinterpret_cast<unsigned char*>(field.bytes), N};
}

}  // namespace

// The folder item is both input (where browsing starts) and output (the path chosen). Item 2 must
// be present, as its record is used without a null test.
Ending browse_folder_function(Call& c) {
    const BrowseRequest& request = *c.items.record<BrowseRequest>(2);
    std::span<unsigned char> title = c.items.area(3, 300);
    std::span<unsigned char> folder = c.items.area(4, 1024);
    if (!com_ok(com_initialize(c))) return Ending::Common;
    // A field of spaces counts as given; only one made wholly of NULs skips the parsing.
    const bool rooted = std::any_of(folder.begin(), folder.end(), [](unsigned char b) { return b != 0; });
    int32_t root = rooted ? root_folder(c, folder) : 0, chosen = 0;
    {
        // info carries just the addresses of these copies, so they have to live until the browser
        // has returned; the block ends them right after.
        GlobalCopy name(folder), shown_title(title);
        win::BROWSEINFOA info{};
        info.owner.set(static_cast<uint32_t>(request.owner.get()));
        info.root.set(static_cast<uint32_t>(root));
        info.display_name.set(name.address());
        info.title.set(shown_title.address());
        info.flags.set(static_cast<uint32_t>(browse_flags(request)));
        entry::QX_SHBROWSEFORFOLDER(&c.record, &info, &chosen);
    }
    // The starting folder has served its purpose by now. Clearing it makes a cancelled dialog,
    // where chosen stays 0, answer with an empty folder.
    std::fill(folder.begin(), folder.end(), 0);
    if (chosen != 0) {
        int32_t result = 0;
        entry::sized::QX_SHGETPATHFROMIDLIST({{3, folder.size()}}, &c.record, &chosen, folder.data(), &result);
        entry::QX_COTASKMEMFREE(&c.record, &chosen);
    }
    // The root list is freed even after a cancel, and before COM is closed.
    if (root != 0) entry::QX_COTASKMEMFREE(&c.record, &root);
    com_uninitialize(c);
    return Ending::Common;
}

// Each com_step overwrites the outcome of the one before, so after a full run the result is
// normally that of the save. The setters in between write to `ignored` and never change it.
Ending create_shortcut_function(Call& c) {
    ShortcutRequest& r = *c.items.record<ShortcutRequest>(2);
    int32_t hresult = com_initialize(c);
    com_step(c, hresult);
    // A failed initialization must not be matched by an uninitialize, hence the plain return.
    if (!com_ok(hresult)) return Ending::Own;

    unsigned char link_class[16], link_interface[16], persist_interface[16];
    struct Identifier {
        const char* text;
        unsigned char* guid;
        int (*parse)(wrap::ItemSizes, void*, void*, void*, void*);
    } identifiers[] = {
        {"{00021401-0000-0000-C000-000000000046}", link_class, entry::sized::QX_CLSIDFROMSTRING},
        {"{000214EE-0000-0000-C000-000000000046}", link_interface, entry::sized::QX_IIDFROMSTRING},
        {"{0000010B-0000-0000-C000-000000000046}", persist_interface, entry::sized::QX_IIDFROMSTRING},
    };
    // The two parsers share one signature, so one loop serves class and interface identifiers; 16
    // is the size of a binary GUID.
    for (const Identifier& id : identifiers) {
        std::vector<char16_t> wide = wide_copy(c, id.text);
        id.parse({{2, wide_size(wide)}, {3, 16}}, &c.record, wide.data(), id.guid, &hresult);
        com_step(c, hresult);
    }
    int32_t outer = 0, context = 1, link = 0, persist = 0;
    entry::QX_COCREATEINSTANCE(&c.record, link_class, &outer, &context, link_interface, &link, &hresult);
    com_step(c, hresult);
    // Stricter than com_ok: a result of 1 ends the call here too, with the outcome com_step has
    // just set.
    if (hresult != 0) {
        com_uninitialize(c);
        return Ending::Own;
    }
    // This is a second reference to the same object, so link and persist each need their own
    // release.
    entry::QX_IUNKNOWN____QUERYINTERFACE(&c.record, &link, persist_interface, &persist, &hresult);
    com_step(c, hresult);
    if (hresult != 0) {
        release(c, link);
        com_uninitialize(c);
        return Ending::Own;
    }

    int32_t ignored = 0;
    // A value outside 0 to 7, such as 9, becomes 1, and the request record keeps the replacement.
    if (r.show_command.get() < 0 || r.show_command.get() > 7) r.show_command.set(1);
    int32_t show = r.show_command.get();
    entry::QX_ISHELLLINK____SETSHOWCMD(&c.record, &link, &show, &ignored);
    // `first` decides what a blank field becomes. With 1 the first byte survives, so a field of
    // spaces is still set, as one space; with 0 it turns into NULs and is skipped unless `always`
    // is true.
    auto set_text = [&](Text<250>& field, size_t first, int (*set)(wrap::ItemSizes, void*, void*, void*, void*),
                        bool always) {
        tail_trim(span_of(field), first, blank_or_control);
        if (!always && std::all_of(field.bytes, field.bytes + 250, [](char b) { return b == '\0'; })) return;
        std::string text = text_item(text_of(span_of(field)));
        set({{3, text.size()}}, &c.record, &link, text.data(), &ignored);
    };
    set_text(r.working_directory, 1, entry::sized::QX_ISHELLLINK____SETWORKINGDIR, false);
    set_text(r.target, 1, entry::sized::QX_ISHELLLINK____SETPATH, true);
    set_text(r.arguments, 0, entry::sized::QX_ISHELLLINK____SETARGUMENTS, false);
    tail_trim(span_of(r.icon_file), 1, blank_or_control);
    // Only the first byte is looked at, and the trim never touches it, so a field of spaces still
    // counts as an icon file.
    if (r.icon_file.bytes[0] != '\0') {
        if (r.icon_index.get() == 0) r.icon_index.set(1);
        std::string icon = text_item(text_of(span_of(r.icon_file)));
        int32_t index = r.icon_index.get();
        entry::sized::QX_ISHELLLINK____SETICONLOCATION({{3, icon.size()}}, &c.record, &link, icon.data(), &index,
                                                       &ignored);
    }
    // The user's desktop directory stands in only when the first byte is NUL; a folder of spaces
    // is not replaced.
    if (r.folder.bytes[0] == '\0') {
        char desktop[1024] = {};
        int32_t owner = 0, folder_id = kDesktopDirectory, token = 0, flags = 0;
        entry::sized::QX_SHGETFOLDERPATH({{6, sizeof desktop}}, &c.record, &owner, &folder_id, &token, &flags, desktop,
                                         &ignored);
        r.folder.fill('\0');
        // A path of 250 bytes or more leaves no NUL in the field, which text_of allows for.
        std::memcpy(r.folder.bytes, desktop, std::min<size_t>(::strnlen(desktop, sizeof desktop), 250));
    }
    tail_trim(span_of(r.folder), 1, backslash_or_blank);
    // This test has to come before the trim, which would turn the spaces after the first into
    // NULs.
    if (std::all_of(r.name.bytes, r.name.bytes + 50, [](char b) { return b == ' '; }))
        r.name.set("YOU FORGOT THE NAME");
    tail_trim(span_of(r.name), 1, backslash_or_blank);
    // Folder "C:\Temp\" and name "Edit" give "C:\Temp\Edit.lnk".
    std::string file = utf8_prefix(text_of(span_of(r.folder)) + "\\" + text_of(span_of(r.name)) + ".lnk", 1000);
    std::vector<char16_t> wide = wide_copy(c, file);
    // Nonzero makes the saved file the object's current file.
    int32_t remember = 1;
    entry::sized::QX_IPERSISTFILE____SAVE({{3, wide_size(wide)}}, &c.record, &persist, wide.data(), &remember, &hresult);
    com_step(c, hresult);
    // Both references go before COM is closed, whether or not the save succeeded.
    release(c, persist);
    release(c, link);
    com_uninitialize(c);
    return Ending::Own;
}

}  // namespace qv::winfunc
