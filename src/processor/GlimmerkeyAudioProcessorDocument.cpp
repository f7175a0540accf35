// The window's reads and edits of the saved document, each under the document lock a host's save
// on another thread copies under.

#include "model/SketchIdentity.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/ProcessorStateStore.h"

#include <utility>

namespace
{
using Store = glimmerkey::processor::state::ProcessorStateStore;
} // namespace

int GlimmerkeyAudioProcessor::boundPatternId() const
{
    return sketch.store().readDocument ([] (const Store& s) { return s.boundPatternId; });
}

void GlimmerkeyAudioProcessor::setBoundPatternId (int patternId)
{
    sketch.store().editDocument ([patternId] (Store& s) { s.boundPatternId = patternId; });
}

// The lambda returns a plain juce::String, so the caller gets a string of its own and no reference
// into the document outlives the lock.
juce::String GlimmerkeyAudioProcessor::sketchFilePath() const
{
    return sketch.store().readDocument ([] (const Store& s) { return s.sketchFilePath; });
}

void GlimmerkeyAudioProcessor::setSketchFilePath (const juce::String& path)
{
    sketch.store().editDocument ([&path] (Store& s) { s.sketchFilePath = path; });
}

juce::String GlimmerkeyAudioProcessor::instanceName() const
{
    return sketch.store().readDocument ([] (const Store& s) { return s.instanceName; });
}

void GlimmerkeyAudioProcessor::setInstanceName (const juce::String& name)
{
    sketch.store().editDocument ([&name] (Store& s) { s.instanceName = name; });
}

GlimmerkeyAudioProcessor::SavedLoop GlimmerkeyAudioProcessor::savedLoop() const
{
    // All four values are read in one pass, so an edit on another thread cannot pair a new end
    // with an old flag.
    return sketch.store().readDocument ([] (const Store& s) {
        const auto& doc = s.document;
        // Filled by position, so this order has to match SavedLoop's own.
        return SavedLoop { doc.loopEndBeat, doc.loopEndManual, doc.loopWrapStart, doc.loopEndEffective };
    });
}

void GlimmerkeyAudioProcessor::setSavedLoop (const SavedLoop& loop)
{
    sketch.store().editDocument ([&loop] (Store& s) {
        s.document.loopEndBeat = loop.endBeat;
        s.document.loopEndManual = loop.endManual;
        s.document.loopWrapStart = loop.wrapStart;
        s.document.loopEndEffective = loop.endEffective;
    });
}

// Reads, stretches and stores the end within one edit, so no other edit slips in between; stretch
// runs while the document is held. With a stretch that doubles, an end of 16.0 becomes 32.0, while
// 0.0 or a negative end stays as it is.
void GlimmerkeyAudioProcessor::stretchSavedLoopEnd (const std::function<double (double)>& stretch)
{
    sketch.store().editDocument ([&stretch] (Store& s) {
        if (s.document.loopEndBeat > 0.0)
            s.document.loopEndBeat = stretch (s.document.loopEndBeat);
    });
}

void GlimmerkeyAudioProcessor::forgetLoopEndAndSketchFile()
{
    // One edit covers both, so a save copies the loop end and the path either both before or both
    // after. The -1.0 fails the test in stretchSavedLoopEnd, so later stretches leave it alone.
    // loopWrapStart and loopEndEffective keep their values.
    sketch.store().editDocument ([] (Store& s) {
        s.document.loopEndBeat = -1.0;
        s.document.loopEndManual = false;
        s.sketchFilePath.clear();
    });
}

void GlimmerkeyAudioProcessor::startNewSketchIdentity (std::uint64_t notesVersion)
{
    // Goes to the store's revision directly, not through editDocument. The sketch gets a fresh
    // UUID and notesVersion is marked as saved under it; markSketchNotesSaved does only the second
    // half and keeps the identity.
    auto& revision = sketch.store().revision;
    revision.setIdentity ({ glimmerkey::model::newSketchUuid() });
    revision.markNotesSaved (notesVersion);
}

void GlimmerkeyAudioProcessor::markSketchNotesSaved (std::uint64_t notesVersion)
{
    sketch.store().revision.markNotesSaved (notesVersion);
}

GlimmerkeyAudioProcessor::NoteDesignLists GlimmerkeyAudioProcessor::noteDesignLists() const
{
    return sketch.store().readDocument ([] (const Store& s) { return NoteDesignLists { s.lists.designs, s.lists.expressionGradients }; });
}

void GlimmerkeyAudioProcessor::setNoteDesignLists (NoteDesignLists lists)
{
    // lists came in by value, so any copying was done before the lock was taken and the edit only
    // moves the vectors in.
    sketch.store().editDocument ([&lists] (Store& s) {
        s.lists.designs = std::move (lists.designs);
        s.lists.expressionGradients = std::move (lists.gradients);
    });
}

std::vector<glimmerkey::processor::state::VideoMarker> GlimmerkeyAudioProcessor::videoMarkers() const
{
    return sketch.store().readDocument ([] (const Store& s) { return s.lists.videoMarkers; });
}

void GlimmerkeyAudioProcessor::setVideoMarkers (std::vector<glimmerkey::processor::state::VideoMarker> markers)
{
    sketch.store().editDocument ([&markers] (Store& s) { s.lists.videoMarkers = std::move (markers); });
}

void GlimmerkeyAudioProcessor::setCustomNoteSettings (const glimmerkey::processor::state::CustomNoteSettings& settings)
{
    sketch.store().editDocument ([&settings] (Store& s) { s.lists.customNoteSettings = settings; });
}
