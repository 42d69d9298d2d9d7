// The window procedures of the run time's window classes, by class name.
//
// The frame windows ("QV_01P" MDI frame, "QV_02P" main window, "QV_03P" base
// window, "QV_04P" image window) and the panel window ("QV_20P", also the
// dialog procedure of every panel dialog) set their procedure here once per
// process; the window manager registers each class with the procedure it
// finds. A class whose procedure was never set cannot be registered (the
// "GetWinProcPtr failed" fatal box).
#pragma once

#include <string_view>

#include "qvplat/window.h"

namespace qv::wm {

void set_class_procedure(std::string_view class_name, win::WindowProcedure procedure);
// The procedure set for `class_name`, or null.
win::WindowProcedure class_procedure(std::string_view class_name);

}  // namespace qv::wm
