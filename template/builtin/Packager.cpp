#include "template/builtin/Packager.h"

#include "template/builtin/TemplateFile.h"
#include "template/builtin/ZipLibrary.h"

#include <QBuffer>
#include <memory>
#include <stdexcept>
#include <string>

namespace vellomark::builtin {

namespace {

// MS-DOS dates count years from 1980: this is 1980-01-01, and the time is midnight.
constexpr zip_uint16_t dosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t dosTime = 0;

// Owner may read and write, everyone else read: what an unzipped part should be.
constexpr zip_uint32_t unixRegularFile = 0100644u << 16;

[[noreturn]] void fail(const std::string& what, const std::string& cause)
{
    throw std::runtime_error("The package could not be put together (" + what + "): " + cause);
}

// Lets the zip library write the new archive straight onto the device, so the package is
// never copied whole in memory. To the library it is an empty archive being replaced.
class DeviceSink
{
public:
    DeviceSink(const ZipFunctions& zip, QIODevice& device)
        : m_zip(zip)
        , m_device(device)
        , m_start(device.pos())
    {
        m_zip.error_init(&m_error);
    }
    ~DeviceSink() { m_zip.error_fini(&m_error); }
    DeviceSink(const DeviceSink&) = delete;
    DeviceSink& operator=(const DeviceSink&) = delete;

    static zip_int64_t callback(void* self, void* data, zip_uint64_t length,
                                zip_source_cmd_t command)
    {
        return static_cast<DeviceSink*>(self)->handle(data, length, command);
    }

    // The device's own description of its failure, when it failed.
    const std::string& deviceCause() const { return m_deviceCause; }

private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_TELL:
            return 0; // nothing to read: the archive starts empty
        case ZIP_SOURCE_SEEK:
            return m_zip.source_seek_compute_offset(0, 0, data, length, &m_error) < 0 ? -1 : 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) {
                m_zip.error_set(&m_error, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* stat = static_cast<zip_stat_t*>(data);
            m_zip.stat_init(stat);
            stat->size = 0;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return m_zip.error_to_data(&m_error, data, length);
        case ZIP_SOURCE_WRITE:
            return write(static_cast<const char*>(data), length);
        case ZIP_SOURCE_TELL_WRITE:
            return m_device.pos() - m_start;
        case ZIP_SOURCE_SEEK_WRITE: {
            const zip_int64_t to = m_zip.source_seek_compute_offset(
                zip_uint64_t(m_device.pos() - m_start), zip_uint64_t(m_device.size() - m_start),
                data, length, &m_error);
            if (to < 0)
                return -1;
            if (!m_device.seek(m_start + to))
                return deviceFailed();
            return 0;
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            m_zip.error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t write(const char* data, zip_uint64_t length)
    {
        try {
            writeBytes(m_device, QByteArray::fromRawData(data, qsizetype(length)));
        } catch (const std::exception&) {
            return deviceFailed();
        }
        return zip_int64_t(length);
    }

    zip_int64_t deviceFailed()
    {
        m_deviceCause = m_device.errorString().toStdString();
        m_zip.error_set(&m_error, ZIP_ER_WRITE, 0);
        return -1;
    }

    const ZipFunctions& m_zip;
    QIODevice& m_device;
    const qint64 m_start;
    zip_error_t m_error;
    std::string m_deviceCause;
};

void addPart(const ZipFunctions& zip, zip_t* archive, const PackagePart& part)
{
    const std::string name = part.name.toStdString();
    zip_source_t* source =
        zip.source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
    if (!source)
        fail(name, zip.strerror(archive));
    const zip_int64_t index = zip.file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip.source_free(source);
        fail(name, zip.strerror(archive));
    }
    const auto entry = zip_uint64_t(index);
    if (zip.set_file_compression(archive, entry, part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0) != 0 ||
        zip.file_set_dostime(archive, entry, dosTime, dosDate, 0) != 0 ||
        zip.file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, unixRegularFile) != 0)
        fail(name, zip.strerror(archive));
}

} // namespace

void zipPackage(const std::vector<PackagePart>& parts, QIODevice& device)
{
    const ZipFunctions& zip = zipLibrary();
    DeviceSink sink(zip, device);
    zip_error_t error;
    zip.error_init(&error);
    zip_source_t* source = zip.source_function_create(&DeviceSink::callback, &sink, &error);
    if (!source) {
        const std::string cause = zip.error_strerror(&error);
        zip.error_fini(&error);
        fail("starting", cause);
    }
    zip_t* archive = zip.open_from_source(source, ZIP_TRUNCATE, &error);
    if (!archive) {
        const std::string cause = zip.error_strerror(&error);
        zip.error_fini(&error);
        zip.source_free(source);
        fail("starting", cause);
    }
    zip.error_fini(&error);

    try {
        for (const PackagePart& part : parts)
            addPart(zip, archive, part);
    } catch (...) {
        zip.discard(archive);
        throw;
    }
    if (zip.close(archive) != 0) {
        const std::string cause = zip.strerror(archive);
        zip.discard(archive);
        if (!sink.deviceCause().empty())
            throw std::runtime_error(sink.deviceCause());
        fail("finishing", cause);
    }
}

QByteArray zipPackage(const std::vector<PackagePart>& parts)
{
    // Room for every part as it is, so the buffer never has to move while it grows.
    qsizetype size = 22;
    for (const PackagePart& part : parts)
        size += part.data.size() + 2 * (46 + part.name.size());
    QByteArray bytes;
    bytes.reserve(size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    zipPackage(parts, buffer);
    return bytes;
}

} // namespace vellomark::builtin
