#include "processor/state/RootAttributeRows.h"

#include "prefs/Preferences.h"
#include "processor/BlockTimeline.h"
#include "processor/MidiPorts.h"
#include "processor/SketchDocument.h"
#include "processor/TransportState.h"
#include "processor/state/ExistingFile.h"

#include <tuple>

namespace glimmerkey::processor::state::rows
{
SoundFontPlayer& soundFontOf (const StateParts& p)
{
    return p.instruments.soundFont();
}

BuiltInSampler& samplerOf (const StateParts& p)
{
    return p.instruments.sampler();
}

Live timeSignature()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { std::tie (a.timeSigNum, a.timeSigDen) = p.transport.timeSignature(); };
    live.apply = [] (const StateParts& p, const S& a) { p.transport.setTimeSignature (a.timeSigNum, a.timeSigDen); };
    live.step = LiveStep::transport;
    return live;
}

/** Never saved on; a restore takes what the block says. */
Live followHost()
{
    Live live;
    live.take = [] (const StateParts&, S& a) { a.timeSigFollowHost = false; };
    live.apply = [] (const StateParts& p, const S& a) { p.settings.timeSigFollowHost.store (a.timeSigFollowHost); };
    live.step = LiveStep::transport;
    return live;
}

/** The host's tempo while it reports one; only a stand-alone app takes a stored tempo back. */
Live tempo()
{
    Live live;
    live.take = [] (const StateParts& p, S& a)
    {
        a.tempoBpm = p.hostTransport.hostPositionReported.load() ? p.hostTransport.hostTempo.load() : p.settings.tempoBpm.load();
    };
    live.apply = [] (const StateParts& p, const S& a)
    {
        if (a.hasTempoBpm && p.host.runsStandalone())
        {
            p.settings.tempoBpm.store (a.tempoBpm);
            p.hostTransport.hostTempo.store (a.tempoBpm);
        }
    };
    live.step = LiveStep::transport;
    return live;
}

/** "loopWrapStart" and "loopEndEffective": the playback range. */
Live playbackRange()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { std::tie (a.loopWrapStart, a.loopEndEffective) = p.transport.playbackRange(); };
    live.apply = [] (const StateParts& p, const S& a) { p.transport.setPlaybackRange (a.loopWrapStart, a.loopEndEffective); };
    live.step = LiveStep::transport;
    return live;
}

Live bitwigAudioNotice()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.iaOffBitwig = p.sketch.store().iaOffBitwig; };
    live.apply = [] (const StateParts& p, const S& a) { p.sketch.store().iaOffBitwig = a.iaOffBitwig; };
    live.step = LiveStep::output;
    return live;
}

/** The note-width source lives in the preferences (in memory only). */
Live widthSource()
{
    Live live;
    live.take = [] (const StateParts&, S& a) { a.assignWidthSrc = prefs::Preferences::instance().assignWidthSource; };
    live.apply = [] (const StateParts&, const S& a)
    {
        if (auto& preferences = prefs::Preferences::instance(); preferences.assignWidthSource != a.assignWidthSrc)
            preferences.setAssignWidthSource (a.assignWidthSrc);
    };
    live.step = LiveStep::look;
    return live;
}

/** "useBuiltInSynth", "useSamplerMode" and "useSoundFontMode" stand for the instrument mode. */
Live instrumentChoice()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { setInstrumentFlags (a, p.instruments.instrumentMode()); };
    live.apply = [] (const StateParts& p, const S& a) { p.instruments.setInstrumentMode (instrumentModeFromFlags (a)); };
    live.step = LiveStep::instrument;
    return live;
}

/** The loaded font when its file still exists, else the path a restore could not load yet. */
Live soundFontFile()
{
    Live live;
    live.take = [] (const StateParts& p, S& a)
    {
        // Both paths in one read: a load on the message thread may swap one for the other meanwhile.
        const auto paths = p.instruments.soundFont().paths();
        a.bisSfFile = existingFile (paths.file) ? paths.file : paths.pending;
    };
    return live;
}

/** The sample's file, left empty when the file is gone, and its zone ("bisSmpRoot" to
    "bisSmpEnd" and "bisSmpXfade"), in one read: a load on the message thread may replace them
    meanwhile. */
Live samplerFile()
{
    Live live;
    live.take = [] (const StateParts& p, S& a)
    {
        const auto zone = p.instruments.sampler().zoneValues();
        a.bisSmpFile = existingFile (zone.filePath) ? zone.filePath : juce::String();
        a.bisSmpRoot = zone.rootNote;
        a.bisSmpLoopMode = zone.loopMode;
        a.bisSmpLoopStart = zone.loopStart;
        a.bisSmpLoopEnd = zone.loopEnd;
        a.bisSmpStart = zone.playStart;
        a.bisSmpEnd = zone.playEnd;
        a.bisSmpXfade = zone.crossfade;
    };
    return live;
}

/** The open inputs (in a stand-alone app, the ones its wrapper opens) and those a restore could not open. */
Live inputPorts()
{
    Live live;
    live.take = [] (const StateParts& p, S& a)
    {
        const auto& store = p.sketch.store();
        auto inputs = p.host.runsStandalone() ? store.standaloneMidiInputs : p.ports.externalInput().getEnabledInputIds();
        inputs.addArray (store.unopenedMidiInputs);
        inputs.removeDuplicates (false);
        a.midiInDev = inputs.joinIntoString ("|");
    };
    return live;
}

Live outputPort()
{
    Live live;
    live.take = [] (const StateParts& p, S& a)
    {
        auto& bridge = p.ports.bridge();
        a.midiOutDev = bridge.isOpen() ? bridge.getOutputId() : p.sketch.store().unopenedMidiOutput;
    };
    return live;
}

Live outputRate()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.midiOutRate = p.ports.bridge().getRate(); };
    live.apply = [] (const StateParts& p, const S& a) { p.ports.bridge().setRate (a.midiOutRate); };
    live.step = LiveStep::ports;
    return live;
}

Live sketchFile()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.sketchPath = p.sketch.store().sketchFilePath; };
    return live;
}

Live instanceName()
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.instanceName = p.sketch.store().instanceName; };
    return live;
}
} // namespace glimmerkey::processor::state::rows
