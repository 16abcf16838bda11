// Renders templates the builder made with the engine, in both slide shapes, with
// LibreOffice: both pages compared with the picture at the page's own proportions (the
// master carries the picture, the slides show it, nothing is stretched), and, with colours
// from the picture, text put into the slides read against what it sits on.

#include "core/SlideShape.h"
#include "template/PictureLook.h"
#include "template/TemplateDesign.h"
#include "template/builtin/Packager.h"
#include "tests/support/BuilderRun.h"
#include "tests/support/ContrastRule.h"
#include "tests/template/builtin/BuiltinTestSupport.h"
#include "theme/DesignedLayouts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace vellomark;
using namespace Qt::StringLiterals;

class RenderingTest : public QObject
{
    Q_OBJECT

private slots:
    void slidesShowThePictureUnstretched_data();
    void slidesShowThePictureUnstretched();
    void textIsReadableOnThePicture_data();
    void textIsReadableOnThePicture();
};

namespace {

// Red grows to the right and green downwards: a missing, stretched, shifted, tiled or
// letterboxed picture moves the colours somewhere else.
QImage gradientPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(
                x, y, qRgb(x * 255 / (picture.width() - 1), y * 255 / (picture.height() - 1), 96));
    }
    return picture;
}

// Runs a program to its end, or stops it after the time allowed; returns its output.
bool run(const QString& program, const QStringList& arguments, QString& output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        output = program + u" did not finish in three minutes"_s;
        return false;
    }
    output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Renders the file's slides with a private LibreOffice profile into page-1.png, page-2.png
// ... in the folder, at the resolution; pictures go into the PDF without loss, so that the
// pages show the template's own pixels.
bool renderPages(const QString& file, const QTemporaryDir& dir, int dotsPerInch, QString& output)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    const QString profile = QUrl::fromLocalFile(dir.filePath(u"profile"_s)).toString();
    const QString filter =
        uR"(pdf:impress_pdf_Export:{"UseLosslessCompression":{"type":"boolean","value":"true"},)"
        uR"("ReduceImageResolution":{"type":"boolean","value":"false"}})"_s;
    const QString pdf = dir.filePath(QFileInfo(file).completeBaseName() + u".pdf"_s);
    return run(soffice,
               {u"-env:UserInstallation="_s + profile, u"--headless"_s, u"--convert-to"_s, filter,
                u"--outdir"_s, dir.path(), file},
               output) &&
           run(pdftoppm,
               {u"-r"_s, QString::number(dotsPerInch), u"-png"_s, pdf, dir.filePath(u"page"_s)},
               output);
}

// A pale sky-blue to mid-blue gradient, lightest at the top left.
QImage blueGradient(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double t = (double(x) / size.width() + double(y) / size.height()) / 2;
            row[x] = qRgb(int(200 - 90 * t), int(225 - 70 * t), int(250 - 25 * t));
        }
    }
    return picture;
}

// A busy photograph whose left half is in deep shadow: no one text colour reads on both
// halves, so the text areas across them need panels.
QImage halfDarkPhoto(QSize size)
{
    QImage picture = builtin::test::photoLikePicture(size.width(), size.height(), 1.0, 11);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width() * 45 / 100; ++x)
            row[x] = qRgb(qRed(row[x]) / 5, qGreen(row[x]) / 5, qBlue(row[x]) / 5);
    }
    return picture;
}

QRgb rgbOf(std::int32_t automationColour)
{
    return qRgb(automationColour & 0xFF, (automationColour >> 8) & 0xFF,
                (automationColour >> 16) & 0xFF);
}

const QByteArray emptyParagraph = "<a:p><a:endParaRPr lang=\"en-US\"/></a:p>";

QByteArray paragraph(const char* text)
{
    return QByteArray("<a:p><a:r><a:rPr lang=\"en-US\" dirty=\"0\"/><a:t>") + text +
           "</a:t></a:r></a:p>";
}

// The slide with a line of title and three lines of body (or subtitle) text in its empty
// placeholders, as a person would type them.
QByteArray withSampleText(QByteArray slide)
{
    const qsizetype title = slide.indexOf(emptyParagraph);
    slide.replace(title, emptyParagraph.size(), paragraph("Harbour lights at dusk"));
    const qsizetype body = slide.indexOf(emptyParagraph, title);
    slide.replace(body, emptyParagraph.size(),
                  QByteArray(paragraph("Where the year took us") +
                             paragraph("What the numbers say") +
                             paragraph("Next steps for spring")));
    return slide;
}

