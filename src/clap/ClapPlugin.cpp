/*
 * Adapts a JUCE processor to the calls of a CLAP host. init builds the processor and its helpers,
 * activate reserves the buffers, startProcessing opens the way for process, and the matching calls
 * step back down; currentStage records the position, and methods refuse calls that come at the
 * wrong stage. In a block, host events become MIDI, parameter changes or transport, audio passes
 * through a scratch buffer, and queued changes and MIDI go back out. Changes reported by the
 * processor only set flags and request a callback, and onMainThread then tells the host.
 */
#include "clap/ClapPlugin.h"

#include "clap/ClapPluginCallbacks.h"
#include "prefs/Preferences.h"

#include <cmath>
#include <cstring>

namespace
{
// Bounds the frame count that activate accepts, which also keeps the later casts to int in range.
constexpr uint32_t largestBlock = 1u << 20;
// This is 268435456 bytes, which also fits the int size passed to setStateInformation.
constexpr int64_t largestState = 256 * 1024 * 1024;
// A longer system exclusive message is dropped whole, since a cut one would lose its end byte.
constexpr uint32_t largestSysex = 16384;

// The buffer must hold clapabi::nameSize bytes; a longer name is cut.
void copyName (const juce::String& name, char* buffer)
{
    name.copyToUTF8 (buffer, clapabi::nameSize);
    buffer[clapabi::nameSize - 1] = 0;
}

const char* portTypeFor (int channels)
{
    return channels == 1 ? "mono" : channels == 2 ? "stereo" : nullptr;
}

// A disabled bus has no current channels, so its default layout stands in and the port isn't
// described as having zero.
int channelsOf (const juce::AudioProcessor::Bus& bus)
{
    return bus.isEnabled() ? bus.getNumberOfChannels() : bus.getDefaultLayout().size();
}
} // namespace

// Only the C structure is filled in here; the factory runs in init. The structure keeps a pointer
// to this object, so the object must stay at its address.
ClapPlugin::ClapPlugin (const clapabi::Host* h, const clapabi::PluginDescriptor* descriptor, ProcessorFactory f)
    : host (h), factory (f)
{
    plugin.desc = descriptor;
    plugin.pluginData = this;
    ClapPluginCallbacks::fill (plugin);
}

ClapPlugin::~ClapPlugin()
{
    // The preferences and the capabilities can both call back into this object, so they are
    // disconnected before anything is taken down.
    glimmerkey::prefs::Preferences::instance().removeListener (this);
    if (capabilities != nullptr)
        capabilities->setClapExpressionOutputObserver (nullptr);

    // The two checks run in sequence: a plug-in that is still processing first drops to active,
    // and the second check then deactivates it.
    if (stage() == Stage::processing)
        stopProcessing();
    if (stage() == Stage::active)
        deactivate();

    // The editor and the parameters hold references to the processor, and the parameters
    // unregister from it as they go, so both must be destroyed before it.
    editor.reset();
    params.reset();
    if (processor != nullptr)
        processor->removeListener (this);
    processor.reset();

    if (eventLoop != nullptr)
        (**eventLoop).detach (&plugin);
    eventLoop.reset();
}

// Recovers the object from the pluginData pointer set in the constructor, so p must be null or a
// structure filled in there.
ClapPlugin* ClapPlugin::from (const clapabi::Plugin* p) noexcept
{
    return p != nullptr ? static_cast<ClapPlugin*> (p->pluginData) : nullptr;
}

