// The object model over Impress, driven directly against a real, headless office: how
// added slides land (the office's own first slide included), the fill settings on the
// slide master, and what happens to a presentation that was never shown.

#include "template/SlideLookCheck.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "tests/template/libreoffice/OfficeTestSupport.h"

#include <QTest>

using namespace vellomark;
using namespace vellomark::presentation;
using namespace vellomark::testing;

using SlideAdds = QList<QPair<int, int>>; // index, layout
using Looks = QList<SlideLook>;

Q_DECLARE_METATYPE(SlideLook)

namespace {

// A look with a panel behind each placeholder of both layouts, its colours from `base` up.
SlideLook lookOf(std::int32_t base)
{
    SlideLook look;
    look.titleColour = base;
    look.bodyColour = base + 1;
    look.textColours = {{ppLayoutText, SlideLook::Role::Title, base + 2}};
    for (std::int32_t layout : {ppLayoutTitle, ppLayoutText}) {
        look.panels.push_back(
            {layout, SlideLook::Role::Title, 0.05f, 0.04f, 0.9f, 0.167f, base + 3, 0.25f, 0.1f});
        look.panels.push_back(
            {layout, SlideLook::Role::Body, 0.05f, 0.233f, 0.9f, 0.66f, base + 4, 0.5f, 0.03f});
    }
    return look;
}

qint32 officeColour(std::int32_t bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

class LibreOfficeObjectModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addsSlides_data();
    void addsSlides();
    void fillsTheSlideMaster();
    void masterTakesLooks_data();
    void masterTakesLooks();
    void applicationsInUseTogetherShareTheOffice();
    void presentationNeverShownGoesWithTheApplication_data();
    void presentationNeverShownGoesWithTheApplication();

private:
    // What the office holds now, through a probe that lets go before the next step; the
    // presentations are closed then, the office keeps running for the next test.
    QList<PresentationFacts> takeOfficePresentations();

    std::unique_ptr<OfficeSandbox> m_sandbox;
    std::unique_ptr<HangGuard> m_guard;
    std::unique_ptr<Presenter> m_presenter;
};

void LibreOfficeObjectModelTest::initTestCase()
{
    m_sandbox = std::make_unique<OfficeSandbox>();
    QVERIFY(m_sandbox->isValid());
    m_guard =
        std::make_unique<HangGuard>(std::chrono::seconds(300), [this] { m_sandbox->endOffices(); });
    QString whyNot;
    m_presenter = loadLibreOfficePresenter(&whyNot);
    QVERIFY2(m_presenter, qPrintable(whyNot));
}

void LibreOfficeObjectModelTest::cleanupTestCase()
{
    m_guard.reset();
    m_presenter.reset();
    m_sandbox.reset();
}

QList<PresentationFacts> LibreOfficeObjectModelTest::takeOfficePresentations()
{
    OfficeProbe probe(*m_sandbox);
    if (!probe.isConnected())
        qWarning("probe: %s", qPrintable(probe.error()));
    const QList<PresentationFacts> presentations = probe.presentations();
    probe.closePresentations();
    return presentations;
}

void LibreOfficeObjectModelTest::addsSlides_data()
{
    QTest::addColumn<SlideAdds>("adds");
    QTest::addColumn<QList<int>>("layouts"); // the office's, in slide order
    QTest::addColumn<QString>("failure");    // of the last add; empty: none

    QTest::newRow("title, then text after it")
        << SlideAdds{{1, ppLayoutTitle}, {2, ppLayoutText}} << QList<int>{0, 1} << QString();
    QTest::newRow("text, then title after it")
        << SlideAdds{{1, ppLayoutText}, {2, ppLayoutTitle}} << QList<int>{1, 0} << QString();
    QTest::newRow("blank between") << SlideAdds{{1, ppLayoutTitle}, {2, ppLayoutText}, {2, 12}}
                                   << QList<int>{0, 20, 1} << QString();
    QTest::newRow("first add beyond the end")
        << SlideAdds{{2, ppLayoutTitle}} << QList<int>{} << QStringLiteral("out of range");
    QTest::newRow("before the first slide")
        << SlideAdds{{1, ppLayoutTitle}, {1, ppLayoutText}} << QList<int>{0}
        << QStringLiteral("before the first slide");
    QTest::newRow("layout Impress lacks")
        << SlideAdds{{1, 7}} << QList<int>{} << QStringLiteral("not available");
}

void LibreOfficeObjectModelTest::addsSlides()
{
    QFETCH(SlideAdds, adds);
    QFETCH(QList<int>, layouts);
    QFETCH(QString, failure);

    // An object model failure fails the test; it must not end the run with offices left.
    const auto drive = [&] {
        const std::shared_ptr<Application> application = m_presenter->createApplication();
        const std::shared_ptr<Presentation> presentation =
            application->presentations()->add(msoTrue);
        QCOMPARE(application->activePresentation()->hasTitleMaster(), msoFalse);
        QVERIFY_THROWS_EXCEPTION(AutomationError, application->activePresentation()->titleMaster());
        for (qsizetype i = 0; i < adds.size(); ++i) {
            const bool last = i == adds.size() - 1;
            try {
                presentation->slides()->add(adds[i].first, adds[i].second);
                QVERIFY2(!last || failure.isEmpty(), "the add went through");
            } catch (const AutomationError& e) {
                QVERIFY2(last && !failure.isEmpty() &&
                             QString::fromUtf8(e.what()).contains(failure),
                         e.what());
            }
        }
        application->setVisible(msoTrue);
    };
    QVERIFY_THROWS_NO_EXCEPTION(drive());
    if (QTest::currentTestFailed())
        return;

    const QList<PresentationFacts> presentations = takeOfficePresentations();
    QCOMPARE(presentations.size(), 1);
    QList<int> seen;
    for (const SlideFacts& slide : presentations.first().slides)
        seen << slide.layout;
    // The office's own first slide is not one of ours until an add takes it over.
    if (layouts.isEmpty())
        QCOMPARE(seen.size(), 1);
    else
        QCOMPARE(seen, layouts);
}

void LibreOfficeObjectModelTest::fillsTheSlideMaster()
{
    const auto drive = [&] {
        const std::shared_ptr<Application> application = m_presenter->createApplication();
        application->presentations()->add(msoTrue)->slides()->add(1, ppLayoutTitle);
        application->setVisible(msoTrue);
        const std::shared_ptr<FillFormat> fill =
            application->activePresentation()->slideMaster()->background()->fill();
        fill->setVisible(msoTrue);
        fill->foreColor()->setRGB(0x0000FF); // red, as 0x00BBGGRR
        fill->backColor()->setSchemeColor(ppAccent1);
        fill->setTransparency(0.25f);
        QVERIFY_THROWS_EXCEPTION(AutomationError, fill->setTransparency(1.5f));
        QVERIFY_THROWS_EXCEPTION(
            AutomationError,
            fill->userPicture(m_sandbox->path(QStringLiteral("none.bmp")).toStdString()));
    };
    QVERIFY_THROWS_NO_EXCEPTION(drive());
    if (QTest::currentTestFailed())
        return;

    const QList<PresentationFacts> presentations = takeOfficePresentations();
    QCOMPARE(presentations.size(), 1);
    const PresentationFacts& facts = presentations.first();
    QCOMPARE(facts.masterFillStyle, QStringLiteral("SOLID"));
    QCOMPARE(facts.masterFillColour, 0xFF0000u);
    QCOMPARE(facts.masterGradientEndColour, 0xED7D31u);
    QCOMPARE(facts.masterTransparence, 25);
}

void LibreOfficeObjectModelTest::masterTakesLooks_data()
{
    QTest::addColumn<Looks>("looks");  // applied in order
    QTest::addColumn<int>("inEffect"); // the look the master shows at the end; -1: none

    SlideLook beyond = lookOf(0x102030);
    beyond.panels.back().width = 2.0f;
    QTest::newRow("a look that cannot be applied changes nothing") << Looks{beyond} << -1;
    QTest::newRow("a later look replaces the earlier one")
        << Looks{lookOf(0x102030), lookOf(0x405060)} << 1;
    QTest::newRow("a look refused after one taken leaves that one")
        << Looks{lookOf(0x102030), beyond} << 0;
}

// The master's text styles take the Title and Content layout's colours, its page that
// layout's panels; a look replaces an earlier one whole, panels and all, and a look that
// cannot be applied is refused before anything changes.
void LibreOfficeObjectModelTest::masterTakesLooks()
{
    QFETCH(Looks, looks);
    QFETCH(int, inEffect);

    const auto drive = [&] {
        const std::shared_ptr<Application> application = m_presenter->createApplication();
        const std::shared_ptr<Presentation> presentation =
            application->presentations()->add(msoTrue);
        presentation->setSlideSize(720.0f, 540.0f);
        presentation->slides()->add(1, ppLayoutTitle);
        presentation->slides()->add(2, ppLayoutText);
        application->setVisible(msoTrue);
        const std::shared_ptr<Master> master = application->activePresentation()->slideMaster();
        for (const SlideLook& look : std::as_const(looks)) {
            if (lookProblem(look).empty())
                master->applyLook(look);
            else
                QVERIFY_THROWS_EXCEPTION(AutomationError, master->applyLook(look));
        }
    };
    QVERIFY_THROWS_NO_EXCEPTION(drive());
    if (QTest::currentTestFailed())
        return;

    const QList<PresentationFacts> presentations = takeOfficePresentations();
    QCOMPARE(presentations.size(), 1);
    const PresentationFacts& facts = presentations.first();
    QList<qint32> colours = facts.masterTextColours.values();
    QList<quint32> panels;
    for (const MasterShapeFacts& shape : facts.masterShapes) {
        if (!shape.placeholder)
            panels << shape.fillColour;
    }
    if (inEffect < 0) {
        QCOMPARE(colours, QList<qint32>(11, -1)); // automatic, as Impress has them
        QCOMPARE(panels, QList<quint32>{});
        return;
    }
    // The titles take the Title and Content layout's own title colour, the rest the body's.
    const SlideLook& look = looks[inEffect];
    QCOMPARE(facts.masterTextColours.value(QStringLiteral("title")),
             officeColour(look.titleColour + 2));
    colours.removeOne(officeColour(look.titleColour + 2));
    QCOMPARE(colours, QList<qint32>(10, officeColour(look.bodyColour)));
    // The Title and Content layout's two panels, under the placeholders.
    QCOMPARE(panels, (QList<quint32>{quint32(officeColour(look.titleColour + 3)),
                                     quint32(officeColour(look.titleColour + 4))}));
    QCOMPARE(facts.masterShapes.size(), 7);
    QVERIFY(!facts.masterShapes[0].placeholder && !facts.masterShapes[1].placeholder);
}

void LibreOfficeObjectModelTest::applicationsInUseTogetherShareTheOffice()
{
    const auto drive = [&] {
        const std::shared_ptr<Application> first = m_presenter->createApplication();
        const std::shared_ptr<Presentation> fromFirst = first->presentations()->add(msoTrue);
        const std::shared_ptr<Application> second = m_presenter->createApplication();
        second->presentations()->add(msoTrue)->slides()->add(1, ppLayoutText);
        fromFirst->slides()->add(1, ppLayoutTitle);
        first->setVisible(msoTrue);
        second->setVisible(msoTrue);
    };
    QVERIFY_THROWS_NO_EXCEPTION(drive());
    if (QTest::currentTestFailed())
        return;
    const QList<PresentationFacts> presentations = takeOfficePresentations();
    QCOMPARE(presentations.size(), 2);
}

void LibreOfficeObjectModelTest::presentationNeverShownGoesWithTheApplication_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("presentationsLeft");

    QTest::newRow("shown: stays") << true << 1;
    QTest::newRow("never shown: closed") << false << 0;
}

void LibreOfficeObjectModelTest::presentationNeverShownGoesWithTheApplication()
{
    QFETCH(bool, shown);
    QFETCH(int, presentationsLeft);

    const auto drive = [&] {
        const std::shared_ptr<Application> application = m_presenter->createApplication();
        application->presentations()->add(msoTrue);
        if (shown)
            application->setVisible(msoTrue);
    };
    QVERIFY_THROWS_NO_EXCEPTION(drive());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(takeOfficePresentations().size(), presentationsLeft);
    QVERIFY(m_sandbox->officePid() != 0); // the office itself keeps running
}

QTEST_GUILESS_MAIN(LibreOfficeObjectModelTest)
#include "tst_libreofficeobjectmodel.moc"
