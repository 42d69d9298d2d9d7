// What the printing sources share: the printer list, DEVMODE settings, page
// profiles and job numbers of the spool folder.
#pragma once

#include <string>
#include <vector>

#include "../gdi/gdi_objects.h"
#include "qvplat/print.h"

namespace qvplat::print {

struct Printer {
    std::string name;
    bool is_default = false;
    int paper = win::DMPAPER_A4;
    bool landscape = false;
    int dpi = 300;
};

std::vector<Printer> printers();
// The printer of that name (letter case aside); false when there is none.
bool find_printer(const char* name, Printer& out);
win::DEVMODEA devmode_of(const Printer& p);
// Takes orientation, paper and quality from a DEVMODE area of `size` bytes
// (one shorter than those fields changes nothing).
void apply_devmode(Printer& p, const void* devmode, size_t size);
gdi::PrinterProfile profile_of(const Printer& p);

// The next job number of the spool folder, its file `<job><extension>`
// created (and, with `fd`, left open for writing); 0 when none can be made.
int new_job(const char* extension, int* fd);
std::string job_file(int job, const char* extension);

}  // namespace qvplat::print
