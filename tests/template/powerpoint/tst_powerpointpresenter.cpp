// The PowerPoint presenter driven by the real template builder over a recording stand-in
// of PowerPoint: every member, argument, automation type and the order, as PowerPoint
// would see them, and what the builder reports when PowerPoint fails.

#include "core/ProcedureError.h"
#include "template/PictureLook.h"
#include "template/TemplateBuilder.h"
#include "template/powerpoint/PowerPointPresenter.h"
#include "tests/support/BuilderRun.h"
#include "tests/template/powerpoint/RecordingAutomation.h"
#include "tests/theme/ThemePictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <tuple>

using namespace vellomark;
using namespace Qt::StringLiterals;
using namespace vellomark::powerpoint;
using vellomark::powerpoint::testing::Operation;
using vellomark::powerpoint::testing::RecordingAutomation;
using vellomark::presentation::ppLayoutText;
using vellomark::presentation::ppLayoutTitle;
using vellomark::presentation::SlideLook;

namespace {

const QString App = QStringLiteral("PowerPoint.Application");
const QString Active = App + u".ActivePresentation";

// What PowerPoint sees while one master's background gets the picture: each of the five
// settings reaches the range's Fill anew, the colours their ForeColor or BackColor.
QStringList masterBackground(const QString& master, const QString& picture)
{
    const QString range = Active + u'.' + master + u".Background";
    const QString fill = range + u".Fill";
    return {
        u"get " + Active,
        u"get " + Active + u'.' + master,
        u"get " + range,
        u"get " + fill,
        u"put " + fill + u".Visible I4(-1)",
        u"get " + fill,
        u"get " + fill + u".ForeColor",
        u"put " + fill + u".ForeColor.RGB I4(16777215)",
        u"get " + fill,
        u"get " + fill + u".BackColor",
        u"put " + fill + u".BackColor.SchemeColor I4(6)",
        u"get " + fill,
        u"put " + fill + u".Transparency R4(0)",
        u"get " + fill,
        u"call-without-result " + fill + u".UserPicture String(\"" + picture + u"\")",
    };
}

QStringList wholeRun(bool titleMaster, const QString& picture, SlideShape shape)
{
    const QString slides = App + u".Presentations.Add.Slides";
    QStringList run{
        u"create " + App,
        u"get " + App + u".Presentations",
        u"call " + App + u".Presentations.Add I4(-1)",
        u"get " + App + u".Presentations.Add.PageSetup",
        u"put " + App + u".Presentations.Add.PageSetup.SlideWidth R4(" +
            (shape == SlideShape::Widescreen ? u"960" : u"720") + u')',
        u"put " + App + u".Presentations.Add.PageSetup.SlideHeight R4(540)",
        u"get " + slides,
        u"call-without-result " + slides + u".Add I4(1) I4(1)",
        u"get " + slides,
        u"call-without-result " + slides + u".Add I4(2) I4(2)",
        u"put " + App + u".Visible I4(-1)",
        u"get " + Active,
        u"get " + Active + u".HasTitleMaster",
    };
    if (titleMaster)
        run << masterBackground(QStringLiteral("TitleMaster"), picture);
    run << masterBackground(QStringLiteral("SlideMaster"), picture);
    const QString range = Active + u".Slides.Range";
    run << u"get " + Active << u"get " + Active + u".Slides" << u"call " + range
        << u"put " + range + u".FollowMasterBackground I4(-1)"
        << u"put " + range + u".DisplayMasterShapes I4(-1)";
    return run;
}

QImage previewPicture()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0x33, 0x66, 0xaa));
    return picture;
}

const QString Master = Active + u".SlideMaster";
const QString Layout = Master + u".CustomLayouts.Item";

QString i4(std::int32_t value)
{
    return QStringLiteral("I4(%1)").arg(value);
}

// How the stand-in answers what the look and the layouts' background read: every colour it
// reads, the theme colour a text colour follows (0: none), the shapes on each layout and
// their names, the master's size, the theme's fonts, the text styles' and the placeholders'
// settings, how many layouts and placeholders there are and of what type.
struct LookAnswers
{
    std::int32_t rgb = 0x445566;
    std::int32_t themeColour = 13; // msoThemeColorText1
    std::int32_t shapesOnLayout = 0;
    QString shapeName = QStringLiteral("Title 1");
    float width = 720.0f; // the master's
    float height = 540.0f;
    QString majorFont = QStringLiteral("Calibri Light");
    QString minorFont = QStringLiteral("Calibri");
    float size = 18.0f;
    std::int32_t bold = 0;      // msoFalse
    std::int32_t alignment = 2; // ppAlignCenter
    float left = 60.0f;         // each placeholder's
    float top = 100.0f;
    float placeholderWidth = 600.0f;
    float placeholderHeight = 300.0f;
    std::int32_t followMaster = -1; // msoTrue
    std::int32_t layouts = 11;
    std::int32_t placeholders = 2;
    std::int32_t placeholderType = 2; // ppPlaceholderBody

    void give(RecordingAutomation& automation) const
    {
        const std::string master = QString(Active + u".SlideMaster").toStdString();
        const std::string fonts = master + ".Theme.ThemeFontScheme";
        automation.answer("RGB", rgb);
        automation.answer("ObjectThemeColor", themeColour);
        automation.answer("Count", shapesOnLayout);
        automation.answerOn(master + ".CustomLayouts", "Count", layouts);
        automation.answerOn(master + ".CustomLayouts.Item.Shapes.Placeholders", "Count",
                            placeholders);
        automation.answer("Name", shapeName.toStdString());
        automation.answerOn(fonts + ".MajorFont.Item", "Name", majorFont.toStdString());
        automation.answerOn(fonts + ".MinorFont.Item", "Name", minorFont.toStdString());
        automation.answerOn(master, "Width", width);
        automation.answerOn(master, "Height", height);
        automation.answer("Size", size);
        automation.answer("Bold", bold);
        automation.answer("Alignment", alignment);
        automation.answer("Left", left);
        automation.answer("Top", top);
        automation.answer("Width", placeholderWidth);
        automation.answer("Height", placeholderHeight);
        automation.answer("FollowMasterBackground", followMaster);
        automation.answer("Type", placeholderType);
    }

    // What the stand-in answers when the property `target` ("object.member") is read, as
    // the operations show it.
    QString old(const QString& target) const
    {
        const QString member = target.section(u'.', -1);
        const auto r4 = [](float value) {
            return QStringLiteral("R4(%1)").arg(QString::number(value));
        };
        const auto i4 = [](std::int32_t value) {
            return QStringLiteral("I4(%1)").arg(value);
        };
        if (member == u"RGB")
            return i4(rgb);
        if (member == u"Name")
            return QStringLiteral("String(\"%1\")")
                .arg(target.contains(u".MajorFont.")   ? majorFont
                     : target.contains(u".MinorFont.") ? minorFont
                                                       : shapeName);
        if (member == u"Size")
            return r4(size);
        if (member == u"Bold")
            return i4(bold);
        if (member == u"Alignment")
            return i4(alignment);
        if (member == u"Left")
            return r4(left);
        if (member == u"Top")
            return r4(top);
        if (member == u"Width")
            return r4(placeholderWidth);
        if (member == u"Height")
            return r4(placeholderHeight);
        if (member == u"FollowMasterBackground")
            return i4(followMaster);
        return QStringLiteral("?");
    }
};

