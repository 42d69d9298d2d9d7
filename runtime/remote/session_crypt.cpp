// QV_CRYPT, the session encryption: acquiring the context, the key exchange
// (1001 export of the exchange key, 1003 import of the peer's, 1002 the
// session key and IV base wrapped for the peer, 1004 their import), frame
// encryption and decryption with a per-frame IV (1005, 1006), and random
// bytes. Every CryptoAPI call goes through the traced wrappers of QV_API.
//
// Lengths read from a buffer (blob lengths, frame counts) never reach past
// the caller's buffer: a length that would is cut to it, and the CryptoAPI
// call then fails on the short data as it does on any malformed blob.
#include <algorithm>
#include <cstring>

#include "qvplat/crypto.h"
#include "runtime/common/api_control_block.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/remote/transport.h"
#include "runtime/syscall/api.h"
#include "runtime/syscall/crypto.h"
#include "runtime/trace/trace.h"

namespace qv::remote {

namespace {

constexpr const char* kContainer = "Tavolin_Key";
constexpr const char* kProvider = "Microsoft Enhanced Cryptographic Provider v1.0";
// Upper limit on the ciphertext room encrypt_frame offers the encryption call, however large the
// buffer is: 512 KiB.
constexpr uint32_t kFrameRoom = 524'288;

// Handles and flags that outlive one call, kept per thread by crypt_state. The session key, IV
// base and sequence number live in the caller's control block instead, so a key exchange has to
// run on one thread while its frames follow the block.
struct CryptState {
    bool started = false;
    bool self_decrypt = false;
    TraceControlRecord record{};
    uint32_t context = 0;
    uint32_t exchange_key = 0;
    uint32_t peer_key = 0;
};

CryptState& crypt_state() {
    thread_local CryptState state;
    return state;
}

// One call's view of the control block, the caller's buffer and the thread's state. The buffer
// starts with 32-bit words in native order, copied with memcpy so it needs no alignment. A word
// beyond the buffer reads as 0, and writing one does nothing.
struct Crypt {
    CryptoControlBlock& block;
    unsigned char* buffer;
    size_t size;  // bytes of the buffer
    CryptState& st;

