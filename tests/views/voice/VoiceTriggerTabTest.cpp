// The TRIG tab as a user meets it: the switch shows the pad card, "+" and "+ REJECT" add pads,
// hits the engine isolates while capture is armed become takes of the selected pad, and kits are
// saved and loaded through the tab, with a factory kit kept and a broken kit refused.
#include "views/voice/VoicePanelFixture.h"

#include "platform/FileChooserPresenter.h"
#include "processor/OneShotPlayer.h"
#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "voice/triggers/DrumKitFile.h"
#include "voice/triggers/TriggerSample.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include <sys/stat.h>

using namespace glimmerkey;
using views::VoiceSettingsComponent;

namespace
{
struct TriggerTab : test::VoicePanelFixture
{
    views::VoiceTrigTab& openTrig()
    {
        auto& p = open();
        p.selectTab (VoiceSettingsComponent::tabTrig);
        return p.trig;
    }
    /** The engine isolating one hit (as its analysis thread publishes it). */
    void hit (int axis, float peak = 0.4f)
    {
        voice::TriggerDetector::Capture c;
        c.means[(size_t) axis] = 1.0f;
        c.means[(size_t) ((axis + 1) % 16)] = 0.2f;
        c.windowPeak = peak;
        c.peakAtFreeze = peak * 0.6f;
        c.meanBrightness = 0.3f;
        engine.triggers().capture.publish (c);
        panel->tick();
    }
    juce::Point<int> inPanel (const juce::Component& c, juce::Point<int> p) const { return panel->getLocalPoint (&c, p); }
};
} // namespace

TEST_F (TriggerTab, TheSwitchShowsTheCardAndHitsBecomeTakesOfTheSelectedPad)
{
    auto& t = openTrig();
    EXPECT_FALSE (t.card->isVisible());
    t.active.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (t.card->isVisible());
    EXPECT_FALSE (engine.settings.triggersActive.load()); // nothing taught yet
    panel->tick();

    test::ComponentBench bench (*t.card);
    // The untaught pad points at where teaching starts: its takes card is outlined in green.
    const auto greenEdge = [&bench, &t] {
        const auto image = bench.render();
        const auto card = t.card->takesCardArea();
        return test::ComponentBench::countPixels (image, card.withHeight (2), [] (juce::Colour c) {
            return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 30;
        });
    };
    EXPECT_GT (greenEdge(), t.card->takesCardArea().getWidth() / 2);
    bench.click (t.card->addRect().getCentre());
    ASSERT_EQ (state.triggerPads.pads.size(), 2u);
    EXPECT_EQ (state.triggerPads.pads[1].name, "Trigger 2");
    EXPECT_EQ (t.nameEditor.getText(), "Trigger 2"); // the new pad is selected and its editors follow
    EXPECT_EQ (t.noteSelector.getSelectedId(), 38); // the selector's ids are the notes
    panel->repaint();
    bench.render();
    bench.click (t.card->addRejectRect().getCentre());
    ASSERT_EQ (state.triggerPads.pads.size(), 3u);
    EXPECT_EQ (warnings.back().first, "Reject pad added");

    // Select the first pad again, arm capture and make three hits.
    bench.render();
    bench.click (t.card->padRects()[0].getCentre());
    EXPECT_EQ (t.nameEditor.getText(), "Kick");
    t.card->capture.onClick();
    ASSERT_TRUE (t.teacher().isCapturing());
    EXPECT_TRUE (state.voiceInputEnabled); // capture switched live input on
    panel->tick(); // the engine now teaches
    EXPECT_TRUE (engine.settings.triggerTeaching.load());
    for (int i = 0; i < 3; ++i)
        hit (2, 0.2f + 0.2f * (float) i);
    EXPECT_EQ (state.triggerPads.pads[0].takeCount, 3);
    EXPECT_TRUE (engine.settings.triggersActive.load()); // taught and switched on: live

    // The take strip shows three taken slots and nine empty ones.
    const auto image = bench.render();
    const auto& takes = t.card->takeRects();
    const auto slotColour = [&] (int k) { return test::ComponentBench::pixel (image, takes[(size_t) k].getCentre()); };
    EXPECT_NE (slotColour (0), juce::Colour (0xff141922));
    EXPECT_EQ (slotColour (5), juce::Colour (0xff141922));
    // Beside them the count reads "3/12": its text is drawn right of the last take slot.
    const auto count = t.card->takeCountArea();
    ASSERT_FALSE (count.isEmpty());
    EXPECT_GT (count.getX(), takes[11].getRight());
    EXPECT_GT (test::ComponentBench::countPixels (image, count, [] (juce::Colour c) { return c.getBrightness() > 0.45f; }), 10);
    test::writeReviewPicture (image, "trigger_card_take_count.png");

    // Stopping capture switches the input off again.
    t.card->capture.onClick();
    EXPECT_FALSE (t.teacher().isCapturing());
    EXPECT_FALSE (state.voiceInputEnabled);
    EXPECT_EQ (greenEdge(), 0); // a taught pad needs no pointer
}

