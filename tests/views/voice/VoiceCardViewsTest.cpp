// The audio and pitch cards switch their views from their header buttons, and the pitch wheel
// shows where in the octave the voice is, its needle easing the short way round.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"
#include "views/voice/VoicePanelPainter.h"
#include "views/voice/VoicePanelTimer.h"
#include "prefs/ThemeStore.h"
#include "uikit/OwnThemeStore.h"

using namespace glimmerkey;

namespace
{
struct VoiceCardViews : test::VoicePanelFixture
{
};

int greenIn (const juce::Image& image, juce::Rectangle<int> r)
{
    return test::ComponentBench::countPixels (image, r, [] (juce::Colour c) {
        return c.getGreen() > 150 && c.getRed() < 120 && c.getBlue() < 150;
    });
}
} // namespace

TEST (VoiceWheelNeedle, EasesTheShortWayRoundTheOctave)
{
    using views::VoicePanelTimer;
    EXPECT_FLOAT_EQ (VoicePanelTimer::easeWheelNeedle (-1.0f, 69.0f), 9.0f); // the first pitch places it
    EXPECT_NEAR (VoicePanelTimer::easeWheelNeedle (9.0f, 71.0f), 9.7f, 1e-4);
    // From 11.9 toward 0.1 it goes forward across 12, not back round the ring.
    const float n = VoicePanelTimer::easeWheelNeedle (11.9f, 60.1f);
    EXPECT_NEAR (n, 11.97f, 1e-4);
    EXPECT_NEAR (VoicePanelTimer::easeWheelNeedle (0.1f, 59.9f), 0.03f, 1e-4);
}

TEST_F (VoiceCardViews, HeaderButtonsSwitchTheViewsAndTheWheelShowsTheNote)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTune);
    EXPECT_TRUE (p.waveButton.getToggleState());
    EXPECT_TRUE (p.rollButton.getToggleState());
    const auto pitchCard = p.lastLayout().cardRects[2];
    ASSERT_TRUE (pitchCard.contains (p.lastLayout().wheelButton));
    ASSERT_TRUE (p.lastLayout().cardRects[0].contains (p.lastLayout().freqButton));

    p.setVisible (true); // shown as in its window, so a click finds the header buttons
    test::ComponentBench bench (p);
    ASSERT_EQ (bench.componentAt (p.lastLayout().freqButton.getCentre()), &p.freqButton);
    bench.click (p.lastLayout().freqButton.getCentre());
    EXPECT_TRUE (p.viewState().audioSpectrum);
    EXPECT_TRUE (p.freqButton.getToggleState());
    EXPECT_FALSE (p.waveButton.getToggleState());
    bench.click (p.lastLayout().waveButton.getCentre());
    EXPECT_FALSE (p.viewState().audioSpectrum);

    // A sung A, 2 cents sharp: the wheel lights the A sector green and points at it.
    engine.displayPitch = 69.02f;
    for (int i = 0; i < 5; ++i)
        p.tick();
    const auto body = pitchCard.withTrimmedTop (18).reduced (5);
    bench.click (p.lastLayout().wheelButton.getCentre());
    EXPECT_TRUE (p.viewState().pitchWheel);
    EXPECT_FALSE (p.rollButton.getToggleState());
    const auto wheel = bench.render();
    EXPECT_GT (greenIn (wheel, body), 20);
    // The needle points left of the centre (A sits at 9 of 12, nine o'clock).
    const auto centre = body.getCentre();
    EXPECT_GT (greenIn (wheel, body.withRight (centre.x)), 3 * greenIn (wheel, body.withLeft (centre.x + 3)));

    // In the middle: the note's name in white and, in the needle's colour, how far off it is.
    const auto wheelArea = views::VoiceDisplayCards::insideWell (p.lastLayout().cardInner[2], 2).toNearestInt();
    const auto middle = juce::Rectangle<int> (0, 0, 24, 30).withCentre (wheelArea.getCentre());
    EXPECT_GT (test::ComponentBench::countPixels (wheel, middle, [] (juce::Colour c) { return c.getBrightness() > 0.8f && c.getSaturation() < 0.1f; }), 4)
        << "no note name in the middle of the wheel";
    test::writeReviewPicture (wheel.getClippedImage (pitchCard), "voice-pitch-wheel-a-in-tune.png");

    // Without a voice the wheel has no needle.
    engine.displayPitch = -1.0f;
    p.tick();
    EXPECT_LT (greenIn (bench.render(), body), 5);
}

