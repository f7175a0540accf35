#pragma once

#include "model/NoteData.h"
#include "pianoroll/scan/ScanClassicExtraction.h"
#include "spectral/ExtractionResult.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::extract
{
class ExtractJob;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPaintContext;

/** Audio-to-notes extraction of the scan panel: the job in flight and the preview it gave. */
struct ScanExtractionState
{
    bool running = false;
    std::uint64_t jobId[2] = { 0, 0 };
    bool previewShown = false;
    int previewLayerId = -1;
    std::uint64_t previewRevision = 0;
    std::vector<glimmerkey::model::NoteData> previewNotes;
    juce::String status;
};

/** The scan panel's audio-to-notes extraction: what it shows (the job in flight, the preview and
    the status line, which the result callback fills), the job itself, the result the preview is
    built from and the panel's choices. */
struct ScanExtractionSession
{
    ScanExtractionState shown;
    std::unique_ptr<extract::ExtractJob> job;
    std::uint64_t generation = 1;
    std::shared_ptr<const extract::ExtractionResult> previewResult;
    juce::StringArray warnings;
    int previewBendRange = 48;
    int notesMode = 0;     ///< 0 straight, 1 straight with the tuning kept, 2 bent
    bool keepTuning = false;
    int engine = 0;        ///< 0 the native engine; 1 the classic tracer
    ClassicExtractionRunner classic;

    ScanExtractionSession();
    ~ScanExtractionSession();
};

namespace scanExtraction
{
ScanExtractionSession& sessionOf (const RollContext& context);

/** Analyze: submits the active layer (or the part under the time selection), or cancels the
    analysis in flight; with the classic engine it starts or stops the classic extractor. */
void analyze (const RollContext& context);
/** Rebuilds the preview notes from the kept result for the note mode and the bend range. */
void buildPreview (const RollContext& context);
/** Accept: every preview note into the sketch as one undo step, selected; refused (with a
    status) when the sketch or the layer changed since the analysis. */
void accept (const RollContext& context);
/** Discard: drops the preview and any analysis in flight. */
void discard (const RollContext& context);
/** STRAIGHT, BENT and "Keep tuning": the note mode they give, and the preview rebuilt. */
void setNoteChoice (const RollContext& context, bool bent, bool keepTuning);

/** Each tick: an extraction whose layer is no longer the active one goes, and a preview follows
    a change of the receiver's bend range while the EXTRACT tab shows. */
void watch (const RollContext& context);

/** One extracted note as a preview note in a note mode, with the bend warning it gives (empty
    when none) for a receiver of `bendRange` semitones. `index` counts from 1. */
model::NoteData previewNote (const extract::ExtractedNote& note, int mode, int bendRange, int index, juce::String& warning);

/** The preview notes over the grid. */
juce::Rectangle<int> drawPreview (const RollPaintContext& paint, const ScanExtractionSession& session);
} // namespace scanExtraction
} // namespace glimmerkey::pianoroll
