// The display user's setting of the functions that the service runs for a
// remote application (session role "C"). Nothing authenticates the
// application side, so functions that start programs, write files, folders,
// shortcuts, the environment or the registry run only when the display user
// names them, and the functions run by default touch no file outside the
// folder the display user shared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::winfunc {

// A comma- or blank-separated list of function codes; when it is not set,
// the functions that only show, ask or read (and the clipboard and printing).
inline constexpr const char* kRemoteFunctionsSetting = "QVWAPI_REMOTE_FUNCTIONS";

bool remote_function_allowed(int16_t code);

// The folder whose files the display user shares with the application side
// (qvdisplay's --share); empty: none.
void set_shared_folder(const std::string& folder);

// The real path of `path`, empty when it does not exist.
std::string real_path(const std::string& path);

// `name` as a path inside the folder `root` (a real path): "\" counts as
// "/", a drive letter is dropped, a relative name is taken inside the
// folder and an absolute one counts when it lies there. Symbolic links are
// resolved before the check, so none leads out; a last part that does not
// exist yet counts when its folder lies there. Nothing when the name leads
// out of the folder or `root` is empty.
std::optional<std::string> path_inside(const std::string& root, std::string_view name);

// The display-side file that function `code` may touch for a remote
// application: the name as given when the setting names the function, else
// its path inside the shared folder; nothing when neither holds.
std::optional<std::string> remote_file_path(int16_t code, std::string_view name);

}  // namespace qv::winfunc
