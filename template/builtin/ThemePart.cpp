// The theme: its colour scheme, its fonts and its formats.

#include "template/builtin/PartWriters.h"

using namespace Qt::StringLiterals;

namespace vellomark::builtin::parts {

namespace {

void themeColour(XmlPart& x, const QString& name, const QString& rgb)
{
    x.start(u"a:"_s + name);
    x.empty(u"a:srgbClr"_s, {{u"val"_s, rgb}});
    x.end();
}

// The look's twelve colours, in the order the theme lists them.
void colourScheme(XmlPart& x, const presentation::SlideLook::Scheme& scheme)
{
    x.start(u"a:clrScheme"_s, {{u"name"_s, themeName}});
    themeColour(x, u"dk1"_s, hexColour(scheme.dark1));
    themeColour(x, u"lt1"_s, hexColour(scheme.light1));
    themeColour(x, u"dk2"_s, hexColour(scheme.dark2));
    themeColour(x, u"lt2"_s, hexColour(scheme.light2));
    for (std::size_t i = 0; i < scheme.accents.size(); ++i)
        themeColour(x, u"accent"_s + number(qint64(i) + 1), hexColour(scheme.accents[i]));
    themeColour(x, u"hlink"_s, hexColour(scheme.hyperlink));
    themeColour(x, u"folHlink"_s, hexColour(scheme.followedHyperlink));
    x.end();
}

// The theme's own colours, for a template without a look.
void plainColourScheme(XmlPart& x)
{
    x.start(u"a:clrScheme"_s, {{u"name"_s, themeName}});
    themeColour(x, u"dk1"_s, u"000000"_s);
    themeColour(x, u"lt1"_s, u"FFFFFF"_s);
    themeColour(x, u"dk2"_s, u"44546A"_s);
    themeColour(x, u"lt2"_s, u"E7E6E6"_s);
    themeColour(x, u"accent1"_s, u"4472C4"_s);
    themeColour(x, u"accent2"_s, u"ED7D31"_s);
    themeColour(x, u"accent3"_s, u"A5A5A5"_s);
    themeColour(x, u"accent4"_s, u"FFC000"_s);
    themeColour(x, u"accent5"_s, u"5B9BD5"_s);
    themeColour(x, u"accent6"_s, u"70AD47"_s);
    themeColour(x, u"hlink"_s, u"0563C1"_s);
    themeColour(x, u"folHlink"_s, u"954F72"_s);
    x.end();
}

void themeFont(XmlPart& x, const QString& name, const QString& typeface)
{
    x.start(name);
    x.empty(u"a:latin"_s, {{u"typeface"_s, typeface}});
    x.empty(u"a:ea"_s, {{u"typeface"_s, QString()}});
    x.empty(u"a:cs"_s, {{u"typeface"_s, QString()}});
    x.end();
}

// The look's fonts where it names them, else the theme's own.
void fontScheme(XmlPart& x, const std::optional<presentation::SlideLook>& look)
{
    const auto typeface = [](const std::string& font) {
        return font.empty() ? fontName : QString::fromStdString(font);
    };
    x.start(u"a:fontScheme"_s, {{u"name"_s, themeName}});
    themeFont(x, u"a:majorFont"_s, typeface(look ? look->type.majorFont : std::string()));
    themeFont(x, u"a:minorFont"_s, typeface(look ? look->type.minorFont : std::string()));
    x.end();
}

void gradientStop(XmlPart& x, int position, const QString& modifier, int value)
{
    x.start(u"a:gs"_s, {{u"pos"_s, number(position)}});
    x.start(u"a:schemeClr"_s, {{u"val"_s, u"phClr"_s}});
    x.empty(u"a:"_s + modifier, {{u"val"_s, number(value)}});
    x.end();
    x.end();
}

// A gentle top-to-bottom gradient of the placeholder colour.
void verticalGradient(XmlPart& x, int lightTint, int darkShade)
{
    x.start(u"a:gradFill"_s, {{u"rotWithShape"_s, u"1"_s}});
    x.start(u"a:gsLst"_s);
    gradientStop(x, 0, u"tint"_s, lightTint);
    gradientStop(x, 100000, u"shade"_s, darkShade);
    x.end();
    x.empty(u"a:lin"_s, {{u"ang"_s, u"5400000"_s}, {u"scaled"_s, u"0"_s}});
    x.end();
}

void lineStyle(XmlPart& x, int width)
{
    x.start(u"a:ln"_s, {{u"w"_s, number(width)},
                        {u"cap"_s, u"flat"_s},
                        {u"cmpd"_s, u"sng"_s},
                        {u"algn"_s, u"ctr"_s}});
    solidSchemeFill(x, u"phClr"_s);
    x.empty(u"a:prstDash"_s, {{u"val"_s, u"solid"_s}});
    x.empty(u"a:miter"_s, {{u"lim"_s, u"800000"_s}});
    x.end();
}

void effectStyle(XmlPart& x, bool shadow)
{
    x.start(u"a:effectStyle"_s);
    if (!shadow) {
        x.empty(u"a:effectLst"_s);
    } else {
        x.start(u"a:effectLst"_s);
        x.start(u"a:outerShdw"_s, {{u"blurRad"_s, u"57150"_s},
                                   {u"dist"_s, u"19050"_s},
                                   {u"dir"_s, u"5400000"_s},
                                   {u"algn"_s, u"ctr"_s},
                                   {u"rotWithShape"_s, u"0"_s}});
        x.start(u"a:srgbClr"_s, {{u"val"_s, u"000000"_s}});
        x.empty(u"a:alpha"_s, {{u"val"_s, u"63000"_s}});
        x.end();
        x.end();
        x.end();
    }
    x.end();
}

void formatScheme(XmlPart& x)
{
    x.start(u"a:fmtScheme"_s, {{u"name"_s, themeName}});
    x.start(u"a:fillStyleLst"_s);
    solidSchemeFill(x, u"phClr"_s);
    verticalGradient(x, 67000, 94000);
    verticalGradient(x, 94000, 78000);
    x.end();
    x.start(u"a:lnStyleLst"_s);
    lineStyle(x, 6350);
    lineStyle(x, 12700);
    lineStyle(x, 19050);
    x.end();
    x.start(u"a:effectStyleLst"_s);
    effectStyle(x, false);
    effectStyle(x, false);
    effectStyle(x, true);
    x.end();
    x.start(u"a:bgFillStyleLst"_s);
    solidSchemeFill(x, u"phClr"_s);
    x.start(u"a:solidFill"_s);
    x.start(u"a:schemeClr"_s, {{u"val"_s, u"phClr"_s}});
    x.empty(u"a:tint"_s, {{u"val"_s, u"95000"_s}});
    x.end();
    x.end();
    verticalGradient(x, 93000, 73000);
    x.end();
    x.end();
}

QByteArray themePart(const Document& document)
{
    XmlPart x;
    x.start(u"a:theme"_s, {{u"xmlns:a"_s, nsA}, {u"name"_s, themeName}});
    x.start(u"a:themeElements"_s);
    if (document.look)
        colourScheme(x, document.look->scheme);
    else
        plainColourScheme(x);
    fontScheme(x, document.look);
    formatScheme(x);
    x.end();
    x.empty(u"a:objectDefaults"_s);
    x.empty(u"a:extraClrSchemeLst"_s);
    x.end();
    return x.finish();
}

} // namespace

void appendThemePart(std::vector<PackagePart>& parts, const Document& document)
{
    parts.push_back(
        {u"ppt/theme/theme1.xml"_s, xmlPartType + u"theme+xml"_s, themePart(document), true});
}

} // namespace vellomark::builtin::parts
