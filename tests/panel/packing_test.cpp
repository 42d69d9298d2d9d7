// Zero-run packing: the packer's records for the classic cases, packing and
// unpacking of many built definitions, and bad packed forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/panel/panel_definition.h"
#include "tests/panel/random_panels.h"
#include "tests/support/panel_builder.h"

// Builds definitions by hand or from seeded random panels, packs them, unpacks them and compares
// whole byte vectors at each stage. Expected bytes come from three places: records written out
// here, the separate reference packer, and the builder's own packed form. The typed functions
// pack() and unpack() take sized views and return a status with a length, while the exported
// entries get bare pointers and return the status as an int. Output areas for unpacking carry
// guard bytes, so a correct result with a stray write behind it still fails.
extern "C" int QK_PACK(void* output, void* plain);
extern "C" int QK_UNPACK(void* packed, void* output);

namespace {

using namespace qv::panel;
using Bytes = std::vector<unsigned char>;

// Copies by iterator, so NULs inside the string survive. Callers must build the string with an
// explicit length, because one made from a bare literal would end at its first NUL.
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A plain definition: a 12-byte header (or 24 for word -8) and `body`.
Bytes plain_definition(const Bytes& body, int16_t word = -7) {
    // Words below -7 have the long header. The choice must agree with the offset at which the
    // packer starts, or header bytes would be packed as body.
    const size_t header = word < -7 ? 24 : 12;
    Bytes d(header, 0);
    std::memcpy(d.data(), &word, 2);
    // The total length at offset 2 counts header and body together. The four bytes at offset 6,
    // where a packed form keeps its packed length, stay zero and so mark the definition as plain.
    const auto total = static_cast<uint32_t>(header + body.size());
    std::memcpy(d.data() + 2, &total, 4);
    d[10] = 6;
    // Only the long header reaches this loop. Its bytes 12 to 23 become 0xEC to 0xF7, all nonzero
    // and all different, so a header that was packed, cleared or shifted shows up in a comparison.
    for (size_t i = 12; i < header; ++i) d[i] = static_cast<unsigned char>(0xE0 + i);
    d.insert(d.end(), body.begin(), body.end());
    return d;
}

// Packs into an area of the greatest size the bound allows, then cuts it to the length reported.
// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; after a failure the caller goes on with whatever length came back.
Bytes pack_or_fail(const Bytes& plain) {
    Bytes out(packed_size_bound(total_length(plain), first_word(plain)));
    PackResult r = pack(plain, out);
    EXPECT_EQ(r.status, DefStatus::kOk);
    out.resize(r.length);
    return out;
}

// An output area with guard bytes behind it: `check()` fails the test when
// anything was written past the area.
struct GuardedArea {
    static constexpr size_t kGuard = 64;
    Bytes storage;
    size_t size;
    // The area proper gets the fill byte and the 64 bytes behind it get 0xCC. The two values
    // differ, so an untouched area can be told from its guard.
    GuardedArea(size_t n, unsigned char fill = 0xAA) : storage(n + kGuard, fill), size(n) {
        std::memset(storage.data() + n, 0xCC, kGuard);
    }
    // The view covers only the first `size` bytes and points into `storage`, so the guard is
    // hidden from the code under test and the struct must outlive the view.
    MutableBytes area() { return MutableBytes(storage.data(), size); }
    Bytes contents() const { return Bytes(storage.begin(), storage.begin() + static_cast<long>(size)); }
    // A fatal gtest failure leaves only the function it occurs in, so the calling test continues
    // after a damaged guard and still reports its other checks.
    void check() const {
        for (size_t i = size; i < storage.size(); ++i) ASSERT_EQ(storage[i], 0xCC) << "written past the area at " << i;
    }
};

struct PackCase {
    const char* name;
    Bytes body;
    Bytes records;
};

TEST(Packing, ClassicCasesGiveTheirRecords) {
    const Bytes nul200(200, 0), nul130(130, 0), a130(130, 'A');
    // A literal code is 0x80 plus its byte count and so covers at most 127 bytes. 130 letters
    // therefore need 0xFF (127) and then 0x83 (3).
    Bytes a130_records{0xFF};
    a130_records.insert(a130_records.end(), 127, 'A');
    a130_records.insert(a130_records.end(), {0x83, 'A', 'A', 'A'});
    // Codes below 0x80 stand for that many NULs. In the first case five NULs become 0x05, but the
    // two between C and D stay inside the literal 0x84. Three NULs make a run (0x03) only when
    // other bytes follow; as the last bytes of the body they are the literal 0x83 0 0 0. A run
    // code holds at most 0x7F here, so 200 NULs give 127 + 73 (0x7F, 0x49), and 130 give 127 with
    // a rest of three, which is again a literal.
    const std::vector<PackCase> cases = {
        {"runs of one, two and five", bytes(std::string("AB\0\0\0\0\0C\0\0D", 11)),
         {0x82, 'A', 'B', 0x05, 0x84, 'C', 0, 0, 'D'}},
        {"four NULs", Bytes(4, 0), {0x04}},
        {"three NULs are the rest", Bytes(3, 0), {0x83, 0, 0, 0}},
        {"200 NULs", nul200, {0x7F, 0x49}},
        {"130 NULs", nul130, {0x7F, 0x83, 0, 0, 0}},
        {"run at the end", bytes(std::string("AB\0\0\0", 5)), {0x82, 'A', 'B', 0x83, 0, 0, 0}},
        {"run inside", bytes(std::string("A\0\0\0B", 5)), {0x81, 'A', 0x03, 0x81, 'B'}},
        {"130 letters", a130, a130_records},
        {"empty body", {}, {}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes plain = plain_definition(c.body);
        const Bytes packed = pack_or_fail(plain);
        // The records start at offset 12 because plain_definition() was called with its default
        // word, -7.
        EXPECT_EQ(Bytes(packed.begin() + 12, packed.end()), c.records) << qvtest::hex(packed, 12);
        EXPECT_EQ(packed_length(packed), 12 + c.records.size());
        // Only the word and the total length, bytes 0 to 5, are compared with the plain form: the
        // packed length at offset 6 is zero there and filled in here.
        EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 6), Bytes(plain.begin(), plain.begin() + 6));
        EXPECT_EQ(qvtest::reference_pack(plain), packed);
    }
}

