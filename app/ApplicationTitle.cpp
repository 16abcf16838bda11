#include "app/ApplicationTitle.h"

namespace vellomark {

namespace {
constexpr qsizetype kLongestTitle = 40;

QString& titleStorage()
{
    static QString title = QString::fromUtf16(kProductName);
    return title;
}
} // namespace

QString applicationTitleFrom(const QString& productName)
{
    QString title = productName;
    do {
        const qsizetype lastBlank = title.lastIndexOf(u' ');
        if (lastBlank < 0)
            break; // nothing left to cut at: the text stays whole
        title.truncate(lastBlank);
    } while (title.size() > kLongestTitle);
    return title;
}

QString applicationTitle()
{
    return titleStorage();
}

void SetApplicationTitle()
{
    titleStorage() = applicationTitleFrom(QString::fromUtf16(kProductName));
}

} // namespace vellomark
