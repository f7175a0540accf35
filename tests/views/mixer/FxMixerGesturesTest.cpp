// The effect mixer's pointer input over a real chain with the fixture effects: knobs, faders and
// their resets, bypass, reordering by drag, wheel and menu, the slot menu, mix automation, the
// MIDI generator row and its picker, and the effect picker's list.
#include "views/mixer/FxMixerPanel.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "views/mixer/FxPickerPopup.h"

#include "hosting/FxChain.h"
#include "hosting/HostingSandbox.h"
#include "hosting/MidiGeneratorSlot.h"
#include "hosting/SynthHost.h"
#include "hosting/scanner/PluginScanner.h"
#include "processor/OutputMonitors.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct MixerGestures : ::testing::Test
{
    MixerGestures()
    {
        chain.prepare (48000.0, 256);
        sources.chain = &chain;
        sources.synth = &host;
        sources.generator = &generator;
        sources.refreshLatency = [this] { ++latencyRefreshes; };
        panel.setSources (sources);
        parent.setSize (1200, 800);
        parent.addAndMakeVisible (panel);
        panel.setBounds (100, 100, 330, 321);
    }
    ~MixerGestures() override { test::runPostedMessages(); }

    void load (int slot, const juce::String& as)
    {
        ASSERT_TRUE (test::awaitLoad ([&] (auto done) { chain.loadSlot (slot, sandbox.install ("GkFxGain", as), host.getFormatManager(), done); })
                         .success);
        panel.tick(); // the timer follows the chain's size
    }

    float db (float gain) const { return processor::gainToDb (gain, -60.0f); }
    juce::Point<int> at (juce::Rectangle<float> r) const { return r.getCentre().toInt(); }

    test::HostingSandbox sandbox;
    SynthHost host;
    FxChain chain;
    MidiGeneratorSlot generator;
    FxMixerSources sources;
    int latencyRefreshes = 0;
    juce::Component parent;
    FxMixerPanel panel { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench bench { panel };
};
} // namespace

