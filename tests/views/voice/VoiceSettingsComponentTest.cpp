// The voice panel's tabs write the engine and recorder settings their controls name, start from
// them, and keep their rules (links, ranges, grids) as a user turning the controls would see.
#include "VoicePanelFixture.h"

#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiStyleKit.h"
#include "views/voice/VoicePanelPainter.h"
#include "voice/VoiceRoutingHint.h"
#include "voice/profile/VoiceProfile.h"

#include <functional>

using namespace glimmerkey;
using glimmerkey::views::VoiceSettingsComponent;

namespace
{
struct VoicePanel : test::VoicePanelFixture
{
};

void turn (juce::Slider& s, double v) { s.setValue (v, juce::sendNotificationSync); }
void choose (juce::ComboBox& c, int id) { c.setSelectedId (id, juce::sendNotificationSync); }
void flip (juce::Button& b)
{
    b.setToggleState (! b.getToggleState(), juce::dontSendNotification);
    b.onClick();
}
} // namespace

TEST_F (VoicePanel, OpensOnCalWithTheTabsInOrder)
{
    auto& p = open();
    EXPECT_EQ (p.activeTab(), VoiceSettingsComponent::tabCal);
    const char* names[] = { "CAL", "INPUT", "TRACK", "TUNE", "ROUTES", "TRIG", "OUT" };
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (p.tabButtons[(size_t) i].getButtonText(), names[i]);
        EXPECT_EQ ((bool) p.tabButtons[(size_t) i].getProperties()["vsTabOn"], i == 0);
    }
    p.tabButtons[2].triggerClick();
    test::runPostedMessages();
    EXPECT_EQ (p.activeTab(), VoiceSettingsComponent::tabTrack);
    EXPECT_TRUE (p.track.clarity.isVisible());
    EXPECT_FALSE (p.input.gain.isVisible());
    EXPECT_FALSE (p.lastLayout().boundsOf (&p.track.clarity).isEmpty());
    EXPECT_TRUE (p.lastLayout().boundsOf (&p.input.gain).isEmpty());

    // A new panel starts on CAL again.
    open();
    EXPECT_EQ (panel->activeTab(), VoiceSettingsComponent::tabCal);
}

TEST_F (VoicePanel, EveryTabsControlsWriteTheSettingTheyName)
{
    auto& p = open();
    auto& s = engine.settings;
    auto& chain = recorder.chain;
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::function<double()> readBack;
        double expected;
    };
    const Case cases[] = {
        { "GAIN", [&] { turn (p.input.gain, 7.5); }, [&] { return chain.inputGainDb.load(); }, 7.5 },
        { "LOW CUT", [&] { turn (p.input.lowCut, 120); }, [&] { return chain.hpfHz.load(); }, 120 },
        { "HIGH CUT", [&] { turn (p.input.highCut, 3500); }, [&] { return chain.lpfHz.load(); }, 3500 },
        { "HIGH CUT off", [&] { turn (p.input.highCut, 19600); }, [&] { return chain.lpfHz.load(); }, 0 },
        { "DYNAMICS", [&] { turn (p.routes.dynamics, 40); }, [&] { return s.loudPeakMix.load(); }, 0.4 },
        { "CLARITY", [&] { turn (p.track.clarity, 60); }, [&] { return s.sensitivity.load(); }, 0.6 },
        { "BREATH", [&] { turn (p.track.breath, 30); }, [&] { return s.breathGuard.load(); }, 0.3 },
        { "VEL WIN", [&] { turn (p.track.velWin, 25); }, [&] { return s.velLookaheadMs.load(); }, 25 },
        { "SPLIT", [&] { turn (p.track.split, 7); }, [&] { return s.splitInterval.load(); }, 7 },
        { "RELEASE", [&] { turn (p.track.release, 120); }, [&] { return s.releaseMs.load(); }, 120 },
        { "Note Entry", [&] { choose (p.track.noteEntry, 3); }, [&] { return s.noteEntryMode.load(); }, 2 },
        { "Style Whistle", [&] { choose (p.track.style, 3); }, [&] { return s.styleMaxSlew.load(); }, 80 },
        { "Hold through consonants", [&] { flip (p.track.holdThroughConsonants); }, [&] { return s.offOnGateOffOnly.load(); }, 0 },
        { "Voiceless starts", [&] { flip (p.track.voicelessStarts); }, [&] { return s.noiseStartsNotes.load(); }, 0 },
        { "AUTO-TUNE", [&] { turn (p.tune.autoTune, 35); }, [&] { return s.autoTuneAmount.load(); }, 0.35 },
        { "RETUNE", [&] { turn (p.tune.retune, 90); }, [&] { return s.retuneMs.load(); }, 90 },
        { "FLEX", [&] { turn (p.tune.flex, 80); }, [&] { return s.flexAmount.load(); }, 0.8 },
        { "HUMANIZE", [&] { turn (p.tune.humanize, 10); }, [&] { return s.humanizeAmt.load(); }, 0.1 },
        { "SMOOTH", [&] { turn (p.tune.smooth, 9); }, [&] { return s.pitchSmoothWin.load(); }, 9 },
        { "Keep notes in key", [&] { flip (p.tune.keepInKey); }, [&] { return s.noteSnapKey.load(); }, 0 },
        { "Key D major", [&] { choose (p.tune.scale, 2); choose (p.tune.key, 3); }, [&] { return s.tuneScaleMask.load(); },
          (1 << 2) | (1 << 4) | (1 << 6) | (1 << 7) | (1 << 9) | (1 << 11) | (1 << 1) },
        { "Route LOUD off", [&] { flip (p.routes.routeRows[0].on); }, [&] { return s.routeOn[0].load(); }, 0 },
        { "Route OPEN to CC11", [&] { choose (p.routes.routeRows[1].destination, 6); }, [&] { return s.routeTarget[1].load(); }, 11 },
        { "Route LOUD to pressure", [&] { choose (p.routes.routeRows[0].destination, 1); }, [&] { return s.routeTarget[0].load(); }, -1 },
        { "Route smooth", [&] { turn (p.routes.routeRows[4].smooth, 50); }, [&] { return s.routeSmooth[4].load(); }, 0.5 },
        { "Invert CC", [&] { p.routes.selectRoute (4); flip (p.routes.invert); }, [&] { return s.noiseInvert.load(); }, 1 },
        { "VOWEL", [&] { turn (p.routes.vowel, 60); }, [&] { return s.vowelTune.load(); }, 0.6 },
        { "LOCK", [&] { turn (p.routes.lock, 25); }, [&] { return recorder.trackerSettings.templateLock.load(); }, 0.25 },
        { "Flip direction", [&] { p.routes.applyRowMenuResult (2, 2); }, [&] { return s.routeInvert[2].load(); }, 1 },
        { "Drop when the note ends", [&] { p.routes.applyRowMenuResult (3, 31); }, [&] { return s.routeReleaseMs[3].load(); }, 1 },
        { "Hold 1 s", [&] { p.routes.applyRowMenuResult (3, 34); }, [&] { return s.routeReleaseMs[3].load(); }, 1000 },
        { "CC on channel 16", [&] { p.routes.applyRowMenuResult (5, 23); }, [&] { return s.routeCcScope[5].load(); }, 3 },
        { "Noise as amount", [&] { p.routes.applyRowMenuResult (4, 41); }, [&] { return s.noiseMode.load(); }, 1 },
        { "Print detail of one route", [&] { p.routes.applyRowMenuResult (6, 13); }, [&] { return state.routeSpacingMs[6]; }, 8 },
        { "Octave", [&] { turn (p.out.octave, -1); }, [&] { return s.octaveShift.load(); }, -1 },
        { "Semitones", [&] { turn (p.out.semitones, 5); }, [&] { return s.semitoneShift.load(); }, 5 },
        { "Velocity", [&] { choose (p.out.velocity, 3); }, [&] { return s.velSource.load(); }, 2 },
        { "Legato", [&] { flip (p.out.legato); }, [&] { return s.renoteLegato.load(); }, 0 },
        { "14-bit CCs", [&] { flip (p.out.cc14); }, [&] { return s.cc14bit.load(); }, 1 },
        // The switch is kept by the window; the engine listens only once a pad is taught.
        { "Triggers active", [&] { flip (p.trig.active); }, [&] { return state.triggerPads.triggersOn ? 1 : 0; }, 1 },
        { "Identity speed", [&] { choose (p.trig.identitySpeed, 3); }, [&] { return s.trigWait.load(); }, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.act();
        EXPECT_NEAR (c.readBack(), c.expected, 1.0e-4);
    }

    // Settings of the window's own state.
    choose (p.out.printDetail, 4);
    EXPECT_EQ (state.exprSpacingMs, 4);
    flip (p.out.scanOverlay);
    EXPECT_TRUE (state.scanOverlay);
    choose (p.input.voiceBus, 3);
    EXPECT_EQ (busChosen, 2);
}

