// File, directory and path wrappers of QV_API, over real Linux files (path
// policy in qvplat/paths.h), and the file-write and file-time members of the
// kernel family (WriteFile, SetFileTime, SystemTimeToFileTime).
//
// Names that the wrappers end themselves (CopyFile, DeleteFile, MoveFile)
// get the blank-to-NUL scan in the caller's field; whatever the field then
// holds, the platform receives a terminated copy bounded by the item.
#include "runtime/syscall/files.h"

#include "runtime/syscall/kernel_support.h"

#include "qvplat/files.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"

#include <string>

namespace {

using namespace qv::wrap;
using qv::kernel::compose;
using qv::kernel::OutArea;
using qv::kernel::end_padded_name;
using qv::kernel::piece;
using qv::kernel::RecordArg;
using qv::kernel::TextArg;

constexpr int kName = 1024;
constexpr int kPath = 32767;

constexpr Wrapper kCloseHandle{
    .name = "QX_CLOSEHANDLE",
    .items = {item::record(), item::number(), item::result()},
    .pre_text = "CloseHandle",
    .call = [](Call& c) { return win::CloseHandle(c.items.u32(2)); },
    .ok = {"CloseHandle            (Handle/RC)", {}},
    .bad = {">CloseHandle           (Handle/RC)", {}},
};

// "<function> <existing> to <new>", the second pre-call line of a copy or move.
void copy_move_line(Call& c, std::string_view function, int from, int to) {
    if (!c.tracing) return;
    std::string text(function);
    text += ' ';
    text += piece(c.items, from, kName);
    text += " to ";
    text += piece(c.items, to, kName);
    compose(c, text);
    c.write();
}

constexpr Wrapper kCopyFile{
    .name = "QX_COPYFILE",
    .items = {item::record(), item::area(kName), item::area(kName), item::number(), item::result()},
    .pre_text = "CopyFile",
    .call = [](Call& c) {
        TextArg from(c.items, 2), to(c.items, 3);
        return win::CopyFileA(from.c_str(), to.c_str(), c.items.i32(4));
    },
    .capture = Capture::Always,
    .bad = {">CopyFile", {}},
    .before = [](Call& c) {
        end_padded_name(c.items, 2);
        end_padded_name(c.items, 3);
        copy_move_line(c, "CopyFile", 2, 3);
    },
};

constexpr Value kPathValues[] = {val::text(1, 2, 80), val::literal(62, " Rc:"), val::result(5)};

constexpr Wrapper kCreateDirectory{
    .name = "QX_CREATEDIRECTORY",
    .items = {item::record(), item::area(kPath), item::area(12), item::result()},
    .pre_text = "CreateDirectory",
    .call = [](Call& c) {
        TextArg path(c.items, 2);
        return win::CreateDirectoryA(path.c_str(), c.items.addr(3));
    },
    .capture = Capture::Always,
    .ok = {"CreateDirectory        (Path/Bool)", {kPathValues[0], kPathValues[1], kPathValues[2]}},
    .bad = {">CreateDirectory       (Path/Bool)", {kPathValues[0], kPathValues[1], kPathValues[2]}},
};

// Creates a directory and hands back the platform's error code in an item of
// its own; no trace, no capture, so the kept errors stay as they were.
constexpr Wrapper kCreateDirectoryErr{
    .name = "QK_CREATEDIRECTORYERR",
    .summary = "CreateDirectory, and the platform's error code into item {4} (0 when it succeeded); no trace",
    .items = {item::area(kPath), item::area(12), item::result(), item::number()},
    .body = [](Call& c) {
        TextArg path(c.items, 1);
        int32_t rc = win::CreateDirectoryA(path.c_str(), c.items.addr(2));
        c.items.set_i32(3, rc);
        c.items.set_i32(4, rc ? 0 : static_cast<int32_t>(win::GetLastError()));
        return 0;
    },
};

constexpr Wrapper kCreateFile{
    .name = "QX_CREATEFILE",
    .items = {item::record(), item::area(kName), item::number(), item::number(), item::area(12), item::number(),
              item::number(), item::number(), item::result()},
    .pre_text = "CreateFile",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg name(it, 2);
        return static_cast<int32_t>(
            win::CreateFileA(name.c_str(), it.u32(3), it.u32(4), it.addr(5), it.u32(6), it.u32(7), it.u32(8)));
    },
    .fail = FailTest::ZeroOrMinusOne,
    .capture = Capture::Always,
    .ok = {"CreateFile            (Path/hFile)", {kPathValues[0], kPathValues[1], kPathValues[2]}},
    .bad = {">CreateFile           (Path/hFile)", {kPathValues[0], kPathValues[1], kPathValues[2]}},
};

