// The note menu's items that open a dialog or a panel, and those that need something on the note
// first (an LFO, a chop, a stacked copy, selected pitch points), in the real stand-alone app under
// a (virtual) X display: notes are drawn with clicks, a right click on a note opens its menu and
// the keyboard picks the item; a dialog is kept with its button once it has shown where the
// editor draws it. The same steps run first in the editor headlessly, which tells where each
// press lands and which keys reach each item; the state the app saves when its window closes must
// hold the notes the headless run made. Skipped without a display or XTEST. With GK_SCREENSHOTS
// set to a folder, the window's pictures along the way are written there.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "dialogs/unison/UnisonDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/notedesign/NoteDesignLayout.h"
#include "pianoroll/notedesign/NoteDesignPicker.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/transform/TransformStates.h"
#include "support/MessagePump.h"
#include "support/ShownDialog.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/ModeOnboardingDialog.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/AppWindowUser.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace notemenuitems
{
namespace appwindow = glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;
using Notes = std::vector<glimmerkey::model::NoteData>;
using Point = juce::Point<int>;

/** Where, in the window, the open dialog's button is; nothing when the dialog is not open. */
using Finder = std::function<std::optional<Point> (appwindow::HeadlessTwin&)>;

using glimmerkey::test::shownDialog;

/** A button member of a dialog component. */
template <typename Dialog, typename Button>
Finder buttonOf (Button Dialog::*button)
{
    return [button] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        auto* dialog = shownDialog<Dialog> (twin.bench.editor());
        if (dialog == nullptr)
            return std::nullopt;
        auto& b = dialog->*button;
        return twin.bench.editor().getLocalPoint (&b, b.getLocalBounds().getCentre());
    };
}

/** A drawn button of a dialog component, at the place its layout gives (in units that `unit`
    turns into the dialog's pixels, when the dialog keeps them unscaled). */
template <typename Dialog>
Finder areaOf (juce::Rectangle<float> Dialog::*area, float (Dialog::*unit)() const = nullptr)
{
    return [area, unit] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        auto* dialog = shownDialog<Dialog> (twin.bench.editor());
        if (dialog == nullptr)
            return std::nullopt;
        dialog->layOut();
        const float k = unit != nullptr ? (dialog->*unit)() : 1.0f;
        return twin.bench.editor().getLocalPoint (dialog, (dialog->*area).getCentre() * k).roundToInt();
    };
}

/** The Set Pitch panel's Apply, which the roll draws. */
Finder setPitchApply()
{
    return [] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        auto& panel = twin.roll().registries().folderStates.get<pr::SetPitchState>();
        if (panel.notes.empty() && panel.points.empty())
            return std::nullopt;
        const auto g = twin.geometry();
        return twin.inWindow (pr::setPitchPanel::layoutFor (g.width(), g.height(), g.uiScale()).apply.getCentre());
    };
}

/** A button of the shown confirmation prompt (Save as Chop Rhythm's name prompt). */
Finder promptButton (bool confirm)
{
    return [confirm] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        auto* prompt = shownDialog<glimmerkey::uikit::ConfirmDialog> (twin.bench.editor());
        if (prompt == nullptr)
            return std::nullopt;
        const auto box = confirm ? prompt->confirmButtonBounds() : prompt->cancelButtonBounds();
        return twin.bench.editor().getLocalPoint (prompt, box.getCentre()).roundToInt();
    };
}

/** The Note Design panel's card of a built-in design, or its Apply. */
Finder designPanel (const char* card)
{
    return [card] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        const auto& context = twin.roll().context();
        if (! pr::notedesign::pickerOf (context).open)
            return std::nullopt;
        const auto boxes = pr::notedesign::boxesOf (context);
        if (card == nullptr)
            return twin.inWindow (boxes.apply.getCentre());
        for (int i = 0; i < 6; ++i)
            if (juce::String (pr::notedesign::builtInDesigns[i].name) == card)
                return twin.inWindow (boxes.cards[(size_t) i].getCentre());
        return std::nullopt;
    };
}