// Reading a ColorFormat's colour and setting a new one.
QStringList textColour(const QString& colour, std::int32_t rgb)
{
    return {u"get " + colour, u"get " + colour + u".ObjectThemeColor", u"get " + colour + u".RGB",
            u"put " + colour + u".RGB " + i4(rgb)};
}

// What PowerPoint sees while the master takes the look's colours: the theme's twelve in
// MsoThemeColorSchemeIndex order, the title style's one level and the body style's five,
// then each layout's own text colour on its placeholder.
QStringList lookColours(const SlideLook& look)
{
    const QString scheme = Master + u".Theme.ThemeColorScheme";
    QStringList operations{u"get " + Master + u".Theme", u"get " + scheme};
    std::vector<std::int32_t> colours{look.scheme.dark1, look.scheme.light1, look.scheme.dark2,
                                      look.scheme.light2};
    colours.insert(colours.end(), look.scheme.accents.begin(), look.scheme.accents.end());
    colours.push_back(look.scheme.hyperlink);
    colours.push_back(look.scheme.followedHyperlink);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        operations << u"call " + scheme + u".Colors " + i4(std::int32_t(i + 1))
                   << u"get " + scheme + u".Colors.RGB"
                   << u"put " + scheme + u".Colors.RGB " + i4(colours[i]);
    }
    const QString style = Master + u".TextStyles.Item";
    const QString level = style + u".Levels.Item";
    operations << u"get " + Master + u".TextStyles" << u"call " + style + u" I4(2)"
               << u"get " + style + u".Levels" << u"call " + level + u" I4(1)"
               << u"get " + level + u".Font" << textColour(level + u".Font.Color", look.titleColour)
               << u"call " + style + u" I4(3)" << u"get " + style + u".Levels";
    for (int i = 1; i <= 5; ++i) {
        operations << u"call " + level + u' ' + i4(i) << u"get " + level + u".Font"
                   << textColour(level + u".Font.Color", look.bodyColour);
    }
    for (const SlideLook::TextColour& text : look.textColours) {
        const QString placeholder = Layout + u".Shapes.Placeholders.Item";
        operations << u"get " + Master + u".CustomLayouts"
                   << u"call " + Layout + u' ' + i4(text.layout == ppLayoutTitle ? 1 : 2)
                   << u"get " + Layout + u".Shapes" << u"get " + Layout + u".Shapes.Placeholders"
                   << u"call " + placeholder + u' ' +
                          i4(text.role == SlideLook::Role::Title ? 1 : 2)
                   << u"get " + placeholder + u".TextFrame"
                   << u"get " + placeholder + u".TextFrame.TextRange"
                   << u"get " + placeholder + u".TextFrame.TextRange.Font"
                   << textColour(placeholder + u".TextFrame.TextRange.Font.Color", text.colour);
    }
    return operations;
}

// Looking for the panels an earlier look left on the two layouts.
QStringList earlierPanelsSought(int shapesOnLayout)
{
    QStringList operations;
    for (int layout = 1; layout <= 2; ++layout) {
        operations << u"get " + Master + u".CustomLayouts" << u"call " + Layout + u' ' + i4(layout)
                   << u"get " + Layout + u".Shapes" << u"get " + Layout + u".Shapes.Count";
        for (int shape = 1; shape <= shapesOnLayout; ++shape) {
            operations << u"call " + Layout + u".Shapes.Item " + i4(shape)
                       << u"get " + Layout + u".Shapes.Item.Name";
        }
    }
    return operations;
}

QString r4(float value)
{
    return QStringLiteral("R4(%1)").arg(QString::number(value));
}

// Reading a property and setting it anew.
QStringList setting(const QString& target, const QString& value)
{
    return {u"get " + target, u"put " + target + u' ' + value};
}

// What PowerPoint sees while the master takes the look's type: the theme's Latin fonts, the
// title style's size, weight and alignment, the body levels' sizes (the fourth and fifth at
// the third's).
QStringList lookType(const SlideLook& look)
{
    const SlideLook::Type& type = look.type;
    QStringList operations;
    const QString fonts = Master + u".Theme.ThemeFontScheme";
    if (!type.majorFont.empty() || !type.minorFont.empty())
        operations << u"get " + Master + u".Theme" << u"get " + fonts;
    for (const auto& [member, name] : {std::pair{QStringLiteral("MajorFont"), type.majorFont},
                                       std::pair{QStringLiteral("MinorFont"), type.minorFont}}) {
        if (name.empty())
            continue;
        const QString font = fonts + u'.' + member;
        operations << u"get " + font << u"call " + font + u".Item I4(1)"
                   << setting(font + u".Item.Name",
                              u"String(\"" + QString::fromStdString(name) + u"\")");
    }
    const bool title = type.titlePoints > 0 || type.boldTitles || type.leftAlignedTitles;
    const bool body = type.bodyPoints[0] > 0 || type.bodyPoints[1] > 0 || type.bodyPoints[2] > 0;
    if (!title && !body)
        return operations;
    const QString style = Master + u".TextStyles.Item";
    const QString level = style + u".Levels.Item";
    operations << u"get " + Master + u".TextStyles";
    if (title) {
        operations << u"call " + style + u" I4(2)" << u"get " + style + u".Levels"
                   << u"call " + level + u" I4(1)";
        if (type.titlePoints > 0 || type.boldTitles)
            operations << u"get " + level + u".Font";
        if (type.titlePoints > 0)
            operations << setting(level + u".Font.Size", r4(type.titlePoints));
        if (type.boldTitles)
            operations << setting(level + u".Font.Bold", i4(-1));
        if (type.leftAlignedTitles)
            operations << u"get " + level + u".ParagraphFormat"
                       << setting(level + u".ParagraphFormat.Alignment", i4(1));
    }
    if (body) {
        operations << u"call " + style + u" I4(3)" << u"get " + style + u".Levels";
        for (int i = 1; i <= 5; ++i) {
            const float size = type.bodyPoints[std::size_t(std::min(i, 3) - 1)];
            if (size > 0)
                operations << u"call " + level + u' ' + i4(i) << u"get " + level + u".Font"
                           << setting(level + u".Font.Size", r4(size));
        }
    }
    return operations;
}

