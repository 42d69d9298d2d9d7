// Writes the field-input example's panels.bin into the folder given
// (examples/run.sh).
#include <cstdio>

#include "tests/panelwnd/entry_panel.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qvtest::write_entry_panels(std::filesystem::path(argv[1]) / "panels.bin");
    return 0;
}
