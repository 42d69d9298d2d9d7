// Window-class and window-data wrappers of QV_API: registration, class
// descriptions by name or atom, class names, class and window longs.
#include "runtime/uicall/class_entries.h"

#include <string>

#include "qvplat/memory.h"
#include "qvplat/last_error.h"
#include "qvplat/window.h"
#include "runtime/syscall/kernel_support.h"
#include "runtime/uicall/ui_support.h"

namespace {

using namespace qv::wrap;
using qv::kernel::TextArg;

using qv::ui::N;
using qv::ui::R;
using qv::ui::REC;
// Describes the class calls of the window API as data, pairing a list of caller items with a
// lambda that unpacks them, makes the platform call and returns its result to the wrapper engine.
// Item 1 is the record, so arguments start at item 2. The two class-information descriptors meet
// in class_info and share their trace values, which ties both to the same item layout. Class names
// for the trace are read back from the description through named_class. The macro at the end turns
// the descriptors into entries.
constexpr int kField5 = 66;  // value position of value field 5

// The class name a description's name field points at (a 32-bit address),
// read only where readable; an atom shows as its number.
std::string named_class(uint32_t field, size_t max) {
    // Win32 passes an atom in the low 16 bits of a name pointer, so a value below 0x10000 must not
    // be followed: 0xC001 gives "49153", and a zero field gives "0".
    if (field < 0x10000) return std::to_string(field);
    const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(field));
    std::string out;
    for (size_t i = 0; i < max; ++i) {
        // Readability is probed at the first byte and again at each 4 KB page start, since it can
        // only change there. From 0x00402FFA the probes fall at i = 0 and i = 6 (0x00403000). An
        // unreadable page ends the name with what was collected so far.
        if ((i == 0 || (reinterpret_cast<uintptr_t>(p + i) & 0xFFF) == 0) && win::IsBadReadPtr(p + i, 1)) break;
        if (p[i] == '\0') break;
        out.push_back(p[i]);
    }
    return out;
}

// Views item k as a class description in place, so what the platform call writes lands in the
// caller's item. The result can be null and has to be tested before use.
win::WNDCLASSEX* description(const Items& items, int k) { return qv::ui::record_of<win::WNDCLASSEX>(items, k); }

constexpr Wrapper kRegisterClassEx{
    .name = "QX_REGISTERCLASSEX",
    .items = {REC, item::area(48), item::result16()},
    .pre_text = "RegisterClassEx",
    .call = [](Call& c) {
        win::WNDCLASSEX* d = description(c.items, 2);
        if (!d) {
            win::SetLastError(win::ERROR_INVALID_PARAMETER);
            return 0;
        }
        win::ATOM atom = win::RegisterClassExA(d);
        // The description is read for the trace only after a successful registration.
        if (atom && c.tracing) {
            c.set_positions(1, named_class(d->lpszClassName.get(), 20));
            // The cast reinterprets the 16 bits as signed for the trace, while the returned value
            // is widened without a sign: atom 0xC001 is traced as the pattern of -16383 but
            // returned as 49153.
            c.set_number(2, static_cast<int16_t>(atom), 'H');
        }
        return static_cast<int32_t>(atom);
    },
    .result = ResultMode::Item16,
    .capture = Capture::Always,
    .ok = {"RegisterClassEx       (Class/Atom)", {}},
    .bad = {">RegisterClassEx      (Class/Atom)", {}},
};

// Common part of the lookups by name and by atom. `name` is either a real string or an atom
// carried in the pointer value, so it must not be dereferenced here. The class name traced in
// field 5 comes from the description that the call has just filled, cut to 15 characters.
int32_t class_info(Call& c, const char* name) {
    win::WNDCLASSEX* d = description(c.items, 4);
    if (!d) {
        win::SetLastError(win::ERROR_INVALID_PARAMETER);
        return 0;
    }
    int32_t r = win::GetClassInfoExA(c.items.u32(2), name, d);
    if (r && c.tracing) c.set_positions(kField5, named_class(d->lpszClassName.get(), 15));
    return r;
}

// Offsets 4, 12 and 16 of the 32-bit WNDCLASSEX are the style, the extra class bytes and the extra
// window bytes. They are read from item 4, so a descriptor using them must keep its description
// there.
constexpr Value kInfoValues[3] = {val::field32(2, 4, 4, 'H'), val::field32(3, 4, 12, 'H'), val::field32(4, 4, 16, 'H')};

