#include "template/powerpoint/AutomationObject.h"

#ifdef _WIN32
#include "template/powerpoint/win/DispatchObject.h"
#endif

#include <string>

namespace vellomark::powerpoint {

namespace {

using presentation::AutomationError;

[[noreturn]] void throwWrongType(Variant::Type actual, std::string_view wanted)
{
    throw AutomationError("The automation server returned " + std::string(typeName(actual)) +
                          " where " + std::string(wanted) + " was expected");
}

#ifndef _WIN32
class UnavailableAutomationFactory final : public AutomationFactory
{
public:
    std::shared_ptr<AutomationObject> createObject(std::string_view programId) override
    {
        throw AutomationError("Cannot create \"" + std::string(programId) +
                              "\": COM automation exists only on Windows");
    }
};
#endif

} // namespace

bool Variant::toBool() const
{
    if (const auto* value = std::get_if<bool>(&m_value))
        return *value;
    throwWrongType(type(), "a Boolean");
}

std::int32_t Variant::toInt32() const
{
    if (const auto* value = std::get_if<std::int32_t>(&m_value))
        return *value;
    if (const auto* value = std::get_if<std::int16_t>(&m_value))
        return *value;
    if (const auto* value = std::get_if<bool>(&m_value))
        return *value ? -1 : 0; // automation's True is all bits set
    throwWrongType(type(), "an integer");
}

float Variant::toFloat() const
{
    if (const auto* value = std::get_if<float>(&m_value))
        return *value;
    throwWrongType(type(), "a single-precision number");
}

double Variant::toDouble() const
{
    if (const auto* value = std::get_if<double>(&m_value))
        return *value;
    throwWrongType(type(), "a double-precision number");
}

const std::string& Variant::toString() const
{
    if (const auto* value = std::get_if<std::string>(&m_value))
        return *value;
    throwWrongType(type(), "a string");
}

std::shared_ptr<AutomationObject> Variant::toObject() const
{
    if (const auto* value = std::get_if<std::shared_ptr<AutomationObject>>(&m_value)) {
        if (*value)
            return *value;
        throw AutomationError("The automation server returned Nothing where an object was "
                              "expected");
    }
    throwWrongType(type(), "an object");
}

std::string_view typeName(Variant::Type type)
{
    switch (type) {
    case Variant::Type::Empty:
        return "Empty";
    case Variant::Type::Missing:
        return "Missing";
    case Variant::Type::Bool:
        return "Bool";
    case Variant::Type::Int16:
        return "I2";
    case Variant::Type::Int32:
        return "I4";
    case Variant::Type::Float:
        return "R4";
    case Variant::Type::Double:
        return "R8";
    case Variant::Type::String:
        return "String";
    case Variant::Type::Object:
        return "Object";
    }
    return "?";
}

std::shared_ptr<AutomationFactory> makePlatformAutomationFactory()
{
#ifdef _WIN32
    return makeComAutomationFactory();
#else
    return std::make_shared<UnavailableAutomationFactory>();
#endif
}

} // namespace vellomark::powerpoint
