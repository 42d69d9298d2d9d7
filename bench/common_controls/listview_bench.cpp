// The virtual list view's two costs, each against its baseline:
//
//   BM_PageThroughMillionRows   WM_VSCROLL page by page through 1,000,000 rows
//                               of a shown 4-column list view (cache hint and
//                               one display request per shown cell)
//   BM_DisplayCallbackDirect    the parent's procedure called directly with
//                               the same display records for the same cells
//   BM_PaintFullPage            a 40-row, 8-column page painted into its
//                               surface (display requests, custom draw colours
//                               on every third row, header)
//   BM_PaintDirectCairo         cairo drawing the same rectangles and texts
//
//   build/bin/common_controls_bench
//
// After the benchmarks each pair runs alternately and the ratio is printed
// (limit 2x for both).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/side_by_side.h"
#include "qvplat/common_controls.h"
#include "qvplat/environment.h"
#include "qvplat/memory.h"
#include "qvplat/paint.h"
#include "qvplat/window.h"

namespace {

using namespace win;

// Both lists get this item count. The painted one shows only its first 40 rows, but the count
// leaves no blank rows on the page.
constexpr int kRows = 1000000;
constexpr int kScrollColumns = 4;
constexpr int kPaintRows = 40;
constexpr int kPaintColumns = 8;
constexpr int kColumnWidth = 96;

// Counts text and state requests from the list views and from callback_direct alike, so a figure
// means something only when the counter is zeroed just before the pass it should cover, as main
// does.
int64_t g_requests = 0;

// The application's display callback: a text per cell, the selected state.
LRESULT parent_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_NOTIFY) return DefWindowProcA(h, m, wp, lp);
    // Every notification record begins with an NMHDR, so the code can be read before it is known
    // which larger record lp points to.
    const auto& hdr = *reinterpret_cast<const NMHDR*>(lp);
    switch (hdr.code.get()) {
        case LVN_GETDISPINFOA: {
            auto& d = *reinterpret_cast<NMLVDISPINFOA*>(lp);
            ++g_requests;
            // The text goes into the buffer named by the record and is cut to its cchTextMax.
            // pszText is a 32-bit field, so it is widened through uintptr_t before it becomes a
            // pointer.
            if (d.item.mask.get() & LVIF_TEXT)
                std::snprintf(reinterpret_cast<char*>(static_cast<uintptr_t>(d.item.pszText.get())),
                              static_cast<size_t>(d.item.cchTextMax.get()), "Row %d col %d", d.item.iItem.get(),
                              d.item.iSubItem.get());
            // Rows 0, 7, 14 and so on report themselves selected. State is answered only when the
            // mask asks for it.
            if (d.item.mask.get() & LVIF_STATE) d.item.state.set(d.item.iItem.get() % 7 == 0 ? LVIS_SELECTED : 0);
            return 0;
        }
        case NM_CUSTOMDRAW: {
            auto& cd = *reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
            // Custom draw is a two-step exchange: without this answer at the start of a paint, the
            // list would send no per-item stage and the colours below would not be used.
            if (cd.nmcd.dwDrawStage.get() == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
            if (cd.nmcd.dwDrawStage.get() == CDDS_ITEMPREPAINT && cd.nmcd.dwItemSpec.get() % 3 == 0) {
                // A COLORREF keeps red in its low byte, so the background 0x00C0FFFF is red 255,
                // green 255, blue 192. CDRF_NEWFONT then tells the list that the record was
                // changed.
                cd.clrText.set(0x000000C0);
                cd.clrTextBk.set(0x00C0FFFF);
                return CDRF_NEWFONT;
            }
            return CDRF_DODEFAULT;
        }
        default: return 0;
    }
}

