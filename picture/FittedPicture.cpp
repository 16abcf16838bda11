#include "picture/FittedPicture.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

FittedPicture refusedPicture(const QString& sourceName, const QString& cause)
{
    return {QImage(), u"Cannot use the picture \"%1\": %2"_s.arg(
                          QDir::toNativeSeparators(sourceName), cause)};
}

} // namespace vellomark::picture
