#pragma once

#include "model/NoteData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::extract
{
/** What an audio-to-notes extraction hands back. */
struct ExtractionResult
{
    enum Status : int
    {
        notesFound = 1,
        nothingFound = 2,
        cancelled = 3,
        noReport = 4,
        failed = 5
    };

    int status = noReport;
    std::uint64_t jobId[2] = { 0, 0 };
    int layerId = -1;
    std::uint64_t snapshotRevision = 0;
    std::vector<model::NoteData> notes;
    double analysisMs = 0.0, extractionMs = 0.0;
    juce::String errorMessage;
};
} // namespace glimmerkey::extract