TEST(Packing, LongHeaderOnlyFromLayoutEight) {
    const Bytes body = bytes(std::string("\0\0\0\0XY", 6));
    const Bytes plain = plain_definition(body, -8);
    const Bytes current = pack_or_fail(plain);
    // Four NULs give one code byte and "XY" gives a code and two letters, so the body takes four
    // bytes behind the 24-byte header.
    EXPECT_EQ(packed_length(current), 24u + 4u);
    EXPECT_EQ(Bytes(current.begin() + 12, current.begin() + 24), Bytes(plain.begin() + 12, plain.begin() + 24));
    EXPECT_EQ(Bytes(current.begin() + 24, current.end()), (Bytes{0x04, 0x82, 'X', 'Y'}));
    // Any word above -8 packs from offset 12, whatever bytes 12 to 23 hold.
    Bytes twelve(12, 0xE5);
    // These twelve bytes sit where the long header would have its second half, but for the words
    // below they belong to the body and must be packed with it.
    twelve.insert(twelve.end(), body.begin(), body.end());
    for (int16_t word : {-7, -6, 0, 5}) {
        const Bytes packed = pack_or_fail(plain_definition(twelve, word));
        // 0x8C is 0x80 + 12: the literal ends exactly where the four NULs of the body begin a run.
        EXPECT_EQ(packed[12], 0x8C) << word;  // a literal of the 12 bytes after the header
    }
    // An empty body adds no record at all, so the packed length is the header alone.
    EXPECT_EQ(packed_length(pack_or_fail(plain_definition({}, -8))), 24u);
}

