// Function 1015 of the Windows function service: the image of a window, its
// client area or the whole screen printed on one page, kept at its physical
// size (scaled by the printer's and the screen's pixels per inch, in 64-bit
// arithmetic), shrunk to fit the printable area and centred. A window
// without area is refused. The screens of this system are never
// palette-based, so no palette is built for the capture. When the captured
// bitmap's bits cannot be had, the screen is stretched onto the page
// directly, as with method "1".
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "qvplat/gdi.h"
#include "runtime/uicall/drawing_entries.h"
#include "runtime/uicall/gdi_entries.h"
#include "runtime/uicall/geometry_entries.h"
#include "runtime/uicall/print_entries.h"
#include "runtime/uicall/window_entries.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/global_copy.h"
#include "runtime/winfunc/printer_steps.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// Works out which window, client area or screen to print, copies it into a memory bitmap, obtains
// a printer, and stretches the image onto one page. The capture comes before the printer choice,
// so a dialog shown for that choice is not in the bitmap. The bitmap then goes to the page as
// device-independent bits fetched in two requests, or, when there are none, the page is filled
// from the screen context itself. The screen context must therefore stay open until the page is
// finished, and one cleanup step serves each ending that follows the capture.
constexpr int64_t kBillion = 1'000'000'000;

// The captured bitmap as a device-independent image: its header (with room
// for a colour table) and its bits.
struct DeviceIndependentImage {
    // The header structure, then 1024 bytes: room for 256 colour entries of 4 bytes, which an
    // 8-bit image needs.
    std::vector<unsigned char> header;
    std::vector<unsigned char> bits;
};

// Asks for the bitmap's header first (no buffer), so that the system
// completes it, then for the bits at the depth it gave, at most 24 bits per
// pixel. Nothing when either request fails: the caller then copies straight
// from the screen rather than print an empty page.
std::optional<DeviceIndependentImage> fetch_bits(Call& c, int32_t screen_dc, int32_t bitmap, int32_t width,
                                                 int32_t height, uint16_t bits_per_pixel) {
    win::BITMAPINFOHEADER info{};
    info.biSize.set(sizeof info);
    info.biWidth.set(width);
    info.biHeight.set(height);
    info.biPlanes.set(1);
    info.biBitCount.set(bits_per_pixel);
    DeviceIndependentImage image;
    image.header.assign(sizeof info + 1024, 0);
    std::memcpy(image.header.data(), &info, sizeof info);
    int32_t source = screen_dc, bitmap_handle = bitmap, start = 0, lines = height, usage = win::DIB_RGB_COLORS, got = 0;
    // The numbers in braces give the position of an item in the argument list, with the record as
    // item 1: here 7 is the header.
    entry::sized::QX_GETDIBITS({{7, image.header.size()}}, &c.record, &source, &bitmap_handle, &start, &lines, nullptr,
                               image.header.data(), &usage, &got);
    if (got == 0) return std::nullopt;
    std::memcpy(&info, image.header.data(), sizeof info);
    const uint16_t depth = std::min<uint16_t>(info.biBitCount.get(), 24);
    size_t size = info.biSizeImage.get();
    // A reply may leave the image size at 0 for uncompressed bits. Rows are padded to 4 bytes: 5
    // pixels at 24 bits are 15 bytes, and (120 + 31) / 32 * 4 gives 16.
    if (size == 0) size = (static_cast<size_t>(width) * info.biBitCount.get() + 31) / 32 * 4 * static_cast<size_t>(height);
    info.biSize.set(sizeof info);
    info.biWidth.set(width);
    info.biHeight.set(height);
    info.biCompression.set(win::BI_RGB);
    info.biBitCount.set(depth);
    std::memcpy(image.header.data(), &info, sizeof info);
    image.bits.assign(size, 0);
    // Cleared so that the first request's success cannot pass for the second's.
    got = 0;
    entry::sized::QX_GETDIBITS({{6, image.bits.size()}, {7, image.header.size()}}, &c.record, &source, &bitmap_handle,
                               &start, &lines, image.bits.data(), image.header.data(), &usage, &got);
    if (got == 0) return std::nullopt;
    return image;
}

