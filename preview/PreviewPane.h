#pragma once

#include "core/SlideShape.h"
#include "preview/PreviewSubject.h"
#include "preview/PreviewView.h"
#include "preview/PreviewViewport.h"
#include "preview/PreviewWidgets.h"
#include "preview/WholeSlideView.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QScrollBar;
class QWheelEvent;

namespace vellomark {

class BackgroundListControl;
class Trap;
struct PictureStores;

// The preview's controls, which the window owns and lays out.
struct PreviewControls
{
    PictureBox& picture1;
    ViewportFrame& picture2;
    QScrollBar& hScroll1;
    QScrollBar& vScroll1;
    WholeSlideView& wholeSlide;
};

// How the pane reads a picture of the person's, on a worker thread: first the thumbnail
// its file carries (null where none), then the picture itself, fitted to the shape; the
// picture's reader asks `cancelled` now and then. subjectThumbnail and subjectPicture
// unless a test puts stand-ins in their place.
struct OwnPictureReaders
{
    std::function<QImage(const PreviewSubject&, SlideShape)> thumbnail;
    std::function<picture::FittedPicture(const PreviewSubject&, SlideShape,
                                         const std::function<bool()>& cancelled)>
        picture;
};

// The preview pane: what the preview shows (a background, or a picture of the person's from
// a file, a drop or the clipboard), how it shows it (at its own size, scrolled, dragged and
// turned by the wheel, or the whole slide; in the slides' shape), and the picture the
// template is made of. The window forwards the preview's events here.
class PreviewPane final : public QObject
{
    Q_OBJECT

public:
    PreviewPane(PreviewControls controls, PictureStores& stores, SlideShape shape,
                PreviewView view);
    ~PreviewPane() override;

    // Start-up: background 1 in the picture box; then the bars set up for it. Each throws
    // on failure, for start-up's trap to report.
    void showFirstBackground();
    void SetUpPreviewScroll();

    // A row of the background list was clicked: its background at the viewport's corner.
    // Failures go to the caller.
    void ListView1_ItemClick(const BackgroundListControl& list);
    void HScroll1_Change();
    void VScroll1_Change();
    void Picture1_MouseDown(Trap& trap, qint16 button, qint16 shift, float x, float y);
    void Picture1_MouseMove(Trap& trap, qint16 button, qint16 shift, float x, float y);

    // A picture of the person's, fitted to the slides' shape, instead of a background: read
    // on a worker thread while the window goes on, the thumbnail its file carries shown
    // first where it has one. One that cannot be used is refused (pictureRefused) and the
    // preview keeps what it showed before. A later picture, or a row click, takes the
    // place of one still being read.
    void openPicture(const QString& file);
    void pastePicture(const QImage& picture, const QString& name);
    // What the clipboard holds: a picture, or a picture file copied elsewhere; false when
    // it holds neither.
    bool pasteFrom(const QMimeData* mime);
    // Whether a drag carries what a drop would show, and the drop itself.
    static bool acceptsDrop(const QMimeData* mime);
    bool drop(const QMimeData* mime);
    // Whether a picture of the person's is still being read: the template waits for it.
    bool isLoading() const { return m_loading.has_value(); }
    void setOwnPictureReaders(OwnPictureReaders readers);

    // The slides' shape and the view; what is shown is shown anew for another shape.
    void setShape(SlideShape shape);
    void setView(PreviewView view);
    // A turn of the wheel over the picture; true when it was taken.
    bool wheel(const QWheelEvent& event);

    // What the whole-slide view draws: the title slide and a content slide, as the
    // template's design has them.
    void showDesign(SlideSample title, SlideSample content);

    // The part of the person's picture the slides show, chosen by the person: kept for that
    // picture while it is shown, in the other shape too (around the same centre).
    void chooseCrop(QRect crop);
    // The person's picture before its crop, and where the slides' part lies in it; none for
    // a background or a picture that is still being read.
    const std::optional<SlideFraming>& framing() const { return m_framing; }
    // The faces in the shown picture, as shares of it: those the crop keeps, cut to it.
    std::vector<QRectF> shownFaces() const;
    // The person's picture has fewer pixels across than a slide of the shape needs to look
    // sharp (sharpPixelsAcross): the pixels it has; 0 when it has enough.
    int shortWidth() const;

    const PreviewSubject& subject() const { return m_subject; }
    SlideShape shape() const { return m_shape; }
    PreviewView view() const { return m_view; }
    const PreviewViewState& state() const { return m_viewport.state(); }
    // The picture the template is made of: the picture box's whole image.
    QImage shownPicture() const;
    // What assistive technology says the preview shows: "Shows Background 25 - ...".
    QString description() const;

signals:
    // The preview shows another picture, or the same in another shape.
    void shownChanged();
    // The view was shown anew (the whole slide, or the picture at its own size).
    void viewApplied();
    void pictureRefused(const QString& why);
    // A picture of the person's began or ended being read.
    void loadingChanged(bool loading);

private:
    void showBackground(const PreviewSubject& subject);
    // Reads the person's picture on a worker thread, in place of any still being read; read
    // `again` for another shape, it keeps the part the person chose.
    void load(const PreviewSubject& subject, bool again = false);
    void stopLoading();
    void thumbnailRead(quint64 generation, const QImage& thumbnail);
    void pictureRead(quint64 generation, const picture::FittedPicture& fitted);
    // Shows the person's picture (or its thumbnail) at the viewport's corner.
    void showOwn(const PreviewSubject& subject, const QImage& picture);
    void applyView();
    void showFraming();

    // What the preview showed: put back when a picture that took its place is refused.
    struct Shown
    {
        PreviewSubject subject;
        QImage picture;
        std::optional<SlideFraming> framing;
        std::vector<QRectF> faces;
    };

    PreviewControls m_controls;
    PictureStores& m_stores;
    std::unique_ptr<ScrollBarAdapter> m_hBar;
    std::unique_ptr<ScrollBarAdapter> m_vBar;
    PreviewViewport m_viewport;
    PreviewSubject m_subject = PreviewSubject::ofBackground(1);
    SlideShape m_shape;
    PreviewView m_view;

    OwnPictureReaders m_readers;
    // The picture being read, and what was shown before its thumbnail took its place.
    std::optional<PreviewSubject> m_loading;
    std::optional<Shown> m_shownBefore;
    // The person's picture as read: whole, the part shown, and its faces (shares of the
    // whole); the centre of the part the person chose (shares of the whole), kept while
    // the picture is read anew for another shape.
    std::optional<SlideFraming> m_framing;
    std::vector<QRectF> m_faces;
    std::optional<QPointF> m_chosenCentre;
    // Each reading's number; a reading that is no longer the latest is dropped, and its
    // decoder stops where it can.
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
    QThreadPool m_workers;
};

} // namespace vellomark