// The settings areas lie under a faint white wash, and the pad that fired lights half white at
// first, fading over the next ticks.
TEST_F (TriggerTab, SettingsAreasAreWashedAndAFiredPadFlashes)
{
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    state.triggerPads.pads[0].takeCount = 3; // taught: no green pointer on the takes card
    panel->tick();
    test::ComponentBench bench (*t.card);
    auto image = bench.render();
    const auto area = t.card->takesCardArea();
    ASSERT_FALSE (area.isEmpty());
    const auto wash = test::ComponentBench::pixel (image, { area.getX() + 3, area.getY() + 9 });
    EXPECT_EQ (wash.getAlpha(), 16);
    EXPECT_EQ (wash.withAlpha ((juce::uint8) 255), juce::Colours::white);

    const auto pad = t.card->padRects()[0];
    const juce::Point<int> spot { pad.getRight() - 8, pad.getCentreY() };
    const auto before = test::ComponentBench::pixel (image, spot);
    auto& detector = engine.triggers();
    detector.lastFiredSlot.store (0);
    detector.hitCounter.fetch_add (1);
    panel->tick();
    image = bench.render();
    test::writeReviewPicture (test::ComponentBench (*panel).render(), "voice-trig-fired-pad.png");
    const auto lit = test::ComponentBench::pixel (image, spot);
    const float white = (float) (lit.getRed() - before.getRed()) / (float) std::max (255 - before.getRed(), 1);
    EXPECT_GT (white, 0.35f);
    EXPECT_LT (white, 0.55f) << "a tenth of the countdown's ticks";
}

// The card is redrawn where something changes: a taught pad at rest costs no drawing per tick, an
// untaught one pulses its capture ring and pad, and a fired pad lights and fades in its own cell.
TEST_F (TriggerTab, TheCardRepaintsOnlyWhatPulsesOrFlashes)
{
    struct RepaintLog : juce::CachedComponentImage
    {
        std::vector<juce::Rectangle<int>> areas;
        int whole = 0;
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++whole;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.push_back (area);
            return true;
        }
        void releaseResources() override {}
    };
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    state.triggerPads.pads[0].takeCount = 3;
    panel->tick();
    panel->tick();
    auto* log = new RepaintLog();
    t.card->setCachedComponentImage (log);
    log->whole = 0; // installing it asks for one whole redraw
    panel->tick();
    EXPECT_EQ (log->whole, 0) << "a pad at rest is not redrawn at every tick";
    EXPECT_TRUE (log->areas.empty());

    // A pad that fires lights in its own cell.
    auto& detector = engine.triggers();
    detector.lastFiredSlot.store (0);
    detector.hitCounter.fetch_add (1);
    panel->tick();
    const auto cell = t.card->padRects()[0].expanded (2);
    ASSERT_FALSE (log->areas.empty());
    for (const auto& r : log->areas)
        EXPECT_TRUE (cell.contains (r)) << r.toString();

    // An untaught pad pulses: its capture ring and cell are redrawn each tick.
    state.triggerPads.pads[0].takeCount = 0;
    for (int i = 0; i < 6; ++i)
        panel->tick(); // the flash has ended
    log->areas.clear();
    log->whole = 0;
    panel->tick();
    const auto ring = t.card->capture.getBounds();
    EXPECT_TRUE (std::any_of (log->areas.begin(), log->areas.end(), [&] (auto r) { return r.contains (ring.expanded (6)); }));
    EXPECT_TRUE (std::any_of (log->areas.begin(), log->areas.end(), [&] (auto r) { return r.contains (t.card->padRects()[0]); }));
    t.card->setCachedComponentImage (nullptr);
}

