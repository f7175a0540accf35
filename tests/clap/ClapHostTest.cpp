// Loads the built CLAP plug-in the way a host does and drives it through its C interface.
#include "ClapTestDriver.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <atomic>
#include <set>
#include <thread>

using namespace clapdriver;

namespace
{
/** A plain X11 window as a host would make it, through libX11 loaded at run time; window is 0
    without a display. Like a real host it keeps X errors from ending the process (a display
    without a window manager lacks some atoms that JUCE asks for). */
struct HostX11Window
{
    // Stays open after the constructor, because the destructor looks up its two functions through
    // it.
    void* lib = nullptr;
    void* display = nullptr;
    unsigned long window = 0;

    HostX11Window (int width, int height)
    {
        // Each early return leaves window at 0, which is what the caller tests. Without DISPLAY
        // the library is not even loaded.
        if (std::getenv ("DISPLAY") == nullptr || (lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) == nullptr)
            return;
        // No X11 header is included, so these casts spell the signatures by hand: a Display
        // pointer is passed as void* and a window id as unsigned long. The compiler cannot check
        // them against the library.
        auto openDisplay = (void* (*) (const char*)) dlsym (lib, "XOpenDisplay");
        auto defaultRoot = (unsigned long (*) (void*)) dlsym (lib, "XDefaultRootWindow");
        auto create = (unsigned long (*) (void*, unsigned long, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long))
            dlsym (lib, "XCreateSimpleWindow");
        auto map = (int (*) (void*, unsigned long)) dlsym (lib, "XMapWindow");
        auto sync = (int (*) (void*, int)) dlsym (lib, "XSync");
        auto setErrorHandler = (void* (*) (int (*) (void*, void*))) dlsym (lib, "XSetErrorHandler");
        // The display is opened last, once every function is known to be there; a null name makes
        // Xlib use DISPLAY.
        if (openDisplay == nullptr || defaultRoot == nullptr || create == nullptr || map == nullptr || sync == nullptr
            || setErrorHandler == nullptr || (display = openDisplay (nullptr)) == nullptr)
            return;
        // Installed before the first request that could raise an error, since Xlib's default
        // handler ends the process.
        setErrorHandler ([] (void*, void*) { return 0; });
        window = create (display, defaultRoot (display), 0, 0, (unsigned) width, (unsigned) height, 0, 0, 0);
        map (display, window);
        // Requests are buffered on the client side. Waiting for the server here makes sure the
        // window exists before its id is handed to code that may use another connection.
        sync (display, 0);
    }

    ~HostX11Window()
    {
        // Undoes only what the constructor reached, the window before the connection it belongs
        // to.
        if (display != nullptr)
        {
            if (window != 0)
                ((int (*) (void*, unsigned long)) dlsym (lib, "XDestroyWindow")) (display, window);
            ((int (*) (void*)) dlsym (lib, "XCloseDisplay")) (display);
        }
    }
};

} // namespace

