// The typed requests of the layout module's channel that take more than one
// call: template records, diagnostics with inserts, items read at a position.
#include "precompiler/layout/channel.h"

namespace ybrw::layout {

void Channel::emit(std::string_view text, int16_t kind) { send_template(cb_, text, kind); }

void Channel::diagnostic(int n, std::string_view insert1, std::string_view insert2) {
    set_number(n);
    call(ybstm::kOpenDiagnostic);
    for (std::string_view insert : {insert1, insert2})
        if (!insert.empty()) emit(insert);
    call(ybstm::kIssueDiagnostic);
}

void Channel::diagnostic_number(int n, int32_t insert) {
    set_number(n);
    call(ybstm::kOpenDiagnostic);
    emit_number(insert);
    call(ybstm::kIssueDiagnostic);
}

std::string Channel::fetch_at(int32_t position, bool picture) {
    int32_t kept = handle_field();
    set_handle_field(position);
    if (picture) set_token_mark('1');
    std::string item = fetch();
    set_token_mark('0');
    set_handle_field(kept);
    return item;
}

}  // namespace ybrw::layout
