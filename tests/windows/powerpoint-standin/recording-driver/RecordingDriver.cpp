// ppt-driver (template/powerpoint/win/ppt-driver.cpp) built for Linux over the recording
// stand-in of the presenter's tests (tests/template/powerpoint/RecordingAutomation), so that
// the sequence PowerPoint sees from the very same driver can be written down here and
// compared with what the COM stand-in records under Wine:
//
//     recording-driver ANSWERS LOG PICTURE
//
// ANSWERS is the stand-in's answers file (member answers and failures; answers for a
// whole object path are not supported here); LOG gets the operations, one a line, as
// RecordingAutomation describes them. The exit code is the driver's.

#include "template/ObjectModel.h"
#include "tests/template/powerpoint/RecordingAutomation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

int driverMain(int argc, wchar_t** argv);

namespace {

using vellomark::powerpoint::Variant;
using vellomark::powerpoint::testing::RecordingAutomation;

std::shared_ptr<RecordingAutomation> recording = std::make_shared<RecordingAutomation>();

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
    if (type == "I2")
        return Variant(static_cast<std::int16_t>(std::stol(value, nullptr, 0)));
    if (type == "I4")
        return Variant(static_cast<std::int32_t>(std::stol(value, nullptr, 0)));
    if (type == "R4")
        return Variant(std::stof(value));
    if (type == "R8")
        return Variant(std::stod(value));
    if (type == "Bool" && (value == "true" || value == "false"))
        return Variant(value == "true");
    if (type == "String" && value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return Variant(value.substr(1, value.size() - 2));
    return std::nullopt;
}

bool readAnswers(const char* path)
{
    std::ifstream file(path);
    if (!file) {
        std::cerr << "recording-driver: cannot read " << path << '\n';
        return false;
    }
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
            recording->failOn(target.substr(0, dot), target.substr(dot + 1),
                              gap == std::string::npos ? "" : trimmed(rest.substr(gap)));
            continue;
        }
        const std::optional<Variant> value = parseValue(rest);
        if (key.find('.') != std::string::npos || !value) {
            std::cerr << "recording-driver: " << path << ':' << number
                      << ": not supported: " << line << '\n';
            return false;
        }
        recording->answer(key, *value);
    }
    return true;
}

} // namespace

namespace vellomark::powerpoint {

std::shared_ptr<AutomationFactory> makeComAutomationFactory()
{
    return recording;
}

} // namespace vellomark::powerpoint

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: recording-driver ANSWERS LOG PICTURE\n";
        return 2;
    }
    if (!readAnswers(argv[1]))
        return 2;
    std::wstring picture(std::mbstowcs(nullptr, argv[3], 0), L'\0');
    std::mbstowcs(picture.data(), argv[3], picture.size());
    wchar_t program[] = L"ppt-driver";
    std::vector<wchar_t*> arguments{program, picture.data()};
    const int status = driverMain(2, arguments.data());

    std::ofstream log(argv[2]);
    for (const QString& line : vellomark::powerpoint::testing::describe(recording->operations()))
        log << line.toStdString() << '\n';
    return log ? status : 2;
}
