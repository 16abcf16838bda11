// The PowerPoint presenter driven by the real template builder over a recording stand-in
// of PowerPoint: every member, argument, automation type and the order, as PowerPoint
// would see them, and what the builder reports when PowerPoint fails.

#include "core/ProcedureError.h"
#include "template/TemplateBuilder.h"
#include "template/powerpoint/PowerPointPresenter.h"
#include "tests/support/BuilderRun.h"
#include "tests/template/powerpoint/RecordingAutomation.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace vellomark;
using namespace vellomark::powerpoint;
using vellomark::powerpoint::testing::Operation;
using vellomark::powerpoint::testing::RecordingAutomation;

namespace {

const QString App = QStringLiteral("PowerPoint.Application");
const QString Active = App + u".ActivePresentation";

// What PowerPoint sees while one master's background gets the picture: each of the five
// settings reaches the range's Fill anew, the colours their ForeColor or BackColor.
QStringList masterBackground(const QString& master, const QString& picture)
{
    const QString range = Active + u'.' + master + u".Background";
    const QString fill = range + u".Fill";
    return {
        u"get " + Active,
        u"get " + Active + u'.' + master,
        u"get " + range,
        u"get " + fill,
        u"put " + fill + u".Visible I4(-1)",
        u"get " + fill,
        u"get " + fill + u".ForeColor",
        u"put " + fill + u".ForeColor.RGB I4(16777215)",
        u"get " + fill,
        u"get " + fill + u".BackColor",
        u"put " + fill + u".BackColor.SchemeColor I4(6)",
        u"get " + fill,
        u"put " + fill + u".Transparency R4(0)",
        u"get " + fill,
        u"call-without-result " + fill + u".UserPicture String(\"" + picture + u"\")",
    };
}

QStringList wholeRun(bool titleMaster, const QString& picture, SlideShape shape)
{
    const QString slides = App + u".Presentations.Add.Slides";
    QStringList run{
        u"create " + App,
        u"get " + App + u".Presentations",
        u"call " + App + u".Presentations.Add I4(-1)",
        u"get " + App + u".Presentations.Add.PageSetup",
        u"put " + App + u".Presentations.Add.PageSetup.SlideWidth R4(" +
            (shape == SlideShape::Widescreen ? u"960" : u"720") + u')',
        u"put " + App + u".Presentations.Add.PageSetup.SlideHeight R4(540)",
        u"get " + slides,
        u"call-without-result " + slides + u".Add I4(1) I4(1)",
        u"get " + slides,
        u"call-without-result " + slides + u".Add I4(2) I4(2)",
        u"put " + App + u".Visible I4(-1)",
        u"get " + Active,
        u"get " + Active + u".HasTitleMaster",
    };
    if (titleMaster)
        run << masterBackground(QStringLiteral("TitleMaster"), picture);
    run << masterBackground(QStringLiteral("SlideMaster"), picture);
    const QString range = Active + u".Slides.Range";
    run << u"get " + Active << u"get " + Active + u".Slides" << u"call " + range
        << u"put " + range + u".FollowMasterBackground I4(-1)"
        << u"put " + range + u".DisplayMasterShapes I4(-1)";
    return run;
}

QImage previewPicture()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0x33, 0x66, 0xaa));
    return picture;
}

// One run of the builder with the PowerPoint presenter over the stand-in, with TEMP
// pointing at a directory of its own.
struct BuilderRun
{
    // Not ASCII, as a user's temporary directory often is not: the path must reach
    // PowerPoint unchanged.
    QTemporaryDir temp{QDir::tempPath() + u"/vellomark-\u00e9t\u00e9-XXXXXX"};
    std::shared_ptr<RecordingAutomation> automation = std::make_shared<RecordingAutomation>();
    vellomark::testing::RecordingReporter reporter;
    SlideShape shape = SlideShape::Standard;
    bool busyAfter = true;

