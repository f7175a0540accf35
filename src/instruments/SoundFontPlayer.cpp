/*
 * Plays SoundFont presets by cutting each block at its MIDI events: renderBlock claims the current
 * font, renders audio up to an event, applies the event, and finishes with gain and soft clip.
 * Setters store atomics and raise settingsDirty, which the next block with a font turns into
 * engine settings. Loading parses the file without a lock, then swaps the font in under infoLock.
 * Wheel, pressure, volume and held notes are tracked in the player, outside the font. prepare has
 * to come first, because a zero blockSize renders silence.
 */
#include "instruments/SoundFontPlayer.h"

#include "instruments/SoftClipOutput.h"
#include "platform/RegularFile.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int maxVoices = 256;
constexpr int channelCount = 16;

int clampKey (int key) noexcept { return juce::jlimit (0, 127, key); }
// Halves round away from zero, so 0.5 gives 1 and -0.5 gives -1, and bends up and down step alike.
int roundHalfAway (double x) noexcept { return (int) std::lround (x); }
} // namespace

SoundFontPlayer::SoundFontPlayer()
{
    // These three are factors of the channel gain, so a channel plays at full level until a
    // controller says otherwise. The wheel rests at 8192, the middle of its 14-bit range.
    volume.fill (1.0f);
    expression.fill (1.0f);
    pressure.fill (1.0f);
    pitchWheel.fill (8192);
}

SoundFontPlayer::~SoundFontPlayer() = default;

juce::String SoundFontPlayer::fileSizeProblem (juce::int64 bytes)
{
    return bytes <= 0 || bytes > maxFileBytes ? juce::String ("file is empty or over 1 GB") : juce::String();
}

//==================================================================================================
void SoundFontPlayer::prepare (double rate, int maximumBlockSize)
{
    sampleRate = rate > 0.0 ? rate : 44100.0;
    blockSize = juce::jmax (64, maximumBlockSize);
    // Room for blockSize frames of two channels; renderSpan cuts longer spans to fit.
    renderBuffer.assign ((std::size_t) blockSize * 2, 0.0f);
    const std::lock_guard<std::mutex> lock (infoLock);
    if (const auto& font = fonts.currentData(); font != nullptr)
        applyChannelSettings (*font->engine);
}

void SoundFontPlayer::setAutoBendRange (int semitones)
{
    const double range = juce::jlimit (1, 96, semitones);
    // This is called before each block, so the flag is raised only on a real change; otherwise
    // every block would apply all settings again.
    if (autoBendRange.exchange (range) != range)
        settingsDirty = true;
}

void SoundFontPlayer::setMonoBendRange (int semitones, bool mono)
{
    const double range = juce::jlimit (1, 96, semitones);
    // Two separate statements, because joining the exchanges with || would skip storing the mode
    // whenever the range had changed.
    const bool rangeChanged = monoBendRange.exchange (range) != range;
    const bool modeChanged = monoMode.exchange (mono) != mono;
    if (rangeChanged || modeChanged)
        settingsDirty = true;
}

double SoundFontPlayer::bendRange (int channel) const noexcept
{
    if (! bendAuto.load())
        return fixedBendRange.load();
    return (channel == 0 && monoMode.load()) ? monoBendRange.load() : autoBendRange.load();
}

double SoundFontPlayer::channelBend (int channel) const noexcept
{
    // With a range of 48, a wheel at 12288 is (12288 - 8192) / 8192 * 48 = 24 semitones up. The
    // top value 16383 falls just short of the full range, while 0 reaches it downwards.
    return (pitchWheel[(std::size_t) channel] - 8192) / 8192.0 * bendRange (channel);
}

void SoundFontPlayer::setLevelDb (float db)
{
    db = juce::jlimit (-36.0f, 12.0f, db);
    levelDb = db;
    targetGain = db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
    settingsDirty = true;
}

