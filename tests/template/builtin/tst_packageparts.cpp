#include "template/builtin/PackageParts.h"
#include "template/builtin/Packager.h"
#include "template/builtin/PngEncoder.h"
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

using namespace vellomark;
using namespace vellomark::builtin;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(vellomark::builtin::BackgroundFill)
Q_DECLARE_METATYPE(vellomark::builtin::SlideSize)
Q_DECLARE_METATYPE(vellomark::builtin::Document)
Q_DECLARE_METATYPE(vellomark::presentation::SlideLook)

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
    void lookColours_data();
    void lookColours();
    void panelsSitBehindThePlaceholders_data();
    void panelsSitBehindThePlaceholders();
    void designedPackageStoresItsRenderingCompact();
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

// The text from the first `from` to the end of the first `to` after it, or empty.
QByteArray between(const QByteArray& xml, const QByteArray& from, const QByteArray& to)
{
    const qsizetype start = xml.indexOf(from);
    const qsizetype end = start < 0 ? -1 : xml.indexOf(to, start);
    return end < 0 ? QByteArray() : xml.mid(start, end + to.size() - start);
}

using presentation::SlideLook;

// A look with colours that tell every scheme slot apart: dk1 101820, lt1 F8F4F0, dk2 203040,
// lt2 F0E0D0 (the object model's 0x00BBGGRR turned round).
SlideLook schemeLook(bool lightText)
{
    SlideLook look;
    look.scheme.dark1 = 0x201810;
    look.scheme.light1 = 0xF0F4F8;
    look.scheme.dark2 = 0x403020;
    look.scheme.light2 = 0xD0E0F0;
    look.scheme.accents = {0x0000C0, 0x00A000, 0x800000, 0x00C0C0, 0xC000C0, 0xC0C000};
    look.scheme.hyperlink = 0x804000;
    look.scheme.followedHyperlink = 0x400080;
    look.lightText = lightText;
    look.titleColour = lightText ? look.scheme.light1 : look.scheme.dark1;
    look.bodyColour = look.titleColour;
    return look;
}

Document lookDocument(const SlideLook& look, const SlideSize& size = standardSlideSize)
{
    Document document = fixedDocument();
    document.look = look;
    document.slideSize = size;
    return document;
}

QByteArray solidFill(const char* colour)
{
    return QByteArray("<a:solidFill>") + colour + "</a:solidFill>";
}

// One shape of a part's shape tree, as far as the panels' tests look at it.
struct TreeShape
{
    bool placeholder = false;
    QRect box; // EMU
    QString geometry;
    QString guide;
    QString colour; // the fill's srgbClr or schemeClr value
    int alpha = 100000;
    bool outline = true; // false: a:ln holds a:noFill
};

QList<TreeShape> treeShapes(const QByteArray& xml)
{
    QList<TreeShape> shapes;
    QXmlStreamReader reader(xml);
    bool inLine = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.qualifiedName() == u"a:ln")
            inLine = false;
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.qualifiedName();
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto value = [&](const char* attribute) {
            return attributes.value(QLatin1String(attribute)).toString();
        };
        if (name == u"p:sp") {
            shapes.append(TreeShape{});
            continue;
        }
        if (shapes.isEmpty())
            continue;
        TreeShape& shape = shapes.back();
        if (name == u"p:ph")
            shape.placeholder = true;
        else if (name == u"a:off")
            shape.box.moveTo(value("x").toInt(), value("y").toInt());
        else if (name == u"a:ext")
            shape.box.setSize(QSize(value("cx").toInt(), value("cy").toInt()));
        else if (name == u"a:prstGeom")
            shape.geometry = value("prst");
        else if (name == u"a:gd")
            shape.guide = value("name") + u' ' + value("fmla");
        else if ((name == u"a:srgbClr" || name == u"a:schemeClr") && !inLine)
            shape.colour = value("val");
        else if (name == u"a:alpha")
            shape.alpha = value("val").toInt();
        else if (name == u"a:ln")
            inLine = true;
        else if (name == u"a:noFill" && inLine)
            shape.outline = false;
    }
    return shapes;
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

    document = Document{};
    document.slides = fixedDocument().slides;
    QTest::newRow("untouched background") << document << u"plain.potx"_s;

    document = fixedDocument(picture);
    for (Slide& slide : document.slides) {
        slide.followMasterBackground = false;
        slide.displayMasterShapes = false;
        slide.background = document.masterBackground;
    }
    QTest::newRow("slides with their own background") << document << u"own.potx"_s;

    SlideLook look = schemeLook(true);
    look.textColours = {{presentation::ppLayoutTitle, SlideLook::Role::Body, 0x123456},
                        {presentation::ppLayoutText, SlideLook::Role::Title, 0xF0F4F8}};
    look.panels = {{presentation::ppLayoutTitle, SlideLook::Role::Title, 0.075f, 0.31f, 0.85f,
                    0.21f, 0x201810, 0.3f, 0.1f},
                   {presentation::ppLayoutText, SlideLook::Role::Body, 0.05f, 0.233f, 0.9f, 0.66f,
                    0x0000C0, 0.0f, 0.03f}};
    document = lookDocument(look, widescreenSlideSize);
    document.masterBackground.picture = std::make_shared<const QImage>(picture);
    QTest::newRow("a dark picture's look, with panels") << document << u"look.potx"_s;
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

