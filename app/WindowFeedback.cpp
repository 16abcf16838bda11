#include "app/WindowFeedback.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace vellomark {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

constexpr int kStatusSeconds = 12;

} // namespace

BusyWindow::BusyWindow(QWidget& window, QWidget& disabled)
    : m_window(window)
    , m_disabled(&disabled)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    disabled.setEnabled(false);
    qApp->installEventFilter(this);
}

BusyWindow::~BusyWindow()
{
    // What a person did while the program was busy arrives now: it is thrown away too.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    if (m_disabled)
        m_disabled->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

bool BusyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInput(event->type()))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && (widget == &m_window || m_window.isAncestorOf(widget));
}

FocusMark::FocusMark(QWidget& window)
    : QWidget(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusMark::follow(QWidget* focused)
{
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    if (focused && focused != this && m_window.isAncestorOf(focused)) {
        for (QWidget* widget = focused; widget && widget != &m_window;
             widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched.append(widget);
        }
    }
    place();
}

void FocusMark::place()
{
    QWidget* focused = m_watched.isEmpty() ? nullptr : m_watched.first().data();
    if (!focused || !focused->isVisibleTo(&m_window)) {
        hide();
        return;
    }
    // Moving the mark repaints what it covered before, and the control under it now.
    const QRect around(focused->mapTo(&m_window, QPoint(0, 0)), focused->size());
    setGeometry(around.adjusted(-2, -2, 2, 2).intersected(m_window.rect()));
    raise();
    show();
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    case QEvent::ParentChange:
        follow(QApplication::focusWidget());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

StatusLine::StatusLine(QWidget& parent)
    : QLabel(&parent)
{
    setObjectName(QStringLiteral("StatusLine"));
    setWordWrap(true);
    setMargin(6);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(32, 36, 42, 225));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    QFont smaller = font();
    smaller.setBold(false);
    setFont(smaller);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void StatusLine::showText(const QString& text)
{
    setText(text);
    setAccessibleName(text);
    place();
    raise();
    show();
    m_timer.start(kStatusSeconds * 1000);
}

void StatusLine::place()
{
    const QWidget* area = parentWidget();
    const int width = area->width() - 2;
    const int height = heightForWidth(width);
    setGeometry(1, area->height() - height - 1, width, height);
}

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    setToolTip(text);
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, contentsRect().width()));
}

WindowPlacement placeWindow(const QRect& available, QSize client, const QMargins& frame,
                            int mostShrink)
{
    const int width = client.width() + frame.left() + frame.right();
    const int height = client.height() + frame.top() + frame.bottom();
    WindowPlacement placement;
    placement.shrink = std::clamp(height - available.height(), 0, mostShrink);
    const int placedHeight = height - placement.shrink;
    // Centred where it fits; against the top left where it does not, title bar first.
    const int left = available.left() + std::max(0, (available.width() - width) / 2);
    const int top = available.top() + std::max(0, (available.height() - placedHeight) / 2);
    placement.topLeft = QPoint(left + frame.left(), top + frame.top());
    return placement;
}

} // namespace vellomark
