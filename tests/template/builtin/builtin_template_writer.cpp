// A stand-alone program instance of the built-in engine for the tests that need a process
// of their own: two instances writing at once, a file size limit, a user without rights.
// It runs the builder's sequence COUNT times and prints one line per notification:
//   written: PATH        failed: TEXT
// The exit status is 0 when nothing failed.
//
//   builtin_template_writer (--folder DIR | --file FILE) [--count N]
//                           [--file-size-limit BYTES] [--as-nobody]

#include "tests/support/FileSizeLimit.h"
#include "tests/template/builtin/BuiltinTestSupport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

using namespace vellomark;
using namespace Qt::StringLiterals;

namespace {

class PrintingNotifier : public builtin::EngineNotifier
{
public:
    void templateWritten(const QString& file) override
    {
        std::printf("written: %s\n", qUtf8Printable(file));
        std::fflush(stdout);
    }
    void engineFailed(const QString& text) override
    {
        std::printf("failed: %s\n", qUtf8Printable(text));
        std::fflush(stdout);
        failed = true;
    }
    bool failed = false;
};

// Root may write anywhere; the tests of an unwritable folder need an ordinary user.
bool becomeNobody()
{
    if (::geteuid() != 0)
        return true;
    constexpr gid_t nogroup = 65534;
    constexpr uid_t nobody = 65534;
    return ::setgid(nogroup) == 0 && ::setuid(nobody) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption folder(u"folder"_s, u"Folder for new templates."_s, u"dir"_s);
    const QCommandLineOption file(u"file"_s, u"File to replace."_s, u"file"_s);
    const QCommandLineOption count(u"count"_s, u"Clicks."_s, u"n"_s, u"1"_s);
    const QCommandLineOption sizeLimit(u"file-size-limit"_s, u"Bytes."_s, u"bytes"_s);
    const QCommandLineOption asNobody(u"as-nobody"_s, u"Drop root's rights."_s);
    parser.addOptions({folder, file, count, sizeLimit, asNobody});
    parser.process(app);

    if (parser.isSet(asNobody) && !becomeNobody()) {
        std::fprintf(stderr, "cannot become nobody\n");
        return 2;
    }

    QTemporaryDir pictures;
    const QString bmp = pictures.filePath(u"picture.bmp"_s);
    if (!pictures.isValid() || !builtin::test::busyPicture(200, 150).save(bmp, "BMP")) {
        std::fprintf(stderr, "cannot write the picture\n");
        return 2;
    }
    if (parser.isSet(sizeLimit) && !testing::limitFileSize(parser.value(sizeLimit).toLongLong())) {
        std::fprintf(stderr, "cannot limit the file size\n");
        return 2;
    }

    auto notifier = std::make_shared<PrintingNotifier>();
    builtin::EngineSettings settings =
        parser.isSet(file) ? builtin::EngineSettings::forFile(parser.value(file), notifier)
                           : builtin::EngineSettings{parser.value(folder), {}, false, notifier};
    const auto presenter = builtin::makeBuiltinPresenter(settings);
    for (int i = 0; i < parser.value(count).toInt(); ++i)
        builtin::test::runBuilderSequence(*presenter, QFile::encodeName(bmp).toStdString());
    return notifier->failed ? 1 : 0;
}
