#pragma once

#include "core/ProcedureError.h"

namespace vellomark {

// Shows each report as the standard "Application Error" box (OK, exclamation icon).
class MessageBoxReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override;
};

} // namespace vellomark
