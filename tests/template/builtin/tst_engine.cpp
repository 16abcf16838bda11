/*
 * Qt Test suite that drives the built-in engine through its automation-style objects (application,
 * presentations, slides, master, fill) and then opens the written .potx or .pptx package to check
 * its parts. Before each row, init() gives a fresh temporary folder and a recording notifier,
 * which the tests read for written paths and failures. The tests expect a file only after the
 * application was last made visible and is then let go, so most of them hold the presenter in an
 * inner scope and read the package after it closes. The helpers in the anonymous namespace read
 * the zip entries, the master picture, the placeholder boxes and each slide's layout.
 */
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace vellomark;
using namespace vellomark::presentation;
using namespace Qt::StringLiterals;

using Step = std::function<void(Application&)>;
// Registers the step type with the meta-type system so a lambda can travel through a QTest data
// column, as invalidCallsFailClearly_data does.
Q_DECLARE_METATYPE(Step)

class BuiltinEngineTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no row sees another's
    // files or notifications.
    void init();

    void builderSequenceWritesTheTemplate_data();
    void builderSequenceWritesTheTemplate();
    void slideShapes_data();
    void slideShapes();
    void twoWritesDifferOnlyInTheirTimes();
    void slideIndexBounds_data();
    void slideIndexBounds();
    void slidesGoWhereTheIndexSays();
    void layouts_data();
    void layouts();
    void thereIsNoTitleMaster();
    void unreadablePictureIsNamed_data();
    void unreadablePictureIsNamed();
    void pictureIsReadAtOnce();
    void everyKindOfBitmapKeepsItsPixels_data();
    void everyKindOfBitmapKeepsItsPixels();
    void invalidCallsFailClearly_data();
    void invalidCallsFailClearly();
    void onlyAVisibleApplicationWrites_data();
    void onlyAVisibleApplicationWrites();
    void writtenWhenTheLastReferenceGoes();
    void everyPresentationIsWritten();
    void outputFileEndingIsChecked();

private:
    // Folder mode writes into "out" under the temporary folder, where the engine picks the names
    // itself: "Vellomark Template.potx" first, then "Vellomark Template 2.potx", as
    // twoWritesDifferOnlyInTheirTimes expects.
    builtin::EngineSettings folderSettings() const
    {
        return {m_dir->filePath(u"out"_s), {}, false, m_notifier};
    }
    // Returns an empty string when saving fails, so callers get no separate error here.
    QString writeBmp(const QImage& picture, const QString& name = u"picture.bmp"_s) const
    {
        const QString path = m_dir->filePath(name);
        if (!picture.save(path, "BMP"))
            return {};
        return path;
    }
    // Lists names in QDir's default name order, so "Vellomark Template 2.potx" comes before
    // "Vellomark Template.potx" because a space sorts before a dot; Hidden is included so that
    // dot-named files count as well.
    QStringList templatesWritten() const
    {
        return QDir(m_dir->filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden);
    }

    // Both members are replaced in init(), so each row starts with an empty folder and an empty
    // record.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<builtin::test::RecordingNotifier> m_notifier;
};

namespace {

// toStdString() encodes as UTF-8, which is what userPicture and runBuilderSequence receive as a
// path.
std::string utf8(const QString& path)
{
    return path.toStdString();
}

// A file that cannot be opened gives an empty array, so a package that was never written shows up
// later as no entries.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The master's picture in the template file, or a null picture.
QImage storedMasterPicture(const QString& target)
{
    // Chains readFile and readZip, so a missing target gives the null picture the comment above
    // names.
    return builtin::test::masterPicture(builtin::test::readZip(readFile(target)));
}

// Makes a presentation whose master shows the bitmap, written to the target when the
// application is let go; `beforeRelease` runs while it is still held.
void writeWithMasterPicture(const QString& bmp, const QString& target,
                            const std::shared_ptr<builtin::EngineNotifier>& notifier,
                            const std::function<void()>& beforeRelease = {})
{
    // The presenter is declared before the application, so the application is destroyed first when
    // this function returns; that release is what triggers the write.
    const auto presenter =
        builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(target, notifier));
    const auto app = presenter->createApplication();
    // The presentation is made before the application is made visible; the master is changed
    // afterwards, and the change still reaches the file because writing waits for the release.
    app->presentations()->add(msoTrue);
    app->setVisible(msoTrue);
    app->activePresentation()->slideMaster()->background()->fill()->userPicture(utf8(bmp));
    // Runs while the application is still held, so anything done here happens before the file is
    // written.
    if (beforeRelease)
        beforeRelease();
}

