#include "template/TemplateBuilder.h"

#include "core/Failure.h"
#include "core/FileHelpers.h"
#include "core/Trap.h"
#include "template/BitmapWriter.h"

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

// The design once its picture is written: the later steps hand over the file, never the
// picture, and a picture nothing else holds gives its memory to the one the presentation
// application reads back.
std::shared_ptr<const TemplateDesign> withoutPicture(std::shared_ptr<const TemplateDesign> design)
{
    if (!design || design->picture.isNull())
        return design;
    auto rest = std::make_shared<TemplateDesign>(*design);
    rest->picture = QImage();
    return rest;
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

namespace {

// What the presenter told of a click that reached it; nothing was made when its application
// could not be created.
ClickOutcome outcomeOf(const Delivery& delivery, bool created)
{
    ClickOutcome outcome;
    outcome.result = created ? delivery.result : ClickOutcome::Result::Nothing;
    outcome.madeBy = QString::fromStdString(delivery.madeBy);
    outcome.file = QString::fromStdString(delivery.file);
    outcome.failure = QString::fromStdString(delivery.failure);
    outcome.opening = delivery.opening;
    for (const std::string& notice : delivery.notices)
        outcome.notices << QString::fromStdString(notice);
    return outcome;
}

} // namespace

ClickOutcome TemplateBuilder::PushButton1_Click(Trap& trap)
{
    // 100: a run is already under way (the click came in while it waited for events).
    if (m_busy)
        return {};
    trap.step(102, [&] { m_busy = true; });

    // Held until the handler returns, released in reverse order of their declaration.
    std::shared_ptr<Presentation> newPresentation;
    std::shared_ptr<Application> application;
    bool reached = false; // line 110 was tried: the presenter has something to tell
    bool created = false;

    if (trap.test(104, [&] { return m_inputs.listItemCount() > 0; })) {
        // Taken once, so that the picture, the slides and the look agree even if what the
        // preview shows changes meanwhile.
        std::shared_ptr<const TemplateDesign> design;
        QString picturePath;
        QString contentPath;
        // 106: the picture in the slide's proportions, never stretched.
        trap.step(106, [&] {
            design = m_inputs.design();
            picturePath = writeTemporaryPicture(design ? design->picture : QImage());
            design = withoutPicture(std::move(design));
        });

        if (trap.test(108, [&] { return PlainFileExists(picturePath); })) {
            const std::string pictureFile = QDir::toNativeSeparators(picturePath).toStdString();
            const SlideShape shape = design ? design->shape : kDefaultSlideShape;

            reached = true;
            trap.step(110, [&] { application = m_presenter.createApplication(); });
            created = application != nullptr;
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

            // 151: the design from the picture: colours, type, the title slide's block.
            if (design && design->coloursFromPicture) {
                trap.step(151, [&] {
                    if (!design->look)
                        throw Failure(design->noLook);
                    app().activePresentation()->slideMaster()->applyLook(*design->look);
                });
            }
            // 153: the layouts with body text show the picture's calm rendering.
            if (design && design->theme && !design->contentPicture.isNull()) {
                trap.step(153, [&] {
                    contentPath = writeTemporaryPicture(design->contentPicture);
                    const theme::TextColumn& column = design->theme->column;
                    app().activePresentation()->slideMaster()->setContentBackground(
                        QDir::toNativeSeparators(contentPath).toStdString(), float(column.left),
                        float(column.right));
                });
            }

            // 152: let go of the application; it is never told to quit.
            application.reset();

            // 154
            RemoveFile(picturePath);
            if (!contentPath.isEmpty())
                RemoveFile(contentPath);
        } else if (!picturePath.isEmpty()) {
            RemoveFile(picturePath);
        }
    }

    // The last object of the application goes: what the application did with the
    // presentation can now be told.
    newPresentation.reset();
    ClickOutcome outcome;
    if (reached)
        outcome = outcomeOf(m_presenter.takeDelivery(), created);

    // 156
    m_busy = false;
    return outcome;
}

} // namespace vellomark