    void click()
    {
        QVERIFY(temp.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
        auto presenter = makePowerPointPresenter(automation);
        TemplateBuilder builder(*presenter,
                                {[] { return 39; }, &previewPicture, [this] { return shape; }, {}});
        vellomark::testing::clickButton(builder, reporter);
        busyAfter = builder.busy();
    }

    bool tempIsEmpty() const
    {
        return QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

class PowerPointPresenterTest : public QObject
{
    Q_OBJECT

private slots:
    void builderRun_data();
    void builderRun();
    void builderFailure_data();
    void builderFailure();
    void presenceCheck_data();
    void presenceCheck();
    void objectMemberAnsweringNothingFails();
};

void PowerPointPresenterTest::builderRun_data()
{
    QTest::addColumn<int>("hasTitleMaster"); // as PowerPoint's tri-state
    QTest::addColumn<bool>("titleMasterFilled");
    QTest::addColumn<SlideShape>("shape");

    QTest::newRow("title master") << -1 << true << SlideShape::Standard;
    QTest::newRow("no title master") << 0 << false << SlideShape::Standard;
    QTest::newRow("any other nonzero means a title master") << 1 << true << SlideShape::Standard;
    QTest::newRow("16:9") << -1 << true << SlideShape::Widescreen;
}

void PowerPointPresenterTest::builderRun()
{
    QFETCH(int, hasTitleMaster);
    QFETCH(bool, titleMasterFilled);
    QFETCH(SlideShape, shape);

    BuilderRun run;
    run.shape = shape;
    run.automation->answer("HasTitleMaster", std::int32_t{hasTitleMaster});

    // PowerPoint reads the picture while UserPicture runs: it must be there then.
    QStringList pictures;
    run.automation->observe([&](const Operation& operation) {
        if (operation.member != "UserPicture" || operation.args.size() != 1 ||
            operation.args.front().type() != Variant::Type::String)
            return;
        const QString path = QString::fromStdString(operation.args.front().toString());
        QFile file(path);
        pictures << (file.open(QIODevice::ReadOnly) && file.read(2) == "BM" ? path : QString());
    });

    run.click();

    QCOMPARE(run.reporter.reports.size(), 0);
    QCOMPARE(pictures.size(), titleMasterFilled ? 2 : 1);
    QVERIFY2(!pictures.front().isEmpty(), "no BMP file at UserPicture's path during the call");
    QCOMPARE(pictures.back(), pictures.front());
    QCOMPARE(powerpoint::testing::describe(run.automation->operations()),
             wholeRun(titleMasterFilled, pictures.front(), shape));
    QVERIFY(run.automation->allObjectsReleased());
    QVERIFY(run.tempIsEmpty());
    QVERIFY(!run.busyAfter);
}

void PowerPointPresenterTest::builderFailure_data()
{
    QTest::addColumn<QString>("object"); // empty: the creation fails
    QTest::addColumn<QString>("member");
    QTest::addColumn<QList<int>>("reportedLines");

    QList<int> everyLineFrom110;
    for (int line = 110; line <= 150; line += 2) {
        everyLineFrom110 << line;
        if (line == 112)
            everyLineFrom110 << 113; // the slides' size
    }

    QTest::newRow("PowerPoint cannot be created") << QString() << QString() << everyLineFrom110;
    QTest::newRow("Presentations.Add")
        << App + u".Presentations" << QStringLiteral("Add") << QList<int>{112, 113, 114, 116};
    QTest::newRow("PageSetup.SlideWidth") << App + u".Presentations.Add.PageSetup"
                                          << QStringLiteral("SlideWidth") << QList<int>{113};
    QTest::newRow("Slides.Add") << App + u".Presentations.Add.Slides" << QStringLiteral("Add")
                                << QList<int>{114, 116};
    QTest::newRow("title master background")
        << Active + u".TitleMaster" << QStringLiteral("Background")
        << QList<int>{122, 124, 126, 128, 130, 132};
    QTest::newRow("slide master fore colour") << Active + u".SlideMaster.Background.Fill.ForeColor"
                                              << QStringLiteral("RGB") << QList<int>{138};
    QTest::newRow("slide master picture") << Active + u".SlideMaster.Background.Fill"
                                          << QStringLiteral("UserPicture") << QList<int>{144};
    QTest::newRow("Slides.Range") << Active + u".Slides" << QStringLiteral("Range")
                                  << QList<int>{146, 148, 150};
    // A failing test goes on inside its block: the title master is filled all the same.
    QTest::newRow("HasTitleMaster")
        << Active << QStringLiteral("HasTitleMaster") << QList<int>{120};
}

void PowerPointPresenterTest::builderFailure()
{
    QFETCH(QString, object);
    QFETCH(QString, member);
    QFETCH(QList<int>, reportedLines);

    const std::string description = "PowerPoint says no: \u00e9chec";
    BuilderRun run;
    run.automation->answer("HasTitleMaster", std::int32_t{-1});
    if (object.isEmpty())
        run.automation->failCreation(description);
    else
        run.automation->failOn(object.toStdString(), member.toStdString(), description);

    run.click();

    QList<int> lines;
    for (const ProcedureError& error : run.reporter.reports) {
        lines << error.line;
        QCOMPARE(error.identity, QString::fromUtf16(procedure::PushButton1Click));
    }
    QCOMPARE(lines, reportedLines);
    // The server's own words reach the person.
    QCOMPARE(run.reporter.reports.front().description, QString::fromStdString(description));

    // Whatever failed, the title master was still filled, nothing was left held, the
    // picture is gone and the builder is ready for the next click.
    if (!object.isEmpty()) {
        QVERIFY(powerpoint::testing::describe(run.automation->operations())
                    .contains(u"get " + Active + u".TitleMaster"));
    }
    QVERIFY(run.automation->allObjectsReleased());
    QVERIFY(run.tempIsEmpty());
    QVERIFY(!run.busyAfter);
}

void PowerPointPresenterTest::presenceCheck_data()
{
    QTest::addColumn<bool>("creatable");

    QTest::newRow("PowerPoint can be created") << true;
    QTest::newRow("PowerPoint cannot be created") << false;
}

void PowerPointPresenterTest::presenceCheck()
{
    QFETCH(bool, creatable);

    auto automation = std::make_shared<RecordingAutomation>();
    if (!creatable)
        automation->failCreation("Class not registered");
    auto presenter = makePowerPointPresenter(automation);

    QCOMPARE(presenter->isInstalled(), creatable);
    // Created and let go again: nothing shown, nothing used, nothing held.
    QCOMPARE(powerpoint::testing::describe(automation->operations()),
             QStringList{u"create " + App});
    QVERIFY(automation->allObjectsReleased());
}

void PowerPointPresenterTest::objectMemberAnsweringNothingFails()
{
    // A server that answers Nothing where an object belongs fails at that member, so
    // that the builder reports the step that got Nothing rather than a later one.
    auto automation = std::make_shared<RecordingAutomation>();
    automation->answer("Presentations", Variant());
    auto application = makePowerPointPresenter(automation)->createApplication();
    QVERIFY_THROWS_EXCEPTION(presentation::AutomationError, application->presentations());
}

QTEST_GUILESS_MAIN(PowerPointPresenterTest)

#include "tst_powerpointpresenter.moc"
