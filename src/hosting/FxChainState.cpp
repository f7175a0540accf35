// The effect chain in the processor's saved state ("FxChain").
#include "hosting/FxChain.h"

#include "hosting/MessageThreadAccess.h"
#include "hosting/PluginTrust.h"
#include "model/XmlValues.h"
#include "platform/FaultGuard.h"

#include <cmath>

using namespace glimmerkey;
using platform::FaultGuard;

namespace
{
/** Gains are linear factors; a saved value outside what the mixer can set is held to it. */
float readGain (const juce::XmlElement& e, const char* name)
{
    // Limited before narrowing: a huge saved value must not overflow the float.
    return (float) juce::jlimit (0.0, 4.0, model::xml::readReal (e, name, 1.0));
}

float readMix (const juce::XmlElement& e)
{
    return (float) juce::jlimit (0.0, 1.0, model::xml::readReal (e, "mix", 1.0));
}

juce::String displayNameFor (const juce::String& savedName, const juce::String& file)
{
    return savedName.isNotEmpty() ? savedName : juce::File (file).getFileNameWithoutExtension();
}
} // namespace

std::unique_ptr<juce::XmlElement> FxChain::saveState()
{
    auto element = std::make_unique<juce::XmlElement> ("FxChain");
    element->setAttribute ("masterGain", (double) masterGain.load());
    element->setAttribute ("generatorGain", (double) generatorGain.load());

    // The slots change on the message thread (a restore's posted load) while a host thread saves:
    // whether any effect is hosted is read under the slot lock, which is then let go so the
    // message thread's lock is still taken first.
    bool hosted = false;
    {
        const hosting::SpinSlotLock::ScopedEnter peek (slotLock);
        hosted = anyPlugin();
    }
    const hosting::MessageThreadAccess onMessageThread (hosted);
    const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
    for (int index = 0; index < numSlots; ++index)
    {
        auto& s = slots[(size_t) index];
        const bool loaded = s.plugin != nullptr;
        if (! loaded && ! (s.placeholder && s.file.isNotEmpty()))
            continue;

        auto* e = element->createNewChildElement ("Slot");
        e->setAttribute ("index", index);
        e->setAttribute ("file", s.file);
        e->setAttribute ("name", s.name);
        e->setAttribute ("bypass", s.bypass.load() ? "1" : "0");
        e->setAttribute ("recvMidi", s.midiInput.load() ? "1" : "0");
        e->setAttribute ("mix", (double) s.mix.load());
        e->setAttribute ("gain", (double) s.gain.load());
        if (loaded)
        {
            // A crashed effect is not asked: its calls were cut off and may hold its locks.
            juce::MemoryBlock state;
            if (! s.faulted.load())
            {
                auto* effect = s.plugin.get();
                FaultGuard::run ([&] { effect->getStateInformation (state); });
            }
            e->setAttribute ("state", state.toBase64Encoding());
        }
        else
            e->setAttribute ("state", s.placeholderState);
    }
    return element;
}

void FxChain::loadState (const juce::XmlElement& element, juce::AudioPluginFormatManager& formats,
                         std::function<void()> done)
{
    masterGain.store (readGain (element, "masterGain"));
    generatorGain.store (readGain (element, "generatorGain"));

    // A restore starts from an empty chain: a placeholder or a load still pending from an earlier
    // state would otherwise be written into this state's next save.
    for (int index = 0; index < numSlots; ++index)
    {
        ++loadGeneration[(size_t) index];
        emptySlot (index);
    }

    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("Slot"))
            continue;
        const double savedIndex = model::xml::readReal (*child, "index", -1.0);
        if (! (savedIndex >= 0.0 && savedIndex < numSlots) || savedIndex != std::floor (savedIndex))
            continue;
        const int index = (int) savedIndex;

        const auto file = child->getStringAttribute ("file");
        const auto name = child->getStringAttribute ("name");
        const bool bypassOn = model::xml::readReal (*child, "bypass", 0.0) != 0.0;
        const bool midiOn = model::xml::readReal (*child, "recvMidi", 0.0) != 0.0;
        const float mixValue = readMix (*child);
        const float gainValue = readGain (*child, "gain");
        const auto state = child->getStringAttribute ("state");

        const bool missing = file.isEmpty() || ! juce::File::isAbsolutePath (file) || ! juce::File (file).exists();
        if (missing || ! hosting::PluginTrust::isKnown (file))
        {
            auto& s = slots[(size_t) index];
            ++loadGeneration[(size_t) index]; // an earlier child naming this slot loads nothing now
            s.placeholder = true;
            s.awaitingApproval = ! missing;
            s.file = file;
            s.name = name;
            s.placeholderState = state;
            s.bypass.store (bypassOn);
            s.midiInput.store (midiOn);
            s.mix.store (mixValue);
            s.gain.store (gainValue);
            if (missing && onSlotMissing)
                onSlotMissing (index, displayNameFor (name, file));
            if (! missing && onSlotNeedsApproval)
                onSlotNeedsApproval (index, displayNameFor (name, file), file);
            ++changeCount;
            continue;
        }
        restoreSlot (index, formats, file, state, bypassOn, midiOn, mixValue, gainValue, done);
    }
}

bool FxChain::approveSlot (int slot, juce::AudioPluginFormatManager& formats, std::function<void()> done)
{
    if (slot < 0 || slot >= numSlots || ! slots[(size_t) slot].awaitingApproval)
        return false;
    auto& s = slots[(size_t) slot];
    hosting::PluginTrust::remember (s.file);
    restoreSlot (slot, formats, s.file, s.placeholderState, s.bypass.load(), s.midiInput.load(), s.mix.load(),
                 s.gain.load(), std::move (done));
    return true;
}

void FxChain::restoreSlot (int slot, juce::AudioPluginFormatManager& formats, const juce::String& file,
                           const juce::String& state, bool bypassOn, bool midiOn, float mixValue, float gainValue,
                           std::function<void()> done)
{
    loadSlot (slot, file, formats, [this, slot, state, bypassOn, midiOn, mixValue, gainValue, done] (bool success,
                                                                                                   const juce::String&) {
        if (! success)
            return;
        auto& s = slots[(size_t) slot];
        juce::MemoryBlock bytes;
        if (bytes.fromBase64Encoding (state) && bytes.getSize() > 0)
        {
            const hosting::SpinSlotLock::ScopedEnter lock (slotLock);
            if (auto* effect = s.plugin.get())
            {
                const auto result = FaultGuard::run (
                    [&] { effect->setStateInformation (bytes.getData(), (int) bytes.getSize()); });
                if (result.faulted)
                {
                    s.faultAddress.store (result.codeAddress);
                    s.faulted.store (true);
                }
            }
        }
        s.bypass.store (bypassOn);
        s.midiInput.store (midiOn);
        s.mix.store (mixValue);
        s.gain.store (gainValue);
        ++changeCount;
        if (done)
            done();
    });
}