// The wheel's ring shades the key's notes apart from the others, and a note sung well off
// turns the needle and the cents line yellow.
TEST_F (VoiceCardViews, TheWheelShadesTheKeysNotesAndTurnsYellowOffTheNote)
{
    engine.settings.tuneScaleMask.store (0xab5); // C major
    auto& p = open();
    p.setVisible (true);
    test::ComponentBench bench (p);
    bench.click (p.lastLayout().wheelButton.getCentre());
    ASSERT_TRUE (p.viewState().pitchWheel);
    engine.displayPitch = 61.3f; // C# +30c, outside the key
    for (int i = 0; i < 30; ++i)
        p.tick();
    const auto image = bench.render();
    const auto body = views::VoiceDisplayCards::insideWell (p.lastLayout().cardInner[2], 2).toNearestInt();
    const auto c = body.getCentre().toFloat();
    const float ro = std::min (body.getWidth(), body.getHeight()) * 0.5f - 2.0f, mid = 0.81f * ro;
    const auto ringAt = [&] (float pitchClass) {
        const float ang = pitchClass / 12.0f * juce::MathConstants<float>::twoPi;
        return test::ComponentBench::pixel (image, juce::Point<float> (c.x + std::sin (ang) * mid, c.y - std::cos (ang) * mid).toInt());
    };
    // Between two labels: D (in the key) against D# (not), away from the lit C# sector.
    EXPECT_EQ (ringAt (2.35f).getARGB(), 0xff1c2430u);
    EXPECT_EQ (ringAt (3.35f).getARGB(), 0xff12151cu);
    const auto yellow = [] (juce::Colour col) { return col.getRed() > 180 && col.getGreen() > 140 && col.getBlue() < 80; };
    EXPECT_GT (test::ComponentBench::countPixels (image, body, yellow), 15) << "the needle is not yellow off the note";
    test::writeReviewPicture (image.getClippedImage (p.lastLayout().cardRects[2]), "voice-pitch-wheel-c-sharp-off.png");
}

TEST_F (VoiceCardViews, TrackShowsTheLiveWaveformUnderTheNoteGate)
{
    recorder.start (48000.0, false);
    std::vector<float> block (512);
    const float* channels[] = { block.data() };
    double phase = 0.0;
    for (int b = 0; b < 40; ++b)
    {
        for (auto& v : block)
            v = 0.5f * (float) std::sin (phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0);
        recorder.pushBlock (channels, 1, (int) block.size());
    }
    engine.settings.gateOn.store (0.8f);
    engine.settings.gateOff.store (0.2f);
    state.gateSame = false; // NOTE OFF on its own level
    // The gate opened halfway through the shown 0.35 s: the newer half is bright, the older faint.
    engine.eventLog.add (recorder.processedSamples() - 8400, voice::VoiceEventLog::noteOn);
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTrack);
    p.tick();
    const auto box = p.lastLayout().boundsOf (&p.track.waveBox);
    ASSERT_FALSE (box.isEmpty());
    EXPECT_TRUE (p.track.waveBox.isVisible());
    const auto image = test::ComponentBench (p).render();
    // The wave fills about half the box's height around its middle; the ON gate lies above it.
    const auto lit = [&] (juce::Rectangle<int> r) { // green to lime, as a half-scale voice is drawn
        return test::ComponentBench::countPixels (image, r, [] (juce::Colour c) { return c.getGreen() > 150 && c.getBlue() < 150; });
    };
    const auto inner = box.reduced (4, 2);
    const int newer = lit (inner.withTrimmedLeft (inner.getWidth() / 2 + 4)), older = lit (inner.withWidth (inner.getWidth() / 2 - 4));
    EXPECT_GT (newer, inner.getWidth());
    EXPECT_LT (older * 4, newer);
    // The opening is marked with a green bar across the box.
    const int openedAt = box.getX() + 2 + (box.getWidth() - 4) / 2;
    EXPECT_GT (greenIn (image, juce::Rectangle<int> (openedAt - 2, box.getY() + 3, 5, 6)), 2);
    const int yellowOff = test::ComponentBench::countPixels (image, box.withY (box.getCentreY() - juce::roundToInt (0.2f * (float) (box.getHeight() - 4) * 0.46f) - 1).withHeight (3), [] (juce::Colour c) {
        return c.getRed() > 150 && c.getGreen() > 120 && c.getBlue() < 80;
    });
    EXPECT_GT (yellowOff, 10); // the OFF gate's dashes
    EXPECT_FALSE (p.lastLayout().boundsOf (&p.track.waveBox).isEmpty());
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    EXPECT_FALSE (p.track.waveBox.isVisible());
}

