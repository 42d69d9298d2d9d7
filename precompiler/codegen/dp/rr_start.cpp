// The start of a PROCEDURE DIVISION: the banner comment of the run (captured
// once), the division header copied, and, when the statement loop first runs
// in a program, the section header the generated procedures need and the
// place of the initialization text.
#include <cstring>
#include <string>

#include "precompiler/codegen/dp/rr.h"

namespace ybrw::codegen::rr {

namespace {

// The release as the banner shows it: 1372 gives "3.72".
std::string release_text(int16_t release) {
    std::string digits = std::to_string(release % 10000);
    digits.insert(0, 4 - digits.size(), '0');
    return digits.substr(1, 1) + "." + digits.substr(2, 2);
}

// "A DECLARATIVES was met in this run": kept from one program to the next,
// cleared at the run's first PROCEDURE DIVISION.
bool declaratives_in_run = false;

}  // namespace

// Entered at the PROCEDURE DIVISION header.
void StatementRewriting::procedure_division_start() {
    if (tcb.banner_switch == '0') {
        tcb.banner_switch = '1';
        declaratives_in_run = false;
        set_handle_at(st::kBannerText, ch.begin_capture(handle_at(st::kBannerText)));
        // A comment line: its text must not begin with ">>", which would make
        // it a compiler directive.
        ch.comment(sw(st::kReportWriter) == '1' ? " >>TQ1 (ANSI" : " >>TQ2 (VELMORA");
        ch.more(" REPORT WRITER) RLSE ");
        ch.append_joined(release_text(state.release_number.get()));
        ch.more(", JUN 97");
        set_handle_at(st::kBannerText, ch.end_capture());
    }
    if (sw(st::kReportSection) == '0') reportless_program_start();
    if (look() == "PROCEDURE") copy_through('.');
    declaratives_written = false;
    if (look() == "DECLARATIVES") {
        declaratives_in_run = true;
        declaratives();
    }
    const char second = sw(st::kSecondComponent);
    if (second >= '2') {
        int16_t flag = 1;
        if (declaratives_written)
            common.next_phase.set("VR");
        else if (second == '3')
            common.next_phase.set("VS");
        else {
            common.next_phase.set("VA");
            flag = 0;
        }
        std::memcpy(reinterpret_cast<unsigned char*>(&common) + kPhaseEntryFlag, &flag, 2);
    }
}

// The statement loop's first run in a program.
void StatementRewriting::procedure_start() {
    set_sw(st::kProcedureStart, '1');
    if (sw(st::kSpComponent) == '1') {
        set_handle_at(st::kSpCaptureText, ch.begin_capture(handle_at(st::kSpCaptureText)));
        return;
    }
    if (sw(st::kInitializationState) == '0') {
        const int32_t kept = ch.handle_field();
        const std::string after = take(2);
        ch.set_handle_field(kept);
        look();
        if (after == "SECTION") {
            set_sw(st::kInitializationState, '1');
        } else {
            set_sw(st::kInitializationState, '2');
            const int16_t segment = options_of(state).segment_number;
            if (segment >= 0 || (declaratives_in_run && segment != -2)) ch.area_a("%UMAIN SECTION.");
        }
        qv::I32 init;
        init.set(handle_at(st::kInitializationText));
        ch.play_piece(init);
        set_handle_at(st::kInitializationText, init.get());
    }
}

}  // namespace ybrw::codegen::rr
