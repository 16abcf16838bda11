#include "picture/FittedPicture.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

FittedPicture refusedPicture(const QString& sourceName, const QString& cause)
{
    FittedPicture refused;
    refused.error =
        u"Cannot use the picture \"%1\": %2"_s.arg(QDir::toNativeSeparators(sourceName), cause);
    return refused;
}

} // namespace vellomark::picture
