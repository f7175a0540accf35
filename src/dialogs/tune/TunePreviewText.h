#pragma once

#include "model/NoteData.h"
#include "theory/BassIndex.h"
#include "theory/TuningDefinition.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace glimmerkey::dialogs::tunePreview
{
/** The tune dialog's preview: one line per note (or per pitch point) naming its key and how many
    cents the tuning moves it. With the automatic root on, a tuning that depends on its root and
    two or more notes, every line uses the bass sounding at that moment; when some note carries
    pitch points the lines go by beat, under a heading per beat ("── Beat 1.5: Root D ──"), points
    within 0.01 beat sharing one heading and ordered by key. Otherwise each note gets one line with
    `fixedRoot`. `notes` are in the dialog's order (by note number).

    Building it orders the lines (linear after the sort); a line's text, and the bass under it, is
    made only when the line is asked for, so a list that shows a few lines of many thousands costs
    only those few. */
class Lines
{
public:
    Lines() = default;
    Lines (std::shared_ptr<const std::vector<model::NoteData>> notes, theory::TuningDefinition tuning, bool automaticRoot,
           int fixedRoot, double referenceHz);

    int size() const noexcept { return (int) rows.size(); }
    /** Line `row` without its newline; empty outside 0..size() - 1. */
    juce::String operator[] (int row) const;

private:
    /** A heading, or the line of a note (pointIndex -1 and key -1: its own key) or of one point. */
    struct Row
    {
        double beat = 0.0;
        int noteIndex = 0;
        int key = -1;
        bool heading = false;
    };
    int rootOf (const Row& row) const;

    std::shared_ptr<const std::vector<model::NoteData>> notes;
    theory::TuningDefinition tuning;
    int fixedRoot = 0;
    double referenceHz = 440.0;
    bool followBass = false, byBeat = false;
    std::vector<Row> rows;
    mutable std::unique_ptr<theory::BassIndex> bass; ///< over *notes, made at the first line that needs it
};

/** The whole preview as one text, each line ended by a newline. */
juce::String joined (const Lines& lines);

/** joined (Lines (...)) over a copy of `notes`. */
juce::String build (const std::vector<model::NoteData>& notes, const theory::TuningDefinition& tuning, bool automaticRoot,
                    int fixedRoot, double referenceHz);
} // namespace glimmerkey::dialogs::tunePreview
