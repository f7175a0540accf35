/*
 * Gives the sketch tests a real processor and real file commands, with recorders where the screen,
 * the file chooser and the job queue would be. A test sets the answers first, calls a command,
 * lets the jobs run, then reads what the recorders kept. Dialog and chooser answers come back
 * inside the call that asked for them, so only the jobs decide when something happens later.
 */
#pragma once

#include "files/sketch/FileCommandHost.h"
#include "files/sketch/SketchFileCommands.h"
#include "platform/AppFolders.h"
#include "platform/FileChooserPresenter.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/HeldJobs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace glimmerkey::testsupport
{
/** Records what the file commands show, and answers the open dialog as told. */
struct RecordingHost : files::FileCommandHost
{
    // Each entry joins its parts with "|", as in "Saved Tune.gk|2500" for a toast with its
    // milliseconds. An empty entry in progress means the progress text was taken away.
    juce::StringArray boxes, toasts, banners, progress, cancels;
    /** The handle of the last job shown with one. */
    std::shared_ptr<platform::JobProgress> job;
    juce::String synthName;
    int hides = 0, restores = 0, repaints = 0, dialogs = 0;
    OpenChoice answer;
    juce::String dialogName;

    void showWarningBox (const juce::String& title, const juce::String& text) override { boxes.add ("warning|" + title + "|" + text); }
    void showInfoBox (const juce::String& title, const juce::String& text) override { boxes.add ("info|" + title + "|" + text); }
    void showToast (const juce::String& text, int ms) override { toasts.add (text + "|" + juce::String (ms)); }
    void showBanner (const juce::String& title, const juce::String& detail) override { banners.add (title + "|" + detail); }
    juce::String loadedSynthName() const override { return synthName; }
    void hidePluginView() override { ++hides; }
    void restorePluginView() override { ++restores; }
    void repaintAll() override { ++repaints; }
    void showProgress (const juce::String& text) override { progress.add (text); }
    void showJobProgress (const juce::String& text, std::shared_ptr<platform::JobProgress> handle) override
    {
        progress.add (text);
        job = std::move (handle);
    }
    void showJobCancelled (const juce::String& text) override { cancels.add (text); }
    // The handler runs before this returns, so whatever the answer starts is already under way
    // when the caller goes on. Set answer before the open begins.
    void showSketchOpenDialog (const juce::String& name, OpenChoiceHandler handler) override
    {
        dialogName = name;
        ++dialogs;
        handler (answer);
    }
};

/** Answers each chooser with the next queued file (a cancel when none is queued). */
struct QueuedChooser : platform::FileChooserPresenter
{
    std::deque<juce::File> answers;
    std::vector<Request> asked;

    void chooseFile (const Request& request, Answer answer) override
    {
        // Recorded even when nothing is queued, so an empty asked proves that no chooser opened.
        asked.push_back (request);
        juce::File file;
        if (! answers.empty())
        {
            file = answers.front();
            answers.pop_front();
        }
        answer (file);
    }
};

struct SteppedClock : platform::TimeSource
{
    std::uint32_t ms = 1000;
    std::uint32_t nowMs() const override { return ms; }
};

/** A processor with the file commands over it, its folders and settings inside a temporary
    folder. */
/** Points the folders and settings at a temporary folder for its lifetime. */
struct FolderScope
{
    explicit FolderScope (const juce::File& root)
    {
        platform::AppFolders::overrideRootForTesting (root);
        prefs::Preferences::resetForTesting();
    }
    // Undoes the constructor in reverse: the preferences are reset while the temporary root still
    // holds.
    ~FolderScope()
    {
        prefs::Preferences::resetForTesting();
        platform::AppFolders::overrideRootForTesting ({});
    }
};

struct SketchFixture : ::testing::Test
{
    test::TempFolder temp;
    // Must stay below temp and above the processor: members are built in this order, so the root
    // has moved before the processor and commands exist, and goes back only after they are
    // destroyed.
    FolderScope folders { temp.get() };

    GlimmerkeyAudioProcessor processor;
    RecordingHost host;
    QueuedChooser choosers;
    test::HeldJobs jobs;
    files::SketchFileCommands commands { processor, prefs::Preferences::instance(), choosers, host, jobs };

    model::NoteSequence& main() { return processor.getMainSequence(); }

    // addNotes (3) gives pitches 60, 61, 62 on beats 0, 1, 2. Another call starts at beat 0 again.
    void addNotes (int count, int firstPitch = 60)
    {
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = firstPitch + i;
            n.startBeat = i;
            main().addNote (n);
        }
    }

    juce::File file (const juce::String& name) const { return temp / name; }
};
} // namespace glimmerkey::testsupport