// Calls the entries, which take each argument by address with the trace record first and the
// result last. Results start at 0, so an entry that writes nothing reads as a failure.
class Gdi {
public:
    explicit Gdi(Call& c) : c_(c) {}
    int32_t one(int (*entry_point)(void*, void*, void*), int32_t a) {
        int32_t result = 0;
        entry_point(&c_.record, &a, &result);
        return result;
    }
    int32_t two(int (*entry_point)(void*, void*, void*, void*), int32_t a, int32_t b) {
        int32_t result = 0;
        entry_point(&c_.record, &a, &b, &result);
        return result;
    }
    int32_t caps(int32_t dc, int32_t index) { return two(entry::QX_GETDEVICECAPS, dc, index); }
    int32_t parent(int32_t window) { return one(entry::QX_GETPARENT, window); }
    // The entry's result is dropped: a rectangle left at zero has no width, and the caller refuses
    // it as a window without area.
    win::RECT rect(int (*entry_point)(void*, void*, void*, void*), int32_t window) {
        win::RECT r{};
        int32_t result = 0;
        entry_point(&c_.record, &window, &r, &result);
        return r;
    }
    // Builds the 20-byte document description by hand in its 32-bit layout: its own size, then the
    // address of the name at offset 4, the rest zero. The name must be reachable through a 32-bit
    // address, hence the global copy, which has to live until the entry returns.
    int32_t document(int32_t dc) {
        std::string name = "Tavolin Screen Print";
        GlobalCopy text({reinterpret_cast<unsigned char*>(name.data()), name.size() + 1});
        unsigned char info[20] = {20};
        const uint32_t address = text.address();
        std::memcpy(info + 4, &address, 4);
        int32_t result = 0;
        entry::QX_STARTDOC(&c_.record, &dc, info, &result);
        return result;
    }

private:
    Call& c_;
};

// Where the image goes on the page, in printer pixels from the corner of the printable area.
struct Placement {
    int32_t left, top, width, height;
};

// The printed size keeps the image's physical size, then shrinks to fit.
Placement place(int64_t width, int64_t height, int64_t screen_x, int64_t screen_y, int64_t printer_x,
                int64_t printer_y, int64_t page_x, int64_t page_y) {
    // 960 by 480 pixels at 96 per inch become 6000 by 3000 on a 600 per inch printer. The minimum
    // of 1 also keeps the divisions below from dividing by zero.
    int64_t printed_w = std::max<int64_t>(1, width * printer_x / std::max<int64_t>(screen_x, 1));
    int64_t printed_h = std::max<int64_t>(1, height * printer_y / std::max<int64_t>(screen_y, 1));
    // The scale is in billionths, the smaller of the two directions, so proportions hold. With a
    // page of 4800 by 6600, 6000 by 3000 gives 800,000,000 and shrinks to 4800 by 2400, placed at
    // left 0, top 2100. An image that already fits is not enlarged.
    const int64_t fit = std::min(page_x * kBillion / printed_w, page_y * kBillion / printed_h);
    if (fit < kBillion) {
        printed_w = printed_w * fit / kBillion;
        printed_h = printed_h * fit / kBillion;
    }
    return {static_cast<int32_t>((page_x - printed_w) / 2), static_cast<int32_t>((page_y - printed_h) / 2),
            static_cast<int32_t>(printed_w), static_cast<int32_t>(printed_h)};
}

Ending failed(Call& c, int32_t number, std::string_view text) {
    c.block.status.set(number);
    return refuse(c.block, text);
}

}  // namespace

