// The file transfer of a remote session: QV_XFER, the requester (fetches a
// file of the peer into the cache folder with "FI", "FD" and "FE" records),
// and the serving end that answers a peer's "FI".
//
// Local copies: each name the peer is asked for gets its own folder in the
// cache folder (named after a hash of the whole name), so two files with one
// base name never share a copy. Data goes to "<folder>.part.<process id>"
// beside the copy's folder (so that a base name of the longest a file name
// may have still has a part file) and replaces the copy only when the "FE"
// ends a complete answer; an "F", a broken exchange or a failed write leaves
// no copy under the local path, so a caller never takes a stale or
// half-written file for the one it asked for.
//
// The serving end sends only regular files that the session offered to the
// peer (OfferedFiles); anything else is answered with "F".
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "qvplat/files.h"
#include "qvplat/handles.h"
#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/paths.h"
#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/remote/nio_internal.h"
#include "runtime/remote/transport.h"
#include "runtime/syscall/api.h"
#include "runtime/syscall/files.h"
#include "runtime/syscall/memory.h"
#include "runtime/syscall/shell.h"
#include "runtime/trace/trace.h"

namespace qv::remote {

namespace {

constexpr size_t kNameSize = 1024;
constexpr int32_t kCsidlAppData = 0x1A;

// The module's trace control record and the values of its last line (a
// line that sets no value shows those of the line before; blank until a
// line sets it).
struct XferTrace {
    TraceControlRecord record{};
    bool registered = false;
    std::optional<int32_t> values[3];
    char type[2] = {' ', ' '};
};

XferTrace& xfer_trace() {
    thread_local XferTrace t;
    if (!t.registered) {
        t.registered = true;
        trace::init_control_record(t.record, "QV_XFER", "036");
        trace::register_program(t.record);
    }
    return t;
}

void trace_line(std::string_view text) {
    XferTrace& t = xfer_trace();
    char level = t.record.level.bytes[0];
    if (level < '1' || level > '9') return;
    TraceLine line;
    line.blank();
    line.called.set("QV_XFER");
    std::memcpy(line.tail.bytes, t.record.tail(), TraceControlRecord::kTailSize);
    trace::set_text(line, text);
    for (int i = 0; i < 3; ++i)
        if (t.values[i]) trace::set_value(line, i + 1, *t.values[i]);
    trace::set_value_text(line, 4, std::string(t.type, 2));
    trace::write_line(line);
}

using nio::signed9;

TraceControlRecord& rec() { return xfer_trace().record; }

uint32_t last_error() {
    int32_t code = 0;
    entry::QX_GETLASTERROR(&rec(), &code);
    return static_cast<uint32_t>(code);
}

// A path as a NUL-ended text item.
std::vector<char> text_item(const std::string& path) {
    std::vector<char> item(path.begin(), path.end());
    item.resize(std::max(item.size() + 1, kNameSize), '\0');
    return item;
}

uint32_t open_file(const std::string& path, uint32_t access, uint32_t share, uint32_t disposition) {
    std::vector<char> name = text_item(path);
    uint32_t attributes = win::FILE_ATTRIBUTE_NORMAL, none = 0;
    int32_t handle = 0;
    entry::sized::QX_CREATEFILE({{2, name.size()}}, &rec(), name.data(), &access, &share, nullptr, &disposition,
                                &attributes, &none, &handle);
    return static_cast<uint32_t>(handle);
}

void close_file(uint32_t handle) {
    int32_t ok = 0;
    entry::QX_CLOSEHANDLE(&rec(), &handle, &ok);
}

void delete_file(const std::string& path) {
    std::vector<char> name = text_item(path);
    int32_t ok = 0;
    entry::sized::QX_DELETEFILE({{2, name.size()}}, &rec(), name.data(), &ok);
}

void create_folder(const std::string& path) {
    std::vector<char> name = text_item(path);
    int32_t ok = 0;
    entry::sized::QX_CREATEDIRECTORY({{2, name.size()}}, &rec(), name.data(), nullptr, &ok);
}

bool file_times(uint32_t handle, FileHeader& h) {
    int32_t ok = 0;
    entry::QX_GETFILETIME(&rec(), &handle, h.creation, h.last_access, h.last_write, &ok);
    return ok != 0;
}

// The copy's message texts: from the start of the header's message.
void header_message(FileHeader& h, std::string_view text) {
    std::memcpy(h.message.bytes, text.data(), std::min(text.size(), h.message.size()));
}

uint64_t name_hash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// One record through QV_NIO (800 or 900) on the transfer buffer.
void record_io(NetworkRequestBlock& block, int16_t function, unsigned char* buffer, int32_t length) {
    block.data_length.set(length);
    block.function_code.set(function);
    network_io(block, DataItem{buffer, static_cast<size_t>(kTransferBuffer)});
}

std::string message_head(const NetworkRequestBlock& block) { return std::string(block.message.bytes, 23); }

// The transfer buffer: 524,290 bytes of fixed global memory for one call.
class TransferBuffer {
public:
    TransferBuffer() {
        uint32_t flags = win::GMEM_FIXED, size = kTransferBuffer;
        int32_t handle = 0;
        entry::QX_GLOBALALLOC(&rec(), &flags, &size, &handle);
        handle_ = static_cast<uint32_t>(handle);
    }
    ~TransferBuffer() {
        if (!handle_) return;
        int32_t rc = 0;
        entry::QX_GLOBALFREE(&rec(), &handle_, &rc);
    }
    TransferBuffer(const TransferBuffer&) = delete;
    TransferBuffer& operator=(const TransferBuffer&) = delete;
    unsigned char* bytes() const { return static_cast<unsigned char*>(qvplat::address_pointer(handle_)); }

private:
    uint32_t handle_ = 0;
};

// The local copy while an answer is read: its ".part" file and its fate.
class LocalCopy {
public:
    // The part file is the process's own: two sessions of one user fetching
    // the same name at once each write a whole copy of their own and never
    // cut or delete the other's half-written one.
    LocalCopy(std::string path, const std::string& folder)
        : path_(std::move(path)), part_(folder + ".part." + std::to_string(::getpid())) {}
    ~LocalCopy() { discard_part(); }

