// Item count and sizes of the current COBOL call. cobc passes each item as a
// plain pointer and keeps the item's field descriptor in the calling
// module's parameter table, which libcob lets us read back.
#include "runtime/common/cobol_items.h"

#include <libcob.h>

#include <cstdio>
#include <cstdlib>

namespace qv {

int cobol_item_count() { return cob_is_initialized() ? cob_get_num_params() : -1; }

void* passed_item(int n, void* item) {
    const int count = cobol_item_count();
    return count >= 0 && count < n ? nullptr : item;
}

void require_item_count(const char* entry, int takes) {
    if (const int passed = cobol_item_count(); passed >= 0 && passed != takes) end_run_on_item_count(entry, passed, takes);
}

void require_least_items(const char* entry, int least) {
    if (const int passed = cobol_item_count(); passed >= 0 && passed < least)
        end_run_on_item_count(entry, passed, least, false);
}

void end_run_on_item_count(const char* entry, int passed, int takes, bool exactly) {
    std::fprintf(stderr, "%s called with %d items; it takes %s %d. The run ends.\n", entry, passed,
                 exactly ? "exactly" : "at least", takes);
    end_run_unit(kRunEndedStatus);
}

void end_run_unit(int status) {
    std::fflush(nullptr);
    if (cob_is_initialized()) cob_stop_run(status);
    std::exit(status);
}

bool item_holds(int n, const void* item, size_t record) {
    if (item == nullptr) return false;
    const size_t size = cobol_item_size(n, item);
    return size == 0 || size >= record;
}

size_t cobol_item_size(int n, const void* item) {
    if (item == nullptr || n < 1 || !cob_is_initialized()) return 0;
    cob_global* global = cob_get_global_ptr();
    if (global == nullptr || global->cob_current_module == nullptr) return 0;
    if (n > global->cob_call_params) return 0;
    cob_field** params = global->cob_current_module->cob_procedure_params;
    if (params == nullptr || params[n - 1] == nullptr) return 0;
    const cob_field* field = params[n - 1];
    if (field->data != item) return 0;
    return field->size;
}

}  // namespace qv
