/*
 * Runs a fixed row of effect slots over the audio in series, and loads, swaps and empties them
 * from the message thread. The audio thread only tries the slot lock; when it is taken, the block
 * passes with just the generator and master gains. Processing and preparing run under FaultGuard:
 * a crash marks the slot, which is then skipped until checkFaults reports it and takes the effect
 * out. Loads finish later, and a generation number per slot tells each one whether something newer
 * has overtaken it.
 */
#include "hosting/FxChain.h"

#include "hosting/AudioFaultReport.h"
#include "hosting/LoadBreadcrumbs.h"
#include "hosting/MessageThreadAccess.h"
#include "hosting/ParkedPlugins.h"
#include "hosting/PluginDisposal.h"
#include "hosting/PluginModuleAccess.h"
#include "hosting/PluginPreparation.h"
#include "hosting/PluginTrust.h"
#include "platform/FaultGuard.h"

using namespace glimmerkey;
using platform::FaultGuard;

namespace
{
bool isSlotIndex (int slot) noexcept
{
    return slot >= 0 && slot < FxChain::numSlots;
}
} // namespace

FxChain::FxChain()
{
    FaultGuard::install();
    for (auto& generation : loadGeneration)
        generation.store (0);
}

FxChain::~FxChain()
{
    // Pending instance creations were handed this flag, so it is cleared before anything else is
    // torn down.
    alive->store (false);
    faultWatch.shutDown(); // a host may destroy the slot on its own thread
    endLearn();
    // Whatever still shows an effect's editor lets go of it before the effect goes.
    for (int i = 0; i < numSlots; ++i)
        if (slots[(size_t) i].plugin != nullptr && onSlotClosing)
            onSlotClosing (i);
    for (auto& s : slots)
        disposeEffect (std::move (s.plugin), s.faulted.load());
}

//==============================================================================
bool FxChain::anyPlugin() const noexcept
{
    for (const auto& s : slots)
        if (s.plugin != nullptr)
            return true;
    return false;
}

void FxChain::prepare (double rate, int block)
{
    const hosting::MessageThreadAccess onMessageThread (anyPlugin());
    sampleRate = rate;
    // At least 16 samples, so a host's 0 gives 16 while 512 stays 512. processBlock leaves the
    // effects out for any block longer than this.
    blockSize = juce::jmax (16, block);
    dryBuffer.setSize (2, blockSize);
    dryBuffer.clear();
    // Room is reserved here so that copying MIDI on the audio thread does not normally have to
    // allocate.
    midiScratch.ensureSize (65536);

    // Held through all the preparing: no effect may process while its own preparation runs.
    const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
    for (auto& s : slots)
    {
        if (s.plugin == nullptr || s.faulted.load())
            continue;
        auto* effect = s.plugin.get();
        const auto result = FaultGuard::run ([&] { hosting::preparePlugin (*effect, sampleRate, blockSize); });
        if (result.faulted)
        {
            // The address is stored before the flag, because checkFaults reads the address once it
            // sees the flag set.
            s.faultAddress.store (result.codeAddress);
            s.faulted.store (true);
            faultWatch.arm();
        }
    }
    // From here on loadSlot prepares a new instance itself; until then it leaves that to this
    // method.
    prepared = true;
}

void FxChain::releaseResources()
{
    const hosting::MessageThreadAccess onMessageThread (anyPlugin());
    const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
    for (auto& s : slots)
        if (s.plugin != nullptr && ! s.faulted.load())
            s.plugin->releaseResources();
    prepared = false;
}

