// The precompiler's run-time library (libzeltq2rt.so): the services every
// phase module calls by name. It owns the source channel (the expanded source
// read as tokens, the generated source written as lines, stored texts,
// %-letters, insertion points, numbered diagnostics), the keyed tables, the
// byte-stream work stores, the listing file and the abort.
//
// Every entry takes its items by reference, one pointer per item, exactly as
// the phases pass them; 16-bit codes and handles are native little-endian.
// No caller tests a status: misuse (a bad handle, a table block without a
// record length, a read past a store's end) is an abort with a message, never
// a wild read.
//
// The work-store entries carry names beginning with "_" and a capital, which
// C++ reserves. They are declared here under C++ names with an asm label, so
// the exported symbol is the name the phases call (`_HPOPEN`) while C++ code calls
// `hp_open`. The contract of the source channel is docs/SOURCE-CHANNEL.md.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// The source channel. `request` is either a 16-bit function code (see
// ybstm:: below) or a template record: 16-bit code 28, 16-bit text length
// (without padding), then the text blank-padded to a multiple of 4.
int YBPHSTM(void* common, void* request);

// Tables. `table_block`: 8 library bytes (bytes 0-1: record length, set by the
// owner before first use; bytes 2-7: the library's own), 16-bit entry count
// (+8), 16-bit current entry number (+10, from 1; 0 = none), record area (+12).
int YBPHTAB(void* table_block, void* operation);
// Keyed search and keyed append over a table (operations in ybstb::).
int YBPHSTB(void* common, void* operation, void* table_block);

// Byte-stream work stores: handle (16-bit, out; 0 on entry), attribute
// (16-bit, the library's). Position 32-bit, length 16-bit. A write past the
// end extends the store, a gap reads as zeros; a read past the end aborts.
int hp_open(void* handle, void* attribute) __asm__("_HPOPEN");
int hp_read(void* handle, void* position, void* length, void* data) __asm__("_HPREAD");
int hp_write(void* handle, void* position, void* length, const void* data) __asm__("_HPWRITE");
int hp_close(void* handle) __asm__("_HPCLOSE");
// Monitor and trace level of the run (16-bit, 0 to 9).
int hp_monit(void* level) __asm__("_HPMONIT");

// The listing: code (16-bit) 0 opens the listing file named at file-and-run
// +204 (or the full path the driver set), status (32-bit, out) above 4 means
// "no listing"; code 3 prints `print_line` (ASA control character + 264
// characters). The listing is closed at the end of the run.
int YBPHPRN(void* code, void* status, void* print_line, void* file_and_run);

// The page heading: fills the 264 characters of `print_line` (the print line
// after its ASA character) with the run's heading; the compile date and time
// stand in positions 88-98 (one-based) as "YYMMDD HHMM" (SOURCE_DATE_EPOCH,
// when set, gives the time, so that listings can be reproduced).
int YBPHSGB(void* print_line, void* option, void* file_and_run);
// The parameter phase's once-per-program call with the phase state block
// first: notes the start of a source program; writes nothing into its items.
// (The two uses of the one name take different first items; they are two
// routines so that neither overwrites the other's block.)
int YBPHSGB__START(void* phase_state, void* option, void* file_and_run);

// Reports an abort (8-character tag such as "IPM1ABCD", or a 4-character
// program code such as "IPM1", blank-padded) and a 16-bit abort number, then
// ends the run: it never returns to its caller.
[[noreturn]] void YBPHABT(void* tag, void* code);

}  // extern "C"

