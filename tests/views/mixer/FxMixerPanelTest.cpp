// The effect mixer over a real effect chain with the fixture effects: strips, size, meter, the
// notice of a missing plug-in, and the scales its readouts use.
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
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "uikit/ImageProbe.h"
#include "uikit/OwnThemeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <utility>
#include <vector>

using namespace glimmerkey;
namespace scales = fx_mixer_scales;

// Checks the mixer's scale helpers and meter by number, then drives the panel over a chain that
// loads fixture plug-ins, and also paints it into images. The tests that load effects share a
// fixture, which gives the panel a chain, a synth host and a generator slot, plus callbacks for
// output levels and latency; a test that needs other sources calls setSources again. Loads and
// notices finish while messages are pumped, so a test waits for the outcome before reading it.
// Calling tick by hand does the timer's work: the panel's height, position and meter catch up with
// the chain, the parent and the levels there.
TEST (FxMixerScales, ReadoutsStripCountAndHeight)
{
    struct Case
    {
        // The gain is a linear factor and the floor is in dB. A gain of 1.0e-5 is -100 dB, so the
        // floor decides what is shown: -60.0 in one case, -24.0 in another.
        float gain, floor;
        bool plus;
        const char* text;
        // Place on the fader from 0 to 1, linear in dB over the 30 dB from -24 to +6: 0 dB gives
        // 24/30 = 0.8 and -6 dB gives 18/30 = 0.6. The -60 dB case lies below the range and stops
        // at 0.
        float position;
    };
    for (const auto& c : { Case { 1.0f, -60.0f, true, "+0.0 dB", 0.8f }, Case { 0.5f, -60.0f, true, "-6.0 dB", 0.6f },
                           Case { 1.0e-5f, -60.0f, true, "-60.0 dB", 0.0f }, Case { 1.0e-5f, -24.0f, false, "-24.0 dB", 0.0f },
                           Case { 2.0f, -60.0f, false, "6.0 dB", 1.0f } })
    {
        SCOPED_TRACE (c.text);
        const float db = processor::gainToDb (c.gain, c.floor);
        EXPECT_EQ (scales::dbText (db, c.plus), c.text);
        EXPECT_NEAR (scales::gainPosition (db), c.position, 0.002f);
    }
    // The way back from position to gain must agree with the table above, where 0.8 is 0 dB, a
    // factor of 1.
    EXPECT_NEAR (scales::gainFromPosition (0.8f), 1.0f, 1.0e-5f);
    EXPECT_EQ (scales::mixText (0.256f), "26%");
    EXPECT_NEAR (scales::meterPosition (0.0f), scales::meterRed, 1.0e-6f);

    using Occupied = std::array<bool, 4>;
    // The count is the last occupied index plus 2, which leaves one empty strip to add into, and
    // stops at the 4 slots there are. Gaps count too: slot 2 alone gives 2 + 2 = 4, and slot 3
    // alone would give 5 but stays at 4.
    EXPECT_EQ (scales::visibleStripCount (Occupied { false, false, false, false }), 1);
    EXPECT_EQ (scales::visibleStripCount (Occupied { true, false, false, false }), 2);
    EXPECT_EQ (scales::visibleStripCount (Occupied { false, false, true, false }), 4);
    EXPECT_EQ (scales::visibleStripCount (Occupied { false, false, false, true }), 4);
    EXPECT_EQ (scales::preferredHeight (1, 1.0f), 321);
    // Each strip adds 44 to a fixed 277, so two need 88 + 277 = 365. The scale comes last and the
    // result is cut, not rounded: 365 * 1.5 = 547.5 becomes 547.
    EXPECT_EQ (scales::preferredHeight (2, 1.5f), (int) ((88 + 277) * 1.5f));
}

