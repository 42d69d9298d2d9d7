// The CryptoAPI stand-in on OpenSSL 3 (see qvplat/crypto.h).
//
// OpenSSL runs in a library context of its own with the default and the
// legacy provider loaded (RC2 lives in the legacy one), so the process's
// global OpenSSL state is left alone. RC2 is run without OpenSSL's padding;
// PKCS#5 padding is added and checked here so that a bad pad is reported
// as NTE_BAD_DATA, and CBC chaining across calls that are not final follows
// the platform (the IV restarts after a final call). An RC2 key keeps its
// cipher contexts with the key schedule made once; each call sets its IV.
#include "qvplat/crypto.h"

#include "qvplat/handles.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/paths.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace win;
using Bytes = std::vector<unsigned char>;

constexpr DWORD NTE_BAD_KEY_STATE = 0x8009000Bu;
constexpr DWORD NTE_BAD_VER = 0x80090007u;

// ---- OpenSSL context ----------------------------------------------------------

struct OpenSsl {
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_CIPHER* rc2 = nullptr;  // null when the legacy provider is missing
};

// Builds the context on the first call; C++ runs the initialiser of a static local once even when
// threads race for it. The struct has no destructor, so the context and the cipher last as long as
// the process. The same first call registers the texts for the NTE_ codes.
const OpenSsl& openssl() {
    static OpenSsl o = [] {
        OpenSsl s;
        s.ctx = OSSL_LIB_CTX_new();
        OSSL_PROVIDER_load(s.ctx, "default");
        OSSL_PROVIDER_load(s.ctx, "legacy");
        // The fetch must come after both loads, because it searches only the providers loaded into
        // this context. A null result is kept and tested where RC2 is needed, so RSA and hashes
        // still work without it.
        s.rc2 = EVP_CIPHER_fetch(s.ctx, "RC2-CBC", nullptr);
        qvplat::add_error_texts({
            {NTE_BAD_UID, "Bad UID."},
            {NTE_BAD_HASH, "Bad Hash."},
            {NTE_BAD_KEY, "Bad Key."},
            {NTE_BAD_LEN, "Bad Length."},
            {NTE_BAD_DATA, "Bad Data."},
            {NTE_BAD_VER, "Bad Version of provider."},
            {NTE_BAD_ALGID, "Invalid algorithm specified."},
            {NTE_BAD_FLAGS, "Invalid flags specified."},
            {NTE_BAD_TYPE, "Invalid type specified."},
            {NTE_BAD_KEY_STATE, "Key not valid for use in specified state."},
            {NTE_NO_KEY, "Key does not exist."},
            {NTE_EXISTS, "Object already exists."},
            {NTE_BAD_KEYSET, "Keyset does not exist"},
            {NTE_PROV_TYPE_NOT_DEF, "Provider type not defined."},
            {NTE_KEYSET_NOT_DEF, "The keyset is not defined."},
            {NTE_BAD_KEYSET_PARAM, "The keyset parameter is invalid."},
            {NTE_FAIL, "An internal error occurred."},
        });
        return s;
    }();
    return o;
}

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using Pkey = std::shared_ptr<EVP_PKEY>;
// Takes over the caller's reference. The pointer is shared because a key object and a running
// import can hold the same RSA key at once, and the last holder frees it.
Pkey wrap(EVP_PKEY* p) { return Pkey(p, PkeyFree{}); }

// Sets the last error and returns 0, so that an entry point can refuse with a single return
// statement.
BOOL fail(DWORD code) {
    SetLastError(code);
    return 0;
}

// Copies in the machine's own byte order, which is the little-endian order of the key blobs on a
// little-endian processor. memcpy also allows for fields that are not aligned.
void put32(unsigned char* p, uint32_t v) { std::memcpy(p, &v, 4); }
uint32_t get32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- objects ------------------------------------------------------------------

class Provider : public qvplat::HandleObject {
public:
    const char* kind() const override { return "crypto provider"; }
    std::string folder;  // the container's folder; empty for a verify context
};

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

class Key : public qvplat::HandleObject {
public:
    const char* kind() const override { return "crypto key"; }
    // Tells which members count: with CALG_RC2 the secret, the IVs and the contexts are used and
    // rsa stays null; with the RSA algorithms it is the other way round.
    ALG_ID alg = 0;
    bool exportable = false;
    Pkey rsa;          // RSA keys
    // False for a key read from a PUBLICKEYBLOB. CryptImportKey checks it before it unwraps a
    // session key with this one.
    bool has_private = false;
    Bytes secret;      // RC2 key bytes
    // The number of key bits that count in the RC2 key schedule. It starts as the length of the
    // secret and can then be set apart from it by KP_EFFECTIVE_KEYLEN.
    DWORD effective_bits = 0;
    // The IV a message starts with, zero until KP_IV sets it. Encrypting and decrypting leave it
    // alone.
    unsigned char iv[8] = {};
    // The IV for the next call: the last ciphertext block while a message is under way, and a copy
    // of iv again after the final call. Encryption and decryption share it, so two half-done
    // messages on one key would disturb each other.
    unsigned char running_iv[8] = {};
    // RC2: the key scheduled for decryption [0] and encryption [1], made at
    // first use and dropped when the effective length changes; `use` lets
    // one call at a time run on them.
    CipherCtx scheduled[2];
    std::mutex use;
};

