// CryptoAPI wrappers of QV_API over the OpenSSL-backed stand-in: provider
// and key container, keys and blobs, RC2 encryption, hashes, random bytes.
// Every failure is captured at every trace level.
//
// Decrypted data and key parameters never reach the event log: where the
// success line would show the first 20 bytes of the plain data or of a key
// parameter, it shows "<data not logged>" instead. Every length the caller
// gives is bounded by the caller's item.
#include "runtime/syscall/crypto.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/crypto.h"
#include "qvplat/last_error.h"

namespace {

using namespace qv::wrap;
using qv::kernel::OutNumber;
using qv::kernel::TextArg;

// Makes the CryptoAPI calls available as traced entries whose data areas are held to the size of
// the caller's items. Handles travel through number items: a context comes first, keys and hashes
// are made from it, used and destroyed, and the context is released last. DataArg works out how
// many bytes of an area are usable; entries that need the full length refuse a shorter area, while
// with_length passes the smaller room on to the platform. No state is kept here between calls.
constexpr int kName = 255;
// Padded to 20 characters, the same width as the data head that kEncrypt puts in its trace line.
constexpr const char* kHidden = "<data not logged>   ";

// A data area and its length item as the platform may use them: the room
// is the smaller of what the caller says and what its item holds.
struct DataArg {
    // For example, a stated length of 100 on an item with 64 usable bytes gives a room of 64. When
    // bytes is null there is no area, and each user of the struct decides what that means.
    DataArg(const Items& it, int data, size_t wanted) {
        size_t got = 0;
        bytes = it.bytes(data, wanted, &got);
        room = static_cast<uint32_t>(std::min(wanted, got));
    }
    unsigned char* bytes = nullptr;
    uint32_t room = 0;
};

// Makes a refusal look like a platform failure: the last error is set first, then 0 is returned,
// the value CryptoAPI functions use for failure, so the usual capture finds the code.
int32_t refuse(uint32_t code) {
    win::SetLastError(code);
    return 0;
}

// A length in/out item (k) with its data area (data): the platform sees the
// room that both allow and writes the length back.
template <typename F>
int32_t with_length(const Items& it, int data, int k, F&& platform) {
    // A negative length turns into a very large unsigned one, -1 into 4294967295; DataArg then
    // cuts it to what the item holds.
    auto asked = static_cast<uint32_t>(it.i32(k));
    DataArg area(it, data, asked);
    // Without a data area the call is a size query, and the caller's number goes in unchanged.
    // With one, the platform must see the room and not the stated length, or it could write past
    // the item.
    uint32_t length = area.bytes ? area.room : asked;
    // An absent length item becomes a null pointer, which leaves the verdict to the platform.
    int32_t rc = platform(area.bytes, it.present(k) ? &length : nullptr);
    // Written back after a failure too, because CryptoAPI reports the length it needs together
    // with ERROR_MORE_DATA; the caller can enlarge the area and call again.
    it.set_i32(k, static_cast<int32_t>(length));
    return rc;
}

// Items 3 and 4 name the key container and the provider, items 5 and 6 give the provider type and
// flags. The handle stored in item 2 is what the key, hash and random entries take as their own
// item 2 when they create something.
constexpr Wrapper kAcquireContext{
    .name = "QX_CRYPTACQUIRECONTEXT",
    .items = {item::record(), item::number(), item::area(kName), item::area(kName), item::number(), item::number(),
              item::result()},
    .pre_text = "CryptAcquireContext",
    .call = [](Call& c) {
        // Both texts have to outlive the platform call, which reads them through the c_str()
        // pointers.
        TextArg container(c.items, 3), provider(c.items, 4);
        OutNumber handle(c.items, 2);
        return win::CryptAcquireContextA(handle.get(), container.c_str(), provider.c_str(), c.items.u32(5),
                                         c.items.u32(6));
    },
    .capture = Capture::Always,
    .ok = {"CryptAcquireContext         (hCSP)", {val::number(1, 2)}},
    .bad = {">CryptAcquireContext", {}},
};

// Item 3 selects the algorithm and item 4 a key, which is 0 for a hash without one. The new handle
// goes to item 6 and is then fed through kHashData.
constexpr Wrapper kCreateHash{
    .name = "QX_CRYPTCREATEHASH",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::number(),
              item::result()},
    .pre_text = "CryptCreateHash",
    .call = [](Call& c) {
        OutNumber hash(c.items, 6);
        return win::CryptCreateHash(c.items.u32(2), c.items.u32(3), c.items.u32(4), c.items.u32(5), hash.get());
    },
    .capture = Capture::Always,
    .ok = {"CryptCreateHash", {}},
    .bad = {">CryptCreateHash", {}},
};

