// The parameter-mapping strip as a user meets it: its layout with and without a synth, and learn
// over a real hosted synth and real fixture effects: a gesture binds at once, a moved value after
// the settling ticks, the countdown, the time-out, cancelling, "×" and the macro names.
#include "views/strip/ParamMappingStrip.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include "hosting/FxChain.h"
#include "hosting/HostingSandbox.h"
#include "hosting/SynthHost.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <array>

using namespace glimmerkey;

namespace
{
struct StripOverPlugins : ::testing::Test
{
    StripOverPlugins()
    {
        chain.prepare (48000.0, 256);
        ParamMappingStrip::Mappings m;
        m.host = &host;
        m.chain = &chain;
        m.assign = [this] (int slot, int target, const juce::String& name, int owner) {
            bindings.push_back ({ slot, target, name, owner });
            names[(size_t) slot] = name;
        };
        m.clear = [this] (int slot) {
            if (juce::isPositiveAndBelow (slot, 128))
                names[(size_t) slot].clear();
            cleared.push_back (slot);
        };
        m.isBound = [this] (int slot) { return names[(size_t) slot].isNotEmpty(); };
        m.boundName = [this] (int slot) { return names[(size_t) slot]; };
        strip.setMappings (std::move (m));
        strip.setSize (1200, 40);
        strip.setVisible (true);
    }
    ~StripOverPlugins() override
    {
        for (int i = 0; i < FxChain::numSlots; ++i)
            chain.unloadSlot (i);
        test::runPostedMessages();
    }

    void loadEffect (int slot)
    {
        ASSERT_TRUE (test::awaitLoad ([&] (auto done) { chain.loadSlot (slot, sandbox.install ("GkFxGain"), host.getFormatManager(), done); }).success);
    }
    /** A click as the user's, delivered at once: no message runs, so the strip's own timer never
        ticks behind the test's back (the tests tick it themselves). */
    void click (juce::Component& c) { bench.click (c.getBounds().getCentre()); }
    void clickLearn() { click (strip.getLearnButton()); }
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            strip.tick();
    }
    juce::String learnText() { return strip.getLearnButton().getButtonText(); }

    struct Binding
    {
        int slot, target;
        juce::String name;
        int owner;
    };
    test::HostingSandbox sandbox;
    SynthHost host;
    FxChain chain;
    std::array<juce::String, 128> names;
    std::vector<Binding> bindings;
    std::vector<int> cleared;
    ParamMappingStrip strip { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench bench { strip };
};
} // namespace

TEST_F (StripOverPlugins, WithoutAnythingToLearnFromItSaysSoAndComesBack)
{
    strip.setSynthInfo ("Pad", "", 1);
    clickLearn();
    EXPECT_EQ (learnText(), "Load a synth first");
    EXPECT_FALSE (strip.learning);
    EXPECT_FALSE (strip.getLearnButton().getToggleState());
    ticks (59);
    EXPECT_EQ (learnText(), "Load a synth first");
    ticks (1);
    EXPECT_EQ (learnText(), "Learn");
    EXPECT_TRUE (bindings.empty());
}

TEST_F (StripOverPlugins, AnEffectGestureBindsAtOnceToTheFirstFreeMacro)
{
    loadEffect (1);
    names[0] = "Taken";
    strip.setSynthInfo ("Pad", "", 0);
    clickLearn();
    EXPECT_TRUE (strip.learning);
    EXPECT_EQ (learnText(), "Move a knob");
    ticks (1);
    EXPECT_EQ (learnText(), "Move a knob  12s");
    ticks (30);
    EXPECT_EQ (learnText(), "Move a knob  11s");

    // The user touches the effect's gain knob in its editor.
    auto* gain = chain.slot (1).plugin->getParameters()[0];
    gain->beginChangeGesture();
    gain->endChangeGesture();
    ticks (1);
    ASSERT_EQ (bindings.size(), 1u);
    EXPECT_EQ (bindings[0].slot, 1); // macro 0 was bound already
    EXPECT_EQ (bindings[0].target, 0);
    EXPECT_EQ (bindings[0].owner, 1);
    EXPECT_EQ (bindings[0].name, "FX2: " + gain->getName (128));
    EXPECT_FALSE (strip.learning);
    EXPECT_EQ (learnText(), "Bound: FX2: " + gain->getName (128));
    EXPECT_FALSE (chain.isLearning());
    EXPECT_EQ (strip.getParamSelector().getSelectedId(), 2);
    EXPECT_EQ (strip.getParamSelector().getItemText (1), "FX2: " + gain->getName (128));
    ticks (60);
    EXPECT_EQ (learnText(), "Learn");
}