class Hash : public qvplat::HandleObject {
public:
    ~Hash() override { EVP_MD_CTX_free(md); }
    const char* kind() const override { return "crypto hash"; }
    ALG_ID alg = 0;
    EVP_MD_CTX* md = nullptr;
    // Empty means that the hash still takes data; CryptHashData and CryptGetHashParam both use
    // this as the state flag.
    Bytes value;  // once finished
};

template <typename T>
std::shared_ptr<T> find(uint32_t handle) {
    // The shared pointer keeps the object alive for the rest of the call, even if another thread
    // erases the handle meanwhile. Callers take null as a bad handle.
    return qvplat::HandleTable::global().find<T>(handle);
}

// Callers take a returned 0 as a full table and report ERROR_NOT_ENOUGH_MEMORY.
uint32_t issue(std::shared_ptr<qvplat::HandleObject> object) {
    return qvplat::HandleTable::global().insert(std::move(object));
}

// ---- containers ------------------------------------------------------------------

std::string container_folder(std::string_view name) {
    // The container name comes from the caller, so it goes through safe_file_name before it
    // becomes part of a path.
    std::string file = qvplat::safe_file_name(name);
    std::filesystem::path dir = qvplat::home_subdir("crypto");
    ::chmod(dir.c_str(), 0700);
    return (dir / (file + ".keyset")).string();
}

// The name depends only on the spec, so a container holds at most one signature key and one
// exchange key. Any spec other than AT_SIGNATURE leads to the exchange file.
std::string key_file(const std::string& folder, DWORD spec) {
    return folder + (spec == AT_SIGNATURE ? "/signature.pem" : "/exchange.pem");
}

// Builds the PEM text in memory, writes it to a temporary file beside the target and renames that
// over it. Readers therefore see the old key or the whole new one, but no half-written file.
bool save_private_key(const std::string& path, EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher and no passphrase are given, which matches load_private_key, where no passphrase
    // is supplied either.
    if (!bio || !PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr)) {
        BIO_free(bio);
        return false;
    }
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The mode given to open counts only when the file is created, so fchmod also sets it on a
    // leftover temporary file. A short write counts as failure, and fsync comes before the rename
    // so that the final name does not point to data not yet stored.
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::write(fd, data, static_cast<size_t>(n)) == n && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // data points into the memory of the BIO, so it must be wiped before BIO_free gives that
    // memory back.
    OPENSSL_cleanse(data, static_cast<size_t>(n));
    BIO_free(bio);
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

// Gives null both for a file that cannot be opened and for one that does not parse; the callers
// report NTE_NO_KEY in both cases.
Pkey load_private_key(const std::string& path) {
    BIO* bio = BIO_new_file(path.c_str(), "r");
    if (!bio) return nullptr;
    EVP_PKEY* key = PEM_read_bio_PrivateKey_ex(bio, nullptr, nullptr, nullptr, openssl().ctx, nullptr);
    BIO_free(bio);
    return key ? wrap(key) : nullptr;
}

// ---- RSA ------------------------------------------------------------------------

Pkey generate_rsa(int bits) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(openssl().ctx, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    if (ctx && EVP_PKEY_keygen_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, bits) > 0)
        EVP_PKEY_generate(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    // key stays null unless the generation succeeded, so this one test covers a failure in any
    // step above.
    return key ? wrap(key) : nullptr;
}

