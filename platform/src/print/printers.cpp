// The printer list (printers.ini and the CUPS destinations), enumeration,
// the default printer, DEVMODE settings, opening printers and raw spool jobs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "print_internal.h"
#include "qvplat/home.h"
#include "qvplat/memory.h"
#include "qvplat/paths.h"
#include "qvplat/ui_journal.h"

namespace qvplat::print {
namespace {

struct Paper {
    const char* name;
    int code;
    int width_mm10;  // tenths of a millimetre
    int height_mm10;
};
// Names are in capitals because values from printers.ini are compared after upper_text(). The
// first entry is also the fallback of paper_by_code(). Sizes are for upright paper.
constexpr Paper kPapers[] = {
    {"A4", win::DMPAPER_A4, 2100, 2970},
    {"A3", win::DMPAPER_A3, 2970, 4200},
    {"LETTER", win::DMPAPER_LETTER, 2159, 2794},
    {"LEGAL", win::DMPAPER_LEGAL, 2159, 3556},
};

const Paper& paper_by_code(int code) {
    for (const Paper& p : kPapers)
        if (p.code == code) return p;
    return kPapers[0];
}

std::string trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    // Both searches fail together on a blank text, so testing one is enough. For " A4 " they give
    // 1 and 2, and the two characters from 1 are kept.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string upper_text(std::string s) {
    // toupper is undefined for negative values, which a plain char above 0x7F may be; hence the
    // detour through unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<Printer> read_printers() {
    std::vector<Printer> list;
    bool marked_default = false;
    // A missing file is no error: the loop is skipped and the built-in printer takes its place.
    std::ifstream in(home_dir() / "printers.ini");
    std::string line;
    while (in && std::getline(in, line)) {
        // Without a semicolon, find() gives npos and the whole line is kept.
        line = trim(line.substr(0, line.find(';')));
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = trim(line.substr(1, line.size() - 2));
            // Up to 31 bytes, so that the name and its NUL fit the 32-byte device name of a
            // DEVMODE.
            if (!name.empty() && name.size() < 32) list.push_back({name});
            continue;
        }
        size_t eq = line.find('=');
        // Settings ahead of the first section have no printer to go to and are passed over; this
        // also guards the back() below.
        if (list.empty() || eq == std::string::npos) continue;
        std::string key = upper_text(trim(line.substr(0, eq))), value = trim(line.substr(eq + 1));
        // A DPI that is not a number reads as 0 and is raised to 72; an unknown paper name leaves
        // the A4 default.
        Printer& p = list.back();
        // One statement sets two things: the printer's own flag, and marked_default, which stays
        // set once a section has said YES.
        if (key == "DEFAULT") marked_default |= p.is_default = upper_text(value) == "YES";
        else if (key == "ORIENTATION") p.landscape = upper_text(value) == "LANDSCAPE";
        else if (key == "DPI") p.dpi = std::clamp(std::atoi(value.c_str()), 72, 1200);
        else if (key == "PAPER")
            for (const Paper& paper : kPapers)
                if (upper_text(value) == paper.name) p.paper = paper.code;
    }
    // From here on the list is never empty, which the front() at the end relies on.
    if (list.empty()) list.push_back({"QV PDF Printer"});
    // Starts lpstat up to twice, each run with its own time limit, so a reading of the list can
    // take seconds.
    const CupsPrinters cups = cups_printers();
    for (const std::string& name : cups.names) {
        // Compared with the CUPS names already added too, so two that differ only in case appear
        // once, the first one winning.
        const bool taken = std::any_of(list.begin(), list.end(),
                                       [&](const Printer& p) { return same_name_ignoring_case(p.name, name); });
        if (taken || name.size() >= 32) continue;
        Printer p{name};
        p.cups = true;
        // CUPS's default counts only when no section of printers.ini claimed to be the default.
        p.is_default = !marked_default && name == cups.default_name;
        list.push_back(p);
    }
    // Callers looking for the default printer can thus count on finding one.
    if (std::none_of(list.begin(), list.end(), [](const Printer& p) { return p.is_default; }))
        list.front().is_default = true;
    return list;
}

// The spooler's open printers (OpenPrinter handles).
struct PrinterHandle final : HandleObject {
    const char* kind() const override { return "printer"; }
    // A copy made at opening; later changes to printers.ini do not reach a handle already open.
    Printer printer;
    int job = 0;  // the raw job in progress
    std::string title;
    // Zero or above exactly while a raw job is open; the job calls test this field to tell whether
    // StartDocPrinterA has come first.
    int fd = -1;
    uint64_t bytes = 0;
    bool page = false;
};