TEST_F (VoicePanel, ControlsStartFromTheirOwnersWithoutWritingThem)
{
    engine.settings.releaseMs = 55.0f;
    engine.settings.gateOn = 0.1f;
    recorder.chain.lpfHz = 500.0f; // below 1000 reads as off
    recorder.chain.autoGain = true;
    auto& p = open();
    EXPECT_DOUBLE_EQ (p.track.release.getValue(), 55.0);
    EXPECT_DOUBLE_EQ (p.input.highCut.getValue(), 20000.0);
    EXPECT_EQ (p.input.highCut.getTextFromValue (p.input.highCut.getValue()), "Off");
    EXPECT_FLOAT_EQ (recorder.chain.lpfHz.load(), 500.0f);
    EXPECT_FALSE (recorder.chain.autoGain.load()); // the panel's GAIN is in charge
    EXPECT_EQ (views::VoiceInputTab::highCutText (3500), "3.5k");
    EXPECT_EQ (views::VoiceInputTab::highCutText (850), "850");
}

TEST_F (VoicePanel, GateAndLoudnessRangeLinks)
{
    state.gateSame = false;
    state.anchorQuiet = false;
    auto& p = open();
    auto& s = engine.settings;

    // QUIET and FULL keep at least 6 dB apart, each pushing the other.
    turn (p.input.full, -8);
    turn (p.input.quiet, -10);
    EXPECT_FLOAT_EQ (s.loudTopDb.load(), -4.0f);
    turn (p.input.quiet, -6);
    EXPECT_FLOAT_EQ (s.loudTopDb.load(), 0.0f);
    turn (p.input.quiet, -34);
    turn (p.input.full, -30);
    EXPECT_FLOAT_EQ (s.loudFloorDb.load(), -36.0f);

    // Linking NOTE OFF copies NOTE ON at once and then follows it.
    turn (p.input.noteOn, -20);
    flip (p.input.gateLink);
    EXPECT_FALSE (p.input.noteOff.isEnabled());
    EXPECT_NEAR (s.gateOff.load(), std::pow (10.0, -20.0 / 20.0), 1e-6);
    turn (p.input.noteOn, -30);
    EXPECT_NEAR (s.gateOff.load(), std::pow (10.0, -30.0 / 20.0), 1e-6);

    // Anchoring QUIET makes it ride NOTE ON.
    flip (p.input.anchorLink);
    EXPECT_FALSE (p.input.quiet.isEnabled());
    EXPECT_FLOAT_EQ (s.loudFloorDb.load(), -30.0f);
}

namespace
{
/** Notes every area of a component marked for repainting. */
struct VoicePanelRepaintLog : juce::CachedComponentImage
{
    std::vector<juce::Rectangle<int>>* areas = nullptr;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas->push_back (area);
        return true;
    }
    void releaseResources() override {}
};
} // namespace

