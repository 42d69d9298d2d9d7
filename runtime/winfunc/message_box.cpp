// Function 80 of the Windows function service: a message box built from a
// caption and up to four lines, answered with the run time's own button code.
#include <cstring>
#include <string>
#include <string_view>

#include "qvplat/message_box.h"
#include "runtime/common/winfunc_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// The text trim of a blank-padded field: trailing spaces and NULs go, the
// first character always stays (a field of spaces becomes one space), and
// the text ends at its first NUL.
template <size_t N>
std::string trimmed_text(const Text<N>& field) {
    std::string_view v = field.view();
    size_t end = N;
    while (end > 1 && (v[end - 1] == ' ' || v[end - 1] == '\0')) --end;
    v = v.substr(0, end);
    return std::string(v.substr(0, v.find('\0')));
}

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

Ending message_box_function(ApiControlBlock& block, const FunctionItems& items) {
    std::span<unsigned char> given = items.area(2, sizeof(MessageBoxRecord));
    if (given.empty()) return Ending::Common;
    MessageBoxRecord& box = record_at<MessageBoxRecord>(given.data());

    constexpr size_t kMaxText = 2048;
    const Text<200>* lines[] = {&box.line1, &box.line2, &box.line3, &box.line4};
    std::string text = trimmed_text(box.line1);
    for (size_t k = 1; k < 4; ++k) {
        std::string line = trimmed_text(*lines[k]);
        text += line.empty() ? ' ' : '\r';
        text += line;
    }
    text.resize(std::min(text.size(), kMaxText));
    const uint32_t style = style_part(kButtons, box.buttons.get()) + style_part(kIcons, box.icon.get()) +
                           style_part(kDefaults, box.default_button.get()) +
                           style_part(kModality, box.modality.get());
    const int answer = win::MessageBoxA(static_cast<win::HWND>(box.owner.get()), text.c_str(),
                                        trimmed_text(box.caption).c_str(), style);
    box.answer.set(answer_code(answer));
    block.status.set(0);
    block.message.fill('\0');
    return Ending::Common;
}

}  // namespace qv::winfunc
