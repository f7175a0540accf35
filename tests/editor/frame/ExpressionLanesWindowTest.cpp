// Velocity, a note's pressure and a CC curve drawn in the real stand-alone app under a (virtual) X
// display, with the mouse and keys as a person uses them: a note drawn, the expression panel opened
// from its tab under the grid, a velocity stroke, the Pressure tab and a point dragged down in it,
// the segment after the dip bent with Alt and straightened again by an Alt click on it, the tab
// row scrolled with its arrow to the "+" chip, a CC lane added from that chip's menu and two
// points drawn in it. The app has no MIDI port to
// listen to here, so what it sends is heard where a host would hear it: the state the app saved
// when its window closed is loaded into the plug-in's processor and played, and its MIDI out must
// carry the drawn velocity, the pressure dip and the controller's ramp, where the same sketch
// before the drawing sends none of them. The same steps run headlessly first (which also tells
// where things lie in the window). Skipped without a display or XTEST. With GK_SCREENSHOTS set to
// a folder, the window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "model/CCAutomationLane.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/PlayingTransport.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/AppWindowUser.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace expressionwindow
{
namespace pr = glimmerkey::pianoroll;
namespace appwindow = glimmerkey::test::appwindow;
using Point = juce::Point<int>;

/** What the plug-in's processor sends, restored from `state`, while a host plays it from beat 0
    to `toBeat` in blocks of 10 ms. */
std::vector<juce::MidiMessage> midiSentFor (const juce::MemoryBlock& state, double toBeat)
{
    GlimmerkeyAudioProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    glimmerkey::test::runPostedMessages();
    processor.prepareToPlay (48000.0, 480);
    glimmerkey::test::PlayingTransport transport;
    processor.setPlayHead (&transport);
    juce::AudioBuffer<float> audio (2, 480);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    std::vector<juce::MidiMessage> sent;
    for (; transport.ppq < toBeat; transport.ppq += 0.02)
    {
        audio.clear();
        processor.processBlock (audio, midi);
        for (const auto m : midi)
            sent.push_back (m.getMessage());
        midi.clear();
    }
    processor.setPlayHead (nullptr);
    processor.releaseResources();
    return sent;
}

/** What a listener hears of one note and one controller in a stream. */
struct Heard
{
    std::vector<int> noteOnVelocities;
    int lowestPressure = -1, highestPressure = -1;
    std::vector<int> controllerValues;
};

Heard hear (const std::vector<juce::MidiMessage>& sent, int noteNumber, int controller)
{
    Heard h;
    const auto pressure = [&h] (int v) {
        h.lowestPressure = h.lowestPressure < 0 ? v : std::min (h.lowestPressure, v);
        h.highestPressure = std::max (h.highestPressure, v);
    };
    for (const auto& m : sent)
    {
        if (m.isNoteOn() && m.getNoteNumber() == noteNumber)
            h.noteOnVelocities.push_back (m.getVelocity());
        else if (m.isChannelPressure())
            pressure (m.getChannelPressureValue());
        else if (m.isAftertouch() && m.getNoteNumber() == noteNumber)
            pressure (m.getAfterTouchValue());
        else if (m.isController() && m.getControllerNumber() == controller)
            h.controllerValues.push_back (m.getControllerValue());
    }
    return h;
}

constexpr int drawnVelocity = 40;
constexpr double pressureDip = 0.2, ccStart = 0.2, ccEnd = 0.9;
constexpr int modulationWheel = 1;

/** Where the steps press, in the window, found by giving them to the headless twin. */
struct Steps
{
    Point note, panelTab, velocityTab;
    Point velocityFrom, velocityTo;
    Point pressureTab, pressureFrom, pressureTo;
    Point bendFrom, bendTo, straighten;
    Point rightArrow, addLaneChip;
    int arrowClicks = 0;
    int downsToModulation = -1;
    Point ccFirst, ccSecondFrom, ccSecondTo;
};

class ExpressionLanesWindow : public appwindow::AppWindowUser
{
protected:
    pr::LanesState& lanes() { return twin->roll().registries().folderStates.get<pr::LanesState>(); }
    const pr::RollContext& context() { return twin->roll().context(); }
    juce::Rectangle<float> laneArea() { return twin->geometry().expressionLaneArea().toFloat(); }
    Point laneSpot (float x, float y) { return twin->inWindow ({ x, y }); }
    juce::MemoryBlock twinState()
    {
        juce::MemoryBlock state;
        twin->bench.processor().getStateInformation (state);
        return state;
    }
};
} // namespace expressionwindow

