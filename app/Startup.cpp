// Start-up of the window: everything Form_Load does while the window is still hidden.

#include "ApplicationTitle.h"
#include "BackgroundList.h"
#include "CursorFile.h"
#include "Failure.h"
#include "FileHelpers.h"
#include "Form1.h"
#include "PresenceCheck.h"
#include "SystemColors.h"
#include "Trap.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTreeWidget>

namespace vellomark {

namespace {

const QString kSkinFile = QStringLiteral("x/o.cjs");
const QString kPointerFile = QStringLiteral("HAND-M.CUR");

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

} // namespace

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

    FillBackgroundList(trap, *ListView1, *m_stores);

    if (trap.test(236, [&] { return ListView1->topLevelItemCount() >= 1; }))
        trap.step(238, [&] { Picture1->setPicture(m_stores->imageList1.picture(1)); });
    trap.step(240, [&] { m_viewport->SetUpPreviewScroll(); });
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

} // namespace vellomark