void PackagePartsTest::lookColours_data()
{
    QTest::addColumn<SlideLook>("look");
    QTest::addColumn<QByteArray>("colourMap");
    QTest::addColumn<QByteArray>("titleFill");
    QTest::addColumn<QByteArray>("bodyFill");
    QTest::addColumn<QString>("overridden"); // the layout part whose placeholder differs
    QTest::addColumn<QByteArray>("overrideStyle");

    const QByteArray plainMap = R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" )";
    const QByteArray swappedMap = R"(<p:clrMap bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" )";

    // A light picture: dark text, and the content layout's body, over a dark patch, light.
    SlideLook look = schemeLook(false);
    look.textColours = {{presentation::ppLayoutText, SlideLook::Role::Body, 0xF0F4F8}};
    QTest::newRow("light picture")
        << look << plainMap << solidFill(R"(<a:schemeClr val="tx1"/>)")
        << solidFill(R"(<a:schemeClr val="tx1"/>)") << u"ppt/slideLayouts/slideLayout2.xml"_s
        << QByteArray("<a:lstStyle><a:lvl1pPr><a:defRPr>") +
               solidFill(R"(<a:schemeClr val="bg1"/>)") + "</a:defRPr></a:lvl1pPr>";

    // A dark picture: light text through the swapped map, and the title slide's title dark.
    look = schemeLook(true);
    look.textColours = {{presentation::ppLayoutTitle, SlideLook::Role::Title, 0x201810}};
    QTest::newRow("dark picture") << look << swappedMap << solidFill(R"(<a:schemeClr val="tx1"/>)")
                                  << solidFill(R"(<a:schemeClr val="tx1"/>)")
                                  << u"ppt/slideLayouts/slideLayout1.xml"_s
                                  << QByteArray("<a:lstStyle><a:lvl1pPr><a:defRPr>") +
                                         solidFill(R"(<a:schemeClr val="bg1"/>)") +
                                         "</a:defRPr></a:lvl1pPr></a:lstStyle>";

    // Colours no text or background name gives are written as they are; dk2 is tx2.
    look = schemeLook(false);
    look.titleColour = look.scheme.dark2;
    look.bodyColour = 0x123456;
    look.textColours = {{presentation::ppLayoutTitle, SlideLook::Role::Body, 0x00FF80}};
    QTest::newRow("colours outside the text names")
        << look << plainMap << solidFill(R"(<a:schemeClr val="tx2"/>)")
        << solidFill(R"(<a:srgbClr val="563412"/>)") << u"ppt/slideLayouts/slideLayout1.xml"_s
        << QByteArray(R"(<a:lstStyle><a:lvl1pPr marL="0" indent="0" algn="ctr"><a:buNone/>)"
                      R"(<a:defRPr sz="2400">)") +
               solidFill(R"(<a:srgbClr val="80FF00"/>)") + "</a:defRPr></a:lvl1pPr>";
}