TEST_F (TriggerTab, KitsSaveAndLoadThroughTheTabAndBadKitsChangeNothing)
{
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    auto& pads = state.triggerPads.pads;
    pads[0].takeCount = 2;
    pads[0].templateCount = 2;
    pads[0].bank[0][1] = 1.0f;
    pads[0].note = 40;
    const auto folder = voice::DrumKitFile::kitsFolder();
    folder.createDirectory();

    // A chosen name with another extension is saved as .gkkit, and the label names it.
    ASSERT_TRUE (t.writeKitFile (folder.getChildFile ("Beatbox.txt"), true));
    const auto kit = folder.getChildFile ("Beatbox.gkkit");
    EXPECT_TRUE (kit.existsAsFile());
    EXPECT_EQ (t.kitName.getText(), "Beatbox");
    EXPECT_EQ (warnings.back().first, "Kit saved");

    // A fresh panel over a fresh state loads it back.
    panel.reset();
    state.triggerPads = {};
    auto& fresh = openTrig();
    ASSERT_TRUE (fresh.loadKit (kit));
    ASSERT_EQ (state.triggerPads.pads.size(), 1u);
    EXPECT_EQ (state.triggerPads.pads[0].note, 40);
    EXPECT_EQ (state.triggerPads.pads[0].takeCount, 2);
    EXPECT_EQ (fresh.kitName.getText(), "Beatbox");

    // A broken kit leaves the pads as they were and says why.
    const auto broken = folder.getChildFile ("Broken.gkkit");
    broken.replaceWithText ("<GKKit><Trig name=");
    EXPECT_FALSE (fresh.loadKit (broken));
    EXPECT_EQ (warnings.back().first, "Could not load the kit");
    EXPECT_EQ (state.triggerPads.pads[0].note, 40);

    // A factory kit is never written over; SAVE over it falls to save-as instead.
    const auto factory = folder.getChildFile ("Starter.gkkit");
    factory.replaceWithText ("<?xml version=\"1.0\"?>\r\n<GKKit factory=\"1\"><Trig name=\"Kick\"/></GKKit>");
    const auto before = factory.loadFileAsString();
    EXPECT_FALSE (fresh.writeKitFile (factory, false));
    EXPECT_EQ (warnings.back().first, "Factory kit kept");
    EXPECT_EQ (factory.loadFileAsString(), before);
    EXPECT_EQ (fresh.kitName.getText(), "Beatbox"); // the open kit stays the one that was written
}