TEST_F (StripOverPlugins, AMovedValueBindsOnlyAfterSettlingAndNeverOneThatMovedByItself)
{
    loadEffect (0);
    strip.setSynthInfo ("Pad", "", 0);
    strip.getParamSelector().setSelectedId (5, juce::dontSendNotification);
    clickLearn();
    auto& params = chain.slot (0).plugin->getParameters();
    // The offset moves during the settling ticks: it moves by itself and is never bound by value.
    for (int i = 0; i < 8; ++i)
    {
        params[1]->setValue (0.5f + 0.01f * (float) (i + 1));
        ticks (1);
    }
    params[1]->setValue (0.9f);
    ticks (1);
    EXPECT_TRUE (bindings.empty());
    params[0]->setValue (params[0]->getValue() + 0.1f);
    ticks (1);
    ASSERT_EQ (bindings.size(), 1u);
    EXPECT_EQ (bindings[0].slot, 4); // the selected macro
    EXPECT_EQ (bindings[0].target, 0);
    EXPECT_EQ (bindings[0].owner, 0);
}

TEST_F (StripOverPlugins, TimeRunsOutACancelBindsNothingAndTheCrossClears)
{
    loadEffect (2);
    strip.setSynthInfo ("Pad", "", 0);
    clickLearn();
    ticks (360);
    EXPECT_TRUE (strip.learning);
    ticks (1);
    EXPECT_FALSE (strip.learning);
    EXPECT_EQ (learnText(), "No knob move seen");
    EXPECT_TRUE (bindings.empty());
    ticks (45);
    EXPECT_EQ (learnText(), "Learn");

    clickLearn();
    ticks (3);
    clickLearn(); // a second click ends it
    EXPECT_FALSE (strip.learning);
    EXPECT_EQ (learnText(), "Learn");
    EXPECT_FALSE (strip.isShowingMessage());
    EXPECT_TRUE (bindings.empty());

    names[2] = "Cutoff";
    strip.refreshParamList();
    EXPECT_EQ (strip.getParamSelector().getItemText (2), "Cutoff");
    strip.getParamSelector().setSelectedId (3, juce::dontSendNotification);
    click (strip.getClearButton());
    ASSERT_EQ (cleared.size(), 1u);
    EXPECT_EQ (cleared[0], 2);
    EXPECT_EQ (strip.getParamSelector().getItemText (2), "Param 3");
}

TEST_F (StripOverPlugins, TheSynthLinePlacesItsButtonsAndDetachedHidesThree)
{
    strip.setSynthInfo ({}, {}, 0);
    EXPECT_FALSE (strip.getNewSynthButton().isVisible());
    EXPECT_TRUE (strip.getNewSynthButton().getBounds().isEmpty());
    EXPECT_TRUE (strip.getCheckMpeButton().getBounds().isEmpty());

    int kinds = -1;
    strip.onSynthKindChanged = [&] (int k) { kinds = k; };
    strip.setSynthInfo ("Pad", "MPE ready", 0);
    EXPECT_EQ (kinds, 0);
    auto& newSynth = strip.getNewSynthButton();
    EXPECT_TRUE (newSynth.isVisible());
    EXPECT_EQ (newSynth.getRight(), 1200 - 6);
    EXPECT_EQ (strip.getDetachButton().getRight(), newSynth.getX() - 4);
    EXPECT_EQ (strip.getResetSizeButton().getRight(), strip.getDetachButton().getX() - 4);
    EXPECT_EQ (strip.getSpaceButton().getRight(), strip.getResetSizeButton().getX() - 4);
    // The learn row sits in the middle, or as near it as the buttons on the right leave room
    // (at 1200 px it ends just short of them).
    const int left = strip.getLearnHelpButton().getX(), right = strip.getLearnButton().getRight();
    EXPECT_LE (std::abs ((left + right) / 2 - 600), 8);
    EXPECT_LT (right, strip.getSpaceButton().getX());
    EXPECT_LT (strip.getCheckMpeButton().getRight(), left);

    strip.detached = true;
    strip.resized();
    EXPECT_FALSE (strip.getDetachButton().isVisible());
    EXPECT_FALSE (strip.getResetSizeButton().isVisible());
    EXPECT_FALSE (strip.getSpaceButton().isVisible());
    EXPECT_EQ (newSynth.getRight(), 1200 - 6);
    // With the room the three left, the learn row stands in the very middle.
    EXPECT_LE (std::abs ((strip.getLearnHelpButton().getX() + strip.getLearnButton().getRight()) / 2 - 600), 1);

    // The buttons call back.
    juce::String guideFor;
    int news = 0;
    strip.onShowMpeGuide = [&] (const juce::String& n, const juce::String& t) { guideFor = n + "|" + t; };
    strip.onNewSynth = [&] { ++news; };
    click (strip.getGuideButton());
    click (newSynth);
    EXPECT_EQ (guideFor, "Pad|MPE ready");
    EXPECT_EQ (news, 1);

    // A synth line without a guide of its own opens the general tips, never an empty page.
    strip.setSynthInfo ("Pad", {}, 1);
    click (strip.getGuideButton());
    EXPECT_EQ (guideFor, "Pad|No specific MPE guide available for this synth.\n\nGeneral tips:\n- Enable MPE mode in the synth's "
                         "settings\n- Set MPE pitch bend range to 48 semitones\n- Ensure your DAW passes MPE data to the plugin");
}