std::shared_ptr<PrinterHandle> find_printer_handle(win::HANDLE h) {
    auto p = HandleTable::global().find<PrinterHandle>(h);
    // The error is set here, so callers just return their failure value.
    if (!p) win::SetLastError(win::ERROR_INVALID_HANDLE);
    return p;
}

void end_raw_job(PrinterHandle& p) {
    // With no job open this does nothing, which lets ClosePrinter call it without asking.
    if (p.fd < 0) return;
    ::close(p.fd);
    // Marks the job as ended at once, so a second end neither closes the descriptor again nor
    // delivers the file twice.
    p.fd = -1;
    journal_ui("print", {p.printer.name, std::to_string(p.job), job_file(p.job, ".prn"),
                         std::to_string(p.bytes) + " bytes"});
    // A spool printer gets a readable PDF beside the raw file under the same number. Bytes that
    // are not plain text leave the .prn alone, so the result is not looked at.
    if (!p.printer.cups) text_job_pdf(job_file(p.job, ".prn"), job_file(p.job, ".pdf"), p.printer);
    // The raw flag makes lp pass the bytes on unconverted.
    deliver(p.printer, job_file(p.job, ".prn"), p.title, true);
    p.job = 0;
    p.page = false;
}

// Packs records and strings into an enumeration buffer.
class Packer {
public:
    // The tail starts at the end of the buffer and moves down with each piece. A null buffer turns
    // the packer into a measure that only counts.
    Packer(unsigned char* buffer, size_t size) : buffer_(buffer), size_(size), tail_(size) {}
    // The 32-bit address of `s` placed at the end, or 0 when measuring.
    uint32_t text(const std::string& s) { return bytes(s.c_str(), s.size() + 1); }
    uint32_t bytes(const void* data, size_t n) {
        needed_ += n;
        if (!buffer_) return 0;
        // No bounds are checked here: the caller must first have measured the same pieces and
        // found room for them. In a buffer of 100 bytes, "A4" with its NUL takes bytes 97 to 99.
        tail_ -= n;
        std::memcpy(buffer_ + tail_, data, n);
        // Loses nothing because EnumPrintersA turns away buffers that reach beyond 32-bit
        // addresses.
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer_ + tail_));
    }
    size_t needed_ = 0;

private:
    unsigned char* buffer_;
    size_t size_;
    size_t tail_;
};

// Records are made of 4-byte fields: 4, 21, 3 and 5 of them for the four levels. A result of 0
// marks a level that is not offered.
size_t record_size(win::DWORD level) {
    switch (level) {
        case 1: return 16;
        case 2: return 84;
        case 4: return 12;
        case 5: return 20;
        default: return 0;
    }
}

// Writes one printer's record at `record` and its strings through `pack`.
void put_record(win::DWORD level, const Printer& p, unsigned char* record, Packer& pack) {
    // Room for the largest record, level 2 with 21 fields. Fields not set below stay 0, which for
    // a text means that there is none.
    uint32_t f[21] = {};
    const uint32_t attributes = win::PRINTER_ATTRIBUTE_LOCAL | (p.is_default ? win::PRINTER_ATTRIBUTE_DEFAULT : 0);
    switch (level) {
        case 1:
            f[0] = 0x00800000;  // PRINTER_ENUM_ICON8
            f[1] = pack.text(p.name + ",QV PDF,");
            f[2] = pack.text(p.name);
            f[3] = pack.text("PDF files in the spool folder");
            break;
        case 2: {
            win::DEVMODEA dm = devmode_of(p);
            f[1] = pack.text(p.name);
            f[3] = pack.text(p.cups ? "CUPS:" : "SPOOL:");
            f[4] = pack.text("QV PDF");
            f[5] = pack.text("PDF files in the spool folder");
            // The DEVMODE travels with the strings at the end of the buffer, and the record holds
            // its address.
            f[7] = pack.bytes(&dm, sizeof dm);
            f[9] = pack.text("WinPrint");
            f[10] = pack.text("RAW");
            f[13] = attributes;
            f[14] = 1;
            f[15] = 1;
            break;
        }
        case 4:
            f[0] = pack.text(p.name);
            f[2] = attributes;
            break;
        // This is level 5; other levels were turned away by record_size() before any record is
        // made.
        default:
            f[0] = pack.text(p.name);
            f[1] = pack.text(p.cups ? "CUPS:" : "SPOOL:");
            f[2] = attributes;
            f[3] = 15000;
            f[4] = 45000;
            break;
    }
    // Null while measuring. The copy stops at the level's own size, so the next record is not
    // touched.
    if (record) std::memcpy(record, f, record_size(level));
}

}  // namespace