/** The Save as Pattern panel's title, once it is open. */
Finder saveStampTitle()
{
    return [] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        if (! pr::saveStampDialogOpen (twin.roll().context()))
            return std::nullopt;
        const auto g = twin.geometry();
        const auto panel = pr::saveStampPanel ((float) g.width(), (float) g.height());
        return twin.inWindow (panel.getTopLeft() + juce::Point<float> (60.0f, 24.0f));
    };
}

/** The header's follow button, which lights while the camera follows. */
Finder followButton()
{
    return [] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        auto& button = twin.bench.views().followButton;
        return twin.bench.editor().getLocalPoint (&button, button.getLocalBounds().getCentre());
    };
}

/** The free transform mesh's first corner node, while the mesh is shown. */
Finder meshCorner()
{
    return [] (appwindow::HeadlessTwin& twin) -> std::optional<Point> {
        const auto& state = twin.roll().context().state;
        if (! state.panels.freeTransformOpen || glimmerkey::pianoroll::freeTransformOf (twin.roll().context()).nodes.empty())
            return std::nullopt;
        const auto g = twin.geometry();
        const auto node = glimmerkey::pianoroll::freeTransformOf (twin.roll().context()).nodes.front();
        return twin.inWindow ({ g.beatToX (node.x), g.pitchToY (node.y) + g.rowHeight() * 0.5f });
    };
}

/** What is done to the note before its menu opens. */
enum class Prep
{
    none,
    curve,      ///< two double-clicks: the first selects the note, the second gives it a curve
    linkedCopy, ///< Shift + a right click: a linked copy lies on top of the note
    segment,    ///< a curve, then the Point tool's click on its first segment selects its two points
};

/** One step: a right click on the note of row `row`, `along` a beat from its start (or the nearest
    spot on it off its pitch points), and the item chosen (in `subMenu` when given). What it opens
    must show where `look` says (by default the
    first of `presses`); then the points `presses` finds are clicked in turn and the keys `keys`
    typed (`\b` Backspace, `\n` Return, `\x1b` Escape, lower-case letters and digits) - headlessly `headless`
    runs instead of the keys when it is given. `after` checks the headless editor then. */
struct Step
{
    const char* name;
    int row;
    const char* item;
    const char* subMenu = "";
    Prep prep = Prep::none;
    std::vector<Finder> presses = {};
    std::string keys = {};
    Finder look = {};
    std::function<void (appwindow::HeadlessTwin&)> headless = {};
    std::function<void (appwindow::HeadlessTwin&)> after = {};
    double along = 0.5;
};

/** What the headless run found for a step: the keys to the item and the button's place. */
struct Found
{
    appwindow::MenuPath path;
    std::vector<Point> presses;
    std::optional<Point> look;
    std::vector<Point> curveClicks;
    Point segment;
    std::optional<Point> menuAt; ///< where the menu's right click lands, when moved off a pitch point
};

/** Rows three keys apart: an LFO's band over one note leaves the next row's note clear. */
int rowPitch (int middle, int row) { return middle + 9 - 3 * row; }

using appwindow::byRowAndStart;
using appwindow::onRow;

JuceKeyPress juceKeyOf (char c)
{
    if (c == '\b')
        return JuceKeyPress (JuceKeyPress::backspaceKey);
    if (c == '\n')
        return JuceKeyPress (JuceKeyPress::returnKey);
    if (c == '\x1b')
        return JuceKeyPress (JuceKeyPress::escapeKey);
    return JuceKeyPress ((int) c, 0, (juce::juce_wchar) c);
}

KeySym keySymOf (char c)
{
    if (c == '\b')
        return XK_BackSpace;
    if (c == '\n')
        return XK_Return;
    if (c == '\x1b')
        return XK_Escape;
    // The keysyms of lower-case letters and digits are their ASCII codes.
    return (KeySym) (unsigned char) c;
}

class RollNoteMenuItemsWindow : public appwindow::AppWindowUser
{
protected:
    // Tall enough for the LFO and chop dialogs, the tallest the menu opens (and no taller than
    // the headless editor's screen lets its window be).
    RollNoteMenuItemsWindow()
    {
        windowWidth = 1400;
        windowHeight = 850;
    }