// The Audio card's header reads the input level only while input arrives: when the blocks stop,
// the level they left behind is not shown as live.
TEST_F (VoiceCardViews, TheAudioLevelReadsLiveOnlyWhileInputArrives)
{
    recorder.start (48000.0, false);
    std::vector<float> block (512);
    const float* channels[] = { block.data() };
    double phase = 0.0;
    const auto feed = [&] {
        for (auto& v : block)
            v = 0.5f * (float) std::sin (phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0);
        recorder.pushBlock (channels, 1, (int) block.size());
    };
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabTrack);
    test::ComponentBench bench (p);
    const auto accent = prefs::ThemeStore::instance().accent();
    const auto valuePixels = [&] {
        // Between the card's title and its view buttons: the level's value, in the accent when live.
        const auto card = p.lastLayout().cardRects[0];
        const juce::Rectangle<int> value (card.getX() + 45, card.getY() + 2, p.lastLayout().waveButton.getX() - card.getX() - 47, 13);
        return test::ComponentBench::countPixels (bench.render(), value, [accent] (juce::Colour c) {
            return std::abs (c.getRed() - accent.getRed()) < 40 && std::abs (c.getGreen() - accent.getGreen()) < 40
                   && std::abs (c.getBlue() - accent.getBlue()) < 40;
        });
    };
    feed();
    p.tick();
    EXPECT_GT (valuePixels(), 5) << "a live level reads in the accent";
    for (int i = 0; i < 3; ++i)
        p.tick(); // no block came
    ASSERT_GT (recorder.inputPeak(), 0.1f); // the recorder still holds the last block's level
    EXPECT_EQ (valuePixels(), 0) << "a held level is not live";
    feed();
    p.tick();
    EXPECT_GT (valuePixels(), 5);
}

TEST_F (VoiceCardViews, EachCardsHeaderDotLightsOnTheTabItServes)
{
    auto& p = open();
    test::ComponentBench bench (p);
    const auto dotOf = [&] (int card) {
        const auto r = p.lastLayout().cardRects[(size_t) card];
        return test::ComponentBench::pixel (bench.render(), { r.getX() + 8, r.getY() + 8 });
    };
    const auto accent = prefs::ThemeStore::instance().accent();
    const juce::Colour idle (0xff2a2a36);
    struct Case
    {
        int tab;
        bool audio, vowel, pitch;
    } cases[] = { { views::VoiceSettingsComponent::tabInput, true, false, false },
                  { views::VoiceSettingsComponent::tabRoutes, false, true, false },
                  { views::VoiceSettingsComponent::tabTune, false, false, true },
                  { views::VoiceSettingsComponent::tabOut, false, false, true },
                  { views::VoiceSettingsComponent::tabTrack, false, false, false } };
    for (const auto& c : cases)
    {
        p.selectTab (c.tab);
        EXPECT_EQ (dotOf (0), c.audio ? accent : idle) << c.tab;
        EXPECT_EQ (dotOf (1), c.vowel ? accent : idle) << c.tab;
        EXPECT_EQ (dotOf (2), c.pitch ? accent : idle) << c.tab;
    }
}

