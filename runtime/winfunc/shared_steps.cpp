// The steps that several functions of the service share: the text trim and
// the tail trim of fields, own outcomes and messages, the COM result table,
// the module's trace line and the setting of network waits.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "qvplat/environment.h"
#include "qvplat/last_error.h"
#include "qvplat/utf8.h"
#include "runtime/trace/trace.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

struct ComResult {
    uint32_t hresult;
    int32_t return_code;
    const char* message;
};

constexpr ComResult kComResults[] = {
    {0x00000000, 1, "Operation completed ok"}, {0x00000001, 2, "Success - BUT???"},
    {0x80004005, 0, "Unspecified Error"},      {0x80004004, 0, "Task Aborted"},
    {0x80004001, 0, "Not implemented"},        {0x80004003, 0, "Invalid Pointer arg"},
    {0x80070006, 0, "Invalid E-HANDLE arg"},   {0x80070005, 0, "Access Denied"},
    {0x80040154, 0, "Class not registered"},   {0x80070057, 0, "Invalid Argument"},
    {0x8000FFFF, 0, "D-Sys-52 :-)"},           {0x8007000E, 0, "Out of Memory"},
    {0x80004002, 0, "No Such Interface"},      {0x800401F3, 0, "Invalid Class String"},
};

}  // namespace

TrimmedText text_trim(std::span<const unsigned char> field) {
    char work[1024];
    std::memset(work, ' ', sizeof work);
    std::memcpy(work, field.data(), std::min(field.size(), sizeof work));
    size_t end = 1023;      // index of the NUL placed
    for (size_t k = 1022; k >= 1; --k) {
        if (work[k] != ' ' && work[k] != '\0') break;
        end = k;
    }
    // A text cut at the work field's end keeps whole characters only.
    end = qvplat::utf8::whole_prefix(std::string_view(work, sizeof work), end);
    work[end] = '\0';
    TrimmedText t;
    t.text.assign(work, ::strnlen(work, end + 1));
    t.length = end + 1;
    return t;
}

bool blank_or_control(unsigned char c) { return c <= 32; }

size_t tail_trim(std::span<unsigned char> field, size_t first, bool (*drop)(unsigned char)) {
    size_t end = field.size();
    while (end > first && drop(field[end - 1])) field[--end] = 0;
    return end;
}

std::string text_item(std::string_view text, size_t room) {
    std::string item(text);
    item.resize(std::max(text.size() + 1, room), '\0');
    return item;
}

void set_message(ApiControlBlock& block, std::string_view message, char pad) {
    block.message.set(message, pad);
}

Ending refuse(ApiControlBlock& block, std::string_view message) {
    block.return_code.set(0);
    set_message(block, message);
    return Ending::Own;
}

void platform_failure(ApiControlBlock& block, uint32_t error) {
    char text[256] = {};
    win::FormatMessageA(win::FORMAT_MESSAGE_FROM_SYSTEM | win::FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                        sizeof text - 1, nullptr);
    block.status.set(static_cast<int32_t>(error));
    set_message(block, text);
}

bool com_result(ApiControlBlock& block, uint32_t hresult) {
    block.status.set(static_cast<int32_t>(hresult));
    auto found = std::find_if(std::begin(kComResults), std::end(kComResults),
                              [hresult](const ComResult& r) { return r.hresult == hresult; });
    if (found == std::end(kComResults)) return false;
    block.return_code.set(found->return_code);
    set_message(block, found->message);
    return true;
}

void trace_line(TraceControlRecord& record, std::string_view text, std::initializer_list<trace::Value> values) {
    char level = record.level.bytes[0];
    if (level < '1' || level > '9') return;
    TraceLine line;
    line.blank();
    line.called.set(std::string_view(record.program.bytes, sizeof record.program.bytes));
    std::memcpy(line.tail.bytes, record.tail(), TraceControlRecord::kTailSize);
    trace::set_text(line, text);
    int field = 1;
    for (const trace::Value& value : values) {
        if (field > 5) break;
        if (!value.is_text) {
            trace::set_value(line, field++, value.number);
            continue;
        }
        // Texts may come from the other side of a remote session: control
        // bytes show as ".", so that none of theirs splits a line of the log.
        // A text longer than its field runs on over the next ones (to value
        // position 80), which later values overwrite.
        const char* start = trace::field_data(line, field++);
        trace::set_positions(line, static_cast<int>(start - line.bytes() - TraceLine::kValueOffset) + 1,
                             trace::without_control_bytes(value.text));
    }
    trace::write_line(line);
}

int wait_seconds(int fallback) {
    std::optional<std::string> setting = qvplat::get_env("QVWAPI_NET_TIMEOUT");
    if (!setting || setting->empty() || setting->size() > 6 ||
        setting->find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::max(1, std::stoi(*setting));
}

}  // namespace qv::winfunc