// The boxes of a part's shapes in EMU, in the order the part holds them.
QList<QRect> shapeBoxes(const QByteArray& xml)
{
    // Returns one box for each a:ext element with a positive cx, placed at the most recent a:off;
    // for example, x="457200" y="274638" followed by cx="8229600" cy="1143000" gives QRect(457200,
    // 274638, 8229600, 1143000).
    QList<QRect> boxes;
    QXmlStreamReader reader(xml);
    QPoint offset;
    // readNextStartElement() returns false at each end element, so the loop keeps going until
    // atEnd(), and the isStartElement() check skips those stops.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // A missing attribute reads as 0 through toInt().
        if (reader.qualifiedName() == u"a:off")
            offset = QPoint(attributes.value(QLatin1String("x")).toInt(),
                            attributes.value(QLatin1String("y")).toInt());
        else if (reader.qualifiedName() == u"a:ext" &&
                 attributes.value(QLatin1String("cx")).toInt() > 0)
            boxes << QRect(offset.x(), offset.y(), attributes.value(QLatin1String("cx")).toInt(),
                           attributes.value(QLatin1String("cy")).toInt());
    }
    return boxes;
}

// The layout each slide of a written package uses, in slide order: 1 title, 2 content.
QList<int> slideLayouts(const std::vector<builtin::test::ZipEntry>& entries)
{
    // Slides must be numbered without gaps from 1; the first missing rels entry ends the list.
    QList<int> layouts;
    for (int slide = 1;; ++slide) {
        const QByteArray rels =
            builtin::test::entryData(entries, u"ppt/slides/_rels/slide%1.xml.rels"_s.arg(slide));
        if (rels.isEmpty())
            return layouts;
        // Any relation file that does not name slideLayout1.xml is counted as layout 2.
        layouts.append(rels.contains("slideLayout1.xml") ? 1 : 2);
    }
}

} // namespace

void BuiltinEngineTest::init()
{
    // QTemporaryDir removes the previous row's folder and everything in it when this assignment
    // replaces it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_notifier = std::make_shared<builtin::test::RecordingNotifier>();
}

// The content type must follow the file ending, whatever its case; "MADE.POTX" must still be a
// template.
void BuiltinEngineTest::builderSequenceWritesTheTemplate_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("mainContentType");
    QTest::newRow("template") << u"made.potx"_s << QByteArray("presentationml.template.main+xml");
    QTest::newRow("presentation") << u"made.pptx"_s
                                  << QByteArray("presentationml.presentation.main+xml");
    QTest::newRow("ending in capitals")
        << u"MADE.POTX"_s << QByteArray("presentationml.template.main+xml");
}

