#pragma once

#include "model/NoteSequence.h"
#include "processor/state/SavedStateParser.h"
#include "processor/state/SketchApply.h"

namespace glimmerkey::processor::state
{
/** A sketch file's state block read for one answer of the open dialog: all of the work that needs
    nothing of the open sketch (the parse, the trim of what the answer leaves out, the notes read
    out of their elements), so it can run away from the message thread. The processor applies it
    on the message thread (WindowFacingSketch::applyPreparedSketchState). */
struct PreparedSketchState
{
    /** How `document` is restored: as a host's restore would ("Everything"), keeping the current
        values the options name, or not at all. */
    enum class Restore
    {
        nothing,
        whole,
        keepingCurrentValues
    };
    Restore restore = Restore::nothing;
    /** The options the document was trimmed for (for "add to roll", its synth part alone). */
    SketchApplyOptions options;
    /** The document to restore (null: refused; a restore of it clears what waited to land), its
        main notes read ahead as ParsedState describes. */
    ParsedState document;
    /** "Add to roll": the file's notes that land on top of the roll, out of their file's groups. */
    model::NoteSequence::NoteList addedNotes;
};

/** Reads a sketch file's state block (as a saved-state block) for the dialog's answer. Any thread. */
PreparedSketchState prepareSketchState (const void* data, int sizeInBytes, const SketchApplyOptions& options);
} // namespace glimmerkey::processor::state