TEST_F (TriggerTab, TheGuardFollowsTwoMeasuredHitsAndEachDecisionSaysWhy)
{
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    auto& detector = engine.triggers();

    t.armGuardFromHits(); // what the GUARD knob's right-click menu runs
    EXPECT_TRUE (detector.guardArmed.load());
    EXPECT_EQ (warnings.back().first, "GUARD: play it");

    struct Case
    {
        float measured, guard;
        const char *title, *detail;
    };
    const Case cases[] = {
        { 100.0f, 80.0f, "GUARD set from your hands", "100 ms between hits -> 80 ms guard." },
        { 400.0f, 250.0f, "GUARD set from your hands", "400 ms between hits -> 250 ms guard." },
        { -2.0f, 250.0f, "GUARD unchanged", "Didn't hear two hits - right-click the knob to retry." },
    };
    for (const auto& c : cases)
    {
        detector.guardResultMs.store (c.measured);
        panel->tick();
        EXPECT_EQ (detector.guardResultMs.load(), -1.0f) << c.measured; // consumed once
        EXPECT_EQ (state.triggerPads.pads[0].guardMs, c.guard) << c.measured;
        EXPECT_EQ (t.guard.getValue(), (double) c.guard) << c.measured;
        EXPECT_EQ (warnings.back(), std::make_pair (juce::String (c.title), juce::String (c.detail))) << c.measured;
    }
    const auto shown = warnings.size();
    panel->tick();
    EXPECT_EQ (warnings.size(), shown); // nothing more to report

    voice::TriggerDetector::Decision d;
    d.code = voice::TriggerDetector::belowFloor;
    d.bestSimilarity = 0.61f;
    d.similarityFloor = 0.7f;
    d.bestSlot = 0;
    detector.decision.publish (d);
    panel->tick();
    EXPECT_TRUE (t.status.startsWith ("shape too far   score 0.61 / bar 0.70")) << t.status;
    EXPECT_TRUE (t.status.endsWith ("Kick\nClose to Kick but under its bar. If that WAS it, click a chip to reteach one take.")) << t.status;
    d.bestSlot = 7; // a pad the list does not have
    d.code = voice::TriggerDetector::tooQuiet;
    detector.decision.publish (d);
    panel->tick();
    EXPECT_TRUE (t.status.endsWith ("?\nToo quiet for pad: hit harder, or CLEAR and teach softer takes.")) << t.status;

    // A fired pad flashes for five ticks.
    test::ComponentBench bench (*t.card);
    const auto spot = t.card->padRects()[0].getCentre().withY (t.card->padRects()[0].getY() + 3);
    const auto before = test::ComponentBench::pixel (bench.render(), spot);
    detector.lastFiredSlot.store (0);
    detector.hitCounter.fetch_add (1);
    panel->tick();
    EXPECT_NE (test::ComponentBench::pixel (bench.render(), spot), before);
    for (int i = 0; i < 4; ++i)
        panel->tick();
    EXPECT_NE (test::ComponentBench::pixel (bench.render(), spot), before);
    panel->tick();
    EXPECT_EQ (test::ComponentBench::pixel (bench.render(), spot), before);
}

TEST_F (TriggerTab, AFileDroppedOnAPadBecomesItsSampleAndElsewhereItBecomesTheInput)
{
    std::vector<int> slotsSet;
    ctx.setTriggerSample = [&slotsSet] (int slot, const juce::AudioBuffer<float>&) { slotsSet.push_back (slot); };
    state.triggerPads.pads.push_back (voice::VoiceTrigger::defaultKick());
    state.triggerPads.pads.back().name = "Second";
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    panel->tick();
    test::ComponentBench (*t.card).render(); // lays out the pads
    const auto hit = writeSungLine (root / "hit.wav", { 60 }, 0.1);
    ASSERT_TRUE (hit.existsAsFile());

    panel->filesDropped ({ hit.getFullPathName() }, inPanel (*t.card, t.card->padRects()[1].getCentre()).x,
                         inPanel (*t.card, t.card->padRects()[1].getCentre()).y);
    EXPECT_EQ (t.teacher().selectedIndex(), 1) << "the pad it landed on is selected";
    EXPECT_EQ (state.triggerPads.pads[1].samplePath, hit.getFullPathName());
    EXPECT_TRUE (state.triggerPads.pads[0].samplePath.isEmpty());
    EXPECT_EQ (slotsSet, (std::vector<int> { 1 }));
    EXPECT_EQ (t.sampleButton.getButtonText(), "hit.wav");
    EXPECT_FALSE (recorder.isFileSource()) << "a pad's sample is not the input";

    // A broken file on a pad says so and keeps the pad's sample.
    const auto broken = root / "broken.wav";
    broken.replaceWithText ("not audio");
    panel->filesDropped ({ broken.getFullPathName() }, inPanel (*t.card, t.card->padRects()[1].getCentre()).x,
                         inPanel (*t.card, t.card->padRects()[1].getCentre()).y);
    EXPECT_EQ (warnings.back().first, "Could not load the sample");
    EXPECT_EQ (warnings.back().second, "broken.wav: it is not an audio file a pad can play") << "and why";
    EXPECT_EQ (state.triggerPads.pads[1].samplePath, hit.getFullPathName());

    // Outside the pads (the tab's empty bottom) the file is played as the input.
    int loaded = -1;
    panel->onFileLoaded = [&loaded] (bool ok) { loaded = ok ? 1 : 0; };
    panel->filesDropped ({ hit.getFullPathName() }, 4, panel->getHeight() - 4);
    test::runMessagesUntil ([&] { return loaded >= 0; }, 2000);
    panel->onFileLoaded = nullptr;
    EXPECT_EQ (loaded, 1);
    EXPECT_TRUE (recorder.isFileSource());
}

