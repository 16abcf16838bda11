// The skin file: the skin engine loads it (member 2) as a UTF-8 Qt style sheet and
// applies it (member 3) the way start-up does, to the whole application, with the
// window's kinds of controls on show; then the window is painted with it. A broken skin
// must be a Failure; nothing may crash or hang.

#include "app/SkinFramework.h"
#include "core/Failure.h"
#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstddef>
#include <cstdint>
#include <memory>

using vellomark::SkinEngine;
using vellomark::SkinFramework;
namespace skin = vellomark::skin;

namespace {

struct Window
{
    Window()
    {
        auto* layout = new QVBoxLayout(&widget);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Background 1 - Azure Burst")));
        row->addWidget(new QLineEdit(QStringLiteral("text")));
        layout->addLayout(row);
        auto* tree = new QTreeWidget;
        tree->setHeaderHidden(true);
        for (int i = 1; i <= 5; ++i)
            tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Background %1").arg(i)}));
        tree->setCurrentItem(tree->topLevelItem(1));
        layout->addWidget(tree);
        layout->addWidget(new QScrollBar(Qt::Horizontal));
        layout->addWidget(new QScrollBar(Qt::Vertical));
        layout->addWidget(new QPushButton(QStringLiteral("Start Creating Template")));
        widget.resize(240, 180);
        widget.show();
    }
    QWidget widget;
};

QApplication* application;
Window* window;
QTemporaryDir* folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vellomark::fuzz::prepareQt();
    application = new QApplication(*argc, *argv);
    window = new Window;
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("skin.cjs"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }

    SkinFramework engine;
    const auto method = SkinEngine::Call::Method;
    const auto put = SkinEngine::Call::PropertyPut;
    try {
        engine.invoke(skin::LoadSkin, method, {path, QString()});
        engine.invoke(skin::Options, put, {skin::OptionSkinControls | 4});
        engine.invoke(skin::ApplyToDialogs, put, {true});
        engine.invoke(skin::ApplyToNewWindows, put, {true});
        engine.invoke(skin::ApplyWindow, method, {qint32(window->widget.winId())});
        QImage canvas(240, 180, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        window->widget.render(&canvas);
    } catch (const vellomark::Failure&) {
        // A skin that cannot be loaded or applied, described.
    }
    application->setStyleSheet(QString());
    return 0;
}
