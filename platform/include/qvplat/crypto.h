// The CryptoAPI stand-in on OpenSSL 3: one provider type (PROV_RSA_FULL,
// the Base and Enhanced provider names), key containers, the RSA exchange
// key pair, RC2 session keys (CBC, PKCS#5 padding, through OpenSSL's legacy
// provider), key blobs, hashes and random bytes.
//
//  - A key container is a file in $QV_HOME/crypto (folder 0700, file 0600)
//    holding the container's private keys; it lasts between runs.
//  - Blobs keep the platform's byte layouts: PUBLICKEYBLOB (BLOBHEADER 06 02,
//    CALG_RSA_KEYX, "RSA1", bit length, exponent, modulus little-endian:
//    148 bytes for 1,024 bits), SIMPLEBLOB (BLOBHEADER 01 02, CALG_RC2,
//    CALG_RSA_KEYX, the PKCS#1 v1.5 encrypted key in reversed byte order) and
//    PLAINTEXTKEYBLOB (BLOBHEADER 08 02, key length, key bytes).
//  - Failures set the last error to the platform's NTE_ codes (0x8009xxxx)
//    or ERROR_MORE_DATA when a buffer is short (its length item then holds
//    the size needed).
#pragma once

#include <cstdint>

namespace win {

using DWORD = uint32_t;
using BOOL = int32_t;
using ALG_ID = uint32_t;
using HCRYPTPROV = uint32_t;
using HCRYPTKEY = uint32_t;
using HCRYPTHASH = uint32_t;

inline constexpr DWORD PROV_RSA_FULL = 1;
inline constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000u;
inline constexpr DWORD CRYPT_NEWKEYSET = 0x8;
inline constexpr DWORD CRYPT_DELETEKEYSET = 0x10;
inline constexpr DWORD CRYPT_EXPORTABLE = 0x1;

inline constexpr DWORD AT_KEYEXCHANGE = 1;
inline constexpr DWORD AT_SIGNATURE = 2;
inline constexpr ALG_ID CALG_RSA_KEYX = 0xA400;
inline constexpr ALG_ID CALG_RSA_SIGN = 0x2400;
inline constexpr ALG_ID CALG_RC2 = 0x6602;
inline constexpr ALG_ID CALG_MD5 = 0x8003;
inline constexpr ALG_ID CALG_SHA1 = 0x8004;
inline constexpr ALG_ID CALG_SHA_256 = 0x800C;

inline constexpr DWORD SIMPLEBLOB = 0x1;
inline constexpr DWORD PUBLICKEYBLOB = 0x6;
inline constexpr DWORD PLAINTEXTKEYBLOB = 0x8;

inline constexpr DWORD KP_IV = 1;
inline constexpr DWORD KP_SALT = 2;
inline constexpr DWORD KP_PADDING = 3;
inline constexpr DWORD KP_MODE = 4;
inline constexpr DWORD KP_ALGID = 7;
inline constexpr DWORD KP_BLOCKLEN = 8;
inline constexpr DWORD KP_KEYLEN = 9;
inline constexpr DWORD KP_EFFECTIVE_KEYLEN = 19;
inline constexpr DWORD CRYPT_MODE_CBC = 1;
inline constexpr DWORD PKCS5_PADDING = 1;

inline constexpr DWORD HP_ALGID = 1;
inline constexpr DWORD HP_HASHVAL = 2;
inline constexpr DWORD HP_HASHSIZE = 4;

inline constexpr DWORD NTE_BAD_DATA = 0x80090005u;
inline constexpr DWORD NTE_BAD_LEN = 0x80090004u;
inline constexpr DWORD NTE_BAD_KEY = 0x80090003u;
inline constexpr DWORD NTE_BAD_HASH = 0x80090002u;
inline constexpr DWORD NTE_BAD_ALGID = 0x80090008u;
inline constexpr DWORD NTE_BAD_FLAGS = 0x80090009u;
inline constexpr DWORD NTE_BAD_TYPE = 0x8009000Au;
inline constexpr DWORD NTE_BAD_UID = 0x80090001u;
inline constexpr DWORD NTE_NO_KEY = 0x8009000Du;
inline constexpr DWORD NTE_EXISTS = 0x8009000Fu;
inline constexpr DWORD NTE_BAD_KEYSET = 0x80090016u;
inline constexpr DWORD NTE_PROV_TYPE_NOT_DEF = 0x80090017u;
inline constexpr DWORD NTE_KEYSET_NOT_DEF = 0x80090019u;
inline constexpr DWORD NTE_BAD_KEYSET_PARAM = 0x8009001Fu;
inline constexpr DWORD NTE_FAIL = 0x80090020u;

BOOL CryptAcquireContextA(HCRYPTPROV* provider, const char* container, const char* provider_name, DWORD type,
                          DWORD flags);
BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags);
BOOL CryptGenKey(HCRYPTPROV provider, ALG_ID algorithm, DWORD flags, HCRYPTKEY* key);
BOOL CryptGetUserKey(HCRYPTPROV provider, DWORD key_spec, HCRYPTKEY* key);
BOOL CryptDestroyKey(HCRYPTKEY key);
BOOL CryptExportKey(HCRYPTKEY key, HCRYPTKEY export_key, DWORD blob_type, DWORD flags, unsigned char* blob,
                    DWORD* length);
BOOL CryptImportKey(HCRYPTPROV provider, const unsigned char* blob, DWORD length, HCRYPTKEY public_key, DWORD flags,
                    HCRYPTKEY* key);
BOOL CryptSetKeyParam(HCRYPTKEY key, DWORD param, const unsigned char* data, DWORD flags);
BOOL CryptGetKeyParam(HCRYPTKEY key, DWORD param, unsigned char* data, DWORD* length, DWORD flags);
BOOL CryptGenRandom(HCRYPTPROV provider, DWORD length, unsigned char* buffer);
BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, unsigned char* data, DWORD* length,
                  DWORD buffer_length);
BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, unsigned char* data, DWORD* length);
BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash);
BOOL CryptHashData(HCRYPTHASH hash, const unsigned char* data, DWORD length, DWORD flags);
BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, unsigned char* data, DWORD* length, DWORD flags);
BOOL CryptDestroyHash(HCRYPTHASH hash);

}  // namespace win