TEST_F (TriggerTab, ThePadEditorsOfferTheirRangesAndTheSampleChooserItsFiles)
{
    struct Choosers : platform::FileChooserPresenter
    {
        Request asked;
        juce::File answer;
        void chooseFile (const Request& request, Answer done) override
        {
            asked = request;
            done (answer);
        }
    } choosers;
    ctx.fileChoosers = &choosers;
    std::vector<int> slotsSet;
    ctx.setTriggerSample = [&slotsSet] (int slot, const juce::AudioBuffer<float>&) { slotsSet.push_back (slot); };
    auto& t = openTrig();

    EXPECT_EQ (t.guard.getMinimum(), 30.0);
    EXPECT_EQ (t.guard.getMaximum(), 250.0);
    EXPECT_EQ (t.guard.getInterval(), 5.0);
    EXPECT_EQ (t.nameEditor.getTextToShowWhenEmpty(), "trigger name");

    ASSERT_EQ (t.noteSelector.getNumItems(), 61);
    EXPECT_EQ (t.noteSelector.getItemId (0), 24);
    EXPECT_EQ (t.noteSelector.getItemId (60), 84);
    EXPECT_EQ (t.noteSelector.getItemText (12), "C3   36");
    t.noteSelector.setSelectedId (40, juce::sendNotificationSync);
    EXPECT_EQ (state.triggerPads.pads[0].note, 40);
    EXPECT_EQ (t.noteSelector.getText(), "E3   40");

    choosers.answer = writeSungLine (root / "pad.wav", { 60 }, 0.1);
    t.sampleButton.onClick();
    EXPECT_EQ (choosers.asked.title, "Assign sample");
    EXPECT_EQ (choosers.asked.patterns, "*.wav;*.aif;*.aiff;*.mp3;*.flac");
    EXPECT_EQ (state.triggerPads.pads[0].samplePath, choosers.answer.getFullPathName());
    EXPECT_EQ (slotsSet, (std::vector<int> { 0 }));

    // A file the pad cannot take, from the button: it said nothing, and the pad kept its sample.
    const auto kept = choosers.answer;
    choosers.answer = root / "notes.wav";
    ASSERT_TRUE (choosers.answer.replaceWithText ("not audio"));
    warnings.clear();
    t.sampleButton.onClick();
    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings.back().first, "Could not load the sample");
    EXPECT_EQ (warnings.back().second, "notes.wav: it is not an audio file a pad can play");
    EXPECT_EQ (state.triggerPads.pads[0].samplePath, kept.getFullPathName());
}

