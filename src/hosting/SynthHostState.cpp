// The hosted instrument in the processor's saved state ("HostedPlugin"), the recent plug-in files,
// the default-preset quirks and parameter learn.
#include "hosting/SynthHost.h"

#include "hosting/DefaultPresetQuirks.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/LoadDeadman.h"
#include "hosting/MessageThreadAccess.h"
#include "hosting/PluginTrust.h"
#include "model/XmlLookup.h"
#include "platform/FaultGuard.h"

using namespace glimmerkey;
using hosting::appendLoadBreadcrumb;
using platform::FaultGuard;

namespace
{
// addRecentPath() trims to this length; restoreState() takes a saved list as it is, so a longer
// one shrinks at the next added path.
constexpr int maxRecentPaths = 10;
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> SynthHost::saveState() const
{
    {
        // A restore that has not finished wins over the live instrument. The lock ends with this
        // block: waiting for the message thread while holding it could deadlock, since the load
        // callback there takes it in dropPlaceholder().
        const std::lock_guard<std::mutex> lock (placeholderLock);
        if (placeholder != nullptr)
            return std::make_unique<juce::XmlElement> (*placeholder);
    }

    // Order: the message thread first, then the host's lock (see MessageThreadAccess).
    const hosting::MessageThreadAccess onMessageThread (loaded.load() && ! audioFaulted.load());
    const juce::ScopedLock lock (graph.getCallbackLock());
    auto element = std::make_unique<juce::XmlElement> ("HostedPlugin");
    if (auto* instance = getHostedInstance())
    {
        if (loadedFilePath.isNotEmpty())
            element->setAttribute ("filePath", loadedFilePath);
        if (auto description = loadedDescription.createXml())
            element->addChildElement (description.release());

        // A crashed instrument is not asked: its calls were cut off and may hold its locks.
        juce::MemoryBlock state;
        if (! audioFaulted.load())
            FaultGuard::run ([&] { instance->getStateInformation (state); });
        if (state.getSize() > 0)
            element->createNewChildElement ("PluginState")->addTextElement (state.toBase64Encoding());
    }
    if (! recentPaths.isEmpty())
    {
        auto* recent = element->createNewChildElement ("RecentPaths");
        for (const auto& path : recentPaths)
            recent->createNewChildElement ("Path")->addTextElement (path);
    }
    if (element->getNumAttributes() == 0 && element->getNumChildElements() == 0)
        return nullptr;
    return element;
}

// Keeps a copy of the element for saveState() to return in place of live state. The lock is taken
// only after unload() has returned.
void SynthHost::keepAsPlaceholder (const juce::XmlElement& element)
{
    unload();
    const std::lock_guard<std::mutex> lock (placeholderLock);
    placeholder = std::make_unique<juce::XmlElement> (element);
}

// Clears both under one lock, so approvePendingRestore() cannot find a description whose element
// is gone. Saves read the live instrument again afterwards.
void SynthHost::dropPlaceholder()
{
    const std::lock_guard<std::mutex> lock (placeholderLock);
    placeholder.reset();
    awaitingApproval.reset();
}

bool SynthHost::hasPlaceholder() const
{
    const std::lock_guard<std::mutex> lock (placeholderLock);
    return placeholder != nullptr;
}

juce::String SynthHost::pendingApprovalPath() const
{
    const std::lock_guard<std::mutex> lock (placeholderLock);
    return awaitingApproval != nullptr ? awaitingApproval->fileOrIdentifier : juce::String();
}

//==============================================================================
void SynthHost::restoreState (const juce::XmlElement& element)
{
    if (element.getTagName() != "HostedPlugin")
        return;

    // Read ahead of the early returns below, so the recent files come back even when the
    // instrument is refused or awaits approval. A state without this element leaves the present
    // list alone.
    if (auto* recent = model::xml::findChildIgnoringCase (element, "RecentPaths"))
    {
        recentPaths.clear();
        for (auto* child : recent->getChildIterator())
            if (const auto path = child->getAllSubText().trim(); path.isNotEmpty())
                recentPaths.add (path);
    }

    const auto filePath = element.getStringAttribute ("filePath");
    const auto* pluginXml = model::xml::findChildIgnoringCase (element, "PLUGIN");
    if (pluginXml == nullptr)
    {
        unload();
        return;
    }

    // From here on the element is kept until its instrument is loaded and its state applied: a
    // save in between writes it back unchanged instead of losing it.
    {
        // An approval still waiting from an earlier state is withdrawn here, or a late yes would
        // pair its description with the new element.
        const std::lock_guard<std::mutex> lock (placeholderLock);
        placeholder = std::make_unique<juce::XmlElement> (element);
        awaitingApproval.reset();
    }

    juce::PluginDescription description;
    if (! description.loadFromXml (*pluginXml))
        return;
    // The separately saved path wins over the one in the description, so the checks below and the
    // load all use the same file.
    if (filePath.isNotEmpty())
        description.fileOrIdentifier = filePath;

    if (hosting::LoadDeadman::checkBeforeRestore (description.name, description.fileOrIdentifier)
        == hosting::LoadDeadman::RestoreVerdict::refuse)
    {
        appendLoadBreadcrumb ("RESTORE REFUSED: '" + description.name
                              + "' crashed the process during its previous load - auto-reload skipped to break the "
                                "crash loop. Load it manually to retry.");
        return;
    }

    // A state names its plug-ins by path: only one the user's VST3 folders or scans already know
    // loads on its own; any other waits for the user to agree.
    if (! hosting::PluginTrust::isKnown (description.fileOrIdentifier))
    {
        {
            // The lock is released before the callback, which may answer at once through
            // approvePendingRestore(); that takes the same non-recursive mutex.
            const std::lock_guard<std::mutex> lock (placeholderLock);
            awaitingApproval = std::make_unique<juce::PluginDescription> (description);
        }
        if (onRestoreNeedsApproval)
            onRestoreNeedsApproval (description.name, description.fileOrIdentifier);
        return;
    }
    continueRestore (element, description);
}

bool SynthHost::approvePendingRestore()
{
    std::unique_ptr<juce::XmlElement> element;
    std::unique_ptr<juce::PluginDescription> description;
    {
        const std::lock_guard<std::mutex> lock (placeholderLock);
        if (awaitingApproval == nullptr || placeholder == nullptr)
            return false;
        // The description is moved out, so a second approval returns false, while the placeholder
        // is only copied: a save during the load still needs it.
        description = std::move (awaitingApproval);
        element = std::make_unique<juce::XmlElement> (*placeholder);
    }
    hosting::PluginTrust::remember (description->fileOrIdentifier);
    continueRestore (*element, *description);
    return true;
}

// Decodes the saved state on the calling thread, posts the load to the message thread and applies
// the state in the load's callback. Until that succeeds the placeholder stays, so a failed load
// loses nothing on the next save.
void SynthHost::continueRestore (const juce::XmlElement& element, const juce::PluginDescription& description)
{
    // A restore whose post is given up keeps its placeholder, and pends no more.
    const auto givenUp = loadGivenUp (generation.load() + 1, nullptr);
    // Marks this load as the newest. If it gets 5 and another restore raises the counter to 6, the
    // callback for 5 returns without touching anything.
    const auto forGeneration = ++generation;
    loadPending.store (true);
    restoring = true;
    auto state = std::make_shared<juce::MemoryBlock>();
    // Text that does not decode leaves an empty block, so the instrument still loads, only without
    // its state.
    if (auto* text = model::xml::findChildIgnoringCase (element, "PluginState"))
        if (! state->fromBase64Encoding (text->getAllSubText().trim()))
            state->reset();

    postToMessageThread (forGeneration, [this, description, forGeneration, state] {
        loadPlugin (description, forGeneration, [this, keepAlive = alive, forGeneration, state] (bool success, const juce::String&) {
            // The alive flag comes first: the callback holds its own copy of the pointer to it,
            // and once it is false no member of the host may be read.
            if (! keepAlive->load() || generation.load() != forGeneration)
                return;
            if (success)
            {
                if (state->getSize() > 0)
                {
                    waitForAudioThread (500);
                    graph.suspendProcessing (true);
                    {
                        const juce::ScopedLock lock (graph.getCallbackLock());
                        // Checked again under the lock, since a newer load may have begun during
                        // the wait above.
                        if (generation.load() == forGeneration && loaded.load())
                            if (auto* instance = getHostedInstance())
                            {
                                const auto result = FaultGuard::run (
                                    [&] { instance->setStateInformation (state->getData(), (int) state->getSize()); });
                                if (result.faulted)
                                {
                                    // The address is stored before the flag, so whoever sees the
                                    // flag set finds the address ready. The flag also keeps the
                                    // gate shut below and stops saveState() from asking the
                                    // instrument.
                                    faultAddress.store (result.codeAddress);
                                    audioFaulted.store (true);
                                }
                            }
                    }
                    graph.suspendProcessing (false);
                    if (loaded.load() && ! audioFaulted.load())
                    {
                        gate.open (getHostedInstance());
                        startTimer (200);
                    }
                }
                dropPlaceholder(); // what is loaded now is what a save writes
            }
            if (generation.load() == forGeneration)
                loadPending.store (false);
        });
    }, givenUp);
}

//==============================================================================
void SynthHost::addRecentPath (const juce::String& path)
{
    // Removing first moves a known path to the front instead of listing it twice: A, B, C with C
    // added becomes C, A, B.
    recentPaths.removeString (path);
    recentPaths.insert (0, path);
    while (recentPaths.size() > maxRecentPaths)
        recentPaths.remove (recentPaths.size() - 1);
}

void SynthHost::applyDefaultPresetQuirks (const juce::String& pluginName)
{
    if (auto* instance = getHostedInstance())
        hosting::DefaultPresetQuirks::apply (*instance, pluginName);
}

//==============================================================================
void SynthHost::startLearn()
{
    // The instance is asked for only once loaded is set; otherwise learn gets null. pollLearn()
    // and finishLearn() apply the same test.
    learn.start (loaded.load() ? getHostedInstance() : nullptr);
}

int SynthHost::pollLearn (juce::String& nameOut)
{
    return learn.poll (loaded.load() ? getHostedInstance() : nullptr, nameOut);
}

int SynthHost::finishLearn (juce::String& nameOut)
{
    return learn.finish (loaded.load() ? getHostedInstance() : nullptr, nameOut);
}

int SynthHost::finishLearnWith (int index, juce::String& nameOut)
{
    return learn.finishWith (getHostedInstance(), index, nameOut);
}
