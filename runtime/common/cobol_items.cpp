// Item count and sizes of the current COBOL call, from libcob's call frame.
#include "runtime/common/cobol_items.h"

#include <libcob.h>

namespace qv {

int cobol_item_count() { return cob_is_initialized() ? cob_get_num_params() : -1; }

size_t cobol_item_size(int n) {
    if (n < 1 || cobol_item_count() < n) return 0;
    const int size = cob_get_param_size(n);
    return size > 0 ? static_cast<size_t>(size) : 0;
}

}  // namespace qv
