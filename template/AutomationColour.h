#pragma once

// A colour as the automation platforms pass it (PowerPoint's RGB, the object model's
// colours): 0x00BBGGRR, red in the lowest byte. This header knows that layout; everything
// else asks it. Free of Qt, as the object model is; template/AutomationColourQt.h converts
// to and from Qt's colours.

#include <cstdint>

namespace vellomark::presentation {

class AutomationColour
{
public:
    // The platform's value itself, as it travels through automation.
    constexpr AutomationColour(std::int32_t bgr = 0)
        : m_bgr(bgr)
    {}
    constexpr operator std::int32_t() const { return m_bgr; }

    static constexpr AutomationColour fromRgb(int red, int green, int blue)
    {
        return AutomationColour(std::int32_t(red & 0xFF) | std::int32_t(green & 0xFF) << 8 |
                                std::int32_t(blue & 0xFF) << 16);
    }

    constexpr int red() const { return m_bgr & 0xFF; }
    constexpr int green() const { return (m_bgr >> 8) & 0xFF; }
    constexpr int blue() const { return (m_bgr >> 16) & 0xFF; }

    // A value a colour can have: 0 to 0xFFFFFF, nothing in the top byte.
    constexpr bool isValid() const { return m_bgr >= 0 && m_bgr <= 0xFFFFFF; }

    // The same colour the other way round, 0x00RRGGBB, as LibreOffice and colour codes have it.
    constexpr std::int32_t rgb() const { return red() << 16 | green() << 8 | blue(); }

private:
    std::int32_t m_bgr;
};

} // namespace vellomark::presentation