TEST (FxMixerScales, MeterLatchesClipAndLetsPeaksDecay)
{
    scales::Meter m;
    m.tick (0.5f, 0.25f);
    EXPECT_FLOAT_EQ (m.levelLeft, 0.5f);
    EXPECT_FALSE (m.clipLatched);
    m.tick (0.0f, 0.0f);
    // After one silent tick the level has dropped from 0.5 by 0.07 but the peak by only 0.0025, so
    // the peak mark stays readable long after the bar has fallen.
    EXPECT_NEAR (m.levelLeft, 0.43f, 1.0e-6f);
    EXPECT_NEAR (m.peakLeft, 0.4975f, 1.0e-6f);
    // Just under full scale already counts as clipping, while the earlier 0.5 did not.
    m.tick (0.999f, 0.0f);
    EXPECT_TRUE (m.clipLatched);
    // Enough silent ticks for even the slow peak to fade out, which shows that the latch does not
    // depend on the peak still being high.
    for (int i = 0; i < 2000; ++i)
        m.tick (0.0f, 0.0f);
    EXPECT_TRUE (m.clipLatched); // only a click clears it
    EXPECT_LT (m.peakLeft, 0.001f);
}

namespace
{
// Member order matters: the panel and its bench are declared last, so they are destroyed before
// the chain, host and generator that the panel's sources point to.
struct MixerOverChain : ::testing::Test
{
    MixerOverChain()
    {
        chain.prepare (48000.0, 256);
        FxMixerSources sources;
        sources.chain = &chain;
        sources.synth = &host;
        sources.instrumentMode = [] { return 2; };
        // Read through atomics at the time of the call, so a test can set left or right and have
        // the next tick pick up the new value.
        sources.outputLevels = [this] { return std::pair { left.load(), right.load() }; };
        sources.generator = &generator;
        sources.refreshLatency = [this] { ++latencyRefreshes; };
        panel.setSources (sources);
        parent.setSize (1200, 800);
        parent.setVisible (true);
        parent.addAndMakeVisible (panel);
        // 321 is the height for a single strip at 100 %: 44 + 277.
        panel.setBounds (100, 100, 330, 321);
    }
    // Runs in the destructor body, before any member is destroyed, so callbacks still queued find
    // the chain and the panel alive.
    ~MixerOverChain() override { test::runPostedMessages(); }

    // Waits until the load has reported back and returns whether it worked. It does not tick the
    // panel, so a test that checks the height must do that itself.
    bool loadSlot (int slot, const juce::String& name)
    {
        return test::awaitLoad ([&] (auto done) { chain.loadSlot (slot, sandbox.install (name), host.getFormatManager(), done); }).success;
    }

