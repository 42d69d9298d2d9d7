// The table of the run time's window procedures by class name.
#include "runtime/manager/procedures.h"

#include <map>
#include <mutex>
#include <string>

#include "runtime/frames/frame.h"
#include "runtime/panelwnd/panel_window.h"

namespace qv::wm {

namespace {

// The run time's own procedures: the frames and the panel window.
struct ProcedureTable {
    std::mutex lock;
    std::map<std::string, win::WindowProcedure, std::less<>> procedures{
        {"QV_01P", &frames::mdi_frame_procedure},  {"QV_02P", &frames::main_window_procedure},
        {"QV_03P", &frames::base_window_procedure}, {"QV_04P", &frames::image_window_procedure},
        {"QV_20P", &panelwnd::window_procedure}};
};

ProcedureTable& table() {
    static ProcedureTable t;
    return t;
}

}  // namespace

void set_class_procedure(std::string_view class_name, win::WindowProcedure procedure) {
    std::lock_guard guard(table().lock);
    table().procedures[std::string(class_name)] = procedure;
}

win::WindowProcedure class_procedure(std::string_view class_name) {
    std::lock_guard guard(table().lock);
    auto it = table().procedures.find(class_name);
    return it == table().procedures.end() ? nullptr : it->second;
}

}  // namespace qv::wm
