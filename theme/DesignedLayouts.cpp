#include "theme/DesignedLayouts.h"

#include <algorithm>

namespace vellomark::theme {

namespace {

// The grid's rows, as shares of the slide's height.
constexpr double kTitleTop = 0.055;
constexpr double kTitleBottom = 0.195;
constexpr double kBodyTop = 0.235;
constexpr double kBodyBottom = 0.875;
constexpr double kFooterTop = 0.905;
constexpr double kFooterBottom = 0.965;
// Between two columns of text, a share of the column's width.
constexpr double kGutter = 0.04;

// The title slide's title takes one line of 44 point text, its subtitle one of 24 point,
// with a little room between them.
constexpr double kBlockTitleHeight = 0.115;
constexpr double kBlockGap = 0.005;
constexpr double kBlockSubtitleHeight = 0.07;

QRectF between(double left, double top, double right, double bottom)
{
    return {left, top, right - left, bottom - top};
}

// The column's inner edges: the slide's margins for the whole slide, a narrower margin
// inside a column beside a strip of the picture.
struct Inner
{
    double left;
    double right;

    double width() const { return right - left; }
    double at(double share) const { return left + share * width(); }
};

Inner innerEdges(const TextColumn& column)
{
    const double leftMargin = column.left <= 0.0 ? kSlideMargin : kColumnMargin;
    const double rightMargin = column.right >= 1.0 ? kSlideMargin : kColumnMargin;
    return {column.left + leftMargin, column.right - rightMargin};
}

void addFooters(std::vector<DesignedPlaceholder>& placeholders, const Inner& inner)
{
    placeholders.push_back({PlaceholderRole::Date, 10,
                            between(inner.left, kFooterTop, inner.at(0.28), kFooterBottom),
                            TextAnchor::Middle});
    placeholders.push_back({PlaceholderRole::Footer, 11,
                            between(inner.at(0.32), kFooterTop, inner.at(0.68), kFooterBottom),
                            TextAnchor::Middle});
    placeholders.push_back({PlaceholderRole::SlideNumber, 12,
                            between(inner.at(0.80), kFooterTop, inner.right, kFooterBottom),
                            TextAnchor::Middle});
}

} // namespace

QString designedLayoutName(DesignedLayout layout)
{
    switch (layout) {
    case DesignedLayout::Title:
        return QStringLiteral("Title Slide");
    case DesignedLayout::TitleAndContent:
        return QStringLiteral("Title and Content");
    case DesignedLayout::SectionHeader:
        return QStringLiteral("Section Header");
    case DesignedLayout::TwoContent:
        return QStringLiteral("Two Content");
    case DesignedLayout::Comparison:
        return QStringLiteral("Comparison");
    case DesignedLayout::TitleOnly:
        return QStringLiteral("Title Only");
    case DesignedLayout::Blank:
        return QStringLiteral("Blank");
    case DesignedLayout::ContentWithCaption:
        return QStringLiteral("Content with Caption");
    case DesignedLayout::PictureWithCaption:
        return QStringLiteral("Picture with Caption");
    }
    return {};
}

bool showsContentBackdrop(DesignedLayout layout)
{
    return layout != DesignedLayout::Title && layout != DesignedLayout::Blank;
}

TitleBlock titleBlockAt(double top, double left, double right, int titleLines)
{
    // A line of 44-point title is 0.09 of the slide's height, its frame's insets the rest.
    const double titleBottom = top + kBlockTitleHeight + 0.09 * (std::max(titleLines, 1) - 1);
    const double subtitleTop = titleBottom + kBlockGap;
    return {between(left, top, right, titleBottom),
            between(left, subtitleTop, right, subtitleTop + kBlockSubtitleHeight)};
}

std::vector<DesignedPlaceholder>
designedPlaceholders(DesignedLayout layout, const TextColumn& column, const TitleBlock& titleBlock)
{
    std::vector<DesignedPlaceholder> placeholders;
    if (layout == DesignedLayout::Title) {
        placeholders.push_back({PlaceholderRole::Title, 0, titleBlock.title, TextAnchor::Bottom});
        placeholders.push_back(
            {PlaceholderRole::Subtitle, 1, titleBlock.subtitle, TextAnchor::Top});
        addFooters(placeholders, innerEdges(TextColumn{}));
        return placeholders;
    }

    const Inner inner = innerEdges(column);
    const QRectF title = between(inner.left, kTitleTop, inner.right, kTitleBottom);
    const QRectF body = between(inner.left, kBodyTop, inner.right, kBodyBottom);
    const double halfGutter = kGutter / 2;
    // The left and right halves of the body, with a gutter between them.
    const auto leftHalf = [&](double top, double bottom) {
        return between(inner.left, top, inner.at(0.5 - halfGutter), bottom);
    };
    const auto rightHalf = [&](double top, double bottom) {
        return between(inner.at(0.5 + halfGutter), top, inner.right, bottom);
    };
    // Beside a content or a picture: a narrow column of title and caption on the left.
    const double captionRight = inner.at(0.36);
    const double besideLeft = inner.at(0.40);
    constexpr double captionTop = 0.10;
    constexpr double captionTitleBottom = 0.30;

    switch (layout) {
    case DesignedLayout::Title:
        break;
    case DesignedLayout::TitleAndContent:
        placeholders.push_back({PlaceholderRole::Title, 0, title, TextAnchor::Bottom});
        placeholders.push_back({PlaceholderRole::Content, 1, body, TextAnchor::Top});
        break;
    case DesignedLayout::SectionHeader:
        placeholders.push_back({PlaceholderRole::Title, 0,
                                between(inner.left, 0.36, inner.right, 0.60), TextAnchor::Bottom});
        placeholders.push_back({PlaceholderRole::Body, 1,
                                between(inner.left, 0.62, inner.right, 0.76), TextAnchor::Top});
        break;
    case DesignedLayout::TwoContent:
        placeholders.push_back({PlaceholderRole::Title, 0, title, TextAnchor::Bottom});
        placeholders.push_back(
            {PlaceholderRole::Content, 1, leftHalf(kBodyTop, kBodyBottom), TextAnchor::Top});
        placeholders.push_back(
            {PlaceholderRole::Content, 2, rightHalf(kBodyTop, kBodyBottom), TextAnchor::Top});
        break;
    case DesignedLayout::Comparison: {
        constexpr double headingBottom = 0.315;
        constexpr double contentTop = 0.325;
        placeholders.push_back({PlaceholderRole::Title, 0, title, TextAnchor::Bottom});
        placeholders.push_back(
            {PlaceholderRole::Heading, 1, leftHalf(kBodyTop, headingBottom), TextAnchor::Bottom});
        placeholders.push_back(
            {PlaceholderRole::Content, 2, leftHalf(contentTop, kBodyBottom), TextAnchor::Top});
        placeholders.push_back(
            {PlaceholderRole::Heading, 3, rightHalf(kBodyTop, headingBottom), TextAnchor::Bottom});
        placeholders.push_back(
            {PlaceholderRole::Content, 4, rightHalf(contentTop, kBodyBottom), TextAnchor::Top});
        break;
    }
    case DesignedLayout::TitleOnly:
        placeholders.push_back({PlaceholderRole::Title, 0, title, TextAnchor::Bottom});
        break;
    case DesignedLayout::Blank:
        break;
    case DesignedLayout::ContentWithCaption:
    case DesignedLayout::PictureWithCaption:
        placeholders.push_back({PlaceholderRole::Title, 0,
                                between(inner.left, captionTop, captionRight, captionTitleBottom),
                                TextAnchor::Bottom});
        placeholders.push_back(
            {layout == DesignedLayout::PictureWithCaption ? PlaceholderRole::Picture
                                                          : PlaceholderRole::Content,
             1, between(besideLeft, captionTop, inner.right, kBodyBottom), TextAnchor::Top});
        placeholders.push_back(
            {PlaceholderRole::Caption, 2,
             between(inner.left, captionTitleBottom + 0.02, captionRight, kBodyBottom),
             TextAnchor::Top});
        break;
    }
    addFooters(placeholders, inner);
    return placeholders;
}

} // namespace vellomark::theme
