#pragma once

// Drives the built CLAP plug-in through its C interface: the loaded library, one instance, a
// process call with its buffers and events, and memory streams for the state extension.
#include "ClapTestHost.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace clapdriver
{
inline constexpr const char* pluginId = "com.brantwell.glimmerkey";

/** The plug-in keeps its settings under $HOME/.config. The tests give it a home of its own, so
    they neither read nor change the user's settings, with per-note expressions switched on
    (they take effect only inside the host that reads them, "Bitwig Studio"). */
inline std::string givePluginAHomeOfItsOwn()
{
    static glimmerkey::test::TempFolder home;
    const auto settings = home.get().getChildFile (".config/Glimmerkey/settings.json");
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText ("{ \"clapNoteExpressions\": true }");
    setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
    // A run may give the tests another build's plug-in: the Release one a user installs.
    if (const char* other = std::getenv ("GK_TEST_CLAP_BINARY"); other != nullptr && *other != '\0')
        return other;
    return GK_CLAP_BINARY;
}

inline ClapLibrary& library()
{
    static ClapLibrary lib (givePluginAHomeOfItsOwn());
    return lib;
}

/** One plug-in instance, destroyed with the fixture. */
struct Instance
{
    const clapabi::Plugin* plugin = nullptr;

    explicit Instance (const ClapTestHost& host)
    {
        if (library().factory != nullptr)
            plugin = library().factory->createPlugin (library().factory, host.host(), pluginId);
    }
    ~Instance()
    {
        if (plugin != nullptr)
            plugin->destroy (plugin);
    }

    template <typename Extension>
    const Extension* ext (const char* id) const { return static_cast<const Extension*> (plugin->getExtension (plugin, id)); }

    bool initAndActivate (uint32_t maxFrames = 512)
    {
        return plugin->init (plugin) && plugin->activate (plugin, 48000.0, 1, maxFrames) && plugin->startProcessing (plugin);
    }
};

/** Audio buffers and a call to process with given input events. */
struct Block
{
    std::vector<float> left, right, sideLeft, sideRight;
    float* outs[2];
    float* ins[2];
    clapabi::AudioBuffer output {}, input {};
    InputList in;
    EventList out;
    clapabi::TransportEvent transport {};
    clapabi::Process process {};

    explicit Block (uint32_t frames)
        : left (frames, 0.5f), right (frames, 0.5f), sideLeft (frames, 0.25f), sideRight (frames, 0.25f)
    {
        outs[0] = left.data();
        outs[1] = right.data();
        ins[0] = sideLeft.data();
        ins[1] = sideRight.data();
        output.data32 = outs;
        output.channelCount = 2;
        input.data32 = ins;
        input.channelCount = 2;
        process.framesCount = frames;
        process.audioOutputs = &output;
        process.audioOutputsCount = 1;
        process.audioInputs = &input;
        process.audioInputsCount = 1;
        process.inEvents = &in.list;
        process.outEvents = &out.queue;
    }

    void setTransport (double beats, double tempo, bool playing)
    {
        transport.header = { sizeof (transport), 0, 0, clapabi::eventTransport, 0 };
        transport.flags = clapabi::transportHasTempo | clapabi::transportHasBeatsTimeline | clapabi::transportHasSecondsTimeline
                          | clapabi::transportHasTimeSignature | (playing ? clapabi::transportIsPlaying : 0u);
        transport.tempo = tempo;
        transport.songPosBeats = (int64_t) std::llround (beats * clapabi::fixedPointFactor);
        transport.songPosSeconds = (int64_t) std::llround (beats * 60.0 / tempo * clapabi::fixedPointFactor);
        transport.timeSigNumerator = 4;
        transport.timeSigDenominator = 4;
        process.transport = &transport;
    }

    int32_t run (const clapabi::Plugin* plugin) { return plugin->process (plugin, &process); }
};

inline clapabi::NoteEvent note (uint16_t type, int key, uint32_t time, int channel = 0)
{
    clapabi::NoteEvent e {};
    e.header = { sizeof (e), time, 0, type, 0 };
    e.noteId = -1;
    e.portIndex = 0;
    e.channel = (int16_t) channel;
    e.key = (int16_t) key;
    e.velocity = 0.8;
    return e;
}

inline clapabi::MidiEvent midiEvent (uint8_t a, uint8_t b, uint8_t c, uint32_t time)
{
    clapabi::MidiEvent e {};
    e.header = { sizeof (e), time, 0, clapabi::eventMidi, 0 };
    e.data[0] = a;
    e.data[1] = b;
    e.data[2] = c;
    return e;
}


/** A memory stream for the state extension; can be told to fail or to move one byte at a time. */
struct Stream
{
    std::vector<uint8_t> bytes;
    size_t readPos = 0;
    bool fail = false, trickle = false;
    clapabi::OutputStream out { this, write };
    clapabi::InputStream in { this, read };

    static int64_t write (const clapabi::OutputStream* s, const void* data, uint64_t size)
    {
        auto& self = *static_cast<Stream*> (s->context);
        if (self.fail)
            return -1;
        const auto n = self.trickle ? std::min<uint64_t> (size, 1) : size;
        const auto* p = static_cast<const uint8_t*> (data);
        self.bytes.insert (self.bytes.end(), p, p + n);
        return (int64_t) n;
    }
    static int64_t read (const clapabi::InputStream* s, void* data, uint64_t size)
    {
        auto& self = *static_cast<Stream*> (s->context);
        if (self.fail)
            return -1;
        auto n = std::min<uint64_t> (size, self.bytes.size() - self.readPos);
        if (self.trickle)
            n = std::min<uint64_t> (n, 1);
        if (n > 0)
            std::memcpy (data, self.bytes.data() + self.readPos, n);
        self.readPos += n;
        return (int64_t) n;
    }
};
} // namespace clapdriver
