// Function 1014 of the Windows function service: a whole file sent raw to a
// printer through the spooler: an optional prefix, the file's bytes, an
// optional form feed and an optional suffix page. With page split a form
// feed ends a spooler page; the 20,000-byte reads do not (a page ends only
// where the file says so).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/syscall/api.h"
#include "runtime/syscall/files.h"
#include "runtime/uicall/print_entries.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/global_copy.h"
#include "runtime/winfunc/printer_steps.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// One read asks for this many bytes, and a read that returns fewer is taken as the file's last.
constexpr size_t kChunk = 20000;
constexpr unsigned char kFormFeed = 12;


// The view lies over the record itself, so trimming through it changes the caller's field.
template <size_t N>
std::span<unsigned char> bytes_of(Text<N>& field) {
    return {reinterpret_cast<unsigned char*>(field.bytes), N};
}

// The sign is written separately so that positive numbers carry one too: 5 gives "+000000005" and
// -12 gives "-000000012".
std::string signed9(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%09d", n < 0 ? '-' : '+', n < 0 ? -n : n);
    return text;
}

// Keeps the printer handle and the latest result at fixed addresses for the print entries, which
// take pointers. The order is document start, page start, writes, page end, document end, close.
// Destroying the object closes nothing, so the close call has to be made explicitly.
class Spool {
public:
    Spool(Call& c, uint32_t printer) : c_(c), handle_(static_cast<int32_t>(printer)) {}
    int32_t write(const unsigned char* bytes, size_t count) {
        int32_t n = static_cast<int32_t>(count), written = 0;
        // The added zero byte counts in the size told to the entry but not in n, so it is not
        // printed.
        std::vector<unsigned char> copy(bytes, bytes + count);
        copy.push_back(0);
        entry::sized::QX_WRITEPRINTER({{3, copy.size()}}, &c_.record, &handle_, copy.data(), &n, &written, &last_);
        return last_;
    }
    // Serves the entries that need nothing but the handle: page start and end, document end and
    // close.
    int32_t call(int (*entry_point)(void*, void*, void*)) {
        entry_point(&c_.record, &handle_, &last_);
        return last_;
    }
    // Fills a level 1 document record by hand: the name's 32-bit address at 0, the data type's at
    // 8. The output file at 4 stays zero, so the job goes to the printer. Both global copies must
    // live until the call returns, because the record holds just their addresses.
    int32_t start_document(RawPrintRecord& r) {
        GlobalCopy texts(bytes_of(r.document), 61);
        GlobalCopy type(bytes_of(r.data_type), 11);
        unsigned char info[12] = {};
        const uint32_t name = texts.address(), kind = type.address();
        std::memcpy(info, &name, 4);
        std::memcpy(info + 8, &kind, 4);
        int32_t level = 1;
        entry::sized::QX_STARTDOCPRINTER({{4, sizeof info}}, &c_.record, &handle_, &level, info, &last_);
        return last_;
    }
    int32_t last() const { return last_; }

private:
    Call& c_;
    int32_t handle_;
    int32_t last_ = 0;
};

// The result is dropped: a file that cannot be deleted does not change the outcome of the print.
void delete_file(Call& c, const std::string& path) {
    std::string name = text_item(path);
    int32_t ignored = 0;
    entry::sized::QX_DELETEFILE({{2, name.size()}}, &c.record, name.data(), &ignored);
}

}  // namespace