TEST_F (MixerGestures, KnobsAndFadersFollowTheirRatesAndADoubleClickResetsThem)
{
    load (0, "GkFxA");
    const auto& l = panel.updateLayout();

    // The instrument knob: 0.25 dB per pixel up, 0.06 with Shift, within -24..+6 dB.
    const auto knob = at (l.instrumentKnobArea);
    bench.drag (knob, knob + juce::Point<int> (0, 40));
    EXPECT_NEAR (db (chain.generatorGain.load()), -10.0f, 0.05f);
    bench.mouseDown (knob);
    bench.mouseDrag (knob + juce::Point<int> (0, -100), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    bench.mouseUp (knob);
    EXPECT_NEAR (db (chain.generatorGain.load()), -4.0f, 0.05f);
    bench.drag (knob, knob + juce::Point<int> (0, -100));
    EXPECT_NEAR (db (chain.generatorGain.load()), 6.0f, 0.05f);
    bench.doubleClick (knob);
    EXPECT_FLOAT_EQ (chain.generatorGain.load(), 1.0f);

    // The master fader moves by 0.12 dB per pixel, from where it was.
    const auto master = at (l.masterFaderArea);
    bench.drag (master, master - juce::Point<int> (100, 0));
    EXPECT_NEAR (db (chain.masterGain.load()), -12.0f, 0.05f);

    // A MIX knob spans 0..1 over 130 pixels; a GAIN fader jumps to the click.
    chain.slot (0).mix = 0.0f;
    const auto mix = at (l.mixKnobAreas[0]);
    bench.drag (mix, mix - juce::Point<int> (0, 130));
    EXPECT_FLOAT_EQ (chain.slot (0).mix.load(), 1.0f);
    chain.slot (0).mix = 0.3f;
    bench.doubleClick (mix);
    EXPECT_FLOAT_EQ (chain.slot (0).mix.load(), 1.0f);
    const auto fader = l.gainFaderAreas[0];
    struct Case { float x; float db; };
    for (const auto c : { Case { fader.getX() + 1.0f, -24.0f }, Case { fader.getRight() - 1.0f, 6.0f },
                          Case { fader.getX() + 1.0f + 0.8f * (fader.getWidth() - 2.0f), 0.0f } })
    {
        bench.click ({ (int) std::round (c.x), (int) fader.getCentreY() });
        EXPECT_NEAR (db (chain.slot (0).gain.load()), c.db, 0.6f) << c.x;
    }
    bench.doubleClick (at (fader));
    EXPECT_FLOAT_EQ (chain.slot (0).gain.load(), 1.0f);

    // The LED bypasses and the latency is counted again.
    const int before = latencyRefreshes;
    bench.click ({ (int) (l.stripAreas[0].getX() + 8.0f), (int) l.stripAreas[0].getCentreY() });
    EXPECT_TRUE (chain.slot (0).bypass.load());
    EXPECT_EQ (latencyRefreshes, before + 1);
}

TEST_F (MixerGestures, StripsReorderByDragWheelAndMenuButNeverIntoAnEmptySlot)
{
    load (0, "GkFxA");
    load (1, "GkFxB");
    chain.slot (0).mix = 0.25f;
    const auto& l = panel.updateLayout();
    const auto body = [&] (int i) { return juce::Point<int> ((int) l.stripAreas[(size_t) i].getX() + 60, (int) l.stripAreas[(size_t) i].getCentreY()); };

    bench.drag (body (0), body (1));
    EXPECT_EQ (chain.slot (0).name, "GkFxB");
    EXPECT_EQ (chain.slot (1).name, "GkFxA");
    EXPECT_FLOAT_EQ (chain.slot (1).mix.load(), 0.25f); // its settings went with it
    // Slot 2 is the empty "+ Add effect" strip: a plug-in is never dragged there.
    bench.drag (body (1), body (2));
    EXPECT_EQ (chain.slot (1).name, "GkFxA");
    EXPECT_EQ (chain.slot (2).plugin, nullptr);

    // A notch down with slot 2 empty moves nothing; two notches of 0.5 up move GkFxA up one slot.
    bench.wheel (body (1), 0.0f, -0.9f);
    EXPECT_EQ (chain.slot (1).name, "GkFxA");
    EXPECT_EQ (chain.slot (2).plugin, nullptr);
    bench.wheel (body (1), 0.0f, 0.5f);
    EXPECT_EQ (chain.slot (1).name, "GkFxA");
    bench.wheel (body (1), 0.0f, 0.5f);
    EXPECT_EQ (chain.slot (0).name, "GkFxA");

    // The slot menu: moves only towards an occupied neighbour.
    const auto items = [] (const juce::PopupMenu& menu) {
        juce::StringArray out;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                out.add (juce::String (it.getItem().itemID) + (it.getItem().isEnabled ? " " : " (off) ") + it.getItem().text);
        return out.joinIntoString ("|");
    };
    EXPECT_EQ (items (panel.slotMenu (0)), "1 Open Editor|2 Bypass|5 (off) Move Up|6 Move Down|7 Replace...|8 Remove");
    EXPECT_EQ (items (panel.slotMenu (1)), "1 Open Editor|2 Bypass|5 Move Up|6 (off) Move Down|7 Replace...|8 Remove");
    panel.handleSlotMenu (1, 5); // "Move Up"
    EXPECT_EQ (chain.slot (0).name, "GkFxB");
    panel.handleSlotMenu (0, 2);
    EXPECT_TRUE (chain.slot (0).bypass.load());
    EXPECT_EQ (items (panel.slotMenu (0)).fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false), "2 Enable");
    panel.handleSlotMenu (0, 8);
    EXPECT_EQ (chain.slot (0).plugin, nullptr);
    const bool bypassAfterRemove = chain.slot (0).bypass.load();
    panel.handleSlotMenu (0, 2); // the slot emptied while the menu was open
    EXPECT_EQ (chain.slot (0).bypass.load(), bypassAfterRemove);
    // "Move Up" chosen on slot 1 from a menu opened while slot 0 was still occupied: the plug-in
    // stays where it is rather than moving into the slot that emptied meanwhile.
    panel.handleSlotMenu (1, 5);
    EXPECT_EQ (chain.slot (1).name, "GkFxA");
    EXPECT_EQ (chain.slot (0).plugin, nullptr);
}

TEST_F (MixerGestures, AutomatingAMixBindsOneMacroAndShowsItsLane)
{
    load (2, "GkFxA");
    std::vector<std::pair<int, juce::String>> bound, shown;
    sources.mapMixToMacro = [&] (int slot, const juce::String& name) {
        bound.push_back ({ slot, name });
        return 7;
    };
    panel.setSources (sources);
    panel.onAutomateMix = [&] (int index, const juce::String& lane) { shown.push_back ({ index, lane }); };
    panel.automateMix (2);
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0], std::make_pair (7, juce::String ("GkFxA Mix")));
    EXPECT_EQ (bound[0], std::make_pair (2, juce::String ("GkFxA")));
    chain.slot (2).name.clear();
    panel.automateMix (2);
    EXPECT_EQ (shown[1].second, "FX 3 Mix");
    sources.mapMixToMacro = [] (int, const juce::String&) { return -1; }; // every macro is taken
    panel.setSources (sources);
    panel.automateMix (2);
    EXPECT_EQ (shown.size(), 2u);
}

