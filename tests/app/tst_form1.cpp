// The window: its controls' places, order, texts and colours, the pointer feedback, and
// start-up with and without the optional skin and pointer files.

#include "app/ApplicationTitle.h"
#include "app/Form1.h"
#include "app/SystemColors.h"
#include "app/WindowFeedback.h"
#include "core/Failure.h"
#include "picture/PictureFormats.h"
#include "preview/WholeSlideView.h"
#include "template/AutomationColourQt.h"
#include "template/TemplateDesign.h"
#include "tests/picture/PictureSamples.h"
#include "tests/support/CursorFixtures.h"
#include "tests/support/Form1Controls.h"
#include "tests/support/RecordingReporter.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/StubPresenter.h"
#include "tests/template/RecordingPresentation.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vellomark;
using namespace vellomark::testing;
using presentation::SlideLook;

namespace {

// A skin engine that records its calls, and may refuse one of them.
class RecordingSkinEngine final : public SkinEngine
{
public:
    struct Call
    {
        int member;
        SkinEngine::Call kind;
        QVariantList arguments;
    };

    QVariant invoke(int member, SkinEngine::Call kind, const QVariantList& arguments) override
    {
        calls.append({member, kind, arguments});
        if (member == failingMember)
            throw Failure(QStringLiteral("The skin engine refused"));
        if (member == skin::Options && kind == SkinEngine::Call::PropertyGet)
            return 4;
        return {};
    }

    QList<Call> calls;
    int failingMember = -1;
};

// A desktop opening that fails when the test says so.
class LaterOpening final : public presentation::DesktopOpening
{
public:
    void whenFailed(std::function<void(const std::string& why)> told) override
    {
        m_told = std::move(told);
    }
    void fail(const std::string& why)
    {
        if (m_told)
            m_told(why);
    }

private:
    std::function<void(const std::string&)> m_told;
};

struct Fixture
{
    explicit Fixture(std::unique_ptr<SkinEngine> engine = nullptr)
    {
        Form1Environment environment;
        environment.reporter = &reporter;
        environment.presenter = &presenter;
        environment.settings = &settings;
        environment.skinEngine = std::move(engine);
        environment.programFolder = folder.path();
        environment.presenceActions.showMessage = [this](const QString& text) {
            messages << text;
        };
        environment.presenceActions.endProgram = [this] {
            ++programEnds;
        };
        environment.endProgram = [this] {
            ++unloads;
        };
        environment.refusePicture = [this](const QString& why) {
            refusals << why;
        };
        environment.tellFailure = [this](const QString& what) {
            failures << what;
            // What the line over the preview says while the box is up.
            linesWithFailures << form->findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
        };
        form = std::make_unique<Form1>(std::move(environment));
    }