bool ClapPlugin::init()
{
    if (stage() != Stage::created || factory == nullptr)
        return false;

    eventLoop = std::make_unique<juce::SharedResourcePointer<ClapEventLoop>>();
    (**eventLoop).attach (&plugin, host);

    processor.reset (factory());
    if (processor == nullptr)
        return false;
    // CLAP has no call that switches a port on: every port the host is shown is live, and what it
    // connects to one is the bus's audio. The processor's buses that start disabled (the voice
    // sidechain) are enabled, so the port's channels are the ones the processor reads.
    processor->enableAllBuses();

    // Only now is the host known: the expression output depends on it and on the preference.
    capabilities = dynamic_cast<ClapCapabilities*> (processor.get());
    // The pointer is null for a processor that doesn't implement ClapCapabilities. Later uses test
    // it and otherwise fall back to plain MIDI ports and plainOutput.
    if (capabilities != nullptr)
    {
        capabilities->setClapHostIsBitwig (host != nullptr && host->name != nullptr && std::strcmp (host->name, "Bitwig Studio") == 0);
        capabilities->setClapNoteExpressionsPreference (glimmerkey::prefs::Preferences::instance().clapNoteExpressions);
        // The observer only raises a flag and asks for a callback; the rescan itself waits for
        // onMainThread or deactivate. It captures this, which is why the destructor clears it.
        capabilities->setClapExpressionOutputObserver ([this] {
            notePortsChanged = true;
            if (host != nullptr && host->requestCallback != nullptr)
                host->requestCallback (host);
        });
        glimmerkey::prefs::Preferences::instance().addListener (this);
    }

    params = std::make_unique<ClapParameters> (*processor, [this] {
        if (auto* hostParams = hostExtension<clapabi::HostParams> (clapabi::extParams); hostParams != nullptr && hostParams->requestFlush != nullptr)
            hostParams->requestFlush (host);
    });
    editor = std::make_unique<ClapEditorHost> (*processor, host);
    processor->addListener (this);
    processor->setPlayHead (&playHead);
    // The stage moves on only once everything exists. Methods that find a stage other than created
    // can therefore use processor and params without a null check.
    currentStage = Stage::inactive;
    return true;
}

bool ClapPlugin::activate (double rate, uint32_t minFrames, uint32_t maxFramesCount)
{
    juce::ignoreUnused (minFrames);
    // The finite test is needed as well as the comparison, because NaN <= 0.0 is false and would
    // pass.
    if (stage() != Stage::inactive || ! std::isfinite (rate) || rate <= 0.0 || maxFramesCount == 0 || maxFramesCount > largestBlock)
        return false;

    sampleRate = rate;
    maxFrames = maxFramesCount;
    // The scratch buffer serves input and output alike, so it takes the larger count: 2 in and 6
    // out need 6 channels. At least one is kept even for a processor without audio.
    const int channels = std::max ({ processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels(), 1 });
    scratch.setSize (channels, (int) maxFrames);
    channelPointers.assign ((size_t) channels, nullptr);
    midi.ensureSize (midiCapacityBytes);
    // Notes held before an earlier deactivation don't carry over into this run.
    heldKeys.reset();

    processor->setRateAndBufferSizeDetails (rate, (int) maxFrames);
    processor->setNonRealtime (false);
    processor->prepareToPlay (rate, (int) maxFrames);
    currentStage = Stage::active;
    return true;
}

void ClapPlugin::deactivate()
{
    if (stage() != Stage::active)
        return;
    processor->releaseResources();
    // The stage has to change first, because rescanNotePortsIfDue rescans only when it finds the
    // plug-in inactive.
    currentStage = Stage::inactive;
    rescanNotePortsIfDue();
}

// Succeeds only from the active stage, so a second call in a row returns false. The compare and
// exchange makes the test and the change a single step.
bool ClapPlugin::startProcessing()
{
    auto expected = Stage::active;
    return currentStage.compare_exchange_strong (expected, Stage::processing);
}

void ClapPlugin::stopProcessing()
{
    auto expected = Stage::processing;
    currentStage.compare_exchange_strong (expected, Stage::active);
}

void ClapPlugin::reset()
{
    const auto s = stage();
    if (s != Stage::active && s != Stage::processing)
        return;
    processor->reset();
    if (capabilities != nullptr)
        capabilities->requestClapOutputReset();
}

// Besides queuing the message, this keeps heldKeys in line with what the processor receives. An
// event that doesn't fit returns before the bookkeeping, so a dropped note-on isn't counted as
// held.
void ClapPlugin::addMidi (const uint8_t* data, int size, int time) noexcept
{
    // Stay inside the capacity reserved at activation: the audio thread never allocates.
    if (midi.data.size() + size + 8 > midiCapacityBytes)
        return;
    midi.addEvent (data, size, time);

    if (size < 3)
        return;
    const auto status = data[0] & 0xf0;
    // Each channel has 128 bits in a row: channel 2, key 60 is bit 2 * 128 + 60 = 316.
    const auto held = (size_t) ((data[0] & 0x0f) * 128 + (data[1] & 0x7f));
    // A note-on with velocity 0 is a note-off in MIDI, so it falls through to the branch that
    // clears the key.
    if (status == 0x90 && data[2] > 0)
        heldKeys.set (held);
    else if (status == 0x80 || status == 0x90)
        heldKeys.reset (held);
    else if (status == 0xb0 && (data[1] == 120 || data[1] == 123))
        for (int key = 0; key < 128; ++key)
            heldKeys.reset ((size_t) ((data[0] & 0x0f) * 128 + key));
}