// Function codes of the source channel YBPHSTM (first 16-bit word of the
// request).
namespace ybstm {
inline constexpr int16_t kTake = 2;             // pass over `count` tokens, describe the last (0: describe, no move)
inline constexpr int16_t kSkipUpTo = 5;         // pass over up to the mark in the text field
inline constexpr int16_t kSkipThrough = 6;      // pass over through the mark; read position after it
inline constexpr int16_t kSkip = 7;             // pass over the current token unwritten, describe the next
inline constexpr int16_t kCopyEntry = 8;        // write the rest of the entry through its period; or,
                                                //   with a stored-text handle at +0x5c, write that text
inline constexpr int16_t kCopy = 10;            // write `count` tokens, pass over them, describe the last
inline constexpr int16_t kCopyUpTo = 13;        // write up to the mark in the text field
inline constexpr int16_t kCopyThrough = 14;     // write through the mark
inline constexpr int16_t kCopyAndLook = 15;     // write one token, describe the next
inline constexpr int16_t kLook = 19;            // describe the token at the read position, no move
inline constexpr int16_t kDiagnostic = 20;      // issue diagnostic `number` at `line`, no inserts
inline constexpr int16_t kOpenDiagnostic = 21;  // open diagnostic `number` at `line`; 24/25/28/29 add inserts
inline constexpr int16_t kDefineLetter = 22;    // define %-letter +0x43 as the text field (or the number)
inline constexpr int16_t kAppendWord = 24;      // append the text field as a word (or an insert)
inline constexpr int16_t kAppendJoined = 25;    // append the text field without a separating blank
inline constexpr int16_t kWriteText = 26;       // write stored text `number` (0 / released: nothing)
inline constexpr int16_t kIssueDiagnostic = 27; // issue the open diagnostic; in a capture: end a piece
inline constexpr int16_t kTemplate = 28;        // append a template record, %-letters expanded
inline constexpr int16_t kNumber = 29;          // append `number` in decimal (or an insert)
inline constexpr int16_t kInsertionPoint = 30;  // mark the output position with stored text `number`
inline constexpr int16_t kBeginLine = 31;       // what follows belongs to source line `line`
inline constexpr int16_t kRelease = 32;         // release stored text `number`
inline constexpr int16_t kReadText = 36;        // read from stored text `number` (nested)
inline constexpr int16_t kCapture = 37;         // capture output into stored text `number` (0: new)
inline constexpr int16_t kEndReadText = 38;     // end the read of 36, read position restored
inline constexpr int16_t kEndCapture = 39;      // end the innermost capture
inline constexpr int16_t kReadItems = 41;       // read tokens from the text at the handle field
inline constexpr int16_t kReadItemsEnd = 42;    // go back to the reading before 41
}  // namespace ybstm

// Operations of YBPHTAB.
namespace ybtab {
inline constexpr int16_t kReadNext = 1;      // current + 1, read that entry
inline constexpr int16_t kRead = 2;          // read the current entry
inline constexpr int16_t kRemoveLast = 3;    // remove the last entry, its record left in the area
inline constexpr int16_t kAppend = 4;        // append the record area; current = new entry
inline constexpr int16_t kWriteBack = 5;     // write the record area to the current entry
inline constexpr int16_t kEmpty = 6;         // remove all entries
inline constexpr int16_t kAppendKeyed = 7;   // append the record area filed under record bytes 0-7
}  // namespace ybtab

// Operations of YBPHSTB.
namespace ybstb {
inline constexpr int16_t kPassOver = 3;      // pass over the statement up to the next word that is a key
inline constexpr int16_t kAppendKeyed = 7;   // append the record area filed under the text field's word
inline constexpr int16_t kCopyToKey = 11;    // copy the source up to the next key word / area-A word / end
inline constexpr int16_t kCopyToSentence = 12;  // kCopyToKey, stopping at a period too
inline constexpr int16_t kFind = 18;         // first entry filed under the text field's word (0: none)
inline constexpr int16_t kFindNext = 19;     // the next entry with that key after the current one
}  // namespace ybstb

