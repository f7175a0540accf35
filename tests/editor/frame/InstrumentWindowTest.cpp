// Instruments chosen and played from the real stand-alone app under a (virtual) X display, with the
// mouse and keys as a person uses them. Over the in-tree fixture plug-ins installed in the app's
// own VST3 folder: the synth tab shows the synth browser; a deep scan lists the fixture synth, a
// click loads it and its editor shows docked; Detach floats it and closing its window docks it
// back; the mixer button opens the mixer, whose empty strip picks the fixture effect; Learn binds
// the synth's knob that the user turns in its editor; the tab brings the roll back. With the
// built-in instruments: the synth tab's menu picks the built-in synth, whose knob is turned, then
// the SoundFont player, a General MIDI font dropped on it and a program picked; the sketch's notes
// exported to audio sound at their pitches (the project's own pitch tracker listens). The states
// the app saves when its window closes hold what was chosen. The same two journeys run again with
// the plug-in's window inside the VST3 test host (tests/host), whose closing saves the state; there
// also, a wheel over the hosted synth's knob and arrow keys once it is clicked reach it, docked and
// floating, and a click on the plug-in's own controls takes the keys back.
// Where things lie in the window comes from the same window opened headlessly at its size and
// scale. Skipped without a display or XTEST. With GK_SCREENSHOTS set to a folder, the window's
// pictures along the way are written there (the host's with "host-" before their names).
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "hosting/SynthHost.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "editor/files/HouseModal.h"
#include "pianoroll/PianoRollEditor.h"
#include "prefs/Preferences.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/ExportPopup.h"
#include "processor/Vst3HostState.h"
#include "uikit/ConfirmDialog.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/soundfont/SoundFontPanelLayout.h"
#include "voice/offline/VoiceFileTranscriber.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/HostWindowUser.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace instrumentwindow
{
namespace appwindow = glimmerkey::test::appwindow;
using Point = juce::Point<int>;
using Area = juce::Rectangle<int>;

/** The fixture editor's page colour: where the plug-in's editor shows in the window. */
bool isFixtureGreen (unsigned long pixel)
{
    const int r = (int) ((pixel >> 16) & 0xff), g = (int) ((pixel >> 8) & 0xff), b = (int) (pixel & 0xff);
    return std::abs (r - 0x2e) < 8 && std::abs (g - 0x7d) < 8 && std::abs (b - 0x32) < 8;
}

/** Where the fixture's green page lies among the pixels of `area` (empty when nowhere). */
Area greenBox (const std::vector<unsigned long>& pixels, Area area)
{
    int left = area.getRight(), top = area.getBottom(), right = area.getX(), bottom = area.getY();
    for (int i = 0; i < (int) pixels.size() && area.getWidth() > 0; ++i)
        if (isFixtureGreen (pixels[(size_t) i]))
        {
            const int x = area.getX() + i % area.getWidth(), y = area.getY() + i / area.getWidth();
            left = std::min (left, x);
            right = std::max (right, x + 1);
            top = std::min (top, y);
            bottom = std::max (bottom, y + 1);
        }
    return right > left && bottom > top ? Area (left, top, right - left, bottom - top) : Area();
}

/** Where a file dropped at (x, y) of `top` lands: the deepest window there that takes drops (a
    plug-in's editor is a window of its own inside a host's), with the point in its coordinates. */
Window dropTargetAt (Display* display, Window top, Point& at)
{
    const Atom aware = XInternAtom (display, "XdndAware", False);
    Window target = top, under = top;
    int x = at.x, y = at.y;
    while (under != 0)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, under, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &left, &data) == Success && type != 0)
        {
            target = under;
            at = { x, y };
        }
        if (data != nullptr)
            XFree (data);
        Window child = 0;
        int childX = 0, childY = 0;
        if (XTranslateCoordinates (display, under, under, x, y, &childX, &childY, &child) == 0 || child == 0)
            break;
        XTranslateCoordinates (display, under, child, x, y, &childX, &childY, &child);
        under = child;
        x = childX;
        y = childY;
    }
    return target;
}

/** The instrument journeys, for a person at the stand-alone app's window or at a host's window
    around the plug-in's editor (`User`): each fixture says how its window starts, ends and what
    it kept. */
template <class User>
class InstrumentJourneys : public User
{
protected:
    using User::chooseFromMenu;
    using User::click;
    using User::display;
    using User::drag;
    using User::home;
    using User::moveTo;
    using User::pixels;
    using User::popups;
    using User::rightClick;
    using User::scale;
    using User::tap;
    using User::twin;
    using User::typeText;
    using User::waitForChange;
    using User::waitUntilStill;
    using User::windowHeight;
    using User::windowWidth;
    using User::window;

    /** Opens the window, ready for input; false, with the reason, when it did not come up. */
    virtual bool start (std::string& why) = 0;
    /** Closes the window as a person does and reads the state it left; null (failing) when none. */
    virtual std::unique_ptr<juce::XmlElement> closeAndReadXml() = 0;
    /** The main sketch's notes in the state the closed window left. */
    virtual std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> closedNotes (std::string& why) = 0;
    /** Whether the program behind the window still runs. */
    virtual bool stillRunning() = 0;

    bool dropOn (Point at, const juce::File& file, std::string& why)
    {
        const Window target = dropTargetAt (display, window(), at);
        return appwindow::dropFile (display, target, at.x, at.y, file, why);
    }

    /** Drops a SoundFont on the player's panel at `at` and waits until the panel's `nameLine`
        names it (the list shows the font's presets in the same frame), then until `list` holds
        still. The panel reads the font as it takes the drop and paints nothing meanwhile: on a
        busy machine the drop's highlight holds still long enough to pass for a list that changed.
        False, with why, when the name or the presets never showed. */
    bool dropFontAndSeeItNamed (Point at, const juce::File& font, Area nameLine, Area list, std::string& why)
    {
        const auto unnamed = pixels (nameLine), unlisted = pixels (list);
        if (! dropOn (at, font, why))
            return false;
        if (! appwindow::eventually ([&] { return pixels (nameLine) != unnamed; }, std::chrono::seconds (30)))
        {
            why = "the panel never named " + font.getFileName().toStdString();
            return false;
        }
        if (! waitUntilStill (list) || pixels (list) == unlisted)
        {
            why = "the list did not show the presets of " + font.getFileName().toStdString();
            return false;
        }
        return true;
    }

    /** Names the pictures of this window apart from the other's. */
    virtual std::string picturePrefix() const = 0;
    void picture (Window w, const std::string& name) { appwindow::screenshot (display, w, (picturePrefix() + name).c_str()); }

    void hostedSynthJourney();
    void builtInInstrumentsJourney();
    void badInputJourney();

