#include "views/instruments/synth/BuiltInSynthPanel.h"
#include "prefs/ThemeStore.h"

#include "instruments/BuiltInSynth.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"
#include "views/instruments/synth/SynthModNames.h"
#include "views/instruments/synth/SynthModulationPainter.h"
#include "views/instruments/synth/SynthPanelMenus.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using glimmerkey::test::ComponentBench;
using glimmerkey::views::SynthKnobs::formatEnvelopeTime;
using Painter = glimmerkey::views::SynthModulationPainter;

namespace
{
// Knob centres at the design size (one pixel a design unit), in drawing order.
constexpr juce::Point<int> wave { 77, 256 }, octave { 143, 256 }, level { 275, 256 }, voices { 612, 256 }, detune { 682, 256 };
constexpr juce::Point<int> attack { 118, 526 }, sustain { 304, 526 }, cutoff { 686, 526 }, resonance { 624, 526 }, mix { 810, 526 };
constexpr juce::Point<int> macro1 { 52, 672 }, glide { 856, 672 };

/** The macros' pink, however faint over the dark cards. */
bool pinkish (juce::Colour c)
{
    return c.getRed() > c.getGreen() + 40 && c.getBlue() > c.getGreen() + 15;
}

bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** A menu the panel showed, with the handler its choice goes to. */
struct ShownMenu
{
    juce::PopupMenu menu;
    std::function<void (int)> choose;

    /** The item with this text anywhere in the menu or its submenus; null when there is none. */
    const juce::PopupMenu::Item* find (const juce::String& text) const
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text)
                return &it.getItem();
        return nullptr;
    }
    /** Chooses the item with this text, as a user's click on it would. */
    void pick (const juce::String& text) const
    {
        const auto* item = find (text);
        ASSERT_NE (item, nullptr) << text;
        choose (item->itemID);
    }
    /** The top-level items' texts, "-" for a separator. */
    juce::StringArray topLevel() const
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
        return texts;
    }
};

/** The panel at its design size over a prepared synthesiser; menus are caught instead of shown. */
struct SynthPanelFixture : ::testing::Test
{
    SynthPanelFixture()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        synth.prepare (48000.0, 512);
        panel.setSize (960, 756);
        panel.setEngine (&synth);
        panel.onInstrumentTab = [this] (int tab) { tabs.push_back (tab); };
        panel.menuPresenter = [this] (const juce::PopupMenu& menu, std::function<void (int)> choose) { shown = { menu, std::move (choose) }; };
        image = bench.render();
    }
    ~SynthPanelFixture() override { platform::AppFolders::overrideRootForTesting ({}); }

    /** Sounds a note on member channel 2 (voice 0) for one block. */
    void playNote (int velocity = 100)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) velocity), 0);
        synth.renderBlock (audio, midi);
    }
    void redraw() { image = bench.render(); }
    juce::Colour at (juce::Point<float> p) const { return ComponentBench::pixel (image, p.toInt()); }
    /** The point at `degrees` clockwise from twelve o'clock on a circle around knob `index`. */
    juce::Point<float> onRing (int index, float radius, float degrees) const
    {
        const auto c = panel.panelState().knobCentres[(size_t) index];
        const float a = juce::degreesToRadians (degrees);
        return { c.x + radius * std::sin (a), c.y - radius * std::cos (a) };
    }

    test::TempFolder root;
    BuiltInSynth synth;
    BuiltInSynthPanel panel { glimmerkey::prefs::Preferences::instance() };
    ComponentBench bench { panel };
    juce::Image image;
    std::vector<int> tabs;
    ShownMenu shown;
};
} // namespace

TEST_F (SynthPanelFixture, DrawsTheFiveCardsAndRecordsTheKnobsInTheirOrder)
{
    // Each card's accent bar in its colour.
    const struct
    {
        juce::Point<float> bar;
        juce::uint32 colour;
    } cards[] { { { 21, 55 }, 0xff22c55e }, { { 496, 55 }, 0xff22d3ee }, { { 21, 325 }, 0xfffbbf24 }, { { 496, 325 }, 0xff38bdf8 },
                { { 21, 596 }, 0xffa78bfa } };
    for (const auto& c : cards)
        EXPECT_TRUE (closeTo (at (c.bar), juce::Colour (c.colour), 4)) << c.bar.toString();

    const auto& s = panel.panelState();
    ASSERT_EQ (s.knobCount, 24);
    const juce::Point<int> expected[] { wave, octave, level, voices, detune, attack, sustain, cutoff, resonance, mix, macro1, glide };
    const int indices[] { 0, 1, 3, 6, 7, 10, 13, 15, 16, 18, 19, 23 };
    for (size_t i = 0; i < std::size (indices); ++i)
        EXPECT_EQ (panel.knobAt (expected[i].toFloat()), indices[i]) << expected[i].toString();
    EXPECT_EQ (panel.knobAt ({ 400, 150 }), -1);

    // The same canvas fitted into a wide and a short component.
    panel.setSize (1920, 756);
    bench.render();
    bench.mouseMove ({ 480 + 77, 256 }); // the pointer maps through the offset
    EXPECT_EQ (panel.panelState().hoverItem, 0);
    panel.setSize (960, 378);
    bench.mouseMove ({ 240 + 39, 128 });
    EXPECT_EQ (panel.panelState().hoverItem, 0);
    panel.setSize (99, 756); // too narrow: nothing painted, nothing recorded
    panel.setEngine (nullptr);
    EXPECT_TRUE (bench.render().getPixelAt (50, 50).isTransparent());
}

