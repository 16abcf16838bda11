// The theme of a picture: made-up pictures with a known answer (a calm blue sky, a night
// photo, a picture dark above and light below, a grey one, a busy photo) and the 39
// backgrounds the program ships. Readability is checked block by block apart from the
// library (ThemeChecks.h).

#include "tests/theme/ThemeChecks.h"
#include "tests/theme/ThemePictures.h"
#include "theme/PictureTheme.h"

#include <QDir>
#include <QTest>

using namespace vellomark::theme;
using namespace vellomark::theme::test;

namespace {

// "0 Title", "1 Body": the areas of a theme that have a panel, in the order given.
QStringList panelled(const PictureTheme& theme)
{
    QStringList names;
    for (const AreaStyle& style : theme.areas) {
        if (style.panel) {
            names << QStringLiteral("%1 %2")
                         .arg(style.area.layout)
                         .arg(style.area.role == TextRole::Title ? QStringLiteral("Title")
                                                                 : QStringLiteral("Body"));
        }
    }
    return names;
}

QString name(QRgb colour)
{
    return QColor(colour).name();
}

double meanLuminanceOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            for (int c = 0; c < 3; ++c)
                sum[c] += line[3 * x + c];
        }
    }
    const double n = double(rgb.width()) * rgb.height();
    return vellomark::contrast::relativeLuminance(sum[0] / n, sum[1] / n, sum[2] / n);
}

// Top and bottom light, a dark band across the title slide's title only.
QImage darkBandPicture()
{
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(qRgb(238, 234, 226));
    for (int y = int(0.27 * 600); y < int(0.55 * 600); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), 800, qRgb(30, 36, 52));
    return picture;
}

struct Case
{
    const char* name;
    QImage picture;
};

// The pictures every theme must keep readable.
std::vector<Case> allPictures()
{
    return {{"blue gradient", blueGradient()},
            {"dark photo", darkPhoto()},
            {"half dark", halfDark(800, 600, 0.45)},
            {"grey photo", greyPhoto()},
            {"busy photo 4:3", busyPhoto(1024, 768)},
            {"busy photo, the largest", busyPhoto(2933, 1650)},
            {"stripes", stripes({{qRgb(40, 90, 200), 0.3}, {qRgb(200, 40, 50), 0.2}})},
            {"dark band", darkBandPicture()},
            {"small night photo with a pale mast", nightMast()},
            {"mid grey-blue: only a near black reads",
             [] {
                 QImage picture(640, 480, QImage::Format_RGB32);
                 picture.fill(qRgb(110, 128, 150));
                 return picture;
             }()},
            {"black",
             [] {
                 QImage picture(640, 480, QImage::Format_RGB32);
                 picture.fill(Qt::black);
                 return picture;
             }()},
            {"white", [] {
                 QImage picture(640, 480, QImage::Format_RGB32);
                 picture.fill(Qt::white);
                 return picture;
             }()}};
}

void addPictureRows()
{
    QTest::addColumn<QImage>("picture");
    for (const Case& c : allPictures())
        QTest::newRow(c.name) << c.picture;
}

// The 39 backgrounds and their 39 widescreen renditions, as paths.
QStringList backgroundFiles()
{
    QStringList files;
    for (const QString& folder : {QStringLiteral(VELLOMARK_BACKGROUNDS_DIR),
                                  QStringLiteral(VELLOMARK_WIDE_BACKGROUNDS_DIR)}) {
        for (const QString& file :
             QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            files << folder + QLatin1Char('/') + file;
    }
    return files;
}

} // namespace

class PictureThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void madeUpPictures_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("lightText");
        QTest::addColumn<QStringList>("expectedPanels");
        QTest::newRow("blue gradient: dark text") << blueGradient() << false << QStringList{};
        QTest::newRow("dark photo: light text") << darkPhoto() << true << QStringList{};
        // Dark above 0.45 of the height: the title slide's title and the content body
        // straddle the edge; the content title is all dark, the subtitle all light.
        QTest::newRow("half dark: panels where the edge runs")
            << halfDark(800, 600, 0.45) << false
            << QStringList{QStringLiteral("0 Title"), QStringLiteral("1 Body")};
        QTest::newRow("grey photo: dark text") << greyPhoto() << false << QStringList{};
        // Light text would be read on the dark sky but not across the mast, which runs
        // through every text area: panels everywhere, and the dark text's light panels need
        // less opacity to lift the sky than dark panels need to dim the mast.
        QTest::newRow("small night photo with a pale mast: panels")
            << nightMast() << false
            << QStringList{QStringLiteral("0 Title"), QStringLiteral("0 Body"),
                           QStringLiteral("1 Title"), QStringLiteral("1 Body")};
    }

    void madeUpPictures()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, lightText);
        QFETCH(QStringList, expectedPanels);
        const PictureTheme theme = deriveTheme(picture, slideTextAreas());
        QCOMPARE(theme.lightText, lightText);
        QCOMPARE(name(theme.bodyText), name(lightText ? theme.scheme.light1 : theme.scheme.dark1));
        QCOMPARE(panelled(theme), expectedPanels);
    }

    // A blue picture's dark text is a deep navy drawn from it, not black; its light text a
    // cool white.
    void bluePictureTintsItsText()
    {
        const PictureTheme theme = deriveTheme(blueGradient(), slideTextAreas());
        const Oklab dark = toOklab(theme.scheme.dark1);
        QVERIFY2(dark.L < 0.35 && chroma(dark) > 0.03 && hueDistance(hueDegrees(dark), 255) < 30,
                 qPrintable(name(theme.scheme.dark1)));
        QCOMPARE(name(theme.titleText), name(theme.scheme.dark1));
        const Oklab light = toOklab(theme.scheme.light1);
        QVERIFY2(light.L > 0.95 && theme.scheme.light1 != qRgb(255, 255, 255) &&
                     hueDistance(hueDegrees(light), 255) < 40,
                 qPrintable(name(theme.scheme.light1)));
    }

    // A grey picture gets grey text colours, and accents that still tell chart series
    // apart but stay quiet.
    void greyPictureIsNeutral()
    {
        const PictureTheme theme = deriveTheme(greyPhoto(), slideTextAreas());
        const ColourScheme& s = theme.scheme;
        for (const QRgb colour : {s.dark1, s.light1, s.dark2, s.light2})
            QVERIFY2(chroma(toOklab(colour)) < 0.005, qPrintable(name(colour)));
        for (const QRgb accent : s.accents) {
            const double c = chroma(toOklab(accent));
            QVERIFY2(c > 0.03 && c < 0.1, qPrintable(name(accent)));
        }
    }

    void textReadableOnEveryBlock_data() { addPictureRows(); }

    // Wherever text sits, its colour reaches 4.5:1 against every block under it, bare or
    // through its panel; an area takes the other text colour than its role's only where
    // the role's cannot be read; panels are of the text colour's opposite.
    void textReadableOnEveryBlock()
    {
        QFETCH(QImage, picture);
        const PictureTheme theme = deriveTheme(picture, slideTextAreas());
        const ColourScheme& s = theme.scheme;
        QVERIFY(theme.titleText == s.dark1 || theme.titleText == s.light1);
        QVERIFY(theme.bodyText == s.dark1 || theme.bodyText == s.light1);
        QCOMPARE(theme.areas.size(), slideTextAreas().size());
        for (std::size_t i = 0; i < theme.areas.size(); ++i) {
            const AreaStyle& style = theme.areas[i];
            QCOMPARE(style.area, slideTextAreas()[i]);
            const std::vector<BlockMean> blocks = blocksUnder(picture, style.area.frame);
            QVERIFY(!blocks.empty());
            QVERIFY(style.text == s.dark1 || style.text == s.light1);
            const QRgb roleColour =
                style.area.role == TextRole::Title ? theme.titleText : theme.bodyText;
            std::optional<SeenPanel> panel;
            if (style.panel) {
                const QRgb opposite = style.text == s.dark1 ? s.light1 : s.dark1;
                QCOMPARE(name(style.panel->colour), name(opposite));
                QVERIFY(style.panel->opacity > 0 && style.panel->opacity <= 1);
                QVERIFY(style.panel->cornerRadius > 0 && style.panel->cornerRadius <= 0.5);
                panel = SeenPanel{style.panel->colour, style.panel->opacity};
                // Neither colour could be read bare.
                QVERIFY(worstRatio(s.dark1, blocks).ratio < 4.5);
                QVERIFY(worstRatio(s.light1, blocks).ratio < 4.5);
            } else if (style.text != roleColour) {
                const Worst role = worstRatio(roleColour, blocks);
                QVERIFY2(role.ratio < 4.5, qPrintable(role.where()));
            }
            const Worst worst = worstRatio(style.text, blocks, panel);
            QVERIFY2(worst.ratio >= 4.5, qPrintable(QStringLiteral("area %1, %2 text: %3")
                                                        .arg(i)
                                                        .arg(name(style.text), worst.where())));
        }
    }

    void panelIsTheLightestThatWorks_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("half dark") << halfDark(800, 600, 0.45);
        QTest::newRow("busy photo") << busyPhoto(1024, 768);
        QTest::newRow("stripes") << stripes({{qRgb(40, 90, 200), 0.3}, {qRgb(200, 40, 50), 0.2}});
    }

    // A hundredth less opacity leaves a block unreadable, with either text colour: the
    // panel is the least that works and the text colour the one needing least.
    void panelIsTheLightestThatWorks()
    {
        QFETCH(QImage, picture);
        const PictureTheme theme = deriveTheme(picture, slideTextAreas());
        const ColourScheme& s = theme.scheme;
        QVERIFY(!panelled(theme).isEmpty());
        for (const AreaStyle& style : theme.areas) {
            if (!style.panel)
                continue;
            const std::vector<BlockMean> blocks = blocksUnder(picture, style.area.frame);
            const double opacity = style.panel->opacity;
            QVERIFY(worstRatio(style.text, blocks, SeenPanel{style.panel->colour, opacity}).ratio >=
                    4.5);
            QVERIFY(opacity >= 0.01);
            const Worst less =
                worstRatio(style.text, blocks, SeenPanel{style.panel->colour, opacity - 0.01});
            QVERIFY2(less.ratio < 4.5, qPrintable(less.where()));
            const QRgb other = style.text == s.dark1 ? s.light1 : s.dark1;
            const Worst otherLess =
                worstRatio(other, blocks, SeenPanel{style.text, opacity - 0.01});
            QVERIFY2(otherLess.ratio < 4.5, qPrintable(otherLess.where()));
        }
    }

    // The title slide's title sits on a dark band, the content title on light: each reads
    // in its own colour, with no panel.
    void areaOnlyTheOtherColourSuits()
    {
        const PictureTheme theme = deriveTheme(darkBandPicture(), slideTextAreas());
        const AreaStyle& slideTitle = theme.areas[0];
        const AreaStyle& contentTitle = theme.areas[2];
        QVERIFY(!slideTitle.panel && !contentTitle.panel);
        QCOMPARE(name(slideTitle.text), name(theme.scheme.light1));
        QCOMPARE(name(contentTitle.text), name(theme.scheme.dark1));
    }

    void sameThemeEveryTime_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("busy photo") << busyPhoto(1024, 768);
        QTest::newRow("blue gradient") << blueGradient();
        QTest::newRow("half dark") << halfDark(800, 600, 0.45);
    }

    void sameThemeEveryTime()
    {
        QFETCH(QImage, picture);
        const PictureTheme first = deriveTheme(picture, slideTextAreas());
        QVERIFY(deriveTheme(picture, slideTextAreas()) == first);
        QVERIFY(deriveTheme(picture.copy(), slideTextAreas()) == first);
        QVERIFY(deriveTheme(picture.convertToFormat(QImage::Format_ARGB32), slideTextAreas()) ==
                first);
        QVERIFY(deriveTheme(picture.convertToFormat(QImage::Format_RGB888), slideTextAreas()) ==
                first);
    }

    // Stripes over a grey ground, each on a known share of the picture: the accents are
    // their hues, most used first, counting two shades of blue as one hue, and a sixth that
    // stands apart from them.
    void accentsInOrderOfUse()
    {
        const std::vector<std::pair<QRgb, double>> colours = {
            {qRgb(200, 40, 50), 0.22}, {qRgb(40, 90, 200), 0.16},  {qRgb(60, 110, 220), 0.14},
            {qRgb(40, 160, 70), 0.12}, {qRgb(240, 170, 20), 0.06}, {qRgb(140, 60, 170), 0.03}};
        const std::vector<QRgb> expected = {qRgb(40, 90, 200), qRgb(200, 40, 50), qRgb(40, 160, 70),
                                            qRgb(240, 170, 20), qRgb(140, 60, 170)};
        const PictureTheme theme = deriveTheme(stripes(colours), slideTextAreas());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const double wanted = hueDegrees(toOklab(expected[i]));
            const double got = hueDegrees(toOklab(theme.scheme.accents[i]));
            QVERIFY2(hueDistance(wanted, got) < 20,
                     qPrintable(QStringLiteral("accent %1 is %2")
                                    .arg(i + 1)
                                    .arg(name(theme.scheme.accents[i]))));
        }
    }

    void accentsStandApart_data() { addPictureRows(); }

    // Six accents that differ in hue (chart series told apart) and stand out from the
    // picture (3:1 against its mean colour; the library measures a sample of its pixels,
    // hence the small allowance).
    void accentsStandApart()
    {
        QFETCH(QImage, picture);
        const PictureTheme theme = deriveTheme(picture, slideTextAreas());
        const std::array<QRgb, 6>& accents = theme.scheme.accents;
        const double mean = meanLuminanceOf(picture);
        for (std::size_t i = 0; i < accents.size(); ++i) {
            const double r = ratio(luminanceOf(accents[i]), mean);
            QVERIFY2(
                r >= 3.0 * 0.97,
                qPrintable(
                    QStringLiteral("accent %1 %2: %3:1").arg(i + 1).arg(name(accents[i])).arg(r)));
            for (std::size_t j = 0; j < i; ++j) {
                const Oklab a = toOklab(accents[i]), b = toOklab(accents[j]);
                if (chroma(a) < 0.03 || chroma(b) < 0.03)
                    continue; // too near black or white to show a hue
                QVERIFY2(hueDistance(hueDegrees(a), hueDegrees(b)) >= 30,
                         qPrintable(QStringLiteral("accents %1 %2 and %3 %4")
                                        .arg(j + 1)
                                        .arg(name(accents[j]))
                                        .arg(i + 1)
                                        .arg(name(accents[i]))));
            }
        }
    }

    void linksReadableInBodyText_data() { addPictureRows(); }

    // Links sit in body text: where body text of the body's colour reads, so do they.
    void linksReadableInBodyText()
    {
        QFETCH(QImage, picture);
        const PictureTheme theme = deriveTheme(picture, slideTextAreas());
        for (const AreaStyle& style : theme.areas) {
            if (style.area.role != TextRole::Body || style.text != theme.bodyText)
                continue;
            const std::vector<BlockMean> blocks = blocksUnder(picture, style.area.frame);
            std::optional<SeenPanel> panel;
            if (style.panel)
                panel = SeenPanel{style.panel->colour, style.panel->opacity};
            for (const QRgb link : {theme.scheme.hyperlink, theme.scheme.followedHyperlink}) {
                const Worst worst = worstRatio(link, blocks, panel);
                QVERIFY2(worst.ratio >= 4.5,
                         qPrintable(name(link) + QLatin1Char(' ') + worst.where()));
            }
        }
        QVERIFY(theme.scheme.hyperlink != theme.scheme.followedHyperlink);
    }

    void noPicture()
    {
        const PictureTheme theme = deriveTheme(QImage(), slideTextAreas());
        QVERIFY(!theme.lightText);
        QCOMPARE(name(theme.titleText), name(theme.scheme.dark1));
        QVERIFY(panelled(theme).isEmpty());
        QVERIFY(contrastRatio(theme.scheme.dark1, theme.scheme.light1) >= 4.5);
    }

    void initTestCase() { QCOMPARE(backgroundFiles().size(), 78); }

    void builtInBackgrounds_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : backgroundFiles())
            QTest::newRow(qPrintable(file.section(QLatin1Char('/'), -2))) << file;
    }

    // The backgrounds are made for dark text: it reads bare on every block of every area.
    void builtInBackgrounds()
    {
        QFETCH(QString, file);
        const QImage picture(file);
        QVERIFY(!picture.isNull());
        const PictureTheme theme = deriveTheme(picture, slideTextAreas());
        QVERIFY(!theme.lightText);
        QCOMPARE(name(theme.titleText), name(theme.scheme.dark1));
        QCOMPARE(name(theme.bodyText), name(theme.scheme.dark1));
        QCOMPARE(panelled(theme), QStringList());
        for (const AreaStyle& style : theme.areas) {
            QCOMPARE(name(style.text), name(theme.scheme.dark1));
            const Worst worst =
                worstRatio(theme.scheme.dark1, blocksUnder(picture, style.area.frame));
            QVERIFY2(worst.ratio >= 4.5, qPrintable(worst.where()));
        }
    }
};

QTEST_APPLESS_MAIN(PictureThemeTest)
#include "tst_picturetheme.moc"
