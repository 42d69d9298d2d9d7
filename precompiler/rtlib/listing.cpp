// The listing: YBPHPRN opens the listing file and prints lines handed to it
// with their ASA carriage-control character; YBPHSGB builds the page heading;
// YBPHSGB-START is the parameter phase's "a program starts" call. At the end
// of the run the diagnostics are listed after the source.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <emmintrin.h>

#include "precompiler/rtlib/library.h"

namespace zeltq2rt::detail {
namespace {

constexpr size_t kPrintWidth = 264;
constexpr size_t kSourceSlot = 44, kSourceSlotWidth = 79;
constexpr size_t kListingSlot = 204, kListingSlotWidth = 80;

std::string trimmed(const char* p, size_t n) {
    std::string s(p, n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

void put(char* line, size_t column, std::string_view text) {  // column from 1
    for (size_t i = 0; i < text.size() && column - 1 + i < kPrintWidth; ++i) line[column - 1 + i] = text[i];
}

}  // namespace

void write_listing_line(std::string_view line) {
    Library& l = lib();
    if (!l.listing) return;
    // Trailing blanks cut in place, sixteen bytes at a time (a print line
    // is mostly blanks): no copy of the line. The listing is the run's own
    // stream, so the unlocked calls are safe.
    const __m128i blanks = _mm_set1_epi8(' ');
    size_t n = line.size();
    for (; n >= 16; n -= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + n - 16));
        unsigned other = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanks))) ^ 0xFFFFu;
        if (other) {
            n -= 16 - (32 - unsigned(__builtin_clz(other)));  // after the last byte that is not blank
            break;
        }
    }
    while (n && line[n - 1] == ' ') --n;
    fwrite_unlocked(line.data(), 1, n, l.listing);
    putc_unlocked('\n', l.listing);
}

}  // namespace zeltq2rt::detail

using namespace zeltq2rt;
using namespace zeltq2rt::detail;

extern "C" int YBPHPRN(void* code, void* status, void* print_line, void* file_and_run) {
    if (!code || !status) fail("YBPHPRN called without its items");
    int16_t c;
    std::memcpy(&c, code, sizeof c);
    Library& l = lib();
    int32_t result = 0;
    switch (c) {
        case 0: {
            if (l.listing) break;
            std::string name = l.files.listing;
            if (name.empty() && file_and_run)
                name = trimmed(static_cast<const char*>(file_and_run) + kListingSlot, kListingSlotWidth);
            if (name.empty()) {
                result = 8;
                break;
            }
            const std::string input_slot =
                file_and_run ? trimmed(static_cast<const char*>(file_and_run) + kSourceSlot, kSourceSlotWidth) : "";
            if (std::string clash = clash_with_input(name, input_slot); !clash.empty()) {
                std::fprintf(stderr, "ybrw: the listing file %s is not written: %s\n", name.c_str(), clash.c_str());
                l.listing_failed = true;
                result = 8;
                break;
            }
            l.listing = std::fopen(name.c_str(), "w");
            if (!l.listing) {
                std::fprintf(stderr, "ybrw: cannot open the listing file %s: %s\n", name.c_str(), std::strerror(errno));
                l.listing_failed = true;
                result = 8;
            } else {
                std::setvbuf(l.listing, nullptr, _IOFBF, size_t(64) << 10);  // a listing line is one small write
            }
            break;
        }
        case 3:
            if (!print_line) fail("YBPHPRN 3 without a print line");
            if (!l.listing) {
                result = 8;
                break;
            }
            write_listing_line(std::string_view(static_cast<const char*>(print_line), 1 + kPrintWidth));
            break;
        default:
            fail("YBPHPRN: code " + std::to_string(c) + " is not known");
    }
    std::memcpy(status, &result, sizeof result);
    return 0;
}

extern "C" int YBPHSGB(void* print_line, void* /*option*/, void* /*file_and_run*/) {
    if (!print_line) fail("YBPHSGB called without a print line");
    Library& l = lib();
    char* line = static_cast<char*>(print_line);
    std::memset(line, ' ', kPrintWidth);
    ++l.page;
    put(line, 1, "REPORT WRITER PRECOMPILER");
    // Positions 41-80: a longer name keeps its end, where the file name is.
    std::string source = l.files.source;
    if (source.size() > 40) source = "..." + source.substr(source.size() - 37);
    put(line, 41, source);
    std::tm tm = zeltq2rt::run_clock();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d %02d%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    put(line, 88, std::string_view(stamp, 11));
    // Positions 100-107: "PAGE" and the count, the blank between them
    // dropped for a count of four digits.
    std::string page = std::to_string(l.page % 10000);
    put(line, 100, (page.size() < 4 ? "PAGE " : "PAGE") + page);
    return 0;
}

extern "C" int YBPHSGB__START(void* /*phase_state*/, void* /*option*/, void* file_and_run) {
    Library& l = lib();
    l.page = 0;
    // The source named in the diagnostics, when the driver gave none.
    if (l.files.source.empty() && file_and_run)
        l.files.source = trimmed(static_cast<const char*>(file_and_run) + kSourceSlot, kSourceSlotWidth);
    return 0;
}

namespace zeltq2rt {

// The time of the run: SOURCE_DATE_EPOCH when set (reproducible listings).
std::tm run_clock() {
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        long long v = std::strtoll(epoch, &end, 10);
        if (end && *end == '\0' && v >= 0) now = static_cast<std::time_t>(v);
    }
    std::tm tm{};
    gmtime_r(&now, &tm);
    return tm;
}

}  // namespace zeltq2rt
