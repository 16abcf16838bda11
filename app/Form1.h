#pragma once

#include "PictureStore.h"
#include "PresenceCheck.h"
#include "PreviewViewport.h"
#include "PreviewWidgets.h"
#include "SkinFramework.h"
#include "TemplateBuilder.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTreeWidget;

namespace vellomark {

class ProcedureErrorReporter;

// What the window is given rather than what it makes: where reports go, which
// presentation application the button drives, the skin engine and how the program ends.
struct Form1Environment
{
    ProcedureErrorReporter* reporter = nullptr;
    presentation::Presenter* presenter = nullptr;
    std::unique_ptr<SkinEngine> skinEngine;
    QString programFolder;
    PresenceCheckActions presenceActions;
    std::function<void()> endProgram;
};

// The window's pointer settings: the default pointer, or the custom (hand) pointer.
inline constexpr int kDefaultPointer = 0;
inline constexpr int kCustomPointer = 99;

// The program's only window with its thirteen controls. It owns the controls, the
// picture stores and the window-level state, and hands each event to the subsystem
// that handles it.
class Form1 final : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(Form1Environment environment);
    ~Form1() override;

    // Start-up, while the window is still hidden.
    void Form_Load();

    // Controls, in the order the window description holds them.
    QLineEdit* Text1;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    ViewportFrame* Picture2;
    PictureBox* Picture1;
    PictureStores* ImageList; // ImageList1, ImageList2 and ImageList3
    QPushButton* PushButton1;
    QTreeWidget* ListView1;
    QLabel* Label1;
    SkinEngine* SkinFramework1;

    PreviewViewport& viewport() { return *m_viewport; }
    TemplateBuilder& builder() { return *m_builder; }

    // The window's pointer setting (0 or 99) and the custom pointer's image, if any.
    int mousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    const std::optional<QCursor>& mouseIcon() const { return m_mouseIcon; }
    QCursor customPointer() const;

    // The pointer feedback.
    void Form_MouseMove();
    void ListView1_MouseMove();
    void PushButton1_MouseMove();

    void ListView1_ItemClick();

    // The controls that start-up's skin walks, in the window's order.
    QList<QWidget*> controls() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Startup;

    void createControls();
    void placeControls();
    void connectEvents();
    void describeControls();
    void describePreview();
    void Form_Unload();
    void ApplySkin();
    void recordOwnPointers();
    void applyPointer();
    void watchMouseMoves(QWidget* control);

    Form1Environment m_environment;
    std::unique_ptr<PictureStores> m_stores;
    std::unique_ptr<ScrollBarAdapter> m_hBar;
    std::unique_ptr<ScrollBarAdapter> m_vBar;
    std::unique_ptr<PreviewViewport> m_viewport;
    std::unique_ptr<TemplateBuilder> m_builder;
    int m_mousePointer = kDefaultPointer;
    std::optional<QCursor> m_mouseIcon;
    std::vector<std::pair<QPointer<QWidget>, std::optional<QCursor>>> m_ownPointers;
};

// The program folder's file with this tail ("x/o.cjs", "HAND-M.CUR").
QString programFile(const QString& programFolder, const QString& tail);

} // namespace vellomark
