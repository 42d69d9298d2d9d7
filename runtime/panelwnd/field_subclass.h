// The field subclass procedure QV_20S: the message in hand and the
// operations its files share (field_subclass.cpp: the frame, key wishes,
// keys and caret placement; typed_chars.cpp: typed characters, overtype and
// the field-full test; field_focus.cpp: focus, clicks, check states, help).
#pragma once

#include <string>
#include <string_view>

#include "runtime/common/mask_records.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::panelwnd {

// Edit notifications QV_20S sends the panel window in the high word of a
// WM_COMMAND wParam.
inline constexpr uint16_t kUserGetText = 0x0201, kUserFull = 0x0202, kUserHot = 0x0203;
inline constexpr int kFirstControlId = 100;

// One message of a subclassed control.
struct FieldMessage {
    Message panel;            // the panel window with its cell and global area
    win::HWND control = 0;
    win::UINT message = 0;
    win::WPARAM wparam = 0;
    win::LPARAM lparam = 0;
    win::LRESULT result = 0;
    Control c;                // the located control (number 0: none)

    Cell& cell() const { return *panel.cell; }
    GlobalArea& global() const { return *panel.global; }
    // A cell whose status is neither "C" nor "I".
    bool usable() const;
    // The definition mark allows handling ("A" own copy or "U" in place).
    bool defined() const;
    bool is_edit() const;
};

// Finds the control's entry (definition mark "A" or "U" only).
void locate(FieldMessage& f);
// Hands the message to the control's own procedure.
void field_default(FieldMessage& f);
// A query of the run time's own (the text, the selection) put straight to
// the control's own procedure: QV_20S has nothing to add to it.
win::LRESULT ask_control(FieldMessage& f, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
// Records `event` of `type` for the panel; the last-event number becomes
// the control's entry number.
void record_field_event(FieldMessage& f, int32_t event, int16_t type);
// Sends the panel window one of the edit notifications for `control`.
void send_user_code(FieldMessage& f, int id, uint16_t code);
// EN_USER-GETTEXT for the focused control when it is an edit or combo box,
// so that Panel-4 holds what was typed so far.
void flush_focused_field(FieldMessage& f);
// Accelerator lookup with event: on a match the focused field is flushed
// and the entry's event recorded with type 8; true on a match.
bool accelerator_event(FieldMessage& f, uint32_t key);
// Accelerator lookup without event, with the multi-line Enter rule.
bool accelerator_match(FieldMessage& f, uint32_t key);

// ---- typed_chars.cpp ---------------------------------------------------------
// Whether character `ch` (its code) may be typed into a field of format kind `kind`; `from_mask`
// are the characters the field's mask adds: the template characters of an "S" field, the mask's
// own decimal point of a numeric one, the mask's own separator of a date. Sets the refusal text.
bool character_valid(unsigned char kind, char32_t ch, const LocaleBlock& locale, std::string_view from_mask,
                     std::string_view& refusal);
// The characters the mask of the control adds to those its kind takes (see character_valid).
std::string mask_characters(FieldMessage& f);
// The template characters of mask record `record` (placeholder at byte 1),
// from a work copy bounded to 257 bytes.
std::string template_characters(std::span<const unsigned char> record);
// Significant characters of `text` for the field-full test; a template's
// `literals` among them count for none.
int significant_characters(unsigned char kind, std::string_view text, std::string_view literals = {});
void character_check(FieldMessage& f);       // WM_CHAR
// WM_PASTE: the clipboard's text passes the character check of the field's
// kind; a text with a refused character is refused whole (status text, beep).
void paste_check(FieldMessage& f);
void field_full_test(FieldMessage& f);
void set_error_text(FieldMessage& f, std::string_view text);
void restore_status_text(FieldMessage& f);

// ---- field_focus.cpp ---------------------------------------------------------
void set_focus(FieldMessage& f);             // WM_SETFOCUS
void user_set_focus(FieldMessage& f);        // WM_USER_SETFOCUS
void button_query(FieldMessage& f);          // WM_USER_LBUTTONQUERY
void kill_focus(FieldMessage& f);            // WM_KILLFOCUS
void button_down(FieldMessage& f);           // WM_LBUTTONDOWN
void button_up(FieldMessage& f);             // WM_LBUTTONUP
void double_click(FieldMessage& f);          // WM_LBUTTONDBLCLK
void static_command(FieldMessage& f);        // WM_COMMAND (an image's click)
void set_check(FieldMessage& f);             // BM_SETCHECK
void help_key(FieldMessage& f);              // WM_HELP

}  // namespace qv::panelwnd