    bool open() const { return handle_ != 0; }
    bool refused() const { return refused_; }

    // "FD": the first creates the part file; a failed create refuses the
    // rest of the answer (read on to its "FE", written nowhere).
    void write(FileHeader& h, const unsigned char* data, int32_t length) {
        if (refused_) return;
        if (!open()) {
            uint32_t handle = open_file(part_, win::GENERIC_WRITE, win::FILE_SHARE_WRITE, win::CREATE_ALWAYS);
            if (handle == win::INVALID_HANDLE_VALUE || handle == 0) {
                header_message(h, "Open OUTPUT failed; I/O error: " + signed9(last_error()));
                refused_ = true;
                return;
            }
            handle_ = handle;
        }
        uint32_t written = 0;
        int32_t ok = 0;
        entry::QX_WRITEFILE(&rec(), &handle_, const_cast<unsigned char*>(data), &length, &written, nullptr, &ok);
        if (!ok || written != static_cast<uint32_t>(length)) {
            header_message(h, "Write error: " + signed9(last_error()));
            refused_ = true;
        }
    }

    // "FE" of a complete answer: the peer file's times on the part file,
    // which then replaces the copy.
    void install(FileHeader& h) {
        if (!open()) {
            handle_ = open_file(part_, win::GENERIC_WRITE, win::FILE_SHARE_WRITE, win::CREATE_ALWAYS);
            if (handle_ == win::INVALID_HANDLE_VALUE || handle_ == 0) {
                handle_ = 0;
                header_message(h, "Open OUTPUT failed; I/O error: " + signed9(last_error()));
                return discard();
            }
        }
        int32_t ok = 0;
        entry::QX_SETFILETIME(&rec(), &handle_, h.creation, h.last_access, h.last_write, &ok);
        close_file(handle_);
        handle_ = 0;
        delete_file(path_);
        std::vector<char> from = text_item(part_), to = text_item(path_);
        entry::sized::QX_MOVEFILE({{1, from.size()}, {2, to.size()}}, from.data(), to.data(), &ok);
        if (!ok) discard();
    }

    // No copy stays under the local path.
    void discard() {
        discard_part();
        delete_file(path_);
    }

private:
    void discard_part() {
        if (open()) close_file(handle_);
        if (open() || refused_) delete_file(part_);
        handle_ = 0;
    }
    std::string path_, part_;
    uint32_t handle_ = 0;
    bool refused_ = false;
};

}  // namespace

// ---- the requester ---------------------------------------------------------------

FileFetcher::FileFetcher(std::string cache_folder) : cache_(std::move(cache_folder)) {}

bool FileFetcher::cache_ready() {
    if (!looked_up_) {
        looked_up_ = true;
        if (cache_.empty()) {
            char path[kNameSize] = {};
            int32_t none = 0, folder = kCsidlAppData, rc = -1;
            entry::sized::QX_SHGETFOLDERPATH({{6, sizeof path}}, &rec(), &none, &folder, &none, &none, path, &rc);
            // Without the folder there is no cache: nothing is written
            // anywhere else.
            if (rc == 0 && path[0] != '\0') cache_ = std::string(path, ::strnlen(path, sizeof path)) + "\\Temp_Tavolin_Cache";
        }
        if (!cache_.empty()) create_folder(cache_);
    }
    return !cache_.empty();
}

void FileFetcher::fetch(NetworkRequestBlock& block, char (&name)[1024]) {
    std::memset(header_.last_access, 0, 24);
    const std::string_view given(name, ::strnlen(name, kNameSize));
    const size_t cut = given.find_last_of("\\/");
    std::string_view base = cut == std::string_view::npos ? given : given.substr(cut + 1);
    // The copy is named as the file wrappers keep a name: without the
    // trailing blanks that they take for padding.
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    const std::string folder = cache_ready() ? cache_ + "\\" + [&] {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(name_hash(given)));
        return std::string(hex);
    }() : std::string();
    const std::string local = folder + "\\" + std::string(base);
    if (folder.empty() || base.empty() || base == "." || base == ".." || local.size() + 1 > kNameSize) {
        std::memset(name, 0, kNameSize);
        return;
    }
    TransferBuffer buffer;
    unsigned char* buf = buffer.bytes();
    if (!buf) {
        std::memset(name, 0, kNameSize);
        return;
    }
    create_folder(folder);

