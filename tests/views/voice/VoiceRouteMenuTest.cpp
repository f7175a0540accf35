// A ROUTES row's menu offers what its destination allows, and the MIDI-learn sweep moves the
// route's controller slowly up and down for a synth's own learn, until it is stopped.
#include "VoicePanelFixture.h"

using namespace glimmerkey;
using glimmerkey::views::VoiceRoutesTab;

namespace
{
struct VoiceRouteMenu : test::VoicePanelFixture
{
    std::vector<juce::MidiMessage> sent;

    VoiceRouteMenu()
    {
        ctx.postTimedMidi = [this] (const juce::MidiMessage& m) { sent.push_back (m); };
    }

    static const juce::PopupMenu::Item* find (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();
        return nullptr;
    }
    static bool hasSubMenu (const juce::PopupMenu& menu, const juce::String& name)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().subMenu != nullptr && it.getItem().text == name)
                return true;
        return false;
    }
};
} // namespace

TEST (VoiceLearnSweep, BytesFollowTheDestinationAndTheChannelScope)
{
    const auto bytes = [] (int destination, int scope, float value) {
        juce::StringArray out;
        for (const auto& m : VoiceRoutesTab::learnSweepMessages (destination, scope, value))
            out.add (juce::String::toHexString (m.getRawData(), m.getRawDataSize()));
        return out.joinIntoString (" | ");
    };
    EXPECT_EQ (bytes (-1, 0, 0.0f), "df 0a");       // pressure never below 10
    EXPECT_EQ (bytes (-1, 0, 1.0f), "df 7f");
    EXPECT_EQ (bytes (74, 2, 0.5f), "bf 4a 40");    // the slide ignores the scope
    EXPECT_EQ (bytes (11, 0, 1.0f), "b0 0b 7f | bf 0b 7f");
    EXPECT_EQ (bytes (11, 1, 0.0f), "b0 0b 00 | bf 0b 00");
    EXPECT_EQ (bytes (11, 2, 0.5f), "b0 0b 40");    // channel 1 only
    EXPECT_EQ (bytes (11, 3, 0.5f), "bf 0b 40");    // channel 16 only
}

TEST_F (VoiceRouteMenu, ARowMenuOffersWhatItsDestinationAllows)
{
    auto& p = open();
    auto& routes = p.routes;
    auto& s = engine.settings;

    s.routeTarget[0].store (-1); // LOUD on pressure: no sweep, no CC channel
    auto loud = routes.rowMenu (0);
    ASSERT_NE (find (loud, 1), nullptr);
    EXPECT_FALSE (find (loud, 1)->isEnabled);
    EXPECT_FALSE (hasSubMenu (loud, "CC channel (this route)"));
    EXPECT_FALSE (hasSubMenu (loud, "Noise reading"));
    EXPECT_TRUE (hasSubMenu (loud, "Print detail (this route)"));
    EXPECT_TRUE (hasSubMenu (loud, "When the note ends"));
    EXPECT_TRUE (find (loud, 10)->isTicked); // "Same as all"
    EXPECT_TRUE (find (loud, 30)->isTicked); // "Hold last value"
    EXPECT_EQ (find (loud, 3)->text, "Remove this route");

    s.routeTarget[4].store (2); // NOISE on CC2
    s.routeCcScope[4].store (2);
    auto noise = routes.rowMenu (4);
    EXPECT_TRUE (find (noise, 1)->isEnabled);
    EXPECT_EQ (find (noise, 1)->text, "MIDI Learn - sweep this CC");
    EXPECT_TRUE (hasSubMenu (noise, "Noise reading"));
    EXPECT_TRUE (find (noise, 22)->isTicked); // "Global (ch1)"
    EXPECT_TRUE (find (noise, 40)->isTicked);

    s.routeTarget[1].store (74); // the slide: no CC channel choice, no sweep
    EXPECT_FALSE (hasSubMenu (routes.rowMenu (1), "CC channel (this route)"));
    EXPECT_FALSE (find (routes.rowMenu (1), 1)->isEnabled);
}

