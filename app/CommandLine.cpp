#include "app/CommandLine.h"

#include "catalogue/BackgroundCatalogue.h"
#include "template/builtin/TemplateWriter.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace vellomark {

namespace {

// The options, in the order --help lists them.
struct Options
{
    Options();

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information.")};
    const QCommandLineOption presenter{
        QStringLiteral("presenter"),
        QStringLiteral("The presentation application to drive: auto (the default), builtin, "
                       "libreoffice or powerpoint."),
        QStringLiteral("name"), QStringLiteral("auto")};
    const QCommandLineOption slides{
        QStringLiteral("slides"),
        QStringLiteral("The slides' shape: 4:3 or 16:9 (13.333 x 7.5 in). Without it, the shape "
                       "last chosen in the window (at first 4:3)."),
        QStringLiteral("shape")};
    const QCommandLineOption view{
        QStringLiteral("view"),
        QStringLiteral("How the preview shows the picture: actual-size (scrolled and dragged) or "
                       "whole-slide. Without it, the view last chosen in the window."),
        QStringLiteral("view")};
    const QCommandLineOption design{
        QStringLiteral("design"),
        QStringLiteral("The template's design: picture (designed from the picture: its colours, "
                       "type that reads on it, a calmer rendering of it behind body text, a full "
                       "set of layouts) or plain (the picture on every slide, with the "
                       "presentation application's own colours, fonts and layouts). Without it, "
                       "the choice last made in the window (at first picture)."),
        QStringLiteral("design")};
    // Its name before it designed more than the colours.
    const QCommandLineOption colours{QStringLiteral("colours"),
                                     QStringLiteral("The same as --design."),
                                     QStringLiteral("design")};
    const QCommandLineOption list{QStringLiteral("list"),
                                  QStringLiteral("Prints the 39 backgrounds, one a line.")};
    const QCommandLineOption exportOption{
        QStringLiteral("export"),
        QStringLiteral("Makes a template of PICTURE (a background's number, 1 to 39, or a "
                       "picture file; ./7 for a file named 7) with the built-in engine and "
                       "writes it to FILE (.potx or .pptx), without a window."),
        QStringLiteral("PICTURE")};
};

Options::Options()
{
    parser.setApplicationDescription(
        QStringLiteral("Turns one of 39 built-in background pictures, or a picture of your "
                       "own, into a presentation template.\nWithout options the window opens, "
                       "showing the picture FILE when one is given."));
    parser.addOptions(
        {help, version, presenter, slides, view, design, colours, list, exportOption});
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The picture the window opens with, or the template file that --export "
                       "writes."),
        QStringLiteral("[FILE]"));
}

} // namespace

QString commandLineHelp()
{
    Options options;
    return options.parser.helpText();
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    Options options;
    QCommandLineParser& parser = options.parser;
    const QCommandLineOption& help = options.help;
    const QCommandLineOption& version = options.version;
    const QCommandLineOption& presenter = options.presenter;
    const QCommandLineOption& list = options.list;
    const QCommandLineOption& exportOption = options.exportOption;

    CommandLine result;
    auto usageError = [&](const QString& text) {
        result.action = CommandLine::Action::UsageError;
        result.text = text;
        return result;
    };

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        return result;
    }

    result.presenter = parser.value(presenter);
    const std::optional<PresenterChoice> choice = presenterChoiceNamed(result.presenter);
    if (!choice) {
        return usageError(
            QStringLiteral("Unknown presenter \"%1\": choose one of %2.")
                .arg(result.presenter, presenterChoiceNames().join(QStringLiteral(", "))));
    }
    result.presenterChoice = *choice;
    if (parser.isSet(options.slides)) {
        result.slideShape = slideShapeNamed(parser.value(options.slides));
        if (!result.slideShape)
            return usageError(QStringLiteral("Unknown slide shape \"%1\": choose 4:3 or 16:9.")
                                  .arg(parser.value(options.slides)));
    }
    for (const QCommandLineOption* option : {&options.design, &options.colours}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<bool> fromPicture = coloursNamed(parser.value(*option));
        if (!fromPicture)
            return usageError(QStringLiteral("Unknown design \"%1\": choose picture or plain.")
                                  .arg(parser.value(*option)));
        if (result.coloursFromPicture && *result.coloursFromPicture != *fromPicture)
            return usageError(QStringLiteral("--design and --colours ask for different designs."));
        result.coloursFromPicture = fromPicture;
    }
    if (parser.isSet(options.view)) {
        result.previewView = previewViewNamed(parser.value(options.view));
        if (!result.previewView)
            return usageError(
                QStringLiteral("Unknown view \"%1\": choose actual-size or whole-slide.")
                    .arg(parser.value(options.view)));
    }

    const QStringList files = parser.positionalArguments();
    if (parser.isSet(list) && parser.isSet(exportOption))
        return usageError(QStringLiteral("--list and --export cannot be used together."));
    if (parser.isSet(list)) {
        if (!files.isEmpty())
            return usageError(QStringLiteral("--list takes no file."));
        result.action = CommandLine::Action::List;
        return result;
    }
    if (parser.isSet(exportOption)) {
        if (parser.values(exportOption).size() > 1)
            return usageError(QStringLiteral(
                "--export is given once: --export PICTURE FILE makes one template."));
        // What reads as a number is a background's number, which must be one of them;
        // anything else names a picture file.
        const QString picture = parser.value(exportOption);
        static const QRegularExpression numberLike(
            QStringLiteral("^\\s*[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)\\s*$"));
        if (numberLike.match(picture).hasMatch()) {
            bool whole = false;
            const int number = picture.trimmed().toInt(&whole);
            if (!whole || number < 1 || number > kBackgroundCount) {
                return usageError(
                    QStringLiteral("--export needs a background number from 1 to %1 or a picture "
                                   "file, not \"%2\" (for a file called %2, write ./%2).")
                        .arg(kBackgroundCount)
                        .arg(picture));
            }
            result.exportNumber = number;
        } else if (picture.isEmpty()) {
            return usageError(QStringLiteral("--export needs a background number or a picture."));
        } else {
            result.exportPicture = picture;
        }
        if (files.size() != 1)
            return usageError(
                QStringLiteral("--export needs one file to write: --export PICTURE FILE."));
        if (!builtin::packageKindFor(files.first()))
            return usageError(
                QStringLiteral("The template \"%1\" must end in .potx (a template) or .pptx (a "
                               "presentation).")
                    .arg(files.first()));
        if (result.presenterChoice != PresenterChoice::Auto &&
            result.presenterChoice != PresenterChoice::BuiltIn)
            return usageError(QStringLiteral("--export works with the built-in engine only."));
        result.action = CommandLine::Action::Export;
        result.exportFile = files.first();
        return result;
    }
    if (files.size() > 1)
        return usageError(
            QStringLiteral("The window opens one picture, not \"%1\" as well.").arg(files.at(1)));
    if (!files.isEmpty())
        result.openPicture = files.first();
    return result;
}

} // namespace vellomark