void BuiltinEngineTest::builderSequenceWritesTheTemplate()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, mainContentType);

    const QImage picture = builtin::test::busyPicture(64, 48);
    const QString bmp = writeBmp(picture);
    const QString target = m_dir->filePath(fileName);
    const auto presenter =
        builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(target, m_notifier));
    // This engine reports itself as "builtin" and installed, with nothing to look for on the
    // system.
    QCOMPARE(presenter->name(), std::string("builtin"));
    QVERIFY(presenter->isInstalled());

    builtin::test::runBuilderSequence(*presenter, utf8(bmp));

    QCOMPARE(m_notifier->failures(), QStringList());
    // The notifier reports the path in native separators, so the expected path is converted the
    // same way.
    QCOMPARE(m_notifier->written(), QStringList{QDir::toNativeSeparators(target)});
    const std::vector<builtin::test::ZipEntry> entries = builtin::test::readZip(readFile(target));
    QVERIFY(builtin::test::entryData(entries, u"[Content_Types].xml"_s).contains(mainContentType));
    // The builder sequence makes a title slide followed by a content slide.
    QCOMPARE(slideLayouts(entries), (QList<int>{1, 2}));
    for (const QString& slide : {u"ppt/slides/slide1.xml"_s, u"ppt/slides/slide2.xml"_s}) {
        const QByteArray xml = builtin::test::entryData(entries, slide);
        // A slide with its own <p:bg> would hide the master's picture; showMasterSp="1" keeps the
        // master's shapes on view.
        QVERIFY2(!xml.contains("<p:bg>"), "a slide must follow the master's background");
        QVERIFY(xml.contains("showMasterSp=\"1\""));
    }
    const QByteArray master =
        builtin::test::entryData(entries, u"ppt/slideMasters/slideMaster1.xml"_s);
    // The master's picture is stretched to fill the whole slide.
    QVERIFY(master.contains("<a:stretch><a:fillRect/></a:stretch>"));

    const QImage stored = builtin::test::masterPicture(entries);
    QVERIFY(!stored.isNull());
    // The stored picture must keep every pixel of the bitmap that was given.
    QCOMPARE(stored, picture);

    bool skipped = false;
    // The helper sets skipped when it cannot check the schemas; an empty result then means
    // nothing, hence the skip.
    const QString problems = builtin::test::validatorProblems(target, skipped);
    if (skipped)
        QSKIP("xmllint is not installed (Debian: libxml2-utils); the schemas cannot be checked");
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void BuiltinEngineTest::slideShapes_data()
{
    // The SlideShape column must be a type QTest can hold.
    QTest::addColumn<SlideShape>("shape");
    QTest::addColumn<QSize>("slide"); // in EMU
    QTest::addColumn<QByteArray>("sizeElement");
    QTest::addColumn<QByteArray>("format");
    // Sizes at 914400 EMU per inch: 9144000 by 6858000 is 10 by 7.5 inches, and 12192000 is 13.33
    // inches wide.
    QTest::newRow("4:3") << SlideShape::Standard << QSize(9144000, 6858000)
                         << QByteArray(R"(<p:sldSz cx="9144000" cy="6858000" type="screen4x3"/>)")
                         << QByteArray("On-screen Show (4:3)");
    QTest::newRow("16:9") << SlideShape::Widescreen << QSize(12192000, 6858000)
                          << QByteArray(R"(<p:sldSz cx="12192000" cy="6858000"/>)")
                          << QByteArray("Widescreen");
}