// What PowerPoint sees while the title slide layout's title and subtitle take the look's
// frames (in points of the master's size, read at the first frame), sizes and alignment.
QStringList titleSlide(const SlideLook& look, const LookAnswers& answers)
{
    QStringList operations;
    bool sizeRead = false;
    const QString placeholder = Layout + u".Shapes.Placeholders.Item";
    for (const auto& [index, frame, size] :
         {std::tuple{1, look.titleFrame, look.type.titleSlidePoints},
          std::tuple{2, look.subtitleFrame, look.type.subtitlePoints}}) {
        const bool aligned = look.type.leftAlignedTitles;
        if (frame.isEmpty() && !(size > 0) && !aligned)
            continue;
        operations << u"get " + Master + u".CustomLayouts" << u"call " + Layout + u" I4(1)"
                   << u"get " + Layout + u".Shapes" << u"get " + Layout + u".Shapes.Placeholders"
                   << u"call " + placeholder + u' ' + i4(index);
        if (!frame.isEmpty()) {
            if (!sizeRead)
                operations << u"get " + Master + u".Width" << u"get " + Master + u".Height";
            sizeRead = true;
            operations << setting(placeholder + u".Left", r4(frame.left * answers.width))
                       << setting(placeholder + u".Top", r4(frame.top * answers.height))
                       << setting(placeholder + u".Width", r4(frame.width * answers.width))
                       << setting(placeholder + u".Height", r4(frame.height * answers.height));
        }
        if (!(size > 0) && !aligned)
            continue;
        const QString text = placeholder + u".TextFrame.TextRange";
        operations << u"get " + placeholder + u".TextFrame" << u"get " + text;
        if (size > 0)
            operations << u"get " + text + u".Font" << setting(text + u".Font.Size", r4(size));
        if (aligned)
            operations << u"get " + text + u".ParagraphFormat"
                       << setting(text + u".ParagraphFormat.Alignment", i4(1));
    }
    return operations;
}

// The whole look as PowerPoint sees it when it knows none of the shapes on the layouts
// and the look has no panels.
QStringList lookWithoutPanels(const SlideLook& look, const LookAnswers& answers = {})
{
    return lookColours(look) + lookType(look) + titleSlide(look, answers) + earlierPanelsSought(0);
}

// What PowerPoint sees while the layouts with body text (all but the first and the seventh)
// take the picture as their own background and, in a column narrower than the slide, their
// placeholders go into it: text ones squeezed across, picture ones scaled whole.
QStringList layoutsBackground(const QString& picture, float left, float right,
                              const LookAnswers& answers)
{
    const bool whole = left <= 0 && right >= 1;
    const bool pictures = answers.placeholderType == 18;
    const float share = right - left;
    QStringList operations;
    if (!whole)
        operations << u"get " + Master + u".Width";
    operations << u"get " + Master + u".CustomLayouts"
               << u"get " + Master + u".CustomLayouts.Count";
    const QString placeholder = Layout + u".Shapes.Placeholders.Item";
    for (int index = 1; index <= answers.layouts; ++index) {
        if (index == 1 || index == 7)
            continue;
        operations << u"call " + Layout + u' ' + i4(index)
                   << setting(Layout + u".FollowMasterBackground", i4(0))
                   << u"get " + Layout + u".Background" << u"get " + Layout + u".Background.Fill"
                   << u"call-without-result " + Layout + u".Background.Fill.UserPicture String(\"" +
                          picture + u"\")";
        if (whole)
            continue;
        operations << u"get " + Layout + u".Shapes" << u"get " + Layout + u".Shapes.Placeholders"
                   << u"get " + Layout + u".Shapes.Placeholders.Count";
        for (int p = 1; p <= answers.placeholders; ++p) {
            operations << u"call " + placeholder + u' ' + i4(p)
                       << u"get " + placeholder + u".PlaceholderFormat"
                       << u"get " + placeholder + u".PlaceholderFormat.Type"
                       << u"get " + placeholder + u".Left" << u"get " + placeholder + u".Width";
            const float newLeft = left * answers.width + answers.left * share;
            const float newWidth = answers.placeholderWidth * share;
            if (!pictures) {
                operations << u"put " + placeholder + u".Left " + r4(newLeft)
                           << u"put " + placeholder + u".Width " + r4(newWidth);
                continue;
            }
            const float newHeight = answers.placeholderHeight * share;
            operations << u"get " + placeholder + u".Top" << u"get " + placeholder + u".Height"
                       << u"put " + placeholder + u".Left " + r4(newLeft)
                       << u"put " + placeholder + u".Top " +
                              r4(answers.top + (answers.placeholderHeight - newHeight) / 2.0f)
                       << u"put " + placeholder + u".Width " + r4(newWidth)
                       << u"put " + placeholder + u".Height " + r4(newHeight);
        }
    }
    return operations;
}

// One panel added to a layout: where, in points, what it is called, and its corner's
// adjustment, all as the test writes them out.
QStringList panelAdded(int layout, const QString& frame, const QString& name, std::int32_t rgb,
                       const QString& transparency, const QString& corner)
{
    const QString shape = Layout + u".Shapes.AddShape";
    return {u"get " + Master + u".CustomLayouts",
            u"call " + Layout + u' ' + i4(layout),
            u"get " + Layout + u".Shapes",
            u"call " + shape + u" I4(5) " + frame,
            u"put " + shape + u".Name String(\"" + name + u"\")",
            u"get " + shape + u".Fill",
            u"get " + shape + u".Fill.ForeColor",
            u"put " + shape + u".Fill.ForeColor.RGB " + i4(rgb),
            u"put " + shape + u".Fill.Transparency R4(" + transparency + u')',
            u"get " + shape + u".Line",
            u"put " + shape + u".Line.Visible I4(0)",
            u"get " + shape + u".Adjustments",
            u"put " + shape + u".Adjustments.Item I4(1) R4(" + corner + u')',
            u"call-without-result " + shape + u".ZOrder I4(1)"};
}

// A look of distinct colours, without panels or a layout's own text colours.
SlideLook plainLook()
{
    SlideLook look;
    look.scheme.dark1 = 0x101010;
    look.scheme.light1 = 0xF0F0F0;
    look.scheme.dark2 = 0x202020;
    look.scheme.light2 = 0xE0E0E0;
    look.scheme.accents = {0x0000A0, 0x00A000, 0xA00000, 0x00A0A0, 0xA000A0, 0xA0A000};
    look.scheme.hyperlink = 0xC00000;
    look.scheme.followedHyperlink = 0x800080;
    look.titleColour = 0x101010;
    look.bodyColour = 0x202020;
    return look;
}

// The slide master of the active presentation of PowerPoint over the stand-in.
std::shared_ptr<presentation::Master>
slideMasterOver(const std::shared_ptr<RecordingAutomation>& automation)
{
    return makePowerPointPresenter(automation)
        ->createApplication()
        ->activePresentation()
        ->slideMaster();
}

// A look as the design gives it: the theme's fonts and the type, the title slide's title
// and subtitle one over the other, a panel around both.
SlideLook designedLook()
{
    SlideLook look = plainLook();
    look.type = designedType();
    look.titleFrame = {0.07f, 0.6f, 0.86f, 0.115f};
    look.subtitleFrame = {0.07f, 0.72f, 0.86f, 0.07f};
    look.panels = {
        {ppLayoutTitle, SlideLook::Role::Title, 0.05f, 0.585f, 0.9f, 0.22f, 0x202020, 0.3f, 0.1f}};
    return look;
}

