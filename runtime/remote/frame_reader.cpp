// Reading record frames out of held bytes (see frame_reader.h).
#include "runtime/remote/frame_reader.h"

#include <algorithm>
#include <cstring>

namespace qv::remote {

namespace {

// The cast through int32_t keeps the sign, so a length with its top bit set turns negative and
// fails the callers' kFrameMin test.
int64_t big_endian32(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
}
uint32_t little_endian32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr int64_t kFrameMin = static_cast<int64_t>(sizeof(FrameHeader));
constexpr int64_t kFrameMax = static_cast<int64_t>(kRecordBufferSize);

// One receive after the held bytes; false when the connection failed.
bool fill_more(HeldBytes& h, const FillFn& fill) {
    // Moves the held bytes to the front so that all free room lies behind them; a frame pointer
    // returned earlier is stale after this.
    h.compact();
    size_t room = h.bytes.size() - h.held;
    if (room == 0) return false;  // never reached: every caller waits for less than the buffer
    int64_t got = fill(h.bytes.data() + h.held, room);
    if (got <= 0) return false;
    h.held += static_cast<size_t>(std::min<int64_t>(got, static_cast<int64_t>(room)));
    return true;
}

bool fill_to(HeldBytes& h, size_t wanted, const FillFn& fill) {
    while (h.held < wanted) {
        if (!fill_more(h, fill)) return false;
    }
    return true;
}

// Position of "P0" at 9 or later in the held bytes, or 0.
size_t find_resync_marker(HeldBytes& h) {
    const unsigned char* d = h.data();
    // Starting at 9 makes the caller's drop of p - 8 at least one byte, so each resync makes
    // progress and the loop ends.
    for (size_t p = 9; p + 1 < h.held; ++p) {
        if (d[p] == 'P' && d[p + 1] == '0') return p;
    }
    return 0;
}

}  // namespace

void HeldBytes::drop(size_t n) {
    n = std::min(n, held);
    start += n;
    held -= n;
    if (held == 0) start = 0;
}

void HeldBytes::compact() {
    if (start == 0) return;
    std::memmove(bytes.data(), bytes.data() + start, held);
    start = 0;
}

// The returned frame points into the held bytes and is not dropped here: the caller drops
// r.consumed once done with it, before the next read.
FrameRead read_plain_frame(HeldBytes& h, const FillFn& fill) {
    FrameRead r;
    for (;;) {
        if (!fill_to(h, 4, fill)) return {FrameRead::FillFailed};
        int64_t f = big_endian32(h.data());
        if (f >= kFrameMin && f <= kFrameMax) {
            if (!fill_to(h, static_cast<size_t>(f), fill)) return {FrameRead::FillFailed};
            r.length = f;
            r.frame = h.data();
            r.consumed = static_cast<size_t>(f);
            return r;
        }
        if (size_t p = find_resync_marker(h)) {
            // Puts the marker at offset 8, with the length field at 0: for p = 20, 12 bytes go and
            // the length is read again from the old offset 12.
            h.drop(p - 8);
            continue;
        }
        h.drop(h.held);
        return {FrameRead::BadLength, f};
    }
}

FrameRead read_encrypted_frame(HeldBytes& h, const FillFn& fill, const DecryptFn& decrypt) {
    if (!fill_to(h, 4, fill)) return {FrameRead::FillFailed};
    const int64_t count = little_endian32(h.data());
    // The count leaves out its own 4 bytes: 20 passes, as 16 is a multiple of 8, and the frame
    // takes 24 bytes.
    if (count < 12 || (count - 4) % 8 != 0 || count + 4 > kFrameMax) {
        h.drop(h.held);
        return {FrameRead::BadLength, count};
    }
    const auto size = static_cast<size_t>(count + 4);
    if (!fill_to(h, size, fill)) return {FrameRead::FillFailed};
    int64_t plain = decrypt(h.data(), size);
    if (plain < 0) {
        // The frame's extent is known here, so only it goes and the bytes after it stay readable;
        // a bad count above has to empty the buffer.
        h.drop(size);
        return {FrameRead::DecryptFailed};
    }
    int64_t f = plain >= 4 ? big_endian32(h.data() + 4) : 0;
    if (f < kFrameMin || f > plain) {
        h.drop(size);
        return {FrameRead::BadLength, f};
    }
    return {FrameRead::Ok, f, h.data() + 4, size};
}

// Never fills; a negative or too small length also gives false.
bool holds_whole_frame(const HeldBytes& h, bool encrypted) {
    if (h.held < 4) return false;
    const unsigned char* d = h.bytes.data() + h.start;
    int64_t need = encrypted ? int64_t{little_endian32(d)} + 4 : big_endian32(d);
    return need >= kFrameMin && need <= static_cast<int64_t>(h.held);
}

int32_t trimmed_length(const unsigned char* record, int32_t length) {
    if (length <= 0) return 0;
    // Trailing zeros of an "FD" may be file data, so its length is kept.
    if (length >= kTrimLimit || (length >= 2 && record[0] == 'F' && record[1] == 'D')) return length;
    int32_t n = length;
    while (n > 1 && record[n - 1] == 0) --n;
    // At least one byte remains, even of an all-zero record.
    return n;
}

}  // namespace qv::remote