// Note-offs and chokes both become MIDI note-offs. A key or channel outside -1 to its MIDI maximum
// drops the event, so the bytes built below are valid.
void ClapPlugin::addNoteEvent (uint16_t type, const clapabi::NoteEvent& note, int time) noexcept
{
    if (note.key < -1 || note.key > 127 || note.channel < -1 || note.channel > 15)
        return;
    const double v = std::isfinite (note.velocity) ? juce::jlimit (0.0, 1.0, note.velocity) : 0.0;

    if (type == clapabi::eventNoteOn)
    {
        if (note.key < 0)
            return; // a note-on names its key
        // Velocity is held at 1 or more, because 0 would turn the note-on into a note-off: 0.5
        // gives 64, while 0.0 gives 1. A channel of -1 is sent on channel 0.
        const uint8_t bytes[3] { (uint8_t) (0x90 | std::max<int> (note.channel, 0)), (uint8_t) note.key,
                                 (uint8_t) juce::jlimit (1, 127, (int) std::lround (v * 127.0)) };
        addMidi (bytes, 3, time);
        return;
    }

    const auto velocity = (uint8_t) std::lround (v * 127.0);
    if (note.key >= 0 && note.channel >= 0)
    {
        const uint8_t bytes[3] { (uint8_t) (0x80 | note.channel), (uint8_t) note.key, velocity };
        addMidi (bytes, 3, time);
        return;
    }
    // Key or channel -1 means every key or channel: the held ones that match end.
    endHeldNotes (note.key, note.channel, velocity, time);
}

// A negative key or channel matches all of them. Only held keys get a note-off, so the wildcard
// doesn't send up to 2048 messages. addMidi clears each bit as its note-off is queued.
void ClapPlugin::endHeldNotes (int key, int channel, uint8_t velocity, int time) noexcept
{
    for (int c = 0; c < 16; ++c)
    {
        if (channel >= 0 && c != channel)
            continue;
        for (int k = 0; k < 128; ++k)
        {
            if ((key >= 0 && k != key) || ! heldKeys.test ((size_t) (c * 128 + k)))
                continue;
            const uint8_t bytes[3] { (uint8_t) (0x80 | c), (uint8_t) k, velocity };
            addMidi (bytes, 3, time);
        }
    }
}

// Notes and MIDI keep their sample time inside the block. Parameter and transport events take
// effect as they are read, before processBlock runs, so the last one in the list decides for the
// whole block.
void ClapPlugin::readInputEvents (const clapabi::InputEvents* in, uint32_t frames) noexcept
{
    if (in == nullptr || in->size == nullptr || in->get == nullptr)
        return;

    const uint32_t count = in->size (in);
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* header = in->get (in, i);
        // Type numbers have meaning only within their event space, so events from other spaces are
        // skipped before the switch.
        if (header == nullptr || header->spaceId != clapabi::coreEventSpace)
            continue;
        // A time past the block is pulled back to its last sample: with 512 frames, 600 becomes
        // 511. The test for 0 frames keeps the subtraction from wrapping.
        const int time = (int) std::min (header->time, frames > 0 ? frames - 1 : 0u);

        switch (header->type)
        {
            case clapabi::eventNoteOn:
            case clapabi::eventNoteOff:
            case clapabi::eventNoteChoke:
                // The size in the header is checked before the cast, so a short event is never
                // read beyond its end.
                if (header->size >= sizeof (clapabi::NoteEvent))
                    addNoteEvent (header->type, *reinterpret_cast<const clapabi::NoteEvent*> (header), time);
                break;
            case clapabi::eventMidi:
            {
                if (header->size < sizeof (clapabi::MidiEvent))
                    break;
                const auto& event = *reinterpret_cast<const clapabi::MidiEvent*> (header);
                const int status = event.data[0];
                // The first byte must be a status byte. System exclusive data has no fixed length
                // and comes through its own event type.
                if (status < 0x80 || status == 0xf0 || status == 0xf7)
                    break;
                // The length follows from the status byte: a program change takes 2 of the bytes,
                // a note-on 3.
                addMidi (event.data, juce::MidiMessage::getMessageLengthFromFirstByte (event.data[0]), time);
                break;
            }
            case clapabi::eventMidiSysex:
            {
                if (header->size < sizeof (clapabi::MidiSysexEvent))
                    break;
                const auto& event = *reinterpret_cast<const clapabi::MidiSysexEvent*> (header);
                if (event.buffer != nullptr && event.size >= 2 && event.size <= largestSysex && event.buffer[0] == 0xf0)
                    addMidi (event.buffer, (int) event.size, time);
                break;
            }
            case clapabi::eventParamValue:
            {
                if (header->size < sizeof (clapabi::ParamValueEvent))
                    break;
                const auto& event = *reinterpret_cast<const clapabi::ParamValueEvent*> (header);
                params->applyHostValue (event.paramId, event.value);
                break;
            }
            case clapabi::eventTransport:
            {
                if (header->size >= sizeof (clapabi::TransportEvent))
                    playHead.update (reinterpret_cast<const clapabi::TransportEvent*> (header), sampleRate);
                break;
            }
            default:
                break;
        }
    }
}

