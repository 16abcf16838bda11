#include "app/WindowPlatform.h"

#include <QStringList>
#include <optional>

namespace vellomark {

namespace {

// A display server's platform: the variable that names its display, and what the person
// calls that display.
struct DisplayServer
{
    const char* variable;
    QString kind;
};

std::optional<DisplayServer> displayServer(const QString& platform)
{
    // "xcb:option=value" and "wayland-egl" are X11 and Wayland too.
    const QString name = platform.section(u':', 0, 0).trimmed().toLower();
    if (name == u"xcb")
        return DisplayServer{"DISPLAY", QStringLiteral("display")};
    if (name.startsWith(u"wayland"))
        return DisplayServer{"WAYLAND_DISPLAY", QStringLiteral("Wayland display")};
    return std::nullopt;
}

QString platformList(const QString& asked)
{
    return asked.trimmed().isEmpty() ? QStringLiteral("xcb;wayland") : asked;
}

// The display servers of the list; none when it names any other platform.
QList<DisplayServer> displayServers(const QString& asked)
{
    QList<DisplayServer> servers;
    for (const QString& platform : platformList(asked).split(u';', Qt::SkipEmptyParts)) {
        const std::optional<DisplayServer> server = displayServer(platform);
        if (!server)
            return {};
        servers.append(*server);
    }
    return servers;
}

} // namespace

WindowPlatforms windowPlatforms(const QString& asked, const EnvironmentLookup& environment)
{
    const QList<DisplayServer> servers = displayServers(asked);
    if (servers.isEmpty())
        return {};
    for (const DisplayServer& server : servers) {
        if (!environment(server.variable).isEmpty())
            return {platformList(asked).toLocal8Bit() + ";minimal", {}};
    }
    const DisplayServer& first = servers.first();
    return {{},
            QStringLiteral("there is no %1 (%2 is not set)")
                .arg(first.kind, QString::fromLatin1(first.variable))};
}

QString unreachableDisplay(const QString& asked, const EnvironmentLookup& environment)
{
    for (const DisplayServer& server : displayServers(asked)) {
        if (const QString display = environment(server.variable); !display.isEmpty())
            return QStringLiteral("the %1 \"%2\" cannot be reached").arg(server.kind, display);
    }
    return QStringLiteral("no display can be reached");
}

} // namespace vellomark