// Checks the library's exported surface: the entry, its one factory and the one descriptor. The
// fatal assertions guard pointers that later lines go through.
TEST (ClapHost, ExportsOnlyTheEntryAndDescribesThePlugin)
{
    auto& lib = library();
    ASSERT_NE (lib.handle, nullptr) << dlerror();
    ASSERT_NE (lib.entry, nullptr);
    EXPECT_TRUE (clapabi::isCompatible (lib.entry->clapVersion));
    // JUCE's own creation function must stay hidden, as a symbol of the same name in another JUCE
    // plug-in could otherwise be mixed up with it.
    EXPECT_EQ (dlsym (lib.handle, "createPluginFilter"), nullptr);
    EXPECT_EQ (lib.entry->getFactory ("clap.no-such-factory"), nullptr);
    EXPECT_EQ (lib.entry->getFactory (nullptr), nullptr);
    ASSERT_NE (lib.factory, nullptr);

    ASSERT_EQ (lib.factory->getPluginCount (lib.factory), 1u);
    // With a count of 1, index 1 is the first one out of range.
    EXPECT_EQ (lib.factory->getPluginDescriptor (lib.factory, 1), nullptr);
    const auto* d = lib.factory->getPluginDescriptor (lib.factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_STREQ (d->id, pluginId);
    EXPECT_STREQ (d->name, "Glimmerkey MIDI FX");
    EXPECT_STREQ (d->vendor, "Brantwell");
    // Has to change together with the plug-in's version number.
    EXPECT_STREQ (d->version, "0.9.101");
    ASSERT_NE (d->features, nullptr);
    EXPECT_STREQ (d->features[0], "note-effect");

    ClapTestHost host;
    // An unknown id, a missing host and a missing id are each tried alone, with the other
    // arguments valid.
    EXPECT_EQ (lib.factory->createPlugin (lib.factory, host.host(), "com.other.plugin"), nullptr);
    EXPECT_EQ (lib.factory->createPlugin (lib.factory, nullptr, pluginId), nullptr);
    EXPECT_EQ (lib.factory->createPlugin (lib.factory, host.host(), nullptr), nullptr);
}

// Climbs the CLAP life cycle one step at a time (created, initialised, active, processing) and at
// each step tries calls that belong to another one. A refused call must leave the state as it was,
// which the next successful step shows.
TEST (ClapHost, CallsInTheWrongOrderFailWithoutHarm)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_NE (p, nullptr);
    Block block (256);

    // Not initialised yet.
    EXPECT_FALSE (p->activate (p, 48000.0, 1, 512));
    EXPECT_FALSE (p->startProcessing (p));
    EXPECT_EQ (block.run (p), clapabi::processError);
    EXPECT_EQ (p->getExtension (p, clapabi::extState), nullptr);
    // These return nothing, so what counts is that they do not crash and that init still succeeds
    // afterwards.
    p->deactivate (p);
    p->stopProcessing (p);
    p->reset (p);
    p->onMainThread (p);

    ASSERT_TRUE (p->init (p));
    // A second init is refused while the first stays in force, as the calls below rely on it.
    EXPECT_FALSE (p->init (p));
    EXPECT_EQ (p->getExtension (p, "clap.unknown-extension"), nullptr);
    EXPECT_EQ (p->getExtension (p, nullptr), nullptr);
    EXPECT_FALSE (p->startProcessing (p));
    EXPECT_EQ (block.run (p), clapabi::processError);

    // A rate of zero, a rate that is not a number and a largest block of zero frames are refused,
    // and none of them may leave the plug-in half active: the valid call that follows must
    // succeed.
    EXPECT_FALSE (p->activate (p, 0.0, 1, 512));
    EXPECT_FALSE (p->activate (p, std::nan (""), 1, 512));
    EXPECT_FALSE (p->activate (p, 48000.0, 1, 0));
    ASSERT_TRUE (p->activate (p, 48000.0, 1, 512));
    EXPECT_FALSE (p->activate (p, 48000.0, 1, 512));
    EXPECT_EQ (block.run (p), clapabi::processError); // not started

    ASSERT_TRUE (p->startProcessing (p));
    EXPECT_FALSE (p->startProcessing (p));
    EXPECT_EQ (p->process (p, nullptr), clapabi::processError);
    // 1024 frames exceed the 512 promised in activate, so the block is refused instead of
    // overrunning buffers sized for 512.
    Block tooLong (1024);
    EXPECT_EQ (tooLong.run (p), clapabi::processError);

    // A block with every pointer missing still runs.
    Block bare (64);
    bare.process.audioOutputs = nullptr;
    bare.process.audioInputs = nullptr;
    bare.process.inEvents = nullptr;
    bare.process.outEvents = nullptr;
    EXPECT_EQ (bare.run (p), clapabi::processContinue);

    // Deactivating while processing is refused; destroying while processing is not.
    p->deactivate (p);
    // Another good block shows that the plug-in is still active and processing after the refused
    // call.
    EXPECT_EQ (block.run (p), clapabi::processContinue);
}

