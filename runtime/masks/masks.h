// The edit masks, module QV_MASK: a field's stored value formatted for its
// control (QV_MASK) and typed text parsed back into the stored value
// (QV_DEMASK), for numeric kinds (binary 0 to 18 decimal places), templates
// ("A", "B", "C", "9" left to right, "S" right to left), dates ("N", "D")
// and times ("U"); any other kind leaves the text as it is.
//
// The exported entries are shells over these typed functions, which take
// the caller's areas as spans: only the bytes a span holds are read (a short
// locale block or mask record reads as NUL beyond its end), and nothing is
// written past the text area. A field length whose value and NUL do not fit
// the text area counts as a zero length.
//
// Module settings, kept per calling thread: the sign ranges (negative 0 to
// 9, positive 0 to 9) are taken from the locale block of the first call
// after the module starts or after QV_MASK_INIT; every other locale field is
// read from each call's block.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace qv::masks {

// Result codes.
inline constexpr int kDone = 0;
inline constexpr int kTooManyCharacters = 1;  // template parse: the first L were stored
inline constexpr int kDigitsDropped = 4;      // numeric parse: integer digits lost, or a typed minus in an unsigned field;
                                              // template kind "S": the last L were stored
inline constexpr int kZeroLength = 8;          // no field length, or one the text area cannot hold
inline constexpr int kInvalidDateTime = 16;

// The longest display text (then a NUL), and how much typed text is read.
inline constexpr size_t kMaxDisplay = 4999;
inline constexpr size_t kWorkArea = 5000;

struct MaskItems {
    std::span<char> text;                    // field text: value in, display out (or typed in, value out)
    uint8_t kind = 0;                        // mask kind
    int16_t length = 0;                      // field length L
    std::span<const unsigned char> locale;   // locale block (60 bytes when complete)
    std::span<const unsigned char> mask;     // mask record (1,024 bytes when complete)
    // False for fields whose value must not reach the event log (passwords):
    // the trace lines then show "<data not logged>" for the field text.
    bool value_traced = true;
};

// QV_MASK: formats; returns 0, or 8 for a field length that the text area
// cannot hold with its NUL (the text is left as it is).
int format(const MaskItems& items);
// QV_DEMASK: parses; returns one of the result codes.
int parse(const MaskItems& items);
// One field's or column's mask made ready for many calls: a numeric kind's
// options and characters are worked out from the mask record and the locale
// block once, and again only when the bytes of either differ from the last
// call's. Its calls give the results of format() and parse(); with tracing
// on, before the module's first call has taken its settings, for other kinds
// or a zero length they are format() and parse(), trace lines and all.
class PreparedMask {
public:
    PreparedMask();
    ~PreparedMask();
    PreparedMask(PreparedMask&&) noexcept;
    PreparedMask& operator=(PreparedMask&&) noexcept;

    int format(const MaskItems& items);
    int parse(const MaskItems& items);

    struct Definition;  // the kept bytes and their plan (mask_module.cpp)

private:
    std::unique_ptr<Definition> definition_;
};

// QV_MASK_INIT: the next call takes the sign ranges afresh.
void reset_settings();

// Forgets this thread's module state (registration, settings), as at the
// start of a thread (tests only).
void reset_thread_state_for_testing();

}  // namespace qv::masks
