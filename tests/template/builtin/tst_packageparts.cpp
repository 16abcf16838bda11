#include "template/builtin/PackageParts.h"
#include "template/builtin/Packager.h"
#include "template/builtin/TemplateWriter.h"
#include "template/builtin/ZipLibrary.h"
#include "tests/template/builtin/BuiltinTestSupport.h"
#include "tests/template/builtin/ExpectedParts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QtTest>
#include <set>
#include <thread>

using namespace vellomark::builtin;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vellomark::builtin::BackgroundFill)
Q_DECLARE_METATYPE(vellomark::builtin::Document)

class PackagePartsTest : public QObject
{
    Q_OBJECT

private slots:
    void partsAreExact_data();
    void partsAreExact();
    void threadsZipWhileTheLibraryLoads();
    void packageHoldsThePartsInOrder();
    void relationshipsPointAtParts();
    void sameInputGivesSameBytes();
    void masterBackground_data();
    void masterBackground();
    void slideWithItsOwnBackground();
    void writtenFilesPassTheValidator_data();
    void writtenFilesPassTheValidator();
};

namespace {

const QDateTime fixedCreated(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
const QDateTime fixedModified(QDate(2024, 5, 6), QTime(8, 9, 10), QTimeZone::utc());

DocumentProperties fixedProperties(const QDateTime& modified = fixedModified)
{
    return {u"Vellomark Template"_s, u"Vellomark"_s, fixedCreated, modified};
}

BackgroundFill pictureFill(const QImage& picture)
{
    BackgroundFill fill;
    fill.own = true;
    fill.foreColor = FillColour{FillColour::Kind::Rgb, qRgb(255, 255, 255), 0};
    fill.backColor = FillColour{FillColour::Kind::Scheme, 0, 6};
    fill.picture = std::make_shared<const QImage>(picture);
    return fill;
}

// What the builder's click leaves: a title slide, a title-and-content slide, both
// following the master, whose background is the picture.
Document fixedDocument(const QImage& picture = test::quadrantPicture(4, 2))
{
    Document document;
    document.slides = {Slide{SlideLayout::Title, true, true, {}, 1},
                       Slide{SlideLayout::TitleAndContent, true, true, {}, 2}};
    document.masterBackground = pictureFill(picture);
    return document;
}

const PackagePart* findPart(const std::vector<PackagePart>& parts, const QString& name)
{
    for (const PackagePart& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

// The text between the first <p:bg> and its end, or empty.
QByteArray backgroundElement(const QByteArray& xml)
{
    const qsizetype from = xml.indexOf("<p:bg>");
    const qsizetype to = xml.indexOf("</p:bg>");
    return from < 0 || to < 0 ? QByteArray() : xml.mid(from, to + 7 - from);
}

} // namespace

void PackagePartsTest::partsAreExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    for (const expected::Part& part : expected::parts)
        QTest::newRow(part.name) << QString::fromUtf8(part.name) << QByteArray(part.xml);
}

void PackagePartsTest::partsAreExact()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);

