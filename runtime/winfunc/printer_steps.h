// The printer steps that functions 130, 1014 and 1015 share with the print
// dialog (127): the printer choice through the print dialog, the release of
// what the dialog handed out, and the device settings laid over a printer's
// current ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/winfunc/service.h"

namespace qv::winfunc {

// What the print dialog handed out: held until release().
struct PrinterChoice {
    bool chosen = false;        // the dialog's result
    std::string name;           // the device name
    uint32_t dc = 0, devmode = 0, devnames = 0;
    void release(Call& c);
};

// Lets the user choose a printer (owner 0: the default printer, no dialog);
// the chosen device settings go to the start of `settings` (at most 156 bytes).
PrinterChoice choose_printer(Call& c, uint32_t owner, std::span<unsigned char> settings);

// The printer's current device settings with the caller's wishes in
// `settings` laid over them (each wished field that differs is flagged).
void apply_device_settings(Call& c, uint32_t printer, const std::string& name, std::span<unsigned char> settings);

// In place: the field's trailing blanks, control characters and NULs become
// NUL; its text up to the first NUL.
std::string trimmed_name(std::span<unsigned char> field);

// Opens the named printer (defaults: no data type, no settings, default
// access); the handle, or 0 (the failure captured for the common end).
uint32_t open_printer(Call& c, const std::string& name);

}  // namespace qv::winfunc
