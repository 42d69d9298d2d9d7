// The desktop's clipboard: while a person sits at the real display, the
// clipboard's text formats are the desktop's own clipboard text, so that
// text copied here pastes in the person's other programs and the other way
// round. The display's library is called under the window system's lock,
// as its drawing and input are.
#pragma once

#include <optional>
#include <string>

namespace qvplat {

// True when a person sits at the real display (opened on first use when
// one is wanted, as for a message box).
bool desktop_clipboard_present();
// Puts UTF-8 text with LF line ends on the desktop's clipboard; an empty
// text leaves none there.
void set_desktop_clipboard_text(const std::string& utf8);
// The desktop's clipboard text (UTF-8 as the desktop has it); nullopt when
// it holds none.
std::optional<std::string> desktop_clipboard_text();

}  // namespace qvplat
