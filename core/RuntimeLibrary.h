#pragma once

#include <QLibrary>
#include <QString>

namespace vellomark {

// A library the program loads when it first needs it instead of linking it, so that
// start-up does not load it and the libraries it brings; with the functions taken from it.
// What goes wrong is said in words for the person: which library (by the file meant) and
// why. The library stays loaded for the rest of the process.
class RuntimeLibrary
{
public:
    // `name` and `majorVersion` as CMake's vellomark_runtime_library() passes them (a
    // version below 0 where the platform names its libraries without one); `what` names it
    // in messages ("the HEIF library").
    RuntimeLibrary(const QString& name, int majorVersion, QString what);

    // Loads the library; false, with failure() saying why, when it cannot be.
    bool load();

    // Takes the function of that name from the loaded library; when it lacks it, the
    // function is null and failure() names the first one missing.
    template <typename Function> void resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(m_library.resolve(name));
        if (!function)
            missing(name);
    }

    // Empty while everything went well: else "the HEIF library libheif.so.1 cannot be loaded
    // (...)" or "... has no function heif_init".
    const QString& failure() const { return m_failure; }

    // The file meant: "libheif.so.1" on Linux, the bare name elsewhere.
    QString fileName() const;

private:
    void missing(const char* name);

    QLibrary m_library;
    int m_majorVersion;
    QString m_what;
    QString m_failure;
};

} // namespace vellomark
