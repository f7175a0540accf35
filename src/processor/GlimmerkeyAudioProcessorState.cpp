// The processor's saved state: the host's save and restore calls, sketch-file revisions and the
// open-sketch dialog's apply. The document itself is built and read in processor/state/.
#include "processor/GlimmerkeyAudioProcessor.h"

#include "platform/PostFromAnyThread.h"
#include "processor/state/KeptViewValues.h"
#include "processor/state/ParamMappingsXml.h"
#include "processor/state/PreparedSketch.h"
#include "processor/state/SavedStateParser.h"
#include "processor/state/SketchApply.h"
#include "processor/state/StateReader.h"
#include "processor/state/StateWriter.h"
#include "processor/state/TriggerCuesXml.h"
#include "processor/state/TriggerRouteXml.h"

using namespace glimmerkey;
using processor::state::StateReader;
using processor::state::StateWriter;

bool GlimmerkeyAudioProcessor::runsAsStandalone()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}

processor::state::StateParts GlimmerkeyAudioProcessor::stateParts() noexcept
{
    return { settings, transport, renderer.hostTransport(), sketch, instruments, ports, feeds, stateHost };
}

void GlimmerkeyAudioProcessor::StateHostCalls::parameterInfoChanged()
{
    owner.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}

void GlimmerkeyAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A restore the message thread has yet to apply is what the plug-in holds from now on.
    if (pendingRestore.copyTo (destData))
        return;
    sketch.store().takeWindowHandover();
    StateWriter::writeBinary (stateParts(), destData);
}

void GlimmerkeyAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Parsed where the host calls; applied on the message thread, which owns what a restore changes:
    // the hosted plug-ins a restore unloads or replaces never end on the host's thread.
    auto parsed = processor::state::parseSavedState (data, sizeInBytes, StateReader::maxRestoredNotes);
    const juce::MemoryBlock restored (data != nullptr && sizeInBytes > 0 ? data : nullptr,
                                      data != nullptr && sizeInBytes > 0 ? (size_t) sizeInBytes : 0);
    applyParsedState (std::move (parsed.root), std::move (parsed.mainNotes), &restored);
}

void GlimmerkeyAudioProcessor::applyParsedState (std::unique_ptr<juce::XmlElement> parsedRoot,
                                                 std::shared_ptr<NoteList> notes, const juce::MemoryBlock* restored)
{
    std::shared_ptr<const juce::XmlElement> root (std::move (parsedRoot));
    if (root != nullptr && ! StateReader::isStateRoot (*root))
        root.reset();

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        clearPendingStateNotes();
        if (root != nullptr)
        {
            pendingRestore.clear();
            StateReader::apply (stateParts(), *root, true, notes.get());
            announcedArrangementChanges = sketch.arrangement().changeCount();
            savedStateWatcher.rebaseline();
            instruments.parameters().touchUndoGuard();
        }
        return;
    }

    // Until it is applied, a save returns what was restored (a host may save right after it restores).
    const auto ticket = root != nullptr && restored != nullptr && restored->getSize() > 0
                            ? pendingRestore.hold (restored->getData(), restored->getSize())
                            : std::uint64_t { 0 };
    std::weak_ptr<int> alive = sketch.store().aliveToken;
    // Given up (no memory for a while, or no message loop), the restored bytes stay held: a save
    // then hands the host back what it gave rather than a sketch it never asked for.
    platform::postFromAnyThread ([alive, this, root, notes, ticket] {
        if (alive.lock() == nullptr)
            return;
        clearPendingStateNotes();
        if (root == nullptr)
            return;
        StateReader::apply (stateParts(), *root, false, notes.get());
        announcedArrangementChanges = sketch.arrangement().changeCount();
        savedStateWatcher.rebaseline();
        if (ticket != 0)
            pendingRestore.applied (ticket);
    });

    // The host hears of the restore from the thread that restores: a host wrapper marks "inside
    // setState" with a plain flag of that thread (JUCE's VST3 wrapper drops gestures while it is
    // set), so a gesture begun on the message thread while the host is still inside the call
    // would race it.
    if (root != nullptr)
        instruments.parameters().touchUndoGuard();
}

void GlimmerkeyAudioProcessor::beginSketchRevision (const juce::String& kind)
{
    sketch.store().revision.beginSketchRevision (kind);
}

void GlimmerkeyAudioProcessor::endSketchRevision (bool succeeded)
{
    sketch.store().revision.endSketchRevision (succeeded, sketch.mainSequence().version());
}

