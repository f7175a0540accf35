#pragma once

#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "platform/TimeSource.h"
#include "prefs/PaintReport.h"
#include "support/ComponentBench.h"

#include <memory>
#include <vector>

class GlimmerkeyAudioProcessor;

namespace glimmerkey::test
{
/** A piano roll over a real NoteSequence, at a chosen size and UI scale, not shown, with a clock
    the test steps. It speaks a user's language: press on the note at (beat, pitch), drag its body
    to another pitch, type "Ctrl+Z", drop files, and read back the model, the undo history, the
    toast shown and the paint report. With `withProcessor` the roll runs over a real, prepared
    processor (its main sequence), so auditions and MIDI out are observable (midiOut()).

        RollBench bench ({ 1000, 600 });
        const int id = bench.addNote (60, 4.0, 1.0);
        bench.pressOnNote (4.5, 60);
        bench.dragNoteBodyTo (62);
        bench.release();
        bench.typeKey ("Ctrl+Z");
        EXPECT_EQ (bench.sequence().findNote (id)->noteNumber, 60);

    Tests assert on what a user gets (the model, the undo depth, the toast, the paint report),
    never on which gesture ran. */
class RollBench
{
public:
    struct Options
    {
        int width = 1000, height = 600;
        float uiScale = 1.0f;
        /** Build a real processor (prepared at 48 kHz) and run the roll over its main sequence. */
        bool withProcessor = false;
    };

    /** The clock the roll reads; tests step it by hand. */
    struct SteppedClock : platform::TimeSource
    {
        std::uint32_t ms = 100000;
        std::uint32_t nowMs() const override { return ms; }
        double nowSeconds() const override { return ms / 1000.0; }
    };

    RollBench();
    explicit RollBench (Options options);
    ~RollBench();

    model::NoteSequence& sequence() noexcept;
    /** Destroys the roll as a closed window does; the sequence (and processor) stay. */
    void closeRoll();
    PianoRollEditor& roll() noexcept { return *rollEditor; }
    pianoroll::RollState& state() noexcept { return rollEditor->state; }
    pianoroll::RollGeometry geometry() { return rollEditor->surface().geometry(); }
    SteppedClock& clock() noexcept { return steppedClock; }
    /** Note menus the roll opened and the bench caught instead of showing. */
    int noteMenusCaught = 0;
    ComponentBench& input() noexcept { return *componentBench; }
    /** The real processor; null without `withProcessor`. */
    GlimmerkeyAudioProcessor* processor() noexcept;

    /** Steps the clock by 33 ms, then runs what one timer tick of the window and the roll runs. */
    void tick (int count = 1);
    /** Ticks until the double-click time since a press has passed, as for a user who clicked once
        and stopped: what waits for a possible second click (a right click's note menu) happens. */
    void waitPastDoubleClick();
    /** The roll (with its panels) as its window paints it; only `area` of it when given. */
    juce::Image render (juce::Rectangle<int> area = {}) const;

    //==============================================================================
    // The sketch
    /** Adds a note (no undo step) and lets the roll see it; its id. */
    int addNote (int noteNumber, double startBeat, double lengthBeats);
    /** The note of that id as the sequence holds it now. */
    std::optional<model::NoteData> note (int id) const;
    int undoDepth() const;
    int redoDepth() const;

    //==============================================================================
    // Where things are
    /** The roll point at a beat, in the middle of a pitch's row. */
    juce::Point<int> pointAt (double beat, double pitch);
    /** The note's body as the geometry places it (empty when the note is gone). */
    juce::Rectangle<float> noteBox (int id);
    /** Makes the view show beat `beat` at the left and pitch `pitch` near the middle. */
    void showAround (double beat, double pitch);

    //==============================================================================
    // A user's hand
    void pressOnNote (double beat, double pitch, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void pressOnGrid (double beat, double pitch, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                      int clicks = 1);
    void pressAt (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1);
    /** Drags what was pressed to (beat, pitch) through `steps` even steps. */
    void dragTo (double beat, double pitch, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int steps = 4);
    void dragToPoint (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int steps = 4);
    /** Drags the pressed note's body so that it lands on `pitch` (same beat). */
    void dragNoteBodyTo (double pitch);
    /** Drags the pressed note's body by (beats, semitones) from where it was pressed. */
    void dragNoteBodyBy (double beats, double semitones);
    /** Releases the button where the pointer is. */
    void release();
    void moveTo (double beat, double pitch);
    void moveToPoint (juce::Point<int> point);
    void leave();
    void doubleClick (double beat, double pitch, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void doubleClickAt (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    /** Types a key as its description says ("Ctrl+Z", "Delete", "Escape", "A"); true when taken. */
    bool typeKey (const juce::String& description);
    /** Drags files over the roll and drops them at (beat, pitch); true when a target took them. */
    bool dropFiles (const juce::StringArray& paths, double beat, double pitch);

    //==============================================================================
    // What the user sees and hears
    /** The toast showing now (empty: none). */
    juce::String toast();
    /** Paints a frame and returns the list of passes it drew. */
    const prefs::PaintReport& paintReport();
    /** Runs one audio block of the real processor; the MIDI it sent out. Empty without one. */
    std::vector<juce::MidiMessage> midiOut();
    /** What the roll posted to the real processor's editor MIDI since the last call, as posted
        (before the engine routes it): auditions, bends, note-offs. Empty without a processor. */
    std::vector<juce::MidiMessage> postedMidi();

private:
    struct ProcessorParts;
    Options options;
    model::NoteSequence notes;
    SteppedClock steppedClock;
    std::unique_ptr<ProcessorParts> processorParts;
    std::unique_ptr<PianoRollEditor> rollEditor;
    std::unique_ptr<ComponentBench> componentBench;
    prefs::PaintReport report;
    juce::Point<int> pointer, pressPoint;
    bool buttonDown = false;
    juce::ModifierKeys heldMods;
};
/** A wheel event's details: deltas, trackpad (smooth) and momentum (inertial) flags. */
inline juce::MouseWheelDetails wheelOf (float dx, float dy, bool smooth = false, bool inertial = false)
{
    juce::MouseWheelDetails w {};
    w.deltaX = dx;
    w.deltaY = dy;
    w.isSmooth = smooth;
    w.isInertial = inertial;
    w.isReversed = false;
    return w;
}
} // namespace glimmerkey::test