// The processor plays pad n's sample from its slot n, so the slots follow the pads: after DELETE
// the pads behind the removed one bring their samples down with them, and a kit whose pad has no
// sample leaves that slot silent instead of playing the old kit's.
TEST_F (TriggerTab, EverySlotHoldsItsOwnPadsSampleAfterADeleteOrAKitLoad)
{
    struct Choosers : platform::FileChooserPresenter
    {
        juce::File answer;
        void chooseFile (const Request&, Answer done) override { done (answer); }
    } choosers;
    ctx.fileChoosers = &choosers;
    std::array<int, 8> slotLength;
    slotLength.fill (-1);
    ctx.setTriggerSample = [&slotLength] (int slot, const juce::AudioBuffer<float>& sample) {
        slotLength[(size_t) slot] = sample.getNumSamples();
    };
    state.triggerPads.pads.push_back (voice::VoiceTrigger::defaultKick());
    state.triggerPads.pads.push_back (voice::VoiceTrigger::defaultKick());
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    const double seconds[3] = { 0.1, 0.2, 0.3 };
    for (int pad = 0; pad < 3; ++pad)
    {
        t.teacher().select (pad);
        choosers.answer = writeSungLine (root / ("pad" + juce::String (pad) + ".wav"), { 60 }, seconds[pad]);
        t.sampleButton.onClick();
    }
    const std::array<int, 3> loaded = { slotLength[0], slotLength[1], slotLength[2] };
    ASSERT_LT (loaded[0], loaded[1]);
    ASSERT_LT (loaded[1], loaded[2]);

    t.teacher().select (0);
    t.deletePad.onClick();
    ASSERT_EQ (state.triggerPads.pads.size(), 2u);
    EXPECT_EQ (slotLength[0], loaded[1]);
    EXPECT_EQ (slotLength[1], loaded[2]);
    EXPECT_EQ (slotLength[2], 0) << "the slot behind the last pad still plays a sample";

    const auto kit = root / "Plain.gkkit";
    kit.replaceWithText ("<?xml version=\"1.0\"?>\r\n<GKKit><Trig name=\"Kick\"/></GKKit>");
    ASSERT_TRUE (t.loadKit (kit));
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ (slotLength[(size_t) slot], 0) << "slot " << slot << " kept the old kit's sample";
}

