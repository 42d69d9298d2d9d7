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
    bool cups = false;  // a CUPS destination: finished jobs go to it with lp
};

// The spool printers (printers.ini, or the built-in PDF printer) followed by
// the CUPS destinations that do not share a name with one of them. The
// default is the one printers.ini marks, else CUPS's default, else the first.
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

// A finished job's file handed to the printer: queued with CUPS for a CUPS
// destination (raw bytes left as they are), nothing more for a spool
// printer, whose spool file is the print.
void deliver(const Printer& p, const std::string& file, const std::string& title, bool raw);

// The document name of a job: the text at a 32-bit address field of the
// caller's document information (`field` bytes into it), followed only
// inside the global-memory block that holds it; "" when there is none.
std::string document_name(const void* info, size_t field);

// A raw job of plain text (no NUL and no escape bytes) set as PDF pages at
// the printer's paper in the drawing core's fixed-pitch face: lines at LF,
// pages at FF and when full, tabs every eight columns, other control bytes
// dropped, each other byte one character as panel texts are drawn. False
// when the bytes are not plain text or the PDF cannot be written.
bool text_job_pdf(const std::string& raw_file, const std::string& pdf_file, const Printer& p);

struct CupsPrinters {
    std::vector<std::string> names;
    std::string default_name;
};
// The CUPS destinations (lpstat); none without the client or a scheduler.
CupsPrinters cups_printers();
bool cups_submit(const std::string& printer, const std::string& file, const std::string& title, bool raw);

}  // namespace qvplat::print