    const std::vector<PackagePart> parts =
        packageParts(fixedDocument(), fixedProperties(), PackageKind::Template);
    const PackagePart* part = findPart(parts, name);
    QVERIFY2(part, qPrintable(name + u" is missing"_s));
    const QString difference = test::firstDifference(part->data, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PackagePartsTest::threadsZipWhileTheLibraryLoads()
{
    // The first packages of the process: the zip library is still loading in the
    // background when the threads ask for it, and every one of them must wait for it.
    const std::vector<PackagePart> parts = packageParts(fixedDocument(test::quadrantPicture(4, 2)),
                                                        fixedProperties(), PackageKind::Template);
    loadZipLibraryInBackground();
    std::vector<QByteArray> packages(4);
    std::vector<std::thread> threads;
    for (QByteArray& package : packages)
        threads.emplace_back([&parts, &package] {
            loadZipLibraryInBackground();
            package = zipPackage(parts);
        });
    for (std::thread& thread : threads)
        thread.join();

    for (const QByteArray& package : packages) {
        QCOMPARE(package, packages.front());
        QString error;
        QCOMPARE(test::readZip(package, &error).size(), parts.size());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void PackagePartsTest::packageHoldsThePartsInOrder()
{
    const QImage picture = test::quadrantPicture(4, 2);
    const std::vector<PackagePart> parts =
        packageParts(fixedDocument(picture), fixedProperties(), PackageKind::Template);
    const QByteArray package = zipPackage(parts);

    QString error;
    const std::vector<test::ZipEntry> entries = test::readZip(package, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList names;
    for (const test::ZipEntry& entry : entries)
        names.append(entry.name);
    QStringList expectedNames;
    for (const expected::Part& part : expected::parts)
        expectedNames.append(QString::fromUtf8(part.name));
    expectedNames.append(u"ppt/media/image1.png"_s);
    QCOMPARE(names, expectedNames);

    for (size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].data, parts[i].data);
        // The picture is compressed already; zipping it again only costs time.
        QCOMPARE(entries[i].stored, entries[i].name.endsWith(u".png"_s));
    }

    // 1980-01-01 00:00 in every local header, so the date never changes the bytes.
    for (const auto& [time, date] : test::localHeaderStamps(package)) {
        QCOMPARE(time, quint16(0));
        QCOMPARE(date, quint16((1 << 5) | 1));
    }
    QCOMPARE(test::localHeaderStamps(package).size(), entries.size());

    // Every part has a content type, by its extension or of its own.
    QXmlStreamReader types(entries.front().data);
    QStringList defaults;
    QStringList overrides;
    while (!types.atEnd()) {
        if (types.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (types.name() == u"Default")
            defaults.append(types.attributes().value(u"Extension"_s).toString());
        else if (types.name() == u"Override")
            overrides.append(types.attributes().value(u"PartName"_s).toString());
    }
    for (const test::ZipEntry& entry : entries) {
        if (entry.name == u"[Content_Types].xml")
            continue;
        QVERIFY2(overrides.contains(u'/' + entry.name) ||
                     defaults.contains(entry.name.section(u'.', -1)),
                 qPrintable(entry.name + u" has no content type"_s));
    }

    QImage stored;
    QVERIFY(stored.loadFromData(entries.back().data, "PNG"));
    QCOMPARE(stored.convertToFormat(QImage::Format_RGB32), picture);
}

void PackagePartsTest::relationshipsPointAtParts()
{
    const std::vector<PackagePart> parts =
        packageParts(fixedDocument(), fixedProperties(), PackageKind::Presentation);
    std::set<QString> names;
    for (const PackagePart& part : parts)
        names.insert(part.name);

    int checked = 0;
    for (const PackagePart& part : parts) {
        if (!part.name.endsWith(u".rels"_s))
            continue;
        // "ppt/slides/_rels/slide1.xml.rels" speaks for "ppt/slides/slide1.xml".
        const QString source = part.name.section(u"_rels/"_s, 0, 0);
        QXmlStreamReader xml(part.data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"Relationship")
                continue;
            const QString target = xml.attributes().value(u"Target"_s).toString();
            const QString resolved = QDir::cleanPath(source + target);
            QVERIFY2(names.count(resolved),
                     qPrintable(part.name + u" points at a missing "_s + resolved));
            ++checked;
        }
        QVERIFY2(!xml.hasError(), qPrintable(part.name + u": "_s + xml.errorString()));
    }
    QVERIFY(checked > 10);
}

void PackagePartsTest::sameInputGivesSameBytes()
{
    const QImage picture = test::busyPicture(64, 48);
    // The same pixels in another picture object must not change the bytes either.
    const QByteArray first =
        packageBytes(fixedDocument(picture), fixedProperties(), PackageKind::Template);
    const QByteArray second =
        packageBytes(fixedDocument(picture.copy()), fixedProperties(), PackageKind::Template);
    QCOMPARE(first, second);

    // A later save differs in the modification time, and nowhere else.
    const QByteArray later =
        packageBytes(fixedDocument(picture), fixedProperties(fixedModified.addSecs(3600)),
                     PackageKind::Template);
    const std::vector<test::ZipEntry> a = test::readZip(first);
    const std::vector<test::ZipEntry> b = test::readZip(later);
    QCOMPARE(a.size(), b.size());
    QStringList differing;
    for (size_t i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].name, b[i].name);
        if (a[i].data != b[i].data)
            differing.append(a[i].name);
    }
    QCOMPARE(differing, QStringList{u"docProps/core.xml"_s});
}

void PackagePartsTest::masterBackground_data()
{
    QTest::addColumn<BackgroundFill>("fill");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("hasPicture");

    const QImage picture = test::quadrantPicture(4, 2);
    BackgroundFill fill;
    QTest::newRow("untouched: the theme's background")
        << fill
        << QByteArray("<p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>")
        << false;

    fill = pictureFill(picture);
    fill.visible = false;
    QTest::newRow("made invisible, picture and all")
        << fill << QByteArray("<p:bg><p:bgPr><a:noFill/><a:effectLst/></p:bgPr></p:bg>") << false;

    fill = BackgroundFill{};
    fill.own = true;
    fill.foreColor = FillColour{FillColour::Kind::Rgb, qRgb(0x33, 0x66, 0x99), 0};
    QTest::newRow("fore colour, no picture")
        << fill
        << QByteArray("<p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"336699\"/></a:solidFill>"
                      "<a:effectLst/></p:bgPr></p:bg>")
        << false;

    fill.foreColor = FillColour{FillColour::Kind::Scheme, 0, 6};
    fill.transparency = 0.5f;
    QTest::newRow("translucent scheme colour")
        << fill
        << QByteArray("<p:bg><p:bgPr><a:solidFill><a:schemeClr val=\"accent2\"><a:alpha "
                      "val=\"50000\"/></a:schemeClr></a:solidFill><a:effectLst/></p:bgPr></p:bg>")
        << false;

    fill = BackgroundFill{};
    fill.own = true;
    QTest::newRow("made visible and nothing else")
        << fill
        << QByteArray("<p:bg><p:bgPr><a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill>"
                      "<a:effectLst/></p:bgPr></p:bg>")
        << false;

    fill = pictureFill(picture);
    fill.transparency = 0.25f;
    QTest::newRow("translucent picture")
        << fill
        << QByteArray("<p:bg><p:bgPr><a:blipFill dpi=\"0\" rotWithShape=\"1\"><a:blip "
                      "r:embed=\"rId4\"><a:alphaModFix amt=\"75000\"/></a:blip><a:srcRect/>"
                      "<a:stretch><a:fillRect/></a:stretch></a:blipFill><a:effectLst/>"
                      "</p:bgPr></p:bg>")
        << true;
}

void PackagePartsTest::masterBackground()
{
    QFETCH(BackgroundFill, fill);
    QFETCH(QByteArray, expected);
    QFETCH(bool, hasPicture);

    Document document = fixedDocument();
    document.masterBackground = fill;
    const std::vector<PackagePart> parts =
        packageParts(document, fixedProperties(), PackageKind::Template);

    const QByteArray master = findPart(parts, u"ppt/slideMasters/slideMaster1.xml"_s)->data;
    const QString difference = test::firstDifference(backgroundElement(master), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const QByteArray relationships =
        findPart(parts, u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s)->data;
    QCOMPARE(relationships.contains("../media/image1.png"), hasPicture);
    QCOMPARE(findPart(parts, u"ppt/media/image1.png"_s) != nullptr, hasPicture);
    QCOMPARE(findPart(parts, u"[Content_Types].xml"_s)->data.contains("Extension=\"png\""),
             hasPicture);
}

void PackagePartsTest::slideWithItsOwnBackground()
{
    Document document = fixedDocument();
    Slide& second = document.slides[1];
    second.followMasterBackground = false;
    second.background = document.masterBackground;
    second.displayMasterShapes = false;

    const std::vector<PackagePart> parts =
        packageParts(document, fixedProperties(), PackageKind::Template);
    const QByteArray slide = findPart(parts, u"ppt/slides/slide2.xml"_s)->data;
    QVERIFY(slide.contains("showMasterSp=\"0\""));
    QVERIFY(backgroundElement(slide).contains("<a:blip r:embed=\"rId2\"/>"));
    QVERIFY(findPart(parts, u"ppt/slides/_rels/slide2.xml.rels"_s)
                ->data.contains("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
                                "officeDocument/2006/relationships/image\" "
                                "Target=\"../media/image1.png\""));
    // The first slide still follows the master, and the one picture is stored once.
    QVERIFY(backgroundElement(findPart(parts, u"ppt/slides/slide1.xml"_s)->data).isEmpty());
    int pictures = 0;
    for (const PackagePart& part : parts)
        pictures += part.name.startsWith(u"ppt/media/"_s) ? 1 : 0;
    QCOMPARE(pictures, 1);
}

void PackagePartsTest::writtenFilesPassTheValidator_data()
{
    QTest::addColumn<Document>("document");
    QTest::addColumn<QString>("fileName");

    const QImage picture = test::busyPicture(80, 60);
    QTest::newRow("template") << fixedDocument(picture) << u"builder.potx"_s;
    QTest::newRow("presentation") << fixedDocument(picture) << u"builder.pptx"_s;

    Document document = fixedDocument(picture);
    document.slides.clear();
    QTest::newRow("no slides") << document << u"empty.potx"_s;

    document = fixedDocument(picture);
    document.masterBackground.visible = false;
    QTest::newRow("invisible fill") << document << u"nofill.potx"_s;

    document = fixedDocument(picture);
    document.masterBackground.picture.reset();
    document.masterBackground.transparency = 0.3f;
    QTest::newRow("translucent colour") << document << u"colour.pptx"_s;

    document = Document{fixedDocument().slides, {}, {}, {}};
    QTest::newRow("untouched background") << document << u"plain.potx"_s;

    document = fixedDocument(picture);
    for (Slide& slide : document.slides) {
        slide.followMasterBackground = false;
        slide.displayMasterShapes = false;
        slide.background = document.masterBackground;
    }
    QTest::newRow("slides with their own background") << document << u"own.potx"_s;
}

void PackagePartsTest::writtenFilesPassTheValidator()
{
    QFETCH(Document, document);
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(packageBytes(document, fixedProperties(), *packageKindFor(path)));
    file.close();

    bool skipped = false;
    const QString problems = test::validatorProblems(path, skipped);
    if (skipped)
        QSKIP("xmllint is not installed (Debian: libxml2-utils); the schemas cannot be checked");
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_GUILESS_MAIN(PackagePartsTest)
#include "tst_packageparts.moc"
