// Label editing of the list and tree views: a real "Edit" child over the
// item's label, which the run time may subclass, ended by Enter (keep), Esc
// (discard) or the loss of the focus (keep).
#pragma once

#include <string>

#include "state.h"

namespace qvplat::wnd {

// A control that edits labels: told when its edit child ends.
struct LabelEditOwner {
    virtual ~LabelEditOwner() = default;
    // The edit child asks its owner to end the edit (`cancel`: Esc).
    virtual void end_label_edit(Window& owner, bool cancel) = 0;
};

// One label edit in progress (or none: edit == 0).
struct LabelEdit {
    HWND edit = 0;
    int32_t item = -1;    // the list row, or the tree item handle
    bool ending = false;  // the end notification is under way
};

// The label's text in the low arena, handed out with the begin and end
// notifications: at least 1,024 bytes, zeros after the text, so that a parent
// may read a whole field's length from it.
class LabelText {
public:
    explicit LabelText(const std::string& text);
    uint32_t address() const { return buffer_.address(); }
    int32_t size() const { return size_; }

private:
    int32_t size_;
    LowRecord buffer_;
};

// Makes the edit child of `owner` at the client rectangle (x, y, cx, cy)
// holding `text`, hidden until `show_label_edit`; 0 when it cannot.
HWND create_label_edit(Window& owner, int32_t x, int32_t y, int32_t cx, int32_t cy, const std::string& text);
// Shows the edit, selects its whole text and gives it the focus.
void show_label_edit(HWND edit);
// The text of the edit now.
std::string label_edit_text(HWND edit);
// Takes the edit away; the focus returns to `owner` when the edit had it.
void close_label_edit(Window& owner, LabelEdit& edit);

}  // namespace qvplat::wnd
