// The report run-time errors that a generated program reports at the
// statement that caused them, and the template text that does it. The
// report's print position %RPSN tells its state: -1 never initiated, -2
// terminated, 0 and above active. A refused INITIATE, GENERATE or TERMINATE
// does nothing else: the page count, line counter and sums stay as they were.
// The error is reported at once by the report's paragraph %RE, the way
// TERMINATE reports the others: the statement hands it the number in %UTMP;
// the number the report already holds in %RERR is kept meanwhile in %UPSW
// (which rests at 0 between the uses it is made for) and put back, so
// TERMINATE still reports it.
#pragma once

#include <string>

namespace ybrw::run_time_error {

inline constexpr int kAlreadyInitiated = 12;  // INITIATE of an active report
inline constexpr int kNotInitiated = 13;      // TERMINATE before INITIATE, GENERATE or TERMINATE after TERMINATE

// The statements that report error `number` at once (no period, no IF).
inline std::string report_at_once(int number) {
    return "MOVE " + std::to_string(number) + " TO %UTMP PERFORM %RE";
}

// The first tests of a DETAIL group and of the control-break test, `exit`
// their exit paragraph: after TERMINATE the group is refused (error 13, two
// lines); before INITIATE the report is initiated and error 14 kept for
// TERMINATE to report.
inline std::string terminated_test() { return "IF %RPSN < -1 " + report_at_once(kNotInitiated); }
inline std::string terminated_exit(const std::string& exit) { return " GO TO " + exit + "."; }
inline constexpr const char* kBeforeInitiateTest = "IF %RPSN < 0 PERFORM %RI MOVE 14 TO %RERR.";

}  // namespace ybrw::run_time_error