    /** Where the journey's controls lie in the window, read from the twin. */
    struct Spots
    {
        Point synthTab, mixerButton, deepScan, scanConfirm, unknownRow, detach, effectStrip, learn, mixKnob, selector, stripName;
        Area synthArea, unknownList, mixerArea, learnButton;
    };

    /** Opens the window, deep-scans and loads the fixture synth, which ends docked in the synth view. */
    void loadFixtureSynthDocked (const Spots& spots);

    Point centreOf (juce::Component& c) { return twin->bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre(); }
    Area areaOf (juce::Component& c) { return twin->bench.editor().getLocalArea (&c, c.getLocalBounds()); }

    Spots readSpots()
    {
        auto& b = twin->bench;
        auto& v = b.views();
        auto& panels = b.parts().panels;
        Spots s;
        s.synthTab = centreOf (v.synthTab);
        s.mixerButton = centreOf (v.mixerButton);
        panels.showSynthView();
        twin->settle();
        auto& view = v.synthView;
        s.deepScan = centreOf (view.getDeepScanButton());
        view.confirmDeepScan();
        if (auto* dialog = view.getConfirmDialog())
        {
            s.scanConfirm = b.editor().getLocalPoint (dialog, dialog->confirmButtonBounds().getCentre()).roundToInt();
            b.input().pressKey (JuceKeyPress (JuceKeyPress::escapeKey), dialog);
        }
        auto& unknown = view.column (3);
        s.unknownList = areaOf (unknown);
        s.unknownRow = b.editor().getLocalArea (&unknown, unknown.rowBounds (0)).getCentre().translated (-40, 0);
        s.synthArea = areaOf (view);
        // The strip as it stands with a synth loaded and docked.
        auto& strip = v.paramStrip;
        strip.setSynthInfo ("GkEditor", {}, 3);
        strip.resized();
        s.detach = centreOf (strip.getDetachButton());
        s.stripName = areaOf (strip).getTopLeft() + Point (14, strip.getHeight() / 2); // where it names the synth
        // The mixer at its first place; the learn controls go to its automation row.
        panels.showEffectMixer();
        twin->settle();
        const auto& mixer = v.fxMixer.updateLayout();
        s.mixerArea = areaOf (v.fxMixer);
        s.effectStrip = b.editor().getLocalPoint (&v.fxMixer, mixer.stripAreas[0].getCentre()).roundToInt();
        s.learnButton = areaOf (strip.getLearnButton());
        s.learn = s.learnButton.getCentre();
        s.mixKnob = b.editor().getLocalPoint (&v.fxMixer, mixer.mixKnobAreas[0].getCentre()).roundToInt();
        s.selector = centreOf (strip.getParamSelector());
        panels.hideEffectMixer();
        panels.refreshSynthSlot();
        return s;
    }

    /** The fixture bundles the journey uses, in the app's own VST3 folder. */
    void installPlugins (std::initializer_list<const char*> names)
    {
        const juce::File fixtures (GK_HOSTING_FIXTURES_DIR);
        const auto vst3 = home.get().getChildFile (".vst3");
        for (const auto* name : names)
            ASSERT_TRUE (fixtures.getChildFile (juce::String (name) + ".vst3").copyDirectoryTo (vst3.getChildFile (juce::String (name) + ".vst3")));
    }

    /** Waits for a new top-level window of the display: a floating editor. */
    bool waitForNewWindow (const std::set<Window>& before, Window& found)
    {
        return appwindow::eventually (
            [&] {
                for (auto w : topLevelWindows())
                    if (before.count (w) == 0)
                    {
                        found = w;
                        return true;
                    }
                return false;
            },
            std::chrono::seconds (20));
    }

    std::set<Window> topLevelWindows()
    {
        std::set<Window> out;
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &up, &children, &count) == 0)
            return out;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable && ! a.override_redirect)
                out.insert (children[i]);
        }
        if (children != nullptr)
            XFree (children);
        return out;
    }

    /** The top-level window (a child of the root) that holds `w`. */
    Window topLevelOf (Window w)
    {
        for (;;)
        {
            Window root = 0, up = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, w, &root, &up, &children, &count) == 0)
                return w;
            if (children != nullptr)
                XFree (children);
            if (up == 0 || up == root)
                return w;
            w = up;
        }
    }
    /** Whether `above` lies above `below` in the root's stacking order. */
    bool stackedAbove (Window above, Window below)
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &up, &children, &count) == 0)
            return false;
        int a = -1, b = -1;
        for (unsigned int i = 0; i < count; ++i)
        {
            a = children[i] == above ? (int) i : a;
            b = children[i] == below ? (int) i : b;
        }
        if (children != nullptr)
            XFree (children);
        return a >= 0 && b >= 0 && a > b; // bottom to top
    }
    /** `w`'s rectangle in the window's coordinates. */
    Area areaInWindow (Window w)
    {
        XWindowAttributes a {};
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes (display, w, &a) == 0 || XTranslateCoordinates (display, w, window(), 0, 0, &x, &y, &child) == 0)
            return {};
        return { x, y, a.width, a.height };
    }

    Area greenIn (Area area) { return greenBox (pixels (area), area); }
    /** Whether the fixture's editor page shows in `area`: a field of its green (the window's own
        green accents are a few pixels here and there). */
    bool editorShows (Area area)
    {
        int count = 0;
        for (auto p : pixels (area))
            count += isFixtureGreen (p) ? 1 : 0;
        return count > 20000;
    }
};

template <class User>
void InstrumentJourneys<User>::loadFixtureSynthDocked (const Spots& spots)
{
    std::string why;
    ASSERT_TRUE (start (why)) << why;
    const auto body = spots.synthArea;

    // The synth tab shows the browser in the roll's place.
    auto before = pixels (body);
    click (spots.synthTab);
    ASSERT_TRUE (waitForChange (body, before)) << "the synth tab showed nothing";
    picture (window(), "instrument-synth-browser");

    // A deep scan lists the fixture synth among the synths it does not know. The list is looked
    // at empty before the scan asks: its question covers the list, and the list showing again
    // once the question goes is no sign of what the scan (on a worker) found.
    const Area confirm (spots.scanConfirm.x - 20, spots.scanConfirm.y - 8, 40, 16);
    auto noQuestion = pixels (confirm);
    before = pixels (spots.unknownList);
    click (spots.deepScan);
    ASSERT_TRUE (waitForChange (confirm, noQuestion)) << "the deep scan did not ask first";
    click (spots.scanConfirm);
    ASSERT_TRUE (waitForChange (spots.unknownList, before)) << "the deep scan listed nothing";
    picture (window(), "instrument-scanned");

    // A click on it loads it; a new install opens its editor floating, and closing that window
    // docks it in the synth view.
    auto windowsBefore = topLevelWindows();
    click (spots.unknownRow);
    Window floating = 0;
    ASSERT_TRUE (waitForNewWindow (windowsBefore, floating)) << "the synth's editor did not open";
    picture (floating, "instrument-opened-floating");
    appwindow::sendClose (display, floating);
    // Docked at its own size (a look between the frames of its embedding can catch none of it).
    ASSERT_TRUE (appwindow::eventually ([&] { return greenIn (body).getWidth() >= 300; }, std::chrono::seconds (20)))
        << "the synth's editor did not show docked";
    picture (window(), "instrument-docked");
}

