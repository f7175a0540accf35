#pragma once

#include "pianoroll/stamps/CustomChords.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the Stamp tool keeps for itself (a folder state of the roll, reached with stampStateOf):
    the chord family and chord, how a chord is shaped, the panel's tab, places and scrolls, and the
    pointer the ghost follows. */
struct StampState
{
    int chordFamily = 2;
    juce::String chordName { "Major" };
    int rootNoteId = -1; ///< the single selected note the tool would re-chord, -1 none
    bool previewArmed = false;
    /** Space with the Stamp tool sounds the chord it would place (on until switched off). */
    bool chordPreviewOn = true;
    int chordIndex = 0, inversion = 0;
    /** The panel waits for a key to become the audition key; a press outside its chip cancels. */
    bool auditionKeyCapture = false;
    juce::Rectangle<float> auditionKeyChip;
    /** Small trackpad deltas collect here until they make one chord step. */
    float wheelAccumulator = 0.0f;
    int panelTab = 0;                  ///< the stamp panel's tab: 0 chords, 1 patterns
    juce::Rectangle<float> listBounds; ///< the patterns list, where the panel last drew it
    float listOffset = 0.0f;
    /** How a chord is shaped: a bass note below the chord or under it as its root, and an arpeggio
        (rate, timing, direction, octaves and gate as the stamp panel offers them). */
    bool bassOn = false, bassBelow = true, bassInArp = false;
    bool arpOn = false;
    int arpRate = 3, arpTiming = 0, arpPattern = 0, arpOctaves = 1;
    double arpGate = 0.8;
    /** A setting changed since the chord build last looked (it sounds the chord again). */
    bool settingsChanged = false;
    /** The pointer while the Stamp tool is active: the ghost follows it. */
    float ghostX = -1.0f, ghostY = -1.0f;
    /** Another Stamp gesture runs (selecting, moving, erasing): the ghosts hide until the release. */
    bool gestureActive = false;
    /** Where the panel (or its collapsed bar) was last laid out; empty while another tool is on. */
    juce::Rectangle<float> panelBounds;
    float panelOffsetX = 0.0f, panelOffsetY = 0.0f;
    /** The pattern the Patterns tab chose, by index into the library and by its file (the index is
        looked up again by file whenever the library changed). */
    int selectedPattern = -1;
    juce::File selectedPatternFile;
    juce::String patternSearch, patternTagFilter;
    /** The "Custom" family: the user's chords, read from their file when the roll is built. */
    CustomChordList customChords;
};

/** The roll's Stamp state, made with the folder's registration. */
StampState& stampStateOf (const RollContext& context);
} // namespace glimmerkey::pianoroll
