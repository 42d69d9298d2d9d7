// The registry: keys, subkey trees and typed values kept in an SQLite
// database under $QV_HOME (registry.db), shared by every process of that home.
//
// The functions behave like their Windows namesakes: they return a Windows
// error code (0 on success) and, like those, leave the thread's last error
// alone. Key handles come from the process-wide handle table; the predefined
// roots keep their 0x8000000x values. Every write is one committed SQLite
// transaction (WAL, synchronous FULL), so a crash loses nothing committed and
// two processes may use the registry at once (they wait on a busy timeout).
#pragma once

#include <cstdint>

namespace win {

inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr uint32_t HKEY_USERS = 0x80000003u;
inline constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_QWORD = 11;

inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

inline constexpr int32_t ERROR_KEY_DELETED = 1018;
inline constexpr int32_t ERROR_REGISTRY_IO_FAILED = 1016;

int32_t RegOpenKeyExA(uint32_t key, const char* subkey, uint32_t options, uint32_t access, uint32_t* result);
int32_t RegCreateKeyExA(uint32_t key, const char* subkey, uint32_t reserved, const char* key_class,
                        uint32_t options, uint32_t access, const void* security, uint32_t* result,
                        uint32_t* disposition);
// With `data` null only the type and the length are returned; a length too
// small for the value gives ERROR_MORE_DATA with the length needed and leaves
// the data area untouched.
int32_t RegQueryValueExA(uint32_t key, const char* name, const void* reserved, uint32_t* type, unsigned char* data,
                         uint32_t* length);
int32_t RegSetValueExA(uint32_t key, const char* name, uint32_t reserved, uint32_t type, const unsigned char* data,
                       uint32_t length);
int32_t RegDeleteValueA(uint32_t key, const char* name);
int32_t RegCloseKey(uint32_t key);
// Deletes the named subkey with all its subkeys and values. An empty or
// missing name is refused with ERROR_INVALID_PARAMETER: it would name the open
// key or a whole root.
int32_t SHDeleteKeyA(uint32_t key, const char* subkey);

}  // namespace win

namespace qvplat {

// Key and value names are at most this long; longer ones are refused.
inline constexpr uint32_t kRegMaxNameLength = 255;

// Closes this process's database connection; it is reopened (under the
// then-current $QV_HOME) by the next call. Open key handles stay valid only
// when they name keys of the new database too. For tests.
void registry_reset();

}  // namespace qvplat
