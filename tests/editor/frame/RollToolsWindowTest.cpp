// The gestural tools in the real stand-alone app under a (virtual) X display, with a mouse and keys
// driven from outside as a user's desktop would: a free transform dragged and applied, the
// quick-detune rail pulled from a selected note's box, a Brush stroke, a Cut line across a note, a
// camera path point and a Perform take while the app plays (the test
// machine has no sound card, so this one also needs the app to play without one). Each runs the same steps in the editor
// headlessly first (which also tells where things lie in the window); the state the app saves when
// its window closes must hold the notes the steps make, and the camera point must show where it
// was placed. Skipped without a display or XTEST. With
// GK_SCREENSHOTS set to a folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/StandaloneAppHarness.h"
#include "model/CurvePoints.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraPathText.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/transform/TransformStates.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateSchema.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace rolltoolswindow
{
namespace appwindow = glimmerkey::test::appwindow;
using Notes = std::vector<glimmerkey::model::NoteData>;
using Point = juce::Point<int>;
constexpr int windowWidth = 1000, windowHeight = 700;
const juce::ModifierKeys leftButton = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

Notes byStart (Notes notes)
{
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) {
        return a.startBeat != b.startBeat ? a.startBeat < b.startBeat : a.noteNumber < b.noteNumber;
    });
    return notes;
}

/** The editor opened headlessly at the window's size and scale: it starts from the state the app
    starts from, so its roll lies where the window's does and the same input makes the same notes. */
struct HeadlessEditor
{
    static glimmerkey::test::EditorBench::Options options (int scale, const juce::MemoryBlock& restored = {})
    {
        glimmerkey::test::EditorBench::Options o;
        o.restoredState = restored;
        o.width = windowWidth;
        o.height = windowHeight;
        o.uiScalePercent = scale;
        o.standalone = true;
        return o;
    }

    explicit HeadlessEditor (int scale, const juce::MemoryBlock& restored = {}) : bench (options (scale, restored))
    {
        bench.tick (3);
        const auto grid = geometry().noteGridArea();
        pitch = geometry().yToNoteNumber (grid.getCentreY());
        beat = std::floor (geometry().xToBeat (grid.getX() + grid.getWidth() * 0.3f));
    }

    PianoRollEditor& roll() { return bench.views().roll; }
    glimmerkey::pianoroll::RollGeometry geometry() { return roll().surface().geometry(); }
    Point inWindow (juce::Point<float> inRoll) { return bench.editor().getLocalPoint (&roll(), inRoll).roundToInt(); }
    /** The middle of a row, a little right of the beat. */
    Point at (double b, double p)
    {
        const auto g = geometry();
        return inWindow ({ g.beatToX (b) + 2.0f, g.pitchToY (p) + g.rowHeight() * 0.5f });
    }
    Point toolPill (int tool)
    {
        const auto& t = roll().surface().layout().transport;
        return inWindow ({ t.left + (float) tool * (t.buttonWidth + t.gap) + t.buttonWidth * 0.5f, t.top + t.buttonHeight * 0.5f });
    }
    /** A rectangle of the roll, in window coordinates. */
    juce::Rectangle<int> areaInWindow (juce::Rectangle<float> inRoll)
    {
        return inRoll.toNearestInt() + bench.editor().getLocalPoint (&roll(), juce::Point<int>());
    }
    /** The selection box's bottom-middle handle. */
    Point boxBottomHandle()
    {
        const auto& context = roll().context();
        const auto box = glimmerkey::pianoroll::selectionBoxes::selectionBox (geometry(), context.model.notes(), context.state.selection);
        return inWindow ({ box.getCentreX(), box.getBottom() });
    }
    void drag (Point from, Point to, juce::ModifierKeys mods, int steps)
    {
        bench.input().mouseDown (from, mods);
        for (int i = 1; i <= steps; ++i)
            bench.input().mouseDrag (from + (to - from) * i / steps, mods);
        bench.input().mouseUp (to);
        bench.tick();
    }
    Notes notes() { return byStart (roll().currentModel()->copyNotes()); }

    glimmerkey::test::EditorBench bench;
    int pitch = 60;
    double beat = 4.0;
};

/** The app started with a fresh home, its window at the size the headless editor has, its
    first-run question answered and its help card closed. */
class RollToolsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = appwindow::openTestDisplay();
        if (display == nullptr)
            GTEST_SKIP() << "no X display";
        if (! appwindow::hasXTest (display))
            GTEST_SKIP() << "the X server has no XTEST extension";
        previousHandler = XSetErrorHandler (&appwindow::quietXErrors);
        appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW" });
        scale = appwindow::appScalePercent (display);
        headless = std::make_unique<HeadlessEditor> (scale);
    }

    void TearDown() override
    {
        app.reset();
        headless.reset();
        if (display != nullptr)
        {
            XSetErrorHandler (previousHandler);
            XCloseDisplay (display);
        }
    }

    /** Starts the app; false (with the reason in `why`) when it did not come up ready. A home
        with a saved session is not a new install: it asks no first-run question (its help card
        still opens). */
    bool startApp (std::string& why, bool newInstall = true)
    {
        app = std::make_unique<appwindow::AppProcess> (home.get().getFullPathName().toStdString());
        if (app->pid <= 0 || ! appwindow::showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
        {
            why = "the app's window never showed";
            return false;
        }
        return (newInstall ? appwindow::answerFirstRun (display, windowWidth, windowHeight, why) : true)
               && appwindow::closeStartupHelpCard (display, windowWidth, windowHeight, scale, why);
    }

    Window window() { return appwindow::appWindow (display); }
    std::vector<unsigned long> pixels (juce::Rectangle<int> area)
    {
        return appwindow::pixelsOf (display, window(), area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    /** Waits until the app has handled the input so far (a fixed time where it answers no sync). */
    void settle (int withoutSyncMs)
    {
        inputSync.wait (display, std::chrono::milliseconds (withoutSyncMs), [this] { return window() == 0; });
    }
    void moveTo (Point p)
    {
        appwindow::movePointer (display, window(), p.x, p.y);
        pointer = p;
        settle (60);
    }
    void button (bool down)
    {
        if (down)
            presses.beforePress (1, pointer.x, pointer.y);
        appwindow::pressButton (display, down);
        settle (150);
    }
    void click (Point p)
    {
        moveTo (p);
        button (true);
        button (false);
        settle (400);
    }
    void holdKey (KeySym key, bool down)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), down ? True : False, CurrentTime);
        XFlush (display);
        settle (150);
    }
    void tap (KeySym key)
    {
        appwindow::tapKey (display, key);
        settle (400);
    }
    /** A drag in small steps, with Ctrl held through it when asked. */
    void drag (Point from, Point to, bool ctrl, int steps)
    {
        moveTo (from);
        if (ctrl)
            holdKey (XK_Control_L, true);
        button (true);
        for (int i = 1; i <= steps; ++i)
            moveTo (from + (to - from) * i / steps);
        button (false);
        if (ctrl)
            holdKey (XK_Control_L, false);
        settle (400);
    }

    /** Closes the window (which saves the state) and reads the notes saved; empty and failing
        the test when there are none. */
    void closeApp()
    {
        appwindow::sendClose (display, window());
        EXPECT_TRUE (appwindow::eventually ([&] { return ! app->running(); }, std::chrono::seconds (30)));
    }
    Notes closeAndReadNotes()
    {
        closeApp();
        std::string why;
        const auto saved = appwindow::savedMainNotes (home.get(), why);
        EXPECT_NE (saved, nullptr) << why;
        return saved != nullptr ? byStart (*saved) : Notes {};
    }

    static void expectSameNotes (const Notes& saved, const Notes& expected)
    {
        ASSERT_EQ (saved.size(), expected.size());
        for (size_t i = 0; i < saved.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (saved[i].noteNumber, expected[i].noteNumber);
            EXPECT_NEAR (saved[i].startBeat, expected[i].startBeat, 1.0e-3);
            EXPECT_NEAR (saved[i].lengthBeats, expected[i].lengthBeats, 1.0e-3);
            EXPECT_EQ (saved[i].pitchPoints.size(), expected[i].pitchPoints.size());
        }
    }

    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    appwindow::InputSyncWaiter inputSync;
    appwindow::PressPacer presses;
    Point pointer;
    int scale = 100;
    std::unique_ptr<HeadlessEditor> headless;
    glimmerkey::test::TempFolder home;
    std::unique_ptr<appwindow::AppProcess> app;
};
} // namespace rolltoolswindow

