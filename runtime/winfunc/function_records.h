// The records that applications hand the Windows function service as its
// items 2 to 7 (the message box record, which the run time's own modules
// fill too, is in runtime/common/winfunc_records.h). They travel unchanged
// in a forwarded call, so their offsets are part of the wire format.
#pragma once

#include "qvplat/record.h"

namespace qv::winfunc {

// Item 2 of functions 5, 6, 7.
struct IniRequest {
    Text<254> section;
    Text<32> key;
    Text<1023> value;          // 5: default in, value out; 6: value; 7: the section data
    I32 returned_length;
};
QV_RECORD_SIZE(IniRequest, 1313);
QV_FIELD_AT(IniRequest, value, 286);

// Item 2 of functions 1004-1007 and 1104-1107.
struct RegistryRecord {
    Text<254> subkey;
    Text<32> value_name;
    Text<1023> data;
    Text<1> format;            // NUL text, "B" binary
    I32 data_bytes;
};
QV_RECORD_SIZE(RegistryRecord, 1314);
QV_FIELD_AT(RegistryRecord, data, 286);
QV_FIELD_AT(RegistryRecord, format, 1309);
QV_FIELD_AT(RegistryRecord, data_bytes, 1310);

// Item 2 of function 125.
struct SoundRecord {
    Text<1024> file_name;
    Text<1> mode;              // NUL asynchronous
    Text<1> no_default;        // "N": no default sound
    Text<6> unused;
};
QV_RECORD_SIZE(SoundRecord, 1032);

// Item 2 of function 1009.
struct MailRequest {
    Text<50> sender_name;
    Text<250> sender_address;
    Text<250> server;
    Text<4> port;
    Text<250> recipient_name;
    Text<250> recipient_address;
    Text<200> subject;
    Text<20000> body;
};
QV_RECORD_SIZE(MailRequest, 21254);
QV_FIELD_AT(MailRequest, port, 550);
QV_FIELD_AT(MailRequest, subject, 1054);
QV_FIELD_AT(MailRequest, body, 1254);

// Item 2 of function 1011.
struct HttpRequest {
    Text<50> host;
    Text<20> agent_suffix;
    I32 buffer_size;           // in: room in item 3; out: bytes received
    Text<4> port;
    Text<1000> path;
};
QV_RECORD_SIZE(HttpRequest, 1078);
QV_FIELD_AT(HttpRequest, buffer_size, 70);
QV_FIELD_AT(HttpRequest, path, 78);

// Item 2 of functions 1001-1003.
struct ClipboardRequest {
    I32 owner;
    Text<8> format_name;
    I32 buffer_size;
    I32 data_size;
};
QV_RECORD_SIZE(ClipboardRequest, 20);
QV_FIELD_AT(ClipboardRequest, buffer_size, 12);

// Item 2 of function 1010.
struct BrowseRequest {
    I32 owner;
    Text<1> computers;
    Text<1> printers;
    Text<1> edit_box;
    Text<1> include_files;
    Text<1> shareable;
    Text<1> file_system_only;
    Text<1> no_new_folder;
    Text<1> new_style;
};
QV_RECORD_SIZE(BrowseRequest, 12);

// Item 2 of function 1013.
struct ShortcutRequest {
    I32 show_command;
    Text<50> name;
    Text<250> folder;
    Text<250> working_directory;
    Text<250> target;
    Text<250> arguments;
    Text<250> icon_file;
    I32 icon_index;
};
QV_RECORD_SIZE(ShortcutRequest, 1308);
QV_FIELD_AT(ShortcutRequest, folder, 54);
QV_FIELD_AT(ShortcutRequest, icon_index, 1304);

// Item 2 of functions 53 and 57.
struct FileDialogRecord {
    Text<255> title;
    Text<30> default_extension;
    U32 flags;
    U32 owner;
    U32 unused;
    I32 filter_index;
    I32 file_buffer_size;
    I32 title_buffer_size;
    U16 file_offset;
    U16 extension_offset;
};
QV_RECORD_SIZE(FileDialogRecord, 313);
QV_FIELD_AT(FileDialogRecord, flags, 285);
QV_FIELD_AT(FileDialogRecord, file_buffer_size, 301);
QV_FIELD_AT(FileDialogRecord, title_buffer_size, 305);

// Item 2 of function 128 (item 3: a LOGFONTA of 60 bytes).
struct FontDialogRecord {
    U32 instance;
    U32 owner;
    U32 flags;
    I32 point_size;
    U16 font_type;
    U32 colour;
};
QV_RECORD_SIZE(FontDialogRecord, 22);

// Item 2 of function 129 (item 3: 16 custom colours).
struct ColourDialogRecord {
    U32 instance;
    U32 owner;
    U32 flags;
    U32 colour;
};
QV_RECORD_SIZE(ColourDialogRecord, 16);

// Item 2 of function 127 (page numbers: four digits).
struct PrintDialogRecord {
    Text<1> mode;              // "1" hand the handles over, "2" release them only
    U32 owner;
    Text<4> minimum;
    Text<4> maximum;
    U32 flags;
    Text<100> printer;
    Text<30> driver;
    Text<40> port;
    Text<1> unused1;
    Text<4> copies;
    Text<4> from;
    Text<4> to;
    U32 dc;
    U32 devmode;
    U32 devnames;
    Text<44> unused2;
};
QV_RECORD_SIZE(PrintDialogRecord, 256);
QV_FIELD_AT(PrintDialogRecord, printer, 17);
QV_FIELD_AT(PrintDialogRecord, copies, 188);
QV_FIELD_AT(PrintDialogRecord, dc, 200);

// Item 2 of function 1015.
struct ScreenPrintRecord {
    Text<100> printer;
    U32 window;
    Text<1> area;              // "0" screen at 8 bits, "H" screen at 24, "1" client area, else the whole window
    Text<1> method;            // "1" stretch from the screen, else through a device-independent bitmap
    Text<1> choice;            // "W" the window, "P" its parent, "G" its grandparent
};
QV_RECORD_SIZE(ScreenPrintRecord, 107);

// Item 2 of function 1014.
struct RawPrintRecord {
    Text<100> printer;
    U32 owner;
    Text<50> document;
    Text<250> file_name;
    Text<1> location;
    Text<10> data_type;
    Text<300> prefix;
    Text<200> suffix;
    Text<1> page_split;
    Text<1> form_feed_mode;
    Text<1> unused;
};
QV_RECORD_SIZE(RawPrintRecord, 918);
QV_FIELD_AT(RawPrintRecord, location, 404);
QV_FIELD_AT(RawPrintRecord, prefix, 415);
QV_FIELD_AT(RawPrintRecord, page_split, 915);

}  // namespace qv::winfunc