// With QUIET anchored, moving NOTE ON repaints the meter strip (its QUIET and FULL marks) at once,
// not at the panel's next tick.
TEST_F (VoicePanel, AnchoredQuietRepaintsTheMeterStripAtOnce)
{
    state.anchorQuiet = true;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    p.setVisible (true);
    std::vector<juce::Rectangle<int>> areas;
    auto log = std::make_unique<VoicePanelRepaintLog>();
    log->areas = &areas;
    p.setCachedComponentImage (log.release());
    const auto strip = p.lastLayout().meter.expanded (2);
    ASSERT_FALSE (strip.isEmpty());
    turn (p.input.noteOn, -30);
    ASSERT_FLOAT_EQ (engine.settings.loudFloorDb.load(), -30.0f);
    EXPECT_TRUE (std::any_of (areas.begin(), areas.end(), [&] (auto r) { return r.contains (strip); }));
    p.setCachedComponentImage (nullptr);
}

// A knob group's caption sits centred between two rules; a band's caption starts at its left.
TEST_F (VoicePanel, KnobGroupCaptionsAreCentredBetweenRulesAndBandCaptionsStartAtTheLeft)
{
    auto& p = open();
    test::ComponentBench bench (p);
    const auto textPixels = [] (const juce::Image& image, juce::Rectangle<int> area) {
        return test::ComponentBench::countPixels (image, area, [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
    };
    p.selectTab (VoiceSettingsComponent::tabTrack);
    auto image = bench.render();
    test::writeReviewPicture (image, "voice-panel-track-captions.png");
    ASSERT_FALSE (p.lastLayout().sectionCaptions.empty());
    const auto [group, name] = p.lastLayout().sectionCaptions.front();
    ASSERT_EQ (name, "Detect");
    const int quarter = group.getWidth() / 4;
    EXPECT_EQ (textPixels (image, group.withWidth (quarter)), 0) << "the caption's left is a rule, not text";
    EXPECT_GT (textPixels (image, group.withSizeKeepingCentre (2 * quarter, group.getHeight())), 0);

    p.selectTab (VoiceSettingsComponent::tabOut);
    image = bench.render();
    ASSERT_FALSE (p.lastLayout().captions.empty());
    const auto band = p.lastLayout().captions.front().first;
    EXPECT_GT (textPixels (image, band.withWidth (band.getWidth() / 8)), 0) << "NOTES starts at the band's left";
}

// At twice the size a route row's kind stripe is twice as wide, as the row is twice as tall.
TEST_F (VoicePanel, TheRouteKindStripeScalesWithThePanel)
{
    prefs::Preferences own;
    own.uiScale = 200;
    views::VoicePanelContext mine { recorder, engine, state, own, prefs::ThemeStore::instance() };
    state.routeSlots = { 0 };
    VoiceSettingsComponent p (mine);
    p.setSize (960, 1700);
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    ASSERT_FLOAT_EQ (p.viewState().layoutScale, 2.0f);
    test::ComponentBench bench (p);
    const auto image = bench.render();
    test::writeReviewPicture (image, "voice-panel-routes-at-two.png");
    ASSERT_FALSE (p.lastLayout().routeRows.empty());
    const auto row = p.lastLayout().routeRows.front().second;
    const auto stripe = test::ComponentBench::pixel (image, { row.getX() + 3, row.getCentreY() });
    EXPECT_EQ (test::ComponentBench::pixel (image, { row.getX() + 6, row.getCentreY() }), stripe) << "6 px wide at scale 2";
    EXPECT_NE (test::ComponentBench::pixel (image, { row.getX() + 9, row.getCentreY() }), stripe);
}

// Hovering the grip, a card divider or the spectrum, and arming RECORD, repaint only what changed.
TEST_F (VoicePanel, HoverAndThePillsRepaintOnlyWhatTheyChange)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTrack);
    p.setVisible (true);
    test::ComponentBench bench (p);
    bench.click (p.lastLayout().freqButton.getCentre());
    ASSERT_TRUE (p.viewState().audioSpectrum);
    const auto& l = p.lastLayout();
    const int grow = views::VoicePanelLayout::s (p.viewState().layoutScale, 3);
    const juce::Point<int> away { l.content.getX() + 20, l.content.getBottom() - 30 };
    ASSERT_EQ (bench.componentAt (away), &p);
    std::vector<juce::Rectangle<int>> areas;
    auto log = std::make_unique<VoicePanelRepaintLog>();
    log->areas = &areas;
    p.setCachedComponentImage (log.release());
    struct Case
    {
        const char* what;
        juce::Point<int> at;
        juce::Rectangle<int> repainted;
        bool press;
    };
    const Case cases[] = {
        { "grip", l.grip.getCentre(), l.grip.expanded (0, grow), false },
        { "divider", l.cardDividers[0].getCentre(), l.cardDividers[0].expanded (grow, 0), false },
        { "spectrum", views::VoiceDisplayCards::audioBody (l).getCentre().toInt(), views::VoiceDisplayCards::audioBody (l).getSmallestIntegerContainer().expanded (2), false },
        { "RECORD", l.recordPill.getCentre(), l.recordPill.expanded (2), true },
    };
    for (const auto& c : cases)
    {
        bench.mouseMove (away);
        areas.clear();
        if (c.press)
            bench.click (c.at);
        else
            bench.mouseMove (c.at);
        ASSERT_FALSE (areas.empty()) << c.what;
        for (const auto& r : areas)
            EXPECT_TRUE (c.repainted.contains (r)) << c.what << ": repainted " << r.toString() << " beyond " << c.repainted.toString();
        EXPECT_TRUE (std::any_of (areas.begin(), areas.end(), [&] (auto r) { return r == c.repainted; })) << c.what;
    }
    EXPECT_TRUE (state.recordOnPlay);
    p.setCachedComponentImage (nullptr);
}

