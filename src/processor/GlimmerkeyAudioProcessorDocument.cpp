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
    const auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    return store.boundPatternId;
}

void GlimmerkeyAudioProcessor::setBoundPatternId (int patternId)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.boundPatternId = patternId;
}

juce::String GlimmerkeyAudioProcessor::sketchFilePath() const
{
    const auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    return store.sketchFilePath;
}

void GlimmerkeyAudioProcessor::setSketchFilePath (const juce::String& path)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.sketchFilePath = path;
}

juce::String GlimmerkeyAudioProcessor::instanceName() const
{
    const auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    return store.instanceName;
}

void GlimmerkeyAudioProcessor::setInstanceName (const juce::String& name)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.instanceName = name;
}

GlimmerkeyAudioProcessor::SavedLoop GlimmerkeyAudioProcessor::savedLoop() const
{
    const auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    const auto& doc = store.document;
    return { doc.loopEndBeat, doc.loopEndManual, doc.loopWrapStart, doc.loopEndEffective };
}

void GlimmerkeyAudioProcessor::setSavedLoop (const SavedLoop& loop)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.document.loopEndBeat = loop.endBeat;
    store.document.loopEndManual = loop.endManual;
    store.document.loopWrapStart = loop.wrapStart;
    store.document.loopEndEffective = loop.endEffective;
}

void GlimmerkeyAudioProcessor::stretchSavedLoopEnd (const std::function<double (double)>& stretch)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    if (store.document.loopEndBeat > 0.0)
        store.document.loopEndBeat = stretch (store.document.loopEndBeat);
}

void GlimmerkeyAudioProcessor::forgetLoopEndAndSketchFile()
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.document.loopEndBeat = -1.0;
    store.document.loopEndManual = false;
    store.sketchFilePath.clear();
}

void GlimmerkeyAudioProcessor::startNewSketchIdentity (std::uint64_t notesVersion)
{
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
    const auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    return { store.lists.designs, store.lists.expressionGradients };
}

void GlimmerkeyAudioProcessor::setNoteDesignLists (NoteDesignLists lists)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.lists.designs = std::move (lists.designs);
    store.lists.expressionGradients = std::move (lists.gradients);
}

std::vector<glimmerkey::processor::state::VideoMarker> GlimmerkeyAudioProcessor::videoMarkers() const
{
    const auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    return store.lists.videoMarkers;
}

void GlimmerkeyAudioProcessor::setVideoMarkers (std::vector<glimmerkey::processor::state::VideoMarker> markers)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.lists.videoMarkers = std::move (markers);
}

void GlimmerkeyAudioProcessor::setCustomNoteSettings (const glimmerkey::processor::state::CustomNoteSettings& settings)
{
    auto& store = sketch.store();
    const Store::DocumentLock lock (store.documentMutex);
    store.lists.customNoteSettings = settings;
}
