#include "preview/PreviewPane.h"

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/Trap.h"
#include "picture/PictureFormats.h"
#include "preview/PreviewSelection.h"

#include <QScrollBar>
#include <QWheelEvent>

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
{}

PreviewPane::~PreviewPane() = default;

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
    try {
        if (const int number = vellomark::ListView1_ItemClick(list, m_stores, m_controls.picture1,
                                                              m_viewport, m_shape)) {
            m_subject = PreviewSubject::ofBackground(number);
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

bool PreviewPane::openPicture(const QString& file)
{
    return show(PreviewSubject::ofFile(file));
}

bool PreviewPane::pastePicture(const QImage& picture, const QString& name)
{
    return show(PreviewSubject::ofPasted(picture, name));
}

bool PreviewPane::pasteFrom(const QMimeData* mime)
{
    const std::optional<CarriedPicture> carried = carriedPicture(mime);
    if (!carried) {
        emit pictureRefused(QStringLiteral("There is no picture to paste: copy a picture, or a "
                                           "picture file, first."));
        return false;
    }
    if (!carried->file.isEmpty())
        return openPicture(carried->file);
    return pastePicture(carried->image, QStringLiteral("the pasted picture"));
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
    if (!carried->file.isEmpty())
        return openPicture(carried->file);
    return pastePicture(carried->image, QStringLiteral("the dropped picture"));
}

// Shown as a row click shows a background: at the viewport's corner, the bars set up for it.
bool PreviewPane::show(const PreviewSubject& subject)
{
    if (subject.isBackground()) {
        runUntrapped("showBackground", [&] {
            m_controls.picture1.setPicture(m_stores.library.picture(subject.background, m_shape));
            m_viewport.SetUpPreviewScroll();
        });
    } else {
        const picture::FittedPicture fitted = subjectPicture(subject, m_shape, m_stores.library);
        if (!fitted.ok()) {
            emit pictureRefused(fitted.error);
            return false;
        }
        runUntrapped("showOwnPicture", [&] {
            m_controls.picture1.setPicture(fitted.image);
            m_viewport.SetUpPreviewScroll();
        });
    }
    m_subject = subject;
    applyView();
    emit shownChanged();
    return true;
}

void PreviewPane::setShape(SlideShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    // What is shown, shown anew in the other shape; a picture of the person's that can no
    // longer be read is refused, and the preview keeps what it showed.
    if (m_controls.picture1.picture().isNull() || !show(m_subject))
        emit shownChanged();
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