    // A picture file of the person's, in the fixture's folder.
    QString pictureFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("Cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    // Starts reading a picture of the person's as the window does and waits until it is
    // read (the button waits for it meanwhile): true when it is shown, false when refused.
    bool readPicture(const std::function<void()>& start)
    {
        const qsizetype refused = refusals.size();
        start();
        QPushButton* button = controls(*form).PushButton1;
        if (!QTest::qWaitFor([button] { return button->isEnabled(); }, 30000))
            qFatal("The picture was still being read after 30 s");
        return refusals.size() == refused;
    }
    bool openPicture(const QString& file)
    {
        return readPicture([&] { form->openPicture(file); });
    }

    void writeProgramFile(const QString& tail, const QByteArray& bytes)
    {
        const QString path = folder.filePath(tail);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
    RecordingReporter reporter;
    StubPresenter presenter;
    Settings settings;
    QStringList messages;
    QStringList refusals;
    QStringList failures;
    QStringList linesWithFailures;
    int programEnds = 0;
    int unloads = 0;
    std::unique_ptr<Form1> form;
};

// The file dialog the window opened, once it shows: found among the top-level windows,
// whether or not it has become the active modal one yet.
QFileDialog* shownFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void windowIsFixedAndCentred()
    {
        Fixture f;
        QCOMPARE(f.form->size(), QSize(536, 579));
        QCOMPARE(f.form->minimumSize(), f.form->maximumSize());
        QVERIFY(f.form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(f.form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Form1"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(f.form->geometry().center().x() - screen.center().x()) <= 1);
        QCOMPARE(f.form->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void controlPlaces_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect");
        // Twips divided by 15.
        QTest::newRow("Text1") << QStringLiteral("Text1") << QRect(304, 606, 81, 35);
        QTest::newRow("HScroll1") << QStringLiteral("HScroll1") << QRect(8, 520, 519, 17);
        QTest::newRow("VScroll1") << QStringLiteral("VScroll1") << QRect(511, 152, 17, 369);
        QTest::newRow("Picture2") << QStringLiteral("Picture2") << QRect(8, 152, 503, 369);
        QTest::newRow("PushButton1") << QStringLiteral("PushButton1") << QRect(8, 545, 520, 27);
        QTest::newRow("ListView1") << QStringLiteral("ListView1") << QRect(8, 8, 520, 121);
        QTest::newRow("Label1") << QStringLiteral("Label1") << QRect(8, 136, 46, 15);
    }

    void controlPlaces()
    {
        QFETCH(QString, control);
        QFETCH(QRect, rect);
        Fixture f;
        QCOMPARE(f.form->findChild<QWidget*>(control)->geometry(), rect);
    }

    void controlSettings()
    {
        Fixture f;
        Form1& form = *f.form;
        QCOMPARE(controls(form).Text1->text(), QStringLiteral("Text1"));
        QCOMPARE(controls(form).Label1->text(), QStringLiteral("Preview"));
        QCOMPARE(controls(form).PushButton1->text(), QStringLiteral("Start Creating Template"));
        QCOMPARE(controls(form).PushButton1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(controls(form).PushButton1->font().pointSizeF(), 11.25);
        QVERIFY(controls(form).PushButton1->font().bold());
        QCOMPARE(form.font().pointSizeF(), 9.0);
        QVERIFY(form.font().bold());
        QCOMPARE(controls(form).ListView1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(controls(form).ListView1->columnCount(), 0);
        QCOMPARE(controls(form).ListView1->topLevelItemCount(), 0);
        QVERIFY(!controls(form).ListView1->isSortingEnabled());
        QVERIFY(!controls(form).ListView1->rootIsDecorated());
        for (QScrollBar* bar : {controls(form).HScroll1, controls(form).VScroll1}) {
            QVERIFY(!bar->isEnabled());
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 32767);
            QCOMPARE(bar->singleStep(), 1);
            QCOMPARE(bar->pageStep(), 1);
        }
        QCOMPARE(controls(form).Picture2->scaleWidth(), 501.0f);
        QCOMPARE(controls(form).Picture2->scaleHeight(), 367.0f);
        QCOMPARE(controls(form).Picture2->cursor().shape(), Qt::SizeAllCursor);
        QCOMPARE(controls(form).Picture1->size(), QSize(156, 229));
        QCOMPARE(controls(form).Label1->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // The list has the keyboard when the window opens, its first row current but not
    // chosen; Tab goes on as a person reads the window: the controls beside the label, the
    // preview's bars and the button, each with a mark that shows where the keyboard is, and
    // Shift+Tab goes back the same way. The hidden text box takes none of it.
    void keyboardStartsInTheList()
    {
        Fixture f;
        Form1& form = *f.form;
        form.Form_Load(); // enables the bars: disabled controls take no focus
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const Form1Controls c = controls(form);
        QCOMPARE(QApplication::focusWidget(), c.ListView1);
        QCOMPARE(c.ListView1->currentItem(), c.ListView1->topLevelItem(0));
        QCOMPARE(c.ListView1->selectedItems().size(), 0);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
        QCOMPARE(c.Text1->text(), QStringLiteral("Text1"));
        QCOMPARE(c.Text1->focusPolicy(), Qt::NoFocus);

        auto* mark = namedControl<QWidget>(form, "FocusMark");
        // The two shape buttons are one stop, as radio buttons are: the chosen one.
        const QList<QWidget*> order{namedControl<QWidget>(form, "StandardSlides"),
                                    namedControl<QWidget>(form, "WholeSlide"),
                                    namedControl<QWidget>(form, "OwnPicture"),
                                    namedControl<QWidget>(form, "ColoursFromPicture"),
                                    c.VScroll1,
                                    c.HScroll1,
                                    c.PushButton1,
                                    c.ListView1};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
            QVERIFY(mark->isVisible());
            QVERIFY(mark->geometry().contains(
                QRect(next->mapTo(&form, QPoint(0, 0)), next->size()).adjusted(1, 1, -1, -1)));
        }
        for (qsizetype i = order.size() - 2; i >= -1; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), i >= 0 ? order[i] : c.ListView1);
        }
    }

    // The mark goes with the control that has the keyboard when the control moves: showing
    // the name of a pasted picture moves the buttons beside the label to the right.
    void focusMarkFollowsAMovingControl()
    {
        Fixture f;
        Form1& form = *f.form;
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* shape = namedControl<QWidget>(form, "StandardSlides");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shape);
        const QPoint before = shape->mapTo(&form, QPoint(0, 0));

        QVERIFY(f.readPicture([&] {
            form.pastePicture(quarters(QSize(900, 600)), QStringLiteral("Pasted picture"));
        }));
        QCoreApplication::processEvents();
        const QRect now(shape->mapTo(&form, QPoint(0, 0)), shape->size());
        QVERIFY(now.left() > before.x()); // it did move
        auto* mark = namedControl<QWidget>(form, "FocusMark");
        QVERIFY(mark->isVisible());
        QVERIFY(mark->geometry().contains(now.adjusted(1, 1, -1, -1)));
        auto* name = namedControl<QWidget>(form, "PictureName");
        QVERIFY(
            !mark->geometry().intersects(QRect(name->mapTo(&form, QPoint(0, 0)), name->size())));
    }

    // Coming into the list makes no click; moving on with the keyboard chooses the row.
    void reachingTheListIsNoClick()
    {
        Fixture f;
        Form1& form = *f.form;
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QImage shown = controls(form).Picture1->picture();
        {
            // A click without a chosen row would fail, and say so on standard error.
            StandardErrorCapture errors;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), controls(form).ListView1);
            QCOMPARE(errors.text(), QByteArray());
        }
        QCOMPARE(controls(form).ListView1->selectedItems().size(), 0);
        QCOMPARE(controls(form).Picture1->picture(), shown);

        QTest::keyClick(controls(form).ListView1, Qt::Key_Down);
        QCOMPARE(controls(form).ListView1->selectedItems(),
                 {controls(form).ListView1->topLevelItem(1)});
        QVERIFY(controls(form).Picture1->picture() != shown);
    }

    void pointerFeedback()
    {
        Fixture f;
        Form1& form = *f.form;
        QCOMPARE(form.mousePointer(), kDefaultPointer);

        form.PushButton1_MouseMove();
        QCOMPARE(form.mousePointer(), kCustomPointer);
        // Without a hand image the custom pointer is the platform's pointing hand, and it
        // shows over the controls too.
        QCOMPARE(form.customPointer().shape(), Qt::PointingHandCursor);
        QCOMPARE(controls(form).Picture2->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(controls(form).Label1->cursor().shape(), Qt::PointingHandCursor);

        form.ListView1_MouseMove();
        QCOMPARE(form.mousePointer(), kDefaultPointer);
        QCOMPARE(controls(form).Picture2->cursor().shape(), Qt::SizeAllCursor);
        QCOMPARE(controls(form).Text1->cursor().shape(), Qt::IBeamCursor);

        form.PushButton1_MouseMove();
        form.Form_MouseMove();
        QCOMPARE(form.mousePointer(), kDefaultPointer);
    }

    // Real mouse moves: button to preview keeps the hand, button to list drops it.
    void pointerFollowsTheMouse()
    {
        Fixture f;
        Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseMove(controls(form).PushButton1, QPoint(50, 10));
        QCOMPARE(form.mousePointer(), kCustomPointer);
        QTest::mouseMove(controls(form).Picture2, QPoint(20, 20));
        QCOMPARE(form.mousePointer(), kCustomPointer);
        QTest::mouseMove(controls(form).Label1, QPoint(5, 5));
        QCOMPARE(form.mousePointer(), kCustomPointer);
        QTest::mouseMove(controls(form).ListView1->viewport(), QPoint(30, 30));
        QCOMPARE(form.mousePointer(), kDefaultPointer);
        form.PushButton1_MouseMove();
        QTest::mouseMove(&form, QPoint(530, 140)); // bare surface beside the label
        QCOMPARE(form.mousePointer(), kDefaultPointer);
    }

    void startUpWithoutOptionalFiles()
    {
        auto engine = std::make_unique<RecordingSkinEngine>();
        RecordingSkinEngine* skinCalls = engine.get();
        Fixture f(std::move(engine));
        const QColor windowColour = f.form->palette().color(QPalette::Window);
        f.form->Form_Load();

        QVERIFY2(f.reporter.reports.isEmpty(),
                 f.reporter.reports.isEmpty() ? "" : qPrintable(f.reporter.reports.first().text()));
        QCOMPARE(skinCalls->calls.size(), 0);
        QCOMPARE(f.form->palette().color(QPalette::Window), windowColour);
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Vellomark"));
        QCOMPARE(applicationTitle(), QStringLiteral("Vellomark"));
        const QList<QSize> iconSizes = f.form->windowIcon().availableSizes();
        for (QSize size : {QSize(32, 32), QSize(48, 48), QSize(128, 128), QSize(256, 256)})
            QVERIFY(iconSizes.contains(size));
        QVERIFY(!f.form->mouseIcon());
        QCOMPARE(controls(*f.form).ListView1->topLevelItemCount(), 39);
        QCOMPARE(controls(*f.form).ListView1->selectedItems().size(), 0);
        QCOMPARE(controls(*f.form).Picture1->size(), QSize(720, 540));
        QCOMPARE(controls(*f.form).Picture1->picture(), f.form->stores().imageList1.picture(1));
        QVERIFY(controls(*f.form).HScroll1->isEnabled());
        QCOMPARE(f.presenter.presenceChecks, 1);
        QVERIFY(f.messages.isEmpty());
    }

    void skinCallsInOrder()
    {
        auto engine = std::make_unique<RecordingSkinEngine>();
        RecordingSkinEngine* skinCalls = engine.get();
        Fixture f(std::move(engine));
        f.writeProgramFile(QStringLiteral("x/o.cjs"), "QPushButton { color: navy; }");
        f.form->Form_Load();

        QVERIFY(f.reporter.reports.isEmpty());
        using Call = SkinEngine::Call;
        const QString skinFile =
            QDir::toNativeSeparators(f.folder.filePath(QStringLiteral("x/o.cjs")));
        QCOMPARE(skinCalls->calls.size(), 6);
        QCOMPARE(skinCalls->calls[0].member, 2);
        QCOMPARE(skinCalls->calls[0].kind, Call::Method);
        QCOMPARE(skinCalls->calls[0].arguments, (QVariantList{skinFile, QString()}));
        QCOMPARE(skinCalls->calls[1].member, 1);
        QCOMPARE(skinCalls->calls[1].kind, Call::PropertyGet);
        QCOMPARE(skinCalls->calls[2].member, 1);
        QCOMPARE(skinCalls->calls[2].kind, Call::PropertyPut);
        QCOMPARE(skinCalls->calls[2].arguments, QVariantList{4 | 1});
        QCOMPARE(skinCalls->calls[3].member, 5);
        QCOMPARE(skinCalls->calls[3].arguments, QVariantList{true});
        QCOMPARE(skinCalls->calls[4].member, 10);
        QCOMPARE(skinCalls->calls[4].arguments, QVariantList{true});
        QCOMPARE(skinCalls->calls[5].member, 3);
        QCOMPARE(skinCalls->calls[5].arguments, QVariantList{qint32(f.form->winId())});

        const QColor buttonFace = systemColor(kButtonFaceColor);
        QCOMPARE(f.form->palette().color(QPalette::Window), buttonFace);
        QCOMPARE(controls(*f.form).Label1->palette().color(QPalette::Window), buttonFace);
    }

    // A skin folder that is not a plain file is no skin at all.
    void skinFolderIsIgnored()
    {
        auto engine = std::make_unique<RecordingSkinEngine>();
        RecordingSkinEngine* skinCalls = engine.get();
        Fixture f(std::move(engine));
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("x/o.cjs")));
        f.form->Form_Load();
        QCOMPARE(skinCalls->calls.size(), 0);
        QVERIFY(f.reporter.reports.isEmpty());
    }