// Holds the one parent and the two lists that all the benchmarks share. The constructor's order
// matters: environment, window class, parent, then the child lists.
struct Setup {
    Setup() {
        home = std::filesystem::temp_directory_path() / ("qvlvbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        // Set before the first window call, so that the class and the windows are created with
        // these values in place.
        qvplat::set_env("QV_HOME", home.string());
        qvplat::set_env("QV_HEADLESS", "1");
        WNDCLASSEX d{};
        d.cbSize.set(sizeof d);
        d.lpfnWndProc.set(qvplat::procedure_token(parent_proc));
        // GlobalAlloc supplies the memory because the record field holds a 32-bit address. The
        // flag 0x40 asks for fixed, zero-filled memory.
        auto name = GlobalAlloc(0x40, 16);
        std::snprintf(reinterpret_cast<char*>(static_cast<uintptr_t>(name)), 16, "LvBench");
        d.lpszClassName.set(name);
        RegisterClassExA(&d);
        parent = CreateWindowExA(0, "LvBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 740, 0, 0, 0, nullptr);
        scroller = make_list(kScrollColumns, 300);
        // The list now asks the parent for the selected state instead of keeping it.
        // callback_direct copies this by asking for state on column 0.
        SendMessageA(scroller, LVM_SETCALLBACKMASK, LVIS_SELECTED, 0);
        // With LVS_OWNERDATA this sets a count and stores no rows; each text is fetched from
        // parent_proc when it is needed.
        SendMessageA(scroller, LVM_SETITEMCOUNT, kRows, 0);
        // The height starts at 0 because the right one depends on the row height, which can be
        // measured only once the list exists.
        painted = make_list(kPaintColumns, 0);
        SendMessageA(painted, LVM_SETITEMCOUNT, kRows, 0);
        RECT* r = reinterpret_cast<RECT*>(static_cast<uintptr_t>(GlobalAlloc(0x40, sizeof(RECT))));
        // On input, the rectangle's left field selects which part of the item is measured. The
        // zero-filled memory leaves it 0, which means the whole row.
        SendMessageA(painted, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(r));
        int32_t row = r->bottom.get() - r->top.get();
        // The top of row 0 is the space the header takes. With a header of 20 and rows of 16 the
        // height is 20 + 40 * 16 = 660, and the width is 8 * 96 = 768.
        MoveWindow(painted, 0, 0, kPaintColumns * kColumnWidth, r->top.get() + kPaintRows * row, 1);
        // Read once and used as the step by both page_through and callback_direct, so the two
        // cover the same pages. It must be above zero or their loops would not advance.
        per_page = SendMessageA(scroller, LVM_GETCOUNTPERPAGE, 0, 0);
    }
    ~Setup() { std::filesystem::remove_all(home); }

    // Needs the parent to exist already, since the list is its child and sends its notifications
    // there. The control id 7 is the one callback_direct puts into its own records.
    HWND make_list(int columns, int height) {
        HWND h = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                                 columns * kColumnWidth, height, parent, 7, 0, nullptr);
        auto* c = reinterpret_cast<LVCOLUMNA*>(static_cast<uintptr_t>(GlobalAlloc(0x40, sizeof(LVCOLUMNA))));
        char* text = reinterpret_cast<char*>(static_cast<uintptr_t>(GlobalAlloc(0x40, 16)));
        // One column record and one text buffer serve every insertion and are rewritten before
        // each message.
        for (int i = 0; i < columns; ++i) {
            std::snprintf(text, 16, "Column %d", i);
            c->mask.set(LVCF_TEXT | LVCF_WIDTH);
            c->cx.set(kColumnWidth);
            c->pszText.set(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)));
            SendMessageA(h, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(c));
        }
        return h;
    }

    std::filesystem::path home;
    HWND parent = 0, scroller = 0, painted = 0;
    int32_t per_page = 0;
};

// Built on first use, so registering the benchmarks opens no windows. The destructor runs at
// process exit and removes the home directory.
Setup& setup() {
    static Setup s;
    return s;
}

// ---- paging ---------------------------------------------------------------

void page_through() {
    Setup& s = setup();
    // Returns to row 0 first; otherwise a second pass would begin at the end, with nothing left to
    // page through.
    SendMessageA(s.scroller, WM_VSCROLL, SB_TOP, 0);
    // SB_TOP shows the first page, so one page down fewer than the number of pages is sent. With
    // 17 rows a page, 1,000,000 rows make 58,824 pages and 58,823 messages.
    for (int top = 0; top + s.per_page < kRows; top += s.per_page) SendMessageA(s.scroller, WM_VSCROLL, SB_PAGEDOWN, 0);
}

// Visits each row once, in the same page steps as page_through, but fills the records itself and
// calls the procedure without a list view or message sending between.
void callback_direct() {
    Setup& s = setup();
    auto* d = reinterpret_cast<NMLVDISPINFOA*>(static_cast<uintptr_t>(GlobalAlloc(0x40, sizeof(NMLVDISPINFOA))));
    uint32_t buffer = GlobalAlloc(0x40, 260);
    for (int top = 0; top < kRows; top += s.per_page) {
        // The last page may be short: with 17 rows a page it starts at 999,991 and holds 9 rows.
        int last = std::min(kRows, top + s.per_page);
        for (int row = top; row < last; ++row)
            for (int col = 0; col < kScrollColumns; ++col) {
                // Cleared for every cell, because the callback writes into the record and the next
                // request must not carry an old state.
                std::memset(d, 0, sizeof *d);
                d->hdr.hwndFrom.set(s.scroller);
                d->hdr.idFrom.set(7);
                d->hdr.code.set(LVN_GETDISPINFOA);
                // Text is asked for in every column, state only in the first, so a row costs four
                // requests and one state answer.
                d->item.mask.set(LVIF_TEXT | (col == 0 ? LVIF_STATE : 0));
                d->item.iItem.set(row);
                d->item.iSubItem.set(col);
                d->item.stateMask.set(col == 0 ? LVIS_SELECTED : 0);
                d->item.pszText.set(buffer);
                d->item.cchTextMax.set(260);
                parent_proc(s.parent, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(d));
            }
    }
    // Freed at the end of each pass, so repeated iterations do not pile up memory.
    GlobalFree(buffer);
    GlobalFree(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d)));
}

