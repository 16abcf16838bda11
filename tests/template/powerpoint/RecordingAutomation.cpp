#include "tests/template/powerpoint/RecordingAutomation.h"

#include <algorithm>
#include <optional>

namespace vellomark::powerpoint::testing {

using presentation::AutomationError;

struct RecordingAutomation::State
{
    std::vector<Operation> operations;
    std::optional<std::string> creationFailure;
    std::map<std::pair<std::string, std::string>, std::string> failures;
    std::map<std::string, Variant, std::less<>> answers;
    std::map<std::pair<std::string, std::string>, Variant> answersOn;
    std::function<void(const Operation&)> observer;
    std::vector<std::weak_ptr<AutomationObject>> handedOut;

    void log(const Operation& operation)
    {
        operations.push_back(operation);
        if (observer)
            observer(operation);
    }
};

namespace {

std::shared_ptr<AutomationObject>
makeObject(const std::shared_ptr<RecordingAutomation::State>& state, std::string path);

class RecordingObject final : public AutomationObject
{
public:
    RecordingObject(std::shared_ptr<RecordingAutomation::State> state, std::string path)
        : m_state(std::move(state))
        , m_path(std::move(path))
    {}

    Variant get(std::string_view member, std::vector<Variant> args) override
    {
        return answer(Operation::Kind::Get, member, std::move(args));
    }
    Variant call(std::string_view member, std::vector<Variant> args) override
    {
        return answer(Operation::Kind::Call, member, std::move(args));
    }
    void callWithoutResult(std::string_view member, std::vector<Variant> args) override
    {
        perform(Operation::Kind::CallWithoutResult, member, std::move(args));
    }
    void put(std::string_view member, Variant value) override
    {
        perform(Operation::Kind::Put, member, {std::move(value)});
    }
    void putIndexed(std::string_view member, std::vector<Variant> index, Variant value) override
    {
        index.push_back(std::move(value));
        perform(Operation::Kind::Put, member, std::move(index));
    }

private:
    void perform(Operation::Kind kind, std::string_view member, std::vector<Variant> args)
    {
        m_state->log({kind, m_path, std::string(member), std::move(args)});
        const auto failure = m_state->failures.find({m_path, std::string(member)});
        if (failure != m_state->failures.end())
            throw AutomationError(failure->second);
    }

    Variant answer(Operation::Kind kind, std::string_view member, std::vector<Variant> args)
    {
        perform(kind, member, std::move(args));
        const auto own = m_state->answersOn.find({m_path, std::string(member)});
        if (own != m_state->answersOn.end())
            return own->second;
        const auto answer = m_state->answers.find(member);
        if (answer != m_state->answers.end())
            return answer->second;
        return makeObject(m_state, m_path + '.' + std::string(member));
    }

    std::shared_ptr<RecordingAutomation::State> m_state;
    std::string m_path;
};

// The objects hold the state; the state only watches them.
std::shared_ptr<AutomationObject>
makeObject(const std::shared_ptr<RecordingAutomation::State>& state, std::string path)
{
    auto object = std::make_shared<RecordingObject>(state, std::move(path));
    state->handedOut.push_back(object);
    return object;
}

QString describe(const Variant& value)
{
    const QString type = QString::fromUtf8(typeName(value.type()));
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Missing:
        return type;
    case Variant::Type::Bool:
        return type + (value.toBool() ? u"(true)" : u"(false)");
    case Variant::Type::Int16:
    case Variant::Type::Int32:
        return type + u'(' + QString::number(value.toInt32()) + u')';
    case Variant::Type::Float:
        return type + u'(' + QString::number(value.toFloat()) + u')';
    case Variant::Type::Double:
        return type + u'(' + QString::number(value.toDouble()) + u')';
    case Variant::Type::String:
        return type + u"(\"" + QString::fromStdString(value.toString()) + u"\")";
    case Variant::Type::Object:
        return type;
    }
    return type;
}

} // namespace

QString describe(const Operation& operation)
{
    static const char* const kinds[] = {"create", "get", "call", "call-without-result", "put"};
    QString text = QString::fromUtf8(kinds[static_cast<int>(operation.kind)]) + u' ' +
                   QString::fromStdString(operation.object);
    if (!operation.member.empty())
        text += u'.' + QString::fromStdString(operation.member);
    for (const Variant& arg : operation.args)
        text += u' ' + describe(arg);
    return text;
}

QStringList describe(const std::vector<Operation>& operations)
{
    QStringList lines;
    for (const Operation& operation : operations)
        lines << describe(operation);
    return lines;
}

RecordingAutomation::RecordingAutomation()
    : m_state(std::make_shared<State>())
{}

std::shared_ptr<AutomationObject> RecordingAutomation::createObject(std::string_view programId)
{
    m_state->log({Operation::Kind::Create, std::string(programId), {}, {}});
    if (m_state->creationFailure)
        throw AutomationError(*m_state->creationFailure);
    return makeObject(m_state, std::string(programId));
}

void RecordingAutomation::failCreation(std::string description)
{
    m_state->creationFailure = std::move(description);
}

void RecordingAutomation::failOn(std::string objectPath, std::string member,
                                 std::string description)
{
    m_state->failures[{std::move(objectPath), std::move(member)}] = std::move(description);
}

void RecordingAutomation::answer(std::string member, Variant value)
{
    m_state->answers.insert_or_assign(std::move(member), std::move(value));
}

void RecordingAutomation::answerOn(std::string objectPath, std::string member, Variant value)
{
    m_state->answersOn.insert_or_assign({std::move(objectPath), std::move(member)},
                                        std::move(value));
}

void RecordingAutomation::observe(std::function<void(const Operation&)> observer)
{
    m_state->observer = std::move(observer);
}

const std::vector<Operation>& RecordingAutomation::operations() const
{
    return m_state->operations;
}

bool RecordingAutomation::allObjectsReleased() const
{
    return std::all_of(m_state->handedOut.begin(), m_state->handedOut.end(),
                       [](const auto& object) { return object.expired(); });
}

} // namespace vellomark::powerpoint::testing