//==============================================================================
void FxChain::processBlock (juce::AudioBuffer<float>& audio, juce::AudioPlayHead* playHead, juce::MidiBuffer* midi) noexcept
{
    const float inputGain = generatorGain.load();
    if (inputGain != 1.0f)
        audio.applyGain (inputGain);

    // The effects are borrowed under the slot lock, never owned here: the audio thread never
    // lets go of, or frees, one.
    if (slotLock.tryEnter())
    {
        const int n = audio.getNumSamples();
        // Effects get at most two channels; further ones receive only the generator and master
        // gains.
        const int c = juce::jmin (audio.getNumChannels(), 2);
        if (n <= blockSize && c > 0 && n <= dryBuffer.getNumSamples())
        {
            for (int index = 0; index < numSlots; ++index)
            {
                auto& s = slots[(size_t) index];
                auto* effect = s.plugin.get();
                if (effect == nullptr || s.bypass.load() || s.faulted.load())
                    continue;

                // Read once before the effect runs. The dry copy taken here serves two ends: the
                // blend with the wet signal, and putting the input back if the effect crashes.
                const bool silentInput = audio.hasBeenCleared();
                for (int ch = 0; ch < c; ++ch)
                {
                    if (silentInput)
                        dryBuffer.clear (ch, 0, n);
                    else
                        dryBuffer.copyFrom (ch, 0, audio, ch, 0, n);
                }

                effect->setPlayHead (playHead);
                // Rebuilt from the incoming MIDI for each slot, since an effect may write into
                // this buffer and its output must not reach the next one.
                midiScratch.clear();
                if (midi != nullptr && s.midiInput.load())
                    for (const auto metadata : *midi)
                        if (metadata.samplePosition >= 0)
                            midiScratch.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

                // The effect works on the processor's own channels: no copy, no allocation.
                juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), c, n);
                const auto result = FaultGuard::run ([&] { effect->processBlock (view, midiScratch); });
                if (result.faulted)
                {
                    // What the effect left is unknown: the slot passes its input on this time.
                    for (int ch = 0; ch < c; ++ch)
                        audio.copyFrom (ch, 0, dryBuffer, ch, 0, n);
                    s.faultAddress.store (result.codeAddress);
                    s.faulted.store (true);
                    // The slot's mix and gain are skipped too, so the next slot gets exactly what
                    // this one received.
                    continue;
                }

                // A linear blend: at a mix of 0.25, a wet sample of 0.8 and a dry one of 0.4 give
                // 0.2 + 0.3 = 0.5. From 0.999 up the signal counts as fully wet and the work is
                // saved.
                const float wet = s.mix.load();
                if (wet < 0.999f)
                    for (int ch = 0; ch < c; ++ch)
                    {
                        audio.applyGain (ch, 0, n, wet);
                        audio.addFrom (ch, 0, dryBuffer, ch, 0, n, 1.0f - wet);
                    }
                // Applied after the blend, so it scales the dry share as well.
                const float slotGain = s.gain.load();
                if (slotGain != 1.0f)
                    for (int ch = 0; ch < c; ++ch)
                        audio.applyGain (ch, 0, n, slotGain);
            }
        }
        slotLock.exit();
    }

    const float outputGain = masterGain.load();
    if (outputGain != 1.0f)
        audio.applyGain (outputGain);
}

bool FxChain::hasMidiReceivers() const noexcept
{
    // Only the atomic flags are read, so no lock is needed; whether the slot holds an effect is
    // not asked.
    for (const auto& s : slots)
        if (s.midiInput.load() && ! s.bypass.load())
            return true;
    return false;
}

int FxChain::summedLatency() const
{
    // The effects run one after another, so their delays add up: 64 and 128 samples with a
    // bypassed 256 between them give 192.
    int sum = 0;
    for (const auto& s : slots)
        if (s.plugin != nullptr && ! s.bypass.load())
            sum += s.plugin->getLatencySamples();
    return sum;
}

