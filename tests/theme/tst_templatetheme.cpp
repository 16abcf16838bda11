// The design a template gets from its picture, held to its rules on made-up pictures and on
// the 39 backgrounds in both shapes, with the rules worked out apart from the library
// (DesignChecks.h): every text area readable, body text on a calm backdrop, one side for
// all text, a title in the picture's hue, accents that stand out where they are used, the
// title block and its one panel clear of faces, the layouts' calm rendering as the
// treatment says.

#include "tests/theme/DesignChecks.h"
#include "tests/theme/ThemePictures.h"
#include "theme/ColourMaths.h"
#include "theme/TemplateTheme.h"

#include <QDir>
#include <QTest>

using namespace vellomark;
using namespace vellomark::theme;
using namespace vellomark::theme::test;

Q_DECLARE_METATYPE(vellomark::theme::Treatment)
Q_DECLARE_METATYPE(vellomark::theme::TextSide)

namespace {

QString name(QRgb colour)
{
    return QColor(colour).name();
}

// Fine black and white stripes, each `stripe` pixels wide: grey on average, but black text
// meets white under half of its letters and white text black under the other half.
QImage fineStripes(int width = 3000, int height = 2250, int stripe = 12)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (x / stripe) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return picture;
}

// A deep red wave on white: a picture with a strong hue of its own.
QImage crimsonWave(int width = 1280, int height = 960)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double wave = 0.5 + 0.5 * std::sin(double(x) / width * 6.28 + double(y) / height);
            row[x] = mix(qRgb(252, 244, 246), qRgb(200, 60, 80), 0.25 * wave);
        }
    }
    return picture;
}

// A face-like oval (a light disc on a busy ground) centred at `centreX`, a share of the width.
QImage portrait(double centreX, int width = 1920, int height = 1080)
{
    QImage picture = busyPhoto(width, height, 21);
    const QPointF centre(centreX * width, 0.42 * height);
    const double radius = 0.18 * height;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (std::hypot(x - centre.x(), (y - centre.y()) * 0.8) < radius)
                row[x] = qRgb(224, 180, 150);
        }
    }
    return picture;
}

QRectF faceOf(double centreX)
{
    return {centreX - 0.11, 0.22, 0.22, 0.40};
}

struct Case
{
    const char* name;
    QImage picture;
};

std::vector<Case> madeUpPictures()
{
    return {{"blue gradient", blueGradient()},
            {"dark photo", darkPhoto()},
            {"half dark", halfDark(800, 600, 0.45)},
            {"grey photo", greyPhoto()},
            {"small night photo with a mast", nightMast()},
            {"busy photo", busyPhoto(1600, 1200)},
            {"fine stripes", fineStripes()},
            {"crimson wave", crimsonWave()}};
}

// The placeholders of the content layout the design keeps its text to, and the layouts'
// backdrop they stand on.
struct Content
{
    QImage slide;
    QRectF title;
    QRectF body;
};

Content contentOf(const QImage& picture, const TemplateTheme& theme)
{
    const QImage rendered = contentBackdrop(picture, theme);
    // Measured as a screen shows the slide, the backdrop scaled to it.
    Content content{at1280(rendered.isNull() ? picture : rendered), {}, {}};
    for (const DesignedPlaceholder& placeholder :
         designedPlaceholders(DesignedLayout::TitleAndContent, theme.column, theme.titleBlock)) {
        if (placeholder.role == PlaceholderRole::Title)
            content.title = placeholder.frame;
        if (placeholder.role == PlaceholderRole::Content)
            content.body = placeholder.frame;
    }
    return content;
}

void addShapes(const std::vector<Case>& cases)
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<SlideShape>("shape");
    for (const Case& c : cases) {
        QTest::newRow(qPrintable(QStringLiteral("%1, 4:3").arg(QLatin1String(c.name))))
            << c.picture << SlideShape::Standard;
        QTest::newRow(qPrintable(QStringLiteral("%1, 16:9").arg(QLatin1String(c.name))))
            << c.picture << SlideShape::Widescreen;
    }
}

