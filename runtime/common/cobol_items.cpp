// Item count and sizes of the current COBOL call. cobc passes each item as a
// plain pointer and keeps the item's field descriptor in the calling
// module's parameter table, which libcob lets us read back.
#include "runtime/common/cobol_items.h"

#include <libcob.h>

namespace qv {

int cobol_item_count() { return cob_is_initialized() ? cob_get_num_params() : -1; }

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