//==================================================================================================
namespace
{
/** Whether the file starts as a SoundFont 2 file whose header gives it more bytes than it has
    (a copy or download cut off), so that a refusal can say so. */
bool claimsMoreThanItHolds (juce::FileInputStream& in, juce::int64 size)
{
    char header[12] {};
    // Parsing has moved the stream, so the header is read again from the start.
    if (! in.setPosition (0) || in.read (header, 12) != 12)
        return false;
    // The RIFF size field leaves out its own 8 bytes of tag and size: a field of 992 declares a
    // 1000-byte file. The sum is made in 64 bits so that a field near 4 GB cannot wrap.
    const auto declared = (juce::int64) juce::ByteOrder::littleEndianInt (header + 4) + 8;
    return std::memcmp (header, "RIFF", 4) == 0 && std::memcmp (header + 8, "sfbk", 4) == 0 && declared > size;
}
} // namespace

std::unique_ptr<SoundFontPlayer::Engine> SoundFontPlayer::readFont (const juce::File& fontFile, juce::String* error)
{
    const auto fail = [error] (const char* message) -> std::unique_ptr<Engine> {
        if (error != nullptr)
            *error = message;
        return nullptr;
    };
    if (fontFile.getFullPathName().isEmpty() || ! fontFile.existsAsFile())
        return fail ("file not found");
    // Checked before the file is opened, since opening or reading a pipe can wait indefinitely for
    // a writer.
    if (! glimmerkey::platform::isRegularFile (fontFile))
        return fail ("it is not a file but a pipe or a device");
    const juce::int64 size = fontFile.getSize();
    if (fileSizeProblem (size).isNotEmpty())
        return fail ("file is empty or over 1 GB");

    // The file is read as a stream: the sample data goes straight into the pool, so a load never
    // holds the file and its samples at once.
    juce::FileInputStream in (fontFile);
    if (! in.openedOk())
        return fail ("cannot read file");
    Engine::Stream stream;
    stream.length = size;
    stream.read = [&in] (void* destination, juce::int64 bytes) -> juce::int64 {
        return in.read (destination, (size_t) juce::jmin<juce::int64> (bytes, 1 << 30));
    };
    stream.skip = [&in, size] (juce::int64 bytes) {
        // The target is compared with the size measured above because seeking past the end of a
        // file can succeed; a chunk claiming more than the file holds must fail here.
        const auto target = in.getPosition() + bytes;
        return target <= size && in.setPosition (target);
    };
    auto engine = Engine::loadFromStream (stream);
    // Tested before the null engine, so a read error is not reported as a wrong format, and a font
    // parsed from a failing stream is refused too.
    if (in.getStatus().failed())
        return fail ("cannot read file");
    if (engine == nullptr)
        return fail (claimsMoreThanItHolds (in, size) ? "the file is cut short (its end is missing)"
                                                      : "not a SoundFont 2 file (.sf2; compressed .sf3 is not supported)");
    if (engine->presetCount() <= 0)
        return fail ("the font has no presets");
    // Reserved before the font is published, so running out of memory fails the load while the
    // current font keeps playing.
    if (! engine->reserveVoices (maxVoices))
        return fail ("out of memory");
    engine->maxVoices = engine->voiceCount();
    engine->buildLevelTable(); // without it, switching only skips its coarse search
    return engine;
}

void SoundFontPlayer::installFont (std::unique_ptr<Engine> engine, const juce::File& fontFile)
{
    auto font = std::make_shared<Font>();
    font->engine = std::move (engine);
    const std::lock_guard<std::mutex> lock (infoLock);
    // Renders recognise a new font by its serial, as a new Font may be allocated at the address of
    // a freed one. Serials start at 1 and lastFontSerial at 0, so the first font counts as new.
    font->serial = nextSerial++;
    numPresets = font->engine->presetCount();
    if (presetIndex.load() >= numPresets)
        presetIndex = 0;
    // The engine is set up before publish, while this thread is its sole user; once published, a
    // render may claim it at once.
    applyChannelSettings (*font->engine);
    pending.clear();
    loadedFile = fontFile.getFullPathName();
    loadedFileName = fontFile.getFileNameWithoutExtension();
    fonts.publish (std::move (font));
    loaded = true;
    settingsDirty = true;
}

