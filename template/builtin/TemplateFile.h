#pragma once

#include <QByteArray>
#include <QString>

namespace vellomark::builtin {

// The name the numbered file gets: "<base>.<suffix>" for 1, "<base> N.<suffix>" after.
QString numberedFileName(const QString& baseName, const QString& suffix, int number);

// Writes the bytes to a new file in the folder (created when missing) under the first
// free numbered name from firstNumber on, and returns its path. The file appears whole
// or not at all, and no existing file is ever replaced, not even one that another
// program creates meanwhile. Throws Failure naming the file and the cause.
QString writeNewNumberedFile(const QString& folder, const QString& baseName, const QString& suffix,
                             const QByteArray& bytes, int firstNumber = 1);

// Replaces the file (or creates it) with the bytes, whole or not at all. Throws Failure
// naming the file and the cause; the file is then as it was.
void replaceFile(const QString& path, const QByteArray& bytes);

} // namespace vellomark::builtin
