/*
 * Hosts one MIDI generator plug-in and lets it rewrite each block's MIDI in place. Loads finish in
 * a callback that swaps the instance in under the slot lock; the audio thread only tries that lock
 * and lets the MIDI through unchanged when it is taken. Calls that need the message thread take it
 * before the slot lock. A crash caught by the fault guard sets a flag that stops further
 * processing, and the armed fault watch later reports the generator and unloads it. Saved state
 * comes back through the same load path, or waits as a placeholder until it is approved.
 */
#include "hosting/MidiGeneratorSlot.h"

#include "hosting/AudioFaultReport.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/MessageThreadAccess.h"
#include "hosting/ParkedPlugins.h"
#include "hosting/PluginDisposal.h"
#include "hosting/PluginModuleAccess.h"
#include "hosting/PluginPreparation.h"
#include "hosting/PluginTrust.h"
#include "model/XmlValues.h"
#include "platform/FaultGuard.h"

using namespace glimmerkey;
using platform::FaultGuard;

MidiGeneratorSlot::MidiGeneratorSlot()
{
    FaultGuard::install();
}

MidiGeneratorSlot::~MidiGeneratorSlot()
{
    // The flag has shared ownership and is handed to createInstanceAsync, because a load under way
    // can outlive the slot while its callback holds a bare `this`.
    alive->store (false);
    faultWatch.shutDown(); // a host may destroy the slot on its own thread
    // Whatever still shows the generator's editor lets go of it before the generator goes.
    if (plugin != nullptr && onClosing)
        onClosing();
    // Parking moves the pointer out, so the dispose call below then gets null and does nothing; a
    // generator that never crashed goes to dispose instead.
    if (faulted.load())
        hosting::ParkedPlugins::park (std::move (plugin));
    hosting::PluginDisposal::dispose (std::move (plugin));
}

void MidiGeneratorSlot::prepare (double rate, int block)
{
    // Taken before the slot lock, in the same order as saveState(); the reverse order could leave
    // two threads waiting for each other.
    const hosting::MessageThreadAccess onMessageThread (plugin != nullptr);
    sampleRate = rate;
    // At least 16 samples: a host block of 8 gives 16, one of 512 stays 512. processBlock() later
    // skips blocks longer than this.
    blockSize = juce::jmax (16, block);
    scratch.setSize (2, blockSize);
    scratch.clear();
    const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
    if (auto* generator = plugin.get(); generator != nullptr && ! faulted.load())
    {
        const auto result = FaultGuard::run ([&] { hosting::preparePlugin (*generator, sampleRate, blockSize); });
        if (result.faulted)
        {
            // The address is stored before the flag, so whoever sees `faulted` set also reads the
            // matching address.
            faultAddress.store (result.codeAddress);
            faulted.store (true);
            faultWatch.arm();
        }
    }
    // Set even with an empty slot: from now on loadPlugin() prepares a new instance itself before
    // installing it.
    prepared.store (true);
}

void MidiGeneratorSlot::releaseResources()
{
    const hosting::MessageThreadAccess onMessageThread (plugin != nullptr);
    const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
    if (plugin != nullptr && ! faulted.load())
        plugin->releaseResources();
    prepared.store (false);
}

void MidiGeneratorSlot::processBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead, int numSamples) noexcept
{
    // Never waits on the audio thread: if another thread holds the lock, this block's MIDI passes
    // through as it came.
    if (bypass.load() || ! slotLock.tryEnter())
        return;
    auto* generator = plugin.get();
    // A block that is empty or longer than the prepared size never reaches the generator: with 512
    // prepared, a block of 1024 keeps its MIDI unchanged.
    if (generator != nullptr && ! faulted.load() && numSamples > 0 && numSamples <= blockSize
        && numSamples <= scratch.getNumSamples())
    {
        // Wraps the memory of `scratch` instead of allocating; the generator gets silence as input
        // and what it writes there is dropped.
        juce::AudioBuffer<float> audio (scratch.getArrayOfWritePointers(), 2, numSamples);
        audio.clear();
        generator->setPlayHead (playHead);
        const auto result = FaultGuard::run ([&] { generator->processBlock (audio, midi); });
        if (result.faulted)
        {
            // Only the flag is raised here. The watch armed when the generator was loaded finds it
            // in checkFault(), away from this callback.
            faultAddress.store (result.codeAddress);
            faulted.store (true);
        }
        else
            lastProcessed.store (juce::Time::getMillisecondCounter());
    }
    slotLock.exit();
}