int32_t ClapPlugin::process (const clapabi::Process* p)
{
    // More frames than activate was told about would overrun the scratch channels, so such a block
    // is refused.
    if (p == nullptr || stage() != Stage::processing || p->framesCount > maxFrames)
        return clapabi::processError;

    const auto frames = p->framesCount;
    // The host may change its audio thread between blocks, so the id is refreshed before an event
    // can change a parameter.
    params->setAudioThread (std::this_thread::get_id());
    playHead.update (p->transport, sampleRate);
    midi.clear();
    readInputEvents (p->inEvents, frames);

    const int numChannels = scratch.getNumChannels();
    const int inputs = processor->getTotalNumInputChannels();
    // Input is copied into scratch and the host's outputs are written only after processing, so a
    // host may pass the same memory for both. Channels without input are cleared, or they would
    // still hold the previous block.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* dest = scratch.getWritePointer (ch);
        const bool hasInput = ch < inputs && p->audioInputsCount > 0 && p->audioInputs != nullptr
                              && p->audioInputs[0].data32 != nullptr && (uint32_t) ch < p->audioInputs[0].channelCount
                              && p->audioInputs[0].data32[ch] != nullptr;
        if (hasInput)
            juce::FloatVectorOperations::copy (dest, p->audioInputs[0].data32[ch], (int) frames);
        else
            juce::FloatVectorOperations::clear (dest, (int) frames);
        channelPointers[(size_t) ch] = dest;
    }

    {
        juce::ScopedNoDenormals noDenormals;
        juce::AudioBuffer<float> buffer (channelPointers.data(), numChannels, (int) frames);
        const juce::ScopedLock callbackLock (processor->getCallbackLock());
        // The test is made under the callback lock, so code that holds this lock can't suspend the
        // processor halfway through a block. Clearing the MIDI keeps the incoming notes from being
        // sent back out.
        if (processor->isSuspended())
        {
            buffer.clear();
            midi.clear();
        }
        else
        {
            processor->processBlock (buffer, midi);
        }
    }

    const int outputs = processor->getTotalNumOutputChannels();
    for (uint32_t port = 0; p->audioOutputs != nullptr && port < p->audioOutputsCount; ++port)
    {
        const auto& out = p->audioOutputs[port];
        for (uint32_t ch = 0; out.data32 != nullptr && ch < out.channelCount; ++ch)
        {
            if (out.data32[ch] == nullptr)
                continue;
            if (port == 0 && (int) ch < outputs)
                juce::FloatVectorOperations::copy (out.data32[ch], scratch.getReadPointer ((int) ch), (int) frames);
            else
                juce::FloatVectorOperations::clear (out.data32[ch], (int) frames);
        }
    }

    // Changes made during processBlock are already queued here, so they leave with this same
    // block.
    params->writeChanges (p->outEvents);
    if (capabilities != nullptr)
        capabilities->addClapOutboundEvents (p->outEvents, midi, 0);
    else
        plainOutput.addOutboundEvents (p->outEvents, midi, 0, {});
    return clapabi::processContinue;
}

const void* ClapPlugin::getExtension (const char* id) const
{
    if (id == nullptr || stage() == Stage::created)
        return nullptr;
    // The GUI extension is withheld when the processor has no editor, so the host doesn't try to
    // open one.
    if (std::strcmp (id, clapabi::extGui) == 0 && ! processor->hasEditor())
        return nullptr;
    return ClapPluginCallbacks::extension (id);
}

