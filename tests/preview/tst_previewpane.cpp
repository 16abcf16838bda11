// A picture of the person's is read off the window's thread: the window answers meanwhile,
// the thumbnail its file carries shows first, a later picture or a row click takes the
// place of one still being read, and the template waits for the whole picture.

#include "picture/FittedPicture.h"
#include "tests/preview/PaneFixture.h"

#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace vellomark;
using namespace vellomark::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kThumbnailGrey = 0xff808080;

// The colour each made-up picture comes in, by its name.
QRgb colourOf(const QString& name)
{
    if (name.startsWith(u"a"))
        return 0xffd02020;
    if (name.startsWith(u"b"))
        return 0xff2020d0;
    return 0xff20a040;
}

// A decoder as slow as the test makes it: each picture's reading waits until the test
// lets it go, its reading is cancelled, or five seconds pass. A picture whose name has
// "thumb" in it carries a grey thumbnail; one with "refused" in it cannot be used.
class SlowDecoder
{
public:
    OwnPictureReaders readers()
    {
        OwnPictureReaders readers;
        readers.thumbnail = [](const PreviewSubject& subject, SlideShape shape) {
            if (!subject.name.contains(u"thumb"))
                return QImage();
            QImage thumbnail(pictureSize(shape), QImage::Format_RGB32);
            thumbnail.fill(kThumbnailGrey);
            return thumbnail;
        };
        readers.picture = [this](const PreviewSubject& subject, SlideShape shape,
                                 const std::function<bool()>& cancelled) {
            return read(subject, shape, cancelled);
        };
        return readers;
    }

    void release(const QString& name)
    {
        const std::lock_guard lock(m_mutex);
        m_released << name;
        m_changed.notify_all();
    }

    QStringList started() const
    {
        const std::lock_guard lock(m_mutex);
        return m_started;
    }
    QStringList cancelled() const
    {
        const std::lock_guard lock(m_mutex);
        return m_cancelled;
    }
    QStringList timedOut() const
    {
        const std::lock_guard lock(m_mutex);
        return m_timedOut;
    }
    QList<SlideShape> shapes() const
    {
        const std::lock_guard lock(m_mutex);
        return m_shapes;
    }

    static QSize pictureSize(SlideShape shape)
    {
        return shape == SlideShape::Widescreen ? QSize(1600, 900) : QSize(1200, 900);
    }

private:
    picture::FittedPicture read(const PreviewSubject& subject, SlideShape shape,
                                const std::function<bool()>& cancelled)
    {
        std::unique_lock lock(m_mutex);
        m_started << subject.name;
        m_shapes << shape;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_released.contains(subject.name)) {
            if (cancelled()) {
                m_cancelled << subject.name;
                return {};
            }
            if (std::chrono::steady_clock::now() > until) {
                m_timedOut << subject.name;
                break;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
        if (subject.name.contains(u"refused"))
            return picture::refusedPicture(subject.name, u"it is made up"_s);
        QImage picture(pictureSize(shape), QImage::Format_RGB32);
        picture.fill(colourOf(subject.name));
        picture::FittedPicture fitted;
        fitted.image = picture;
        return fitted;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_released;
    QStringList m_started;
    QStringList m_cancelled;
    QStringList m_timedOut;
    QList<SlideShape> m_shapes;
};

QRgb shownColour(const PaneFixture& f)
{
    return f.box->picture().pixel(10, 10);
}

} // namespace

class PreviewPaneTest : public QObject
{
    Q_OBJECT

private slots:
    // While the picture is read, the window goes on: a timer fires (and lets the reading
    // finish), a turn of the wheel scrolls what the preview shows. Read on the window's
    // thread, the reading would wait in vain for the timer.
    void windowAnswersWhileAPictureIsRead()
    {
        SlowDecoder slow;
        PaneFixture f;
        f.pane->setOwnPictureReaders(slow.readers());
        const QImage background = f.box->picture();
        bool answered = false;
        int scrolled = 0;
        QTimer::singleShot(20, [&] {
            answered = true;
            const QWheelEvent turn(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120),
                                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            f.pane->wheel(turn);
            scrolled = f.vBar->value();
            slow.release(u"a.jpg"_s);
        });
        f.pane->openPicture(u"/pictures/a.jpg"_s);
        QVERIFY(f.pane->isLoading());
        QCOMPARE(f.box->picture(), background);
        QTRY_VERIFY(!f.pane->isLoading());
        QVERIFY(answered);
        QCOMPARE(slow.timedOut(), QStringList());
        QCOMPARE(scrolled, 3); // the wheel scrolled the background meanwhile
        QCOMPARE(shownColour(f), colourOf(u"a.jpg"_s));
        QCOMPARE(f.pane->subject().name, u"a.jpg"_s);
        QCOMPARE(f.loadings, (QList<bool>{true, false}));
        QVERIFY(f.refusals.isEmpty());
    }

