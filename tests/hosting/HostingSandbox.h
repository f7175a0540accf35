#pragma once

#include "hosting/LoadBreadcrumbs.h"
#include "hosting/PluginTrust.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace glimmerkey::test
{
/** Where the fixture plug-ins were built (see fixtures/CMakeLists.txt). */
inline juce::File fixtureBundle (const juce::String& name)
{
    return juce::File (GK_HOSTING_FIXTURES_DIR).getChildFile (name + ".vst3");
}

/** A user's world for one test: the product's data folder under a temporary root, fresh
    preferences and trust lists, and a VST3 folder the fixture bundles are installed into. */
class HostingSandbox
{
public:
    HostingSandbox()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        hosting::PluginTrust::resetForTesting();
        scanFolder.createDirectory();
    }

    ~HostingSandbox()
    {
        hosting::PluginTrust::resetForTesting();
        platform::AppFolders::overrideRootForTesting ({});
    }

    /** Copies a fixture bundle into the scan folder, as an installer would; returns its path. */
    juce::String install (const juce::String& name, const juce::String& as = {})
    {
        const auto target = scanFolder.getChildFile ((as.isEmpty() ? name : as) + ".vst3");
        EXPECT_TRUE (fixtureBundle (name).copyDirectoryTo (target)) << name;
        if (as.isNotEmpty())
        {
            // The binary inside a bundle is named after the bundle.
            const auto binaries = target.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
            for (const auto& binary : binaries)
                binary.moveFileTo (binary.getSiblingFile (as + ".so"));
        }
        return target.getFullPathName();
    }

    /** Adds the scan folder to the user's scan paths: what is installed there counts as known. */
    void trustScanFolder()
    {
        prefs::Preferences::instance().customScanPaths.add (scanFolder.getFullPathName());
    }

    juce::String breadcrumbs() const { return hosting::LoadBreadcrumbs::logFile().loadFileAsString(); }

    TempFolder root;
    juce::File scanFolder { root.get().getChildFile ("vst3") };
};

/** Runs the message loop (posted jobs, timers) until `done` holds or `timeoutMs` has passed;
    returns `done()`. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return done();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

inline void pumpFor (int milliseconds)
{
    const auto start = juce::Time::getMillisecondCounter();
    pumpUntil ([&] { return juce::Time::getMillisecondCounter() - start >= (juce::uint32) milliseconds; }, milliseconds + 1000);
}

/** Runs `work` on a thread of its own, as a host's audio thread would, and waits for it. */
inline void onAudioThread (const std::function<void()>& work)
{
    std::thread audio (work);
    audio.join();
}

/** A load's outcome as its completion reported it. */
struct LoadOutcome
{
    bool finished = false;
    bool success = false;
    juce::String error;
};

/** The host's completion type, filling an outcome the test keeps. */
inline std::function<void (bool, const juce::String&)> recordInto (LoadOutcome& outcome)
{
    return [&outcome] (bool success, const juce::String& error) {
        outcome.finished = true;
        outcome.success = success;
        outcome.error = error;
    };
}

/** Starts a load that reports through a completion (success, error) handed to `start`, and runs
    the message loop until it has. */
template <typename Start>
LoadOutcome awaitLoad (Start&& start)
{
    LoadOutcome outcome;
    start (recordInto (outcome));
    pumpUntil ([&] { return outcome.finished; });
    return outcome;
}

/** Finds a hosted plug-in's parameter by name (the VST3 wrapper may add its own, such as Bypass). */
inline juce::AudioProcessorParameter* parameterNamed (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

/** A block of MIDI holding one note-on at sample 0. */
inline juce::MidiBuffer noteOn (int note, int channel = 1)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), 0);
    return midi;
}
} // namespace glimmerkey::test
