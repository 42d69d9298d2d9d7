// The process environment behind one lock, and its platform-shaped calls.
#include "qvplat/environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "qvplat/last_error.h"

namespace qvplat {

namespace {
// getenv/setenv are not safe against each other across threads; every access
// the platform and the run time make goes through this lock.
std::mutex& env_mutex() {
    // A function-local static is built on first use, so code running during static initialisation
    // can already take the lock.
    static std::mutex mutex;
    return mutex;
}

// '=' ends the name in an environment entry, and an embedded NUL would cut the name short at
// c_str(): "A\0B" would act on "A".
bool valid_name(std::string_view name) {
    return !name.empty() && name.find('=') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}
}  // namespace

std::optional<std::string> get_env(std::string_view name) {
    if (!valid_name(name)) return std::nullopt;
    std::string key(name);
    std::lock_guard lock(env_mutex());
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied while the lock is still held, because a later setenv or unsetenv may change the
    // storage that getenv points to.
    return std::string(value);
}

bool set_env(std::string_view name, std::string_view value) {
    if (!valid_name(name) || value.find('\0') != std::string_view::npos) return false;
    std::string key(name), text(value);
    std::lock_guard lock(env_mutex());
    return ::setenv(key.c_str(), text.c_str(), 1) == 0;
}

bool unset_env(std::string_view name) {
    if (!valid_name(name)) return false;
    std::string key(name);
    std::lock_guard lock(env_mutex());
    // unsetenv also succeeds for a name that is not set, so true does not prove the variable
    // existed.
    return ::unsetenv(key.c_str()) == 0;
}

}  // namespace qvplat

namespace win {

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
    if (name == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    auto value = qvplat::get_env(name);
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // Here the result counts the terminator, below it does not. For "abc", size 3 returns 4 and
    // leaves the buffer untouched; size 4 copies four bytes and returns 3.
    if (buffer == nullptr || value->size() + 1 > size) return static_cast<DWORD>(value->size() + 1);
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    return static_cast<DWORD>(value->size());
}

int SetEnvironmentVariableA(const char* name, const char* value) {
    if (name == nullptr || !*name || std::strchr(name, '=') != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A null value deletes the variable. The lookup comes first because unset_env cannot report a
    // missing name.
    if (value == nullptr) {
        if (!qvplat::get_env(name)) {
            SetLastError(ERROR_ENVVAR_NOT_FOUND);
            return 0;
        }
        return qvplat::unset_env(name) ? 1 : 0;
    }
    if (!qvplat::set_env(name, value)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return 1;
}

}  // namespace win