bool SoundFontPlayer::loadFile (const juce::File& fontFile, juce::String* error)
{
    // The slow part runs before infoLock is taken, so getters on other threads do not wait for the
    // disk.
    auto engine = readFont (fontFile, error);
    if (engine == nullptr)
        return false;
    installFont (std::move (engine), fontFile);
    return true;
}

void SoundFontPlayer::dropFont()
{
    fonts.publish (nullptr);
    // Without a font renderBlock returns before it counts voices, so the old count would stay if
    // it were not cleared here.
    soundingVoices = 0;
    loaded = false;
    loadedFile.clear();
    loadedFileName.clear();
    numPresets = 0;
}

void SoundFontPlayer::unload()
{
    const std::lock_guard<std::mutex> lock (infoLock);
    dropFont();
}

void SoundFontPlayer::unloadKeepingPending (const juce::String& path)
{
    const std::lock_guard<std::mutex> lock (infoLock);
    dropFont();
    pending = path;
}

void SoundFontPlayer::setFileName (const juce::String& path)
{
    const std::lock_guard<std::mutex> lock (infoLock);
    pending = path;
}

void SoundFontPlayer::reclaimRetired()
{
    const std::lock_guard<std::mutex> lock (infoLock);
    fonts.reclaim();
}

std::size_t SoundFontPlayer::retiredFontCount() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return fonts.retiredCount();
}

bool SoundFontPlayer::isLoaded() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return loaded;
}

juce::String SoundFontPlayer::file() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return loadedFile;
}

juce::String SoundFontPlayer::fileName() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return loadedFileName;
}

juce::String SoundFontPlayer::pendingPath() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return pending;
}

SoundFontPlayer::Paths SoundFontPlayer::paths() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return { loadedFile, pending };
}

int SoundFontPlayer::presetCount() const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    return numPresets;
}

const SoundFontPlayer::Engine::Preset* SoundFontPlayer::preset (int index) const
{
    // The pointer leads into the current font and holds only while the caller keeps infoLock,
    // since a publish may free that font. The callers therefore copy what they need before
    // returning.
    const auto& font = fonts.currentData();
    if (font == nullptr || index < 0 || index >= font->engine->presetCount())
        return nullptr;
    return &font->engine->presets[(std::size_t) index];
}

juce::String SoundFontPlayer::presetName (int index) const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    const auto* p = preset (index);
    return p != nullptr ? juce::String (p->name.data()) : juce::String();
}

int SoundFontPlayer::presetBank (int index) const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    const auto* p = preset (index);
    return p != nullptr ? p->bank : -1;
}

int SoundFontPlayer::presetNumber (int index) const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    const auto* p = preset (index);
    return p != nullptr ? p->presetNumber : -1;
}

std::vector<SoundFontPlayer::Engine::Region> SoundFontPlayer::presetRegions (int index) const
{
    const std::lock_guard<std::mutex> lock (infoLock);
    const auto* p = preset (index);
    return p != nullptr ? p->regions : std::vector<Engine::Region>();
}

void SoundFontPlayer::selectPreset (int index)
{
    index = juce::jmax (0, index);
    {
        const std::lock_guard<std::mutex> lock (infoLock);
        // Without a font there is no upper limit to apply, so a preset chosen before loading is
        // kept; installFont sets it to 0 if the font has too few presets.
        if (loaded)
            index = juce::jlimit (0, juce::jmax (0, numPresets - 1), index);
    }
    presetIndex = index;
    settingsDirty = true;
}

void SoundFontPlayer::applyChannelSettings (Engine& engine)
{
    engine.outputMode = Engine::blocks;
    engine.outputSampleRate = sampleRate > 0.0 ? (float) (int) sampleRate : 44100.0f;
    // The engine stays at 0 dB because the output level is applied at the end of renderBlock.
    engine.globalGainDb = 0.0f;
    for (int ch = 0; ch < channelCount; ++ch)
    {
        auto* c = engine.channel (ch);
        if (c == nullptr)
            return;
        c->presetIndex = (juce::uint16) presetIndex.load();
        const auto range = (float) bendRange (ch);
        if (range != c->pitchRange)
        {
            c->pitchRange = range;
            // A centred wheel means no bend whatever the range, so only a bent channel needs its
            // pitch worked out again.
            if (c->pitchWheel != 8192)
                engine.applyChannelPitch (ch);
        }
    }
}