    void SetUp() override
    {
        AppWindowUser::SetUp();
        if (twin == nullptr)
            return;
        // The note's menu opens as a pop-up window: these atoms let JUCE give it its properties on
        // a bare X server.
        appwindow::makeAtoms (display, { "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
        twin->roll().context().registries.folderStates.get<pr::NoteCommandsState>().present =
            [this] (const juce::PopupMenu& menu, std::function<void (int)> answer) {
                menus.push_back (menu);
                answers.push_back (std::move (answer));
            };
        // The app is given its first-run answer and its help card is closed when it starts
        // (`startApp`): the headless editor's too, or they would take the presses that land on
        // them, and the answer lays the window out again.
        auto& editor = twin->bench.editor();
        ASSERT_TRUE (glimmerkey::test::runMessagesUntil ([&] { return shownDialog<ModeOnboardingDialog> (editor) != nullptr; }, 2000))
            << "the first-run question never showed headlessly";
        const auto answer = appwindow::firstRunAnswer (windowWidth, windowHeight);
        twin->click ({ answer.x, answer.y });
        glimmerkey::test::runMessagesUntil ([&] { return shownDialog<ModeOnboardingDialog> (editor) == nullptr; }, 2000);
        pr::helpcard::close (twin->roll().context());
        twin->settle();
        const auto g = twin->geometry();
        const auto grid = g.noteGridArea();
        twin->pitch = g.yToNoteNumber (grid.getCentreY());
        twin->beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));
    }

    /** The middle of a row `along` a beat after the notes' start. */
    Point onNote (int row, double along) { return twin->at (twin->beat + along, rowPitch (twin->pitch, row)) - Point (2, 0); }

    /** The roll's timer for as long as a person waits after a click (the note menu waits out the
        double-click time) and what the editor posts meanwhile. */
    void waitHeadless()
    {
        // 13 ticks of 33 ms: past the double-click time. One paint at the end lays out what the
        // roll places while painting, for the next press: its painters run, but no picture is
        // kept, so none is filled.
        auto& roll = twin->roll();
        for (int i = 0; i < 13; ++i)
        {
            twin->bench.tick();
            roll.syncModelSnapshot();
            roll.registries().timerSteps.run (roll.context());
        }
        twin->bench.runPostedMessages();
        twin->bench.paintForReport();
    }

    /** A click in the headless editor, and the wait after it. */
    void clickHeadless (Point p)
    {
        twin->bench.input().mouseMove (p);
        twin->bench.input().click (p);
        waitHeadless();
    }

    /** A right click on a pitch point opens the point's menu: when one lies under `p`, the spot on
        the same note nearest it along the curve that is off every point (found with the roll's own
        hit tests); nothing when `p` is clear already. */
    std::optional<Point> offPitchPoints (Point p)
    {
        const auto& context = twin->roll().context();
        const auto inRoll = twin->roll().getLocalPoint (&twin->bench.editor(), p).toFloat();
        const auto point = pr::curveGeometry::pointAt (context, inRoll.x, inRoll.y);
        if (! point.isValid())
            return std::nullopt;
        const auto* note = context.model.notes().findById (point.noteId);
        if (note == nullptr)
            return std::nullopt;
        const auto g = twin->geometry();
        const auto s = pr::hits::noteScreen (g, *note);
        for (int d = 1; d < (int) s.width; ++d)
            for (const int side : { -1, 1 })
            {
                const float x = inRoll.x + (float) (side * d);
                if (x <= s.x + 2.0f || x >= s.x + s.width - 2.0f)
                    continue;
                const double beat = g.xToBeat (x);
                const float y = s.centre + g.semitonesToPixelsAt (note->effectivePitch(), note->pitchAt (beat));
                if (! pr::curveGeometry::pointAt (context, x, y).isValid() && pr::hits::noteIdAt (context, x, y) == note->id)
                    return twin->inWindow ({ x, y });
            }
        ADD_FAILURE() << "no spot on the note lies off its pitch points";
        return std::nullopt;
    }

