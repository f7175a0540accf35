// A visualizer panel's frame: the 16 ms refresh of its view and the paint of the whole panel
// (footer shown, the view's persistence image re-rendered), per view at UI scale 1 and 2.
#include "windows/support/FakeScopeInputs.h"
#include "windows/oscilloscope/Oscilloscope.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <benchmark/benchmark.h>

namespace windows = glimmerkey::windows;

namespace
{
/** Args: 0 the view (0 Wave, 1 XY, 2 Groove, 3 Chord), 1 the UI scale. */
void BM_ScopePanelFrame (benchmark::State& st)
{
    const auto view = (windows::Oscilloscope::View) st.range (0);
    const float scale = (float) st.range (1);
    glimmerkey::test::FakeScopeInputs inputs;
    inputs.frequencies.lowestHz = 220.0f;
    inputs.feedSamples (16384, inputs.sine (220.0));
    windows::Oscilloscope panel (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(), &inputs);
    double ms = 0.0;
    panel.uiScale = [scale] { return scale; };
    panel.accent = [] { return juce::Colour (0xff22c55e); };
    panel.clockMs = [&ms] { return ms; };
    panel.onScreen = [] { return true; };
    panel.view = view;
    panel.chordPitches = [] { return std::vector<double> { 60.0, 64.0, 67.0, 71.0 }; };
    double beat = 0.0;
    panel.playheadBeat = [&beat] { return beat; };
    panel.grooveHitsBetween = [] (double from, double to) {
        std::vector<windows::GrooveHit> hits;
        for (double b = std::ceil (from * 4.0) / 4.0; b <= to; b += 0.25)
            if (b > from)
                hits.push_back ({ (float) (b - std::floor (b)), 0.8f, b, b + 0.2 });
        return hits;
    };
    panel.setBounds (0, 0, (int) (420 * scale), (int) (220 * scale));
    // The footer shows while the mouse is over the panel: the costlier frame.
    panel.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float> (10.0f, 10.0f),
                                        juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel, juce::Time(),
                                        juce::Point<float> (10.0f, 10.0f), juce::Time(), 1, false));
    juce::Image frame (juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
    for (auto _ : st)
    {
        inputs.feedSamples (735, inputs.sine (220.0));
        ms += 16.0;
        beat += 0.032;
        panel.refresh();
        juce::Graphics g (frame);
        panel.paint (g);
    }
}
BENCHMARK (BM_ScopePanelFrame)
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 1, 2 } })
    ->Unit (benchmark::kMillisecond);
} // namespace
