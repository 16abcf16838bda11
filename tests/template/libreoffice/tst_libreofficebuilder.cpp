// The template builder with the LibreOffice presenter against a real, headless office:
// what the office holds afterwards, looked at through a connection of the test's own,
// and what a stored copy of the presentation shows when rendered.

#include "picture/PictureFit.h"
#include "template/PictureLook.h"
#include "template/TemplateBuilder.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "tests/support/BuilderRun.h"
#include "tests/template/libreoffice/OfficeTestSupport.h"
#include "tests/theme/ThemePictures.h"
#include "theme/DesignedLayouts.h"

#include <QDir>
#include <QTest>
#include <cmath>

using namespace vellomark;
using namespace vellomark::testing;
using presentation::SlideLook;

namespace {

constexpr QSize kPictureSize(1024, 768);

// 0x00BBGGRR, as the look gives colours, to the office's 0x00RRGGBB.
qint32 officeColour(std::int32_t bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// What the look gives the text styles of the master that stands for the layout: its text
// colours, the fonts, the sizes (the title at the title slide's own on the title master) in
// proportion to the page, bold, left-aligned titles, sitting on the bottom of their frames.
QMap<QString, TextStyleFacts> expectedStyles(const SlideLook& look, std::int32_t layout,
                                             double scale)
{
    SlideLook::Type type = look.type;
    for (float* points : {&type.titlePoints, &type.titleSlidePoints, &type.subtitlePoints,
                          &type.bodyPoints[0], &type.bodyPoints[1], &type.bodyPoints[2]})
        *points = float(std::round(*points * scale * 10) / 10);
    const QString major = QString::fromStdString(type.majorFont);
    const QString minor = QString::fromStdString(type.minorFont);
    const qint32 body = officeColour(look.textColour(layout, SlideLook::Role::Body));
    QMap<QString, TextStyleFacts> styles;
    styles.insert(QStringLiteral("title"),
                  {officeColour(look.textColour(layout, SlideLook::Role::Title)), major,
                   layout == presentation::ppLayoutTitle ? type.titleSlidePoints : type.titlePoints,
                   150.0, 0, QStringLiteral("BOTTOM")});
    styles.insert(QStringLiteral("subtitle"),
                  {body, minor, type.subtitlePoints, 100.0, 0,
                   layout == presentation::ppLayoutTitle ? QStringLiteral("TOP") : QString()});
    for (int level = 1; level <= 9; ++level) {
        styles.insert(QStringLiteral("outline%1").arg(level),
                      {body, minor, type.bodyPoints[std::size_t(std::min(level, 3) - 1)], 100.0, -1,
                       QStringLiteral("TOP")});
    }
    styles.insert(QStringLiteral("backgroundobjects"), {-2, minor, 0, 0, -1, {}});
    return styles;
}

// Empty when the styles are as expected (a colour of -2, a size or weight of 0, an
// alignment of -1 or no vertical alignment: any), else what differs.
QString stylesDiffer(const QMap<QString, TextStyleFacts>& seen,
                     const QMap<QString, TextStyleFacts>& expected)
{
    for (auto style = expected.begin(); style != expected.end(); ++style) {
        const TextStyleFacts& want = style.value();
        const TextStyleFacts have = seen.value(style.key());
        const QString name = style.key();
        if (want.colour != -2 && have.colour != want.colour)
            return QStringLiteral("%1: colour %2, not %3")
                .arg(name, QString::number(have.colour, 16), QString::number(want.colour, 16));
        if (have.font != want.font)
            return QStringLiteral("%1: font %2, not %3").arg(name, have.font, want.font);
        if (want.points > 0 && std::abs(have.points - want.points) > 0.01)
            return QStringLiteral("%1: %2 points, not %3")
                .arg(name)
                .arg(have.points)
                .arg(want.points);
        if (want.weight > 0 && std::abs(have.weight - want.weight) > 0.01)
            return QStringLiteral("%1: weight %2, not %3")
                .arg(name)
                .arg(have.weight)
                .arg(want.weight);
        if (want.adjust >= 0 && have.adjust != want.adjust)
            return QStringLiteral("%1: alignment %2, not %3")
                .arg(name)
                .arg(have.adjust)
                .arg(want.adjust);
        if (!want.verticalAdjust.isEmpty() && have.verticalAdjust != want.verticalAdjust)
            return QStringLiteral("%1: anchored %2, not %3")
                .arg(name, have.verticalAdjust, want.verticalAdjust);
    }
    return {};
}

// The rectangle of the shares on a page of that size, in 1/100 mm.
QRect onPage(const QRectF& share, QSize page)
{
    return QRect(int(std::lround(share.x() * page.width())),
                 int(std::lround(share.y() * page.height())),
                 int(std::lround(share.width() * page.width())),
                 int(std::lround(share.height() * page.height())));
}

QRectF shareOf(const SlideLook::Frame& frame)
{
    return {frame.left, frame.top, frame.width, frame.height};
}

// The master placeholder of that kind.
QRect masterPlaceholder(const MasterFacts& master, const QString& kind)
{
    for (const PlaceholderFacts& facts : master.placeholders) {
        if (facts.kind == kind)
            return facts.rect;
    }
    return {};
}

// The placeholder of that kind on the page (-1: the master).
QRect placeholder(const PageFacts& pages, int page, const QString& kind)
{
    for (const PlaceholderFacts& facts : pages.placeholders) {
        if (facts.page == page && facts.kind == kind)
            return facts.rect;
    }
    return {};
}

// How far, on average over the channels of the pixels outside `leaveOut` (shares of the
// page), the rendered page is from the picture scaled to it.
double meanDifference(const QImage& page, const QImage& picture, const QRectF& leaveOut)
{
    const QImage rendered = page.convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        picture.scaled(rendered.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const QRect skipped(int(leaveOut.x() * rendered.width()), int(leaveOut.y() * rendered.height()),
                        int(std::ceil(leaveOut.width() * rendered.width())),
                        int(std::ceil(leaveOut.height() * rendered.height())));
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            if (!leaveOut.isEmpty() && skipped.adjusted(-1, -1, 1, 1).contains(x, y))
                continue;
            const QRgb a = rendered.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
            count += 3;
        }
    }
    return count > 0 ? sum / double(count) : 255.0;
}

bool near(const QRect& seen, const QRect& expected)
{
    return std::abs(seen.x() - expected.x()) <= 2 && std::abs(seen.y() - expected.y()) <= 2 &&
           std::abs(seen.width() - expected.width()) <= 2 &&
           std::abs(seen.height() - expected.height()) <= 2;
}

} // namespace

class LibreOfficeBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildsThePresentation_data();
    void buildsThePresentation();
    void slidesTakeTheShape_data();
    void slidesTakeTheShape();
    void storedCopyShowsThePicture_data();
    void storedCopyShowsThePicture();
    void masterTakesTheLook_data();
    void masterTakesTheLook();
    void storedCopyShowsTheDesign_data();
    void storedCopyShowsTheDesign();

private:
    // Clicks the button `clicks` times with the picture (the quartered one when null) in
    // the preview; every run must go through without a report and leave no temporary file
    // behind.
    void runBuilder(int clicks, SlideShape shape = SlideShape::Standard, QImage picture = {},
                    bool coloursFromPicture = false);

    std::unique_ptr<OfficeSandbox> m_sandbox;
};

void LibreOfficeBuilderTest::initTestCase()
{
    m_sandbox = std::make_unique<OfficeSandbox>();
    QVERIFY(m_sandbox->isValid());
}

void LibreOfficeBuilderTest::cleanupTestCase()
{
    m_sandbox->endOffices();
    QVERIFY(m_sandbox->processes().isEmpty());
}

void LibreOfficeBuilderTest::runBuilder(int clicks, SlideShape shape, QImage picture,
                                        bool coloursFromPicture)
{
    QString whyNot;
    const std::unique_ptr<presentation::Presenter> presenter = loadLibreOfficePresenter(&whyNot);
    QVERIFY2(presenter, qPrintable(whyNot));
    QVERIFY(presenter->isInstalled());

    BuilderRun run(*presenter, picture.isNull() ? quarteredPicture(kPictureSize) : picture);
    run.shape = shape;
    run.coloursFromPicture = coloursFromPicture;
    for (int click = 0; click < clicks; ++click)
        run.click();
    RecordingReporter& reporter = run.reporter;
    TemplateBuilder& builder = run.builder;

    QVERIFY2(reporter.reports.isEmpty(), qPrintable(reporter.text()));
    QVERIFY(!builder.busy());
    // The office keeps a folder of its own there, which is not ours to judge.
    const QStringList pictures =
        QDir(m_sandbox->temporaryFolder()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QVERIFY2(pictures.isEmpty(), qPrintable(pictures.join(QLatin1Char(' '))));
}

void LibreOfficeBuilderTest::buildsThePresentation_data()
{
    QTest::addColumn<bool>("officeRunsBefore");
    QTest::addColumn<int>("clicks");

    QTest::newRow("office started by the presenter") << false << 1;
    QTest::newRow("office already running for the profile") << true << 1;
    QTest::newRow("second click reaches the same office") << false << 2;
}

void LibreOfficeBuilderTest::buildsThePresentation()
{
    QFETCH(bool, officeRunsBefore);
    QFETCH(int, clicks);
    HangGuard guard(std::chrono::seconds(180), [this] { m_sandbox->endOffices(); });

    // A process keeps one bridge to an office at a time: a second one to the same office
    // would share the first one's proxies and close itself. So the probe lets go before
    // the builder runs.
    if (officeRunsBefore) {
        OfficeProbe probe(*m_sandbox);
        QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
        QCOMPARE(probe.presentations().size(), 0);
    } else {
        m_sandbox->endOffices();
    }
    const qint64 officeBefore = m_sandbox->officePid();

    runBuilder(clicks);
    if (QTest::currentTestFailed())
        return;

    // The office was left running (the same one, when it ran before).
    const qint64 office = m_sandbox->officePid();
    QVERIFY(office != 0);
    if (officeRunsBefore)
        QCOMPARE(office, officeBefore);

    OfficeProbe probe(*m_sandbox);
    QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
    const QList<PresentationFacts> presentations = probe.presentations();
    QCOMPARE(presentations.size(), clicks);
    for (const PresentationFacts& facts : presentations) {
        QCOMPARE(facts.slides.size(), 2);
        QCOMPARE(facts.slides[0].layout, 0); // title slide
        QCOMPARE(facts.slides[1].layout, 1); // title and content
        for (const SlideFacts& slide : facts.slides) {
            QVERIFY(slide.masterBackgroundShown);
            QVERIFY(slide.masterShapesShown);
            QVERIFY(!slide.ownBackground);
        }
        QCOMPARE(facts.masters.size(), 1);
        const MasterFacts& master = facts.masters.first();
        QCOMPARE(master.fillStyle, QStringLiteral("BITMAP"));
        QCOMPARE(master.bitmapMode, QStringLiteral("STRETCH"));
        QVERIFY2(master.bitmapInTable, qPrintable(master.bitmapName));
        QCOMPARE(master.bitmapSize, kPictureSize);
        QCOMPARE(master.transparence, 0);
        QVERIFY(facts.windowVisible);
        QCOMPARE(facts.location, QString()); // never saved: it is the person's to save
    }
    probe.closePresentations();
}

void LibreOfficeBuilderTest::slidesTakeTheShape_data()
{
    QTest::addColumn<SlideShape>("shape");
    QTest::addColumn<QSize>("pageSize"); // 1/100 mm
    QTest::addColumn<QSize>("bitmapSize");
    QTest::newRow("4:3") << SlideShape::Standard << QSize(28000, 21000) << QSize(1024, 768);
    QTest::newRow("16:9") << SlideShape::Widescreen << QSize(28000, 15750) << QSize(1024, 576);
}

// The pages take the shape; the master's and the slides' placeholders lie inside them
// where the office puts them on a new presentation of that size (it lays them out in
// proportion to the page), and the master's picture has the page's proportions.
void LibreOfficeBuilderTest::slidesTakeTheShape()
{
    QFETCH(SlideShape, shape);
    QFETCH(QSize, pageSize);
    QFETCH(QSize, bitmapSize);
    HangGuard guard(std::chrono::seconds(180), [this] { m_sandbox->endOffices(); });

    runBuilder(1, shape);
    if (QTest::currentTestFailed())
        return;

    OfficeProbe probe(*m_sandbox);
    QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
    const QList<PresentationFacts> presentations = probe.presentations();
    QCOMPARE(presentations.size(), 1);
    const PageFacts& pages = presentations.first().pages;
    QCOMPARE(pages.pageSize, pageSize);
    QCOMPARE(presentations.first().masters.first().bitmapSize, bitmapSize);

    const PageFacts reference = probe.newPresentationPages();
    probe.closePresentations();
    QVERIFY(!reference.pageSize.isEmpty());
    const double scaleX = double(pageSize.width()) / reference.pageSize.width();
    const double scaleY = double(pageSize.height()) / reference.pageSize.height();
    QCOMPARE(pages.placeholders.size(), reference.placeholders.size());
    QVERIFY(pages.placeholders.size() >= 9); // master 5, two slides 2 each
    const QRect page(QPoint(0, 0), pageSize);
    for (qsizetype i = 0; i < pages.placeholders.size(); ++i) {
        const PlaceholderFacts& ours = pages.placeholders[i];
        const PlaceholderFacts& theirs = reference.placeholders[i];
        const QString where = QStringLiteral("%1 on page %2: %3,%4 %5 x %6")
                                  .arg(ours.kind)
                                  .arg(ours.page)
                                  .arg(ours.rect.x())
                                  .arg(ours.rect.y())
                                  .arg(ours.rect.width())
                                  .arg(ours.rect.height());
        QCOMPARE(ours.page, theirs.page);
        QCOMPARE(ours.kind, theirs.kind);
        QVERIFY2(page.contains(ours.rect), qPrintable(where));
        const QRect expected(int(std::lround(theirs.rect.x() * scaleX)),
                             int(std::lround(theirs.rect.y() * scaleY)),
                             int(std::lround(theirs.rect.width() * scaleX)),
                             int(std::lround(theirs.rect.height() * scaleY)));
        QVERIFY2(std::abs(ours.rect.x() - expected.x()) <= 2 &&
                     std::abs(ours.rect.y() - expected.y()) <= 2 &&
                     std::abs(ours.rect.width() - expected.width()) <= 2 &&
                     std::abs(ours.rect.height() - expected.height()) <= 2,
                 qPrintable(where));
    }
}

void LibreOfficeBuilderTest::storedCopyShowsThePicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("filter");

    QTest::newRow("pptx") << QStringLiteral("copy.pptx")
                          << QStringLiteral("Impress MS PowerPoint 2007 XML");
    QTest::newRow("potx") << QStringLiteral("copy.potx")
                          << QStringLiteral("Impress MS PowerPoint 2007 XML Template");
    QTest::newRow("odp") << QStringLiteral("copy.odp") << QStringLiteral("impress8");
}

