// The CLAP plug-in running in this process, so the tests can reach its processor as the window
// would: an edit of the sketch reaches the host as state.mark_dirty, and the sidechain port the
// host sees is the processor's.
#include "ClapTestHost.h"

#include "clap/ClapPlugin.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <poll.h>
#include <vector>

namespace
{
juce::AudioProcessor* makeProcessor()
{
    return new GlimmerkeyAudioProcessor();
}

/** Lets the plug-in's message loop run on the host's fds, and answers its callback requests, until
    `done` or `ms` milliseconds passed. */
template <typename Done>
void runHostLoop (ClapTestHost& host, const clapabi::Plugin* plugin, int ms, Done done)
{
    int answered = 0;
    for (int i = 0; i < ms / 5 && ! done(); ++i)
    {
        host.pumpFds (plugin);
        if (host.callbackRequests > answered)
        {
            answered = host.callbackRequests;
            plugin->onMainThread (plugin);
        }
        poll (nullptr, 0, 5);
    }
}

const clapabi::PluginDescriptor inProcessDescriptor { clapabi::abiVersion, "test.glimmerkey", "Glimmerkey", "", "", "", "", "", "", nullptr };
} // namespace

TEST (ClapInProcess, TheVoiceSidechainPortIsLiveWithTheChannelsItReports)
{
    // A CLAP host cannot switch a port on: the port it is shown is the bus the recorder reads.
    ClapTestHost host;
    auto* wrapper = new ClapPlugin (host.host(), &inProcessDescriptor, makeProcessor);
    const auto* plugin = wrapper->clapPlugin();
    ASSERT_TRUE (plugin->init (plugin));
    const auto* ports = static_cast<const clapabi::PluginAudioPorts*> (plugin->getExtension (plugin, clapabi::extAudioPorts));
    clapabi::AudioPortInfo info {};
    ASSERT_TRUE (ports->get (plugin, 0, true, &info));
    EXPECT_STREQ (info.name, "Voice Sidechain");
    auto* processor = wrapper->audioProcessor();
    ASSERT_TRUE (processor->getBus (true, 0)->isEnabled());
    EXPECT_EQ ((uint32_t) processor->getTotalNumInputChannels(), info.channelCount);
    EXPECT_EQ (info.channelCount, 2u);
    plugin->destroy (plugin);
}

TEST (ClapInProcess, ASketchEditMarksTheHostsProjectDirtyOnce)
{
    ClapTestHost host;
    auto* wrapper = new ClapPlugin (host.host(), &inProcessDescriptor, makeProcessor);
    const auto* plugin = wrapper->clapPlugin();
    ASSERT_TRUE (plugin->init (plugin));
    auto* processor = dynamic_cast<GlimmerkeyAudioProcessor*> (wrapper->audioProcessor());
    ASSERT_NE (processor, nullptr);

    // Nothing edited: nothing to tell.
    runHostLoop (host, plugin, 800, [] { return false; });
    EXPECT_EQ (host.dirtyMarks, 0);

    glimmerkey::model::NoteData note;
    note.noteNumber = 60;
    note.lengthBeats = 1.0;
    processor->getMainSequence().addNote (note);
    runHostLoop (host, plugin, 3000, [&] { return host.dirtyMarks > 0; });
    EXPECT_EQ (host.dirtyMarks, 1);

    // A state the host loads is the host's own: no mark.
    clapabi::OutputStream out {};
    std::vector<char> saved;
    out.context = &saved;
    out.write = [] (const clapabi::OutputStream* s, const void* data, uint64_t size) -> int64_t {
        auto& bytes = *static_cast<std::vector<char>*> (s->context);
        bytes.insert (bytes.end(), static_cast<const char*> (data), static_cast<const char*> (data) + size);
        return (int64_t) size;
    };
    const auto* state = static_cast<const clapabi::PluginState*> (plugin->getExtension (plugin, clapabi::extState));
    ASSERT_TRUE (state->save (plugin, &out));
    struct Reader
    {
        std::vector<char>* bytes;
        size_t at = 0;
    } reader { &saved };
    clapabi::InputStream in {};
    in.context = &reader;
    in.read = [] (const clapabi::InputStream* s, void* data, uint64_t size) -> int64_t {
        auto& r = *static_cast<Reader*> (s->context);
        const auto n = std::min<uint64_t> (size, r.bytes->size() - r.at);
        std::memcpy (data, r.bytes->data() + r.at, n);
        r.at += n;
        return (int64_t) n;
    };
    ASSERT_TRUE (state->load (plugin, &in));
    runHostLoop (host, plugin, 800, [] { return false; });
    EXPECT_EQ (host.dirtyMarks, 1);

    plugin->destroy (plugin);
}
