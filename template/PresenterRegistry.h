#pragma once

#include "template/Presenter.h"
#include "template/builtin/EngineSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vellomark {

// Which presentation application the program uses: one by name, or the first that works.
enum class PresenterChoice
{
    Auto,
    BuiltIn,
    LibreOffice,
    PowerPoint
};

// The choices as the command line and the settings name them.
inline const std::array<std::pair<PresenterChoice, QString>, 4> kPresenterChoices{
    {{PresenterChoice::Auto, QStringLiteral("auto")},
     {PresenterChoice::BuiltIn, QStringLiteral("builtin")},
     {PresenterChoice::LibreOffice, QStringLiteral("libreoffice")},
     {PresenterChoice::PowerPoint, QStringLiteral("powerpoint")}}};

// The choice of that name, if it is one.
std::optional<PresenterChoice> presenterChoiceNamed(const QString& name);

// Every choice's name, in the order above.
QStringList presenterChoiceNames();

// The presenter of a choice: the built-in engine, LibreOffice Impress, PowerPoint, or
// "auto", which takes the first application that works: PowerPoint where it can be
// created, else LibreOffice Impress where it is installed, else the built-in engine. A
// presenter that cannot be had here is still returned: the presence check then reports it.
std::unique_ptr<presentation::Presenter> createPresenter(PresenterChoice choice,
                                                         builtin::EngineSettings builtinSettings);

// The presenter of a choice by its name; null for an unknown name.
std::unique_ptr<presentation::Presenter> createPresenter(const QString& name,
                                                         builtin::EngineSettings builtinSettings);

// "auto" over the candidates, in order of preference, the last of which always works: its
// kind, names, presence check and application are those of the first installed one, and a
// click whose application cannot be created there goes on to the next installed one; the
// delivery of such a click says so.
std::unique_ptr<presentation::Presenter>
makeAutoPresenter(std::vector<std::unique_ptr<presentation::Presenter>> candidates);

} // namespace vellomark