TEST_F (VoicePanel, OpeningThePanelLeavesAGateSetElsewhereAlone)
{
    // A gate dragged on the waveform above the knob's top (-6 dB) and between its steps.
    engine.settings.gateOn.store (0.7f);
    engine.settings.gateOff.store (0.2f);
    state.gateSame = state.anchorQuiet = true;
    auto& p = open();
    EXPECT_FLOAT_EQ (engine.settings.gateOn.load(), 0.7f);
    EXPECT_FLOAT_EQ (engine.settings.gateOff.load(), 0.7f); // linked: NOTE OFF is NOTE ON
    EXPECT_NEAR (engine.settings.loudFloorDb.load(), -6.0, 0.01); // QUIET rides it, 6 dB under FULL
    EXPECT_DOUBLE_EQ (p.input.noteOff.getValue(), p.input.noteOn.getValue());
}

TEST_F (VoicePanel, TrustedRangeStaysThreeSemitonesWideAndReadsNoteNames)
{
    voice::VoiceProfile profile;
    ctx.voiceProfile = [&profile] { return &profile; };
    auto& p = open();
    turn (p.tune.low, 60);
    turn (p.tune.high, 61); // HIGH is pushed back, LOW stays where it was set
    EXPECT_FLOAT_EQ (engine.settings.pitchRangeLow.load(), 60.0f);
    EXPECT_FLOAT_EQ (engine.settings.pitchRangeHigh.load(), 63.0f);
    EXPECT_DOUBLE_EQ (p.tune.low.getValue(), 60.0);
    EXPECT_DOUBLE_EQ (p.tune.high.getValue(), 63.0);
    turn (p.tune.low, 62); // and LOW dragged up to HIGH stops 3 below it
    EXPECT_FLOAT_EQ (engine.settings.pitchRangeLow.load(), 60.0f);
    EXPECT_DOUBLE_EQ (p.tune.low.getValue(), 60.0);
    // The hand-set range reaches the profile, so saving it keeps the range.
    EXPECT_FLOAT_EQ (profile.pitchLoNote, 60.0f);
    EXPECT_FLOAT_EQ (profile.pitchHiNote, 63.0f);
    turn (p.tune.high, 72);
    EXPECT_FLOAT_EQ (profile.pitchHiNote, 72.0f);
    EXPECT_EQ (p.tune.low.getTextFromValue (60), "C5");
    EXPECT_EQ (p.tune.high.getTextFromValue (48), "C4");
}

TEST_F (VoicePanel, TuneAndStylePresets)
{
    auto& p = open();
    choose (p.tune.preset, 3); // Hard tune
    EXPECT_FLOAT_EQ (engine.settings.autoTuneAmount.load(), 1.0f);
    EXPECT_FLOAT_EQ (engine.settings.retuneMs.load(), 5.0f);
    EXPECT_EQ (engine.settings.pitchSmoothWin.load(), 3);
    EXPECT_EQ (p.tune.preset.getSelectedId(), 3);
    EXPECT_EQ (warnings.back().first, "Hard tune loaded");
    p.selectTab (VoiceSettingsComponent::tabTune);
    p.tick();
    EXPECT_EQ (p.tune.preset.getSelectedId(), 3);
    turn (p.tune.retune, 10); // a knob moved off the preset clears its name
    p.tick();
    EXPECT_EQ (p.tune.preset.getSelectedId(), 0);

    choose (p.track.style, 5); // Talk turns auto-tune off and shows it
    EXPECT_FLOAT_EQ (engine.settings.autoTuneAmount.load(), 0.0f);
    EXPECT_DOUBLE_EQ (p.tune.autoTune.getValue(), 0.0);
}

TEST_F (VoicePanel, PlainNotesStartOnAFineGridAndTimingItemsMapToBeats)
{
    auto& p = open();
    choose (p.out.outputMode, 2);
    EXPECT_EQ (engine.settings.bendPolicy.load(), 1);
    EXPECT_DOUBLE_EQ (engine.settings.renoteStepBeats.load(), 0.125);
    EXPECT_FLOAT_EQ (engine.settings.renoteCents.load(), 60.0f);
    EXPECT_TRUE (p.out.timing.isEnabled());
    choose (p.out.outputMode, 1);
    EXPECT_FALSE (p.out.switchAt.isEnabled());
    EXPECT_DOUBLE_EQ (engine.settings.renoteStepBeats.load(), 0.125);

    using Out = views::VoiceOutTab;
    EXPECT_DOUBLE_EQ (Out::timingBeats (1), 0.0);
    EXPECT_DOUBLE_EQ (Out::timingBeats (2 + 2 * 3), 1.0);        // 1/4
    EXPECT_DOUBLE_EQ (Out::timingBeats (2 + 3 * 3 + 1), 0.75);   // 1/8 dotted
    EXPECT_NEAR (Out::timingBeats (2 + 4 * 3 + 2), 1.0 / 6.0, 1e-12); // 1/16 triplet
    EXPECT_EQ (Out::timingId (0.75), 2 + 3 * 3 + 1);
    EXPECT_EQ (Out::timingId (0.3), 1);
}

TEST_F (VoicePanel, KnobValuesTypedOutOfRangeStopAtTheEnds)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabOut);
    // The plain sliders have a value box the user types into.
    auto* box = dynamic_cast<juce::Label*> (p.out.semitones.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    for (auto [typed, expected] : std::vector<std::pair<const char*, int>> { { "99", 12 }, { "-40", -12 }, { "abc", -12 }, { "3", 3 } })
    {
        SCOPED_TRACE (typed);
        box->setText (typed, juce::sendNotificationSync);
        EXPECT_EQ (engine.settings.semitoneShift.load(), expected);
    }
    // Building with a stored value outside the range starts at the nearest end and writes nothing.
    engine.settings.retuneMs = 1000.0f;
    open();
    EXPECT_DOUBLE_EQ (panel->tune.retune.getValue(), 400.0);
    EXPECT_FLOAT_EQ (engine.settings.retuneMs.load(), 1000.0f);
}

