#include "BackgroundCatalogue.h"

namespace vellomark {

const std::array<BackgroundEntry, kBackgroundCount>& backgroundCatalogue()
{
    static constexpr std::array<BackgroundEntry, kBackgroundCount> entries{{
        {1, u"Azure Burst", 1, 1, 136},
        {2, u"Blue Sky", 1, 2, 138},
        {3, u"Crimson Wave", 1, 3, 140},
        {4, u"Blue Kite", 1, 4, 142},
        {5, u"Meadow", 1, 5, 144},
        {6, u"Blue Tide", 1, 6, 146},
        {7, u"Lilac Ice", 1, 7, 148},
        {8, u"Astronomic", 1, 8, 150},
        {9, u"Lime Wave", 1, 9, 152},
        {10, u"Industry", 1, 10, 154},
        {11, u"Pink Love", 1, 11, 156},
        {12, u"Seabreeze", 1, 12, 158},
        {13, u"Orange Still", 1, 13, 160},
        {14, u"How To Survive", 1, 14, 162},
        {15, u"Shade Of Rainbow", 1, 15, 164},
        {16, u"Harmonic", 1, 16, 166},
        {17, u"Skydive", 1, 17, 168},
        {18, u"Pink Butterflies", 1, 18, 170},
        {19, u"Blue Stars", 1, 19, 172},
        {20, u"Coffee Memo", 2, 1, 182},
        {21, u"A Lucky Chance", 2, 2, 184},
        {22, u"Love Note", 2, 3, 186},
        {23, u"Cherished Love", 2, 4, 188},
        {24, u"Sleepy Love Note", 2, 5, 190},
        {25, u"Lime Flower Burst", 2, 6, 192},
        {26, u"Life Peace", 2, 7, 194},
        {27, u"Pink Hearts", 2, 8, 196},
        {28, u"Spring Gems", 2, 9, 198},
        {29, u"Heart Notes", 2, 10, 200},
        {30, u"Blue Butterflies", 2, 11, 202},
        {31, u"Autumnal", 2, 12, 204},
        {32, u"Spring Down", 2, 13, 206},
        {33, u"All Aboard", 2, 14, 208},
        {34, u"Sea Sky", 2, 15, 210},
        {35, u"Flower Memo", 2, 16, 212},
        {36, u"Ink Blot", 2, 17, 214},
        {37, u"Manuscript", 2, 18, 216},
        {38, u"Lucky Note", 2, 19, 218},
        {39, u"Green Seal", 3, 1, 228},
    }};
    return entries;
}

QString backgroundRowText(int number, const QString& name)
{
    return u"Background " + QString::number(number) + u" - " + name;
}

QString backgroundResourcePath(const BackgroundEntry& entry)
{
    const QString slug = QString::fromUtf16(entry.name).toLower().replace(u' ', u'-');
    return QStringLiteral(":/backgrounds/%1-%2.jpg")
        .arg(entry.number, 2, 10, QLatin1Char('0'))
        .arg(slug);
}

} // namespace vellomark