// Asks the extensions for what a host reads before it activates anything; no activate call is made
// in this test.
TEST (ClapHost, PortsParametersAndLatency)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (p->init (p));

    const auto* audio = instance.ext<clapabi::PluginAudioPorts> (clapabi::extAudioPorts);
    ASSERT_NE (audio, nullptr);
    ASSERT_EQ (audio->count (p, false), 1u);
    clapabi::AudioPortInfo info {};
    ASSERT_TRUE (audio->get (p, 0, false, &info));
    EXPECT_STREQ (info.name, "Output");
    EXPECT_EQ (info.channelCount, 2u);
    EXPECT_STREQ (info.portType, "stereo");
    EXPECT_NE (info.flags & clapabi::audioPortIsMain, 0u);
    ASSERT_EQ (audio->count (p, true), 1u);
    ASSERT_TRUE (audio->get (p, 0, true, &info));
    EXPECT_STREQ (info.name, "Voice Sidechain");
    // The sidechain must not carry the main flag, or a host could route the track's main signal
    // into it. The info struct is reused, so the answer also has to overwrite the output port's
    // values.
    EXPECT_EQ (info.flags & clapabi::audioPortIsMain, 0u);
    EXPECT_FALSE (audio->get (p, 1, false, &info));
    EXPECT_FALSE (audio->get (p, 0, false, nullptr));

    const auto* notes = instance.ext<clapabi::PluginNotePorts> (clapabi::extNotePorts);
    ASSERT_NE (notes, nullptr);
    ASSERT_EQ (notes->count (p, true), 1u);
    ASSERT_EQ (notes->count (p, false), 1u);
    clapabi::NotePortInfo noteInfo {};
    ASSERT_TRUE (notes->get (p, 0, true, &noteInfo));
    // The input port takes MIDI only, while the output port offers both forms and the host picks
    // one.
    EXPECT_EQ (noteInfo.supportedDialects & clapabi::dialectClap, 0u);
    EXPECT_NE (noteInfo.supportedDialects & clapabi::dialectMidi, 0u);
    ASSERT_TRUE (notes->get (p, 0, false, &noteInfo));
    EXPECT_NE (noteInfo.supportedDialects & clapabi::dialectClap, 0u);
    EXPECT_NE (noteInfo.supportedDialects & clapabi::dialectMidi, 0u);
    EXPECT_EQ (noteInfo.preferredDialect, (uint32_t) clapabi::dialectMidi); // not a host that reads CLAP notes

    const auto* params = instance.ext<clapabi::PluginParams> (clapabi::extParams);
    ASSERT_NE (params, nullptr);
    const auto count = params->count (p);
    for (uint32_t i = 0; i < count; ++i)
    {
        clapabi::ParamInfo pi {};
        ASSERT_TRUE (params->getInfo (p, i, &pi));
        // Ids equal indices, which is why count can serve below as an id that no parameter has.
        EXPECT_EQ (pi.id, i);
        // For a parameter whose range starts at 0, a getValue that reports success without writing
        // leaves -1 and fails the range check.
        double value = -1.0;
        ASSERT_TRUE (params->getValue (p, pi.id, &value));
        EXPECT_GE (value, pi.minValue);
        EXPECT_LE (value, pi.maxValue);
        char text[64];
        EXPECT_TRUE (params->valueToText (p, pi.id, value, text, sizeof (text)));
    }
    clapabi::ParamInfo missing {};
    EXPECT_FALSE (params->getInfo (p, count, &missing));
    double value = 0.0;
    EXPECT_FALSE (params->getValue (p, count, &value));
    EXPECT_FALSE (params->getValue (p, 0, nullptr));
    EXPECT_FALSE (params->textToValue (p, count, "1", &value));
    // Both lists may be missing; the call must simply return.
    params->flush (p, nullptr, nullptr);

    const auto* latency = instance.ext<clapabi::PluginLatency> (clapabi::extLatency);
    ASSERT_NE (latency, nullptr);
    EXPECT_EQ (latency->get (p), 0u);
}

