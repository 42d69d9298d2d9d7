// The table of the Windows function service: one descriptor per function
// code (name, forwarding kind, length-table entries of items 2 to 7, the
// items it needs, the counts it takes from the caller, its body).
#include <algorithm>
#include <iterator>

#include "runtime/common/winfunc_records.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

using F = Forwarding;
// The record's size, 1313 bytes, serves as the length of item 2 in the rows of functions 5, 6 and
// 7, so those rows follow the structure.
constexpr int32_t kIni = sizeof(IniRequest);
// Used by the rows 1104 to 1107 only; the rows 1004 to 1007 share their body but are never
// forwarded and carry placeholder lengths of 1.
constexpr int32_t kRegistry = sizeof(RegistryRecord);

// Row 53 shows how to read an entry: item 2 has 313 bytes, items 3 to 7 have 1024 each, and 6
// items are needed, counted from item 2. Its count {2, 301, 6} says that item 2 holds, at offset
// 301, the size of item 6; {2, 305, 7} does the same for item 7. An item a function does not use
// has length 1. Sizes written as plain numbers, such as 313 or 22, must be kept equal to the
// record sizes in function_records.h, and count offsets to the fields there. registry_function
// serves eight rows, so a change to it reaches all of them.
constexpr Function kFunctions[] = {
    {1, "FUNC-APPEND-MENU", F::Never, {1, 1, 1, 1, 1, 1}, 4, {}, append_menu_function},
    {3, "FUNC-FILE-COPY-DELETE", F::Marker, {1024, 1024, 4, 1, 1, 1}, 3, {}, copy_file_function},
    {4, "FUNC-CREATE-DIRECTORY", F::Marker, {1024, 1, 1, 1, 1, 1}, 1, {}, create_directory_function},
    {5, "FUNC-INI-READ", F::Marker, {kIni, 1023, 1, 1, 1, 1}, 2, {}, ini_read_function},
    {6, "FUNC-INI-WRITE", F::Marker, {kIni, 1023, 1, 1, 1, 1}, 2, {}, ini_write_function},
    {7, "FUNC-INI-WRITE-SECTION", F::Marker, {kIni, 1023, 1, 1, 1, 1}, 2, {}, ini_write_section_function},
    {8, "FUNC-PRINTER-LIST", F::Marker, {80, 4, 4, 23600, 1, 1}, 4, {}, printer_list_function},
    {53, "FUNC-OPEN-FILE-DIALOG", F::Role, {313, 1024, 1024, 1024, 1024, 1024}, 6, {{2, 301, 6}, {2, 305, 7}},
     open_file_dialog_function},
    {57, "FUNC-SAVE-FILE-DIALOG", F::Role, {313, 1024, 1024, 1024, 1024, 1024}, 6, {{2, 301, 6}, {2, 305, 7}},
     save_file_dialog_function},
    {58, "FUNC-OS-VERSION", F::Marker, {148, 1, 1, 1, 1, 1}, 1, {}, os_version_function},
    {67, "FUNC-WINDOWS-DIRECTORY", F::Marker, {1024, 4, 4, 1, 1, 1}, 3, {{3, 0, 2}}, windows_directory_function},
    {80, "FUNC-MESSAGE-BOX", F::Role, {sizeof(MessageBoxRecord), 1, 1, 1, 1, 1}, 1, {}, message_box_function},
    {124, "FUNC-RUN-PROGRAM", F::Marker, {1024, 4, 1, 1, 1, 1}, 2, {}, run_program_function},
    {125, "FUNC-PLAY-SOUND", F::Marker, {sizeof(SoundRecord), 1, 1, 1, 1, 1}, 1, {}, play_sound_function},
    {126, "FUNC-SPECIAL-FOLDER", F::Marker, {1024, 4, 1, 1, 1, 1}, 2, {}, special_folder_function},
    {127, "FUNC-PRINT-DIALOG", F::Role, {256, 156, 1, 1, 1, 1}, 2, {}, print_dialog_function},
    {128, "FUNC-FONT-DIALOG", F::Role, {22, 60, 1, 1, 1, 1}, 2, {}, font_dialog_function},
    {129, "FUNC-COLOR-DIALOG", F::Role, {16, 64, 1, 1, 1, 1}, 2, {}, colour_dialog_function},
    {130, "FUNC-OPEN-PRINTER", F::Marker, {4, 104, 156, 1, 1, 1}, 3, {}, open_printer_function},
    {131, "FUNC-START-DOC-PRINTER", F::Marker, {4, 60, 1, 1, 1, 1}, 2, {}, start_document_function},
    {132, "FUNC-START-PAGE-PRINTER", F::Marker, {4, 1, 1, 1, 1, 1}, 1, {}, start_page_function},
    {133, "FUNC-WRITE-PRINTER", F::Marker, {4, 8, kCounted, 1, 1, 1}, 3, {{3, 0, 4}}, write_printer_function},
    {134, "FUNC-END-PAGE-PRINTER", F::Marker, {4, 1, 1, 1, 1, 1}, 1, {}, end_page_function},
    {135, "FUNC-END-DOC-PRINTER", F::Marker, {4, 1, 1, 1, 1, 1}, 1, {}, end_document_function},
    {136, "FUNC-CLOSE-PRINTER", F::Marker, {4, 1, 1, 1, 1, 1}, 1, {}, close_printer_function},
    {137, "FUNC-GET-ENVIRONMENT", F::Marker, {4, 512, kCounted, 1, 1, 1}, 3, {{2, 0, 4}}, get_environment_function},
    {138, "FUNC-SET-ENVIRONMENT", F::Marker, {4, 512, kCounted, 1, 1, 1}, 3, {{2, 0, 4}}, set_environment_function},
    {139, "FUNC-COMPUTER-NAME", F::Marker, {32, 1, 1, 1, 1, 1}, 1, {}, computer_name_function},
    {140, "FUNC-USER-NAME", F::Marker, {260, 1, 1, 1, 1, 1}, 1, {}, user_name_function},
    {1001, "FUNC-CLIPBOARD-PUT", F::Role, {20, 32000, 1, 1, 1, 1}, 2, {}, clipboard_put_function},
    {1002, "FUNC-CLIPBOARD-GET", F::Role, {20, 32000, 1, 1, 1, 1}, 2, {}, clipboard_get_function},
    {1003, "FUNC-CLIPBOARD-TEST", F::Role, {20, 1, 1, 1, 1, 1}, 1, {}, clipboard_test_function},
    {1004, "FUNC-REGISTRY-SET", F::Never, {1, 1, 1, 1, 1, 1}, 1, {}, registry_function},
    {1005, "FUNC-REGISTRY-QUERY", F::Never, {1, 1, 1, 1, 1, 1}, 1, {}, registry_function},
    {1006, "FUNC-REGISTRY-DELETE-VALUE", F::Never, {1, 1, 1, 1, 1, 1}, 1, {}, registry_function},
    {1007, "FUNC-REGISTRY-DELETE-KEY", F::Never, {1, 1, 1, 1, 1, 1}, 1, {}, registry_function},
    {1008, "FUNC-OPEN-DOCUMENT", F::Role, {4, 100, 20, 1024, 1530, 1}, 5, {}, open_document_function},
    {1009, "FUNC-SEND-MAIL", F::Marker, {sizeof(MailRequest), 1, 1, 1, 1, 1}, 1, {}, send_mail_function},
    {1010, "FUNC-BROWSE-FOLDER", F::Role, {12, 300, 1024, 1, 1, 1}, 3, {}, browse_folder_function},
    {1011, "FUNC-HTTP-GET", F::Never, {1, 1, 1, 1, 1, 1}, 2, {{2, 70, 3}}, http_get_function},
    {1012, "FUNC-FILE-COPY-DELETE-LOCAL", F::Never, {1, 1, 1, 1, 1, 1}, 3, {}, copy_local_function},
    {1013, "FUNC-CREATE-SHORTCUT", F::Role, {1308, 1, 1, 1, 1, 1}, 1, {}, create_shortcut_function},
    {1014, "FUNC-PRINT-FILE-RAW", F::Marker, {918, 156, 1, 1, 1, 1}, 2, {}, print_file_raw_function},
    {1015, "FUNC-SCREEN-PRINT", F::Role, {107, 156, 1, 1, 1, 1}, 2, {}, screen_print_function},
    {1104, "FUNC-REGISTRY-EX-SET", F::Marker, {kRegistry, 1024, 1, 1, 1, 1}, 2, {}, registry_function},
    {1105, "FUNC-REGISTRY-EX-QUERY", F::Marker, {kRegistry, 1024, 1, 1, 1, 1}, 2, {}, registry_function},
    {1106, "FUNC-REGISTRY-EX-DELETE-VALUE", F::Marker, {kRegistry, 1024, 1, 1, 1, 1}, 2, {}, registry_function},
    {1107, "FUNC-REGISTRY-EX-DELETE-KEY", F::Marker, {kRegistry, 1024, 1, 1, 1, 1}, 2, {}, registry_function},
};