constexpr Wrapper kDecrypt{
    .name = "QX_CRYPTDECRYPT",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::area(),
              item::number(), item::result()},
    .pre_text = "CryptDecrypt",
    .call = [](Call& c) {
        const Items& it = c.items;
        // Item 7 is both input and output: the length of the encrypted data going in, that of the
        // plain data coming out.
        auto length = static_cast<uint32_t>(it.i32(7));
        DataArg area(it, 6, length);
        // Decrypting only the part that fits would give wrong data, so a length beyond the item is
        // refused before the platform changes a byte. A missing area is not refused here.
        if (area.bytes && area.room < length) return refuse(win::ERROR_INVALID_PARAMETER);
        int32_t rc = win::CryptDecrypt(it.u32(2), it.u32(3), it.i32(4), it.u32(5), area.bytes, &length);
        // Updated on success only, so the caller's length survives a failure. Padding makes the
        // result shorter: with 8-byte blocks, 16 encrypted bytes may give 11 plain ones.
        if (rc) it.set_i32(7, static_cast<int32_t>(length));
        return rc;
    },
    .capture = Capture::Always,
    .ok = {"CryptDecrypt (Data/BytesDecrypted)", {val::literal(1, kHidden), val::number(2, 7)}},
    .bad = {">CryptDecrypt", {}},
};

constexpr Wrapper kDestroyHash{
    .name = "QX_CRYPTDESTROYHASH",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "CryptDestroyHash",
    .call = [](Call& c) { return win::CryptDestroyHash(c.items.u32(2)); },
    .capture = Capture::Always,
    .ok = {"CryptDestroyHash", {}},
    .bad = {">CryptDestroyHash", {}},
};

constexpr Wrapper kDestroyKey{
    .name = "QX_CRYPTDESTROYKEY",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "CryptDestroyKey",
    .call = [](Call& c) { return win::CryptDestroyKey(c.items.u32(2)); },
    .capture = Capture::Always,
    .ok = {"CryptDestroyKey          (SUCCESS)", {}},
    .bad = {">CryptDestroyKey", {}},
};

constexpr Wrapper kEncrypt{
    .name = "QX_CRYPTENCRYPT",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::area(),
              item::number(), item::number(), item::result()},
    .pre_text = "CryptEncrypt",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The length of the plain data, which is a different number from the buffer size in item
        // 8. Padding makes the output longer: with 8-byte blocks, 11 bytes become 16, so item 8
        // has to allow at least 16.
        auto length = static_cast<uint32_t>(it.i32(7));
        DataArg area(it, 6, static_cast<uint32_t>(it.i32(8)));
        // Compares the plain data with the usable room, so the platform never reads input from
        // beyond the item. Whether the padded output fits as well is judged by the platform, which
        // gets the room as its last argument.
        if (area.bytes && area.room < length) return refuse(win::ERROR_INVALID_PARAMETER);
        int32_t rc = win::CryptEncrypt(it.u32(2), it.u32(3), it.i32(4), it.u32(5), area.bytes, &length, area.room);
        // Unlike in kDecrypt, this also happens on failure, so that the caller learns the length
        // needed.
        it.set_i32(7, static_cast<int32_t>(length));
        // The success line shows the head of the encrypted bytes only: what
        // lies behind them in the area (an earlier frame's plain data, say)
        // is blanked.
        if (rc && c.tracing) {
            std::string head(it.raw(6, std::min<uint32_t>(length, 20)));
            // An encrypted length of 16 gives 16 bytes and 4 blanks; from 20 upward the head is
            // already full.
            head.resize(20, ' ');
            // Fills position 1 by hand, as the .ok line below lists only position 2, the length.
            c.set_positions(1, head);
        }
        return rc;
    },
    .capture = Capture::Always,
    .ok = {"CryptEncrypt (Data/BytesEncrypted)", {val::number(2, 7)}},
    .bad = {">CryptEncrypt", {}},
};

