// The ROUTES list as a user sees and scrolls it: six rows at a time on cards in their route's
// colour, the wheel moving a whole row, fades where rows hide, each row's arrow flipping its
// route and its meter showing the route live.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"

using namespace glimmerkey;
using views::VoiceSettingsComponent;

namespace
{
struct VoiceRouteList : test::VoicePanelFixture
{
};
} // namespace

TEST_F (VoiceRouteList, SixRowsShowAndTheWheelScrollsAWholeRowWithinTheEnds)
{
    state.routeSlots = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    auto& routes = p.routes;
    EXPECT_EQ (routes.shownKinds(), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_TRUE (routes.routeRows[5].kind.isVisible());
    EXPECT_FALSE (routes.routeRows[6].kind.isVisible());
    EXPECT_FALSE (routes.routeRows[6].meter.isVisible());

    test::ComponentBench bench (p);
    const auto cards = routes.rowCards (p.lastLayout());
    ASSERT_EQ (cards.size(), 6u);
    const auto overList = cards[2].second.getCentre().withX (cards[2].second.getX() + 3);
    bench.wheel (overList, 0.0f, -1.0f);
    EXPECT_EQ (routes.listScroll(), 1);
    EXPECT_EQ (routes.shownKinds().front(), 1);
    EXPECT_FALSE (routes.routeRows[0].kind.isVisible());
    EXPECT_TRUE (routes.routeRows[6].kind.isVisible());
    for (int i = 0; i < 10; ++i)
        bench.wheel (overList, 0.0f, -1.0f);
    EXPECT_EQ (routes.listScroll(), 5) << "the last row at the bottom, no further";
    bench.wheel (overList, 0.0f, 1.0f);
    EXPECT_EQ (routes.listScroll(), 4);

    // Rows hide above and below: both ends fade into the panel.
    const auto image = bench.render();
    const auto top = routes.rowCards (p.lastLayout()).front().second;
    const auto bottom = routes.rowCards (p.lastLayout()).back().second;
    const auto firstRowMiddle = test::ComponentBench::pixel (image, { top.getX() + 1, top.getCentreY() });
    const auto firstRowTop = test::ComponentBench::pixel (image, { top.getX() + 1, top.getY() + 1 });
    EXPECT_LT (firstRowTop.getBrightness(), firstRowMiddle.getBrightness() + 0.01f);
    const auto lastRowBottom = test::ComponentBench::pixel (image, { bottom.getX() + 1, bottom.getBottom() - 2 });
    EXPECT_LT (lastRowBottom.getBrightness(), 0.08f);

    // Fewer rows than fit: the wheel does nothing and the list starts at its first row.
    state.routeSlots = { 0, 1 };
    routes.updateVisibility (true);
    p.resized();
    EXPECT_EQ (routes.listScroll(), 0);
    bench.wheel (routes.rowCards (p.lastLayout()).front().second.getCentre(), 0.0f, -1.0f);
    EXPECT_EQ (routes.listScroll(), 0);
}

TEST_F (VoiceRouteList, RowsAreCardsInTheirColourTheArrowFlipsAndTheMeterIsLive)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    p.setVisible (true);
    auto& routes = p.routes;
    test::ComponentBench bench (p);
    const auto cards = routes.rowCards (p.lastLayout());
    ASSERT_EQ (cards.size(), 2u); // LOUD and OPEN
    // The selected route's stripe is bright in its colour; the other's is dim.
    auto image = bench.render();
    const auto stripeOf = [&] (int row) { return test::ComponentBench::pixel (image, { cards[(size_t) row].second.getX() + 3, cards[(size_t) row].second.getCentreY() }); };
    EXPECT_GT (stripeOf (0).getGreen(), 160);
    EXPECT_LT (stripeOf (1).getBlue(), views::VoiceRoutesTab::routeColour (1).getBlue() - 60);

    auto& meter = routes.routeRows[0].meter;
    ASSERT_GT (meter.getWidth(), 40);
    const auto lowerHalf = [&] (const juce::Image& im) {
        const auto m = meter.meterArea() + meter.getPosition();
        return test::ComponentBench::countPixels (im, m.withTrimmedTop (m.getHeight() / 2 + 1).reduced (3, 0),
                                                  [&] (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 80; });
    };
    EXPECT_EQ (lowerHalf (image), 0) << "silence: the output bar is empty";
    engine.routes().panelSource[0] = 1.0f;
    engine.routes().panelOutput[0] = 1.0f;
    p.tick();
    image = bench.render();
    EXPECT_GT (lowerHalf (image), 10) << "the output fills the lower half";

    // The arrow flips the route; a press elsewhere on the meter selects the row.
    EXPECT_FALSE (engine.settings.routeInvert[0].load());
    bench.click (meter.getBoundsInParent().getPosition() + meter.arrowArea().getCentre());
    EXPECT_TRUE (engine.settings.routeInvert[0].load());
    auto& open = routes.routeRows[1].meter;
    bench.click (open.getBoundsInParent().getPosition() + open.meterArea().getCentre());
    EXPECT_FALSE (engine.settings.routeInvert[1].load());
    EXPECT_EQ (routes.selectedRoute(), 1);
}

