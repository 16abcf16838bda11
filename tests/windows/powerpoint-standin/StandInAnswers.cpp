#include "tests/windows/powerpoint-standin/StandInAnswers.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace vellomark::powerpoint::testing {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The stand-in's value notation: I2(n), I4(n), R4(x), R8(x), Bool(true), String("..."), Empty.
std::optional<Variant> parseValue(const std::string& text)
{
    if (text == "Empty")
        return Variant();
    const auto open = text.find('(');
    if (open == std::string::npos || text.back() != ')')
        return std::nullopt;
    const std::string type = text.substr(0, open);
    const std::string value = text.substr(open + 1, text.size() - open - 2);
    try {
        if (type == "I2")
            return Variant(static_cast<std::int16_t>(std::stol(value, nullptr, 0)));
        if (type == "I4")
            return Variant(static_cast<std::int32_t>(std::stol(value, nullptr, 0)));
        if (type == "R4")
            return Variant(std::stof(value));
        if (type == "R8")
            return Variant(std::stod(value));
    } catch (const std::logic_error&) { // not a number, or out of range
        return std::nullopt;
    }
    if (type == "Bool" && (value == "true" || value == "false"))
        return Variant(value == "true");
    if (type == "String" && value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return Variant(value.substr(1, value.size() - 2));
    return std::nullopt;
}

} // namespace

std::string readStandInAnswers(const std::string& path, RecordingAutomation& recording)
{
    std::ifstream file(path);
    if (!file)
        return "cannot read " + path;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trimmed(line.substr(space));
        if (key == "fail") {
            const auto gap = rest.find(' ');
            const std::string target = rest.substr(0, gap);
            const auto dot = target.rfind('.');
            if (dot == std::string::npos)
                return path + ':' + std::to_string(number) + ": no object path: " + line;
            recording.failOn(target.substr(0, dot), target.substr(dot + 1),
                             gap == std::string::npos ? "" : trimmed(rest.substr(gap)));
            continue;
        }
        const std::optional<Variant> value = parseValue(rest);
        if (!value)
            return path + ':' + std::to_string(number) + ": not a value: " + line;
        const auto dot = key.rfind('.');
        if (dot == std::string::npos)
            recording.answer(key, *value);
        else
            recording.answerOn(key.substr(0, dot), key.substr(dot + 1), *value);
    }
    return {};
}

} // namespace vellomark::powerpoint::testing