//==============================================================================
void MidiGeneratorSlot::takeOut (bool announce)
{
    // Called while the generator is still in place and before the lock is taken, so an editor can
    // close against a live plug-in.
    if (announce && onClosing)
        onClosing();
    std::unique_ptr<juce::AudioPluginInstance> old;
    {
        const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
        old = std::move (plugin);
    }
    // Reads and clears the flag in one step, so the next generator starts without the old one's
    // crash.
    if (faulted.exchange (false))
        hosting::ParkedPlugins::park (std::move (old));
    hosting::PluginDisposal::dispose (std::move (old)); // after its editors still waiting
}

void MidiGeneratorSlot::unload()
{
    // Example: a load started as generation 4; this makes it 5, and the load's callback sees the
    // difference and drops its instance.
    ++loadGeneration; // a load still on its way is not installed any more
    std::unique_ptr<juce::XmlElement> oldPlaceholder;
    {
        // A host thread's save reads the placeholder, the name and the file under the same lock.
        const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
        // Moved out so that the element is freed at the end of the method, not while the spin lock
        // is held.
        oldPlaceholder = std::move (placeholder);
    }
    if (plugin == nullptr && name.isEmpty())
        return;
    takeOut (true);
    {
        const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
        name = {};
        file = {};
    }
    ++changeCount;
}