// Each shape gives its slide size, and the master's and layouts' placeholders lie inside
// the slide at the same shares of it on both.
void BuiltinEngineTest::slideShapes()
{
    QFETCH(SlideShape, shape);
    QFETCH(QSize, slide);
    QFETCH(QByteArray, sizeElement);
    QFETCH(QByteArray, format);

    const QImage picture = builtin::test::busyPicture(64, 36);
    const QString target = m_dir->filePath(u"shaped.potx"_s);
    builtin::test::runBuilderSequence(
        *builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(target, m_notifier)),
        utf8(writeBmp(picture)), shape);
    QCOMPARE(m_notifier->failures(), QStringList());
    const std::vector<builtin::test::ZipEntry> entries = builtin::test::readZip(readFile(target));
    QVERIFY(builtin::test::entryData(entries, u"ppt/presentation.xml"_s).contains(sizeElement));
    QVERIFY(builtin::test::entryData(entries, u"docProps/app.xml"_s).contains(format));

    const QRect whole(QPoint(0, 0), slide);
    // Turns each frame's share of the slide into EMU; for example, a share x of 0.05 on a width of
    // 9144000 gives lround(457200) = 457200.
    const auto expected = [&](std::initializer_list<SlideFrame> frames) {
        QList<QRect> boxes;
        for (const SlideFrame& frame : frames) {
            const QRectF share = frame.share();
            boxes << QRect(int(std::lround(share.x() * slide.width())),
                           int(std::lround(share.y() * slide.height())),
                           int(std::lround(share.width() * slide.width())),
                           int(std::lround(share.height() * slide.height())));
        }
        return boxes;
    };
    // The master and the content layout use the title and body frames; the title layout uses the
    // centred title and subtitle frames.
    const QList<std::pair<QString, QList<QRect>>> parts{
        {u"ppt/slideMasters/slideMaster1.xml"_s, expected({kTitleFrame, kBodyFrame})},
        {u"ppt/slideLayouts/slideLayout1.xml"_s, expected({kCentredTitleFrame, kSubtitleFrame})},
        {u"ppt/slideLayouts/slideLayout2.xml"_s, expected({kTitleFrame, kBodyFrame})}};
    for (const auto& [part, frames] : parts) {
        const QList<QRect> boxes = shapeBoxes(builtin::test::entryData(entries, part));
        // The counts must match first, so the index-by-index comparison below cannot go out of
        // range.
        QCOMPARE(boxes.size(), frames.size());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            QVERIFY2(whole.contains(boxes[i]), qPrintable(part));
            // Rounding on the writing side and here may differ by one EMU, so a difference of 1 is
            // allowed on each edge.
            QVERIFY2(std::abs(boxes[i].x() - frames[i].x()) <= 1 &&
                         std::abs(boxes[i].y() - frames[i].y()) <= 1 &&
                         std::abs(boxes[i].width() - frames[i].width()) <= 1 &&
                         std::abs(boxes[i].height() - frames[i].height()) <= 1,
                     qPrintable(part));
        }
    }
    QCOMPARE(builtin::test::masterPicture(entries), picture);

    bool skipped = false;
    const QString problems = builtin::test::validatorProblems(target, skipped);
    if (skipped)
        QSKIP("xmllint is not installed (Debian: libxml2-utils); the schemas cannot be checked");
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void BuiltinEngineTest::twoWritesDifferOnlyInTheirTimes()
{
    const QString bmp = writeBmp(builtin::test::busyPicture(96, 64));
    // One presenter runs the sequence twice; the second template gets " 2" added to its name
    // instead of replacing the first.
    const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
    builtin::test::runBuilderSequence(*presenter, utf8(bmp));
    builtin::test::runBuilderSequence(*presenter, utf8(bmp));
    QCOMPARE(templatesWritten(),
             (QStringList{u"Vellomark Template 2.potx"_s, u"Vellomark Template.potx"_s}));

    const auto first =
        builtin::test::readZip(readFile(m_dir->filePath(u"out/Vellomark Template.potx"_s)));
    const auto second =
        builtin::test::readZip(readFile(m_dir->filePath(u"out/Vellomark Template 2.potx"_s)));
    // Entries are compared by position, so both packages must hold the same 21 entries in the same
    // order.
    QCOMPARE(first.size(), size_t(21));
    QCOMPARE(second.size(), first.size());
    // The times are the document's own; blanked, the two are the same.
    const QRegularExpression times(u"(<dcterms:(created|modified) [^>]*>)[^<]*"_s);
    for (size_t i = 0; i < first.size(); ++i) {
        QCOMPARE(first[i].name, second[i].name);
        if (first[i].name != u"docProps/core.xml") {
            QVERIFY2(first[i].data == second[i].data, qPrintable(first[i].name));
            continue;
        }
        QCOMPARE(QString::fromUtf8(first[i].data).replace(times, u"\\1"_s),
                 QString::fromUtf8(second[i].data).replace(times, u"\\1"_s));
    }
}

void BuiltinEngineTest::slideIndexBounds_data()
{
    // Slides are added at 1, 2, … beforehand; with n slides the valid indexes run from 1 to n+1.
    QTest::addColumn<int>("slidesBefore");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("failure"); // empty: the slide is added

    // With no slides, 1 is the only valid index; with two slides, any index from 1 to 3 is taken.
    QTest::newRow("first slide at 1") << 0 << 1 << QString();
    QTest::newRow("first slide at 0") << 0 << 0 << u"it must be 1"_s;
    QTest::newRow("first slide at 2") << 0 << 2 << u"it must be 1"_s;
    QTest::newRow("appended after two") << 2 << 3 << QString();
    QTest::newRow("inserted before two") << 2 << 1 << QString();
    QTest::newRow("one past the end") << 2 << 4 << u"from 1 to 3"_s;
    QTest::newRow("negative") << 2 << -1 << u"from 1 to 3"_s;
}

