#pragma once

// What the window shows a person beyond its controls: that it is busy, where the keyboard
// is, and what became of a click; and where it goes on a screen too small for it.

#include <QLabel>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace vellomark {

// While it lives: the busy pointer over the whole program, the widget disabled, and every
// key and mouse press, release and wheel turn that reaches the window thrown away, also
// those that queued up while the program was busy and arrive as it ends.
class BusyWindow final : public QObject
{
public:
    BusyWindow(QWidget& window, QWidget& disabled);
    ~BusyWindow() override;

    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    QPointer<QWidget> m_disabled;
};

// A frame around the control that has the keyboard focus, drawn over the window by the
// program itself, so that no style or skin can hide where the keyboard is. It goes where
// the control goes when a layout moves, resizes, shows or hides it or what holds it.
class FocusMark final : public QWidget
{
    Q_OBJECT

public:
    explicit FocusMark(QWidget& window);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget& m_window;
    // The control with the focus and the widgets between it and the window, whose moves
    // move it.
    QList<QPointer<QWidget>> m_watched;
};

// A line over the foot of the preview that tells a person what became of a click, and
// goes by itself after a while.
class StatusLine final : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget& parent);

    void showText(const QString& text);

private:
    void place();

    QTimer m_timer;
};

// A line of text that fits its width: what does not fit gives way in the middle ("IMG_20…
// 0412.heic"), so the start and the end of a file name stay; the whole text is the tooltip.
class ElidedLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

// Where a window whose client area is `client` goes on a screen's `available` area, with
// the window frame around it: inside the area where it fits, else at its top left, with
// `shrink` pixels taken off the client's height so that its title bar and its foot stay
// on the screen (never more than `mostShrink`).
struct WindowPlacement
{
    QPoint topLeft; // of the client area
    int shrink = 0;
};
WindowPlacement placeWindow(const QRect& available, QSize client, const QMargins& frame,
                            int mostShrink);

} // namespace vellomark
