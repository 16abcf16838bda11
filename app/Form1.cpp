#include "app/Form1.h"

#include "app/ApplicationTitle.h"
#include "app/BackgroundList.h"
#include "app/CursorFile.h"
#include "app/ProcedureIdentity.h"
#include "app/ShownDesign.h"
#include "app/SystemColors.h"
#include "app/WindowFeedback.h"
#include "catalogue/BackgroundCatalogue.h"
#include "core/Failure.h"
#include "core/FileHelpers.h"
#include "core/Trap.h"
#include "core/Twips.h"
#include "picture/PictureFormats.h"
#include "preview/PreviewPane.h"
#include "preview/PreviewWidgets.h"
#include "preview/WholeSlideView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

namespace vellomark {

namespace {

// Place and size of a control, in twips of the window's client area.
struct Place
{
    int left;
    int top;
    int width;
    int height;

    QRect pixels() const
    {
        return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                twipsToPixels(height)};
    }
};

constexpr int kClientWidthTwips = 8040;
constexpr int kClientHeightTwips = 8685;
constexpr Place kText1{4560, 9090, 1215, 525};
constexpr Place kHScroll1{120, 7800, 7785, 255};
constexpr Place kVScroll1{7665, 2280, 255, 5535};
constexpr Place kPicture2{120, 2280, 7545, 5535};
constexpr Place kPushButton1{120, 8180, 7800, 405};
constexpr Place kListView1{120, 120, 7800, 1815};
constexpr Place kLabel1{120, 2040, 690, 225};
// The gap between the list and the preview, right of the label, holds the settings.
constexpr Place kSlideControls{870, 1950, 7050, 330};

constexpr qreal kWindowFontPoints = 9.0;
constexpr qreal kSlideControlsFontPoints = 8.0;
constexpr qreal kButtonFontPoints = 11.25;

QFont arialBold(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// The settings' strip inside the gap: its words, centred in it as buttons, labels and check
// boxes centre theirs, stand on the line the label's text stands on, which does not move.
QRect slideControlsPlace(const QRect& gap, const QLabel& label, const QFont& font)
{
    // Text centred in a box of this top and height stands on this row of pixels.
    const auto baseline = [](const QFontMetricsF& metrics, int top, int height) {
        return qRound(top + (height - metrics.height()) / 2 + metrics.ascent());
    };
    const QFontMetricsF metrics(font);
    const int line = baseline(QFontMetricsF(label.font()), label.y(), label.height());
    for (int height = gap.height(); height > metrics.height(); --height) {
        for (int top = gap.top(); top + height <= gap.top() + gap.height(); ++top) {
            if (baseline(metrics, top, height) == line)
                return {gap.left(), top, gap.width(), height};
        }
    }
    return gap;
}

const QString kSkinFile = QStringLiteral("x/o.cjs");
const QString kPointerFile = QStringLiteral("HAND-M.CUR");

// The whole-slide toggle's picture: a slide inside the four corners of the view, as viewers
// draw "fit to the window". Drawn in the button's text colour, at the sizes a button shows.
QIcon wholeSlideIcon(const QColor& ink)
{
    QIcon icon;
    for (int size : {12, 16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const auto& [corner, dx, dy] :
             {std::tuple{QPointF(1.5, 1.5), 1, 1}, std::tuple{QPointF(14.5, 1.5), -1, 1},
              std::tuple{QPointF(1.5, 14.5), 1, -1}, std::tuple{QPointF(14.5, 14.5), -1, -1}}) {
            painter.drawLine(corner, corner + QPointF(4 * dx, 0));
            painter.drawLine(corner, corner + QPointF(0, 4 * dy));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRect(QRectF(4.5, 5.5, 7, 5));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The icon the executable carries: 32 x 32 in 24-bit colour, 48, 128 and 256 in 32-bit.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {32, 48, 128, 256}) {
        const QString file = QStringLiteral(":/icons/vellomark-%1.png").arg(size);
        if (!QFile::exists(file))
            throw Failure(QStringLiteral("The program's icon %1 x %1 is missing").arg(size));
        icon.addFile(file, QSize(size, size));
    }
    return icon;
}

// To assistive technology the window is a window, the preview's picture box an image and
// its viewport a pane; Qt would offer all three as a plain client area.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Form1::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String(PictureBox::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String(ViewportFrame::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    return nullptr;
}

} // namespace

QString programFile(const QString& programFolder, const QString& tail)
{
    return QDir::toNativeSeparators(QDir(programFolder).filePath(tail));
}

Form1::Form1(Form1Environment environment)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
    , m_environment(std::move(environment))
{
    if (!m_environment.reporter || !m_environment.presenter)
        qFatal("Form1 needs a reporter and a presenter");
    if (!m_environment.skinEngine)
        m_environment.skinEngine = std::make_unique<SkinFramework>();
    if (!m_environment.settings) {
        m_ownSettings = std::make_unique<Settings>();
        m_environment.settings = m_ownSettings.get();
    }
    for (auto* tell : {&m_environment.refusePicture, &m_environment.tellFailure}) {
        if (!*tell) {
            *tell = [this](const QString& text) {
                QMessageBox::warning(this, applicationTitle(), text);
            };
        }
    }

    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vellomark-32.png")));
    setFont(arialBold(kWindowFontPoints));
    setBackground(this, Qt::white);
    setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));
    setMouseTracking(true);

    createControls();
    createSlideControls();
    placeControls();
    connectEvents();
    describeControls();
    recordOwnPointers();

    placeOnScreen();
}