    // Cached-copy test: the copy's times go with the request.
    if (uint32_t handle = open_file(local, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING);
        handle != win::INVALID_HANDLE_VALUE && handle != 0) {
        file_times(handle, header_);
        close_file(handle);
    } else {
        header_message(header_, "Open INPUT failed; I/O error: " + signed9(last_error()));
    }
    std::memcpy(header_.file_name.bytes, name, kNameSize);
    std::memset(name, 0, kNameSize);
    std::memcpy(name, local.data(), local.size());

    XferTrace& t = xfer_trace();
    t.values[0] = 1129;
    trace_line("Sending file request");
    buf[0] = 'F';
    buf[1] = 'I';
    std::memcpy(buf + 2, &header_, sizeof header_);
    t.values[0] = sizeof header_;
    t.values[1] = kFileRecordLength;
    t.values[2] = kFileRecordLength + 8;
    std::memcpy(t.type, "FI", 2);
    trace_line("FILE-REQ (payload/package/TcpSize) ");
    record_io(block, kSendRecord, buf, kFileRecordLength);
    if (block.return_code.get() != 0) trace_line("Send-Failed:" + message_head(block));

    LocalCopy copy(local, folder);
    for (;;) {
        // 900 clears what the frame covers; a trimmed "FE" is read as its
        // whole 1,131 bytes, so that much is cleared here.
        std::memset(buf, 0, kFileRecordLength);
        record_io(block, kReceiveRecord, buf, kTransferBuffer);
        if (block.return_code.get() != 0) {
            trace_line("Recv-Failed:" + message_head(block));
            return copy.discard();
        }
        const int32_t length = block.data_length.get();
        t.values[0] = length - 10;
        t.values[1] = length - 8;
        t.values[2] = length;
        std::memcpy(t.type, buf, 2);
        trace_line("FILE-RECV(payload/package/TcpSize) ");
        // The block keeps the number of bytes after the record type.
        block.data_length.set(length - 10);
        const bool fd = buf[0] == 'F' && buf[1] == 'D', fe = buf[0] == 'F' && buf[1] == 'E';
        if (fd) {
            copy.write(header_, buf + 2, std::max(length - 10, 0));
            continue;
        }
        if (!fe) {
            // Another record while nothing was written: not this answer.
            if (!copy.open() && !copy.refused()) return copy.discard();
            continue;
        }
        // A copy that could not be written keeps its own failure text.
        if (copy.refused()) return copy.discard();
        std::memcpy(&header_, buf + 2, sizeof header_);
        const char status = header_.status.bytes[0];
        if (status == 'F') return copy.discard();
        if (copy.open() || status == '?') return copy.install(header_);
        return;  // "S": the copy is current
    }
}

// ---- the serving end -------------------------------------------------------------

void OfferedFiles::add(std::string_view name) {
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    std::lock_guard lock(mutex_);
    names_.insert(std::move(key));
}

void OfferedFiles::remove(std::string_view name) {
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    std::lock_guard lock(mutex_);
    names_.erase(key);
}

bool OfferedFiles::contains(std::string_view name) const {
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    std::lock_guard lock(mutex_);
    return names_.count(key) > 0;
}