    void prepareHeadless (const Step& step, Point p, Found& found)
    {
        auto& input = twin->bench.input();
        if (step.prep == Prep::curve || step.prep == Prep::segment)
        {
            // The first double-click selects the note, the second gives it a curve.
            found.curveClicks = { p, p };
            for (const auto at : found.curveClicks)
            {
                input.mouseMove (at);
                input.doubleClick (at);
                waitHeadless();
            }
            const auto* note = twin->roll().context().model.notes().findById (twin->roll().context().state.selection.primaryId);
            ASSERT_NE (note, nullptr) << "the double-click selected the note";
            ASSERT_GE (note->pitchPoints.size(), 2u) << "the double-clicks gave the note a curve";
            if (step.prep == Prep::segment)
            {
                const auto g = twin->geometry();
                const auto& a = note->pitchPoints[0];
                const auto& b = note->pitchPoints[1];
                const double t = (a.time + b.time) * 0.5;
                const double pitch = note->noteNumber + (a.pitch + b.pitch) * 0.5;
                found.segment = twin->inWindow ({ g.beatToX (note->startBeat + t * note->lengthBeats), g.pitchToY (pitch) + g.rowHeight() * 0.5f });
                clickHeadless (twin->toolPill (pr::toolPoint));
                clickHeadless (found.segment);
                clickHeadless (twin->toolPill (pr::toolPencil));
                ASSERT_EQ (twin->roll().context().state.selection.points.size(), 2u) << "the click selects the segment's two points";
            }
        }
        else if (step.prep == Prep::linkedCopy)
        {
            input.mouseMove (p);
            input.mouseDown (p, juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier, 1);
            input.mouseUp (p);
            waitHeadless();
        }
    }