// The input is opened before the printer, so a missing file starts no spool job. Once the printer
// is open there is no early return: even a failed read passes through the page end, document end
// and close below.
Ending print_file_raw_function(Call& c) {
    RawPrintRecord& r = *c.items.record<RawPrintRecord>(2);
    std::span<unsigned char> settings = c.items.area(3, 156);
    std::string file = text_trim(r.file_name).text;
    const char location = r.location.bytes[0];
    const bool local_file = location == ' ' || location == '\0';
    // Role 'C' fetches unless the location is 'C', so a blank location is fetched there too. Role
    // 'S' fetches only with the marker set and a location that is neither blank nor NUL. In the
    // remaining cases the file has to pass own_file.
    const bool fetched = (c.role() == 'C' && location != 'C') || (c.role() == 'S' && c.marker && !local_file);
    if (fetched) file = c.fetch(file);
    else if (!c.own_file(file)) return Ending::Own;

    std::string printer_name = trimmed_name(bytes_of(r.printer));
    if (printer_name.empty() && r.owner.get() != 0 && !c.marker) {
        PrinterChoice choice = choose_printer(c, r.owner.get(), settings);
        // The name and the settings have been copied out by now, so the dialog's handles can go at
        // once.
        choice.release(c);
        printer_name = choice.name.substr(0, choice.name.find("   ")).substr(0, 100);
        r.printer.fill('\0');
        std::memcpy(r.printer.bytes, printer_name.data(), printer_name.size());
        r.owner.set(0);
    }
    tail_trim(bytes_of(r.document), 0, blank_or_control);
    // The test for ten blanks must come before the trim, which turns them into NULs. The document
    // name is tested after its trim, so a blank title and an empty one both get the default; its
    // 17 bytes include the NUL.
    if (r.data_type.view() == std::string(10, ' ')) r.data_type.set("RAW");
    tail_trim(bytes_of(r.data_type), 0, blank_or_control);
    if (r.document.view() == std::string(50, '\0')) std::memcpy(r.document.bytes, "Tavolin Document", 17);
    const size_t prefix = tail_trim(bytes_of(r.prefix), 0, blank_or_control);
    // The suffix loses just trailing bytes up to 7, so a closing blank, form feed (12) or escape
    // (27) is still sent. The prefix above loses trailing blanks and control characters.
    const size_t suffix = tail_trim(bytes_of(r.suffix), 0, [](unsigned char b) { return b <= 7; });

    std::string name = text_item(file);
    int32_t access = static_cast<int32_t>(0x80000000u), share = 1, existing = 3, normal = 0x80, none = 0, input = 0;
    entry::sized::QX_CREATEFILE({{2, name.size()}}, &c.record, name.data(), &access, &share, nullptr, &existing, &normal,
                                &none, &input);
    // CreateFile reports failure as -1, and 0 is treated alike. The error code is fetched before
    // other calls can replace it.
    if (input == 0 || input == -1) {
        int32_t code = 0;
        entry::QX_GETLASTERROR(&c.record, &code);
        c.block.status.set(code);
        return refuse(c.block, "Open INPUT failed; I/O error: " + signed9(code));
    }
    // The handle is closed before the delete, because the file was opened without delete sharing
    // and Windows would refuse to remove it while open. A file that was not fetched is never
    // deleted here.
    auto close_input = [&] {
        int32_t ignored = 0;
        entry::QX_CLOSEHANDLE(&c.record, &input, &ignored);
        if ((c.role() == 'C' && local_file && fetched) || (c.role() == 'S' && location == 'C' && fetched))
            delete_file(c, file);
    };
    const uint32_t printer = open_printer(c, printer_name);
    if (printer == 0) {
        // The regular close stands behind the read loop, so this way out has to do it itself.
        close_input();
        c.block.return_code.set(0);
        return Ending::Common;
    }
    apply_device_settings(c, printer, printer_name, settings);
    Spool spool(c, printer);
    spool.start_document(r);
    // The page starts before the prefix is written, which puts the prefix and the file's first
    // bytes on the same page.
    spool.call(entry::QX_STARTPAGEPRINTER);
    if (prefix > 0) spool.write(reinterpret_cast<unsigned char*>(r.prefix.bytes), prefix);

    std::vector<unsigned char> buffer(kChunk + 2, 0);
    bool end_of_file = false, read_failed = false;
    unsigned char last_five[5] = {};
    size_t kept = 0;
    for (;;) {
        int32_t want = static_cast<int32_t>(kChunk), got = 0, ok = 0;
        entry::sized::QX_READFILE({{3, buffer.size()}}, &c.record, &input, buffer.data(), &want, &got, nullptr, &ok);
        if (ok == 0) {
            // The loop is left but the spool calls still run. The flag later returns before the
            // close result could overwrite the return code 0 set here.
            int32_t code = 0;
            entry::QX_GETLASTERROR(&c.record, &code);
            c.block.status.set(code);
            c.block.return_code.set(0);
            set_message(c.block, "Unknown I/O error: " + signed9(code), '\0');
            read_failed = true;
            break;
        }
        // Needed for lengths that are a multiple of the read size: 40,000 bytes come as two full
        // reads and an empty one, while 45,000 end with the short third read.
        if (got == 0) {
            end_of_file = true;
            break;
        }
        const size_t n = static_cast<size_t>(got);
        // Keeps the tail of the latest read that brought data, so a form feed followed by CR and
        // LF is still found at the end. An empty file leaves the count at 0.
        kept = std::min<size_t>(n, 5);
        std::memcpy(last_five, buffer.data() + n - kept, kept);
        if (r.page_split.bytes[0] == 'Y') {
            size_t at = 0;
            while (at < n) {
                const void* ff = std::memchr(buffer.data() + at, kFormFeed, n - at);
                // A piece runs up to and including its form feed: "AB", form feed, "CD" is written
                // as three bytes, a page change, then two bytes. What follows the last form feed
                // stays on the open page, and the next read continues it.
                size_t end = ff ? static_cast<size_t>(static_cast<const unsigned char*>(ff) - buffer.data()) + 1 : n;
                spool.write(buffer.data() + at, end - at);
                at = end;
                if (ff) {
                    spool.call(entry::QX_ENDPAGEPRINTER);
                    spool.call(entry::QX_STARTPAGEPRINTER);
                }
            }
        } else {
            spool.write(buffer.data(), n);
        }
        if (n < kChunk) {
            end_of_file = true;
            break;
        }
    }
    close_input();
    // Mode 'F' adds a form feed in any case, 'C' only when the tail has none, other modes add
    // nothing. After a failed read none is added.
    if (end_of_file) {
        const char mode = r.form_feed_mode.bytes[0];
        const bool has_form_feed = std::memchr(last_five, kFormFeed, kept) != nullptr;
        if (mode == 'F' || (mode == 'C' && !has_form_feed)) spool.write(&kFormFeed, 1);
    }
    spool.call(entry::QX_ENDPAGEPRINTER);
    if (suffix > 0) {
        spool.call(entry::QX_STARTPAGEPRINTER);
        spool.write(reinterpret_cast<unsigned char*>(r.suffix.bytes), suffix);
        spool.call(entry::QX_ENDPAGEPRINTER);
    }
    spool.call(entry::QX_ENDDOCPRINTER);
    // The return code comes from closing the printer, the last call of the sequence.
    const int32_t last = spool.call(entry::QX_CLOSEPRINTER);
    if (read_failed) return Ending::Own;
    c.block.return_code.set(last);
    return Ending::Common;
}

}  // namespace qv::winfunc
