// The API control block: item 1 of the Windows function service entries
// (QVWAPI, QK_WINAPI) and the block QK_GET_RC_INFO fills after a failed
// wrapper call. The service owns the meaning of the return code and the
// function code; the wrapper module writes only the status and the message.
#pragma once

#include "qvplat/record.h"

namespace qv {

struct ApiControlBlock {
    I32 return_code;        // the service's return code
    I32 status;             // error code of the last captured failure (QK_GET_RC_INFO)
    Text<255> message;      // its text, blank-padded (QK_GET_RC_INFO)
    I16 function_code;      // the service's function code
};
QV_RECORD_SIZE(ApiControlBlock, 265);
QV_FIELD_AT(ApiControlBlock, return_code, 0);
QV_FIELD_AT(ApiControlBlock, status, 4);
QV_FIELD_AT(ApiControlBlock, message, 8);
QV_FIELD_AT(ApiControlBlock, function_code, 263);

}  // namespace qv
