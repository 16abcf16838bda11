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
