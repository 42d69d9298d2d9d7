// Profile (INI) file wrappers of QV_API: the two readers (number and string)
// and the two writers (one key, a whole section), over the platform's INI
// engine. Their trace lines are composed texts over the trace text and the
// value fields ("GetPrivateProfileString <file> [<section>] <key>=<value>").
#include "runtime/syscall/profile.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/profile.h"

#include <cstdio>
#include <string>

namespace {

using namespace qv::wrap;
using qv::kernel::compose;
using qv::kernel::OutArea;
using qv::kernel::piece;
using qv::kernel::TextArg;

constexpr int kName = 1024;
constexpr int kData = 32767;

// "<function> <file> [<section>] <key>=" with the items of a reader or writer.
std::string entry_head(const Items& it, std::string_view function, int file, int section, int key) {
    std::string text(function);
    text += ' ';
    text += piece(it, file, kName);
    text += " [";
    text += piece(it, section, kName);
    text += "] ";
    text += piece(it, key, kName);
    text += '=';
    return text;
}

constexpr Wrapper kGetPrivateProfileInt{
    .name = "QX_GETPRIVATEPROFILEINT",
    .items = {item::record(), item::area(kName), item::area(kName), item::number(), item::area(kName),
              item::result()},
    .pre_text = "GetPrivateProfileInt",
    .call = [](Call& c) {
        TextArg section(c.items, 2), key(c.items, 3), file(c.items, 5);
        return static_cast<int32_t>(
            win::GetPrivateProfileIntA(section.c_str(), key.c_str(), c.items.i32(4), file.c_str()));
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .after = [](Call& c) {
        if (!c.tracing) return;
        char number[16];
        std::snprintf(number, sizeof number, "%c%09d", c.result < 0 ? '-' : '+',
                      static_cast<int>(c.result < 0 ? -(int64_t{c.result} % 1000000000) : c.result % 1000000000));
        compose(c, entry_head(c.items, "GetPrivateProfileInt", 5, 2, 3) + number);
        c.write();
    },
};

constexpr Wrapper kGetPrivateProfileString{
    .name = "QX_GETPRIVATEPROFILESTRING",
    .items = {item::record(), item::area(kName), item::area(kName), item::area(kName), item::area(kData),
              item::number(), item::area(kName), item::result()},
    .pre_text = "GetPrivateProfileString",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg section(it, 2), key(it, 3), fallback(it, 4), file(it, 7);
        OutArea value(it, 5, 6);
        if (!value.data) return 0;
        auto rc = win::GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), value.data,
                                                value.room, file.c_str());
        // A value cut to the room comes back one shorter than the room, a
        // list of names two shorter: GetLastError tells such a caller.
        const uint32_t cut_length = section.present() && key.present() ? 1 : 2;
        value.overflows(rc, value.room > cut_length ? value.room - cut_length : 0);
        return static_cast<int32_t>(rc);
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .after = [](Call& c) {
        if (!c.tracing) return;
        compose(c, entry_head(c.items, "GetPrivateProfileString", 7, 2, 3) + std::string(piece(c.items, 5, kData)));
        c.write();
    },
};

constexpr Wrapper kWritePrivateProfileSection{
    .name = "QX_WRITEPRIVATEPROFILESECTION",
    .items = {item::record(), item::area(kName), item::area(kData), item::area(kName), item::result()},
    .pre_text = "WritePrivateProfileSection",
    .call = [](Call& c) {
        TextArg section(c.items, 2), file(c.items, 4);
        std::string data = qv::kernel::nul_list(c.items, 3, kData);
        return win::WritePrivateProfileSectionA(section.c_str(), c.items.present(3) ? data.c_str() : nullptr,
                                                file.c_str());
    },
    .capture = Capture::Always,
    .bad = {">WritePrivateProfileSection", {}},
    .before = [](Call& c) {
        if (c.role != Role::Traced || !c.tracing) return;
        const Items& it = c.items;
        std::string text = "WritePrivateProfileSection ";
        text += piece(it, 4, kName);
        text += " [";
        text += piece(it, 2, kName);
        text += "] ";
        text += piece(it, 3, kData);
        compose(c, text);
        c.write();
    },
};

// An empty key (first byte NUL) removes the whole section, an empty value the
// key; a text of blanks is written as it is. The result is not judged.
constexpr Wrapper kWritePrivateProfileString{
    .name = "QX_WRITEPRIVATEPROFILESTRING",
    .items = {item::record(), item::area(kName), item::area(kName), item::area(kData), item::area(kName),
              item::result()},
    .pre_text = "WritePrivateProfileString",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg section(it, 2), key(it, 3), value(it, 4), file(it, 5);
        const char* k = key.empty() ? nullptr : key.c_str();
        const char* v = k && !value.empty() ? value.c_str() : nullptr;
        return win::WritePrivateProfileStringA(section.c_str(), k, v, file.c_str());
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .before = [](Call& c) {
        if (c.role != Role::Traced || !c.tracing) return;
        compose(c, entry_head(c.items, "WritePrivateProfileString", 5, 2, 3) + std::string(piece(c.items, 4, kData)));
        c.write();
    },
};

}  // namespace

QV_PROFILE_ENTRIES(QV_DEFINE_ENTRY)
