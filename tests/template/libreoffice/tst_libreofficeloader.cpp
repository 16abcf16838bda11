// Finding and loading the LibreOffice module: where it is absent or broken the loader
// says why and gives nothing; where it is present it gives the LibreOffice presenter.

#include "template/libreoffice/LibreOfficeLoader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;

class LibreOfficeLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsOrSaysWhy_data();
    void loadsOrSaysWhy();
};

void LibreOfficeLoaderTest::loadsOrSaysWhy_data()
{
    QTest::addColumn<QString>("moduleContent"); // what vellomark_libreoffice.so holds
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("reasonMentions");

    QTest::newRow("no module in the folder") << QString() << false << QStringLiteral("is not in");
    QTest::newRow("broken module")
        << QStringLiteral("not a shared object") << false << QStringLiteral("cannot be loaded");
    QTest::newRow("empty module file")
        << QStringLiteral("") << false << QStringLiteral("cannot be loaded");
    QTest::newRow("the built module") << QStringLiteral("built") << true << QString();
}

void LibreOfficeLoaderTest::loadsOrSaysWhy()
{
    QFETCH(QString, moduleContent);
    QFETCH(bool, loads);
    QFETCH(QString, reasonMentions);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString searched = folder.path();
    if (moduleContent == u"built") {
        searched = qEnvironmentVariable("VELLOMARK_TEST_MODULE_FOLDER");
        if (searched.isEmpty())
            QSKIP("this build has no LibreOffice module");
    } else if (!moduleContent.isNull()) {
        QFile module(folder.filePath(QStringLiteral("vellomark_libreoffice.so")));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write(moduleContent.toUtf8());
    }
    qputenv("VELLOMARK_PLUGIN_PATH", QFile::encodeName(searched));
    QCOMPARE(libreOfficeModuleFolders(), QStringList{searched});

    QString whyNot;
    const std::unique_ptr<presentation::Presenter> presenter = loadLibreOfficePresenter(&whyNot);
    QCOMPARE(presenter != nullptr, loads);
    if (loads) {
        QCOMPARE(presenter->name(), std::string("libreoffice"));
        QCOMPARE(presenter->applicationName(), std::string("LibreOffice Impress"));
    } else {
        QVERIFY2(whyNot.contains(reasonMentions), qPrintable(whyNot));
        QVERIFY2(whyNot.contains(folder.path()), qPrintable(whyNot));
    }
}

QTEST_GUILESS_MAIN(LibreOfficeLoaderTest)
#include "tst_libreofficeloader.moc"
