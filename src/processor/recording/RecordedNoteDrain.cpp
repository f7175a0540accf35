/*
 * Moves recorded and typed notes into a note sequence on the message thread. run() turns the
 * preferences into take settings once, then sends recorder notes, and after them typed notes,
 * through one lambda that picks the model, pushes its undo state, processes the note and adds it.
 * Both sources share the limit of maxNotesPerRun, and what is left over waits for the next run.
 */
#include "processor/recording/RecordedNoteDrain.h"

#include "model/Arrangement.h"
#include "model/NoteSequence.h"
#include "prefs/Preferences.h"
#include "processor/recording/RecordedNoteHandoff.h"
#include "voice/takes/TakeChain.h"

#include <optional>
#include <set>

namespace glimmerkey::processor
{
RecordedNoteDrain::RecordedNoteDrain (RecordedNoteHandoff& h, model::NoteSequence& mainSequence, model::Arrangement& a)
    : handoff (h), main (mainSequence), arrangement (a)
{
}

model::NoteSequence& RecordedNoteDrain::targetModel()
{
    // Zero means no pattern is armed. An armed number with no pattern behind it, or a pattern
    // without a sequence, falls through to the main sequence.
    if (const int armed = arrangement.armedPattern(); armed != 0)
        if (auto* pattern = arrangement.findPattern (armed); pattern != nullptr && pattern->sequence() != nullptr)
            return *pattern->sequence();
    return main;
}

model::NoteData RecordedNoteDrain::diagnosticGhost (model::NoteData raw)
{
    // The ghost goes straight to addNote without the take chain, so its raw mark has to be cleared
    // here.
    raw.rawTake = false;
    raw.pitchLfos.clear();
    raw.ghosted = true;
    raw.hasCustomColours = true;
    raw.colourA = 0xffef4444;
    raw.colourB = 0xffb91c1c;
    raw.hasPointColour = true;
    raw.pointColour = 0xffef4444;
    raw.lineWidth = 0.12f;
    return raw;
}

bool RecordedNoteDrain::postFromMessageThread (model::NoteData note)
{
    constexpr std::size_t waitingCap = 256;
    // A full list takes six runs to empty at 48 notes a run, longer when recorder notes use up
    // part of the limit.
    if (typedNotes.size() >= waitingCap)
        return false;
    typedNotes.push_back (std::move (note));
    return true;
}

int RecordedNoteDrain::run()
{
    const auto& prefs = prefs::Preferences::instance();
    voice::TakeChainSettings settings;
    settings.captureLfos = prefs.recordCaptureLFOs;
    settings.simplifyMode = prefs.recordSimplifyMode;
    settings.strength = prefs.recordSimplifyStrength;
    settings.strengthExpr = prefs.recordSimplifyStrengthExpr;
    settings.highSample = prefs.mpeHighSampleRecording;
    settings.gridBeats = 0.25;
    if (prefs.preserveFineTuning)
        settings.polish.levelSnapWindow = 0.02;
    settings.polish.levelStep = windowHooks.pitchGridStep ? windowHooks.pitchGridStep() : 1.0;
    const bool diagnostics = prefs.recordRawAndSimplified;
    // With diagnostics off or no breadcrumb hook the logger stays empty, and the tests of it below
    // skip building the log strings.
    const voice::TakeChainLogger log = diagnostics && windowHooks.breadcrumb ? voice::TakeChainLogger (windowHooks.breadcrumb)
                                                                             : voice::TakeChainLogger();

    // Undo must be able to take a recorded take back out of the model it went into: one undo
    // state per model that receives notes in this run, pushed before its first note.
    std::set<model::NoteSequence*> undoPushed;
    int lfos = 0;
    const auto undoOnce = [&undoPushed] (model::NoteSequence& model) {
        if (undoPushed.insert (&model).second)
            model.pushUndoState();
    };
    const auto take = [&] (model::NoteData&& note) {
        auto& target = targetModel();
        undoOnce (target);

        std::optional<model::NoteData> raw;
        // Copied before the take chain works on the note and before addNote moves it away. Notes
        // without the raw mark get no ghost.
        if (diagnostics && note.rawTake)
            raw = note;
        lfos += voice::processTake (note, settings, log);
        if (log)
            log ("  -> addNoteWithData");
        const int id = target.addNote (std::move (note));
        if (log)
            log ("  <- note added id=" + juce::String (id));
        if (windowHooks.noteAdded)
            windowHooks.noteAdded (target, id);
        if (raw.has_value())
        {
            // The main sequence needs its own undo state when the note went into a pattern; if it
            // was the target, this call does nothing.
            undoOnce (main);
            main.addNote (diagnosticGhost (std::move (*raw)));
        }
    };
    // Recorder notes come first. If 40 are taken and 20 typed notes wait, 8 typed ones follow and
    // the other 12 move to the front of the list.
    int taken = handoff.drainUpTo (maxNotesPerRun, take);
    std::size_t typed = 0;
    for (; typed < typedNotes.size() && taken < maxNotesPerRun; ++typed, ++taken)
        take (std::move (typedNotes[typed]));
    typedNotes.erase (typedNotes.begin(), typedNotes.begin() + (std::ptrdiff_t) typed);

    if (lfos > 0 && windowHooks.lfosCaptured)
        windowHooks.lfosCaptured (lfos);
    return taken;
}
} // namespace glimmerkey::processor
