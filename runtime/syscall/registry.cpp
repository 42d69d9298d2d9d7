// Registry wrappers of QV_API: open, create, query, set, delete a value,
// close, and delete a whole key tree (SHDeleteKey), over the SQLite-backed
// registry of the platform layer.
//
// The registry functions report a failure only in their returned code; each
// call here makes that code the thread's last error before the module's
// capture, so that QX_GETLASTERROR and QK_GET_RC_INFO report this failure and
// not an unrelated earlier error.
#include "runtime/syscall/kernel_support.h"
#include "runtime/syscall/registry.h"

#include "qvplat/last_error.h"
#include "qvplat/registry.h"

namespace {

using namespace qv::wrap;
using qv::kernel::keep_returned_code;
using qv::kernel::OutNumber;
using qv::kernel::TextArg;

constexpr int kName = 1024;
constexpr int kData = 32767;

constexpr Wrapper kRegCloseKey{
    .name = "QX_REGCLOSEKEY",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "RegCloseKey",
    .call = [](Call& c) { return keep_returned_code(win::RegCloseKey(c.items.u32(2))); },
    .fail = FailTest::NonZero,
    .capture = Capture::Always,
    .ok = {"RegCloseKey              (hKey/RC)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">RegCloseKey             (hKey/RC)", {val::hex(1, 2), val::result(2, 'H')}},
};

// The created key's handle decides success. A failed call leaves 0 there:
// the item is cleared first, so that a stale handle of the caller is never
// taken for a success.
constexpr Wrapper kRegCreateKeyEx{
    .name = "QX_REGCREATEKEYEX",
    .items = {item::record(), item::number(), item::area(kName), item::number(), item::area(kName), item::number(),
              item::number(), item::area(12), item::number(), item::number(), item::result()},
    .pre_text = "RegCreateKeyEx",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg subkey(it, 3), key_class(it, 5);
        OutNumber handle(it, 9), disposition(it, 10);
        return keep_returned_code(win::RegCreateKeyExA(it.u32(2), subkey.c_str(), it.u32(4), key_class.c_str(),
                                                       it.u32(6), it.u32(7), it.addr(8), handle.get(),
                                                       disposition.get()));
    },
    .fail = FailTest::Custom,
    .failed = [](const Call& c) { return c.items.i32(9) == 0; },
    .capture = Capture::Always,
    .ok = {"RegCreateKeyEx       (Subkey/hKey)", {val::raw(1, 3, 20), val::hex(2, 9)}},
    .bad = {">RegCreateKeyEx   (Subkey/hKey/RC)", {val::raw(1, 3, 20), val::hex(2, 9), val::result(3)}},
    .before = [](Call& c) { c.items.set_i32(9, 0); },
};

constexpr Wrapper kRegDeleteValue{
    .name = "QX_REGDELETEVALUE",
    .items = {item::record(), item::number(), item::area(kName), item::result()},
    .pre_text = "RegDeleteValue",
    .call = [](Call& c) {
        TextArg name(c.items, 3);
        return keep_returned_code(win::RegDeleteValueA(c.items.u32(2), name.c_str()));
    },
    .fail = FailTest::NonZero,
    .ok = {"RegDeleteVAlue      (Name/hKey/RC)", {val::raw(1, 3, 20), val::hex(2, 2), val::result(5)}},
    .bad = {">RegDeleteValue     (Name/hKey/RC)", {val::raw(1, 3, 20), val::hex(2, 2), val::result(5)}},
};

constexpr Wrapper kRegOpenKeyEx{
    .name = "QX_REGOPENKEYEX",
    .items = {item::record(), item::number(), item::area(kName), item::number(), item::number(), item::number(),
              item::result()},
    .pre_text = "RegOpenKeyEx",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg subkey(it, 3);
        uint32_t opened = 0;
        int32_t rc = win::RegOpenKeyExA(it.u32(2), subkey.c_str(), it.u32(4), it.u32(5), &opened);
        if (rc == 0) it.set_i32(6, static_cast<int32_t>(opened));
        return keep_returned_code(rc);
    },
    .fail = FailTest::NonZero,
    .ok = {"RegOpenKeyEx         (Subkey/hKey)", {val::raw(1, 3, 20), val::hex(2, 6)}},
    .bad = {">RegOpenKeyEx        (Subkey/hKey)", {val::raw(1, 3, 20), val::hex(2, 6)}},
};