constexpr Wrapper kDeleteFile{
    .name = "QX_DELETEFILE",
    .items = {item::record(), item::area(kName), item::result()},
    .pre_text = "DeleteFile",
    .call = [](Call& c) {
        TextArg name(c.items, 2);
        return win::DeleteFileA(name.c_str());
    },
    .capture = Capture::Always,
    .ok = {"DeleteFile", {val::text(1, 2, 80)}},
    .bad = {">DeleteFile", {val::text(1, 2, 80)}},
    .before = [](Call& c) { end_padded_name(c.items, 2); },
};

constexpr Wrapper kFindFirstFile{
    .name = "QX_FINDFIRSTFILE",
    .items = {item::record(), item::area(kName), item::area(1070), item::result()},
    .pre_text = "FindFirstFile",
    .call = [](Call& c) {
        TextArg pattern(c.items, 2);
        RecordArg<win::WIN32_FIND_DATAA> data(c.items, 3, false);
        win::WIN32_FIND_DATAA scratch;
        return static_cast<int32_t>(win::FindFirstFileA(pattern.c_str(), data.get() ? data.get() : &scratch));
    },
    .fail = FailTest::MinusOne,
    .ok = {"FindFirstFile    (FileName/Handle)", {val::text(1, 2, 20), val::result(2, 'H')}},
    .bad = {">FindFirstFile   (FileName/Handle)", {val::text(1, 2, 20), val::result(2, 'H')}},
};

constexpr Wrapper kGetFileTime{
    .name = "QX_GETFILETIME",
    .items = {item::record(), item::number(), item::area(8), item::area(8), item::area(8), item::result()},
    .pre_text = "GetFileTime",
    .call = [](Call& c) {
        RecordArg<win::FILETIME> created(c.items, 3, false), accessed(c.items, 4, false),
            written(c.items, 5, false);
        return win::GetFileTime(c.items.u32(2), created.get(), accessed.get(), written.get());
    },
    .ok = {"GetFileTime", {}},
    .bad = {">GetFileTime", {}},
};

// GetFullPathName: the file part goes into item 5 only through a pointer the
// platform set in this very call; a buffer too short is no failure, and a
// traced call says so with a line of its own. An item shorter than the room
// its caller states that cannot hold the path is one: the caller's own test
// against its stated room would pass, so the error of a buffer too small is
// captured after the too-short line.
constexpr Wrapper kGetFullPathName{
    .name = "QX_GETFULLPATHNAME",
    .items = {item::record(), item::area(kName), item::number(), item::area(kPath), item::area(kName),
              item::result()},
    .pre_text = "GetFullPathName",
    .call = [](Call& c) {
        const Items& it = c.items;
        TextArg name(it, 2);
        OutArea path(it, 4, 3);
        char* file_part = nullptr;
        auto rc = win::GetFullPathNameA(name.c_str(), path.room, path.data, &file_part);
        if (rc != 0 && rc < path.room && file_part) {
            size_t part_room = 0;
            auto* part = reinterpret_cast<char*>(it.bytes(5, kName, &part_room));
            std::string_view text(file_part);
            size_t n = std::min({text.size(), part_room, size_t{kName}});
            if (part) {
                std::memcpy(part, text.data(), n);
                if (n < part_room) part[n] = '\0';
            }
        }
        return static_cast<int32_t>(rc);
    },
    .capture = Capture::Always,
    .bad = {">GetFullPathName        (Filename)", {val::text(1, 4, 80), val::result(5)}},
    .after = [](Call& c) {
        if (c.failure) return;
        const OutArea path(c.items, 4, 3);
        const auto needed = static_cast<uint32_t>(c.result);
        const bool short_item = path.overflows(needed);
        if (c.tracing) {
            // Too short is judged against the room the item really has.
            if (needed <= path.room) {
                c.fill({"GetFullPathName    (FullPath/Size)", {val::text(1, 4, 80), val::result(5)}});
            } else {
                c.set_text(">GetFullPathName   (BufSizeNeeded)");
                c.set_positions(1, std::string("Path buffer supplied is too short!").append(46, ' '));
            }
        }
        if (short_item) c.capture();
        else if (c.tracing) c.write();
    },
};

constexpr Wrapper kGetWindowsDirectory{
    .name = "QX_GETWINDOWSDIRECTORY",
    .items = {item::record(), item::area(kPath), item::number(), item::result()},
    .pre_text = "GetWindowsDirectory",
    .call = [](Call& c) {
        OutArea folder(c.items, 2, 3);
        auto rc = win::GetWindowsDirectoryA(folder.data, folder.room);
        c.overflowed = folder.overflows(rc);
        return static_cast<int32_t>(rc);
    },
    .capture = Capture::Always,
    .bad = {">GetWindowsDirectory", {}},
    .after = [](Call& c) {
        if (!c.tracing || c.failure) return;
        std::string text = "GetWindowsDirectory ";
        text += c.items.text(2, static_cast<size_t>(std::max(c.items.i32(3), 0))).substr(0, 95);
        compose(c, text);
        c.write();
    },
};