using rolltoolswindow::RollToolsWindow;
using rolltoolswindow::Point;
using rolltoolswindow::leftButton;
using rolltoolswindow::ctrlLeft;
using rolltoolswindow::HeadlessEditor;
namespace appwindow = glimmerkey::test::appwindow;

TEST_F (RollToolsWindow, AFreeTransformDraggedInsideItsMeshAndAppliedIsSavedAsTheMovedNotes)
{
    auto& h = *headless;
    // Two notes, Ctrl+A, Ctrl+T; the mesh dragged from its middle two beats later and two rows
    // up; Return applies it.
    const Point first = h.at (h.beat, h.pitch), second = h.at (h.beat + 2.0, h.pitch + 4);
    h.bench.input().click (first);
    h.bench.tick();
    h.bench.input().click (second);
    h.bench.tick();
    const auto drawn = h.notes();
    ASSERT_EQ (drawn.size(), 2u);
    h.bench.input().pressKey (JuceKeyPress ('A', juce::ModifierKeys::ctrlModifier, 0), &h.roll());
    h.bench.input().pressKey (JuceKeyPress ('T', juce::ModifierKeys::ctrlModifier, 0), &h.roll());
    h.bench.tick();
    const auto& mesh = glimmerkey::pianoroll::freeTransformOf (h.roll().context());
    ASSERT_TRUE (mesh.open);
    const double middleBeat = (mesh.x0 + mesh.x1) * 0.5, middlePitch = std::floor ((mesh.y0 + mesh.y1) * 0.5);
    const Point from = h.at (middleBeat, middlePitch), to = h.at (middleBeat + 2.0, middlePitch + 2);
    h.drag (from, to, leftButton, 8);
    h.bench.input().pressKey (JuceKeyPress (JuceKeyPress::returnKey), &h.roll());
    h.bench.tick();
    ASSERT_FALSE (mesh.open);
    const auto expected = h.notes();
    ASSERT_EQ (expected.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (expected[i].noteNumber, drawn[i].noteNumber + 2) << "the drag moved the notes headlessly";
        EXPECT_NEAR (expected[i].startBeat, drawn[i].startBeat + 2.0, 0.05);
    }

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (first);
    click (second);
    holdKey (XK_Control_L, true);
    tap (XK_a);
    tap (XK_t);
    holdKey (XK_Control_L, false);
    appwindow::screenshot (display, window(), "transform-open");
    drag (from, to, false, 8);
    appwindow::screenshot (display, window(), "transform-dragged");
    tap (XK_Return);
    expectSameNotes (closeAndReadNotes(), expected);
}

TEST_F (RollToolsWindow, TheBottomHandleOfASelectedNotesBoxPullsAQuickDetuneThatIsSavedAsVoices)
{
    auto& h = *headless;
    // Draw a note, Ctrl-box it, pull its box's bottom handle two rows down, keep it with Return.
    const Point note = h.at (h.beat, h.pitch);
    const Point boxFrom = h.at (h.beat - 1.0, h.pitch + 2), boxTo = h.at (h.beat + 2.5, h.pitch - 2);
    h.bench.input().click (note);
    h.bench.tick();
    h.drag (boxFrom, boxTo, ctrlLeft, 6);
    const Point handle = h.boxBottomHandle();
    const Point pulled = handle + Point (0, juce::roundToInt (h.geometry().rowHeight() * 2.0f));
    h.drag (handle, pulled, leftButton, 6);
    h.bench.input().pressKey (JuceKeyPress (JuceKeyPress::returnKey), &h.roll());
    h.bench.tick();
    const auto expected = h.notes();
    ASSERT_GE (expected.size(), 2u) << "the pull made voices headlessly";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (note);
    drag (boxFrom, boxTo, true, 6);
    appwindow::screenshot (display, window(), "detune-boxed");
    drag (handle, pulled, false, 6);
    appwindow::screenshot (display, window(), "detune-pulled");
    tap (XK_Return);
    expectSameNotes (closeAndReadNotes(), expected);
}

