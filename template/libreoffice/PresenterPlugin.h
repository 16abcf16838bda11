#pragma once

// A presenter built as a module that the program loads at run time, so that the program
// starts where the application's own libraries are absent.

#include "template/Presenter.h"

#include <QtPlugin>
#include <memory>

namespace vellomark {

class PresenterPlugin
{
public:
    virtual ~PresenterPlugin() = default;
    virtual std::unique_ptr<presentation::Presenter> createPresenter() = 0;
};

} // namespace vellomark

#define VellomarkPresenterPlugin_iid "app.vellomark.PresenterPlugin/1.0"
Q_DECLARE_INTERFACE(vellomark::PresenterPlugin, VellomarkPresenterPlugin_iid)
