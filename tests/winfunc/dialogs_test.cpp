// The file, font and colour dialogs through the service, answered by the
// scripted user: what comes back into the caller's records and a cancel.
#include <filesystem>
#include <fstream>

#include "runtime/winfunc/function_records.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

class DialogsTest : public WinfuncTest {
protected:
    // The kind is the name of the script file that receives the reply: "open", "save", "font" or
    // "color". The folder is created first because the stream would not create it.
    void answer(const std::string& kind, const std::string& line) {
        fs::create_directories(home() / "script");
        std::ofstream(home() / "script" / kind, std::ios::app) << line << "\n";
    }
};

TEST_F(DialogsTest, OpenFileDialogFillsTheNameAndOffsets) {
    qv::winfunc::FileDialogRecord record{};
    std::memcpy(record.title.bytes, "Choose a ledger", 16);
    std::memcpy(record.default_extension.bytes, "dat", 4);
    record.file_buffer_size.set(200);
    record.title_buffer_size.set(100);
    record.filter_index.set(1);
    char folder[1024] = {}, filter[1024] = {}, custom[1024] = {}, file[1024] = {}, title[1024] = {};
    // Description and pattern are each closed by a NUL, and one more NUL ends the list: 8 + 6 + 1
    // = 15 bytes.
    std::memcpy(filter, "Ledgers\0*.dat\0\0", 15);
    answer("open", "/data/books/ledger.dat");
    call(53, &record, folder, filter, custom, file, title);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_STREQ(file, "/data/books/ledger.dat");
    EXPECT_STREQ(title, "ledger.dat");
    EXPECT_EQ(record.file_offset.get(), 12);
    // Points behind the dot: the name starts at 12, "ledger" fills 12 to 17, the dot is 18, and
    // "dat" starts at 19.
    EXPECT_EQ(record.extension_offset.get(), 19);
    EXPECT_EQ(record.file_buffer_size.get(), 200) << "the record itself is kept";
    // A cancel: return code 0, the offsets still copied back.
    answer("save", "CANCEL");
    call(57, &record, folder, filter, custom, file, title);
    // Only the return code tells the caller of the cancel; the offsets still describe the file
    // chosen earlier.
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(record.file_offset.get(), 12);
}

TEST_F(DialogsTest, FileBufferSizeBeyondTheItemIsRefused) {
    qv::winfunc::FileDialogRecord record{};
    // Larger than the 1024 bytes given for each buffer, so the call must fail with a message
    // instead of writing past the item.
    record.file_buffer_size.set(5000);
    static char items[5][1024];
    call_sized(53, {{&record, sizeof record},
                    {items[0], 1024},
                    {items[1], 1024},
                    {items[2], 1024},
                    {items[3], 1024},
                    {items[4], 1024}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-OPEN-FILE-DIALOG: the count 5000 in item 2 does not fit item 6 (1024 bytes).");
}

TEST_F(DialogsTest, FontAndColour) {
    qv::winfunc::FontDialogRecord font{};
    unsigned char logfont[60] = {};
    std::memcpy(logfont + 28, "Arial", 5);
    // Pads the name with blanks up to byte 59, the end of the 60-byte record.
    std::memset(logfont + 33, ' ', 27);
    answer("font", "DejaVu Sans,12,bold");
    call(128, &font, logfont);
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(font.point_size.get(), 120);
    EXPECT_STREQ(reinterpret_cast<char*>(logfont + 28), "DejaVu Sans");
    qv::winfunc::ColourDialogRecord colour{};
    // A starting colour different from the reply, so the check below cannot pass on an untouched
    // record.
    colour.colour.set(0x00010203);
    unsigned char custom[64] = {};
    answer("color", "#112233");
    call(129, &colour, custom);
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(colour.colour.get(), 0x00332211u);
}

}  // namespace
}  // namespace qvtest
