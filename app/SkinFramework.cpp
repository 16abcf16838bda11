#include "app/SkinFramework.h"

#include "core/Failure.h"
#include "core/RegularFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QWidget>

namespace vellomark {

namespace {

constexpr qint64 kLargestSkin = 4 * 1024 * 1024;

[[noreturn]] void unknownMember(int member)
{
    throw Failure(QStringLiteral("The skin engine has no member %1 for this call").arg(member));
}

// Qt reports a style sheet it cannot parse only as a warning; catch that warning while
// the sheet is applied, so that a broken skin is a failure like any other.
class StyleSheetWarnings
{
public:
    StyleSheetWarnings() { s_seen = false, s_previous = qInstallMessageHandler(handler); }
    ~StyleSheetWarnings() { qInstallMessageHandler(s_previous); }
    bool seen() const { return s_seen; }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (text.contains(QStringLiteral("Could not parse")))
            s_seen = true;
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline bool s_seen = false;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

QVariant SkinFramework::invoke(int member, Call call, const QVariantList& arguments)
{
    auto argument = [&](qsizetype index) {
        if (index >= arguments.size())
            throw Failure(QStringLiteral("Argument not optional"));
        return arguments.at(index);
    };

    switch (member) {
    case skin::LoadSkin:
        if (call != Call::Method)
            unknownMember(member);
        loadSkin(argument(0).toString());
        return {};
    case skin::Options:
        if (call == Call::PropertyGet)
            return m_options;
        if (call == Call::PropertyPut) {
            m_options = argument(0).toInt();
            return {};
        }
        unknownMember(member);
    case skin::ApplyToDialogs:
    case skin::ApplyToNewWindows:
        if (call == Call::PropertyGet)
            return member == skin::ApplyToDialogs ? m_applyToDialogs : m_applyToNewWindows;
        if (call == Call::PropertyPut) {
            (member == skin::ApplyToDialogs ? m_applyToDialogs : m_applyToNewWindows) =
                argument(0).toBool();
            return {};
        }
        unknownMember(member);
    case skin::ApplyWindow:
        if (call != Call::Method)
            unknownMember(member);
        applyWindow(argument(0).toInt());
        return {};
    }
    unknownMember(member);
}

void SkinFramework::loadSkin(const QString& path)
{
    // Only an ordinary file, opened without waiting: a pipe under the name must not stop
    // start-up.
    const OpenedFile opened = openRegularFile(path, QStringLiteral("skin file"));
    if (!opened.file) {
        throw Failure(QStringLiteral("Cannot load the skin \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), opened.problem));
    }
    QFile& file = *opened.file;
    if (file.size() > kLargestSkin) {
        throw Failure(QStringLiteral("Cannot load the skin \"%1\": the file is too large")
                          .arg(QDir::toNativeSeparators(path)));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Failure(QStringLiteral("Cannot load the skin \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0))) {
        throw Failure(QStringLiteral("Cannot load the skin \"%1\": it is not a text style sheet")
                          .arg(QDir::toNativeSeparators(path)));
    }
    m_styleSheet = text;
    m_path = path;
}

void SkinFramework::applyWindow(qint32 handle)
{
    if (m_path.isEmpty())
        throw Failure(QStringLiteral("No skin is loaded"));
    QWidget* window = QWidget::find(WId(quint32(handle)));
    if (!window)
        throw Failure(QStringLiteral("There is no window with the handle %1").arg(handle));

    const bool wholeApplication = m_applyToDialogs || m_applyToNewWindows;
    const QString previous = wholeApplication ? qApp->styleSheet() : window->styleSheet();
    auto apply = [&](const QString& sheet) {
        if (wholeApplication)
            qApp->setStyleSheet(sheet); // message boxes and later windows too
        else
            window->setStyleSheet(sheet);
        window->ensurePolished();
    };
    bool broken = false;
    {
        StyleSheetWarnings warnings;
        apply(m_styleSheet);
        broken = warnings.seen();
    }
    if (broken) {
        apply(previous);
        throw Failure(
            QStringLiteral("The skin \"%1\" cannot be applied: it is not a valid style sheet")
                .arg(QDir::toNativeSeparators(m_path)));
    }
}

} // namespace vellomark