template <class User>
void InstrumentJourneys<User>::hostedSynthJourney()
{
    installPlugins ({ "GkEditor", "GkFxGain" });
    const auto spots = readSpots();
    twin.reset();
    loadFixtureSynthDocked (spots);
    if (this->HasFatalFailure())
        return;
    const auto body = spots.synthArea;
    auto before = pixels (body);
    std::set<Window> windowsBefore;
    Window floating = 0;

    // Detach floats it in a window of its own again; closing that window docks it back.
    windowsBefore = topLevelWindows();
    click (spots.detach);
    ASSERT_TRUE (waitForNewWindow (windowsBefore, floating)) << "Detach opened no window";
    ASSERT_TRUE (appwindow::eventually ([&] { return ! editorShows (body); }, std::chrono::seconds (10))) << "the docked editor stayed";
    picture (floating, "instrument-floating");
    {
        // AUTO (the pin off): over the window the floating synth steps behind it, away from the
        // window it comes back on top. The pointer goes where the floating window does not lie.
        const Window ours = topLevelOf (window()), theirs = topLevelOf (floating);
        const auto over = areaInWindow (theirs);
        // The floating toolbar's pin button, second from the left (it starts pinned).
        const float s = (float) scale / 100.0f;
        const auto pin = areaInWindow (floating).getTopLeft() + juce::Point<float> (97.0f * s, 16.0f * s).roundToInt();
        click (pin);
        std::optional<Point> inside, outside;
        const auto mine = areaInWindow (window()).reduced (40);
        for (const Point p : { mine.getTopLeft(), mine.getTopRight(), mine.getBottomLeft(), mine.getBottomRight(), body.getCentre() })
            if (! inside && ! over.contains (p))
                inside = p;
        const auto oursArea = areaInWindow (ours);
        const auto screen = areaInWindow (DefaultRootWindow (display)).reduced (5);
        for (const Point p : { Point (oursArea.getX() - 30, oursArea.getY() + 40), Point (oursArea.getRight() + 30, oursArea.getY() + 40),
                               Point (oursArea.getX() + 40, oursArea.getBottom() + 30), Point (oursArea.getX() + 40, oursArea.getY() - 30) })
            if (! outside && screen.contains (p) && ! oursArea.contains (p) && ! over.contains (p))
                outside = p;
        ASSERT_TRUE (inside.has_value() && outside.has_value()) << "no spot to hover on " << over.toString() << " / " << oursArea.toString();
        moveTo (*outside);
        ASSERT_TRUE (appwindow::eventually ([&] { return stackedAbove (theirs, ours); }, std::chrono::seconds (10)))
            << "the floating synth did not start above the window";
        picture (DefaultRootWindow (display), "instrument-floating-auto-above");
        moveTo (*inside);
        EXPECT_TRUE (appwindow::eventually ([&] { return stackedAbove (ours, theirs); }, std::chrono::seconds (10)))
            << "hovering the window left the floating synth on top";
        // What a person sees on the screen: the window is drawn where the synth's page was.
        const auto overlap = over.getIntersection (areaInWindow (window()));
        const auto pageOnScreen = [&] {
            int x = 0, y = 0;
            Window child = 0;
            const Window root = DefaultRootWindow (display);
            XTranslateCoordinates (display, window(), root, overlap.getX(), overlap.getY(), &x, &y, &child);
            XImage* image = XGetImage (display, root, x, y, (unsigned) overlap.getWidth(), (unsigned) overlap.getHeight(), AllPlanes, ZPixmap);
            if (image == nullptr)
                return false;
            int count = 0;
            for (int j = 0; j < overlap.getHeight(); ++j)
                for (int i = 0; i < overlap.getWidth(); ++i)
                    count += isFixtureGreen (XGetPixel (image, i, j)) ? 1 : 0;
            XDestroyImage (image);
            return count > 20000;
        };
        EXPECT_TRUE (overlap.isEmpty() || appwindow::eventually ([&] { return ! pageOnScreen(); }, std::chrono::seconds (10)))
            << "the synth's page still shows over the window";
        picture (DefaultRootWindow (display), "instrument-floating-stepped-behind");
        moveTo (*outside);
        EXPECT_TRUE (appwindow::eventually ([&] { return stackedAbove (theirs, ours); }, std::chrono::seconds (10)))
            << "hovering away did not bring the floating synth back";
        picture (DefaultRootWindow (display), "instrument-floating-back-above");
        EXPECT_TRUE (overlap.isEmpty() || appwindow::eventually (pageOnScreen, std::chrono::seconds (10)))
            << "the synth's page did not show again";
        click (pin); // pinned again, as it was
    }
    appwindow::sendClose (display, floating);
    // Where it lies is read once the floating window is gone (its green page may still show over
    // the synth view) and the docked page holds still: the knob is found from its top left.
    ASSERT_TRUE (appwindow::eventually ([&] { return topLevelWindows().count (floating) == 0; }, std::chrono::seconds (20)))
        << "the floating editor did not close";
    Area redocked;
    ASSERT_TRUE (appwindow::eventually ([&] {
        redocked = greenIn (body);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        return redocked.getWidth() >= 300 && greenIn (body) == redocked;
    }, std::chrono::seconds (20)))
        << "closing did not dock it back";
    picture (window(), "instrument-redocked");

    // The mixer: its empty strip opens the effect picker, whose search takes the fixture effect.
    before = pixels (spots.mixerArea);
    click (spots.mixerButton);
    ASSERT_TRUE (waitForChange (spots.mixerArea, before)) << "the mixer did not open";
    // The picker opens inside the window, over the roll beside the mixer, never as a pop-up of
    // its own that could run past the window's edge.
    const auto popupsBefore = popups();
    const Area wholeWindow (0, 0, windowWidth, windowHeight);
    const auto withoutPicker = pixels (wholeWindow);
    click (spots.effectStrip);
    ASSERT_TRUE (waitForChange (wholeWindow, withoutPicker)) << "the effect picker did not open";
    EXPECT_EQ (popups(), popupsBefore) << "the effect picker opened a pop-up of its own";
    picture (window(), "instrument-effect-picker");
    typeText ("gkfx");
    before = pixels (spots.mixerArea);
    tap (XK_Return);
    ASSERT_TRUE (waitForChange (spots.mixerArea, before)) << "the effect did not load into the mixer";
    picture (window(), "instrument-effect-loaded");

    // Learn, then the synth's own knob turned in its editor: the binding is made. While Learn
    // waits it counts down and its glow pulses; once bound it holds still on what it bound. A
    // hover look alone tells neither, and a person who sees it still counting moves the knob again.
    const auto learnLook = spots.learnButton.expanded (8);
    const auto learnIsWaiting = [&] {
        const auto a = pixels (learnLook);
        return appwindow::eventually ([&] { return pixels (learnLook) != a; }, std::chrono::milliseconds (1500));
    };
    click (spots.learn);
    ASSERT_TRUE (appwindow::eventually (learnIsWaiting, std::chrono::seconds (6))) << "Learn did not start";
    const Point knob = redocked.getTopLeft() + Point (185, 22); // the fixture's slider, at its right end
    bool learned = false;
    for (int attempt = 0; attempt < 3 && ! learned; ++attempt)
    {
        drag (knob, knob - Point (90 - 20 * attempt, 0), 8);
        learned = appwindow::eventually ([&] { return ! learnIsWaiting(); }, std::chrono::seconds (4));
        if (! learned)
            picture (window(), "instrument-learn-still-waiting-" + std::to_string (attempt + 1));
    }
    ASSERT_TRUE (learned) << "Learn did not bind the knob";
    picture (window(), "instrument-learned");

    // The second macro chosen in the selector, Learn, and the effect's MIX turned in the mixer:
    // the mixer's own knob is bound to that macro.
    // The wheel over the selector steps it to the next macro (two notches make one step).
    const Area selectorArea (spots.selector.x - 30, spots.selector.y - 6, 60, 12);
    before = pixels (selectorArea);
    this->wheel (spots.selector, 2);
    ASSERT_TRUE (waitForChange (selectorArea, before)) << "the selector did not step";
    click (spots.learn);
    ASSERT_TRUE (appwindow::eventually (learnIsWaiting, std::chrono::seconds (6))) << "Learn did not start again";
    drag (spots.mixKnob, spots.mixKnob - Point (0, 30), 6);
    ASSERT_TRUE (appwindow::eventually ([&] { return ! learnIsWaiting(); }, std::chrono::seconds (6))) << "Learn did not bind the mix";
    picture (window(), "instrument-mix-learned");

    // The tab brings the roll back.
    before = pixels (body);
    click (spots.synthTab);
    ASSERT_TRUE (waitForChange (body, before)) << "the roll did not come back";
    picture (window(), "instrument-roll-back");
    EXPECT_FALSE (editorShows (body)) << "the synth's editor stayed over the roll";

    const auto xml = closeAndReadXml();
    ASSERT_NE (xml, nullptr);
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
        xml->writeTo (juce::File (folder).getChildFile (picturePrefix() + "instrument-hosted-state.xml"));
    const auto* hosted = xml->getChildByName ("HostedPlugin");
    ASSERT_NE (hosted, nullptr) << "the hosted synth is in the saved state";
    EXPECT_TRUE (hosted->toString().contains ("GkEditor"));
    const auto* chain = xml->getChildByName ("FxChain");
    ASSERT_NE (chain, nullptr);
    EXPECT_TRUE (chain->toString().contains ("GkFxGain")) << "the effect is in the chain";
    const auto* mappings = xml->getChildByName ("ParamMappings");
    ASSERT_NE (mappings, nullptr);
    const auto* binding = mappings->getChildByName ("Slot");
    ASSERT_NE (binding, nullptr) << "Learn bound a macro";
    EXPECT_EQ (binding->getStringAttribute ("name"), "Level");
    EXPECT_EQ (binding->getIntAttribute ("fxSlot"), -1); // the synth's own parameter
    const auto* mix = binding->getNextElementWithTagName ("Slot");
    ASSERT_NE (mix, nullptr) << "Learn bound the mixer's MIX";
    EXPECT_EQ (mix->getIntAttribute ("index"), 1) << "the macro chosen in the selector";
    EXPECT_EQ (mix->getIntAttribute ("hostedParam"), -2) << "the slot's mix";
    EXPECT_EQ (mix->getIntAttribute ("fxSlot"), 0);
}

