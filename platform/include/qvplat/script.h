// The scripted user: answers to the simulated user interface (message boxes,
// the folder browser) wait one per line in the file $QV_HOME/script/<name>.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qvplat {

// The script file of one kind of question: $QV_HOME/script/<name>.
std::filesystem::path script_file(std::string_view name);

// Takes the next answer off the script `name`: its first line that is not
// blank, without a line end (LF or CR LF); the lines up to it are removed
// from the file. Nothing when the file is missing or holds no more answers.
// The file is locked while it is rewritten, so processes sharing one home
// take distinct answers.
std::optional<std::string> take_script_answer(std::string_view name);

}  // namespace qvplat
