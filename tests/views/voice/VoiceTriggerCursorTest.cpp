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
        { "a slot with no pad yet", card.padRects()[7].getCentre(), false },
        { "the card's corner", { 1, 1 }, false },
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