    void prepareInApp (const Step& step, Point p, const Found& found)
    {
        for (const auto at : found.curveClicks)
        {
            moveTo (at);
            for (int i = 0; i < 2; ++i)
            {
                appwindow::pressButton (display, true);
                pause (40);
                appwindow::pressButton (display, false);
                pause (40);
            }
            // Past the double-click time: the next double-click is one of its own.
            pause (700);
        }
        if (step.prep == Prep::segment)
        {
            click (twin->toolPill (pr::toolPoint));
            click (found.segment);
            click (twin->toolPill (pr::toolPencil));
        }
        else if (step.prep == Prep::linkedCopy)
        {
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Shift_L), True, CurrentTime);
            XFlush (display);
            waitForApp (std::chrono::milliseconds (100));
            rightClick (p);
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, XK_Shift_L), False, CurrentTime);
            XFlush (display);
            waitForApp (std::chrono::milliseconds (300));
        }
    }

    static void pause (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); }

    /** With the menu just opened and the pointer off it: the keys of the path, then Return. */
    bool pickInApp (const std::set<Window>& before, const appwindow::MenuPath& path, std::string& why)
    {
        const auto menuShown = [&] {
            for (auto w : popups())
                if (before.count (w) == 0)
                    return true;
            return false;
        };
        if (! appwindow::eventually (menuShown, std::chrono::seconds (10)))
        {
            why = "no menu opened";
            return false;
        }
        waitForApp();
        pause (300);
        // The menu follows the pointer on a timer of its own, which the input sync does not wait
        // for: its steps keep a hand's pace. Nothing draws in the keyboard's column: the pointer
        // rests there while keys pick.
        moveTo ({ 4, onNote (0, 0.5).y });
        waitForApp();
        pause (300);
        const int downs = path.top + 1, ups = path.count - path.top;
        for (int d = 0; d < std::min (downs, ups); ++d)
        {
            // The menu takes its keys in the order they come.
            appwindow::tapKey (display, downs <= ups ? XK_Down : XK_Up);
            waitForApp();
            pause (40);
        }
        if (path.inner >= 0)
        {
            appwindow::tapKey (display, XK_Right);
            waitForApp();
            pause (300);
            for (int d = 0; d < path.inner; ++d)
            {
                appwindow::tapKey (display, XK_Down);
                waitForApp();
                pause (40);
            }
        }
        tap (XK_Return);
        if (! appwindow::eventually ([&] { return ! menuShown(); }, std::chrono::seconds (10)))
        {
            why = "the menu stayed open";
            return false;
        }
        return true;
    }

    /** Runs the steps headlessly over `rows` drawn notes, hands the notes made to `check`, then
        runs them in the app and compares the notes it saved with those. */
    void runSteps (const char* tag, int rows, const std::vector<Step>& steps,
                   const std::function<void (const Notes& made, int middle)>& check)
    {
        std::vector<Found> found (steps.size());
        const int middle = twin->pitch;
        for (int row = 0; row < rows; ++row)
        {
            clickHeadless (twin->at (twin->beat, rowPitch (middle, row)));
        }
        juce::String drawn;
        for (const auto& n : twin->notes())
            drawn << n.noteNumber << "@" << n.startBeat << " ";
        ASSERT_EQ (twin->notes().size(), (size_t) rows) << "a click on empty grid draws one note: " << drawn;
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto& step = steps[i];
            SCOPED_TRACE (step.name);
            const Point p = onNote (step.row, step.along);
            prepareHeadless (step, p, found[i]);
            if (::testing::Test::HasFatalFailure())
                return;
            found[i].menuAt = offPitchPoints (p);
            if (::testing::Test::HasFatalFailure())
                return;
            const Point menuAt = found[i].menuAt.value_or (p);
            const auto menusBefore = menus.size();
            twin->bench.input().mouseMove (menuAt);
            twin->bench.input().mouseDown (menuAt, juce::ModifierKeys::rightButtonModifier, 1);
            twin->bench.input().mouseUp (menuAt);
            waitHeadless();
            ASSERT_EQ (menus.size(), menusBefore + 1) << "the note's menu opened";
            found[i].path = appwindow::pathTo (menus.back(), step.item, step.subMenu);
            juce::StringArray offered;
            for (juce::PopupMenu::MenuItemIterator it (menus.back(), false); it.next();)
                if (appwindow::choosable (it.getItem()))
                    offered.add (it.getItem().text);
            ASSERT_TRUE (found[i].path.found()) << "the menu offers \"" << step.item << "\" among: " << offered.joinIntoString (" | ");
            answers.back() (found[i].path.itemId);
            waitHeadless();
            if (step.look || ! step.presses.empty())
            {
                found[i].look = (step.look ? step.look : step.presses.front()) (*twin);
                ASSERT_TRUE (found[i].look.has_value()) << "the item opened its dialog";
            }
            for (const auto& press : step.presses)
            {
                const auto at = press (*twin);
                ASSERT_TRUE (at.has_value()) << "the dialog is open for its press " << found[i].presses.size();
                ASSERT_TRUE (juce::Rectangle<int> (windowWidth, windowHeight).reduced (2).contains (*at))
                    << "the dialog's button lies in the window: " << at->toString();
                found[i].presses.push_back (*at);
                clickHeadless (*at);
            }
            if (! step.presses.empty())
            {
                EXPECT_FALSE (step.presses.back() (*twin).has_value()) << "the last press closed the dialog";
            }
            if (step.headless)
                step.headless (*twin);
            else
                for (const char c : step.keys)
                {
                    twin->bench.input().pressKey (juceKeyOf (c), &twin->roll());
                    twin->bench.tick();
                }
            waitHeadless();
            if (step.after)
                step.after (*twin);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        const auto expected = byRowAndStart (twin->notes());
        check (expected, middle);
        if (::testing::Test::HasFatalFailure())
            return;

        std::string why;
        ASSERT_TRUE (startApp (why)) << why;
        for (int row = 0; row < rows; ++row)
        {
            click (twin->at (twin->beat, rowPitch (middle, row)));
            waitForApp (std::chrono::milliseconds (100));
        }
        appwindow::screenshot (display, window(), (std::string (tag) + "-drawn").c_str());
        // What the last step showed and then closed with its presses, and where: a dialog that
        // opens at the same spot must be looked at only once the one before it has gone, or on a
        // slow machine the picture taken "before" still holds the old dialog and the new one
        // seems to change nothing.
        std::optional<juce::Rectangle<int>> closedArea;
        std::vector<unsigned long> closedLook;
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto& step = steps[i];
            SCOPED_TRACE (step.name);
            const Point p = onNote (step.row, step.along);
            prepareInApp (step, p, found[i]);
            const auto before = popups();
            const auto lookArea = found[i].look ? juce::Rectangle<int> (found[i].look->x - 12, found[i].look->y - 6, 24, 12) : juce::Rectangle<int>();
            if (found[i].look && closedArea == lookArea)
                ASSERT_TRUE (waitForChange (lookArea, closedLook)) << "the last step's dialog did not close at " << found[i].look->toString();
            closedArea.reset();
            const auto notShown = found[i].look ? pixels (lookArea) : std::vector<unsigned long>();
            const Point menuAt = found[i].menuAt.value_or (p);
            rightClick (menuAt);
            ASSERT_TRUE (pickInApp (before, found[i].path, why)) << why << " (the right click at " << menuAt.toString() << ")";
            if (found[i].look)
            {
                ASSERT_TRUE (waitForChange (lookArea, notShown)) << "what the item opens did not show at " << found[i].look->toString();
                appwindow::screenshot (display, window(), (std::string (tag) + "-" + std::to_string (i) + "-shown").c_str());
                if (! found[i].presses.empty())
                {
                    closedArea = lookArea;
                    closedLook = pixels (lookArea);
                }
            }
            for (const auto& at : found[i].presses)
                click (at);
            for (const char c : step.keys)
            {
                appwindow::tapKey (display, keySymOf (c));
                waitForApp (std::chrono::milliseconds (80));
            }
            waitForApp (std::chrono::milliseconds (250));
        }
        appwindow::screenshot (display, window(), (std::string (tag) + "-done").c_str());
        closeAndReadState();
        const auto saved = appwindow::savedMainNotes (home.get(), why);
        ASSERT_NE (saved, nullptr) << why;
        const auto got = byRowAndStart (*saved);
        ASSERT_EQ (got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE ("note " + std::to_string (i) + " on key " + std::to_string (expected[i].noteNumber));
            EXPECT_EQ (got[i].noteNumber, expected[i].noteNumber);
            EXPECT_NEAR (got[i].startBeat, expected[i].startBeat, 1e-3);
            EXPECT_NEAR (got[i].lengthBeats, expected[i].lengthBeats, 1e-3);
            EXPECT_EQ (got[i].pitchPoints.size(), expected[i].pitchPoints.size());
            EXPECT_EQ (got[i].pitchLfos.size(), expected[i].pitchLfos.size());
            EXPECT_EQ (got[i].chopOn, expected[i].chopOn);
            EXPECT_EQ (got[i].hasCustomColours, expected[i].hasCustomColours);
            EXPECT_EQ (got[i].groupId != 0, expected[i].groupId != 0);
            EXPECT_EQ (got[i].velocity, expected[i].velocity);
        }
    }

    std::vector<juce::PopupMenu> menus;
    std::vector<std::function<void (int)>> answers;
};
} // namespace notemenuitems

