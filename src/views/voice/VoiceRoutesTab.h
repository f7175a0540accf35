#pragma once

#include "views/voice/CurvePad.h"
#include "views/voice/RouteRowMeter.h"
#include "views/voice/VoicePanelLayout.h"
#include "views/voice/VoiceTabParts.h"
#include "views/voice/vowelmap/VowelMap.h"

#include <array>
#include <memory>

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
    /** The destination combo's values by item id 1..10 (-1 is channel pressure); any other id
        gives CC76, the box's last item. */
    static int destinationForId (int id);
    /** Fills a destination box: "Per-note (MPE)" over pressure and CC74, "Global CC" over the
        plain controllers, with `destination`'s item selected. */
    static void fillDestinationBox (juce::ComboBox& box, int destination);
    /** The combo item of a destination code; a code the menu lacks shows as its last item. */
    static int idForDestination (int destination);
    /** "Pressure (Z)", "CC1 Mod", "CC2 Breath", "CC10 Pan", "Slide CC74 (Y)", else "CC" + the number. */
    static juce::String destinationLabel (int destination);
    /** A plain controller a synth's MIDI learn can catch from a sweep: not pressure, CC74 or pan. */
    static bool isLearnableDestination (int destination) noexcept { return destination >= 0 && destination != 74 && destination != 10; }

    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    std::vector<juce::Component*> controls() override;
    int neededHeight() override;

    void selectRoute (int kind);
    int selectedRoute() const noexcept { return selected; }
    /** Adds the first kind that has no row; false when every kind has one. */
    bool addRoute();
    /** Removes a row (its route is switched off). */
    void removeRoute (int kind);
    /** Shows the rows of the route list and the selected route's details only. */
    void updateVisibility (bool tabShown);

    //==============================================================================
    // The row menu, "+ ADD ROUTE" and the learn sweep (VoiceRouteMenus.cpp)
    /** The menu of a row: learn sweep, print detail, noise reading, note-end release, CC channel,
        direction and removal. */
    juce::PopupMenu rowMenu (int kind) const;
    /** What a chosen item of `rowMenu (kind)` does; 0 does nothing. */
    void applyRowMenuResult (int kind, int result);
    void showRowMenu (int kind);
    /** The kinds without a row, for the "+ ADD ROUTE" menu (item id = kind + 1). */
    juce::PopupMenu addMenu() const;
    /** Appends a row for `kind`, switches it on and selects it; false when it has a row already or
        every kind has one. */
    bool addKind (int kind);
    /** Starts the learn sweep of `kind` (stopping any other) or stops it when it runs. */
    void toggleLearnSweep (int kind);
    int sweepingRoute() const noexcept { return sweepKind; }
    /** The learn button of a row: "Learn" (or "Sweeping" while its kind sweeps), shown on a shown row
        whose destination is learnable. */
    void updateLearnButtons();
    /** One timer tick of the sweep: 0 to 1 in 36 ticks and back, sent to the kind's destination. */
    void advanceLearnSweep();
    /** The messages that carry sweep value `value` (0..1) to `destination` with CC scope `scope`. */
    static std::vector<juce::MidiMessage> learnSweepMessages (int destination, int scope, float value);

    /** A row's kind dropdown takes another kind: the rows swap their kinds (or the old kind leaves
        the list, its switch untouched). */
    void changeRowKind (int oldKind, int newKind);

    //==============================================================================
    // The scrolling list: six rows show at a time; the wheel moves a whole row.
    static constexpr int visibleRows = 6;
    int listScroll() const noexcept { return scroll; }
    /** Moves the list by `rows` (positive: toward the last row) within its ends; true when it moved. */
    bool scrollList (int rows);
    /** The kinds of the rows shown now, in list order. */
    std::vector<int> shownKinds() const;
    /** The row rectangles of the shown rows as the layout placed them, in list order. */
    std::vector<std::pair<int, juce::Rectangle<int>>> rowCards (const VoicePanelLayout& layout) const;
    /** The cards behind the shown rows, and the fades where rows hide above or below. */
    void paintRowCards (juce::Graphics& g, const VoicePanelLayout& layout, float scale) const;
    void paintListFades (juce::Graphics& g, const VoicePanelLayout& layout, float scale) const;

    /** Selects a row when it is pressed anywhere, its dropdown included. */
    struct RowPress : juce::MouseListener
    {
        std::function<void()> onPress;
        void mouseDown (const juce::MouseEvent&) override
        {
            if (onPress)
                onPress();
        }
    };
    /** Follows the pointer onto and off a row's controls. */
    struct RowHover : juce::MouseListener
    {
        /** The pointer came onto (true) or left (false) one of the row's controls. */
        std::function<void (bool)> onHover;
        void mouseEnter (const juce::MouseEvent&) override
        {
            if (onHover)
                onHover (true);
        }
        void mouseExit (const juce::MouseEvent&) override
        {
            if (onHover)
                onHover (false);
        }
    };
    /** The kind whose row the pointer is over, -1 none. */
    int hoveredRoute() const noexcept { return hoverKind; }
    struct Row
    {
        RowHover hover; ///< first, so it outlives the controls it listens to
        juce::ToggleButton on;
        RowPress press; ///< outlives the dropdown it listens to
        juce::ComboBox kind;
        RouteMenuGlyph menu;
        juce::TextButton learn;
        juce::ComboBox destination;
        VoiceKnob smooth { "SMOOTH" };
        CurvePad pad;
        RouteRowMeter meter;
    };
    std::array<Row, kinds> routeRows;
    juce::ToggleButton invert;
    VoiceKnob dynamics { "DYNAMICS" }, vowel { "VOWEL" }, lock { "LOCK" };
    /** Beside VOWEL and LOCK for the JAW and TONGUE routes: the pull they set, on a map of its own. */
    std::unique_ptr<VowelMap> vowelMap;
    juce::TextButton addButton;
    juce::Label emptyMessage;

private:
    /** The detail band (or the empty list's message), the rows in view and "+ ADD ROUTE". */
    int placeBody (juce::Rectangle<int> area, float scale, VoicePanelLayout& layout);

    VoicePanelContext* ctx = nullptr;
    int selected = 0;
    int sweepKind = -1;
    int scroll = 0;
    int hoverKind = -1;
    float sweepPhase = 0.0f;
    juce::Component* panel = nullptr;
};
} // namespace glimmerkey::views
