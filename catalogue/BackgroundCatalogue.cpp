#include "catalogue/BackgroundCatalogue.h"

namespace vellomark {

const std::array<BackgroundEntry, kBackgroundCount>& backgroundCatalogue()
{
    static constexpr std::array<BackgroundEntry, kBackgroundCount> entries{{
        {1, u"Azure Burst", 1, 1},
        {2, u"Blue Sky", 1, 2},
        {3, u"Crimson Wave", 1, 3},
        {4, u"Blue Kite", 1, 4},
        {5, u"Meadow", 1, 5},
        {6, u"Blue Tide", 1, 6},
        {7, u"Lilac Ice", 1, 7},
        {8, u"Astronomic", 1, 8},
        {9, u"Lime Wave", 1, 9},
        {10, u"Industry", 1, 10},
        {11, u"Pink Love", 1, 11},
        {12, u"Seabreeze", 1, 12},
        {13, u"Orange Still", 1, 13},
        {14, u"How To Survive", 1, 14},
        {15, u"Shade Of Rainbow", 1, 15},
        {16, u"Harmonic", 1, 16},
        {17, u"Skydive", 1, 17},
        {18, u"Pink Butterflies", 1, 18},
        {19, u"Blue Stars", 1, 19},
        {20, u"Coffee Memo", 2, 1},
        {21, u"A Lucky Chance", 2, 2},
        {22, u"Love Note", 2, 3},
        {23, u"Cherished Love", 2, 4},
        {24, u"Sleepy Love Note", 2, 5},
        {25, u"Lime Flower Burst", 2, 6},
        {26, u"Life Peace", 2, 7},
        {27, u"Pink Hearts", 2, 8},
        {28, u"Spring Gems", 2, 9},
        {29, u"Heart Notes", 2, 10},
        {30, u"Blue Butterflies", 2, 11},
        {31, u"Autumnal", 2, 12},
        {32, u"Spring Down", 2, 13},
        {33, u"All Aboard", 2, 14},
        {34, u"Sea Sky", 2, 15},
        {35, u"Flower Memo", 2, 16},
        {36, u"Ink Blot", 2, 17},
        {37, u"Manuscript", 2, 18},
        {38, u"Lucky Note", 2, 19},
        {39, u"Green Seal", 3, 1},
    }};
    return entries;
}

QString backgroundRowText(int number, const QString& name)
{
    return u"Background " + QString::number(number) + u" - " + name;
}

QString backgroundResourcePath(const BackgroundEntry& entry, SlideShape shape)
{
    const QString slug = QString::fromUtf16(entry.name).toLower().replace(u' ', u'-');
    return QStringLiteral(":/%1/%2-%3.jpg")
        .arg(shape == SlideShape::Widescreen ? QStringLiteral("backgrounds-wide")
                                             : QStringLiteral("backgrounds"))
        .arg(entry.number, 2, 10, QLatin1Char('0'))
        .arg(slug);
}

} // namespace vellomark