// Rewrites the package with sample text on its two slides.
bool addSampleText(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    std::vector<builtin::PackagePart> parts;
    for (builtin::test::ZipEntry& entry : builtin::test::readZip(in.readAll())) {
        if (entry.name == u"ppt/slides/slide1.xml" || entry.name == u"ppt/slides/slide2.xml")
            entry.data = withSampleText(entry.data);
        parts.push_back({entry.name, {}, entry.data, !entry.stored});
    }
    in.close();
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(builtin::zipPackage(parts)) > 0;
}

double contrastRatio(QRgb a, double red, double green, double blue)
{
    const double la = contrast::relativeLuminance(qRed(a), qGreen(a), qBlue(a));
    const double lb = contrast::relativeLuminance(red, green, blue);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How text of one colour reads in one placeholder's frame on a rendered page.
struct TextReading
{
    int textPixels = 0;    // pixels of the text's colour
    int blocks = 0;        // blocks with text in them
    double worst = 21;     // the lowest contrast of the text against a block's background
    double readable = 1.0; // the share of the pixels behind the text at 4.5:1 or better
    QPoint worstBlock{-1, -1};
    QString problem;
};

// Finds the text by its colour within the frame, and holds it against its surroundings in
// every 32 x 32 block (aligned at the page's corner, wholly inside the frame) that text
// crosses: the mean of the block's pixels that are neither text nor the glyphs' softened
// edges (within two pixels of text) is the background.
TextReading readText(const QImage& page, const QRectF& frameShare, QRgb text)
{
    constexpr int block = 32;
    constexpr int textCloseness = 40; // the most any channel of a text pixel may differ
    constexpr int textInBlock = 16;   // fewer text pixels are specks, not a line of text
    constexpr int backgroundNeeded = 96;
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    const QRect frame(int(std::ceil(frameShare.left() * rgb.width())),
                      int(std::ceil(frameShare.top() * rgb.height())),
                      int(frameShare.width() * rgb.width()),
                      int(frameShare.height() * rgb.height()));
    const int w = frame.width(), h = frame.height();
    std::vector<char> isText(std::size_t(w) * std::size_t(h), 0);
    TextReading reading;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(frame.top() + y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[frame.left() + x];
            const bool close = std::abs(qRed(p) - qRed(text)) <= textCloseness &&
                               std::abs(qGreen(p) - qGreen(text)) <= textCloseness &&
                               std::abs(qBlue(p) - qBlue(text)) <= textCloseness;
            isText[std::size_t(y) * std::size_t(w) + std::size_t(x)] = close;
            reading.textPixels += close ? 1 : 0;
        }
    }
    const auto nearText = [&](int x, int y) {
        for (int j = std::max(0, y - 2); j <= std::min(h - 1, y + 2); ++j) {
            for (int i = std::max(0, x - 2); i <= std::min(w - 1, x + 2); ++i) {
                if (isText[std::size_t(j) * std::size_t(w) + std::size_t(i)])
                    return true;
            }
        }
        return false;
    };
    for (int by = (frame.top() + block - 1) / block * block; by + block <= frame.bottom() + 1;
         by += block) {
        for (int bx = (frame.left() + block - 1) / block * block; bx + block <= frame.right() + 1;
             bx += block) {
            int textCount = 0, backgroundCount = 0;
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (int x = bx; x < bx + block; ++x) {
                    const int fx = x - frame.left(), fy = y - frame.top();
                    if (isText[std::size_t(fy) * std::size_t(w) + std::size_t(fx)]) {
                        ++textCount;
                    } else if (!nearText(fx, fy)) {
                        ++backgroundCount;
                        sum[0] += qRed(row[x]);
                        sum[1] += qGreen(row[x]);
                        sum[2] += qBlue(row[x]);
                    }
                }
            }
            if (textCount < textInBlock)
                continue;
            ++reading.blocks;
            if (backgroundCount < backgroundNeeded) {
                // Text-coloured all over: the text cannot be told from what it is on.
                reading.worst = 1;
                reading.worstBlock = QPoint(bx, by);
                reading.problem =
                    u"the block at (%1, %2) is the text's colour all over"_s.arg(bx).arg(by);
                continue;
            }
            const double ratio = contrastRatio(text, sum[0] / backgroundCount,
                                               sum[1] / backgroundCount, sum[2] / backgroundCount);
            if (ratio < reading.worst) {
                reading.worst = ratio;
                reading.worstBlock = QPoint(bx, by);
            }
        }
    }
    // Behind the letters: every pixel of the rows the text runs through, across its width,
    // that is neither text nor a glyph's softened edge, held against the text one by one.
    int top = h, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (isText[std::size_t(y) * std::size_t(w) + std::size_t(x)]) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
    }
    long behind = 0, readable = 0;
    for (int y = top; y <= bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(frame.top() + y));
        for (int x = left; x <= right; ++x) {
            if (isText[std::size_t(y) * std::size_t(w) + std::size_t(x)] || nearText(x, y))
                continue;
            const QRgb p = row[frame.left() + x];
            ++behind;
            readable += contrastRatio(text, qRed(p), qGreen(p), qBlue(p)) >= 4.5 ? 1 : 0;
        }
    }
    if (behind > 0)
        reading.readable = double(readable) / double(behind);
    return reading;
}

