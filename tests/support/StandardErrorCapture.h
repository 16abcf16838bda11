#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vellomark::testing {

// Collects what is written to standard error while it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_saved = duplicate(descriptor(stderr));
        m_file = std::tmpfile();
        redirect(descriptor(m_file), descriptor(stderr));
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        redirect(m_saved, descriptor(stderr));
        closeDescriptor(m_saved);
        std::fclose(m_file);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QByteArray text() const
    {
        std::fflush(stderr);
        QFile file;
        if (!file.open(duplicate(descriptor(m_file)), QIODevice::ReadOnly,
                       QFileDevice::AutoCloseHandle))
            return "(standard error could not be read)";
        file.seek(0);
        return file.readAll();
    }

private:
#ifdef _WIN32
    static int descriptor(std::FILE* stream)
    {
        return _fileno(stream);
    }
    static int duplicate(int descriptor)
    {
        return _dup(descriptor);
    }
    static void redirect(int from, int to)
    {
        _dup2(from, to);
    }
    static void closeDescriptor(int descriptor)
    {
        _close(descriptor);
    }
#else
    static int descriptor(std::FILE* stream)
    {
        return ::fileno(stream);
    }
    static int duplicate(int descriptor)
    {
        return ::dup(descriptor);
    }
    static void redirect(int from, int to)
    {
        ::dup2(from, to);
    }
    static void closeDescriptor(int descriptor)
    {
        ::close(descriptor);
    }
#endif

    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

} // namespace vellomark::testing
