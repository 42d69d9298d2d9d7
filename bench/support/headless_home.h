// A bench's home for the run time without a display: a fresh $QV_HOME with
// its script folder, no trace, and a scripted user whose input running out
// ends nothing.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "qvplat/environment.h"
#include "qvplat/window.h"

namespace qvbench {

inline std::filesystem::path headless_home(const std::string& name) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "script");
    qvplat::set_env("QV_HOME", home.string());
    qvplat::set_env("QV_HEADLESS", "1");
    qvplat::unset_env("QV");
    qvplat::unset_env("QV_32L");
    qvplat::set_input_exhausted_handler([](const std::string&) {});
    return home;
}

}  // namespace qvbench
