// COM wrappers of QV_API (start and end COM, identifiers from text, object
// creation, task memory) and the interface-method wrappers (IUnknown,
// IPersistFile, IShellFolder, IShellLinkA), over the platform's COM objects.
//
// A method is reached through the interface pointer of item 2 by its slot
// (noted at each descriptor); a pointer the platform did not issue is not
// followed but answered with E_POINTER. A failed call captures the HRESULT
// it returned, not an unrelated last error.
#include "runtime/syscall/com.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/com.h"
#include "qvplat/last_error.h"

#include <string>

namespace {

using namespace qv::wrap;
using qv::kernel::keep_returned_code;
using qv::kernel::RecordArg;
using qv::kernel::TextArg;

// A UTF-16 text of item k up to its NUL within the item.
std::u16string wide_text(const Items& it, int k) {
    // Set by bytes() to the number of bytes that may be read; the loop below trusts this count,
    // not the declared size of the item.
    size_t got = 0;
    const unsigned char* p = it.bytes(k, it.size(k), &got);
    std::u16string text;
    // Takes two bytes per character and stops when no full pair is left, so 5 usable bytes give at
    // most two characters. A null p gives an empty text.
    for (size_t i = 0; p && i + 1 < got; i += 2) {
        // Low byte first: the bytes 41 00 become 0x0041, "A". Building the unit from bytes also
        // avoids any need for the item to be aligned.
        char16_t c = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        // Without a NUL the text runs to the end of the item, trailing padding included, so
        // callers have to terminate the name or identifier.
        if (c == 0) break;
        text += c;
    }
    return text;
}

// Identifier text to GUID (CLSIDFromString, IIDFromString).
template <win::HRESULT (*Parse)(const char16_t*, win::GUID*)>
int32_t parse_identifier(Call& c) {
    // A local copy, because Parse needs a NUL-terminated text and the item may have none.
    std::u16string text = wide_text(c.items, 2);
    RecordArg<win::GUID> out(c.items, 3, false);
    // Answers a missing output item here, so that Parse never gets a null target; the code is kept
    // in the same way as one returned by the platform.
    if (!out.get()) return keep_returned_code(win::E_INVALIDARG);
    // Parse is fixed at compile time, which lets the class and interface identifier entries share
    // this body and differ only in names and trace lines.
    return keep_returned_code(Parse(text.c_str(), out.get()));
}

// Success is S_OK, which is 0, so NonZero also treats a positive HRESULT as a failure. The 16
// bytes of item 3 are the size of a GUID.
constexpr Wrapper kClsidFromString{
    .name = "QX_CLSIDFROMSTRING",
    .items = {item::record(), item::area(), item::area(16), item::result()},
    .call = parse_identifier<win::CLSIDFromString>,
    .fail = FailTest::NonZero,
    .ok = {"CLSIDFromString", {}},
    .bad = {">CLSIDFromString", {}},
};

constexpr Wrapper kIidFromString{
    .name = "QX_IIDFROMSTRING",
    .items = {item::record(), item::area(), item::area(16), item::result()},
    .call = parse_identifier<win::IIDFromString>,
    .fail = FailTest::NonZero,
    .ok = {"IIDFromString", {}},
    .bad = {">IIDFromString", {}},
};

// Item 2 is the class identifier, item 3 the outer object, item 4 the class context and item 5 the
// wanted interface; item 6 receives the interface pointer. The caller owns one reference and gives
// it back through kReleaseInterface.
constexpr Wrapper kCoCreateInstance{
    .name = "QX_COCREATEINSTANCE",
    .items = {item::record(), item::area(16), item::number(), item::number(), item::area(16), item::number(),
              item::result()},
    .pre_text = "CoCreateInstance",
    .call = [](Call& c) {
        const Items& it = c.items;
        RecordArg<win::GUID> clsid(it, 2), iid(it, 5);
        // Gives the platform a place for the new interface pointer, which the later method
        // wrappers expect in their item 2.
        qv::kernel::OutNumber object(it, 6);
        return keep_returned_code(win::CoCreateInstance(clsid.get(), it.u32(3), it.u32(4), iid.get(), object.get()));
    },
    .fail = FailTest::NonZero,
    .ok = {"CoCreateInstance", {}},
    .bad = {">CoCreateInstance", {}},
};

// The .before step overwrites item 2 with 1, the only memory context CoGetMalloc accepts, so
// whatever the caller put there has no effect. The HRESULT is the entry's return value, as there
// is no result item.
constexpr Wrapper kCoGetMalloc{
    .name = "QX_COGETMALLOC",
    .items = {item::record(), item::number(), item::number()},
    .pre_text = "CoGetMalloc",
    .call = [](Call& c) {
        qv::kernel::OutNumber allocator(c.items, 3);
        win::HRESULT hr = win::CoGetMalloc(c.items.u32(2), allocator.get());
        // Only a negative HRESULT is kept as a failure code, in step with FailTest::Negative; 0 or
        // a positive code goes back unchanged.
        return hr < 0 ? keep_returned_code(hr) : hr;
    },
    .result = ResultMode::Returned,
    .fail = FailTest::Negative,
    .ok = {"CoGetMalloc", {}},
    .bad = {">CoGetMalloc", {}},
    .before = [](Call& c) { c.items.set_i32(2, 1); },
};

// Releases memory that a COM call handed over, such as the item list from kParseDisplayName. The
// platform function returns nothing, so the 0 is a filler and neither a result nor a failure is
// looked for.
constexpr Wrapper kCoTaskMemFree{
    .name = "QX_COTASKMEMFREE",
    .items = {item::record(), item::number()},
    .pre_text = "CoTaskMemFree",
    .call = [](Call& c) {
        win::CoTaskMemFree(c.items.u32(2));
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

// 0 and 1 (already started in this model) are success.
constexpr Wrapper kCoInitializeEx{
    .name = "QX_COINITIALIZEEX",
    .items = {item::record(), item::number(), item::number()},
    .pre_text = "CoInitializeEx",
    .call = [](Call& c) {
        // The platform wants a pointer here, but the item holds a number. Zero becomes a null
        // pointer, the value COM requires; any other number is passed as the address of this
        // local, so the platform sees a non-null reserved argument and can judge it.
        uint32_t reserved = c.items.u32(2);
        win::HRESULT hr = win::CoInitializeEx(reserved ? &reserved : nullptr, c.items.u32(3));
        // Must agree with the .failed test below: 0 and 1 pass through untouched, while a code
        // such as 0x80010106 (another threading model is already set) is kept for the capture.
        return hr == 0 || hr == 1 ? hr : keep_returned_code(hr);
    },
    .result = ResultMode::Returned,
    .fail = FailTest::Custom,
    .failed = [](const Call& c) { return c.result != 0 && c.result != 1; },
    .ok = {"CoInitializeEx", {}},
    .bad = {">CoInitializeEx", {}},
};

// COM counts its starts per thread, so each successful kCoInitializeEx, including one that
// returned 1, needs one call of this entry on the same thread.
constexpr Wrapper kCoUninitialize{
    .name = "QX_COUNINITIALIZE",
    .items = {item::record()},
    .pre_text = "CoUninitialize",
    .call = [](Call&) {
        win::CoUninitialize();
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

// ---- interface methods -------------------------------------------------------------

// IUnknown QueryInterface, slot 0.
constexpr Wrapper kQueryInterface{
    .name = "QX_IUNKNOWN--QUERYINTERFACE",
    .items = {item::record(), item::number(), item::area(16), item::number(), item::result()},
    .call = [](Call& c) {
        // Item 3 names the wanted interface and item 4 receives its pointer. Success adds a
        // reference of its own, to be released separately from the pointer in item 2.
        RecordArg<win::GUID> iid(c.items, 3);
        qv::kernel::OutNumber out(c.items, 4);
        return keep_returned_code(win::IUnknown_QueryInterface(c.items.u32(2), iid.get(), out.get()));
    },
    .fail = FailTest::NonZero,
    .ok = {"QueryInterface", {}},
    .bad = {">QueryInterface", {}},
};

// IUnknown Release, slot 2; the remaining count is dropped.
constexpr Wrapper kReleaseInterface{
    .name = "QX_IUNKNOWN--RELEASEINTERFACE",
    .items = {item::record(), item::number()},
    .pre_text = "Release (com)",
    .call = [](Call& c) {
        // After this call the caller must treat the pointer in item 2 as gone, since its reference
        // may have been the last one.
        win::IUnknown_Release(c.items.u32(2));
        return 0;
    },
    .result = ResultMode::None,
    .fail = FailTest::Never,
    .capture = Capture::Never,
};

// IPersistFile Save, slot 6: the file name is UTF-16 as the caller stored it.
constexpr Wrapper kPersistFileSave{
    .name = "QX_IPERSISTFILE--SAVE",
    .items = {item::record(), item::number(), item::area(1024), item::number(), item::result()},
    .pre_text = "PersistSave   (com)",
    .call = [](Call& c) {
        // Holds the terminated name for the length of the call. Item 4 is the flag that tells the
        // object whether to take this file as its current one.
        std::u16string name = wide_text(c.items, 3);
        return keep_returned_code(win::IPersistFile_Save(c.items.u32(2), name.c_str(), c.items.i32(4)));
    },
    .fail = FailTest::NonZero,
    .ok = {"PersistSave", {}},
    .bad = {">PersistSave", {}},
};

// IShellFolder ParseDisplayName, slot 3.
constexpr Wrapper kParseDisplayName{
    .name = "QX_ISHELLFOLDER--PARSEDISPNAME",
    .items = {item::record(), item::number(), item::number(), item::number(), item::area(2048), item::number(),
              item::number(), item::number(), item::result()},
    .pre_text = "ParseDisplayName",
    .call = [](Call& c) {
        const Items& it = c.items;
        // Item 5 is the display name; items 3 and 4 before it are the owner window and the bind
        // context, both handed on as plain numbers.
        std::u16string name = wide_text(it, 5);
        // Items 6 to 8 receive the count of characters parsed, the item identifier list and the
        // attributes. Under the shell's contract the caller frees the list with the COM task
        // allocator, for which kCoTaskMemFree exists.
        qv::kernel::OutNumber eaten(it, 6), pidl(it, 7), attributes(it, 8);
        return keep_returned_code(win::IShellFolder_ParseDisplayName(it.u32(2), it.u32(3), it.u32(4), name.c_str(),
                                                                     eaten.get(), pidl.get(), attributes.get()));
    },
    .fail = FailTest::NonZero,
    .ok = {"ParseDisplayName", {}},
    .bad = {">ParseDisplayName", {}},
};

// IShellLinkA setters: SetShowCmd slot 15, SetPath 20, SetArguments 11,
// SetIconLocation 17, SetWorkingDirectory 9.
template <win::HRESULT (*Set)(uint32_t, const char*)>
int32_t set_link_text(Call& c) {
    // Keeps the C string alive until Set returns. The setters for path, arguments and working
    // directory share this body because they have the same signature.
    TextArg text(c.items, 3);
    return keep_returned_code(Set(c.items.u32(2), text.c_str()));
}

// Has its own lambda because item 3 is a signed number, not a text as set_link_text expects.
constexpr Wrapper kSetShowCmd{
    .name = "QX_ISHELLLINK--SETSHOWCMD",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "SetShowCmd (com)",
    .call = [](Call& c) { return keep_returned_code(win::IShellLinkA_SetShowCmd(c.items.u32(2), c.items.i32(3))); },
    .fail = FailTest::NonZero,
    .ok = {"SetShowCmd", {}},
    .bad = {">SetShowCmd", {}},
};

// Changes the link object in memory only; the link file is written when kPersistFileSave runs on
// the object's IPersistFile pointer, obtained through kQueryInterface.
constexpr Wrapper kSetPath{
    .name = "QX_ISHELLLINK--SETPATH",
    .items = {item::record(), item::number(), item::area(1024), item::result()},
    .pre_text = "SetPath    (com)",
    .call = set_link_text<win::IShellLinkA_SetPath>,
    .fail = FailTest::NonZero,
    .ok = {"SetPath", {}},
    .bad = {">Setpath", {}},
};

// The arguments are a property of their own and do not belong in the text given to kSetPath.
constexpr Wrapper kSetArguments{
    .name = "QX_ISHELLLINK--SETARGUMENTS",
    .items = {item::record(), item::number(), item::area(1024), item::result()},
    .pre_text = "SetArguments (com)",
    .call = set_link_text<win::IShellLinkA_SetArguments>,
    .fail = FailTest::NonZero,
    .ok = {"SetArguments", {}},
    .bad = {">SetArgumens", {}},
};

// Takes a text and a number, the icon's index within the file of item 3, so it does not fit
// set_link_text.
constexpr Wrapper kSetIconLocation{
    .name = "QX_ISHELLLINK--SETICONLOCATION",
    .items = {item::record(), item::number(), item::area(1024), item::number(), item::result()},
    .pre_text = "SetIconLocation (com)",
    .call = [](Call& c) {
        TextArg path(c.items, 3);
        return keep_returned_code(win::IShellLinkA_SetIconLocation(c.items.u32(2), path.c_str(), c.items.i32(4)));
    },
    .fail = FailTest::NonZero,
    .ok = {"SetIconLocation", {}},
    .bad = {">SetIconLocation", {}},
};

constexpr Wrapper kSetWorkingDir{
    .name = "QX_ISHELLLINK--SETWORKINGDIR",
    .items = {item::record(), item::number(), item::area(1024), item::result()},
    .pre_text = "SetWorkingDir(com)",
    .call = set_link_text<win::IShellLinkA_SetWorkingDirectory>,
    .fail = FailTest::NonZero,
    .ok = {"SetWorkingDir", {}},
    .bad = {">SetWorkingDir", {}},
};

}  // namespace

// Stands after the descriptors and outside the unnamed namespace, since the rows refer to the
// constants above by name.
QV_COM_ENTRIES(QV_DEFINE_ENTRY)