// Expects the modulus with its most significant byte first, as BN_bin2bn reads it. Blobs hold it
// the other way round, so the caller reverses it first.
Pkey rsa_public(const Bytes& modulus_be, uint32_t exponent) {
    BIGNUM* n = BN_bin2bn(modulus_be.data(), static_cast<int>(modulus_be.size()), nullptr);
    BIGNUM* e = BN_new();
    BN_set_word(e, exponent);
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(openssl().ctx, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    // The selection names only the public part, so the resulting key can encrypt but not decrypt.
    if (ctx && params && EVP_PKEY_fromdata_init(ctx) > 0) EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(n);
    BN_free(e);
    return key ? wrap(key) : nullptr;
}

int rsa_bits(EVP_PKEY* key) { return EVP_PKEY_get_bits(key); }

// PKCS#1 v1.5 with the public key (encrypt = true) or the private key.
bool rsa_crypt(EVP_PKEY* key, bool encrypt, const Bytes& in, Bytes& out) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(openssl().ctx, key, nullptr);
    bool ok = ctx && (encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0;
    size_t n = 0;
    // With a null output the call only reports how much room is needed, which for decryption is an
    // upper bound.
    ok = ok && (encrypt ? EVP_PKEY_encrypt(ctx, nullptr, &n, in.data(), in.size())
                        : EVP_PKEY_decrypt(ctx, nullptr, &n, in.data(), in.size())) > 0;
    if (ok) {
        out.resize(n);
        ok = (encrypt ? EVP_PKEY_encrypt(ctx, out.data(), &n, in.data(), in.size())
                      : EVP_PKEY_decrypt(ctx, out.data(), &n, in.data(), in.size())) > 0;
        // Now n is the true length. Unwrapping a 16-byte secret with a 1024-bit key first makes
        // room for up to 128 bytes and is then cut to 16.
        out.resize(n);
    }
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

// ---- RC2 -------------------------------------------------------------------------

// The key's cipher context for one direction, its key schedule made on the
// first call; null when OpenSSL refuses the key.
EVP_CIPHER_CTX* scheduled_context(Key& key, bool encrypt) {
    // The caller must hold key.use, since the slot may be filled here.
    CipherCtx& slot = key.scheduled[encrypt ? 1 : 0];
    if (slot) return slot.get();
    const OpenSsl& o = openssl();
    if (!o.rc2) return nullptr;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    unsigned int bits = key.effective_bits;
    OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_CIPHER_PARAM_RC2_KEYBITS, &bits), OSSL_PARAM_END};
    const int enc = encrypt ? 1 : 0;
    // The order matters: the cipher is chosen first without a key, then the key length and the
    // effective bits are set, and only then is the key given, because the schedule is computed
    // from all three. Padding is turned off since the callers handle it.
    bool ok = ctx && EVP_CipherInit_ex2(ctx.get(), o.rc2, nullptr, nullptr, enc, nullptr) > 0 &&
              EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.secret.size())) > 0 &&
              EVP_CIPHER_CTX_set_params(ctx.get(), params) > 0 &&
              EVP_CipherInit_ex2(ctx.get(), nullptr, key.secret.data(), nullptr, enc, nullptr) > 0 &&
              EVP_CIPHER_CTX_set_padding(ctx.get(), 0) > 0;
    if (!ok) return nullptr;
    // The slot is filled only after complete success, so a failed attempt leaves it empty and the
    // next call tries again.
    slot = std::move(ctx);
    return slot.get();
}

// CBC over whole blocks, no padding; `iv` is updated to the last ciphertext block.
bool rc2_cbc(Key& key, bool encrypt, unsigned char* iv, unsigned char* data, size_t length) {
    // A context carries the state of one operation, so the lock must cover the choice of the
    // context, the setting of the IV and the update together.
    std::lock_guard lock(key.use);
    EVP_CIPHER_CTX* ctx = scheduled_context(key, encrypt);
    int out = 0;
    unsigned char last[8];
    // Decryption works in place and overwrites the ciphertext, so its last block is saved
    // beforehand for use as the next IV.
    if (length >= 8) std::memcpy(last, data + length - 8, 8);
    // Cipher and key are passed as null, which keeps the schedule already made and loads only the
    // IV.
    bool ok = ctx && EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv, encrypt ? 1 : 0) > 0 &&
              EVP_CipherUpdate(ctx, data, &out, data, static_cast<int>(length)) > 0;
    // When encrypting, the last ciphertext block is now in the buffer; when decrypting, it is the
    // saved copy. With 24 bytes that is bytes 16 to 23. An empty run leaves the IV unchanged.
    if (ok && length >= 8) std::memcpy(iv, encrypt ? data + length - 8 : last, 8);
    return ok;
}

std::shared_ptr<Key> new_rc2(Bytes secret, bool exportable) {
    auto key = std::make_shared<Key>();
    key->alg = CALG_RC2;
    key->exportable = exportable;
    // All bits count at first: a secret of 5 bytes gives 40. This must be read before the secret
    // is moved away on the next line.
    key->effective_bits = static_cast<DWORD>(secret.size() * 8);
    key->secret = std::move(secret);
    return key;
}

std::shared_ptr<Key> new_rsa(ALG_ID alg, Pkey pkey, bool has_private) {
    auto key = std::make_shared<Key>();
    key->alg = alg;
    key->rsa = std::move(pkey);
    key->has_private = has_private;
    return key;
}

// Hands `blob` out through (buffer, length) with the platform's size rules.
BOOL hand_out(const Bytes& blob, unsigned char* buffer, DWORD* length) {
    if (!length) return fail(ERROR_INVALID_PARAMETER);
    // The caller's room must be read first, because the needed size then replaces it, also when
    // the call fails for lack of room.
    DWORD room = *length;
    *length = static_cast<DWORD>(blob.size());
    // Without a buffer this is a question for the size, and it succeeds.
    if (!buffer) return 1;
    if (room < blob.size()) return fail(ERROR_MORE_DATA);
    std::memcpy(buffer, blob.data(), blob.size());
    return 1;
}

// CryptoAPI blobs store RSA numbers with the least significant byte first and OpenSSL works with
// the most significant first, so modulus and wrapped secrets are turned round on the way in and
// out.
void reverse(Bytes& b) { std::reverse(b.begin(), b.end()); }

}  // namespace