// The C++ side of the library: what the driver and the tests use to set up a
// run, read its results and end it. Not called by the phases.
namespace zeltq2rt {

// Offsets in the phase common block that the channel reads and writes.
namespace cb {
inline constexpr int kRunState = 0x00;
inline constexpr int kLiteralDelimiter = 0x01;
inline constexpr int kReturnCode = 0x04;
inline constexpr int kDiagnosticFlag = 0x05;
inline constexpr int kLine = 0x08;            // 32-bit, high byte first (input pass: 3 bytes + 0)
inline constexpr int kKey = 0x0c;             // 8 bytes: the token's key (keyword key rule)
inline constexpr int kTokenLength = 0x14;     // 16-bit
inline constexpr int kTokenClass = 0x16;      // "1" begins in area A, "4" first token of a line in area B
inline constexpr int kSourceState = 0x17;     // "3" no token left, "0" literal open at end of line, else "1"
inline constexpr int kTokenMark = 0x18;       // in "1": picture request; out "2" nonnumeric literal, "0" else
inline constexpr int kCount = 0x1a;           // 16-bit count (2, 10) or line kind; "1" after every call
inline constexpr int kText = 0x24;            // 32 characters
inline constexpr int kLetter = 0x43;          // last character of the text field
inline constexpr int kNumber = 0x44;          // 32-bit number / stored-text handle / diagnostic number
inline constexpr int kReadPosition = 0x5c;    // 32-bit
inline constexpr int kNewItem = 0x74;         // 32-bit: the handle the next written item gets
inline constexpr int kItemLength = 0xaa;      // 16-bit: literal content length
inline constexpr int kMainStore = 0xcc;       // 16-bit: main work store (expanded source)
}  // namespace cb

// Line kinds in +0x1a before the first piece of an output line.
namespace line_kind {
inline constexpr int16_t kAreaB = 0;
inline constexpr int16_t kContinue = 1;
inline constexpr int16_t kAreaA = 2;
inline constexpr int16_t kComment = 3;       // a text beginning ">>" makes a directive line instead
inline constexpr int16_t kFirstComment = 4;
}  // namespace line_kind

enum class Severity : char { Information = 'I', Warning = 'W', Error = 'E', Severe = 'S' };

struct Diagnostic {
    int number = 0;
    uint32_t line = 0;                 // listing line number (0 = none)
    Severity severity = Severity::Error;
    std::string text;                  // the message with its inserts in place
    std::vector<std::string> inserts;
};

// Files of the run. Full paths here take precedence over the 79/80-character
// name slots of the file and run block, so that any Linux path can be named.
struct RunFiles {
    std::string source;                // shown in diagnostics ("file:line: ...")
    std::string intermediate;          // generated source; empty = none written
    std::string listing;               // empty = the name in the block
};

// Starts a fresh run: forgets every store, table, text, letter and diagnostic.
void begin_run(const RunFiles& files);
// Names the intermediate file when the driver learns it during the run (from
// the file and run block's slot); empty: none is written.
void set_intermediate_file(const std::string& path);
// Ends the run: writes the intermediate file from the output and closes the
// listing. Returns false (with `error`) when a file cannot be written; the
// error is empty when the failure was reported as it happened (a listing
// file that could not be opened).
bool end_run(std::string* error);
// Writes the expanded source of the main work store named in `common` as the
// output, unchanged, line by line (used while no later phase writes output).
void write_expanded_source(const void* common);
// Makes room in the work store `handle` for `bytes` in all, without changing
// its contents: writes up to that size then never move the store.
void reserve_store(int16_t handle, size_t bytes);

// Appends to the output the expanded source from where the phases last read
// it (the read position in `common` when it lies in the expanded source, else
// the last such position of the run) to its end: a run that ends before a
// phase has passed the whole source on loses none of it.
void write_rest_of_source(const void* common);

// True once a phase has written anything to the generated source.
bool output_written();

const std::vector<Diagnostic>& diagnostics();
// Highest severity issued so far (Information when none).
Severity worst_severity();
// Text and severity of a numbered diagnostic; nullptr when unknown.
struct DiagnosticInfo { int number; Severity severity; const char* text; };
const DiagnosticInfo* diagnostic_info(int number);

// Where the lines of the listing come from, so that a diagnostic on standard
// error names the file and line the user wrote (a COPY member's own path and
// line) rather than the listing line, which counts the lines of every member.
// The input pass interns each file once and notes every listing line it
// numbers; a diagnostic whose line was never noted keeps the listing line and
// the run's source name. The diagnostic records keep the listing line.
inline constexpr uint32_t kMainSourceFile = 0;   // shown under RunFiles::source
// The id of a file by its path (the same path, the same id; ids from 1).
uint32_t source_file_id(const std::string& path);
// Listing line `listing_line` is line `file_line` (from 1) of file `file`.
void note_source_line(uint32_t listing_line, uint32_t file, uint32_t file_line);
// The main source was opened as `opened` after `asked` could not be (the
// ".CBL" form of a default ".COB"): the listing heading and the diagnostics
// name the file read from then on.
void main_source_opened_as(const std::string& asked, const std::string& opened);
// The main source is read from `path`: no file the run writes may be it.
void main_source_opened(const std::string& path);

// What an abort does after it has been reported: by default the process ends
// with exit status kAbortExitStatus. Tests and the driver may install their
// own routine; it must not return.
inline constexpr int kAbortExitStatus = 3;
using AbortHandler = void (*)(const std::string& message);
void set_abort_handler(AbortHandler handler);
// Reports `message` as an abort of the library itself (bad handle, ...).
[[noreturn]] void fail(const std::string& message);

// The time of the run (UTC): SOURCE_DATE_EPOCH when set, so that the
// listing stamp and the banner of the generated source can be reproduced.
std::tm run_clock();

// The keyword key of a word (first 32 characters, blank-padded): 8 bytes.
void keyword_key(const char word[32], unsigned char key[8]);

// The whole word at item handle `position` as the channel describes a word
// (ASCII letters in capitals), however long: the text field holds only its
// first 32 bytes, which a name of 30 characters beyond ASCII can pass. Empty
// when no word is there.
std::string whole_word(uint32_t position);
// Holds a word or text of more than 32 bytes that a phase puts into the text
// field (which takes its first 32): the appends and keyed searches that read
// the field then take it whole. A shorter text lets it go, unless it is the
// first 32 bytes of the text held (the field's own word put back).
void hold_long_text(std::string_view text);
// The word in the text field of the common block `common`, whole: the text
// held for it when the field holds its first 32 bytes.
std::string whole_text(const void* common);
// Names longer than the record field that keeps them, kept whole for the
// run: the number a name is kept under (from 1; the same name, the same
// number), and the name kept under a number (empty when there is none).
uint32_t keep_name(std::string_view name);
std::string_view kept_name(uint32_t number);

}  // namespace zeltq2rt