constexpr Wrapper kRegQueryValueEx{
    .name = "QX_REGQUERYVALUEEX",
    .items = {item::record(), item::number(), item::area(kName), item::area(4), item::number(), item::area(kData),
              item::number(), item::result()},
    .pre_text = "RegQueryValueEx",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg name(it, 3);
        uint32_t type = static_cast<uint32_t>(it.i32(5));
        uint32_t length = static_cast<uint32_t>(it.i32(7));
        size_t room = 0;
        unsigned char* data = it.bytes(6, length, &room);
        // Never more than the caller's item holds.
        uint32_t capacity = static_cast<uint32_t>(std::min<size_t>(length, room));
        int32_t rc = win::RegQueryValueExA(it.u32(2), name.c_str(), it.addr(4), &type, data,
                                           it.present(7) ? &capacity : nullptr);
        if (rc == 0 || rc == static_cast<int32_t>(win::ERROR_MORE_DATA)) {
            it.set_i32(5, static_cast<int32_t>(type));
            it.set_i32(7, static_cast<int32_t>(capacity));
        }
        return keep_returned_code(rc);
    },
    .fail = FailTest::NonZero,
    .ok = {"RegQueryValueEx   (Name/Type/Data)",
           {val::raw(1, 3, 20), val::hex(2, 5), val::raw_hex(36, 6, 15), val::number(4, 7), val::result(5)}},
    .bad = {">RegQueryValueEx  (Name/Type/Data)",
            {val::raw(1, 3, 20), val::hex(2, 5), val::raw_hex(36, 6, 15), val::number(4, 7), val::result(5)}},
};

constexpr Wrapper kRegSetValueEx{
    .name = "QX_REGSETVALUEEX",
    .items = {item::record(), item::number(), item::area(kName), item::number(), item::number(), item::area(kData),
              item::number(), item::result()},
    .pre_text = "RegSetValueEx",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg name(it, 3);
        auto length = static_cast<uint32_t>(it.i32(7));
        size_t room = 0;
        const unsigned char* data = it.bytes(6, length, &room);
        // A length beyond the caller's data item would read foreign memory.
        if (it.i32(7) < 0 || (length && room < length)) return keep_returned_code(static_cast<int32_t>(win::ERROR_INVALID_PARAMETER));
        return keep_returned_code(win::RegSetValueExA(it.u32(2), name.c_str(), it.u32(4), it.u32(5), data, length));
    },
    .fail = FailTest::NonZero,
    .ok = {"RegSetValueEx     (Name/Type/Data)",
           {val::raw(1, 3, 20), val::hex(2, 5), val::raw_hex(36, 6, 15), val::number(4, 7)}},
    .bad = {">RegSetValueEx    (Name/Type/Data)",
            {val::raw(1, 3, 20), val::hex(2, 5), val::raw_hex(36, 6, 15), val::number(4, 7)}},
};

// SHDeleteKey refuses an empty name (the whole open key or root would go).
constexpr Wrapper kShDeleteKey{
    .name = "QX_SHDELETEKEY",
    .items = {item::record(), item::number(), item::area(kData), item::result()},
    .pre_text = "SHDeleteKey",
    .call = [](Call& c) {
        TextArg subkey(c.items, 3);
        return keep_returned_code(win::SHDeleteKeyA(c.items.u32(2), subkey.c_str()));
    },
    .fail = FailTest::NonZero,
    .ok = {"SHDeleteKey", {}},
    .bad = {">SHDeleteKey", {}},
};

}  // namespace

QV_REGISTRY_ENTRIES(QV_DEFINE_ENTRY)