TEST_F (VoicePanel, RouteRowsAddUpToElevenAndTheSelectedRouteShowsItsPad)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    EXPECT_EQ (state.routeSlots.size(), 2u);
    EXPECT_TRUE (p.routes.routeRows[0].pad.isVisible());
    EXPECT_FALSE (p.routes.routeRows[5].kind.isVisible());
    // "+ ADD ROUTE" offers the kinds without a row, and a chosen one arrives switched on and selected.
    auto offered = p.routes.addMenu();
    EXPECT_EQ (offered.getNumItems(), 9);
    for (juce::PopupMenu::MenuItemIterator it (offered); it.next();)
        EXPECT_NE (it.getItem().itemID, 1) << "LOUD has a row";
    EXPECT_TRUE (p.routes.addKind (9));
    EXPECT_TRUE (engine.settings.routeOn[9].load());
    EXPECT_EQ (p.routes.selectedRoute(), 9);
    EXPECT_FALSE (p.routes.addKind (9));
    for (int k = 0; k < 11; ++k)
        p.routes.addKind (k);
    p.routes.updateVisibility (true);
    EXPECT_EQ (state.routeSlots.size(), 11u);
    EXPECT_EQ (p.routes.addMenu().getNumItems(), 0);
    EXPECT_FALSE (p.routes.addButton.isVisible());
    EXPECT_FALSE (p.routes.addRoute());
    p.routes.routeRows[5].press.onPress();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    EXPECT_TRUE (p.routes.routeRows[5].pad.isVisible());
    EXPECT_FALSE (p.routes.routeRows[0].pad.isVisible());
    EXPECT_FALSE (p.routes.dynamics.isVisible()); // LOUD only
    EXPECT_FALSE (p.routes.vowelMap->isVisible());

    // JAW and TONGUE show VOWEL and LOCK with a vowel map of their own beside LOCK, under VOWEL.
    p.routes.selectRoute (voice::routeJaw);
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    EXPECT_TRUE (p.routes.vowel.isVisible());
    EXPECT_TRUE (p.routes.vowelMap->isVisible());
    EXPECT_EQ (p.routes.vowelMap->getWidth(), p.routes.vowel.getWidth());
    EXPECT_EQ (p.routes.vowelMap->getHeight(), p.routes.lock.getHeight());
    EXPECT_EQ (p.routes.vowelMap->getX(), p.routes.vowel.getX());
    EXPECT_EQ (p.routes.vowelMap->getY(), p.routes.lock.getY());
    EXPECT_FALSE (p.routes.vowelMap->getBounds().intersects (p.routes.vowel.getBounds()));
    EXPECT_FALSE (p.routes.vowelMap->getBounds().intersects (p.routes.lock.getBounds()));
    p.selectTab (VoiceSettingsComponent::tabOut);
    EXPECT_FALSE (p.routes.vowelMap->isVisible());
}

TEST_F (VoicePanel, StatusSaysWhereTheVoiceComesFromAndWhatIsWrong)
{
    bool mapped = false;
    int conflicts = 0, source = 0, feed = 0;
    uint64_t written = 0;
    ctx.voiceBusMapped = [&] { return mapped; };
    ctx.voiceBusReaderConflicts = [&] { return conflicts; };
    ctx.voiceBusWriteCount = [&] { return written; };
    ctx.voiceSource = [&] { return source; };
    ctx.voiceFeedCounter = [&] { return feed; };
    ctx.hostSampleRate = [] { return 48000.0; };
    ctx.voiceBusSenderRate = [] { return 44100.0; };
    auto& p = open();
    const auto status = [&] {
        ++feed; // the audio thread ran
        p.tick();
        return p.viewState().status;
    };
    EXPECT_EQ (status(), "Voice bus unavailable - bus A could not be opened");
    mapped = true;
    EXPECT_EQ (status(), voice::voiceRoutingHint (0)); // nobody writes: how to route the mic
    written = 5;
    bool foreign = true;
    ctx.checkForeignVoiceBus = [&] { return foreign; };
    EXPECT_EQ (status(), "Reinstall Glimmerkey - Audio Send version mismatch (the installer updates both)");
    foreign = false;
    written = 10;
    conflicts = 1;
    EXPECT_EQ (status(), "Two Glimmerkeys reading bus A - each gets half the audio. Use one bus per instance");
    written = 20;
    EXPECT_EQ (status(), "FX at 44.1k, host at 48.0k - pitch and timing will be wrong");
    ctx.voiceBusSenderRate = [] { return 48000.0; };
    source = 2;
    EXPECT_EQ (status(), "Receiving from Glimmerkey Audio Send");
    source = 1;
    EXPECT_EQ (status(), "Receiving from the DAW's side-chain");
    engine.feedbackLatched = true;
    EXPECT_EQ (status(), "Feedback suppressed - pause singing to reset");
}

