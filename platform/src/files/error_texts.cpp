// System texts of the codes the kernel-side platform areas fail with beyond
// the common ones of the message table: registry, process, locale, clipboard
// and folder-browser codes, and the HRESULTs of COM and the shell. They are
// entered when the library loads (files.cpp asks for them), so that the first
// captured failure of any of these areas already finds its text.
#include "qvplat/files.h"
#include "qvplat/last_error.h"

namespace qvplat {

bool enter_kernel_error_texts() {
    add_error_texts({
        {17, "The system cannot move the file to a different disk drive."},
        {31, "A device attached to the system is not functioning."},
        {111, "The file name is too long."},
        {112, "There is not enough space on the disk."},
        {158, "The segment is already unlocked."},
        {193, "%1 is not a valid Win32 application."},
        {206, "The filename or extension is too long."},
        {267, "The directory name is invalid."},
        {1004, "Invalid flags."},
        {1016, "An I/O operation initiated by the registry failed unrecoverably."},
        {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
        {1113, "No mapping for the Unicode character exists in the target multi-byte code page."},
        {1168, "Element not found."},
        {1223, "The operation was canceled by the user."},
        {0x80004002u, "No such interface supported"},
        {0x80004003u, "Invalid pointer"},
        {0x80004005u, "Unspecified error"},
        {0x80070002u, "The system cannot find the file specified."},
        {0x80070057u, "The parameter is incorrect."},
        {0x8007000Eu, "Not enough storage is available to complete this operation."},
        {0x80010106u, "Cannot change thread mode after it is set."},
        {0x800401F0u, "CoInitialize has not been called."},
        {0x800401F3u, "Invalid class string"},
        {0x80040154u, "Class not registered"},
        {0x80040110u, "Class does not support aggregation (or class object is remote)"},
    });
    return true;
}

}  // namespace qvplat