namespace win {

BOOL CryptAcquireContextA(HCRYPTPROV* provider, const char* container, const char* provider_name, DWORD type,
                          DWORD flags) {
    // Called for its side effect: the error texts are then registered even when this call is
    // refused below.
    openssl();
    if (!provider) return fail(ERROR_INVALID_PARAMETER);
    if (type != PROV_RSA_FULL) return fail(NTE_PROV_TYPE_NOT_DEF);
    // A null or empty name stands for the default provider. The three names accepted here all lead
    // to the same implementation.
    if (provider_name && *provider_name && std::strcmp(provider_name, "Microsoft Base Cryptographic Provider v1.0") &&
        std::strcmp(provider_name, "Microsoft Enhanced Cryptographic Provider v1.0") &&
        std::strcmp(provider_name, "Microsoft Strong Cryptographic Provider"))
        return fail(NTE_KEYSET_NOT_DEF);
    // Flags outside this mask are refused. 0x20 and 0x40 are let through and change nothing in
    // this function.
    constexpr DWORD kKnown = CRYPT_VERIFYCONTEXT | CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET | 0x20 | 0x40;
    if (flags & ~kKnown) return fail(NTE_BAD_FLAGS);
    auto p = std::make_shared<Provider>();
    // The comparison asks for all bits of the constant, so a part of them does not count as a
    // verify context. Such a context has no folder, and its keys live only in memory; naming a
    // container with it is an error.
    if ((flags & CRYPT_VERIFYCONTEXT) == CRYPT_VERIFYCONTEXT) {
        if (container && *container) return fail(NTE_BAD_FLAGS);
    } else {
        std::string name = container && *container ? container : "default";
        p->folder = container_folder(name);
        std::error_code ec;
        bool exists = std::filesystem::is_directory(p->folder, ec);
        // Deleting hands out no context: the handle is set to 0 and the call ends here.
        if (flags & CRYPT_DELETEKEYSET) {
            if (!exists) return fail(NTE_BAD_KEYSET);
            std::filesystem::remove_all(p->folder, ec);
            *provider = 0;
            return 1;
        }
        if (flags & CRYPT_NEWKEYSET) {
            if (exists) return fail(NTE_EXISTS);
            // mkdir also fails if the folder has appeared since the check above, so two callers
            // cannot both create the same container.
            if (::mkdir(p->folder.c_str(), 0700) != 0) return fail(NTE_FAIL);
        } else if (!exists) {
            return fail(NTE_BAD_KEYSET);
        }
    }
    uint32_t h = issue(p);
    if (!h) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *provider = h;
    return 1;
}

BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags) {
    if (!find<Provider>(provider)) return fail(ERROR_INVALID_HANDLE);
    if (flags) return fail(NTE_BAD_FLAGS);
    // Keys and hashes hold no pointer to their provider, so giving up the context does not alter
    // those objects.
    qvplat::HandleTable::global().erase(provider);
    return 1;
}

BOOL CryptGenKey(HCRYPTPROV provider, ALG_ID algorithm, DWORD flags, HCRYPTKEY* key) {
    auto p = find<Provider>(provider);
    if (!p) return fail(ERROR_INVALID_HANDLE);
    if (!key) return fail(ERROR_INVALID_PARAMETER);
    // The upper half of the flags carries the key length: 0x08000000 gives 0x0800, which is 2048
    // bits. Zero picks the default of the algorithm.
    DWORD bits = flags >> 16;
    bool exportable = flags & CRYPT_EXPORTABLE;
    std::shared_ptr<Key> k;
    if (algorithm == AT_KEYEXCHANGE || algorithm == CALG_RSA_KEYX || algorithm == AT_SIGNATURE ||
        algorithm == CALG_RSA_SIGN) {
        bool exchange = algorithm == AT_KEYEXCHANGE || algorithm == CALG_RSA_KEYX;
        if (bits == 0) bits = 1024;
        // Whole bytes are required because the blob code computes the modulus size as bits / 8.
        if (bits < 384 || bits > 16384 || bits % 8) return fail(NTE_BAD_FLAGS);
        Pkey pkey = generate_rsa(static_cast<int>(bits));
        if (!pkey) return fail(NTE_FAIL);
        // In a container the new pair is stored before a handle is issued, and it replaces an
        // earlier key of the same kind. In a verify context there is no folder and nothing is
        // written.
        if (!p->folder.empty() &&
            !save_private_key(key_file(p->folder, exchange ? AT_KEYEXCHANGE : AT_SIGNATURE), pkey.get()))
            return fail(NTE_FAIL);
        k = new_rsa(exchange ? CALG_RSA_KEYX : CALG_RSA_SIGN, pkey, true);
        k->exportable = exportable;
    } else if (algorithm == CALG_RC2) {
        if (bits == 0) bits = 128;
        if (bits < 40 || bits > 128 || bits % 8) return fail(NTE_BAD_FLAGS);
        // Checked here so that a missing RC2 shows when the key is made and not at its first use.
        if (!openssl().rc2) return fail(NTE_BAD_ALGID);
        Bytes secret(bits / 8);
        if (RAND_bytes_ex(openssl().ctx, secret.data(), secret.size(), 0) != 1) return fail(NTE_FAIL);
        k = new_rc2(std::move(secret), exportable);
    } else {
        return fail(NTE_BAD_ALGID);
    }
    uint32_t h = issue(k);
    if (!h) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *key = h;
    return 1;
}