void PackagePartsTest::lookColours()
{
    QFETCH(SlideLook, look);
    QFETCH(QByteArray, colourMap);
    QFETCH(QByteArray, titleFill);
    QFETCH(QByteArray, bodyFill);
    QFETCH(QString, overridden);
    QFETCH(QByteArray, overrideStyle);

    const std::vector<PackagePart> parts =
        packageParts(lookDocument(look), fixedProperties(), PackageKind::Template);

    const QByteArray theme = findPart(parts, u"ppt/theme/theme1.xml"_s)->data;
    QCOMPARE(between(theme, "<a:clrScheme", "</a:clrScheme>"),
             QByteArray(R"(<a:clrScheme name="Vellomark">)"
                        R"(<a:dk1><a:srgbClr val="101820"/></a:dk1>)"
                        R"(<a:lt1><a:srgbClr val="F8F4F0"/></a:lt1>)"
                        R"(<a:dk2><a:srgbClr val="203040"/></a:dk2>)"
                        R"(<a:lt2><a:srgbClr val="F0E0D0"/></a:lt2>)"
                        R"(<a:accent1><a:srgbClr val="C00000"/></a:accent1>)"
                        R"(<a:accent2><a:srgbClr val="00A000"/></a:accent2>)"
                        R"(<a:accent3><a:srgbClr val="000080"/></a:accent3>)"
                        R"(<a:accent4><a:srgbClr val="C0C000"/></a:accent4>)"
                        R"(<a:accent5><a:srgbClr val="C000C0"/></a:accent5>)"
                        R"(<a:accent6><a:srgbClr val="00C0C0"/></a:accent6>)"
                        R"(<a:hlink><a:srgbClr val="004080"/></a:hlink>)"
                        R"(<a:folHlink><a:srgbClr val="800040"/></a:folHlink>)"
                        R"(</a:clrScheme>)"));

    const QByteArray master = findPart(parts, u"ppt/slideMasters/slideMaster1.xml"_s)->data;
    QVERIFY2(master.contains(QByteArray(colourMap + R"(accent1="accent1" accent2="accent2" )"
                                                    R"(accent3="accent3" accent4="accent4" )"
                                                    R"(accent5="accent5" accent6="accent6" )"
                                                    R"(hlink="hlink" folHlink="folHlink"/>)")),
             master.constData());
    // The title's one level and all nine of the body take their colours; other text keeps
    // the theme's text colour.
    const QByteArray titleStyle = between(master, "<p:titleStyle>", "</p:titleStyle>");
    QCOMPARE(titleStyle.count(titleFill), 1);
    QCOMPARE(titleStyle.count("<a:solidFill>"), 1);
    const QByteArray bodyStyle = between(master, "<p:bodyStyle>", "</p:bodyStyle>");
    QCOMPARE(bodyStyle.count(bodyFill), 9);
    QCOMPARE(bodyStyle.count("<a:solidFill>"), 9);
    const QByteArray otherStyle = between(master, "<p:otherStyle>", "</p:otherStyle>");
    QCOMPARE(otherStyle.count(solidFill(R"(<a:schemeClr val="tx1"/>)")), 9);

    // The one placeholder whose colour differs carries it; no other text does.
    for (const QString& layout :
         {u"ppt/slideLayouts/slideLayout1.xml"_s, u"ppt/slideLayouts/slideLayout2.xml"_s}) {
        const QByteArray xml = findPart(parts, layout)->data;
        QCOMPARE(xml.count("<a:solidFill>") > 0, layout == overridden);
        if (layout == overridden)
            QVERIFY2(xml.contains(overrideStyle), xml.constData());
    }
    // A body's colour holds on every level; a title has one.
    const QByteArray layout = findPart(parts, overridden)->data;
    const bool body = look.textColours.front().role == SlideLook::Role::Body;
    QCOMPARE(layout.count("<a:solidFill>"), body ? 9 : 1);
}

// Where the panels go on either shape of slide: their frames at the shares of the slide,
// corners, opacity and colour as the look says, each behind the placeholders of its layout.
void PackagePartsTest::panelsSitBehindThePlaceholders_data()
{
    QTest::addColumn<SlideSize>("size");
    QTest::addColumn<QRect>("titleSlidePanel");   // EMU
    QTest::addColumn<QRect>("contentSlidePanel"); // EMU
    QTest::newRow("4:3") << standardSlideSize << QRect(685800, 2125980, 7772400, 1440180)
                         << QRect(457200, 1597914, 8229600, 4526280);
    QTest::newRow("16:9") << widescreenSlideSize << QRect(914400, 2125980, 10363200, 1440180)
                          << QRect(609600, 1597914, 10972800, 4526280);
}

