#pragma once

// Free of Qt, so that the presentation object model can mark its failures with it too.

namespace vellomark {

// A failure that only follows from an earlier one of the same run: a step needs an object
// that an earlier step should have given, or the application an earlier step lost. A person
// learns nothing new from it, so reports of it are told as a count with the report they
// follow from. Mixed into an exception type beside its std::exception base.
class FollowOnFailure
{
public:
    virtual ~FollowOnFailure() = default;
};

} // namespace vellomark