BOOL CryptGetUserKey(HCRYPTPROV provider, DWORD key_spec, HCRYPTKEY* key) {
    auto p = find<Provider>(provider);
    if (!p) return fail(ERROR_INVALID_HANDLE);
    if (!key) return fail(ERROR_INVALID_PARAMETER);
    // Takes only the two key specs and not the CALG_ values, unlike CryptGenKey.
    if (key_spec != AT_KEYEXCHANGE && key_spec != AT_SIGNATURE) return fail(NTE_BAD_KEY);
    if (p->folder.empty()) return fail(NTE_NO_KEY);
    Pkey pkey = load_private_key(key_file(p->folder, key_spec));
    if (!pkey) return fail(NTE_NO_KEY);
    // Reads the file anew on each call, so two calls give two separate key objects with handles of
    // their own.
    auto k = new_rsa(key_spec == AT_KEYEXCHANGE ? CALG_RSA_KEYX : CALG_RSA_SIGN, pkey, true);
    k->exportable = true;
    uint32_t h = issue(k);
    if (!h) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *key = h;
    return 1;
}

BOOL CryptDestroyKey(HCRYPTKEY key) {
    auto k = find<Key>(key);
    if (!k) return fail(ERROR_INVALID_HANDLE);
    // Wipes the RC2 secret while the object is still at hand; for an RSA key the vector is empty
    // and this does nothing.
    OPENSSL_cleanse(k->secret.data(), k->secret.size());
    qvplat::HandleTable::global().erase(key);
    return 1;
}

BOOL CryptExportKey(HCRYPTKEY key, HCRYPTKEY export_key, DWORD blob_type, DWORD flags, unsigned char* blob,
                    DWORD* length) {
    auto k = find<Key>(key);
    if (!k) return fail(ERROR_INVALID_HANDLE);
    if (flags) return fail(NTE_BAD_FLAGS);
    // The 8-byte header: type, version 2, two zero bytes and the algorithm at offset 4.
    // CryptImportKey reads the same layout.
    Bytes out(8);
    out[1] = 2;
    if (blob_type == PUBLICKEYBLOB) {
        if (!k->rsa) return fail(NTE_BAD_KEY);
        out[0] = PUBLICKEYBLOB;
        put32(&out[4], k->alg);
        BIGNUM* n = nullptr;
        BIGNUM* e = nullptr;
        EVP_PKEY_get_bn_param(k->rsa.get(), OSSL_PKEY_PARAM_RSA_N, &n);
        EVP_PKEY_get_bn_param(k->rsa.get(), OSSL_PKEY_PARAM_RSA_E, &e);
        int bits = rsa_bits(k->rsa.get());
        // After the header come the magic, the bit length and the exponent, 4 bytes each, and then
        // the modulus. A 1024-bit key gives 8 + 12 + 128 = 148 bytes.
        Bytes rsa(12 + static_cast<size_t>(bits / 8));
        std::memcpy(&rsa[0], "RSA1", 4);
        put32(&rsa[4], static_cast<uint32_t>(bits));
        put32(&rsa[8], static_cast<uint32_t>(BN_get_word(e)));
        // Writes the modulus least significant byte first and pads it with zeros to its full
        // length; any other count means failure.
        bool ok = n && e && BN_bn2lebinpad(n, &rsa[12], bits / 8) == bits / 8;
        BN_free(n);
        BN_free(e);
        if (!ok) return fail(NTE_FAIL);
        out.insert(out.end(), rsa.begin(), rsa.end());
        return hand_out(out, blob, length);
    }
    if (blob_type == SIMPLEBLOB || blob_type == PLAINTEXTKEYBLOB) {
        if (k->alg != CALG_RC2) return fail(NTE_BAD_KEY);
        // Covers the wrapped form as well as the plain one. Public keys are handled above and need
        // no such permission.
        if (!k->exportable) return fail(NTE_BAD_KEY_STATE);
        out[0] = static_cast<unsigned char>(blob_type);
        put32(&out[4], CALG_RC2);
        if (blob_type == PLAINTEXTKEYBLOB) {
            unsigned char n[4];
            // The plain form is the header, the length of the secret and the secret: 8 + 4 + 16 =
            // 28 bytes for 128 bits.
            put32(n, static_cast<uint32_t>(k->secret.size()));
            out.insert(out.end(), n, n + 4);
            out.insert(out.end(), k->secret.begin(), k->secret.end());
        } else {
            auto wrapper = find<Key>(export_key);
            // The wrapping key must be an exchange key; its public half is enough, so a key
            // imported from a PUBLICKEYBLOB will do.
            if (!wrapper || !wrapper->rsa || wrapper->alg != CALG_RSA_KEYX) return fail(NTE_BAD_KEY);
            Bytes wrapped;
            // This also runs when only the size is asked for. PKCS#1 v1.5 padding is random, so
            // two exports of the same key differ in content but not in length: 8 + 4 + 128 = 140
            // bytes with a 1024-bit wrapping key.
            if (!rsa_crypt(wrapper->rsa.get(), true, k->secret, wrapped)) return fail(NTE_FAIL);
            reverse(wrapped);
            unsigned char alg[4];
            put32(alg, CALG_RSA_KEYX);
            out.insert(out.end(), alg, alg + 4);
            out.insert(out.end(), wrapped.begin(), wrapped.end());
        }
        BOOL ok = hand_out(out, blob, length);
        // The local copy holds the secret in the plain form, so it is wiped whether or not
        // hand_out succeeded.
        OPENSSL_cleanse(out.data(), out.size());
        return ok;
    }
    return fail(NTE_BAD_TYPE);
}

