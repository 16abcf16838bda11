// Presentation applications that fail in every way at once: one that cannot be created,
// one whose every operation throws (whatever it throws), and LibreOffice Impress that
// stops answering right after it was reached. Every step is reported on its own, the
// run ends, Busy is cleared, the temporary picture is gone, and no office process is
// left behind.

#include "core/Failure.h"
#include "template/TemplateBuilder.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "tests/robustness/RobustnessSupport.h"
#include "tests/support/BuilderRun.h"
#include "tests/support/StubPresenter.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <new>
#include <thread>

using namespace vellomark;
using namespace vellomark::presentation;
using namespace vellomark::robustness;
using namespace vellomark::testing;

namespace {

QImage plainPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

// What a failing operation throws.
enum class Thrown
{
    AutomationError,
    Failure,
    OutOfMemory,
    NotAnException,
};

[[noreturn]] void raise(Thrown thrown)
{
    switch (thrown) {
    case Thrown::AutomationError:
        throw AutomationError("The application refused");
    case Thrown::Failure:
        throw Failure(QStringLiteral("The application refused"));
    case Thrown::OutOfMemory:
        throw std::bad_alloc();
    case Thrown::NotAnException:
        throw 42;
    }
    std::abort();
}

// An application whose every operation throws. Counts its own end, so a run that keeps
// it shows.
class ThrowingApplication final : public Application
{
public:
    ThrowingApplication(Thrown thrown, int& released)
        : m_thrown(thrown)
        , m_released(released)
    {}
    ~ThrowingApplication() override { ++m_released; }
    std::shared_ptr<Presentations> presentations() override { raise(m_thrown); }
    void setVisible(std::int32_t) override { raise(m_thrown); }
    std::shared_ptr<Presentation> activePresentation() override { raise(m_thrown); }

private:
    Thrown m_thrown;
    int& m_released;
};

// Every line of the run from the first, 113 (the slides' size) among them.
QList<qint32> everyLineFrom(qint32 first)
{
    QList<qint32> lines;
    for (qint32 line = first; line <= 150; line += 2) {
        lines << line;
        if (line == 112)
            lines << 113;
    }
    return lines;
}

// Lines whose step calls the application itself, and so reports what it threw; every
// other line reports that the object its step needs is not available.
bool callsTheApplication(qint32 line, bool creationFails)
{
    if (creationFails)
        return line == 110;
    return line == 112 || line == 118 || line == 120 || line == 122 || line == 134 || line == 146;
}

// Ends the test program if a test does not finish in time: a hang is a failure too.
class HangGuard
{
public:
    explicit HangGuard(std::chrono::seconds bound)
        : m_thread([this, bound] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, bound, [this] { return m_finished; }))
                qFatal("the test did not finish within %d seconds", int(bound.count()));
        })
    {}
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// The processes whose command line holds the text, apart from this one.
QList<qint64> processesNaming(const QString& text)
{
    QList<qint64> result;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == QCoreApplication::applicationPid())
            continue;
        const QByteArray commandLine = readFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (QString::fromLocal8Bit(commandLine).contains(text))
            result << pid;
    }
    return result;
}

bool waitUntilGone(const QList<qint64>& pids, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        bool anyLeft = false;
        for (qint64 pid : pids)
            anyLeft = anyLeft || QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
        if (!anyLeft)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

void endProcesses(const QList<qint64>& pids)
{
    for (qint64 pid : pids) {
        ::kill(pid_t(pid), SIGCONT);
        ::kill(pid_t(pid), SIGTERM);
    }
    if (!waitUntilGone(pids, 15000)) {
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGKILL);
        waitUntilGone(pids, 5000);
    }
}

// Stops the office right after the presenter reached it: the office takes the calls and
// never answers them.
class FreezingPresenter final : public Presenter
{
public:
    FreezingPresenter(Presenter& real, std::function<void()> freeze)
        : m_real(real)
        , m_freeze(std::move(freeze))
    {}
    presentation::PresenterKind kind() const override { return m_real.kind(); }
    std::string name() const override { return m_real.name(); }
    std::string applicationName() const override { return m_real.applicationName(); }
    bool isInstalled() override { return m_real.isInstalled(); }
    std::shared_ptr<Application> createApplication() override
    {
        std::shared_ptr<Application> application = m_real.createApplication();
        m_freeze();
        return application;
    }

private:
    Presenter& m_real;
    std::function<void()> m_freeze;
};

} // namespace

Q_DECLARE_METATYPE(Thrown)

class FailingPresenterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everythingThrows_data();
    void everythingThrows();
    void officeFrozenOnceReached();

private:
    std::unique_ptr<QTemporaryDir> m_scratch;
    QString m_temp;
    QString m_marker; // on the command line of every office process the test starts
};

