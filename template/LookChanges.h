#pragma once

// What the office presenters share when they give a presentation its look: the name of
// the panels they draw, and the list of changes they made, to take back when a look fails
// halfway. Free of Qt, as the object model is.

#include "template/ObjectModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomark::presentation {

// Every panel's name starts so; a later look finds the panels an earlier one left by it.
inline constexpr std::string_view kPanelName = "Vellomark panel";

// "Vellomark panel: title", "Vellomark panel: body".
inline std::string panelName(SlideLook::Role role)
{
    return std::string(kPanelName) + (role == SlideLook::Role::Title ? ": title" : ": body");
}

// Changes made to a presentation, each with what undoes it, so that the presentation can be
// left as it was.
class UndoList
{
public:
    // Records a change made: `undo` takes it back.
    void add(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

    // Undoes every change, the last first. A change that cannot be undone does not stop the
    // others: the failure that made the undoing necessary is the one to report.
    void undo() noexcept
    {
        for (auto change = m_undo.rbegin(); change != m_undo.rend(); ++change) {
            try {
                (*change)();
            } catch (...) {
            }
        }
        m_undo.clear();
    }

private:
    std::vector<std::function<void()>> m_undo;
};

} // namespace vellomark::presentation
