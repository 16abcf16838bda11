// The template builder's run: the exact operations it asks of the presentation
// application, the line reported for each failure and what follows from it, the
// temporary picture, and the guard against a second click.

#include "core/Failure.h"
#include "template/TemplateBuilder.h"
#include "tests/support/BuilderRun.h"
#include "tests/support/StubPresenter.h"
#include "tests/template/RecordingPresentation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vellomark;
using namespace vellomark::testing;

namespace {

// Up to the test for a title master, with the slides sized as the shape asks.
QStringList slideMasterRun(const QString& slideSize = QStringLiteral("720,540"))
{
    return {QStringLiteral("Application.Presentations"),
            QStringLiteral("Presentations.Add(-1)"),
            u"Presentation.SlideSize(" + slideSize + u')',
            QStringLiteral("Presentation.Slides"),
            QStringLiteral("Slides.Add(1,1)"),
            QStringLiteral("Presentation.Slides"),
            QStringLiteral("Slides.Add(2,2)"),
            QStringLiteral("Application.Visible=-1"),
            QStringLiteral("Application.ActivePresentation"),
            QStringLiteral("Presentation.HasTitleMaster")};
}
const QStringList kSlideMasterRun = slideMasterRun();

QStringList fillSteps(const QString& master)
{
    const QString fill = master + u".Background.Fill";
    return {QStringLiteral("Application.ActivePresentation"),
            u"Presentation." + master,
            master + u".Background",
            fill,
            QStringLiteral("Fill.Visible=-1"),
            fill,
            QStringLiteral("Fill.ForeColor"),
            QStringLiteral("ForeColor.RGB=16777215"),
            fill,
            QStringLiteral("Fill.BackColor"),
            QStringLiteral("BackColor.SchemeColor=6"),
            fill,
            QStringLiteral("Fill.Transparency=0"),
            fill,
            QStringLiteral("Fill.UserPicture")};
}

const QStringList kSlideRangeSteps{
    QStringLiteral("Application.ActivePresentation"),
    QStringLiteral("Presentation.Slides"),
    QStringLiteral("Slides.Range()"),
    QStringLiteral("SlideRange.FollowMasterBackground=-1"),
    QStringLiteral("SlideRange.DisplayMasterShapes=-1"),
    QStringLiteral("Application released"),
};

// Strong colours changing every few pixels: no text reads on it bare, nothing is calm.
QImage busyPicture()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, ((x / 3 + y / 4) % 2) ? qRgb(250, 240, 40) : qRgb(20, 30, 160));
    return picture;
}

QImage testPicture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return picture;
}

// A recording application behind a stub presenter.
struct RecordingApplication
{
    RecordingApplication()
    {
        presenter.create = [this] {
            return std::make_shared<RecApplication>(journal);
        };
    }

    JournalPtr journal = std::make_shared<Journal>();
    StubPresenter presenter;
};

// The builder with a recording application, "TEMP" pointing at a fresh folder.
struct Run : RecordingApplication, BuilderRun
{
    Run()
        : BuilderRun(presenter, testPicture())
    {
        qputenv("TEMP", temp.path().toLocal8Bit());
    }

    QStringList leftInTemp() const
    {
        return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir temp;
};

QList<qint32> lines(std::initializer_list<qint32> list)
{
    return QList<qint32>(list);
}

// The lines from first to last; line 113, which sizes the slides, among them.
QList<qint32> range(qint32 first, qint32 last)
{
    QList<qint32> result;
    for (qint32 line = first; line <= last; line += 2) {
        result.append(line);
        if (line == 112 && last > 112)
            result.append(113);
    }
    return result;
}

} // namespace

class TemplateBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("TEMP"); }

    void runWithoutTitleMaster_data()
    {
        QTest::addColumn<SlideShape>("shape");
        QTest::addColumn<QString>("slideSize");
        QTest::newRow("4:3") << SlideShape::Standard << QStringLiteral("720,540");
        QTest::newRow("16:9") << SlideShape::Widescreen << QStringLiteral("960,540");
    }

    void runWithoutTitleMaster()
    {
        QFETCH(SlideShape, shape);
        QFETCH(QString, slideSize);
        Run run;
        run.shape = shape;
        run.click();
        QVERIFY(run.reporter.reports.isEmpty());
        QCOMPARE(run.journal->operations, slideMasterRun(slideSize) +
                                              fillSteps(QStringLiteral("SlideMaster")) +
                                              kSlideRangeSteps);
        if (shape == SlideShape::Standard) // a 4:3 picture, not cropped
            QCOMPARE(run.journal->picture.convertToFormat(QImage::Format_RGB32), run.picture);
        QVERIFY(!run.builder.busy());
        QVERIFY(run.leftInTemp().isEmpty());
    }

    // The application gets the picture in the slide's proportions: cropped around its
    // centre where they differ by more than 1 %, as it is otherwise.
    void pictureTakesTheSlidesProportions_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<SlideShape>("shape");
        QTest::addColumn<QRect>("part"); // of the picture the application gets

        QTest::newRow("4:3 on 4:3") << QSize(64, 48) << SlideShape::Standard << QRect(0, 0, 64, 48);
        QTest::newRow("5:4 on 4:3")
            << QSize(100, 80) << SlideShape::Standard << QRect(0, 2, 100, 75);
        QTest::newRow("799 x 598 on 4:3, 0.2 % off")
            << QSize(799, 598) << SlideShape::Standard << QRect(0, 0, 799, 598);
        QTest::newRow("4:3 on 16:9")
            << QSize(64, 48) << SlideShape::Widescreen << QRect(0, 6, 64, 36);
        QTest::newRow("16:9 on 16:9")
            << QSize(1280, 720) << SlideShape::Widescreen << QRect(0, 0, 1280, 720);
        QTest::newRow("16:9 on 4:3")
            << QSize(160, 90) << SlideShape::Standard << QRect(20, 0, 120, 90);
    }

    void pictureTakesTheSlidesProportions()
    {
        QFETCH(QSize, picture);
        QFETCH(SlideShape, shape);
        QFETCH(QRect, part);
        Run run;
        run.shape = shape;
        run.picture = QImage(picture, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                run.picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        run.click();
        QVERIFY(run.reporter.reports.isEmpty());
        QCOMPARE(run.journal->picture.convertToFormat(QImage::Format_RGB32),
                 run.picture.copy(part));
    }

    // With colours from the picture, one more step after the slides': the master takes the
    // look the picture gives.
    void coloursFromThePicture()
    {
        Run run;
        run.coloursFromPicture = true;
        run.picture.fill(QColor(214, 228, 246)); // a pale blue: dark text reads on it
        run.click();
        QVERIFY2(run.reporter.reports.isEmpty(), qPrintable(run.reporter.text()));
        QStringList expected =
            kSlideMasterRun + fillSteps(QStringLiteral("SlideMaster")) + kSlideRangeSteps;
        expected.insert(expected.size() - 1, QStringLiteral("Application.ActivePresentation"));
        expected.insert(expected.size() - 1, QStringLiteral("Presentation.SlideMaster"));
        expected.insert(expected.size() - 1, QStringLiteral("SlideMaster.ApplyLook"));
        QCOMPARE(run.journal->operations, expected);
        QVERIFY(run.journal->look);
        QVERIFY(!run.journal->look->lightText);
        // Titles take the scheme's second text colour, body text its first.
        QCOMPARE(run.journal->look->titleColour, run.journal->look->scheme.dark2);
        QCOMPARE(run.journal->look->bodyColour, run.journal->look->scheme.dark1);
    }

    // A busy picture: the layouts with body text get its calm rendering as their background
    // (line 153), from a temporary picture of their own that goes with the other one.
    void contentLayoutsTakeTheCalmRendering_data()
    {
        QTest::addColumn<SlideShape>("shape");
        QTest::newRow("4:3") << SlideShape::Standard;
        QTest::newRow("16:9") << SlideShape::Widescreen;
    }

    void contentLayoutsTakeTheCalmRendering()
    {
        QFETCH(SlideShape, shape);
        Run run;
        run.coloursFromPicture = true;
        run.shape = shape;
        run.picture = busyPicture();
        run.click();
        QVERIFY2(run.reporter.reports.isEmpty(), qPrintable(run.reporter.text()));
        const QStringList& operations = run.journal->operations;
        QCOMPARE(operations.indexOf(QStringLiteral("SlideMaster.SetContentBackground")),
                 operations.indexOf(QStringLiteral("SlideMaster.ApplyLook")) + 3);
        QVERIFY(operations.endsWith(QStringLiteral("Application released")));
        const auto design = designTemplate(run.picture, shape, true);
        QCOMPARE(run.journal->contentPicture.size(), design->contentPicture.size());
        QCOMPARE(run.journal->column.first, float(design->theme->column.left));
        QCOMPARE(run.journal->column.second, float(design->theme->column.right));
        QVERIFY(run.leftInTemp().isEmpty());
    }

    void contentBackgroundCanFail()
    {
        Run run;
        run.coloursFromPicture = true;
        run.picture = busyPicture();
        run.journal->failingNames.insert(QStringLiteral("SlideMaster.SetContentBackground"));
        run.click();
        QCOMPARE(run.reporter.lines(), lines({153}));
        QVERIFY(run.journal->operations.endsWith(QStringLiteral("Application released")));
        QVERIFY(run.leftInTemp().isEmpty());
        QVERIFY(!run.builder.busy());
    }

    void coloursFromThePictureCanFail()
    {
        Run run;
        run.coloursFromPicture = true;
        run.journal->failingNames.insert(QStringLiteral("SlideMaster.ApplyLook"));
        run.click();
        QCOMPARE(run.reporter.lines(), lines({151}));
        QVERIFY(run.journal->operations.endsWith(QStringLiteral("Application released")));
        QVERIFY(!run.builder.busy());
    }

    void runWithTitleMasterDoesItFirst()
    {
        Run run;
        run.journal->hasTitleMaster = true;
        run.click();
        QVERIFY(run.reporter.reports.isEmpty());
        QCOMPARE(run.journal->operations,
                 kSlideMasterRun + fillSteps(QStringLiteral("TitleMaster")) +
                     fillSteps(QStringLiteral("SlideMaster")) + kSlideRangeSteps);
    }

    void eachFailureAndWhatFollows_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QList<qint32>>("expected");

        const QList<QList<qint32>> table{
            lines({112, 113, 114, 116}),
            lines({112, 113, 114, 116}), // presentations, add
            lines({113}),                // the slides' size
            lines({114}),
            lines({114}),
            lines({116}),
            lines({116}), // the two slides
            lines({118}), // visible
            range(120, 132),
            range(120, 132), // the test fails: inside
            range(134, 144),
            range(134, 144),
            range(134, 144), // no slide master range
            lines({136}),
            lines({136}),
            lines({138}),
            lines({138}),
            lines({138}),
            lines({140}),
            lines({140}),
            lines({140}),
            lines({142}),
            lines({142}),
            lines({144}),
            lines({144}),
            range(146, 150),
            range(146, 150),
            range(146, 150), // no slide range
            lines({148}),
            lines({150}),
        };
        const QStringList operations =
            kSlideMasterRun + fillSteps(QStringLiteral("SlideMaster")) + kSlideRangeSteps;
        for (int i = 0; i < table.size(); ++i)
            QTest::addRow("%d %s", i, qPrintable(operations.at(i))) << i << table.at(i);
    }

    void eachFailureAndWhatFollows()
    {
        QFETCH(int, failAt);
        QFETCH(QList<qint32>, expected);
        Run run;
        run.journal->failAt = failAt;
        run.click();
        QCOMPARE(run.reporter.lines(), expected);
        for (const ProcedureError& report : run.reporter.reports)
            QCOMPARE(report.identity,
                     QStringLiteral("in Quillary2021/08/31.Form1.PushButton1_Click "));
        QVERIFY(!run.builder.busy());
        QVERIFY(run.leftInTemp().isEmpty());
        QVERIFY(run.journal->operations.endsWith(QStringLiteral("Application released")));
    }

    void applicationCannotBeCreated()
    {
        Run run;
        run.presenter.create = nullptr;
        run.click();
        QCOMPARE(run.reporter.lines(), range(110, 150));
        QCOMPARE(run.reporter.reports.size(), 22);
        run.reporter.reports.clear();
        run.coloursFromPicture = true;           // one more step that needs the application
        run.picture.fill(QColor(214, 228, 246)); // calm: no step for the content layouts
        run.click();
        QCOMPARE(run.reporter.lines(), range(110, 150) << 151);
        run.reporter.reports.clear();
        run.picture = busyPicture(); // and one more for the content layouts' background
        run.click();
        QCOMPARE(run.reporter.lines(), range(110, 150) << 151 << 153);
        run.picture = testPicture();
        run.coloursFromPicture = false;
        run.reporter.reports.clear();
        run.click();
        QCOMPARE(run.reporter.reports.first().description,
                 QStringLiteral("Cannot create the stub application"));
        // Every later report only follows from the first: told as a count with it.
        QVERIFY(!run.reporter.reports.first().followsEarlier);
        for (qsizetype i = 1; i < run.reporter.reports.size(); ++i)
            QVERIFY(run.reporter.reports[i].followsEarlier);
        QCOMPARE(foldReports(run.reporter.reports).size(), 1);
        QVERIFY(!run.builder.busy());
        QVERIFY(run.leftInTemp().isEmpty());
    }

    void emptyListDoesNothing()
    {
        Run run;
        run.rows = 0;
        run.click();
        QVERIFY(run.reporter.reports.isEmpty());
        QVERIFY(run.journal->operations.isEmpty());
        QVERIFY(run.leftInTemp().isEmpty());
        QVERIFY(!run.builder.busy());
    }

    // The picture goes into a new file of its own in "TEMP", readable by its owner only,
    // there from before the application is created until the end of the run.
    void temporaryPicture()
    {
        Run run;
        QString seen;
        QFileDevice::Permissions permissions;
        run.journal->during = [&](const QString& operation) {
            if (operation == u"Application.Presentations") {
                const QStringList files = run.leftInTemp();
                if (files.size() == 1) {
                    seen = QDir(run.temp.path()).filePath(files.first());
                    permissions = QFile::permissions(seen);
                }
            }
        };
        run.click();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(QFileInfo(seen).dir().canonicalPath(), QDir(run.temp.path()).canonicalPath());
        QVERIFY(QFileInfo(seen).fileName().endsWith(QStringLiteral(".bmp")));
        QCOMPARE(QDir::toNativeSeparators(seen), run.journal->picturePath);
        QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(run.leftInTemp().isEmpty());
    }

    void temporaryFolder_data()
    {
        QTest::addColumn<QString>("temp"); // relative to a scratch folder; "*" unset
        QTest::addColumn<bool>("written");
        QTest::newRow("unset") << QStringLiteral("*") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ends in a separator") << QStringLiteral("folder/") << true;
        QTest::newRow("names a missing folder") << QStringLiteral("missing") << false;
        QTest::newRow("names a file") << QStringLiteral("a-file") << false;
        QTest::newRow("blanks, quotes and semicolons") << QStringLiteral("it's \"a\"; b") << true;
    }

    void temporaryFolder()
    {
        QFETCH(QString, temp);
        QFETCH(bool, written);
        QTemporaryDir scratch;
        QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("folder")));
        QVERIFY(QDir(scratch.path()).mkpath(QStringLiteral("it's \"a\"; b")));
        QFile file(scratch.filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        Run run;
        if (temp == u"*")
            qunsetenv("TEMP");
        else if (temp.isEmpty())
            qputenv("TEMP", QByteArray());
        else
            qputenv("TEMP", scratch.filePath(temp).toLocal8Bit());
        run.click();
        qunsetenv("TEMP");

        if (written) {
            QVERIFY(run.reporter.reports.isEmpty());
            QVERIFY(run.journal->operations.contains(QStringLiteral("Fill.UserPicture")));
            QVERIFY(!QFile::exists(run.journal->picturePath));
            if (temp == u"*" || temp.isEmpty())
                QCOMPARE(QFileInfo(run.journal->picturePath).path(), QDir::tempPath());
        } else {
            // One report for the line that writes the picture, and nothing more.
            QCOMPARE(run.reporter.lines(), lines({106}));
            QVERIFY(run.reporter.reports.first().description.contains(scratch.filePath(temp)));
            QVERIFY(run.journal->operations.isEmpty());
        }
        QVERIFY(!run.builder.busy());
        QCOMPARE(QDir(scratch.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("a-file")});
        QVERIFY(QDir(scratch.filePath(QStringLiteral("folder"))).isEmpty());
    }

    void noPictureIsOneReport()
    {
        Run run;
        run.picture = QImage();
        run.click();
        QCOMPARE(run.reporter.lines(), lines({106}));
        QVERIFY(run.journal->operations.isEmpty());
        QVERIFY(run.leftInTemp().isEmpty());
    }

    void failingListCountGoesOn()
    {
        Run run;
        TemplateBuilder builder(
            run.presenter, BuilderInputs{[]() -> int { throw Failure(QStringLiteral("no list")); },
                                         [&] {
                                             return designTemplate(run.picture,
                                                                   SlideShape::Standard, false);
                                         }});
        clickButton(builder, run.reporter);
        QCOMPARE(run.reporter.lines(), lines({104}));
        QVERIFY(run.journal->operations.contains(QStringLiteral("Fill.UserPicture")));
    }

    // Once written, the picture is let go: where the builder alone holds it (as the command
    // line's export does), its memory is free before the presentation application reads
    // the file back.
    void pictureIsLetGoOnceWritten()
    {
        // The picture's pixels, and whether the last picture showing them has gone.
        struct Held
        {
            QImage pixels;
            bool released = false;
        };
        Run run;
        auto held = std::make_unique<Held>(Held{testPicture()});
        bool* const released = &held->released;
        const QImage& pixels = held->pixels;
        QImage picture(
            pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
            pixels.format(), [](void* info) { static_cast<Held*>(info)->released = true; },
            held.get());
        QVERIFY(!picture.isNull());
        TemplateBuilder builder(run.presenter,
                                BuilderInputs{[] { return 39; },
                                              [&] {
                                                  return designTemplate(std::exchange(picture, {}),
                                                                        run.shape, false);
                                              }});
        bool releasedWhenRead = false;
        run.journal->during = [&](const QString& operation) {
            if (operation == u"Fill.UserPicture")
                releasedWhenRead = *released;
        };
        clickButton(builder, run.reporter);
        QVERIFY2(run.reporter.reports.isEmpty(), qPrintable(run.reporter.text()));
        QVERIFY(!run.journal->picture.isNull());
        QVERIFY(releasedWhenRead);
    }

    // A click that arrives while a run is under way (in a report box, or while the run
    // lets pending events through) returns at once and changes nothing.
    void secondClickIsIgnored()
    {
        Run run;
        int nestedRuns = 0;
        run.journal->during = [&](const QString& operation) {
            if (operation == u"Slides.Add(1,1)") {
                QVERIFY(run.builder.busy());
                run.click();
                ++nestedRuns;
                // and one more queued for when the run lets events through
                QTimer::singleShot(0, [&] {
                    run.click();
                    ++nestedRuns;
                });
            }
        };
        run.click();
        QCOMPARE(nestedRuns, 2);
        QVERIFY(run.reporter.reports.isEmpty());
        QCOMPARE(run.journal->operations.count(QStringLiteral("Presentations.Add(-1)")), 1);
        QVERIFY(!run.builder.busy());

        run.journal->during = nullptr;
        run.click(); // a later click makes a further presentation
        QCOMPARE(run.journal->operations.count(QStringLiteral("Presentations.Add(-1)")), 2);
    }
};

QTEST_GUILESS_MAIN(TemplateBuilderTest)
#include "tst_templatebuilder.moc"
