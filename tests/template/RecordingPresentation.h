#pragma once

// A presentation application that writes down every operation the builder asks of it,
// and can be told to fail the n-th operation or any operation of a given name.

#include "template/ObjectModel.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vellomark::testing {

struct Journal
{
    QStringList operations;
    int failAt = -1;            // 0-based index of the operation that fails
    QSet<QString> failingNames; // operations that always fail
    bool hasTitleMaster = false;
    std::function<void(const QString&)> during;  // runs inside every operation
    QImage picture;                              // what UserPicture read
    std::optional<presentation::SlideLook> look; // what ApplyLook was given
    QImage contentPicture;                       // what SetContentBackground read
    std::pair<float, float> column{0.0f, 1.0f};
    QString picturePath;

    void record(const QString& operation)
    {
        const int index = int(operations.size());
        operations.append(operation);
        if (during)
            during(operation);
        if (index == failAt ||
            failingNames.contains(operation.section(u'(', 0, 0).section(u'=', 0, 0)))
            throw presentation::AutomationError(
                QStringLiteral("%1 failed").arg(operation).toStdString());
    }
};

using JournalPtr = std::shared_ptr<Journal>;

class RecColor final : public presentation::ColorFormat
{
public:
    RecColor(JournalPtr j, QString n)
        : m_j(std::move(j))
        , m_name(std::move(n))
    {}
    void setRGB(std::int32_t rgb) override
    {
        m_j->record(m_name + u".RGB=" + QString::number(rgb));
    }
    void setSchemeColor(std::int32_t c) override
    {
        m_j->record(m_name + u".SchemeColor=" + QString::number(c));
    }

private:
    JournalPtr m_j;
    QString m_name;
};

class RecFill final : public presentation::FillFormat
{
public:
    explicit RecFill(JournalPtr j)
        : m_j(std::move(j))
    {}
    void setVisible(std::int32_t v) override { m_j->record(u"Fill.Visible=" + QString::number(v)); }
    std::shared_ptr<presentation::ColorFormat> foreColor() override
    {
        m_j->record(QStringLiteral("Fill.ForeColor"));
        return std::make_shared<RecColor>(m_j, QStringLiteral("ForeColor"));
    }
    std::shared_ptr<presentation::ColorFormat> backColor() override
    {
        m_j->record(QStringLiteral("Fill.BackColor"));
        return std::make_shared<RecColor>(m_j, QStringLiteral("BackColor"));
    }
    void setTransparency(float t) override
    {
        m_j->record(u"Fill.Transparency=" + QString::number(double(t)));
    }
    void userPicture(const std::string& file) override
    {
        m_j->record(QStringLiteral("Fill.UserPicture"));
        m_j->picturePath = QString::fromStdString(file);
        if (!m_j->picture.load(m_j->picturePath, "BMP"))
            throw presentation::AutomationError("cannot read the picture file");
    }

private:
    JournalPtr m_j;
};

class RecRange final : public presentation::ShapeRange
{
public:
    RecRange(JournalPtr j, QString master)
        : m_j(std::move(j))
        , m_master(std::move(master))
    {}
    std::shared_ptr<presentation::FillFormat> fill() override
    {
        m_j->record(m_master + u".Background.Fill");
        return std::make_shared<RecFill>(m_j);
    }

private:
    JournalPtr m_j;
    QString m_master;
};

class RecMaster final : public presentation::Master
{
public:
    RecMaster(JournalPtr j, QString name)
        : m_j(std::move(j))
        , m_name(std::move(name))
    {}
    std::shared_ptr<presentation::ShapeRange> background() override
    {
        m_j->record(m_name + u".Background");
        return std::make_shared<RecRange>(m_j, m_name);
    }
    void applyLook(const presentation::SlideLook& look) override
    {
        m_j->look = look;
        m_j->record(m_name + u".ApplyLook");
    }
    void setContentBackground(const std::string& file, float columnLeft, float columnRight) override
    {
        m_j->contentPicture.load(QString::fromStdString(file), "BMP");
        m_j->column = {columnLeft, columnRight};
        m_j->record(m_name + u".SetContentBackground");
    }

private:
    JournalPtr m_j;
    QString m_name;
};