// Runs 16 consecutive blocks with valid, malformed and late events mixed together, and checks that
// whatever comes out is something a host can accept. It then takes the same instance through a
// second activation.
TEST (ClapHost, ProcessesNotesWithAMovingTransportIntoWellFormedOutput)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (instance.initAndActivate());

    constexpr uint32_t frames = 512;
    double beats = 0.0;
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        Block block (frames);
        block.setTransport (beats, 120.0, true);
        block.in.add (note (clapabi::eventNoteOn, 60 + i, 10));
        // A pitch bend on the second channel: low byte 0 and high byte 0x50 make 10240, which is
        // 2048 above the centre of 8192.
        block.in.add (midiEvent (0xe1, 0, 0x50, 20));
        block.in.add (note (clapabi::eventNoteOff, 60 + i, 400));
        block.in.add (note (clapabi::eventNoteOn, 200, 0));             // out-of-range key: ignored
        block.in.add (midiEvent (0x12, 0, 0, 30));                     // not a status byte: ignored
        // The events are added with times 10, 20, 400, 0, 30 and 612, so the input is not in time
        // order, yet the output below must be.
        block.in.add (note (clapabi::eventNoteOn, 64, frames + 100));  // late: held inside the block
        ASSERT_EQ (block.run (p), clapabi::processContinue);

        for (float s : block.left)
            ASSERT_EQ (s, 0.0f); // a MIDI effect's audio is silent
        uint32_t lastTime = 0;
        for (size_t e = 0; e < block.out.events.size(); ++e)
        {
            const auto& h = block.out.at (e);
            EXPECT_EQ (h.spaceId, clapabi::coreEventSpace);
            // Each time must lie inside the block and not before the one ahead of it; equal times
            // are fine.
            EXPECT_LT (h.time, frames);
            EXPECT_GE (h.time, lastTime);
            lastTime = h.time;
            // A MIDI message has to start with a status byte, so its top bit is set. Other events
            // must be of a listed type.
            if (h.type == clapabi::eventMidi)
                EXPECT_GE (block.out.as<clapabi::MidiEvent> (e).data[0], 0x80);
            else
                EXPECT_TRUE (h.type == clapabi::eventNoteOn || h.type == clapabi::eventNoteOff
                             || h.type == clapabi::eventNoteExpression || h.type == clapabi::eventParamValue
                             || h.type == clapabi::eventParamGestureBegin || h.type == clapabi::eventParamGestureEnd)
                    << h.type;
        }
        // At 120 BPM two beats pass per second, so 512 frames at 48000 Hz advance the transport by
        // about 0.0213 beats and the blocks join without a jump.
        beats += frames / 48000.0 * 2.0;
    }

    p->stopProcessing (p);
    p->reset (p);
    p->deactivate (p);
    // The rate and the block limits differ from before, so anything prepared for the first
    // activation has to be rebuilt.
    ASSERT_TRUE (p->activate (p, 44100.0, 32, 256));
    ASSERT_TRUE (p->startProcessing (p));
    Block block (256);
    EXPECT_EQ (block.run (p), clapabi::processContinue);
}

