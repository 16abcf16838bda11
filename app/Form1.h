#pragma once

#include "app/Settings.h"
#include "app/SkinFramework.h"
#include "app/TemplateMaker.h"
#include "catalogue/PictureStore.h"
#include "template/PresenceCheck.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QTreeWidget;

namespace vellomark {

class BackgroundListView;
class ElidedLabel;
class FocusMark;
class StatusLine;
class PictureBox;
class PreviewPane;
class ProcedureErrorReporter;
class ShownDesign;
class ViewportFrame;
class WholeSlideView;

// What the window is given rather than what it makes: where reports go, which
// presentation application the button drives, the person's settings, the skin engine and
// how the program ends.
struct Form1Environment
{
    ProcedureErrorReporter* reporter = nullptr;
    presentation::Presenter* presenter = nullptr;
    Settings* settings = nullptr;
    std::unique_ptr<SkinEngine> skinEngine;
    QString programFolder;
    PresenceCheckActions presenceActions;
    std::function<void()> endProgram;
    // Tells the person why a picture of theirs cannot be used; a box when not given.
    std::function<void(const QString& why)> refusePicture;
    // Tells the person what went wrong with a template once it was made (it could not be
    // saved or opened); a box when not given.
    std::function<void(const QString& what)> tellFailure;
};

// The window's pointer settings: the default pointer, or the custom (hand) pointer.
inline constexpr int kDefaultPointer = 0;
inline constexpr int kCustomPointer = 99;

// The program's only window with its thirteen controls. It owns the controls, the
// picture stores and the window-level state, and hands each event to the subsystem
// that handles it; connectEvents() says which handler each event reaches. The controls
// carry their names as object names.
class Form1 final : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(Form1Environment environment);
    ~Form1() override;

    // Start-up, while the window is still hidden.
    void Form_Load();

    // The picture stores ImageList1, ImageList2 and ImageList3.
    PictureStores& stores() { return *m_stores; }

    // The window's pointer setting (0 or 99) and the custom pointer's image, if any.
    int mousePointer() const { return m_mousePointer; }
    const std::optional<QCursor>& mouseIcon() const { return m_mouseIcon; }
    QCursor customPointer() const;

    // The pointer feedback.
    void Form_MouseMove();
    void ListView1_MouseMove();
    void PushButton1_MouseMove();

    // The slide shape and the preview's view, as the person chooses them in the window.
    void chooseSlideShape(SlideShape shape);
    void choosePreviewView(PreviewView view);

    // Colours from the picture, or the presentation application's own.
    void chooseColoursFromPicture(bool fromPicture);

    // A picture of the person's own in the preview, fitted to the slide shape, instead of a
    // background, read while the window goes on: the button waits for it. One that cannot
    // be used is told in a box, and the preview keeps what it showed.
    void openPicture(const QString& file);
    void pastePicture(const QImage& picture, const QString& sourceName);
    // The file dialog for it, filtered to the pictures that can be read.
    void chooseOwnPicture();

    // The design of the template the preview shows, as the builder takes it at the click.
    std::shared_ptr<const TemplateDesign> shownDesign();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createSlideControls();
    void placeControls();
    void connectEvents();
    void describeControls();
    void describePreview();
    void recordOwnPointers();
    void applyPointer();
    void setMousePointer(int pointer);
    void watchMouseMoves(QWidget* control);
    void setTabOrder();
    void placeOnScreen();
    // The name of the person's picture beside the label, and the preview's description.
    void showWhatIsShown();
    void pasteFromClipboard();
    // Tells the person what became of a click.
    void tellOutcome(const ClickOutcome& outcome, bool failuresReported);
    // The controls that start-up's skin walks, in the window's order.
    QList<QWidget*> controls() const;

    // Start-up's procedures.
    void ApplySkin();

    // The event procedures, in the order a person meets them.
    void ListView1_ItemClick();
    void HScroll1_Change();
    void VScroll1_Change();
    void Picture1_MouseDown(qint16 button, qint16 shift, float x, float y);
    void Picture1_MouseMove(qint16 button, qint16 shift, float x, float y);
    void PushButton1_Click();
    void Form_Unload();

    Form1Environment m_environment;

    // Controls, in the order the window description holds them.
    QLineEdit* Text1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    ViewportFrame* Picture2 = nullptr;
    PictureBox* Picture1 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* Label1 = nullptr;
    SkinEngine* SkinFramework1 = nullptr;

    // Beyond the thirteen: the slide shape, the preview's view.
    QWidget* m_slideControls = nullptr;
    QToolButton* m_standardShape = nullptr;
    QToolButton* m_widescreenShape = nullptr;
    QButtonGroup* m_shapes = nullptr;
    QToolButton* m_wholeSlide = nullptr;
    QToolButton* m_ownPicture = nullptr;
    QCheckBox* m_colours = nullptr;
    ElidedLabel* m_pictureName = nullptr;
    QLabel* m_pictureTooSmall = nullptr;
    WholeSlideView* m_wholeSlideView = nullptr;
    StatusLine* m_status = nullptr;
    FocusMark* m_focusMark = nullptr;
    // When the last click on the button began a run: the second half of a double click
    // begins none.
    QElapsedTimer m_lastClick;

    std::unique_ptr<PictureStores> m_stores; // ImageList1, ImageList2 and ImageList3
    std::unique_ptr<BackgroundListView> m_list;
    std::unique_ptr<PreviewPane> m_pane;
    std::unique_ptr<ShownDesign> m_design;
    std::unique_ptr<TemplateMaker> m_maker;
    int m_mousePointer = kDefaultPointer;
    std::optional<QCursor> m_mouseIcon;
    std::vector<std::pair<QPointer<QWidget>, std::optional<QCursor>>> m_ownPointers;
    std::unique_ptr<Settings> m_ownSettings; // when the environment brings none
};

// The program folder's file with this tail ("x/o.cjs", "HAND-M.CUR").
QString programFile(const QString& programFolder, const QString& tail);

} // namespace vellomark