TEST_F (VoiceRouteMenu, TheSweepClimbsFallsAndStopsWithTheTabOrTheRow)
{
    auto& p = open();
    auto& routes = p.routes;
    auto& s = engine.settings;
    s.routeTarget[4].store (2);
    s.routeCcScope[4].store (2); // channel 1 only: one message a tick
    state.routeSlots = { 0, 1, 4 };
    p.selectTab (views::VoiceSettingsComponent::tabRoutes);

    routes.applyRowMenuResult (4, 1);
    EXPECT_EQ (routes.sweepingRoute(), 4);
    EXPECT_EQ (routes.selectedRoute(), 4);
    EXPECT_EQ (find (routes.rowMenu (4), 1)->text, "Stop sweeping (MIDI Learn)");
    for (int t = 0; t < 72; ++t)
        p.tick();
    ASSERT_EQ (sent.size(), 72u);
    EXPECT_TRUE (sent[0].isController());
    EXPECT_EQ (sent[0].getChannel(), 1);
    EXPECT_EQ (sent[0].getControllerNumber(), 2);
    EXPECT_EQ (sent[0].getControllerValue(), 4);   // 1/36 of the way
    EXPECT_EQ (sent[35].getControllerValue(), 127); // the top after 1.2 s
    EXPECT_EQ (sent[70].getControllerValue(), 4);   // and back down
    EXPECT_EQ (sent[71].getControllerValue(), 0);

    // A destination changed to pressure mid-sweep keeps sweeping, never below 10.
    s.routeTarget[4].store (-1);
    p.tick();
    EXPECT_TRUE (sent.back().isChannelPressure());
    EXPECT_EQ (sent.back().getChannelPressureValue(), 10);

    // Leaving the tab stops the sweep.
    p.selectTab (views::VoiceSettingsComponent::tabOut);
    EXPECT_EQ (routes.sweepingRoute(), -1);
    const auto before = sent.size();
    p.tick();
    EXPECT_EQ (sent.size(), before);

    // Removing the sweeping route stops it too, and switches it off.
    p.selectTab (views::VoiceSettingsComponent::tabRoutes);
    s.routeTarget[4].store (2);
    routes.applyRowMenuResult (4, 1);
    routes.applyRowMenuResult (4, 3);
    EXPECT_EQ (routes.sweepingRoute(), -1);
    EXPECT_FALSE (s.routeOn[4].load());
    EXPECT_EQ (state.routeSlots, (std::vector<int> { 0, 1 }));
    EXPECT_FALSE (routes.routeRows[4].on.isVisible());
}

TEST_F (VoiceRouteMenu, ARowsDropdownSwapsKindsOrDropsTheOldOne)
{
    auto& p = open();
    auto& routes = p.routes;
    auto& s = engine.settings;
    state.routeSlots = { 0, 1, 4 };
    p.selectTab (views::VoiceSettingsComponent::tabRoutes);

    // Row 0 (LOUD) takes NOISE, the kind of row 2: the two rows swap.
    routes.routeRows[0].kind.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (state.routeSlots, (std::vector<int> { 4, 1, 0 }));
    EXPECT_EQ (routes.selectedRoute(), 4);
    EXPECT_EQ (routes.routeRows[0].kind.getSelectedId(), 1); // each dropdown names its own kind
    EXPECT_TRUE (p.lastLayout().boundsOf (&routes.routeRows[4].kind).getY() < p.lastLayout().boundsOf (&routes.routeRows[0].kind).getY());

    // Row 1 (OPEN) takes GROWL, which has no row: OPEN leaves the list, its switch as it was.
    const bool openWasOn = s.routeOn[1].load();
    routes.routeRows[1].kind.setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (state.routeSlots, (std::vector<int> { 4, 6, 0 }));
    EXPECT_EQ (s.routeOn[1].load(), openWasOn);
    EXPECT_FALSE (routes.routeRows[1].kind.isVisible());
    EXPECT_TRUE (routes.routeRows[6].kind.isVisible());
}

TEST_F (VoiceRouteMenu, WithNoRowsTheTabSaysHowToAddOne)
{
    state.routeSlots.clear();
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabRoutes);
    auto& routes = p.routes;
    EXPECT_TRUE (routes.emptyMessage.isVisible());
    EXPECT_TRUE (routes.emptyMessage.getText().startsWith ("No routes yet."));
    EXPECT_TRUE (routes.addButton.isVisible());
    for (auto& row : routes.routeRows)
        EXPECT_FALSE (row.pad.isVisible()); // no editing area without a row
    EXPECT_TRUE (engine.settings.routeOn[0].load()); // LOUD and OPEN still send

    EXPECT_TRUE (routes.addKind (2));
    routes.updateVisibility (true);
    EXPECT_FALSE (routes.emptyMessage.isVisible());
    EXPECT_TRUE (routes.routeRows[2].pad.isVisible());
    EXPECT_TRUE (routes.vowel.isVisible()); // JAW shows VOWEL and LOCK
    EXPECT_TRUE (routes.lock.isVisible());
    EXPECT_FALSE (routes.dynamics.isVisible());
}