// Saves one instance, loads the bytes into a second and saves that one; then both directions are
// tried with streams that fail, are empty or are missing.
TEST (ClapHost, StateRoundTripsThroughStreamsAndRejectsBrokenOnes)
{
    ClapTestHost host;
    Instance first (host), second (host);
    ASSERT_TRUE (first.plugin->init (first.plugin));
    ASSERT_TRUE (second.plugin->init (second.plugin));
    const auto* state = first.ext<clapabi::PluginState> (clapabi::extState);
    ASSERT_NE (state, nullptr);

    Stream saved;
    saved.trickle = true; // a host stream that takes one byte per call
    ASSERT_TRUE (state->save (first.plugin, &saved.out));
    ASSERT_FALSE (saved.bytes.empty());

    // Reading starts at the first byte, whatever the stream did while it was written.
    saved.readPos = 0;
    ASSERT_TRUE (state->load (second.plugin, &saved.in));
    EXPECT_NE (host.rescanFlags & clapabi::rescanValues, 0u); // the host reads the loaded values
    Stream again;
    ASSERT_TRUE (state->save (second.plugin, &again.out));
    // Compared byte for byte, so saving must be repeatable: anything that varies between two saves
    // of the same state would break this.
    EXPECT_EQ (again.bytes, saved.bytes);

    // Fails on both sides, so save and load must each pass a stream error on as false.
    Stream broken;
    broken.fail = true;
    EXPECT_FALSE (state->save (first.plugin, &broken.out));
    EXPECT_FALSE (state->load (first.plugin, &broken.in));
    Stream empty;
    EXPECT_FALSE (state->load (first.plugin, &empty.in));
    EXPECT_FALSE (state->save (first.plugin, nullptr));
    EXPECT_FALSE (state->load (first.plugin, nullptr));

    Stream garbage;
    // Nine bytes that are no saved state. The answer is left open, and the save that follows is
    // the real check.
    garbage.bytes = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    state->load (first.plugin, &garbage.in); // whatever it answers, the plug-in keeps working
    Stream after;
    EXPECT_TRUE (state->save (first.plugin, &after.out));
}

// Two instances share one message loop but have a timer each. Destroying them one after the other
// shows that the shared descriptors stay registered until the last one goes.
TEST (ClapHost, JuceEventLoopRunsOnTheHostsFdsAndTimers)
{
    ClapTestHost host;
    {
        Instance a (host), b (host);
        ASSERT_TRUE (a.plugin->init (a.plugin));
        ASSERT_TRUE (b.plugin->init (b.plugin));
        EXPECT_FALSE (host.fds.empty()); // JUCE's message queue at least
        EXPECT_EQ (host.timers.size(), 2u);

        const auto* timer = a.ext<clapabi::PluginTimerSupport> (clapabi::extTimerSupport);
        ASSERT_NE (timer, nullptr);
        // Fires the timer by the id the host gave out, then serves the descriptors, as a host's
        // own loop would do.
        timer->onTimer (a.plugin, host.timers.begin()->first);
        host.pumpFds (a.plugin);
        a.ext<clapabi::PluginPosixFdSupport> (clapabi::extPosixFdSupport)->onFd (a.plugin, 9999, clapabi::fdRead); // not ours

        a.plugin->destroy (a.plugin);
        // The plug-in is gone after destroy, so the pointer is cleared before the helper goes out
        // of scope.
        a.plugin = nullptr;
        EXPECT_FALSE (host.fds.empty()); // the other instance keeps them
        EXPECT_EQ (host.timers.size(), 1u);
    }
    // A registration left behind would make the host call into an instance that no longer exists.
    EXPECT_TRUE (host.fds.empty());
    EXPECT_TRUE (host.timers.empty());

    // A host without fd or timer support still gets a working plug-in.
    ClapTestHost bare;
    // Set before the instance is made, so that it meets a host without either support from the
    // start.
    bare.offerFdSupport = bare.offerTimerSupport = false;
    Instance c (bare);
    ASSERT_TRUE (c.initAndActivate());
    c.plugin->onMainThread (c.plugin);
    Block block (128);
    EXPECT_EQ (block.run (c.plugin), clapabi::processContinue);
}

