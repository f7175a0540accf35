#pragma once

#include "views/voice/VoiceTabParts.h"

#include <array>
#include <utility>
#include <vector>

namespace glimmerkey::views
{
/** Every rectangle of the voice panel, made by one layout step from the size, the scale, the tab
    and the tab's rows. Painters draw from it and the mouse handlers ask it, so nothing depends on
    a paint having happened. */
struct VoicePanelLayout
{
    /** What the step needs to know besides the rows. */
    struct Inputs
    {
        int width = 480, height = 850;
        float scale = 1.0f;
        int tab = 0;
        bool fileMode = false;
        bool standalone = false;
        /** Card widths share the card strip by these weights (audio, vowel, pitch). */
        std::array<float, 3> cardWeights { 1.75f, 0.7f, 1.05f };
        /** Extra height of the card strip in design pixels (the grip's drag). */
        int stripExtra = 0;
        /** What the tab asks for in design pixels (`VoiceTab::neededHeight`); 0 measures its rows. */
        int tabHeight = 0;
    };

    static VoicePanelLayout compute (const Inputs& in, const std::vector<VoicePanelRow>& rows);

    /** Knobs in captioned groups: an 11 caption row over each group, 4 below it the 50-high knobs,
        52 wide and 4 apart, 20 between groups, and `gapAfter` below the row. */
    struct KnobGroup
    {
        juce::String caption;
        std::vector<juce::Component*> knobs;
    };
    static VoicePanelRow knobGroupsRow (std::vector<KnobGroup> groups, int gapAfter);
    /** round(n x scale), the panel's design-length rule. */
    static int s (float scale, float n) { return juce::roundToInt (n * scale); }

    juce::Rectangle<int> header, presetCombo, saveButton;
    juce::Rectangle<int> status;
    juce::Rectangle<int> source, micFileSwitch, micPill, filePill, playButton, monitorButton, openFileButton, busCombo, monitorPill, recordPill;
    /** The stand-alone app's input status button (empty in a plug-in and in file mode). */
    juce::Rectangle<int> inputDevice;
    /** FILE mode: the file's overview between the buttons and the readout, which a file is dropped
        on, clicked to browse, dragged to seek and loop, and wheeled to zoom. */
    juce::Rectangle<int> dropZone, fileReadout;
    juce::Rectangle<int> cards;
    std::array<juce::Rectangle<int>, 3> cardRects;
    /** Each card's body below its title strip: 5 in at the sides, 17 + 4 down, 4 up. */
    std::array<juce::Rectangle<int>, 3> cardInner;
    std::array<juce::Rectangle<int>, 2> cardDividers;
    /** The card view buttons in the card headers: "WAVE", "FREQ" (audio), "ROLL", "WHEEL" (pitch). */
    juce::Rectangle<int> waveButton, freqButton, rollButton, wheelButton;
    juce::Rectangle<int> grip, meter, meterReadout;
    juce::Rectangle<int> tabs;
    std::array<juce::Rectangle<int>, 7> tabButtons;
    /** The tab's card, and the area inside it that the tab's rows fill. */
    juce::Rectangle<int> content, body, takeRow, trash;
    /** The latency breakdown line (CAL, INPUT, TRACK and TRIG). */
    juce::Rectangle<int> delayLine;
    /** The spaced captions of captioned bands and rows, with their text. */
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions;
    /** The captions of knob groups and meter sections, centred between two rules. */
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> sectionCaptions;
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> placed;
    /** ROUTES: each row in view by its route kind, in list order. */
    std::vector<std::pair<int, juce::Rectangle<int>>> routeRows;
    /** The panel height down to the end of what the shown tab needs (the window adds its margin). */
    int neededHeight = 0;
    /** The bottom strip's height: the delay line, with the take row on INPUT, or nothing. */
    int bottomStrip = 0;

    juce::Rectangle<int> boundsOf (const juce::Component* c) const;
};
} // namespace glimmerkey::views