TEST_F (SynthPanelFixture, KnobBodiesAreShadedFromTopToBottom)
{
    const auto& s = panel.panelState();
    for (int index : { 0, 15, 23 })
    {
        SCOPED_TRACE (index);
        const auto c = s.knobCentres[(size_t) index];
        const auto top = at ({ c.x, c.y - 10.0f }), bottom = at ({ c.x, c.y + 10.0f });
        // 10 px above and below the centre: 14 and 34 parts in 48 down the body's gradient.
        EXPECT_TRUE (closeTo (top, juce::Colour (0xff141a29), 3)) << top.toDisplayString (true);
        EXPECT_TRUE (closeTo (bottom, juce::Colour (0xff181f2e), 3)) << bottom.toDisplayString (true);
        EXPECT_GT (bottom.getBlue(), top.getBlue());
    }
    test::writeReviewPicture (image, "synth-panel-shaded-knobs.png");
}

TEST_F (SynthPanelFixture, KnobArcsRingsAndDisplaysFollowTheEngine)
{
    // RESONANCE at 0 leaves the top of its track dark; at 1 the value arc passes it.
    const auto top = onRing (16, 22.5f, 0.0f);
    EXPECT_FALSE (closeTo (at (top), juce::Colour (0xff38bdf8), 60));
    synth.setFilterResonance (1.0);
    redraw();
    EXPECT_TRUE (closeTo (at (top), juce::Colour (0xff38bdf8), 60));

    // A pressure route on CUTOFF: an orange ring from the value towards the end, and a handle.
    synth.setFilterCutoff (1000.0);
    synth.setModRoute (5, 0, 0.5, false);
    redraw();
    EXPECT_TRUE (closeTo (at (onRing (15, 28.0f, 80.0f)), juce::Colour (0xfff97316), 70));
    ASSERT_EQ (panel.panelState().routeHandles.size(), 1u);
    EXPECT_EQ (panel.panelState().routeHandles[0].source, 5);

    // Four routes on CUTOFF: only the first three get rings and handles.
    synth.setModRoute (4, 0, 0.5, false);
    synth.setModRoute (6, 0, 0.5, false);
    synth.setModRoute (0, 0, 0.5, false);
    redraw();
    EXPECT_EQ (panel.panelState().routeHandles.size(), 3u);

    // The release handle sits at 0.5^curve x sustain above the bottom of the release segment.
    const auto& s = panel.panelState();
    const float bottom = s.releaseArea.getBottom();
    EXPECT_NEAR (s.releaseHandlePos.y, bottom - std::pow (0.5f, 5.0f) * 0.7f * (s.releaseArea.getHeight() - 2.0f), 0.6f);
    synth.setSustain (0.01);
    redraw();
    EXPECT_EQ (panel.panelState().releaseHandlePos, juce::Point<float> (-100.0f, -100.0f));
}

TEST_F (SynthPanelFixture, ASoundingNoteShowsOnTheEnvelopeAndTheVelocityPad)
{
    // The velocity pad (amount 1, curve 1: the diagonal) plots a note of velocity v at (v, v).
    const auto pad = panel.panelState().padRects[0];
    const float v = 100.0f / 127.0f;
    const juce::Point<float> dot (pad.getX() + 6.0f + (pad.getWidth() - 12.0f) * v, pad.getY() + 6.0f + (1.0f - v) * (pad.getHeight() - 12.0f));
    const auto white = [] (juce::Colour c) { return c.getRed() > 220 && c.getGreen() > 220 && c.getBlue() > 220; };
    EXPECT_FALSE (white (at (dot)));
    EXPECT_EQ (synth.lastVoiceEnvelopeStage(), 0);
    const auto playDot = [] (juce::Colour c) { return closeTo (c, juce::Colour (0xfff9b51c), 12); };
    EXPECT_LT (ComponentBench::countPixels (image, { 22, 345, 440, 140 }, playDot), 5);

    playNote();
    EXPECT_NE (synth.lastVoiceEnvelopeStage(), 0);
    redraw();
    EXPECT_TRUE (white (at (dot)));
    // The play position's amber dot (under its faint halo) inside the envelope box.
    EXPECT_GT (ComponentBench::countPixels (image, { 22, 345, 440, 140 }, playDot), 15);

    // The engine read-outs the dots come from: one per sounding voice, one for a macro always.
    BuiltInSynth::Readouts values;
    EXPECT_EQ (synth.modSourceValues (4, values), 1);
    EXPECT_NEAR (values[0], v, 1e-6);
    synth.setMacroValue (2, 0.25);
    EXPECT_EQ (synth.modSourceValues (2, values), 1);
    EXPECT_EQ (values[0], 0.25);
}

