/*
 * Runs a copy of one note through LFO capture, simplifying and polishing, then replaces the note
 * in the sequence under the same id. Each stage works on what the one before left.
 */
#include "pianoroll/core/NoteAnalysis.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/RecordSimplify.h"
#include "voice/takes/TakePolish.h"

namespace glimmerkey::pianoroll
{
int detectLfoOnNote (const RollContext& context, int noteId, bool strict, bool detect)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return 0;
    auto found = sequence->findNote (noteId);
    if (! found)
        return 0;
    auto note = std::move (*found);
    note.rawTake = true;
    const auto& prefs = *context.services.preferences;

    int captured = 0;
    if (detect && prefs.recordCaptureLFOs)
        captured = voice::LFODetect::run (note, strict ? voice::LFODetect::Options::strict() : voice::LFODetect::Options::standard());

    constexpr double grid = 0.25;
    // A re-run cleans an existing note like a voice take: the high-sample capture tolerances belong
    // to notes as they are recorded, not to notes already in the sketch.
    voice::RecordSimplify (note, false, prefs.recordSimplifyMode, grid, prefs.recordSimplifyStrength,
                           prefs.recordSimplifyStrengthExpr, captured > 0);

    // Polishing needs mode 0 as well as full strength; the 0.999 threshold lets a float just short
    // of 1 count as full.
    if (prefs.recordSimplifyMode == 0 && prefs.recordSimplifyStrength >= 0.999f)
    {
        const double step = PitchGrid (context.state.grid, context.state.scale).step();
        const voice::TakePolishParams params { strict ? 0.0 : 0.35, step, 0.2, 0.06, 0.3, 0.8, 0.02, 0.1, 0.28, 0.3, 0.03, 0.1 };
        voice::TakePolish (note, grid, params);
    }

    // Written back even when no LFO was captured, since the curves may have changed. It must
    // precede the hook, which receives only the id and so depends on the note already being in
    // place.
    sequence->replaceNote (noteId, note);
    if (captured > 0)
        context.hooks.reanchorNoteLfos (noteId);
    return captured;
}
} // namespace glimmerkey::pianoroll
