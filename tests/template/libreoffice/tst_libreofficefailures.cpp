// The LibreOffice presenter when the office goes wrong: killed or frozen in the middle of
// a run, missing, failing to start, or without a display. Every step that needs the
// office then fails with a description, nothing hangs, and no office process is left.

#include "template/TemplateBuilder.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "tests/support/BuilderRun.h"
#include "tests/template/libreoffice/OfficeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>

using namespace vellomark;
using namespace vellomark::presentation;
using namespace vellomark::testing;

namespace {

// Stand-ins that pass everything through to the real objects and run an action right
// after the second slide was added, in the middle of the builder's run.
class SlidesHook final : public Slides
{
public:
    SlidesHook(std::shared_ptr<Slides> real, std::function<void()> afterSecondSlide)
        : m_real(std::move(real))
        , m_afterSecondSlide(std::move(afterSecondSlide))
    {}
    void add(std::int32_t index, std::int32_t layout) override
    {
        m_real->add(index, layout);
        if (index == 2)
            m_afterSecondSlide();
    }
    std::shared_ptr<SlideRange> range() override { return m_real->range(); }

private:
    std::shared_ptr<Slides> m_real;
    std::function<void()> m_afterSecondSlide;
};

class PresentationHook final : public Presentation
{
public:
    PresentationHook(std::shared_ptr<Presentation> real, std::function<void()> hook)
        : m_real(std::move(real))
        , m_hook(std::move(hook))
    {}
    std::shared_ptr<Slides> slides() override
    {
        return std::make_shared<SlidesHook>(m_real->slides(), m_hook);
    }
    void setSlideSize(float width, float height) override { m_real->setSlideSize(width, height); }
    std::int32_t hasTitleMaster() override { return m_real->hasTitleMaster(); }
    std::shared_ptr<Master> titleMaster() override { return m_real->titleMaster(); }
    std::shared_ptr<Master> slideMaster() override { return m_real->slideMaster(); }

private:
    std::shared_ptr<Presentation> m_real;
    std::function<void()> m_hook;
};

class PresentationsHook final : public Presentations
{
public:
    PresentationsHook(std::shared_ptr<Presentations> real, std::function<void()> hook)
        : m_real(std::move(real))
        , m_hook(std::move(hook))
    {}
    std::shared_ptr<Presentation> add(std::int32_t withWindow) override
    {
        return std::make_shared<PresentationHook>(m_real->add(withWindow), m_hook);
    }

private:
    std::shared_ptr<Presentations> m_real;
    std::function<void()> m_hook;
};

class ApplicationHook final : public Application
{
public:
    ApplicationHook(std::shared_ptr<Application> real, std::function<void()> hook)
        : m_real(std::move(real))
        , m_hook(std::move(hook))
    {}
    std::shared_ptr<Presentations> presentations() override
    {
        return std::make_shared<PresentationsHook>(m_real->presentations(), m_hook);
    }
    void setVisible(std::int32_t triState) override { m_real->setVisible(triState); }
    std::shared_ptr<Presentation> activePresentation() override
    {
        return m_real->activePresentation();
    }

private:
    std::shared_ptr<Application> m_real;
    std::function<void()> m_hook;
};

class PresenterHook final : public Presenter
{
public:
    PresenterHook(Presenter& real, std::function<void()> hook)
        : m_real(real)
        , m_hook(std::move(hook))
    {}
    presentation::PresenterKind kind() const override { return m_real.kind(); }
    std::string name() const override { return m_real.name(); }
    std::string applicationName() const override { return m_real.applicationName(); }
    bool isInstalled() override { return m_real.isInstalled(); }
    std::shared_ptr<Application> createApplication() override
    {
        return std::make_shared<ApplicationHook>(m_real.createApplication(), m_hook);
    }

private:
    Presenter& m_real;
    std::function<void()> m_hook;
};

} // namespace

class LibreOfficeFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void officeGoesAwayDuringARun_data();
    void officeGoesAwayDuringARun();
    void officeCannotBeUsed_data();
    void officeCannotBeUsed();

private:
    std::unique_ptr<OfficeSandbox> m_sandbox;
    QByteArray m_path;
    QByteArray m_display;
};

void LibreOfficeFailuresTest::initTestCase()
{
    m_sandbox = std::make_unique<OfficeSandbox>();
    QVERIFY(m_sandbox->isValid());
    m_path = qgetenv("PATH");
    m_display = qgetenv("DISPLAY");
}

void LibreOfficeFailuresTest::init()
{
    qunsetenv("VELLOMARK_LIBREOFFICE_SOFFICE");
    qputenv("VELLOMARK_LIBREOFFICE_HEADLESS", "1");
    qputenv("PATH", m_path);
}

void LibreOfficeFailuresTest::cleanup()
{
    m_sandbox->endOffices();
    QVERIFY(m_sandbox->processes().isEmpty());
    if (!m_display.isEmpty())
        qputenv("DISPLAY", m_display);
}

void LibreOfficeFailuresTest::officeGoesAwayDuringARun_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("cause");

    QTest::newRow("killed") << int(SIGKILL)
                            << QStringLiteral("the connection to LibreOffice was lost");
    QTest::newRow("frozen") << int(SIGSTOP)
                            << QStringLiteral("LibreOffice did not answer within 5 seconds");
}

