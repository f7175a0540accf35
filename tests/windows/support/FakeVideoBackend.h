/*
 * Stands in for a video engine and lets a test steer and observe it through a shared Script. The
 * factory hands the same Script to every engine it builds, so the settings, the log and the
 * counters outlive any single engine. Commands write to the Script and queries read from it,
 * except for readiness, which lives in the inherited signals and is raised by becomeReady, either
 * from load or by the test through current.
 */
#pragma once

#include "windows/video/media/VideoBackend.h"

#include <cmath>
#include <memory>
#include <vector>

namespace glimmerkey::test
{
/** A video engine the test drives by hand: it becomes ready or fails when told, keeps a time and
    a length the test sets, and logs every command. Seeks land at once unless `seeksLand` is off. */
class FakeVideoBackend : public windows::VideoBackend
{
public:
    /** What every fake built by `factory` shares with the test. */
    struct Script
    {
        // When not empty, load returns this text and never becomes ready.
        juce::String loadFailure;
        bool readyAtLoad = true;
        bool seeksLand = true;
        double time = 0.0, length = 10.0;
        juce::Point<int> size { 640, 360 };
        // play and pause change paused, and play also clears ended; seeking changes only when the
        // test sets it.
        bool paused = true, ended = false, seeking = false;
        std::vector<juce::String> log;
        int engines = 0, shutdowns = 0;
        juce::File loaded;
        double loadedOffset = 0.0;
        // The engine that loaded last, not owned; null before the first load and after that engine
        // is destroyed.
        FakeVideoBackend* current = nullptr;
        juce::Point<int> destination;
    };

    explicit FakeVideoBackend (std::shared_ptr<Script> s) : script (std::move (s)) { ++script->engines; }
    ~FakeVideoBackend() override
    {
        // A newer engine may have loaded before this one goes, and its pointer must survive.
        if (script->current == this)
            script->current = nullptr;
    }

    static std::function<std::unique_ptr<windows::VideoBackend>()> factory (std::shared_ptr<Script> script)
    {
        return [script] { return std::make_unique<FakeVideoBackend> (script); };
    }

    juce::String load (const juce::File& file, double offset) override
    {
        // Recorded before the failure check, so a test can also see which file and offset a failed
        // load was given.
        script->current = this;
        script->loaded = file;
        script->loadedOffset = offset;
        script->log.push_back ("load");
        if (script->loadFailure.isNotEmpty())
            return script->loadFailure;
        if (script->readyAtLoad)
            becomeReady();
        return {};
    }
    void becomeReady()
    {
        signals.count (windows::VideoEvent::loadedMetadata);
        signals.count (windows::VideoEvent::canPlay);
        // Raised last, so whoever sees ready also finds both events counted.
        signals.ready.store (true);
    }
    void shutdown() override
    {
        ++script->shutdowns;
        script->log.push_back ("shutdown");
    }
    void play() override
    {
        script->log.push_back ("play");
        script->paused = false;
        script->ended = false;
    }
    void pause() override
    {
        script->log.push_back ("pause");
        script->paused = true;
    }
    void seek (double seconds) override
    {
        // Four decimals always, so a seek to 1.5 is logged as "seek 1.5000".
        script->log.push_back ("seek " + juce::String (seconds, 4));
        if (script->seeksLand)
            script->time = seconds;
    }
    void setMuted (bool) override {}
    bool isPaused() const override { return script->paused; }
    bool isEnded() const override { return script->ended; }
    bool isSeeking() const override { return script->seeking; }
    int readyState() const override { return signals.ready.load() ? 4 : 0; }
    double currentTime() const override { return script->time; }
    double duration() const override { return script->length; }
    juce::Point<int> nativeSize() const override { return script->size; }
    // Only ids 0 and 1 have a value; the rest answer NaN.
    double statistic (int id) const override { return id == 0 ? 42.0 : id == 1 ? 3.0 : std::nan (""); }
    void setDestinationSize (int w, int h) override { script->destination = { w, h }; }
    juce::Image currentPicture() const override { return {}; }
    std::uint32_t pictureSerial() const override { return 0; }

    std::shared_ptr<Script> script;
};
} // namespace glimmerkey::test
