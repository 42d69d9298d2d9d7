// The two file readers of the input pass: the main source reader (YBPHINP)
// and the COPY member reader (YBPHRME). Both read one line ahead so that each
// delivered line comes with the indicator of the line after it.
//
// Files are plain Linux text files: LF line ends (a CR before the LF is
// dropped), tabs expanded to stops every 8 columns, lines cut at 256 columns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ybrw::input {

// A text file read in blocks as its lines are reached, with a cursor over
// its lines: the read-ahead. The views point into the object's own buffers,
// so it is never copied or moved. Only a window of the file is held: the
// line taken last, the lines after it up to the end of the last block read
// (a block, or more where a line is longer).
class LineFile {
public:
    LineFile() = default;
    ~LineFile() { close(); }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Opens the file and finds its first line; false when it cannot be
    // opened. A read failure leaves the lines read up to it and sets
    // read_error().
    bool open(const std::string& path);
    bool at_end() const { return !has_next_; }
    // The next line; its view stays good until the next take.
    std::string_view take();
    const std::string_view* peek() const { return has_next_ ? &next_ : nullptr; }
    int read_error() const { return read_error_; }
    // A read error not told yet, once: 0 when there is none.
    int untold_read_error() {
        if (!read_error_ || read_error_told_) return 0;
        read_error_told_ = true;
        return read_error_;
    }
    // The line number (from 1) of the line last taken.
    uint32_t line_number() const { return taken_; }
    // Whether the line last taken held text past column 255, which is cut.
    bool last_cut() const { return cut_; }
    // Gives back the file's memory and closes it.
    void close();

private:
    static constexpr size_t kBlock = size_t(1) << 18;
    std::FILE* file_ = nullptr;        // open while the file may hold more
    std::unique_ptr<char[]> data_;     // the window of the file
    size_t capacity_ = 0;
    size_t length_ = 0;                // bytes of the window read
    size_t scan_ = 0;                  // where the line after `next_` begins in the window
    size_t next_start_ = 0;            // where `next_` begins in the window (when not fixed)
    bool next_fixed_ = false;          // `next_` is in fixed_[fixed_slot_]
    bool next_cut_ = false;            // `next_` held text past column 255
    bool cut_ = false;                 // the line taken last did
    std::string_view next_;            // the line the cursor stands before
    bool has_next_ = false;
    // Lines that needed tabs expanded, a CR dropped or a cut: the line taken
    // last and the next line, alternately.
    std::string fixed_[2];
    int fixed_slot_ = 0;
    uint32_t taken_ = 0;
    int read_error_ = 0;
    bool read_error_told_ = false;

    // Finds the line after the cursor, reading on where the window holds no
    // whole line; the bytes from `keep` on stay in the window. Returns how
    // far the window's bytes moved toward its start.
    size_t find_next(size_t keep);
    // Reads the next block behind the bytes from `keep` on, which move to
    // the window's start; closes the file at its end.
    void read_block(size_t keep);
};

// Next-line indicator of a line: "*" when columns 7 to 72 are blank, else
// column 7; a blank when there is no line.
char next_indicator(const std::string_view* line);

// Two-character file status for a system error number.
std::string file_status(int err);

// YBPHINP: the main source.
class MainSourceReader {
public:
    enum Status { kOk = 0, kEnd = 4, kCannotOpen = 12, kBadFunction = 16 };
    // Function 0. Name field: file and run block +0x2C (79 characters) with
    // the extension flag at +0x7B ("1": the default extension was added and
    // the ".CBL" form may be tried).
    int open(unsigned char* file_run);
    // Function 2: delivers the next line (256 columns) and sets the next
    // indicator at file and run block +0x22.
    int read(char line[256], unsigned char* file_run);
    // Function 1.
    void close();
    // The line number (from 1) of the line last delivered.
    uint32_t line_number() const { return file_.line_number(); }
    // Whether the line last delivered held text past column 255.
    bool line_cut() const { return file_.last_cut(); }

private:
    LineFile file_;
    bool open_ = false;
    bool end_ = true;
    bool shift_cbl_ = false;
};

// YBPHRME: COPY members along a library path.
struct MemberRequest {
    char name[32];
    char library[8];
    int16_t function;
    char status;         // "0" done, "1" end of member, "2" not found, "3" too many
    char next_indicator;
};
static_assert(sizeof(MemberRequest) == 44);

class MemberReader {
public:
    static constexpr int kMaxOpen = 6;
    // Any function code but 0 and 9: open the member named in the request.
    // `name` and `library` are the names as written (not cut to the
    // request's fields).
    void open(MemberRequest& rq, const std::string& name, const std::string& library);
    // Function 0: the next line of the innermost member, or status "1" once
    // when it has ended.
    void read(MemberRequest& rq, char line[256]);
    // Closes the member just opened (a COPY that may not be carried out).
    void abandon() {
        if (!stack_.empty()) stack_.pop_back();
    }
    // Function 9: the closing check.
    void check_closed();
    int depth() const { return int(stack_.size()); }
    void reset() { stack_.clear(); }
    // The path of the member last opened, made absolute and free of "." and
    // ".." parts, so that one file is known under any spelling.
    const std::string& last_path() const { return last_path_; }
    // Where the line last delivered by read() stands: the member's file id
    // (zeltq2rt::source_file_id of its path as opened) and its line there.
    uint32_t line_file() const { return line_file_; }
    uint32_t line_number() const { return line_number_; }
    bool line_cut() const { return line_cut_; }

private:
    struct Member {
        LineFile file;
        bool shift = false;  // found as ".CBL": lines move six columns left
        bool ended = false;
        uint32_t file_id = 0;
    };
    // Held by pointer: a file's lines are views into its own buffer, which
    // must not move.
    std::vector<std::unique_ptr<Member>> stack_;
    std::string last_path_;
    uint32_t line_file_ = 0;
    uint32_t line_number_ = 0;
    bool line_cut_ = false;
};

// The directories of a library path: the value of `SYSLIB` (or of the named
// variable), entries separated by ":". An unset or empty variable gives the
// current directory only.
std::vector<std::string> library_directories(const std::string& variable);

// Extensions tried, in this order, for a member name written without one.
extern const char* const kMemberExtensions[];
extern const int kMemberExtensionCount;

}  // namespace ybrw::input
