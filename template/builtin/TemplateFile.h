#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace vellomark::builtin {

// Puts a file's content on the device, which is open for writing and can seek. Throws
// std::exception whose what() is the cause when it cannot.
using ContentWriter = std::function<void(QIODevice& device)>;

// Writes all the bytes, or throws std::runtime_error with the device's cause: Qt reports
// a short write (a full disk, a file size limit) as a success of fewer bytes.
void writeBytes(QIODevice& device, const QByteArray& bytes);

// The name the numbered file gets: "<base>.<suffix>" for 1, "<base> N.<suffix>" after.
QString numberedFileName(const QString& baseName, const QString& suffix, int number);

// Writes the content to a new file in the folder (created when missing) under the first
// free numbered name from firstNumber on, and returns its path. The file appears whole
// or not at all, and no existing file is ever replaced, not even one that another
// program creates meanwhile. Throws Failure naming the file and the cause.
QString writeNewNumberedFile(const QString& folder, const QString& baseName, const QString& suffix,
                             const ContentWriter& write, int firstNumber = 1);

// Replaces the file (or creates it) with the content, whole or not at all. Throws Failure
// naming the file and the cause; the file is then as it was.
void replaceFile(const QString& path, const ContentWriter& write);

} // namespace vellomark::builtin
