/*
 * Brings the results of background jobs back into the roll: a finished extraction becomes the scan
 * session's preview and status line, and a finished audio overview fills the file part of the
 * audio card. Both paths compare an identity stored when the job was requested with the one that
 * comes back, so a late result of an older request changes nothing. The file overview is computed
 * in the job's work function into an object shared with the completion callback, which tests the
 * host's lifetime token before it touches the context. An accepted result ends with a repaint.
 */
#include "pianoroll/scan/ScanJobResults.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "platform/CheckedAudioReader.h"
#include "platform/JobRegistry.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/extract/ExtractedNotes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll::deferred
{
// The order of the checks matters: identity comes first, so that a stale result cannot clear
// `running` for a newer job. The layer check covers only ok and empty, which say something about
// the layer's content.
void onExtractionResult (const RollContext& context, const extract::ExtractionResult& result)
{
    auto& x = scanExtraction::sessionOf (context).shown;
    // jobId holds the generation and the job id of the latest submit; other results are stale.
    if (result.generation != x.jobId[0] || result.jobId != x.jobId[1])
        return;
    // Leaves before `running` is cleared, so these two statuses change neither the preview nor the
    // status line.
    if (result.status == extract::statusSuperseded || result.status == extract::statusNone)
        return;
    x.running = false;

    // Layer id and revision keep their old values here, so they mean something only while
    // `previewShown` is true.
    const auto dropPreview = [&x] {
        x.previewShown = false;
        x.previewNotes.clear();
    };
    if (result.status == extract::statusOk || result.status == extract::statusEmpty)
    {
        // The layer must still hold the analysis the notes were taken from.
        const auto* layers = context.services.scanLayers;
        const auto* active = layers != nullptr ? layers->activeLayer() : nullptr;
        const auto snapshot = active != nullptr ? active->analyzer->analysisSnapshot() : nullptr;
        // The id alone is not enough, as the same layer may have been analysed again: layer 3
        // still active but at generation 8 does not match a result stamped 7.
        if (active == nullptr || active->id != result.layerId || snapshot == nullptr || snapshot->generation != result.layerStamp)
        {
            dropPreview();
            x.status = "The layer changed while analyzing - analyze again.";
            context.host.repaintRoll();
            return;
        }
    }
    switch (result.status)
    {
        case extract::statusOk:
            x.previewShown = true;
            x.previewLayerId = result.layerId;
            x.previewRevision = (std::uint64_t) result.layerStamp;
            x.previewNotes = extract::extractedNotesToNoteData (result.notes);
            context.hooks.buildExtractedNotes();
            // Counts the notes of the result, not the preview list, which the hook has just had
            // the chance to change. The time is the sum of both stages, so 120.4 and 30.3 show as
            // 151 ms.
            x.status = juce::String ((int) result.notes.size()) + " notes previewed ("
                       + juce::String (juce::roundToInt (result.evidenceMs + result.notesMs)) + " ms). Accept inserts them.";
            break;
        case extract::statusEmpty:
            dropPreview();
            x.status = "No notes found in this layer.";
            break;
        // Unlike empty and failed, a cancelled job leaves an earlier preview in place.
        case extract::statusCancelled:
            x.status = "Cancelled.";
            break;
        case extract::statusFailed:
            dropPreview();
            x.status = "Failed: " + result.message;
            break;
        default:
            break;
    }
    context.host.repaintRoll();
}

FileOverview computeFileOverview (const juce::File& file)
{
    FileOverview overview;
    // Filled before the file is opened, so an unreadable file still yields 600 bins, all zero.
    overview.peaks.assign (600, 0.0f);
    auto opened = platform::CheckedAudioReader::open (file);
    const auto reader = std::move (opened.reader);
    // The negated comparison also catches a rate that is not a number. Past this point length and
    // rate are positive, which both divisions below rely on.
    if (reader == nullptr || reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0.0))
    {
        overview.problem = opened.fault == platform::CheckedAudioReader::Fault::none ? juce::String ("the file holds no audio")
                                                                                      : platform::CheckedAudioReader::describe (opened.fault);
        return overview;
    }

    const std::int64_t length = reader->lengthInSamples;
    overview.durationSeconds = (double) length / reader->sampleRate;
    const int channels = juce::jlimit (1, 64, (int) reader->numChannels);
    constexpr int blockSize = 65536;
    juce::AudioBuffer<float> block (channels, blockSize);
    for (std::int64_t start = 0; start < length; start += blockSize)
    {
        // The last block is shorter: 100000 samples are read as 65536 and then 34464.
        const int count = (int) juce::jmin<std::int64_t> (blockSize, length - start);
        if (! reader->read (&block, 0, count, start, true, true))
            break;
        for (int i = 0; i < count; ++i)
        {
            // With 48000 samples, s = 24000 falls in bin 300 and s = 47999 in bin 599. A file of
            // fewer than 600 samples skips bins, which stay 0.
            const std::int64_t s = start + i;
            // 64-bit: s x 600 overflows 32 bits for long files; the bin is held inside the table.
            const auto bin = (size_t) juce::jlimit<std::int64_t> (0, 599, s * 600 / length);
            float peak = overview.peaks[bin];
            for (int c = 0; c < channels; ++c)
                peak = juce::jmax (peak, std::abs (block.getSample (c, i)));
            overview.peaks[bin] = peak;
        }
    }
    return overview;
}

void deliverFileOverview (const RollContext& context, int request, FileOverview&& overview)
{
    auto& modal = scanAudioCard::stateOf (context).file;
    if (request != modal.latestRequest)
        return;
    // All three fields are replaced together, so a problem or length shown for the previous file
    // does not linger.
    modal.peaks = std::move (overview.peaks);
    modal.durationSeconds = overview.durationSeconds;
    modal.problem = overview.problem;
    context.host.repaintRoll();
}

void startFileOverview (const RollContext& context, const juce::File& file)
{
    auto& modal = scanAudioCard::stateOf (context).file;
    // Raised before the job starts, which at once makes the result of any earlier request out of
    // date.
    const int request = ++modal.latestRequest;
    // Owned by both callbacks: the work function writes it and the completion moves it out, so the
    // job's own return value stays empty.
    auto result = std::make_shared<FileOverview>();
    auto alive = context.host.lifetime();
    const auto* c = &context;
    context.services.jobs->start (
        "file overview",
        [file, result] {
            *result = computeFileOverview (file);
            return juce::var();
        },
        [alive, c, request, result] (const juce::var&) {
            // `c` is a plain pointer that does not keep the context alive, so it is followed only
            // after this test.
            if (! alive.expired())
                deliverFileOverview (*c, request, std::move (*result));
        });
}
} // namespace glimmerkey::pianoroll::deferred
