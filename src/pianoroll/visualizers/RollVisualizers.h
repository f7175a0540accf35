#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/engines/SoundingNotes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace glimmerkey::windows
{
class Oscilloscope;
class ScopeInputs;
struct GrooveHit;
} // namespace glimmerkey::windows

namespace glimmerkey::pianoroll
{
struct RollContext;
class RollCommandTable;

/** The roll's visualizer panels: up to six oscilloscope panels floating over the roll, each given
    the roll's data (the play head, the note in focus and its pitch, the chord under the pointer or
    the play head, the note starts for the groove clock). Owns them in the order they were opened;
    while any is open the processor copies its output for them. */
class RollVisualizers
{
public:
    static constexpr int maxPanels = 6;

    RollVisualizers (const RollContext& context, juce::Component& roll);
    ~RollVisualizers();

    /** Opens one more panel (nothing with six open or without a processor). `fromShortcut`: the
        Visualizer key, which locks it to the lowest selected note when notes are selected. */
    void addVisualizer (bool fromShortcut = false);
    /** Closes one panel (its close request); the feed goes off with the last. */
    void closeVisualizer (windows::Oscilloscope* panel);
    /** Closes every panel and switches the feed off. */
    void closeAllVisualizers();
    int count() const noexcept { return (int) panels.size(); }
    windows::Oscilloscope* panel (int index) const { return panels[(size_t) index].get(); }
    /** The window menu's item: "Visualizer  (O)", or with panels open how many. */
    juce::String menuLabel() const;
    /** The Visualizer action: one more panel, or with Shift held all closed. */
    void registerCommands (RollCommandTable& table);

    //==============================================================================
    // The data sources the panels read (message thread, the roll's snapshot)
    double playheadBeat() const;
    float noteFrequency (int noteId) const;
    std::pair<int, int> focusedNote() const;
    std::vector<double> chordPitches() const;
    /** Pitches sounding under the play head (bends included) and held on the MIDI input,
        whatever the tool. */
    std::vector<double> playheadPitches() const;
    std::vector<windows::GrooveHit> grooveHits (double from, double to) const;

    /** The stamp tool's offered chord as pitches: each note's number + micro pitch + pitch offset at
        its start, sorted, near-equal pitches (within 0.0001) merged, the 8 lowest kept. */
    static std::vector<double> stampChordPitches (const std::vector<model::NoteData>& chord);

private:
    void installSources (windows::Oscilloscope& panel);
    /** What the processor's MIDI input holds now (nothing without a processor). */
    HeldInput heldInput() const;

    const RollContext& ctx;
    juce::Component& rollComponent;
    std::unique_ptr<windows::ScopeInputs> inputs;
    std::vector<std::unique_ptr<windows::Oscilloscope>> panels;
    /** What sounds at the play head and the note starts of the groove clock are asked every tick:
        the notes by time, and what sounds, are kept between the asks. */
    mutable NoteTimeIndex byTime;
    mutable std::vector<const model::NoteData*> found;
    mutable SoundingNotes sounding;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::pianoroll
