// The trace module's entries: thin shells over the typed functions of
// trace.h. QX_DB, QX_DB_LOG and QX_DB_WMSG are exported for applications;
// QV_DB, QV_LOG and the log switch entries serve the library only.
//
// When a COBOL program is the caller, the number and size of its items are
// known from its call frame: the exported entries take exactly their number
// of items (another count ends the run), the internal ones count an item the
// caller left out as omitted (its parameter holds no address of the
// caller's), and an item shorter than its record is worked on in a
// blank-filled copy, of which only the caller's own bytes are written back.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "runtime/common/cobol_items.h"
#include "runtime/common/export.h"
#include "runtime/trace/trace.h"

namespace {

// The byte size of item `n` of the current COBOL call, or `declared` when
// the caller is not a COBOL program (or did not pass that many items).
size_t item_size(int n, const void* item, size_t declared) {
    return qv::size_or(qv::cobol_item_size(n, item), declared);
}

// A record laid over a caller's item of `size` bytes.
template <typename Record>
class ItemRecord {
public:
    ItemRecord(void* item, size_t size) : item_(static_cast<char*>(item)), size_(size) {
        if (size_ < sizeof(Record)) {
            std::memset(&copy_, ' ', sizeof copy_);
            std::memcpy(&copy_, item_, size_);
        }
    }
    ~ItemRecord() {
        if (size_ < sizeof(Record)) std::memcpy(item_, &copy_, size_);
    }
    ItemRecord(const ItemRecord&) = delete;
    ItemRecord& operator=(const ItemRecord&) = delete;

    Record& get() { return size_ < sizeof(Record) ? copy_ : qv::record_at<Record>(item_); }

private:
    char* item_;
    size_t size_;
    Record copy_;
};

int32_t number_item(void* item, int n) {
    int32_t value = 0;
    if (item != nullptr) std::memcpy(&value, item, std::min<size_t>(item_size(n, item, 4), 4));
    return value;
}

int log_line_entry(void* line) {
    line = qv::passed_item(1, line);
    if (line == nullptr) return 0;
    ItemRecord<qv::TraceLine> item(line, item_size(1, line, sizeof(qv::TraceLine)));
    qv::trace::write_line(item.get());
    return 0;
}

}  // namespace

extern "C" {

QV_EXPORT int QX_DB(void* record) {
    qv::require_item_count("QX_DB", 1);
    if (record == nullptr) return 0;
    ItemRecord<qv::TraceControlRecord> item(record, item_size(1, record, sizeof(qv::TraceControlRecord)));
    qv::trace::register_program(item.get());
    return 0;
}

int QV_DB() {
    qv::trace::register_last_again();
    return 0;
}

QV_EXPORT int QX_DB_LOG(void* line) {
    qv::require_item_count("QX_DB_LOG", 1);
    return log_line_entry(line);
}

int QV_LOG(void* line) { return log_line_entry(line); }

int QX_DB_GET_LOG_SWITCH(void* item) {
    item = qv::passed_item(1, item);
    if (item == nullptr) return 0;
    qv::trace::LogSwitch value = qv::trace::get_log_switch();
    char pair[2] = {value.level, value.state};
    std::memcpy(item, pair, std::min<size_t>(item_size(1, item, 2), 2));
    return 0;
}

int QX_DB_SET_LOG_SWITCH(void* item) {
    item = qv::passed_item(1, item);
    if (item == nullptr) return 0;
    char pair[2] = {' ', ' '};
    std::memcpy(pair, item, std::min<size_t>(item_size(1, item, 2), 2));
    qv::trace::set_log_switch({pair[0], pair[1]});
    return 0;
}

QV_EXPORT int QX_DB_WMSG(void* line, void* window, void* message, void* wparam, void* lparam, void* level) {
    qv::require_item_count("QX_DB_WMSG", 6);
    if (line == nullptr) return 0;
    int32_t values[4] = {number_item(window, 2), number_item(message, 3), number_item(wparam, 4),
                         number_item(lparam, 5)};
    std::optional<char> found;
    {
        ItemRecord<qv::TraceLine> item(line, item_size(1, line, sizeof(qv::TraceLine)));
        found = qv::trace::name_message(item.get(), values[0], values[1], values[2], values[3]);
    }
    if (found && level != nullptr && item_size(6, level, 1) >= 1) *static_cast<char*>(level) = *found;
    return 0;
}

}  // extern "C"