void LibreOfficeBuilderTest::storedCopyShowsThePicture()
{
    QFETCH(QString, fileName);
    QFETCH(QString, filter);
    HangGuard guard(std::chrono::seconds(300), [this] { m_sandbox->endOffices(); });

    runBuilder(1);
    if (QTest::currentTestFailed())
        return;

    OfficeProbe probe(*m_sandbox);
    QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
    QCOMPARE(probe.presentations().size(), 1);
    const QString copy = m_sandbox->path(fileName);
    QVERIFY2(probe.storeCopy(0, copy, filter), qPrintable(probe.error()));
    probe.closePresentations();

    QString why;
    if (!fileName.endsWith(QStringLiteral(".odp")))
        QVERIFY2(passesOoxmlCheck(copy, &why), qPrintable(why));

    const QList<QImage> pages = renderPages(*m_sandbox, copy, &why);
    QVERIFY2(!pages.isEmpty(), qPrintable(why));
    QCOMPARE(pages.size(), 2);
    for (const QImage& page : pages)
        QVERIFY2(showsQuarteredPicture(page, &why), qPrintable(why));
}

void LibreOfficeBuilderTest::masterTakesTheLook_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<SlideShape>("shape");
    QTest::addColumn<bool>("lightText");
    QTest::addColumn<bool>("panel");        // the title slide has one
    QTest::addColumn<bool>("narrowColumn"); // the content slide's text keeps to a column

    // Dark above the edge, light below: the title block finds a place of one or the other.
    QTest::newRow("light picture") << theme::test::halfDark(1024, 768, 0.45) << SlideShape::Standard
                                   << false << false << false;
    QTest::newRow("dark picture") << theme::test::halfDark(1024, 768, 0.8) << SlideShape::Standard
                                  << true << false << false;
    // Where no text colour reads everywhere: a panel behind the title block, a scrim under the
    // content slide's text.
    QTest::newRow("busy photo") << theme::test::busyPhoto(1024, 768) << SlideShape::Standard
                                << false << true << false;
    QTest::newRow("busy photo, 16:9: a column beside the picture")
        << theme::test::busyPhoto(1024, 576) << SlideShape::Widescreen << false << true << true;
}

