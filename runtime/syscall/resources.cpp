// Resource and resource-update wrappers of QV_API, over the resource folders
// of the platform layer (a module's resources beside its file).
#include "runtime/syscall/resources.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/last_error.h"
#include "qvplat/resources.h"

namespace {

using namespace qv::wrap;
using qv::kernel::TextArg;

// Declared size of the text items below. It bounds reads only when the caller gave no size of its
// own; a COBOL caller's size replaces it.
constexpr int kName = 1024;

// No failure test or capture is named here or in the descriptors below, so the defaults hold:
// result 0 is a failure, and it is examined only when the module traces. The result item is
// written either way.
constexpr Wrapper kBeginUpdateResource{
    .name = "QX_BEGINUPDATERESOURCE",
    .items = {item::record(), item::area(kName), item::number(), item::result()},
    .pre_text = "BeginUpdateResource",
    .call = [](Call& c) {
        TextArg file(c.items, 2);
        return static_cast<int32_t>(win::BeginUpdateResourceA(file.c_str(), c.items.i32(3)));
    },
    .ok = {"BeginUpdateResource (Exe/Flg/hExe)", {val::text(1, 2, 20), val::hex(2, 3), val::result(3)}},
    .bad = {">BeginUpdateResource (Exe/Flg/hEx)", {val::text(1, 2, 20), val::hex(2, 3), val::result(3)}},
};

constexpr Wrapper kEndUpdateResource{
    .name = "QX_ENDUPDATERESOURCE",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "EndUpdateResource",
    .call = [](Call& c) { return win::EndUpdateResourceA(c.items.u32(2), c.items.i32(3)); },
    .ok = {"EndUpdateResource   (hExe/Flag/RC)", {val::hex(1, 2), val::hex(2, 3), val::result(3)}},
    .bad = {">EndUpdateResource  (hExe/Flag/RC)", {val::hex(1, 2), val::hex(2, 3), val::result(3)}},
};

// Shared by both outcome lines. The name fills value positions 1-20, which is field 1, and the
// type fills 21-35, which is field 2, so the handle and result must start at field 3.
constexpr Value kFindValues[] = {val::text(1, 3, 20), val::text(21, 4, 15), val::hex(3, 2), val::result(4, 'H')};

constexpr Wrapper kFindResource{
    .name = "QX_FINDRESOURCE",
    .items = {item::record(), item::number(), item::area(kName), item::area(kName), item::result()},
    .pre_text = "FindResource",
    .call = [](Call& c) {
        // Here the name is item 3 and the type item 4; kUpdateResource takes them the other way
        // round.
        TextArg name(c.items, 3), type(c.items, 4);
        return static_cast<int32_t>(win::FindResourceA(c.items.u32(2), name.c_str(), type.c_str()));
    },
    .ok = {"FindResource(ResName/Type/hExe/RC)", {kFindValues[0], kFindValues[1], kFindValues[2], kFindValues[3]}},
    .bad = {">FindResource(ResName/Typ/hExe/RC)", {kFindValues[0], kFindValues[1], kFindValues[2], kFindValues[3]}},
};

constexpr Wrapper kLoadResource{
    .name = "QX_LOADRESOURCE",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "LoadResource",
    .call = [](Call& c) { return static_cast<int32_t>(win::LoadResource(c.items.u32(2), c.items.u32(3))); },
    .ok = {"LoadResource   (hExe/hRes/hGlobal)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
    .bad = {">LoadResource  (hExe/hRes/hGlobal)", {val::hex(1, 2), val::hex(2, 3), val::result(3, 'H')}},
};

constexpr Wrapper kLockResource{
    .name = "QX_LOCKRESOURCE",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "LockResource",
    .call = [](Call& c) { return static_cast<int32_t>(win::LockResource(c.items.u32(2))); },
    .ok = {"LockResource     (hResource/lpRes)", {val::hex(1, 2), val::result(2, 'H')}},
    .bad = {">LockResource    (hResource/lpRes)", {val::hex(1, 2), val::result(2, 'H')}},
};

// A size of 0 meets the default failure test, so a traced call that returns it writes the failure
// line.
constexpr Wrapper kSizeofResource{
    .name = "QX_SIZEOFRESOURCE",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "SizeofResource",
    .call = [](Call& c) { return static_cast<int32_t>(win::SizeofResource(c.items.u32(2), c.items.u32(3))); },
    .ok = {"SizeofResource    (hExe/hRes/Size)", {val::hex(1, 2), val::hex(2, 3), val::result(3)}},
    .bad = {">SizeofResource   (hExe/hRes/Size)", {val::hex(1, 2), val::hex(2, 3), val::result(3)}},
};

// Items 2 to 7 are handle, type, name, language, data and size. The trace lines show only the
// name, the size and the result.
constexpr Wrapper kUpdateResource{
    .name = "QX_UPDATERESOURCE",
    .items = {item::record(), item::number(), item::area(kName), item::area(kName), item::number(), item::area(32000),
              item::number(), item::result()},
    .pre_text = "UpdateResource",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg type(it, 3), name(it, 4);
        // A negative size becomes 0 before the cast; otherwise -1 would turn into 4294967295.
        auto size = static_cast<uint32_t>(std::max(it.i32(7), 0));
        size_t got = 0;
        // `got` is the smaller of `size` and the item's bound. With the declared 32000 bytes, a
        // size of 40000 gives 32000 and the call is refused below. An omitted item gives a null
        // pointer, which skips that test and is passed on.
        const unsigned char* data = it.bytes(6, size, &got);
        if (data && got < size) {
            // More than the caller's item holds would be read from foreign memory.
            win::SetLastError(win::ERROR_INVALID_PARAMETER);
            // Returning 0 makes this a failure like one from the platform, so a traced call
            // captures the error just set.
            return 0;
        }
        return win::UpdateResourceA(it.u32(2), type.c_str(), name.c_str(), static_cast<uint16_t>(it.i32(5)), data,
                                    size);
    },
    .ok = {"UpdateResource  (Resource/Size/RC)", {val::text(1, 4, 20), val::number(2, 7), val::result(3)}},
    .bad = {">UpdateResource (Resource/Size/RC)", {val::text(1, 4, 20), val::number(2, 7), val::result(3)}},
};

}  // namespace

// Must stay outside any namespace, because each row opens qv::entry itself. A row whose count
// differs from its descriptor's items stops the build.
QV_RESOURCE_ENTRIES(QV_DEFINE_ENTRY)