bool serve_file_request(NetworkRequestBlock& block, const unsigned char* body, size_t size,
                        const OfferedFiles& offered, const RecordSender& sender, std::string_view open_name) {
    FileHeader h{};
    std::memcpy(&h, body, std::min(size, sizeof h));
    h.status.set("?");
    std::vector<unsigned char> buf(2 + kServedPiece + 8);
    auto send = [&](const char* type, int32_t length) {
        if (sender) return sender(std::string_view(type, 2), buf.data() + 2, static_cast<size_t>(length - 2));
        buf[0] = static_cast<unsigned char>(type[0]);
        buf[1] = static_cast<unsigned char>(type[1]);
        block.data_length.set(length);
        block.function_code.set(kSendRecord);
        network_io(block, DataItem{buf.data(), buf.size()});
        return block.return_code.get() == 0;
    };
    auto end = [&](char status, std::string_view message) {
        h.status.bytes[0] = status;
        if (!message.empty()) h.message.set(message, ' ');
        std::memcpy(buf.data() + 2, &h, sizeof h);
        return send("FE", kFileRecordLength);
    };

    const std::string name = open_name.empty()
                                 ? std::string(h.file_name.bytes, ::strnlen(h.file_name.bytes, h.file_name.size()))
                                 : std::string(open_name);
    if (name.empty() || !offered.contains(name)) return end('F', "File not offered to this session");
    uint32_t handle = open_file(name, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING);
    if (handle == win::INVALID_HANDLE_VALUE || handle == 0) {
        // Programs hand names over upper-cased: the file is found as an image
        // control finds its picture on this machine, whatever its name's case.
        const std::string any_case = qvplat::find_ignoring_case(qvplat::native_path(name));
        if (!any_case.empty())
            handle = open_file(any_case, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING);
    }
    if (handle == win::INVALID_HANDLE_VALUE || handle == 0)
        return end('F', "Open INPUT failed; I/O error: " + signed9(last_error()));
    struct stat st {};
    const int fd = qvplat::file_descriptor(handle);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close_file(handle);
        return end('F', "Not a regular file");
    }
    FileHeader times{};
    file_times(handle, times);
    if (std::memcmp(times.last_write, h.last_write, 8) == 0) {
        close_file(handle);
        return end('S', {});
    }
    for (;;) {
        uint32_t to_read = kServedPiece, got = 0;
        int32_t ok = 0;
        entry::sized::QX_READFILE({{3, buf.size() - 2}}, &rec(), &handle, buf.data() + 2, &to_read, &got, nullptr, &ok);
        if (!ok) {
            std::string message = "Unknown I/O error: " + signed9(last_error());
            close_file(handle);
            return end('F', message);
        }
        if (got == 0) break;
        if (!send("FD", static_cast<int32_t>(2 + got))) {
            close_file(handle);
            return false;
        }
    }
    close_file(handle);
    std::memcpy(h.last_access, times.last_access, 24);
    return end('?', "End of file encountered");
}

// ---- QV_XFER and its session block cell -------------------------------------------

namespace {

struct SessionBlockRef : qvplat::HandleObject {
    explicit SessionBlockRef(NetworkRequestBlock& b) : block(&b) {}
    NetworkRequestBlock* block;
    const char* kind() const override { return "session block"; }
};

struct XferModule {
    std::mutex mutex;
    bool first = true;
    uint32_t block_handle = 0;
    std::unique_ptr<FileFetcher> fetcher;
};

XferModule& xfer_module() {
    static XferModule module;
    return module;
}

}  // namespace

uint32_t session_block_handle(NetworkRequestBlock& block) {
    return qvplat::HandleTable::global().insert(std::make_shared<SessionBlockRef>(block));
}

void release_session_block(uint32_t handle) {
    if (qvplat::HandleTable::global().find<SessionBlockRef>(handle)) qvplat::HandleTable::global().erase(handle);
}

void reset_file_transfer_for_testing() {
    XferModule& m = xfer_module();
    std::lock_guard lock(m.mutex);
    m.first = true;
    m.block_handle = 0;
    m.fetcher.reset();
}

}  // namespace qv::remote

// QV_XFER (counted call, 2 items): the cell holding the session block's
// handle (read on the first call only) and the 1,024-byte name, replaced by
// the local copy's path. Both items are read and written only within the
// size a COBOL caller gave them.
extern "C" QV_EXPORT int QV_XFER(void* cell, void* name) {
    using namespace qv::remote;
    qv::require_item_count("QV_XFER", 2);
    if (!name) return 0;
    XferModule& m = xfer_module();
    std::lock_guard lock(m.mutex);
    if (m.first) {
        m.first = false;
        if (cell) std::memcpy(&m.block_handle, cell, std::min<size_t>(qv::size_or(qv::cobol_item_size(1, cell), 4), 4));
        m.fetcher = std::make_unique<FileFetcher>();
    }
    const size_t size = std::min<size_t>(qv::size_or(qv::cobol_item_size(2, name), 1024), 1024);
    char item[1024] = {};
    std::memcpy(item, name, size);
    auto ref = qvplat::HandleTable::global().find<SessionBlockRef>(m.block_handle);
    if (ref) {
        m.fetcher->fetch(*ref->block, item);
    } else {
        std::memset(item, 0, sizeof item);
    }
    std::memcpy(name, item, size);
    return 0;
}
