// Writes an example's panels.bin into the folder given (examples/run.sh):
// the main road's (examples/orders) or, with "wizard", the property-sheet
// example's (examples/wizard).
#include <cstdio>
#include <cstring>

#include "tests/manager/orders_panels.h"
#include "tests/manager/wizard_panels.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "wizard") != 0)) {
        std::fprintf(stderr, "usage: %s <folder> [wizard]\n", argv[0]);
        return 2;
    }
    std::filesystem::path file = std::filesystem::path(argv[1]) / "panels.bin";
    if (argc == 3)
        qvtest::write_wizard_panels(file);
    else
        qvtest::write_orders_panels(file);
    return 0;
}