void BuiltinEngineTest::slideIndexBounds()
{
    QFETCH(int, slidesBefore);
    QFETCH(int, index);
    QFETCH(QString, failure);

    const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
    const auto app = presenter->createApplication();
    const auto slides = app->presentations()->add(msoTrue)->slides();
    for (int i = 1; i <= slidesBefore; ++i)
        slides->add(i, ppLayoutText);

    // In the success rows the test passes simply because add() does not throw.
    if (failure.isEmpty()) {
        slides->add(index, ppLayoutTitle);
        return;
    }
    try {
        slides->add(index, ppLayoutTitle);
        QFAIL("the index was taken");
    } catch (const AutomationError& e) {
        const QString text = QString::fromUtf8(e.what());
        // The message must begin with the method and the index that was given, and then state the
        // allowed range.
        QVERIFY2(text.startsWith(u"Slides.Add: index %1 is out of range"_s.arg(index)),
                 qPrintable(text));
        QVERIFY2(text.contains(failure), qPrintable(text));
    }
}

void BuiltinEngineTest::slidesGoWhereTheIndexSays()
{
    const QString target = m_dir->filePath(u"order.potx"_s);
    {
        const auto presenter =
            builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(target, m_notifier));
        const auto app = presenter->createApplication();
        const auto slides = app->presentations()->add(msoTrue)->slides();
        // Order traced: [T], then [X, T], then [X, T, X], then [X, T, T, X], where T is a title
        // slide and X a text slide, which gives layouts {2, 1, 1, 2}.
        slides->add(1, ppLayoutTitle);
        slides->add(1, ppLayoutText); // before the title slide
        slides->add(3, ppLayoutText); // at the end
        slides->add(2, ppLayoutTitle);
        // Without this call the release would write nothing.
        app->setVisible(msoTrue);
    }
    QCOMPARE(slideLayouts(builtin::test::readZip(readFile(target))), (QList<int>{2, 1, 1, 2}));
}

void BuiltinEngineTest::layouts_data()
{
    // Only ppLayoutTitle and ppLayoutText are accepted; every other value in the rows must be
    // refused by its number.
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("available");
    QTest::newRow("ppLayoutTitle") << ppLayoutTitle << true;
    QTest::newRow("ppLayoutText") << ppLayoutText << true;
    QTest::newRow("ppLayoutBlank (12)") << 12 << false;
    QTest::newRow("ppLayoutTwoColumnText (3)") << 3 << false;
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("mixed (-2)") << -2 << false;
}

void BuiltinEngineTest::layouts()
{
    QFETCH(int, layout);
    QFETCH(bool, available);

    const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
    const auto slides = presenter->createApplication()->presentations()->add(msoTrue)->slides();
    if (available) {
        // The slides list is empty, so index 1 is the only place a first slide can go.
        slides->add(1, layout);
        return;
    }
    try {
        slides->add(1, layout);
        QFAIL("the layout was taken");
    } catch (const AutomationError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(u"layout %1 is not available"_s.arg(layout)),
                 e.what());
    }
    // A refused layout adds nothing: the first slide still goes at 1 only.
    QVERIFY_THROWS_EXCEPTION(AutomationError, slides->add(2, ppLayoutTitle));
}

void BuiltinEngineTest::thereIsNoTitleMaster()
{
    const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
    const auto app = presenter->createApplication();
    app->presentations()->add(msoTrue);
    const auto active = app->activePresentation();
    // hasTitleMaster reports 0 (msoFalse), and asking for the title master must throw rather than
    // hand out an object.
    QCOMPARE(active->hasTitleMaster(), 0);
    try {
        active->titleMaster();
        QFAIL("a title master was handed out");
    } catch (const AutomationError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(u"no title master"_s), e.what());
    }
}