// Walks the editor through its life: the questions about window systems, calls before creation,
// creation, wrong parents, a real parent where a display exists, and destruction.
TEST (ClapHost, GuiOffersEmbeddedX11AndRefusesTheRest)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (p->init (p));
    const auto* gui = instance.ext<clapabi::PluginGui> (clapabi::extGui);
    ASSERT_NE (gui, nullptr);

    EXPECT_TRUE (gui->isApiSupported (p, "x11", false));
    EXPECT_FALSE (gui->isApiSupported (p, "x11", true));
    EXPECT_FALSE (gui->isApiSupported (p, "win32", false));
    EXPECT_FALSE (gui->isApiSupported (p, nullptr, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->getPreferredApi (p, &api, &floating));
    EXPECT_STREQ (api, "x11");
    EXPECT_FALSE (floating);

    uint32_t w = 0, h = 0;
    EXPECT_FALSE (gui->getSize (p, &w, &h)); // nothing created yet
    EXPECT_FALSE (gui->show (p));
    // The refused create must leave no editor behind; the destroy after it has nothing to remove
    // and must tolerate that.
    EXPECT_FALSE (gui->create (p, "cocoa", false));
    gui->destroy (p);

    ASSERT_TRUE (gui->create (p, "x11", false));
    // One instance has one editor, so a second create fails and the first stays usable.
    EXPECT_FALSE (gui->create (p, "x11", false));
    ASSERT_TRUE (gui->getSize (p, &w, &h));
    EXPECT_GT (w, 0u);
    EXPECT_GT (h, 0u);
    EXPECT_FALSE (gui->setScale (p, -1.0));
    EXPECT_FALSE (gui->setParent (p, nullptr));
    // The struct is well formed but names another window system, so its handle must not be taken
    // for an X11 id.
    clapabi::Window wrongApi { "win32", {} };
    EXPECT_FALSE (gui->setParent (p, &wrongApi));
    EXPECT_FALSE (gui->setTransient (p, &wrongApi));

    // With a display, the editor embeds into a window the host made and the host's fds drive it.
    if (HostX11Window parentWindow ((int) w, (int) h); parentWindow.window != 0)
    {
        // The parent window lives until the end of this if block, so the editor is destroyed while
        // the window it sits in still exists.
        clapabi::Window parent { "x11", {} };
        parent.x11 = parentWindow.window;
        EXPECT_TRUE (gui->setParent (p, &parent));
        EXPECT_TRUE (gui->show (p));
        // Twenty rounds of 5 ms give the editor at least 100 ms to map itself and paint, driven
        // only by the host's descriptors.
        for (int i = 0; i < 20; ++i)
        {
            host.pumpFds (p);
            juce::Thread::sleep (5);
        }
        EXPECT_TRUE (gui->hide (p));
        gui->destroy (p);
        // Events may still be queued for the window just removed; handling them must not touch the
        // destroyed editor.
        host.pumpFds (p);
    }
    // With a display this is the second destroy in a row, without one the first. Either way no
    // editor is left, so the size query fails.
    gui->destroy (p);
    EXPECT_FALSE (gui->getSize (p, &w, &h));
}

// Only the name given to the test host differs from the port test above. It moves the output
// port's preference to CLAP notes, while the input port keeps preferring MIDI.
TEST (ClapHost, AHostThatReadsClapNotesGetsAnOutputPortPreferringThem)
{
    ClapTestHost host ("Bitwig Studio");
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (p->init (p));
    const auto* notes = instance.ext<clapabi::PluginNotePorts> (clapabi::extNotePorts);
    clapabi::NotePortInfo info {};
    ASSERT_TRUE (notes->get (p, 0, false, &info));
    EXPECT_EQ (info.preferredDialect, (uint32_t) clapabi::dialectClap);
    ASSERT_TRUE (notes->get (p, 0, true, &info));
    EXPECT_EQ (info.preferredDialect, (uint32_t) clapabi::dialectMidi);
}

