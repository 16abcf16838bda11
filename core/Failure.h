#pragma once

#include "core/FollowOnFailure.h"

#include <QString>
#include <stdexcept>

namespace vellomark {

// A failed step of one of the program's procedures. The description is what the
// person sees in the failure report, so it names the file or object and the cause.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& description)
        : std::runtime_error(description.toStdString())
    {}

    QString description() const { return QString::fromUtf8(what()); }
};

// A step could not run because an object an earlier step should have given is missing.
class MissingObject : public Failure, public FollowOnFailure
{
public:
    using Failure::Failure;
};

} // namespace vellomark
