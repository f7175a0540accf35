// The stand-alone app keeps what its user did from one start to the next, as an instrument does,
// worked from outside under a (virtual) X display as a person's desktop would. A settings file
// the app cannot use is reset at the first start: "Some settings were reset" shows in front of the
// first-run question (how the synth takes MIDI) and stays until OK is pressed. The question is
// answered (the pitch wheel) and a note drawn; the app is then killed without a chance to save,
// as a crash or a power cut would end it: started again, it asks nothing, shows the note and
// keeps the pitch wheel. A second note, then the signal a session sends when it ends (SIGTERM):
// the app quits keeping both. Skipped without a display or XTEST. With GK_SCREENSHOTS set to a
// folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/notices/SettingsResetNotice.h"
#include "model/NoteSequence.h"
#include "uikit/ConfirmDialog.h"
#include "views/synth/HostedPluginEditor.h"

// X11's headers, which the window user brings, name an event KeyPress.
using KeptStateKeyPress = juce::KeyPress;

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace keptstatewindow
{
using namespace glimmerkey::test::appwindow;
using Area = juce::Rectangle<int>;

class KeptStateWindow : public AppWindowUser
{
protected:

    /** How many pixels of the area carry the notice's amber. */
    int amberIn (Area area) { return noticeAmberPixels (pixels (area)); }

    /** Starts the app in the same home; false, with why, when its window never came. */
    bool launch (std::string& why)
    {
        app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
        if (app->pid > 0 && showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
            return true;
        why = "the app's window never showed";
        return false;
    }

    /** Sends the app a signal and waits for it to end; false when it did not. */
    bool endWith (int signal)
    {
        ::kill (app->pid, signal);
        return eventually ([&] { return ! app->running(); }, std::chrono::seconds (30));
    }

    /** The notes of the state the app keeps in its settings now. */
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> keptNotes()
    {
        std::string why;
        return savedMainNotes (home.get(), why);
    }

    /** The root of the state the app keeps in its settings now (null when there is none). */
    std::unique_ptr<juce::XmlElement> keptRoot()
    {
        std::string why;
        const auto state = savedState (home.get(), why);
        return state.isEmpty() ? nullptr : juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    }
};
} // namespace keptstatewindow

using keptstatewindow::KeptStateWindow;

TEST_F (KeptStateWindow, TheAppComesBackWithItsLastSketchAndOutputModeAndSaysInFrontWhatSettingsItReset)
{
    using namespace keptstatewindow;
    // Where the notice and its OK lie, and two spots of the grid, from the headless twin.
    const float s = (float) scale / 100.0f;
    const auto noticeArea = glimmerkey::editor::SettingsResetNotice::boundsIn ({ windowWidth, windowHeight }, s);
    const juce::Point<int> ok (noticeArea.getRight() - juce::roundToInt (38.0f * s), noticeArea.getCentreY());
    const auto first = twin->at (twin->beat, twin->pitch), second = twin->at (twin->beat + 2.0, twin->pitch + 3);
    twin.reset();

    // (The notice's place in front of the what's-new dialog is the headless tests'.)
    ASSERT_TRUE (writeSettingsWithAWrongValue (home.get()));

    // The first start: the notice in front of the first-run question, still there seconds later.
    std::string why;
    ASSERT_TRUE (launch (why)) << why;
    ASSERT_TRUE (eventually ([&] { return amberIn (noticeArea) > 200; }, std::chrono::seconds (30))) << "the notice never showed";
    // The first-run question comes a moment after the window: the notice stays in front of it.
    ASSERT_TRUE (eventually ([&] { return brightestIn (display, window(), 0, headerHeight) < 100; }, std::chrono::seconds (30)))
        << "the first-run question never veiled the window";
    ASSERT_TRUE (waitUntilStill ({ 0, 0, windowWidth, windowHeight }));
    EXPECT_GT (amberIn (noticeArea), 200) << "the notice went behind the first-run question";
    screenshot (display, window(), "kept-notice-over-first-run");
    ASSERT_TRUE (answerFirstRun (display, windowWidth, windowHeight, why)) << why;
    screenshot (display, window(), "kept-notice-after-first-run");
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why;
    std::this_thread::sleep_for (std::chrono::seconds (3)); // a passing banner would have faded
    ASSERT_GT (amberIn (noticeArea), 200) << "the notice went before it was read";
    screenshot (display, window(), "kept-notice-stays");
    click (ok);
    ASSERT_TRUE (eventually ([&] { return amberIn (noticeArea) < 20; }, std::chrono::seconds (10))) << "OK did not take the notice away";

    // A note drawn; the app keeps it without being asked, so a kill loses nothing.
    click (first);
    ASSERT_TRUE (eventually ([&] { const auto kept = keptNotes(); return kept != nullptr && kept->size() == 1; }, std::chrono::seconds (20)))
        << "the app kept no state with the note";
    ASSERT_TRUE (endWith (SIGKILL));

    // Started again: no question (it was answered), the note on the roll, the pitch wheel kept.
    ASSERT_TRUE (launch (why)) << why;
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why << " (the first-run question came again?)";
    std::this_thread::sleep_for (std::chrono::milliseconds (1500)); // the question would have come by now
    ASSERT_GE (brightestIn (display, window(), 0, headerHeight), 150) << "the header is veiled: the first-run question came again";
    screenshot (display, window(), "kept-after-kill");
    EXPECT_LT (amberIn (noticeArea), 20) << "a notice already read came back";

    // A second note, then the signal of a session that ends: the app quits keeping both.
    click (second);
    ASSERT_TRUE (waitForApp());
    ASSERT_TRUE (endWith (SIGTERM));
    EXPECT_EQ (app->exitCode, 0) << "the app ended by the signal instead of quitting";
    const auto root = keptRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getIntAttribute ("midiOutputMode", -1), 1) << "the pitch wheel, as answered";
    const auto notes = keptNotes();
    ASSERT_NE (notes, nullptr);
    ASSERT_EQ (notes->size(), 2u);
    // The two clicks: the second two beats later and three rows higher.
    const auto sorted = byStartAndKey (*notes);
    EXPECT_EQ (sorted[1].noteNumber - sorted[0].noteNumber, 3);
    EXPECT_NEAR (sorted[1].startBeat - sorted[0].startBeat, 2.0, 0.01);
}