/** Debian's small General MIDI font. */
juce::File generalMidiFont()
{
    return juce::File ("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

/** The newest audio export the app rendered since `since` (none: empty). */
juce::File newestExport (juce::Time since)
{
    juce::File newest;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("Glimmerkey-" + juce::String ((int) ::getuid()))
                            .getChildFile ("Glimmerkey_AudioExport");
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "Glimmerkey_render_*.wav"))
        if (f.getLastModificationTime() >= since && (newest == juce::File() || f.getLastModificationTime() > newest.getLastModificationTime()))
            newest = f;
    return newest;
}

/** The pitches (MIDI numbers, rounded) the tracker hears in turn: runs of confident frames on one
    pitch, the shortest blips left out. */
std::vector<int> heardPitches (const std::vector<glimmerkey::voice::TrackerFrame>& frames)
{
    std::vector<int> heard;
    int run = 0, current = -1;
    for (const auto& f : frames)
    {
        const int p = f.pitch > 0.0f && f.confidence >= 0.5f ? (int) std::lround (f.pitch) : -1;
        run = p == current ? run + 1 : 1;
        current = p;
        if (p >= 0 && run == 20 && (heard.empty() || heard.back() != p))
            heard.push_back (p);
    }
    return heard;
}

template <class User>
void InstrumentJourneys<User>::builtInInstrumentsJourney()
{
    namespace pr = glimmerkey::pianoroll;
    ASSERT_TRUE (generalMidiFont().existsAsFile()) << "Debian's TimGM6mb SoundFont (timgm6mb-soundfont) is not installed";
    auto& h = *twin;
    auto& b = h.bench;
    auto& v = b.views();
    auto& panels = b.parts().panels;

    // Three notes drawn with the pencil, a rising triad.
    const int keys[3] = { h.pitch - 5, h.pitch - 1, h.pitch + 2 };
    std::vector<Point> noteSpots;
    for (int i = 0; i < 3; ++i)
    {
        noteSpots.push_back (h.at (h.beat + i, keys[i]));
        h.click (noteSpots.back());
    }
    ASSERT_EQ (h.notes().size(), 3u) << "the pencil drew the notes headlessly";

    // Where the synth tab, its menu's items, the built-in panels' controls and the export lie.
    const Point synthTab = centreOf (v.synthTab);
    const auto tabMenu = b.parts().menus.synthTabMenu();
    const int downsToSynth = appwindow::downPressesTo (tabMenu, 1000 + 50), downsToSoundFont = appwindow::downPressesTo (tabMenu, 1000 + 52);
    ASSERT_GT (downsToSynth, 0);
    ASSERT_GT (downsToSoundFont, 0);
    panels.showBuiltInInstrument (0, true);
    h.settle();
    auto& synthPanel = v.synthPanel;
    const auto synthCanvas = glimmerkey::views::InstrumentCanvas::fit ((float) synthPanel.getWidth(), (float) synthPanel.getHeight(), 960.0f, 756.0f);
    const auto phaseKnob = b.editor().getLocalPoint (&synthPanel, synthPanel.panelState().knobCentres[4].transformedBy (synthCanvas.transform())).roundToInt();
    const Area phaseArea = Area (phaseKnob.x - 30, phaseKnob.y - 30, 60, 60);
    // The learn row is in the automation panel at the synth's side, which a click opens.
    const Point automationToggle = centreOf (v.automationPanel);
    ASSERT_FALSE (glimmerkey::prefs::Preferences::instance().automationPanelOpen);
    glimmerkey::prefs::Preferences::instance().automationPanelOpen = true;
    v.automationPanel.onToggled();
    h.settle();
    // The opened panel narrows the synth's: where its CUTOFF lies then.
    synthPanel.repaint();
    h.settle();
    const auto openCanvas = glimmerkey::views::InstrumentCanvas::fit ((float) synthPanel.getWidth(), (float) synthPanel.getHeight(), 960.0f, 756.0f);
    const auto cutoffKnob = b.editor().getLocalPoint (&synthPanel, synthPanel.panelState().knobCentres[15].transformedBy (openCanvas.transform())).roundToInt();
    auto& learnButton = v.paramStrip.getLearnButton();
    ASSERT_TRUE (learnButton.isVisible() && learnButton.getParentComponent() == &v.automationPanel && v.automationPanel.isVisible())
        << "the learn row shows beside the built-in synth";
    const Area learnArea = areaOf (learnButton);
    panels.showBuiltInInstrument (2, true);
    h.settle();
    auto& fontPanel = v.soundFontPanel;
    const auto fontCanvas = glimmerkey::views::InstrumentCanvas::fit ((float) fontPanel.getWidth(), (float) fontPanel.getHeight(), 960.0f, 600.0f);
    const auto inFontPanel = [&] (juce::Point<float> design) {
        return b.editor().getLocalPoint (&fontPanel, design.transformedBy (fontCanvas.transform())).roundToInt();
    };
    using SfLayout = glimmerkey::views::SoundFontPanelLayout;
    constexpr int program = 4; // an electric piano: a clear fundamental for the tracker
    const Point fontDrop = inFontPanel ({ 290.0f, 320.0f });
    const Point presetRow = inFontPanel ({ 200.0f, SfLayout::firstRowTop + (program + 0.5f) * SfLayout::rowHeight });
    const Area presetList (inFontPanel ({ 10.0f, 64.0f }), inFontPanel ({ 570.0f, 588.0f }));
    const Area fontName (inFontPanel ({ 77.0f, 5.0f }), inFontPanel ({ 634.0f, 37.0f })); // the loaded font's name
    panels.refreshSynthSlot();
    h.settle();
    const Point fileButton = centreOf (v.fileButton);
    const int downsToExport = appwindow::downPressesTo (b.parts().menus.fileMenu(), 23);
    // The popup opens on its MIDI tab; on its Audio tab the card is laid out again.
    const auto midiPopup = pr::exportpopup::layOut (h.geometry(), 0, 3, true), audioPopup = pr::exportpopup::layOut (h.geometry(), 1, 3, true);
    const Point audioTab = h.inWindow (midiPopup.tabs[1].getCentre()), renderInPopup = h.inWindow (audioPopup.action.getCentre());
    const Area popupCard (h.inWindow (midiPopup.card.getTopLeft()), h.inWindow (midiPopup.card.getBottomRight()));
    b.parts().files.audio.exportAudioFile();
    Point renderButton;
    for (auto* child : b.editor().getChildren())
        if (auto* modal = dynamic_cast<glimmerkey::editor::HouseModal*> (child))
            renderButton = b.editor().getLocalPoint (modal, modal->confirmBounds().getCentre()).roundToInt();
    ASSERT_FALSE (renderButton.isOrigin()) << "the Export Audio card has its Render button";
    twin.reset();

    std::string why;
    ASSERT_TRUE (start (why)) << why;
    for (const auto& spot : noteSpots)
        click (spot);

    // The synth tab's menu: the built-in synth, whose PHASE knob is turned.
    auto menusBefore = popups();
    auto before = pixels (phaseArea);
    rightClick (synthTab);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToSynth, why, synthTab + Point (-500, 300))) << why;
    const bool synthPanelShown = appwindow::eventually ([&] { return pixels (phaseArea) != before; }, std::chrono::seconds (10));
    picture (window(), "instrument-built-in-synth");
    ASSERT_TRUE (synthPanelShown) << "the synth panel did not show";
    before = pixels (phaseArea);
    drag (phaseKnob, phaseKnob - Point (0, 60), 8);
    ASSERT_TRUE (waitForChange (phaseArea, before)) << "the knob did not turn";
    picture (window(), "instrument-knob-turned");

    // The automation panel opened, Learn, then the synth's CUTOFF turned: a host macro is bound
    // to it. While Learn waits it counts down; once bound it holds still on what it bound.
    before = pixels (learnArea);
    click (automationToggle);
    ASSERT_TRUE (waitForChange (learnArea, before)) << "the automation panel did not open";
    const auto learnLook = learnArea.expanded (8);
    const auto learnIsWaiting = [&] {
        const auto a = pixels (learnLook);
        return appwindow::eventually ([&] { return pixels (learnLook) != a; }, std::chrono::milliseconds (1500));
    };
    click (learnArea.getCentre());
    ASSERT_TRUE (appwindow::eventually (learnIsWaiting, std::chrono::seconds (6))) << "Learn did not start beside the built-in synth";
    drag (cutoffKnob, cutoffKnob - Point (0, 30), 6);
    const bool bound = appwindow::eventually ([&] { return ! learnIsWaiting(); }, std::chrono::seconds (6));
    if (! bound)
        picture (window(), "instrument-built-in-learn-waiting");
    ASSERT_TRUE (bound) << "Learn did not bind the synth's knob";
    picture (window(), "instrument-built-in-learned");

    // Then the SoundFont player: a font dropped on it, a program picked from its list.
    menusBefore = popups();
    before = pixels (presetList);
    rightClick (synthTab);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToSoundFont, why, synthTab + Point (-500, 300))) << why;
    ASSERT_TRUE (appwindow::eventually ([&] { return pixels (presetList) != before; }, std::chrono::seconds (10))) << "the SoundFont panel did not show";
    ASSERT_TRUE (dropFontAndSeeItNamed (fontDrop, generalMidiFont(), fontName, presetList, why)) << why;
    before = pixels (presetList);
    click (presetRow);
    ASSERT_TRUE (waitForChange (presetList, before)) << "the program was not picked";
    picture (window(), "instrument-soundfont-program");

    // Back on the roll: File > Export..., the Audio tab, Render.
    click (synthTab);
    menusBefore = popups();
    const auto exportStarted = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2);
    before = pixels (popupCard);
    click (fileButton);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToExport, why, fileButton + Point (-300, 300))) << why;
    ASSERT_TRUE (appwindow::eventually ([&] { return pixels (popupCard) != before; }, std::chrono::seconds (10))) << "the export popup did not open";
    picture (window(), "instrument-export-popup");
    click (audioTab);
    picture (window(), "instrument-export-popup-audio");
    const Area renderArea (renderButton.x - 30, renderButton.y - 10, 60, 20);
    before = pixels (renderArea);
    click (renderInPopup);
    ASSERT_TRUE (appwindow::eventually ([&] { return pixels (renderArea) != before; }, std::chrono::seconds (10))) << "the Export Audio card did not open";
    picture (window(), "instrument-export-card");
    click (renderButton);
    juce::File rendered;
    juce::int64 lastSize = -1;
    ASSERT_TRUE (appwindow::eventually (
        [&] {
            rendered = newestExport (exportStarted);
            const auto size = rendered.existsAsFile() ? rendered.getSize() : -1;
            const bool settled = size > 44 && size == lastSize;
            lastSize = size;
            return settled;
        },
        std::chrono::seconds (60)))
        << "no audio export appeared";
    picture (window(), "instrument-exported");

    const auto xml = closeAndReadXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_GT (xml->getDoubleAttribute ("bisPhase"), 0.05) << "the turned knob is in the saved state";
    // The learned macro drives the built-in synth's cutoff (its target 0).
    int cutoffMacros = 0;
    if (const auto* mappings = xml->getChildByName ("ParamMappings"))
        for (const auto* slot : mappings->getChildIterator())
            cutoffMacros += slot->getStringAttribute ("name") == "Cutoff" && slot->getIntAttribute ("hostedParam", -1) == 0
                                    && slot->getIntAttribute ("fxSlot") == -1
                                ? 1
                                : 0;
    EXPECT_EQ (cutoffMacros, 1) << "Learn bound the built-in synth's cutoff";
    EXPECT_EQ (juce::File (xml->getStringAttribute ("bisSfFile")).getFileName(), generalMidiFont().getFileName());
    EXPECT_EQ (xml->getIntAttribute ("bisSfPreset", -1), program);
    EXPECT_TRUE (xml->getBoolAttribute ("useSoundFontMode"));
    std::string unread;
    const auto notes = closedNotes (unread);
    ASSERT_NE (notes, nullptr) << unread;
    std::vector<int> drawn;
    for (const auto& n : appwindow::byStartAndKey (*notes))
        drawn.push_back (n.noteNumber);
    ASSERT_EQ (drawn, (std::vector<int> { keys[0], keys[1], keys[2] })) << "the notes drawn in the app";

    // The export is not silent, and the tracker hears the three notes in turn.
    glimmerkey::voice::VoiceFileTranscriber::Options options;
    options.processTakes = false;
    const auto heard = glimmerkey::voice::VoiceFileTranscriber::transcribeFile (rendered, options);
    ASSERT_TRUE (heard.ok) << heard.error;
    float loudest = 0.0f;
    for (const auto& f : heard.frames)
        loudest = std::max (loudest, f.rms);
    EXPECT_GT (loudest, 0.001f) << "the export is silent";
    EXPECT_EQ (heardPitches (heard.frames), (std::vector<int> { keys[0], keys[1], keys[2] }));
}

