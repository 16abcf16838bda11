#pragma once

// Plain models of the preview's controls, behaving as the real ones do: a bar reports a
// changed value at once, also when a new maximum moves it.

#include "preview/PreviewControls.h"

#include <functional>

namespace vellomark::testing {

class ModelScrollBar final : public ScrollBarControl
{
public:
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    qint16 max() const override { return m_max; }
    void setMax(qint16 max) override
    {
        m_max = max;
        if (m_value > m_max)
            changeValue(m_max);
    }
    qint16 value() const override { return m_value; }
    void setValue(qint16 value) override { changeValue(qBound<qint16>(0, value, m_max)); }
    void showValue(qint16 value) override { m_value = qBound<qint16>(0, value, m_max); }
    void setPageStep(qint16 units) override { pageStep = units; }

    qint16 pageStep = 1;

    std::function<void()> onChange;
    int changes = 0;

private:
    void changeValue(qint16 value)
    {
        if (value == m_value)
            return;
        m_value = value;
        ++changes;
        if (onChange)
            onChange();
    }

    bool m_enabled = false;
    qint16 m_max = 32767;
    qint16 m_value = 0;
};

class ModelPictureBox final : public PictureBoxControl
{
public:
    float left() const override { return m_left; }
    float top() const override { return m_top; }
    float width() const override { return m_width; }
    float height() const override { return m_height; }
    void setLeft(float left) override { m_left = left; }
    void setTop(float top) override { m_top = top; }
    void move(float left, float top) override
    {
        m_left = left;
        m_top = top;
        ++moves;
    }
    void setPicture(const QImage& picture) override
    {
        m_picture = picture;
        m_width = float(picture.width());
        m_height = float(picture.height());
    }
    QImage picture() const override { return m_picture; }

    void setSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }

    int moves = 0;

private:
    float m_left = 0;
    float m_top = 0;
    float m_width = 156;
    float m_height = 229;
    QImage m_picture;
};

class ModelList final : public BackgroundListControl
{
public:
    explicit ModelList(qint32 rows)
        : m_rows(rows)
    {}
    qint32 rowCount() const override { return m_rows; }
    qint32 selectedPosition() const override { return selected; }

    qint32 selected = 0;

private:
    qint32 m_rows;
};

class ModelViewport final : public ViewportControl
{
public:
    ModelViewport(float width, float height)
        : m_width(width)
        , m_height(height)
    {}
    float scaleWidth() const override { return m_width; }
    float scaleHeight() const override { return m_height; }

private:
    float m_width;
    float m_height;
};

} // namespace vellomark::testing