// Usually called twice: first without a blob area, to get the size in item 7, then with an area of
// that size. Item 3 is the key that encrypts the blob, item 4 the blob type.
constexpr Wrapper kExportKey{
    .name = "QX_CRYPTEXPORTKEY",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::area(),
              item::number(), item::result()},
    .pre_text = "CryptExportKey",
    .call = [](Call& c) {
        const Items& it = c.items;
        return with_length(it, 6, 7, [&](unsigned char* blob, uint32_t* length) {
            return win::CryptExportKey(it.u32(2), it.u32(3), it.u32(4), it.u32(5), blob, length);
        });
    },
    .capture = Capture::Always,
    .ok = {"CryptExportKey          (BLOBSize)", {val::number(1, 7)}},
    .bad = {">CryptExportKey", {}},
};

constexpr Wrapper kGenKey{
    .name = "QX_CRYPTGENKEY",
    .items = {item::record(), item::number(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "CryptGenKey",
    .call = [](Call& c) {
        // Item 5 receives the key handle, to be given back through kDestroyKey.
        OutNumber key(c.items, 5);
        return win::CryptGenKey(c.items.u32(2), c.items.u32(3), c.items.u32(4), key.get());
    },
    .capture = Capture::Always,
    .ok = {"CryptGenKey                 (hKey)", {val::number(1, 5)}},
    .bad = {">CryptGenKey", {}},
};

constexpr Wrapper kGenRandom{
    .name = "QX_CRYPTGENRANDOM",
    .items = {item::record(), item::number(), item::number(), item::area(), item::result()},
    .pre_text = "CryptGenRandom",
    .call = [](Call& c) {
        auto length = static_cast<uint32_t>(c.items.i32(3));
        DataArg area(c.items, 4, length);
        // Random bytes are delivered in full or not at all, so a caller never takes a partly
        // filled area for a complete one. This also catches a negative length, which reads as a
        // huge one.
        if (area.room < length) return refuse(win::ERROR_INVALID_PARAMETER);
        return win::CryptGenRandom(c.items.u32(2), length, area.bytes);
    },
    .capture = Capture::Always,
    .ok = {"CryptGenRandom", {}},
    .bad = {">CryptGenRandom", {}},
};

// Reading the hash value finishes the hash under CryptoAPI rules; kHashData on the same handle
// fails from then on. The trace line shows no part of the value.
constexpr Wrapper kGetHashParam{
    .name = "QX_CRYPTGETHASHPARAM",
    .items = {item::record(), item::number(), item::number(), item::area(), item::number(), item::number(),
              item::result()},
    .pre_text = "CryptGetHashParam",
    .call = [](Call& c) {
        const Items& it = c.items;
        return with_length(it, 4, 5, [&](unsigned char* data, uint32_t* length) {
            return win::CryptGetHashParam(it.u32(2), it.u32(3), data, length, it.u32(6));
        });
    },
    .capture = Capture::Always,
    .ok = {"CryptGetHashParam", {}},
    .bad = {">CryptGetHashParam", {}},
};

constexpr Wrapper kGetKeyParam{
    .name = "QX_CRYPTGETKEYPARAM",
    .items = {item::record(), item::number(), item::number(), item::area(), item::number(), item::number(),
              item::result()},
    .pre_text = "CryptGetKeyParam",
    .call = [](Call& c) {
        const Items& it = c.items;
        // The lambda runs inside with_length, so capturing by reference is sound, and data and
        // length arrive already bounded.
        return with_length(it, 4, 5, [&](unsigned char* data, uint32_t* length) {
            return win::CryptGetKeyParam(it.u32(2), it.u32(3), data, length, it.u32(6));
        });
    },
    .capture = Capture::Always,
    .ok = {"CryptGetKeyParam       (Data/Size)", {val::literal(1, kHidden), val::number(2, 5)}},
    .bad = {">CryptGetKeyParam", {}},
};

constexpr Wrapper kGetUserKey{
    .name = "QX_CRYPTGETUSERKEY",
    .items = {item::record(), item::number(), item::number(), item::number(), item::result()},
    .pre_text = "CryptGetUserKey",
    .call = [](Call& c) {
        // Item 3 chooses which of the container's key pairs is wanted. The handle in item 4 is the
        // caller's to destroy, although the key pair itself stays in the container.
        OutNumber key(c.items, 4);
        return win::CryptGetUserKey(c.items.u32(2), c.items.u32(3), key.get());
    },
    .capture = Capture::Always,
    .ok = {"CryptGetUserKey             (hKey)", {val::number(1, 4)}},
    .bad = {">CryptGetUserKey", {}},
};

constexpr Wrapper kHashData{
    .name = "QX_CRYPTHASHDATA",
    .items = {item::record(), item::number(), item::area(), item::number(), item::number(), item::result()},
    .pre_text = "CryptHashData",
    .call = [](Call& c) {
        auto length = static_cast<uint32_t>(c.items.i32(4));
        DataArg area(c.items, 3, length);
        // Hashing fewer bytes than asked would succeed with a different hash value, so the call is
        // refused instead.
        if (area.room < length) return refuse(win::ERROR_INVALID_PARAMETER);
        return win::CryptHashData(c.items.u32(2), area.bytes, length, c.items.u32(5));
    },
    .capture = Capture::Always,
    .ok = {"CryptHashData", {}},
    .bad = {">CryptHashData", {}},
};

constexpr Wrapper kImportKey{
    .name = "QX_CRYPTIMPORTKEY",
    .items = {item::record(), item::number(), item::area(), item::number(), item::number(), item::number(),
              item::number(), item::result()},
    .pre_text = "CryptImportKey",
    .call = [](Call& c) {
        const Items& it = c.items;
        // A blob shorter than its stated length is judged as it is.
        DataArg blob(it, 3, static_cast<uint32_t>(it.i32(4)));
        // Receives the handle of the imported key; item 5 is the key that decrypts the blob, or 0
        // when none is needed.
        OutNumber key(it, 7);
        // Passes the room and not the length of item 4: a stated 200 on an item of 140 bytes
        // reaches the platform as 140. The trace line still shows the stated number.
        return win::CryptImportKey(it.u32(2), blob.bytes, blob.room, it.u32(5), it.u32(6), key.get());
    },
    .capture = Capture::Always,
    .ok = {"CryptImportKey          (BLOBSize)", {val::number(1, 4)}},
    .bad = {">CryptImportKey", {}},
};

// Comes last: under the CryptoAPI contract, keys and hashes made from the context are destroyed
// before it is released.
constexpr Wrapper kReleaseContext{
    .name = "QX_CRYPTRELEASECONTEXT",
    .items = {item::record(), item::number(), item::number(), item::result()},
    .pre_text = "CryptReleaseContext",
    .call = [](Call& c) { return win::CryptReleaseContext(c.items.u32(2), c.items.u32(3)); },
    .capture = Capture::Always,
    .ok = {"CryptReleaseContext         (hCSP)", {val::number(1, 2)}},
    .bad = {">CryptReleaseContext", {}},
};

constexpr Wrapper kSetKeyParam{
    .name = "QX_CRYPTSETKEYPARAM",
    .items = {item::record(), item::number(), item::number(), item::area(), item::number(), item::result()},
    .pre_text = "CryptSetKeyParam",
    .call = [](Call& c) {
        // The IV is 8 bytes, every other parameter a 4-byte number; a shorter
        // item reads as zeros.
        unsigned char value[8] = {};
        // CryptSetKeyParam takes no length and reads as many bytes as the parameter calls for, so
        // the size has to be settled here.
        DataArg area(c.items, 4, c.items.u32(3) == win::KP_IV ? 8 : 4);
        // A missing item is passed on as a null pointer and not as zeros, so the platform can
        // reject it.
        if (!area.bytes) return win::CryptSetKeyParam(c.items.u32(2), c.items.u32(3), nullptr, c.items.u32(5));
        // The room is at most 8, so the copy stays within value. An item with 6 usable bytes gives
        // an IV of those 6 and two zeros.
        std::memcpy(value, area.bytes, area.room);
        return win::CryptSetKeyParam(c.items.u32(2), c.items.u32(3), value, c.items.u32(5));
    },
    .capture = Capture::Always,
    .ok = {"CryptSetKeyParam       (Data/Size)", {}},
    .bad = {">CryptSetKeyParam", {}},
};

}  // namespace

// Needs the descriptors above to be declared already, as every row names one of them.
QV_CRYPTO_ENTRIES(QV_DEFINE_ENTRY)
