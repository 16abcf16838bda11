#include "core/RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace vellomark {

RuntimeLibrary::RuntimeLibrary(const QString& name, int majorVersion, QString what)
    : m_library(name, majorVersion)
    , m_majorVersion(majorVersion)
    , m_what(std::move(what))
{
#ifdef Q_OS_WIN
    // The DLLs the program brings lie beside it. Named by their whole path, only that file
    // is loaded, never one of that name in the current folder or on the PATH; the DLLs it
    // needs come from its own folder too.
    if (QCoreApplication::instance())
        m_library.setFileName(
            QDir(QCoreApplication::applicationDirPath()).filePath(name + u".dll"_s));
#endif
}

bool RuntimeLibrary::load()
{
    if (m_library.load())
        return true;
    // Qt names the last file it tried; say which one was meant.
    m_failure = u"%1 %2 cannot be loaded (%3)"_s.arg(m_what, fileName(), m_library.errorString());
    return false;
}

QString RuntimeLibrary::fileName() const
{
#ifdef Q_OS_LINUX
    if (m_majorVersion >= 0 && !m_library.isLoaded())
        return u"lib%1.so.%2"_s.arg(m_library.fileName()).arg(m_majorVersion);
#endif
    return m_library.fileName();
}

void RuntimeLibrary::missing(const char* name)
{
    if (m_failure.isEmpty())
        m_failure =
            u"%1 %2 has no function %3"_s.arg(m_what, fileName(), QString::fromLatin1(name));
}

} // namespace vellomark