// SAVE KIT on screen: a left click writes over the open kit, a right click asks for a new name.
// The release of a right click reaches the button after the system has dropped the released
// button from the current modifiers, so the button must go by the click's own buttons.
TEST_F (TriggerTab, RightClickOnSaveKitAsksForANewKitAndLeftClickWritesTheOpenOne)
{
    struct Choosers : platform::FileChooserPresenter
    {
        std::vector<Request> asked;
        void chooseFile (const Request& request, Answer done) override
        {
            asked.push_back (request);
            done (juce::File());
        }
    } choosers;
    ctx.fileChoosers = &choosers;
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    const auto folder = voice::DrumKitFile::kitsFolder();
    folder.createDirectory();
    const auto kit = folder.getChildFile ("Open.gkkit");
    ASSERT_TRUE (t.writeKitFile (kit, true));
    const auto written = kit.getLastModificationTime();
    ASSERT_TRUE (kit.setLastModificationTime (written - juce::RelativeTime::hours (1)));

    test::installHostXErrorHandler(); // a bare X server, no window manager
    panel->addToDesktop (0);
    panel->setVisible (true);
    ASSERT_TRUE (t.saveKitButton.isShowing());
    auto* peer = panel->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = panel->getLocalPoint (&t.saveKitButton, t.saveKitButton.getLocalBounds().getCentre()).toFloat();
    auto press = [&] (juce::ModifierKeys button) {
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f, now);
        juce::ModifierKeys::currentModifiers = button;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, button, 0.0f, 0.0f, now + 1);
        juce::ModifierKeys::currentModifiers = {}; // as the system leaves it before the release arrives
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f, now + 2);
    };

    press (juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (choosers.asked.size(), 1u);
    EXPECT_EQ (choosers.asked[0].title, "Save kit");
    EXPECT_TRUE (choosers.asked[0].forSaving);
    EXPECT_EQ (choosers.asked[0].startingPoint, folder.getChildFile ("Kit.gkkit"));
    EXPECT_LT (kit.getLastModificationTime(), written); // the open kit was not written over

    press (juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (choosers.asked.size(), 1u);
    EXPECT_GE (kit.getLastModificationTime(), written);
    EXPECT_EQ (warnings.back().first, "Kit saved");
    panel->removeFromDesktop();
}

// The grid grows with the pads: "+" keeps adding pads up to eight (and "+ REJECT" stays offered
// while it may be), without the window being resized or the tab shown again in between.
TEST_F (TriggerTab, PlusAddsPadsUpToEightAndTheGridMakesRoomForEach)
{
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    test::ComponentBench bench (*t.card);
    for (int expected = 2; expected <= 6; ++expected)
    {
        bench.render();
        ASSERT_FALSE (t.card->addRect().isEmpty()) << "no + slot with " << state.triggerPads.pads.size() << " pads";
        EXPECT_FALSE (t.card->addRejectRect().isEmpty()) << "no + REJECT slot with " << state.triggerPads.pads.size() << " pads";
        bench.click (t.card->addRect().getCentre());
        ASSERT_EQ (state.triggerPads.pads.size(), (size_t) expected);
    }
    bench.render();
    bench.click (t.card->addRejectRect().getCentre());
    ASSERT_EQ (state.triggerPads.pads.size(), 7u);
    EXPECT_TRUE (state.triggerPads.pads.back().isReject());
    bench.render();
    bench.click (t.card->addRect().getCentre());
    ASSERT_EQ (state.triggerPads.pads.size(), 8u);
    bench.render();
    EXPECT_TRUE (t.card->addRect().isEmpty()); // eight pads: nothing more to add
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (t.card->padRects()[(size_t) i].isEmpty()) << "pad " << i << " has no cell";
    test::writeReviewPicture (test::ComponentBench (*panel).render(), "voice-trig-eight-pads.png");

    // Deleting down to one pad gives the grid back its single row.
    const int tallGrid = t.card->getHeight();
    while (state.triggerPads.pads.size() > 1)
        t.deletePad.onClick();
    EXPECT_LT (t.card->getHeight(), tallGrid);
}

TEST_F (TriggerTab, WithTriggersOffTheTabSaysWhatTheSwitchDoes)
{
    auto& t = openTrig();
    ASSERT_FALSE (t.active.getToggleState());
    ASSERT_TRUE (t.notice.isVisible());
    EXPECT_TRUE (t.notice.getText().startsWith ("Triggers are off.\n"));
    EXPECT_TRUE (t.notice.getText().contains ("Your sung notes are untouched either way.")) << t.notice.getText();
    test::writeReviewPicture (test::ComponentBench (*panel).render(), "voice-trig-off-notice.png");
}

// The trigger delay line counts the identity wait of the pad the user picked on the card.
TEST_F (TriggerTab, TheTriggerDelayFollowsThePadPickedOnTheCard)
{
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    test::ComponentBench bench (*t.card);
    bench.render();
    bench.click (t.card->addRect().getCentre());
    t.typeSelector.setSelectedId (voice::triggerHiHat + 1, juce::sendNotificationSync);
    bench.render();
    bench.click (t.card->padRects()[0].getCentre());
    panel->tick();
    EXPECT_FALSE (panel->delayLine.getTooltip().contains ("hi-hat")) << panel->delayLine.getTooltip();
    bench.click (t.card->padRects()[1].getCentre());
    panel->tick();
    EXPECT_TRUE (panel->delayLine.getTooltip().contains ("(this hi-hat, 2 frames")) << panel->delayLine.getTooltip();
}

// The detector's decisions are explained and logged while the TRIG card shows them, not while
// the user works on another tab.
TEST_F (TriggerTab, DecisionsAreReadAndLoggedOnlyWhileTheCardShows)
{
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);
    auto& detector = engine.triggers();
    panel->selectTab (VoiceSettingsComponent::tabInput);
    voice::TriggerDetector::Decision d;
    d.code = voice::TriggerDetector::tooQuiet;
    d.bestSlot = 0;
    detector.decision.publish (d);
    panel->tick();
    EXPECT_TRUE (t.status.isEmpty()) << t.status;
    EXPECT_FALSE (t.diagnosticLog.existsAsFile());
    panel->selectTab (VoiceSettingsComponent::tabTrig);
    panel->tick();
    EXPECT_TRUE (t.status.startsWith ("too quiet")) << t.status;
    EXPECT_TRUE (t.diagnosticLog.existsAsFile());
}