    int32_t word(int k) const {
        if (size < static_cast<size_t>(4 * k + 4)) return 0;
        int32_t value;
        std::memcpy(&value, buffer + 4 * k, 4);
        return value;
    }
    void set_word(int k, int32_t value) {
        if (size >= static_cast<size_t>(4 * k + 4)) std::memcpy(buffer + 4 * k, &value, 4);
    }
    // Room after the first `offset` bytes, as a 32-bit length.
    uint32_t room_after(size_t offset) const {
        // The cap keeps the result valid as a signed 32-bit length, which is how the buffer's
        // length words store it.
        return size > offset ? static_cast<uint32_t>(std::min<size_t>(size - offset, 0x7FFFFFFF)) : 0;
    }
    // `wanted` cut to the room after `offset` (negative: 0).
    uint32_t bounded(int64_t wanted, size_t offset) const {
        return static_cast<uint32_t>(std::clamp<int64_t>(wanted, 0, room_after(offset)));
    }
    // A length read from the buffer when it lies within the room after
    // `offset`; 0 (which every CryptoAPI import refuses) when it does not.
    uint32_t within(int64_t length, size_t offset) const {
        return length >= 0 && length <= room_after(offset) ? static_cast<uint32_t>(length) : 0;
    }
};

bool acquire(Crypt& c) {
    char container[255] = {}, provider[255] = {};
    std::strcpy(container, kContainer);
    std::strcpy(provider, kProvider);
    uint32_t type = win::PROV_RSA_FULL;
    // Flags 0 opens an existing key container; only if that fails does the second pass create it
    // with CRYPT_NEWKEYSET.
    for (uint32_t flags : {0u, win::CRYPT_NEWKEYSET}) {
        int32_t ok = 0;
        entry::QX_CRYPTACQUIRECONTEXT(&c.st.record, &c.st.context, container, provider, &type, &flags, &ok);
        if (ok) return true;
    }
    // A zero context makes the next session_crypt call on this thread try to acquire again.
    c.st.context = 0;
    return false;
}

bool set_key_param(Crypt& c, uint32_t key, uint32_t param, unsigned char* value) {
    uint32_t flags = 0;
    int32_t ok = 0;
    entry::QX_CRYPTSETKEYPARAM(&c.st.record, &key, &param, value, &flags, &ok);
    return ok != 0;
}

bool set_effective_length(Crypt& c, uint32_t key) {
    // 128 as a little-endian 32-bit value. RC2's effective length is a setting apart from the
    // key's size, so both the making and the importing side set it; different values would give
    // different ciphertext.
    unsigned char bits[4] = {128, 0, 0, 0};
    return set_key_param(c, key, win::KP_EFFECTIVE_KEYLEN, bits);
}

// IV base + sequence number as a 64-bit little-endian sum, set on the key.
void set_frame_iv(Crypt& c, uint32_t sequence) {
    uint64_t base = 0;
    // Starting at byte 7 leaves byte 0 lowest. A base of FF 00 00 00 00 00 00 00 with sequence 1
    // gives the IV 00 01 00 00 00 00 00 00; the sum wraps at 64 bits.
    for (int i = 7; i >= 0; --i) base = base << 8 | c.block.iv_base[i];
    uint64_t iv = base + sequence;
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(iv >> (8 * i));
    set_key_param(c, c.block.session_key.get(), win::KP_IV, bytes);
}

// Encrypts in place: `length` is the plaintext size going in and the ciphertext size coming out.
// Padding makes the result longer, 8 bytes becoming 16, so `room` has to cover the padded size.
bool encrypt(Crypt& c, unsigned char* data, uint32_t& length, uint32_t room) {
    uint32_t key = c.block.session_key.get(), hash = 0, flags = 0;
    // Final is set because each call handles one complete message. That applies the padding and
    // ends the chaining, so the next frame can start from its own IV.
    int32_t final = 1, ok = 0;
    entry::sized::QX_CRYPTENCRYPT({{6, room}}, &c.st.record, &key, &hash, &final, &flags, data, &length, &room, &ok);
    return ok != 0;
}

bool decrypt(Crypt& c, unsigned char* data, uint32_t& length) {
    uint32_t key = c.block.session_key.get(), hash = 0, flags = 0;
    int32_t final = 1, ok = 0;
    entry::sized::QX_CRYPTDECRYPT({{6, length}}, &c.st.record, &key, &hash, &final, &flags, data, &length, &ok);
    return ok != 0;
}

bool gen_key(Crypt& c, uint32_t algorithm, uint32_t flags, uint32_t& key) {
    int32_t ok = 0;
    entry::QX_CRYPTGENKEY(&c.st.record, &c.st.context, &algorithm, &flags, &key, &ok);
    return ok != 0;
}

bool gen_random(Crypt& c, uint32_t length, unsigned char* into) {
    int32_t ok = 0;
    entry::sized::QX_CRYPTGENRANDOM({{4, length}}, &c.st.record, &c.st.context, &length, into, &ok);
    return ok != 0;
}

bool import_key(Crypt& c, const unsigned char* blob, uint32_t length, uint32_t with_key, uint32_t& key) {
    uint32_t flags = 0;
    int32_t ok = 0;
    entry::sized::QX_CRYPTIMPORTKEY({{3, length}}, &c.st.record, &c.st.context, const_cast<unsigned char*>(blob), &length,
                                    &with_key, &flags, &key, &ok);
    return ok != 0;
}

// `length` carries the room at `into` on entry and the blob's size after a successful export.
bool export_key(Crypt& c, uint32_t key, uint32_t with_key, uint32_t type, unsigned char* into, uint32_t& length) {
    uint32_t flags = 0;
    int32_t ok = 0;
    entry::sized::QX_CRYPTEXPORTKEY({{6, length}}, &c.st.record, &key, &with_key, &type, &flags, into, &length, &ok);
    return ok != 0;
}

void destroy_key(Crypt& c, uint32_t key) {
    int32_t ok = 0;
    entry::QX_CRYPTDESTROYKEY(&c.st.record, &key, &ok);
}

// ---- the functions ---------------------------------------------------------------

int32_t close(Crypt& c) {
    // The key goes before the context, because releasing a context invalidates the keys that
    // belong to it.
    if (c.st.peer_key) destroy_key(c, c.st.peer_key);
    if (c.st.context) {
        uint32_t flags = 0;
        int32_t ok = 0;
        entry::QX_CRYPTRELEASECONTEXT(&c.st.record, &c.st.context, &flags, &ok);
    }
    c.st.peer_key = 0;
    c.st.context = 0;
    return 0;
}

int32_t export_public_key(Crypt& c) {
    uint32_t key = 0, spec = win::AT_KEYEXCHANGE;
    int32_t ok = 0;
    entry::QX_CRYPTGETUSERKEY(&c.st.record, &c.st.context, &spec, &key, &ok);
    // A container without an exchange key pair gets a new one; the upper 16 bits of the flags hold
    // its size, 1024 bits.
    if (!ok && !gen_key(c, win::AT_KEYEXCHANGE, 1024u << 16 | win::CRYPT_EXPORTABLE, key)) return 2;
    c.st.exchange_key = key;
    // Word 0 is the room the caller offers on entry and the blob's length on return; the blob
    // itself starts at byte 4.
    uint32_t length = c.bounded(c.word(0), 4);
    if (!export_key(c, key, 0, win::PUBLICKEYBLOB, c.buffer + 4, length)) return 3;
    c.set_word(0, static_cast<int32_t>(length));
    return 0;
}

int32_t import_public_key(Crypt& c) {
    uint32_t key = 0;
    if (!import_key(c, c.buffer + 4, c.within(c.word(0), 4), 0, key)) return 4;
    c.st.peer_key = key;
    return 0;
}

// Needs the peer's key from import_public_key. The result is word 0 the total, word 1 the
// encrypted IV's length, then from byte 8 the key blob and the encrypted IV base. With a 140-byte
// blob and a 16-byte encrypted IV, word 0 is 4 + 140 + 16 = 160 and word 1 is 16.
int32_t make_session_key(Crypt& c) {
    c.block.session_key.set(0);
    uint32_t key = 0;
    if (!gen_key(c, win::CALG_RC2, 128u << 16 | win::CRYPT_EXPORTABLE, key)) return 6;
    c.block.session_key.set(key);
    if (!set_effective_length(c, key)) return 7;
    if (!gen_random(c, 8, c.block.iv_base)) return 5;
    uint32_t blob = c.bounded(c.word(0), 8);
    if (!export_key(c, key, c.st.peer_key, win::SIMPLEBLOB, c.buffer + 8, blob)) return 8;
    unsigned char work[1024] = {};
    std::memcpy(work, c.block.iv_base, 8);
    uint32_t length = 8;
    // The IV base is wrapped before set_frame_iv has touched the new key, and import_session_key
    // unwraps it in that same state. Setting an IV earlier on one side only would garble the base.
    if (!encrypt(c, work, length, sizeof work)) return 9;
    // The encryption ran in `work`, so the caller's buffer still has to be checked before the
    // copy.
    if (length > c.room_after(8 + blob)) return 9;
    std::memcpy(c.buffer + 8 + blob, work, length);
    c.set_word(1, static_cast<int32_t>(length));
    c.set_word(0, static_cast<int32_t>(4 + blob + length));
    return 0;
}

int32_t import_session_key(Crypt& c) {
    const uint32_t encrypted = c.within(c.word(1), 8);
    // Undoes make_session_key's total: 160 - 16 - 4 = 140. Subtracting in 64 bits cannot overflow
    // on extreme words, and counting `encrypted` in the offset keeps both parts together inside
    // the buffer. If either length does not fit, the blob length is 0 and the import fails with 10
    // before anything is copied.
    const uint32_t blob = encrypted ? c.within(int64_t{c.word(0)} - c.word(1) - 4, 8 + encrypted) : 0;
    c.block.session_key.set(0);
    uint32_t key = 0;
    if (!import_key(c, c.buffer + 8, blob, c.st.exchange_key, key)) return 10;
    c.block.session_key.set(key);
    set_effective_length(c, key);
    unsigned char work[1024] = {};
    uint32_t length = std::min<uint32_t>(encrypted, sizeof work);
    std::memcpy(work, c.buffer + 8 + blob, length);
    if (!decrypt(c, work, length)) return 11;
    std::memcpy(c.block.iv_base, work, 8);
    return 0;
}

int32_t encrypt_frame(Crypt& c) {
    const uint32_t sequence = c.block.sequence.get();
    set_frame_iv(c, sequence);
    // Leaves out 8 bytes, the length word in front and the sequence number behind, so the number
    // written after the ciphertext still fits.
    uint32_t room = std::min(kFrameRoom, c.room_after(8));
    uint32_t length = c.bounded(c.word(0), 4);
    if (length > room || !encrypt(c, c.buffer + 4, length, room)) return 12;
    // The number follows the ciphertext so that decrypt_frame can read it first and derive the IV.
    // Ten plaintext bytes become 16, the number lands at byte 20 and word 0 becomes 20.
    std::memcpy(c.buffer + 4 + length, &sequence, 4);
    c.set_word(0, static_cast<int32_t>(length + 4));
    // With self_decrypt the same block also decrypts its own frames. decrypt_frame must then
    // expect this very number, and it does the advancing.
    if (!c.st.self_decrypt) c.block.sequence.set(sequence + 1);
    return 0;
}

int32_t decrypt_frame(Crypt& c) {
    const uint32_t expected = c.block.sequence.get();
    // Advances before any check, so a frame that fails still uses up its number.
    c.block.sequence.set(expected + 1);
    if (c.size < 8) return 13;
    // Word 0 counts the sequence number too: 20 gives 16 bytes of ciphertext, with the number at
    // byte 20.
    uint32_t length = c.bounded(int64_t{c.word(0)} - 4, 8);
    uint32_t received;
    std::memcpy(&received, c.buffer + 4 + length, 4);
    c.set_word(0, static_cast<int32_t>(length));
    // Uses the number that came with the frame, not the expected one, so an out-of-step frame
    // still decrypts and is reported with 100, its plaintext in place.
    set_frame_iv(c, received);
    if (!decrypt(c, c.buffer + 4, length)) return 13;
    c.set_word(0, static_cast<int32_t>(length));
    if (received != expected) {
        std::string text = "Decrypted message sequence number does not match expected message number.";
        text.push_back('\0');
        c.block.message.set(text, '\0');
        return 100;
    }
    return 0;
}

// kCryptOpen has no case of its own: session_crypt has already acquired the context, so it ends in
// the default with 0, as an unknown code does.
int32_t run(Crypt& c) {
    switch (c.block.function_code.get()) {
        case kCryptClose: return close(c);
        case kExportPublicKey: return export_public_key(c);
        case kImportPublicKey: return import_public_key(c);
        case kMakeSessionKey: return make_session_key(c);
        case kImportSessionKey: return import_session_key(c);
        case kEncryptFrame: return encrypt_frame(c);
        case kDecryptFrame: return decrypt_frame(c);
        case kDropSessionKey:
            // A zero handle means no key, so dropping twice is harmless.
            if (uint32_t key = c.block.session_key.get()) {
                destroy_key(c, key);
                c.block.session_key.set(0);
            }
            return 0;
        // Word 0 is the number of bytes wanted, cut to the room after it; the random bytes start
        // at byte 4.
        case kRandomBytes: return gen_random(c, c.bounded(c.word(0), 4), c.buffer + 4) ? 0 : 14;
        default: return 0;
    }
}

}  // namespace

void session_crypt(CryptoControlBlock& block, DataItem buffer) {
    CryptState& st = crypt_state();
    if (!st.started) {
        st.started = true;
        entry::QV_API();
        trace::init_control_record(st.record, "QV_CRYPT", "053");
        trace::register_program(st.record);
        // Decided once, by the function code of the thread's first call; later calls do not change
        // it.
        st.self_decrypt = block.function_code.get() == kCryptOpen;
    }
    block.return_code.set(0);
    block.status.set(0);
    block.message.fill('\0');
    // A buffer of unknown size is taken as the largest the functions use.
    size_t size = buffer.bytes ? std::min(buffer.size, kRecordBufferSize) : 0;
    Crypt c{block, static_cast<unsigned char*>(buffer.bytes), size, st};
    int32_t rc = 0;
    // The context is acquired on demand, so any function may come first, and one that follows a
    // close gets a new context.
    if (!st.context && !acquire(c)) {
        rc = 1;
    } else {
        rc = run(c);
    }
    block.return_code.set(rc);
    // Codes 1 to 99 are failures that take their status and text from QK_GET_RC_INFO. 100 lies
    // outside the range, so the sequence message decrypt_frame stored is kept.
    if (rc >= 1 && rc <= 99) {
        ApiControlBlock info{};
        entry::QK_GET_RC_INFO(&info);
        block.status.set(info.status.get());
        std::memcpy(block.message.bytes, info.message.bytes, sizeof info.message.bytes);
    }
}

}  // namespace qv::remote

// QV_CRYPT (counted call, 2 items): the crypto control block and the buffer.
// A block item shorter than 281 bytes is left alone: RETURN-CODE 24 says
// that nothing ran.
extern "C" QV_EXPORT int QV_CRYPT(void* block, void* buffer) {
    qv::require_item_count("QV_CRYPT", 2);
    if (!qv::item_holds(1, block, sizeof(qv::remote::CryptoControlBlock))) return qv::kItemShort;
    qv::remote::DataItem item{buffer, qv::size_or(qv::cobol_item_size(2, buffer), qv::remote::kUnknownSize)};
    qv::remote::session_crypt(qv::record_at<qv::remote::CryptoControlBlock>(block), item);
    // 0 says only that the call ran; the function's own outcome is the block's return code.
    return 0;
}