    // A second picture takes the place of the first: the first's reading is cancelled and
    // whatever it still brings is dropped.
    void secondPictureSupersedesTheFirst()
    {
        SlowDecoder slow;
        PaneFixture f;
        f.pane->setOwnPictureReaders(slow.readers());
        f.pane->openPicture(u"/pictures/a.jpg"_s);
        QTRY_COMPARE(slow.started(), QStringList{u"a.jpg"_s});
        f.pane->openPicture(u"/pictures/b.jpg"_s);
        QTRY_COMPARE(slow.cancelled(), QStringList{u"a.jpg"_s});
        slow.release(u"a.jpg"_s);
        slow.release(u"b.jpg"_s);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(shownColour(f), colourOf(u"b.jpg"_s));
        QCOMPARE(f.pane->subject().name, u"b.jpg"_s);
        QTest::qWait(50);
        QCOMPARE(shownColour(f), colourOf(u"b.jpg"_s));
        QCOMPARE(f.loadings, (QList<bool>{true, false}));
        QVERIFY(f.refusals.isEmpty());
    }

    // The thumbnail the file carries shows at once, at the size of the picture to come,
    // while the picture is still read; then the picture takes its place, where the person
    // has moved it meanwhile.
    void thumbnailShowsFirst()
    {
        SlowDecoder slow;
        PaneFixture f;
        f.pane->setOwnPictureReaders(slow.readers());
        f.pane->openPicture(u"/pictures/a thumb.jpg"_s);
        QTRY_COMPARE(shownColour(f), kThumbnailGrey);
        QVERIFY(f.pane->isLoading());
        QCOMPARE(f.box->picture().size(), SlowDecoder::pictureSize(SlideShape::Standard));
        QCOMPARE(f.pane->subject().name, u"a thumb.jpg"_s);
        f.hBar->setValue(20);
        f.pane->HScroll1_Change();
        const float left = f.box->left();
        QVERIFY(left < 0);
        slow.release(u"a thumb.jpg"_s);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(shownColour(f), colourOf(u"a thumb.jpg"_s));
        QCOMPARE(f.box->left(), left);
        QVERIFY(f.refusals.isEmpty());
    }

    // A row clicked while a picture is read wins: the background shows, and stays.
    void rowClickWinsOverAPictureBeingRead()
    {
        SlowDecoder slow;
        PaneFixture f;
        f.pane->setOwnPictureReaders(slow.readers());
        f.pane->openPicture(u"/pictures/a thumb.jpg"_s);
        QTRY_COMPARE(shownColour(f), kThumbnailGrey);
        f.pane->ListView1_ItemClick(ChosenRow(5));
        QVERIFY(!f.pane->isLoading());
        const QImage fifth = f.stores.library.picture(5, SlideShape::Standard);
        QCOMPARE(f.box->picture(), fifth);
        QTRY_COMPARE(slow.cancelled(), QStringList{u"a thumb.jpg"_s});
        QTest::qWait(50);
        QCOMPARE(f.box->picture(), fifth);
        QCOMPARE(f.pane->subject().background, 5);
        QCOMPARE(f.loadings, (QList<bool>{true, false}));
        QVERIFY(f.refusals.isEmpty());
    }

    // A picture that cannot be used after all is refused once, and the preview shows again
    // what it showed before its thumbnail.
    void refusedPictureTakesItsThumbnailAway()
    {
        SlowDecoder slow;
        PaneFixture f;
        f.pane->setOwnPictureReaders(slow.readers());
        const QImage first = f.box->picture();
        f.pane->openPicture(u"/pictures/a thumb refused.jpg"_s);
        QTRY_COMPARE(shownColour(f), kThumbnailGrey);
        slow.release(u"a thumb refused.jpg"_s);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.refusals.size(), 1);
        QVERIFY2(f.refusals[0].contains(u"it is made up"), qPrintable(f.refusals[0]));
        QCOMPARE(f.box->picture(), first);
        QCOMPARE(f.pane->subject().background, 1);
    }