// Compares each row with the one before it. Equal codes fail as well as falling ones, so a code
// that passes this check stands in the table once.
constexpr bool sorted_by_code() {
    // Starting at 1 keeps `k - 1` inside the table.
    for (size_t k = 1; k < std::size(kFunctions); ++k)
        if (kFunctions[k - 1].code >= kFunctions[k].code) return false;
    return true;
}
// The binary search in find_function relies on this order. A row added in the wrong place stops
// the build here, where otherwise some codes would not be found at run time.
static_assert(sorted_by_code(), "the function table is kept in code order");

}  // namespace

// Gives the descriptor of a function code, or null when the table has no such code, so callers
// must test the result. The pointer leads into the constant table itself: it stays valid for the
// whole run and is not to be freed.
const Function* find_function(int16_t code) {
    // Finds the first row whose code is not below the one asked for. Code 53 lands on its own row,
    // code 54 on the row of 57, and a code above 1107 on the end of the table.
    auto found = std::lower_bound(std::begin(kFunctions), std::end(kFunctions), code,
                                  [](const Function& f, int16_t c) { return f.code < c; });
    // The end must be ruled out before the row is read. The comparison then turns a near hit into
    // null: 54 landed on 57, which is not equal.
    return found != std::end(kFunctions) && found->code == code ? found : nullptr;
}

}  // namespace qv::winfunc