// A kit names long samples: LOAD KIT returns at once with its pads showing "Loading", the
// processor's player reads each file on its own thread, and the pad plays (and shows its picture)
// once it is in. A pipe chosen for a pad is refused at once, and the pad keeps its sample.
TEST_F (TriggerTab, AKitOfLongSamplesOpensAtOnceAndAPadPlaysOnceItsSampleIsIn)
{
    voice::PercussiveTriggerEvent hits;
    processor::OneShotPlayer shots { hits };
    std::atomic<bool> decodeMayRun { false };
    // A test that stops early still lets the held decode end (the player waits for it).
    const std::shared_ptr<void> release (nullptr, [&decodeMayRun] (void*) { decodeMayRun = true; });
    shots.setDecoder ([&decodeMayRun] (const juce::String& path, double rate, juce::String* problem) {
        while (! decodeMayRun.load())
            juce::Thread::sleep (1);
        return voice::loadTriggerSampleFile (path, rate, problem);
    });
    // As the window wires it: the player decodes, the panel hears back on the message thread.
    ctx.loadTriggerSample = [&shots] (int slot, const juce::String& path, voice::TriggerSampleLoaded done) {
        return shots.loadPadInBackground (slot, path, 44100.0, [done] (const voice::TriggerSampleLoad& load) {
            juce::MessageManager::callAsync ([done, load] { done (load); });
        });
    };
    struct Choosers : platform::FileChooserPresenter
    {
        juce::File answer;
        void chooseFile (const Request&, Answer done) override { done (answer); }
    } choosers;
    ctx.fileChoosers = &choosers;
    auto& t = openTrig();
    t.active.setToggleState (true, juce::sendNotificationSync);

    const auto longSample = writeSungLine (root / "long.wav", { 48, 52, 55 }, 3.5);
    const auto kit = root / "Long.gkkit";
    kit.replaceWithText ("<?xml version=\"1.0\"?>\r\n<GKKit><Trig name=\"Tom\" sample=\"" + longSample.getFullPathName() + "\"/></GKKit>");
    ASSERT_TRUE (t.loadKit (kit));
    const auto& pad = state.triggerPads.pads[0];
    EXPECT_EQ (pad.samplePath, longSample.getFullPathName()) << "the kit's pad names its file while it loads";
    EXPECT_FALSE (pad.sampleThumbValid);
    EXPECT_TRUE (shots.isLoadingPad (0));
    EXPECT_EQ (shots.bufferLength (0), 0);
    EXPECT_EQ (t.sampleButton.getButtonText(), "Loading long.wav...");

    decodeMayRun = true;
    ASSERT_TRUE (test::runMessagesUntil ([&] { return state.triggerPads.pads[0].sampleThumbValid; }, 4000));
    EXPECT_EQ (t.sampleButton.getButtonText(), "long.wav");
    EXPECT_GT (shots.bufferLength (0), 44100 * 3);
    shots.startOneShot (0, 1.0f, true);
    float loudest = 0.0f;
    for (int block = 0; block < 20; ++block) // its first second
    {
        juce::AudioBuffer<float> audio (2, 2205);
        audio.clear();
        shots.process (audio, 2205);
        loudest = std::max (loudest, audio.getMagnitude (0, 2205));
    }
    EXPECT_GT (loudest, 0.01f) << "the pad plays its sample";

    const auto pipe = root / "pad.wav";
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    choosers.answer = pipe;
    warnings.clear();
    const int length = shots.bufferLength (0);
    t.sampleButton.onClick();
    ASSERT_EQ (warnings.size(), 1u);
    EXPECT_EQ (warnings.back().first, "Could not load the sample");
    EXPECT_EQ (warnings.back().second, "pad.wav: it is not a file but a pipe or a device");
    EXPECT_EQ (state.triggerPads.pads[0].samplePath, longSample.getFullPathName());
    EXPECT_FALSE (shots.isLoadingPad (0));
    EXPECT_EQ (shots.bufferLength (0), length);
    EXPECT_EQ (t.sampleButton.getButtonText(), "long.wav");
}