template <class User>
void InstrumentJourneys<User>::badInputJourney()
{
    ASSERT_TRUE (generalMidiFont().existsAsFile()) << "Debian's TimGM6mb SoundFont (timgm6mb-soundfont) is not installed";
    // A synth that crashes as it is prepared, and a bundle that holds no plug-in at all, beside the
    // good synth; a font cut off after its first 200 kB.
    installPlugins ({ "GkCrashLoad", "GkEditor" });
    const auto junk = home.get().getChildFile (".vst3/GkJunk.vst3/Contents/x86_64-linux/GkJunk.so");
    ASSERT_TRUE (junk.getParentDirectory().createDirectory());
    ASSERT_TRUE (junk.replaceWithText ("this is not a shared library"));
    juce::MemoryBlock font;
    ASSERT_TRUE (generalMidiFont().loadFileAsData (font));
    const auto brokenFont = home.get().getChildFile ("Broken.sf2");
    ASSERT_TRUE (brokenFont.replaceWithData (font.getData(), 200000));

    const auto spots = readSpots();
    auto& b = twin->bench;
    auto& v = b.views();
    const int downsToSoundFont = appwindow::downPressesTo (b.parts().menus.synthTabMenu(), 1000 + 52) + 1; // after the loaded synth's "Unload Synth"
    b.parts().panels.showBuiltInInstrument (2, true);
    twin->settle();
    auto& fontPanel = v.soundFontPanel;
    const auto fontCanvas = glimmerkey::views::InstrumentCanvas::fit ((float) fontPanel.getWidth(), (float) fontPanel.getHeight(), 960.0f, 600.0f);
    const auto inFontPanel = [&] (juce::Point<float> design) {
        return b.editor().getLocalPoint (&fontPanel, design.transformedBy (fontCanvas.transform())).roundToInt();
    };
    const Point fontDrop = inFontPanel ({ 290.0f, 320.0f });
    const Area fontStatus (inFontPanel ({ 586.0f, 390.0f }), inFontPanel ({ 950.0f, 424.0f })); // where a refusal is written
    const Area presetList (inFontPanel ({ 10.0f, 64.0f }), inFontPanel ({ 570.0f, 588.0f }));
    const Area fontName (inFontPanel ({ 77.0f, 5.0f }), inFontPanel ({ 634.0f, 37.0f })); // the loaded font's name
    // The list's rows, a row apart at the app's scale (the twin's list is empty, its rows unplaced).
    const float rowStep = 34.0f * (float) scale / 100.0f + 2.0f;
    const Point goodRow = spots.unknownRow + Point (0, juce::roundToInt (rowStep));
    // With a synth loaded the browser gives way to its editor: the others are picked from the
    // synth tab's menu, whose detected synths follow "Browse for VST3..." (the loaded synth's
    // "Unload Synth" comes first). The scan lists them by name: GkCrashLoad, GkEditor, GkJunk.
    const int downsToBrowse = appwindow::downPressesTo (b.parts().menus.synthTabMenu(), 1000 + 1) + 1;
    const int downsToCrash = downsToBrowse + 1, downsToJunk = downsToBrowse + 3;
    twin.reset();

    std::string why;
    ASSERT_TRUE (start (why)) << why;
    const auto body = spots.synthArea;
    auto before = pixels (body);
    click (spots.synthTab);
    ASSERT_TRUE (waitForChange (body, before));
    const Area confirm (spots.scanConfirm.x - 20, spots.scanConfirm.y - 8, 40, 16);
    before = pixels (confirm);
    const auto emptyList = pixels (spots.unknownList); // as above: not under the scan's question
    click (spots.deepScan);
    ASSERT_TRUE (waitForChange (confirm, before)) << "the deep scan did not ask first";
    click (spots.scanConfirm);
    ASSERT_TRUE (waitForChange (spots.unknownList, emptyList)) << "the deep scan listed nothing";
    picture (window(), "bad-input-scanned");

    // The good synth first, docked.
    auto windowsBefore = topLevelWindows();
    click (goodRow);
    Window floating = 0;
    ASSERT_TRUE (waitForNewWindow (windowsBefore, floating)) << "the good synth's editor did not open";
    picture (floating, "bad-input-good-synth-floating");
    appwindow::sendClose (display, floating);
    const bool docked = appwindow::eventually ([&] { return editorShows (body); }, std::chrono::seconds (20));
    picture (window(), "bad-input-good-synth");
    ASSERT_TRUE (docked) << "the good synth did not dock";

    // Each bad one: a message that says so, and the good synth still in place once it is read.
    const auto tryBad = [&] (int downs, const char* step) {
        const auto menus = popups();
        rightClick (spots.synthTab);
        std::string menuWhy;
        ASSERT_TRUE (chooseFromMenu (menus, downs, menuWhy, spots.synthTab + Point (-500, 300))) << menuWhy;
        Window message = 0;
        const bool told = appwindow::eventually (
            [&] { return (message = appwindow::windowTitled (display, DefaultRootWindow (display), "Failed to load plugin")) != 0; },
            std::chrono::seconds (30));
        picture (message != 0 ? message : window(), step);
        EXPECT_TRUE (told) << step << ": no message (still running: " << stillRunning() << "); the load's breadcrumbs:\n"
                           << home.get().getChildFile (".config/Glimmerkey/plugin_load_breadcrumbs.log").loadFileAsString().getLastCharacters (3000);
        if (message != 0)
        {
            tap (XK_Return);
            EXPECT_TRUE (appwindow::eventually ([&] { return appwindow::windowTitled (display, DefaultRootWindow (display), "Failed to load plugin") == 0; },
                                                std::chrono::seconds (10)))
                << "the message did not close";
        }
        EXPECT_TRUE (appwindow::eventually ([&] { return editorShows (body); }, std::chrono::seconds (20)))
            << step << ": the good synth went";
    };
    tryBad (downsToCrash, "bad-input-crash-on-load");
    tryBad (downsToJunk, "bad-input-not-a-plugin");
    EXPECT_TRUE (stillRunning()) << "the window's program went down with a bad plug-in";

    // The SoundFont player with a good font, then the broken one dropped on it: a clear refusal,
    // and the good font still loaded.
    auto menusBefore = popups();
    before = pixels (presetList);
    rightClick (spots.synthTab);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToSoundFont, why, spots.synthTab + Point (-500, 300))) << why;
    ASSERT_TRUE (appwindow::eventually ([&] { return pixels (presetList) != before; }, std::chrono::seconds (10))) << "the SoundFont panel did not show";
    ASSERT_TRUE (dropFontAndSeeItNamed (fontDrop, generalMidiFont(), fontName, presetList, why)) << "the good font did not load: " << why;
    before = pixels (fontStatus);
    const auto presetsBefore = pixels (presetList);
    ASSERT_TRUE (dropOn (fontDrop, brokenFont, why)) << why;
    const bool refused = waitForChange (fontStatus, before);
    picture (window(), "bad-input-broken-font");
    ASSERT_TRUE (refused) << "the broken font was not refused";
    EXPECT_EQ (pixels (presetList), presetsBefore) << "the good font's presets stay";

    const auto xml = closeAndReadXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (juce::File (xml->getStringAttribute ("bisSfFile")).getFileName(), generalMidiFont().getFileName()) << "the good font stayed";
}

