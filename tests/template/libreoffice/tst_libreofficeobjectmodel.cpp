// The object model over Impress, driven directly against a real, headless office: how
// added slides land (the office's own first slide included), the fill settings on the
// slide master, and what happens to a presentation that was never shown.

#include "template/SlideLookCheck.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "tests/template/libreoffice/OfficeTestSupport.h"

#include <QFile>
#include <QTest>

using namespace vellomark;
using namespace vellomark::presentation;
using namespace vellomark::testing;

using SlideAdds = QList<QPair<int, int>>; // index, layout
using Looks = QList<SlideLook>;

Q_DECLARE_METATYPE(SlideLook)

namespace {

// A look with a panel behind each placeholder of both layouts, its colours from `base` up:
// the content layout's title its own, the content layout's panels 3 and 4, the title
// slide's 5 and 6.
SlideLook lookOf(std::int32_t base)
{
    SlideLook look;
    look.titleColour = base;
    look.bodyColour = base + 1;
    look.textColours = {{ppLayoutText, SlideLook::Role::Title, base + 2}};
    for (std::int32_t layout : {ppLayoutTitle, ppLayoutText}) {
        const std::int32_t colour = layout == ppLayoutText ? base + 3 : base + 5;
        look.panels.push_back(
            {layout, SlideLook::Role::Title, 0.05f, 0.04f, 0.9f, 0.167f, colour, 0.25f, 0.1f});
        look.panels.push_back(
            {layout, SlideLook::Role::Body, 0.05f, 0.233f, 0.9f, 0.66f, colour + 1, 0.5f, 0.03f});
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
    void contentSlidesTakeTheirBackground_data();
    void contentSlidesTakeTheirBackground();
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
    const MasterFacts& master = facts.masters.first();
    QCOMPARE(master.fillStyle, QStringLiteral("SOLID"));
    QCOMPARE(master.fillColour, 0xFF0000u);
    QCOMPARE(master.gradientEndColour, 0xED7D31u);
    QCOMPARE(master.transparence, 25);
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

// The first master becomes the title master and takes the Title Slide layout's colours and
// panels; a second master, for the content slide, the Title and Content layout's. A look
// replaces an earlier one whole, panels and all, and a look that cannot be applied is
// refused before anything changes.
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
    const auto colours = [](const MasterFacts& master) {
        QList<qint32> seen;
        for (const TextStyleFacts& style : master.textStyles)
            seen << style.colour;
        return seen;
    };
    const auto panels = [](const MasterFacts& master) {
        QList<quint32> fills;
        for (const MasterShapeFacts& shape : master.shapes) {
            if (!shape.placeholder)
                fills << shape.fillColour;
        }
        return fills;
    };
    if (inEffect < 0) {
        QCOMPARE(facts.masters.size(), 1);
        QCOMPARE(colours(facts.masters[0]),
                 QList<qint32>(12, -1)); // automatic, as Impress has them
        QCOMPARE(panels(facts.masters[0]), QList<quint32>{});
        return;
    }
    QCOMPARE(facts.masters.size(), 2);
    QCOMPARE(facts.slides[0].master, 0);
    QCOMPARE(facts.slides[1].master, 1);
    const SlideLook& look = looks[inEffect];
    const qint32 base = look.titleColour;
    const MasterFacts& title = facts.masters[0];
    const MasterFacts& content = facts.masters[1];
    // The titles take each layout's title colour, the rest the body's; the date, footer and
    // slide number keep theirs.
    for (const auto& [master, titleColour] :
         {std::pair{&title, base}, std::pair{&content, base + 2}}) {
        QList<qint32> seen = colours(*master);
        QCOMPARE(master->textStyles.value(QStringLiteral("title")).colour,
                 officeColour(titleColour));
        QCOMPARE(master->textStyles.value(QStringLiteral("backgroundobjects")).colour, -1);
        seen.removeOne(officeColour(titleColour));
        seen.removeOne(-1);
        QCOMPARE(seen, QList<qint32>(10, officeColour(base + 1)));
    }
    // Each layout's two panels, under the placeholders of its master.
    QCOMPARE(panels(title),
             (QList<quint32>{quint32(officeColour(base + 5)), quint32(officeColour(base + 6))}));
    QCOMPARE(panels(content),
             (QList<quint32>{quint32(officeColour(base + 3)), quint32(officeColour(base + 4))}));
    for (const MasterFacts* master : {&title, &content}) {
        QCOMPARE(master->shapes.size(), 7);
        QVERIFY(!master->shapes[0].placeholder && !master->shapes[1].placeholder);
    }
}

void LibreOfficeObjectModelTest::contentSlidesTakeTheirBackground_data()
{
    QTest::addColumn<bool>("lookFirst");
    QTest::addColumn<QString>("file"); // in the sandbox
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("right");
    QTest::addColumn<QString>("failure"); // empty: none

    QTest::newRow("after a look, in a column")
        << true << QStringLiteral("calm.bmp") << 0.3f << 1.0f << QString();
    QTest::newRow("without a look, the whole slide")
        << false << QStringLiteral("calm.bmp") << 0.0f << 1.0f << QString();
    QTest::newRow("a file that is no picture")
        << true << QStringLiteral("not-a-picture.bmp") << 0.0f << 1.0f
        << QStringLiteral("cannot read the picture");
    QTest::newRow("a file that is no picture, without a look")
        << false << QStringLiteral("not-a-picture.bmp") << 0.0f << 1.0f
        << QStringLiteral("cannot read the picture");
    QTest::newRow("a file that is not there")
        << true << QStringLiteral("none.bmp") << 0.0f << 1.0f << QStringLiteral("none.bmp");
    QTest::newRow("a column beyond the slide")
        << true << QStringLiteral("calm.bmp") << 0.5f << 1.5f << QStringLiteral("text column");
}

// The content slide goes onto a master of its own whose background is the picture, kept in
// the document's bitmap table, with its placeholders in the column; what cannot be done
// changes nothing.
void LibreOfficeObjectModelTest::contentSlidesTakeTheirBackground()
{
    QFETCH(bool, lookFirst);
    QFETCH(QString, file);
    QFETCH(float, left);
    QFETCH(float, right);
    QFETCH(QString, failure);

    QVERIFY(quarteredPicture(QSize(64, 48)).save(m_sandbox->path(QStringLiteral("calm.bmp"))));
    QFile garbage(m_sandbox->path(QStringLiteral("not-a-picture.bmp")));
    QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write("BM but nothing else") > 0);
    garbage.close();

    const auto drive = [&] {
        const std::shared_ptr<Application> application = m_presenter->createApplication();
        const std::shared_ptr<Presentation> presentation =
            application->presentations()->add(msoTrue);
        presentation->setSlideSize(960.0f, 540.0f);
        presentation->slides()->add(1, ppLayoutTitle);
        presentation->slides()->add(2, ppLayoutText);
        application->setVisible(msoTrue);
        const std::shared_ptr<Master> master = application->activePresentation()->slideMaster();
        if (lookFirst)
            master->applyLook(lookOf(0x102030));
        const std::string path = m_sandbox->path(file).toStdString();
        if (failure.isEmpty()) {
            master->setContentBackground(path, left, right);
            return;
        }
        try {
            master->setContentBackground(path, left, right);
            QFAIL("the content slides took the background");
        } catch (const AutomationError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(failure), e.what());
        }
    };
    QVERIFY_THROWS_NO_EXCEPTION(drive());
    if (QTest::currentTestFailed())
        return;

