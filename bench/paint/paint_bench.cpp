// Cost of painting a dialog of 40 standard controls into its surface.
//
//   BM_DialogThroughPainters  each control's frame and client area through
//                             paint_frame and paint_control, as the window
//                             system paints them
//   BM_DialogDirectCairo      cairo alone drawing the same rectangles (face,
//                             edge lines) and texts with the same font
//
// After the benchmarks both run alternately and their ratio is printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "../support/side_by_side.h"
#include "qvplat/classic_look.h"

namespace {

using namespace qvplat::paint;

// One control with its place on the surface. The extended style is kept apart because it goes to
// the frame, while the plain style is read from the control itself.
struct Placed {
    ControlDesc control;
    Rect window;
    uint32_t ex_style;
};

// Five lines for the list and combo boxes, more than a 30-pixel window can show.
const ListItem kItems[] = {{"Alpha"}, {"Beta", true}, {"Gamma"}, {"Delta"}, {"Epsilon"}};

// Ten rows of four: push buttons, check boxes, radio buttons, edits,
// statics, list boxes, combo boxes, group boxes.
std::vector<Placed> dialog() {
    std::vector<Placed> out;
    for (int i = 0; i < 40; ++i) {
        ControlDesc c;
        // Left, top, right, bottom: each window is 140 by 30, with gaps of 10 across and 15 down.
        // For i = 5 (column 1, row 1) this gives 160, 55, 300, 85; the last, i = 39, ends at 600,
        // 445.
        Rect w{10 + (i % 4) * 150, 10 + (i / 4) * 45, 150 + (i % 4) * 150, 40 + (i / 4) * 45};
        uint32_t ex = 0;
        // Eight kinds over 40 controls give five of each. As a row holds four, even rows take
        // cases 0 to 3 and odd rows cases 4 to 7.
        switch (i % 8) {
        case 0: c.kind = ControlKind::Button; c.style = style::kBsPushButton; c.text = "&Apply"; break;
        case 1: c.kind = ControlKind::Button; c.style = style::kBsAutoCheckBox; c.text = "Check option"; c.check = 1; break;
        case 2: c.kind = ControlKind::Button; c.style = style::kBsAutoRadioButton; c.text = "Radio choice"; break;
        case 3:
            c.kind = ControlKind::Edit;
            c.style = style::kEsAutoHScroll;
            c.text = "Edit field text";
            ex = style::kExClientEdge;
            break;
        case 4: c.kind = ControlKind::Static; c.style = style::kSsLeft; c.text = "Label of a field:"; break;
        case 5:
            c.kind = ControlKind::ListBox;
            c.items = kItems;
            ex = style::kExClientEdge;
            break;
        case 6:
            c.kind = ControlKind::ComboBox;
            c.style = style::kCbsDropDownList;
            c.items = kItems;
            c.current = 2;
            break;
        default: c.kind = ControlKind::Button; c.style = style::kBsGroupBox; c.text = "Group"; break;
        }
        // The colours depend on kind and style, so they are looked up after the switch has set
        // both.
        c.colors = default_colors(c.kind, c.style);
        out.push_back({c, w, ex});
    }
    return out;
}

// Repaints everything from the background up, so a pass does not depend on what the last one left
// in the surface.
void through_painters(const std::vector<Placed>& controls, Surface& surface) {
    {
        // The inner block ends the painter and its state before the controls are painted.
        DcState dc;
        Painter(surface, dc).fill_rect(surface.rect(), sys_color(kColorBtnFace));
    }
    for (const Placed& c : controls) {
        paint_window(surface, c.window, surface.rect(), FrameDesc{0, 0, c.control.style, c.ex_style, "", true, 0, {}, {}},
                     &c.control);
    }
    benchmark::DoNotOptimize(surface.pixels());
}

// The control list and the surface are made once, outside the loop, so only painting is timed. At
// 620 by 470 the surface holds the whole grid with a margin.
void BM_DialogThroughPainters(benchmark::State& state) {
    std::vector<Placed> controls = dialog();
    Surface surface(620, 470, sys_color(kColorBtnFace));
    for (auto _ : state) through_painters(controls, surface);
}
BENCHMARK(BM_DialogThroughPainters);

// Filling also clears cairo's current path, so each call starts with an empty one.
void rect(cairo_t* cr, const Rect& r, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_fill(cr);
}

// Two edge rings (eight one-pixel lines) around `r`.
void edges(cairo_t* cr, const Rect& r) {
    // The second ring lies one pixel inside the first. The dark bottom and right lines come last
    // and so own the corners they share with the light ones.
    for (int ring = 0; ring < 2; ++ring) {
        Rect e = r.inflate(-ring, -ring);
        rect(cr, {e.left, e.top, e.right, e.top + 1}, 1.0);
        rect(cr, {e.left, e.top, e.left + 1, e.bottom}, 1.0);
        rect(cr, {e.left, e.bottom - 1, e.right, e.bottom}, 0.0);
        rect(cr, {e.right - 1, e.top, e.right, e.bottom}, 0.0);
    }
}

// The copy supplies the terminating NUL that cairo needs and a string_view does not promise. The y
// position is the text's baseline, not its top.
void text(cairo_t* cr, const Rect& r, std::string_view s) {
    std::string t(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, r.left + 2, r.top + 10);
    cairo_show_text(cr, t.c_str());
}

void direct_cairo(const std::vector<Placed>& controls, Surface& surface, const cairo_font_options_t* options) {
    cairo_t* cr = cairo_create(surface.cairo_surface());
    // This covers shapes only; glyph smoothing is switched off separately through the font
    // options.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_font_options(cr, options);
    rect(cr, surface.rect(), 0.75);
    for (const Placed& c : controls) {
        const Rect& w = c.window;
        // A cairo clip can only shrink. Without the save and restore pair, the second control
        // would be clipped to its overlap with the first, which is empty, and nothing more would
        // appear.
        cairo_save(cr);
        cairo_rectangle(cr, w.left, w.top, w.width(), w.height());
        cairo_clip(cr);
        rect(cr, w, c.control.kind == ControlKind::Edit || c.control.kind == ControlKind::ListBox ? 1.0 : 0.75);
        edges(cr, w);
        if (c.control.items.empty()) {
            text(cr, w, c.control.text);
        } else {
            // Lines are 13 pixels apart, so the baselines lie 10, 23, 36, 49 and 62 below the
            // window's top. The last ones fall outside its 30 pixels and are clipped, but are
            // still handed to cairo.
            for (size_t i = 0; i < c.control.items.size(); ++i)
                text(cr, w.offset(0, int32_t(i) * 13), c.control.items[i].text);
        }
        cairo_restore(cr);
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

void BM_DialogDirectCairo(benchmark::State& state) {
    std::vector<Placed> controls = dialog();
    Surface surface(620, 470, sys_color(kColorBtnFace));
    cairo_font_options_t* options = plain_font_options();
    for (auto _ : state) direct_cairo(controls, surface, options);
    cairo_font_options_destroy(options);
}
BENCHMARK(BM_DialogDirectCairo);

// Each side repeats the dialog this often per timing, so one timing is long
// enough to measure.
constexpr int kDialogsPerTiming = 200;

}  // namespace

// The standard benchmark main is not used because the alternating comparison has to follow the
// registered benchmarks.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<Placed> controls = dialog();
    Surface surface(620, 470, sys_color(kColorBtnFace));
    cairo_font_options_t* options = plain_font_options();
    // Both sides repeat the same 200 dialogs, 8,000 controls per timing, so the count cancels out
    // in the ratio.
    qv::bench::print_side_by_side(
        "painters", [&] { for (int i = 0; i < kDialogsPerTiming; ++i) through_painters(controls, surface); },
        "direct cairo", [&] { for (int i = 0; i < kDialogsPerTiming; ++i) direct_cairo(controls, surface, options); },
        7, 2.0);
    cairo_font_options_destroy(options);
    return 0;
}