TEST_F (KeptStateWindow, ATypedTempoAndEditsThatNeverPauseAreKeptThroughAKill)
{
    using namespace keptstatewindow;
    using Clock = std::chrono::steady_clock;
    // Where the header's tempo display and a block of grid spots lie, from the headless twin.
    auto& views = twin->bench.views();
    const auto tempoBox = twin->bench.editor().getLocalArea (&views.tempoDisplay, views.tempoDisplay.getLocalBounds());
    std::vector<juce::Point<int>> spots;
    for (int i = 0; i < 36; ++i)
        spots.push_back (twin->at (twin->beat + 2.0 * (i / 12), twin->pitch - 6 + i % 12));
    twin.reset();

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    const auto keptTempo = [&] {
        const auto root = keptRoot();
        return root != nullptr ? root->getDoubleAttribute ("tempoBpm") : 0.0;
    };

    // The tempo typed into the header and nothing else: kept within seconds, with no note edit
    // after it and no quit.
    click (tempoBox.getCentre());
    typeText ("97");
    tap (XK_Return);
    ASSERT_TRUE (eventually ([&] { return keptTempo() == 97.0; }, std::chrono::seconds (15))) << "the typed tempo was never kept";
    ASSERT_TRUE (endWith (SIGKILL));

    // Started again on it: notes drawn one after another for about ten seconds, never a second
    // apart, so the edits never pause. The kept files are read between the notes: the app writes
    // them again every few seconds while the drawing goes on, each time with more notes (an app
    // that waited for the edits to pause would write nothing until the end), and a kill leaves
    // the last of them. How far the app's own sketch runs behind the clicks depends on how fast
    // the app draws, so the test does not count clicks against kept notes.
    ASSERT_TRUE (launch (why)) << why;
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why;
    struct KeptSeen
    {
        Clock::time_point at;
        std::size_t notes;
    };
    std::vector<KeptSeen> keptGrowth;
    std::size_t drawn = 0;
    const auto began = Clock::now();
    for (const auto& spot : spots)
    {
        const auto pressed = Clock::now();
        click (spot);
        ++drawn;
        const auto kept = keptNotes();
        const auto keptCount = kept != nullptr ? kept->size() : 0;
        if (keptCount > (keptGrowth.empty() ? 0 : keptGrowth.back().notes))
            keptGrowth.push_back ({ Clock::now(), keptCount });
        if (Clock::now() - began > std::chrono::seconds (10))
            break;
        std::this_thread::sleep_until (pressed + std::chrono::milliseconds (300));
    }
    const auto lastSeen = keptGrowth.empty() ? std::size_t (0) : keptGrowth.back().notes;
    ASSERT_TRUE (endWith (SIGKILL));

    ASSERT_GE (keptGrowth.size(), 3u) << "the kept sketch grew " << keptGrowth.size() << " times while " << drawn
                                      << " notes were drawn without a pause";
    for (std::size_t i = 1; i < keptGrowth.size(); ++i)
        EXPECT_LE (keptGrowth[i].at - keptGrowth[i - 1].at, std::chrono::seconds (4))
            << "the kept sketch stood still for too long during the drawing, after " << keptGrowth[i - 1].notes << " notes";
    EXPECT_LE (Clock::now() - keptGrowth.back().at, std::chrono::seconds (6)) << "the last write came long before the kill";
    const auto notes = keptNotes();
    ASSERT_NE (notes, nullptr) << "nothing kept of " << drawn << " notes drawn";
    EXPECT_GE (notes->size(), lastSeen) << "the kill lost notes already kept";
    EXPECT_LE (notes->size(), drawn);
    EXPECT_EQ (keptTempo(), 97.0) << "the tempo went with the kill";

    // Started once more: the kept notes and tempo are the sketch.
    ASSERT_TRUE (launch (why)) << why;
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why;
    ASSERT_TRUE (endWith (SIGTERM));
    EXPECT_EQ (keptTempo(), 97.0);
    const auto reopened = keptNotes();
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->size(), notes->size());
}

