// The presence check at start-up and the choice of presenter by name.

#include "template/PresenceCheck.h"
#include "template/PresenterRegistry.h"
#include "tests/support/StubPresenter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;
using namespace vellomark::testing;

class PresenceCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void presentApplicationIsInvisible()
    {
        StubPresenter presenter;
        QStringList messages;
        int ends = 0;
        CheckPowerPointInstalled(presenter, {[&](const QString& m) { messages << m; },
                                             [&] {
                                                 ++ends;
                                             }});
        QVERIFY(messages.isEmpty());
        QCOMPARE(ends, 0);
        QCOMPARE(presenter.presenceChecks, 1);
    }

    void missingApplication_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<bool>("checkThrows");
        QTest::addColumn<QString>("message");
        QTest::newRow("PowerPoint")
            << QStringLiteral("PowerPoint") << false
            << QStringLiteral("PowerPoint is not installed on this computer. You need to have "
                              "it installed to use this software without error.");
        QTest::newRow("LibreOffice Impress")
            << QStringLiteral("LibreOffice Impress") << false
            << QStringLiteral("LibreOffice Impress is not installed on this computer. "
                              "You need to have it installed to use this software "
                              "without error.");
        QTest::newRow("the check fails")
            << QStringLiteral("PowerPoint") << true
            << QStringLiteral("PowerPoint is not installed on this computer. You need to "
                              "have it installed to use this software without error.");
    }

    void missingApplication()
    {
        QFETCH(QString, application);
        QFETCH(bool, checkThrows);
        QFETCH(QString, message);
        StubPresenter presenter;
        presenter.installed = false;
        presenter.presenceThrows = checkThrows;
        presenter.applicationNameText = application.toStdString();
        QStringList messages;
        QStringList order;
        CheckPowerPointInstalled(presenter, {[&](const QString& m) {
                                                 messages << m;
                                                 order << QStringLiteral("message");
                                             },
                                             [&] {
                                                 order << QStringLiteral("end");
                                             }});
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(order, (QStringList{QStringLiteral("message"), QStringLiteral("end")}));
    }

#ifndef Q_OS_WIN
    // Where there is no PowerPoint to be had, the check says where it is.
    void powerPointElsewhere()
    {
        auto powerPoint = createPresenter(QStringLiteral("powerpoint"), {});
        QStringList messages;
        CheckPowerPointInstalled(*powerPoint, {[&](const QString& m) { messages << m; },
                                               [] {
                                               }});
        QCOMPARE(messages.size(), 1);
        QVERIFY2(
            messages.first().startsWith(QStringLiteral("PowerPoint is available on Windows only.")),
            qPrintable(messages.first()));
    }
#endif

    // "auto" takes the first application that works: one that cannot be started at a
    // click hands the click to the next installed one, and says so in one sentence.
    void autoTakesTheFirstThatWorks_data()
    {
        QTest::addColumn<QList<int>>("candidates"); // 0 missing, 1 fails to start, 2 works
        QTest::addColumn<QString>("name");          // auto's, from the first installed one
        QTest::addColumn<int>("used");              // the candidate that makes the template
        QTest::addColumn<int>("notices");
        QTest::newRow("the first works") << QList<int>{2, 2} << QStringLiteral("c0") << 0 << 0;
        QTest::newRow("the first fails") << QList<int>{1, 2} << QStringLiteral("c0") << 1 << 1;
        QTest::newRow("a missing one is passed over")
            << QList<int>{0, 1, 0, 2} << QStringLiteral("c1") << 3 << 1;
        QTest::newRow("two fail") << QList<int>{1, 1, 2} << QStringLiteral("c0") << 2 << 2;
        QTest::newRow("all fail") << QList<int>{1, 1} << QStringLiteral("c0") << -1 << 1;
    }

    void autoTakesTheFirstThatWorks()
    {
        QFETCH(QList<int>, candidates);
        QFETCH(QString, name);
        QFETCH(int, used);
        QFETCH(int, notices);

        std::vector<std::unique_ptr<presentation::Presenter>> presenters;
        QList<int> created(candidates.size(), 0);
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            auto stub = std::make_unique<StubPresenter>();
            stub->nameText = QStringLiteral("c%1").arg(i).toStdString();
            stub->installed = candidates[i] != 0;
            if (candidates[i] == 2) {
                stub->create = [&created, i] {
                    ++created[i];
                    return std::shared_ptr<presentation::Application>();
                };
            }
            presenters.push_back(std::move(stub));
        }
        auto automatic = makeAutoPresenter(std::move(presenters));
        QCOMPARE(QString::fromStdString(automatic->name()), name);
        QVERIFY(automatic->isInstalled());
        if (used < 0) {
            QVERIFY_THROWS_EXCEPTION(presentation::AutomationError, automatic->createApplication());
        } else {
            automatic->createApplication();
            QCOMPARE(created[used], 1);
        }
        QStringList told;
        for (const std::string& notice : automatic->takeDelivery().notices)
            told << QString::fromStdString(notice);
        QCOMPARE(told.size(), notices);
        for (const QString& sentence : told)
            QVERIFY2(sentence.contains(QStringLiteral("could not be started (Cannot create the "
                                                      "stub application)")),
                     qPrintable(sentence));
    }

    void presentersByName()
    {
        QTemporaryDir noModules;
        qputenv("VELLOMARK_PLUGIN_PATH", noModules.path().toLocal8Bit());

        auto builtin = createPresenter(QStringLiteral("builtin"), {});
        QCOMPARE(builtin->name(), std::string("builtin"));

        auto powerPoint = createPresenter(QStringLiteral("powerpoint"), {});
        QCOMPARE(powerPoint->applicationName(), std::string("PowerPoint"));
#ifndef Q_OS_WIN
        QVERIFY(!powerPoint->isInstalled());
#endif
        // Without its module, LibreOffice is missing: named, and never picked by auto.
        auto libreOffice = createPresenter(QStringLiteral("libreoffice"), {});
        QCOMPARE(libreOffice->applicationName(), std::string("LibreOffice Impress"));
        QVERIFY(!libreOffice->isInstalled());
        QVERIFY_THROWS_EXCEPTION(presentation::AutomationError, libreOffice->createApplication());
#ifndef Q_OS_WIN
        QCOMPARE(createPresenter(QStringLiteral("auto"), {})->name(), std::string("builtin"));
#endif
        QVERIFY(!createPresenter(QStringLiteral("keynote"), {}));
        qunsetenv("VELLOMARK_PLUGIN_PATH");
    }
};

QTEST_GUILESS_MAIN(PresenceCheckTest)
#include "tst_presencecheck.moc"