TEST_F (VoicePanel, SourceSwitchAndPillsAnswerTheMouse)
{
    auto& p = open();
    test::ComponentBench bench (p);
    bench.click (p.lastLayout().filePill.getCentre());
    EXPECT_TRUE (recorder.isFileSource());
    EXPECT_FALSE (p.lastLayout().dropZone.isEmpty());
    bench.click (p.lastLayout().micPill.getCentre());
    EXPECT_FALSE (recorder.isFileSource());
    bench.click (p.lastLayout().monitorPill.getCentre());
    EXPECT_TRUE (state.voiceInputEnabled);
    bench.click (p.lastLayout().recordPill.getCentre());
    EXPECT_TRUE (state.recordOnPlay);

    // A card divider moves width between its neighbours and follows the pointer: the cards share
    // the strip less the dividers' gaps.
    const auto before = p.lastLayout();
    const auto weights = state.cardWeights;
    const auto divider = before.cardDividers[0].getCentre();
    bench.drag (divider, divider.translated (30, 0));
    const int shared = before.cards.getWidth() - 2 * before.cardDividers[0].getWidth();
    EXPECT_NEAR (state.cardWeights[0], weights[0] + 30.0f * (weights[0] + weights[1] + weights[2]) / (float) shared, 1e-4);
    EXPECT_NEAR (state.cardWeights[0] + state.cardWeights[1], weights[0] + weights[1], 1e-5);
    EXPECT_NEAR (p.lastLayout().cardDividers[0].getCentreX(), divider.x + 30, 1);
    // Never below the floor.
    const auto moved = p.lastLayout().cardDividers[0].getCentre();
    bench.drag (moved, moved.translated (-400, 0));
    EXPECT_NEAR (state.cardWeights[0], 0.35f, 1e-4); // kept by the window, so a rebuilt panel keeps it
    // The floor is a tenth of the strip: the narrowest audio card still shows its waveform.
    EXPECT_NEAR ((float) p.lastLayout().cardRects[0].getWidth(), 0.1f * (float) shared, 1.5f);
}

TEST_F (VoicePanel, TheGripLightsUnderThePointerAndTheStatusLightTurnsGreenWhenVoiceAudioArrives)
{
    int feed = 0;
    int source = 0;
    ctx.voiceFeedCounter = [&feed] { return ++feed; };
    ctx.voiceSource = [&source] { return source; };
    auto& p = open();
    test::ComponentBench bench (p);
    p.tick();
    const auto grip = p.lastLayout().grip;
    const auto status = p.lastLayout().status;
    const juce::Point<int> square (grip.getCentreX(), grip.getCentreY());
    const juce::Point<int> light (status.getX() + 4, status.getCentreY());

    auto image = bench.render();
    EXPECT_EQ (test::ComponentBench::pixel (image, square), uikit::cardMutedColour());
    EXPECT_EQ (test::ComponentBench::pixel (image, light), juce::Colour (0xffeab308)); // waiting for voice audio

    bench.mouseMove (square);
    source = 2; // the audio send is feeding the bus
    p.tick();
    image = bench.render();
    EXPECT_EQ (test::ComponentBench::pixel (image, square), prefs::ThemeStore::instance().accent());
    EXPECT_EQ (test::ComponentBench::pixel (image, light), juce::Colour (0xff22c55e));
    bench.mouseMove (status.getCentre());
    EXPECT_EQ (test::ComponentBench::pixel (bench.render(), square), uikit::cardMutedColour());
}

TEST_F (VoicePanel, TheGripDragsTheCardStripTallerAndADoubleClickResetsIt)
{
    auto& p = open();
    test::ComponentBench bench (p);
    const int cardsBefore = p.lastLayout().cards.getHeight();
    const int heightBefore = p.getHeight();
    const auto grip = p.lastLayout().grip.getCentre();
    bench.drag (grip, grip.translated (0, 50));
    EXPECT_EQ (state.stripExtra, 50);
    EXPECT_TRUE (state.stripPinned);
    EXPECT_EQ (p.lastLayout().cards.getHeight(), cardsBefore + 50);
    EXPECT_EQ (p.getHeight(), heightBefore + 50); // the panel grows with the strip

    const auto moved = p.lastLayout().grip.getCentre();
    bench.drag (moved, moved.translated (0, 900));
    EXPECT_EQ (state.stripExtra, 220); // at most twice the strip's own height

    bench.doubleClick (p.lastLayout().grip.getCentre());
    EXPECT_EQ (state.stripExtra, 0);
    EXPECT_FALSE (state.stripPinned);
    EXPECT_EQ (p.lastLayout().cards.getHeight(), cardsBefore);

    // The height outlives the panel: a new one opens with the strip as the user left it.
    state.stripExtra = 30;
    open();
    EXPECT_EQ (panel->lastLayout().cards.getHeight(), cardsBefore + 30);
}

TEST_F (VoicePanel, EachTabFitsTheHeightItsRowsNeedOnceAndAUsersResizeStays)
{
    state.routeSlots = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    test::runPostedMessages();
    const int needed = p.lastLayout().neededHeight + 12;
    // The detail band (126), six of the eleven rows (the list scrolls) and the room around them.
    EXPECT_EQ (needed, p.lastLayout().content.getY() + 8 + 3 + 2 * 20 + 2 * 8 + 6 * 26 + 126 + 12);
    EXPECT_EQ (p.getHeight(), needed);
    const auto pad = p.lastLayout().boundsOf (&p.routes.routeRows[(size_t) p.routes.selectedRoute()].pad);
    EXPECT_LE (pad.getBottom(), p.getHeight()); // nothing cut off at the bottom

    // The user makes it shorter: the same tab does not grow back.
    p.setSize (480, 600);
    test::runPostedMessages();
    p.resized();
    test::runPostedMessages();
    EXPECT_EQ (p.getHeight(), 600);

    // Another tab fits itself once; coming back fits ROUTES again.
    p.selectTab (VoiceSettingsComponent::tabOut);
    test::runPostedMessages();
    EXPECT_EQ (p.getHeight(), p.lastLayout().neededHeight + 12);
    p.selectTab (VoiceSettingsComponent::tabRoutes);
    test::runPostedMessages();
    EXPECT_EQ (p.getHeight(), needed);
}

