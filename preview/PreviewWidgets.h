#pragma once

#include "preview/PreviewControls.h"

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <functional>

class QScrollBar;

namespace vellomark {

// The preview picture box: shows its picture at full size, sizes itself to it, and
// reports mouse presses and moves with the button bits and its own coordinates.
class PictureBox final : public QWidget, public PictureBoxControl
{
    Q_OBJECT

public:
    using MouseHandler = std::function<void(qint16 button, qint16 shift, float x, float y)>;

    explicit PictureBox(QWidget* parent = nullptr);

    void setMouseHandlers(MouseHandler onDown, MouseHandler onMove);
    void setBackgroundColor(const QColor& color);

    float left() const override { return m_left; }
    float top() const override { return m_top; }
    float width() const override { return float(QWidget::width()); }
    float height() const override { return float(QWidget::height()); }
    void setLeft(float left) override { move(left, m_top); }
    void setTop(float top) override { move(m_left, top); }
    void move(float left, float top) override;
    void setPicture(const QImage& picture) override;
    QImage picture() const override { return m_picture; }

    // The box's whole image: its picture, or the bare box when it shows none.
    QImage boxImage() const;

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QColor m_background;
    float m_left = 0.0f;
    float m_top = 0.0f;
    MouseHandler m_onDown;
    MouseHandler m_onMove;
};

// The preview viewport: a flat frame with a one-pixel border whose client area is what
// the picture box is measured against.
class ViewportFrame final : public QFrame, public ViewportControl
{
    Q_OBJECT

public:
    explicit ViewportFrame(QWidget* parent = nullptr);

    // The client area inside the border: the picture box's parent, which clips it.
    QWidget* client() const { return m_client; }

    float scaleWidth() const override { return float(contentsRect().width()); }
    float scaleHeight() const override { return float(contentsRect().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_client;
};

// A QScrollBar seen through the preview's bar interface. Qt's bar reports a changed
// value at once, also when a new maximum moves it.
class ScrollBarAdapter final : public ScrollBarControl
{
public:
    explicit ScrollBarAdapter(QScrollBar& bar)
        : m_bar(bar)
    {}

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    qint16 max() const override;
    void setMax(qint16 max) override;
    qint16 value() const override;
    void setValue(qint16 value) override;
    void showValue(qint16 value) override;
    void setPageStep(qint16 units) override;

private:
    QScrollBar& m_bar;
};

// The button bits and modifier bits of a Qt mouse event, as the preview's handlers
// take them.
qint16 mouseButtonBits(Qt::MouseButtons buttons);
qint16 modifierBits(Qt::KeyboardModifiers modifiers);

} // namespace vellomark
