#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace glimmerkey::views
{
/** Where everything of the CAL tab stands: the guided setup's button row (or its status while it
    runs), the note about what it measures, the profile's status line, the three stages stacked with the open one grown to its takes,
    and the profile row centred under them. One step used by the panel, which places the buttons,
    and by the setup's view, which paints the stages, so the two never disagree. Lengths are design
    pixels times the scale, rounded. */
struct CalTabGeometry
{
    struct Inputs
    {
        bool running = false, allStagesComplete = false, statusLine = false;
        /** A note says the setup would not measure the user's mic (a file plays, or nothing
            arrives on the voice bus): it gets a line of its own. */
        bool sourceNote = false;
        /** The open stage (-1 none), how many takes it has and which is selected. */
        int openStage = -1, takeCount = 0, selectedTake = 0;
        /** VOWELS: the profile's vowels are all calibrated (a line says so). */
        bool vowelsComplete = false;
        /** The selected take holds audio or is being recorded: its action button shows. */
        bool takeInUse = false;
        /** The design widths of SAVE AS, SCAN and RESET (each as wide as its word). */
        int saveAsWidth = 48, scanWidth = 46, resetWidth = 50;
    };

    /** START GUIDED SETUP (centred) or EXIT (at the right edge while the setup runs); empty once
        every stage is complete. */
    juce::Rectangle<int> setupButton;
    /** While the setup runs: the painted status beside EXIT. */
    juce::Rectangle<int> setupStatus;
    /** Under the setup row: the note about what is measured, when there is one. */
    juce::Rectangle<int> sourceNote;
    juce::Rectangle<int> statusLine;
    /** Each stage's box; the open one holds its rows. */
    std::array<juce::Rectangle<int>, 3> stages {};
    /** The open stage: its title row, the "vowels complete" row, the vowel columns with their
        hold circles (VOWELS), and its take rows. */
    juce::Rectangle<int> stageTitle, vowelsDone, vowelColumns;
    std::array<juce::Rectangle<int>, 6> takes {};
    /** In the selected take's bottom row: the take button, RESET ALL (VOWELS), the action button
        and the readout; above the row, the take's instruction. */
    juce::Rectangle<int> takeButton, resetAll, action, readout, meter, instruction;
    juce::Rectangle<int> profileCombo, saveAs, scan, reset;
    /** The tab's design height as the window fits it. */
    int neededHeight = 0;
    /** Where the rows under the profile row start (the panel's own extras). */
    int bottom = 0;

    static CalTabGeometry compute (juce::Rectangle<int> area, float scale, const Inputs& in);
    /** A vowel name is too wide for its column: the vowel row is 62 high instead of 52. */
    static bool vowelNamesWide (int width, float scale);
};
} // namespace glimmerkey::views
