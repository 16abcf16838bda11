#pragma once

// A preview pane over real controls, as the window lays them out, with the refusals it
// tells and whether it is reading a picture.

#include "catalogue/PictureStore.h"
#include "preview/PreviewControls.h"
#include "preview/PreviewPane.h"
#include "preview/PreviewWidgets.h"
#include "preview/WholeSlideView.h"

#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace vellomark::testing {

// The list as the pane sees it: 39 rows, one of them chosen.
class ChosenRow final : public BackgroundListControl
{
public:
    explicit ChosenRow(int position)
        : m_position(position)
    {}
    qint32 rowCount() const override { return 39; }
    qint32 selectedPosition() const override { return m_position; }

private:
    int m_position;
};

struct PaneFixture
{
    explicit PaneFixture(SlideShape shape = SlideShape::Standard)
    {
        window.resize(536, 579);
        frame = new ViewportFrame(&window);
        frame->setGeometry(8, 40, 505, 371);
        box = new PictureBox(frame->client());
        hBar = new QScrollBar(Qt::Horizontal, &window);
        hBar->setGeometry(8, 411, 505, 17);
        vBar = new QScrollBar(Qt::Vertical, &window);
        vBar->setGeometry(513, 40, 17, 371);
        whole = new WholeSlideView(frame->client());
        whole->hide();
        pane = std::make_unique<PreviewPane>(PreviewControls{*box, *frame, *hBar, *vBar, *whole},
                                             stores, shape, PreviewView::ActualSize);
        QObject::connect(pane.get(), &PreviewPane::pictureRefused,
                         [this](const QString& why) { refusals << why; });
        QObject::connect(pane.get(), &PreviewPane::loadingChanged,
                         [this](bool loading) { loadings << loading; });
        pane->showFirstBackground();
        pane->SetUpPreviewScroll();
    }

    QWidget window;
    ViewportFrame* frame = nullptr;
    PictureBox* box = nullptr;
    QScrollBar* hBar = nullptr;
    QScrollBar* vBar = nullptr;
    WholeSlideView* whole = nullptr;
    PictureStores stores;
    std::unique_ptr<PreviewPane> pane;
    QStringList refusals;
    QList<bool> loadings; // each loadingChanged, in order
};

} // namespace vellomark::testing