// Sends the first parameter its maximum through flush while inactive, then a value below its
// minimum inside a block, and reads the result back after each.
TEST (ClapHost, HostParameterChangesReachTheProcessorInBlocksAndFlushes)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (p->init (p));
    const auto* params = instance.ext<clapabi::PluginParams> (clapabi::extParams);
    // Without parameters there is no event to send, so the test is skipped, not failed.
    if (params->count (p) == 0)
        GTEST_SKIP() << "the processor has no parameters yet";

    clapabi::ParamInfo info {};
    ASSERT_TRUE (params->getInfo (p, 0, &info));
    auto valueEvent = [&] (double v) {
        clapabi::ParamValueEvent e {};
        e.header = { sizeof (e), 0, 0, clapabi::eventParamValue, 0 };
        e.paramId = info.id;
        // The -1 in the note id, port, channel and key aims the change at the parameter as a
        // whole, not at a single note.
        e.noteId = -1;
        e.portIndex = e.channel = e.key = -1;
        e.value = v;
        return e;
    };

    // Inactive: through flush.
    InputList in;
    in.add (valueEvent (info.maxValue));
    EventList out;
    params->flush (p, &in.list, &out.queue);
    double value = -1.0;
    ASSERT_TRUE (params->getValue (p, info.id, &value));
    EXPECT_DOUBLE_EQ (value, info.maxValue);
    EXPECT_TRUE (out.events.empty()); // the host's own change is not echoed back

    // Processing: through the block's events; out-of-range values are clamped.
    ASSERT_TRUE (p->activate (p, 48000.0, 1, 256) && p->startProcessing (p));
    Block block (256);
    // Five below the minimum is out of range for any parameter, so reading back exactly the
    // minimum proves the clamping.
    block.in.add (valueEvent (info.minValue - 5.0));
    ASSERT_EQ (block.run (p), clapabi::processContinue);
    ASSERT_TRUE (params->getValue (p, info.id, &value));
    EXPECT_DOUBLE_EQ (value, info.minValue);
}

// A key or channel of -1 matches every value. The checks below depend on their order, because each
// one takes notes away from those still held.
TEST (ClapHost, NoteOffsAndChokesWithWildcardsEndEveryMatchingHeldNote)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (instance.initAndActivate());

    // Held: key 60 on channel 0; keys 64 and 67 on channel 3; key 64 on channel 5.
    Block start (256);
    start.in.add (note (clapabi::eventNoteOn, 60, 0, 0));
    start.in.add (note (clapabi::eventNoteOn, 64, 0, 3));
    start.in.add (note (clapabi::eventNoteOn, 67, 0, 3));
    start.in.add (note (clapabi::eventNoteOn, 64, 0, 5));
    ASSERT_EQ (start.run (p), clapabi::processContinue);

    /** The (channel, key) pairs the block's MIDI output ended. */
    auto endedBy = [p] (uint16_t type, int key, int channel) {
        Block block (256);
        block.in.add (note (type, key, 10, channel));
        EXPECT_EQ (block.run (p), clapabi::processContinue);
        // A set, so the order of the endings and a repeated note-off for the same key do not
        // matter.
        std::set<std::pair<int, int>> ended;
        for (size_t i = 0; i < block.out.events.size(); ++i)
        {
            if (block.out.at (i).type != clapabi::eventMidi)
                continue;
            const auto& m = block.out.as<clapabi::MidiEvent> (i);
            // MIDI can end a note in two ways, a note-off (0x8n) or a note-on with velocity 0
            // (0x9n), and both count. The status byte's low four bits are the channel: 0x83 with
            // key 64 gives the pair (3, 64).
            if ((m.data[0] & 0xf0) == 0x80 || ((m.data[0] & 0xf0) == 0x90 && m.data[2] == 0))
                ended.insert ({ m.data[0] & 0x0f, m.data[1] });
        }
        return ended;
    };

    using Ended = std::set<std::pair<int, int>>;
    EXPECT_EQ (endedBy (clapabi::eventNoteOff, -1, 3), (Ended { { 3, 64 }, { 3, 67 } })); // every key of channel 3
    // Key 64 on channel 3 ended in the step before, so only the one on channel 5 is left to match.
    EXPECT_EQ (endedBy (clapabi::eventNoteOff, 64, -1), (Ended { { 5, 64 } }));           // key 64 on every channel
    EXPECT_EQ (endedBy (clapabi::eventNoteChoke, -1, -1), (Ended { { 0, 60 } }));         // whatever still sounds
    EXPECT_EQ (endedBy (clapabi::eventNoteOff, -1, -1), Ended {});                        // nothing left
    EXPECT_EQ (endedBy (clapabi::eventNoteOn, -1, 0), Ended {});                          // a note-on needs a key
}

