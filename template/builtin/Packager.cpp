#include "Packager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <zip.h>

namespace vellomark::builtin {

namespace {

// MS-DOS dates count years from 1980: this is 1980-01-01, and the time is midnight.
constexpr zip_uint16_t dosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t dosTime = 0;

// Owner may read and write, everyone else read: what an unzipped part should be.
constexpr zip_uint32_t unixRegularFile = 0100644u << 16;

struct ZipErrorText
{
    zip_error_t error;
    ZipErrorText() { zip_error_init(&error); }
    ~ZipErrorText() { zip_error_fini(&error); }
    ZipErrorText(const ZipErrorText&) = delete;
    ZipErrorText& operator=(const ZipErrorText&) = delete;
    std::string text() { return zip_error_strerror(&error); }
};

[[noreturn]] void fail(const std::string& what, const std::string& cause)
{
    throw std::runtime_error("The package could not be put together (" + what + "): " + cause);
}

void addPart(zip_t* archive, const PackagePart& part)
{
    const std::string name = part.name.toStdString();
    zip_source_t* source =
        zip_source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
    if (!source)
        fail(name, zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(name, zip_strerror(archive));
    }
    const auto entry = zip_uint64_t(index);
    if (zip_set_file_compression(archive, entry, part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0) != 0 ||
        zip_file_set_dostime(archive, entry, dosTime, dosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, unixRegularFile) != 0)
        fail(name, zip_strerror(archive));
}

QByteArray readAll(zip_source_t* source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) != 0)
        fail("reading the zip", zip_error_strerror(zip_source_error(source)));
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        zip_source_close(source);
        fail("reading the zip", zip_error_strerror(zip_source_error(source)));
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        fail("reading the zip", zip_error_strerror(zip_source_error(source)));
    return bytes;
}

} // namespace

QByteArray zipPackage(const std::vector<PackagePart>& parts)
{
    ZipErrorText error;
    struct FreeSource
    {
        void operator()(zip_source_t* s) const { zip_source_free(s); }
    };
    std::unique_ptr<zip_source_t, FreeSource> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!buffer)
        fail("starting", error.text());

    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error.error);
    if (!archive)
        fail("starting", error.text());
    // The archive takes the buffer over; keep it for reading the result after closing.
    zip_source_keep(buffer.get());

    try {
        for (const PackagePart& part : parts)
            addPart(archive, part);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    if (zip_close(archive) != 0) {
        const std::string cause = zip_strerror(archive);
        zip_discard(archive);
        fail("finishing", cause);
    }
    return readAll(buffer.get());
}

} // namespace vellomark::builtin
