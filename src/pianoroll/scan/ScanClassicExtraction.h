#pragma once

#include "model/NoteData.h"

#include <memory>
#include <vector>

namespace glimmerkey::spectral
{
class TraceJob;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The scan panel's classic extractor: the grid tracer on a worker thread of its own, writing what
    it finds straight into the sketch. One runner per roll, its tracer made on first use; it lives
    in the roll's extraction session, so closing the roll stops and joins the worker. */
struct ClassicExtractionRunner
{
    std::unique_ptr<spectral::TraceJob> job;
    /** A run was started and its notes have not come back to the message thread yet. */
    bool pending = false;
    /** The user clicked again while it ran: whatever it still delivers is dropped. */
    bool stopAsked = false;

    ClassicExtractionRunner();
    ~ClassicExtractionRunner();
    ClassicExtractionRunner (const ClassicExtractionRunner&) = delete;
    ClassicExtractionRunner& operator= (const ClassicExtractionRunner&) = delete;
};

namespace scanClassic
{
/** "Extract (classic)": nothing without an active layer; a second click while a run goes asks it
    to stop; otherwise traces the analysis behind the layer's latest picture (or the analyzer's
    current one) when it holds at least one frame. */
void startClassicExtraction (const RollContext& context);

/** The notes of a run, on the message thread: one undo step that adds them, cleans each like a
    recorded voice take and selects exactly them, then the "N notes extracted" banner. Nothing for
    an empty list. */
void onClassicExtractDone (const RollContext& context, const std::vector<model::NoteData>& notes);
} // namespace scanClassic
} // namespace glimmerkey::pianoroll
