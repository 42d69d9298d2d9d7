// The display user's setting of the functions that the service runs for a
// remote application (session role "C"). Nothing authenticates the
// application side, so functions that start programs, write files, folders,
// shortcuts, the environment or the registry run only when the display user
// names them.
#pragma once

#include <cstdint>

namespace qv::winfunc {

// A comma- or blank-separated list of function codes; when it is not set,
// the functions that only show, ask or read (and the clipboard and printing).
inline constexpr const char* kRemoteFunctionsSetting = "QVWAPI_REMOTE_FUNCTIONS";

bool remote_function_allowed(int16_t code);

}  // namespace qv::winfunc