void FailingPresenterTest::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_scratch->isValid());
    m_temp = m_scratch->filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(m_temp));
    qputenv("TEMP", QFile::encodeName(m_temp));
    m_marker = m_scratch->filePath(QStringLiteral("profile"));
}

void FailingPresenterTest::cleanup()
{
    qunsetenv("TEMP");
    endProcesses(processesNaming(m_marker));
    // The pipes the offices listened on, which a stopped office cannot remove.
    const QString pipes =
        QStringLiteral("OSL_PIPE_*_vellomark-%1-*").arg(QCoreApplication::applicationPid());
    for (const QString& name : QDir(QStringLiteral("/tmp")).entryList({pipes}, QDir::System))
        QFile::remove(QStringLiteral("/tmp/") + name);
    m_scratch.reset();
}

void FailingPresenterTest::everythingThrows_data()
{
    QTest::addColumn<bool>("creationFails");
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("description");

    const QList<std::pair<Thrown, QString>> kinds{
        {Thrown::AutomationError, QStringLiteral("The application refused")},
        {Thrown::Failure, QStringLiteral("The application refused")},
        {Thrown::OutOfMemory, QStringLiteral("std::bad_alloc")},
        {Thrown::NotAnException, QStringLiteral("Unknown failure")},
    };
    for (bool creationFails : {true, false}) {
        for (const auto& [thrown, description] : kinds) {
            QTest::addRow("%s, %s", creationFails ? "creation" : "every operation",
                          qPrintable(description))
                << creationFails << thrown << description;
        }
    }
}

void FailingPresenterTest::everythingThrows()
{
    QFETCH(bool, creationFails);
    QFETCH(Thrown, thrown);
    QFETCH(QString, description);

    int created = 0;
    int released = 0;
    StubPresenter presenter;
    presenter.create = [&]() -> std::shared_ptr<Application> {
        ++created;
        if (creationFails)
            raise(thrown);
        return std::make_shared<ThrowingApplication>(thrown, released);
    };
    BuilderRun run(presenter, plainPicture());
    run.click();

    const QList<qint32> expected = everyLineFrom(creationFails ? 110 : 112);
    QCOMPARE(run.reporter.lines(), expected);
    for (const ProcedureError& report : std::as_const(run.reporter.reports)) {
        const QString wanted = callsTheApplication(report.line, creationFails)
                                   ? description
                                   : QStringLiteral("is not available");
        QVERIFY2(
            report.description.endsWith(wanted),
            qPrintable(QStringLiteral("line %1: %2").arg(report.line).arg(report.description)));
    }
    QCOMPARE(created, 1);
    QCOMPARE(released, creationFails ? 0 : 1); // let go of at line 152
    QVERIFY(!run.builder.busy());
    QCOMPARE(QDir(m_temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    // The failed run leaves nothing behind that stops the next click.
    run.reporter.reports.clear();
    run.click();
    QCOMPARE(run.reporter.lines(), expected);
    QCOMPARE(created, 2);
}

// The office stops right after the presenter reached it: the first call waits for good,
// the watchdog's bound turns it into a failure, and every later step fails on its own.
// (An office that never starts is bounded at creation: tests/template/libreoffice.)
void FailingPresenterTest::officeFrozenOnceReached()
{
    HangGuard guard(std::chrono::seconds(180));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
        !QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/soffice")))
        QSKIP("LibreOffice is not installed");
    qputenv("VELLOMARK_LIBREOFFICE_HEADLESS", "1");
    qputenv("VELLOMARK_LIBREOFFICE_PROFILE", QFile::encodeName(m_marker));
    qunsetenv("VELLOMARK_LIBREOFFICE_SOFFICE");
    QString whyNot;
    const std::unique_ptr<Presenter> office = loadLibreOfficePresenter(&whyNot);
    if (!office)
        QSKIP(qPrintable(u"no LibreOffice presenter in this build: " + whyNot));

    FreezingPresenter presenter(*office, [&] {
        const QList<qint64> pids = processesNaming(m_marker);
        QVERIFY(!pids.isEmpty());
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGSTOP);
    });
    BuilderRun run(presenter, plainPicture());
    run.click();

    QCOMPARE(run.reporter.lines(), everyLineFrom(112));
    QVERIFY2(
        run.reporter.reports.first().description.contains(QStringLiteral("did not answer within")),
        qPrintable(run.reporter.reports.first().description));
    QVERIFY(!run.builder.busy());
    // The builder's picture is gone (the office keeps a folder of its own there).
    QCOMPARE(
        QDir(m_temp).entryList({QStringLiteral("vellomark-*")}, QDir::AllEntries | QDir::Hidden),
        QStringList());
}

QTEST_GUILESS_MAIN(FailingPresenterTest)
#include "tst_failingpresenter.moc"