//==================================================================================================
void SoundFontPlayer::resetNoteTracking() noexcept
{
    // Wheel, pressure and controller values are left alone here, so a new font takes over each
    // channel's present state.
    for (auto& channel : noteSlots)
        channel.fill (NoteSlot {});
    keyOffset.fill (0);
    bendAnchor.fill (0);
}

void SoundFontPlayer::applyPendingSettings (const Font& font)
{
    auto& engine = *font.engine;
    // Notes held on the previous font are not sounding in this one; if they stayed in the slots, a
    // glissando would strike them here.
    const bool newFont = font.serial != lastFontSerial;
    if (newFont)
        resetNoteTracking();
    engine.switchingEnabled = pitchMode.load() == 1 ? 1u : 0u;
    engine.crossfadeSeconds = juce::jmax (0.005f, crossfadeMs.load() / 1000.0f);
    // Read once into activeBendsMode, so a setter running during the block cannot change the mode
    // between two events.
    const int mode = bendsMode.load();
    const bool modeChanged = mode != activeBendsMode;
    activeBendsMode = mode;
    const int preset = presetIndex.load();
    for (int ch = 0; ch < channelCount; ++ch)
    {
        auto* c = engine.channel (ch);
        if (c == nullptr)
            continue;
        if (preset != lastAppliedPreset || newFont)
            c->presetIndex = (juce::uint16) juce::jlimit (0, 0xffff, preset);
        const auto range = (float) bendRange (ch);
        if (range != c->pitchRange)
        {
            c->pitchRange = range;
            if (c->pitchWheel != 8192)
                engine.applyChannelPitch (ch);
        }
        // A new mode starts from the semitone nearest the present bend, not from an anchor left by
        // the old mode.
        if (modeChanged)
            bendAnchor[(std::size_t) ch] = roundHalfAway (channelBend (ch));
        applyBend (engine, ch);
        applyChannelGain (engine, ch);
    }
    lastAppliedPreset = preset;
}

void SoundFontPlayer::applyChannelGain (Engine& engine, int ch)
{
    const auto i = (std::size_t) ch;
    // The amount sets how far pressure may lower the gain: pressure 0.5 at amount 0.4 gives 1 -
    // 0.5 * 0.4 = 0.8, and amount 0 gives 1 at any pressure.
    const float fromPressure = 1.0f - (1.0f - pressure[i]) * pressureAmount.load();
    // Volume and expression are squared: controller value 64 is about 0.504, which gives 0.254, or
    // roughly -12 dB.
    engine.setChannelVolume (ch, fromPressure * volume[i] * volume[i] * expression[i] * expression[i]);
}