std::vector<Printer> printers() { return read_printers(); }

bool find_printer(const char* name, Printer& out) {
    // A call without a name finds nothing; `out` is written only on success.
    if (!name) return false;
    // Printer names compare without case, beyond ASCII too, as the
    // spooler compares them.
    for (const Printer& p : read_printers())
        if (same_name_ignoring_case(p.name, name)) {
            out = p;
            return true;
        }
    return false;
}

win::DEVMODEA devmode_of(const Printer& p) {
    win::DEVMODEA dm{};
    // One byte less than the field is copied into a zeroed structure, so the name always ends in a
    // NUL.
    std::strncpy(dm.dmDeviceName, p.name.c_str(), sizeof dm.dmDeviceName - 1);
    dm.dmSpecVersion.set(0x0401);
    dm.dmSize.set(sizeof dm);
    dm.dmFields.set(win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_COPIES | win::DM_PRINTQUALITY |
                    win::DM_YRESOLUTION);
    dm.dmOrientation.set(static_cast<int16_t>(p.landscape ? win::DMORIENT_LANDSCAPE : win::DMORIENT_PORTRAIT));
    dm.dmPaperSize.set(static_cast<int16_t>(p.paper));
    // Width and length are those of the upright sheet even in landscape; the turn is told by
    // dmOrientation alone.
    const Paper& paper = paper_by_code(p.paper);
    dm.dmPaperWidth.set(static_cast<int16_t>(paper.width_mm10));
    dm.dmPaperLength.set(static_cast<int16_t>(paper.height_mm10));
    dm.dmScale.set(100);
    dm.dmCopies.set(1);
    dm.dmPrintQuality.set(static_cast<int16_t>(p.dpi));
    dm.dmYResolution.set(static_cast<int16_t>(p.dpi));
    dm.dmColor.set(2);
    return dm;
}

void apply_devmode(Printer& p, const void* devmode, size_t size) {
    // The fields read here lie in the first 64 bytes, which a shorter area
    // than the whole DEVMODE (the 100-byte items of the callers) holds.
    constexpr size_t kFieldsRead = 64;
    if (!devmode || size < kFieldsRead) return;
    win::DEVMODEA dm{};
    // Copies no more than the caller has; what a shorter area lacks reads as 0 from the cleared
    // structure.
    std::memcpy(&dm, devmode, std::min(size, sizeof dm));
    // A value counts only when its bit is set here, so a DEVMODE can change one setting and leave
    // the others.
    const uint32_t fields = dm.dmFields.get();
    if (fields & win::DM_ORIENTATION) p.landscape = dm.dmOrientation.get() == win::DMORIENT_LANDSCAPE;
    if (fields & win::DM_PAPERSIZE)
        for (const Paper& paper : kPapers)
            if (paper.code == dm.dmPaperSize.get()) p.paper = paper.code;
    // Windows also uses negative values such as draft or high quality; these and resolutions
    // outside 72 to 1200 leave the dpi as it was.
    if ((fields & win::DM_PRINTQUALITY) && dm.dmPrintQuality.get() >= 72 && dm.dmPrintQuality.get() <= 1200)
        p.dpi = dm.dmPrintQuality.get();
}

gdi::PrinterProfile profile_of(const Printer& p) {
    const Paper& paper = paper_by_code(p.paper);
    gdi::PrinterProfile prof;
    prof.dpi = p.dpi;
    // An inch is 254 tenths of a millimetre: A4 at 300 dpi gives 2100 * 300 / 254 = 2480 pixels,
    // rounded down.
    int32_t w = static_cast<int32_t>(int64_t(paper.width_mm10) * p.dpi / 254);
    int32_t h = static_cast<int32_t>(int64_t(paper.height_mm10) * p.dpi / 254);
    // Landscape swaps the sides: A4 at 300 dpi becomes 3507 wide and 2480 high.
    prof.width = p.landscape ? h : w;
    prof.height = p.landscape ? w : h;
    prof.offset_x = prof.offset_y = p.dpi / 6;  // a sixth of an inch the printer cannot reach
    return prof;
}

std::string spool_folder() { return home_subdir("spool").string(); }

void deliver(const Printer& p, const std::string& file, const std::string& title, bool raw) {
    if (p.cups) cups_submit(p.name, file, title, raw);
}

std::string document_name(const void* info, size_t field) {
    uint32_t address = 0;
    // Copied bytewise, since the field need not be aligned. `info` must not be null; both callers
    // check that first.
    std::memcpy(&address, static_cast<const unsigned char*>(info) + field, 4);
    const size_t room = arena_room(address);
    const char* text = static_cast<const char*>(arena_span(address, room));
    // The scan stops at the room left, so a text without a NUL ends there instead of running on.
    return text ? std::string(text, ::strnlen(text, room)) : std::string();
}

