// Expected-error entries after a report statement: "ERROR nn" (a run-time
// error number) or a message text of nonnumeric literals with its kind sign
// and code. For a report file that a test handler writes (device word TEST
// or TEDI) each entry becomes an item R--EXR<n> of the data declarations and
// a call of the routine that compares it with the outcome the handler saw;
// for any other file the entry is read and dropped.
#include <string>
#include <vector>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

namespace {

// Kinds of an entry: a message followed by "+", by "=" or nothing, by "/",
// by the code C; a run-time error number.
enum EntryKind { kPlus = 0, kEquals = 1, kSlash = 2, kCodeC = 3, kErrorNumber = 4 };

bool all_digits(const std::string& w) { return !w.empty() && w.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

void StatementRewriting::expected_errors() {
    char* listing = reinterpret_cast<char*>(&common) + kListingSwitches;
    const char kept_listing[2] = {listing[0], listing[1]};
    listing[0] = listing[1] = '0';
    const int16_t report = reports.current();
    if (verb != kOpen && verb != kClose && report != 0) {
        const int16_t file = reports.rec().file_entry.get();
        if (file != 0 && file <= files.count() && files.current() != file) files.read(file);
    }
    for (int guard = 0; guard < 10000; ++guard) {
        int kind = kEquals;
        int code = 0;
        std::vector<int32_t> words;  // read positions of the message's literals
        std::vector<int> lengths;
        int total = 0;
        bool usable = true;
        set_state_i16(st::kExpectedErrorCounter, int16_t(state_i16(st::kExpectedErrorCounter) + 1));
        const uint32_t entry_line = line();
        if (look() == "ERROR") {
            kind = kErrorNumber;
            take();
            // The number is read over unless the statement ends there.
            std::string number = look();
            if (!number.empty() && number != "." && token_class() != '1') {
                take();
                if (number.size() == 1) number.insert(0, "0");
                if (number.size() == 2 && all_digits(number)) code = std::stoi(number);
            }
        } else {
            for (int w = 0; w < 1000; ++w) {
                words.push_back(ch.handle_field());
                take();
                lengths.push_back(ch.item_length());
                total += ch.item_length();
                // Each word becomes a VALUE: only a nonnumeric literal is one.
                if (token_mark() != '2') usable = false;
                if (look() != "-") break;
                take();
            }
            const std::string sign = look();
            if (sign == "+" || sign == "/" || sign == "=") {
                kind = sign == "+" ? kPlus : sign == "/" ? kSlash : kEquals;
                take();
            }
            const std::string next = look();
            if (!next.empty() && next.size() <= 3 && token_class() != '1' && next == "C" && kind == kEquals) {
                kind = kCodeC;
                take();
            } else if (!next.empty() && next.size() <= 3 && token_class() != '1' &&
                       all_digits(std::string(3 - next.size(), '0') + next)) {
                code = std::stoi(next);
                take();
            } else {
                kind = kPlus;
                code = 1;
            }
            if (!usable) {
                set_line(entry_line);
                diagnostic_with(9, "NONNUMERIC LITERAL");
            }
        }
        const ReportFileRecord* file = files.current() == 0 ? nullptr : &files.rec();
        const std::string device(file == nullptr ? std::string_view() : file->print_routine_word.view());
        if (usable && file != nullptr && file->print_mode == '0' && file->print_call_text.get() != 0 &&
            (device == "TEST" || device == "TEDI")) {
            const std::string n = std::to_string(state_i16(st::kExpectedErrorCounter));
            const int32_t kept = ch.handle_field();
            set_handle_at(st::kDataDeclarations, ch.begin_capture(handle_at(st::kDataDeclarations)));
            if (tcb.exrs_declared == '0') {
                tcb.exrs_declared = '1';
                ch.area_a("01  %UEXRS.");
            }
            ch.area_b("02  %UEXR" + n + ".");
            ch.area_b(" 03  FILLER   PIC 9(4) %C VALUE " + std::to_string(kind * 256 + code) + ".");
            ch.area_b(" 03  FILLER   PIC 9(4) %C VALUE " + std::to_string(total) + ".");
            for (size_t i = 0; i < words.size(); ++i) {
                if (lengths[i] == 0) continue;
                ch.area_b(" 03  FILLER   PIC X(" + std::to_string(lengths[i]) + ") VALUE");
                ch.set_handle_field(words[i]);
                copy();
                ch.more(".");
            }
            // The handler reads the text by its total length: the padding
            // rounds that length up to a whole word.
            if (total % 4 != 0) ch.area_b("02  FILLER   PIC X(" + std::to_string(4 - total % 4) + ").");
            set_handle_at(st::kDataDeclarations, ch.end_capture());
            ch.set_handle_field(kept);
            look();
            ch.area_b("%A %Q%XFTST%Q USING %UEXR" + n);
            output = true;
            tcb.support_routine_used = '1';
        }
        const std::string next = look();
        if (next != "ERROR" && token_mark() != '2') break;
    }
    listing[0] = kept_listing[0];
    listing[1] = kept_listing[1];
}

}  // namespace ybrw::codegen::rr