    test::HostingSandbox sandbox;
    SynthHost host;
    FxChain chain;
    MidiGeneratorSlot generator;
    int latencyRefreshes = 0;
    std::atomic<float> left { 0.0f }, right { 0.0f };
    juce::Component parent;
    FxMixerPanel panel { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench bench { panel };
};
} // namespace

TEST_F (MixerOverChain, StripsFollowTheChainAndTheRemoveCrossEmptiesASlot)
{
    panel.tick();
    EXPECT_EQ (panel.visibleStripCount(), 1);
    EXPECT_EQ (panel.getHeight(), 321);
    ASSERT_TRUE (loadSlot (0, "GkFxGain"));
    panel.tick(); // the timer grows the panel for the new empty strip
    EXPECT_EQ (panel.visibleStripCount(), 2);
    EXPECT_EQ (panel.getHeight(), 44 * 2 + 277);
    EXPECT_FALSE (panel.layout().stripAreas[1].isEmpty());
    EXPECT_TRUE (panel.layout().stripAreas[2].isEmpty());

    // Dragging the master fader to its right end and a double click back to 0 dB.
    const auto fader = panel.layout().masterFaderArea;
    // Lets go 40 pixels beyond the fader's end: the position must stop at 1, which is +6 dB,
    // rather than run on with the pointer.
    bench.drag (fader.getCentre().toInt(), { (int) fader.getRight() + 40, (int) fader.getCentreY() });
    EXPECT_NEAR (chain.masterGain.load(), scales::gainFromPosition (1.0f), 1.0e-4f);
    bench.doubleClick (fader.getCentre().toInt());
    EXPECT_FLOAT_EQ (chain.masterGain.load(), 1.0f);

    // The slot is empty as soon as the click returns, but the panel keeps its two-strip height
    // until the next tick.
    bench.click (panel.layout().removeAreas[0].getCentre().toInt());
    EXPECT_EQ (chain.slot (0).plugin, nullptr);
    panel.tick();
    EXPECT_EQ (panel.getHeight(), 321);
}

TEST_F (MixerOverChain, AMissingEffectInASavedSketchIsNamedAndKept)
{
    juce::XmlElement state ("FxChain");
    auto* missing = state.createNewChildElement ("Slot");
    // The index counts from 0 while the notice counts from 1, so this becomes "Slot 2".
    missing->setAttribute ("index", 1);
    missing->setAttribute ("file", "/nowhere/Lost.vst3");
    // With no saved name, the notice has to take "Lost" from the file name.
    missing->setAttribute ("name", "");
    missing->setAttribute ("bypass", "1");
    missing->setAttribute ("recvMidi", "0");
    missing->setAttribute ("mix", 0.5);
    missing->setAttribute ("gain", 1.25);
    missing->setAttribute ("state", "12.abc");
    chain.loadState (state, host.getFormatManager(), {});
    // The chain may report from anywhere: the notice arrives as a message.
    EXPECT_TRUE (panel.getStatusText().isEmpty());
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.getStatusText().isNotEmpty(); }, 2000));
    EXPECT_EQ (panel.getStatusText(), "Slot 2: Lost not found - kept, will re-save");
    EXPECT_EQ (panel.visibleNotice(), panel.getStatusText());
    // The kept slot still shows, and the chain saves it again as it came.
    EXPECT_EQ (panel.visibleStripCount(), 3);
    const auto again = chain.saveState();
    ASSERT_NE (again->getChildByName ("Slot"), nullptr);
    // The comparison is strict about attribute order as well (the false argument), so the chain
    // must write the slot back with the same attributes, values and order. The original element
    // belongs to the state above, which lives to the end of the test.
    EXPECT_TRUE (again->getChildByName ("Slot")->isEquivalentTo (missing, false)) << again->toString();

    // With no name to show at all, the notice falls back to the word "effect".
    panel.showSlotMissingNotice (0, {});
    EXPECT_EQ (panel.getStatusText(), "Slot 1: effect not found - kept, will re-save");
}

TEST_F (MixerOverChain, KeptInsideItsParentAndTheMeterFollowsTheOutput)
{
    parent.setSize (400, 300);
    panel.setTopLeftPosition (380, 290);
    panel.tick();
    // Across, the furthest right that fits is 400 - 330 = 70. Down, 300 - 321 is negative, so the
    // top edge wins and y becomes 0, which keeps the title bar in reach.
    EXPECT_EQ (panel.getPosition(), juce::Point<int> (70, 0)); // the parent is lower than the panel

    left = 0.999f;
    panel.tick();
    EXPECT_TRUE (panel.meter().clipLatched);
    // The level goes back to silence before the click, or a later tick would latch the clip again.
    left = 0.0f;
    bench.click (panel.layout().meterArea.getCentre().toInt());
    EXPECT_FALSE (panel.meter().clipLatched);

    // Moving by the title bar reports the place, and the end of the drag once.
    std::vector<juce::Point<int>> moves, ends;
    panel.onDragMoved = [&] (juce::Point<int> p) { moves.push_back (p); };
    panel.onDragEnded = [&] (juce::Point<int> p) { ends.push_back (p); };
    test::ComponentBench window (parent); // the pointer moves over the window, not the panel
    // The press lands at (100, 15) inside the panel, which sits at (70, 0). Moving the pointer by
    // (-10, +10) must therefore end at (60, 10).
    window.drag ({ 170, 15 }, { 160, 25 });
    ASSERT_FALSE (moves.empty());
    ASSERT_EQ (ends.size(), 1u);
    EXPECT_EQ (ends[0], juce::Point<int> (60, 10));
    int closes = 0;
    panel.onClose = [&] { ++closes; };
    bench.click (panel.layout().closeButtonArea.getCentre().toInt());
    EXPECT_EQ (closes, 1);
}

