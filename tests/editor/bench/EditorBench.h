#pragma once

#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/ServiceClient.h"
#include "editor/layout/DisplayGeometry.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"
#include "platform/FileChooserPresenter.h"
#include "platform/JobRegistry.h"
#include "platform/TimeSource.h"
#include "platform/ToastSink.h"
#include "prefs/PaintReport.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <memory>
#include <functional>
#include <optional>

namespace glimmerkey::test
{
/** A clock a test steps by hand. */
struct FakeClock : platform::TimeSource
{
    std::uint32_t ms = 100000;
    std::uint32_t nowMs() const override { return ms; }
    double nowSeconds() const override { return ms / 1000.0; }
    void advance (int milliseconds) { ms += (std::uint32_t) milliseconds; }
};

/** Answers every file chooser at once: with `answer` (a default file: as if cancelled), and keeps
    what was asked. */
struct ScriptedFileChooser : platform::FileChooserPresenter
{
    juce::File answer;
    Request lastRequest;
    int requests = 0;
    void chooseFile (const Request& request, Answer done) override
    {
        lastRequest = request;
        ++requests;
        if (done)
            done (answer);
    }
};

/** Keeps every toast it is shown. */
struct RecordingToasts : platform::ToastSink
{
    juce::StringArray shown;
    void showToast (const juce::String& text, int) override { shown.add (text); }
};

/** The plug-in window over a real processor, built without showing it: at a chosen size, UI
    scale and set of displays, with a clock the test steps, in a private settings folder. It
    renders the window into an image with a report of the paint passes, sends it mouse and key
    events, runs timer ticks, and gives read access to the window's state, views, parts and
    layout. Every window issue's tests build on it.

        EditorBench bench ({ 1200, 800, 150 });        // 1200 x 800 at 150 %
        bench.tick();                                   // one tick of the window's timer
        auto image = bench.render();                    // paint; bench.paintReport() lists passes
        bench.input().click (bench.layout().header.play.getCentre());
        EXPECT_TRUE (bench.paintReport().contains ("statusChip"));

    A bench replaces process-wide settings (preferences folder, displays, wrapper type) while it
    lives. Benches may overlap (a test's own bench beside a fixture's, a new one made before the
    old one goes): the newest live bench's settings hold, and those from before the first bench
    come back once the last one goes, whatever order they go in. */
class EditorBench
{
public:
    /** Called in every bench once its processor is made (the test program's wavetable keeper). */
    static void (*afterProcessorMade)();

    struct Options
    {
        int width = 1400, height = 850;
        int uiScalePercent = 100;
        bool standalone = false;
        /** The displays the window sizes itself by (default: one 1920 x 1080 screen). */
        editor::DisplayList displays { { { 0, 0, 1920, 1040 }, { 0, 0, 1920, 1080 }, 1.0, true } };
        /** Leave the window at the size it chose on opening (from the saved state and the
            displays) instead of setting width x height. */
        bool keepOpeningSize = false;
        /** A saved state to restore into the processor before the window opens. */
        std::optional<juce::MemoryBlock> restoredState;
        /** Where the window's online services go: nowhere unless a test points them at its own
            server. Their caches live in the bench's folder; links are recorded, not opened. */
        editor::ServiceSettings onlineServices = editor::ServiceSettings::offline();
        /** The roll's help card opens by itself at start-up, as a new process's first window's
            does; off, the window opens as every later one (the card stays closed). */
        bool helpCardAtStart = false;
        /** The settings.json the process starts from; a fresh install's when not given. */
        std::optional<juce::String> settingsFile;
        /** Puts files in the bench's folders before the processor and its first window start
            (a Default.gvp in Voice Presets, say); the folders are in force when it runs. */
        std::function<void()> prepareFolders;
        /** Where the window's jobs run; null: each at once on the calling thread, its completion
            right after it. */
        platform::JobRegistry* jobs = nullptr;
    };

    EditorBench();
    explicit EditorBench (Options options);
    ~EditorBench();

    GlimmerkeyAudioProcessor& processor() noexcept { return *proc; }
    GlimmerkeyAudioProcessorEditor& editor() noexcept { return *window; }
    editor::EditorState& state() noexcept { return window->getState(); }
    editor::EditorViews& views() noexcept { return window->getViews(); }
    editor::EditorParts& parts() noexcept { return window->getParts(); }
    const editor::EditorLayout& layout() noexcept { return window->getState().layout; }
    FakeClock& clock() noexcept { return fakeClock; }
    RecordingToasts& toasts() noexcept { return recordedToasts; }
    ComponentBench& input() noexcept { return *componentBench; }
    ScriptedFileChooser& choosers() noexcept { return fileChoosers; }
    editor::ServiceClient& serviceClient() noexcept { return *client; }
    editor::NewsFeed& newsFeed() noexcept { return *news; }
    /** The links the window asked to open in the browser, in order. */
    const juce::StringArray& openedLinks() const noexcept { return links; }
    const juce::File& folder() const noexcept { return temp.get(); }

    /** Sets the window's size (the layout runs). */
    void resize (int width, int height);
    /** Runs `count` ticks of the window's timer, the clock stepped 33 ms before each. */
    void tick (int count = 1);
    /** Paints the window and its views into an image; paintReport() lists the passes drawn. */
    juce::Image render();
    /** Runs the window's painters as render() does, filling paintReport(), without filling a
        pixel: for a check that reads the report alone when no picture is kept. */
    void paintForReport();
    const prefs::PaintReport& paintReport() const noexcept { return report; }
    /** Runs the messages the window posted (deferred layouts, placements, dialogs closing). */
    void runPostedMessages();
    /** Answers the first-run question and lets the window settle, as a person who has seen the
        window before finds it. */
    void answerFirstRun();

    /** Closes the window (the processor stays), and opens a new one on the same processor. */
    void closeWindow();
    void reopenWindow();

private:
    void openWindow();
    /** Puts this bench's folder, displays and wrapper type in force for the process. */
    void applyProcessSettings();
    /** Leaves the live benches: the newest one left is in force again, or what was there before
        the first when none is. */
    void restoreProcessSettings();

    Options options;
    TempFolder temp;
    FakeClock fakeClock;
    RecordingToasts recordedToasts;
    ScriptedFileChooser fileChoosers;
    platform::JobRegistry jobs;
    juce::AudioProcessor::WrapperType previousWrapper;
    std::unique_ptr<GlimmerkeyAudioProcessor> proc;
    std::unique_ptr<editor::ServiceClient> client;
    std::unique_ptr<editor::NewsFeed> news;
    juce::StringArray links;
    std::unique_ptr<editor::OnlineServices> online;
    std::unique_ptr<editor::EditorServices> services;
    std::unique_ptr<GlimmerkeyAudioProcessorEditor> window;
    std::unique_ptr<ComponentBench> componentBench;
    prefs::PaintReport report;
};
} // namespace glimmerkey::test
