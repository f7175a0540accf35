// A ROUTES row's Learn button: shown only where a synth's MIDI learn can catch the sweep, it
// starts and stops the sweep of its own route without moving the selection, and says so.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"

#include <utility>
#include <vector>

using namespace glimmerkey;
using glimmerkey::views::VoiceRoutesTab;

namespace
{
struct VoiceRouteLearn : test::VoicePanelFixture
{
    std::vector<juce::MidiMessage> sent;
    VoiceRouteLearn() { ctx.postTimedMidi = [this] (const juce::MidiMessage& m) { sent.push_back (m); }; }
};
} // namespace

TEST (VoiceRouteDestinations, LabelsAndMenuItemsOfCodes)
{
    const struct
    {
        int code;
        const char* label;
        int item;
        bool learnable;
    } cases[] = { { -1, "Pressure (Z)", 1, false }, { -7, "Pressure (Z)", 1, false }, { 74, "Slide CC74 (Y)", 2, false },
                  { 1, "CC1 Mod", 3, true },        { 2, "CC2 Breath", 4, true },     { 3, "CC3", 5, true },
                  { 10, "CC10 Pan", 8, false },     { 76, "CC76", 10, true },         { 5, "CC5", 10, true },
                  { 0, "CC0", 10, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        EXPECT_EQ (VoiceRoutesTab::destinationLabel (c.code), c.label);
        EXPECT_EQ (VoiceRoutesTab::idForDestination (c.code), c.item);
        EXPECT_EQ (VoiceRoutesTab::isLearnableDestination (c.code), c.learnable);
    }
    for (const auto& [id, code] : std::vector<std::pair<int, int>> { { 1, -1 }, { 2, 74 }, { 9, 75 }, { 10, 76 }, { 12, 76 }, { 0, 76 }, { -3, 76 } })
        EXPECT_EQ (VoiceRoutesTab::destinationForId (id), code) << id;

    // The box groups its ten values under two headings, and shows a foreign code as its last item.
    juce::ComboBox box;
    VoiceRoutesTab::fillDestinationBox (box, 42);
    juce::StringArray seen;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        seen.add (item.isSectionHeader ? "[" + item.text + "]" : item.text + "=" + juce::String (item.itemID));
    }
    EXPECT_EQ (seen.joinIntoString ("|"), "[Per-note (MPE)]|Pressure (Z)=1|Slide CC74 (Y)=2|[Global CC]|CC1 Mod=3|CC2 Breath=4|CC3=5|"
                                          "CC11 Expr=6|CC16=7|CC10 Pan=8|CC75=9|CC76=10");
    EXPECT_EQ (box.getSelectedId(), 10);
}

TEST_F (VoiceRouteLearn, TheButtonShowsForPlainControllersAndTogglesItsOwnSweep)
{
    auto& s = engine.settings;
    s.routeTarget[2].store (10); // JAW on pan: nothing to learn
    s.routeTarget[4].store (2);
    state.routeSlots = { 0, 2, 4 };
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabRoutes);
    auto& routes = p.routes;
    EXPECT_FALSE (routes.routeRows[0].learn.isVisible()); // pressure
    EXPECT_FALSE (routes.routeRows[2].learn.isVisible());
    ASSERT_TRUE (routes.routeRows[4].learn.isVisible());
    EXPECT_FALSE (routes.routeRows[5].learn.isVisible()); // no row
    EXPECT_EQ (routes.routeRows[4].learn.getButtonText(), "Learn");

    const int selectedBefore = routes.selectedRoute();
    test::ComponentBench bench (p);
    p.setVisible (true); // presses find the control under the mouse of a shown panel
    bench.click (routes.routeRows[4].learn.getBounds().getCentre());
    EXPECT_EQ (routes.sweepingRoute(), 4);
    EXPECT_EQ (routes.selectedRoute(), selectedBefore);
    EXPECT_EQ (routes.routeRows[4].learn.getButtonText(), "Sweeping");
    EXPECT_EQ (routes.routeRows[4].learn.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff15803d));
    p.tick();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.back().getControllerNumber(), 2);

    // The row's destination moved to pan: its button goes, the menu still stops the sweep.
    routes.routeRows[4].destination.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_FALSE (routes.routeRows[4].learn.isVisible());
    routes.applyRowMenuResult (4, 1);
    EXPECT_EQ (routes.sweepingRoute(), -1);
    routes.routeRows[4].destination.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_TRUE (routes.routeRows[4].learn.isVisible());
    EXPECT_EQ (routes.routeRows[4].learn.getButtonText(), "Learn");
}