void BuiltinEngineTest::unreadablePictureIsNamed_data()
{
    QTest::addColumn<QString>("fileName");
    // A null array means no file is made, while QByteArray("") is empty but not null and writes an
    // empty file.
    QTest::addColumn<QByteArray>("content"); // null: the file is not made
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << u"gone.bmp"_s << QByteArray() << u"No such file"_s;
    QTest::newRow("not a picture")
        << u"text.bmp"_s << QByteArray("hello, not a bitmap") << u"Unsupported image format"_s;
    QTest::newRow("empty") << u"empty.bmp"_s << QByteArray("") << u"Unsupported image format"_s;
    QTest::newRow("a folder") << u"folder.bmp"_s << QByteArray() << u"it is a folder"_s;
}

void BuiltinEngineTest::unreadablePictureIsNamed()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);

    const QString path = m_dir->filePath(fileName);
    // The folder row also has null content, but it makes a directory under the picture's name.
    if (fileName == u"folder.bmp")
        QVERIFY(QDir().mkdir(path));
    else if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile closes when this block ends, so the bytes are on disk before the engine reads
        // them.
        file.write(content);
    }

    const QString target = m_dir->filePath(u"kept.potx"_s);
    const QImage earlier = builtin::test::quadrantPicture(8, 4);
    const QString earlierBmp = writeBmp(earlier, u"earlier.bmp"_s);
    {
        const auto presenter =
            builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(target, m_notifier));
        const auto app = presenter->createApplication();
        app->presentations()->add(msoTrue);
        app->setVisible(msoTrue);
        const auto fill = app->activePresentation()->slideMaster()->background()->fill();
        // A good picture is set first so the test can show that the failing call leaves it in
        // place.
        fill->userPicture(utf8(earlierBmp));
        try {
            fill->userPicture(utf8(path));
            QFAIL("the picture was taken");
        } catch (const AutomationError& e) {
            const QString text = QString::fromUtf8(e.what());
            // The message quotes the path in native separators, then gives the cause.
            QVERIFY2(text.contains(u'"' + QDir::toNativeSeparators(path) + u'"'), qPrintable(text));
            QVERIFY2(text.contains(cause), qPrintable(text));
        }
    }
    // The failed step left the earlier picture in place.
    const QImage stored = storedMasterPicture(target);
    QVERIFY(!stored.isNull());
    QCOMPARE(stored, earlier);
}

void BuiltinEngineTest::pictureIsReadAtOnce()
{
    const QImage picture = builtin::test::quadrantPicture(40, 30);
    const QString bmp = writeBmp(picture);
    const QString target = m_dir->filePath(u"later.potx"_s);
    // The builder deletes its temporary picture before it lets go of the application.
    bool removed = false;
    writeWithMasterPicture(bmp, target, m_notifier, [&] { removed = QFile::remove(bmp); });
    // If the removal had failed, a picture read at release time would also pass, and the test
    // would prove nothing.
    QVERIFY(removed);
    const QImage stored = storedMasterPicture(target);
    QVERIFY(!stored.isNull());
    QCOMPARE(stored, picture);
}