class RecSlideRange final : public presentation::SlideRange
{
public:
    explicit RecSlideRange(JournalPtr j)
        : m_j(std::move(j))
    {}
    void setFollowMasterBackground(std::int32_t v) override
    {
        m_j->record(u"SlideRange.FollowMasterBackground=" + QString::number(v));
    }
    void setDisplayMasterShapes(std::int32_t v) override
    {
        m_j->record(u"SlideRange.DisplayMasterShapes=" + QString::number(v));
    }

private:
    JournalPtr m_j;
};

class RecSlides final : public presentation::Slides
{
public:
    explicit RecSlides(JournalPtr j)
        : m_j(std::move(j))
    {}
    void add(std::int32_t index, std::int32_t layout) override
    {
        m_j->record(QStringLiteral("Slides.Add(%1,%2)").arg(index).arg(layout));
    }
    std::shared_ptr<presentation::SlideRange> range() override
    {
        m_j->record(QStringLiteral("Slides.Range()"));
        return std::make_shared<RecSlideRange>(m_j);
    }

private:
    JournalPtr m_j;
};

class RecPresentation final : public presentation::Presentation
{
public:
    explicit RecPresentation(JournalPtr j)
        : m_j(std::move(j))
    {}
    std::shared_ptr<presentation::Slides> slides() override
    {
        m_j->record(QStringLiteral("Presentation.Slides"));
        return std::make_shared<RecSlides>(m_j);
    }
    void setSlideSize(float width, float height) override
    {
        m_j->record(
            QStringLiteral("Presentation.SlideSize(%1,%2)").arg(double(width)).arg(double(height)));
    }
    std::int32_t hasTitleMaster() override
    {
        m_j->record(QStringLiteral("Presentation.HasTitleMaster"));
        return m_j->hasTitleMaster ? presentation::msoTrue : presentation::msoFalse;
    }
    std::shared_ptr<presentation::Master> titleMaster() override
    {
        m_j->record(QStringLiteral("Presentation.TitleMaster"));
        if (!m_j->hasTitleMaster)
            throw presentation::AutomationError("This presentation has no title master");
        return std::make_shared<RecMaster>(m_j, QStringLiteral("TitleMaster"));
    }
    std::shared_ptr<presentation::Master> slideMaster() override
    {
        m_j->record(QStringLiteral("Presentation.SlideMaster"));
        return std::make_shared<RecMaster>(m_j, QStringLiteral("SlideMaster"));
    }

private:
    JournalPtr m_j;
};

class RecPresentations final : public presentation::Presentations
{
public:
    explicit RecPresentations(JournalPtr j)
        : m_j(std::move(j))
    {}
    std::shared_ptr<presentation::Presentation> add(std::int32_t withWindow) override
    {
        m_j->record(QStringLiteral("Presentations.Add(%1)").arg(withWindow));
        return std::make_shared<RecPresentation>(m_j);
    }

private:
    JournalPtr m_j;
};

class RecApplication final : public presentation::Application
{
public:
    explicit RecApplication(JournalPtr j)
        : m_j(std::move(j))
    {}
    ~RecApplication() override { m_j->operations.append(QStringLiteral("Application released")); }
    std::shared_ptr<presentation::Presentations> presentations() override
    {
        m_j->record(QStringLiteral("Application.Presentations"));
        return std::make_shared<RecPresentations>(m_j);
    }
    void setVisible(std::int32_t v) override
    {
        m_j->record(u"Application.Visible=" + QString::number(v));
    }
    std::shared_ptr<presentation::Presentation> activePresentation() override
    {
        m_j->record(QStringLiteral("Application.ActivePresentation"));
        return std::make_shared<RecPresentation>(m_j);
    }

private:
    JournalPtr m_j;
};

} // namespace vellomark::testing