BOOL CryptImportKey(HCRYPTPROV provider, const unsigned char* blob, DWORD length, HCRYPTKEY public_key, DWORD flags,
                    HCRYPTKEY* key) {
    auto p = find<Provider>(provider);
    if (!p) return fail(ERROR_INVALID_HANDLE);
    if (!key || (!blob && length)) return fail(ERROR_INVALID_PARAMETER);
    // Ensures that the fixed header can be read; each case below then checks the length of its own
    // part before touching it.
    if (length < 8) return fail(NTE_BAD_DATA);
    if (blob[1] != 2) return fail(NTE_BAD_VER);
    ALG_ID alg = get32(blob + 4);
    bool exportable = flags & CRYPT_EXPORTABLE;
    std::shared_ptr<Key> k;
    switch (blob[0]) {
        case PUBLICKEYBLOB: {
            if (length < 20 || std::memcmp(blob + 8, "RSA1", 4) != 0) return fail(NTE_BAD_DATA);
            if (alg != CALG_RSA_KEYX && alg != CALG_RSA_SIGN) return fail(NTE_BAD_ALGID);
            uint32_t bits = get32(blob + 12);
            // The range is checked before the length, which keeps the sum small: 1024 bits need 20
            // + 128 = 148 bytes. Longer blobs are accepted and the rest is ignored.
            if (bits < 384 || bits > 16384 || bits % 8 || length < 20 + bits / 8) return fail(NTE_BAD_DATA);
            Bytes modulus(blob + 20, blob + 20 + bits / 8);
            reverse(modulus);
            Pkey pub = rsa_public(modulus, get32(blob + 16));
            if (!pub) return fail(NTE_BAD_DATA);
            k = new_rsa(alg, pub, false);
            // A public key has no secret to guard, so the flag does not depend on what the caller
            // passed.
            k->exportable = true;
            break;
        }
        case SIMPLEBLOB: {
            if (alg != CALG_RC2) return fail(NTE_BAD_ALGID);
            if (length < 12 || get32(blob + 8) != CALG_RSA_KEYX) return fail(NTE_BAD_DATA);
            Pkey unwrap;
            // Despite its name, public_key must refer to a key with a private half, because the
            // secret is decrypted with it. Without one, the exchange key stored in the container
            // is used; a verify context has none and ends in NTE_NO_KEY.
            if (public_key) {
                auto wrapper = find<Key>(public_key);
                if (!wrapper || !wrapper->has_private) return fail(NTE_BAD_KEY);
                unwrap = wrapper->rsa;
            } else if (!p->folder.empty()) {
                unwrap = load_private_key(key_file(p->folder, AT_KEYEXCHANGE));
            }
            if (!unwrap) return fail(NTE_NO_KEY);
            // The wrapped secret is as long as the modulus of the unwrapping key, so the blob's
            // expected length is known only once that key is found.
            size_t size = static_cast<size_t>(rsa_bits(unwrap.get()) / 8);
            if (length < 12 + size) return fail(NTE_BAD_DATA);
            Bytes wrapped(blob + 12, blob + 12 + size), secret;
            reverse(wrapped);
            // At most 128 bytes, that is 1024 bits, are taken as an RC2 secret; the plain form
            // below has the same limit.
            if (!rsa_crypt(unwrap.get(), false, wrapped, secret) || secret.empty() || secret.size() > 128)
                return fail(NTE_BAD_DATA);
            k = new_rc2(std::move(secret), exportable);
            break;
        }
        case PLAINTEXTKEYBLOB: {
            if (alg != CALG_RC2) return fail(NTE_BAD_ALGID);
            if (length < 12) return fail(NTE_BAD_DATA);
            uint32_t n = get32(blob + 8);
            // n is limited before it is added to 12, so a huge value in the blob cannot make the
            // sum wrap round.
            if (n == 0 || n > 128 || length < 12 + n) return fail(NTE_BAD_DATA);
            k = new_rc2(Bytes(blob + 12, blob + 12 + n), exportable);
            break;
        }
        default: return fail(NTE_BAD_TYPE);
    }
    uint32_t h = issue(k);
    if (!h) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *key = h;
    return 1;
}