void GlimmerkeyAudioProcessor::endSketchRevisionAt (bool succeeded, std::uint64_t notesVersion)
{
    sketch.store().revision.endSketchRevision (succeeded, notesVersion);
}

void GlimmerkeyAudioProcessor::dropKeptHostedElement()
{
    instruments.synthHost().dropPlaceholder();
}

void GlimmerkeyAudioProcessor::applySketchState (const void* data, int sizeInBytes, bool includeNotes, bool includeSynth,
                                                 bool addToRoll, bool keepLook)
{
    auto prepared = processor::state::prepareSketchState (data, sizeInBytes, { includeNotes, includeSynth, addToRoll, keepLook });
    applyPreparedSketchState (prepared);
}

void GlimmerkeyAudioProcessor::applyPreparedSketchState (processor::state::PreparedSketchState& prepared)
{
    using Restore = processor::state::PreparedSketchState::Restore;
    auto& document = prepared.document;
    // Only the current root attributes are copied into the file's document, which is then applied
    // as parsed: writing an outside document back to text would hand whatever the parser let
    // through to the library's writer.
    if (prepared.restore == Restore::keepingCurrentValues && document.root != nullptr)
    {
        const auto current = StateWriter::writeRootElement (stateParts());
        processor::state::keepCurrentValues (*document.root, current.get(), prepared.options);
    }
    if (prepared.restore != Restore::nothing)
        applyParsedState (std::move (document.root), std::move (document.mainNotes));

    if (! prepared.addedNotes.empty())
    {
        auto& main = sketch.mainSequence();
        const NoteSequence::BatchScope batch (main);
        for (auto& note : prepared.addedNotes)
            main.addNote (std::move (note));
        prepared.addedNotes.clear();
    }
    markStateChanged();
}

namespace
{
/** Every attribute of the element and its children as text, in order. */
void appendValues (const juce::XmlElement& element, juce::String& out)
{
    out << element.getTagName() << '\n';
    for (int i = 0; i < element.getNumAttributes(); ++i)
        out << element.getAttributeName (i) << '=' << element.getAttributeValue (i) << '\n';
    for (const auto* child : element.getChildIterator())
        appendValues (*child, out);
}
} // namespace

processor::state::SavedStateWatcher::Summary GlimmerkeyAudioProcessor::summariseSavedState()
{
    processor::state::SavedStateWatcher::Summary summary;
    auto& main = sketch.mainSequence();
    summary.notesVersion = main.version();
    summary.lanesVersion = main.lanesVersion();
    summary.states = main.getStates();

    // "dirty" follows the notes (seen above); "tempoBpm" is set apart, as a host owns its tempo.
    // Written as one line of text in a single pass: looking attributes up by position walks the
    // list from its start each time.
    const auto root = StateWriter::writeRootElementForComparison (stateParts());
    summary.tempo = root->getStringAttribute ("tempoBpm");
    root->removeAttribute ("tempoBpm");
    root->removeAttribute ("dirty");
    summary.values << root->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) << '\n';
    if (const auto mappings = processor::state::writeParamMappings (instruments.parameters()))
        appendValues (*mappings, summary.values);
    // Saved children no count above sees: the trigger cues and the routes' curves (the routes'
    // other values are root values), the voice routes and the synth's modulation routes. Small
    // lists: their text is the cheapest true comparison.
    {
        juce::XmlElement children ("SavedChildren");
        processor::state::writeTriggerRouteCurves (sketch.triggers().copyRoutes(), children);
        if (const auto cues = sketch.triggers().copyCues(); ! cues.empty())
            children.addChildElement (processor::state::writeTriggerCues (cues).release());
        if (auto routes = feeds.voiceRoutes().writeVoiceRoutes())
            children.addChildElement (routes.release());
        if (auto modRoutes = instruments.builtInSynth().saveModRoutes())
            children.addChildElement (modRoutes.release());
        appendValues (children, summary.values);
    }
    summary.parts = summariseHostedParts();
    // The generation is read first: an edit after it makes the next look write the text again.
    auto& viewState = sketch.store().viewState;
    const auto viewGeneration = viewState.generation();
    if (summarisedViewGeneration != viewGeneration)
    {
        viewState.read ([this] (const processor::state::ViewStateValues& values) {
            summarisedViewText = processor::state::viewValuesText (values);
        });
        summarisedViewGeneration = viewGeneration;
    }
    summary.view = summarisedViewText;
    return summary;
}