void SoundFontPlayer::applyBend (Engine& engine, int ch)
{
    const auto i = (std::size_t) ch;
    auto* c = engine.channel (ch);
    if (c == nullptr)
        return;
    // In the stepped modes the anchor replaces this value. From an anchor of 2, a bend of 2.6
    // stays at 2 and 2.7 moves to 3; going back to 2 then takes a bend below 2.35, so a wheel
    // resting near 2.5 does not flutter.
    double b = channelBend (ch);
    if (activeBendsMode != 0)
    {
        // Whole semitones, with 0.65 semitone of hysteresis.
        if (std::abs (b - bendAnchor[i]) > 0.65)
            bendAnchor[i] = roundHalfAway (b);
        b = bendAnchor[i];
    }
    if (activeBendsMode == 1 && keyOffset[i] != bendAnchor[i])
    {
        // Glissando: every held note is struck again on its new key, with the wheel centred.
        for (const auto& slot : noteSlots[i])
        {
            if (slot.note < 0)
                continue;
            // The release uses the old offset and the new strike the anchor: key 60 going from
            // offset 0 to 2 releases 60 and strikes 62. The slot keeps the played key, 60, which
            // its note-off will name.
            engine.channelNoteOff (ch, clampKey (slot.note + keyOffset[i]));
            engine.activeChannel = ch;
            engine.noteOn (c->presetIndex, clampKey (slot.note + bendAnchor[i]), slot.velocity);
        }
        // Updated after the loop, because each release above needs the offset its note was struck
        // with.
        keyOffset[i] = bendAnchor[i];
    }
    const double range = bendRange (ch);
    // The wheel carries what the key offset does not. With anchor 3, offset 0 and range 48 it is 3
    // / 48 * 8192 + 8192 = 8704; in glissando both are equal and it is 8192. A full upward bend
    // would give 16384, hence the limit.
    const int wheel = juce::jlimit (0, 16383, roundHalfAway ((b - keyOffset[i]) / range * 8192.0) + 8192);
    if (wheel != c->pitchWheel)
    {
        c->pitchWheel = (juce::uint16) wheel;
        engine.applyChannelPitch (ch);
    }
}

void SoundFontPlayer::handleMidi (Engine& engine, const juce::uint8* data, int size)
{
    // Only channel messages pass; system messages and data without a status byte are dropped.
    if (size < 1 || data[0] >= 0xf0 || data[0] < 0x80)
        return;
    const int ch = data[0] & 0x0f;
    const auto i = (std::size_t) ch;
    const int type = data[0] & 0xf0;
    const int d1 = size > 1 ? data[1] & 0x7f : 0;
    const int d2 = size > 2 ? data[2] & 0x7f : 0;
    auto& slots = noteSlots[i];

    // A note-on with velocity 0 fails this test and is handled as a note-off below, as MIDI
    // defines it.
    if (type == 0x90 && d2 > 0)
    {
        // The offset is shared by the channel's notes and their releases are worked out from it,
        // so it is set afresh only when none is held. In glissando, key 60 played with the wheel
        // already 2 semitones up then strikes 62.
        const bool anyHeld = std::any_of (slots.begin(), slots.end(), [] (const NoteSlot& s) { return s.note >= 0; });
        if (! anyHeld)
        {
            bendAnchor[i] = roundHalfAway (channelBend (ch));
            keyOffset[i] = activeBendsMode == 1 ? bendAnchor[i] : 0;
            applyBend (engine, ch);
        }
        auto* slot = std::find_if (slots.begin(), slots.end(), [d1] (const NoteSlot& s) { return s.note < 0 || s.note == d1; });
        if (slot == slots.end())
            slot = slots.begin(); // the oldest of eight is overwritten
        slot->note = d1;
        slot->velocity = d2 / 127.0f;
        if (auto* c = engine.channel (ch))
        {
            engine.activeChannel = ch;
            engine.noteOn (c->presetIndex, clampKey (d1 + keyOffset[i]), d2 / 127.0f);
        }
    }
    else if (type == 0x80 || type == 0x90)
    {
        engine.channelNoteOff (ch, clampKey (d1 + keyOffset[i]));
        // All slots are searched, as a key can sit in two: a strike takes the first slot that is
        // free or has the key, and the free one may come first.
        for (auto& s : slots)
            if (s.note == d1)
                s = NoteSlot {};
    }
    else if (type == 0xe0)
    {
        // The low 7 bits come first: data bytes 0 and 64 give 64 * 128 = 8192, the centre.
        pitchWheel[i] = d1 | (d2 << 7);
        applyBend (engine, ch);
    }
    else if (type == 0xd0)
    {
        pressure[i] = d1 / 127.0f;
        applyChannelGain (engine, ch);
    }
    else if (type == 0xb0)
    {
        if (d1 == 7 || d1 == 11)
        {
            (d1 == 7 ? volume : expression)[i] = d2 / 127.0f;
            // Volume and expression are not passed on as controllers, because they reach the
            // engine multiplied with pressure as one channel gain.
            applyChannelGain (engine, ch);
        }
        else if (d1 == 1 || d1 == 10 || d1 == 64 || d1 == 120 || d1 == 123)
        {
            // Modulation, pan, sustain pedal, all sound off and all notes off go to the engine;
            // other controllers are ignored.
            engine.channelControl (ch, d1, d2);
            // Forgetting the notes keeps a later glissando from striking again what was just
            // silenced.
            if (d1 == 120 || d1 == 123)
                slots.fill (NoteSlot {});
        }
    }
}