// One run of the builder with the PowerPoint presenter over the stand-in, with TEMP
// pointing at a directory of its own.
struct BuilderRun
{
    // Not ASCII, as a user's temporary directory often is not: the path must reach
    // PowerPoint unchanged.
    QTemporaryDir temp{QDir::tempPath() + u"/vellomark-\u00e9t\u00e9-XXXXXX"};
    std::shared_ptr<RecordingAutomation> automation = std::make_shared<RecordingAutomation>();
    vellomark::testing::RecordingReporter reporter;
    SlideShape shape = SlideShape::Standard;
    bool coloursFromPicture = false;
    QImage picture = previewPicture();
    bool busyAfter = true;

    void click()
    {
        QVERIFY(temp.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
        auto presenter = makePowerPointPresenter(automation);
        TemplateBuilder builder(*presenter, {[] { return 39; },
                                             [this] {
                                                 return designTemplate(picture, shape,
                                                                       coloursFromPicture);
                                             }});
        vellomark::testing::clickButton(builder, reporter);
        busyAfter = builder.busy();
    }

    bool tempIsEmpty() const
    {
        return QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

Q_DECLARE_METATYPE(SlideLook)
Q_DECLARE_METATYPE(LookAnswers)

class PowerPointPresenterTest : public QObject
{
    Q_OBJECT

private slots:
    void builderRun_data();
    void builderRun();
    void builderFailure_data();
    void builderFailure();
    void builderAppliesTheLook();
    void appliesTheLook_data();
    void appliesTheLook();
    void lookFailingHalfwayIsUndone_data();
    void lookFailingHalfwayIsUndone();
    void lookThatCannotBeAppliedChangesNothing_data();
    void lookThatCannotBeAppliedChangesNothing();
    void builderGivesTheContentLayoutsTheirBackground();
    void contentBackground_data();
    void contentBackground();
    void contentBackgroundFailingHalfwayIsUndone_data();
    void contentBackgroundFailingHalfwayIsUndone();
    void presenceCheck_data();
    void presenceCheck();
    void objectMemberAnsweringNothingFails();
};

void PowerPointPresenterTest::builderRun_data()
{
    QTest::addColumn<int>("hasTitleMaster"); // as PowerPoint's tri-state
    QTest::addColumn<bool>("titleMasterFilled");
    QTest::addColumn<SlideShape>("shape");

    QTest::newRow("title master") << -1 << true << SlideShape::Standard;
    QTest::newRow("no title master") << 0 << false << SlideShape::Standard;
    QTest::newRow("any other nonzero means a title master") << 1 << true << SlideShape::Standard;
    QTest::newRow("16:9") << -1 << true << SlideShape::Widescreen;
}

void PowerPointPresenterTest::builderRun()
{
    QFETCH(int, hasTitleMaster);
    QFETCH(bool, titleMasterFilled);
    QFETCH(SlideShape, shape);

    BuilderRun run;
    run.shape = shape;
    run.automation->answer("HasTitleMaster", std::int32_t{hasTitleMaster});

    // PowerPoint reads the picture while UserPicture runs: it must be there then.
    QStringList pictures;
    run.automation->observe([&](const Operation& operation) {
        if (operation.member != "UserPicture" || operation.args.size() != 1 ||
            operation.args.front().type() != Variant::Type::String)
            return;
        const QString path = QString::fromStdString(operation.args.front().toString());
        QFile file(path);
        pictures << (file.open(QIODevice::ReadOnly) && file.read(2) == "BM" ? path : QString());
    });

    run.click();

    QCOMPARE(run.reporter.reports.size(), 0);
    QCOMPARE(pictures.size(), titleMasterFilled ? 2 : 1);
    QVERIFY2(!pictures.front().isEmpty(), "no BMP file at UserPicture's path during the call");
    QCOMPARE(pictures.back(), pictures.front());
    QCOMPARE(powerpoint::testing::describe(run.automation->operations()),
             wholeRun(titleMasterFilled, pictures.front(), shape));
    QVERIFY(run.automation->allObjectsReleased());
    QVERIFY(run.tempIsEmpty());
    QVERIFY(!run.busyAfter);
}

void PowerPointPresenterTest::builderFailure_data()
{
    QTest::addColumn<QString>("object"); // empty: the creation fails
    QTest::addColumn<QString>("member");
    QTest::addColumn<QList<int>>("reportedLines");
    QTest::addColumn<bool>("coloursFromPicture");

    QList<int> everyLineFrom110;
    for (int line = 110; line <= 150; line += 2) {
        everyLineFrom110 << line;
        if (line == 112)
            everyLineFrom110 << 113; // the slides' size
    }

    QTest::newRow("PowerPoint cannot be created")
        << QString() << QString() << everyLineFrom110 << false;
    QTest::newRow("Presentations.Add") << App + u".Presentations" << QStringLiteral("Add")
                                       << QList<int>{112, 113, 114, 116} << false;
    QTest::newRow("PageSetup.SlideWidth")
        << App + u".Presentations.Add.PageSetup" << QStringLiteral("SlideWidth") << QList<int>{113}
        << false;
    QTest::newRow("Slides.Add") << App + u".Presentations.Add.Slides" << QStringLiteral("Add")
                                << QList<int>{114, 116} << false;
    QTest::newRow("title master background")
        << Active + u".TitleMaster" << QStringLiteral("Background")
        << QList<int>{122, 124, 126, 128, 130, 132} << false;
    QTest::newRow("slide master fore colour") << Active + u".SlideMaster.Background.Fill.ForeColor"
                                              << QStringLiteral("RGB") << QList<int>{138} << false;
    QTest::newRow("slide master picture")
        << Active + u".SlideMaster.Background.Fill" << QStringLiteral("UserPicture")
        << QList<int>{144} << false;
    QTest::newRow("Slides.Range") << Active + u".Slides" << QStringLiteral("Range")
                                  << QList<int>{146, 148, 150} << false;
    // A failing test goes on inside its block: the title master is filled all the same.
    QTest::newRow("HasTitleMaster")
        << Active << QStringLiteral("HasTitleMaster") << QList<int>{120} << false;
    // The look goes wrong on its own, or only because there is no application to take it.
    QTest::newRow("the theme's colour scheme")
        << Master + u".Theme" << QStringLiteral("ThemeColorScheme") << QList<int>{151} << true;
    QTest::newRow("PowerPoint cannot be created, colours from the picture")
        << QString() << QString() << (QList<int>(everyLineFrom110) << 151) << true;
}

void PowerPointPresenterTest::builderFailure()
{
    QFETCH(QString, object);
    QFETCH(QString, member);
    QFETCH(QList<int>, reportedLines);
    QFETCH(bool, coloursFromPicture);

    const std::string description = "PowerPoint says no: \u00e9chec";
    BuilderRun run;
    run.coloursFromPicture = coloursFromPicture;
    run.automation->answer("HasTitleMaster", std::int32_t{-1});
    if (object.isEmpty())
        run.automation->failCreation(description);
    else
        run.automation->failOn(object.toStdString(), member.toStdString(), description);

    run.click();

    QList<int> lines;
    for (const ProcedureError& error : run.reporter.reports) {
        lines << error.line;
        QCOMPARE(error.identity, QString::fromUtf16(procedure::PushButton1Click));
    }
    QCOMPARE(lines, reportedLines);
    // The server's own words reach the person.
    QCOMPARE(run.reporter.reports.front().description, QString::fromStdString(description));
    // Only the first report has a cause of its own when PowerPoint could not be created.
    for (qsizetype i = 1; object.isEmpty() && i < run.reporter.reports.size(); ++i)
        QVERIFY(run.reporter.reports[i].followsEarlier);

    // Whatever failed, the title master was still filled, nothing was left held, the
    // picture is gone and the builder is ready for the next click.
    if (!object.isEmpty()) {
        QVERIFY(powerpoint::testing::describe(run.automation->operations())
                    .contains(u"get " + Active + u".TitleMaster"));
    }
    QVERIFY(run.automation->allObjectsReleased());
    QVERIFY(run.tempIsEmpty());
    QVERIFY(!run.busyAfter);
}

// The builder's line 151 with colours from the picture: the master takes the look the
// picture gives, after everything else.
void PowerPointPresenterTest::builderAppliesTheLook()
{
    BuilderRun run;
    run.coloursFromPicture = true;
    run.automation->answer("HasTitleMaster", std::int32_t{0});
    LookAnswers().give(*run.automation);
    QStringList pictures;
    run.automation->observe([&](const Operation& operation) {
        if (operation.member == "UserPicture")
            pictures << QString::fromStdString(operation.args.front().toString());
    });

    run.click();

    QVERIFY2(run.reporter.reports.isEmpty(), qPrintable(run.reporter.text()));
    QCOMPARE(pictures.size(), 1);
    // A picture of one colour needs no panel.
    const SlideLook look = pictureLook(previewPicture());
    QVERIFY(look.panels.empty());
    QCOMPARE(powerpoint::testing::describe(run.automation->operations()),
             wholeRun(false, pictures.front(), SlideShape::Standard)
                 << u"get " + Active << u"get " + Master << lookWithoutPanels(look));
    QVERIFY(run.automation->allObjectsReleased());
    QVERIFY(run.tempIsEmpty());
}

void PowerPointPresenterTest::appliesTheLook_data()
{
    QTest::addColumn<SlideLook>("look");
    QTest::addColumn<LookAnswers>("answers");
    QTest::addColumn<QStringList>("operations");

    const SlideLook plain = plainLook();
    QTest::newRow("colours only") << plain << LookAnswers() << lookWithoutPanels(plain);

    SlideLook panels = plain;
    panels.textColours = {{ppLayoutTitle, SlideLook::Role::Body, 0xF0F0F0}};
    panels.panels = {
        {ppLayoutText, SlideLook::Role::Title, 0.05f, 0.04f, 0.9f, 0.2f, 0xFFFFFF, 0.25f, 0.1f},
        {ppLayoutTitle, SlideLook::Role::Body, 0.15f, 0.567f, 0.7f, 0.255f, 0x202020, 0.4f, 0.08f}};
    QTest::newRow("panels and a layout's own text colour")
        << panels << LookAnswers()
        << (lookColours(panels) + earlierPanelsSought(0)
            << u"get " + Master + u".Width" << u"get " + Master + u".Height"
            << panelAdded(2, QStringLiteral("R4(36) R4(21.6) R4(648) R4(108)"),
                          QStringLiteral("Vellomark panel: title"), 0xFFFFFF,
                          QStringLiteral("0.25"), QStringLiteral("0.1"))
            << panelAdded(1, QStringLiteral("R4(108) R4(306.18) R4(504) R4(137.7)"),
                          QStringLiteral("Vellomark panel: body"), 0x202020, QStringLiteral("0.4"),
                          QStringLiteral("0.08")));

    // The corner's adjustment is over the shorter side, at most a half.
    SlideLook tall = plain;
    tall.panels = {
        {ppLayoutText, SlideLook::Role::Body, 0.05f, 0.233f, 0.1f, 0.66f, 0x000000, 0.0f, 0.1f},
        {ppLayoutText, SlideLook::Role::Body, 0.05f, 0.233f, 0.1f, 0.66f, 0x000000, 0.0f, 0.5f}};
    LookAnswers wide;
    wide.width = 960.0f;
    QTest::newRow("16:9, panels taller than wide")
        << tall << wide
        << (lookColours(tall) + earlierPanelsSought(0)
            << u"get " + Master + u".Width" << u"get " + Master + u".Height"
            << panelAdded(2, QStringLiteral("R4(48) R4(125.82) R4(96) R4(356.4)"),
                          QStringLiteral("Vellomark panel: body"), 0, QStringLiteral("0"),
                          QStringLiteral("0.37125"))
            << panelAdded(2, QStringLiteral("R4(48) R4(125.82) R4(96) R4(356.4)"),
                          QStringLiteral("Vellomark panel: body"), 0, QStringLiteral("0"),
                          QStringLiteral("0.5")));

    // The designed look: the theme's fonts, the type, the title slide's frames in points of
    // the 4:3 master (720 x 540), and the panel around the title slide's block.
    SlideLook designed = designedLook();
    // One placeholder of the Title Slide layout, its frame and size as worked out by hand.
    const auto byHand = [](int index, const QStringList& frame, const QString& size) {
        const QString placeholder = Layout + u".Shapes.Placeholders.Item";
        const QString text = placeholder + u".TextFrame.TextRange";
        QStringList operations{u"get " + Master + u".CustomLayouts", u"call " + Layout + u" I4(1)",
                               u"get " + Layout + u".Shapes",
                               u"get " + Layout + u".Shapes.Placeholders",
                               u"call " + placeholder + u' ' + i4(index)};
        if (index == 1)
            operations << u"get " + Master + u".Width" << u"get " + Master + u".Height";
        const QString members[] = {QStringLiteral("Left"), QStringLiteral("Top"),
                                   QStringLiteral("Width"), QStringLiteral("Height")};
        for (int i = 0; i < 4; ++i)
            operations << setting(placeholder + u'.' + members[i], frame[i]);
        return operations << u"get " + placeholder + u".TextFrame" << u"get " + text
                          << u"get " + text + u".Font" << setting(text + u".Font.Size", size)
                          << u"get " + text + u".ParagraphFormat"
                          << setting(text + u".ParagraphFormat.Alignment", i4(1));
    };
    QTest::newRow("designed look")
        << designed << LookAnswers()
        << (lookColours(designed) + lookType(designed) +
                byHand(1, {u"R4(50.4)"_s, u"R4(324)"_s, u"R4(619.2)"_s, u"R4(62.1)"_s},
                       u"R4(44)"_s) +
                byHand(2, {u"R4(50.4)"_s, u"R4(388.8)"_s, u"R4(619.2)"_s, u"R4(37.8)"_s},
                       u"R4(24)"_s) +
                earlierPanelsSought(0)
            << panelAdded(1, QStringLiteral("R4(36) R4(315.9) R4(648) R4(118.8)"),
                          QStringLiteral("Vellomark panel: title"), 0x202020, QStringLiteral("0.3"),
                          QStringLiteral("0.1")));
    // A look may leave the fonts, the sizes or the frames to PowerPoint.
    SlideLook partly = designed;
    partly.type.minorFont.clear();
    partly.type.bodyPoints = {};
    partly.type.titleSlidePoints = 0;
    partly.type.leftAlignedTitles = false;
    partly.subtitleFrame = {};
    partly.panels.clear();
    QTest::newRow("designed look in part")
        << partly << LookAnswers()
        << (lookColours(partly) + lookType(partly) + titleSlide(partly, LookAnswers()) +
            earlierPanelsSought(0));

    LookAnswers earlier;
    earlier.shapesOnLayout = 1;
    earlier.shapeName = QStringLiteral("Vellomark panel: title");
    QTest::newRow("an earlier look's panels go")
        << plain << earlier
        << (lookColours(plain) + earlierPanelsSought(1)
            << u"call-without-result " + Layout + u".Shapes.Item.Delete"
            << u"call-without-result " + Layout + u".Shapes.Item.Delete");

    LookAnswers theirs;
    theirs.shapesOnLayout = 2;
    theirs.shapeName = QStringLiteral("Vellomark");
    QTest::newRow("other shapes stay")
        << plain << theirs << (lookColours(plain) + earlierPanelsSought(2));
}

void PowerPointPresenterTest::appliesTheLook()
{
    QFETCH(SlideLook, look);
    QFETCH(LookAnswers, answers);
    QFETCH(QStringList, operations);

    auto automation = std::make_shared<RecordingAutomation>();
    answers.give(*automation);
    const std::shared_ptr<presentation::Master> master = slideMasterOver(automation);
    const qsizetype before = automation->operations().size();

    QVERIFY_THROWS_NO_EXCEPTION(master->applyLook(look));

    QCOMPARE(powerpoint::testing::describe(automation->operations()).mid(before), operations);
}

void PowerPointPresenterTest::lookFailingHalfwayIsUndone_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("occurrence"); // the operation on that member that fails
    QTest::addColumn<LookAnswers>("answers");
    QTest::addColumn<bool>("gone");     // PowerPoint has gone: nothing can be undone
    QTest::addColumn<bool>("designed"); // the look has fonts, type and frames too

    const QString colour = Master + u".TextStyles.Item.Levels.Item.Font.Color";
    LookAnswers rgbOnly;
    rgbOnly.themeColour = 0;
    LookAnswers earlier;
    earlier.shapesOnLayout = 1;
    earlier.shapeName = QStringLiteral("Vellomark panel: body");

    QTest::newRow("the theme's colour scheme")
        << Master + u".Theme" << QStringLiteral("ThemeColorScheme") << 1 << LookAnswers() << false
        << false;
    QTest::newRow("the last theme colour")
        << Master + u".Theme.ThemeColorScheme.Colors" << QStringLiteral("RGB") << 24
        << LookAnswers() << false << false;
    QTest::newRow("the title style's colour")
        << colour << QStringLiteral("ObjectThemeColor") << 1 << LookAnswers() << false << false;
    QTest::newRow("the body style's fifth level")
        << colour << QStringLiteral("RGB") << 12 << LookAnswers() << false << false;
    QTest::newRow("a layout's placeholder, colours of their own")
        << Layout + u".Shapes.Placeholders" << QStringLiteral("Item") << 1 << rgbOnly << false
        << false;
    QTest::newRow("the shapes on a layout")
        << Layout + u".Shapes" << QStringLiteral("Count") << 2 << LookAnswers() << false << false;
    QTest::newRow("the master's size")
        << Master << QStringLiteral("Height") << 1 << LookAnswers() << false << false;
    QTest::newRow("the first panel's corner")
        << Layout + u".Shapes.AddShape.Adjustments" << QStringLiteral("Item") << 1 << LookAnswers()
        << false << false;
    QTest::newRow("the second panel") << Layout + u".Shapes" << QStringLiteral("AddShape") << 2
                                      << LookAnswers() << false << false;
    QTest::newRow("an earlier panel")
        << Layout + u".Shapes.Item" << QStringLiteral("Delete") << 2 << earlier << false << false;
    QTest::newRow("PowerPoint gone at the second panel")
        << Layout + u".Shapes" << QStringLiteral("AddShape") << 2 << LookAnswers() << true << false;

    // The designed look's own settings.
    const QString level = Master + u".TextStyles.Item.Levels.Item";
    const QString titleSlide = Layout + u".Shapes.Placeholders.Item";
    QTest::newRow("the theme's major font")
        << Master + u".Theme.ThemeFontScheme.MajorFont.Item" << QStringLiteral("Name") << 2
        << LookAnswers() << false << true;
    QTest::newRow("the title style's alignment")
        << level + u".ParagraphFormat" << QStringLiteral("Alignment") << 2 << LookAnswers() << false
        << true;
    QTest::newRow("the fifth body level's size")
        << level + u".Font" << QStringLiteral("Size") << 12 << LookAnswers() << false << true;
    QTest::newRow("the subtitle's frame")
        << titleSlide << QStringLiteral("Height") << 4 << LookAnswers() << false << true;
    QTest::newRow("the subtitle's alignment")
        << titleSlide + u".TextFrame.TextRange.ParagraphFormat" << QStringLiteral("Alignment") << 4
        << LookAnswers() << false << true;
    QTest::newRow("the title slide's panel")
        << Layout + u".Shapes.AddShape.Fill" << QStringLiteral("Transparency") << 1 << LookAnswers()
        << false << true;
    QTest::newRow("PowerPoint gone at the subtitle's size")
        << titleSlide + u".TextFrame.TextRange.Font" << QStringLiteral("Size") << 3 << LookAnswers()
        << true << true;
}

// The operations that undo what the operations did, last first: each property set has the
// value it was read with again, each colour set shows its old colour again (by its theme
// colour where it followed one), each panel added goes.
QStringList undoing(const QStringList& operations, const LookAnswers& answers)
{
    QStringList undo;
    for (const QString& operation : operations) {
        const QStringList words = operation.split(u' ');
        const QString target = words.value(1);
        if (words.first() == u"put" && !target.contains(u".AddShape.")) {
            if (target.endsWith(u".RGB") && !target.contains(u".Colors.") &&
                answers.themeColour != 0)
                undo.prepend(u"put " + target.chopped(4) + u".ObjectThemeColor " +
                             i4(answers.themeColour));
            else
                undo.prepend(u"put " + target + u' ' + answers.old(target));
        } else if (words.first() == u"call" && target.endsWith(u".AddShape")) {
            undo.prepend(u"call-without-result " + target + u".Delete");
        }
    }
    return undo;
}

// Which operation fails: the `occurrence`th on that member of the object at that path, with
// PowerPoint's own words, or as PowerPoint going away. Returns how many were seen.
std::shared_ptr<int> failAt(RecordingAutomation& automation, const QString& object,
                            const QString& member, int occurrence, bool gone)
{
    auto seen = std::make_shared<int>(0);
    automation.observe([=](const Operation& operation) {
        if (*seen == occurrence || QString::fromStdString(operation.object) != object ||
            QString::fromStdString(operation.member) != member || ++*seen != occurrence)
            return;
        if (gone)
            throw presentation::ApplicationGone("PowerPoint has gone");
        throw presentation::AutomationError("PowerPoint says no");
    });
    return seen;
}

// The operations up to the one that failed (left out), and those after it.
std::pair<QStringList, QStringList> splitAtFailure(const QStringList& operations,
                                                   const QString& object, const QString& member,
                                                   int occurrence)
{
    qsizetype failed = 0;
    for (int found = 0; found < occurrence; ++failed) {
        if (operations[failed].split(u' ').value(1) == object + u'.' + member)
            ++found;
    }
    return {operations.mid(0, failed - 1), operations.mid(failed)};
}

void PowerPointPresenterTest::lookFailingHalfwayIsUndone()
{
    QFETCH(QString, object);
    QFETCH(QString, member);
    QFETCH(int, occurrence);
    QFETCH(LookAnswers, answers);
    QFETCH(bool, gone);
    QFETCH(bool, designed);

    SlideLook look = designed ? designedLook() : plainLook();
    look.textColours = {{ppLayoutText, SlideLook::Role::Title, 0xFFFFFF}};
    if (!designed) {
        look.panels = {
            {ppLayoutText, SlideLook::Role::Title, 0.05f, 0.04f, 0.9f, 0.2f, 0xFFFFFF, 0.25f, 0.1f},
            {ppLayoutText, SlideLook::Role::Body, 0.05f, 0.233f, 0.9f, 0.66f, 0xFFFFFF, 0.25f,
             0.03f}};
    }

    auto automation = std::make_shared<RecordingAutomation>();
    answers.give(*automation);
    const std::shared_ptr<presentation::Master> master = slideMasterOver(automation);
    const qsizetype before = automation->operations().size();
    const std::shared_ptr<int> seen = failAt(*automation, object, member, occurrence, gone);

    try {
        master->applyLook(look);
        QFAIL("the look was applied");
    } catch (const presentation::AutomationError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), gone ? QStringLiteral("PowerPoint has gone")
                                                   : QStringLiteral("PowerPoint says no"));
    }