void MidiGeneratorSlot::loadPlugin (const juce::String& pluginFile, juce::AudioPluginFormatManager& formats, Done done)
{
    const auto description = hosting::PluginModuleAccess::findFirstType (formats, pluginFile);
    if (! description)
    {
        if (done)
            done (false, "No plugin found in " + juce::File (pluginFile).getFileName());
        return;
    }

    // Counted only once a plug-in was found, so a file without one leaves an earlier load under
    // way valid.
    const auto forGeneration = ++loadGeneration;
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    const int block = blockSize >= 1 ? blockSize : 512;
    hosting::PluginModuleAccess::createInstanceAsync (
        formats, *description, rate, block, alive,
        [this, pluginFile, forGeneration, done] (std::unique_ptr<juce::AudioPluginInstance> instance,
                                                 const juce::String& error) {
            // An overtaken load ends silently: `done` is not called, neither for success nor for
            // failure.
            if (loadGeneration.load() != forGeneration)
                return;
            if (instance == nullptr)
            {
                if (done)
                    done (false, error);
                return;
            }
            // Uses the fields, not the `rate` and `block` captured at the start, as prepare() may
            // have changed them while the instance was being created.
            hosting::setStereoPlayConfig (*instance, sampleRate, blockSize);
            // In a slot not yet prepared the instance is installed as it is, and the coming
            // prepare() readies it.
            if (prepared.load() && ! hosting::prepareNewInstance (instance, sampleRate, blockSize, pluginFile))
            {
                if (done)
                    done (false, hosting::initialisationCrashMessage());
                return;
            }
            // The generator's own code just ran, and it may let messages run (a modal loop of its
            // own): an unload or a restore made meanwhile overtook this load.
            if (loadGeneration.load() != forGeneration)
                return;

            if (plugin != nullptr && onClosing)
                onClosing();
            // Asked before the lock is taken, so the spin lock covers little more than moves and
            // string assignments.
            const auto newName = instance->getPluginDescription().name;
            std::unique_ptr<juce::AudioPluginInstance> old;
            std::unique_ptr<juce::XmlElement> oldPlaceholder;
            {
                const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
                // Plug-in, placeholder, name and file change in one locked section, so a save on
                // another thread never pairs one generator's name with another's file.
                old = std::move (plugin);
                plugin = std::move (instance);
                oldPlaceholder = std::move (placeholder);
                name = newName;
                file = pluginFile;
            }
            if (faulted.exchange (false))
                hosting::ParkedPlugins::park (std::move (old));
            hosting::PluginDisposal::dispose (std::move (old));

            // A newly loaded generator starts audible; restore() sets the saved bypass afterwards,
            // in its `done` callback.
            bypass.store (false);
            hosting::PluginTrust::remember (pluginFile);
            ++changeCount;
            faultWatch.arm();
            if (done)
                done (true, {});
        });
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MidiGeneratorSlot::saveState()
{
    // A host thread saves while a restore's posted load changes the slot on the message thread:
    // the slot is read under the slot lock, which is let go before the message thread is
    // reached, so the message thread's lock is still taken first.
    bool hosted = false;
    {
        const hosting::SpinSlotLock::ScopedEnter peek (slotLock);
        // A generator awaiting approval is saved back exactly as it was restored, its state
        // included, so saving before the approval loses nothing.
        if (placeholder != nullptr)
            return std::make_unique<juce::XmlElement> (*placeholder);
        hosted = plugin != nullptr;
    }

    auto element = std::make_unique<juce::XmlElement> ("MidiGenerator");
    element->setAttribute ("bypass", bypass.load() ? "1" : "0");
    const hosting::MessageThreadAccess onMessageThread (hosted);
    const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
    // Asked again because the slot may have been emptied between the two locks; then only the
    // bypass is written.
    if (auto* generator = plugin.get())
    {
        element->setAttribute ("file", file);
        element->setAttribute ("name", name);
        juce::MemoryBlock state;
        // A generator that crashed earlier is not called again. Its state is written empty, and
        // restore() applies no empty state.
        if (! faulted.load())
            FaultGuard::run ([&] { generator->getStateInformation (state); });
        element->setAttribute ("state", state.toBase64Encoding());
    }
    return element;
}

void MidiGeneratorSlot::loadState (const juce::XmlElement& element, juce::AudioPluginFormatManager& formats,
                                   std::function<void()> done)
{
    // Saved as "1" or "0" and read as a number: "1" gives 1.0, which is not 0.0, so bypass is on.
    const bool bypassOn = model::xml::readReal (element, "bypass", 0.0) != 0.0;
    bypass.store (bypassOn);
    // Whatever the state holds, nothing of an earlier generator or load may outlive it.
    unload();

    const auto pluginFile = element.getStringAttribute ("file");
    // `exists()` accepts folders as well as files, since a VST3 bundle is a folder. Without a
    // usable path the slot stays empty, with the bypass just read.
    if (pluginFile.isEmpty() || ! juce::File::isAbsolutePath (pluginFile) || ! juce::File (pluginFile).exists())
        return;
    if (! hosting::PluginTrust::isKnown (pluginFile))
    {
        auto kept = std::make_unique<juce::XmlElement> (element);
        {
            const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
            placeholder = std::move (kept);
        }
        if (onNeedsApproval)
            onNeedsApproval (element.getStringAttribute ("name"), pluginFile);
        return;
    }
    restore (pluginFile, element.getStringAttribute ("state"), bypassOn, formats, std::move (done));
}

bool MidiGeneratorSlot::approvePending (juce::AudioPluginFormatManager& formats, std::function<void()> done)
{
    std::unique_ptr<juce::XmlElement> kept;
    {
        // Taking the placeholder out makes the approval work once: a second call finds none and
        // returns false.
        const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
        kept = std::move (placeholder);
    }
    if (kept == nullptr)
        return false;
    const auto pluginFile = kept->getStringAttribute ("file");
    // Remembered before the load starts, so the approval stands even if the load fails.
    hosting::PluginTrust::remember (pluginFile);
    restore (pluginFile, kept->getStringAttribute ("state"), model::xml::readReal (*kept, "bypass", 0.0) != 0.0, formats,
             std::move (done));
    return true;
}

void MidiGeneratorSlot::restore (const juce::String& pluginFile, const juce::String& state, bool bypassOn,
                                 juce::AudioPluginFormatManager& formats, std::function<void()> done)
{
    // Runs after the generator is installed; a failed load ends here without calling `done`.
    loadPlugin (pluginFile, formats, [this, state, bypassOn, done] (bool success, const juce::String&) {
        if (! success)
            return;
        juce::MemoryBlock bytes;
        if (bytes.fromBase64Encoding (state) && bytes.getSize() > 0)
        {
            // Held while the state is applied, so the audio thread skips the generator until it is
            // complete.
            const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
            if (auto* generator = plugin.get())
            {
                const auto result = FaultGuard::run (
                    [&] { generator->setStateInformation (bytes.getData(), (int) bytes.getSize()); });
                if (result.faulted)
                {
                    faultAddress.store (result.codeAddress);
                    faulted.store (true);
                }
            }
        }
        // Must come after the load, which switched bypass off.
        bypass.store (bypassOn);
        ++changeCount;
        if (done)
            done();
    });
}

/** Reports a generator that crashed on the audio thread and unloads it (it stays in memory). */
void MidiGeneratorSlot::checkFault()
{
    // Nothing left to watch; the next successful load arms the watch again.
    if (plugin == nullptr)
    {
        faultWatch.disarm();
        return;
    }
    if (! faulted.load())
        return;
    // Copied first, because unload() clears the name that onFault still needs.
    const auto crashedName = name;
    hosting::AudioFaultReport::record (crashedName, file, "processBlock", faultAddress.load(), sampleRate, blockSize, 2);
    // `faulted` is still set here, so takeOut() parks the generator instead of destroying it, and
    // onFault then finds the slot empty.
    unload();
    faultWatch.disarm();
    if (onFault)
        onFault (crashedName);
}
