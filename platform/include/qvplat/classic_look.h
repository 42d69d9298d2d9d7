// The classic look: how window frames, menu bars and the standard controls
// are painted, each from a plain description, so that the window system
// fills a description from its own window objects and hands it here.
//
// A window's frame (borders, caption, window scroll bars) is its non-client
// part: paint_frame draws it in window coordinates (0,0 is the window's
// top-left). frame_layout gives the parts' rectangles; the window system
// takes the client rectangle, AdjustWindowRectEx and the metrics it reports
// from the same numbers (classic_metrics), so what is drawn is what is
// measured. A control's painter draws its client area only.
//
// Colours: each control kind has its defaults (default_colors); the window
// system replaces them with what the parent's WM_CTLCOLOR* answer gave (the
// brush and the text colour, back colour and back mode set on the device
// context), so the answer shows in the pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "qvplat/paint.h"

namespace qvplat::paint {

// Style bits the painters read (the values of the window styles).
namespace style {
inline constexpr uint32_t kPopup = 0x80000000;
inline constexpr uint32_t kChild = 0x40000000;
inline constexpr uint32_t kMinimize = 0x20000000;
inline constexpr uint32_t kVisible = 0x10000000;
inline constexpr uint32_t kDisabled = 0x08000000;
inline constexpr uint32_t kMaximize = 0x01000000;
inline constexpr uint32_t kCaption = 0x00C00000;
inline constexpr uint32_t kBorder = 0x00800000;
inline constexpr uint32_t kDlgFrame = 0x00400000;
inline constexpr uint32_t kVScroll = 0x00200000;
inline constexpr uint32_t kHScroll = 0x00100000;
inline constexpr uint32_t kSysMenu = 0x00080000;
inline constexpr uint32_t kThickFrame = 0x00040000;
inline constexpr uint32_t kMinimizeBox = 0x00020000;
inline constexpr uint32_t kMaximizeBox = 0x00010000;
// Extended styles.
inline constexpr uint32_t kExDlgModalFrame = 0x00000001;
inline constexpr uint32_t kExToolWindow = 0x00000080;
inline constexpr uint32_t kExWindowEdge = 0x00000100;
inline constexpr uint32_t kExClientEdge = 0x00000200;
inline constexpr uint32_t kExStaticEdge = 0x00020000;
// Buttons.
inline constexpr uint32_t kBsTypeMask = 0x0000000F;
inline constexpr uint32_t kBsPushButton = 0x0;
inline constexpr uint32_t kBsDefPushButton = 0x1;
inline constexpr uint32_t kBsCheckBox = 0x2;
inline constexpr uint32_t kBsAutoCheckBox = 0x3;
inline constexpr uint32_t kBsRadioButton = 0x4;
inline constexpr uint32_t kBs3State = 0x5;
inline constexpr uint32_t kBsAuto3State = 0x6;
inline constexpr uint32_t kBsGroupBox = 0x7;
inline constexpr uint32_t kBsAutoRadioButton = 0x9;
inline constexpr uint32_t kBsLeftText = 0x20;
inline constexpr uint32_t kBsLeft = 0x100;
inline constexpr uint32_t kBsRight = 0x200;
inline constexpr uint32_t kBsCenter = 0x300;
inline constexpr uint32_t kBsPushLike = 0x1000;
inline constexpr uint32_t kBsFlat = 0x8000;
// Edits.
inline constexpr uint32_t kEsCenter = 0x1;
inline constexpr uint32_t kEsRight = 0x2;
inline constexpr uint32_t kEsMultiLine = 0x4;
inline constexpr uint32_t kEsPassword = 0x20;
inline constexpr uint32_t kEsAutoHScroll = 0x80;
inline constexpr uint32_t kEsReadOnly = 0x800;
// Statics (the low five bits are the kind).
inline constexpr uint32_t kSsTypeMask = 0x1F;
inline constexpr uint32_t kSsLeft = 0x0;
inline constexpr uint32_t kSsCenter = 0x1;
inline constexpr uint32_t kSsRight = 0x2;
inline constexpr uint32_t kSsIcon = 0x3;
inline constexpr uint32_t kSsBlackRect = 0x4;
inline constexpr uint32_t kSsGrayRect = 0x5;
inline constexpr uint32_t kSsWhiteRect = 0x6;
inline constexpr uint32_t kSsBlackFrame = 0x7;
inline constexpr uint32_t kSsGrayFrame = 0x8;
inline constexpr uint32_t kSsWhiteFrame = 0x9;
inline constexpr uint32_t kSsSimple = 0xB;
inline constexpr uint32_t kSsLeftNoWordWrap = 0xC;
inline constexpr uint32_t kSsBitmap = 0xE;
inline constexpr uint32_t kSsEtchedHorz = 0x10;
inline constexpr uint32_t kSsEtchedVert = 0x11;
inline constexpr uint32_t kSsEtchedFrame = 0x12;
inline constexpr uint32_t kSsNoPrefix = 0x80;
inline constexpr uint32_t kSsCenterImage = 0x200;
inline constexpr uint32_t kSsSunken = 0x1000;
// List and combo boxes.
inline constexpr uint32_t kCbsSimple = 0x1;
inline constexpr uint32_t kCbsDropDown = 0x2;
inline constexpr uint32_t kCbsDropDownList = 0x3;
inline constexpr uint32_t kSbsVert = 0x1;
}  // namespace style

// The sizes of the classic frame parts, in pixels (the system metrics).
struct ClassicMetrics {
    int32_t border = 1;          // SM_CXBORDER, SM_CYBORDER
    int32_t edge = 2;            // SM_CXEDGE, SM_CYEDGE
    int32_t fixed_frame = 3;     // SM_CXDLGFRAME, SM_CYDLGFRAME (SM_CXFIXEDFRAME)
    int32_t sizing_frame = 4;    // SM_CXFRAME, SM_CYFRAME (SM_CXSIZEFRAME)
    int32_t caption = 19;        // SM_CYCAPTION: caption bar and the line under it
    int32_t small_caption = 15;  // SM_CYSMCAPTION: tool windows' caption and its line
    int32_t caption_button_width = 18;  // SM_CXSIZE
    int32_t caption_button_height = 18; // SM_CYSIZE
    int32_t menu = 19;           // SM_CYMENU: one menu bar row and the line under it
    int32_t vscroll_width = 16;  // SM_CXVSCROLL
    int32_t hscroll_height = 16; // SM_CYHSCROLL
    int32_t vscroll_arrow = 16;  // SM_CYVSCROLL
    int32_t hscroll_arrow = 16;  // SM_CXHSCROLL
    int32_t thumb_min = 8;       // shortest scroll box
    int32_t check_size = 13;     // check and radio box (SM_CXMENUCHECK)
};
const ClassicMetrics& classic_metrics();

// Where the parts of a window lie, in window coordinates.
struct FrameLayout {
    int32_t border = 0;  // thickness of the outer frame (before any client edge)
    Rect caption;        // empty without a caption
    Rect menu_bar;       // empty without a menu
    Rect vscroll;        // empty without a vertical scroll bar
    Rect hscroll;        // empty without a horizontal scroll bar
    Rect client;
};
// `width` x `height` is the whole window; `menu_rows` the rows its menu bar
// needs (0: no menu).
FrameLayout frame_layout(uint32_t style, uint32_t ex_style, int32_t width, int32_t height, int32_t menu_rows = 0);
// The thickness of the non-client part on each side, as AdjustWindowRectEx
// adds it around a client rectangle (menu rows on top included).
Rect frame_insets(uint32_t style, uint32_t ex_style, int32_t menu_rows = 0);

// Where the caption's boxes lie, in the coordinates of `caption` (a
// FrameLayout's caption); empty where the style has none.
struct CaptionBoxes {
    Rect system_menu, minimize, maximize, close;
};
CaptionBoxes caption_boxes(uint32_t style, uint32_t ex_style, const Rect& caption);

// A scroll bar's range and position (SCROLLINFO's numbers).
struct ScrollState {
    int32_t min = 0;
    int32_t max = 100;
    uint32_t page = 0;
    int32_t pos = 0;
    bool disabled = false;
};
// The scroll box of a bar lying in `bar`; empty when the bar is disabled or
// the page covers the whole range.
Rect scroll_thumb(const Rect& bar, bool vertical, const ScrollState& state);

struct FrameDesc {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t style = 0;
    uint32_t ex_style = 0;
    std::string_view title;
    bool active = true;
    int32_t menu_rows = 0;
    ScrollState hscroll;
    ScrollState vscroll;
};
// Paints borders, caption (title, system-menu box, minimize, maximize and
// close buttons) and window scroll bars. The menu bar and the client area
// are left alone.
void paint_frame(Painter& painter, const FrameDesc& frame);

struct MenuBarItem {
    std::string_view text;  // "&" marks the mnemonic; a TAB starts accelerator text
    bool grayed = false;
    bool selected = false;  // open or hot
};
// The item rectangles of a menu bar laid out in `bar` (rows wrap when the
// items do not fit); the window system uses the same for clicks.
std::vector<Rect> menu_bar_layout(const Rect& bar, std::span<const MenuBarItem> items);
// How many rows the items need in a bar `width` pixels wide.
int32_t menu_bar_rows(int32_t width, std::span<const MenuBarItem> items);
void paint_menu_bar(Painter& painter, const Rect& bar, std::span<const MenuBarItem> items);

// One item of a popup menu as the classic look shows it.
struct PopupMenuItem {
    std::string_view text;  // "&" marks the mnemonic; a TAB starts the accelerator text
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool submenu = false;   // opens a popup of its own (an arrow at the right)
    bool selected = false;  // highlighted
};
// Where the items of a popup menu lie in a popup whose top-left is (0, 0),
// and how large the popup is: a raised frame, rows of the menu height (a
// separator is a thin row), a column for the check mark, the texts, the
// accelerator texts aligned in a column of their own and the submenu arrow.
struct PopupMenuLayout {
    std::vector<Rect> items;
    int32_t width = 0, height = 0;
};
PopupMenuLayout popup_menu_layout(std::span<const PopupMenuItem> items);
// Paints the popup (frame and items) into `area`, the popup's rectangle.
void paint_popup_menu(Painter& painter, const Rect& area, std::span<const PopupMenuItem> items);

enum class ControlKind { Button, Edit, Static, ListBox, ComboBox, ScrollBar };

// Control states.
inline constexpr unsigned kStateFocused = 0x1;
inline constexpr unsigned kStateDisabled = 0x2;
inline constexpr unsigned kStatePushed = 0x4;    // button held down
inline constexpr unsigned kStateDefault = 0x8;   // the dialog's default push button
inline constexpr unsigned kStateDropped = 0x10;  // combo box list shown

// What a control paints with.
struct ControlColors {
    Color text = 0;
    Color back = 0;
    int back_mode = kOpaque;
    Brush brush;  // the background; hollow leaves what lies under the control
};
// The colours a control kind uses when its parent answers WM_CTLCOLOR* with
// the default (read-only edits and disabled ones paint as statics).
ControlColors default_colors(ControlKind kind, uint32_t style = 0, unsigned state = 0);

struct ListItem {
    std::string_view text;
    bool selected = false;
};

struct ControlDesc {
    ControlKind kind = ControlKind::Static;
    Rect rect;  // the client rectangle, in the painter's logical coordinates
    uint32_t style = 0;
    std::string_view text;
    unsigned state = 0;
    ControlColors colors;
    FontSpec font;
    // Buttons: 0 unchecked, 1 checked, 2 indeterminate.
    int check = 0;
    // Edits: selection [sel_start, sel_end) and caret as byte positions of
    // the text (caret < 0: hidden); the first shown line and the horizontal
    // scroll in pixels; the margins.
    int32_t sel_start = 0;
    int32_t sel_end = 0;
    int32_t caret = -1;
    int32_t first_line = 0;
    int32_t scroll_x = 0;
    int32_t left_margin = 1;
    int32_t right_margin = 1;
    // List and combo boxes: the items, the first shown, the focus item
    // (-1: none), the item height (0: the font's height), the current
    // selection of a combo box (-1: none).
    std::span<const ListItem> items;
    int32_t top_index = 0;
    int32_t caret_index = -1;
    int32_t item_height = 0;
    int32_t current = -1;
    // Scroll-bar controls (SBS_VERT in the style: vertical).
    ScrollState scroll;
    // Static pictures (SS_ICON, SS_BITMAP): the image, drawn at the top-left
    // or, with SS_CENTERIMAGE, centred; none draws nothing.
    const Surface* image = nullptr;
};
void paint_control(Painter& painter, const ControlDesc& control);

// Pieces of the classic look that the common controls draw with too.
// One ring of a bevel just inside `r`: `top_left` on the top and left
// sides, `bottom_right` on the others; `r` shrinks by one pixel on each side.
void paint_ring(Painter& p, Rect& r, Color top_left, Color bottom_right);
// An arrow glyph, pointing `dir` (0 up, 1 down, 2 left, 3 right), centred in `r`.
void paint_arrow(Painter& p, const Rect& r, int dir, Color ink);
// A raised button-face box (scroll buttons and boxes, the combo button);
// pushed, it is sunken.
void paint_raised_box(Painter& p, Rect r, bool pushed = false);

// Paints one window as the window system shows it: the frame with the
// window's top-left at `window.left/top` of the surface, then, for a
// control, its client area (control->rect is set to the client rectangle),
// all cut to `visible` (the part of the surface its parents leave it). The
// frame's width and height are taken from `window`.
void paint_window(Surface& surface, const Rect& window, const Rect& visible, FrameDesc frame,
                  const ControlDesc* control = nullptr);

// The edit control's lines for its text and style: single-line edits have
// one; multi-line ones break at line ends and, without ES_AUTOHSCROLL, wrap
// at `width`.
std::vector<TextLine> edit_lines(std::string_view text, uint32_t style, const FontModel& font, int32_t width);
// A combo box's parts: the edit or selection field, the drop button (empty
// for CBS_SIMPLE) and, for CBS_SIMPLE, the list that is always shown below
// the field. The dropped list of the other kinds is a window of its own,
// painted as a ListBox.
struct ComboLayout {
    Rect field;
    Rect button;
    Rect list;
};
ComboLayout combo_layout(const Rect& rect, uint32_t style, int32_t item_height, int32_t item_count);

}  // namespace qvplat::paint