TEST_F (KeptStateWindow, AStateKeptByAnEarlierVersionInTheSettingsOpensAndMovesToTheKeptFiles)
{
    using namespace keptstatewindow;
    glimmerkey::model::NoteData note;
    note.noteNumber = 67;
    note.startBeat = 3.0;
    note.lengthBeats = 1.0;
    juce::MemoryBlock state;
    {
        glimmerkey::test::EditorBench bench;
        bench.closeWindow();
        bench.processor().getMainSequence().addNote (note);
        bench.processor().getStateInformation (state);
    }
    twin.reset();
    ASSERT_TRUE (writeStateIntoSettings (home.get(), state));

    std::string why;
    ASSERT_TRUE (startApp (why, false)) << why;
    ASSERT_TRUE (eventually ([&] { return ! settingsHoldAState (home.get()); }, std::chrono::seconds (20)))
        << "the settings still hold the whole state";
    ASSERT_TRUE (endWith (SIGKILL));
    const auto notes = keptNotes();
    ASSERT_NE (notes, nullptr);
    ASSERT_EQ (notes->size(), 1u);
    EXPECT_EQ ((*notes)[0].noteNumber, 67);
}

TEST_F (KeptStateWindow, AnEffectAddedInTheMixerIsKeptThroughAKill)
{
    using namespace keptstatewindow;
    // The fixture effect in the app's own VST3 folder, where the mixer's picker finds it.
    const juce::File fixtures (GK_HOSTING_FIXTURES_DIR);
    ASSERT_TRUE (fixtures.getChildFile ("GkFxGain.vst3").copyDirectoryTo (home.get().getChildFile (".vst3").getChildFile ("GkFxGain.vst3")));
    auto& bench = twin->bench;
    auto& views = bench.views();
    const auto centreIn = [&bench] (juce::Component& c) { return bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre(); };
    const auto mixerButton = centreIn (views.mixerButton);
    // The mixer's picker offers what a deep scan found: the synth view's scan, asked and confirmed.
    const auto synthTab = centreIn (views.synthTab);
    bench.parts().panels.showSynthView();
    twin->settle();
    auto& synthView = views.synthView;
    const auto deepScan = centreIn (synthView.getDeepScanButton());
    synthView.confirmDeepScan();
    juce::Point<int> scanConfirm;
    if (auto* dialog = synthView.getConfirmDialog())
    {
        scanConfirm = bench.editor().getLocalPoint (dialog, dialog->confirmButtonBounds().getCentre()).roundToInt();
        bench.input().pressKey (KeptStateKeyPress (KeptStateKeyPress::escapeKey), dialog);
    }
    auto& unknown = synthView.column (3);
    const auto unknownList = bench.editor().getLocalArea (&unknown, unknown.getLocalBounds());
    const auto synthArea = bench.editor().getLocalArea (&synthView, synthView.getLocalBounds());
    bench.parts().panels.showEffectMixer();
    twin->settle();
    const auto& strips = views.fxMixer.updateLayout();
    const auto mixerArea = bench.editor().getLocalArea (&views.fxMixer, views.fxMixer.getLocalBounds());
    const auto firstStrip = bench.editor().getLocalPoint (&views.fxMixer, strips.stripAreas[0].getCentre()).roundToInt();
    twin.reset();

    const auto keptEffects = [&] {
        const auto root = keptRoot();
        const auto* chain = root != nullptr ? root->getChildByName ("FxChain") : nullptr;
        return chain != nullptr ? chain->getNumChildElements() : 0;
    };
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    auto before = pixels (synthArea);
    click (synthTab);
    ASSERT_TRUE (waitForChange (synthArea, before)) << "the synth tab showed nothing";
    const Area confirm (scanConfirm.x - 20, scanConfirm.y - 8, 40, 16);
    const auto noQuestion = pixels (confirm);
    before = pixels (unknownList);
    click (deepScan);
    ASSERT_TRUE (waitForChange (confirm, noQuestion)) << "the deep scan did not ask first";
    click (scanConfirm);
    ASSERT_TRUE (waitForChange (unknownList, before)) << "the deep scan listed nothing";

    before = pixels (mixerArea);
    click (mixerButton);
    ASSERT_TRUE (waitForChange (mixerArea, before)) << "the mixer did not open";
    const Area wholeWindow (0, 0, windowWidth, windowHeight);
    const auto withoutPicker = pixels (wholeWindow);
    click (firstStrip);
    ASSERT_TRUE (waitForChange (wholeWindow, withoutPicker)) << "the effect picker did not open";
    typeText ("gkfx");
    before = pixels (mixerArea);
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (mixerArea, before)) << "the effect did not load into the mixer";
    screenshot (display, window(), "kept-effect-added");

    // Nothing else is edited: the effect alone is kept within seconds, and a kill keeps it.
    ASSERT_TRUE (eventually ([&] { return keptEffects() == 1; }, std::chrono::seconds (15))) << "the added effect was never kept";
    ASSERT_TRUE (endWith (SIGKILL));
    ASSERT_TRUE (launch (why)) << why;
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why;
    ASSERT_TRUE (endWith (SIGTERM));
    EXPECT_EQ (keptEffects(), 1) << "the effect did not come back with the sketch";
}
