#pragma once

namespace vellomark {

// How the preview shows the picture: at its own size from its corner, scrolled and
// dragged, or the whole slide at once.
enum class PreviewView
{
    ActualSize,
    WholeSlide
};

} // namespace vellomark