void BuiltinEngineTest::everyKindOfBitmapKeepsItsPixels_data()
{
    QTest::addColumn<QImage>("picture");
    // An odd size such as 61 pixels wide pads each row: 61 × 3 = 183 bytes becomes 184 in a 24-bit
    // BMP.
    const QImage colour = builtin::test::quadrantPicture(61, 37);
    QTest::newRow("24-bit") << colour;
    QTest::newRow("8-bit grey") << colour.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("8-bit palette") << colour.convertToFormat(QImage::Format_Indexed8);
    // ThresholdDither keeps the 1-bit picture as plain black and white areas instead of a dithered
    // pattern.
    QTest::newRow("1-bit") << colour.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

void BuiltinEngineTest::everyKindOfBitmapKeepsItsPixels()
{
    QFETCH(QImage, picture);

    const QString bmp = writeBmp(picture);
    const QString target = m_dir->filePath(u"kinds.potx"_s);
    writeWithMasterPicture(bmp, target, m_notifier);
    const QImage stored = storedMasterPicture(target);
    QVERIFY(!stored.isNull());
    // Every kind must come back with the pixels of its source, expressed as 32-bit RGB.
    QCOMPARE(stored, picture.convertToFormat(QImage::Format_RGB32));
}

void BuiltinEngineTest::invalidCallsFailClearly_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("description");

    // Each row pairs a call with the exact message it must raise, so a change in wording shows up
    // here.
    QTest::newRow("active presentation before any")
        << Step([](Application& app) { app.activePresentation(); })
        << u"Application.ActivePresentation: no presentation is open."_s;
    QTest::newRow("range of no slides")
        << Step([](Application& app) { app.presentations()->add(msoTrue)->slides()->range(); })
        << u"Slides.Range: the presentation has no slides."_s;
    QTest::newRow("visible neither true nor false")
        << Step([](Application& app) { app.setVisible(-2); })
        << u"Application.Visible: -2 is not a valid value; use msoTrue (-1) or msoFalse (0)."_s;
    // 0x1000000 is 16777216, one above the largest colour 0xFFFFFF.
    QTest::newRow("colour beyond white") << Step([](Application& app) {
        app.presentations()->add(msoTrue)->slideMaster()->background()->fill()->foreColor()->setRGB(
            0x1000000);
    }) << u"ColorFormat.RGB: 16777216 is not a colour; it must be from 0 to 16777215 (&HFFFFFF)."_s;
    QTest::newRow("scheme colour 9") << Step([](Application& app) {
        app.presentations()
            ->add(msoTrue)
            ->slideMaster()
            ->background()
            ->fill()
            ->backColor()
            ->setSchemeColor(9);
    }) << u"ColorFormat.SchemeColor: 9 is not a scheme colour; it must be from 1 to 8."_s;
    QTest::newRow("transparency above one") << Step([](Application& app) {
        app.presentations()->add(msoTrue)->slideMaster()->background()->fill()->setTransparency(
            1.5f);
    }) << u"FillFormat.Transparency: 1.5 is out of range; it must be from 0.0 to 1.0."_s;
    // 71 points is one below the smallest width of 72, which is one inch.
    QTest::newRow("slides narrower than an inch")
        << Step([](Application& app) { app.presentations()->add(msoTrue)->setSlideSize(71, 540); })
        << u"PageSetup.SlideWidth: 71 is out of range; it must be from 72 to 4032 points (1 to 56 "
           "inches)."_s;
    QTest::newRow("slides of no height")
        << Step([](Application& app) {
               // NaN fails the range check, and the message prints it as "nan".
               app.presentations()->add(msoTrue)->setSlideSize(720, std::nanf(""));
           })
        << u"PageSetup.SlideHeight: nan is out of range; it must be from 72 to 4032 points (1 to "
           "56 inches)."_s;
    QTest::newRow("follow master mixed")
        << Step([](Application& app) {
               const auto slides = app.presentations()->add(msoTrue)->slides();
               slides->add(1, ppLayoutTitle);
               slides->range()->setFollowMasterBackground(-2);
           })
        << u"SlideRange.FollowMasterBackground: -2 is not a valid value; use msoTrue (-1) or "
           "msoFalse (0)."_s;
}

void BuiltinEngineTest::invalidCallsFailClearly()
{
    QFETCH(Step, step);
    QFETCH(QString, description);

    const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
    const auto app = presenter->createApplication();
    try {
        step(*app);
        QFAIL("the call went through");
    } catch (const AutomationError& e) {
        // The whole message must match, not just part of it.
        QCOMPARE(QString::fromUtf8(e.what()), description);
    }
}

void BuiltinEngineTest::onlyAVisibleApplicationWrites_data()
{
    // Only the last value given to Visible counts: visible then hidden writes nothing, and hidden
    // then visible writes once.
    QTest::addColumn<QList<int>>("visibility"); // the values given to Application.Visible
    QTest::addColumn<int>("templates");
    QTest::newRow("never made visible") << QList<int>{} << 0;
    QTest::newRow("made visible") << QList<int>{msoTrue} << 1;
    QTest::newRow("made visible, then hidden") << QList<int>{msoTrue, msoFalse} << 0;
    QTest::newRow("hidden, then made visible") << QList<int>{msoFalse, msoTrue} << 1;
}

