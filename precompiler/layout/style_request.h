// The style request: the one 312-byte item of the STYLE service (YBPHSTY),
// which turns the style names of STYLE clauses into printer codes. The
// layout phase owns the request, fills it, calls the service and stores the
// returned codes as literal entries.
#pragma once

#include "qvplat/record.h"

namespace ybrw::layout {

struct StyleRequest {
    char function;               // 0: "1" printer-file statement, "2" begin style, "3" end style, "9" finish
    char negate;                 // 1
    char transient;              // 2: the combination check of the caller
    char code_delimiter;         // 3: quote character of the returned literal
    char deferred;               // 4
    char escape_form;            // 5: out: "1" run-time escape form, "2" PRIVATE statement
    char more_output;            // 6: out: "1" call again for the next piece
    char stack_slot;             // 7: "1" to "9": the run-time style routine's report file whose
                                 //    printer and style stack serve the request; else the phase's own
    char r8[2];
    char printer_file_state;     // 10: out
    char special_kind;           // 11: out
    qv::I16 name_count;          // 12
    qv::I16 text_length;         // 14
    qv::Text<100> statement;     // 16
    qv::I16 code_length;         // 116: out; with the two fields after it, a template record
    qv::I16 code_byte_count;     // 118: out
    qv::Text<160> code_text;     // 120: out
    qv::I16 diagnostic;          // 280: out: 0 or a diagnostic number for the caller
    qv::Text<30> diagnostic_name;  // 282: out
};
QV_RECORD_SIZE(StyleRequest, 312);
QV_FIELD_AT(StyleRequest, stack_slot, 7);
QV_FIELD_AT(StyleRequest, printer_file_state, 10);
QV_FIELD_AT(StyleRequest, name_count, 12);
QV_FIELD_AT(StyleRequest, statement, 16);
QV_FIELD_AT(StyleRequest, code_length, 116);
QV_FIELD_AT(StyleRequest, code_text, 120);
QV_FIELD_AT(StyleRequest, diagnostic, 280);
QV_FIELD_AT(StyleRequest, diagnostic_name, 282);

// The STYLE service the layout phase calls: YBPHSTY when the module holds
// it; until then a service that knows no styles (no printer file, no codes).
// Tests install their own.
using StyleService = void (*)(StyleRequest&);
StyleService set_style_service(StyleService service);

}  // namespace ybrw::layout
