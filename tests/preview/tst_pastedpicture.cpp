// A picture pasted or dropped from another program is read from the bytes that program
// encoded, under the same limits as a file and refused for the same true reasons; it is
// named "Pasted picture" or "Dropped picture". Its own test program: Qt's limit on a
// decoded picture (128 MB) must not have been raised by any picture read before.

#include "tests/picture/PictureSamples.h"
#include "tests/preview/PaneFixture.h"

#include <QImage>
#include <QMimeData>
#include <QTest>

using namespace vellomark;
using namespace vellomark::testing;
using namespace Qt::StringLiterals;

namespace {

// A picture copied in another program as Qt's X11 clipboard shows it (`xclip -selection
// clipboard -t image/png -i FILE`): its bytes under their type, and a picture that Qt
// decodes from them, under its own limits, when one is asked for.
class ForeignPicture final : public QMimeData
{
public:
    explicit ForeignPicture(QByteArray png)
        : m_png(std::move(png))
    {}

    QStringList formats() const override { return {u"image/png"_s, u"application/x-qt-image"_s}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type == u"image/png")
            return m_png;
        if (type == u"application/x-qt-image")
            return QImage::fromData(m_png, "png");
        return {};
    }

private:
    QByteArray m_png;
};

// A PNG of one colour claiming `size`, small however large its picture.
QByteArray blankPng(QSize size)
{
    QImage blank(size, QImage::Format_Mono);
    blank.fill(1);
    return encoded(blank, "png", 0);
}

} // namespace

class PastedPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void pastedLikeAFile_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QString>("refusal");
        // First: Qt alone would refuse its 140 MB of pixels without saying why.
        QTest::newRow("35 megapixels")
            << encoded(quarters({7000, 5000}), "png") << QSize(2200, 1650) << QString();
        QTest::newRow("80 megapixels") << blankPng({10000, 8000}) << QSize(2200, 1650) << QString();
        QTest::newRow("400 megapixels")
            << blankPng({20000, 20000}) << QSize()
            << u"Cannot use the picture \"Pasted picture\": the picture is 20000 x 20000 pixels; "
               u"Vellomark takes pictures of up to 30000 pixels on a side and 200 megapixels"_s;
        QTest::newRow("not a picture, under a picture's type")
            << QByteArray("Dear Anna, the photos are attached.") << QSize()
            << u"Cannot use the picture \"Pasted picture\": it is not a picture file"_s;
    }

    // Pasted with Ctrl+V: shown up to 200 megapixels, refused above with its size named.
    void pastedLikeAFile()
    {
        QFETCH(QByteArray, png);
        QFETCH(QSize, shown);
        QFETCH(QString, refusal);
        QVERIFY(!png.isEmpty());
        PaneFixture f;
        const QImage first = f.box->picture();
        ForeignPicture clipboard(png);
        QVERIFY(f.pane->pasteFrom(&clipboard));
        QTRY_VERIFY_WITH_TIMEOUT(!f.pane->isLoading(), 30000);
        if (refusal.isEmpty()) {
            QCOMPARE(f.refusals, QStringList());
            QCOMPARE(f.box->picture().size(), shown);
            QCOMPARE(f.pane->subject().name, u"Pasted picture"_s);
        } else {
            QCOMPARE(f.refusals.size(), 1);
            QVERIFY2(f.refusals[0].startsWith(refusal), qPrintable(f.refusals[0]));
            QCOMPARE(f.box->picture(), first);
        }
    }

    // Dropped from another program, the picture is read the same way and named for how it
    // came.
    void droppedLikeAFile()
    {
        PaneFixture f;
        ForeignPicture dropped(encoded(quarters({800, 600}), "png"));
        QVERIFY(PreviewPane::acceptsDrop(&dropped));
        QVERIFY(f.pane->drop(&dropped));
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.refusals, QStringList());
        QCOMPARE(f.box->picture().size(), QSize(800, 600));
        QCOMPARE(f.box->picture().pixel(0, 0), kRed);
        QCOMPARE(f.pane->subject().name, u"Dropped picture"_s);
    }
};

QTEST_MAIN(PastedPictureTest)
#include "tst_pastedpicture.moc"