    // The other shape while a picture is read: it is read anew for that shape.
    void otherShapeWhileAPictureIsRead()
    {
        SlowDecoder slow;
        PaneFixture f;
        f.pane->setOwnPictureReaders(slow.readers());
        f.pane->openPicture(u"/pictures/a.jpg"_s);
        QTRY_COMPARE(slow.started().size(), 1);
        f.pane->setShape(SlideShape::Widescreen);
        QTRY_COMPARE(slow.started().size(), 2);
        QCOMPARE(slow.shapes(), (QList<SlideShape>{SlideShape::Standard, SlideShape::Widescreen}));
        slow.release(u"a.jpg"_s);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.box->picture().size(), SlowDecoder::pictureSize(SlideShape::Widescreen));
        QVERIFY(f.refusals.isEmpty());
    }

    // The part of the picture the person chose is what the preview and the template show,
    // its faces with it; read anew for the other shape, the part keeps its centre; another
    // picture starts from its own subject again.
    void personsCropIsKeptWhileThePictureIsShown()
    {
        // Wider than either shape: 2400 x 900, each column's red its x / 10, a face at the
        // far left; the reader keeps the centre.
        QImage whole(2400, 900, QImage::Format_RGB32);
        for (int x = 0; x < whole.width(); ++x) {
            for (int y = 0; y < whole.height(); ++y)
                whole.setPixel(x, y, qRgb(x / 10, 40, 40));
        }
        OwnPictureReaders readers;
        readers.thumbnail = [](const PreviewSubject&, SlideShape) {
            return QImage();
        };
        readers.picture = [whole](const PreviewSubject&, SlideShape shape,
                                  const std::function<bool()>&) {
            const QSize size =
                shape == SlideShape::Widescreen ? QSize(1600, 900) : QSize(1200, 900);
            picture::FittedPicture fitted;
            fitted.whole = whole;
            fitted.crop = QRect(QPoint((whole.width() - size.width()) / 2, 0), size);
            fitted.image = whole.copy(fitted.crop);
            fitted.faces = {QRectF(0.0, 0.2, 0.05, 0.2)};
            return fitted;
        };
        PaneFixture f;
        f.pane->setOwnPictureReaders(readers);
        const auto redAt = [&](int x) {
            return qRed(f.box->picture().pixel(x, 10));
        };

        f.pane->openPicture(u"/pictures/wide.jpg"_s);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.pane->framing()->crop, QRect(600, 0, 1200, 900));
        QCOMPARE(redAt(0), 60);
        QVERIFY(f.pane->shownFaces().empty()); // the face is left out

        f.pane->chooseCrop(QRect(60, 0, 1200, 900));
        QCOMPARE(redAt(0), 6);
        QCOMPARE(f.pane->shownPicture().size(), QSize(1200, 900));
        QCOMPARE(f.pane->shownFaces().size(), std::size_t(1));
        QCOMPARE(f.pane->shownFaces().front(), QRectF(0.0, 0.2, 60.0 / 1200, 0.2));
        // Beyond the picture's edge: no further than its edge.
        f.pane->chooseCrop(QRect(-500, 0, 1200, 900));
        QCOMPARE(f.pane->framing()->crop, QRect(0, 0, 1200, 900));

        // 16:9 around the same centre (x 600), as near as the picture allows.
        f.pane->setShape(SlideShape::Widescreen);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.pane->framing()->crop, QRect(0, 0, 1600, 900));
        f.pane->chooseCrop(QRect(700, 0, 1600, 900));
        f.pane->setShape(SlideShape::Standard);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.pane->framing()->crop, QRect(900, 0, 1200, 900)); // centre 1500

        // Another picture: its own crop.
        f.pane->openPicture(u"/pictures/other.jpg"_s);
        QTRY_VERIFY(!f.pane->isLoading());
        QCOMPARE(f.pane->framing()->crop, QRect(600, 0, 1200, 900));
        // A background has nothing to move.
        f.pane->ListView1_ItemClick(ChosenRow(3));
        QVERIFY(!f.pane->framing());
        QVERIFY(f.pane->shownFaces().empty());
        QVERIFY(f.refusals.isEmpty());
    }
};

QTEST_MAIN(PreviewPaneTest)
#include "tst_previewpane.moc"
