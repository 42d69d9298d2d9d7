// Panel definitions as the run time takes them in: zero-run packing, layout
// versions, the intake of a definition into a working copy, and the panel
// strings with their text extent.
//
// This is the typed interface for the run time's own modules. The exported
// entries (QK_PACK, QK_UNPACK, QV_REFMT, QV_REFMT_SIZE, QV_XPND-D,
// QV_GETSTRING, QK_GETSTRINGEXTENT) are thin shells over it that take the
// sizes of the caller's items from the calling COBOL program where it can be
// asked, and from the definition's own header otherwise.
//
// Every function here is bounded by the spans it is given: it never reads or
// writes outside them, and reports a definition that would make it do so
// with a DefStatus instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/common/panel_records.h"
#include "runtime/common/trace_records.h"

namespace qv::panel {

using ByteView = std::span<const unsigned char>;
using MutableBytes = std::span<unsigned char>;

// Results of the definition services; also the RETURN-CODE of their
// exported entries (0 and 20 are the codes the layout-version entries have
// always given; the others are this run time's own).
enum class DefStatus : int {
    kOk = 0,
    kNewerLayout = 20,    // layout newer than 8: nothing was changed
    kMalformed = 24,      // header lengths impossible (too short for its layout, beyond its item)
    kCorrupt = 28,        // packed records or sub-tables reach outside the definition
    kAreaTooSmall = 32,   // the target area cannot hold the result
};
const char* describe(DefStatus status);

// Definitions longer than this are refused as malformed (keeps every length
// computation far from overflow).
constexpr uint32_t kMaxDefinitionLength = 64u << 20;

// ---- header ---------------------------------------------------------------

// Header length for the packing: 24 for a first word below -7, else 12.
int32_t header_length(int16_t first_word);
// Layout version of a first word: 8 for -8, 7 for -7, the negated word for
// -9 and below (newer than this run time), 6 for anything above -7.
int layout_version(int16_t first_word);
int16_t first_word(ByteView definition);      // 0 when shorter than 2 bytes
uint32_t total_length(ByteView definition);   // 0 when shorter than 6 bytes
uint32_t packed_length(ByteView definition);  // 0 when shorter than 10 bytes

// ---- zero-run packing -----------------------------------------------------

// The most bytes the packed form of a plain definition can take: header,
// body, one code byte per full 127 bytes of body and two more.
size_t packed_size_bound(uint32_t total_length, int16_t first_word);
// The bound that callers of QK_PACK were always told: one code byte per
// started 127 bytes. It can be one byte short; QK_PACK refuses to go past it
// when it cannot ask the caller for the output area's size.
size_t classic_packed_size_bound(uint32_t total_length, int16_t first_word);

struct PackResult {
    DefStatus status = DefStatus::kOk;
    size_t length = 0;   // packed length (pack) or total length (unpack)
};

// Packs the plain definition in `plain` (its total length taken from its
// header; `plain` must hold that many bytes) into `out`. The output's
// packed-length field is set; every other header byte is copied.
PackResult pack(ByteView plain, MutableBytes out);

// Unpacks the packed definition in `packed` (its packed length taken from
// its header) into `out`, which must hold the total length. The whole plain
// form is written, NUL runs included, so `out` need not be cleared first;
// nothing is written past the total length. A packed form whose records run
// past its packed length, or would produce more than the total length, is
// kCorrupt; its output is then incomplete and its total-length field 0, so
// that no reader takes it for a definition. Bytes that the records leave
// short of the total length are NUL. A plain definition (packed length 0)
// is copied as it is.
PackResult unpack(ByteView packed, MutableBytes out);

// ---- layout versions ------------------------------------------------------

struct SizeResult {
    DefStatus status = DefStatus::kOk;
    uint32_t size = 0;   // the total length after conversion
};

// The size a definition will have in the current layout; reads only the
// first six bytes (so it works on the packed form too).
SizeResult converted_size(ByteView definition);

// Converts the plain definition at the start of `area` to the current layout
// in place. `area` must hold converted_size(); the definition is changed
// only when the whole conversion succeeds.
DefStatus convert_layout(MutableBytes area);

// ---- intake ---------------------------------------------------------------

// How the run time takes in an application's Panel-2: used in place (plain
// and current), or as a working copy of `copy_size` bytes that fill_copy()
// makes (packed, or plain in an older layout: both are converted).
struct IntakePlan {
    DefStatus status = DefStatus::kOk;
    bool in_place = false;
    uint32_t copy_size = 0;
};
IntakePlan plan_intake(ByteView item);
// Fills `copy` (at least plan.copy_size bytes) with the unpacked, converted
// definition of `item`.
DefStatus fill_copy(ByteView item, MutableBytes copy);

// ---- panel strings --------------------------------------------------------

// QV_GETSTRING's request (item 1).
struct StringRequest {
    I16 language;   // 0 = the panel's first language
    I16 type;       // StringType, 1 to 8
    I16 number;     // from 1; not used for the window title
};
QV_RECORD_SIZE(StringRequest, 6);

// What a fetch did with the output area.
struct FetchResult {
    bool written = false;      // false: unknown string type, the area is untouched
    size_t length = 0;         // text bytes written
    bool terminated = false;   // a NUL follows them
};

// Copies the text chosen by (language, type, number) from the text area of
// `panel1` into `out`: the text and a NUL when it is shorter than the area,
// else the area's first out.size() bytes of it without a NUL. An entry that
// lies outside `panel2`, a table that is absent, or a text outside `panel1`
// gives the empty text (a NUL; a text partly outside is cut at the end of
// `panel1`). The rest of the area keeps its contents.
FetchResult fetch_string(int language, int type, int number, MutableBytes out, ByteView panel1,
                         ByteView panel2);

// The same text as a string, whole (for the run time's own callers).
std::string panel_string(int language, int type, int number, ByteView panel1, ByteView panel2);

// QK_GETSTRINGEXTENT's extent record (item 3).
struct TextExtentRecord {
    I32 width;            // horizontal dialog units
    I32 height;           // vertical dialog units
    I32 ave_char_width;   // pixels
    I32 char_height;      // pixels
};
QV_RECORD_SIZE(TextExtentRecord, 16);

// Measures `text` in the default GUI font, in dialog units.
void measure_text(std::string_view text, TextExtentRecord& extent);

// QK_HEAPWALKER: records the process's allocated heap blocks in the heap
// report record on its first call (state NUL) and traces, on every later
// call, the blocks the record does not hold and the change of the total.
// The record holds as many blocks as `report` has room for (at most 65,535);
// a first call that finds more traces that the record is full.
void heap_walker(std::span<unsigned char> report);

// The trace control record of the module QV_UTIL (program "QV_UTIL", code
// "066"), which QV_GETSTRING registers with the trace log at its first call;
// the module's other entries pass it to the wrappers they call.
TraceControlRecord& util_trace_record();

}  // namespace qv::panel