    QCOMPARE(*seen, occurrence);
    const auto [done, after] =
        splitAtFailure(powerpoint::testing::describe(automation->operations()).mid(before), object,
                       member, occurrence);
    QCOMPARE(after, gone ? QStringList() : undoing(done, answers));
    // Something was changed before the failure in all but the first case.
    QVERIFY(member == u"ThemeColorScheme" || gone || !undoing(done, answers).isEmpty());
}

void PowerPointPresenterTest::lookThatCannotBeAppliedChangesNothing_data()
{
    QTest::addColumn<SlideLook>("look");
    QTest::addColumn<QString>("problem");

    SlideLook look = plainLook();
    look.scheme.accents[5] = 0x1000000;
    QTest::newRow("an accent beyond 24 bits") << look << QStringLiteral("is not a colour");
    look = plainLook();
    look.bodyColour = -1;
    QTest::newRow("a body colour below 0") << look << QStringLiteral("is not a colour");
    look = plainLook();
    look.textColours = {{7, SlideLook::Role::Title, 0}};
    QTest::newRow("a layout of neither kind") << look << QStringLiteral("layout 7");
    look = plainLook();
    look.panels = {{ppLayoutText, SlideLook::Role::Body, 0.5f, 0.5f, 0.6f, 0.2f, 0, 0.5f, 0.1f}};
    QTest::newRow("a panel beyond the slide") << look << QStringLiteral("beyond the slide");
    look.panels = {{ppLayoutText, SlideLook::Role::Body, 0.1f, 0.1f, 0.5f, 0.2f, 0, 1.5f, 0.1f}};
    QTest::newRow("a panel more than clear") << look << QStringLiteral("transparency");
    look.panels = {{ppLayoutText, SlideLook::Role::Body, 0.1f, 0.1f, 0.5f, 0.2f, 0, 0.5f,
                    std::numeric_limits<float>::quiet_NaN()}};
    QTest::newRow("a panel without a corner") << look << QStringLiteral("corner radius");
}