TEST_F (VoicePanel, ATabsHeightFitStaysOnTheDisplay)
{
    // At twice the size the tabs' rows need more than the screen holds: the panel keeps to the
    // display's height less a margin, as it was created, and the rows scroll or squeeze instead.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no display";
    prefs::Preferences own;
    own.uiScale = 200;
    views::VoicePanelContext large { recorder, engine, state, own, prefs::ThemeStore::instance() };
    state.routeSlots = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    VoiceSettingsComponent p (large);
    const int highest = display->userArea.getHeight() - 80;
    EXPECT_LE (p.getHeight(), highest);
    for (int tab = 0; tab < VoiceSettingsComponent::tabCount; ++tab)
    {
        p.selectTab (tab);
        test::runPostedMessages();
        EXPECT_LE (p.getHeight(), highest) << VoiceSettingsComponent::tabName (tab) << " wants " << p.lastLayout().neededHeight;
    }
    p.selectTab (VoiceSettingsComponent::tabCal);
    test::runPostedMessages();
    test::ComponentBench bench (p);
    test::writeReviewPicture (bench.render(), "voice-panel-cal-200-on-display.png");
}

TEST_F (VoicePanel, RendersTheTabWithItsKnobsAndTheMeter)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabInput);
    p.tick();
    test::ComponentBench bench (p);
    const auto image = bench.render();
    const auto gain = p.lastLayout().boundsOf (&p.input.gain);
    ASSERT_FALSE (gain.isEmpty());
    // The dial's track and pointer draw inside the knob; the background is near black elsewhere.
    const int lit = test::ComponentBench::countPixels (image, gain, [] (juce::Colour c) { return c.getBrightness() > 0.3f; });
    EXPECT_GT (lit, 10);
    EXPECT_LT (test::ComponentBench::pixel (image, { 2, 400 }).getBrightness(), 0.1f);
    EXPECT_FALSE (p.lastLayout().takeRow.isEmpty());
}

TEST_F (VoicePanel, CaptureCellsStepOffMonitorRecordBoth)
{
    state.recNotes = state.monNotes = false;
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabOut);
    auto& cell = p.out.captureCells[0];
    EXPECT_TRUE (cell.isVisible());
    EXPECT_EQ (cell.getButtonText(), "Notes: Off");
    const char* steps[] = { "Notes: Monitor", "Notes: Record", "Notes: Both", "Notes: Off" };
    const bool record[] = { false, true, true, false }, monitor[] = { true, false, true, false };
    state.voiceInputEnabled = true; // live: the monitor flag alone decides whether sung notes sound
    for (int i = 0; i < 4; ++i)
    {
        cell.onClick();
        EXPECT_EQ (cell.getButtonText(), steps[i]);
        EXPECT_EQ (state.recNotes, record[i]) << i;
        EXPECT_EQ (state.monNotes, monitor[i]) << i;
        EXPECT_EQ (engine.settings.notesMuted.load(), ! monitor[i]) << "the engine's mute lags the cell at step " << i;
    }
    p.out.captureCells[2].onClick(); // trigger hits start on Both: the next is Off
    EXPECT_FALSE (state.recTrigs);
    EXPECT_FALSE (state.monTrigs);
    EXPECT_TRUE (state.recExpr); // the other streams are left alone
}

TEST_F (VoicePanel, PrintDetailShowsTheNearestRateAndStoresItsOwn)
{
    state.exprSpacingMs = 20; // from a preset
    auto& p = open();
    EXPECT_EQ (p.out.printDetail.getText(), "Normal - 67/s");
    EXPECT_EQ (state.exprSpacingMs, 20); // showing it stores nothing
    // The tooltip: what it does, then why it is stated in time.
    const auto tip = p.out.printDetail.getTooltip();
    EXPECT_TRUE (tip.startsWith ("PRINT ONLY - it never changes what you hear;")) << tip;
    EXPECT_EQ (tip.indexOf ("\n"), tip.indexOf ("(Print detail (this route)).") + 28);
    EXPECT_TRUE (tip.endsWith ("The tracker itself runs at 2.67 ms, so the fastest is close to everything there is.")) << tip;
    EXPECT_TRUE (tip.contains ("Stated in TIME because what it has to keep up with is the voice, not the tempo.")) << tip;
    choose (p.out.printDetail, 1);
    EXPECT_EQ (state.exprSpacingMs, 30);
    choose (p.out.printDetail, 2);
    EXPECT_EQ (state.exprSpacingMs, 15);
    state.routeSpacingMs[3] = 30;
    choose (p.out.printDetail, 4);
    EXPECT_EQ (state.exprSpacingMs, 4);
    EXPECT_EQ (state.routeSpacingMs[3], 30); // a route's own rate stays
}

TEST_F (VoicePanel, NothingOfTheCardsSpillsIntoTheTab)
{
    // The pitch card once drew "no note" as note 0, five card heights below itself.
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabTrig);
    for (int i = 0; i < 20; ++i)
        p.tick();
    test::ComponentBench bench (p);
    const auto image = bench.render();
    // TRIG with triggers off has short rows at the top; below them the tab's card is empty.
    const auto& body = p.lastLayout().body;
    const juce::Rectangle<int> emptyBody (body.getX(), 450, body.getWidth(), 300);
    EXPECT_EQ (test::ComponentBench::countPixels (image, emptyBody, [] (juce::Colour c) { return c.getBrightness() > 0.08f; }), 0);
    // The tab's card around it carries the accent edge the open tab opens into.
    const auto edge = test::ComponentBench::pixel (image, { p.lastLayout().content.getX() + 1, 600 });
    EXPECT_GT (edge.getRed() + edge.getGreen() + edge.getBlue(), 60) << edge.toString();
}

