#pragma once

// A stand-in for an automation server such as PowerPoint: it answers every member with a
// new object (or what it was told to answer), logs every operation with the object it was
// made on, the member, its kind and the arguments with their automation types, and fails
// the operations it was told to fail.

#include "template/powerpoint/AutomationObject.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vellomark::powerpoint::testing {

struct Operation
{
    enum class Kind
    {
        Create,
        Get,
        Call,
        CallWithoutResult,
        Put
    };

    Kind kind;
    // The object's path from the program identifier: each object a member returned is
    // named after its owner and that member, "PowerPoint.Application.Presentations".
    // For Create, the program identifier.
    std::string object;
    std::string member;        // empty for Create
    std::vector<Variant> args; // a put's value last, after an indexed property's index
};

// One line per operation: kind, object.member and each argument as TYPE(value), e.g.
// "put PowerPoint.Application.Visible I4(-1)". Strings in quotes, floats as written.
QString describe(const Operation& operation);
QStringList describe(const std::vector<Operation>& operations);

class RecordingAutomation final : public AutomationFactory
{
public:
    RecordingAutomation();

    std::shared_ptr<AutomationObject> createObject(std::string_view programId) override;

    // Every creation fails with this description.
    void failCreation(std::string description);

    // The operation on the object at this path with this member fails with this
    // description (the operation is still logged).
    void failOn(std::string objectPath, std::string member, std::string description);

    // What any get or call of this member answers, instead of a new object.
    void answer(std::string member, Variant value);

    // What a get or call of this member on the object at this path answers; before answer().
    void answerOn(std::string objectPath, std::string member, Variant value);

    // Runs at each operation after it was logged, before it answers or fails.
    void observe(std::function<void(const Operation&)> observer);

    const std::vector<Operation>& operations() const;

    // True when every object handed out has been released again.
    bool allObjectsReleased() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace vellomark::powerpoint::testing
