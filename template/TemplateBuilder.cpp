#include "template/TemplateBuilder.h"

#include "core/Failure.h"
#include "core/FileHelpers.h"
#include "core/Trap.h"
#include "picture/PictureFit.h"
#include "template/BitmapWriter.h"
#include "template/PictureLook.h"

#include <QDir>
#include <QTemporaryFile>
#include <optional>

namespace vellomark {

using namespace presentation;

namespace {

// The object a step needs, or a failure that says which one is missing.
template <typename T> T& required(const std::shared_ptr<T>& object, const char* what)
{
    if (!object)
        throw MissingObject(QStringLiteral("%1 is not available").arg(QString::fromUtf8(what)));
    return *object;
}

// Writes the picture as a BMP into a new, uniquely named file that only the owner can
// read, created exclusively in the directory: never a file that was there before.
// Returns the file's path; on failure removes what it created and throws.
QString writeTemporaryPicture(const QImage& picture)
{
    const QString directory = temporaryPictureDirectory();
    QTemporaryFile file(QDir(directory).filePath(QStringLiteral("vellomark-XXXXXX.bmp")));
    file.setAutoRemove(false);
    if (!file.open()) {
        throw Failure(QStringLiteral("Cannot create a temporary picture in \"%1\": %2")
                          .arg(QDir::toNativeSeparators(directory), file.errorString()));
    }
    const QString path = file.fileName();
    QString cause;
    if (picture.isNull()) {
        cause = QStringLiteral("the preview shows no picture");
    } else {
        // Unbuffered, so that a short write (a full disk, a file size limit) is followed by
        // a failing one that names the cause; Qt's buffered writes would hide it.
        QFile handle;
        if (!handle.open(file.handle(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                         QFileDevice::DontCloseHandle) ||
            !writeBitmap(handle, picture))
            cause = handle.errorString();
    }
    file.close();
    if (cause.isEmpty() && file.error() != QFileDevice::NoError)
        cause = file.errorString();
    if (!cause.isEmpty()) {
        QFile::remove(path);
        throw Failure(QStringLiteral("Cannot write the picture to \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), cause));
    }
    return path;
}

} // namespace

QString temporaryPictureDirectory()
{
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

TemplateBuilder::TemplateBuilder(Presenter& presenter, BuilderInputs inputs)
    : m_presenter(presenter)
    , m_inputs(std::move(inputs))
{}

void TemplateBuilder::PushButton1_Click(Trap& trap)
{
    // 100: a run is already under way (the click came in while it waited for events).
    if (m_busy)
        return;
    trap.step(102, [&] { m_busy = true; });

    // Held until the handler returns, released in reverse order of their declaration.
    std::shared_ptr<Presentation> newPresentation;
    std::shared_ptr<Application> application;

    if (trap.test(104, [&] { return m_inputs.listItemCount() > 0; })) {
        // Read once, so that the picture and the slides agree even if it changes meanwhile.
        const SlideShape shape = m_inputs.slideShape ? m_inputs.slideShape() : kDefaultSlideShape;
        const bool lookFromPicture = m_inputs.coloursFromPicture && m_inputs.coloursFromPicture();
        QString picturePath;
        // The look the picture gives, derived while the picture is at hand; line 151 applies
        // it, or reports why there is none.
        std::optional<SlideLook> look;
        QString noLook = QStringLiteral("The preview shows no picture to take colours from");
        // 106: the picture in the slide's proportions, never stretched: one whose own differ
        // (a 5:4 picture on 4:3 slides) goes cropped around its centre.
        trap.step(106, [&] {
            const QImage slidePicture =
                picture::cropToProportions(m_inputs.previewImage(), slidePixels(shape));
            picturePath = writeTemporaryPicture(slidePicture);
            if (lookFromPicture) {
                try {
                    look = pictureLook(slidePicture);
                } catch (const std::exception& e) {
                    noLook = QString::fromUtf8(e.what());
                }
            }
        });

        if (trap.test(108, [&] { return PlainFileExists(picturePath); })) {
            const std::string pictureFile = QDir::toNativeSeparators(picturePath).toStdString();

            trap.step(110, [&] { application = m_presenter.createApplication(); });
            trap.step(112, [&] {
                newPresentation = required(application, "The presentation application")
                                      .presentations()
                                      ->add(msoTrue);
            });
            // 113: the slides take the chosen shape before there are any.
            trap.step(113, [&] {
                const SlidePoints size = slidePoints(shape);
                required(newPresentation, "The new presentation")
                    .setSlideSize(size.width, size.height);
            });
            trap.step(114, [&] {
                required(newPresentation, "The new presentation").slides()->add(1, ppLayoutTitle);
            });
            trap.step(116, [&] {
                required(newPresentation, "The new presentation").slides()->add(2, ppLayoutText);
            });
            trap.step(118, [&] {
                required(application, "The presentation application").setVisible(msoTrue);
            });

            auto app = [&]() -> Application& {
                return required(application, "The presentation application");
            };
            auto fillMasterBackground = [&](qint32 firstLine, auto master) {
                std::shared_ptr<ShapeRange> range;
                auto background = [&]() -> ShapeRange& {
                    return required(range, "The master's background");
                };
                trap.step(firstLine, [&] { range = master()->background(); });
                trap.step(firstLine + 2, [&] { background().fill()->setVisible(msoTrue); });
                trap.step(firstLine + 4,
                          [&] { background().fill()->foreColor()->setRGB(rgbWhite); });
                trap.step(firstLine + 6,
                          [&] { background().fill()->backColor()->setSchemeColor(ppAccent1); });
                trap.step(firstLine + 8, [&] { background().fill()->setTransparency(opaque); });
                trap.step(firstLine + 10, [&] { background().fill()->userPicture(pictureFile); });
                range.reset();
            };

            if (trap.test(120, [&] { return app().activePresentation()->hasTitleMaster() != 0; })) {
                fillMasterBackground(122,
                                     [&] { return app().activePresentation()->titleMaster(); });
            }
            fillMasterBackground(134, [&] { return app().activePresentation()->slideMaster(); });

            std::shared_ptr<SlideRange> slideRange;
            auto slides = [&]() -> SlideRange& {
                return required(slideRange, "The slide range");
            };
            trap.step(146, [&] { slideRange = app().activePresentation()->slides()->range(); });
            trap.step(148, [&] { slides().setFollowMasterBackground(msoTrue); });
            trap.step(150, [&] { slides().setDisplayMasterShapes(msoTrue); });
            slideRange.reset();

            // 151: the colours from the picture, and panels where text needs them.
            if (lookFromPicture) {
                trap.step(151, [&] {
                    if (!look)
                        throw Failure(noLook);
                    app().activePresentation()->slideMaster()->applyLook(*look);
                });
            }

            // 152: let go of the application; it is never told to quit.
            application.reset();

            // 154
            RemoveFile(picturePath);
        } else if (!picturePath.isEmpty()) {
            RemoveFile(picturePath);
        }
    }

    // 156
    m_busy = false;
}

} // namespace vellomark