TEST_F (VoiceCardViews, APanelOverItsOwnStoresLightsTheirAccentAtTheirScale)
{
    // The window's stores handed through the context, apart from the process's (green, 100 %):
    // the header dot of the shown card lights in this magenta and the panel lays out at 125 %.
    prefs::Preferences own;
    own.uiScale = 125;
    test::OwnThemeStore skin (juce::Colour (0xffff00ff));
    views::VoicePanelContext mine { recorder, engine, state, own, skin.themes };
    views::VoiceSettingsComponent p (mine);
    p.setSize (480, 850);
    test::ComponentBench bench (p);
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    const auto r = p.lastLayout().cardRects[0];
    const auto dot = test::ComponentBench::pixel (bench.render(), { r.getX() + 10, r.getY() + 10 });
    EXPECT_TRUE (dot.getRed() > 150 && dot.getBlue() > 150 && dot.getGreen() < 60) << dot.toDisplayString (true);
    EXPECT_FLOAT_EQ (p.viewState().layoutScale, 1.25f);
}

TEST_F (VoiceCardViews, EachPartThatLightsTheAccentTakesItFromTheSkinThePanelIsHanded)
{
    // The process's skin is green; the panel's own is magenta. Every part below is made by a
    // different builder (the look with the panel, the knobs by the tabs' knob maker, the key
    // chips and capture cells by their tabs), so each must show magenta.
    prefs::Preferences own;
    test::OwnThemeStore skin (juce::Colour (0xffff00ff));
    views::VoicePanelContext mine { recorder, engine, state, own, skin.themes };
    views::VoiceSettingsComponent p (mine);
    p.setSize (480, 850);
    EXPECT_EQ (p.lnf.findColour (juce::Slider::trackColourId), juce::Colour (0xffff00ff)) << "the look's colour table";

    const auto magentaPixels = [] (const juce::Image& image) {
        return test::ComponentBench::countPixels (image, image.getBounds(), [] (juce::Colour c) {
            return c.getRed() - c.getGreen() > 60 && c.getBlue() - c.getGreen() > 60;
        });
    };
    const auto snapshotOf = [] (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); };

    // A key the detector proposes, so that the strip draws its chips.
    auto& tune = p.tune;
    tune.keyDetector.start();
    int id = 0;
    for (float pitch : { 57.1f, 60.0f, 64.05f, 62.0f, 59.9f, 64.0f, 57.0f })
    {
        for (int t = 0; t < 6; ++t)
            tune.keyDetector.step (pitch, id);
        ++id;
    }
    tune.keyDetector.stop();
    ASSERT_GT (tune.keyDetector.candidateCount(), 0);
    tune.keyResults.setBounds (0, 0, 400, 20);
    p.out.captureCells[0].show ("Notes", "Monitor", true);
    p.input.gain.setValue (p.input.gain.getMaximum(), juce::dontSendNotification);

    struct Part
    {
        const char* name;
        int tab;
        juce::Component* part;
    };
    const Part parts[] = {
        { "the open tab's edge", views::VoiceSettingsComponent::tabInput,
          &p.tabButtons[(size_t) views::VoiceSettingsComponent::tabInput] },
        { "a knob's value arc", views::VoiceSettingsComponent::tabInput, &p.input.gain },
        { "the proposed keys' chips", views::VoiceSettingsComponent::tabTune, &tune.keyResults },
        { "an active capture cell", views::VoiceSettingsComponent::tabOut, &p.out.captureCells[0] },
    };
    for (const auto& c : parts)
    {
        SCOPED_TRACE (c.name);
        p.selectTab (c.tab);
        EXPECT_GT (magentaPixels (snapshotOf (*c.part)), 10);
    }

    // The help bubble's heading word.
    const juce::String help ("GAIN - how loud the voice is taken in");
    juce::Image bubble (juce::Image::ARGB, 300, 60, true);
    {
        juce::Graphics g (bubble);
        p.lnf.drawTooltip (g, help, 300, 60);
    }
    EXPECT_GT (magentaPixels (bubble), 5);
}
