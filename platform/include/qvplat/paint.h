// The drawing core of the window system: pixel surfaces, device-context
// state and the painter that draws into a surface.
//
// Every top-level window owns one Surface (32-bit, opaque, backed by a cairo
// image surface). A Painter draws into a surface through a DcState (pen,
// brush, font, text and back colour, back mode, origin, clip), the state a
// device context carries; the GDI calls keep one DcState per device context
// and hand it to a Painter for each drawing call.
//
// Coordinates are whole pixels. A rectangle covers the pixels from left/top
// up to, not including, right/bottom. Drawing calls take logical
// coordinates; the state's origin is the surface point of logical (0,0).
// Everything drawn is cut to the painter's bounds (the part of the surface
// the window system lets the device context draw into) and to the state's
// clip rectangle, given in surface coordinates.
//
// Text is drawn with the DejaVu Sans glyphs placed at the advance widths of
// the font model (font_metrics.h): each character's glyph is centred in the
// cell the model gives it, so a text is exactly as wide on the surface as
// GetTextExtentPoint32 and QK_GETSTRINGEXTENT say. Glyphs are drawn without
// anti-aliasing, so every text pixel has the text colour exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/font_metrics.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace qvplat::paint {

// A colour as the system's COLORREF holds it: 0x00BBGGRR.
using Color = uint32_t;
inline constexpr Color kInvalidColor = 0xFFFFFFFF;
constexpr Color rgb(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr unsigned red(Color c) { return c & 0xFF; }
constexpr unsigned green(Color c) { return c >> 8 & 0xFF; }
constexpr unsigned blue(Color c) { return c >> 16 & 0xFF; }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect inflate(int32_t dx, int32_t dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    // The common part of two rectangles; empty ones come out as {0,0,0,0}.
    Rect intersect(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

// The system colours (GetSysColor indices 0 to 30) of the classic look.
inline constexpr int kColorScrollBar = 0;
inline constexpr int kColorBackground = 1;
inline constexpr int kColorActiveCaption = 2;
inline constexpr int kColorInactiveCaption = 3;
inline constexpr int kColorMenu = 4;
inline constexpr int kColorWindow = 5;
inline constexpr int kColorWindowFrame = 6;
inline constexpr int kColorMenuText = 7;
inline constexpr int kColorWindowText = 8;
inline constexpr int kColorCaptionText = 9;
inline constexpr int kColorActiveBorder = 10;
inline constexpr int kColorInactiveBorder = 11;
inline constexpr int kColorAppWorkspace = 12;
inline constexpr int kColorHighlight = 13;
inline constexpr int kColorHighlightText = 14;
inline constexpr int kColorBtnFace = 15;
inline constexpr int kColorBtnShadow = 16;
inline constexpr int kColorGrayText = 17;
inline constexpr int kColorBtnText = 18;
inline constexpr int kColorInactiveCaptionText = 19;
inline constexpr int kColorBtnHighlight = 20;
inline constexpr int kColor3dDkShadow = 21;
inline constexpr int kColor3dLight = 22;
inline constexpr int kColorInfoText = 23;
inline constexpr int kColorInfoBk = 24;
inline constexpr int kColorHotLight = 26;
inline constexpr int kColorGradientActiveCaption = 27;
inline constexpr int kColorGradientInactiveCaption = 28;
inline constexpr int kColorMenuHighlight = 29;
inline constexpr int kColorMenuBar = 30;
inline constexpr int kSysColorCount = 31;
// The colour of system colour `index`; 0 for an index outside 0 to 30.
Color sys_color(int index);

// Pen styles (the values of CreatePen).
inline constexpr int kPenSolid = 0;
inline constexpr int kPenDash = 1;
inline constexpr int kPenDot = 2;
inline constexpr int kPenDashDot = 3;
inline constexpr int kPenDashDotDot = 4;
inline constexpr int kPenNull = 5;
inline constexpr int kPenInsideFrame = 6;

struct Pen {
    int style = kPenSolid;
    int32_t width = 1;
    Color color = 0;
};

// Brush styles (the values of a LOGBRUSH): solid or hollow.
inline constexpr int kBrushSolid = 0;
inline constexpr int kBrushHollow = 1;

struct Brush {
    int style = kBrushSolid;
    Color color = rgb(255, 255, 255);
    static Brush hollow() { return {kBrushHollow, 0}; }
    static Brush solid(Color c) { return {kBrushSolid, c}; }
};

// A font as the drawing core realises it: one face (DejaVu Sans, or DejaVu
// Sans Mono for a fixed-pitch font, bold and oblique forms) at the cell
// height and weight of the font model.
struct FontSpec {
    int32_t height = 13;
    int32_t weight = 400;
    bool fixed_pitch = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    // The font model of this size and weight, made once and kept.
    const FontModel& model() const;
};

// Background modes (SetBkMode).
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

// Text alignment (SetTextAlign): the reference point of TextOut.
inline constexpr unsigned kTaUpdateCp = 0x1;  // start at, and move, the current position
inline constexpr unsigned kTaLeft = 0x0;
inline constexpr unsigned kTaRight = 0x2;
inline constexpr unsigned kTaCenter = 0x6;
inline constexpr unsigned kTaTop = 0x0;
inline constexpr unsigned kTaBottom = 0x8;
inline constexpr unsigned kTaBaseline = 0x18;

// Raster operations the painter honours for pens and fills (SetROP2).
inline constexpr int kRopNot = 6;       // R2_NOT: invert the destination
inline constexpr int kRopCopyPen = 13;  // R2_COPYPEN

// What a device context carries between drawing calls.
struct DcState {
    Pen pen;
    Brush brush;
    FontSpec font;
    Color text_color = rgb(0, 0, 0);
    Color back_color = rgb(255, 255, 255);
    int back_mode = kOpaque;
    int rop2 = kRopCopyPen;
    unsigned text_align = kTaLeft | kTaTop;
    Point origin;                 // surface point of logical (0,0)
    Point position;               // current position (MoveToEx / LineTo), logical
    std::optional<Rect> clip;     // surface coordinates; none = no clip of its own
};

// A 32-bit opaque pixel surface. Each side is kept within 0 to
// kMaxSurfaceSide pixels (a window larger than that shows its top-left part);
// a surface whose memory cannot be had is 0 by 0.
inline constexpr int32_t kMaxSurfaceSide = 8192;
class Surface {
public:
    Surface(int32_t width, int32_t height, Color fill = rgb(255, 255, 255));
    ~Surface();
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Rect rect() const { return {0, 0, width_, height_}; }

    // New size; the pixels that stay inside keep their colour, new ones get `fill`.
    void resize(int32_t width, int32_t height, Color fill = rgb(255, 255, 255));
    // The colour of one pixel; kInvalidColor outside the surface.
    Color pixel(int32_t x, int32_t y) const;
    // Copies `from` (a rectangle of `source`) so that its top-left lands at
    // `to`; parts outside either surface are left out.
    void copy_from(const Surface& source, Rect from, Point to);
    // Writes the surface as a PNG file; false (errno set) when it cannot.
    bool save_png(const std::string& path) const;

    cairo_surface_t* cairo_surface() const { return surface_; }
    // Row-major 0x00RRGGBB pixels, `stride_pixels()` per row.
    uint32_t* pixels();
    const uint32_t* pixels() const;
    int32_t stride_pixels() const;
    // Tell cairo that pixels() was written directly.
    void mark_dirty();

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

// DrawEdge: edge kinds (inner and outer borders) and border flags.
inline constexpr unsigned kBdrRaisedOuter = 0x1;
inline constexpr unsigned kBdrSunkenOuter = 0x2;
inline constexpr unsigned kBdrRaisedInner = 0x4;
inline constexpr unsigned kBdrSunkenInner = 0x8;
inline constexpr unsigned kEdgeRaised = kBdrRaisedOuter | kBdrRaisedInner;
inline constexpr unsigned kEdgeSunken = kBdrSunkenOuter | kBdrSunkenInner;
inline constexpr unsigned kEdgeEtched = kBdrSunkenOuter | kBdrRaisedInner;
inline constexpr unsigned kEdgeBump = kBdrRaisedOuter | kBdrSunkenInner;
inline constexpr unsigned kBfLeft = 0x1;
inline constexpr unsigned kBfTop = 0x2;
inline constexpr unsigned kBfRight = 0x4;
inline constexpr unsigned kBfBottom = 0x8;
inline constexpr unsigned kBfRect = 0xF;
inline constexpr unsigned kBfMiddle = 0x800;
inline constexpr unsigned kBfAdjust = 0x2000;
inline constexpr unsigned kBfFlat = 0x4000;
inline constexpr unsigned kBfMono = 0x8000;

// DrawText format flags.
inline constexpr unsigned kDtLeft = 0x0;
inline constexpr unsigned kDtCenter = 0x1;
inline constexpr unsigned kDtRight = 0x2;
inline constexpr unsigned kDtVCenter = 0x4;
inline constexpr unsigned kDtBottom = 0x8;
inline constexpr unsigned kDtWordBreak = 0x10;
inline constexpr unsigned kDtSingleLine = 0x20;
inline constexpr unsigned kDtExpandTabs = 0x40;
inline constexpr unsigned kDtNoClip = 0x100;
inline constexpr unsigned kDtCalcRect = 0x400;
inline constexpr unsigned kDtNoPrefix = 0x800;
inline constexpr unsigned kDtHidePrefix = 0x100000;

// Draws into one surface through one DcState. Cheap to make: one per paint
// pass or per drawing call.
class Painter {
public:
    // `bounds`: the surface rectangle this painter may touch (the whole
    // surface when none is given).
    Painter(Surface& surface, DcState& state, std::optional<Rect> bounds = std::nullopt);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The device context's state; changes (clip and origin too) apply to
    // the next drawing call.
    DcState& state() { return state_; }
    Surface& surface() { return surface_; }

    void fill_rect(const Rect& rect, Color color);
    // A hollow brush fills nothing.
    void fill_rect(const Rect& rect, const Brush& brush);
    // A frame `thickness` pixels wide just inside `rect`.
    void frame_rect(const Rect& rect, Color color, int32_t thickness = 1);
    // The outline in the pen and the inside in the brush (Rectangle).
    void rectangle(const Rect& rect);
    // An ellipse inside `rect`, outline in the pen, inside in the brush.
    void ellipse(const Rect& rect);
    // A line in the pen from the current position to `to`, leaving out the
    // end pixel; `to` becomes the current position.
    void move_to(Point to);
    void line_to(Point to);
    // Fills with a checkerboard: `even` where x + y is even, else `odd`.
    void fill_checker(const Rect& rect, Color even, Color odd);
    // Copies the `from` part of `source` so that its top-left lands at the
    // logical point `to` (a plain block copy, as BitBlt with SRCCOPY).
    void copy_surface(const Surface& source, const Rect& from, Point to);
    // Inverts every pixel of `rect` (InvertRect).
    void invert_rect(const Rect& rect);
    // The dotted focus frame: every other pixel of the border inverted, so
    // that drawing it twice puts the pixels back.
    void focus_rect(const Rect& rect);
    // DrawEdge with the classic colours; returns the rectangle inside the
    // edge (also written back when kBfAdjust is in `flags`).
    Rect draw_edge(Rect& rect, unsigned edge, unsigned flags);

    TextSize text_extent(std::string_view text) const;
    // TextOut at `at`, placed by the state's text alignment (the top-left
    // of the text by default). With an opaque back mode the cells are
    // filled with the back colour first.
    void text_out(Point at, std::string_view text);
    // DrawTextA for the flags above. Returns the height of the text drawn
    // (or measured, with kDtCalcRect, which also sets rect's right and
    // bottom and draws nothing).
    int32_t draw_text(std::string_view text, Rect& rect, unsigned format);

private:
    void sync_clip();
    void fill_device(const Rect& device_rect, Color color);
    void draw_glyphs(Point cell, std::string_view text, Color color);
    void put_text(Point top_left, std::string_view text);
    void draw_line_segment(Point from, Point to);
    Rect to_device(const Rect& r) const { return r.offset(state_.origin.x, state_.origin.y); }

    Surface& surface_;
    DcState& state_;
    Rect bounds_;
    Rect visible_;  // bounds cut by the state's clip
    std::optional<Rect> applied_clip_;
    cairo_t* cr_ = nullptr;
};

// A text with its mnemonic prefixes taken out, as menus, buttons and labels
// show it: "&&" stands for "&", and "&x" shows x underlined.
struct MnemonicText {
    std::string text;
    std::vector<bool> underlined;  // one flag per byte of `text`
};
MnemonicText split_mnemonics(std::string_view text);

// `text` with each tab replaced by the blanks that reach the next tab stop,
// every eight average character widths of `font` from the start of its
// line, as DrawText with DT_EXPANDTABS places what follows a tab. Each
// blank keeps the underline flag of the tab it stands for.
MnemonicText expand_tabs(const MnemonicText& text, const FontModel& font);

// The lines DrawText would make of `text` in a box `width` pixels wide
// (word-wrapped when `word_break`), as [start, end) byte ranges of `text`
// without their line breaks. The edit control lays its lines out the same.
struct TextLine {
    size_t start = 0;
    size_t end = 0;
};
std::vector<TextLine> layout_lines(std::string_view text, const FontModel& font, int32_t width,
                                  bool word_break);

}  // namespace qvplat::paint