bool FxChain::setEffectParameter (int slot, int index, float value) noexcept
{
    // Never waits for the lock. False means the value did not arrive, be it for a bad index, an
    // empty or crashed slot, a busy lock or a crash in the call, so a caller that needs it set has
    // to try again.
    if (! isSlotIndex (slot) || ! slotLock.tryEnter())
        return false;
    bool reached = false;
    auto& s = slots[(size_t) slot];
    if (auto* effect = s.plugin.get(); effect != nullptr && ! s.faulted.load())
    {
        const auto& parameters = effect->getParameters();
        if (index >= 0 && index < parameters.size())
            reached = ! FaultGuard::run ([&] { parameters[index]->setValue (value); }).faulted;
    }
    slotLock.exit();
    return reached;
}

//==============================================================================
void FxChain::disposeEffect (std::unique_ptr<juce::AudioPluginInstance> effect, bool faulted)
{
    // An effect that crashed is in an unknown state, so it is parked instead of taking the normal
    // way out.
    if (faulted)
        hosting::ParkedPlugins::park (std::move (effect));
    else
        hosting::PluginDisposal::dispose (std::move (effect)); // after its editors still waiting
}

void FxChain::emptySlot (int slot)
{
    auto& s = slots[(size_t) slot];
    // Learning and any open editor end while the effect is still in its slot, as both may refer to
    // it.
    endSlotLearn (slot);
    if (onSlotClosing)
        onSlotClosing (slot);
    // Declared outside the locked block, so the effect is disposed of after the lock is released;
    // tearing down a plug-in can be slow, and the audio would go without its effects meanwhile.
    std::unique_ptr<juce::AudioPluginInstance> old;
    {
        // A host thread's save reads these under the same lock.
        const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
        old = std::move (s.plugin);
        s.name = {};
        s.file = {};
        s.placeholder = false;
        s.placeholderState = {};
    }
    // The exchange hands over the old effect's crash mark and clears it in one step, so the next
    // effect does not inherit it.
    disposeEffect (std::move (old), s.faulted.exchange (false));
    s.awaitingApproval = false;
    ++changeCount;
}

void FxChain::unloadSlot (int slot)
{
    if (! isSlotIndex (slot))
        return;
    ++loadGeneration[(size_t) slot]; // a load still on its way is not installed any more
    emptySlot (slot);
}

void FxChain::loadSlot (int slot, const juce::String& file, juce::AudioPluginFormatManager& formats, Done done)
{
    if (! isSlotIndex (slot))
    {
        if (done)
            done (false, "bad slot");
        return;
    }
    const auto description = hosting::PluginModuleAccess::findFirstType (formats, file);
    if (! description)
    {
        if (done)
            done (false, "No plugin found in " + juce::File (file).getFileName());
        return;
    }

    // Each load takes a new number. If the slot stood at 4, this load holds 5; a second one
    // started before it finishes makes it 6, and the first then finds 6 instead of 5 and drops its
    // instance without calling done.
    const auto forGeneration = ++loadGeneration[(size_t) slot];
    // Before the first prepare there is no real rate or block size, so the instance is created
    // with common values; prepare brings the real ones later.
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    const int block = blockSize >= 1 ? blockSize : 512;
    hosting::PluginModuleAccess::createInstanceAsync (
        formats, *description, rate, block, alive,
        [this, slot, file, forGeneration, done] (std::unique_ptr<juce::AudioPluginInstance> instance,
                                                 const juce::String& error) {
            if (loadGeneration[(size_t) slot].load() != forGeneration)
                return; // a newer load of this slot, or a restore, took over: the instance goes
            if (instance == nullptr)
            {
                if (done)
                    done (false, error);
                return;
            }

            hosting::setStereoPlayConfig (*instance, sampleRate, blockSize);
            // Prepared before it enters the slot, so the former effect plays on meanwhile and
            // stays in place if the new one crashes here.
            if (prepared && ! hosting::prepareNewInstance (instance, sampleRate, blockSize, file))
            {
                if (done)
                    done (false, hosting::initialisationCrashMessage());
                return;
            }
            // The effect's own code just ran, and it may let messages run (a modal loop of its
            // own): one that emptied, reordered or restored the slot overtook this load.
            if (loadGeneration[(size_t) slot].load() != forGeneration)
                return;

            auto& s = slots[(size_t) slot];
            if (onSlotClosing)
                onSlotClosing (slot);
            endSlotLearn (slot);
            // Taken now, because the instance is moved into the slot below.
            const auto name = instance->getPluginDescription().name;
            std::unique_ptr<juce::AudioPluginInstance> old;
            {
                // Only the pointers move under the lock, which keeps the time the audio thread
                // finds it taken very short.
                const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
                old = std::move (s.plugin);
                s.plugin = std::move (instance);
            }
            disposeEffect (std::move (old), s.faulted.exchange (false));

            s.name = name;
            s.file = file;
            s.placeholder = false;
            s.placeholderState = {};
            s.awaitingApproval = false;
            // A new effect starts neutral: heard, without MIDI, fully wet and at unity gain,
            // whatever the slot was set to before.
            s.bypass.store (false);
            s.midiInput.store (false);
            s.mix.store (1.0f);
            s.gain.store (1.0f);
            // Reached only once the plug-in has been installed, so a file that failed to load or
            // prepare is not remembered.
            hosting::PluginTrust::remember (file);
            ++changeCount;
            faultWatch.arm();
            if (done)
                done (true, {});
        });
}