TEST_F (SynthPanelFixture, TheValueTextsAndTheVelocityTargetLine)
{
    const struct
    {
        std::function<void()> set;
        int knob;
        const char* text;
    } texts[] {
        { [&] { synth.setOctave (0); }, 1, "+0" },           { [&] { synth.setOctave (-2); }, 1, "-2" },
        { [&] { synth.setLevelDb (-59.0); }, 3, "-inf" },      { [&] { synth.setLevelDb (-58.9); }, 3, "-58.9 dB" },
        { [&] { synth.setFilterCutoff (999.9); }, 15, "999 Hz" }, { [&] { synth.setFilterCutoff (1000.0); }, 15, "1.0 kHz" },
        { [&] { synth.setAttack (0.0005); }, 10, "0 ms" },     { [&] { synth.setAttack (0.25); }, 10, "250 ms" },
        { [&] { synth.setAttack (1.5); }, 10, "1.50 s" },      { [&] { synth.setGlide (0.0); }, 23, "Off" },
        { [&] { synth.setGlide (0.5); }, 23, "500 ms" },       { [&] { synth.setWave (3, 0); }, 0, "Square" },
    };
    for (const auto& t : texts)
    {
        t.set();
        EXPECT_EQ (views::SynthKnobs::valueText (synth, t.knob), t.text);
    }
    synth.setFilterCutoff (20000.0);
    EXPECT_FLOAT_EQ (views::SynthKnobs::arc (synth, 15), 1.0f);
    synth.setGlide (0.5);
    EXPECT_FLOAT_EQ (views::SynthKnobs::arc (synth, 23), 0.5f);
    EXPECT_EQ (formatEnvelopeTime (32.0), "32.00 s");

    EXPECT_EQ (Painter::velocityTargetText (synth), "NOT MAPPED");
    synth.setVelocityToCutoff (0.5);
    EXPECT_EQ (Painter::velocityTargetText (synth), "-> CUTOFF");
    synth.setVelocityToCutoff (0.0);
    synth.setModRoute (4, 7, 0.5, false);
    EXPECT_EQ (Painter::velocityTargetText (synth), "-> FILTER MIX");
    synth.setModRouteFlag (0, false);
    EXPECT_EQ (Painter::velocityTargetText (synth), "NOT MAPPED");
    synth.clearModRoutes();
    synth.setModRoute (4, 0, 0.5, false);
    synth.setModRoute (4, 6, 0.5, false);
    synth.setVelocityToCutoff (0.3);
    EXPECT_EQ (Painter::velocityTargetText (synth), "-> 3 TARGETS");

    // Pad responses: depth 0 lies on the bottom; amount 1 with curve 2 passes (0.5, 0.25); base
    // pan -1 is clamped up to 0 until the middle.
    EXPECT_EQ (Painter::padResponse (synth, Painter::pressure, 1.0), 0.0);
    synth.setVelocityCurve (2.0);
    EXPECT_NEAR (Painter::padResponse (synth, Painter::velocity, 0.5), 0.25, 1e-9);
    synth.setPan (-1.0);
    EXPECT_EQ (Painter::padResponse (synth, Painter::pan, 0.3), 0.0);
    EXPECT_NEAR (Painter::padResponse (synth, Painter::pan, 1.0), 0.5, 1e-9);
}

