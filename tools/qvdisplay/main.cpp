// qvdisplay: the display side of a remote session. Connects to the
// application side, shows its panels and answers them until it ends.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/qvdisplay/display_session.h"
#include "tools/qvdisplay/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(qv::display::usage().c_str(), stdout);
        return 0;
    }
    std::string error;
    std::optional<qv::display::Options> options = qv::display::parse_options(arguments, error);
    if (!options) {
        std::fprintf(stderr, "qvdisplay: %s\n%s", error.c_str(), qv::display::usage().c_str());
        return qv::display::kBadCommandLine;
    }
    return qv::display::DisplaySession(*options).run();
}
