#pragma once

// What the built-in engine's tests share: pictures that show faults, a notifier that
// records, the builder's sequence, reading packages back, and comparing bytes.

#include "core/SlideShape.h"
#include "template/ObjectModel.h"
#include "template/builtin/BuiltinPresenter.h"
#include "tests/template/builtin/TestPictures.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>
#include <zip.h>

namespace vellomark::builtin::test {

class RecordingNotifier : public EngineNotifier
{
public:
    void templateWritten(const QString& file) override
    {
        QMutexLocker lock(&m_mutex);
        m_written.append(file);
    }
    void engineFailed(const QString& text) override
    {
        QMutexLocker lock(&m_mutex);
        m_failures.append(text);
    }
    QStringList written() const
    {
        QMutexLocker lock(&m_mutex);
        return m_written;
    }
    QStringList failures() const
    {
        QMutexLocker lock(&m_mutex);
        return m_failures;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_written;
    QStringList m_failures;
};

// What the template builder does with the object model, step by step, on one click.
inline void runBuilderSequence(presentation::Presenter& presenter, const std::string& bmpPath,
                               SlideShape shape = SlideShape::Standard)
{
    using namespace presentation;
    std::shared_ptr<Application> app = presenter.createApplication();
    std::shared_ptr<Presentation> created = app->presentations()->add(msoTrue);
    created->setSlideSize(slidePoints(shape).width, slidePoints(shape).height);
    created->slides()->add(1, ppLayoutTitle);
    created->slides()->add(2, ppLayoutText);
    app->setVisible(msoTrue);
    std::shared_ptr<Presentation> active = app->activePresentation();
    std::shared_ptr<FillFormat> fill = active->slideMaster()->background()->fill();
    fill->setVisible(msoTrue);
    fill->foreColor()->setRGB(rgbWhite);
    fill->backColor()->setSchemeColor(ppAccent1);
    fill->setTransparency(opaque);
    fill->userPicture(bmpPath);
    std::shared_ptr<SlideRange> range = active->slides()->range();
    range->setFollowMasterBackground(msoTrue);
    range->setDisplayMasterShapes(msoTrue);
}

// The entries of a zip package, in their order, with their contents.
struct ZipEntry
{
    QString name;
    QByteArray data;
    bool stored = false;
};

inline std::vector<ZipEntry> readZip(const QByteArray& package, QString* error = nullptr)
{
    std::vector<ZipEntry> entries;
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source =
        zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &zipError);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = QString::fromUtf8(zip_error_strerror(&zipError));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.stored = stat.comp_method == ZIP_CM_STORE;
        entry.data.resize(qsizetype(stat.size));
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, entry.data.data(), stat.size);
            zip_fclose(file);
        }
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    zip_error_fini(&zipError);
    return entries;
}

// The MS-DOS time and date of each local file header, read from the bytes themselves.
inline std::vector<std::pair<quint16, quint16>> localHeaderStamps(const QByteArray& package)
{
    std::vector<std::pair<quint16, quint16>> stamps;
    const auto u16 = [&](qsizetype at) {
        return quint16(quint8(package[at]) | (quint8(package[at + 1]) << 8));
    };
    const auto u32 = [&](qsizetype at) {
        return quint32(u16(at)) | (quint32(u16(at + 2)) << 16);
    };
    qsizetype at = 0;
    while (at + 30 <= package.size() && u32(at) == 0x04034b50) {
        stamps.emplace_back(u16(at + 10), u16(at + 12));
        at += 30 + u16(at + 26) + u16(at + 28) + qsizetype(u32(at + 18));
    }
    return stamps;
}

inline QByteArray entryData(const std::vector<ZipEntry>& entries, const QString& name)
{
    for (const ZipEntry& entry : entries) {
        if (entry.name == name)
            return entry.data;
    }
    return {};
}

// The slide master's picture as the package stores it (a PNG, or a photograph's JPEG), as
// 32-bit pixels; null when the package has none or it cannot be decoded.
inline QImage masterPicture(const std::vector<ZipEntry>& entries)
{
    QImage stored =
        QImage::fromData(entryData(entries, QStringLiteral("ppt/media/image1.png")), "PNG");
    if (stored.isNull())
        stored =
            QImage::fromData(entryData(entries, QStringLiteral("ppt/media/image1.jpeg")), "JPEG");
    return stored.isNull() ? stored : stored.convertToFormat(QImage::Format_RGB32);
}

// Empty when equal, else where the first difference is, with some text around it.
inline QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return {};
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return QStringLiteral("first difference at character %1:\n  expected ...%2\n  actual   ...%3")
        .arg(at)
        .arg(QString::fromUtf8(expected.mid(from, 120)), QString::fromUtf8(actual.mid(from, 120)));
}

// Runs the repository's package validator on the file: empty when it passes, else what
// it found. Sets skipped when xmllint, which it needs, is not installed.
inline QString validatorProblems(const QString& file, bool& skipped)
{
    skipped = QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
    if (skipped)
        return {};
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return QStringLiteral("python3 is not installed; the validator cannot run");
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(python, {QStringLiteral(OOXML_CHECK_SCRIPT), file});
    if (!validator.waitForFinished(120000)) {
        validator.kill();
        validator.waitForFinished();
        return QStringLiteral("the validator did not finish in two minutes");
    }
    if (validator.exitStatus() == QProcess::NormalExit && validator.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(validator.readAll());
}

// The same for a package in memory, written to a file of the given name for the validator.
inline QString validatorProblems(const QByteArray& package, const QString& name, bool& skipped)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(package) != package.size())
        return QStringLiteral("the package could not be written to %1").arg(file.fileName());
    file.close();
    return validatorProblems(file.fileName(), skipped);
}

} // namespace vellomark::builtin::test