/** The stand-alone app's window. */
class AppJourneys : public InstrumentJourneys<appwindow::AppWindowUser>
{
protected:
    bool start (std::string& why) override
    {
        if (! appwindow::writeSettingsWithoutSynthQuickStart (home.get()))
        {
            why = "the home's settings could not be written";
            return false;
        }
        const bool started = startApp (why);
        if (started && withBadPlugins)
            app->toleratedAssertionSources = badPluginsOwnAssertions();
        return started;
    }

    /** What the framework says, in a debug build, of the bad plug-ins the journey gives the app:
        its VST3 code asserts on a bundle that holds no plug-in, and the synth that crashed as it
        was prepared is kept, never destroyed, for the rest of the run (its destructor would run
        the same broken code), which its leak checks report as the app ends. */
    static std::vector<std::string> badPluginsOwnAssertions()
    {
        return { "juce_VST3PluginFormat.cpp", "juce_LeakedObjectDetector.h", "juce_Singleton.h" };
    }
    bool withBadPlugins = false;

    std::unique_ptr<juce::XmlElement> closeAndReadXml() override
    {
        const auto saved = closeAndReadState();
        return saved.isEmpty() ? nullptr : juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    }
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> closedNotes (std::string& why) override
    {
        return appwindow::savedMainNotes (home.get(), why);
    }
    bool stillRunning() override { return app != nullptr && app->running(); }
    std::string picturePrefix() const override { return {}; }
};

