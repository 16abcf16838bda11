// The settings the program remembers: what a choice leaves for the next run, what the
// command line changes for one run only, and what an unknown value falls back to.

#include "app/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void defaultsWhenNothingIsRemembered()
    {
        const Settings settings(file());
        QCOMPARE(settings.slideShape(), SlideShape::Standard);
        QCOMPARE(settings.previewView(), PreviewView::ActualSize);
    }

    void choicesAreRemembered()
    {
        {
            Settings settings(file());
            settings.chooseSlideShape(SlideShape::Widescreen);
            settings.choosePreviewView(PreviewView::WholeSlide);
        }
        const Settings next(file());
        QCOMPARE(next.slideShape(), SlideShape::Widescreen);
        QCOMPARE(next.previewView(), PreviewView::WholeSlide);
    }

    // The folder a picture was last taken from is kept for the next run's dialog.
    void pictureFolderIsRemembered()
    {
        QCOMPARE(Settings(file()).pictureFolder(), QString());
        {
            Settings settings(file());
            settings.rememberPictureFolder(QStringLiteral("/home/anna/Photos/2024"));
            QCOMPARE(settings.pictureFolder(), QStringLiteral("/home/anna/Photos/2024"));
        }
        QCOMPARE(Settings(file()).pictureFolder(), QStringLiteral("/home/anna/Photos/2024"));
    }

    // The design is remembered; a choice kept before the design went beyond the colours
    // still counts.
    void designIsRemembered()
    {
        QVERIFY(Settings(file()).coloursFromPicture());
        {
            QSettings raw(file(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("slides/colours"), QStringLiteral("plain"));
        }
        QVERIFY(!Settings(file()).coloursFromPicture());
        {
            Settings settings(file());
            settings.chooseColoursFromPicture(true);
        }
        QVERIFY(Settings(file()).coloursFromPicture());
        QCOMPARE(QSettings(file(), QSettings::IniFormat).value(QStringLiteral("slides/design")),
                 QVariant(QStringLiteral("picture")));
    }

    void commandLineHoldsForOneRun()
    {
        {
            Settings settings(file());
            settings.chooseSlideShape(SlideShape::Widescreen);
            settings.overrideSlideShape(SlideShape::Standard);
            settings.overridePreviewView(PreviewView::WholeSlide);
            QCOMPARE(settings.slideShape(), SlideShape::Standard);
            QCOMPARE(settings.previewView(), PreviewView::WholeSlide);
        }
        const Settings next(file());
        QCOMPARE(next.slideShape(), SlideShape::Widescreen);
        QCOMPARE(next.previewView(), PreviewView::ActualSize);
    }

    // A value this version does not know (a later version's, or a hand-edited file) is no
    // reason not to start.
    void unknownValuesFallBack()
    {
        {
            QSettings raw(file(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("slides/shape"), QStringLiteral("21:9"));
            raw.setValue(QStringLiteral("preview/view"), 42);
        }
        const Settings settings(file());
        QCOMPARE(settings.slideShape(), SlideShape::Standard);
        QCOMPARE(settings.previewView(), PreviewView::ActualSize);
    }

    void notRememberedLeavesNothing()
    {
        Settings settings;
        settings.chooseSlideShape(SlideShape::Widescreen);
        QCOMPARE(settings.slideShape(), SlideShape::Widescreen);
        QVERIFY(!QFile::exists(file()));
    }

private:
    QString file() const { return m_dir->filePath(QStringLiteral("vellomark.conf")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