TEST_F (RollToolsWindow, ABrushStrokeAcrossTheGridIsSavedAsTheNoteItPaints)
{
    auto& h = *headless;
    const Point pill = h.toolPill (glimmerkey::pianoroll::toolBrush);
    const Point from = h.at (h.beat, h.pitch), to = h.at (h.beat + 2.0, h.pitch);
    h.bench.input().click (pill);
    h.bench.tick();
    ASSERT_EQ (h.roll().context().state.tool.tool, glimmerkey::pianoroll::toolBrush);
    h.drag (from, to, leftButton, 10);
    const auto expected = h.notes();
    ASSERT_EQ (expected.size(), 1u) << "the stroke painted one note headlessly";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (pill);
    drag (from, to, false, 10);
    appwindow::screenshot (display, window(), "brush-stroke");
    expectSameNotes (closeAndReadNotes(), expected);
}

TEST_F (RollToolsWindow, ACutLineAcrossANoteIsSavedAsTheNoteInTwo)
{
    auto& h = *headless;
    // A note painted two beats long with the Brush, then the Cut tool's line down across its middle.
    const Point brush = h.toolPill (glimmerkey::pianoroll::toolBrush), pill = h.toolPill (glimmerkey::pianoroll::toolCut);
    const Point from = h.at (h.beat, h.pitch), to = h.at (h.beat + 2.0, h.pitch);
    const Point top = h.at (h.beat + 1.0, h.pitch + 2), bottom = h.at (h.beat + 1.0, h.pitch - 2);
    h.bench.input().click (brush);
    h.bench.tick();
    h.drag (from, to, leftButton, 10);
    ASSERT_EQ (h.notes().size(), 1u);
    h.bench.input().click (pill);
    h.bench.tick();
    ASSERT_EQ (h.roll().context().state.tool.tool, glimmerkey::pianoroll::toolCut);
    h.drag (top, bottom, leftButton, 6);
    const auto expected = h.notes();
    ASSERT_EQ (expected.size(), 2u) << "the line cut the note in two headlessly";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (brush);
    drag (from, to, false, 10);
    click (pill);
    drag (top, bottom, false, 6);
    appwindow::screenshot (display, window(), "cut-line");
    expectSameNotes (closeAndReadNotes(), expected);
}

