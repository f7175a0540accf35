// The panel's 30-per-second step repaints its surface only when its picture changed: a panel
// with nothing new to show paints nothing, a level that moves or a playhead that goes on repaints
// it, and every pixel a step changes lies in what it repainted.
#include "VoicePanelFixture.h"

#include "support/MessagePump.h"
#include "voice/engine/VoiceEngineSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace glimmerkey;

namespace
{
/** Notes every area of the panel asked to be repainted: a cached image hears each repaint of
    its component (and of the children inside it) before the peer does. */
struct SurfaceRepaintLog : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back ({ 0, 0, 1 << 20, 1 << 20 });
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}
    bool covers (juce::Rectangle<int> r) const
    {
        for (const auto& a : areas)
            if (a.contains (r))
                return true;
        return false;
    }
    std::vector<juce::Rectangle<int>> areas;
};

struct VoicePanelRepaints : test::VoicePanelFixture
{
    views::VoiceSettingsComponent& shown()
    {
        auto& p = open();
        p.setVisible (true);
        log = new SurfaceRepaintLog();
        p.setCachedComponentImage (log); // the panel owns it
        return p;
    }
    void pushTone (float amplitude)
    {
        std::vector<float> block (512);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = amplitude * (float) std::sin (0.07 * (double) i);
        const float* channels[] = { block.data() };
        recorder.pushBlock (channels, 1, (int) block.size());
    }
    /** `blocks` blocks of silence from the input. */
    void pushSilence (int blocks)
    {
        std::vector<float> block (512, 0.0f);
        const float* channels[] = { block.data() };
        for (int i = 0; i < blocks; ++i)
            recorder.pushBlock (channels, 1, (int) block.size());
    }
    /** A file of a sung line of `notes` loaded into the panel, as its file button loads one, and
        waited for: 1 loaded, 0 refused, -1 still loading. */
    int loadSungLine (views::VoiceSettingsComponent& p, const std::vector<int>& notes)
    {
        const auto file = writeSungLine (root.get().getChildFile ("line.wav"), notes, 0.4);
        int loaded = -1;
        p.onFileLoaded = [&] (bool ok) { loaded = ok ? 1 : 0; };
        p.loadInputFile (file.getFullPathName());
        test::runMessagesUntil ([&] { return loaded >= 0; }, 2000);
        p.onFileLoaded = nullptr;
        return loaded;
    }
    SurfaceRepaintLog* log = nullptr;
};
} // namespace

TEST_F (VoicePanelRepaints, AStepRepaintsTheSurfaceOnlyWhenItsPictureChanged)
{
    auto& p = shown();
    ASSERT_TRUE (recorder.start (48000.0, false));
    p.tick();
    const auto& l = p.lastLayout();
    for (const auto& part : { l.status, l.micFileSwitch, l.cards, l.meter })
        EXPECT_TRUE (log->covers (part)) << "the first step paints " << part.toString();

    // Nothing new: the voice is silent and nothing was touched.
    for (int i = 0; i < 5; ++i)
        p.tick();
    log->areas.clear();
    for (int i = 0; i < 5; ++i)
        p.tick();
    for (const auto& part : { l.status, l.micFileSwitch, l.cardRects[0], l.cardRects[2], l.meter })
        EXPECT_FALSE (log->covers (part)) << "a step with nothing new repaints " << part.toString();

    // A tone moves the meter and the audio card.
    pushTone (0.5f);
    log->areas.clear();
    p.tick();
    EXPECT_TRUE (log->covers (l.meter));
    EXPECT_TRUE (log->covers (l.cardRects[0]));

    // The level falls while the input runs silent, so the meter keeps moving, and holds still
    // once the level is below what the meter shows, though silence keeps arriving.
    int meterSteps = 0;
    for (int i = 0; i < 600; ++i)
    {
        pushTone (0.0f);
        log->areas.clear();
        p.tick();
        meterSteps += log->covers (l.meter) ? 1 : 0;
    }
    EXPECT_GT (meterSteps, 100);
    log->areas.clear();
    for (int i = 0; i < 10; ++i)
    {
        pushTone (0.0f);
        p.tick();
    }
    EXPECT_FALSE (log->covers (l.meter));
}

TEST_F (VoicePanelRepaints, TheFileOverviewRepaintsWhenItsPlayheadMoves)
{
    auto& p = shown();
    ASSERT_EQ (loadSungLine (p, { 60, 64 }), 1);
    for (int i = 0; i < 5; ++i)
        p.tick();
    const auto zone = p.lastLayout().dropZone;
    ASSERT_FALSE (zone.isEmpty());
    log->areas.clear();
    p.tick();
    EXPECT_FALSE (log->covers (zone)) << "a paused file's overview holds still";

    // The playhead moves as the file plays on: the overview follows.
    ASSERT_TRUE (recorder.start (48000.0, false));
    p.toggleFilePlay();
    pushSilence (20);
    log->areas.clear();
    p.tick();
    EXPECT_TRUE (log->covers (zone));
}

namespace
{
/** The panel as the screen shows it: drawn whole, as a window paints it after a step. */
juce::Image panelPicture (views::VoiceSettingsComponent& p) { return p.createComponentSnapshot (p.getLocalBounds(), false, 1.0f); }

/** The pixels of `before` and `after` that differ and lie outside every repainted area. */
int unrepaintedChanges (const juce::Image& before, const juce::Image& after, const std::vector<juce::Rectangle<int>>& areas)
{
    const juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly), b (after, juce::Image::BitmapData::readOnly);
    int stale = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (a.getPixelColour (x, y) != b.getPixelColour (x, y)
                && std::none_of (areas.begin(), areas.end(), [x, y] (const auto& r) { return r.contains (x, y); }))
                ++stale;
    return stale;
}
} // namespace