/** The test host's window around the plug-in's editor. */
class HostJourneys : public InstrumentJourneys<appwindow::HostWindowUser>
{
protected:
    bool start (std::string& why) override
    {
        if (! appwindow::writeSettingsWithoutSynthQuickStart (home.get()))
        {
            why = "the home's settings could not be written";
            return false;
        }
        return startHost (why);
    }
    std::unique_ptr<juce::XmlElement> closeAndReadXml() override
    {
        std::string why;
        EXPECT_TRUE (closeHost (why)) << why;
        auto xml = appwindow::pluginStateXmlIn (closedState(), why);
        EXPECT_NE (xml, nullptr) << why;
        return xml;
    }
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> closedNotes (std::string& why) override
    {
        return appwindow::mainNotesIn (closedState(), why);
    }
    bool stillRunning() override { return host != nullptr && host->running(); }
    std::string picturePrefix() const override { return "host-"; }

    /** The fixture synth's "Level" as the plug-in's state holds it, through a save of the host's. */
    std::optional<double> hostedLevel()
    {
        std::string why;
        const auto saved = saveState ("level-" + std::to_string (++saves) + ".bin");
        const auto xml = appwindow::pluginStateXmlIn (saved, why);
        const auto* hosted = xml != nullptr ? xml->getChildByName ("HostedPlugin") : nullptr;
        const auto* state = hosted != nullptr ? hosted->getChildByName ("PluginState") : nullptr;
        juce::MemoryBlock bytes;
        if (state == nullptr || ! bytes.fromBase64Encoding (state->getAllSubText().trim()))
            return {};
        // What the plug-in keeps of its synth is what the framework's VST3 hosting gives: the
        // synth's own state inside that document.
        const auto synthState = glimmerkey::test::pluginStateInVst3HostState (bytes);
        const auto fixture = juce::AudioProcessor::getXmlFromBinary (synthState.getData(), (int) synthState.getSize());
        if (fixture == nullptr || ! fixture->hasAttribute ("level"))
            return {};
        return fixture->getDoubleAttribute ("level");
    }

