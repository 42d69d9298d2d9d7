// Functions 53, 57, 128 and 129 of the Windows function service: the open-
// and save-file dialogs, the font dialog and the colour dialog, described by
// the caller's small records. Once the window manager has handed over its
// global area the dialogs belong to its main window and module instance;
// before, to the record's owner (the file dialogs with instance 0).
#include <cstring>

#include "qvplat/common_dialogs.h"
#include "runtime/common/window_table.h"
#include "runtime/uicall/common_dialog_entries.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/global_copy.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// The room of items 3, 4 and 5 (folder, filter, custom filter). The custom filter's length is also
// told to the dialog, which may write the user's filter back into it.
constexpr size_t kTextItem = 1024;

struct Owner {
    uint32_t window;
    uint32_t instance;
};

// Window and instance come from one source together, so a main window is never paired with the
// instance of the caller's record.
Owner owner_of(const Call& c, uint32_t window, uint32_t instance) {
    if (c.global == nullptr) return {window, instance};
    return {c.global->main_window.get(), c.global->instance.get()};
}

// Both file dialogs run through here and differ only in the entry they pass. Text results need no
// copying by hand: each GlobalCopy writes its bytes back to its item when the function returns.
Ending file_dialog(Call& c, int (*dialog)(void*, void*, void*)) {
    auto& record = *c.items.record<FileDialogRecord>(2);
    // The whole record is copied because the title and the default extension lie inside it; this
    // one copy serves both pointers, at offsets 0 and 255.
    GlobalCopy texts(c.items.area(2, sizeof record));
    GlobalCopy folder(c.items.area(3, kTextItem)), filter(c.items.area(4, kTextItem)),
        custom(c.items.area(5, kTextItem));
    // The caller's own counts size items 6 and 7, and the same numbers go to the dialog as its
    // limits for the path and the bare file name.
    const auto file_room = static_cast<size_t>(record.file_buffer_size.get());
    const auto title_room = static_cast<size_t>(record.title_buffer_size.get());
    GlobalCopy file(c.items.area(6, file_room)), title(c.items.area(7, title_room));
    win::OPENFILENAMEA ofn{};
    const Owner owner = owner_of(c, record.owner.get(), 0);
    ofn.lStructSize.set(sizeof ofn);
    ofn.hwndOwner.set(owner.window);
    ofn.hInstance.set(owner.instance);
    // All 1024 bytes were copied, so the NULs that separate the filter's strings reach the dialog
    // intact.
    ofn.lpstrFilter.set(filter.address());
    ofn.lpstrCustomFilter.set(custom.address());
    ofn.nMaxCustFilter.set(kTextItem);
    ofn.nFilterIndex.set(static_cast<uint32_t>(record.filter_index.get()));
    ofn.lpstrFile.set(file.address());
    ofn.nMaxFile.set(static_cast<uint32_t>(file_room));
    ofn.lpstrFileTitle.set(title.address());
    ofn.nMaxFileTitle.set(static_cast<uint32_t>(title_room));
    ofn.lpstrInitialDir.set(folder.address());
    ofn.lpstrTitle.set(texts.address(offsetof(FileDialogRecord, title)));
    ofn.Flags.set(record.flags.get());
    ofn.nFileOffset.set(record.file_offset.get());
    ofn.nFileExtension.set(record.extension_offset.get());
    ofn.lpstrDefExt.set(texts.address(offsetof(FileDialogRecord, default_extension)));
    int32_t result = 0;
    dialog(&c.record, &ofn, &result);
    c.block.return_code.set(result);
    // The record's copy goes back first; the outputs then go over it.
    std::memcpy(&record, texts.bytes(), sizeof record);
    record.filter_index.set(static_cast<int32_t>(ofn.nFilterIndex.get()));
    record.file_offset.set(ofn.nFileOffset.get());
    record.extension_offset.set(ofn.nFileExtension.get());
    // On return the destructor of `texts` writes its bytes over item 2. Without this step it would
    // put the old filter index and offsets back over the three results just stored.
    std::memcpy(texts.bytes(), &record, sizeof record);
    return Ending::Common;
}

}  // namespace

Ending open_file_dialog_function(Call& c) { return file_dialog(c, entry::QX_GETOPENFILENAME); }

Ending save_file_dialog_function(Call& c) { return file_dialog(c, entry::QX_GETSAVEFILENAME); }

Ending font_dialog_function(Call& c) {
    auto& record = *c.items.record<FontDialogRecord>(2);
    std::span<unsigned char> font = c.items.area(3, 60);
    // In the 60-byte LOGFONTA the numeric fields take bytes 0 to 27 and the face name bytes 28 to
    // 59.
    std::span<unsigned char> face = font.subspan(28, 32);
    tail_trim(face, 1, [](unsigned char b) { return b == ' ' || b == 0; });
    // A face name has at most 31 characters and its NUL. This must come before the copy below,
    // which takes the bytes as they are when it is constructed.
    face[31] = 0;
    GlobalCopy logfont(font);
    win::CHOOSEFONTA cf{};
    const Owner owner = owner_of(c, record.owner.get(), record.instance.get());
    cf.lStructSize.set(sizeof cf);
    cf.hwndOwner.set(owner.window);
    cf.hInstance.set(owner.instance);
    cf.lpLogFont.set(logfont.address());
    cf.iPointSize.set(record.point_size.get());
    cf.Flags.set(record.flags.get());
    cf.rgbColors.set(record.colour.get());
    int32_t result = 0;
    entry::QX_CHOOSEFONT(&c.record, &cf, &result);
    c.block.return_code.set(result);
    // Only these three values return through the record; the chosen font itself reaches item 3
    // when `logfont` ends.
    record.point_size.set(cf.iPointSize.get());
    record.font_type.set(cf.nFontType.get());
    record.colour.set(cf.rgbColors.get());
    return Ending::Common;
}

Ending colour_dialog_function(Call& c) {
    auto& record = *c.items.record<ColourDialogRecord>(2);
    // Sixteen colours of 4 bytes each. Changes the user makes to the custom colours return to item
    // 3 when the copy ends.
    GlobalCopy custom(c.items.area(3, 64));
    win::CHOOSECOLORA cc{};
    const Owner owner = owner_of(c, record.owner.get(), record.instance.get());
    cc.lStructSize.set(sizeof cc);
    cc.hwndOwner.set(owner.window);
    cc.hInstance.set(owner.instance);
    // The dialog starts from this colour when the flags hold CC_RGBINIT.
    cc.rgbResult.set(record.colour.get());
    cc.lpCustColors.set(custom.address());
    cc.Flags.set(record.flags.get());
    int32_t result = 0;
    entry::QX_CHOOSECOLOR(&c.record, &cc, &result);
    c.block.return_code.set(result);
    record.colour.set(cc.rgbResult.get());
    return Ending::Common;
}

}  // namespace qv::winfunc