std::string job_file(int job, const char* extension) {
    return (std::filesystem::path(spool_folder()) / (std::to_string(job) + extension)).string();
}

int new_job(const char* extension, int* fd) {
    int highest = 0;
    std::error_code ec;
    // An unreadable folder ends up in `ec` and gives no entries rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(spool_folder(), ec)) {
        std::string stem = entry.path().stem().string();
        // Extensions do not matter: with 6.prn and 7.pdf present the next number is 8. Fewer than
        // 9 digits keeps atoi within an int, and other names are ignored.
        if (!stem.empty() && std::all_of(stem.begin(), stem.end(), ::isdigit) && stem.size() < 9)
            highest = std::max(highest, std::atoi(stem.c_str()));
    }
    for (int job = highest + 1; job < highest + 1000; ++job) {
        // O_EXCL makes creating the file the claim on it: if another process took the name since
        // the listing, the open fails with EEXIST and the next number is tried.
        int f = ::open(job_file(job, extension).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (f >= 0) {
            if (fd) *fd = f;
            else ::close(f);
            return job;
        }
        // Another error, such as a missing permission, would meet the following numbers too, so
        // the search ends.
        if (errno != EEXIST) break;
    }
    win::SetLastError(win::ERROR_ACCESS_DENIED);
    return 0;
}