using notemenuitems::RollNoteMenuItemsWindow;

TEST_F (RollNoteMenuItemsWindow, DialogsOpenedFromANotesMenuKeepTheirResult)
{
    using namespace notemenuitems;
    namespace d = glimmerkey::dialogs;
    const std::vector<Step> steps = {
        { "LFO...", 0, "LFO...  (Ctrl+L)", "", Prep::none, { buttonOf (&d::LFODialog::applyButton) } },
        { "Chop...", 1, "Chop...  (Ctrl+K)", "", Prep::none, { buttonOf (&d::ChopDialog::saveButton) } },
        { "Quantize...", 2, "Quantize...  (Shift+Q)", "", Prep::none, { areaOf (&d::QuantizeDialog::applyBounds, &d::QuantizeDialog::scaleFactor) } },
        { "Arpeggiate", 3, "Arpeggiate 1 note", "", Prep::none, { buttonOf (&d::ArpDialog::applyButton) } },
        { "Detuned Unison...", 4, "Detuned Unison...  (U)", "", Prep::none, { buttonOf (&d::UnisonDialog::applyButton) } },
        { "Set Pitch...", 5, "Set Pitch...", "", Prep::none, {}, "\b\b\b\be5\n", setPitchApply() },
    };
    runSteps ("note-menu-dialogs", 6, steps, [] (const Notes& made, int middle) {
        ASSERT_EQ (onRow (made, rowPitch (middle, 0)).size(), 1u);
        EXPECT_EQ (onRow (made, rowPitch (middle, 0)).front()->pitchLfos.size(), 1u) << "the LFO was applied";
        ASSERT_EQ (onRow (made, rowPitch (middle, 1)).size(), 1u);
        EXPECT_TRUE (onRow (made, rowPitch (middle, 1)).front()->chopOn) << "the chop was kept";
        EXPECT_GT (onRow (made, rowPitch (middle, 4)).size() + onRow (made, rowPitch (middle, 4) + 1).size(), 1u) << "unison voices were added";
        EXPECT_TRUE (onRow (made, rowPitch (middle, 5)).empty()) << "Set Pitch moved the note to E5";
        EXPECT_EQ (onRow (made, 76).size(), 1u);
    });
}

