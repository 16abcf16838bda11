// ppt-driver (template/powerpoint/win/ppt-driver.cpp) built for Linux over the recording
// stand-in of the presenter's tests (tests/template/powerpoint/RecordingAutomation), so that
// the sequence PowerPoint sees from the very same driver can be written down here and
// compared with what the COM stand-in records under Wine:
//
//     recording-driver ANSWERS LOG PICTURE
//
// ANSWERS is the stand-in's answers file (StandInAnswers.h); LOG gets the operations, one a
// line, as RecordingAutomation describes them. The exit code is the driver's.

#include "template/ObjectModel.h"
#include "tests/template/powerpoint/RecordingAutomation.h"
#include "tests/windows/powerpoint-standin/StandInAnswers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int driverMain(int argc, wchar_t** argv);

namespace {

using vellomark::powerpoint::testing::RecordingAutomation;

std::shared_ptr<RecordingAutomation> recording = std::make_shared<RecordingAutomation>();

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
    if (const std::string problem =
            vellomark::powerpoint::testing::readStandInAnswers(argv[1], *recording);
        !problem.empty()) {
        std::cerr << "recording-driver: " << problem << '\n';
        return 2;
    }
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