    /** Waits for the level to move away from `from`; the level it moved to, or nothing. */
    std::optional<double> levelMovedFrom (double from, std::chrono::milliseconds limit = std::chrono::seconds (8))
    {
        std::optional<double> now;
        appwindow::eventually ([&] {
            now = hostedLevel();
            return now.has_value() && std::abs (*now - from) > 1.0e-4;
        }, limit);
        return now.has_value() && std::abs (*now - from) > 1.0e-4 ? now : std::nullopt;
    }

    void hostedEditorInputJourney();
    int saves = 0;
};

// The hosted synth's editor is a window of its own inside the plug-in's: a wheel turned over its
// knob reaches the knob, and once the knob was clicked it takes the arrow keys, docked and
// floating; a key typed with the plug-in's own window holding the keyboard stays there.
void HostJourneys::hostedEditorInputJourney()
{
    installPlugins ({ "GkEditor" });
    const auto spots = readSpots();
    twin.reset();
    loadFixtureSynthDocked (spots);
    if (HasFatalFailure())
        return;
    Area page;
    ASSERT_TRUE (appwindow::eventually ([&] {
        page = greenIn (spots.synthArea);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        return page.getWidth() >= 300 && greenIn (spots.synthArea) == page;
    }, std::chrono::seconds (20)))
        << "the docked editor did not settle";
    const Point knob = page.getTopLeft() + Point (100, 22); // the fixture's slider, in its middle
    const auto start = hostedLevel();
    ASSERT_TRUE (start.has_value()) << "no level in the plug-in's state";

    // The wheel over the knob, with the keyboard still on the plug-in's window.
    wheel (knob, 3);
    const auto wheeled = levelMovedFrom (*start);
    picture (window(), "hosted-editor-wheeled");
    ASSERT_TRUE (wheeled.has_value()) << "the wheel over the hosted editor's knob did not turn it";
    EXPECT_LT (*wheeled, *start) << "the wheel turned down lowered nothing";

    // A click on the knob gives it the keyboard; the arrow keys then step it.
    click (knob);
    const auto clicked = hostedLevel();
    ASSERT_TRUE (clicked.has_value());
    for (int i = 0; i < 3; ++i)
        tap (XK_Right);
    const auto stepped = levelMovedFrom (*clicked);
    picture (window(), "hosted-editor-keys");
    ASSERT_TRUE (stepped.has_value()) << "the arrow keys did not reach the hosted editor's knob";
    EXPECT_GT (*stepped, *clicked);

    // Back in the plug-in's own window (its strip), the keys are the plug-in's: the knob stays.
    click (spots.stripName);
    const auto before = hostedLevel();
    tap (XK_Right);
    EXPECT_FALSE (levelMovedFrom (*before, std::chrono::seconds (2)).has_value()) << "a key for the plug-in's window reached the synth";

    // Floating: the same knob in its own window takes a click and the keys.
    auto windowsBefore = topLevelWindows();
    click (spots.detach);
    Window floating = 0;
    ASSERT_TRUE (waitForNewWindow (windowsBefore, floating)) << "Detach opened no window";
    Area floatingPage; // in the floating window's own coordinates
    ASSERT_TRUE (appwindow::eventually ([&] {
        XWindowAttributes a {};
        if (XGetWindowAttributes (display, floating, &a) == 0)
            return false;
        const Area whole (0, 0, a.width, a.height);
        floatingPage = greenBox (appwindow::pixelsOf (display, floating, 0, 0, a.width, a.height), whole);
        return floatingPage.getWidth() >= 300;
    }, std::chrono::seconds (20)))
        << "the floating editor did not show";
    const Point floatingKnob = floatingPage.getTopLeft() + Point (100, 22);
    clickIn (floating, floatingKnob);
    const auto floated = hostedLevel();
    ASSERT_TRUE (floated.has_value());
    for (int i = 0; i < 3; ++i)
        tap (XK_Left);
    const auto floatStepped = levelMovedFrom (*floated);
    picture (DefaultRootWindow (display), "hosted-editor-floating-keys");
    ASSERT_TRUE (floatStepped.has_value()) << "the arrow keys did not reach the floating editor's knob";
    EXPECT_LT (*floatStepped, *floated);
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, floating, window(), floatingKnob.x, floatingKnob.y, &x, &y, &child);
        wheel ({ x, y }, -2);
    }
    EXPECT_TRUE (levelMovedFrom (*floatStepped).has_value()) << "the wheel over the floating editor's knob did not turn it";
    appwindow::sendClose (display, floating);
}
} // namespace instrumentwindow

using InstrumentWindow = instrumentwindow::AppJourneys;
using HostedInstrumentWindow = instrumentwindow::HostJourneys;

TEST_F (InstrumentWindow, AHostedSynthIsPickedDockedDetachedAndLearnedWithAnEffectInTheMixer)
{
    hostedSynthJourney();
}

TEST_F (InstrumentWindow, TheBuiltInSynthAndTheSoundFontPlayerAreChosenFromTheSynthTabAndTheExportSoundsTheNotes)
{
    builtInInstrumentsJourney();
}

TEST_F (InstrumentWindow, BadPluginsAndABrokenFontGiveAClearMessageAndKeepTheInstrumentThatWasPlaying)
{
    withBadPlugins = true;
    badInputJourney();
}

// The same journeys with the plug-in's window inside a VST3 host.
TEST_F (HostedInstrumentWindow, AHostedSynthIsPickedDockedDetachedAndLearnedWithAnEffectInTheMixer)
{
    hostedSynthJourney();
}

TEST_F (HostedInstrumentWindow, WheelAndKeysReachTheHostedSynthsEditorUnderThePointerOrWithTheKeyboard)
{
    hostedEditorInputJourney();
}

TEST_F (HostedInstrumentWindow, TheBuiltInSynthAndTheSoundFontPlayerAreChosenFromTheSynthTabAndTheExportSoundsTheNotes)
{
    builtInInstrumentsJourney();
}
