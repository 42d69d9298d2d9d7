// Writes panels.bin for examples/listview into the folder given: MAIN with
// the application key ACME\LISTS, then LISTS.
#include <cstdio>
#include <string>

#include "tests/panelwnd/list_view_panels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qvtest::write_list_panels(std::string(argv[1]) + "/panels.bin", qvtest::list_main_panel(), qvtest::lists_panel());
    return 0;
}
