#pragma once

#include "core/ProcedureError.h"

namespace vellomark {

// Shows each report as the standard "Application Error" box (OK, exclamation icon).
// A report folded with those that only follow from it is one box, which says how many
// they were below the report.
class MessageBoxReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override;
    void reportFolded(const FoldedReport& folded) override;
};

} // namespace vellomark