void ClapPlugin::onMainThread()
{
    if (stage() == Stage::created)
        return;

    // Each flag is taken with an exchange before the host is called, so a change that arrives
    // during the call raises it again and isn't lost.
    if (latencyChanged.exchange (false))
    {
        // While active the host is asked for a restart; only an inactive plug-in reports the
        // change directly.
        if (stage() != Stage::inactive)
        {
            if (host != nullptr && host->requestRestart != nullptr)
                host->requestRestart (host);
        }
        else if (auto* hostLatency = hostExtension<clapabi::HostLatency> (clapabi::extLatency); hostLatency != nullptr && hostLatency->changed != nullptr)
        {
            hostLatency->changed (host);
        }
    }
    if (stateChanged.exchange (false))
        if (auto* hostState = hostExtension<clapabi::HostState> (clapabi::extState); hostState != nullptr && hostState->markDirty != nullptr)
            hostState->markDirty (host);

    if (const auto rescan = pendingParamRescan.exchange (0); rescan != 0)
        if (auto* hostParams = hostExtension<clapabi::HostParams> (clapabi::extParams); hostParams != nullptr && hostParams->rescan != nullptr)
            hostParams->rescan (host, rescan);

    rescanNotePortsIfDue();
    pumpIfHostHasNoFdSupport();
}

void ClapPlugin::preferencesSaved()
{
    if (capabilities != nullptr)
        capabilities->setClapNoteExpressionsPreference (glimmerkey::prefs::Preferences::instance().clapNoteExpressions);
}

void ClapPlugin::rescanNotePortsIfDue()
{
    if (! notePortsChanged.load())
        return;
    // A full rescan is only allowed while inactive: an active plug-in asks for a restart and
    // rescans when the host deactivates it.
    if (stage() != Stage::inactive)
    {
        // The restart is requested once per pending change, however often this runs before the
        // host deactivates the plug-in.
        if (! restartRequestedForNotePorts && host != nullptr && host->requestRestart != nullptr)
            host->requestRestart (host);
        restartRequestedForNotePorts = true;
        return;
    }
    // Both flags are cleared before the host is called, so a new change during the rescan counts
    // as a fresh one.
    notePortsChanged = false;
    restartRequestedForNotePorts = false;
    if (auto* hostNotePorts = hostExtension<clapabi::HostNotePorts> (clapabi::extNotePorts); hostNotePorts != nullptr && hostNotePorts->rescan != nullptr)
        hostNotePorts->rescan (host, clapabi::notePortsRescanAll);
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    bool notify = false;
    if (details.latencyChanged)
        notify = ! latencyChanged.exchange (true);
    // The exchange stands on the left because || would skip it if notify were already true, and
    // the state change would go unrecorded. When a flag was already set, a callback has been
    // requested, so no second one is needed.
    if (details.nonParameterStateChanged)
        notify = ! stateChanged.exchange (true) || notify;
    if (details.parameterInfoChanged)
        notify = pendingParamRescan.fetch_or (clapabi::rescanValues | clapabi::rescanText | clapabi::rescanInfo) == 0 || notify;
    if (notify && host != nullptr && host->requestCallback != nullptr)
        host->requestCallback (host);
}

void ClapPlugin::pumpIfHostHasNoFdSupport()
{
    if (eventLoop != nullptr && ! (**eventLoop).hasFdHost())
        (**eventLoop).pump();
}

uint32_t ClapPlugin::audioPortCount (bool isInput) const
{
    return stage() == Stage::created ? 0u : (uint32_t) processor->getBusCount (isInput);
}

bool ClapPlugin::audioPortInfo (uint32_t index, bool isInput, clapabi::AudioPortInfo* info) const
{
    if (info == nullptr || index >= audioPortCount (isInput))
        return false;
    const auto* bus = processor->getBus (isInput, (int) index);
    if (bus == nullptr)
        return false;

    // Zeroing first gives fields that aren't set below a defined value.
    std::memset (info, 0, sizeof (*info));
    // Inputs and outputs use separate id ranges: input 0 is 100 and output 0 is 0.
    info->id = isInput ? 100 + index : index;
    copyName (bus->getName(), info->name);
    info->flags = (! isInput && index == 0) ? clapabi::audioPortIsMain : 0u;
    info->channelCount = (uint32_t) channelsOf (*bus);
    info->portType = portTypeFor ((int) info->channelCount);
    // No input is paired with an output for in-place work, since process goes through its own
    // buffer.
    info->inPlacePair = clapabi::invalidId;
    return true;
}

// Each direction has at most one note port, so 0 is the only valid index.
uint32_t ClapPlugin::notePortCount (bool isInput) const
{
    if (stage() == Stage::created)
        return 0;
    return (isInput ? processor->acceptsMidi() : processor->producesMidi()) ? 1u : 0u;
}

