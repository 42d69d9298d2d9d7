// The run time built with the stand-in frame and panel windows
// (libqv32standin.so), for COBOL programs that show panels before the real
// window procedures exist.
#include "tests/support/standin_windows.h"

namespace {

const bool installed = (qvtest::install_standin_windows(), true);

}  // namespace