void PowerPointPresenterTest::lookThatCannotBeAppliedChangesNothing()
{
    QFETCH(SlideLook, look);
    QFETCH(QString, problem);

    auto automation = std::make_shared<RecordingAutomation>();
    const std::shared_ptr<presentation::Master> master = slideMasterOver(automation);
    const qsizetype before = automation->operations().size();

    try {
        master->applyLook(look);
        QFAIL("the look was applied");
    } catch (const presentation::AutomationError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(problem), e.what());
    }
    QCOMPARE(automation->operations().size(), before);
}

// The builder's line 153 with a busy picture: the layouts with body text take the calm
// rendering of it, from a file of its own that is there while PowerPoint reads it and gone
// afterwards, after the look.
void PowerPointPresenterTest::builderGivesTheContentLayoutsTheirBackground()
{
    BuilderRun run;
    run.coloursFromPicture = true;
    run.picture = theme::test::busyPhoto(800, 600);
    run.automation->answer("HasTitleMaster", std::int32_t{0});
    LookAnswers answers;
    answers.layouts = 3;
    answers.give(*run.automation);
    const std::shared_ptr<const TemplateDesign> design =
        designTemplate(run.picture, SlideShape::Standard, true);
    QVERIFY(design->theme && !design->contentPicture.isNull());
    QVERIFY(design->theme->column.isWholeSlide());

    QStringList pictures;
    QList<QImage> read;
    run.automation->observe([&](const Operation& operation) {
        if (operation.member != "UserPicture")
            return;
        pictures << QString::fromStdString(operation.args.front().toString());
        read << QImage(pictures.back(), "BMP");
    });

    run.click();

    QVERIFY2(run.reporter.reports.isEmpty(), qPrintable(run.reporter.text()));
    QCOMPARE(pictures.size(), 3); // the master's, layouts 2 and 3
    QVERIFY(pictures[1] != pictures[0]);
    QCOMPARE(pictures[2], pictures[1]);
    QCOMPARE(read[1].size(), design->contentPicture.size());
    QCOMPARE(read[1].convertToFormat(QImage::Format_RGB32),
             design->contentPicture.convertToFormat(QImage::Format_RGB32));
    const QStringList operations = powerpoint::testing::describe(run.automation->operations());
    const QStringList expected = layoutsBackground(pictures[1], 0.0f, 1.0f, answers);
    QCOMPARE(operations.mid(operations.size() - expected.size() - 2),
             (QStringList{u"get " + Active, u"get " + Master} + expected));
    QVERIFY(run.automation->allObjectsReleased());
    QVERIFY(run.tempIsEmpty());
}