void PackagePartsTest::panelsSitBehindThePlaceholders()
{
    QFETCH(SlideSize, size);
    QFETCH(QRect, titleSlidePanel);
    QFETCH(QRect, contentSlidePanel);

    SlideLook look = schemeLook(false);
    // Listed in another order than the layouts', and one layout with two panels.
    look.panels = {{presentation::ppLayoutText, SlideLook::Role::Body, 0.05f, 0.233f, 0.9f, 0.66f,
                    0xF0F4F8, 0.25f, 0.03f},
                   {presentation::ppLayoutTitle, SlideLook::Role::Title, 0.075f, 0.31f, 0.85f,
                    0.21f, 0x123456, 0.447f, 0.1f},
                   {presentation::ppLayoutText, SlideLook::Role::Title, 0.05f, 0.04f, 0.9f, 0.167f,
                    0x201810, 0.0f, 0.5f}};
    const std::vector<PackagePart> parts =
        packageParts(lookDocument(look, size), fixedProperties(), PackageKind::Template);

    // The panel, then title, subtitle, date, footer and slide number.
    const QList<TreeShape> titleSlide =
        treeShapes(findPart(parts, u"ppt/slideLayouts/slideLayout1.xml"_s)->data);
    QCOMPARE(titleSlide.size(), 6);
    QVERIFY(!titleSlide[0].placeholder);
    for (qsizetype i = 1; i < titleSlide.size(); ++i)
        QVERIFY(titleSlide[i].placeholder);
    QCOMPARE(titleSlide[0].box, titleSlidePanel);
    QCOMPARE(titleSlide[0].geometry, u"roundRect"_s);
    // A tenth of the height is a tenth of the shorter side.
    QCOMPARE(titleSlide[0].guide, u"adj val 10000"_s);
    QCOMPARE(titleSlide[0].colour, u"563412"_s);
    // 55.3 % opaque: up to a whole percent, and two points more to keep the text's contrast
    // when rendered.
    QCOMPARE(titleSlide[0].alpha, 58000);
    QVERIFY(!titleSlide[0].outline);

    // Two panels, then title, content, date, footer and slide number.
    const QList<TreeShape> contentSlide =
        treeShapes(findPart(parts, u"ppt/slideLayouts/slideLayout2.xml"_s)->data);
    QCOMPARE(contentSlide.size(), 7);
    QVERIFY(!contentSlide[0].placeholder && !contentSlide[1].placeholder);
    for (qsizetype i = 2; i < contentSlide.size(); ++i)
        QVERIFY(contentSlide[i].placeholder);
    QCOMPARE(contentSlide[0].box, contentSlidePanel);
    QCOMPARE(contentSlide[0].guide, u"adj val 3000"_s);
    // The light panel is the background colour of the light picture's map.
    QCOMPARE(contentSlide[0].colour, u"bg1"_s);
    QCOMPARE(contentSlide[0].alpha, 77000);
    // Opaque, and rounded to a half of its height: as round as a rectangle gets.
    QCOMPARE(contentSlide[1].guide, u"adj val 50000"_s);
    QCOMPARE(contentSlide[1].colour, u"tx1"_s);
    QCOMPARE(contentSlide[1].alpha, 100000);
    QVERIFY(!contentSlide[1].outline);

    // Every shape of a part has an id of its own.
    for (const QString& layout :
         {u"ppt/slideLayouts/slideLayout1.xml"_s, u"ppt/slideLayouts/slideLayout2.xml"_s}) {
        QXmlStreamReader reader(findPart(parts, layout)->data);
        std::set<QString> ids;
        int shapes = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement &&
                reader.qualifiedName() == u"p:cNvPr") {
                ids.insert(reader.attributes().value(u"id"_s).toString());
                ++shapes;
            }
        }
        QCOMPARE(int(ids.size()), shapes);
    }
}

// A designed template of a small picture: the picture on the master stays the PNG it was,
// the content layouts' rendering of it goes in as the smaller JPEG, each named as what it
// is, and the package holds.
void PackagePartsTest::designedPackageStoresItsRenderingCompact()
{
    const QImage picture = test::photoLikePicture(451, 254);
    Document document = lookDocument(schemeLook(true), widescreenSlideSize);
    document.masterBackground = pictureFill(picture);
    document.contentBackground.own = true;
    document.contentBackground.source = PictureSource::Rendering;
    document.contentBackground.picture =
        std::make_shared<const QImage>(test::photoLikePicture(451, 254, 0.4));
    const QByteArray package = packageBytes(document, fixedProperties(), PackageKind::Template);

    const std::vector<test::ZipEntry> entries = test::readZip(package);
    QCOMPARE(test::entryData(entries, u"ppt/media/image1.png"_s),
             encodePng(picture.convertToFormat(QImage::Format_RGB32)));
    QVERIFY(!test::entryData(entries, u"ppt/media/image2.jpeg"_s).isEmpty());
    const QByteArray types = test::entryData(entries, u"[Content_Types].xml"_s);
    QVERIFY(types.contains(R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)"));
    QVERIFY(types.contains(R"(<Default Extension="png" ContentType="image/png"/>)"));

    bool skipped = false;
    const QString problems = test::validatorProblems(package, u"designed.potx"_s, skipped);
    if (skipped)
        QSKIP("xmllint is not installed (Debian: libxml2-utils); the schemas cannot be checked");
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_GUILESS_MAIN(PackagePartsTest)
#include "tst_packageparts.moc"