// Plays the host's two threads: one runs blocks and flushes parameters, the other saves, loads and
// turns the message loop. Both work on the same instance without any lock taken here, so the
// plug-in has to do its own synchronising.
TEST (ClapHost, ProcessesOnItsOwnThreadWhileTheMainThreadSavesAndLoads)
{
    ClapTestHost host;
    Instance instance (host);
    const auto* p = instance.plugin;
    ASSERT_TRUE (p->init (p) && p->activate (p, 48000.0, 1, 256));
    const auto* state = instance.ext<clapabi::PluginState> (clapabi::extState);
    const auto* params = instance.ext<clapabi::PluginParams> (clapabi::extParams);
    ASSERT_TRUE (state != nullptr && params != nullptr);

    std::atomic<bool> stop { false };
    // The audio thread only counts its failures; they are judged after the join, when nothing
    // changes them any more.
    std::atomic<int> blocks { 0 }, failures { 0 };
    std::thread audio ([&] {
        // Recorded before the first call on this thread, so the test host already knows it as the
        // audio thread.
        host.audioThread = std::this_thread::get_id();
        if (! p->startProcessing (p))
            ++failures;
        double beats = 0.0;
        // Goes on until the main thread is done and at least 50 blocks have run, so a quick main
        // thread cannot cut the overlap short.
        for (int i = 0; ! stop.load() || blocks.load() < 50; ++i)
        {
            Block block (256);
            block.setTransport (beats, 120.0, true);
            block.in.add (note (clapabi::eventNoteOn, 60 + i % 12, 0));
            block.in.add (note (clapabi::eventNoteOff, 60 + i % 12, 200));
            if (block.run (p) != clapabi::processContinue)
                ++failures;
            beats += 256 / 48000.0 * 2.0;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1)); // a block's time, shortened
            if (i % 8 == 0)
            {
                // Parameters flushed between blocks, from the audio thread, as an active plug-in's are.
                InputList in;
                EventList out;
                clapabi::ParamValueEvent e {};
                e.header = { sizeof (e), 0, 0, clapabi::eventParamValue, 0 };
                // As i is a multiple of 8 here, the ids alternate between 0 and 8, and the values
                // run 0.0, 0.8, 0.6, 0.4, 0.2 and repeat.
                e.paramId = (uint32_t) (i % 16);
                e.noteId = -1;
                e.portIndex = e.channel = e.key = -1;
                e.value = (i % 10) / 10.0;
                in.add (e);
                params->flush (p, &in.list, &out.queue);
            }
        }
        // Called on the thread that started processing, before it ends, so the main thread may
        // deactivate after the join.
        p->stopProcessing (p);
    });

    // The main thread: saves and loads while the blocks run, with the host's loop turning.
    Stream first;
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE (cycle);
        Stream saved;
        // The second cycle saves through a stream that takes one byte per call, which stretches
        // the save over more of the audio thread's work.
        saved.trickle = cycle % 2 == 1;
        ASSERT_TRUE (state->save (p, &saved.out));
        ASSERT_FALSE (saved.bytes.empty());
        if (cycle == 0)
            first = saved;
        // Both cycles load the state saved in the first one, so the stream has to be rewound each
        // time.
        first.readPos = 0;
        EXPECT_TRUE (state->load (p, &first.in));
        host.pumpFds (p);
        p->onMainThread (p);
    }
    stop = true;
    // The join must come before deactivate, which is refused while processing.
    audio.join();
    EXPECT_EQ (failures.load(), 0);
    EXPECT_GE (blocks.load(), 50);
    p->deactivate (p);
}