void BuiltinEngineTest::onlyAVisibleApplicationWrites()
{
    QFETCH(QList<int>, visibility);
    QFETCH(int, templates);

    const QString bmp = writeBmp(builtin::test::quadrantPicture(8, 4));
    {
        const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
        const auto app = presenter->createApplication();
        const auto created = app->presentations()->add(msoTrue);
        created->slides()->add(1, ppLayoutTitle);
        created->slideMaster()->background()->fill()->userPicture(utf8(bmp));
        for (int value : visibility)
            app->setVisible(value);
    }
    QCOMPARE(templatesWritten().size(), templates);
    QCOMPARE(m_notifier->written().size(), templates);
    // No failure is reported in any row, including the rows where nothing is written.
    QCOMPARE(m_notifier->failures(), QStringList());
}

void BuiltinEngineTest::writtenWhenTheLastReferenceGoes()
{
    const auto presenter = builtin::makeBuiltinPresenter(folderSettings());
    auto app = presenter->createApplication();
    auto created = app->presentations()->add(msoTrue);
    app->setVisible(msoTrue);
    auto fill = created->slideMaster()->background()->fill();

    // Like an automation server, the application lives on while any of its objects does.
    app.reset();
    created.reset();
    QCOMPARE(templatesWritten(), QStringList());
    // The object model still accepts changes after the application reference is gone, and they
    // reach the file.
    fill->foreColor()->setRGB(0x0000FF);
    // Releasing the last object writes the file.
    fill.reset();

    QCOMPARE(templatesWritten(), QStringList{u"Vellomark Template.potx"_s});
    const QByteArray master = builtin::test::entryData(
        builtin::test::readZip(readFile(m_dir->filePath(u"out/Vellomark Template.potx"_s))),
        u"ppt/slideMasters/slideMaster1.xml"_s);
    // RGB takes red in the low byte, so 0x0000FF is red and is stored as srgbClr "FF0000".
    QVERIFY2(master.contains("<a:srgbClr val=\"FF0000\"/>"), master.constData());
}

void BuiltinEngineTest::everyPresentationIsWritten()
{
    // Beside an explicit file, a second presentation gets a name of its own.
    const QString target = m_dir->filePath(u"two.pptx"_s);
    {
        const auto presenter =
            builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(target, m_notifier));
        const auto app = presenter->createApplication();
        app->presentations()->add(msoTrue)->slides()->add(1, ppLayoutTitle);
        // The second presentation is left with no slides.
        app->presentations()->add(msoFalse);
        app->setVisible(msoTrue);
        // The newest presentation is the active one.
        QVERIFY_THROWS_EXCEPTION(AutomationError, app->activePresentation()->slides()->range());
    }
    // The explicit target goes to the first presentation; the second one gets " 2" before the
    // ending, in the same folder.
    QCOMPARE(m_notifier->written(),
             (QStringList{QDir::toNativeSeparators(target),
                          QDir::toNativeSeparators(m_dir->filePath(u"two 2.pptx"_s))}));
    QCOMPARE(slideLayouts(builtin::test::readZip(readFile(target))), QList<int>{1});
    QCOMPARE(slideLayouts(builtin::test::readZip(readFile(m_dir->filePath(u"two 2.pptx"_s)))),
             QList<int>{});
}

void BuiltinEngineTest::outputFileEndingIsChecked()
{
    const QString target = m_dir->filePath(u"slides.ppt"_s);
    const builtin::EngineSettings settings = builtin::EngineSettings::forFile(target, m_notifier);
    // settingsProblem returns the text of the problem, and creating an application must throw with
    // the same text.
    const QString problem = builtin::settingsProblem(settings);
    QCOMPARE(problem,
             u"Cannot save the template \"%1\": the file name must end in .potx or .pptx"_s.arg(
                 QDir::toNativeSeparators(target)));
    try {
        builtin::makeBuiltinPresenter(settings)->createApplication();
        QFAIL("an application was made for a file it cannot write");
    } catch (const AutomationError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), problem);
    }
    // A refused file name must not leave any file behind.
    QVERIFY(!QFile::exists(target));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, and the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(BuiltinEngineTest)
#include "tst_engine.moc"