TEST_F (VoicePanelRepaints, EveryPixelAStepChangesLiesInWhatItRepaints)
{
    auto& p = open();
    p.setVisible (true);
    const auto step = [&] (const char* what) {
        const auto before = panelPicture (p);
        log = new SurfaceRepaintLog();
        p.setCachedComponentImage (log);
        p.tick();
        const auto areas = log->areas;
        p.setCachedComponentImage (nullptr);
        EXPECT_EQ (unrepaintedChanges (before, panelPicture (p), areas), 0) << what;
    };
    step ("the first step");
    step ("a step with nothing new");
    // A file: it loads, its range is read, it plays and its playhead moves.
    ASSERT_EQ (loadSungLine (p, { 60, 67, 72 }), 1);
    for (int i = 0; i < 20; ++i)
    {
        test::runMessagesFor (20);
        step ("a step after the file loaded");
    }
    ASSERT_TRUE (recorder.start (44100.0, false));
    p.toggleFilePlay();
    for (int i = 0; i < 30; ++i)
    {
        pushSilence (1);
        step ("a step while the file plays");
    }
    recorder.stopForRestart();
}

namespace
{
/** A tab with a live box the step repaints: CAL's guided setup, TRACK's waveform, TUNE's roll, a
    ROUTES meter. */
struct LiveBox
{
    int tab;
    const char* name;
    juce::Component& (*box) (views::VoiceSettingsComponent&);
};

const LiveBox liveBoxes[] = {
    { views::VoiceSettingsComponent::tabCal, "the guided setup", [] (views::VoiceSettingsComponent& p) -> juce::Component& { return *p.cal.setup->view(); } },
    { views::VoiceSettingsComponent::tabTrack, "the waveform box", [] (views::VoiceSettingsComponent& p) -> juce::Component& { return p.track.waveBox; } },
    { views::VoiceSettingsComponent::tabTune, "the tuning roll", [] (views::VoiceSettingsComponent& p) -> juce::Component& { return p.tune.rollBox; } },
    { views::VoiceSettingsComponent::tabRoutes, "a route meter",
      [] (views::VoiceSettingsComponent& p) -> juce::Component& { return p.routes.routeRows[(size_t) p.routes.shownKinds().front()].meter; } },
};
} // namespace

TEST_F (VoicePanelRepaints, ATabsLiveBoxRepaintsOnlyWhenItsPictureChanged)
{
    auto& p = shown();
    ASSERT_TRUE (recorder.start (48000.0, false));
    for (const auto& live : liveBoxes)
    {
        p.selectTab (live.tab);
        for (int i = 0; i < 10; ++i)
            p.tick();
        auto& box = live.box (p);
        ASSERT_TRUE (box.isVisible() && ! box.getBounds().isEmpty()) << live.name;
        const auto area = p.getLocalArea (&box, box.getLocalBounds());
        log->areas.clear();
        for (int i = 0; i < 5; ++i)
            p.tick();
        EXPECT_FALSE (log->covers (area)) << "a step with nothing new repaints " << live.name;
    }

    // What each box shows moves: a tone under the waveform, a new scale on the roll, a route
    // switched off dims its meter.
    const auto repaintsOnNextStep = [&] (const LiveBox& live, const std::function<void()>& change) {
        p.selectTab (live.tab);
        p.tick();
        auto& box = live.box (p);
        change();
        log->areas.clear();
        p.tick();
        EXPECT_TRUE (log->covers (p.getLocalArea (&box, box.getLocalBounds()))) << live.name;
    };
    auto& live = engine.liveSettings();
    repaintsOnNextStep (liveBoxes[0], [&] { p.cal.setup->setup().openStage = 1; });
    repaintsOnNextStep (liveBoxes[1], [&] { pushTone (0.5f); });
    repaintsOnNextStep (liveBoxes[2], [&] { live.tuneScaleMask.store (0x0ad5); });
    repaintsOnNextStep (liveBoxes[3], [&] {
        auto& on = live.routeOn[(size_t) p.routes.shownKinds().front()];
        on.store (! on.load());
    });
}

TEST_F (VoicePanelRepaints, EveryPixelAStepChangesOnALiveTabLiesInWhatItRepaints)
{
    auto& p = open();
    p.setVisible (true);
    ASSERT_TRUE (recorder.start (48000.0, false));
    for (const auto& live : liveBoxes)
    {
        p.selectTab (live.tab);
        for (int i = 0; i < 40; ++i)
        {
            // A tone that comes and goes: the waveform, the roll and the levels move, then settle.
            pushTone (i % 20 < 8 ? 0.5f : 0.0f);
            // On CAL the room is recorded for a while: the take's meter and live level move.
            if (live.tab == views::VoiceSettingsComponent::tabCal && (i == 5 || i == 25))
                p.cal.setup->record.onClick();
            const auto before = panelPicture (p);
            log = new SurfaceRepaintLog();
            p.setCachedComponentImage (log);
            p.tick();
            const auto areas = log->areas;
            p.setCachedComponentImage (nullptr);
            EXPECT_EQ (unrepaintedChanges (before, panelPicture (p), areas), 0) << live.name << ", step " << i;
        }
    }
    recorder.stopForRestart();
}