void LibreOfficeFailuresTest::officeGoesAwayDuringARun()
{
    QFETCH(int, signal);
    QFETCH(QString, cause);
    HangGuard guard(std::chrono::seconds(120), [this] { m_sandbox->endOffices(); });

    QString whyNot;
    const std::unique_ptr<Presenter> presenter = loadLibreOfficePresenter(&whyNot);
    QVERIFY2(presenter, qPrintable(whyNot));
    PresenterHook hooked(*presenter, [&] {
        QVERIFY(m_sandbox->officePid() != 0);
        m_sandbox->signalOffice(signal);
    });

    BuilderRun run(hooked, quarteredPicture(QSize(640, 480)));
    run.coloursFromPicture = true;
    run.click();
    RecordingReporter& reporter = run.reporter;
    TemplateBuilder& builder = run.builder;

    // Every step from showing the window on needs the office: each fails on its own,
    // the first with the cause, the later ones with the cause they learnt of. The picture's
    // quarters are no calm backdrop: the design gives the content slides a calmer one (153).
    QVERIFY(!designTemplate(run.picture, run.shape, true)->contentPicture.isNull());
    const QList<qint32> expectedLines{118, 120, 122, 124, 126, 128, 130, 132, 134, 136,
                                      138, 140, 142, 144, 146, 148, 150, 151, 153};
    QCOMPARE(reporter.lines(), expectedLines);
    QVERIFY2(reporter.reports.first().description.contains(cause), qPrintable(reporter.text()));
    for (const ProcedureError& error : std::as_const(reporter.reports)) {
        QVERIFY2(error.description.contains(cause) ||
                     error.description.endsWith(QStringLiteral("is not available")),
                 qPrintable(error.description));
    }
    // The look's steps too: the master they need cannot be reached any more.
    for (const ProcedureError& look : reporter.reports.mid(reporter.reports.size() - 2)) {
        QVERIFY2(look.followsEarlier, qPrintable(look.description));
        QVERIFY2(look.description.contains(cause), qPrintable(look.description));
    }
    QVERIFY(!builder.busy());
    const QStringList pictures =
        QDir(m_sandbox->temporaryFolder()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QVERIFY2(pictures.isEmpty(), qPrintable(pictures.join(QLatin1Char(' '))));
}

void LibreOfficeFailuresTest::officeCannotBeUsed_data()
{
    QTest::addColumn<QString>("soffice"); // the program to use; empty: LibreOffice's own
    QTest::addColumn<bool>("withoutDisplay");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("failure"); // of createApplication; empty: not asked

    QTest::newRow("installed: the presence check starts nothing")
        << QString() << false << true << QString();
    QTest::newRow("no such program") << QStringLiteral("no-such-soffice") << false << false
                                     << QStringLiteral("is not a program");
    QTest::newRow("a folder instead of the program")
        << QStringLiteral(".") << false << false << QStringLiteral("is not a program");
    QTest::newRow("program that fails at once") << QStringLiteral("/bin/false") << false << true
                                                << QStringLiteral("ended with exit status 1");
    QTest::newRow("program that never answers")
        << QStringLiteral("never-answers") << false << true
        << QStringLiteral("did not start within 30 seconds");
    QTest::newRow("no display for a window")
        << QString() << true << true << QStringLiteral("cannot show a window: no display");
}

void LibreOfficeFailuresTest::officeCannotBeUsed()
{
    QFETCH(QString, soffice);
    QFETCH(bool, withoutDisplay);
    QFETCH(bool, installed);
    QFETCH(QString, failure);
    HangGuard guard(std::chrono::seconds(90), [this] { m_sandbox->endOffices(); });

    // A stand-in that starts and then neither accepts nor ends; it notes its process id.
    const QString standInPid = m_sandbox->path(QStringLiteral("never-answers.pid"));
    if (soffice == u"never-answers") {
        QFile script(m_sandbox->path(soffice));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec /bin/sleep 600\n")
                         .arg(standInPid)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }
    if (!soffice.isEmpty()) {
        const QString program =
            soffice.startsWith(QLatin1Char('/')) ? soffice : m_sandbox->path(soffice);
        qputenv("VELLOMARK_LIBREOFFICE_SOFFICE", QFile::encodeName(program));
        // Nothing on PATH either: the program named is the only one looked at.
        qputenv("PATH", QFile::encodeName(m_sandbox->path(QStringLiteral("empty"))));
    }
    if (withoutDisplay) {
        qunsetenv("VELLOMARK_LIBREOFFICE_HEADLESS");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }

    QString whyNot;
    const std::unique_ptr<Presenter> presenter = loadLibreOfficePresenter(&whyNot);
    QVERIFY2(presenter, qPrintable(whyNot));
    QCOMPARE(presenter->isInstalled(), installed);
    QVERIFY(m_sandbox->processes().isEmpty());

    if (failure.isEmpty())
        return;
    try {
        presenter->createApplication();
        QFAIL("the application was created");
    } catch (const AutomationError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(failure), e.what());
    }
    QVERIFY(m_sandbox->processes().isEmpty());

    // What the presenter started and gave up on has been ended.
    if (soffice == u"never-answers") {
        QFile pidFile(standInPid);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QByteArray pid = pidFile.readAll().trimmed();
        QVERIFY(!pid.isEmpty());
        QVERIFY2(!QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)),
                 pid.constData());
    }
}

QTEST_GUILESS_MAIN(LibreOfficeFailuresTest)
#include "tst_libreofficefailures.moc"