TEST_F (MixerOverChain, LentLearnControlsFillTheAutomationRow)
{
    juce::TextButton help ("?"), clear ("x"), learn ("Learn");
    juce::ComboBox selector;
    panel.resized();
    panel.lendAutomationWidgets (&help, &selector, &clear, &learn);
    const auto row = panel.layout().automationRowArea.toNearestInt();
    // The row is filled from both ends: a square help button on the left, Learn and then clear on
    // the right, and the selector takes what remains between them, with gaps of 4 pixels.
    EXPECT_EQ (help.getBounds(), juce::Rectangle<int> (row.getX(), row.getY(), row.getHeight(), row.getHeight()));
    EXPECT_EQ (learn.getRight(), row.getRight());
    EXPECT_EQ (clear.getRight(), learn.getX() - 4);
    EXPECT_EQ (selector.getX(), help.getRight() + 4);
    EXPECT_EQ (selector.getRight(), clear.getX() - 4);
    EXPECT_GE (learn.getWidth(), 86);
    EXPECT_EQ (learn.getParentComponent(), &panel);
    // The widgets are locals and are destroyed before the fixture's panel, so the panel has to
    // give them up while they still exist.
    panel.releaseAutomationWidgets();
}

TEST_F (MixerOverChain, LoadsIntoSlotsAndNamesAGeneratorThatFailed)
{
    // A file that holds no plug-in leaves the slot as it was and shows no notice.
    const auto junk = sandbox.scanFolder.getChildFile ("Junk.vst3");
    junk.create();
    panel.loadEffectIntoSlot (0, junk);
    // The latency callback runs after a failed load too, which makes it the sign that loading is
    // over. Checking the empty slot without this wait would pass before the load had even been
    // tried.
    ASSERT_TRUE (test::pumpUntil ([&] { return latencyRefreshes == 1; }));
    EXPECT_EQ (chain.slot (0).plugin, nullptr);
    EXPECT_TRUE (panel.getStatusText().isEmpty());

    panel.loadEffectIntoSlot (1, juce::File (sandbox.install ("GkFxGain")));
    ASSERT_TRUE (test::pumpUntil ([&] { return latencyRefreshes == 2; }));
    ASSERT_NE (chain.slot (1).plugin, nullptr);
    EXPECT_EQ (chain.slot (1).name, "GkFxGain");
    // Slot 0 is still empty, yet it keeps its strip: the last occupied index is 1, so 1 + 2 = 3
    // strips show.
    EXPECT_EQ (panel.visibleStripCount(), 3);

    panel.loadMidiGenerator (junk);
    // The status was checked to be empty above, so any text that appears now comes from the
    // generator load.
    ASSERT_TRUE (test::pumpUntil ([&] { return panel.getStatusText().isNotEmpty(); }));
    EXPECT_EQ (panel.getStatusText(), "MIDI GEN: could not load that plugin");
}

TEST_F (MixerOverChain, ThePickerOffersTheCatalogueAndBrowseLoadsAFile)
{
    sandbox.install ("GkFxGain");
    // A static call, so what it clears is not tied to one scanner. It runs before the scan and
    // again at the end, to keep results from passing between tests.
    hosting::PluginScanner::resetSharedQuickResultForTesting();
    hosting::PluginScanner scanner (glimmerkey::prefs::Preferences::instance(), [dir = sandbox.scanFolder] { return juce::Array<juce::File> { dir }; });
    scanner.runDeepScan();
    FxMixerSources sources;
    sources.chain = &chain;
    sources.synth = &host;
    sources.scanner = [&scanner] { return &scanner; };
    // Installed after the scan on purpose: the file exists for the browse row, but the catalogue
    // still holds one effect. Installing it earlier would break the counts of 1 below.
    const juce::File chosen (sandbox.install ("GkFxGain", "GkFxChosen"));
    juce::StringArray titles;
    // Takes the place of the file dialog: it notes the title and answers at once, so no window
    // opens and only the load itself has to be waited for.
    sources.choosePluginFile = [&] (const juce::String& title, std::function<void (const juce::File&)> answer) {
        titles.add (title);
        answer (chosen);
    };
    panel.setSources (sources);

    auto picker = panel.makeEffectPicker (2);
    ASSERT_EQ (picker->allItems().size(), 1u);
    // The scan does not know the fixture effect's rating: it is offered as an unknown one.
    EXPECT_EQ (picker->allItems()[0].name, "GkFxGain");
    EXPECT_FALSE (picker->allItems()[0].categorised);
    picker->onBrowse(); // the browse row
    EXPECT_EQ (titles.joinIntoString ("|"), "Load Effect");
    ASSERT_TRUE (test::pumpUntil ([&] { return chain.slot (2).plugin != nullptr; }));
    EXPECT_EQ (chain.slot (2).name, "GkFxChosen");

    picker = panel.makeEffectPicker (0);
    picker->getSearchBox().setText ("gain", true);
    // The search box reports its change through a message, so the filtered list is out of date
    // until this has run.
    test::runPostedMessages();
    ASSERT_EQ (picker->filteredItems().size(), 1u);
    picker->getSearchBox().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); // Return takes the first match
    ASSERT_TRUE (test::pumpUntil ([&] { return chain.slot (0).plugin != nullptr; }));
    EXPECT_EQ (chain.slot (1).plugin, nullptr);
    hosting::PluginScanner::resetSharedQuickResultForTesting();
}