void FxChain::exchangeSlots (int first, int second)
{
    if (! isSlotIndex (first) || ! isSlotIndex (second) || first == second)
        return;
    endSlotLearn (first);
    endSlotLearn (second);
    auto& a = slots[(size_t) first];
    auto& b = slots[(size_t) second];
    {
        // The effects and their settings change places under one lock, so no block runs an effect
        // with the other slot's mix, gain or crash mark.
        const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
        std::swap (a.plugin, b.plugin);
        // Not atomic as a whole; the lock keeps processBlock out between its steps. Mixes of 0.3
        // and 1.0 end as 1.0 and 0.3.
        const auto swapAtomic = [] (auto& x, auto& y) { y.store (x.exchange (y.load())); };
        swapAtomic (a.bypass, b.bypass);
        swapAtomic (a.midiInput, b.midiInput);
        swapAtomic (a.mix, b.mix);
        swapAtomic (a.gain, b.gain);
        swapAtomic (a.faulted, b.faulted);
        swapAtomic (a.faultAddress, b.faultAddress);
    }
    std::swap (a.name, b.name);
    std::swap (a.file, b.file);
    std::swap (a.placeholder, b.placeholder);
    std::swap (a.placeholderState, b.placeholderState);
    std::swap (a.awaitingApproval, b.awaitingApproval);
    // Loads still on their way to either slot are overtaken; otherwise one could replace the
    // effect that has just moved in.
    ++loadGeneration[(size_t) first];
    ++loadGeneration[(size_t) second];
    ++changeCount;
}

//==============================================================================
/** Reports effects that crashed on the audio thread and takes them out of their slots. */
void FxChain::checkFaults()
{
    bool anyLoaded = false;
    for (int index = 0; index < numSlots; ++index)
    {
        auto& s = slots[(size_t) index];
        if (s.plugin != nullptr && s.faulted.load())
        {
            // Copied, because emptySlot clears the slot's name before onSlotFault needs it. The
            // report also comes first, as it needs the file.
            const auto name = s.name;
            hosting::AudioFaultReport::record (name, s.file, "processBlock", s.faultAddress.load(), sampleRate, blockSize, 2);
            emptySlot (index);
            if (onSlotFault)
                onSlotFault (index, name);
        }
        // Looked at after the emptying, so a slot just cleared no longer counts as loaded.
        anyLoaded = anyLoaded || s.plugin != nullptr;
    }
    // With nothing loaded there is nothing to watch; the next successful load arms the watch
    // again.
    if (! anyLoaded)
        faultWatch.disarm();
}
