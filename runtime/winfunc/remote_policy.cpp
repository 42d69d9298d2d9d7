// The functions run for a remote application: the display user's setting,
// else the functions that cannot start a program or change the machine.
#include "runtime/winfunc/remote_policy.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "qvplat/environment.h"

namespace qv::winfunc {

namespace {

constexpr int16_t kHarmless[] = {5,   8,   53,  57,  58,  67,  80,  125, 126, 127,  128,  129,  130,  131,
                                 132, 133, 134, 135, 136, 137, 139, 140, 1001, 1002, 1003, 1010, 1014, 1015, 1105};

}  // namespace

bool remote_function_allowed(int16_t code) {
    std::optional<std::string> setting = qvplat::get_env(kRemoteFunctionsSetting);
    if (!setting) return std::find(std::begin(kHarmless), std::end(kHarmless), code) != std::end(kHarmless);
    const std::string& list = *setting;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find_first_of(", ", at);
        if (end == std::string::npos) end = list.size();
        std::string word = list.substr(at, end - at);
        if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 6 &&
            std::stoi(word) == code)
            return true;
        at = end + 1;
    }
    return false;
}

}  // namespace qv::winfunc
