#include "core/SystemError.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace vellomark {

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#ifdef _WIN32
QString windowsErrorText(unsigned long error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed()
                             : u"system error %1"_s.arg(error);
    if (text)
        ::LocalFree(text);
    message.replace(u"%1"_s, u"the file"_s);
    // Windows ends its sentences with a full stop; the program's messages go on after them.
    if (message.endsWith(u'.'))
        message.chop(1);
    return message;
}
#endif

} // namespace vellomark
