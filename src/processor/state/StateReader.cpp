/*
 * Puts a saved state's XML root back into a running processor, holding the store's document mutex
 * from start to end. The root's attributes are read once into `a`; the steps after that either
 * pass `a` to applyLiveValues, one LiveStep at a time, or look up a child element and hand it to
 * the part that owns it. Much of the order is fixed by what later steps read: notes go in before
 * solos are counted, and cues before the playback mode is resolved. Instrument files may finish
 * loading after the call, so each load carries a generation number.
 */
#include "processor/state/StateReader.h"

#include "model/ArrangementXml.h"
#include "model/CCLaneXml.h"
#include "model/NoteXml.h"
#include "prefs/ThemeStore.h"
#include "processor/FeedsAndMonitors.h"
#include "processor/InstrumentRack.h"
#include "processor/MidiPorts.h"
#include "processor/SketchDocument.h"
#include "processor/instances/InstanceRegistry.h"
#include "processor/state/DeferredInstrumentLoads.h"
#include "processor/state/ExistingFile.h"
#include "processor/state/ParamMappingsXml.h"
#include "processor/state/SketchListsXml.h"
#include "processor/state/TriggerCuesXml.h"
#include "model/XmlLookup.h"

namespace glimmerkey::processor::state
{
using model::xml::findChildIgnoringCase;

namespace
{
/** Replaces the main sequence's notes with a "Notes" element's (or with the notes already read
    from it), publishing once. */
void readMainNotes (model::NoteSequence& sequence, const juce::XmlElement& notes, model::NoteSequence::NoteList* readAhead)
{
    // A list read ahead is moved from, so the caller's is not to be used afterwards. The limit
    // applies only to the parse here; a list read ahead is taken at the length it has.
    sequence.replaceAllNotesWithNewIds (readAhead != nullptr ? std::move (*readAhead)
                                                             : model::readNotesXml (notes, StateReader::maxRestoredNotes));
}

/** The sketch file: cleared, then set when the path is absolute and names an existing file. */
juce::String validSketchPath (const juce::String& path)
{
    const auto file = existingFile (path);
    return file ? file->getFullPathName() : juce::String();
}
} // namespace

bool StateReader::isStateRoot (const juce::XmlElement& root)
{
    return isStateRootName (root.getTagName());
}

bool StateReader::isStateRootName (const juce::String& tagName)
{
    // Exact case counts here, though the root's children are looked up ignoring case: "glimmerkey"
    // is refused, while a child "notes" is found.
    return tagName == "Glimmerkey" || tagName == "Wrenfold";
}

void StateReader::apply (const StateParts& p, const juce::XmlElement& root, bool calledOnMessageThread,
                         model::NoteSequence::NoteList* readAheadNotes)
{
    auto& store = p.sketch.store();
    auto& main = p.sketch.mainSequence();
    auto& instruments = p.instruments;
    // StateWriter::build takes the same mutex for its attributes and lists, so a save waits for
    // the whole restore instead of storing half of it.
    const ProcessorStateStore::DocumentLock documentLock (store.documentMutex);

    auto a = readRootAttributes (root);
    // Null means the document carries no notes. The main sequence, its undo history, the preserved
    // elements and, unless the document brings its own, the cues and CC lanes then stay as they
    // are.
    const auto* notes = findChildIgnoringCase (root, "Notes");

    store.stateRestored.store (true);

    // Identity: a stored sketch id brings all five values; without one the sketch starts afresh.
    model::SketchIdentity identity;
    identity.sketchId = a.sketchId;
    identity.revisionId = a.revisionId;
    identity.parentRevisionId = a.parentRevisionId;
    identity.revisionKind = a.revisionKind;
    identity.createdAt = a.createdAt;
    store.revision.setIdentity (model::resolveSketchIdentity (a.hasSketchId ? &identity : nullptr));

    // The hosted instrument reloads (in steps, on the message thread) when the state plays through
    // it; otherwise its element is kept and saved back as it was.
    if (auto* hosted = findChildIgnoringCase (root, "HostedPlugin"))
    {
        if (instrumentModeFromFlags (a) == 0)
        {
            instruments.synthHost().unload();
            instruments.synthHost().restoreState (*hosted);
        }
        else
            instruments.synthHost().keepAsPlaceholder (*hosted);
    }
    if (auto* routes = findChildIgnoringCase (root, "VoiceRoutes"))
        p.feeds.voiceRoutes().readVoiceRoutes (*routes);
    if (auto* generator = findChildIgnoringCase (root, "MidiGenerator"))
        instruments.midiGenerator().loadState (*generator, instruments.synthHost().getFormatManager(), {});
    if (auto* chain = findChildIgnoringCase (root, "FxChain"))
    {
        // The callback holds the host by plain pointer, so it first checks that the store's token
        // still lives. The weak pointer does not itself keep the store alive.
        std::weak_ptr<int> alive = store.aliveToken;
        auto* target = &p.host;
        instruments.fxChain().loadState (*chain, instruments.synthHost().getFormatManager(), [alive, target] {
            if (alive.lock() != nullptr)
                target->refreshLatency();
        });
    }
    if (a.hasVoiceBus)
        p.host.setVoiceBusIndex (a.voiceBus);
    if (a.hasInstanceName)
    {
        store.instanceName = a.instanceName;
        InstanceRegistry::instance().setInstanceName (p.host.instance(), a.instanceName);
    }

    if (auto* mappings = findChildIgnoringCase (root, "ParamMappings"))
        readParamMappings (*mappings, instruments.parameters());
    p.host.parameterInfoChanged();

    if (notes != nullptr)
    {
        store.replacePreservedElements (root);
        // The writer prefers the links' own notes to the main sequence's whenever it is given
        // some, so a link left on could put those in the next save instead of the restored notes.
        p.sketch.links().endLink();
        readMainNotes (main, *notes, readAheadNotes);
        {
            // The text of the notes replaced would only wait for the next save to be dropped.
            const std::lock_guard<std::mutex> guard (store.notesText.lock);
            store.notesText.clear();
        }
        main.readStates (findChildIgnoringCase (root, "States"));
    }

    // Everything only the window reads is kept as read.
    store.viewState.replace (std::exchange (a.view, {}));
    // The writer starts each save from this copy, so attributes it does not refresh are carried
    // over. The view values were moved out just above; the writer fills them in again from
    // viewState.
    store.document = a;

    applyLiveValues (p, a, LiveStep::transport);
    applyLiveValues (p, a, LiveStep::groove);
    applyLiveValues (p, a, LiveStep::output);
    applyLiveValues (p, a, LiveStep::triggers);

    auto& triggers = p.sketch.triggers();
    if (notes != nullptr)
        triggers.cancelCueLearn();
    {
        const auto lock = triggers.lockLists();
        triggers.routes() = a.triggerModRoutes;
        // The writer leaves out "TriggerCues" when there are none, so beside notes a missing
        // element means an empty list.
        if (notes != nullptr)
            triggers.cues().clear();
        if (auto* cues = findChildIgnoringCase (root, "TriggerCues"))
            readTriggerCues (*cues, triggers.cues());
    }
    triggers.publishTriggerState();
    // Resolved only now because it depends on the number of cues just read; earlier it would see
    // the count from before the restore.
    p.settings.playbackMode.store (resolvePlaybackMode (a, (int) triggers.cues().size()));

    if (auto* theme = findChildIgnoringCase (root, "Theme"))
        prefs::ThemeStore::instance().readStateElement (*theme);

    store.keySpelling = theory::buildKeySpelling (savedKeyChoice (a));
    applyLiveValues (p, a, LiveStep::look);
    applyLiveValues (p, a, LiveStep::instrument);

    // The SoundFont always loads later, on the message thread.
    const int soundFontGeneration = ++store.soundFontLoadGeneration;
    // The generation goes up even without a SoundFont group: if an earlier restore posted load 4,
    // this one makes the current number 5, and the older load can be told apart.
    if (a.hasSoundFontGroup)
    {
        applyLiveValues (p, a, LiveStep::soundFont);
        postSoundFontLoad (store, instruments.soundFont(), { soundFontGeneration, a.bisSfFile, a.bisSfPreset });
    }

    // Takes the root itself, since the synth's values are saved as attributes on it.
    instruments.builtInSynth().loadState (root);

    if (a.hasSamplerSoundGroup)
        applyLiveValues (p, a, LiveStep::samplerSound);
    SamplerLoad samplerLoad;
    samplerLoad.generation = ++store.samplerLoadGeneration;
    // Unlike the SoundFont, the sampler load goes ahead without its group too, with SamplerLoad's
    // default values.
    if (a.hasSamplerFileGroup)
    {
        samplerLoad.file = a.bisSmpFile;
        samplerLoad.rootNote = a.bisSmpRoot;
        samplerLoad.loopMode = a.bisSmpLoopMode;
        samplerLoad.loopStart = a.bisSmpLoopStart;
        samplerLoad.loopEnd = a.bisSmpLoopEnd;
        samplerLoad.playStart = a.bisSmpStart;
        samplerLoad.playEnd = a.bisSmpEnd;
        samplerLoad.crossfade = a.bisSmpXfade;
    }
    if (calledOnMessageThread)
        runSamplerLoad (store, instruments.sampler(), samplerLoad);
    else
        postSamplerLoad (store, instruments.sampler(), samplerLoad);

    if (auto* designs = findChildIgnoringCase (root, "SavedDesigns"))
        store.lists.designs = readSavedDesigns (*designs);
    // Markers and custom note settings are emptied when their element is missing; designs and
    // gradients keep their current lists.
    store.lists.videoMarkers.clear();
    if (auto* markers = findChildIgnoringCase (root, "videoMarkers"))
        store.lists.videoMarkers = readVideoMarkers (*markers);
    if (auto* gradients = findChildIgnoringCase (root, "SavedExprGrads"))
        store.lists.expressionGradients = readSavedExpressionGradients (*gradients);
    store.lists.customNoteSettings.clear();
    if (auto* keys = findChildIgnoringCase (root, "CustomNoteSettings"))
        store.lists.customNoteSettings = readCustomNoteSettings (*keys);

    applyLiveValues (p, a, LiveStep::metronome);

    // MIDI ports: a port this machine does not have is remembered, not lost.
    applyLiveValues (p, a, LiveStep::ports);
    store.unopenedMidiOutput.clear();
    if (a.midiOutDev.isNotEmpty() && ! p.ports.setOutputDevice (a.midiOutDev))
        store.unopenedMidiOutput = a.midiOutDev;
    store.unopenedMidiInputs.clear();
    const auto inputs = midiInputIdentifiers (a);
    // Stand-alone, the inputs are only noted in the store and none is opened here.
    if (p.host.runsStandalone())
        store.standaloneMidiInputs = inputs;
    else
        for (const auto& id : inputs)
            if (! p.host.setMidiInputEnabled (id, true))
                store.unopenedMidiInputs.add (id);

    // Passing false keeps the restore from being marked as a change.
    p.host.setSoloCount (main.countSoloNotes(), false);

    // A stored path whose file is gone clears the current one, and the display name then falls
    // back to the instance name or "Untitled".
    if (a.hasSketchPath)
        store.sketchFilePath = validSketchPath (a.sketchPath);

    // The writer omits "CCLanes" when there are none, so its absence empties the lanes only if
    // notes came too.
    if (auto* lanes = findChildIgnoringCase (root, "CCLanes"))
        main.setCCLanes (model::readCCLanesXml (*lanes));
    else if (notes != nullptr)
        main.setCCLanes ({});

    if (! a.keepArrangement)
    {
        if (auto* arrangement = findChildIgnoringCase (root, "Arrangement"))
            model::readArrangementXml (p.sketch.arrangement(), *arrangement, store.mainModel);
        else
            p.sketch.arrangement().clear();
        // Runs after either branch, so it also covers an arrangement just cleared.
        p.sketch.ensureArrangement();
    }

    // stateRestored was set before the first change; this flag follows once the parts have their
    // values, though posted instrument loads may still be waiting.
    store.stateLoaded.store (true);
    if (notes != nullptr)
        main.clearHistory();

    // The restored notes are as clean as the state that carried them: a state saved without
    // unsaved changes does not come back marked as changed.
    if (a.dirty == 0)
        store.revision.markNotesSaved (main.version());
}
} // namespace glimmerkey::processor::state