constexpr Wrapper kGetClassInfoEx{
    .name = "QX_GETCLASSINFOEX",
    .items = {REC, N, item::area(1024), item::area(48), R},
    .pre_text = "GetClassInfoEx",
    .call = [](Call& c) {
        TextArg name(c.items, 3);
        return class_info(c, name.c_str() ? name.c_str() : "");
    },
    .ok = {"GetClassInfoEx    (Name/Sty/Ce/We)", {val::text(1, 3, 20), kInfoValues[0], kInfoValues[1], kInfoValues[2]}},
    .bad = {">GetClassInfoEx   (Name/Sty/Ce/We)", {val::text(1, 3, 20), kInfoValues[0], kInfoValues[1], kInfoValues[2]}},
    .before = [](Call& c) { c.items.set_i32_at(4, 0, 48); },
};

constexpr Wrapper kGetClassInfoExByAtom{
    .name = "QX_GETCLASSINFOEXBYATOM",
    .items = {REC, N, item::number16(), item::area(48), R},
    .pre_text = "GetClassInfoExByAtom",
    .call = [](Call& c) {
        // Going through uint16_t stops sign extension. An item holding 0xC001 reads as -16383,
        // which would otherwise widen to 0xFFFFC001 and look like an address instead of an atom.
        uintptr_t atom = static_cast<uint16_t>(c.items.i16(3));
        return class_info(c, reinterpret_cast<const char*>(atom));
    },
    // Field 1: the class-name argument, the atom widened with its high half zero.
    .ok = {"GetClassInfoEx    (Atom/Sty/Ce/We)",
           {val::word16(1, 3, 'H'), kInfoValues[0], kInfoValues[1], kInfoValues[2]}},
    .bad = {">GetClassInfoEx   (Atom/Sty/Ce/We)",
            {val::word16(1, 3, 'H'), kInfoValues[0], kInfoValues[1], kInfoValues[2]}},
    .before = [](Call& c) { c.items.set_i32_at(4, 0, 48); },
};

constexpr Wrapper kGetClassName{
    .name = "QX_GETCLASSNAME",
    .items = {REC, N, item::area(32767), N, R},
    .pre_text = "GetClassName",
    .call = [](Call& c) {
        const Items& it = c.items;
        size_t room = it.size(3);
        int32_t size = it.i32(4);
        // The caller's size is cut to the real length of item 3, so 300 with a 256-byte item
        // becomes 256. A negative size counts as 0 in the comparison only and reaches the call
        // unchanged.
        if (static_cast<size_t>(std::max(size, 0)) > room) size = static_cast<int32_t>(room);
        int32_t r = win::GetClassNameA(it.u32(2), static_cast<char*>(it.addr(3)), size);
        if (r && c.tracing) c.set_positions(kField5, it.text(3, 15));
        return r;
    },
    .ok = {"GetClassName      (Name/hWnd/Size)", {val::text(1, 3, 20), val::hex(2, 2), val::result(3)}},
    .bad = {">GetClassName     (Name/hWnd/Size)", {val::text(1, 3, 20), val::hex(2, 2), val::number(3, 4)}},
};

// Zero is a legitimate class long, so the result alone cannot show a failure and is not tested.
constexpr Wrapper kGetClassLong{
    .name = "QX_GETCLASSLONG",
    .items = {REC, N, N, R},
    .pre_text = "GetClassLong",
    .call = [](Call& c) { return static_cast<int32_t>(win::GetClassLongA(c.items.u32(2), c.items.i32(3))); },
    .fail = FailTest::Never,
};

// The result is the previous value, which may well be zero, hence no failure test here either.
constexpr Wrapper kSetClassLong{
    .name = "QX_SETCLASSLONG",
    .items = {REC, N, N, N, R},
    .pre_text = "SetClassLong",
    .call = [](Call& c) {
        return static_cast<int32_t>(win::SetClassLongA(c.items.u32(2), c.items.i32(3), c.items.i32(4)));
    },
    .fail = FailTest::Never,
};

constexpr Wrapper kGetWindowLong{
    .name = "QX_GETWINDOWLONG",
    .items = {REC, N, N, R},
    .call = [](Call& c) { return win::GetWindowLongA(c.items.u32(2), c.items.i32(3)); },
    .fail = FailTest::Never,
};

// The trace shows the instance first and the class name from position 21, the reverse of the item
// order, where the name is item 2 and the instance item 3.
constexpr Wrapper kUnregisterClass{
    .name = "QX_UNREGISTERCLASS",
    .items = {REC, item::area(), N, R},
    .pre_text = "UnregisterClass",
    .call = [](Call& c) {
        TextArg name(c.items, 2);
        return win::UnregisterClassA(name.c_str() ? name.c_str() : "", c.items.u32(3));
    },
    .ok = {"UnregisterClass      (hInst/Class)", {val::hex(1, 3), val::text(21, 2, 15)}},
    .bad = {">UnregisterClass     (hInst/Class)", {val::hex(1, 3), val::text(21, 2, 15)}},
};

}  // namespace

// Has to stand below the descriptors: they are local to this source file, and the rows of the list
// refer to them by name.
QV_CLASS_ENTRIES(QV_DEFINE_ENTRY)