    void brokenSkinIsReportedAndColoursStay_data()
    {
        QTest::addColumn<QByteArray>("skin");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01skin", 8);
        QTest::newRow("invalid UTF-8") << QByteArray("QWidget { color: \xc3\x28; }");
        QTest::newRow("not a style sheet") << QByteArray("}}} this is { not css");
    }

    void brokenSkinIsReportedAndColoursStay()
    {
        QFETCH(QByteArray, skin);
        Fixture f; // the real skin engine
        f.writeProgramFile(QStringLiteral("x/o.cjs"), skin);
        f.form->Form_Load();
        QCOMPARE(f.reporter.lines(), QList<qint32>{100});
        QVERIFY(f.reporter.reports.first().description.contains(QStringLiteral("o.cjs")));
        QCOMPARE(f.form->palette().color(QPalette::Window), systemColor(kButtonFaceColor));
        QCOMPARE(controls(*f.form).ListView1->topLevelItemCount(), 39); // start-up went on
        qApp->setStyleSheet(QString());
    }

    void validSkinIsApplied()
    {
        Fixture f;
        f.writeProgramFile(QStringLiteral("x/o.cjs"), "QPushButton { color: rgb(1, 2, 3); }");
        f.form->Form_Load();
        QVERIFY(f.reporter.reports.isEmpty());
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QPushButton { color: rgb(1, 2, 3); }"));
        qApp->setStyleSheet(QString());
    }

    void skinEngineFailureKeepsColours()
    {
        auto engine = std::make_unique<RecordingSkinEngine>();
        engine->failingMember = 2;
        RecordingSkinEngine* skinCalls = engine.get();
        Fixture f(std::move(engine));
        f.writeProgramFile(QStringLiteral("x/o.cjs"), "QWidget {}");
        f.form->Form_Load();
        QCOMPARE(f.reporter.lines(), QList<qint32>{100});
        QCOMPARE(skinCalls->calls.size(), 1); // the load failed and ended the skinning
        QCOMPARE(controls(*f.form).Label1->palette().color(QPalette::Window),
                 systemColor(kButtonFaceColor));
    }

    void handPointer_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("loads");
        QTest::newRow("a good cursor") << standardCursorFile() << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("truncated") << standardCursorFile().left(60) << false;
        QTest::newRow("not a cursor") << QByteArray("GIF89a this is no cursor at all") << false;
        QByteArray absurd = standardCursorFile();
        absurd[22 + 5] = char(0x40); // width 16384
        QTest::newRow("absurd size") << absurd << false;
    }

