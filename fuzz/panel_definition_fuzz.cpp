// Fuzz target: any bytes as a panel definition, packed or plain, in any
// layout. Unpacking, layout conversion and intake must stay inside the areas
// they are given (every area is allocated at its exact size, so the address
// sanitizer sees a single byte too many), and a definition that packs must
// unpack to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/panel/panel_definition.h"

using namespace qv::panel;

namespace {

// Larger definitions teach the fuzzer nothing new and only slow it down.
constexpr uint32_t kLargest = 1u << 20;

void unpack_and_convert(ByteView input) {
    const uint32_t total = total_length(input);
    if (total > kLargest) return;
    std::vector<unsigned char> plain(total);
    if (unpack(input, plain).status != DefStatus::kOk) return;
    const SizeResult size = converted_size(plain);
    if (size.status != DefStatus::kOk || size.size > kLargest) return;
    std::vector<unsigned char> area(plain);
    area.resize(size.size);
    convert_layout(area);
}

void take_in(ByteView input) {
    const IntakePlan plan = plan_intake(input);
    if (plan.status != DefStatus::kOk || plan.in_place || plan.copy_size > kLargest) return;
    std::vector<unsigned char> copy(plan.copy_size);
    if (fill_copy(input, copy) == DefStatus::kOk && first_word(copy) != kLayoutCurrentWord) __builtin_trap();
}

void round_trip(ByteView input) {
    const uint32_t total = total_length(input);
    if (total > input.size() || total > kLargest) return;
    std::vector<unsigned char> plain(input.begin(), input.begin() + total);
    if (plain.size() >= 10) std::memset(plain.data() + 6, 0, 4);
    std::vector<unsigned char> packed(packed_size_bound(total, first_word(plain)));
    const PackResult p = pack(plain, packed);
    // The bound must always be enough room.
    if (p.status == DefStatus::kAreaTooSmall) __builtin_trap();
    if (p.status != DefStatus::kOk) return;
    packed.resize(p.length);
    std::vector<unsigned char> back(total);
    if (unpack(packed, back).status != DefStatus::kOk || back != plain) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView input(data, size);
    unpack_and_convert(input);
    take_in(input);
    round_trip(input);
    return 0;
}