// The picture as slides of the shape show it: cropped around its centre.
QImage onSlide(const QImage& picture, SlideShape shape)
{
    const double aspect = slideAspect(shape);
    QSize size = picture.size();
    if (double(size.width()) / size.height() > aspect)
        size.setWidth(int(std::lround(size.height() * aspect)));
    else
        size.setHeight(int(std::lround(size.width() / aspect)));
    return picture.copy(
        QRect(QPoint((picture.width() - size.width()) / 2, (picture.height() - size.height()) / 2),
              size));
}

// Every rule a design keeps, checked apart from the library.
void checkRules(const QImage& slidePicture, SlideShape shape, const TemplateTheme& theme)
{
    // One side for all text: title and body both dark, or both light.
    const bool light = theme.side == TextSide::Light;
    for (const QRgb text : {theme.titleText, theme.bodyText})
        QVERIFY2((luminanceOf(text) > 0.18) == light, qPrintable(name(text)));

    // The title slide: title and subtitle readable on the picture, through the panel if any.
    const QImage slide = at1280(slidePicture);
    std::optional<SeenThrough> panel;
    if (theme.titlePanel)
        panel = SeenThrough{theme.titlePanel->colour, theme.titlePanel->opacity};
    for (const auto& [frame, text] : {std::pair{theme.titleBlock.title, theme.titleText},
                                      std::pair{theme.titleBlock.subtitle, theme.bodyText}}) {
        const double share = readableShare(slide, frame, text, panel);
        QVERIFY2(
            share >= 0.90,
            qPrintable(
                QStringLiteral("title slide: %1 of the pixels for %2").arg(share).arg(name(text))));
    }
    if (theme.titlePanel)
        QVERIFY(theme.titlePanel->rect.contains(theme.titleBlock.bounds()));

    // The layouts with body text: readable, and calm behind the body.
    const Content content = contentOf(slidePicture, theme);
    for (const auto& [frame, text] :
         {std::pair{content.title, theme.titleText}, std::pair{content.body, theme.bodyText},
          std::pair{content.body, theme.scheme.hyperlink}}) {
        const double share = readableShare(content.slide, frame, text);
        QVERIFY2(
            share >= 0.90,
            qPrintable(
                QStringLiteral("content: %1 of the pixels for %2").arg(share).arg(name(text))));
    }
    const double busy = busyness(content.slide, content.body);
    QVERIFY2(busy <= 2.0, qPrintable(QStringLiteral("busy %1 behind the body").arg(busy)));

    // The text column fits the shape: 4:3 needs the whole width for a line of body text.
    if (shape == SlideShape::Standard)
        QVERIFY(theme.column.isWholeSlide());
    QVERIFY(theme.column.right - theme.column.left >= 0.69);

    // Six accents of distinct hues, each 3:1 against the background and the body's backdrop.
    const double background = luminanceOf(theme.background);
    for (std::size_t i = 0; i < 6; ++i) {
        const QRgb accent = theme.scheme.accents[i];
        QVERIFY2(ratioOf(luminanceOf(accent), background) >= 3.0 - 1e-6, qPrintable(name(accent)));
        // Against the body's backdrop: all but the extreme 5 % of its pixels.
        const double share = [&] {
            const double a = luminanceOf(accent);
            long count = 0, clear = 0;
            for (int y = int(content.body.top() * content.slide.height());
                 y < int(content.body.bottom() * content.slide.height()); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(content.slide.constScanLine(y));
                for (int x = int(content.body.left() * content.slide.width());
                     x < int(content.body.right() * content.slide.width()); ++x) {
                    ++count;
                    clear += ratioOf(a, luminanceOf(line[x])) >= 3.0 - 1e-6;
                }
            }
            return double(clear) / double(count);
        }();
        QVERIFY2(share >= 0.94, qPrintable(QStringLiteral("accent %1 %2 stands out from %3")
                                               .arg(i + 1)
                                               .arg(name(accent))
                                               .arg(share)));
        for (std::size_t j = 0; j < i; ++j) {
            const Oklab a = toOklab(accent), b = toOklab(theme.scheme.accents[j]);
            if (chroma(a) < 0.03 || chroma(b) < 0.03)
                continue; // too near black or white to show a hue
            QVERIFY2(hueDistance(hueDegrees(a), hueDegrees(b)) >= 30,
                     qPrintable(QStringLiteral("accents %1 and %2").arg(j + 1).arg(i + 1)));
        }
    }
}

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

class TemplateThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void rulesHold_data() { addShapes(madeUpPictures()); }

    void rulesHold()
    {
        QFETCH(QImage, picture);
        QFETCH(SlideShape, shape);
        const QImage slidePicture = onSlide(picture, shape);
        const TemplateTheme theme = deriveTemplateTheme(slidePicture, shape);
        checkRules(slidePicture, shape, theme);
        // The same again, and with its rendering made from the same measuring.
        const DerivedDesign derived = deriveDesign(slidePicture, shape);
        QCOMPARE(derived.theme, theme);
        QCOMPARE(derived.contentBackdrop, contentBackdrop(slidePicture, theme));
    }

    void treatments_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<SlideShape>("shape");
        QTest::addColumn<TextSide>("side");
        QTest::addColumn<Treatment>("treatment");
        QTest::addColumn<bool>("titlePanel");
        QTest::newRow("a calm sky keeps its picture")
            << blueGradient() << SlideShape::Standard << TextSide::Dark << Treatment::AsIs << false;
        QTest::newRow("a dark night keeps its picture, with light text")
            << darkPhoto() << SlideShape::Standard << TextSide::Light << Treatment::AsIs << false;
        // Black text would meet white under half its letters: never bare on stripes.
        QTest::newRow("fine stripes are calmed, 4:3")
            << fineStripes() << SlideShape::Standard << textSideOf(fineStripes())
            << Treatment::Scrim << true;
        QTest::newRow("busy foliage is calmed, 16:9")
            << busyPhoto(1920, 1080) << SlideShape::Widescreen << textSideOf(busyPhoto(1920, 1080))
            << Treatment::Scrim << true;
    }

    void treatments()
    {
        QFETCH(QImage, picture);
        QFETCH(SlideShape, shape);
        QFETCH(TextSide, side);
        QFETCH(Treatment, treatment);
        QFETCH(bool, titlePanel);
        const QImage slidePicture = onSlide(picture, shape);
        const TemplateTheme theme = deriveTemplateTheme(slidePicture, shape);
        QCOMPARE(theme.side, side);
        QCOMPARE(theme.treatment, treatment);
        QCOMPARE(theme.titlePanel.has_value(), titlePanel);
        QCOMPARE(contentBackdrop(slidePicture, theme).isNull(), treatment == Treatment::AsIs);
    }

    // A picture with fewer pixels than the measured slide gets a calm rendering of its own
    // size: the slide scales both up alike, and the template carries no pixels the picture
    // never had.
    void smallPicturesRenderingHasItsSize()
    {
        const QImage picture = darkPhoto(451, 254);
        TemplateTheme theme;
        theme.side = textSideOf(picture);
        theme.column = {0.0, 0.7};
        for (const Treatment treatment : {Treatment::Scrim, Treatment::Split}) {
            theme.treatment = treatment;
            QCOMPARE(contentBackdrop(picture, theme).size(), picture.size());
        }
    }

    // Under light text the scrim is dark (L* at most 35), under dark text light (at least 88),
    // in the text column; beyond its fade the picture is untouched.
    void scrimLightness_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("light text") << darkPhoto(1920, 1080);
        QTest::newRow("dark text") << greyPhoto(1920, 1080);
    }

    void scrimLightness()
    {
        QFETCH(QImage, picture);
        const TextSide side = textSideOf(picture);
        TemplateTheme theme;
        theme.side = side;
        theme.treatment = Treatment::Scrim;
        theme.column = {0.0, 0.7};
        const QImage scrim = contentBackdrop(picture, theme);
        QCOMPARE(scrim.width(), 1280);
        const QImage untouched = at1280(picture);
        for (int y = 0; y < scrim.height(); y += 7) {
            for (int x = 0; x < scrim.width(); x += 5) {
                const double share = (x + 0.5) / scrim.width();
                const QRgb pixel = scrim.pixel(x, y);
                const double lightness = lightnessOf(luminanceOf(pixel));
                if (share < 0.7) {
                    if (side == TextSide::Light)
                        QVERIFY2(lightness <= 35.5, qPrintable(name(pixel)));
                    else
                        QVERIFY2(lightness >= 87.5, qPrintable(name(pixel)));
                } else if (share > 0.7 + kScrimFade + 0.01) {
                    QCOMPARE(name(pixel), name(untouched.pixel(x, y)));
                }
            }
        }
    }

    // A face on one side of a wide picture: the picture stays whole in a strip on that side,
    // the text keeps to the other, and the title block and its panel stay clear of the face.
    void faceKeptInAStrip_data()
    {
        QTest::addColumn<double>("faceAt");
        QTest::newRow("face at the left") << 0.2;
        QTest::newRow("face at the right") << 0.8;
    }

    void faceKeptInAStrip()
    {
        QFETCH(double, faceAt);
        const QImage picture = portrait(faceAt);
        const TemplateTheme theme =
            deriveTemplateTheme(picture, SlideShape::Widescreen, {{faceOf(faceAt)}});
        QCOMPARE(theme.treatment, Treatment::Split);
        if (faceAt < 0.5)
            QCOMPARE(theme.column, (TextColumn{kStripShare, 1.0}));
        else
            QCOMPARE(theme.column, (TextColumn{0.0, 1.0 - kStripShare}));
        QVERIFY(!theme.titleBlock.bounds().intersects(faceOf(faceAt)));
        if (theme.titlePanel)
            QVERIFY(!theme.titlePanel->rect.intersects(faceOf(faceAt)));
        checkRules(picture, SlideShape::Widescreen, theme);
        // The strip is the picture itself; the column its solid colour.
        const QImage split = contentBackdrop(picture, theme);
        const QImage untouched = at1280(picture);
        const int inStrip = faceAt < 0.5 ? 100 : 1180;
        const int inColumn = faceAt < 0.5 ? 900 : 400;
        QCOMPARE(name(split.pixel(inStrip, 360)), name(untouched.pixel(inStrip, 360)));
        QCOMPARE(name(split.pixel(inColumn, 360)), name(theme.background));
    }

    // No text of the content layouts goes over a face: where a 4:3 slide's text would, or a
    // 16:9 slide's wherever its column goes, the text is on the solid colour across the slide;
    // a calm picture keeps no face under its text either. The title block stays clear too.
    void noTextOverAFace_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<SlideShape>("shape");
        QTest::addColumn<std::vector<QRectF>>("faces");
        const QImage calm = blueGradient();
        QTest::newRow("4:3, a face in the middle")
            << portrait(0.5, 1440, 1080) << SlideShape::Standard
            << std::vector<QRectF>{faceOf(0.5)};
        QTest::newRow("4:3, a face at the side")
            << portrait(0.85, 1440, 1080) << SlideShape::Standard
            << std::vector<QRectF>{faceOf(0.85)};
        QTest::newRow("16:9, faces on both sides") << portrait(0.2) << SlideShape::Widescreen
                                                   << std::vector<QRectF>{faceOf(0.2), faceOf(0.8)};
        QTest::newRow("calm 4:3, a small face under the body")
            << calm << SlideShape::Standard << std::vector<QRectF>{QRectF(0.45, 0.5, 0.06, 0.08)};
    }

    void noTextOverAFace()
    {
        QFETCH(QImage, picture);
        QFETCH(SlideShape, shape);
        QFETCH(std::vector<QRectF>, faces);
        const TemplateTheme theme = deriveTemplateTheme(picture, shape, {faces});
        QCOMPARE(theme.treatment, Treatment::Split);
        QVERIFY(theme.column.isWholeSlide());
        // The content layouts' backdrop: the solid colour everywhere.
        const QImage solid = contentBackdrop(picture, theme);
        for (const QPoint at : {QPoint(10, 10), QPoint(solid.width() / 2, solid.height() / 2),
                                QPoint(solid.width() - 10, solid.height() - 10)})
            QCOMPARE(name(solid.pixel(at)), name(theme.background));
        for (const QRectF& face : faces) {
            QVERIFY(!theme.titleBlock.bounds().intersects(face));
            if (theme.titlePanel)
                QVERIFY(!theme.titlePanel->rect.intersects(face));
        }
        checkRules(picture, shape, theme);
    }

    // Both shapes of one picture come out on the same side.
    void bothShapesOnOneSide_data()
    {
        QTest::addColumn<QImage>("picture");
        for (const Case& c : madeUpPictures())
            QTest::newRow(c.name) << c.picture;
    }

    void bothShapesOnOneSide()
    {
        QFETCH(QImage, picture);
        QCOMPARE(
            deriveTemplateTheme(onSlide(picture, SlideShape::Standard), SlideShape::Standard).side,
            deriveTemplateTheme(onSlide(picture, SlideShape::Widescreen), SlideShape::Widescreen)
                .side);
    }

    // A picture with a strong hue carries its title in that hue, deep and colourful.
    void titleInThePicturesHue()
    {
        const TemplateTheme theme = deriveTemplateTheme(crimsonWave(), SlideShape::Standard);
        const Oklab title = toOklab(theme.titleText);
        QVERIFY2(chroma(title) >= 0.08, qPrintable(name(theme.titleText)));
        QVERIFY(hueDistance(hueDegrees(title), hueDegrees(toOklab(qRgb(200, 60, 80)))) < 25);
        QVERIFY(chroma(toOklab(theme.bodyText)) < 0.03);
    }

    void noPicture()
    {
        const TemplateTheme theme = deriveTemplateTheme(QImage(), SlideShape::Standard);
        QCOMPARE(theme.side, TextSide::Dark);
        QCOMPARE(theme.treatment, Treatment::AsIs);
        QVERIFY(!theme.titlePanel);
        QVERIFY(ratioOf(luminanceOf(theme.bodyText), luminanceOf(theme.background)) >= 4.5);
    }

    void initTestCase() { QCOMPARE(backgroundFiles().size(), 78); }

    // The backgrounds in both shapes keep every rule; at least 18 of the 39 carry their title
    // in a colour of their own hue.
    void builtInBackgrounds()
    {
        int colourfulTitles = 0;
        for (const QString& file : backgroundFiles()) {
            const QImage picture(file);
            QVERIFY(!picture.isNull());
            const bool wide = file.contains(QStringLiteral("backgrounds-wide"));
            const SlideShape shape = wide ? SlideShape::Widescreen : SlideShape::Standard;
            const TemplateTheme theme = deriveTemplateTheme(picture, shape);
            checkRules(picture, shape, theme);
            if (QTest::currentTestFailed()) {
                qWarning("in %s", qPrintable(file));
                return;
            }
            if (!wide && chroma(toOklab(theme.titleText)) >= 0.08)
                ++colourfulTitles;
        }
        QVERIFY2(colourfulTitles >= 18, qPrintable(QString::number(colourfulTitles)));
    }
};

QTEST_APPLESS_MAIN(TemplateThemeTest)
#include "tst_templatetheme.moc"
