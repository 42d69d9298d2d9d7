// Functions 58, 67, 126, 137, 138, 139 and 140 of the Windows function
// service: the system's version, Windows directory, special folders, the
// process environment, the computer's and the user's names.
#include <cstring>
#include <string>

#include "runtime/syscall/files.h"
#include "runtime/syscall/process.h"
#include "runtime/syscall/shell.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

int32_t number_at(Call& c, int k) {
    int32_t n;
    std::memcpy(&n, c.items.area(k, 4).data(), 4);
    return n;
}

// The variable name of 137 and 138: the 512 characters followed by spaces.
std::string variable_name(Call& c) { return text_item(text_trim(c.items.area(3, 512)).text); }

// size does double duty: it fixes how long item 2 must be and goes to the call by address. A
// length the call writes back stays in this local copy; the caller gets just the name and the
// return code.
Ending name_function(Call& c, int32_t size, int (*call)(wrap::ItemSizes, void*, void*, void*, void*)) {
    int32_t result = 0;
    std::span<unsigned char> name = c.items.area(2, static_cast<size_t>(size));
    call({{2, name.size()}}, &c.record, name.data(), &size, &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

}  // namespace

Ending os_version_function(Call& c) {
    std::span<unsigned char> version = c.items.area(2, 148);
    const int32_t size = 148;
    // GetVersionEx reads the structure's size from its first four bytes and fails without it. 148
    // is five 4-byte numbers and a 128-character text.
    std::memcpy(version.data(), &size, 4);
    int32_t result = 0;
    entry::sized::QX_GETVERSIONEX({{2, version.size()}}, &c.record, version.data(), &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

Ending windows_directory_function(Call& c) {
    int32_t size = number_at(c, 3), result = 0;
    std::span<unsigned char> directory = c.items.area(2, static_cast<size_t>(size));
    entry::sized::QX_GETWINDOWSDIRECTORY({{2, directory.size()}}, &c.record, directory.data(), &size, &result);
    c.block.return_code.set(result);
    std::memcpy(c.items.area(4, 4).data(), &result, 4);
    // The limit is read from item 3 again because size went to the call by address.
    // GetWindowsDirectory returns the length without the NUL when the path fits, and the room
    // needed including the NUL when it does not: for the ten characters of C:\Windows, a buffer of
    // 11 gives 10 and passes, while one of 10 gives 11 and is refused.
    if (result <= number_at(c, 3)) return Ending::Common;
    c.block.status.set(0);
    // Adding the NUL to a std::string makes it part of the text handed over.
    refuse(c.block, std::string("Directory is larger than buffer provided.") + '\0');
    return Ending::Own;
}

Ending special_folder_function(Call& c) {
    int32_t owner = 0, folder = number_at(c, 3), token = 0, flags = 0, hresult = 0;
    std::span<unsigned char> path = c.items.area(2, 1024);
    entry::sized::QX_SHGETFOLDERPATH({{6, path.size()}}, &c.record, &owner, &folder, &token, &flags, path.data(),
                                     &hresult);
    if (!com_result(c.block, static_cast<uint32_t>(hresult))) {
        c.block.return_code.set(1);
        return Ending::Own;
    }
    // 1 is S_FALSE, a success code that SHGetFolderPath returns for a valid folder that does not
    // exist; return code 2 keeps it apart from the 1 set above.
    if (hresult == 1) {
        c.block.return_code.set(2);
        set_message(c.block, "Ok-But: Dir not Exist");
    }
    return Ending::Own;
}

Ending get_environment_function(Call& c) {
    std::string name = variable_name(c);
    int32_t size = number_at(c, 2), result = 0;
    std::span<unsigned char> value = c.items.area(4, static_cast<size_t>(size));
    entry::sized::QX_GETENVIRONMENTVARIABLE({{2, name.size()}, {3, value.size()}}, &c.record, name.data(), value.data(),
                                            &size, &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

Ending set_environment_function(Call& c) {
    std::string name = variable_name(c);
    const int32_t length = number_at(c, 2);
    std::span<unsigned char> value = c.items.area(4, static_cast<size_t>(length));
    // The trim works in item 4 itself, then the copy ends at the first NUL: TEMP followed by six
    // blanks in a length of 10 is set as TEMP, and a value of blanks becomes empty text.
    tail_trim(value, 0, blank_or_control);
    std::string text(reinterpret_cast<const char*>(value.data()), value.size());
    text = text.substr(0, text.find('\0'));
    int32_t result = 0;
    name = text_item(name);
    text = text_item(text, 65534);
    entry::sized::QX_SETENVIRONMENTVARIABLE({{2, name.size()}, {3, text.size()}}, &c.record, name.data(), text.data(),
                                            &result);
    c.block.return_code.set(result);
    return Ending::Common;
}

Ending computer_name_function(Call& c) { return name_function(c, 32, entry::sized::QX_GETCOMPUTERNAME); }

Ending user_name_function(Call& c) { return name_function(c, 260, entry::sized::QX_GETUSERNAME); }

}  // namespace qv::winfunc
