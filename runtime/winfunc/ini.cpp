// Functions 5, 6 and 7 of the Windows function service: read a value, write
// a value and write a whole section of a private profile (INI) file.
#include <cstring>
#include <string>
#include <vector>

#include "runtime/syscall/profile.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {


// Step 1 and 2 of all three: the file name must be there.
bool open_request(Call& c, std::string_view prefix, IniRequest*& request, std::string& file, std::string& section) {
    // Set before the file name is tested, since the refusal below writes to the record too.
    request = c.items.record<IniRequest>(2);
    std::span<unsigned char> name = c.items.area(3, 1023);
    // Only the first byte decides: a name that begins with a space counts as missing, even if text
    // follows.
    if (name[0] == ' ' || name[0] == '\0') {
        refuse(c.block, std::string(prefix) + "INI-FILE-FILENAME is missing or invalid.");
        request->returned_length.set(0);
        return false;
    }
    file = text_trim(name).text;
    section = text_trim(request->section).text;
    return true;
}

}  // namespace

Ending ini_read_function(Call& c) {
    IniRequest* request;
    std::string file, section;
    if (!open_request(c, "GetPrivateProfileString: ", request, file, section)) return Ending::Own;
    // Runs on the trimmed name, before text_item prepares it for the platform call.
    if (!c.own_file(file)) return Ending::Own;
    std::string key = text_trim(request->key).text;
    std::string fallback = text_trim(request->value).text;
    // One byte more than the 1023 of the value field, leaving room for a closing NUL.
    char buffer[1024] = {};
    int32_t size = sizeof buffer, result = 0;
    section = text_item(section);
    key = text_item(key);
    fallback = text_item(fallback);
    file = text_item(file);
    // Each pair gives an argument's position, counted from 1 with the call record first, and its
    // size. The sizes are therefore taken after text_item has made the final strings.
    entry::sized::QX_GETPRIVATEPROFILESTRING(
        {{2, section.size()}, {3, key.size()}, {4, fallback.size()}, {5, sizeof buffer}, {7, file.size()}}, &c.record,
        section.data(), key.data(), fallback.data(), buffer, &size, file.data(), &result);
    request->returned_length.set(result);
    // With a result of 0 the value field keeps the default text the caller put there.
    if (result > 0) request->value.set(std::string_view(buffer, ::strnlen(buffer, 1023)));
    return Ending::Common;
}

Ending ini_write_function(Call& c) {
    IniRequest* request;
    std::string file, section;
    if (!open_request(c, "WritePrivateProfileString: ", request, file, section)) return Ending::Own;
    std::string key = text_trim(request->key).text;
    std::string value = text_trim(request->value).text;
    int32_t result = 0;
    section = text_item(section);
    key = text_item(key);
    value = text_item(value);
    file = text_item(file);
    entry::sized::QX_WRITEPRIVATEPROFILESTRING({{2, section.size()}, {3, key.size()}, {4, value.size()}, {5, file.size()}},
                                               &c.record, section.data(), key.data(), value.data(), file.data(), &result);
    // Here 0 means failure; the value is then blanked and the call refused.
    if (result != 0) return Ending::Common;
    request->value.fill(' ');
    return refuse(c.block, "WritePrivateProfileString: Unknown error.");
}

Ending ini_write_section_function(Call& c) {
    IniRequest* request;
    std::string file, section;
    if (!open_request(c, "WritePrivateProfileSection: ", request, file, section)) return Ending::Own;
    // The data as it stands, one space after it, then NULs that end any list.
    std::vector<char> data(1023 + 1 + 2, '\0');
    // Copied whole and untrimmed, because NULs inside the data separate its entries.
    std::memcpy(data.data(), request->value.bytes, 1023);
    // The space takes index 1023, so the NULs at 1024 and 1025 close the list even when the field
    // is full.
    data[1023] = ' ';
    section = text_item(section);
    file = text_item(file);
    // The raw field is tested, not the trimmed text: a leading NUL passes a null section.
    char* section_text = request->section.bytes[0] == '\0' ? nullptr : section.data();
    // A null section forces null data; data that begins with NUL is also passed as null, with the
    // section still named.
    char* data_text = section_text == nullptr || data[0] == '\0' ? nullptr : data.data();
    int32_t result = 0;
    entry::sized::QX_WRITEPRIVATEPROFILESECTION({{2, section.size()}, {3, data.size()}, {4, file.size()}}, &c.record,
                                                section_text, data_text, file.data(), &result);
    if (result != 0) return Ending::Common;
    request->value.fill(' ');
    return refuse(c.block, "WritePrivateProfileSection: Unknown error.");
}

}  // namespace qv::winfunc