bool ClapPlugin::notePortInfo (uint32_t index, bool isInput, clapabi::NotePortInfo* info) const
{
    if (info == nullptr || index >= notePortCount (isInput))
        return false;

    std::memset (info, 0, sizeof (*info));
    info->id = isInput ? 0 : 1;
    info->supportedDialects = clapabi::dialectMidi | clapabi::dialectMidiMpe;
    info->preferredDialect = clapabi::dialectMidi;
    if (capabilities != nullptr)
    {
        // MIDI and MPE are the base set. The capabilities may add the CLAP dialect, prefer it, and
        // then take MPE away again.
        if (capabilities->supportsClapNoteDialect (isInput))
            info->supportedDialects |= clapabi::dialectClap;
        if (capabilities->prefersClapNoteDialect (isInput))
            info->preferredDialect = clapabi::dialectClap;
        // With per-note expressions the notes leave as CLAP notes, not spread over MPE channels.
        if (capabilities->carriesClapNoteExpressions (isInput))
            info->supportedDialects &= ~(uint32_t) clapabi::dialectMidiMpe;
    }
    copyName (isInput ? "Notes In" : "Notes Out", info->name);
    return true;
}

bool ClapPlugin::saveState (const clapabi::OutputStream* stream)
{
    if (stage() == Stage::created || stream == nullptr || stream->write == nullptr)
        return false;
    pumpIfHostHasNoFdSupport();

    juce::MemoryBlock data;
    processor->getStateInformation (data);
    const auto* bytes = static_cast<const char*> (data.getData());
    uint64_t written = 0;
    // A stream may accept fewer bytes than offered, so writing resumes where it stopped. A result
    // of 0 counts as failure, or the loop would never end.
    while (written < data.getSize())
    {
        const auto n = stream->write (stream, bytes + written, data.getSize() - written);
        if (n <= 0)
            return false;
        written += (uint64_t) n;
    }
    return true;
}

// The whole stream is collected before the processor sees it, so a read error or an oversized
// state leaves the current settings untouched.
bool ClapPlugin::loadState (const clapabi::InputStream* stream)
{
    if (stage() == Stage::created || stream == nullptr || stream->read == nullptr)
        return false;

    juce::MemoryBlock data;
    char chunk[65536];
    for (;;)
    {
        const auto n = stream->read (stream, chunk, sizeof (chunk));
        if (n < 0 || n > (int64_t) sizeof (chunk))
            return false;
        if (n == 0)
            break;
        // The limit is tested before the chunk is appended, so the collected data never grows past
        // it.
        if ((int64_t) data.getSize() + n > largestState)
            return false;
        data.append (chunk, (size_t) n);
    }
    if (data.isEmpty())
        return false;

    processor->setStateInformation (data.getData(), (int) data.getSize());
    pumpIfHostHasNoFdSupport();

    // A loaded state brings its own parameter values: the host reads them again.
    if (auto* hostParams = hostExtension<clapabi::HostParams> (clapabi::extParams); hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, clapabi::rescanValues);
    return true;
}

uint32_t ClapPlugin::latency() const
{
    // A negative latency is reported as 0, because the cast to unsigned would make it enormous.
    return stage() == Stage::created ? 0u : (uint32_t) std::max (0, processor->getLatencySamples());
}

// Exchanges parameter changes without an audio block. Other event types are ignored, and host
// values are applied before the queued changes go out.
void ClapPlugin::flushParameters (const clapabi::InputEvents* in, const clapabi::OutputEvents* out)
{
    if (stage() == Stage::created)
        return;
    if (in != nullptr && in->size != nullptr && in->get != nullptr)
    {
        const uint32_t count = in->size (in);
        for (uint32_t i = 0; i < count; ++i)
        {
            const auto* header = in->get (in, i);
            if (header != nullptr && header->spaceId == clapabi::coreEventSpace && header->type == clapabi::eventParamValue
                && header->size >= sizeof (clapabi::ParamValueEvent))
            {
                const auto& event = *reinterpret_cast<const clapabi::ParamValueEvent*> (header);
                params->applyHostValue (event.paramId, event.value);
            }
        }
    }
    params->writeChanges (out);
}

void ClapPlugin::onFd (int fd)
{
    if (eventLoop != nullptr)
        (**eventLoop).onFd (fd);
}

// The timer id is ignored, as every timer leads to the same pump.
void ClapPlugin::onTimer (uint32_t)
{
    if (eventLoop != nullptr)
        (**eventLoop).pump();
}
