// The tempo and the follow camera in the real stand-alone app under a (virtual) X display, worked
// with a mouse and keys from outside as a person's desktop would. A tempo typed into the header's
// display (after typed values it refuses) runs playback at that tempo, stays with the sketch the
// app keeps when it closes and opens again, and times an audio export; Follow Note keeps a climbing
// note in view while it plays, and the Cam mode moves the view along a camera path drawn with the
// Camera tool. What the app did is read from the state it saves when its window closes (its view
// was saved on its last tick) and from the exported file. Skipped without a display or XTEST. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/panels/ExportPopup.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateMirror.h"

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tempofollowwindow
{
namespace appwindow = glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;
namespace viewkeys = glimmerkey::processor::state::viewkeys;
using Point = juce::Point<int>;
using Clock = std::chrono::steady_clock;

/** The root of a state the app saved (null when it cannot be read). */
std::unique_ptr<juce::XmlElement> rootOf (const juce::MemoryBlock& state)
{
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}

double seconds (Clock::duration d)
{
    return std::chrono::duration<double> (d).count();
}

/** The editor headlessly over the state the app starts from, at the window's size and scale: its
    views lie where the window's do. */
struct Twin
{
    static glimmerkey::test::EditorBench::Options options (int scale, const juce::MemoryBlock& state)
    {
        glimmerkey::test::EditorBench::Options o;
        o.width = appwindow::userWindowWidth;
        o.height = appwindow::userWindowHeight;
        o.uiScalePercent = scale;
        o.standalone = true;
        if (state.getSize() > 0)
            o.restoredState = state;
        return o;
    }

    Twin (int scale, const juce::MemoryBlock& state) : bench (options (scale, state))
    {
        settle();
        bench.resize (appwindow::userWindowWidth, appwindow::userWindowHeight);
        settle();
    }

    PianoRollEditor& roll() { return bench.views().roll; }
    pr::RollGeometry geometry() { return roll().surface().geometry(); }
    Point inWindow (juce::Point<float> inRoll) { return bench.editor().getLocalPoint (&roll(), inRoll).roundToInt(); }
    Point centreOf (juce::Component& c) { return bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre(); }
    Point at (double beat, double pitch)
    {
        const auto g = geometry();
        return inWindow ({ g.beatToX (beat), g.pitchToY (pitch) + g.rowHeight() * 0.5f });
    }
    void settle()
    {
        bench.runPostedMessages();
        bench.render();
        for (int i = 0; i < 3; ++i)
        {
            bench.tick();
            roll().syncModelSnapshot();
            roll().registries().timerSteps.run (roll().context());
        }
        bench.render();
    }

    glimmerkey::test::EditorBench bench;
};

/** The app's user, with a fixture state the app starts from and a temporary folder of its own
    (where its audio exports go). */
class TempoAndFollow : public appwindow::AppWindowUser
{
protected:
    void SetUp() override
    {
        AppWindowUser::SetUp();
        if (IsSkipped())
            return;
        twin.reset(); // one editor bench at a time: each test opens its own over its sketch
        if (const char* old = std::getenv ("TMPDIR"))
            previousTemp = old;
        temp = home.get().getChildFile ("tmp");
        ASSERT_TRUE (temp.createDirectory());
        ::setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1); // the app inherits it
    }

    void TearDown() override
    {
        if (previousTemp)
            ::setenv ("TMPDIR", previousTemp->c_str(), 1);
        else
            ::unsetenv ("TMPDIR");
        AppWindowUser::TearDown();
    }

    /** The settings the app reads at start hold `state` as its sketch. */
    void giveTheAppItsSketch (const juce::MemoryBlock& state) { ASSERT_TRUE (appwindow::writeSavedState (home.get(), state)); }

    /** Starts the app on the sketch it keeps; the help card every new process opens is closed. */
    bool launch (std::string& why)
    {
        app = std::make_unique<appwindow::AppProcess> (home.get().getFullPathName().toStdString());
        if (app->pid <= 0 || ! appwindow::showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
        {
            why = "the app's window never showed";
            return false;
        }
        if (appwindow::closeStartupHelpCard (display, windowWidth, windowHeight, scale, why))
            return true;
        appwindow::screenshot (display, window(), "launch-failed");
        return false;
    }

    /** Clicks the play button and waits until it shows that playback runs; the moment it did. */
    std::optional<Clock::time_point> clickPlay (juce::Rectangle<int> playButton)
    {
        moveTo (playButton.getCentre());
        std::this_thread::sleep_for (std::chrono::milliseconds (400)); // the hover look settles first
        const auto stopped = pixels (playButton);
        button (true);
        button (false);
        if (! appwindow::eventually ([&] { return pixels (playButton) != stopped; }, std::chrono::seconds (10)))
            return {};
        return Clock::now();
    }

    /** Closes the window at once (the app saves its sketch on the way out) and gives the root of
        what it saved. */
    std::unique_ptr<juce::XmlElement> closeAndReadRoot()
    {
        auto root = rootOf (closeAndReadState());
        EXPECT_NE (root, nullptr) << "the saved state does not read";
        return root;
    }

    juce::File temp;
    std::optional<std::string> previousTemp;
};

using TempoWindow = TempoAndFollow;
using FollowCameraWindow = TempoAndFollow;

TEST_F (TempoWindow, ATypedTempoRunsPlaybackStaysWithTheSketchAndTimesTheAudioExport)
{
    // A sketch of eight beats (two bars: the loop region the export takes) with the built-in
    // synth to render it.
    juce::MemoryBlock sketch;
    {
        glimmerkey::test::EditorBench bench (Twin::options (scale, {}));
        bench.closeWindow();
        auto& main = bench.processor().getMainSequence();
        for (int i = 0; i < 4; ++i)
        {
            glimmerkey::model::NoteData n;
            n.noteNumber = 60 + 3 * i;
            n.startBeat = 2.0 * i;
            n.lengthBeats = 2.0;
            main.addNote (n);
        }
        bench.processor().setInstrumentMode (1);
        bench.processor().getStateInformation (sketch);
    }
    auto headless = std::make_unique<Twin> (scale, sketch);
    auto* views = &headless->bench.views();
    const auto tempoBox = headless->bench.editor().getLocalArea (&views->tempoDisplay, views->tempoDisplay.getLocalBounds());
    const Point number = tempoBox.getCentre(), plus = number.withX (tempoBox.getRight() - 5), minus = number.withX (tempoBox.getX() + 5);
    const Point aNote = headless->at (2.5, 63.0);
    const auto playButton = headless->bench.editor().getLocalArea (&views->playButton, views->playButton.getLocalBounds());
    const float visibleBeats = headless->geometry().visibleBeatCount();
    headless.reset();

    giveTheAppItsSketch (sketch);
    std::string why;
    ASSERT_TRUE (launch (why)) << why;

    // Typed values the display refuses, then 90; the "+" and "-" zones step it and back.
    const auto typeTempo = [&] (const std::string& text) {
        click (number);
        typeText (text);
        tap (XK_Return);
    };
    for (const char* refused : { "abc", "0", "100000", "1e999" })
        typeTempo (refused);
    typeTempo ("90");
    click (plus);
    click (minus);
    appwindow::screenshot (display, window(), "tempo-typed-90");

    // Follow on (the view keeps the playhead in the middle): at this width the header has no
    // room for the follow button, so a click on a note gives the roll the keys and F cycles the
    // follow mode to Play. Then play for four seconds.
    click (aNote);
    tap (XK_f);
    const auto started = clickPlay (playButton);
    ASSERT_TRUE (started.has_value()) << "the play button never showed playback";
    std::this_thread::sleep_until (*started + std::chrono::seconds (4));
    appwindow::screenshot (display, window(), "tempo-playing-at-90");
    const auto closing = Clock::now();
    const auto saved = closeAndReadState();
    auto root = rootOf (saved);
    ASSERT_NE (root, nullptr);
    EXPECT_DOUBLE_EQ (root->getDoubleAttribute ("tempoBpm"), 90.0) << "refused values left it, + and - came back";
    const double playhead = root->getDoubleAttribute ("viewScrollX") + visibleBeats / 2.0;
    const double played = seconds (closing - *started);
    EXPECT_NEAR (playhead / played, 1.5, 0.15) << "beat " << playhead << " after " << played << " s";

    // The app opens its sketch again at 90 BPM: with the loop button's loop over the two bars,
    // the audio export of the loop region's eight beats lasts 16/3 s plus the two-second tail.
    // (The header now shows the follow button: where things lie comes from the saved sketch.)
    headless = std::make_unique<Twin> (scale, saved);
    views = &headless->bench.views();
    const Point loop = headless->centreOf (views->loopButton), fileButton = headless->centreOf (views->fileButton);
    const int downsToExport = appwindow::downPressesTo (headless->bench.parts().menus.fileMenu(), 23);
    const auto g = headless->geometry();
    const Point audioTab = headless->inWindow (pr::exportpopup::layOut (g, 0, 3, true).tabs[1].getCentre());
    const Point exportAudio = headless->inWindow (pr::exportpopup::layOut (g, 1, 3, true).action.getCentre());
    headless.reset();
    ASSERT_TRUE (launch (why)) << why;
    click (loop);
    const auto before = popups();
    click (fileButton);
    ASSERT_TRUE (chooseFromMenu (before, downsToExport, why)) << why;
    click (audioTab);
    click (exportAudio);
    appwindow::screenshot (display, window(), "tempo-export-settings");
    tap (XK_Return); // "Render"
    const auto exports = temp.getChildFile ("Glimmerkey-" + juce::String ((int) ::getuid())).getChildFile ("Glimmerkey_AudioExport");
    juce::WavAudioFormat wav;
    const auto exportedSeconds = [&] {
        const auto files = exports.findChildFiles (juce::File::findFiles, false, "Glimmerkey_render_*.wav");
        std::unique_ptr<juce::AudioFormatReader> reader (files.isEmpty() ? nullptr : wav.createReaderFor (new juce::FileInputStream (files[0]), true));
        return reader != nullptr && reader->sampleRate > 0.0 ? (double) reader->lengthInSamples / reader->sampleRate : 0.0;
    };
    // Written when the file holds its length and keeps it.
    double length = 0.0;
    appwindow::eventually (
        [&] {
            const double now = exportedSeconds();
            const bool settled = now > 0.0 && now == length;
            length = now;
            if (! settled)
                std::this_thread::sleep_for (std::chrono::milliseconds (500));
            return settled;
        },
        std::chrono::seconds (90));
    appwindow::screenshot (display, window(), "tempo-export-done");
    ASSERT_GT (length, 0.0) << "no export in " << exports.getFullPathName();
    EXPECT_NEAR (length, 8.0 * 60.0 / 90.0 + 2.0, 0.01);

    root = closeAndReadRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_DOUBLE_EQ (root->getDoubleAttribute ("tempoBpm"), 90.0) << "opened again at the tempo it was saved with";
}

TEST_F (FollowCameraWindow, FollowNoteKeepsAClimbingNoteInViewAndCamModeMovesAlongThePath)
{
    // One note climbing two octaves over sixteen beats, from below the rows in view, on a roll
    // zoomed in to a dozen rows; the view shows where it starts.
    constexpr double start = 36.0, climb = 24.0, length = 16.0;
    const float zoomY = 10.0f, rows = 128.0f / zoomY;
    const float startScroll = (float) (127.0 - (start + 4.0) - rows / 2.0);
    juce::MemoryBlock sketch;
    {
        glimmerkey::test::EditorBench bench (Twin::options (scale, {}));
        bench.closeWindow();
        glimmerkey::model::NoteData n;
        n.noteNumber = (int) start;
        n.startBeat = 0.0;
        n.lengthBeats = length;
        n.pitchPoints = { glimmerkey::model::PitchPoint {}, glimmerkey::model::PitchPoint {} };
        n.pitchPoints[1].time = 1.0;
        n.pitchPoints[1].pitch = climb;
        bench.processor().getMainSequence().addNote (n);
        auto& view = bench.processor().viewState();
        view.set (viewkeys::viewZoomY, zoomY);
        view.set (viewkeys::viewScrollY, startScroll);
        bench.processor().getStateInformation (sketch);
    }
    const auto pitchAt = [&] (double beat) { return start + climb * juce::jlimit (0.0, 1.0, beat / length); };

    // Where the note's menu opens and which keys reach "Follow Note" in it.
    auto headless = std::make_unique<Twin> (scale, sketch);
    std::vector<juce::PopupMenu> menus;
    headless->roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
        [&menus] (const juce::PopupMenu& menu, std::function<void (int)>) { menus.push_back (menu); };
    const Point onNote = headless->at (1.0, pitchAt (1.0));
    headless->bench.input().mouseMove (onNote);
    headless->bench.input().rightClick (onNote);
    for (int i = 0; i < 20 && menus.empty(); ++i)
        headless->settle();
    ASSERT_EQ (menus.size(), 1u) << "a right click on the note opens its menu";
    const auto followItem = appwindow::pathTo (menus.front(), "Follow Note");
    ASSERT_TRUE (followItem.found());
    const auto& views = headless->bench.views();
    const auto playButton = headless->bench.editor().getLocalArea (&views.playButton, views.playButton.getLocalBounds());
    const float visibleBeats = headless->geometry().visibleBeatCount();
    headless.reset();

    giveTheAppItsSketch (sketch);
    std::string why;
    ASSERT_TRUE (launch (why)) << why;
    const auto before = popups();
    rightClick (onNote);
    ASSERT_TRUE (chooseFromMenu (before, followItem.top + 1, why)) << why;
    const auto started = clickPlay (playButton);
    ASSERT_TRUE (started.has_value()) << "the play button never showed playback";
    std::this_thread::sleep_until (*started + std::chrono::seconds (5));
    appwindow::screenshot (display, window(), "follow-note-playing");
    auto followed = closeAndReadState();
    auto root = rootOf (followed);
    ASSERT_NE (root, nullptr);
    {
        const double beat = root->getDoubleAttribute ("viewScrollX") + visibleBeats / 2.0;
        const double top = root->getDoubleAttribute ("viewScrollY");
        const double row = 127.0 - pitchAt (beat);
        ASSERT_GT (beat, 6.0) << "played on past the first third";
        EXPECT_LT (row, startScroll) << "the note has climbed out of where the view began";
        const auto seen = "the note's row at beat " + juce::String (beat, 2) + " lies inside the rows in view (follow mode "
                          + juce::String (root->getIntAttribute ("uiFollow")) + ", scrolled to beat "
                          + juce::String (root->getDoubleAttribute ("viewScrollX"), 2) + " of " + juce::String (visibleBeats, 2) + " shown)";
        EXPECT_GE (row, top) << seen;
        EXPECT_LE (row + 1.0, top + rows) << seen;
    }

    // The same sketch with the view back at the start and the Pencil. The Camera tool has no pill
    // and no key: Settings > "Camera Settings...", then the modal's "Draw camera path". Two
    // clicks draw a path that rises five rows from beat 2 to beat 8; F twice picks Cam mode;
    // Space plays.
    juce::MemoryBlock camera;
    {
        glimmerkey::test::EditorBench bench (Twin::options (scale, followed));
        bench.closeWindow();
        auto& view = bench.processor().viewState();
        view.set (viewkeys::uiTool, (int) pr::toolPencil);
        view.set (viewkeys::uiFollow, 0);
        view.set (viewkeys::viewScrollX, 0.0f);
        view.set (viewkeys::viewScrollY, startScroll);
        bench.processor().getStateInformation (camera);
    }
    headless = std::make_unique<Twin> (scale, camera);
    const Point settingsButton = headless->centreOf (headless->bench.views().settingsButton);
    const int downsToCamera = appwindow::downPressesTo (headless->bench.parts().menus.settingsMenu(), 5);
    ASSERT_GT (downsToCamera, 0) << "the settings menu has Camera Settings...";
    const auto cg = headless->geometry();
    const auto modal = pr::camerasettings::layOut (cg);
    const Point drawPath = headless->inWindow (modal.drawPath.getCentre());
    const juce::Rectangle<int> modalTitle (headless->inWindow (modal.title.getTopLeft()), headless->inWindow (modal.title.getBottomRight()));
    const float middle = cg.noteGridArea().getCentreY();
    const Point keys[] = { headless->inWindow ({ cg.beatToX (2.0), middle }),
                           headless->inWindow ({ cg.beatToX (8.0), middle - 5.0f * cg.rowHeight() }) };
    pr::setModalOpen (headless->roll().state, "camera", true); // as the menu's item opens it
    headless->settle();
    headless->bench.input().click (drawPath);
    ASSERT_EQ (headless->roll().state.tool.tool, pr::toolCamera) << "the modal's button chose the Camera tool";
    for (const auto k : keys)
        headless->bench.input().click (k);
    const auto path = headless->roll().context().registries.folderStates.get<pr::CameraPathState>().points;
    const auto grid = cg.noteGridArea();
    const juce::Rectangle<int> keyColumn (headless->inWindow ({ 0.0f, grid.getY() }),
                                          headless->inWindow ({ (float) cg.keyboardWidth(), grid.getBottom() }));
    headless.reset();
    ASSERT_EQ (path.size(), 2u);

    giveTheAppItsSketch (camera);
    ASSERT_TRUE (launch (why)) << why;
    const auto menusBefore = popups();
    const auto noModal = pixels (modalTitle);
    click (settingsButton);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToCamera, why)) << why;
    ASSERT_TRUE (waitForChange (modalTitle, noModal)) << "Camera Settings did not open";
    appwindow::screenshot (display, window(), "follow-cam-settings");
    const auto modalShown = pixels (modalTitle);
    click (drawPath);
    ASSERT_TRUE (waitForChange (modalTitle, modalShown)) << "Draw camera path did not close the modal";
    for (const auto k : keys)
        click (k);
    appwindow::screenshot (display, window(), "follow-cam-path-drawn");
    tap (XK_f);
    tap (XK_f);
    const auto rowsAtRest = pixels (keyColumn);
    tap (XK_space);
    // The rows rise with the path from its first key to its last and then stay: the key column
    // moves and then holds still, however slowly a busy machine plays (after a fixed wait the
    // playhead could still be on the path's slope when the window closed).
    ASSERT_TRUE (waitForChange (keyColumn, rowsAtRest)) << "the rows never moved with the camera path";
    ASSERT_TRUE (waitUntilStill (keyColumn, std::chrono::milliseconds (1500))) << "the rows kept moving after the path's last key";
    appwindow::screenshot (display, window(), "follow-cam-playing");
    root = closeAndReadRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getIntAttribute ("uiFollow"), pr::followcamera::cam);
    const double beat = root->getDoubleAttribute ("viewScrollX") + visibleBeats / 2.0;
    ASSERT_GT (beat, 2.5) << "it played";
    EXPECT_NEAR (root->getDoubleAttribute ("viewScrollY"), cg.clampRowScroll (pr::followcamera::pathOriginRows - (float) pr::followcamera::pathHeightAt (path, beat)),
                 0.03)
        << "the rows follow the path at beat " << beat;
}
} // namespace tempofollowwindow
