// The data connection of a remote session: one record at a time through
// QV_NIO on the connection's own request block and record buffer.
#include "runtime/manager/remote_channel.h"

#include <algorithm>
#include <cstring>

namespace qv::rs {

std::string block_message(const remote::NetworkRequestBlock& block) {
    std::string_view m = block.message.view();
    m = m.substr(0, m.find('\0'));
    while (!m.empty() && m.back() == ' ') m.remove_suffix(1);
    return std::string(m);
}

Channel::Channel() : buffer_(kRecordBuffer, 0) { std::memset(&block_, 0, sizeof block_); }

int32_t Channel::call(int16_t function, void* data, size_t size, int32_t length) {
    block_.function_code.set(function);
    block_.data_length.set(length);
    remote::network_io(block_, remote::DataItem{data, data ? size : 0});
    return block_.return_code.get();
}

bool Channel::encrypt(remote::CryptoControlBlock& crypto) {
    if (!open_ || call(remote::kEncryptOn, &crypto, sizeof crypto, 0) != 0) return false;
    encrypted_ = true;
    return true;
}

bool Channel::send(std::string_view type, const void* data, size_t length) {
    last_sent_ = 0;
    if (!open_) return false;
    if (length > static_cast<size_t>(data_limit())) {
        block_.message.set("Record too long for one frame");
        return false;
    }
    std::memcpy(buffer_.data(), type.data(), kTypeSize);
    if (length > 0) std::memmove(buffer_.data() + kTypeSize, data, length);
    const auto total = static_cast<int32_t>(length + kTypeSize);
    if (call(remote::kSendRecord, buffer_.data(), buffer_.size(), total) != 0) return false;
    last_sent_ = total;
    return true;
}

Channel::Wait Channel::wait_slice() {
    if (!open_) return Wait::kFailed;
    switch (call(remote::kPoll, nullptr, 0, 0)) {
        case 0: return Wait::kReady;
        case 2: return Wait::kIdle;
        default: return Wait::kFailed;
    }
}

bool Channel::receive() {
    data_length_ = 0;
    frame_length_ = 0;
    std::memset(buffer_.data(), 0, kTypeSize);
    if (!open_) return false;
    const auto room = static_cast<int32_t>(buffer_.size());
    if (call(remote::kReceiveRecord, buffer_.data(), buffer_.size(), room) != 0) return false;
    // The length field holds the frame's bytes, its 8-byte header included.
    frame_length_ = block_.data_length.get();
    const int32_t payload = frame_length_ - 8;
    data_length_ = payload > static_cast<int32_t>(kTypeSize)
                       ? std::min(static_cast<size_t>(payload) - kTypeSize, buffer_.size() - kTypeSize)
                       : 0;
    return true;
}

std::string_view Channel::type() const {
    return {reinterpret_cast<const char*>(buffer_.data()), kTypeSize};
}

void Channel::copy_to(void* item, size_t length) const {
    auto* out = static_cast<unsigned char*>(item);
    const size_t n = std::min(length, data_length_);
    if (n > 0) std::memcpy(out, data(), n);
    if (length > n) std::memset(out + n, 0, length - n);
}

std::string Channel::message() const { return block_message(block_); }

void Channel::close() {
    if (!open_) return;
    call(remote::kShutdown, nullptr, 0, 0);
    open_ = false;
}

}  // namespace qv::rs