    void handPointer()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, loads);
        Fixture f;
        f.writeProgramFile(QStringLiteral("HAND-M.CUR"), file);
        f.form->Form_Load();
        if (loads) {
            QVERIFY(f.reporter.reports.isEmpty());
            QVERIFY(f.form->mouseIcon());
            QCOMPARE(f.form->mouseIcon()->hotSpot(), QPoint(9, 2));
            QCOMPARE(f.form->customPointer().shape(), Qt::BitmapCursor);
        } else {
            QCOMPARE(f.reporter.lines(), QList<qint32>{108});
            QVERIFY(!f.form->mouseIcon());
            QCOMPARE(f.form->customPointer().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(controls(*f.form).ListView1->topLevelItemCount(), 39);
    }

#ifdef Q_OS_UNIX
    // A pipe (or another file that is no ordinary file) under the optional files' names
    // never stops start-up: the hand pointer's is reported as a file that cannot be loaded,
    // the skin's is no skin.
    void pipesNeverStopStartUp_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QList<qint32>>("lines");
        QTest::newRow("hand pointer") << QStringLiteral("HAND-M.CUR") << QList<qint32>{108};
        QTest::newRow("skin") << QStringLiteral("x/o.cjs") << QList<qint32>{};
    }

    void pipesNeverStopStartUp()
    {
        QFETCH(QString, tail);
        QFETCH(QList<qint32>, lines);
        Fixture f;
        const QString path = f.folder.filePath(tail);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        f.form->Form_Load();
        QCOMPARE(f.reporter.lines(), lines);
        if (!lines.isEmpty())
            QVERIFY2(f.reporter.reports.first().description.contains(QStringLiteral("pipe")),
                     qPrintable(f.reporter.text()));
        QCOMPARE(controls(*f.form).ListView1->topLevelItemCount(), 39);
    }