void SoundFontPlayer::renderSpan (Engine& engine, juce::AudioBuffer<float>& audio, int start, int end)
{
    while (start < end)
    {
        const int n = juce::jmin (blockSize, end - start);
        engine.renderFloat (renderBuffer.data(), n);
        audio.copyFrom (0, start, renderBuffer.data(), n);
        // The right channel follows the n left samples directly: with n = 100 it starts at index
        // 100, whatever blockSize is.
        audio.copyFrom (1, start, renderBuffer.data() + n, n);
        start += n;
    }
}

void SoundFontPlayer::flushForRender()
{
    const auto claim = fonts.claim();
    if (! claim)
        return;
    auto& engine = *claim->engine;
    for (auto& voice : engine.voicePool())
        if (! voice.isFree())
            engine.endVoiceQuick (voice);

    const auto anyActive = [&engine] {
        for (const auto& voice : engine.voicePool())
            if (! voice.isFree())
                return true;
        return false;
    };
    if (blockSize > 0 && ! renderBuffer.empty())
        for (int pass = 0; pass < 400 && anyActive(); ++pass)
            engine.renderFloat (renderBuffer.data(), juce::jmin (blockSize, 256));

    // Nothing of an earlier render carries over: a pedal left down, a bent wheel or a pan.
    engine.resetChannels();
    pitchWheel.fill (8192);
    applyChannelSettings (engine);
    volume.fill (1.0f);
    expression.fill (1.0f);
    pressure.fill (1.0f);
    resetNoteTracking();
    // applyChannelSettings does not send channel gains, so the flag makes the next block send the
    // ones reset above.
    settingsDirty = true;
}

void SoundFontPlayer::renderBlock (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
{
    // Cleared first, so the early return below leaves silence. MIDI in such a block is not
    // tracked.
    audio.clear();
    renders.fetch_add (1);
    // Held until the function returns, so a font replaced meanwhile is not freed under the render.
    const auto claim = fonts.claim();
    const int numSamples = audio.getNumSamples();
    if (! claim || audio.getNumChannels() < 2 || numSamples <= 0 || blockSize <= 0)
        return;

    const Font& font = *claim.get();
    auto& engine = *font.engine;
    // The flag is cleared before the settings are read, so a setter running meanwhile raises it
    // for the next block. The serial catches a font published just before installFont raises the
    // flag.
    if (settingsDirty.exchange (false) || font.serial != lastFontSerial)
        applyPendingSettings (font);
    // Stored after applyPendingSettings, which compares it to detect a new font.
    lastFontSerial = font.serial;

    int position = 0;
    for (const auto metadata : midi)
    {
        // The position cannot go backwards or past the block: in a block of 512, an event at 600
        // is applied at 512, after the audio.
        const int at = juce::jlimit (position, numSamples, metadata.samplePosition);
        renderSpan (engine, audio, position, at);
        position = at;
        handleMidi (engine, metadata.data, metadata.numBytes);
    }
    renderSpan (engine, audio, position, numSamples);
    int sounding = 0;
    for (const auto& voice : engine.voicePool())
        sounding += voice.isFree() ? 0 : 1;
    soundingVoices.store (sounding, std::memory_order_relaxed);

    // Each sample covers 0.5% of the remaining distance, so a level change is about 63% done after
    // 200 samples. currentGain carries the glide into the next block.
    glimmerkey::instruments::SoftClipOutput::apply (audio, currentGain, targetGain.load(), 0.005f);
}