TEST_F (MixerGestures, TheGeneratorRowOffersKnownGeneratorsBypassesAndRemoves)
{
    sandbox.install ("GkTranspose", "GkScalerTranspose");
    sandbox.install ("GkTranspose", "GkPlainTranspose"); // no generator keyword in its name
    hosting::PluginScanner::resetSharedQuickResultForTesting();
    hosting::PluginScanner scanner (glimmerkey::prefs::Preferences::instance(), [dir = sandbox.scanFolder] { return juce::Array<juce::File> { dir }; });
    scanner.runDeepScan();
    sources.scanner = [&scanner] { return &scanner; };
    panel.setSources (sources);
    const auto candidates = panel.midiGeneratorCandidates();
    ASSERT_EQ (candidates.size(), 1);
    EXPECT_EQ (candidates[0].first, "GkScalerTranspose");

    auto picker = panel.makeMidiGeneratorPicker();
    EXPECT_EQ (picker->noun, "MIDI generators");
    picker->pickItem (picker->filteredItems().front());
    ASSERT_TRUE (test::pumpUntil ([&] { return generator.getName().isNotEmpty(); }));
    const auto& l = panel.updateLayout();
    bench.click (at (l.midiGenBypassArea));
    EXPECT_TRUE (generator.bypass.load());
    bench.click (at (l.midiGenRemoveArea));
    EXPECT_TRUE (generator.getName().isEmpty());
    hosting::PluginScanner::resetSharedQuickResultForTesting();
}

TEST (FxPickerPopup, SortedEffectsComeFirstAndTheSearchFiltersByName)
{
    using Popup = FxMixerPanel::FxPickerPopup;
    Popup popup (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), { { "Chorus C", "/c", false }, { "Delay A", "/a", true }, { "Reverb B", "/b", true } }, true);
    const auto shown = [&] {
        juce::StringArray names;
        for (int i : popup.filteredItems())
            names.add (popup.allItems()[(size_t) i].name);
        return names.joinIntoString ("|");
    };
    EXPECT_EQ (shown(), "Delay A|Reverb B|Chorus C");
    popup.getSearchBox().setText ("  REV ", true);
    test::runPostedMessages();
    EXPECT_EQ (shown(), "Reverb B");
    popup.getSearchBox().setText ("c", true);
    test::runPostedMessages();
    EXPECT_EQ (shown(), "Chorus C");
    juce::File picked;
    popup.onPick = [&] (const juce::File& f) { picked = f; };
    popup.getSearchBox().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::runPostedMessages();
    EXPECT_EQ (picked, juce::File ("/c"));
    popup.getSearchBox().setText ("nothing", true);
    test::runPostedMessages();
    picked = juce::File();
    popup.getSearchBox().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::runPostedMessages();
    EXPECT_EQ (picked, juce::File());

    // With fewer rows than fit, the wheel cannot scroll; with many it stops at the last row.
    popup.getSearchBox().setText ({}, true);
    test::runPostedMessages();
    test::ComponentBench bench (popup);
    bench.wheel ({ 100, 100 }, 0.0f, -1.0f);
    EXPECT_EQ (popup.getScrollOffset(), 0);
    std::vector<Popup::Item> many;
    for (int i = 0; i < 40; ++i)
        many.push_back ({ "Fx " + juce::String (i), "/fx" + juce::String (i), true });
    Popup longList (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), std::move (many), true);
    test::ComponentBench longBench (longList);
    for (int i = 0; i < 20; ++i)
        longBench.wheel ({ 100, 100 }, 0.0f, -1.0f);
    const float visible = (float) longList.getHeight() - 46.0f - 40.0f;
    EXPECT_EQ (longList.getScrollOffset(), (int) (longList.rowHeight() * 40.0f - visible));
    longList.getSearchBox().setText ("Fx 3", true);
    test::runPostedMessages(); // typing goes back to the top
    EXPECT_EQ (longList.getScrollOffset(), 0);
    // A click on a row picks it; the browse row asks for a file instead.
    bool browsed = false;
    longList.onBrowse = [&] { browsed = true; };
    longList.onPick = [&] (const juce::File& f) { picked = f; };
    longBench.click (longList.rowRect (0).getCentre().toInt());
    EXPECT_EQ (picked, juce::File ("/fx3"));
    longBench.click (longList.browseRow().getCentre().toInt());
    EXPECT_TRUE (browsed);
}