#endif

    void missingApplicationEndsTheProgram()
    {
        Fixture f;
        f.presenter.installed = false;
        f.form->Form_Load();
        QVERIFY(f.reporter.reports.isEmpty());
        QCOMPARE(f.messages,
                 QStringList{QStringLiteral(
                     "PowerPoint is not installed on this computer. You need to have it "
                     "installed to use this software without error.")});
        QCOMPARE(f.programEnds, 1);
    }

    // The strip of settings beside the label leaves every control where it was.
    void slideControlsLeaveTheControlsAlone()
    {
        Fixture f;
        const QRect strip = namedControl<QWidget>(*f.form, "SlideControls")->geometry();
        QVERIFY(QRect(QPoint(0, 0), f.form->size()).contains(strip));
        const Form1Controls c = controls(*f.form);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 c.ListView1, c.Label1, c.Picture2, c.VScroll1, c.HScroll1, c.PushButton1})
            QVERIFY2(!strip.intersects(control->geometry()), qPrintable(control->objectName()));
    }

    // The words beside the label stand on the line "Preview" stands on: the name of the
    // person's picture, the warning that it is small, the buttons' texts and the check box's.
    // Measured in what the window draws, by the lowest row of ink of words without
    // descenders.
    void slideControlsStandOnTheLabelsLine()
    {
        Fixture f;
        Form1& form = *f.form;
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(f.readPicture(
            [&] { form.pastePicture(quarters(QSize(900, 600)), QStringLiteral("Sunset")); }));
        QCoreApplication::processEvents();
        QImage drawn = form.grab().toImage();
        // The lowest row with ink in `area` (in the window's pixels), or -1.
        const auto lowestInk = [&](const QRect& area) {
            for (int y = area.bottom(); y >= area.top(); --y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (qGray(drawn.pixel(x, y)) < 100)
                        return y;
                }
            }
            return -1;
        };
        const auto inForm = [&](const QWidget* widget, const QRect& area) {
            return QRect(widget->mapTo(&form, area.topLeft()), area.size());
        };
        // The first words of a text centred in the widget, away from its frame.
        const auto centredText = [&](const QWidget* widget, const QString& text,
                                     const QString& words) {
            const QFontMetrics metrics = widget->fontMetrics();
            return inForm(widget, QRect((widget->width() - metrics.horizontalAdvance(text)) / 2, 2,
                                        metrics.horizontalAdvance(words), widget->height() - 4));
        };
        const int line = lowestInk(inForm(controls(form).Label1, controls(form).Label1->rect()));
        QVERIFY(line > 0);

        // "On" of "Only 800 px".
        auto* small = namedControl<QLabel>(form, "PictureTooSmall");
        QVERIFY(!small->isHidden());
        QCOMPARE(
            lowestInk(inForm(
                small, QRect(0, 0, small->fontMetrics().horizontalAdvance(QStringLiteral("On")),
                             small->height()))),
            line);

        // A picture large enough for the slide leaves the name all the room.
        QVERIFY(f.readPicture(
            [&] { form.pastePicture(quarters(QSize(1200, 900)), QStringLiteral("Sunset")); }));
        QCoreApplication::processEvents();
        QVERIFY(small->isHidden());
        drawn = form.grab().toImage();
        auto* name = namedControl<QLabel>(form, "PictureName");
        QCOMPARE(name->text(), QStringLiteral("Sunset"));
        QCOMPARE(lowestInk(inForm(name, name->rect())), line);
        for (const char* button : {"StandardSlides", "WidescreenSlides", "OwnPicture"}) {
            auto* control = namedControl<QToolButton>(form, button);
            QCOMPARE(lowestInk(centredText(control, control->text(),
                                           control->text().section(u' ', 0, 1))),
                     line);
        }
        auto* colours = namedControl<QCheckBox>(form, "ColoursFromPicture");
        QStyleOptionButton option;
        option.initFrom(colours);
        const QRect words =
            colours->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, colours);
        // Its first letters, which reach no lower than the line ("Desi" of "Design").
        QCOMPARE(lowestInk(inForm(colours, QRect(words.left(), 0,
                                                 colours->fontMetrics().horizontalAdvance(
                                                     colours->text().left(4)),
                                                 colours->height()))),
                 line);
    }

    // Each shape shows the background's rendition for it, and the choice is remembered.
    void slideShapeShowsItsRendition()
    {
        Fixture f;
        f.form->Form_Load();
        const Form1Controls c = controls(*f.form);
        PictureLibrary& library = f.form->stores().library;
        QCOMPARE(c.Picture1->picture(), library.picture(1));

        namedControl<QToolButton>(*f.form, "WidescreenSlides")->click();
        QCOMPARE(f.settings.slideShape(), SlideShape::Widescreen);
        QCOMPARE(c.Picture1->picture(), library.picture(1, SlideShape::Widescreen));
        QCOMPARE(c.Picture1->left(), 0.0f);

        c.ListView1->setCurrentItem(c.ListView1->topLevelItem(7));
        QCOMPARE(c.Picture1->picture(), library.picture(8, SlideShape::Widescreen));
        QCOMPARE(c.HScroll1->maximum(), (1280 - 501) / 10 + 1);

        namedControl<QToolButton>(*f.form, "StandardSlides")->click();
        QCOMPARE(f.settings.slideShape(), SlideShape::Standard);
        QCOMPARE(c.Picture1->picture(), library.picture(8));
        QVERIFY(f.reporter.reports.isEmpty());
    }

    // The whole-slide view shows the slide and takes the bars and the drag away; back in
    // the actual-size view, the picture and the bars are as they were.
    void wholeSlideViewKeepsTheActualSizeView()
    {
        Fixture f;
        f.form->Form_Load();
        const Form1Controls c = controls(*f.form);
        c.ListView1->setCurrentItem(c.ListView1->topLevelItem(14)); // 1280 x 1024, 5:4
        c.HScroll1->setValue(12);
        c.VScroll1->setValue(7);
        QCOMPARE(c.Picture1->left(), -120.0f);

        auto* whole = namedControl<QToolButton>(*f.form, "WholeSlide");
        auto* view = namedControl<WholeSlideView>(*f.form, "WholeSlideView");
        whole->click();
        QCOMPARE(f.settings.previewView(), PreviewView::WholeSlide);
        QVERIFY(!view->isHidden());
        QVERIFY(c.Picture1->isHidden());
        QVERIFY(!c.HScroll1->isEnabled());
        QVERIFY(!c.VScroll1->isEnabled());
        QCOMPARE(view->slidePicture().size(), QSize(1280, 960)); // as the 4:3 slide shows it
        // The title slide beside a content slide, side by side in the 501 x 367 viewport.
        QCOMPARE(view->slideRect(), QRect(0, 91, 246, 185));
        QCOMPARE(view->contentSlideRect(), QRect(254, 91, 246, 185));

        whole->click();
        QCOMPARE(f.settings.previewView(), PreviewView::ActualSize);
        QVERIFY(view->isHidden());
        QVERIFY(!c.Picture1->isHidden());
        QVERIFY(c.HScroll1->isEnabled());
        QVERIFY(c.VScroll1->isEnabled());
        QCOMPARE(c.HScroll1->value(), 12);
        QCOMPARE(c.VScroll1->value(), 7);
        QCOMPARE(c.Picture1->left(), -120.0f);
        QCOMPARE(c.Picture1->top(), -70.0f);
    }

    // The whole slide shows the title slide's sample text as the template will have it:
    // light on a dark picture with colours from the picture, the applications' black without.
    void wholeSlideShowsTheTemplatesColours()
    {
        Fixture f;
        f.form->Form_Load();
        QImage dark(QSize(800, 600), QImage::Format_RGB32);
        dark.fill(QColor(0x10, 0x14, 0x20));
        QVERIFY(f.readPicture([&] { f.form->pastePicture(dark, QStringLiteral("dark")); }));
        f.form->choosePreviewView(PreviewView::WholeSlide);
        auto* view = namedControl<WholeSlideView>(*f.form, "WholeSlideView");
        QCOMPARE(view->sampleText().size(), size_t(2));
        QVERIFY(view->sampleText()[0].colour.lightness() > 200);

        auto* colours = namedControl<QCheckBox>(*f.form, "ColoursFromPicture");
        colours->click();
        QVERIFY(!f.settings.coloursFromPicture());
        QCOMPARE(view->sampleText()[0].colour, QColor(Qt::black));
        colours->click();
        QVERIFY(view->sampleText()[0].colour.lightness() > 200);
    }

    // What the whole-slide view draws and what the template gets come from one design,
    // made once for the picture shown: the view draws its picture, the builder hands the
    // same pixels over and applies its look, whose title colour is the sample's.
    void wholeSlideAndTemplateShareOneDesign()
    {
        Fixture f;
        f.form->Form_Load();
        const Form1Controls c = controls(*f.form);
        c.ListView1->setCurrentItem(c.ListView1->topLevelItem(14)); // 1280 x 1024, 5:4
        f.form->choosePreviewView(PreviewView::WholeSlide);
        const std::shared_ptr<const TemplateDesign> design = f.form->shownDesign();
        auto* view = namedControl<WholeSlideView>(*f.form, "WholeSlideView");
        QCOMPARE(view->slidePicture().cacheKey(), design->picture.cacheKey());
        QCOMPARE(design->picture.size(), QSize(1280, 960));
        QVERIFY(design->look);
        QCOMPARE(view->sampleText()[0].colour,
                 presentation::toQColor(design->look->textColour(presentation::ppLayoutTitle,
                                                                 SlideLook::Role::Title)));

        auto journal = std::make_shared<Journal>();
        f.presenter.create = [journal] {
            return std::make_shared<RecApplication>(journal);
        };
        c.PushButton1->click();
        QVERIFY(f.reporter.reports.isEmpty());
        QCOMPARE(f.form->shownDesign(), design); // the click made no design of its own
        QCOMPARE(journal->picture.convertToFormat(QImage::Format_RGB32),
                 design->picture.convertToFormat(QImage::Format_RGB32));
        QVERIFY(journal->look);
        QCOMPARE(journal->look->titleColour, design->look->titleColour);
        QCOMPARE(journal->look->panels.size(), design->look->panels.size());
    }

    void wheelScrollsTheActualSizeView()
    {
        Fixture f;
        f.form->Form_Load(); // background 1: 720 x 540, ten pixels a bar unit
        const Form1Controls c = controls(*f.form);
        const auto wheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), angle, Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(c.Picture1, &event);
        };
        wheel(QPoint(0, -120), Qt::NoModifier); // one notch towards the person
        QCOMPARE(c.VScroll1->value(), 3);
        QCOMPARE(c.Picture1->top(), -30.0f);
        wheel(QPoint(0, -240), Qt::ShiftModifier);
        QCOMPARE(c.HScroll1->value(), 6);
        QCOMPARE(c.Picture1->left(), -60.0f);
        wheel(QPoint(0, 120), Qt::NoModifier);
        QCOMPARE(c.VScroll1->value(), 0);

        f.form->choosePreviewView(PreviewView::WholeSlide);
        wheel(QPoint(0, -120), Qt::NoModifier);
        QCOMPARE(c.VScroll1->value(), 0);
    }

    // While a click's run is under way the window is busy: the busy pointer, the button
    // disabled, and what a person does meanwhile is not kept for later.
    void clickIsBusyAndTakesNoInput()
    {
        Fixture f;
        Form1& form = *f.form;
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const Form1Controls c = controls(form);
        const QImage shown = c.Picture1->picture();
        auto journal = std::make_shared<Journal>();
        bool busy = false;
        journal->during = [&](const QString& operation) {
            if (operation != u"Slides.Add(1,1)")
                return;
            busy = QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor &&
                   !c.PushButton1->isEnabled();
            // Input that queues up meanwhile: a key for the list, a click on the button.
            QCoreApplication::postEvent(
                c.ListView1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            const QPointF at(10, 10);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    c.PushButton1, new QMouseEvent(type, at, c.PushButton1->mapToGlobal(at),
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        };
        f.presenter.create = [journal] {
            return std::make_shared<RecApplication>(journal);
        };
        c.PushButton1->click();
        QCoreApplication::processEvents();
        QVERIFY(busy);
        QVERIFY(c.PushButton1->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(journal->operations.count(QStringLiteral("Presentations.Add(-1)")), 1);
        QCOMPARE(c.ListView1->selectedItems().size(), 0);
        QCOMPARE(c.Picture1->picture(), shown);
    }

    void doubleClickMakesOneTemplate()
    {
        Fixture f;
        f.form->Form_Load();
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        auto journal = std::make_shared<Journal>();
        f.presenter.create = [journal] {
            return std::make_shared<RecApplication>(journal);
        };
        QPushButton* button = controls(*f.form).PushButton1;
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(journal->operations.count(QStringLiteral("Presentations.Add(-1)")), 1);
        // A later click is a click of its own.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(journal->operations.count(QStringLiteral("Presentations.Add(-1)")), 2);
    }

    // An application that cannot be started is one box: its report, with the count of the
    // steps that could not run because of it. A run that went through says so in a line.
    void oneFailureOneBox()
    {
        Fixture f;
        f.form->Form_Load();
        f.presenter.create = nullptr;
        controls(*f.form).PushButton1->click();
        QCOMPARE(f.reporter.lines(), QList<qint32>{110});
        QCOMPARE(f.reporter.followers, QList<int>{22}); // lines 112 to 151
        auto* status = namedControl<QLabel>(*f.form, "StatusLine");
        QVERIFY(status->isHidden());

        auto journal = std::make_shared<Journal>();
        f.presenter.create = [journal] {
            return std::make_shared<RecApplication>(journal);
        };
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        controls(*f.form).PushButton1->click();
        QCOMPARE(f.reporter.reports.size(), 1);
        QVERIFY(!status->isHidden());
        QCOMPARE(status->text(),
                 QStringLiteral("PowerPoint shows the new presentation: save it as a template "
                                "there."));
    }

    // A template saved and handed to the desktop: the line says where it went, and once no
    // application opened it, says that too, with what to do, before the box tells why; never
    // that it opens.
    void savedTemplateNoApplicationOpened()
    {
        Fixture f;
        f.form->Form_Load();
        auto opening = std::make_shared<LaterOpening>();
        const QString file = QDir::toNativeSeparators(
            QStringLiteral("/home/anna/Documents/Vellomark/Vellomark Template.potx"));
        f.presenter.create = [] {
            return std::make_shared<RecApplication>(std::make_shared<Journal>());
        };
        f.presenter.deliver = [&] {
            presentation::Delivery delivery;
            delivery.result = presentation::Delivery::Result::Saved;
            delivery.madeBy = "Vellomark's built-in engine";
            delivery.file = file.toStdString();
            delivery.opening = opening;
            return delivery;
        };
        controls(*f.form).PushButton1->click();
        auto* status = namedControl<QLabel>(*f.form, "StatusLine");
        QVERIFY(!status->isHidden());
        QCOMPARE(status->text(), QStringLiteral("Saved %1; opening it in your presentation "
                                                "application.")
                                     .arg(file));
        QVERIFY(f.failures.isEmpty());

        const QString why =
            QStringLiteral("Cannot open the template \"%1\": xdg-open ended with exit status 3 (no "
                           "application was found for it)")
                .arg(file);
        opening->fail(why.toStdString());
        QCOMPARE(f.failures, QStringList{why}); // the box's words as they were
        const QString line =
            QStringLiteral("Saved %1. No application opened it: open it from your presentation "
                           "application, or install one that opens .potx files, such as "
                           "LibreOffice Impress.")
                .arg(file);
        QCOMPARE(f.linesWithFailures, QStringList{line});
        QCOMPARE(status->text(), line);
        QVERIFY(!status->isHidden());
        QVERIFY(f.reporter.reports.isEmpty());
    }

    // On a screen too small for it the window keeps its title bar and its button on the
    // screen: the preview gives up height.
    void placementOnTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("shrink");
        QTest::newRow("room enough: centred") << QRect(0, 0, 1280, 1024) << QPoint(372, 236) << 0;
        QTest::newRow("a panel above") << QRect(0, 40, 1280, 984) << QPoint(372, 256) << 0;
        QTest::newRow("scaled twice on 1280 x 1024")
            << QRect(0, 0, 640, 512) << QPoint(52, 32) << 103;
        QTest::newRow("exactly enough") << QRect(0, 0, 544, 615) << QPoint(4, 32) << 0;
        QTest::newRow("hopelessly small") << QRect(0, 0, 300, 200) << QPoint(4, 32) << 247;
    }

    void placementOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QFETCH(int, shrink);
        const WindowPlacement placement =
            placeWindow(available, QSize(536, 579), QMargins(4, 32, 4, 4), 247);
        QCOMPARE(placement.topLeft, topLeft);
        QCOMPARE(placement.shrink, shrink);
    }

    // A picture of the person's is shown fitted to the slide shape (cropped around its
    // centre, never enlarged), with its name beside the label and no row chosen; the other
    // shape fits it anew from the file; a row click returns to the backgrounds.
    void ownPictureIsFittedToTheSlideShape()
    {
        Fixture f;
        f.form->Form_Load();
        const Form1Controls c = controls(*f.form);
        auto* name = namedControl<ElidedLabel>(*f.form, "PictureName");
        c.ListView1->setCurrentItem(c.ListView1->topLevelItem(4));
        const QString file =
            f.pictureFile(QStringLiteral("wide.png"), encoded(quarters(QSize(1600, 800)), "PNG"));

        QVERIFY(f.openPicture(file));
        QCOMPARE(c.Picture1->picture().size(), QSize(1067, 800));
        QCOMPARE(c.Picture1->picture().pixel(0, 0), kRed);
        QCOMPARE(c.Picture1->picture().pixel(1066, 799), kYellow);
        QCOMPARE(c.Picture1->left(), 0.0f);
        QCOMPARE(c.HScroll1->maximum(), (1067 - 501) / 10 + 1);
        QVERIFY(c.ListView1->selectedItems().isEmpty());
        QVERIFY(!name->isHidden());
        QCOMPARE(name->fullText(), QStringLiteral("wide.png"));
        QCOMPARE(c.Picture2->accessibleDescription(), QStringLiteral("Shows wide.png"));

        QVERIFY(f.readPicture(
            [&] { namedControl<QToolButton>(*f.form, "WidescreenSlides")->click(); }));
        QCOMPARE(c.Picture1->picture().size(), QSize(1422, 800));
        QCOMPARE(name->fullText(), QStringLiteral("wide.png"));

        // A long name gives way in its middle, and the whole path is the tooltip.
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        const QString longName = QStringLiteral("IMG_20241224_153012_holiday_by_the_sea.png");
        const QString longFile =
            f.pictureFile(longName, encoded(quarters(QSize(1280, 720)), "PNG"));
        QVERIFY(f.openPicture(longFile));
        QCOMPARE(name->fullText(), longName);
        QCOMPARE(name->toolTip(), QDir::toNativeSeparators(longFile));
        QVERIFY2(name->text().startsWith(u"IMG_") && name->text().endsWith(u".png") &&
                     name->text().contains(QChar(0x2026)),
                 qPrintable(name->text()));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->width());
        QVERIFY(name->width() >= 60);

        c.ListView1->topLevelItem(4)->setSelected(true);
        emit c.ListView1->itemClicked(c.ListView1->topLevelItem(4), 0);
        QCOMPARE(c.Picture1->picture(),
                 f.form->stores().library.picture(5, SlideShape::Widescreen));
        QVERIFY(name->isHidden());
        QVERIFY(f.refusals.isEmpty());
        QVERIFY(f.reporter.reports.isEmpty());
    }

    // A picture with fewer pixels across than the slide needs to look sharp is told beside
    // its name, for the shape the slides have: 1000 pixels do for 4:3, not for 16:9.
    void smallPictureIsToldBesideItsName()
    {
        Fixture f;
        f.form->Form_Load();
        auto* small = namedControl<QLabel>(*f.form, "PictureTooSmall");
        QVERIFY(small->isHidden());
        QVERIFY(f.openPicture(f.pictureFile(QStringLiteral("small.png"),
                                            encoded(quarters(QSize(1000, 750)), "PNG"))));
        QVERIFY(small->isHidden());

        QVERIFY(f.readPicture(
            [&] { namedControl<QToolButton>(*f.form, "WidescreenSlides")->click(); }));
        QVERIFY(!small->isHidden());
        QCOMPARE(small->text(), QStringLiteral("Only 1000 px"));
        QCOMPARE(small->toolTip(),
                 QStringLiteral("The slides show 1000 pixels of the picture across; a 16:9 slide "
                                "needs 1280 to look sharp when it is shown large."));

        const Form1Controls c = controls(*f.form);
        c.ListView1->setCurrentItem(c.ListView1->topLevelItem(2));
        emit c.ListView1->itemClicked(c.ListView1->topLevelItem(2), 0);
        QVERIFY(small->isHidden());
    }

    // What cannot be shown is told once, naming the file, and the preview keeps what it
    // showed: the background, or the picture opened before.
    void refusedPictureKeepsThePreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("cause");
        QTest::newRow("text named .jpg")
            << QStringLiteral("notes.jpg") << QByteArray("Shopping: eggs, milk\n")
            << QStringLiteral("not a picture");
        QTest::newRow("empty") << QStringLiteral("empty.png") << QByteArray()
                               << QStringLiteral("empty");
        QTest::newRow("bomb") << QStringLiteral("bomb.png")
                              << withPngSize(encoded(quarters(QSize(8, 8)), "PNG"), 60000, 60000)
                              << QStringLiteral("60000 x 60000");
    }

    void refusedPictureKeepsThePreview()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, cause);
        Fixture f;
        f.form->Form_Load();
        const Form1Controls c = controls(*f.form);
        const QImage background = c.Picture1->picture();
        const QString bad = f.pictureFile(name, bytes);
        QVERIFY(!f.openPicture(bad));
        QCOMPARE(f.refusals.size(), 1);
        QVERIFY2(f.refusals[0].contains(name) && f.refusals[0].contains(cause),
                 qPrintable(f.refusals[0]));
        QCOMPARE(c.Picture1->picture(), background);
        QVERIFY(namedControl<QLabel>(*f.form, "PictureName")->isHidden());

        const QString good =
            f.pictureFile(QStringLiteral("good.png"), encoded(quarters(QSize(400, 300)), "PNG"));
        QVERIFY(f.openPicture(good));
        const QImage own = c.Picture1->picture();
        QVERIFY(!f.openPicture(bad));
        QCOMPARE(c.Picture1->picture(), own);
        QCOMPARE(namedControl<ElidedLabel>(*f.form, "PictureName")->fullText(),
                 QStringLiteral("good.png"));
        QVERIFY(f.reporter.reports.isEmpty());
    }

    // A picture file dropped on the window is opened; a file that is no picture is not
    // taken. A picture copied elsewhere is pasted with Ctrl+V; with none, the person hears so.
    void dropAndPaste()
    {
        Fixture f;
        f.form->Form_Load();
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        const Form1Controls c = controls(*f.form);
        const auto dragEnter = [&](const QString& file) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(file)});
            QDragEnterEvent event(QPoint(100, 300), Qt::CopyAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(f.form.get(), &event);
            return event.isAccepted();
        };
        const QString photo =
            f.pictureFile(QStringLiteral("photo.jpg"), encoded(quarters(QSize(640, 480)), "JPEG"));
        QVERIFY(dragEnter(photo));
        QVERIFY(!dragEnter(f.pictureFile(QStringLiteral("notes.txt"), "eggs")));

        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(photo)});
        QDropEvent drop(QPointF(100, 300), Qt::CopyAction, &dropped, Qt::LeftButton,
                        Qt::NoModifier);
        QVERIFY(f.readPicture([&] { QApplication::sendEvent(f.form.get(), &drop); }));
        QCOMPARE(c.Picture1->picture().size(), QSize(640, 480));
        QCOMPARE(namedControl<ElidedLabel>(*f.form, "PictureName")->fullText(),
                 QStringLiteral("photo.jpg"));

        QGuiApplication::clipboard()->setImage(quarters(QSize(900, 300)));
        QVERIFY(
            f.readPicture([&] { QTest::keyClick(f.form.get(), Qt::Key_V, Qt::ControlModifier); }));
        QCOMPARE(c.Picture1->picture().size(), QSize(400, 300));
        QCOMPARE(namedControl<ElidedLabel>(*f.form, "PictureName")->fullText(),
                 QStringLiteral("Pasted picture"));
        // The pasted picture, too, is fitted anew in the other shape.
        QVERIFY(f.readPicture(
            [&] { namedControl<QToolButton>(*f.form, "WidescreenSlides")->click(); }));
        QCOMPARE(c.Picture1->picture().size(), QSize(533, 300));

        QGuiApplication::clipboard()->setText(QStringLiteral("only words"));
        QTest::keyClick(f.form.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.refusals.size(), 1);
        QVERIFY(f.refusals[0].contains(QStringLiteral("no picture to paste")));
        QCOMPARE(c.Picture1->picture().size(), QSize(533, 300));
    }

    // Ctrl+O opens the file dialog, offering the formats that can be read; the file chosen
    // there is shown.
    void dialogOffersThePicturesThatCanBeRead()
    {
        Fixture f;
        f.form->Form_Load();
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        const QString photo =
            f.pictureFile(QStringLiteral("photo.png"), encoded(quarters(QSize(320, 240)), "PNG"));
        QStringList filters;
        // The button answers its shortcut as a click a moment later.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QFileDialog* dialog = shownFileDialog();
            if (!dialog)
                return;
            answer.stop();
            filters = dialog->nameFilters();
            dialog->selectFile(photo);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        answer.start(10);
        QTest::keyClick(f.form.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(!answer.isActive());
        QTRY_COMPARE(controls(*f.form).Picture1->picture().size(), QSize(320, 240));
        QCOMPARE(filters, QStringList{picture::pictureNameFilter()});
        QVERIFY(filters[0].contains(QStringLiteral("*.jpg")));
        QVERIFY(filters[0].contains(QStringLiteral("*.png")));
    }

    // The dialog opens in the folder a picture was last taken from, else in the Pictures
    // folder, else in the home folder, with no name typed in; the folder used is remembered.
    void dialogStartsWhereThePicturesAre_data()
    {
        QTest::addColumn<QStringList>("folders"); // made under the home folder
        QTest::addColumn<QString>("remembered");  // under the home folder; empty: none
        QTest::addColumn<QString>("start");       // under the home folder
        QTest::newRow("no Pictures folder: home") << QStringList{} << QString() << QString();
        QTest::newRow("the Pictures folder")
            << QStringList{QStringLiteral("Pictures")} << QString() << QStringLiteral("Pictures");
        QTest::newRow("the folder used last")
            << QStringList{QStringLiteral("Pictures"), QStringLiteral("Photos/2024")}
            << QStringLiteral("Photos/2024") << QStringLiteral("Photos/2024");
        QTest::newRow("the folder used last has gone")
            << QStringList{QStringLiteral("Pictures")} << QStringLiteral("Photos/2024")
            << QStringLiteral("Pictures");
    }

    void dialogStartsWhereThePicturesAre()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, remembered);
        QFETCH(QString, start);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME"); // no user-dirs.dirs names another Pictures folder
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        for (const QString& folder : folders + QStringList{QStringLiteral("Downloads")})
            QVERIFY(QDir(home.path()).mkpath(folder));
        // The picture the person takes, from a folder of its own.
        QFile photo(home.filePath(QStringLiteral("Downloads/beach.png")));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(encoded(quarters(QSize(320, 240)), "PNG"));
        photo.close();

        Fixture f;
        if (!remembered.isEmpty())
            f.settings.rememberPictureFolder(home.filePath(remembered));
        f.form->Form_Load();
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));

        QString shownFolder;
        QString typedName;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QFileDialog* dialog = shownFileDialog();
            if (!dialog)
                return;
            answer.stop();
            shownFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            typedName = name ? name->text() : QStringLiteral("(no name field)");
            dialog->setDirectory(home.filePath(QStringLiteral("Downloads")));
            dialog->selectFile(photo.fileName());
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        answer.start(10);
        QTest::keyClick(f.form.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(!answer.isActive());
        QTRY_COMPARE(controls(*f.form).Picture1->picture().size(), QSize(320, 240));
        QCOMPARE(shownFolder, QDir(home.filePath(start)).absolutePath());
        QCOMPARE(typedName, QString());
        QCOMPARE(f.settings.pictureFolder(), home.filePath(QStringLiteral("Downloads")));
    }

    // The button makes the template from the person's picture as the preview shows it.
    void buttonMakesTheTemplateFromTheOwnPicture()
    {
        Fixture f;
        f.form->Form_Load();
        auto journal = std::make_shared<Journal>();
        f.presenter.create = [journal] {
            return std::make_shared<RecApplication>(journal);
        };
        QVERIFY(f.openPicture(
            f.pictureFile(QStringLiteral("own.png"), encoded(quarters(QSize(800, 800)), "PNG"))));
        controls(*f.form).PushButton1->click();
        QVERIFY(f.reporter.reports.isEmpty());
        QCOMPARE(journal->picture.size(), QSize(800, 600));
        QCOMPARE(journal->picture.pixel(0, 0), kRed);
        QCOMPARE(journal->picture.pixel(799, 599), kYellow);
    }

    void closingEndsTheProgram()
    {
        Fixture f;
        f.form->show();
        f.form->close();
        QCOMPARE(f.unloads, 1);
    }
};

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