constexpr Wrapper kMoveFile{
    .name = "QX_MOVEFILE",
    .items = {item::area(kName), item::area(kName), item::result()},
    .pre_text = "MoveFile",
    .call = [](Call& c) {
        TextArg from(c.items, 1), to(c.items, 2);
        return win::MoveFileA(from.c_str(), to.c_str());
    },
    .capture = Capture::Always,
    .bad = {">MoveFile", {}},
    .before = [](Call& c) {
        end_padded_name(c.items, 1);
        end_padded_name(c.items, 2);
        copy_move_line(c, "MoveFile", 1, 2);
    },
};

// The data item of ReadFile and WriteFile has no size of its own: a COBOL
// caller's item bounds it, any other caller's count is taken as given (the
// transport moves pieces of up to 524,286 bytes).
constexpr Wrapper kReadFile{
    .name = "QX_READFILE",
    .items = {item::record(), item::number(), item::area(), item::number(), item::number(), item::area(20),
              item::result()},
    .pre_text = "ReadFile",
    .call = [](Call& c) {
        const Items& it = c.items;
        auto wanted = static_cast<uint32_t>(std::max(it.i32(4), 0));
        size_t room = 0;
        unsigned char* buffer = it.bytes(3, wanted, &room);
        uint32_t read = 0;
        RecordArg<win::OVERLAPPED> overlapped(it, 6);
        int32_t rc = win::ReadFile(it.u32(2), buffer, static_cast<uint32_t>(std::min<size_t>(wanted, room)), &read,
                                   overlapped.get());
        it.set_i32(5, static_cast<int32_t>(read));
        return rc;
    },
    .capture = Capture::Always,
    .ok = {"ReadFile   (hFile/Bufsize/BytesIn)", {val::hex(1, 2), val::number(2, 4), val::number(3, 5)}},
    .bad = {">ReadFile  (hFile/Bufsize/BytesIn)", {val::hex(1, 2), val::number(2, 4), val::number(3, 5)}},
};

constexpr Wrapper kWriteFile{
    .name = "QX_WRITEFILE",
    .items = {item::record(), item::number(), item::area(), item::number(), item::number(), item::area(20),
              item::result()},
    .pre_text = "WriteFile",
    .call = [](Call& c) {
        const Items& it = c.items;
        auto wanted = static_cast<uint32_t>(std::max(it.i32(4), 0));
        size_t room = 0;
        const unsigned char* data = it.bytes(3, wanted, &room);
        if (room < wanted) {
            // Writing more than the caller's item holds would write foreign memory.
            win::SetLastError(win::ERROR_INVALID_PARAMETER);
            return 0;
        }
        uint32_t written = 0;
        RecordArg<win::OVERLAPPED> overlapped(it, 6);
        int32_t rc = win::WriteFile(it.u32(2), data, wanted, &written, overlapped.get());
        it.set_i32(5, static_cast<int32_t>(written));
        return rc;
    },
    .ok = {"WriteFile (hFile/Bufsize/BytesOut)", {val::hex(1, 2), val::number(2, 4), val::number(3, 5)}},
    .bad = {">WriteFile(hFile/Bufsize/BytesOut)", {val::hex(1, 2), val::number(2, 4), val::number(3, 5)}},
};

constexpr Wrapper kSetFileTime{
    .name = "QX_SETFILETIME",
    .items = {item::record(), item::number(), item::area(8), item::area(8), item::area(8), item::result()},
    .pre_text = "SetFileTime",
    .call = [](Call& c) {
        RecordArg<win::FILETIME> created(c.items, 3), accessed(c.items, 4), written(c.items, 5);
        return win::SetFileTime(c.items.u32(2), created.get(), accessed.get(), written.get());
    },
    .ok = {"SetFileTime", {}},
    .bad = {">SetFileTime", {}},
};

constexpr Wrapper kSystemTimeToFileTime{
    .name = "QX_SYSTEMTIMETOFILETIME",
    .items = {item::record(), item::area(16), item::area(8), item::result()},
    .pre_text = "SystemTimeToFileTime",
    .call = [](Call& c) {
        RecordArg<win::SYSTEMTIME> time(c.items, 2);
        RecordArg<win::FILETIME> file_time(c.items, 3);
        return win::SystemTimeToFileTime(time.get(), file_time.get());
    },
    .fail = FailTest::Never,
    .capture = Capture::Never,
    .ok = {"SystemTimeToFileTime   (FTHi/FTLo)", {val::field32(1, 3, 4), val::field32(2, 3, 0)}},
};

}  // namespace

QV_FILE_ENTRIES(QV_DEFINE_ENTRY)