TEST_F (SynthPanelFixture, EveryKnobDragChangesTheEngineValueItNames)
{
    const auto& p = synth.settings();
    const auto up = [] (juce::Point<int> k, int units) { return juce::Point<int> (k.x, k.y - units); };
    const struct
    {
        const char* name;
        std::function<void()> gesture;
        std::function<double()> readBack;
        double expected;
    } cases[] {
        { "WAVE up 29: unchanged", [&] { bench.drag (wave, up (wave, 29), 3); }, [&] { return synth.waveShape(); }, 0 },
        { "WAVE up 30: Saw", [&] { bench.drag (wave, up (wave, 30), 3); }, [&] { return synth.waveShape(); }, 1 },
        { "WAVE down 30 from Sine: Pulse", [&] { synth.setWave (0, 0); bench.drag (wave, up (wave, -30), 3); }, [&] { return synth.waveShape(); }, 4 },
        { "OCT up 50", [&] { bench.drag (octave, up (octave, 50), 5); }, [&] { return synth.octave(); }, 2 },
        { "OCT far up stops at +3", [&] { bench.drag (octave, up (octave, 200), 5); }, [&] { return synth.octave(); }, 3 },
        { "LEVEL up 10", [&] { synth.setLevelDb (-8.0); bench.drag (level, up (level, 10), 2); }, [&] { return synth.getLevelDb(); }, -5.0 },
        { "VOICES up 50", [&] { bench.drag (voices, up (voices, 50), 4); }, [&] { return p.layers[0].unisonVoices.load(); }, 3 },
        { "DETUNE up 10", [&] { bench.drag (detune, up (detune, 10), 2); }, [&] { return p.layers[0].unisonDetune.load(); }, 30.0 },
        { "DETUNE far up stops at 100", [&] { bench.drag (detune, up (detune, 400), 4); }, [&] { return p.layers[0].unisonDetune.load(); }, 100.0 },
        { "ATK from 0 up 10 in one step", [&] { synth.setAttack (0.0); bench.drag (attack, up (attack, 10), 1); }, [&] { return p.attack.load(); }, 0.001 },
        { "SUS down 40", [&] { bench.drag (sustain, up (sustain, -40), 2); }, [&] { return p.sustain.load(); }, 0.5 },
        { "CUTOFF from 1 kHz up 10", [&] { synth.setFilterCutoff (1000.0); bench.drag (cutoff, up (cutoff, 10), 1); }, [&] { return p.cutoff.load(); },
          1000.0 * std::exp (0.3) },
        { "RES up 40", [&] { bench.drag (resonance, up (resonance, 40), 2); }, [&] { return p.resonance.load(); }, 0.2 },
        { "MIX down 40", [&] { bench.drag (mix, up (mix, -40), 2); }, [&] { return p.filterMix.load(); }, 0.8 },
        { "MACRO 1 up 100", [&] { bench.drag (macro1, up (macro1, 100), 4); }, [&] { return synth.getMacroValue (0); }, 0.5 },
        { "GLIDE up 50", [&] { bench.drag (glide, up (glide, 50), 2); }, [&] { return p.glide.load(); }, 0.4 },
        { "a sideways drag changes nothing", [&] { bench.drag (mix, { mix.x + 60, mix.y }, 3); }, [&] { return p.filterMix.load(); }, 0.8 },
        { "double-click resets LEVEL", [&] { bench.doubleClick (level); }, [&] { return synth.getLevelDb(); }, -8.0 },
        { "double-click resets CUTOFF", [&] { bench.doubleClick (cutoff); }, [&] { return p.cutoff.load(); }, 20000.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.gesture();
        EXPECT_NEAR (c.readBack(), c.expected, 1e-6);
    }
}

TEST_F (SynthPanelFixture, FilterBoxTypeArrowsAndTabsAct)
{
    bench.click (panel.panelState().filterToggleRect.getCentre().toInt());
    EXPECT_TRUE (synth.settings().filterOn.load());
    synth.setFilterType (9);
    bench.click ({ 765, 480 }); // right half: next, wrapping
    EXPECT_EQ (synth.settings().filterType.load(), 0);
    bench.click ({ 665, 480 });
    EXPECT_EQ (synth.settings().filterType.load(), 9);

    bench.click ({ 691, 21 });
    bench.click ({ 781, 21 });
    bench.click ({ 871, 21 });
    EXPECT_EQ (tabs, (std::vector<int> { 1, 2 }));

    // The space key stays in the panel while the space lock is off.
    EXPECT_TRUE (bench.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (bench.pressKey (juce::KeyPress ('a')));
}

TEST_F (SynthPanelFixture, GripsRingsPadsAndTheReleaseHandleEditModulation)
{
    // The pressure grip dropped on LEVEL twice: one route at 50 %.
    const auto pressureGrip = panel.panelState().gripRects[1].getCentre().toInt();
    bench.drag (pressureGrip, level, 4);
    redraw();
    bench.drag (pressureGrip, level, 4);
    ASSERT_EQ (synth.modRoutes().size(), 1u);
    EXPECT_EQ (synth.modRoutes()[0].source, 5);
    EXPECT_EQ (synth.modRoutes()[0].target, 6);
    EXPECT_EQ (synth.modRoutes()[0].depth, 0.5);
    // Dropped away from a knob, or on a knob that is no target: nothing.
    bench.drag (pressureGrip, { 400, 150 }, 4);
    bench.drag (pressureGrip, wave, 4);
    EXPECT_EQ (synth.modRoutes().size(), 1u);

    // While a grip is dragged near RES its candidate ring is bright and the cable follows.
    const auto macroGrip = panel.panelState().macroGripRects[0].getCentre().toInt();
    bench.mouseDown (macroGrip);
    bench.mouseDrag ({ resonance.x + 10, resonance.y });
    image = bench.render();
    EXPECT_TRUE (pinkish (at (onRing (16, 29.0f, 200.0f))));
    bench.mouseUp ({ resonance.x + 10, resonance.y });
    EXPECT_EQ (synth.modRoutes().back().source, 0);
    EXPECT_EQ (synth.modRoutes().back().target, 1);

    // Two cutoff routes: a press 27 from its centre drags the first, at 35 the second.
    synth.clearModRoutes();
    synth.setFilterCutoff (1000.0);
    synth.setModRoute (5, 0, 0.2, false);
    synth.setModRoute (6, 0, 0.2, false);
    redraw();
    bench.drag ({ cutoff.x - 27, cutoff.y }, { cutoff.x - 27 + 50, cutoff.y }, 2);
    EXPECT_NEAR (synth.modRoutes()[0].depth, 0.5, 1e-6);
    EXPECT_NEAR (synth.modRoutes()[1].depth, 0.2, 1e-6);
    redraw();
    bench.drag ({ cutoff.x, cutoff.y + 35 }, { cutoff.x, cutoff.y + 85 }, 2); // ring 2: the last; down lessens
    EXPECT_NEAR (synth.modRoutes()[1].depth, -0.1, 1e-6);

    // Pads: the velocity amount handle at the far left bottom; the pressure end to the top; pan up.
    const auto pads = panel.panelState().padRects;
    synth.setVelocityAmount (0.5);
    bench.click ({ (int) pads[0].getX() + 2, (int) pads[0].getBottom() - 2 });
    EXPECT_EQ (synth.settings().velocityAmount.load(), 1.0);
    bench.drag ({ (int) pads[1].getRight() - 10, (int) pads[1].getCentreY() }, { (int) pads[1].getRight() - 10, (int) pads[1].getY() }, 2);
    EXPECT_EQ (synth.settings().pressureToCutoff.load(), 1.0);
    bench.drag ({ (int) pads[3].getCentreX(), (int) pads[3].getBottom() - 2 }, { (int) pads[3].getCentreX(), (int) pads[3].getY() }, 2);
    EXPECT_EQ (synth.settings().pan.load(), 1.0);
    // Bending the pressure curve through (0.5, 0.25) at depth 1 gives the exponent 2.
    const juce::Point<float> bend (pads[1].getX() + 6.0f + 0.5f * (pads[1].getWidth() - 12.0f),
                                   pads[1].getY() + 6.0f + 0.75f * (pads[1].getHeight() - 12.0f));
    bench.click (bend.toInt());
    EXPECT_NEAR (synth.settings().pressureCurve.load(), 2.0, 0.05);
    bench.doubleClick (pads[1].getCentre().toInt());
    EXPECT_EQ (synth.settings().pressureCurve.load(), 1.0);

    // The release handle dragged half way down the release segment.
    redraw();
    const auto& s = panel.panelState();
    const auto handle = s.releaseHandlePos;
    const float target = s.releaseArea.getBottom() - 0.35f * (s.releaseArea.getHeight() - 4.0f);
    bench.drag (handle.toInt(), { (int) handle.x, (int) std::lround (target) }, 3);
    EXPECT_NEAR (synth.settings().releaseCurve.load(), 1.0, 0.1); // 0.35 / 0.7 = 0.5^1
}

TEST_F (SynthPanelFixture, MenusReachTheirActions)
{
    // The patch menu behind the gear.
    synth.setFineTune (415.005);
    bench.click ({ 935, 21 });
    ASSERT_NE (shown.find ("415.0 Hz  (Baroque)"), nullptr);
    EXPECT_TRUE (shown.find ("415.0 Hz  (Baroque)")->isTicked);
    EXPECT_NE (shown.find ("Master tuning  (A4 = 415.0 Hz)"), nullptr);
    shown.pick ("444.0 Hz");
    EXPECT_EQ (synth.tuning(), 444.0);
    synth.setFineTune (480.0);
    bench.click ({ 935, 21 });
    shown.pick ("Nudge +0.5 Hz");
    EXPECT_EQ (synth.tuning(), 480.0);

    // The cutoff knob's menu without routes, then "Velocity" chosen twice: one route at 50 %.
    bench.mouseDown (cutoff, juce::ModifierKeys::rightButtonModifier);
    bench.mouseUp (cutoff);
    EXPECT_EQ (shown.topLevel(), (juce::StringArray { "Per-voice: MPE pressure / slide / velocity modulate each note", "-", "Modulate by" }));
    shown.pick ("Velocity");
    shown.pick ("Velocity");
    ASSERT_EQ (synth.modRoutes().size(), 1u);
    EXPECT_EQ (synth.modRoutes()[0].source, 4);
    EXPECT_EQ (synth.modRoutes()[0].depth, 0.5);

    // The route's own block, listed under the knob with its depth.
    synth.setModRouteDepth (0, -0.8);
    synth.setModRouteBipolar (0, true);
    redraw();
    bench.mouseDown (cutoff, juce::ModifierKeys::rightButtonModifier);
    EXPECT_NE (shown.find ("Velocity  (-80%, bi)"), nullptr);
    shown.pick ("Depth 25%");
    EXPECT_EQ (synth.modRoutes()[0].depth, -0.25);
    shown.pick ("Invert depth");
    shown.pick ("Invert depth");
    EXPECT_EQ (synth.modRoutes()[0].depth, -0.25);
    shown.pick ("Enabled");
    EXPECT_FALSE (synth.modRoutes()[0].enabled);

    // A macro grip's source menu assigns to any target.
    bench.mouseDown (panel.panelState().macroGripRects[1].getCentre().toInt(), juce::ModifierKeys::rightButtonModifier);
    shown.pick ("Level");
    EXPECT_EQ (synth.modRoutes().back().source, 1);
    EXPECT_EQ (synth.modRoutes().back().target, 6);
    // A knob that is no target: the one-line note.
    bench.mouseDown (wave, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (shown.topLevel(), (juce::StringArray { "Global parameter - one value for all voices" }));

    // Remove route 0 of three: the former route 1 becomes route 0.
    synth.setModRoute (6, 2, 0.5, false);
    bench.mouseDown (wave, juce::ModifierKeys::rightButtonModifier);
    views::SynthPanelMenus::applyRouteChoice (synth, 1001, -1, -1);
    ASSERT_EQ (synth.modRoutes().size(), 2u);
    EXPECT_EQ (synth.modRoutes()[0].source, 1);
    // A route code whose route is gone since the menu opened does nothing.
    EXPECT_FALSE (views::SynthPanelMenus::applyRouteChoice (synth, 1000 + 10 * 5 + 5, -1, -1));

    // "Initialize patch" removes every route and brings the sound back to its start.
    synth.setFilterEnabled (true);
    synth.setLevelDb (0.0);
    synth.setMacroName (0, "Wobble");
    bench.click ({ 935, 21 });
    shown.pick ("Initialize patch  (barebones sine)");
    EXPECT_TRUE (synth.modRoutes().empty());
    EXPECT_FALSE (synth.settings().filterOn.load());
    EXPECT_EQ (synth.getLevelDb(), -8.0f);
    EXPECT_EQ (synth.macroName (0), "Macro 1");
    EXPECT_EQ (synth.settings().lfos[2].shape.load(), 7);
    EXPECT_EQ (synth.lfoShapeCurve (2).size(), 3u);
    bench.mouseDown (cutoff, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (shown.topLevel().size(), 3);
}

TEST_F (SynthPanelFixture, AChoiceAfterThePanelIsGoneDoesNothing)
{
    auto other = std::make_unique<BuiltInSynthPanel> (glimmerkey::prefs::Preferences::instance());
    other->setSize (960, 756);
    other->setEngine (&synth);
    ShownMenu late;
    other->menuPresenter = [&late] (const juce::PopupMenu& menu, std::function<void (int)> choose) { late = { menu, std::move (choose) }; };
    other->showPatchMenu();
    synth.setLevelDb (0.0);
    other.reset();
    late.pick ("Initialize patch  (barebones sine)");
    EXPECT_EQ (synth.getLevelDb(), 0.0f);
}

TEST_F (SynthPanelFixture, HoverHelpAndSourceHighlight)
{
    synth.setFilterCutoff (1000.0);
    juce::uint32 nowMs = 1000;
    panel.clock = [&nowMs] { return nowMs; };
    synth.setModRoute (0, 0, 0.5, false);
    redraw();
    EXPECT_FALSE (pinkish (at (onRing (15, 29.0f, 250.0f))));
    // Hovering MACRO 1 lights its routes: a ring round CUTOFF.
    bench.mouseMove (macro1);
    EXPECT_EQ (panel.panelState().hoverSource, 0);
    EXPECT_EQ (panel.panelState().hoverItem, 19);
    redraw();
    EXPECT_TRUE (pinkish (at (onRing (15, 29.0f, 250.0f))));
    // The help box comes 450 ms after the item changed, above and right of the pointer.
    const juce::Rectangle<int> helpArea (macro1.x + 14, macro1.y - 60, 232, 50);
    const auto boxPixels = [&] {
        return ComponentBench::countPixels (bench.render(), helpArea, [] (juce::Colour c) { return closeTo (c, juce::Colour (0xff334155), 6); });
    };
    const int before = boxPixels();
    nowMs += 449;
    EXPECT_EQ (boxPixels(), before);
    nowMs += 1;
    EXPECT_GT (boxPixels(), before + 100);
    // Leaving the panel hides the help but keeps the highlight.
    panel.mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel,
                                       juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_EQ (panel.panelState().hoverItem, -1);
    EXPECT_EQ (panel.panelState().hoverSource, 0);
    EXPECT_EQ (boxPixels(), before);
}

TEST_F (SynthPanelFixture, OutOfRangeAndBrokenStateIsShownSafelyAndLosesNothing)
{
    // Values the setters refuse or clamp: nothing not-a-number reaches the engine.
    synth.setFilterCutoff (std::nan (""));
    synth.setFilterCutoff (30000.0);
    EXPECT_EQ (synth.getFilterCutoff(), 20000.0);
    synth.setModRouteDepth (7, 0.5); // no such route
    synth.setModRouteBipolar (-1, true);
    synth.removeModRoute (3);
    EXPECT_TRUE (synth.modRoutes().empty());

    // A filter type and a route the panel has no names for still draw.
    synth.setFilterType (12);
    synth.setModRoute (99, 40, 2.0, true);
    EXPECT_EQ (views::SynthKnobs::valueText (synth, 0), "Sine");
    EXPECT_NO_FATAL_FAILURE (redraw());
    EXPECT_EQ (views::modSourceName (99), "Filter Env");

    // A saved state without the synthesiser's attributes is refused whole: the sound stays.
    synth.setLevelDb (-3.0);
    synth.setAttack (0.3);
    juce::XmlElement broken ("Glimmerkey");
    broken.setAttribute ("bisLevel", "loud");
    broken.setAttribute ("bisAtk", -5.0);
    EXPECT_FALSE (synth.loadState (broken));
    EXPECT_EQ (synth.getLevelDb(), -3.0f);
    EXPECT_EQ (synth.getAttack(), 0.3);
    // With the attributes, values out of range come in clamped, and the panel shows them.
    juce::XmlElement state ("Glimmerkey");
    synth.saveState (state);
    state.setAttribute ("bisAtk", -5.0);
    state.setAttribute ("bisOct", 40);
    ASSERT_TRUE (synth.loadState (state));
    EXPECT_EQ (views::SynthKnobs::valueText (synth, 1), "+3");
    EXPECT_EQ (views::SynthKnobs::valueText (synth, 10), "0 ms");
    EXPECT_NO_FATAL_FAILURE (redraw());
}

TEST_F (SynthPanelFixture, RouteHandlesAndTheReleaseHandleTakeDoubleClicksAndTheirMenu)
{
    synth.setFilterCutoff (1000.0);
    synth.setModRoute (6, 0, 0.3, false);
    synth.setReleaseCurve (2.0);
    redraw();
    ASSERT_EQ (panel.panelState().routeHandles.size(), 1u);
    const auto& h = panel.panelState().routeHandles[0];
    const juce::Point<int> handle ((int) h.x, (int) h.y);

    bench.doubleClick (handle); // flips bipolar
    EXPECT_TRUE (synth.modRoutes()[0].bipolar);
    bench.doubleClick (panel.panelState().releaseHandlePos.toInt());
    EXPECT_EQ (synth.settings().releaseCurve.load(), 5.0);

    // A right press on the handle opens the route's own block; "Remove" takes the route away.
    redraw();
    const auto& moved = panel.panelState().routeHandles[0];
    bench.mouseDown ({ (int) moved.x, (int) moved.y }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (shown.topLevel(), (juce::StringArray { "Enabled", "Bipolar (swing around knob)", "Invert depth", "Depth 25%", "Depth 50%",
                                                      "Depth 100%", "-", "Remove" }));
    EXPECT_TRUE (shown.find ("Bipolar (swing around knob)")->isTicked);
    shown.pick ("Remove");
    EXPECT_TRUE (synth.modRoutes().empty());
    // The same choice again, with the route gone, does nothing.
    shown.pick ("Remove");
    EXPECT_TRUE (synth.modRoutes().empty());
}

TEST_F (SynthPanelFixture, TheKeptLayersMatchAFreshDrawingAfterEveryChange)
{
    // A new panel on the same engine, keeping nothing, draws everything anew: after each change
    // the panel that keeps its settled layer (and its notes' filter curves) must give the very
    // same pixels, so anything kept past a change shows up here.
    juce::Point<int> pointer;
    panel.clock = [] { return juce::uint32 (1000); }; // the hover help waits on both alike
    const auto freshRender = [&] (float scale = 1.0f) {
        BuiltInSynthPanel fresh { glimmerkey::prefs::Preferences::instance() };
        fresh.setSettledLayerKept (false);
        fresh.clock = panel.clock;
        fresh.setSize (panel.getWidth(), panel.getHeight());
        fresh.setEngine (&synth);
        ComponentBench freshBench { fresh };
        freshBench.mouseMove (pointer);
        return freshBench.render (scale);
    };
    const auto moveTo = [&] (juce::Point<int> p) {
        pointer = p;
        bench.mouseMove (p);
    };
    const auto differing = [] (const juce::Image& a, const juce::Image& b) {
        if (a.getBounds() != b.getBounds())
            return -1;
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    const auto pressNote = [&] (int pressure) {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::channelPressureChange (2, pressure), 0);
        synth.renderBlock (audio, midi);
    };

    moveTo ({ 400, 20 });
    synth.setModRoute (5, 0, 0.5, false);
    synth.setModRoute (0, 13, 0.4, true);
    playNote();
    redraw();
    EXPECT_EQ (differing (image, freshRender()), 0);

    const struct
    {
        const char* change;
        std::function<void()> apply;
    } changes[] {
        { "knob value (cutoff)", [&] { synth.setFilterCutoff (3000.0); } },
        { "knob value (level)", [&] { synth.setLevelDb (-20.0); } },
        { "macro value", [&] { synth.setMacroValue (0, 0.8); } },
        { "wave shape and table", [&] { synth.setWave (1, 0); } },
        { "unison voices", [&] { synth.setUnisonVoices (0, 5); } },
        { "release curve", [&] { synth.setReleaseCurve (1.5); } },
        { "filter type", [&] { synth.setFilterType (3); } },
        { "filter switched on", [&] { synth.setFilterEnabled (true); } },
        { "pressure pad amount", [&] { synth.setPressureToCutoff (0.6); } },
        { "a note's pressure moves its cutoff", [&] { pressNote (100); } },
        { "and moves it again", [&] { pressNote (40); } },
        { "pressure pad curve", [&] { synth.setPressureCurve (3.0); } },
        { "velocity target line", [&] { synth.setVelocityToCutoff (2.0); } },
        { "pan pad", [&] { synth.setPan (0.5); } },
        { "bend range in the footer", [&] { synth.setBendRanges (24, 2, false); } },
        { "route depth", [&] { synth.setModRouteDepth (0, -0.7); } },
        { "route switched off", [&] { synth.setModRouteFlag (0, false); } },
        { "route added", [&] { synth.setModRoute (4, 16, 0.6, false); } },
        { "route removed", [&] { synth.removeModRoute (0); } },
        { "knob hovered", [&] { moveTo (cutoff); } },
        { "gear hovered", [&] { moveTo ({ 935, 21 }); } },
        { "knob dragged", [&] {
             bench.drag (resonance, resonance - juce::Point<int> (0, 30));
             moveTo ({ 400, 20 });
         } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.change);
        const auto before = image;
        c.apply();
        redraw();
        EXPECT_GT (differing (before, image), 0) << "the change shows";
        EXPECT_EQ (differing (image, freshRender()), 0);
    }

    // At twice the pixels, as on a scaled screen, and after a resize.
    EXPECT_EQ (differing (bench.render (2.0f), freshRender (2.0f)), 0);
    panel.setSize (1200, 800);
    EXPECT_EQ (differing (bench.render(), freshRender()), 0);
}

TEST_F (SynthPanelFixture, ARepaintWithOnlyTheNotesMovingReusesTheSettledLayer)
{
    synth.setModRoute (5, 0, 0.5, false);
    redraw();
    redraw(); // held still since the last change: kept from here on
    const int renders = panel.settledLayerRenders();
    // A note comes in: its dots and play position are drawn over the kept layer.
    playNote();
    redraw();
    redraw();
    EXPECT_EQ (panel.settledLayerRenders(), renders);
    EXPECT_GT (ComponentBench::countPixels (image, { 22, 345, 440, 140 }, [] (juce::Colour c) { return closeTo (c, juce::Colour (0xfff9b51c), 12); }), 15);
    // A setting changes: drawn again once.
    synth.setSustain (0.3);
    redraw();
    redraw();
    EXPECT_EQ (panel.settledLayerRenders(), renders + 1);
}

TEST (SynthPanelStores, TheSpaceKeyFollowsTheLockOfThePreferencesItIsGiven)
{
    // The process's store has the lock off (the key would stay in the panel); the panel's own has
    // it on, so the key goes on towards the window (none here: not taken).
    test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    prefs::Preferences::resetForTesting();
    prefs::Preferences own;
    own.synthSpaceLock = true;
    BuiltInSynthPanel panel { own };
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    own.synthSpaceLock = false;
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    platform::AppFolders::overrideRootForTesting ({});
}
