// The Windows function service QVWAPI: numbered Windows functions run for
// the run time's modules through QX_WINAPI (seven items: the API control
// block and six function items).
//
// Each function is a descriptor in one table (function code, name, how a
// remote session forwards it, the lengths its items travel with, its body);
// one body of steps runs them all: entry (marker copy, return code 1,
// message of spaces), preparation (the module's trace registration), the
// function's body, and the common end. Until the window manager hands over
// its global area there is no remote session, so every function runs here.
//
// Built so far: function 80, the message box, and 1008, open a document. Any other code ends through
// the common end with return code 1, status 0 and a message of NULs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/common/api_control_block.h"

namespace qv::winfunc {

// How a function behaves on the application side of a remote session.
enum class Forwarding : uint8_t {
    Never,   // always runs where it is called
    Marker,  // forwarded unless the caller set the execute-here marker
    Role,    // always forwarded
};

// How a function's call ends.
enum class Ending : uint8_t {
    Common,  // return code 0: the wrapper layer's captured failure; else status 0, message NULs
    Own,     // the function set return code, status and message itself
};

// Items 2 to 7 of a call, numbered 2 to 7. The run time's own callers pass
// each item at its function's record length.
struct FunctionItems {
    void* item[8] = {};

    // Item k as `want` bytes, or empty when the caller omitted it.
    std::span<unsigned char> area(int k, size_t want) const;
};

struct Function {
    int16_t code;
    const char* name;
    Forwarding forwarding;
    int32_t lengths[6];  // bytes of items 2-7 that a forwarded call carries
    Ending (*body)(ApiControlBlock& block, const FunctionItems& items);
};

// The descriptor of a function code, or null for a code the service does not run.
const Function* find_function(int16_t code);

// Forgets this thread's service state (tests only).
void reset_thread_state_for_testing();

// Function 80 (message_box.cpp).
Ending message_box_function(ApiControlBlock& block, const FunctionItems& items);
// Function 1008, open a document (open_document.cpp).
Ending open_document_function(ApiControlBlock& block, const FunctionItems& items);

}  // namespace qv::winfunc

namespace qv::entry {
// QX_WINAPI: the counted call of the window manager and the edit masks.
int QX_WINAPI(void* block, void* item2, void* item3, void* item4, void* item5, void* item6, void* item7);
}  // namespace qv::entry