// A right press on a note's LFO opens the LFO's own menu (its band lies over the note), which
// offers what the note menu's LFO items do.
TEST_F (RollNoteMenuItemsWindow, ANotesLfoIsBakedDeletedAndEditedFromItsMenu)
{
    using namespace notemenuitems;
    namespace d = glimmerkey::dialogs;
    const auto apply = buttonOf (&d::LFODialog::applyButton);
    const std::vector<Step> steps = {
        { "LFO... (bake)", 0, "LFO...  (Ctrl+L)", "", Prep::none, { apply } },
        { "Bake LFO to Points", 0, "Bake LFO to Points" },
        { "LFO... (delete)", 1, "LFO...  (Ctrl+L)", "", Prep::none, { apply } },
        { "Delete LFO", 1, "Delete LFO" },
        { "LFO... (edit)", 2, "LFO...  (Ctrl+L)", "", Prep::none, { apply } },
        { "Edit LFO", 2, "Edit LFO", "", Prep::none, { apply } },
    };
    runSteps ("note-menu-lfo", 3, steps, [] (const Notes& made, int middle) {
        for (int row = 0; row < 3; ++row)
            ASSERT_EQ (onRow (made, rowPitch (middle, row)).size(), 1u) << "row " << row;
        const auto* baked = onRow (made, rowPitch (middle, 0)).front();
        EXPECT_TRUE (baked->pitchLfos.empty());
        EXPECT_GT (baked->pitchPoints.size(), 4u) << "the LFO's wave became points";
        EXPECT_TRUE (onRow (made, rowPitch (middle, 1)).front()->pitchLfos.empty()) << "deleted";
        EXPECT_EQ (onRow (made, rowPitch (middle, 2)).front()->pitchLfos.size(), 1u) << "edited, still one LFO";
    });
}

TEST_F (RollNoteMenuItemsWindow, TheChopItemsOfAChoppedNoteBakeDeleteAndEditTheChop)
{
    using namespace notemenuitems;
    namespace d = glimmerkey::dialogs;
    const auto save = buttonOf (&d::ChopDialog::saveButton);
    const std::vector<Step> steps = {
        { "Chop... (bake)", 0, "Chop...  (Ctrl+K)", "", Prep::none, { save } },
        { "Bake Chop", 0, "Bake Chop" },
        { "Chop... (delete)", 1, "Chop...  (Ctrl+K)", "", Prep::none, { save } },
        { "Delete Chop", 1, "Delete Chop" },
        { "Chop... (edit)", 2, "Chop...  (Ctrl+K)", "", Prep::none, { save } },
        { "Edit Chop...", 2, "Edit Chop...", "", Prep::none, { save } },
    };
    runSteps ("note-menu-chop", 3, steps, [] (const Notes& made, int middle) {
        EXPECT_GT (onRow (made, rowPitch (middle, 0)).size(), 1u) << "baked into slices";
        for (const auto* n : onRow (made, rowPitch (middle, 0)))
            EXPECT_FALSE (n->chopOn);
        ASSERT_EQ (onRow (made, rowPitch (middle, 1)).size(), 1u);
        EXPECT_FALSE (onRow (made, rowPitch (middle, 1)).front()->chopOn) << "the chop was deleted";
        ASSERT_EQ (onRow (made, rowPitch (middle, 2)).size(), 1u);
        EXPECT_TRUE (onRow (made, rowPitch (middle, 2)).front()->chopOn) << "edited, still chopped";
    });
}