TEST(Unpacking, CodeBytesUpTo0x80AreRuns) {
    Bytes packed = plain_definition({}, -7);
    // Written by hand, since the packer's own runs end at 0x7F. 0x80 is a run of 128 NULs and not
    // an empty literal, and 0x00 is a run of none, which must neither end the unpacking nor add a
    // byte. The body is 128 + 1 + 0 + 1 = 130 bytes.
    const Bytes records{0x80, 0x81, 'A', 0x00, 0x81, 'B'};
    packed.insert(packed.end(), records.begin(), records.end());
    const uint32_t total = 12 + 130, packed_len = static_cast<uint32_t>(packed.size());
    std::memcpy(packed.data() + 2, &total, 4);
    // A nonzero packed length at offset 6 is what makes this a packed form; here it is 12 + 6 =
    // 18, against a total of 142.
    std::memcpy(packed.data() + 6, &packed_len, 4);
    GuardedArea out(total);
    ASSERT_EQ(unpack(packed, out.area()).status, DefStatus::kOk);
    out.check();
    // The helper writes a total of 140 for the 128 NULs, so it is set to 142 once the two letters
    // are added. Bytes 6 to 9 stay zero, which also requires the unpacked result to carry no
    // packed length.
    Bytes expected = plain_definition(Bytes(128, 0), -7);
    expected.insert(expected.end(), {'A', 'B'});
    std::memcpy(expected.data() + 2, &total, 4);
    EXPECT_EQ(out.contents(), expected);
}

// Every built definition, in every layout, packs as the reference packer
// does and unpacks to itself, also into an area that was not cleared.
TEST(Packing, RoundTripOfBuiltDefinitions) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        const qvtest::PanelBuilder panel = qvtest::random_panel(seed);
        for (int layout : {8, 7, 6}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " layout " + std::to_string(layout));
            const Bytes plain = panel.build({.layout = layout}).panel2;
            const Bytes packed = pack_or_fail(plain);
            // A second witness beside the round trip: a packer and unpacker that shared the same
            // mistake would still give the plain bytes back, but would not match the builder's
            // form.
            ASSERT_EQ(packed, panel.build({.layout = layout, .packed = true}).panel2);
            ASSERT_LE(packed.size(), packed_size_bound(total_length(plain), first_word(plain)));
            // The area has exactly the size of the plain form, with no slack, so one byte too many
            // lands in the guard.
            GuardedArea out(plain.size());
            PackResult r = unpack(packed, out.area());
            ASSERT_EQ(r.status, DefStatus::kOk);
            ASSERT_EQ(r.length, plain.size());
            out.check();
            ASSERT_EQ(out.contents(), plain);
        }
    }
}

TEST(Unpacking, PlainDefinitionIsCopiedAsItIs) {
    const Bytes plain = qvtest::random_panel(7).build({.layout = 7}).panel2;
    GuardedArea out(plain.size());
    ASSERT_EQ(unpack(plain, out.area()).status, DefStatus::kOk);
    out.check();
    EXPECT_EQ(out.contents(), plain);
}

