#pragma once

#include <QString>

namespace vellomark {

// True when the path is present, that is when its last-modification time can be read.
// Never fails: every problem (no such file, an empty path, no access) gives false.
bool FileExists(QString path);

// True when an ordinary file (not a folder, not hidden) is at the path. Never fails.
bool PlainFileExists(const QString& path);

// Lets pending window events run once, then deletes the file, forcing the delete of a
// read-only file. Never fails and never reports: a file that cannot go simply stays.
void RemoveFile(const QString& path);

// Deletes the file even when it is marked read-only. Throws Failure when it cannot.
void ForceDeleteFile(const QString& path);

} // namespace vellomark
