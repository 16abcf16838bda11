// What assistive technology learns about the window through Qt's accessibility
// interfaces: each control's name, description and role, the list's rows, the bars'
// values, and the preview's description following the background it shows.

#include "app/Form1.h"
#include "catalogue/BackgroundCatalogue.h"
#include "tests/support/Form1Controls.h"
#include "tests/support/RecordingReporter.h"
#include "tests/support/StubPresenter.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vellomark;
using namespace vellomark::testing;

namespace {

// The window after start-up, background 1 in the preview and no row selected.
struct Window
{
    // Form_Load runs before show. The message and end-program hooks do nothing, so no test can pop
    // up a message or end the process.
    Window()
    {
        Form1Environment environment;
        environment.reporter = &reporter;
        environment.presenter = &presenter;
        // The program folder is a temporary directory, removed when the Window is destroyed.
        environment.programFolder = folder.path();
        environment.presenceActions.showMessage = [](const QString&) {
        };
        environment.presenceActions.endProgram = [] {
        };
        environment.endProgram = [] {
        };
        form = std::make_unique<Form1>(std::move(environment));
        form->Form_Load();
        form->show();
    }

    // "Form1" names the window itself; any other name is looked up among the form's controls
    // through namedControl.
    QWidget* control(const QString& name) const
    {
        return name == u"Form1" ? form.get() : namedControl<QWidget>(*form, qPrintable(name));
    }

    // These are declared before form, so they are built first and destroyed after it; the form is
    // given pointers to reporter and presenter through the environment.
    QTemporaryDir folder;
    RecordingReporter reporter;
    StubPresenter presenter;
    std::unique_ptr<Form1> form;
};

// qFatal aborts the whole test run, not just the current case, since a control without an
// interface leaves nothing to compare.
QAccessibleInterface* accessible(QWidget* widget)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    if (!interface)
        qFatal("%s has no accessible interface", widget->metaObject()->className());
    return interface;
}

