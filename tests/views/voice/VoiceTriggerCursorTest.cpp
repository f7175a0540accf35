// The TRIG card shows a pointing hand over what a click acts on.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"

using namespace glimmerkey;
using views::VoiceSettingsComponent;

namespace
{
struct TriggerCardCursor : test::VoicePanelFixture
{
};
} // namespace

TEST_F (TriggerCardCursor, APointingHandOverPadsAndTheAddSlotsOnly)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTrig);
    p.trig.active.setToggleState (true, juce::sendNotificationSync);
    auto& card = *p.trig.card;
    test::ComponentBench bench (card);
    bench.render();
    const auto hand = juce::MouseCursor (juce::MouseCursor::PointingHandCursor);
    struct Case
    {
        const char* name;
        juce::Point<int> at;
        bool pointing;
    } cases[] = {
        { "the first pad", card.padRects()[0].getCentre(), true },
        { "\"+\"", card.addRect().getCentre(), true },
        { "\"+ REJECT\"", card.addRejectRect().getCentre(), true },
        // The grid shows only as many cells as it has pads and add slots; the gap between two cells
        // is part of the grid where a click does nothing.
        { "the gap between two cells", { card.padRects()[0].getRight() + 3, card.padRects()[0].getCentreY() }, false },
        { "the card's far corner", { card.getWidth() - 2, card.getHeight() - 2 }, false },
    };
    for (const auto& c : cases)
    {
        bench.mouseMove (c.at);
        EXPECT_EQ (card.getMouseCursor() == hand, c.pointing) << c.name;
    }

    p.trig.active.setToggleState (false, juce::sendNotificationSync);
    bench.mouseMove (card.padRects()[0].getCentre());
    EXPECT_FALSE (card.getMouseCursor() == hand) << "nothing is clickable with triggers off";
}