void PowerPointPresenterTest::contentBackground_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("right");
    QTest::addColumn<LookAnswers>("answers");
    QTest::addColumn<QStringList>("fitted"); // the operations on the second layout's shapes

    const QString placeholder = Layout + u".Shapes.Placeholders.Item";
    const QStringList shapes{u"get " + Layout + u".Shapes",
                             u"get " + Layout + u".Shapes.Placeholders",
                             u"get " + Layout + u".Shapes.Placeholders.Count"};
    const QStringList read{u"get " + placeholder + u".PlaceholderFormat",
                           u"get " + placeholder + u".PlaceholderFormat.Type",
                           u"get " + placeholder + u".Left", u"get " + placeholder + u".Width"};

    QTest::newRow("whole slide: the places stay") << 0.0f << 1.0f << LookAnswers() << QStringList();

    // A 16:9 slide of 960 points; a placeholder 60 from the left, 600 wide, into the column
    // from 0.3 to 1: 0.3 x 960 + 0.7 x 60 = 330, 0.7 x 600 = 420.
    LookAnswers text;
    text.width = 960.0f;
    text.layouts = 2;
    text.placeholders = 1;
    QTest::newRow("narrow column: text placeholders squeezed across")
        << 0.3f << 1.0f << text
        << (QStringList(shapes) << u"call " + placeholder + u" I4(1)" << read
                                << u"put " + placeholder + u".Left R4(330)"
                                << u"put " + placeholder + u".Width R4(420)");

    // A picture placeholder 300 high from 100 keeps its proportions: 420 x 210, from 145.
    LookAnswers picture = text;
    picture.placeholderType = 18; // ppPlaceholderPicture
    QTest::newRow("narrow column: picture placeholders keep their shape")
        << 0.3f << 1.0f << picture
        << (QStringList(shapes) << u"call " + placeholder + u" I4(1)" << read
                                << u"get " + placeholder + u".Top"
                                << u"get " + placeholder + u".Height"
                                << u"put " + placeholder + u".Left R4(330)"
                                << u"put " + placeholder + u".Top R4(145)"
                                << u"put " + placeholder + u".Width R4(420)"
                                << u"put " + placeholder + u".Height R4(210)");

    // On the left of the slide: 0 + 0.7 x 60 = 42.
    QTest::newRow("narrow column on the left")
        << 0.0f << 0.7f << text
        << (QStringList(shapes) << u"call " + placeholder + u" I4(1)" << read
                                << u"put " + placeholder + u".Left R4(42)"
                                << u"put " + placeholder + u".Width R4(420)");
}