// With colours from the picture, the presentation has a title master (the picture whole,
// the title slide's panel, its title and subtitle where the look's frames are) and a
// content master for the content slide (the calm rendering where the design has one, the
// placeholders on the designed grid in the text column); each master's text styles take
// its layout's colours, the fonts, the sizes and the titles' weight and alignment.
void LibreOfficeBuilderTest::masterTakesTheLook()
{
    QFETCH(QImage, picture);
    QFETCH(SlideShape, shape);
    QFETCH(bool, lightText);
    QFETCH(bool, panel);
    QFETCH(bool, narrowColumn);
    HangGuard guard(std::chrono::seconds(180), [this] { m_sandbox->endOffices(); });

    // The design the builder takes: from the picture in the slides' proportions.
    const std::shared_ptr<const TemplateDesign> design = designTemplate(picture, shape, true);
    QVERIFY(design->look && design->theme);
    const SlideLook& look = *design->look;
    QCOMPARE(look.lightText, lightText);
    QCOMPARE(!look.panels.empty(), panel);
    QCOMPARE(!design->theme->column.isWholeSlide(), narrowColumn);

    runBuilder(1, shape, picture, true);
    if (QTest::currentTestFailed())
        return;

    OfficeProbe probe(*m_sandbox);
    QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
    const QList<PresentationFacts> presentations = probe.presentations();
    probe.closePresentations();
    QCOMPARE(presentations.size(), 1);
    const PresentationFacts& facts = presentations.first();

    // The title slide on the title master, the content slide on the content master.
    QCOMPARE(facts.masters.size(), 2);
    const MasterFacts& title = facts.masters[0];
    const MasterFacts& content = facts.masters[1];
    QCOMPARE(title.name, QStringLiteral("Vellomark title"));
    QCOMPARE(content.name, QStringLiteral("Vellomark content"));
    QCOMPARE(facts.slides.size(), 2);
    QCOMPARE(facts.slides[0].master, 0);
    QCOMPARE(facts.slides[1].master, 1);

    // The title master shows the picture whole; the content master its calm rendering,
    // or the picture itself where the design leaves it as it is.
    QCOMPARE(title.fillStyle, QStringLiteral("BITMAP"));
    QCOMPARE(title.bitmapSize, design->picture.size());
    QCOMPARE(content.fillStyle, QStringLiteral("BITMAP"));
    QCOMPARE(content.bitmapMode, QStringLiteral("STRETCH"));
    QVERIFY2(content.bitmapInTable, qPrintable(content.bitmapName));
    if (design->contentPicture.isNull()) {
        QCOMPARE(content.bitmapName, title.bitmapName);
    } else {
        QVERIFY(content.bitmapName != title.bitmapName);
        QCOMPARE(content.bitmapSize, design->contentPicture.size());
    }

    // Each master's text styles; the sizes in proportion to Impress's page, 28 cm wide,
    // from the slide's width in points: 40 points on a 13.33 inch slide are 33.1 on it.
    const QSize page = facts.pages.pageSize;
    const double scale = page.width() * 72.0 / 2540.0 / slidePoints(shape).width;
    QString differ =
        stylesDiffer(title.textStyles, expectedStyles(look, presentation::ppLayoutTitle, scale));
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
    differ =
        stylesDiffer(content.textStyles, expectedStyles(look, presentation::ppLayoutText, scale));
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
    if (shape == SlideShape::Widescreen)
        QCOMPARE(float(content.textStyles.value(QStringLiteral("title")).points), 33.1f);

    // The title slide's title and subtitle where the look puts them, on the master and on
    // the slide; the date, footer and slide number on the designed row.
    const QRect titleFrame = onPage(shareOf(look.titleFrame), page);
    const QRect subtitleFrame = onPage(shareOf(look.subtitleFrame), page);
    QVERIFY(near(masterPlaceholder(title, QStringLiteral("TitleTextShape")), titleFrame));
    QVERIFY(near(masterPlaceholder(title, QStringLiteral("OutlinerShape")), subtitleFrame));
    const QRect slideTitle = placeholder(facts.pages, 0, QStringLiteral("TitleTextShape"));
    const QRect slideSubtitle = placeholder(facts.pages, 0, QStringLiteral("SubtitleShape"));
    QVERIFY2(near(slideTitle, titleFrame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(slideTitle.x())
                                                          .arg(slideTitle.y())
                                                          .arg(slideTitle.width())
                                                          .arg(slideTitle.height())));
    QVERIFY2(near(slideSubtitle, subtitleFrame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(slideSubtitle.x())
                                                                .arg(slideSubtitle.y())
                                                                .arg(slideSubtitle.width())
                                                                .arg(slideSubtitle.height())));
    const theme::TitleBlock block{shareOf(look.titleFrame), shareOf(look.subtitleFrame)};
    for (const theme::DesignedPlaceholder& designed :
         theme::designedPlaceholders(theme::DesignedLayout::Title, {}, block)) {
        if (designed.role == theme::PlaceholderRole::Footer)
            QVERIFY(near(masterPlaceholder(title, QStringLiteral("FooterShape")),
                         onPage(designed.frame, page)));
    }

    // The content master's placeholders on the grid in the text column, and the content
    // slide's where its master's are.
    const theme::TextColumn column = design->theme->column;
    for (const theme::DesignedPlaceholder& designed :
         theme::designedPlaceholders(theme::DesignedLayout::TitleAndContent, column, {})) {
        const QString kind =
            designed.role == theme::PlaceholderRole::Title     ? QStringLiteral("TitleTextShape")
            : designed.role == theme::PlaceholderRole::Content ? QStringLiteral("OutlinerShape")
            : designed.role == theme::PlaceholderRole::Date    ? QStringLiteral("DateTimeShape")
            : designed.role == theme::PlaceholderRole::Footer  ? QStringLiteral("FooterShape")
                                                               : QStringLiteral("SlideNumberShape");
        QVERIFY2(near(masterPlaceholder(content, kind), onPage(designed.frame, page)),
                 qPrintable(kind));
    }
    QVERIFY(near(placeholder(facts.pages, 1, QStringLiteral("TitleTextShape")),
                 masterPlaceholder(content, QStringLiteral("TitleTextShape"))));
    QVERIFY(near(placeholder(facts.pages, 1, QStringLiteral("OutlinerShape")),
                 masterPlaceholder(content, QStringLiteral("OutlinerShape"))));

    // The title slide's panel on the title master, behind its placeholders, around the
    // title and subtitle and no further than its padding beyond them; no panel on the
    // content master.
    std::vector<SlideLook::Panel> panels;
    for (const SlideLook::Panel& lookPanel : look.panels) {
        QCOMPARE(lookPanel.layout, presentation::ppLayoutTitle);
        panels.push_back(lookPanel);
    }
    QCOMPARE(title.shapes.size(), qsizetype(panels.size()) + 5); // and the five placeholders
    QCOMPARE(content.shapes.size(), 5);
    for (qsizetype i = 0; i < title.shapes.size(); ++i) {
        const MasterShapeFacts& onMaster = title.shapes[i];
        QCOMPARE(onMaster.zOrder, int(i));
        if (i >= qsizetype(panels.size())) {
            QVERIFY2(onMaster.placeholder, qPrintable(onMaster.name));
            continue;
        }
        const SlideLook::Panel& wanted = panels[std::size_t(i)];
        QVERIFY(!onMaster.placeholder);
        QVERIFY(onMaster.rectangle);
        QCOMPARE(onMaster.name, QStringLiteral("Vellomark panel: title"));
        const QRect expected =
            onPage(QRectF(wanted.left, wanted.top, wanted.width, wanted.height), page);
        QVERIFY(near(onMaster.rect, expected));
        QCOMPARE(onMaster.fillStyle, QStringLiteral("SOLID"));
        QCOMPARE(qint32(onMaster.fillColour), officeColour(wanted.colour));
        QCOMPARE(onMaster.fillTransparence, int(std::lround(wanted.transparency * 100)));
        QCOMPARE(onMaster.lineStyle, QStringLiteral("NONE"));
        QVERIFY(std::abs(onMaster.cornerRadius - wanted.cornerRadius * expected.height()) <= 2);
        const QRect text = slideTitle.united(slideSubtitle);
        QVERIFY(onMaster.rect.contains(text));
        const int padX = int(std::lround(0.02 * page.width())) + 2;
        const int padY = int(std::lround(0.015 * page.height())) + 2;
        QVERIFY2(onMaster.rect.adjusted(padX, padY, -padX, -padY).width() <= text.width() &&
                     onMaster.rect.bottom() - text.bottom() <= padY &&
                     text.top() - onMaster.rect.top() <= padY,
                 "the panel reaches beyond the title and subtitle");
    }
}

