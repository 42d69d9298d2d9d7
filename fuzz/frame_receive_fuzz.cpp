// Received record streams: any bytes, cut into any receives, plain or
// encrypted (a stand-in decryption that keeps the bytes), read frame after
// frame as QV_NIO 900 reads them. A frame must lie inside the held bytes,
// every read must end, and the stream must be used up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/remote/frame_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool encrypted = data[0] & 1;
    size_t pos = 1;
    // Each receive: one byte of length (1 to 256), then that many bytes.
    qv::remote::FillFn fill = [&](unsigned char* into, size_t room) -> int64_t {
        if (pos >= size) return 0;
        size_t want = static_cast<size_t>(data[pos++]) + 1;
        size_t n = std::min({want, room, size - pos});
        if (n == 0) return 0;
        std::memcpy(into, data + pos, n);
        pos += n;
        return static_cast<int64_t>(n);
    };
    qv::remote::DecryptFn decrypt = [](unsigned char* frame, size_t bytes) -> int64_t {
        if (bytes < 8 || frame[4] == 0xEE) return -1;
        int32_t plain = static_cast<int32_t>(bytes - 8);
        std::memcpy(frame, &plain, 4);
        return plain;
    };
    static qv::remote::HeldBytes held;  // one buffer for every input, as a block keeps its own
    held.start = held.held = 0;
    for (int turn = 0; turn < 100'000; ++turn) {
        qv::remote::FrameRead r = encrypted ? qv::remote::read_encrypted_frame(held, fill, decrypt)
                                            : qv::remote::read_plain_frame(held, fill);
        if (r.status == qv::remote::FrameRead::FillFailed) return 0;
        if (r.status != qv::remote::FrameRead::Ok) continue;
        const unsigned char* begin = held.bytes.data();
        if (r.frame < begin || r.length < 8 || r.frame + r.length > begin + held.bytes.size() ||
            r.consumed > held.held)
            std::abort();
        held.drop(r.consumed);
    }
    std::abort();  // a stream of this size cannot give this many frames
}
