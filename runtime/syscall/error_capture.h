// The failure side of the wrapper module: the last-error capture (QV_API's
// capture of a failed platform call), the common-dialog error decoder with
// its table of texts, the error-code trace, the fatal error box and the end
// of the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/common/cobol_items.h"
#include "runtime/syscall/wrapper_engine.h"

namespace qv::wrap {

// Exit status of a run ended by the fatal error box or by a call with a
// wrong number of items.
inline constexpr int kFatalExitStatus = kRunEndedStatus;

// Last-error capture: keeps GetLastError's code and its system text (for
// QK_GET_RC_INFO and QX_GETLASTERROR), writes the failure line when the
// wrapper put values into it, then the error line when the caller traces.
void last_error_capture(Call& call);

// Puts the kept failure into the trace line's value area: the system text
// from value position 1 (each CR LF one blank, at most 79 characters; a code
// without a text gets the unspecified-error text), the code in value field 5
// and "(Rc)" after it.
void place_captured_failure(Call& call);

// Common-dialog error decoder: keeps `code` with its fixed text for
// QK_GET_RC_INFO (QX_GETLASTERROR's code is left alone) and performs the
// error-code trace.
void decode_common_dialog_error(Call& call, int32_t code);
// The fixed English text of a common-dialog error code ("Unknown error."
// for a code outside the table).
std::string_view common_dialog_error_text(int32_t code);

// Writes an error line when the caller traces. One held back is dropped:
// a twin does not blank the line before its own, and would show the error
// text beside its values.
void write_error_line(Call& call);

// Error-code trace: the kept code (sign and nine digits) and the first 57
// characters of the kept text, written when the caller traces.
void error_code_trace(Call& call);

// Fatal error box: names the calling program (from the caller record copy),
// the routine and the error text; ends the run when closed.
[[noreturn]] void fatal_error_box(const LayerState& state, std::string_view routine, std::string_view text);

// Ends the run: the COBOL run unit stops (files closed) with kFatalExitStatus.
[[noreturn]] void end_run();

}  // namespace qv::wrap
