// The template builder with the LibreOffice presenter against a real, headless office:
// what the office holds afterwards, looked at through a connection of the test's own,
// and what a stored copy of the presentation shows when rendered.

#include "template/TemplateBuilder.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "tests/support/BuilderRun.h"
#include "tests/template/libreoffice/OfficeTestSupport.h"

#include <QDir>
#include <QTest>
#include <cmath>

using namespace vellomark;
using namespace vellomark::testing;

namespace {

constexpr QSize kPictureSize(1024, 768);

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

private:
    // Clicks the button `clicks` times with the quartered picture in the preview; every
    // run must go through without a report and leave no temporary file behind.
    void runBuilder(int clicks, SlideShape shape = SlideShape::Standard);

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

void LibreOfficeBuilderTest::runBuilder(int clicks, SlideShape shape)
{
    QString whyNot;
    const std::unique_ptr<presentation::Presenter> presenter = loadLibreOfficePresenter(&whyNot);
    QVERIFY2(presenter, qPrintable(whyNot));
    QVERIFY(presenter->isInstalled());

    BuilderRun run(*presenter, quarteredPicture(kPictureSize));
    run.shape = shape;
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

QTEST_GUILESS_MAIN(LibreOfficeBuilderTest)
#include "tst_libreofficebuilder.moc"