// The layouts with body text, and no others, take the picture as their background; in a
// narrow column their placeholders go into it.
void PowerPointPresenterTest::contentBackground()
{
    QFETCH(float, left);
    QFETCH(float, right);
    QFETCH(LookAnswers, answers);
    QFETCH(QStringList, fitted);

    auto automation = std::make_shared<RecordingAutomation>();
    answers.give(*automation);
    const std::shared_ptr<presentation::Master> master = slideMasterOver(automation);
    const qsizetype before = automation->operations().size();
    const QString picture = QStringLiteral("C:\\Temp\\vellomark-content.bmp");

    QVERIFY_THROWS_NO_EXCEPTION(master->setContentBackground(picture.toStdString(), left, right));

    const QStringList operations =
        powerpoint::testing::describe(automation->operations()).mid(before);
    QCOMPARE(operations, layoutsBackground(picture, left, right, answers));
    // The helper's expectation agrees with the numbers worked out by hand.
    const qsizetype second = operations.indexOf(u"call " + Layout + u" I4(2)");
    QVERIFY(second >= 0);
    QCOMPARE(operations.mid(second + 6, fitted.size()), fitted);
    // The layouts the loop visits: 2 to 6 and 8 on, never the title slide's or the blank one.
    QList<int> layouts;
    for (const QString& operation : operations) {
        if (operation.startsWith(u"call " + Layout + u" I4("))
            layouts << operation.section(u'(', 1).chopped(1).toInt();
    }
    QList<int> expected;
    for (int index = 1; index <= answers.layouts; ++index) {
        if (index != 1 && index != 7)
            expected << index;
    }
    QCOMPARE(layouts, expected);
}

void PowerPointPresenterTest::contentBackgroundFailingHalfwayIsUndone_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("gone");

    QTest::newRow("the third layout's picture")
        << Layout + u".Background.Fill" << QStringLiteral("UserPicture") << 3 << false;
    QTest::newRow("a placeholder's width")
        << Layout + u".Shapes.Placeholders.Item" << QStringLiteral("Width") << 4 << false;
    QTest::newRow("a placeholder's type") << Layout + u".Shapes.Placeholders.Item.PlaceholderFormat"
                                          << QStringLiteral("Type") << 2 << false;
    QTest::newRow("PowerPoint gone at the third layout")
        << Layout + u".Background.Fill" << QStringLiteral("UserPicture") << 3 << true;
}

// A failure halfway leaves the layouts as they were: each follows the master's background
// again and each placeholder has its old place; the failure is the one reported.
void PowerPointPresenterTest::contentBackgroundFailingHalfwayIsUndone()
{
    QFETCH(QString, object);
    QFETCH(QString, member);
    QFETCH(int, occurrence);
    QFETCH(bool, gone);

    auto automation = std::make_shared<RecordingAutomation>();
    LookAnswers answers;
    answers.width = 960.0f;
    answers.layouts = 4;
    answers.give(*automation);
    const std::shared_ptr<presentation::Master> master = slideMasterOver(automation);
    const qsizetype before = automation->operations().size();
    const std::shared_ptr<int> seen = failAt(*automation, object, member, occurrence, gone);

    try {
        master->setContentBackground("C:\\Temp\\content.bmp", 0.3f, 1.0f);
        QFAIL("the layouts took the background");
    } catch (const presentation::AutomationError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), gone ? QStringLiteral("PowerPoint has gone")
                                                   : QStringLiteral("PowerPoint says no"));
    }

    QCOMPARE(*seen, occurrence);
    const auto [done, after] =
        splitAtFailure(powerpoint::testing::describe(automation->operations()).mid(before), object,
                       member, occurrence);
    QCOMPARE(after, gone ? QStringList() : undoing(done, answers));
    QVERIFY(gone || !after.isEmpty());
}

void PowerPointPresenterTest::presenceCheck_data()
{
    QTest::addColumn<bool>("creatable");

    QTest::newRow("PowerPoint can be created") << true;
    QTest::newRow("PowerPoint cannot be created") << false;
}

void PowerPointPresenterTest::presenceCheck()
{
    QFETCH(bool, creatable);

    auto automation = std::make_shared<RecordingAutomation>();
    if (!creatable)
        automation->failCreation("Class not registered");
    auto presenter = makePowerPointPresenter(automation);

    QCOMPARE(presenter->isInstalled(), creatable);
    // Created and let go again: nothing shown, nothing used, nothing held.
    QCOMPARE(powerpoint::testing::describe(automation->operations()),
             QStringList{u"create " + App});
    QVERIFY(automation->allObjectsReleased());
}

void PowerPointPresenterTest::objectMemberAnsweringNothingFails()
{
    // A server that answers Nothing where an object belongs fails at that member, so
    // that the builder reports the step that got Nothing rather than a later one.
    auto automation = std::make_shared<RecordingAutomation>();
    automation->answer("Presentations", Variant());
    auto application = makePowerPointPresenter(automation)->createApplication();
    QVERIFY_THROWS_EXCEPTION(presentation::AutomationError, application->presentations());
}

QTEST_GUILESS_MAIN(PowerPointPresenterTest)

#include "tst_powerpointpresenter.moc"