BOOL CryptSetKeyParam(HCRYPTKEY key, DWORD param, const unsigned char* data, DWORD) {
    auto k = find<Key>(key);
    if (!k) return fail(ERROR_INVALID_HANDLE);
    if (!data) return fail(ERROR_INVALID_PARAMETER);
    if (k->alg != CALG_RC2) return fail(NTE_BAD_TYPE);
    switch (param) {
        case KP_IV:
            // Both copies are set, so a new IV also drops a chain under way. Eight bytes are read
            // from data, one RC2 block.
            std::memcpy(k->iv, data, 8);
            std::memcpy(k->running_iv, data, 8);
            return 1;
        case KP_EFFECTIVE_KEYLEN: {
            uint32_t bits = get32(data);
            if (bits < 1 || bits > 1024) return fail(NTE_BAD_DATA);
            // The lock keeps the contexts from being dropped while rc2_cbc runs on one of them.
            std::lock_guard lock(k->use);
            k->effective_bits = bits;
            // The old schedules were made with the former length; empty slots make
            // scheduled_context build them again at the next use.
            for (CipherCtx& ctx : k->scheduled) ctx.reset();
            return 1;
        }
        // Mode and padding cannot be changed: the one supported value is confirmed and any other
        // is refused.
        case KP_MODE: return get32(data) == CRYPT_MODE_CBC ? 1 : fail(NTE_BAD_DATA);
        case KP_PADDING: return get32(data) == PKCS5_PADDING ? 1 : fail(NTE_BAD_DATA);
        // Accepted without any effect on the key.
        case KP_SALT: return 1;
        default: return fail(NTE_BAD_TYPE);
    }
}

BOOL CryptGetKeyParam(HCRYPTKEY key, DWORD param, unsigned char* data, DWORD* length, DWORD) {
    auto k = find<Key>(key);
    if (!k) return fail(ERROR_INVALID_HANDLE);
    Bytes out;
    auto number = [&out](uint32_t v) {
        out.resize(4);
        put32(out.data(), v);
    };
    bool rc2 = k->alg == CALG_RC2;
    switch (param) {
        case KP_ALGID: number(k->alg); break;
        // For RC2 this is the length of the stored secret, which KP_EFFECTIVE_KEYLEN does not
        // change; for RSA it is the size of the modulus.
        case KP_KEYLEN: number(rc2 ? static_cast<uint32_t>(k->secret.size() * 8) : static_cast<uint32_t>(rsa_bits(k->rsa.get()))); break;
        // In bits: RC2 works on blocks of 8 bytes, hence 64, and an RSA block is as long as the
        // modulus.
        case KP_BLOCKLEN: number(rc2 ? 64 : static_cast<uint32_t>(rsa_bits(k->rsa.get()))); break;
        case KP_IV:
            if (!rc2) return fail(NTE_BAD_TYPE);
            // Returns the IV a message starts with, not the one reached in the middle of a chain.
            out.assign(k->iv, k->iv + 8);
            break;
        case KP_EFFECTIVE_KEYLEN:
            if (!rc2) return fail(NTE_BAD_TYPE);
            number(k->effective_bits);
            break;
        case KP_MODE:
            if (!rc2) return fail(NTE_BAD_TYPE);
            number(CRYPT_MODE_CBC);
            break;
        case KP_PADDING:
            if (!rc2) return fail(NTE_BAD_TYPE);
            number(PKCS5_PADDING);
            break;
        default: return fail(NTE_BAD_TYPE);
    }
    return hand_out(out, data, length);
}

BOOL CryptGenRandom(HCRYPTPROV provider, DWORD length, unsigned char* buffer) {
    if (!find<Provider>(provider)) return fail(ERROR_INVALID_HANDLE);
    if (length && !buffer) return fail(ERROR_INVALID_PARAMETER);
    // A length of 0 succeeds without calling OpenSSL, and buffer may then be null.
    if (length && RAND_bytes_ex(openssl().ctx, buffer, length, 0) != 1) return fail(NTE_FAIL);
    return 1;
}

BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, unsigned char* data, DWORD* length,
                  DWORD buffer_length) {
    auto k = find<Key>(key);
    if (!k) return fail(ERROR_INVALID_HANDLE);
    if (hash) return fail(NTE_BAD_HASH);
    if (flags) return fail(NTE_BAD_FLAGS);
    if (!length) return fail(ERROR_INVALID_PARAMETER);
    if (k->alg != CALG_RC2) return fail(NTE_BAD_KEY);
    DWORD n = *length;
    // Only the final call adds padding, so the earlier parts of a message must be whole blocks.
    if (!final && n % 8) return fail(NTE_BAD_DATA);
    // Padding is always added on the final call, even to whole blocks: 13 bytes become 16, and 16
    // become 24. Decryption relies on finding at least one padding byte.
    DWORD needed = final ? (n / 8 + 1) * 8 : n;
    if (!data) {
        *length = needed;
        return 1;
    }
    // buffer_length is the whole size of the buffer, which needs room for the padding; the data is
    // still untouched when this fails.
    if (needed > buffer_length) {
        *length = needed;
        return fail(ERROR_MORE_DATA);
    }
    // Each padding byte holds the number of padding bytes: 13 bytes of text get three bytes of
    // value 3, and 16 get eight of value 8.
    if (final) std::memset(data + n, static_cast<int>(needed - n), needed - n);
    if (!rc2_cbc(*k, true, k->running_iv, data, needed)) return fail(NTE_FAIL);
    // The next message starts from the IV set by KP_IV; without this it would chain on to the one
    // just ended.
    if (final) std::memcpy(k->running_iv, k->iv, 8);
    *length = needed;
    return 1;
}

BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, unsigned char* data, DWORD* length) {
    auto k = find<Key>(key);
    if (!k) return fail(ERROR_INVALID_HANDLE);
    if (hash) return fail(NTE_BAD_HASH);
    if (flags) return fail(NTE_BAD_FLAGS);
    if (!length || (!data && *length)) return fail(ERROR_INVALID_PARAMETER);
    if (k->alg != CALG_RC2) return fail(NTE_BAD_KEY);
    DWORD n = *length;
    // The final part cannot be empty, as the padding makes up at least one byte of it.
    if (n % 8 || (final && n == 0)) return fail(NTE_BAD_DATA);
    if (n && !rc2_cbc(*k, false, k->running_iv, data, n)) return fail(NTE_FAIL);
    // A part that is not final keeps its length and its chain; the padding is looked for only at
    // the end of the message.
    if (!final) return 1;
    // Done before the padding is checked, so a refused message also leaves the key ready for a new
    // one.
    std::memcpy(k->running_iv, k->iv, 8);
    unsigned pad = data[n - 1];
    bool good = pad >= 1 && pad <= 8;
    // Every padding byte must hold the count. If 24 decrypted bytes end in eight bytes of value 8,
    // 16 remain; if they end in 2 with another value before it, the data is refused.
    for (unsigned i = 0; good && i < pad; ++i) good = data[n - 1 - i] == pad;
    if (!good) return fail(NTE_BAD_DATA);
    *length = n - pad;
    return 1;
}

BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash) {
    if (!find<Provider>(provider)) return fail(ERROR_INVALID_HANDLE);
    if (!hash) return fail(ERROR_INVALID_PARAMETER);
    // Keyed hashes are not offered, so a key handle is refused just as any flag is.
    if (key || flags) return fail(key ? NTE_BAD_KEY : NTE_BAD_FLAGS);
    const char* name = algorithm == CALG_MD5 ? "MD5" : algorithm == CALG_SHA1 ? "SHA1" : algorithm == CALG_SHA_256 ? "SHA256" : nullptr;
    if (!name) return fail(NTE_BAD_ALGID);
    auto h = std::make_shared<Hash>();
    h->alg = algorithm;
    h->md = EVP_MD_CTX_new();
    EVP_MD* md = EVP_MD_fetch(openssl().ctx, name, nullptr);
    bool ok = h->md && md && EVP_DigestInit_ex2(h->md, md, nullptr) > 0;
    // The digest context keeps a reference of its own, so the fetched one can be released at once,
    // also on failure.
    EVP_MD_free(md);
    if (!ok) return fail(NTE_BAD_ALGID);
    uint32_t handle = issue(h);
    if (!handle) return fail(ERROR_NOT_ENOUGH_MEMORY);
    *hash = handle;
    return 1;
}

BOOL CryptHashData(HCRYPTHASH hash, const unsigned char* data, DWORD length, DWORD flags) {
    auto h = find<Hash>(hash);
    if (!h) return fail(ERROR_INVALID_HANDLE);
    if (flags) return fail(NTE_BAD_FLAGS);
    if (!h->value.empty()) return fail(NTE_BAD_HASH);  // finished by HP_HASHVAL
    if (length && !data) return fail(ERROR_INVALID_PARAMETER);
    return EVP_DigestUpdate(h->md, data, length) > 0 ? 1 : fail(NTE_FAIL);
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, unsigned char* data, DWORD* length, DWORD flags) {
    auto h = find<Hash>(hash);
    if (!h) return fail(ERROR_INVALID_HANDLE);
    if (flags) return fail(NTE_BAD_FLAGS);
    Bytes out(4);
    switch (param) {
        case HP_ALGID: put32(out.data(), h->alg); break;
        case HP_HASHSIZE: put32(out.data(), static_cast<uint32_t>(EVP_MD_CTX_get_size(h->md))); break;
        case HP_HASHVAL:
            // The first request finishes the digest, even one that only asks for the size, because
            // the value is computed before hand_out looks at the buffer. It is kept, since OpenSSL
            // can finish a digest only once, and the usual second call with a buffer gets the same
            // bytes.
            if (h->value.empty()) {
                Bytes value(EVP_MAX_MD_SIZE);
                unsigned int n = 0;
                if (EVP_DigestFinal_ex(h->md, value.data(), &n) <= 0) return fail(NTE_FAIL);
                value.resize(n);
                h->value = value;
            }
            out = h->value;
            break;
        default: return fail(NTE_BAD_TYPE);
    }
    return hand_out(out, data, length);
}

BOOL CryptDestroyHash(HCRYPTHASH hash) {
    if (!find<Hash>(hash)) return fail(ERROR_INVALID_HANDLE);
    // The destructor frees the digest context once the last shared pointer is gone, so a call
    // still running on this hash can end first.
    qvplat::HandleTable::global().erase(hash);
    return 1;
}

}  // namespace win
