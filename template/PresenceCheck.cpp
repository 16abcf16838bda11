#include "template/PresenceCheck.h"

namespace vellomark {

QString notInstalledMessage(const QString& applicationName)
{
    return applicationName +
           u" is not installed on this computer. You need to have it installed to use this "
           u"software without error.";
}

void CheckPowerPointInstalled(presentation::Presenter& presenter,
                              const PresenceCheckActions& actions)
{
    bool installed = false;
    try {
        installed = presenter.isInstalled();
    } catch (...) {
        installed = false; // any failure of the test counts as missing
    }
    if (installed)
        return;
    const std::string message = presenter.unavailableMessage();
    actions.showMessage(
        message.empty() ? notInstalledMessage(QString::fromStdString(presenter.applicationName()))
                        : QString::fromStdString(message));
    actions.endProgram();
}

} // namespace vellomark
