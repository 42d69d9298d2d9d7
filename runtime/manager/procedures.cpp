// The table of the run time's window procedures by class name.
#include "runtime/manager/procedures.h"

#include <map>
#include <mutex>
#include <string>

#include "runtime/panelwnd/panel_window.h"

namespace qv::wm {

namespace {

// The panel window's procedure is the run time's own; the frame classes get
// theirs from their modules.
struct ProcedureTable {
    std::mutex lock;
    std::map<std::string, win::WindowProcedure, std::less<>> procedures{{"QV_20P", &panelwnd::window_procedure}};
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
