// Functions 3, 4 and 1012 of the Windows function service: copy a file (on
// the display side after fetching the source), create a directory with its
// missing parents, and copy a file of the display machine to this one.
#include <cctype>
#include <cstring>
#include <string>

#include "qvplat/utf8.h"
#include "runtime/syscall/files.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

constexpr size_t kPathRoom = 255;
constexpr int32_t kAlreadyExists = 183;
constexpr int32_t kDirectoryMade = 100;

int32_t copy(Call& c, const std::string& source, const std::string& target, int32_t fail_if_exists) {
    int32_t result = 0;
    std::string from = text_item(source), to = text_item(target);
    entry::sized::QX_COPYFILE({{2, from.size()}, {3, to.size()}}, &c.record, from.data(), to.data(), &fail_if_exists,
                              &result);
    return result;
}

void delete_copy(Call& c, const std::string& path) {
    std::string name = text_item(path);
    int32_t ignored = 0;
    entry::sized::QX_DELETEFILE({{2, name.size()}}, &c.record, name.data(), &ignored);
}

int32_t flag_of(Call& c) {
    int32_t flag;
    std::memcpy(&flag, c.items.area(4, 4).data(), 4);
    return flag;
}

bool separator(char c) { return c == '\\' || c == '/'; }

// One create of the path in p[1] ..; the error code that GetLastError gives
// right after it.
int32_t create(const char (&p)[kPathRoom + 2]) {
    char name[kPathRoom + 1];
    std::memcpy(name, p + 1, sizeof name);
    int32_t result = 0, error = 0;
    entry::sized::QK_CREATEDIRECTORYERR({{1, sizeof name}}, name, nullptr, &result, &error);
    return error;
}

bool made(int32_t error) { return error == 0 || error == kAlreadyExists; }

}  // namespace

Ending copy_file_function(Call& c) {
    std::string source = text_trim(c.items.area(2, 1024)).text;
    const bool fetched = c.role() == 'C';
    if (fetched) source = c.fetch(source);
    std::string target = text_trim(c.items.area(3, 1024)).text;
    c.block.return_code.set(copy(c, source, target, flag_of(c)));
    if (fetched) delete_copy(c, source);
    return Ending::Common;
}

Ending copy_local_function(Call& c) {
    std::string source = text_trim(c.items.area(2, 1024)).text;
    std::string target = text_trim(c.items.area(3, 1024)).text;
    const char role = c.role();
    if (role == 'C') return Ending::Common;
    if (role == 'S') source = c.fetch(source);
    c.block.return_code.set(copy(c, source, target, flag_of(c)));
    if (role == 'S') delete_copy(c, source);
    return Ending::Common;
}

// Positions are counted from 1 as in a 255-character path: P[1] .. P[255].
// A drive (a letter and its colon) is never removed, nor the root of an
// absolute path; a relative path may be climbed to its first folder, whose
// one-letter name is no drive. The folder separators are "\" and "/".
size_t kept_prefix(const char* p) {
    const auto first = static_cast<unsigned char>(p[1]);
    if (std::isalpha(first) && p[2] == ':') return 2;
    return separator(p[1]) ? 1 : 0;
}

Ending create_directory_function(Call& c) {
    // The first 255 bytes, less a character that the 255th byte would cut:
    // a folder is never named by half a character.
    std::span<unsigned char> given = c.items.area(2, kPathRoom + 3);
    const size_t kept = qvplat::utf8::whole_prefix({reinterpret_cast<const char*>(given.data()), given.size()}, kPathRoom);
    char p[kPathRoom + 2] = {};
    std::memcpy(p + 1, given.data(), kept);
    const size_t base = kept_prefix(p);
    size_t end = kPathRoom;
    while (end > base && (static_cast<unsigned char>(p[end]) <= 32 || separator(p[end]))) p[end--] = '\0';
    char full[kPathRoom + 2];
    std::memcpy(full, p, sizeof full);

    int32_t error = create(p);
    if (made(error)) {
        c.block.return_code.set(kDirectoryMade);
        return Ending::Common;
    }
    while (!made(error) && end > base) {
        while (end > base && !separator(p[end])) p[end--] = '\0';
        if (end > base) p[end] = '\0';
        else if (base == 2) p[2] = '\0';  // past the last folder of a drive: its letter alone is tried
        else break;                         // the root or the current directory: nothing more to make
        error = create(p);
    }
    if (end <= base) {
        c.block.return_code.set(0);
        c.block.status.set(error);
        return Ending::Own;
    }
    while (end < kPathRoom) {
        size_t next = end + 1;
        while (next <= kPathRoom && !separator(full[next])) ++next;
        std::memcpy(p + end, full + end, next - end);
        end = next;
        error = create(p);
    }
    if (made(error)) {
        c.block.return_code.set(kDirectoryMade);
        return Ending::Common;
    }
    c.block.return_code.set(0);
    c.block.status.set(error);
    return Ending::Own;
}

}  // namespace qv::winfunc