int32_t document_properties(win::HANDLE printer, const char* device, void* out, size_t out_size, const void* in,
                            size_t in_size, win::DWORD mode) {
    Printer p;
    if (printer) {
        // An open handle goes before the device name. Its printer is copied, so the changes below
        // do not alter the handle.
        auto h = find_printer_handle(printer);
        if (!h) return -1;
        p = h->printer;
    } else if (!find_printer(device, p)) {
        win::SetLastError(win::ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    // Mode 0 asks for the size of the buffer to provide.
    if (mode == 0) return static_cast<int32_t>(sizeof(win::DEVMODEA));
    // Input is merged before output is written, so a call with both flags gets back the printer's
    // settings with the caller's changes.
    if (mode & win::DM_IN_BUFFER) apply_devmode(p, in, in_size);
    if (mode & win::DM_OUT_BUFFER) {
        // Nothing is written into an area smaller than the DEVMODE.
        if (!out || out_size < sizeof(win::DEVMODEA)) {
            win::SetLastError(win::ERROR_INSUFFICIENT_BUFFER);
            return -1;
        }
        win::DEVMODEA dm = devmode_of(p);
        std::memcpy(out, &dm, sizeof dm);
    }
    return 1;  // IDOK
}

}  // namespace qvplat::print

namespace win {

using namespace qvplat::print;
using qvplat::HandleTable;

constexpr DWORD kErrorWriteFault = 29;

namespace {

// A name search: this machine's name ("\\\\host") lists every printer; a
// printer's name lists that printer; any other name lists none.
bool named_by(const char* name, const Printer& p) {
    // No name means no restriction.
    if (!name || !*name) return true;
    if (name[0] == '\\' && name[1] == '\\') {
        // Cleared and filled to one byte less than its size, so a cut-off host name still ends in
        // a NUL.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return upper_text(name + 2) == upper_text(host);
    }
    return qvplat::same_name_ignoring_case(name, p.name);
}

}  // namespace

BOOL EnumPrintersA(DWORD flags, const char* name, DWORD level, void* buffer, DWORD size, DWORD* needed,
                   DWORD* returned) {
    if (!needed || !returned) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *needed = 0;
    *returned = 0;
    const size_t record = record_size(level);
    if (!record) {
        SetLastError(ERROR_INVALID_LEVEL);
        return 0;
    }
    std::vector<Printer> list;
    // The default flag narrows the list only when it stands alone; with the local or name flag it
    // has no effect. Without one of these three flags the list stays empty and the call succeeds
    // with 0 printers.
    if (flags & (PRINTER_ENUM_DEFAULT | PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME))
        for (const Printer& p : printers())
            if ((!(flags & PRINTER_ENUM_DEFAULT) || (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) || p.is_default) &&
                (!(flags & PRINTER_ENUM_NAME) || named_by(name, p)))
                list.push_back(p);
    // The first of two passes: the same put_record() calls run once to count and once to write, so
    // both must ask for the same pieces.
    Packer measure(nullptr, 0);
    for (const Printer& p : list) put_record(level, p, nullptr, measure);
    // At level 4 a single printer named "Laser" needs 12 bytes of record and 6 of text, 18 in all.
    const size_t total = record * list.size() + measure.needed_;
    *needed = static_cast<DWORD>(total);
    // `needed` is already set, so the caller can allocate that much and call again. An empty list
    // gets through even with a null buffer.
    if (total > size || (total > 0 && !buffer)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    auto* base = static_cast<unsigned char*>(buffer);
    // The records hold 32-bit addresses of their strings inside the buffer.
    if (total > 0 && reinterpret_cast<uintptr_t>(base) + size > 0xFFFFFFFFu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Records grow from the front while strings fill from the back of what remains; the size check
    // above keeps the two from meeting.
    Packer pack(base + record * list.size(), size - record * list.size());
    for (size_t i = 0; i < list.size(); ++i) put_record(level, list[i], base + i * record, pack);
    *returned = static_cast<DWORD>(list.size());
    return 1;
}

BOOL GetDefaultPrinterA(char* buffer, DWORD* size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const Printer& p : printers()) {
        if (!p.is_default) continue;
        // Counts the closing NUL, as does the size handed back on success and when the buffer is
        // too small.
        DWORD need = static_cast<DWORD>(p.name.size() + 1);
        if (!buffer || *size < need) {
            *size = need;
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(buffer, p.name.c_str(), need);
        *size = need;
        return 1;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

BOOL OpenPrinterA(const char* name, HANDLE* printer, const void*) {
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto h = std::make_shared<PrinterHandle>();
    if (!find_printer(name, h->printer)) {
        *printer = 0;
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return 0;
    }
    *printer = HandleTable::global().insert(h);
    return *printer ? 1 : 0;
}

BOOL ClosePrinter(HANDLE printer) {
    auto h = find_printer_handle(printer);
    if (!h) return 0;
    // A job still open is finished and delivered before the handle goes, so its data is not lost.
    end_raw_job(*h);
    HandleTable::global().erase(printer);
    return 1;
}

int32_t DocumentPropertiesA(HWND, HANDLE printer, const char* device, DEVMODEA* out, const DEVMODEA* in, DWORD mode) {
    return document_properties(printer, device, out, sizeof(DEVMODEA), in, sizeof(DEVMODEA), mode);
}

DWORD StartDocPrinterA(HANDLE printer, DWORD level, const void* info) {
    auto h = find_printer_handle(printer);
    if (!h) return 0;
    if (level != 1 || !info) {
        SetLastError(level != 1 ? ERROR_INVALID_LEVEL : ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One raw job at a time for a handle; the earlier one has to be ended first.
    if (h->fd >= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // new_job() fills in the descriptor only on success, so after a failure the handle still
    // counts as having no job.
    int job = new_job(".prn", &h->fd);
    if (!job) return 0;
    h->job = job;
    // In DOC_INFO_1 the document name is the first field, hence offset 0.
    h->title = document_name(info, 0);
    h->bytes = 0;
    return static_cast<DWORD>(job);
}

BOOL StartPagePrinter(HANDLE printer) {
    auto h = find_printer_handle(printer);
    if (!h) return 0;
    if (h->fd < 0) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return 0;
    }
    h->page = true;
    return 1;
}

BOOL WritePrinter(HANDLE printer, const void* data, DWORD count, DWORD* written) {
    // Cleared before the checks, so the early failures report 0 bytes.
    if (written) *written = 0;
    auto h = find_printer_handle(printer);
    if (!h) return 0;
    if (h->fd < 0) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return 0;
    }
    if (count > 0 && !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    DWORD done = 0;
    // write() may take less than it was given; the loop goes on from there until all is written or
    // an error comes.
    while (done < count) {
        ssize_t n = ::write(h->fd, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetLastError(kErrorWriteFault);
            break;
        }
        done += static_cast<DWORD>(n);
    }
    h->bytes += done;
    // After an error part way, the caller learns how much was written although the call returns 0.
    if (written) *written = done;
    return done == count ? 1 : 0;
}

BOOL EndPagePrinter(HANDLE printer) {
    auto h = find_printer_handle(printer);
    if (!h) return 0;
    if (h->fd < 0) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return 0;
    }
    h->page = false;
    return 1;
}

BOOL EndDocPrinter(HANDLE printer) {
    auto h = find_printer_handle(printer);
    if (!h) return 0;
    if (h->fd < 0) {
        SetLastError(ERROR_SPL_NO_STARTDOC);
        return 0;
    }
    // The handle stays open and can start another job.
    end_raw_job(*h);
    return 1;
}

}  // namespace win
