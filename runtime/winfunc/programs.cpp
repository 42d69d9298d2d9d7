// Functions 1, 124 and 125 of the Windows function service: append an item
// to a menu, start a program (its command line split into arguments and
// started without a shell) and play a sound file.
#include <cstring>
#include <string>

#include "runtime/syscall/process.h"
#include "runtime/uicall/menu_entries.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

constexpr int32_t kSoundFromFile = 0x20000;
constexpr int32_t kSoundAsync = 1;
constexpr int32_t kSoundNoDefault = 2;
constexpr size_t kMenuTextRoom = 32767;  // the menu wrapper's text item

}  // namespace

Ending append_menu_function(Call& c) {
    int32_t result = 0;
    // The item's text is taken within the caller's item and handed on
    // NUL-ended, so that neither the menu nor the trace reads past the item.
    std::span<unsigned char> given = c.items.given(5, kMenuTextRoom);
    std::string_view raw(reinterpret_cast<const char*>(given.data()), given.size());
    std::string text(raw.substr(0, raw.find('\0')));
    entry::sized::QX_APPENDMENU({{5, text.size() + 1}}, &c.record, c.items.area(2, 4).data(), c.items.area(3, 4).data(),
                                c.items.area(4, 4).data(), c.items.present(5) ? text.data() : nullptr, &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

Ending run_program_function(Call& c) {
    std::span<unsigned char> line = c.items.area(2, 1024);
    if (std::memchr(line.data(), '\0', line.size()) == nullptr) {
        c.block.status.set(0);
        return refuse(c.block, "FUNC-RUN-PROGRAM: the command line does not end with NUL within 1024 characters.");
    }
    std::string command = text_item(reinterpret_cast<const char*>(line.data()));
    int32_t show = 0, result = 0;
    std::memcpy(&show, c.items.area(3, 4).data(), 4);
    entry::sized::QX_WINEXEC({{2, command.size()}}, &c.record, command.data(), &show, &result);
    c.block.status.set(result);
    c.block.return_code.set(result > 31 ? 1 : 0);
    return Ending::Common;
}

Ending play_sound_function(Call& c) {
    SoundRecord& sound = *c.items.record<SoundRecord>(2);
    std::string file = text_trim(sound.file_name).text;
    if (c.role() == 'C') file = c.fetch(file);
    int32_t flags = kSoundFromFile;
    if (sound.mode.bytes[0] == '\0') flags += kSoundAsync;
    if (sound.no_default.bytes[0] == 'N') flags += kSoundNoDefault;
    int32_t module = 0, result = 0;
    file = text_item(file);
    entry::sized::QX_PLAYSOUND({{2, file.size()}}, &c.record, file.data(), &module, &flags, &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

}  // namespace qv::winfunc