TEST_F (VoiceRouteList, APointerOverARowsControlsLiftsThatRowsCardOnly)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    auto& routes = p.routes;
    test::ComponentBench bench (p);
    const auto cards = routes.rowCards (p.lastLayout());
    ASSERT_EQ (cards.size(), 2u);
    // A point on the card's own fill, left of its controls and right of its stripe.
    const auto fillOf = [&] (const juce::Image& image, int row) {
        return test::ComponentBench::pixel (image, { cards[(size_t) row].second.getX() + 5, cards[(size_t) row].second.getBottom() - 3 });
    };
    const auto before = bench.render();
    // The window's mouse dispatch tells the row's listener when the pointer comes onto a control.
    routes.routeRows[1].hover.onHover (true);
    EXPECT_EQ (routes.hoveredRoute(), 1);
    const auto over = bench.render();
    EXPECT_GT (fillOf (over, 1).getBrightness(), fillOf (before, 1).getBrightness()) << "the hovered card is raised";
    EXPECT_EQ (fillOf (over, 0), fillOf (before, 0)) << "the other is not";
    routes.routeRows[0].hover.onHover (false); // leaving another row changes nothing
    EXPECT_EQ (routes.hoveredRoute(), 1);
    routes.routeRows[1].hover.onHover (false);
    EXPECT_EQ (routes.hoveredRoute(), -1);
}

TEST (VoiceRouteMenuGlyph, ThreeDotsStackedThroughItsCentre)
{
    views::RouteMenuGlyph glyph;
    glyph.setButtonText ("menu");
    glyph.setSize (16, 24);
    const auto image = test::ComponentBench (glyph).render();
    const float pitch = std::max (0.22f * 24.0f, 4.0f); // 5.28
    for (int i = -1; i <= 1; ++i)
        EXPECT_GT (test::ComponentBench::pixel (image, { 8, (int) (12.0f + (float) i * pitch) }).getBrightness(), 0.5f) << i;
    EXPECT_LT (test::ComponentBench::pixel (image, { 8, 3 }).getBrightness(), 0.1f);
    EXPECT_LT (test::ComponentBench::pixel (image, { 2, 12 }).getBrightness(), 0.1f);
}

// "Invert CC" is NOISE's own setting: the row's arrow ("Flip direction") leaves it alone, and
// selecting NOISE shows what the CC really does.
TEST_F (VoiceRouteList, InvertCcShowsNoisesOwnSettingNotTheRowsDirection)
{
    state.routeSlots = { 0, 4 };
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    p.setVisible (true);
    auto& routes = p.routes;
    test::ComponentBench bench (p);
    auto& noise = routes.routeRows[4].meter; // rows are held by kind
    bench.click (noise.getBoundsInParent().getPosition() + noise.arrowArea().getCentre());
    ASSERT_TRUE (engine.settings.routeInvert[4].load());
    bench.click (noise.getBoundsInParent().getPosition() + noise.meterArea().getCentre());
    ASSERT_EQ (routes.selectedRoute(), 4);
    ASSERT_TRUE (routes.invert.isVisible());
    EXPECT_FALSE (routes.invert.getToggleState()) << "the CC is not inverted";

    engine.settings.noiseInvert.store (true);
    auto& loud = routes.routeRows[0].meter;
    bench.click (loud.getBoundsInParent().getPosition() + loud.meterArea().getCentre());
    bench.click (noise.getBoundsInParent().getPosition() + noise.meterArea().getCentre());
    EXPECT_TRUE (routes.invert.getToggleState());
    routes.invert.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (engine.settings.noiseInvert.load());
    EXPECT_TRUE (engine.settings.routeInvert[4].load()) << "Invert CC left the row's direction alone";
}
