#include "pianoroll/core/DeferredCallbacks.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "platform/CheckedAudioReader.h"
#include "platform/JobRegistry.h"
#include "spectral/ScanLayerSet.h"
#include "spectral/extract/ExtractedNotes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace glimmerkey::pianoroll::deferred
{
void onExtractionResult (const RollContext& context, const extract::ExtractionResult& result)
{
    auto& x = context.state.panels.extraction;
    // jobId holds the generation and the job id of the latest submit; other results are stale.
    if (result.generation != x.jobId[0] || result.jobId != x.jobId[1])
        return;
    if (result.status == extract::statusSuperseded || result.status == extract::statusNone)
        return;
    x.running = false;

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
            x.status = juce::String ((int) result.notes.size()) + " notes previewed ("
                       + juce::String (juce::roundToInt (result.evidenceMs + result.notesMs)) + " ms). Accept inserts them.";
            break;
        case extract::statusEmpty:
            dropPreview();
            x.status = "No notes found in this layer.";
            break;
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
    overview.peaks.assign (600, 0.0f);
    auto opened = platform::CheckedAudioReader::open (file);
    const auto reader = std::move (opened.reader);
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
        const int count = (int) juce::jmin<std::int64_t> (blockSize, length - start);
        if (! reader->read (&block, 0, count, start, true, true))
            break;
        for (int i = 0; i < count; ++i)
        {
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
    auto& modal = context.state.panels.scanAudio;
    if (request != modal.latestRequest)
        return;
    modal.peaks = std::move (overview.peaks);
    modal.durationSeconds = overview.durationSeconds;
    modal.problem = overview.problem;
    context.host.repaintRoll();
}

void startFileOverview (const RollContext& context, const juce::File& file)
{
    auto& modal = context.state.panels.scanAudio;
    const int request = ++modal.latestRequest;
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
            if (! alive.expired())
                deliverFileOverview (*c, request, std::move (*result));
        });
}

void runStateMenuItem (const RollContext& context, int item, int stateId)
{
    auto* sequence = context.model.model();
    switch (item)
    {
        case 1: context.hooks.switchToSketchState (stateId); return;
        case 2: context.hooks.openStateRename (stateId); return;
        case 3:
            if (sequence != nullptr)
                sequence->keepOnlyState (stateId);
            break;
        case 4:
            if (sequence != nullptr)
                sequence->deleteState (stateId);
            break;
        default: return;
    }
    context.hooks.refreshStatesPanel();
}

void appendComponentLines (juce::StringArray& lines, juce::Component& root, juce::Point<int> point,
                           const juce::Component* roll, int depth)
{
    const int count = root.getNumChildComponents();
    for (int i = 0; i < count; ++i)
    {
        auto* child = root.getChildComponent (i);
        if (child == nullptr || ! child->isVisible())
            continue;
        const auto* top = child->getTopLevelComponent();
        const auto bounds = top != nullptr ? top->getLocalArea (child, child->getLocalBounds()) : child->getBounds();
        if (! bounds.contains (point))
            continue;
        juce::String line = juce::String::repeatedString (" ", 4 + 2 * depth) + juce::String (i) + "/" + juce::String (count)
                            + "  " + juce::String (typeid (*child).name());
        if (child->getName().isNotEmpty())
            line << " \"" << child->getName() << "\"";
        bool clicks = true, childClicks = true;
        child->getInterceptsMouseClicks (clicks, childClicks);
        line << "  bounds " << bounds.toString() << "  opaque " << (child->isOpaque() ? "Y" : "n") << "  alpha "
             << juce::String (child->getAlpha(), 2) << "  clickThrough "
             << (clicks ? "n" : "Y") << "  pixel ";
        if (child == roll)
            line << "(the roll - see [1])";
        else
        {
            const auto local = child->getLocalPoint (top, point);
            const auto snapshot = child->createComponentSnapshot (child->getLocalBounds(), false);
            if (snapshot.isValid() && snapshot.getBounds().contains (local))
                line << juce::String::toHexString ((juce::int64) snapshot.getPixelAt (local.x, local.y).getARGB()).paddedLeft ('0', 8).toUpperCase();
            else
                line << "-";
        }
        lines.add (line);
        appendComponentLines (lines, *child, point, roll, depth + 1);
    }
}

void attachInlineField (juce::TextEditor& field, std::function<void (bool)> commit, bool commitOnFocusLoss)
{
    auto once = std::make_shared<bool> (false);
    auto fire = [commit, once] (bool keep) {
        if (*once || ! commit)
            return;
        *once = true;
        commit (keep);
    };
    field.onReturnKey = [fire] { fire (true); };
    field.onEscapeKey = [fire] { fire (false); };
    if (commitOnFocusLoss)
        field.onFocusLost = [fire] { fire (true); };
}
} // namespace glimmerkey::pianoroll::deferred
