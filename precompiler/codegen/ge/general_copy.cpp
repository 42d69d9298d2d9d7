// The copy of the support routines the generated code calls, and the END
// PROGRAM headers of the source that follow the generated procedures.
//
// Each recorded routine is copied once per source, after its last program,
// as a program of its own under its full name: a copy nested in the first of
// two programs is out of reach of the second, two copies in two programs
// clash, and a name cut to 8 characters misses its CALL. The program before
// the copies is ended by its own END PROGRAM header, or by one written here.
#include <set>
#include <vector>

#include "precompiler/codegen/ge/general.h"

namespace ybrw::general {

void GeneralPhase::copy_routines() {
    I32& list = state_i32(state_at::kRoutineListHandle);
    std::set<std::string> copied;
    std::vector<std::string> names;
    ch_.begin_read(list.get());
    for (int guard = 0; guard < 10000; ++guard) {
        std::string recorded = ch_.fetch();
        if (recorded.empty()) break;
        if (recorded.rfind("QJFH", 0) == 0 && (recorded.compare(4, 4, "PRNT") == 0 || recorded.compare(4, 4, "TEST") == 0))
            continue;
        if (copied.insert(recorded).second) names.push_back(recorded);
    }
    ch_.end_read();
    bool suppress = state_char(state_at::kRoutineList) != '2';
    for (const std::string& routine : names) {
        area_a("COPY ");
        ch_.append_joined(routine);
        if (state_.copy_library_switch == '0') {
            more(common_.literal_delimiter == '"' ? " IN PHSLIBQ" : " IN PHSLIBA");
            if (suppress) more(" SUPPRESS");
        } else {
            more(" IN TQ2SLIB");
        }
        more(".");
        area_a("END PROGRAM ");
        ch_.append_joined(routine);
        more(".");
    }
    ch_.release(list.get());
    list.set(0);
}

// Copies the END PROGRAM headers that follow (one per program that ends
// here), withdrawing the GLOBAL file declarations of each level it closes.
void GeneralPhase::end_program_headers() {
    I16& level = state_i16(state_at::kNestingLevel);
    for (int programs = 0; programs < 100 && ch_.look() == "END"; ++programs) {
        if (level.get() > 0) {
            for (int16_t n = assignments_.count(); n >= 1; --n) {
                AssignmentRecord& a = assignments_.read(n);
                if (a.program_level.get() != level.get()) continue;
                a.global_kind.set(0);
                assignments_.write_back();
            }
            level.set(static_cast<int16_t>(level.get() - 1));
        }
        for (int guard = 0; guard < 100; ++guard) {
            std::string token = ch_.look();
            if (token.empty()) return;
            ch_.set_line_kind(1);
            ch_.call(ybstm::kCopy);
            if (token == ".") break;
            ch_.look();
            if (common_.token_class.bytes[0] == '1') break;
        }
    }
}

}  // namespace ybrw::general
