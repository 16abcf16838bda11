#pragma once

#include "template/Presenter.h"
#include "template/builtin/EngineSettings.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vellomark {

// Told, in one sentence, when "auto" goes on to the next application because the one it
// picked cannot be started.
using FallbackNotice = std::function<void(const QString& sentence)>;

// The presenter of a command-line name: "builtin", "libreoffice", "powerpoint", or
// "auto", which takes the first application that works: PowerPoint where it can be
// created, else LibreOffice Impress where it is installed, else the built-in engine. A
// presenter that cannot be had here is still returned: the presence check then reports
// it. Returns null only for an unknown name.
std::unique_ptr<presentation::Presenter> createPresenter(const QString& name,
                                                         builtin::EngineSettings builtinSettings,
                                                         FallbackNotice fallbackNotice = {});

// "auto" over the candidates, in order of preference, the last of which always works: its
// name, presence check and application are those of the first installed one, and a click
// whose application cannot be created there goes on to the next installed one and tells
// the notice.
std::unique_ptr<presentation::Presenter>
makeAutoPresenter(std::vector<std::unique_ptr<presentation::Presenter>> candidates,
                  FallbackNotice fallbackNotice);

} // namespace vellomark
