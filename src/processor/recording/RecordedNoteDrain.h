#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace glimmerkey::model
{
class Arrangement;
class NoteSequence;
} // namespace glimmerkey::model

namespace glimmerkey::processor
{
class RecordedNoteHandoff;

/** Takes the notes the recorder finished on the audio thread into the sketch, on the message
    thread, whether or not a window is open: each note runs the take chain (LFO capture, record
    simplification, polish) and goes into the armed playlist pattern's model, else the main
    sequence, after one undo state of that model per run. With the record diagnostics on, each
    step is logged and an untouched red ghost of a raw take goes into the main sequence, behind
    the processed note wherever that went. */
class RecordedNoteDrain
{
public:
    static constexpr int maxNotesPerRun = 48;

    /** What an open window adds to a drained note (all may be empty). */
    struct WindowHooks
    {
        /** The note was added to `model` with `id` (the roll applies its note design). */
        std::function<void (model::NoteSequence& model, int id)> noteAdded;
        /** `count` LFOs were captured from this run's notes (a toast). */
        std::function<void (int count)> lfosCaptured;
        /** The pitch grid step in semitones that polished takes snap to (1 for 12-TET). */
        std::function<double()> pitchGridStep;
        /** One line of the record diagnostics' log per step of a note's way in (asked only
            while the diagnostics are on). */
        std::function<void (const juce::String& line)> breadcrumb;
    };

    RecordedNoteDrain (RecordedNoteHandoff& handoff, model::NoteSequence& mainSequence, model::Arrangement& arrangement);

    /** Takes up to 48 waiting notes; returns how many it took. */
    int run();

    /** Message thread: a note played on the computer keyboard while recording, taken at the next
        run like the recorder's; false (and dropped) while 256 are already waiting. */
    bool postFromMessageThread (model::NoteData note);

    void setWindowHooks (WindowHooks hooks) { windowHooks = std::move (hooks); }

    /** The model recorded notes go to now: the armed pattern's, else the main sequence. */
    model::NoteSequence& targetModel();

    /** The red ghost the record diagnostics keep of an untouched raw take. */
    static model::NoteData diagnosticGhost (model::NoteData raw);

private:
    RecordedNoteHandoff& handoff;
    model::NoteSequence& main;
    model::Arrangement& arrangement;
    WindowHooks windowHooks;
    std::vector<model::NoteData> typedNotes; ///< message thread only
};
} // namespace glimmerkey::processor