// Bad packed forms: a clear status, and never a byte past the output area.
TEST(Unpacking, BadPackedFormsAreRefusedWithinTheArea) {
    const Bytes plain = qvtest::random_panel(42).build().panel2;
    const Bytes good = pack_or_fail(plain);
    const uint32_t total = total_length(plain);
    // Each case changes its own copy of the good form, so no damage carries over into the next
    // case.
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    auto set32 = [](Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    struct BadCase {
        const char* name;
        Bytes packed;
        size_t given;     // bytes of the packed item
        size_t area;      // bytes of the output area
        DefStatus expected;
    };
    // The last literal record of the body, cut in the middle.
    size_t last_literal = 24;
    // Walks record by record: a literal code such as 0x83 moves on by four bytes, a run code by
    // one. Stepping byte by byte would take literal data for codes.
    for (size_t i = 24; i < good.size(); i += good[i] > 0x80 ? 1 + (good[i] - 0x80) : 1) {
        if (good[i] > 0x80) last_literal = i;
    }
    // Each case damages one thing. Setting the packed length to last_literal + 2 leaves the last
    // literal its code and one data byte. A total lowered by 7 makes intact records yield 7 bytes
    // too many, and an added 0x7F yields 127 too many. The huge total exceeds the area as well,
    // yet must be reported as malformed and not as a small area.
    const std::vector<BadCase> cases = {
        {"shorter than a header", good, 11, total, DefStatus::kMalformed},
        {"packed length beyond the item", good, good.size() - 1, total, DefStatus::kMalformed},
        {"packed length inside the header", with([&](Bytes& b) { set32(b, 6, 20); }), good.size(), total,
         DefStatus::kMalformed},
        {"literal past the packed length", with([&](Bytes& b) { set32(b, 6, static_cast<uint32_t>(last_literal + 2)); }),
         good.size(), total, DefStatus::kCorrupt},
        {"records past the total length", with([&](Bytes& b) { set32(b, 2, total - 7); }), good.size(), total,
         DefStatus::kCorrupt},
        {"run past the total length", with([&](Bytes& b) { b.push_back(0x7F); set32(b, 6, static_cast<uint32_t>(b.size())); }),
         good.size() + 1, total, DefStatus::kCorrupt},
        {"total length beyond the area", good, good.size(), total - 1, DefStatus::kAreaTooSmall},
        {"total length inside the header", with([&](Bytes& b) { set32(b, 2, 10); }), good.size(), total,
         DefStatus::kMalformed},
        {"absurd total length", with([&](Bytes& b) { set32(b, 2, 0xFFFFFFF0u); }), good.size(), total,
         DefStatus::kMalformed},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedArea out(c.area);
        // The view is cut to `given` bytes although the vector holds the whole form, so the
        // unpacker has to respect the view's size and not just the lengths in the header.
        PackResult r = unpack(ByteView(c.packed.data(), c.given), out.area());
        EXPECT_EQ(r.status, c.expected) << describe(r.status);
        out.check();
        // Corruption is found only while records are being unpacked, when part of the output may
        // be written. A total length of zero keeps that part from being taken for a definition.
        if (c.expected == DefStatus::kCorrupt) {
            EXPECT_EQ(total_length(out.contents()), 0u);
        }
    }
}

TEST(Packing, TooSmallAreasAndBadPlainForms) {
    const Bytes plain = qvtest::random_panel(3).build().panel2;
    const Bytes packed = pack_or_fail(plain);
    // One byte less than the packed form needs is the closest shortfall there is.
    GuardedArea small(packed.size() - 1);
    EXPECT_EQ(pack(plain, small.area()).status, DefStatus::kAreaTooSmall);
    small.check();
    // A refused packing leaves the area as it was: no header that would make
    // a half-written body look like a definition.
    EXPECT_EQ(small.contents(), Bytes(packed.size() - 1, 0xAA));
    // The view ends one byte before the total length in the header. With an empty output area both
    // checks could fail, and the answer must be about the input.
    EXPECT_EQ(pack(ByteView(plain.data(), plain.size() - 1), MutableBytes()).status, DefStatus::kMalformed);
}

// The exported entries, called as a C program calls them (no COBOL frame):
// the sizes come from the headers.
TEST(PackingEntries, CallableFromC) {
    const Bytes plain = qvtest::random_panel(9).build({.layout = 7}).panel2;
    Bytes packed(packed_size_bound(total_length(plain), first_word(plain)), 0);
    // The entry takes a pointer to writable memory, so it gets a copy and `plain` stays constant
    // for the comparisons.
    Bytes copy = plain;
    EXPECT_EQ(QK_PACK(packed.data(), copy.data()), 0);
    // The entry returns a status and no length, so the size is read from the header it wrote.
    packed.resize(packed_length(packed));
    EXPECT_EQ(packed, qvtest::reference_pack(plain));
    Bytes out(plain.size(), 0x55);
    EXPECT_EQ(QK_UNPACK(packed.data(), out.data()), 0);
    EXPECT_EQ(out, plain);
    Bytes corrupt = packed;
    // The records still yield the full body, 40 bytes more than the header now promises. `out`
    // keeps its full size, and the status comes back as the entry's return value.
    const uint32_t shorter = total_length(plain) - 40;
    std::memcpy(corrupt.data() + 2, &shorter, 4);
    EXPECT_EQ(QK_UNPACK(corrupt.data(), out.data()), static_cast<int>(DefStatus::kCorrupt));
}

}  // namespace