QString rowText(int number)
{
    // Rows are numbered from 1 and the catalogue is indexed from 0, so row 25 reads entry 24.
    const BackgroundEntry& entry = backgroundCatalogue()[number - 1];
    return backgroundRowText(entry.number, QString::fromUtf16(entry.name));
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsTellWhatTheyAre_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        // Both preview controls describe background 1, the one shown after start-up: "Shows "
        // followed by row 1's text.
        const QString shows = QStringLiteral("Shows ") + rowText(1);
        // The window has a name but an empty description.
        QTest::newRow("window") << QStringLiteral("Form1") << QAccessible::Window
                                << QStringLiteral("Vellomark") << QString();
        QTest::newRow("list") << QStringLiteral("ListView1") << QAccessible::Tree
                              << QStringLiteral("Backgrounds")
                              << QStringLiteral("Pick a background to see it in the preview");
        QTest::newRow("viewport") << QStringLiteral("Picture2") << QAccessible::Pane
                                  << QStringLiteral("Preview") << shows;
        QTest::newRow("picture") << QStringLiteral("Picture1") << QAccessible::Graphic
                                 << QStringLiteral("Background picture") << shows;
        QTest::newRow("horizontal bar")
            << QStringLiteral("HScroll1") << QAccessible::ScrollBar
            << QStringLiteral("Scroll the preview horizontally")
            << QStringLiteral("Moves the background picture left and right inside the preview");
        QTest::newRow("vertical bar")
            << QStringLiteral("VScroll1") << QAccessible::ScrollBar
            << QStringLiteral("Scroll the preview vertically")
            << QStringLiteral("Moves the background picture up and down inside the preview");
        QTest::newRow("button") << QStringLiteral("PushButton1") << QAccessible::Button
                                << QStringLiteral("Start Creating Template")
                                << QStringLiteral("Makes a new presentation whose slide master "
                                                  "carries the background in the preview");
    }

    void controlsTellWhatTheyAre()
    {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);

        // A fresh Window for every data row keeps one row's control from being affected by an
        // earlier one.
        Window window;
        QAccessibleInterface* interface = accessible(window.control(control));
        QCOMPARE(interface->role(), role);
        QCOMPARE(interface->text(QAccessible::Name), name);
        QCOMPARE(interface->text(QAccessible::Description), description);
    }

    void listRowsReadAsShown()
    {
        Window window;
        QAccessibleTableInterface* table =
            accessible(controls(*window.form).ListView1)->tableInterface();
        QVERIFY(table);
        for (const BackgroundEntry& entry : backgroundCatalogue()) {
            // Cells are located at number minus 1, so this holds only while the catalogue's
            // numbers run consecutively from 1 in list order.
            QAccessibleInterface* cell = table->cellAt(entry.number - 1, 0);
            QVERIFY2(cell, qPrintable(rowText(entry.number)));
            QCOMPARE(cell->text(QAccessible::Name), rowText(entry.number));
        }
    }

    void previewDescriptionFollowsTheShownBackground_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("byMouse");

        // Row 25 is reached both ways, so keyboard and mouse selection are checked on the same
        // background; the other rows cover the row named last and one near the top.
        QTest::newRow("row 25 by keyboard") << 25 << false;
        QTest::newRow("row 25 by mouse") << 25 << true;
        QTest::newRow("last row by keyboard") << 39 << false;
        QTest::newRow("row 2 by mouse") << 2 << true;
    }

    void previewDescriptionFollowsTheShownBackground()
    {
        QFETCH(int, number);
        QFETCH(bool, byMouse);

        Window window;
        QTreeWidget* list = controls(*window.form).ListView1;
        QTreeWidgetItem* row = list->topLevelItem(number - 1);
        const QImage before = controls(*window.form).Picture1->picture();
        if (byMouse) {
            // Without scrolling first, the row's rectangle can lie outside the viewport and the
            // click would miss it.
            list->scrollToItem(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(row).center());
        } else {
            // The list gets focus before its current item changes, as it would while the user
            // moves through it with the keyboard.
            list->setFocus();
            list->setCurrentItem(row);
        }
        // Checking that the picture changed first makes sure the selection reached the preview, so
        // the descriptions below are read for the new background rather than background 1.
        QVERIFY(controls(*window.form).Picture1->picture() != before);

        const QString expected = QStringLiteral("Shows ") + rowText(number);
        QCOMPARE(accessible(controls(*window.form).Picture2)->text(QAccessible::Description),
                 expected);
        QCOMPARE(accessible(controls(*window.form).Picture1)->text(QAccessible::Description),
                 expected);
    }

    void barsReportAndTakeTheirValues_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("horizontal") << QStringLiteral("HScroll1");
        QTest::newRow("vertical") << QStringLiteral("VScroll1");
    }

    void barsReportAndTakeTheirValues()
    {
        QFETCH(QString, control);

        Window window;
        // The cast is unchecked, so the data rows must name scroll bars.
        auto* bar = static_cast<QScrollBar*>(window.control(control));
        // The maximum must be above 1 so that the midpoint differs from 0. A maximum of 301 gives
        // 150, while a maximum of 1 would give 0, the starting value.
        QVERIFY2(bar->isEnabled() && bar->maximum() > 1, "background 1 is larger than the preview");
        QAccessibleValueInterface* value = accessible(bar)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), bar->maximum());
        QCOMPARE(value->currentValue().toInt(), 0);

        // A screen reader user scrolls the preview by setting the bar's value.
        const int middle = bar->maximum() / 2;
        // A value set through the accessibility interface must move the real bar and read back
        // unchanged.
        value->setCurrentValue(middle);
        QCOMPARE(bar->value(), middle);
        QCOMPARE(value->currentValue().toInt(), middle);
        const PictureBox& picture = *controls(*window.form).Picture1;
        // Scrolling shifts the picture by a negative offset inside the preview: to the left for
        // the horizontal bar, upwards for the vertical one.
        QVERIFY(bar->orientation() == Qt::Horizontal ? picture.left() < 0 : picture.top() < 0);
    }
};

// QTEST_MAIN supplies main. Because the Q_OBJECT class is declared in this .cpp, its generated moc
// file is included at the end.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
