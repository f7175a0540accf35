/*
 * Keeps the shared handle to the main sequence, the window hand-over gate and the foreign elements
 * carried between restore and save.
 */
#include "processor/state/ProcessorStateStore.h"

namespace glimmerkey::processor::state
{
// The aliasing constructor with an empty owner yields a pointer that never deletes the sequence
// and does not extend its life.
ProcessorStateStore::ProcessorStateStore (model::NoteSequence& mainSequence)
    : mainModel (std::shared_ptr<model::NoteSequence> {}, &mainSequence)
{
}

void ProcessorStateStore::takeWindowHandover()
{
    if (! stateLoaded.load())
        windowHandover.runOnMessageThread();
}

void ProcessorStateStore::replacePreservedElements (const juce::XmlElement& restoredRoot)
{
    const juce::ScopedLock guard (preservedLock);
    preserved.clear();
    for (auto* child : restoredRoot.getChildIterator())
        if (child->getTagName().startsWith ("Mobile"))
            preserved.add (new juce::XmlElement (*child));
}

// Adds copies because the root deletes its children, and the kept elements must serve later saves
// too.
void ProcessorStateStore::addPreservedElementsTo (juce::XmlElement& root) const
{
    const juce::ScopedLock guard (preservedLock);
    for (auto* element : preserved)
        root.addChildElement (new juce::XmlElement (*element));
}

int ProcessorStateStore::preservedElementCount() const
{
    const juce::ScopedLock guard (preservedLock);
    return preserved.size();
}
} // namespace glimmerkey::processor::state