TEST_F (VoicePanel, OutputTogglesMuteWhatTheUserTurnedOffAndEverythingWhileTheInputIsOff)
{
    auto& p = open();
    auto& s = engine.settings;
    struct Case
    {
        bool inputOn, detecting, recordSwitch, monNotes, monExpr, monTrigs;
        bool notesMuted, exprMuted, trigsMuted;
    };
    const Case cases[] = {
        { true, false, false, true, true, true, false, false, false },  // everything flows
        { false, false, false, true, true, true, true, true, true },    // input off: silence
        { false, false, true, true, true, true, true, true, false },    // record switch keeps the hits
        { true, true, false, true, true, true, true, true, false },     // a key detection listens
        { true, false, false, false, true, false, true, false, true },  // the user's own choice
    };
    for (const auto& c : cases)
    {
        state.voiceInputEnabled = c.inputOn;
        state.recordOnPlay = c.recordSwitch;
        state.monNotes = c.monNotes;
        state.monExpr = c.monExpr;
        state.monTrigs = c.monTrigs;
        if (c.detecting)
            p.tune.keyDetector.start();
        else
            p.tune.keyDetector.stop();
        p.tick();
        const auto row = &c - cases;
        EXPECT_EQ (s.notesMuted.load(), c.notesMuted) << row;
        EXPECT_EQ (s.expressionMuted.load(), c.exprMuted) << row;
        EXPECT_EQ (s.triggersMuted.load(), c.trigsMuted) << row;
    }
    p.tune.keyDetector.stop();
}

TEST_F (VoicePanel, ThePillsMenusFlipOneFlagOfTheirGroupAndTheCellsFollow)
{
    auto& p = open();
    using Group = VoiceSettingsComponent::OutputGroup;
    // Ticked by their flags, with the texts the user reads.
    state.monExpr = false;
    const auto menu = p.outputMenu (Group::live);
    juce::PopupMenu::MenuItemIterator it (menu);
    juce::StringArray texts;
    std::vector<bool> ticks;
    while (it.next())
    {
        texts.add (it.getItem().text);
        ticks.push_back (it.getItem().isTicked);
    }
    EXPECT_EQ (texts, juce::StringArray ({ "Notes", "Expression", "Trigger hits" }));
    EXPECT_EQ (ticks, (std::vector<bool> { true, false, true }));

    state.voiceInputEnabled = true;
    p.outputMenuChosen (Group::live, 1); // live notes off: muted at once, no tick needed
    EXPECT_FALSE (state.monNotes);
    EXPECT_TRUE (engine.settings.notesMuted.load());
    EXPECT_TRUE (state.recNotes); // the other group is left alone

    p.selectTab (VoiceSettingsComponent::tabOut);
    p.outputMenuChosen (Group::recording, 1);
    EXPECT_FALSE (state.recNotes);
    EXPECT_EQ (p.out.captureCells[0].getButtonText(), "Notes: Off");
    p.outputMenuChosen (Group::recording, 0); // a dismissed menu changes nothing
    EXPECT_FALSE (state.recNotes);

    // A right press on a pill opens its menu and leaves the switch itself alone.
    test::installHostXErrorHandler(); // the menu is a real window under a bare X server
    test::ComponentBench bench (p);
    for (auto pill : { p.lastLayout().monitorPill, p.lastLayout().recordPill })
    {
        bench.rightClick (pill.getCentre());
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        test::runPostedMessages();
    }
    EXPECT_TRUE (state.voiceInputEnabled);
    EXPECT_FALSE (state.recordOnPlay);
}

TEST_F (VoicePanel, CalShowsOneResetThatAlsoEndsARunningGuidedSetup)
{
    auto& p = open();
    p.selectTab (VoiceSettingsComponent::tabCal);
    int resets = 0;
    juce::TextButton* reset = nullptr;
    for (auto* child : p.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->isVisible() && b->getButtonText() == "RESET")
        {
            ++resets;
            reset = b;
        }
    ASSERT_EQ (resets, 1);
    ASSERT_TRUE (p.cal.setup->setup().isRunning()); // nothing measured yet: a new panel runs the setup
    // A trigger take picked for redoing is forgotten with the calibration.
    state.triggerPads.pads[0].takeCount = 3;
    ASSERT_TRUE (p.trig.teacher().redoTake (1));
    p.trig.teacher().setCapturing (false);
    reset->onClick();
    EXPECT_FALSE (p.cal.setup->setup().isRunning());
    EXPECT_EQ (p.trig.teacher().redoIndex(), -1);
}

// NOTE ON and NOTE OFF open no lower than -60 dB (a closed gate reads -60), and a Note Entry box
// left with nothing selected stores the instant mode, never a mode below the first.
TEST_F (VoicePanel, TheGateKnobsStartAtMinusSixtyAtMostAndNoteEntryNeverGoesBelowInstant)
{
    engine.settings.gateOn.store (0.0f);
    engine.settings.gateOff.store (1.0e-5f); // -100 dB
    auto& p = open();
    EXPECT_DOUBLE_EQ (p.input.noteOn.getValue(), -60.0);
    EXPECT_DOUBLE_EQ (p.input.noteOff.getValue(), -60.0);
    EXPECT_EQ (engine.settings.gateOn.load(), 0.0f) << "opening the panel wrote the gate";

    p.track.noteEntry.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (engine.settings.noteEntryMode.load(), 2);
    p.track.noteEntry.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (engine.settings.noteEntryMode.load(), 0);
}

// A UI scale changed in the preferences while the panel is open takes effect at its next layout.
TEST_F (VoicePanel, TheNextLayoutFollowsAUiScaleChangedWhileThePanelIsOpen)
{
    prefs::Preferences own;
    own.uiScale = 100;
    views::VoicePanelContext mine { recorder, engine, state, own, prefs::ThemeStore::instance() };
    VoiceSettingsComponent p (mine);
    p.setSize (480, 850);
    ASSERT_FLOAT_EQ (p.viewState().layoutScale, 1.0f);
    const int tabsAtOne = p.lastLayout().tabs.getHeight();
    own.uiScale = 150;
    p.setSize (480, 900);
    EXPECT_FLOAT_EQ (p.viewState().layoutScale, 1.5f);
    EXPECT_FLOAT_EQ (p.lnf.scale, 1.5f);
    EXPECT_EQ (p.lastLayout().tabs.getHeight(), views::VoicePanelLayout::s (1.5f, (float) tabsAtOne));
}