// Refusals set their own status: 0 for a window without area, 1001 for no printer. The other
// endings return Common, where the service fills status and message from the return code set here.
Ending screen_print_function(Call& c) {
    ScreenPrintRecord& r = *c.items.record<ScreenPrintRecord>(2);
    // When the caller's item is shorter than 156 bytes this is a zero-filled copy, and the service
    // copies its leading part back after the function ends.
    std::span<unsigned char> settings = c.items.area(3, 156);
    Gdi gdi(c);
    std::string printer_name = trimmed_name({reinterpret_cast<unsigned char*>(r.printer.bytes), 100});

    const int32_t window = static_cast<int32_t>(r.window.get());
    int32_t parent = gdi.parent(window), grandparent = 0;
    // A missing ancestor is replaced by the nearest one present, so neither variable is 0 when the
    // window is not.
    if (parent == 0) parent = window;
    grandparent = gdi.parent(parent);
    if (grandparent == 0) grandparent = parent;
    int32_t target = window;
    switch (r.choice.bytes[0]) {
    case 'W': parent = grandparent = window; break;
    case 'P': target = grandparent = parent; break;
    case 'G': target = parent = grandparent; break;
    default: break;
    }
    // True only when no choice letter applied and the window has both a parent and a different
    // grandparent. The client area is then the parent's and the whole window the grandparent's;
    // with a single ancestor the window itself is printed.
    const bool nested = parent != window && grandparent != parent;
    const char area = r.area.bytes[0];
    int32_t screen_dc = 0;
    win::RECT rect{};
    if (area == '0' || area == 'H') {
        int32_t desktop = 0;
        entry::QX_GETDESKTOPWINDOW(&c.record, &desktop);
        target = desktop;
        screen_dc = gdi.one(entry::QX_GETDC, target);
        rect = gdi.rect(entry::QX_GETWINDOWRECT, target);
    } else if (area == '1') {
        if (nested) target = parent;
        screen_dc = gdi.one(entry::QX_GETDC, target);
        rect = gdi.rect(entry::QX_GETCLIENTRECT, target);
    } else {
        if (nested) target = grandparent;
        // The window context covers frame and title too, with its origin at the window's corner,
        // so copying from 0,0 matches the rectangle's size.
        screen_dc = gdi.one(entry::QX_GETWINDOWDC, target);
        rect = gdi.rect(entry::QX_GETWINDOWRECT, target);
    }
    const int32_t width = rect.right.get() - rect.left.get(), height = rect.bottom.get() - rect.top.get();
    if (width <= 0 || height <= 0) {
        if (screen_dc != 0) gdi.two(entry::QX_RELEASEDC, target, screen_dc);
        c.block.status.set(0);
        return refuse(c.block, "FUNC-SCREEN-PRINT: the window has no area to print.");
    }

    // Capture.
    const int32_t screen_x = gdi.caps(screen_dc, win::LOGPIXELSX), screen_y = gdi.caps(screen_dc, win::LOGPIXELSY);
    const int32_t memory = gdi.one(entry::QX_CREATECOMPATIBLEDC, screen_dc);
    int32_t bitmap = 0;
    {
        int32_t dc = screen_dc, w = width, h = height;
        // Made from the screen context: a new memory context holds a monochrome bitmap, and a
        // bitmap compatible with it would lose the colours.
        entry::QX_CREATECOMPATIBLEBITMAP(&c.record, &dc, &w, &h, &bitmap);
    }
    const int32_t old = gdi.two(entry::QX_SELECTOBJECT, memory, bitmap);
    {
        int32_t dc = memory, zero = 0, w = width, h = height, source = screen_dc;
        // CAPTUREBLT includes layered windows lying over the area.
        int32_t rop = static_cast<int32_t>(win::SRCCOPY | win::CAPTUREBLT), result = 0;
        entry::QX_BITBLT(&c.record, &dc, &zero, &zero, &w, &h, &source, &zero, &zero, &rop, &result);
    }
    // The bitmap must be out of the context before its bits are requested, since GetDIBits
    // requires a bitmap that is not selected.
    gdi.two(entry::QX_SELECTOBJECT, memory, old);
    gdi.one(entry::QX_DELETEDC, memory);

    // The printer.
    PrinterChoice choice;
    int32_t printer_dc = 0;
    if (printer_name.empty()) {
        choice = choose_printer(c, static_cast<uint32_t>(window), settings);
        printer_dc = choice.chosen ? static_cast<int32_t>(choice.dc) : 0;
        // The name ends at the first run of three blanks, so single blanks inside it survive. At
        // most 99 bytes are copied, which leaves a closing zero in the field returned to the
        // caller.
        std::string chosen = choice.name.substr(0, choice.name.find("   ")).substr(0, 99);
        r.printer.fill('\0');
        std::memcpy(r.printer.bytes, chosen.data(), chosen.size());
    } else {
        std::string device = text_item(printer_name, 500);
        entry::sized::QX_CREATEDC({{3, device.size()}, {5, settings.size()}}, &c.record, nullptr, device.data(), nullptr,
                                  settings.data(), &printer_dc);
    }
    auto cleanup = [&] {
        gdi.one(entry::QX_DELETEOBJECT, bitmap);
        gdi.two(entry::QX_RELEASEDC, target, screen_dc);
        // Tests what the choice holds rather than the printer context, because a choice not
        // confirmed can still hold something to release. A context created from a given name is
        // deleted directly.
        if (choice.dc != 0 || choice.devmode != 0) {
            choice.release(c);
        } else if (printer_dc != 0) {
            gdi.one(entry::QX_DELETEDC, printer_dc);
        }
    };
    if (printer_dc == 0) {
        cleanup();
        return failed(c, 1001, "NO PRINTER SELECTED");
    }

    const int32_t depth = gdi.caps(printer_dc, win::BITSPIXEL) * gdi.caps(printer_dc, win::PLANES);
    const Placement at = place(width, height, screen_x, screen_y, gdi.caps(printer_dc, win::LOGPIXELSX),
                               gdi.caps(printer_dc, win::LOGPIXELSY), gdi.caps(printer_dc, win::HORZRES),
                               gdi.caps(printer_dc, win::VERTRES));
    // The mode belongs to the destination context. A printer of one or two bits per pixel gets
    // halftones; the others simply drop surplus rows and columns.
    win::SetStretchBltMode(static_cast<win::HDC>(printer_dc), depth <= 2 ? win::HALFTONE : win::COLORONCOLOR);

    std::optional<DeviceIndependentImage> image;
    if (r.method.bytes[0] != '1') image = fetch_bits(c, screen_dc, bitmap, width, height, area == '0' ? 8 : 24);
    int32_t last = 0;
    if (gdi.document(printer_dc) > 0) {
        if (gdi.one(entry::QX_STARTPAGE, printer_dc) > 0) {
            int32_t dc = printer_dc, x = at.left, y = at.top, w = at.width, h = at.height, zero = 0;
            int32_t sw = width, sh = height, rop = static_cast<int32_t>(win::SRCCOPY);
            int32_t source = screen_dc, usage = win::DIB_RGB_COLORS;
            if (image) {
                entry::sized::QX_STRETCHDIBITS({{11, image->bits.size()}, {12, image->header.size()}}, &c.record, &dc,
                                               &x, &y, &w, &h, &zero, &zero, &sw, &sh, image->bits.data(),
                                               image->header.data(), &usage, &rop, &last);
            } else {
                // Reads the window's context as it looks now, not the bitmap captured earlier.
                entry::QX_STRETCHBLT(&c.record, &dc, &x, &y, &w, &h, &source, &zero, &zero, &sw, &sh, &rop, &last);
            }
            last = gdi.one(entry::QX_ENDPAGE, printer_dc);
        }
        // Runs even when the page could not be started, so that a started document is closed.
        last = gdi.one(entry::QX_ENDDOC, printer_dc);
    }
    cleanup();
    // If the document could not be started, this is 0, and the common ending looks up the cause.
    c.block.return_code.set(last > 0 ? 1 : 0);
    return Ending::Common;
}

}  // namespace qv::winfunc
