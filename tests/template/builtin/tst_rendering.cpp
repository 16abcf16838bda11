// Renders a template the engine wrote with LibreOffice and compares both pages with the
// picture stretched over the page: the check that the master carries the picture and
// that the slides show it.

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
    void slidesShowTheStretchedPicture();
};

namespace {

// Red grows to the right and green downwards, in a picture twice as wide as high: a
// missing, cropped, shifted, tiled or letterboxed picture moves the colours somewhere else.
QImage gradientPicture()
{
    QImage picture(320, 160, QImage::Format_RGB32);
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

void RenderingTest::slidesShowTheStretchedPicture()
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        QSKIP("soffice (libreoffice-impress) or pdftoppm (poppler-utils) is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage picture = gradientPicture();
    const QString bmp = dir.filePath(u"picture.bmp"_s);
    QVERIFY(picture.save(bmp, "BMP"));
    const QString potx = dir.filePath(u"rendered.potx"_s);
    auto notifier = std::make_shared<builtin::test::RecordingNotifier>();
    builtin::test::runBuilderSequence(
        *builtin::makeBuiltinPresenter(builtin::EngineSettings::forFile(potx, notifier)),
        bmp.toStdString());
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
        // A 4:3 page at 60 dots an inch.
        QCOMPARE(rendered.size(), QSize(600, 450));
        const QImage expected =
            picture.scaled(rendered.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
