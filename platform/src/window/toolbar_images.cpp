// The common controls' standard small toolbar images (cut, copy, paste,
// undo, redo, delete, new, open, save, print preview, properties, help,
// find, replace, print), 16 by 15 pixels each on the button face, drawn
// here with the painter's rectangles and lines.
#include "bars.h"

namespace qvplat::wnd {
namespace {

using paint::Color;
using paint::Painter;
using paint::Rect;
using paint::rgb;

constexpr Color kBlack = rgb(0, 0, 0), kWhite = rgb(255, 255, 255), kGrey = rgb(128, 128, 128),
                kNavy = rgb(0, 0, 128), kYellow = rgb(255, 255, 0), kOlive = rgb(128, 128, 0),
                kRed = rgb(255, 0, 0), kTeal = rgb(0, 128, 128), kBlue = rgb(0, 0, 255);

// Leaves its pen behind in the painter's state, so a drawing that goes on to an ellipse has to set
// its own pen again.
void line(Painter& p, int x0, int y0, int x1, int y1, Color c) {
    p.state().pen = {paint::kPenSolid, 1, c};
    p.move_to({x0, y0});
    p.line_to({x1, y1});
    p.fill_rect({x1, y1, x1 + 1, y1 + 1}, c);  // the end pixel too
}

// A sheet of paper with a folded corner, at (x, y), w by h.
void page(Painter& p, int x, int y, int w, int h) {
    p.fill_rect({x, y, x + w, y + h}, kWhite);
    p.frame_rect({x, y, x + w, y + h}, kBlack);
    // Clears the 3 by 3 corner after the frame is drawn, so that the frame's corner goes too; the
    // three lines then draw the fold. For page(p, 1, 1, 9, 10) that is columns 7 to 9 and rows 1
    // to 3.
    p.fill_rect({x + w - 3, y, x + w, y + 3}, paint::sys_color(paint::kColorBtnFace));
    line(p, x + w - 4, y, x + w - 1, y + 3, kBlack);
    line(p, x + w - 4, y, x + w - 4, y + 3, kBlack);
    line(p, x + w - 4, y + 3, x + w - 1, y + 3, kBlack);
}

// Each row is one pixel high with one pixel free below: three rows from y = 4 lie at 4, 6 and 8.
void text_lines(Painter& p, int x, int y, int w, int rows) {
    for (int i = 0; i < rows; ++i) p.fill_rect({x, y + 2 * i, x + w, y + 2 * i + 1}, kGrey);
}

void cut(Painter& p) {
    line(p, 4, 0, 9, 9, kBlack);
    line(p, 11, 0, 6, 9, kBlack);
    // Replaces the black pen left by the blades; the hollow brush lets the face show through the
    // handles.
    p.state().pen = {paint::kPenSolid, 1, kNavy};
    p.state().brush = paint::Brush::hollow();
    p.ellipse({1, 9, 7, 15});
    p.ellipse({9, 9, 15, 15});
}

void copy(Painter& p) {
    page(p, 1, 1, 9, 10);
    text_lines(p, 3, 4, 4, 3);
    // Drawn second so that the front sheet covers part of the one behind.
    page(p, 6, 4, 9, 11);
    text_lines(p, 8, 7, 5, 3);
}

void paste(Painter& p) {
    p.fill_rect({1, 2, 12, 14}, kOlive);
    p.frame_rect({1, 2, 12, 14}, kBlack);
    p.fill_rect({4, 1, 9, 4}, kGrey);
    page(p, 7, 5, 8, 10);
    text_lines(p, 9, 8, 4, 3);
}

void arrow_turn(Painter& p, bool left) {
    // Mirrors within the 16 columns: the arrow's tip is at column 3 when it points left and at 15
    // - 3 = 12 when it points right.
    auto x = [left](int v) { return left ? v : 15 - v; };
    line(p, x(3), 5, x(10), 5, kNavy);
    line(p, x(10), 5, x(12), 7, kNavy);
    line(p, x(12), 7, x(12), 10, kNavy);
    line(p, x(12), 10, x(10), 12, kNavy);
    line(p, x(3), 5, x(6), 2, kNavy);
    line(p, x(3), 5, x(6), 8, kNavy);
}

void erase(Painter& p) {
    // Drawing the cross twice, one column apart, makes its strokes thicker.
    for (int d = 0; d < 2; ++d) {
        line(p, 3 + d, 3, 11 + d, 12, kRed);
        line(p, 11 + d, 3, 3 + d, 12, kRed);
    }
}

void new_file(Painter& p) {
    page(p, 2, 0, 11, 15);
}

void open_file(Painter& p) {
    // An open yellow folder: its back, then the front flap tilted.
    p.fill_rect({1, 3, 6, 5}, kOlive);
    p.fill_rect({1, 4, 13, 14}, kOlive);
    p.frame_rect({1, 4, 13, 14}, kBlack);
    // Integer division slants both sides of the flap: row 7 covers columns 5 to 12, row 13 columns
    // 2 to 14.
    for (int y = 7; y < 14; ++y) p.fill_rect({2 + (14 - y) / 2, y, 15 - (14 - y) / 3, y + 1}, kYellow);
    line(p, 5, 7, 15, 7, kBlack);
    line(p, 15, 7, 12, 13, kBlack);
    line(p, 12, 1, 14, 3, kBlack);
    line(p, 14, 3, 14, 5, kBlack);
}

void save(Painter& p) {
    p.fill_rect({1, 1, 15, 15}, kNavy);
    p.frame_rect({1, 1, 15, 15}, kBlack);
    p.fill_rect({4, 2, 12, 8}, kWhite);
    p.fill_rect({5, 10, 11, 14}, paint::sys_color(paint::kColorBtnFace));
    p.fill_rect({9, 11, 10, 13}, kNavy);
}

void print_preview(Painter& p) {
    page(p, 1, 0, 10, 14);
    p.state().pen = {paint::kPenSolid, 1, kBlack};
    p.state().brush = paint::Brush::solid(kTeal);
    p.ellipse({6, 5, 12, 11});
    // Two lines side by side make a thicker handle. They follow the ellipse because line() changes
    // the pen.
    line(p, 11, 10, 14, 13, kBlack);
    line(p, 12, 10, 15, 13, kBlack);
}

void properties(Painter& p) {
    p.fill_rect({1, 1, 15, 14}, kWhite);
    p.frame_rect({1, 1, 15, 14}, kBlack);
    p.fill_rect({2, 2, 14, 4}, kNavy);
    text_lines(p, 4, 6, 8, 4);
}

void help(Painter& p) {
    line(p, 1, 1, 1, 10, kBlack);
    line(p, 1, 1, 7, 7, kBlack);
    // A question mark in blue.
    p.fill_rect({9, 2, 13, 3}, kBlue);
    p.fill_rect({13, 3, 14, 6}, kBlue);
    p.fill_rect({11, 6, 13, 7}, kBlue);
    p.fill_rect({11, 7, 12, 10}, kBlue);
    // The dot; rows 10 and 11 stay free between it and the stem.
    p.fill_rect({11, 12, 12, 14}, kBlue);
}

void binoculars(Painter& p, int x) {
    // Two barrels of five columns, six apart. The column left between them is joined by the bridge
    // drawn last, so the whole is 11 columns wide from `x`.
    for (int side : {0, 6}) {
        p.fill_rect({x + side, 4, x + side + 5, 12}, kBlack);
        p.fill_rect({x + side + 1, 5, x + side + 4, 8}, kGrey);
    }
    p.fill_rect({x + 5, 5, x + 6, 9}, kBlack);
}

void find(Painter& p) { binoculars(p, 2); }

void replace(Painter& p) {
    // The page comes first, as the binoculars overlap its lower left part.
    page(p, 8, 0, 7, 9);
    binoculars(p, 0);
}

void print(Painter& p) {
    page(p, 4, 0, 8, 6);
    p.fill_rect({1, 6, 15, 12}, paint::sys_color(paint::kColorBtnFace));
    p.frame_rect({1, 6, 15, 12}, kBlack);
    p.fill_rect({3, 12, 13, 14}, kWhite);
    p.frame_rect({3, 11, 13, 14}, kBlack);
    p.fill_rect({12, 8, 14, 9}, rgb(0, 255, 0));
}

}  // namespace

// Returns one strip with the images side by side, in the form add_images cuts up again.
paint::Surface standard_small_images() {
    using Draw = void (*)(Painter&);
    // The order is part of the interface: a button picks its image by its place here, such as 0
    // for cut and 14 for print. A new image can only go at the end without shifting the others.
    static const Draw kImages[kStandardImageCount] = {
        cut,  copy, paste, [](Painter& p) { arrow_turn(p, true); }, [](Painter& p) { arrow_turn(p, false); },
        erase, new_file, open_file, save, print_preview, properties, help, find, replace, print};
    paint::Surface strip(kToolImageWidth * kStandardImageCount, kToolImageHeight,
                         paint::sys_color(paint::kColorBtnFace));
    for (int32_t i = 0; i < kStandardImageCount; ++i) {
        // A fresh state for each image keeps the pen and brush of one drawing out of the next. The
        // origin lets every drawing count from (0, 0), and the clip rectangle keeps it off its
        // neighbours: help, number 11, has columns 176 to 191.
        paint::DcState state;
        state.origin = {i * kToolImageWidth, 0};
        Painter p(strip, state, Rect{i * kToolImageWidth, 0, (i + 1) * kToolImageWidth, kToolImageHeight});
        kImages[i](p);
    }
    return strip;
}

}  // namespace qvplat::wnd