bool renderingToolsMissing()
{
    return QStandardPaths::findExecutable(u"soffice"_s).isEmpty() ||
           QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty();
}

} // namespace

void RenderingTest::slidesShowThePictureUnstretched_data()
{
    QTest::addColumn<SlideShape>("shape");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("shown");    // the part of the picture the slides show
    QTest::addColumn<QSize>("pageSize"); // at 60 dots an inch
    QTest::newRow("4:3") << SlideShape::Standard << QSize(320, 240) << QRect(0, 0, 320, 240)
                         << QSize(600, 450);
    QTest::newRow("5:4 on 4:3: cropped")
        << SlideShape::Standard << QSize(320, 256) << QRect(0, 8, 320, 240) << QSize(600, 450);
    QTest::newRow("16:9") << SlideShape::Widescreen << QSize(320, 180) << QRect(0, 0, 320, 180)
                          << QSize(800, 450);
    QTest::newRow("4:3 on 16:9: cropped")
        << SlideShape::Widescreen << QSize(320, 240) << QRect(0, 30, 320, 180) << QSize(800, 450);
}

void RenderingTest::slidesShowThePictureUnstretched()
{
    QFETCH(SlideShape, shape);
    QFETCH(QSize, picture);
    QFETCH(QRect, shown);
    QFETCH(QSize, pageSize);

    if (renderingToolsMissing())
        QSKIP("soffice (libreoffice-impress) or pdftoppm (poppler-utils) is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString potx = dir.filePath(u"rendered.potx"_s);
    auto notifier = std::make_shared<builtin::test::RecordingNotifier>();
    const auto presenter =
        builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(potx, notifier));
    testing::BuilderRun builder(*presenter, gradientPicture(picture));
    builder.shape = shape;
    builder.click();
    QVERIFY2(builder.reporter.reports.isEmpty(), qPrintable(builder.reporter.text()));
    QCOMPARE(notifier->failures(), QStringList());

    QString output;
    QVERIFY2(renderPages(potx, dir, 60, output), qPrintable(output));

    QVERIFY2(!QFile::exists(dir.filePath(u"page-3.png"_s)), "more than two pages");
    for (const QString& page : {u"page-1.png"_s, u"page-2.png"_s}) {
        QImage rendered(dir.filePath(page));
        QVERIFY2(!rendered.isNull(), qPrintable(page + u" is missing"_s));
        // The office rounds the page up to whole pixels.
        QVERIFY2(
            std::abs(rendered.width() - pageSize.width()) <= 1 &&
                std::abs(rendered.height() - pageSize.height()) <= 1,
            qPrintable(u"%1 is %2 x %3"_s.arg(page).arg(rendered.width()).arg(rendered.height())));
        const QImage expected = builder.picture.copy(shown).scaled(
            rendered.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 9; ++column) {
                const QPoint at((2 * column + 1) * rendered.width() / 18,
                                (2 * row + 1) * rendered.height() / 14);
                const QRgb want = expected.pixel(at);
                const QRgb got = rendered.pixel(at);
                const int difference = std::max({std::abs(qRed(want) - qRed(got)),
                                                 std::abs(qGreen(want) - qGreen(got)),
                                                 std::abs(qBlue(want) - qBlue(got))});
                QVERIFY2(difference <= 24,
                         qPrintable(u"%1 at (%2, %3): expected #%4, got #%5"_s.arg(page)
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(want & 0xFFFFFF, 6, 16, QChar(u'0'))
                                        .arg(got & 0xFFFFFF, 6, 16, QChar(u'0'))));
            }
        }
    }
}

void RenderingTest::textIsReadableOnThePicture_data()
{
    QTest::addColumn<SlideShape>("shape");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("needsPanel");
    QTest::addColumn<bool>("calmed"); // the content slide shows a calm rendering of it
    for (const SlideShape shape : {SlideShape::Standard, SlideShape::Widescreen}) {
        const QSize size = slidePixels(shape);
        const QByteArray name = slideShapeName(shape).toUtf8();
        QTest::newRow(QByteArray("blue gradient, " + name).constData())
            << shape << blueGradient(size) << false << false;
        QTest::newRow(QByteArray("dark photo, " + name).constData())
            << shape << builtin::test::photoLikePicture(size.width(), size.height(), 0.22, 5)
            << false << false;
        QTest::newRow(QByteArray("half-dark busy photo, " + name).constData())
            << shape << halfDarkPhoto(size) << true << true;
    }
}

