#include "preview/PreviewPane.h"

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/Trap.h"
#include "picture/PictureFormats.h"
#include "picture/PictureSubject.h"
#include "preview/PreviewSelection.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <exception>
#include <utility>

namespace vellomark {

PreviewPane::PreviewPane(PreviewControls controls, PictureStores& stores, SlideShape shape,
                         PreviewView view)
    : m_controls(controls)
    , m_stores(stores)
    , m_hBar(std::make_unique<ScrollBarAdapter>(controls.hScroll1))
    , m_vBar(std::make_unique<ScrollBarAdapter>(controls.vScroll1))
    , m_viewport(controls.picture1, controls.picture2, *m_hBar, *m_vBar)
    , m_shape(shape)
    , m_view(view)
{
    m_readers.thumbnail = subjectThumbnail;
    PictureLibrary& library = stores.library;
    m_readers.picture = [&library](const PreviewSubject& subject, SlideShape slides,
                                   const std::function<bool()>& cancelled) {
        return subjectPicture(subject, slides, library, cancelled);
    };
    // A second picture may start while the first's decoder finishes what it cannot stop.
    m_workers.setMaxThreadCount(2);
    connect(&controls.wholeSlide, &WholeSlideView::cropChosen, this, &PreviewPane::chooseCrop);
}

PreviewPane::~PreviewPane()
{
    m_latest->store(~quint64(0));
    m_workers.waitForDone();
}

void PreviewPane::setOwnPictureReaders(OwnPictureReaders readers)
{
    m_readers = std::move(readers);
}

void PreviewPane::showFirstBackground()
{
    m_controls.picture1.setPicture(m_stores.imageList1.picture(1, m_shape));
    m_subject = PreviewSubject::ofBackground(1);
    emit shownChanged();
}

void PreviewPane::SetUpPreviewScroll()
{
    try {
        m_viewport.SetUpPreviewScroll();
    } catch (...) {
        applyView();
        throw;
    }
    applyView();
}

void PreviewPane::ListView1_ItemClick(const BackgroundListControl& list)
{
    // The row click wins over a picture still being read.
    stopLoading();
    try {
        if (const int number = vellomark::ListView1_ItemClick(list, m_stores, m_controls.picture1,
                                                              m_viewport, m_shape)) {
            m_subject = PreviewSubject::ofBackground(number);
            m_framing.reset();
            m_faces.clear();
            m_chosenCentre.reset();
            emit shownChanged();
        }
    } catch (...) {
        applyView();
        throw;
    }
    applyView();
}

void PreviewPane::HScroll1_Change()
{
    m_viewport.HScroll1_Change();
}

void PreviewPane::VScroll1_Change()
{
    m_viewport.VScroll1_Change();
}

void PreviewPane::Picture1_MouseDown(Trap& trap, qint16 button, qint16 shift, float x, float y)
{
    m_viewport.Picture1_MouseDown(trap, button, shift, x, y);
}

void PreviewPane::Picture1_MouseMove(Trap& trap, qint16 button, qint16 shift, float x, float y)
{
    m_viewport.Picture1_MouseMove(trap, button, shift, x, y);
}

void PreviewPane::openPicture(const QString& file)
{
    load(PreviewSubject::ofFile(file));
}

void PreviewPane::pastePicture(const QImage& picture, const QString& name)
{
    load(PreviewSubject::ofPasted(picture, name));
}

namespace {

PreviewSubject carriedSubject(const CarriedPicture& carried, const QString& name)
{
    if (!carried.file.isEmpty())
        return PreviewSubject::ofFile(carried.file);
    if (!carried.encoded.isEmpty())
        return PreviewSubject::ofEncoded(carried.encoded, name);
    return PreviewSubject::ofPasted(carried.image, name);
}

} // namespace

bool PreviewPane::pasteFrom(const QMimeData* mime)
{
    const std::optional<CarriedPicture> carried = carriedPicture(mime);
    if (!carried) {
        emit pictureRefused(QStringLiteral("There is no picture to paste: copy a picture, or a "
                                           "picture file, first."));
        return false;
    }
    load(carriedSubject(*carried, QStringLiteral("Pasted picture")));
    return true;
}

bool PreviewPane::acceptsDrop(const QMimeData* mime)
{
    const std::optional<CarriedPicture> carried = carriedPicture(mime);
    return carried && (carried->file.isEmpty() || picture::isPictureFileName(carried->file));
}

bool PreviewPane::drop(const QMimeData* mime)
{
    const std::optional<CarriedPicture> carried = carriedPicture(mime);
    if (!carried)
        return false;
    load(carriedSubject(*carried, QStringLiteral("Dropped picture")));
    return true;
}

// Shown as a row click shows a background: at the viewport's corner, the bars set up for it.
void PreviewPane::showBackground(const PreviewSubject& subject)
{
    runUntrapped("showBackground", [&] {
        m_controls.picture1.setPicture(m_stores.library.picture(subject.background, m_shape));
        m_viewport.SetUpPreviewScroll();
    });
    m_subject = subject;
    m_framing.reset();
    m_faces.clear();
    m_chosenCentre.reset();
    applyView();
    emit shownChanged();
}

void PreviewPane::load(const PreviewSubject& subject, bool again)
{
    if (!again)
        m_chosenCentre.reset();
    const quint64 generation = ++m_generation;
    m_latest->store(generation);
    const bool wasLoading = isLoading();
    m_loading = subject;
    if (!wasLoading)
        emit loadingChanged(true);

    const std::shared_ptr<std::atomic<quint64>> latest = m_latest;
    m_workers.start([this, readers = m_readers, subject, shape = m_shape, generation, latest] {
        const std::function<bool()> cancelled = [&latest, generation] {
            return latest->load() != generation;
        };
        if (cancelled())
            return;
        // The thumbnail first: it is read in a moment, where the picture may take a second.
        QImage thumbnail;
        try {
            if (readers.thumbnail)
                thumbnail = readers.thumbnail(subject, shape);
        } catch (const std::exception&) {
            // Without a thumbnail, the picture itself shows when it is read.
        }
        if (!thumbnail.isNull() && !cancelled()) {
            QMetaObject::invokeMethod(
                this, [this, generation, thumbnail] { thumbnailRead(generation, thumbnail); },
                Qt::QueuedConnection);
        }
        if (cancelled())
            return;
        picture::FittedPicture fitted;
        try {
            fitted = readers.picture(subject, shape, cancelled);
        } catch (const std::exception& failure) {
            // Nothing may leave a worker's task: it would end the program.
            fitted = picture::refusedPicture(subject.file.isEmpty() ? subject.name : subject.file,
                                             QStringLiteral("it could not be read (%1)")
                                                 .arg(QString::fromLocal8Bit(failure.what())));
        }
        QMetaObject::invokeMethod(
            this, [this, generation, fitted] { pictureRead(generation, fitted); },
            Qt::QueuedConnection);
    });
}

void PreviewPane::stopLoading()
{
    m_latest->store(++m_generation);
    m_shownBefore.reset();
    if (m_loading) {
        m_loading.reset();
        emit loadingChanged(false);
    }
}

void PreviewPane::thumbnailRead(quint64 generation, const QImage& thumbnail)
{
    if (generation != m_generation || !m_loading)
        return;
    if (!m_shownBefore) {
        m_shownBefore = Shown{m_subject, m_controls.picture1.picture(),
                              std::exchange(m_framing, {}), std::exchange(m_faces, {})};
    }
    showOwn(*m_loading, thumbnail);
}

void PreviewPane::pictureRead(quint64 generation, const picture::FittedPicture& fitted)
{
    if (generation != m_generation || !m_loading)
        return;
    const PreviewSubject subject = *std::exchange(m_loading, std::nullopt);
    const std::optional<Shown> before = std::exchange(m_shownBefore, std::nullopt);
    if (!fitted.ok()) {
        // What was shown before the thumbnail, shown again.
        if (before) {
            if (before->subject.isBackground()) {
                showBackground(before->subject);
            } else {
                m_framing = before->framing;
                m_faces = before->faces;
                showOwn(before->subject, before->picture);
            }
        }
        emit loadingChanged(false);
        emit pictureRefused(fitted.error);
        return;
    }
    QImage shown = fitted.image;
    m_framing.reset();
    m_faces = fitted.faces;
    if (!fitted.whole.isNull() && !fitted.crop.isEmpty()) {
        m_framing = SlideFraming{fitted.whole, fitted.crop};
        // Read anew for another shape: the part around the centre the person chose.
        if (m_chosenCentre) {
            const QSize size = fitted.whole.size();
            const QPoint topLeft(
                int(std::lround(m_chosenCentre->x() * size.width() - fitted.crop.width() / 2.0)),
                int(std::lround(m_chosenCentre->y() * size.height() - fitted.crop.height() / 2.0)));
            const QRect crop = m_framing->moved(topLeft - fitted.crop.topLeft());
            if (crop != fitted.crop) {
                m_framing->crop = crop;
                shown = fitted.whole.copy(crop);
            }
        }
    }
    // The picture takes its thumbnail's place where the person may have moved it already.
    if (before && m_controls.picture1.picture().size() == shown.size()) {
        runUntrapped("showOwnPicture", [&] { m_controls.picture1.setPicture(shown); });
        m_subject = subject;
        emit shownChanged();
    } else {
        showOwn(subject, shown);
    }
    emit loadingChanged(false);
}

void PreviewPane::chooseCrop(QRect crop)
{
    if (!m_framing || m_loading)
        return;
    crop = m_framing->moved(crop.topLeft() - m_framing->crop.topLeft());
    if (crop == m_framing->crop)
        return;
    const QImage shown = m_framing->whole.copy(crop);
    if (shown.isNull())
        return;
    m_framing->crop = crop;
    const QSizeF whole = m_framing->whole.size();
    m_chosenCentre = QPointF((crop.x() + crop.width() / 2.0) / whole.width(),
                             (crop.y() + crop.height() / 2.0) / whole.height());
    // In place: the actual-size view keeps where it was scrolled to.
    runUntrapped("showOwnPicture", [&] { m_controls.picture1.setPicture(shown); });
    emit shownChanged();
}

std::vector<QRectF> PreviewPane::shownFaces() const
{
    if (!m_framing)
        return {};
    return picture::facesInCrop(m_faces, m_framing->whole.size(), m_framing->crop);
}

int PreviewPane::shortWidth() const
{
    if (m_subject.isBackground() || m_loading)
        return 0;
    const int width = m_controls.picture1.picture().width();
    return width > 0 && width < sharpPixelsAcross(m_shape) ? width : 0;
}

void PreviewPane::showOwn(const PreviewSubject& subject, const QImage& picture)
{
    runUntrapped("showOwnPicture", [&] {
        m_controls.picture1.setPicture(picture);
        m_viewport.SetUpPreviewScroll();
    });
    m_subject = subject;
    applyView();
    emit shownChanged();
}

void PreviewPane::setShape(SlideShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    // What is shown, shown anew in the other shape; a picture of the person's that can no
    // longer be read is refused, and the preview keeps what it showed. Until it is read
    // anew, the design is made of what the preview shows.
    if (m_loading) {
        load(*m_loading, true);
        emit shownChanged();
    } else if (m_controls.picture1.picture().isNull()) {
        emit shownChanged();
    } else if (m_subject.isBackground()) {
        showBackground(m_subject);
    } else {
        load(m_subject, true);
        emit shownChanged();
    }
}

void PreviewPane::setView(PreviewView view)
{
    m_view = view;
    applyView();
}

// The whole-slide view lies over the picture box, which keeps its place and the bars
// their values: back in the actual-size view, everything is where it was.
void PreviewPane::applyView()
{
    WholeSlideView& whole = m_controls.wholeSlide;
    const bool wholeSlide = m_view == PreviewView::WholeSlide;
    if (wholeSlide) {
        whole.setGeometry(QRect(QPoint(0, 0), m_controls.picture2.contentsRect().size()));
        whole.show();
        whole.raise();
    } else {
        whole.hide();
    }
    m_controls.picture1.setVisible(!wholeSlide);
    m_controls.hScroll1.setEnabled(!wholeSlide && m_viewport.state().HScrollStep != 0);
    m_controls.vScroll1.setEnabled(!wholeSlide && m_viewport.state().VScrollStep != 0);
    emit viewApplied();
}

bool PreviewPane::wheel(const QWheelEvent& event)
{
    if (m_view == PreviewView::WholeSlide)
        return true;
    const WheelScroll scroll =
        wheelScroll(event.angleDelta(), event.modifiers() & Qt::ShiftModifier);
    QScrollBar& bar = scroll.sideways ? m_controls.hScroll1 : m_controls.vScroll1;
    if (bar.isEnabled() && scroll.units != 0)
        bar.setValue(bar.value() + scroll.units);
    return true;
}

void PreviewPane::showDesign(SlideSample title, SlideSample content)
{
    m_controls.wholeSlide.showSlides(m_shape, std::move(title), std::move(content));
    showFraming();
}

void PreviewPane::showFraming()
{
    m_controls.wholeSlide.setFraming(m_loading ? std::nullopt : m_framing);
}

QImage PreviewPane::shownPicture() const
{
    return m_controls.picture1.boxImage();
}

QString PreviewPane::description() const
{
    if (!m_subject.isBackground())
        return QStringLiteral("Shows ") + m_subject.name;
    if (m_controls.picture1.picture().isNull() || m_subject.background > kBackgroundCount)
        return {};
    const BackgroundEntry& entry = backgroundCatalogue()[m_subject.background - 1];
    return QStringLiteral("Shows ") +
           backgroundRowText(entry.number, QString::fromUtf16(entry.name));
}

} // namespace vellomark
