// The CryptoAPI stand-in: RC2 against the RFC 2268 vectors, a session key
// carried between two key containers through the wrappers as the session
// encryption does it, the blobs byte for byte, bad blobs, and what the event
// log is not allowed to show.
#include "tests/support/log_text.h"
#include "kernel_fixture.h"

#include "qvplat/crypto.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "runtime/syscall/crypto.h"

#include <sys/stat.h>

namespace qvtest {
namespace {

using namespace win;

// Checks the platform's CryptoAPI functions directly and through the QX_ wrappers that take 32-bit
// items by address. Direct tests import a raw RC2 key inside a hand-built blob, which fixes the
// key and so the expected cipher bytes. The two-party test instead generates its keys and moves
// them by export and import, so it can check only blob headers, lengths and the round trip.
// Handles depend on an acquired context, and a length item is both input and output, so its value
// after one call feeds the next.
std::vector<unsigned char> hex(std::string_view text) {
    std::vector<unsigned char> out;
    // Two digits make one byte, so "88" gives the single byte 0x88. An odd last digit is dropped
    // by the i + 1 bound.
    for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

class CryptoTest : public KernelTest {};

TEST_F(CryptoTest, Rc2MatchesTheRfc2268Vectors) {
    HCRYPTPROV prov = 0;
    ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    // The effective length is in bits and independent of the key's size: "88" is a one-byte key
    // used with 64 effective bits, and the last two cases share a key but differ in cipher because
    // of this value alone.
    struct Case {
        const char* key;
        DWORD effective;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
        {"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
        {"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
        {"88", 64, "0000000000000000", "61a8a244adacccf0"},
        {"88bca90e90875a", 64, "0000000000000000", "6ccf4308974c267f"},
        {"88333dd7dc0698b55168795b5e37d6ba", 64, "0000000000000000", "1a807d272bbe5db1"},
        {"88333dd7dc0698b55168795b5e37d6ba", 128, "0000000000000000", "2269552ab0f85ca6"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> key = hex(c.key);
        // An eight-byte blob header (type, version 2, two reserved bytes, then the algorithm
        // 0x6602 with its low byte first), followed by the key length as four bytes and the key
        // itself. The length fits the one byte written here because the longest key has 16 bytes.
        std::vector<unsigned char> blob = {PLAINTEXTKEYBLOB, 2, 0, 0, 0x02, 0x66, 0, 0,
                                           static_cast<unsigned char>(key.size()), 0, 0, 0};
        blob.insert(blob.end(), key.begin(), key.end());
        HCRYPTKEY k = 0;
        ASSERT_TRUE(CryptImportKey(prov, blob.data(), static_cast<DWORD>(blob.size()), 0, 0, &k)) << c.key;
        unsigned char bits[4];
        // The parameter is passed as a byte pointer to a 32-bit value, so the number is copied in
        // its memory form.
        std::memcpy(bits, &c.effective, 4);
        ASSERT_TRUE(CryptSetKeyParam(k, KP_EFFECTIVE_KEYLEN, bits, 0));
        std::vector<unsigned char> data = hex(c.plain);
        // A final call always pads, so a full block of 8 bytes grows to 16. The buffer must have
        // that room before the call.
        data.resize(16);
        DWORD length = 8;
        // CBC with a zero IV: the first block is the block cipher itself.
        ASSERT_TRUE(CryptEncrypt(k, 0, 1, 0, data.data(), &length, 16));
        EXPECT_EQ(length, 16u);
        // Only the first block is compared with the vector; the second one is the encrypted
        // padding.
        EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 8), hex(c.cipher)) << c.key;
        ASSERT_TRUE(CryptDecrypt(k, 0, 1, 0, data.data(), &length));
        EXPECT_EQ(length, 8u);
        EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 8), hex(c.plain));
        length = 8;
        ASSERT_TRUE(CryptEncrypt(k, 0, 1, 0, data.data(), &length, 16));
        // The last cipher byte belongs to the padding block. Changing one bit scrambles that whole
        // block when it is decrypted, so it no longer ends in eight bytes of 8 and the final call
        // must refuse it.
        data[15] ^= 0x01;
        EXPECT_FALSE(CryptDecrypt(k, 0, 1, 0, data.data(), &length)) << "a bad pad";
        EXPECT_EQ(GetLastError(), NTE_BAD_DATA);
        CryptDestroyKey(k);
    }
    CryptReleaseContext(prov, 0);
}

// One key for many frames, as a session uses it: a new effective length
// takes effect on a key already used, each final call starts again from the
// key's IV, calls that are not final chain as one, and decryption between
// encryptions finds the same IV.
TEST_F(CryptoTest, AKeyUsedAgainFollowsItsEffectiveLengthAndIv) {
    HCRYPTPROV prov = 0;
    ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    std::vector<unsigned char> blob = {PLAINTEXTKEYBLOB, 2, 0, 0, 0x02, 0x66, 0, 0, 16, 0, 0, 0};
    std::vector<unsigned char> secret = hex("88333dd7dc0698b55168795b5e37d6ba");
    blob.insert(blob.end(), secret.begin(), secret.end());
    HCRYPTKEY k = 0;
    ASSERT_TRUE(CryptImportKey(prov, blob.data(), static_cast<DWORD>(blob.size()), 0, 0, &k));
    // Both passes encrypt a zero block under the same handle, with no import in between. A key
    // schedule kept from the first pass would give the 64-bit cipher again for 128 bits.
    for (auto [bits, cipher] : {std::pair{64u, "1a807d272bbe5db1"}, std::pair{128u, "2269552ab0f85ca6"}}) {
        ASSERT_TRUE(CryptSetKeyParam(k, KP_EFFECTIVE_KEYLEN, reinterpret_cast<const unsigned char*>(&bits), 0));
        std::vector<unsigned char> data(16);
        DWORD length = 8;
        ASSERT_TRUE(CryptEncrypt(k, 0, 1, 0, data.data(), &length, 16));
        EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 8), hex(cipher)) << bits;
    }
    const unsigned char iv[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(CryptSetKeyParam(k, KP_IV, iv, 0));
    std::vector<unsigned char> plain(24);
    // The values run from 0 to 161 without wrapping, so the three blocks all differ and a swapped
    // or repeated block would show.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<unsigned char>(i * 7);
    std::vector<unsigned char> whole = plain, parts = plain;
    // 24 bytes are three whole blocks, and the final call adds a fourth of padding, hence 32.
    whole.resize(32);
    parts.resize(32);
    DWORD length = 24;
    ASSERT_TRUE(CryptEncrypt(k, 0, 1, 0, whole.data(), &length, 32));
    ASSERT_EQ(length, 32u);
    length = 16;
    // Not final, so 16 bytes stay 16 and a buffer of exactly that size is enough. The next call
    // turns the last 8 bytes into 16 and fills parts to its end.
    ASSERT_TRUE(CryptEncrypt(k, 0, 0, 0, parts.data(), &length, 16));
    length = 8;
    ASSERT_TRUE(CryptEncrypt(k, 0, 1, 0, parts.data() + 16, &length, 16));
    // Equal only if the first part started from the IV again after the final call above, and the
    // second part chained on from the first part's last cipher block.
    EXPECT_EQ(parts, whole);
    std::vector<unsigned char> again = plain;
    again.resize(32);
    length = 32;
    ASSERT_TRUE(CryptDecrypt(k, 0, 1, 0, whole.data(), &length));
    ASSERT_EQ(length, 24u);
    EXPECT_EQ(std::vector<unsigned char>(whole.begin(), whole.begin() + 24), plain);
    length = 24;
    ASSERT_TRUE(CryptEncrypt(k, 0, 1, 0, again.data(), &length, 32));
    EXPECT_EQ(again, parts);
    CryptDestroyKey(k);
    CryptReleaseContext(prov, 0);
}

struct Party {
    int32_t prov = 0;
    int32_t exchange = 0;
};

// Alice's public key goes to Bob, who wraps a new session key with it and encrypts a frame; Alice
// reopens her container, unwraps the key with her stored private key and decrypts. The steps share
// rc and the length items, so their order matters.
TEST_F(CryptoTest, SessionKeyTravelsBetweenTwoContainersThroughTheWrappers) {
    Field<255> alice_name("Tavolin_Key"), bob_name("Bob_Key"), provider("Microsoft Enhanced Cryptographic Provider v1.0");
    int32_t type = PROV_RSA_FULL, zero = 0, newkeyset = CRYPT_NEWKEYSET, rc = -1;
    Party alice, bob;

    // A container that does not exist: captured although not tracing.
    qv::entry::QX_CRYPTACQUIRECONTEXT(&record_, &alice.prov, alice_name, provider, &type, &zero, &rc);
    EXPECT_EQ(rc, 0);
    // The NTE codes have their top bit set while the kept error is a signed number, so it is cast
    // before comparing.
    EXPECT_EQ(static_cast<uint32_t>(last_error()), NTE_BAD_KEYSET);
    qv::entry::QX_CRYPTACQUIRECONTEXT(&record_, &alice.prov, alice_name, provider, &type, &newkeyset, &rc);
    ASSERT_EQ(rc, 1);
    // The upper 16 bits of the flags carry the key length in bits: 1024 << 16 with the exportable
    // bit gives 0x04000001.
    int32_t exchange_flags = static_cast<int32_t>((1024u << 16) | CRYPT_EXPORTABLE), at_exchange = AT_KEYEXCHANGE;
    qv::entry::QX_CRYPTGENKEY(&record_, &alice.prov, &at_exchange, &exchange_flags, &alice.exchange, &rc);
    ASSERT_EQ(rc, 1);
    struct stat st {};
    ASSERT_EQ(stat((qvplat::home_dir() / "crypto" / "Tavolin_Key.keyset" / "exchange.pem").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Alice's public key, byte for byte in its blob form.
    unsigned char public_blob[250] = {};
    int32_t blob_length = sizeof public_blob, no_key = 0, public_type = PUBLICKEYBLOB;
    qv::entry::QX_CRYPTEXPORTKEY(&record_, &alice.exchange, &no_key, &public_type, &zero, public_blob, &blob_length,
                                 &rc);
    ASSERT_EQ(rc, 1);
    // 8 bytes of header, 12 of RSA key description and 128 of modulus (1024 bits) make 148. The 20
    // bytes checked next are the first two parts: the algorithm 0xa400, "RSA1", 1024 and the
    // exponent 65537, each number low byte first.
    ASSERT_EQ(blob_length, 148);
    EXPECT_EQ(std::vector<unsigned char>(public_blob, public_blob + 20),
              hex("0602000000a40000525341310004000001000100"));

    // Bob takes it, makes the RC2 session key and wraps it for Alice.
    qv::entry::QX_CRYPTACQUIRECONTEXT(&record_, &bob.prov, bob_name, provider, &type, &newkeyset, &rc);
    int32_t alice_public = 0;
    qv::entry::QX_CRYPTIMPORTKEY(&record_, &bob.prov, public_blob, &blob_length, &no_key, &zero, &alice_public, &rc);
    ASSERT_EQ(rc, 1);
    int32_t rc2 = CALG_RC2, session_flags = static_cast<int32_t>((128u << 16) | CRYPT_EXPORTABLE), bob_session = 0;
    qv::entry::QX_CRYPTGENKEY(&record_, &bob.prov, &rc2, &session_flags, &bob_session, &rc);
    ASSERT_EQ(rc, 1);
    unsigned char simple_blob[250] = {};
    int32_t simple_length = sizeof simple_blob, simple_type = SIMPLEBLOB;
    qv::entry::QX_CRYPTEXPORTKEY(&record_, &bob_session, &alice_public, &simple_type, &zero, simple_blob,
                                 &simple_length, &rc);
    ASSERT_EQ(rc, 1);
    // The 8-byte header, 4 bytes naming the wrapping algorithm and the 128-byte RSA result. The
    // header names RC2, the key being carried, and the next field 0xa400, the key that wraps it.
    ASSERT_EQ(simple_length, 140);
    EXPECT_EQ(std::vector<unsigned char>(simple_blob, simple_blob + 12), hex("010200000266000000a40000"));

    unsigned char iv[8];
    int32_t eight = 8, iv_param = KP_IV, keylen_param = KP_EFFECTIVE_KEYLEN, bits = 128;
    qv::entry::QX_CRYPTGENRANDOM(&record_, &bob.prov, &eight, iv, &rc);
    ASSERT_EQ(rc, 1);
    for (int32_t* key : {&bob_session}) {
        qv::entry::QX_CRYPTSETKEYPARAM(&record_, key, &iv_param, iv, &zero, &rc);
        qv::entry::QX_CRYPTSETKEYPARAM(&record_, key, &keylen_param, &bits, &zero, &rc);
    }
    unsigned char frame[64] = "Panel data, ledger line 42";
    int32_t final_block = 1, frame_length = 26, room = sizeof frame;
    qv::entry::QX_CRYPTENCRYPT(&record_, &bob_session, &zero, &final_block, &zero, frame, &frame_length, &room, &rc);
    ASSERT_EQ(rc, 1);
    // 26 bytes need 6 of padding to reach the next multiple of 8.
    EXPECT_EQ(frame_length, 32);

    // Alice, in a later run: the container still holds her pair.
    qv::entry::QX_CRYPTRELEASECONTEXT(&record_, &alice.prov, &zero, &rc);
    // No new-keyset flag this time, so success means that the container was found again and not
    // created.
    qv::entry::QX_CRYPTACQUIRECONTEXT(&record_, &alice.prov, alice_name, provider, &type, &zero, &rc);
    ASSERT_EQ(rc, 1);
    int32_t mine = 0;
    qv::entry::QX_CRYPTGETUSERKEY(&record_, &alice.prov, &at_exchange, &mine, &rc);
    ASSERT_EQ(rc, 1);
    int32_t alice_session = 0;
    qv::entry::QX_CRYPTIMPORTKEY(&record_, &alice.prov, simple_blob, &simple_length, &mine, &zero, &alice_session,
                                 &rc);
    ASSERT_EQ(rc, 1);
    // The blob carries the key but not its IV or effective length, so Alice sets the same two
    // values as Bob before she decrypts.
    qv::entry::QX_CRYPTSETKEYPARAM(&record_, &alice_session, &iv_param, iv, &zero, &rc);
    qv::entry::QX_CRYPTSETKEYPARAM(&record_, &alice_session, &keylen_param, &bits, &zero, &rc);
    trace_on();
    qv::entry::QX_CRYPTDECRYPT(&record_, &alice_session, &zero, &final_block, &zero, frame, &frame_length, &rc);
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(frame_length, 26);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 26), "Panel data, ledger line 42");
    std::string log = event_log();
    // Finding the line first gives the next check its meaning: an empty log would also hold no
    // panel data.
    EXPECT_NE(log.find("CryptDecrypt (Data/BytesDecrypted) <data not logged>"), std::string::npos);
    EXPECT_EQ(log.find("Panel data"), std::string::npos) << "decrypted data never reaches the log";

    // Bad blobs: short, corrupt, of an unknown type.
    unsigned char corrupt[140];
    std::memcpy(corrupt, simple_blob, sizeof corrupt);
    // Byte 60 lies in the wrapped key, which starts at 12, so the header stays valid and the
    // failure comes from unwrapping.
    corrupt[60] ^= 0xFF;
    // Five bytes are less than the header alone. 0x0209 is stored low byte first, giving type 9
    // with version 2, and its length of eight covers just a header.
    int32_t key = 0, five = 5, unknown_type[3] = {0x0209, 0, 0};
    struct Bad {
        unsigned char* blob;
        int32_t* length;
        uint32_t code;
    } bad[] = {
        {simple_blob, &five, NTE_BAD_DATA},
        {corrupt, &simple_length, NTE_BAD_DATA},
        {reinterpret_cast<unsigned char*>(unknown_type), &eight, NTE_BAD_TYPE},
    };
    for (const Bad& b : bad) {
        qv::entry::QX_CRYPTIMPORTKEY(&record_, &alice.prov, b.blob, b.length, &mine, &zero, &key, &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(static_cast<uint32_t>(last_error()), b.code);
    }
    int32_t bogus = 0x3330;
    qv::entry::QX_CRYPTDESTROYKEY(&record_, &bogus, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_INVALID_HANDLE));
    for (int32_t* k : {&alice_session, &mine, &alice.exchange, &bob_session, &alice_public})
        qv::entry::QX_CRYPTDESTROYKEY(&record_, k, &rc);
    qv::entry::QX_CRYPTRELEASECONTEXT(&record_, &alice.prov, &zero, &rc);
    qv::entry::QX_CRYPTRELEASECONTEXT(&record_, &bob.prov, &zero, &rc);
}

// A short frame encrypted in an area that still holds earlier plain data:
// the traced line shows the encrypted bytes and blanks, never what lies
// behind them.
TEST_F(CryptoTest, EncryptLineShowsNoBytesBeyondTheEncryptedOnes) {
    HCRYPTPROV prov = 0;
    ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    unsigned char blob[] = {PLAINTEXTKEYBLOB, 2, 0, 0, 0x02, 0x66, 0, 0, 5, 0, 0, 0, 1, 2, 3, 4, 5};
    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptImportKey(prov, blob, sizeof blob, 0, 0, &key));
    trace_on();
    // The frame is only "abc". Its cipher block overwrites the first 8 bytes, "abcLEFTO", and "VER
    // plain text of an earlier frame" stays behind it, which is what the last check looks for.
    char area[64] = "abcLEFTOVER plain text of an earlier frame";
    int32_t handle = static_cast<int32_t>(key), zero = 0, final_block = 1, length = 3, room = sizeof area, rc = 0;
    qv::entry::QX_CRYPTENCRYPT(&record_, &handle, &zero, &final_block, &zero, area, &length, &room, &rc);
    ASSERT_EQ(rc, 1);
    ASSERT_EQ(length, 8);
    std::string log = event_log();
    size_t at = log.find("CryptEncrypt (Data/BytesEncrypted)");
    ASSERT_NE(at, std::string::npos);
    // The label has 34 characters and one separator follows, so the data starts at 35. The 8
    // encrypted bytes are filled up to 20 with 12 blanks.
    EXPECT_EQ(log.substr(at + 35, 20), as_logged(std::string(area, 8)) + std::string(12, ' '));
    EXPECT_EQ(log.find("LEFTOVER"), std::string::npos);
    EXPECT_EQ(log.find("plain text"), std::string::npos);
    CryptDestroyKey(key);
    CryptReleaseContext(prov, 0);
}

TEST_F(CryptoTest, HashesAndBufferSizes) {
    HCRYPTPROV prov = 0;
    ASSERT_TRUE(CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(prov, CALG_SHA1, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const unsigned char*>("abc"), 3, 0));
    unsigned char value[20];
    // Too small on purpose: the call fails, sets length to the 20 bytes needed, and the second
    // call passes that value straight back. The failed call must leave the hash usable.
    DWORD length = 4;
    EXPECT_FALSE(CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(length, 20u);
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0));
    EXPECT_EQ(std::vector<unsigned char>(value, value + 20), hex("a9993e364706816aba3e25717850c26c9cd0d89d"));
    CryptDestroyHash(hash);
    EXPECT_FALSE(CryptAcquireContextA(&prov, "x", nullptr, 24, 0));
    EXPECT_EQ(GetLastError(), NTE_PROV_TYPE_NOT_DEF);
}

}  // namespace
}  // namespace qvtest