TEST (FxMixerStores, TheMixerScalesAndPaintsFromTheStoresItIsGiven)
{
    // Stores apart from the process's (at 100 % with its green skin): the mixer must be sized by
    // this 150 % and paint this magenta.
    prefs::Preferences preferences;
    // Set before the panel is built, so the panel meets the 150 % from the start.
    preferences.uiScale = 150;
    test::OwnThemeStore own (juce::Colour (0xffff00ff));
    FxMixerPanel panel { preferences, own.themes };
    EXPECT_EQ (panel.preferredHeight(), scales::preferredHeight (1, 1.5f));
    panel.setSize (420, panel.preferredHeight());
    auto image = test::ImageProbe::blank (panel.getWidth(), panel.getHeight());
    {
        // The inner block ends the Graphics object, and with it the drawing, before the pixels are
        // read.
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
    }
    EXPECT_GT (test::ImageProbe::countColour (image, image.getBounds(), juce::Colour (0xffff00ff), 40), 0);
    // Not one pixel may have the shared store's accent: a single part painted from the wrong store
    // would show up here.
    EXPECT_EQ (test::ImageProbe::countColour (image, image.getBounds(), prefs::ThemeStore::instance().accent(), 8), 0);
}

// The rounded body reaches the panel's bottom edge at every scale: no see-through band under the
// meter labels that would still take the panel's clicks.
TEST (FxMixerStores, TheBodyFillsThePanelDownToItsBottomEdge)
{
    for (int scale : { 100, 150 })
    {
        SCOPED_TRACE (scale);
        prefs::Preferences preferences;
        preferences.uiScale = scale;
        FxMixerPanel panel { preferences, prefs::ThemeStore::instance() };
        panel.setSize (330, panel.preferredHeight());
        auto image = test::ImageProbe::blank (panel.getWidth(), panel.getHeight());
        {
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
        }
        const float s = (float) scale / 100.0f;
        const int bottom = panel.getHeight() - 1;
        // Just inside the body's lower edge, in the middle: opaque and the gradient's dark end.
        const auto inside = image.getPixelAt (panel.getWidth() / 2, bottom - (int) std::ceil (4.0f * s));
        EXPECT_EQ (inside.getAlpha(), 255);
        EXPECT_TRUE (test::ImageProbe::near (inside, juce::Colour (0xff0a0e18), 12)) << inside.toDisplayString (true);
        // The outline runs along the bottom, 2.5 units up.
        const int outlineY = panel.getHeight() - (int) std::round (2.5f * s) - 1;
        int outline = 0;
        // The line may be smoothed across neighbouring rows, so three rows are added up. Leaving
        // out 20 pixels at each side keeps the rounded corners out of the count.
        for (int y = outlineY - 1; y <= outlineY + 1; ++y)
            outline += test::ImageProbe::countColour (image, { 20, y, panel.getWidth() - 40, 1 }, juce::Colour (0xff334155), 24);
        EXPECT_GT (outline, panel.getWidth() / 2);
        test::writeReviewPicture (image, "mixer-body-to-bottom-" + juce::String (scale) + ".png");
    }
}

