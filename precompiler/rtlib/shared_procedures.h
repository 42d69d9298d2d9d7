// The generated source's reports that share one copy of their procedures
// (shared_procedures.cpp).
#pragma once

#include <string>
#include <vector>

namespace zeltq2rt::detail {

// Rewrites the lines of a generated program so that reports whose
// procedures differ only by the names of their own items perform one copy;
// a source the step cannot prove safe is left as it is.
void share_report_procedures(std::vector<std::string>& lines);

}  // namespace zeltq2rt::detail
