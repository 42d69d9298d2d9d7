// Function 80 of the Windows function service: a message box built from a
// caption and up to four lines, answered with the run time's own button code.
#include <cstring>
#include <string>
#include <string_view>

#include "qvplat/last_error.h"
#include "qvplat/message_box.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// The code of a column of the style table, or 0 for a code not in it.
template <size_t N>
uint32_t style_part(const uint32_t (&column)[N], int16_t code) {
    return code >= 0 && static_cast<size_t>(code) < N ? column[code] : 0;
}

constexpr uint32_t kButtons[] = {win::MB_OK,          win::MB_OK,      win::MB_OKCANCEL,          win::MB_RETRYCANCEL,
                                 win::MB_YESNO,       win::MB_YESNOCANCEL, win::MB_ABORTRETRYIGNORE,
                                 win::MB_ABORTRETRYIGNORE};
constexpr uint32_t kIcons[] = {win::MB_ICONINFORMATION, win::MB_ICONEXCLAMATION, win::MB_ICONQUESTION,
                               win::MB_ICONSTOP};
constexpr uint32_t kDefaults[] = {win::MB_DEFBUTTON1, win::MB_DEFBUTTON2, win::MB_DEFBUTTON3, win::MB_DEFBUTTON4};
constexpr uint32_t kModality[] = {win::MB_TASKMODAL, win::MB_APPLMODAL, win::MB_SYSTEMMODAL};

int16_t answer_code(int answer) {
    switch (answer) {
    case win::IDCANCEL: return 1;
    case win::IDABORT: return 0;
    case win::IDRETRY: return 6;
    case win::IDIGNORE: return 3;
    case win::IDYES: return 8;
    case win::IDNO: return 4;
    default: return 5;  // OK, and a box that could not be shown
    }
}

}  // namespace

Ending message_box_function(Call& c) {
    MessageBoxRecord& box = *c.items.record<MessageBoxRecord>(2);

    constexpr size_t kMaxText = 2048;
    const Text<200>* lines[] = {&box.line1, &box.line2, &box.line3, &box.line4};
    std::string text = text_trim(box.line1).text;
    for (size_t k = 1; k < 4; ++k) {
        std::string line = text_trim(*lines[k]).text;
        text += line.empty() ? ' ' : '\r';
        text += line;
    }
    text.resize(std::min(text.size(), kMaxText));
    const uint32_t style = style_part(kButtons, box.buttons.get()) + style_part(kIcons, box.icon.get()) +
                           style_part(kDefaults, box.default_button.get()) +
                           style_part(kModality, box.modality.get());
    int32_t owner = box.owner.get(), answer = 0;
    auto kind = static_cast<int32_t>(style);
    std::string caption = text_item(text_trim(box.caption).text);
    text = text_item(text);
    entry::sized::QX_MESSAGEBOX({{3, text.size()}, {4, caption.size()}}, &c.record, &owner, text.data(), caption.data(),
                                &kind, &answer);
    box.answer.set(answer_code(answer));
    if (answer != 0) return Ending::Common;
    // A box that could not be shown answers as OK, but the call fails with
    // the platform's error, so that the caller learns it was never asked;
    // the wrapper captures that error only while it traces.
    c.block.return_code.set(0);
    platform_failure(c.block, win::GetLastError());
    return Ending::Own;
}

}  // namespace qv::winfunc
