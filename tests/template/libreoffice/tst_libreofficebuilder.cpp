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

// Impress lays out both of its layouts on the master's frames, which are the Title and
// Content layout's: the master's text styles take that layout's colours, its title the
// title's, its subtitle and outline levels the body's.
QMap<QString, qint32> styleColours(const SlideLook& look)
{
    const auto colour = [&](SlideLook::Role role) {
        for (const SlideLook::TextColour& text : look.textColours) {
            if (text.layout == presentation::ppLayoutText && text.role == role)
                return text.colour;
        }
        return role == SlideLook::Role::Title ? look.titleColour : look.bodyColour;
    };
    const qint32 body = officeColour(colour(SlideLook::Role::Body));
    QMap<QString, qint32> colours{
        {QStringLiteral("title"), officeColour(colour(SlideLook::Role::Title))},
        {QStringLiteral("subtitle"), body}};
    for (int level = 1; level <= 9; ++level)
        colours.insert(QStringLiteral("outline%1").arg(level), body);
    return colours;
}

// The look's panels of the Title and Content layout, whose frames are the master's.
std::vector<SlideLook::Panel> masterPanels(const SlideLook& look)
{
    std::vector<SlideLook::Panel> panels;
    for (const SlideLook::Panel& panel : look.panels) {
        if (panel.layout == presentation::ppLayoutText)
            panels.push_back(panel);
    }
    return panels;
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
        QCOMPARE(facts.masterFillStyle, QStringLiteral("BITMAP"));
        QCOMPARE(facts.masterBitmapMode, QStringLiteral("STRETCH"));
        QVERIFY2(facts.bitmapInTable, qPrintable(facts.masterBitmapName));
        QCOMPARE(facts.bitmapSize, kPictureSize);
        QCOMPARE(facts.masterTransparence, 0);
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
    QCOMPARE(presentations.first().bitmapSize, bitmapSize);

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

    // Dark above the edge, light below: the text areas across the edge need panels.
    QTest::newRow("light picture")
        << theme::test::halfDark(1024, 768, 0.45) << SlideShape::Standard << false;
    QTest::newRow("dark picture") << theme::test::halfDark(1024, 768, 0.8) << SlideShape::Standard
                                  << true;
    QTest::newRow("dark picture, 16:9")
        << theme::test::halfDark(1024, 576, 0.8) << SlideShape::Widescreen << true;
}

// With colours from the picture, the master's text styles take the look's colours and its
// panels lie on the master page under everything else, each where its placeholder's text
// sits, in its colour and transparency.
void LibreOfficeBuilderTest::masterTakesTheLook()
{
    QFETCH(QImage, picture);
    QFETCH(SlideShape, shape);
    QFETCH(bool, lightText);
    HangGuard guard(std::chrono::seconds(180), [this] { m_sandbox->endOffices(); });

    // The look the builder derives: from the picture in the slides' proportions.
    const SlideLook look = pictureLook(picture::cropToProportions(picture, slidePixels(shape)));
    QCOMPARE(look.lightText, lightText);
    const std::vector<SlideLook::Panel> panels = masterPanels(look);
    QVERIFY(!panels.empty());

    runBuilder(1, shape, picture, true);
    if (QTest::currentTestFailed())
        return;

    OfficeProbe probe(*m_sandbox);
    QVERIFY2(probe.isConnected(), qPrintable(probe.error()));
    const QList<PresentationFacts> presentations = probe.presentations();
    probe.closePresentations();
    QCOMPARE(presentations.size(), 1);
    const PresentationFacts& facts = presentations.first();

    // The title slide's text lies where the master's does, as on the other slide.
    const PageFacts& pages = facts.pages;
    const QRect masterTitle = placeholder(pages, -1, QStringLiteral("TitleTextShape"));
    const QRect masterOutline = placeholder(pages, -1, QStringLiteral("OutlinerShape"));
    for (int slide : {0, 1}) {
        QList<QRect> frames;
        for (const PlaceholderFacts& onSlide : pages.placeholders) {
            if (onSlide.page == slide)
                frames << onSlide.rect;
        }
        QCOMPARE(frames.size(), 2);
        QVERIFY(near(frames[0], masterTitle));
        QVERIFY(near(frames[1], masterOutline));
    }

    QCOMPARE(facts.masterTextColours, styleColours(look));

    const QSize page = pages.pageSize;
    const QList<MasterShapeFacts>& shapes = facts.masterShapes;
    QCOMPARE(shapes.size(), qsizetype(panels.size()) + 5); // and the five placeholders
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const MasterShapeFacts& onMaster = shapes[i];
        QCOMPARE(onMaster.zOrder, int(i));
        // The panels first, behind the placeholders, in the look's order.
        if (i >= qsizetype(panels.size())) {
            QVERIFY2(onMaster.placeholder, qPrintable(onMaster.name));
            continue;
        }
        const SlideLook::Panel& panel = panels[std::size_t(i)];
        QVERIFY(!onMaster.placeholder);
        QVERIFY(onMaster.rectangle);
        QVERIFY2(onMaster.name.startsWith(QStringLiteral("Vellomark panel")),
                 qPrintable(onMaster.name));
        const QRect expected(int(std::lround(panel.left * page.width())),
                             int(std::lround(panel.top * page.height())),
                             int(std::lround(panel.width * page.width())),
                             int(std::lround(panel.height * page.height())));
        QVERIFY2(near(onMaster.rect, expected), qPrintable(onMaster.name));
        QCOMPARE(onMaster.fillStyle, QStringLiteral("SOLID"));
        QCOMPARE(qint32(onMaster.fillColour), officeColour(panel.colour));
        QCOMPARE(onMaster.fillTransparence, int(std::lround(panel.transparency * 100)));
        QCOMPARE(onMaster.lineStyle, QStringLiteral("NONE"));
        QVERIFY(std::abs(onMaster.cornerRadius - panel.cornerRadius * expected.height()) <= 2);
    }
}

QTEST_GUILESS_MAIN(LibreOfficeBuilderTest)
#include "tst_libreofficebuilder.moc"