using expressionwindow::ExpressionLanesWindow;

TEST_F (ExpressionLanesWindow, VelocityPressureAndACcCurveDrawnInTheAppChangeTheMidiItSends)
{
    using namespace expressionwindow;
    auto& h = *twin;
    // The app is answered "pitch wheel" on its first run: the twin sends the same way.
    h.bench.processor().processorSettings().midiOutputMode.store (1);
    Steps s;

    // A note, drawn with a click; the sketch as it is before any lane is touched.
    s.note = h.at (h.beat, h.pitch);
    h.click (s.note);
    ASSERT_EQ (h.notes().size(), 1u);
    const auto drawn = h.notes().front();
    const auto before = twinState();
    const double noteEnd = drawn.startBeat + drawn.lengthBeats;

    // The panel's tab under the grid opens it; its first lane tab is Velocity.
    s.panelTab = h.inWindow (lanes().areas.toggle.getCentre());
    ASSERT_FALSE (lanes().areas.toggle.isEmpty()) << "the strip under the grid shows the panel's tab";
    h.click (s.panelTab);
    h.settle (40);
    ASSERT_TRUE (context().state.panels.expression.open);
    s.velocityTab = h.inWindow (lanes().areas.tabs[0].getCentre());
    h.click (s.velocityTab);
    ASSERT_EQ (context().state.panels.expression.laneKind, 0) << "the first tab is Velocity";
    const auto g = h.geometry();
    const float stemX = g.beatToX (drawn.startBeat) + 1.0f;
    s.velocityFrom = laneSpot (stemX, pr::velocityToY (110, laneArea()));
    s.velocityTo = laneSpot (stemX, pr::velocityToY (drawnVelocity, laneArea()));
    h.drag (s.velocityFrom, s.velocityTo, 6);

    // Pressure: a press in the note's span adds a point there, and the drag takes it down.
    s.pressureTab = h.inWindow (lanes().areas.tabs[1].getCentre());
    h.click (s.pressureTab);
    ASSERT_EQ (context().state.panels.expression.laneKind, 1) << "the second tab is Pressure";
    const float middleX = g.beatToX (drawn.startBeat + drawn.lengthBeats * 0.5);
    s.pressureFrom = laneSpot (middleX, pr::expressionValueToY (0.6, laneArea()));
    s.pressureTo = laneSpot (middleX, pr::expressionValueToY (pressureDip, laneArea()));
    h.drag (s.pressureFrom, s.pressureTo, 6);

    // The segment after the dip bent with Alt, then straightened by an Alt click on it.
    const auto dipped = h.notes().front().pressurePoints;
    int dip = 0;
    for (int i = 1; i < (int) dipped.size(); ++i)
        if (dipped[(size_t) i].value < dipped[(size_t) dip].value)
            dip = i;
    ASSERT_LT (dip + 1, (int) dipped.size()) << "the dip has a segment after it";
    const double segmentMiddle = (dipped[(size_t) dip].time + dipped[(size_t) dip + 1].time) * 0.5;
    const float segmentX = g.beatToX (drawn.startBeat + drawn.lengthBeats * segmentMiddle);
    const double segmentValue = glimmerkey::model::evaluateExpressionCurve (dipped, segmentMiddle);
    s.bendFrom = laneSpot (segmentX, pr::expressionValueToY (segmentValue, laneArea()));
    // Far enough that the bent segment's middle passes well clear of the handles it aims at the
    // pointer (a click there would take a handle instead).
    s.bendTo = s.bendFrom + Point (0, -70);
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    h.bench.input().mouseMove (s.bendFrom);
    h.bench.input().mouseDown (s.bendFrom, altLeft);
    for (int i = 1; i <= 6; ++i)
        h.bench.input().mouseDrag (s.bendFrom + (s.bendTo - s.bendFrom) * i / 6, altLeft);
    h.bench.input().mouseUp (s.bendTo, juce::ModifierKeys::altModifier);
    h.settle();
    const auto bent = h.notes().front().pressurePoints;
    ASSERT_NE (bent[(size_t) dip].handleOutY, 0.0) << "the Alt drag bent the segment";
    // The click goes where the bent segment passes now.
    s.straighten = laneSpot (segmentX, pr::expressionValueToY (glimmerkey::model::evaluateExpressionCurve (bent, segmentMiddle), laneArea()));
    h.click (s.straighten, altLeft);
    ASSERT_EQ (h.notes().front().pressurePoints[(size_t) dip].handleOutX, 0.0) << "the Alt click straightened it";

    // The "+" chip's menu adds a lane for the modulation wheel, and the panel shows it. The
    // chip lies past the strip's right edge in a window this narrow: the row's right arrow
    // brings it in, a tab per click.
    const auto& bar = lanes().areas;
    ASSERT_FALSE (bar.tabScrollArrows[1].isEmpty()) << "the row that hides the \"+\" chip shows its arrows";
    s.rightArrow = h.inWindow (bar.tabScrollArrows[1].getCentre());
    while (! bar.tabViewport.contains (bar.addChip.getCentre()) && s.arrowClicks < 20)
    {
        h.click (s.rightArrow);
        h.settle();
        ++s.arrowClicks;
    }
    ASSERT_GT (lanes().laneTabScroll, 0.0f) << "the strip scrolled";
    ASSERT_TRUE (bar.tabViewport.contains (bar.addChip.getCentre())) << "the \"+\" chip came into view";
    s.addLaneChip = h.inWindow (bar.addChip.getCentre());
    s.downsToModulation = appwindow::downPressesTo (pr::lanemenus::buildSourcePicker(), 100 + modulationWheel);
    ASSERT_GT (s.downsToModulation, 0);
    pr::lanemenus::addLaneFor (context(), modulationWheel);
    h.settle();
    ASSERT_EQ (context().state.panels.expression.laneKind, 4);

    // A CC curve: a point at the note's start, and one at its end drawn up.
    s.ccFirst = laneSpot (g.beatToX (drawn.startBeat), pr::expressionValueToY (ccStart, laneArea()));
    s.ccSecondFrom = laneSpot (g.beatToX (noteEnd), pr::expressionValueToY (0.5, laneArea()));
    s.ccSecondTo = laneSpot (g.beatToX (noteEnd), pr::expressionValueToY (ccEnd, laneArea()));
    h.click (s.ccFirst);
    h.drag (s.ccSecondFrom, s.ccSecondTo, 6);
    const auto expectedNotes = h.notes();
    const auto expectedLanes = h.roll().currentModel()->copyCCLanes();
    ASSERT_EQ (expectedNotes.size(), 1u);
    ASSERT_EQ (expectedNotes.front().velocity, drawnVelocity) << "the stroke set the velocity headlessly";
    ASSERT_EQ (expectedLanes.size(), 1u);
    ASSERT_EQ (expectedLanes.front().points.size(), 2u) << "two CC points headlessly";
    twin.reset();

    // The same, in the app.
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    click (s.note);
    const auto panelArea = juce::Rectangle<int> (0, s.panelTab.y + 4, appwindow::userWindowWidth, appwindow::userWindowHeight - s.panelTab.y - 4);
    const auto closedPanel = pixels (panelArea);
    click (s.panelTab);
    ASSERT_TRUE (waitForChange (panelArea, closedPanel)) << "the expression panel did not open";
    appwindow::screenshot (display, window(), "expression-panel-open");
    click (s.velocityTab);
    drag (s.velocityFrom, s.velocityTo, 6);
    click (s.pressureTab);
    drag (s.pressureFrom, s.pressureTo, 6);
    appwindow::screenshot (display, window(), "expression-pressure-drawn");
    dragWith (XK_Alt_L, s.bendFrom, s.bendTo, 6);
    appwindow::screenshot (display, window(), "expression-pressure-bent");
    clickWith (XK_Alt_L, s.straighten);
    for (int i = 0; i < s.arrowClicks; ++i)
        click (s.rightArrow);
    appwindow::screenshot (display, window(), "expression-tab-row-scrolled");
    const auto menusBefore = popups();
    const auto ccCurveArea = juce::Rectangle<int> (s.ccFirst.x, std::min (s.ccSecondTo.y, s.ccFirst.y), s.ccSecondTo.x - s.ccFirst.x, std::abs (s.ccFirst.y - s.ccSecondTo.y));
    const auto pressureLane = pixels (ccCurveArea);
    click (s.addLaneChip);
    ASSERT_TRUE (chooseFromMenu (menusBefore, s.downsToModulation, why)) << why << " (the \"+\" chip at " << s.addLaneChip.toString() << ")";
    ASSERT_TRUE (waitForChange (ccCurveArea, pressureLane)) << "the new lane did not show";
    click (s.ccFirst);
    drag (s.ccSecondFrom, s.ccSecondTo, 6);
    appwindow::screenshot (display, window(), "expression-cc-drawn");
    const auto saved = closeAndReadState();
    ASSERT_FALSE (saved.isEmpty());

    // What the app kept is what the same drawing made headlessly.
    {
        GlimmerkeyAudioProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        glimmerkey::test::runPostedMessages();
        const auto notes = appwindow::byStartAndKey (restored.getMainSequence().copyNotes());
        const auto lanesSaved = restored.getMainSequence().copyCCLanes();
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes.front().noteNumber, drawn.noteNumber);
        EXPECT_EQ (notes.front().velocity, drawnVelocity);
        EXPECT_EQ (notes.front().pressurePoints.size(), expectedNotes.front().pressurePoints.size());
        const auto& kept = notes.front().pressurePoints;
        ASSERT_LT (dip + 1, (int) kept.size());
        EXPECT_TRUE (kept[(size_t) dip].handleOutX == 0.0 && kept[(size_t) dip].handleOutY == 0.0 && kept[(size_t) dip + 1].handleInX == 0.0
                     && kept[(size_t) dip + 1].handleInY == 0.0)
            << "the bent segment was straightened by its Alt click";
        ASSERT_EQ (lanesSaved.size(), 1u);
        EXPECT_EQ (lanesSaved.front().controller, modulationWheel);
        ASSERT_EQ (lanesSaved.front().points.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_NEAR (lanesSaved.front().points[i].time, expectedLanes.front().points[i].time, 1.0e-6);
            EXPECT_NEAR (lanesSaved.front().points[i].value, expectedLanes.front().points[i].value, 1.0e-6);
        }
    }

    // And what it sends: the drawn velocity, the pressure dip and the controller's ramp, where
    // the sketch before the drawing sent the note at its own velocity, no dip and no controller.
    const double playTo = noteEnd + 0.5;
    const auto was = hear (midiSentFor (before, playTo), drawn.noteNumber, modulationWheel);
    const auto now = hear (midiSentFor (saved, playTo), drawn.noteNumber, modulationWheel);
    ASSERT_EQ (was.noteOnVelocities.size(), 1u) << "the note sounds once";
    EXPECT_NE (was.noteOnVelocities.front(), drawnVelocity);
    EXPECT_EQ (now.noteOnVelocities, std::vector<int> { drawnVelocity });
    ASSERT_GE (now.lowestPressure, 0) << "the note sends its pressure";
    EXPECT_NEAR (now.lowestPressure, pressureDip * 127, 4);
    EXPECT_TRUE (was.lowestPressure < 0 || was.lowestPressure > pressureDip * 127 + 20) << "no dip before: " << was.lowestPressure;
    EXPECT_TRUE (was.controllerValues.empty());
    ASSERT_FALSE (now.controllerValues.empty()) << "the lane sends its controller";
    const auto [lowest, highest] = std::minmax_element (now.controllerValues.begin(), now.controllerValues.end());
    EXPECT_NEAR (*lowest, ccStart * 127, 3);
    EXPECT_NEAR (*highest, ccEnd * 127, 3);
}
