// The source input pass YBPHIPM: reads the main source with its COPY members,
// REPLACE text and conditional compilation, prints the listing of the source
// as read, and leaves the expanded source as a chain of line records in the
// main work store (handle at common +0xCC, copied to +0x56 and +0x6E at the
// end of the pass).
//
// Caller's contract (the parameter phase): call it, and call it again at once
// while the resume state (file and run block +0x21, one binary byte) is 1.
// Resume state 9 with return code "8" (common +0x04) means the main source
// could not be opened; 3 means a line-delivery step is due; 0 means the pass
// has ended. An abort inside the pass goes through YBPHABT, which does not
// return; should it return, the pass leaves resume state 0 so that no caller
// loops on it.
#pragma once

#include <cstdint>

namespace ybrw::input {

// The typed entry. `common` is the 220-byte phase common block, `option` the
// 320-byte option block, `file_run` the 316-byte file and run block.
void run_input_pass(unsigned char* common, unsigned char* option, unsigned char* file_run);

}  // namespace ybrw::input

// The phase entry under its own name (three items by reference).
extern "C" int YBPHIPM(void* common, void* option, void* file_run);
