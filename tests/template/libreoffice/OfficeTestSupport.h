#pragma once

// What the LibreOffice tests need around a real office: a private profile in a
// temporary home that leaves nothing behind, a look into the office through UNO of our
// own (independent of the presenter under test), and rendering a stored presentation.

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vellomark::testing {

// Ends the test run when a test does not finish in time (a hang is a failure too), after
// `beforeAbort` has cleaned up what must not outlive the test.
class HangGuard
{
public:
    HangGuard(std::chrono::seconds bound, std::function<void()> beforeAbort);
    ~HangGuard();

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// A temporary HOME with the office's profile in it, and the environment that makes the
// presenter use it headless: VELLOMARK_LIBREOFFICE_PROFILE, VELLOMARK_LIBREOFFICE_HEADLESS,
// TEMP (the builder's picture goes there). Every office process of the profile is ended
// when the sandbox goes, and the pipes the offices leave in /tmp are removed.
class OfficeSandbox
{
public:
    OfficeSandbox();
    ~OfficeSandbox();

    bool isValid() const { return m_home.isValid(); }
    QString path(const QString& name) const { return m_home.filePath(name); }
    QString profileUrl() const;
    QString temporaryFolder() const { return path(QStringLiteral("temp")); }

    // The office's main process (soffice.bin) for the profile, or 0.
    qint64 officePid() const;
    // Every process whose command line names the profile (the office and its launcher).
    QList<qint64> processes() const;

    // Sends the signal to the office's main process (SIGKILL, SIGSTOP, SIGCONT); after
    // SIGKILL, returns once the process has gone.
    void signalOffice(int signal);
    // Ends every process of the profile: asks, then forces.
    void endOffices();

private:
    void rememberSockets();

    QTemporaryDir m_home;
    QSet<QString> m_sockets; // the pipes the offices listened on
};

struct SlideFacts
{
    int layout = -1;
    int master = -1;                    // the index of its master page
    bool masterBackgroundShown = false; // IsBackgroundVisible
    bool masterShapesShown = false;     // IsBackgroundObjectsVisible
    bool ownBackground = false;
};

// A placeholder of a page: the master (page -1) or a slide (0, 1, ...), its kind
// ("TitleTextShape", "OutlinerShape", "FooterShape", ...) and where it lies, in 1/100 mm.
struct PlaceholderFacts
{
    int page = -1;
    QString kind;
    QRect rect;
};

// The pages' size in 1/100 mm and their placeholders.
struct PageFacts
{
    QSize pageSize;
    QList<PlaceholderFacts> placeholders;
};

// A shape on the master page, as the page holds it.
struct MasterShapeFacts
{
    QString name;
    bool rectangle = false; // a com.sun.star.drawing.RectangleShape
    bool placeholder = false;
    int zOrder = -1;
    QRect rect; // 1/100 mm
    QString fillStyle;
    quint32 fillColour = 0; // 0xRRGGBB
    int fillTransparence = -1;
    QString lineStyle; // NONE, SOLID, DASH
    int cornerRadius = -1;
};

// A text style of a master page's own family, as the office holds it.
struct TextStyleFacts
{
    qint32 colour = -1;     // CharColor, 0xRRGGBB; -1: automatic
    QString font;           // CharFontName
    double points = 0;      // CharHeight
    double weight = 0;      // CharWeight: 100 normal, 150 bold
    int adjust = -1;        // ParaAdjust: 0 left, 1 right, 2 block, 3 centre
    QString verticalAdjust; // TOP, CENTER, BOTTOM, BLOCK
};

// A master page: its name, background, shapes (back to front), placeholders (page -1) and
// the text styles of its family ("title", "subtitle", "outline1" ... "outline9",
// "backgroundobjects").
struct MasterFacts
{
    QString name;
    QString fillStyle;  // NONE, SOLID, GRADIENT, HATCH, BITMAP
    QString bitmapMode; // REPEAT, STRETCH, NO_REPEAT
    QString bitmapName;
    bool bitmapInTable = false;
    QSize bitmapSize;
    int transparence = -1;
    quint32 fillColour = 0; // 0xRRGGBB
    quint32 gradientEndColour = 0;
    QList<MasterShapeFacts> shapes;
    QList<PlaceholderFacts> placeholders;
    QMap<QString, TextStyleFacts> textStyles;
};

struct PresentationFacts
{
    // Every master page, in the presentation's order.
    QList<MasterFacts> masters;
    QList<SlideFacts> slides;
    PageFacts pages;  // the first master's placeholders and the slides'
    QString location; // empty while never saved
    bool windowVisible = false;
};

// A connection of the test's own to the sandbox's office, through a pipe of its own:
// the office program started for it hands the pipe to the office that runs for the
// profile, or becomes that office.
class OfficeProbe
{
public:
    explicit OfficeProbe(const OfficeSandbox& sandbox);
    ~OfficeProbe();

    bool isConnected() const;
    QString error() const { return m_error; }

    // Every presentation the office holds, in the desktop's order.
    QList<PresentationFacts> presentations();
    // Closes every presentation that presentations() listed, unsaved.
    void closePresentations();
    // The pages of a new presentation, with a title slide and a title-and-content slide,
    // as the office lays it out by itself; the presentation is closed again.
    PageFacts newPresentationPages();
    // Stores a copy of the presentation (the document stays unsaved).
    bool storeCopy(int presentation, const QString& path, const QString& filterName);

private:
    struct Uno;
    std::unique_ptr<Uno> m_uno;
    QString m_error;
};

// A picture of four coloured quarters: red, green / blue, yellow.
QImage quarteredPicture(QSize size);
// True when the page shows the quarters stretched over all of it; else *why says where not.
bool showsQuarteredPicture(const QImage& page, QString* why);

// The pages of a presentation file rendered by a separate office with a profile of its
// own in the sandbox (soffice --convert-to pdf, then pdftoppm). Empty on failure.
QList<QImage> renderPages(const OfficeSandbox& sandbox, const QString& file, QString* why);

// The package check of OOXML files; true when it passes, else *why has its output.
bool passesOoxmlCheck(const QString& file, QString* why);

} // namespace vellomark::testing
