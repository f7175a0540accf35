#pragma once

#include "views/voice/CurvePad.h"
#include "views/voice/VoiceTabParts.h"

#include <array>

namespace glimmerkey::views
{
/** ROUTES: which voice signals leave as continuous MIDI expression and where. Each shown route
    row has its switch, name, destination and smoothing; the selected route shows its curve pad,
    invert and (LOUD) the DYNAMICS knob. */
class VoiceRoutesTab : public VoiceTab
{
public:
    static constexpr int kinds = 11;
    static const char* routeName (int kind);
    static juce::Colour routeColour (int kind);
    /** The destination combo's values by item id 1..10 (-1 is channel pressure). */
    static int destinationForId (int id);
    static int idForDestination (int destination);

    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    std::vector<juce::Component*> controls() override;

    void selectRoute (int kind);
    int selectedRoute() const noexcept { return selected; }
    /** Adds the first kind that has no row; false when every kind has one. */
    bool addRoute();
    /** Removes a row (its route is switched off). */
    void removeRoute (int kind);
    /** Shows the rows of the route list and the selected route's details only. */
    void updateVisibility (bool tabShown);

    struct Row
    {
        juce::ToggleButton on;
        juce::TextButton name;
        juce::ComboBox destination;
        VoiceKnob smooth { "SMOOTH" };
        CurvePad pad;
    };
    std::array<Row, kinds> routeRows;
    juce::ToggleButton invert;
    VoiceKnob dynamics { "DYNAMICS" };
    juce::TextButton addButton;

private:
    VoicePanelContext* ctx = nullptr;
    int selected = 0;
};
} // namespace glimmerkey::views