TEST_F (RollToolsWindow, AClickWithTheCameraToolPlacesACameraPathPointWhereItWasClicked)
{
    namespace pr = glimmerkey::pianoroll;
    // The Camera tool has no pill and no key: the app starts on it from a session saved while a
    // path was being drawn with it (its one point lies well past the spot clicked below).
    juce::MemoryBlock saved;
    {
        glimmerkey::test::EditorBench bench (HeadlessEditor::options (scale));
        bench.closeWindow();
        auto& view = bench.processor().viewState();
        view.set (glimmerkey::processor::state::viewkeys::uiTool, (int) pr::toolCamera);
        glimmerkey::model::AutomationPoint drawn;
        drawn.time = 24.0;
        drawn.value = 0.5;
        view.set (glimmerkey::processor::state::ViewStateSchema::instance().declare<juce::String> ("cameraPath", {}),
                  pr::camerapath::toText ({ drawn }));
        bench.processor().getStateInformation (saved);
    }
    headless = std::make_unique<HeadlessEditor> (scale, saved);
    auto& h = *headless;
    ASSERT_EQ (h.roll().context().state.tool.tool, pr::toolCamera);
    const auto& path = h.roll().context().registries.folderStates.get<pr::CameraPathState>();
    ASSERT_EQ (path.points.size(), 1u) << "the saved path came back with the tool";
    const Point spot = h.at (h.beat + 1.0, h.pitch + 3);
    h.bench.input().click (spot);
    h.bench.tick();
    ASSERT_EQ (path.points.size(), 2u) << "the click placed a point headlessly";
    const auto placed = std::min_element (path.points.begin(), path.points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    ASSERT_LT (placed->time, 24.0) << "the new point lies before the saved one";
    const Point marker = h.inWindow (pr::camerapath::pointOnScreen (h.geometry(), *placed));

    // The saved session goes where the app keeps its settings.
    ASSERT_TRUE (appwindow::writeSavedState (home.get(), saved));

    // The marker is purple, or amber while it is the selected point: the grid has neither.
    const auto markerShows = [&] {
        for (const auto pixel : appwindow::pixelsOf (display, window(), marker.x - 3, marker.y - 3, 7, 7))
        {
            const int r = (int) ((pixel >> 16) & 0xff), g = (int) ((pixel >> 8) & 0xff), b = (int) (pixel & 0xff);
            if ((r > 220 && g > 150 && g < 225 && b < 100) || (b > 200 && r > 130 && r < 215 && g < 150))
                return true;
        }
        return false;
    };
    std::string why;
    ASSERT_TRUE (startApp (why, false)) << why;
    ASSERT_FALSE (markerShows()) << "a marker before the click";
    click (spot);
    EXPECT_TRUE (appwindow::eventually (markerShows, std::chrono::seconds (10))) << "no camera point at " << marker.toString();
    appwindow::screenshot (display, window(), "camera-point");
    closeApp();
}

TEST_F (RollToolsWindow, APerformTakeHeldWhileTheAppPlaysIsSavedAsANoteOnTheHeldPitch)
{
    namespace pr = glimmerkey::pianoroll;
    auto& h = *headless;
    const Point pill = h.toolPill (pr::toolPerform);
    h.bench.input().click (pill);
    h.bench.tick();
    ASSERT_EQ (h.roll().context().state.tool.tool, pr::toolPerform);
    const auto g = h.geometry();
    const auto grid = g.noteGridArea();
    const float beatWidth = g.beatToX (1.0) - g.beatToX (0.0);
    ASSERT_LE (g.beatToX (0.0), grid.getX() + beatWidth) << "the fresh roll shows where play starts";
    // The take is held far right of where play starts: the pitch label beside the pointer then
    // stays clear of the take's line, which grows from the playhead.
    const Point hold = h.at (g.xToBeat (grid.getX() + grid.getWidth() * 0.8f), h.pitch);
    // Rows well above the held one, over the first beats: the playhead's line crosses them
    // once play runs (and nothing else draws there).
    const auto sweep = h.areaInWindow (juce::Rectangle<float>::leftTopRightBottom (
        g.beatToX (0.25), g.pitchToY (h.pitch + 7), g.beatToX (2.0), g.pitchToY (h.pitch + 5)));
    // The take's line: the held row, from the start of play to short of the pointer.
    const auto line = h.areaInWindow (juce::Rectangle<float>::leftTopRightBottom (
        grid.getX(), g.pitchToY (h.pitch + 1), (float) hold.x - 60.0f, g.pitchToY (h.pitch - 1)));
    const auto lineColumns = [&] {
        const auto shown = pixels (line);
        if (shown.empty())
            return 0;
        int columns = 0;
        for (int x = 0; x < line.getWidth(); ++x)
            for (int y = 0; y < line.getHeight(); ++y)
            {
                const auto pixel = shown[(size_t) (y * line.getWidth() + x)];
                const int r = (int) ((pixel >> 16) & 0xff), gr = (int) ((pixel >> 8) & 0xff), b = (int) (pixel & 0xff);
                if (r > 150 && r > 2 * gr && r > 2 * b)
                {
                    ++columns;
                    break;
                }
            }
        return columns;
    };

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (pill);
    moveTo (hold);
    settle (300);
    const auto still = pixels (sweep);
    ASSERT_EQ (lineColumns(), 0) << "a red line before any take";
    // Space counts a bar in, then plays.
    tap (XK_space);
    ASSERT_TRUE (appwindow::eventually ([&] { const auto now = pixels (sweep); return ! now.empty() && now != still; },
                                        std::chrono::seconds (30)))
        << "the playhead never moved after Space";
    button (true);
    const bool drawn = appwindow::eventually ([&] { return lineColumns() >= (int) beatWidth; }, std::chrono::seconds (30));
    appwindow::screenshot (display, window(), "perform-take");
    button (false);
    tap (XK_space);
    ASSERT_TRUE (drawn) << "the take's line never grew a beat long (" << lineColumns() << " px)";

    const auto saved = closeAndReadNotes();
    ASSERT_EQ (saved.size(), 1u) << "the take became one note";
    EXPECT_EQ (saved[0].noteNumber, h.pitch);
    EXPECT_GE (saved[0].lengthBeats, 0.75);
    EXPECT_GE (saved[0].startBeat, 0.0);
}
