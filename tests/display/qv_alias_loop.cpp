// A program that calls the alias QV the way the main-road program calls QV32:
// MAIN with action 1, then ORDER with action 0 again and again, each event
// printed. The panels are the main road's file panels.bin in the current
// folder. QV ends the run on -8010: the exit handler's line shows that the
// run ended as STOP RUN ends it (exit handlers run, output flushed).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "runtime/common/panel_records.h"
#include "tests/manager/orders_panels.h"

extern "C" int QV(void* panel1, void* panel2, void* panel3, void* panel4);

namespace {

struct Panel {
    unsigned char items[4][qvtest::kOrdersRecordSize];
};

int16_t call(Panel& p, int16_t action) {
    auto* control = reinterpret_cast<qv::panel::Panel1*>(p.items[0]);
    control->action.set(action);
    QV(p.items[0], p.items[1], p.items[2], p.items[3]);
    return control->event.get();
}

}  // namespace

int main() {
    static Panel main_panel, order;
    std::ifstream in("panels.bin", std::ios::binary);
    for (Panel* p : {&main_panel, &order})
        for (auto& item : p->items) in.read(reinterpret_cast<char*>(item), sizeof item);
    if (!in) {
        std::fprintf(stderr, "panels.bin: not readable\n");
        return 2;
    }
    std::atexit([] { std::printf("RUN ENDED\n"); });
    call(main_panel, qv::panel::kActionDisplayReturn);
    for (int i = 0; i < 8; ++i) std::printf("EVENT %d\n", call(order, qv::panel::kActionDisplay));
    std::printf("LOOP ENDED\n");
    return 0;
}
