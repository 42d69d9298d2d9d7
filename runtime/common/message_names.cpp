// The one window-message name table of the run time, built from
// message_names.def, and its halving search.
#include "runtime/common/message_names.h"

#include <array>

namespace qv {

namespace {

struct MessageNameSource {
    int number;
    const char* name;
    char level;
};

constexpr MessageNameSource kSource[] = {
#define QV_MESSAGE_NAME(number, name, level) {number, name, level},
#include "runtime/common/message_names.def"
#undef QV_MESSAGE_NAME
};
static_assert(std::size(kSource) == kMessageNameRows, "the message-name table has 571 rows");

// Compares the int values of the source rows, before build_rows narrows them to 16 bits; the built
// rows keep this order only while numbers stay at or below 0x7FFF.
constexpr bool ascending() {
    // Equal neighbours pass, because one number may have two rows.
    for (size_t i = 1; i < std::size(kSource); ++i)
        if (kSource[i - 1].number > kSource[i].number) return false;
    return true;
}
static_assert(ascending(), "the halving search needs the rows in ascending order");

std::array<MessageNameRow, kMessageNameRows> build_rows() {
    std::array<MessageNameRow, kMessageNameRows> rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].level.bytes[0] = kSource[i].level;
        rows[i].name.set(kSource[i].name);
        rows[i].number.set(static_cast<int16_t>(kSource[i].number));
    }
    return rows;
}

}  // namespace

std::span<const MessageNameRow> message_name_table() {
    // Built once, on the first call, and kept until the program ends, so spans and row pointers
    // handed out stay valid.
    static const std::array<MessageNameRow, kMessageNameRows> rows = build_rows();
    return rows;
}

const MessageNameRow* find_message_name(int32_t message) {
    std::span<const MessageNameRow> rows = message_name_table();
    int low = 0;
    // Signed, because a message below the first row drives `high` to -1, which ends the loop.
    int high = static_cast<int>(rows.size()) - 1;
    while (low <= high) {
        // With 571 rows the first probe is (0 + 570) / 2 = 285. Which of two equal rows is met
        // first depends on this sequence, so adding or removing rows can change the one returned.
        int middle = (low + high) / 2;
        int32_t number = rows[static_cast<size_t>(middle)].number.get();
        if (number > message)
            high = middle - 1;
        else if (number < message)
            low = middle + 1;
        else
            return &rows[static_cast<size_t>(middle)];
    }
    return nullptr;
}

}  // namespace qv
