#pragma once

// Late-bound automation, as PowerPoint is driven: members looked up by name at run time,
// arguments and results passed as variants. This layer is portable so that the mapping
// of the object model onto PowerPoint's members can be checked anywhere against a
// recording stand-in; on Windows, win/DispatchObject.h puts IDispatch behind it.

#include "template/ObjectModel.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellomark::powerpoint {

class AutomationObject;

// An optional argument left out in the middle of an argument list. (Trailing optional
// arguments are simply not passed.) On Windows this is VT_ERROR DISP_E_PARAMNOTFOUND.
struct MissingArgument
{
    friend bool operator==(MissingArgument, MissingArgument) = default;
};

// One argument or result. The C++ type picks the automation type, so each constructor
// takes exactly one type and everything else is refused at compile time: a stray
// `unsigned` or `long` must not silently become some other automation type.
class Variant
{
public:
    enum class Type
    {
        Empty,
        Missing,
        Bool,
        Int16,
        Int32,
        Float,
        Double,
        String,
        Object
    };

    Variant() = default; // Empty: no value (a member that returns nothing)
    Variant(MissingArgument)
        : m_value(MissingArgument{})
    {}
    Variant(bool value)
        : m_value(value)
    {}
    Variant(std::int16_t value)
        : m_value(value)
    {}
    Variant(std::int32_t value)
        : m_value(value)
    {}
    Variant(float value)
        : m_value(value)
    {}
    Variant(double value)
        : m_value(value)
    {}
    Variant(std::string utf8)
        : m_value(std::move(utf8))
    {}
    Variant(const char* utf8)
        : m_value(std::string(utf8))
    {}
    template <std::derived_from<AutomationObject> T>
    Variant(std::shared_ptr<T> object)
        : m_value(std::shared_ptr<AutomationObject>(std::move(object)))
    {}
    template <typename T> Variant(T) = delete;

    Type type() const { return static_cast<Type>(m_value.index()); }

    // Each accessor throws presentation::AutomationError when the variant holds another
    // type (toInt32 also takes Bool and Int16, as a tri-state may come as either).
    bool toBool() const;
    std::int32_t toInt32() const;
    float toFloat() const;
    double toDouble() const;
    const std::string& toString() const;
    // Never null: an Empty result or a null object reference throws.
    std::shared_ptr<AutomationObject> toObject() const;

    // Same type and value; objects compare by identity.
    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, MissingArgument, bool, std::int16_t, std::int32_t, float, double,
                 std::string, std::shared_ptr<AutomationObject>>
        m_value;
};

// The automation type's short name, for messages and test output: "Empty", "I4", "R4", ...
std::string_view typeName(Variant::Type type);

// An object of an automation server. Every operation either succeeds or throws
// presentation::AutomationError, whose text carries the server's description of the
// failure and the member's name. Dropping the last reference releases the object.
class AutomationObject
{
public:
    virtual ~AutomationObject() = default;

    // Reads a property (with arguments for an indexed one).
    virtual Variant get(std::string_view member, std::vector<Variant> args = {}) = 0;

    // Calls a method and returns its result.
    virtual Variant call(std::string_view member, std::vector<Variant> args = {}) = 0;

    // Calls a method whose result is not wanted: the server is not asked for one.
    virtual void callWithoutResult(std::string_view member, std::vector<Variant> args = {}) = 0;

    // Writes a property.
    virtual void put(std::string_view member, Variant value) = 0;

    // Writes an indexed property, as Visual Basic's `Adjustments.Item(1) = 0.25`: the index
    // arguments first, then the value.
    virtual void putIndexed(std::string_view member, std::vector<Variant> index, Variant value) = 0;
};

// Creates automation objects from a program identifier ("PowerPoint.Application") on the
// local machine: the server is started, or a running one is reached.
class AutomationFactory
{
public:
    virtual ~AutomationFactory() = default;

    // Never null; throws presentation::AutomationError when the object cannot be created.
    virtual std::shared_ptr<AutomationObject> createObject(std::string_view programId) = 0;
};

// The factory of this platform: COM on Windows; elsewhere one whose every creation fails,
// as no automation server of this kind exists there.
std::shared_ptr<AutomationFactory> makePlatformAutomationFactory();

} // namespace vellomark::powerpoint
