#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace vellomark {

// A file opened for reading, or why it was not.
struct OpenedFile
{
    std::unique_ptr<QFile> file; // null when the file cannot be read
    QString problem;             // why not, as the end of a sentence about the file
};

// Opens the file at `path` for reading if it is an ordinary file. Never waits: a pipe,
// device or socket under the name is refused before it is opened, and the file is opened
// without waiting for a writer, in case one takes its name in between. `kind` is what the
// file should have been, as the problem names it ("it is a pipe, not a picture file").
OpenedFile openRegularFile(const QString& path, const QString& kind);

} // namespace vellomark