// Inside the screen's free area; on a screen too small for it, the preview gives up height
// so that the title bar and the button stay on the screen.
void Form1::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is not known before the window is shown: a title bar's worth.
    const QMargins frame(4, 32, 4, 4);
    const int mostShrink = Picture2->height() - 120;
    const WindowPlacement placement =
        placeWindow(screen->availableGeometry(), size(), frame, mostShrink);
    if (placement.shrink > 0) {
        Picture2->resize(Picture2->width(), Picture2->height() - placement.shrink);
        VScroll1->resize(VScroll1->width(), VScroll1->height() - placement.shrink);
        for (QWidget* below : {static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(PushButton1)})
            below->move(below->x(), below->y() - placement.shrink);
        setFixedSize(width(), height() - placement.shrink);
    }
    move(placement.topLeft);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(true); // the picture follows the thumb while it is dragged
        bar->setEnabled(false);
        bar->setFocusPolicy(Qt::TabFocus);
    }

    Picture2 = new ViewportFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    setBackground(Picture2, Qt::white);
    setBackground(Picture2->client(), Qt::white);
    Picture2->client()->setCursor(Qt::SizeAllCursor);

    Picture1 = new PictureBox(Picture2->client());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackgroundColor(systemColor(kWindowBackgroundColor));

    m_stores = std::make_unique<PictureStores>();

    PushButton1 = new QPushButton(QStringLiteral("Start Creating Template"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setFont(arialBold(kButtonFontPoints));
    {
        QPalette palette = PushButton1->palette();
        palette.setColor(QPalette::ButtonText, systemColor(kButtonTextColor));
        palette.setColor(QPalette::Button, Qt::white);
        PushButton1->setPalette(palette);
    }

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(0);
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setFont(arialBold(kWindowFontPoints));
    {
        QPalette palette = ListView1->palette();
        palette.setColor(QPalette::Text, systemColor(kWindowTextColor));
        palette.setColor(QPalette::Base, systemColor(kWindowBackgroundColor));
        ListView1->setPalette(palette);
    }

    Label1 = new QLabel(QStringLiteral("Preview"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setBackground(Label1, Qt::white);

    SkinFramework1 = m_environment.skinEngine.get();

    m_list = std::make_unique<BackgroundListView>(*ListView1);

    // The hidden text box takes no focus and no input; the preview's picture and viewport
    // do nothing with keys. The list has the keyboard when the window opens.
    Text1->setFocusPolicy(Qt::NoFocus);
    Picture2->setFocusPolicy(Qt::NoFocus);
    Picture1->setFocusPolicy(Qt::NoFocus);
    ListView1->setFocus();
    // Enter, as Space, presses the button when it has the keyboard, and only then.
    PushButton1->setAutoDefault(true);

    m_status = new StatusLine(*Picture2);
}

// The slide shape as two buttons of which one is down, and the whole-slide view as a
// button that stays down; a smaller font than the window's leaves the strip room.
void Form1::createSlideControls()
{
    m_slideControls = new QWidget(this);
    m_slideControls->setObjectName(QStringLiteral("SlideControls"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(kSlideControlsFontPoints);
    m_slideControls->setFont(font);
    // Every control of the strip is as high as the strip, so that their words, centred in
    // them, stand on one line (placeControls()).
    const auto fillHeight = [](QWidget* control) {
        control->setSizePolicy(control->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    };
    auto* layout = new QHBoxLayout(m_slideControls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Which picture of the person's the preview shows, when it shows one.
    m_pictureName = new ElidedLabel(m_slideControls);
    m_pictureName->setObjectName(QStringLiteral("PictureName"));
    m_pictureName->hide();
    layout->addWidget(m_pictureName, 1);
    // Beside it, when the picture has too few pixels for the slide to look sharp.
    m_pictureTooSmall = new QLabel(m_slideControls);
    m_pictureTooSmall->setObjectName(QStringLiteral("PictureTooSmall"));
    QPalette warning = m_pictureTooSmall->palette();
    warning.setColor(QPalette::WindowText, QColor(0x9c, 0x3d, 0x00));
    m_pictureTooSmall->setPalette(warning);
    m_pictureTooSmall->hide();
    layout->addWidget(m_pictureTooSmall);

    const auto button = [this, fillHeight](const QString& text) {
        auto* made = new QToolButton(m_slideControls);
        made->setText(text);
        made->setCheckable(true);
        made->setFocusPolicy(Qt::StrongFocus);
        fillHeight(made);
        return made;
    };
    m_standardShape = button(slideShapeName(SlideShape::Standard));
    m_standardShape->setObjectName(QStringLiteral("StandardSlides"));
    m_widescreenShape = button(slideShapeName(SlideShape::Widescreen));
    m_widescreenShape->setObjectName(QStringLiteral("WidescreenSlides"));
    m_shapes = new QButtonGroup(this);
    m_shapes->setExclusive(true);
    m_shapes->addButton(m_standardShape);
    m_shapes->addButton(m_widescreenShape);
    layout->addWidget(m_standardShape);
    layout->addWidget(m_widescreenShape);
    layout->addSpacing(4);

    // A picture rather than words leaves room for the name of the person's own picture.
    m_wholeSlide = button(QStringLiteral("Whole slide"));
    m_wholeSlide->setObjectName(QStringLiteral("WholeSlide"));
    m_wholeSlide->setIcon(wholeSlideIcon(palette().color(QPalette::ButtonText)));
    m_wholeSlide->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_wholeSlide->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    layout->addWidget(m_wholeSlide);
    layout->addSpacing(4);

    m_ownPicture = new QToolButton(m_slideControls);
    m_ownPicture->setObjectName(QStringLiteral("OwnPicture"));
    m_ownPicture->setText(QStringLiteral("Your own picture..."));
    m_ownPicture->setShortcut(QKeySequence::Open);
    m_ownPicture->setFocusPolicy(Qt::StrongFocus);
    fillHeight(m_ownPicture);
    layout->addWidget(m_ownPicture);

    m_colours = new QCheckBox(QStringLiteral("Design from the picture"), m_slideControls);
    m_colours->setObjectName(QStringLiteral("ColoursFromPicture"));
    m_colours->setChecked(m_environment.settings->coloursFromPicture());
    fillHeight(m_colours);
    layout->addWidget(m_colours);
    setAcceptDrops(true);

    m_wholeSlideView = new WholeSlideView(Picture2->client());
    m_wholeSlideView->setObjectName(QStringLiteral("WholeSlideView"));
    m_wholeSlideView->hide();

    // What the preview shows and how, the template's design of it, and the builder that
    // makes the template of that design.
    const Settings& settings = *m_environment.settings;
    m_pane = std::make_unique<PreviewPane>(
        PreviewControls{*Picture1, *Picture2, *HScroll1, *VScroll1, *m_wholeSlideView}, *m_stores,
        settings.slideShape(), settings.previewView());
    m_design = std::make_unique<ShownDesign>(*m_pane, settings);
    m_maker = std::make_unique<TemplateMaker>(
        *m_environment.presenter, [this] { return m_list->rowCount(); },
        [this] { return m_design->current(); });

    const SlideShape shape = m_environment.settings->slideShape();
    (shape == SlideShape::Widescreen ? m_widescreenShape : m_standardShape)->setChecked(true);
    m_wholeSlide->setChecked(m_environment.settings->previewView() == PreviewView::WholeSlide);

    setTabOrder();
    m_focusMark = new FocusMark(*this);
}

// Tab goes through the window as a person reads it: the list, the controls beside the
// label, the preview's bars (the one at its side, then the one below it) and the button.
void Form1::setTabOrder()
{
    const QList<QWidget*> order{ListView1,    m_standardShape, m_widescreenShape,
                                m_wholeSlide, m_ownPicture,    m_colours,
                                VScroll1,     HScroll1,        PushButton1};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Form1::placeControls()
{
    Text1->setGeometry(kText1.pixels());
    HScroll1->setGeometry(kHScroll1.pixels());
    VScroll1->setGeometry(kVScroll1.pixels());
    Picture2->setGeometry(kPicture2.pixels());
    Picture1->move(0.0f, 0.0f);
    PushButton1->setGeometry(kPushButton1.pixels());
    ListView1->setGeometry(kListView1.pixels());
    Label1->setGeometry(kLabel1.pixels());
    m_slideControls->setGeometry(
        slideControlsPlace(kSlideControls.pixels(), *Label1, m_slideControls->font()));
    // The whole-slide picture inside its button's frame, which is as high as the strip.
    const int iconSide = std::min(16, m_slideControls->height() - 4);
    m_wholeSlide->setIconSize(QSize(iconSide, iconSide));
}

// Every event of the window and the procedure that handles it.
void Form1::connectEvents()
{
    connect(ListView1, &QTreeWidget::itemClicked, this, &Form1::ListView1_ItemClick);
    // A row chosen with the keyboard shows its background too; a mouse click is
    // handled above, once, when the button is released. Tabbing into the list makes a row
    // current without choosing it: that is no click.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current && current->isSelected() && QGuiApplication::mouseButtons() == Qt::NoButton)
            ListView1_ItemClick();
    });
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
    Picture1->setMouseHandlers([this](qint16 button, qint16 shift, float x,
                                      float y) { Picture1_MouseDown(button, shift, x, y); },
                               [this](qint16 button, qint16 shift, float x, float y) {
                                   Picture1_MouseMove(button, shift, x, y);
                               });
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);

    // Beyond the thirteen: the slide shape, the view, the wheel over the preview
    // (eventFilter).
    connect(m_standardShape, &QToolButton::clicked, this,
            [this] { chooseSlideShape(SlideShape::Standard); });
    connect(m_widescreenShape, &QToolButton::clicked, this,
            [this] { chooseSlideShape(SlideShape::Widescreen); });
    connect(m_wholeSlide, &QToolButton::toggled, this, [this](bool whole) {
        choosePreviewView(whole ? PreviewView::WholeSlide : PreviewView::ActualSize);
    });
    // A person's own picture: the button and Ctrl+O, a drop (dropEvent), a paste; what the
    // preview shows then, and the pictures it refuses.
    connect(m_ownPicture, &QToolButton::clicked, this, &Form1::chooseOwnPicture);
    connect(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, this,
            &Form1::pasteFromClipboard);
    connect(m_pane.get(), &PreviewPane::shownChanged, this, &Form1::showWhatIsShown);
    // The template is made of the whole picture: the button waits while one is read.
    connect(m_pane.get(), &PreviewPane::loadingChanged, PushButton1, &QWidget::setDisabled);
    connect(m_pane.get(), &PreviewPane::pictureRefused, this,
            [this](const QString& why) { m_environment.refusePicture(why); });
    connect(m_colours, &QCheckBox::toggled, this, &Form1::chooseColoursFromPicture);
    Picture2->client()->installEventFilter(this);
    Picture1->installEventFilter(this);

    // The pointer feedback: Form_MouseMove (mouseMoveEvent), ListView1_MouseMove and
    // PushButton1_MouseMove (eventFilter). Closing: Form_Unload (closeEvent).
    watchMouseMoves(ListView1);
    for (QWidget* part : ListView1->findChildren<QWidget*>())
        watchMouseMoves(part);
    watchMouseMoves(PushButton1);
}

// Names and descriptions for assistive technology; what the window shows stays as it is.
void Form1::describeControls()
{
    QAccessible::installFactory(windowAccessible);

    ListView1->setAccessibleName(QStringLiteral("Backgrounds"));
    ListView1->setAccessibleDescription(
        QStringLiteral("Pick a background to see it in the preview"));
    Picture2->setAccessibleName(QStringLiteral("Preview"));
    Picture1->setAccessibleName(QStringLiteral("Background picture"));
    HScroll1->setAccessibleName(QStringLiteral("Scroll the preview horizontally"));
    HScroll1->setAccessibleDescription(
        QStringLiteral("Moves the background picture left and right inside the preview"));
    VScroll1->setAccessibleName(QStringLiteral("Scroll the preview vertically"));
    VScroll1->setAccessibleDescription(
        QStringLiteral("Moves the background picture up and down inside the preview"));
    m_standardShape->setAccessibleName(QStringLiteral("4:3 slides"));
    m_standardShape->setToolTip(
        QStringLiteral("Make 4:3 slides (10 x 7.5 in), the shape of classic presentations"));
    m_widescreenShape->setAccessibleName(QStringLiteral("16:9 slides"));
    m_widescreenShape->setToolTip(
        QStringLiteral("Make 16:9 slides (13.333 x 7.5 in), the shape today's presentations have"));
    m_wholeSlide->setAccessibleName(QStringLiteral("Whole slide"));
    m_wholeSlide->setToolTip(QStringLiteral(
        "Show the whole slide as the template will have it (Ctrl+0); off, the picture at its "
        "own size"));
    m_wholeSlideView->setAccessibleName(QStringLiteral("The whole slide"));
    m_ownPicture->setAccessibleName(QStringLiteral("Your own picture"));
    m_ownPicture->setToolTip(
        QStringLiteral("Make the template from a picture of your own (Ctrl+O); you can also drop "
                       "a picture on the window or paste one (Ctrl+V)"));
    m_colours->setAccessibleName(m_colours->text());
    m_colours->setToolTip(QStringLiteral(
        "Design the template from the picture: its colours, type that reads on it, a calmer "
        "rendering of it behind body text and a full set of layouts; off, the picture on every "
        "slide with the presentation application's own colours, fonts and layouts"));
    PushButton1->setAccessibleName(PushButton1->text());
    PushButton1->setAccessibleDescription(QStringLiteral(
        "Makes a new presentation whose slide master carries the background in the preview"));
}

// Beside the label, the name of the person's picture when the preview shows one, and no row
// chosen then; for assistive technology, what the preview shows.
void Form1::showWhatIsShown()
{
    const PreviewSubject& subject = m_pane->subject();
    if (subject.isBackground()) {
        m_pictureName->hide();
    } else {
        ListView1->clearSelection();
        m_pictureName->setFullText(subject.name);
        m_pictureName->setToolTip(subject.file.isEmpty() ? subject.name
                                                         : QDir::toNativeSeparators(subject.file));
        m_pictureName->setAccessibleName(QStringLiteral("Shows ") + subject.name);
        m_pictureName->show();
    }
    if (const int across = m_pane->shortWidth()) {
        m_pictureTooSmall->setText(QStringLiteral("Only %1 px").arg(across));
        m_pictureTooSmall->setToolTip(
            QStringLiteral("The slides show %1 pixels of the picture across; a %2 slide needs "
                           "%3 to look sharp when it is shown large.")
                .arg(across)
                .arg(slideShapeName(m_pane->shape()))
                .arg(sharpPixelsAcross(m_pane->shape())));
        m_pictureTooSmall->setAccessibleName(m_pictureTooSmall->toolTip());
        m_pictureTooSmall->show();
    } else {
        m_pictureTooSmall->hide();
    }
    const QString description = m_pane->description();
    Picture2->setAccessibleDescription(description);
    Picture1->setAccessibleDescription(description);
}

void Form1::watchMouseMoves(QWidget* control)
{
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

QList<QWidget*> Form1::controls() const
{
    return {Text1, HScroll1, VScroll1, Picture2, Picture1, PushButton1, ListView1, Label1};
}

// ---- Start-up ---------------------------------------------------------------------------

void Form1::Form_Load()
{
    Trap trap(*m_environment.reporter, QString::fromUtf16(procedure::FormLoad));

    trap.step(100, [&] { ApplySkin(); });
    trap.step(104, [&] { setWindowTitle(QString::fromUtf16(kProductName)); });
    trap.step(104, [&] { setWindowIcon(applicationIcon()); });
    trap.step(104, [&] { SetApplicationTitle(); });

    const QString pointerFile = programFile(m_environment.programFolder, kPointerFile);
    if (trap.test(106, [&] { return FileExists(pointerFile); })) {
        trap.step(108, [&] {
            const CursorImage hand = loadCursorFile(pointerFile);
            m_mouseIcon =
                QCursor(QPixmap::fromImage(hand.image), hand.hotspot.x(), hand.hotspot.y());
        });
    }

    // Lines 128 to 234.
    FillBackgroundList(trap, *ListView1, *m_stores);
    // The keyboard's place in the list shows on its first row, which is not chosen by it.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->selectionModel()->setCurrentIndex(ListView1->model()->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);

    if (trap.test(236, [&] { return ListView1->topLevelItemCount() >= 1; }))
        trap.step(238, [&] { m_pane->showFirstBackground(); });
    trap.step(240, [&] { m_pane->SetUpPreviewScroll(); });
    trap.step(242, [&] {
        CheckPowerPointInstalled(*m_environment.presenter, m_environment.presenceActions);
    });
}

void Form1::ApplySkin()
{
    const QString skinFile = programFile(m_environment.programFolder, kSkinFile);
    if (!PlainFileExists(skinFile))
        return;

    const QColor buttonFace = systemColor(kButtonFaceColor);
    setBackground(this, buttonFace);
    for (QWidget* control : controls()) {
        if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control) ||
            qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control))
            setBackground(control, buttonFace);
    }

    using Call = SkinEngine::Call;
    SkinEngine& engine = *SkinFramework1;
    engine.invoke(skin::LoadSkin, Call::Method, {skinFile, QString()});
    const qint32 options = engine.invoke(skin::Options, Call::PropertyGet, {}).toInt();
    engine.invoke(skin::Options, Call::PropertyPut, {options | skin::OptionSkinControls});
    engine.invoke(skin::ApplyToDialogs, Call::PropertyPut, {true});
    engine.invoke(skin::ApplyToNewWindows, Call::PropertyPut, {true});
    engine.invoke(skin::ApplyWindow, Call::Method, {qint32(winId())});
}

// ---- Events -----------------------------------------------------------------------------

void Form1::ListView1_ItemClick()
{
    runUntrapped("ListView1_ItemClick", [this] { m_pane->ListView1_ItemClick(*m_list); });
}

void Form1::openPicture(const QString& file)
{
    m_pane->openPicture(file);
}

void Form1::pastePicture(const QImage& picture, const QString& name)
{
    m_pane->pastePicture(picture, name);
}

// The dialog starts in a folder that is there, with no name typed in: a folder that is not
// there would be taken as a name to look for.
void Form1::chooseOwnPicture()
{
    const QString start = [&] {
        for (const QString& folder :
             {m_environment.settings->pictureFolder(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)}) {
            if (!folder.isEmpty() && QFileInfo(folder).isDir())
                return folder;
        }
        return QDir::homePath();
    }();
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Your own picture"),
                                                      start, picture::pictureNameFilter());
    if (file.isEmpty())
        return;
    m_environment.settings->rememberPictureFolder(QFileInfo(file).absolutePath());
    m_pane->openPicture(file);
}

void Form1::pasteFromClipboard()
{
    m_pane->pasteFrom(QGuiApplication::clipboard()->mimeData());
}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (PreviewPane::acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    m_pane->drop(event->mimeData());
    event->acceptProposedAction();
}

void Form1::chooseColoursFromPicture(bool fromPicture)
{
    m_colours->setChecked(fromPicture);
    m_environment.settings->chooseColoursFromPicture(fromPicture);
    m_design->coloursChanged();
}

void Form1::chooseSlideShape(SlideShape shape)
{
    (shape == SlideShape::Widescreen ? m_widescreenShape : m_standardShape)->setChecked(true);
    m_environment.settings->chooseSlideShape(shape);
    m_pane->setShape(shape);
}

void Form1::choosePreviewView(PreviewView view)
{
    m_wholeSlide->setChecked(view == PreviewView::WholeSlide);
    m_environment.settings->choosePreviewView(view);
    m_pane->setView(view);
}

void Form1::HScroll1_Change()
{
    runUntrapped("HScroll1_Change", [this] { m_pane->HScroll1_Change(); });
}

void Form1::VScroll1_Change()
{
    runUntrapped("VScroll1_Change", [this] { m_pane->VScroll1_Change(); });
}

void Form1::Picture1_MouseDown(qint16 button, qint16 shift, float x, float y)
{
    Trap trap(*m_environment.reporter, QString::fromUtf16(procedure::Picture1MouseDown));
    m_pane->Picture1_MouseDown(trap, button, shift, x, y);
}

void Form1::Picture1_MouseMove(qint16 button, qint16 shift, float x, float y)
{
    Trap trap(*m_environment.reporter, QString::fromUtf16(procedure::Picture1MouseMove));
    m_pane->Picture1_MouseMove(trap, button, shift, x, y);
}

// While the run is under way the window is busy and takes no input; afterwards each
// failure is told in one box, with the count of the failures that only followed from it.
void Form1::PushButton1_Click()
{
    if (m_lastClick.isValid() && m_lastClick.elapsed() < QApplication::doubleClickInterval())
        return;
    m_lastClick.start();
    CollectingReporter reports;
    ClickOutcome outcome;
    {
        const BusyWindow busy(*this, *PushButton1);
        outcome = m_maker->click(reports);
    }
    const QList<FoldedReport> folded = reports.takeFolded();
    for (const FoldedReport& report : folded)
        m_environment.reporter->reportFolded(report);
    tellOutcome(outcome, !folded.isEmpty());
    m_lastClick.restart();
}

// Where the template went, in the line over the preview; a template that could not be saved,
// or that no application opened, in a box. The line then says what became of it too, so that
// the two agree.
void Form1::tellOutcome(const ClickOutcome& outcome, bool failuresReported)
{
    if (outcome.result == ClickOutcome::Result::Failed)
        m_environment.tellFailure(outcome.failure);
    // An application that shows the presentation after failures may show it unfinished.
    const bool shownDespiteFailures =
        outcome.result == ClickOutcome::Result::Shown && failuresReported;
    if (const QString line = outcomeLine(outcome); !line.isEmpty() && !shownDespiteFailures)
        m_status->showText(line);
    if (outcome.opening) {
        QPointer<Form1> window(this);
        outcome.opening->whenFailed(
            [window, notOpened = notOpenedLine(outcome)](const std::string& why) {
                if (!window)
                    return;
                window->m_status->showText(notOpened);
                window->m_environment.tellFailure(QString::fromStdString(why));
            });
    }
}

std::shared_ptr<const TemplateDesign> Form1::shownDesign()
{
    return m_design->current();
}

QCursor Form1::customPointer() const
{
    return m_mouseIcon ? *m_mouseIcon : QCursor(Qt::PointingHandCursor);
}

void Form1::setMousePointer(int pointer)
{
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    applyPointer();
}

void Form1::recordOwnPointers()
{
    m_ownPointers.clear();
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        m_ownPointers.push_back({widget, widget->testAttribute(Qt::WA_SetCursor)
                                             ? std::optional<QCursor>(widget->cursor())
                                             : std::nullopt});
    }
}

void Form1::applyPointer()
{
    // The custom pointer shows over the whole window, controls included; with the
    // default setting every control shows its own pointer again.
    const QCursor pointer = customPointer();
    for (const auto& [widget, own] : m_ownPointers) {
        if (!widget)
            continue;
        if (m_mousePointer == kCustomPointer)
            widget->setCursor(pointer);
        else if (own)
            widget->setCursor(*own);
        else
            widget->unsetCursor();
    }
}

void Form1::Form_MouseMove()
{
    setMousePointer(kDefaultPointer);
}

void Form1::ListView1_MouseMove()
{
    setMousePointer(kDefaultPointer);
}

void Form1::PushButton1_MouseMove()
{
    setMousePointer(kCustomPointer);
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a control that does not take them themselves reach the window too;
    // only the window's bare surface counts here.
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == Picture1 || watched == Picture2->client()))
        return m_pane->wheel(*static_cast<QWheelEvent*>(event));
    if (event->type() == QEvent::MouseMove) {
        if (watched == PushButton1)
            PushButton1_MouseMove();
        else if (watched == ListView1 || ListView1->isAncestorOf(qobject_cast<QWidget*>(watched)))
            ListView1_MouseMove();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    if (m_environment.endProgram)
        m_environment.endProgram();
}

} // namespace vellomark