// Two mixers at once (two editor windows, or a test beside the app's): each one's pickers, open
// together in their call-out boxes, load into that mixer's own chain.
TEST_F (MixerOverChain, TwoMixersPickIntoTheirOwnChains)
{
    test::installHostXErrorHandler(); // the call-out boxes are windows on a bare X server
    sandbox.install ("GkFxGain");
    hosting::PluginScanner::resetSharedQuickResultForTesting();
    hosting::PluginScanner scanner (glimmerkey::prefs::Preferences::instance(), [dir = sandbox.scanFolder] { return juce::Array<juce::File> { dir }; });
    scanner.runDeepScan();
    // Declared before its panel, so the panel that points to it is destroyed first.
    FxChain otherChain;
    otherChain.prepare (48000.0, 256);
    FxMixerPanel other { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    // Both mixers share the host and the scanner and differ only in their chain, so an effect in
    // the wrong chain can only come from mixed-up pickers.
    for (auto [mixer, target] : { std::pair { &panel, &chain }, std::pair { &other, &otherChain } })
    {
        FxMixerSources sources;
        sources.chain = target;
        sources.synth = &host;
        sources.scanner = [&scanner] { return &scanner; };
        mixer->setSources (sources);
    }
    parent.addAndMakeVisible (other);
    other.setBounds (600, 100, 330, 321);

    // The pickers open inside the window the mixers float in.
    const auto openPickers = [this] {
        // Searches the window's children afresh on each call, because a box and its picker go away
        // after a pick and an older list would then hold dead pointers.
        std::vector<FxMixerPanel::FxPickerPopup*> found;
        for (auto* shown : parent.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (shown))
                for (auto* child : box->getChildren())
                    if (auto* picker = dynamic_cast<FxMixerPanel::FxPickerPopup*> (child))
                        found.push_back (picker);
        return found;
    };
    // The two pickers aim at different slots, 0 here and 1 in the other mixer, so a swap of either
    // the chain or the slot would be noticed.
    panel.openEffectPicker (0);
    other.openEffectPicker (1);
    ASSERT_TRUE (test::pumpUntil ([&] { return openPickers().size() == 2; })) << "both pickers are open at once";

    // Each picker opens at its own mixer's strip (the second mixer's is the one on the right),
    // whole inside the window.
    auto pickers = openPickers();
    for (auto* picker : pickers)
        EXPECT_TRUE (parent.getLocalBounds().contains (picker->getParentComponent()->getBounds()))
            << picker->getParentComponent()->getBounds().toString() << " runs past the window";
    // The order of the window's children says nothing about which mixer a picker belongs to. The
    // mixers stand at x 100 and x 600, so after sorting the last picker is the second mixer's.
    std::sort (pickers.begin(), pickers.end(), [] (auto* a, auto* b) { return a->getScreenX() < b->getScreenX(); });
    ASSERT_EQ (pickers.back()->allItems().size(), 1u);
    pickers.back()->pickItem (0);
    ASSERT_TRUE (test::pumpUntil ([&] { return otherChain.slot (1).plugin != nullptr; }));
    EXPECT_EQ (chain.slot (1).plugin, nullptr) << "the first mixer's chain is left alone";
    // A pick closes its own box only; the first mixer's picker must still be open and usable.
    ASSERT_TRUE (test::pumpUntil ([&] { return openPickers().size() == 1; }));

    openPickers().front()->pickItem (0);
    ASSERT_TRUE (test::pumpUntil ([&] { return chain.slot (0).plugin != nullptr; }));
    // The second chain got its effect in slot 1, so anything in its slot 0 would have come from
    // the first mixer's pick.
    EXPECT_EQ (otherChain.slot (0).plugin, nullptr);
    ASSERT_TRUE (test::pumpUntil ([&] { return openPickers().empty(); }));
    hosting::PluginScanner::resetSharedQuickResultForTesting();
}