void BM_PageThroughMillionRows(benchmark::State& state) {
    for (auto _ : state) page_through();
}
BENCHMARK(BM_PageThroughMillionRows)->Unit(benchmark::kMillisecond);

void BM_DisplayCallbackDirect(benchmark::State& state) {
    for (auto _ : state) callback_direct();
}
BENCHMARK(BM_DisplayCallbackDirect)->Unit(benchmark::kMillisecond);

// ---- painting -------------------------------------------------------------

void paint_page() {
    Setup& s = setup();
    // Marks the whole client area as needing paint. Without it UpdateWindow would find nothing to
    // do, and with it the paint finishes inside the timed call.
    InvalidateRect(s.painted, nullptr, 1);
    UpdateWindow(s.painted);
}

// Leaves its colour as the current source, so callers must set the text colour again after a fill.
void fill(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void direct_cairo(qvplat::paint::Surface& surface, const cairo_font_options_t* options) {
    cairo_t* cr = cairo_create(surface.cairo_surface());
    // This covers shapes only. Smoothing of text is governed by the font options set below.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_font_options(cr, options);
    const int header = 20, row = 16;
    fill(cr, 0, 0, kPaintColumns * kColumnWidth, header + kPaintRows * row, 1, 1, 1);
    char text[32];
    for (int col = 0; col < kPaintColumns; ++col) {
        double x = col * kColumnWidth;
        // A header cell is a grey face with a white top edge and black bottom and right edges,
        // laid over it as one-pixel fills.
        fill(cr, x, 0, kColumnWidth, header, 0.75, 0.75, 0.75);
        fill(cr, x, 0, kColumnWidth, 1, 1, 1, 1);
        fill(cr, x, header - 1, kColumnWidth, 1, 0, 0, 0);
        fill(cr, x + kColumnWidth - 1, 0, 1, header, 0, 0, 0);
        std::snprintf(text, sizeof text, "Column %d", col);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x + 4, 14);
        cairo_show_text(cr, text);
    }
    for (int r = 0; r < kPaintRows; ++r) {
        double y = header + r * row;
        for (int col = 0; col < kPaintColumns; ++col) {
            double x = col * kColumnWidth;
            // Clipping can only narrow the current region. Without the save and restore around
            // each cell, the second cell would be clipped to its overlap with the first and
            // nothing would show.
            cairo_save(cr);
            cairo_rectangle(cr, x, y, kColumnWidth, row);
            cairo_clip(cr);
            // The same rows and the same pale yellow as the custom draw background, since 192 /
            // 255 is about 0.75.
            if (r % 3 == 0) fill(cr, x, y, kColumnWidth, row, 1, 1, 0.75);
            std::snprintf(text, sizeof text, "Row %d col %d", r, col);
            cairo_set_source_rgb(cr, 0, 0, r % 3 == 0 ? 0.75 : 0);
            // Cairo places text by its baseline, so the y is 12 below the top of the row, not the
            // top itself.
            cairo_move_to(cr, x + 6, y + 12);
            cairo_show_text(cr, text);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    benchmark::DoNotOptimize(surface.pixels());
}

// The caller owns the result and must destroy it.
cairo_font_options_t* plain_font_options() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    return options;
}

void BM_PaintFullPage(benchmark::State& state) {
    for (auto _ : state) paint_page();
}
BENCHMARK(BM_PaintFullPage);

void BM_PaintDirectCairo(benchmark::State& state) {
    // The surface and the font options are made outside the loop, so only drawing is timed.
    qvplat::paint::Surface surface(kPaintColumns * kColumnWidth, 20 + kPaintRows * 16);
    cairo_font_options_t* options = plain_font_options();
    for (auto _ : state) direct_cairo(surface, options);
    cairo_font_options_destroy(options);
}
BENCHMARK(BM_PaintDirectCairo);

// One page is short work, so each side paints 50 of them per timing to rise above clock noise.
constexpr int kPagesPerTiming = 50;

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Already built if a benchmark that uses it ran; when a filter left those out, it is built
    // here, before anything is timed.
    Setup& s = setup();
    // Zeroed after setup, so the printed number covers this one paging pass and no requests from
    // creating the lists or from earlier benchmarks.
    g_requests = 0;
    page_through();
    std::printf("paging %d rows, %d per page: %lld display requests\n", kRows, s.per_page, static_cast<long long>(g_requests));
    qv::bench::print_side_by_side("list view paging", page_through, "display callback direct", callback_direct, 5, 2.0);
    qvplat::paint::Surface surface(kPaintColumns * kColumnWidth, 20 + kPaintRows * 16);
    cairo_font_options_t* options = plain_font_options();
    qv::bench::print_side_by_side(
        "list view page paint", [] { for (int i = 0; i < kPagesPerTiming; ++i) paint_page(); },
        "direct cairo", [&] { for (int i = 0; i < kPagesPerTiming; ++i) direct_cairo(surface, options); }, 7, 2.0);
    cairo_font_options_destroy(options);
    return 0;
}
