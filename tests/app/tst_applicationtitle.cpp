// The title rule that makes the application title out of the product name.

#include "app/ApplicationTitle.h"

#include <QTest>

using namespace vellomark;

class ApplicationTitleTest : public QObject
{
    Q_OBJECT

private slots:
    void titleRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");

        // One word: nothing to cut at, so the whole name stays.
        QTest::newRow("one word") << QStringLiteral("Vellomark") << QStringLiteral("Vellomark");
        QTest::newRow("short names still lose a word")
            << QStringLiteral("Vellomark Template Maker") << QStringLiteral("Vellomark Template");
        QTest::newRow("two words")
            << QStringLiteral("Vellomark Studio") << QStringLiteral("Vellomark");
        // 41 characters after the first cut: a second word goes.
        QTest::newRow("six words, fifty characters")
            << QStringLiteral("Vellomark Background Slide Template Maker Complete")
            << QStringLiteral("Vellomark Background Slide Template");
        // The first cut leaves exactly 40 characters: the cutting stops there.
        QTest::newRow("exactly forty after the first cut")
            << QStringLiteral("Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Ddddddd Extra")
            << QStringLiteral("Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Ddddddd");
        QTest::newRow("one long word left")
            << QString(50, u'x') + QStringLiteral(" tail") << QString(50, u'x');
        QTest::newRow("empty") << QString() << QString();
    }

    void titleRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFrom(name), title);
    }

    void productTitle()
    {
        SetApplicationTitle();
        QCOMPARE(applicationTitle(), QStringLiteral("Vellomark"));
    }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "tst_applicationtitle.moc"