    const QList<PresentationFacts> presentations = takeOfficePresentations();
    QCOMPARE(presentations.size(), 1);
    const PresentationFacts& facts = presentations.first();
    // A failure leaves the masters as the look made them, or as they were.
    QCOMPARE(facts.masters.size(), failure.isEmpty() || lookFirst ? 2 : 1);
    if (!failure.isEmpty()) {
        if (lookFirst)
            QCOMPARE(facts.masters[1].bitmapName, facts.masters[0].bitmapName);
        return;
    }
    const MasterFacts& content = facts.masters[1];
    QCOMPARE(content.name, QStringLiteral("Vellomark content"));
    QCOMPARE(facts.masters[0].name, QStringLiteral("Vellomark title"));
    QCOMPARE(facts.slides[0].master, 0);
    QCOMPARE(facts.slides[1].master, 1);
    QCOMPARE(content.fillStyle, QStringLiteral("BITMAP"));
    QCOMPARE(content.bitmapMode, QStringLiteral("STRETCH"));
    QVERIFY2(content.bitmapInTable, qPrintable(content.bitmapName));
    QCOMPARE(content.bitmapSize, QSize(64, 48));
    // The title and the outline inside the column, with its margins.
    const QSize page = facts.pages.pageSize;
    for (const PlaceholderFacts& placeholder : content.placeholders) {
        QVERIFY2(placeholder.rect.left() >= int((left + 0.04) * page.width()) &&
                     placeholder.rect.right() <= int((right - 0.04) * page.width()),
                 qPrintable(placeholder.kind));
    }
    QCOMPARE(content.placeholders.size(), 5);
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
