// What must hold after every call of every generated program, whatever the
// person did and whatever the program asked: the panel stands where it
// stood, on the screen; the focus is on a control the person can see and
// reach; a window that scrolls its panel reaches the panel's right and
// bottom edges; the event log records each call's event once, as the program
// got it; every list, combo box, tree, check box and radio button shows the
// selection and state the program's items hold.
#pragma once

#include <cstddef>

#include "tests/manager/manager_fixture.h"
#include "tests/panel_gen/gen_model.h"

namespace qvtest::panel_gen {

// Checks the invariants after call `n` (0-based) of `program`, whose panel
// is `p`; call 0 starts the program's record of where its panel stands.
void check_invariants(const Program& program, Panel& p, size_t n);

}  // namespace qvtest::panel_gen
