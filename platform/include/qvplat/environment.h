// The process environment, behind one lock.
//
// The real Linux environment holds the values; every read and write of the
// platform layer and the run time goes through these functions so that a
// write on one thread never races a read on another. The win:: forms keep
// the platform's size and error conventions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvplat {

// The value of `name`, or nothing when it is not set.
std::optional<std::string> get_env(std::string_view name);
// Sets `name` to `value` (an empty value is kept as empty).
bool set_env(std::string_view name, std::string_view value);
// Removes `name` from the environment.
bool unset_env(std::string_view name);

}  // namespace qvplat

namespace win {

using DWORD = uint32_t;

// Copies the value of `name` (NUL-terminated) into `buffer` and returns its
// length; when `size` is too small returns the size needed including the NUL
// and leaves the buffer untouched; returns 0 with last error
// ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);
// Sets `name` to `value`, or removes it when `value` is null. Returns 0 with
// ERROR_INVALID_PARAMETER for a null or empty name or one holding "=", or
// ERROR_ENVVAR_NOT_FOUND when removing a variable that is not set.
int SetEnvironmentVariableA(const char* name, const char* value);

}  // namespace win
