// What the two files of the socket wrapper module share.
#pragma once

#include "runtime/syscall/wrapper_engine.h"

namespace qv::remote::detail {

// How a wrapper's failure is reported after its failure line is in the
// trace line; each family keeps the form its design gives it.
enum class ErrorReport {
    // The failure line (unless the wrapper wrote it itself), the code line
    // and the error-text line.
    Lines,
    // The byte-order wrappers: they write the failure line themselves and
    // the report writes the line once more as it stands (near blank after a
    // logged line), then the code line and the error-text line.
    RepeatedLine,
    // accept, bind, closesocket, connect: the failure line, then one line
    // with the code and its text.
    CodeAndText,
};
ErrorReport error_report_of(const wrap::Wrapper& wrapper);

}  // namespace qv::remote::detail