// The builder designs the template from the picture; text typed into both slides then
// reads at 4.5:1 or better against at least 90 % of the pixels behind its letters, on the
// picture, on the title slide's panel or on the content slide's calm rendering.
void RenderingTest::textIsReadableOnThePicture()
{
    QFETCH(SlideShape, shape);
    QFETCH(QImage, picture);
    QFETCH(bool, needsPanel);
    QFETCH(bool, calmed);
    if (renderingToolsMissing())
        QSKIP("soffice (libreoffice-impress) or pdftoppm (poppler-utils) is not installed");

    // The design the builder gives the template, from the same picture.
    const auto design = designTemplate(picture, shape, true);
    QVERIFY(design->look);
    const presentation::SlideLook& look = *design->look;
    QCOMPARE(!look.panels.empty(), needsPanel);
    QCOMPARE(!design->contentPicture.isNull(), calmed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString potx = dir.filePath(u"coloured.potx"_s);
    auto notifier = std::make_shared<builtin::test::RecordingNotifier>();
    const auto presenter =
        builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(potx, notifier));
    testing::BuilderRun builder(*presenter, picture);
    builder.shape = shape;
    builder.coloursFromPicture = true;
    builder.click();
    QVERIFY2(builder.reporter.reports.isEmpty(), qPrintable(builder.reporter.text()));
    QCOMPARE(notifier->failures(), QStringList());
    bool skipped = false;
    const QString problems = builtin::test::validatorProblems(potx, skipped);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(addSampleText(potx));

    QString output;
    QVERIFY2(renderPages(potx, dir, 220, output), qPrintable(output));

    // Kept for a person to look at, when asked.
    const QString keep = qEnvironmentVariable("VELLOMARK_KEEP_PAGES");
    if (!keep.isEmpty()) {
        const QString row = QString::fromUtf8(QTest::currentDataTag())
                                .replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s);
        QDir().mkpath(keep);
        for (const QString& file : {u"page-1.png"_s, u"page-2.png"_s, u"coloured.potx"_s})
            QFile::copy(dir.filePath(file), QDir(keep).filePath(row + u'-' + file));
    }

    using Role = presentation::SlideLook::Role;
    struct Placeholder
    {
        const char* page;
        std::int32_t layout;
        Role role;
        QRectF frame;
    };
    const auto frameOf = [](const presentation::SlideLook::Frame& frame) {
        return QRectF(frame.left, frame.top, frame.width, frame.height);
    };
    QRectF contentTitle, contentBody;
    for (const theme::DesignedPlaceholder& placeholder :
         theme::designedPlaceholders(theme::DesignedLayout::TitleAndContent, design->theme->column,
                                     design->theme->titleBlock)) {
        if (placeholder.role == theme::PlaceholderRole::Title)
            contentTitle = placeholder.frame;
        if (placeholder.role == theme::PlaceholderRole::Content)
            contentBody = placeholder.frame;
    }
    const Placeholder placeholders[] = {
        {"page-1.png", presentation::ppLayoutTitle, Role::Title, frameOf(look.titleFrame)},
        {"page-1.png", presentation::ppLayoutTitle, Role::Body, frameOf(look.subtitleFrame)},
        {"page-2.png", presentation::ppLayoutText, Role::Title, contentTitle},
        {"page-2.png", presentation::ppLayoutText, Role::Body, contentBody}};
    double worst = 1.0;
    for (const Placeholder& placeholder : placeholders) {
        const QImage page(dir.filePath(QString::fromLatin1(placeholder.page)));
        QVERIFY2(!page.isNull(), placeholder.page);
        const QRgb text = rgbOf(look.textColour(placeholder.layout, placeholder.role));
        const TextReading reading = readText(page, placeholder.frame, text);
        const QString where = u"%1, %2 (text #%3)"_s.arg(QString::fromLatin1(placeholder.page))
                                  .arg(placeholder.role == Role::Title ? u"title"_s : u"body"_s)
                                  .arg(text & 0xFFFFFF, 6, 16, QChar(u'0'));
        // The text is there, in the colour the design gives it, on more than a block or two.
        QVERIFY2(reading.textPixels >= 400 && reading.blocks >= 4,
                 qPrintable(where + u": no text of that colour found"_s));
        QVERIFY2(reading.readable >= 0.90,
                 qPrintable(u"%1: %2 of the pixels behind it at 4.5:1"_s.arg(where).arg(
                     reading.readable, 0, 'f', 3)));
        worst = std::min(worst, reading.readable);
    }
    qInfo("least share read at 4.5:1: %.3f, %d panel(s)", worst, int(look.panels.size()));
}

QTEST_GUILESS_MAIN(RenderingTest)
#include "tst_rendering.moc"