TEST_F (RollNoteMenuItemsWindow, StackedNotesJoinedPointsColourAndFollowFromTheMenu)
{
    using namespace notemenuitems;
    const auto following = [] (int mode) {
        return [mode] (appwindow::HeadlessTwin& t) { EXPECT_EQ (t.roll().context().state.tool.followMode, mode); };
    };
    const std::vector<Step> steps = {
        { "Select note underneath", 0, "Select note underneath", "", Prep::linkedCopy },
        { "Remove duplicate notes", 0, "Remove duplicate notes" },
        { "Join Points", 1, "Join Points  (J)", "", Prep::segment },
        { "Change Design...", 2, "Change Design...", "", Prep::none, { designPanel ("Red"), designPanel (nullptr) } },
        { "Reset Color", 2, "Reset Color" },
        { "Follow Note", 3, "Follow Note", "", Prep::none, {}, {}, followButton(), {}, following (3) },
        { "Stop Following Note", 3, "Stop Following Note", "", Prep::none, {}, {}, followButton(), {}, following (0) },
    };
    runSteps ("note-menu-stacked", 4, steps, [] (const Notes& made, int middle) {
        ASSERT_EQ (onRow (made, rowPitch (middle, 0)).size(), 1u) << "the stacked copy was removed";
        ASSERT_EQ (onRow (made, rowPitch (middle, 1)).size(), 1u);
        ASSERT_EQ (onRow (made, rowPitch (middle, 2)).size(), 1u);
        EXPECT_FALSE (onRow (made, rowPitch (middle, 2)).front()->hasCustomColours) << "the red design was reset";
    });
}

TEST_F (RollNoteMenuItemsWindow, PanelsAndModesOpenedFromANotesMenu)
{
    using namespace notemenuitems;
    namespace d = glimmerkey::dialogs;
    const auto apply = buttonOf (&d::LFODialog::applyButton);
    const auto closedTransform = [] (appwindow::HeadlessTwin& t) { EXPECT_FALSE (t.roll().context().state.panels.freeTransformOpen) << "Return ends it"; };
    const auto savePattern = [] (appwindow::HeadlessTwin& t) {
        auto& dialog = t.roll().registries().folderStates.get<pr::SaveStampDialogState>();
        dialog.pendingName = "riff";
        pr::saveStampDialogSave (t.roll().context());
        t.settle();
    };
    // A baked LFO leaves a wobble of many points for the curve clean-ups to work on.
    const std::vector<Step> steps = {
        { "LFO... (simplify)", 0, "LFO...  (Ctrl+L)", "", Prep::none, { apply } },
        { "Bake (simplify)", 0, "Bake LFO to Points" },
        { "Simplify Pitch Points", 0, "Simplify Pitch Points  (Ctrl+Q)", "", Prep::none,
          { areaOf (&d::PitchSimplifyDialog::applyRect) } },
        { "LFO... (vibrato)", 1, "LFO...  (Ctrl+L)", "", Prep::none, { apply } },
        { "Bake (vibrato)", 1, "Bake LFO to Points" },
        { "Convert vibrato to LFO", 1, "Convert vibrato to LFO" },
        { "Save as Chop Rhythm...", 2, "Save as Chop Rhythm...", "", Prep::none, { promptButton (true) } },
        { "Save as Pattern...", 3, "Save as Pattern...", "", Prep::none, {}, "riff\n", saveStampTitle(), savePattern },
        { "Free Transform...", 4, "Free Transform...  (Ctrl+T)", "", Prep::none, {}, "\n", meshCorner(), {}, closedTransform },
    };
    runSteps ("note-menu-panels", 5, steps, [] (const Notes& made, int middle) {
        for (int row = 0; row < 5; ++row)
            ASSERT_EQ (onRow (made, rowPitch (middle, row)).size(), 1u) << "row " << row;
        EXPECT_TRUE (onRow (made, rowPitch (middle, 0)).front()->pitchLfos.empty());
    });
    pr::StampLibrary::instance().stamps.clear();
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ (home.get().findChildFiles (juce::File::findFiles, true, "riff*").size(), 1) << "the pattern's file";
    EXPECT_EQ (home.get().findChildFiles (juce::File::findFiles, true, "My Rhythm.mid").size(), 1) << "the rhythm's file";
}