void LibreOfficeBuilderTest::storedCopyShowsTheDesign_data()
{
    QTest::addColumn<SlideShape>("shape");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("filter");

    QTest::newRow("4:3, pptx") << SlideShape::Standard << QStringLiteral("design.pptx")
                               << QStringLiteral("Impress MS PowerPoint 2007 XML");
    QTest::newRow("16:9, odp") << SlideShape::Widescreen << QStringLiteral("design.odp")
                               << QStringLiteral("impress8");
}

// A stored copy of a designed presentation, rendered: the title slide shows the picture
// whole (but for its panel), the content slide the calm rendering of it, not the picture.
void LibreOfficeBuilderTest::storedCopyShowsTheDesign()
{
    QFETCH(SlideShape, shape);
    QFETCH(QString, fileName);
    QFETCH(QString, filter);
    HangGuard guard(std::chrono::seconds(300), [this] { m_sandbox->endOffices(); });

    const QSize size = shape == SlideShape::Widescreen ? QSize(1280, 720) : QSize(1024, 768);
    const QImage picture = theme::test::busyPhoto(size.width(), size.height());
    const std::shared_ptr<const TemplateDesign> design = designTemplate(picture, shape, true);
    QVERIFY(design->look && !design->contentPicture.isNull());

    runBuilder(1, shape, picture, true);
    if (QTest::currentTestFailed())
        return;
    OfficeProbe probe(*m_sandbox);
    QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
    QCOMPARE(probe.presentations().size(), 1);
    const QString copy = m_sandbox->path(fileName);
    QVERIFY2(probe.storeCopy(0, copy, filter), qPrintable(probe.error()));
    probe.closePresentations();

    QString why;
    const QList<QImage> pages = renderPages(*m_sandbox, copy, &why);
    QVERIFY2(!pages.isEmpty(), qPrintable(why));
    QCOMPARE(pages.size(), 2);

    QRectF panel;
    for (const SlideLook::Panel& each : design->look->panels)
        panel |= QRectF(each.left, each.top, each.width, each.height);
    const double titleSlide = meanDifference(pages[0], design->picture, panel);
    const double contentSlide = meanDifference(pages[1], design->contentPicture, {});
    const double contentAsPicture = meanDifference(pages[1], design->picture, {});
    const QString seen = QStringLiteral("title slide %1 off the picture, content slide %2 off "
                                        "the calm rendering and %3 off the picture")
                             .arg(titleSlide)
                             .arg(contentSlide)
                             .arg(contentAsPicture);
    QVERIFY2(titleSlide < 12 && contentSlide < 12 && contentAsPicture > 3 * contentSlide,
             qPrintable(seen));
}

QTEST_GUILESS_MAIN(LibreOfficeBuilderTest)
#include "tst_libreofficebuilder.moc"