TEST_F (StripOverPlugins, TheGuideButtonTakesTheSynthsMpeColourAndPassesItsKindOn)
{
    strip.setSynthInfo ("Pad", {}, 3);
    const auto* slate = &strip.getGuideButton().getLookAndFeel();
    strip.setSynthInfo ("Pad", {}, 1);
    const auto* amber = &strip.getGuideButton().getLookAndFeel();
    strip.setSynthInfo ("Pad", {}, 2);
    const auto* red = &strip.getGuideButton().getLookAndFeel();
    // MPE-ready shares the mint of the Space button; the Learn button's green is another look.
    const auto* mint = &strip.getSpaceButton().getLookAndFeel();
    EXPECT_NE (mint, &strip.getLearnButton().getLookAndFeel());

    struct Case
    {
        int kind;
        const juce::LookAndFeel* look;
    } cases[] = { { 0, mint }, { 1, amber }, { 2, red }, { 3, slate }, { 7, slate }, { -1, slate } };
    int passed = -100;
    strip.onSynthKindChanged = [&] (int k) { passed = k; };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        strip.setSynthInfo ("Pad", {}, c.kind);
        EXPECT_EQ (&strip.getGuideButton().getLookAndFeel(), c.look);
        EXPECT_EQ (passed, c.kind);
        EXPECT_EQ (strip.badgeKind(), c.kind);
    }
    EXPECT_NE (slate, amber);
    EXPECT_NE (red, mint);
}

// In the plug-in's default 1000 px window, at the scales a person picks, the synth line's groups
// (name, guide and Check MPE; the learn row; Space, Reset Size, Detach, New Synth) give room in
// turn and never lie over each other, each control whole inside the strip.
TEST_F (StripOverPlugins, AtTheDefaultWidthAndEveryScaleNoControlOverlapsAnother)
{
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    const int savedScale = prefs.uiScale;
    const bool savedChosen = prefs.uiScaleChosen;
    prefs.uiScaleChosen = true;
    for (const int percent : { 100, 125, 150, 200 })
        for (const bool detachedNow : { false, true })
        {
            SCOPED_TRACE (juce::String (percent) + " %" + (detachedNow ? ", detached" : ""));
            prefs.uiScale = percent;
            strip.detached = detachedNow;
            strip.setSize (percent == 200 ? 1200 : 1000, (int) (40.0f * (float) percent / 100.0f));
            strip.setSynthInfo ("Surge XT Synthesizer", "MPE ready", 0);
            strip.resized();
            std::vector<juce::Component*> shown;
            for (auto* c : strip.getChildren())
                if (c->isVisible() && ! c->getBounds().isEmpty())
                    shown.push_back (c);
            ASSERT_GE (shown.size(), 6u);
            for (size_t i = 0; i < shown.size(); ++i)
            {
                EXPECT_TRUE (strip.getLocalBounds().contains (shown[i]->getBounds()))
                    << shown[i]->getName() << " " << shown[i]->getBounds().toString() << " leaves the strip";
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                        << shown[i]->getBounds().toString() << " overlaps " << shown[j]->getBounds().toString();
            }
            // The learn row keeps its place beside the synth line's left group.
            EXPECT_GE (strip.getLearnHelpButton().getX(), strip.getCheckMpeButton().getRight());
        }
    prefs.uiScale = savedScale;
    prefs.uiScaleChosen = savedChosen;
    strip.detached = false;
}
