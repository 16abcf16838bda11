// Renders templates the builder made with the engine, in both slide shapes, with
// LibreOffice, and compares both pages with the picture at the page's own proportions: the
// check that the master carries the picture, that the slides show it, and that nothing is
// stretched.

#include "tests/support/BuilderRun.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QDir>
#include <QProcess>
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

    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (soffice.isEmpty() || pdftoppm.isEmpty())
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
    const QString profile = QUrl::fromLocalFile(dir.filePath(u"profile"_s)).toString();
    QVERIFY2(run(soffice,
                 {u"-env:UserInstallation="_s + profile, u"--headless"_s, u"--convert-to"_s,
                  u"pdf"_s, u"--outdir"_s, dir.path(), potx},
                 output),
             qPrintable(output));
    QVERIFY2(
        run(pdftoppm,
            {u"-r"_s, u"60"_s, u"-png"_s, dir.filePath(u"rendered.pdf"_s), dir.filePath(u"page"_s)},
            output),
        qPrintable(output));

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

QTEST_GUILESS_MAIN(RenderingTest)
#include "tst_rendering.moc"
