// The panel's 30-per-second step: the timer part reads the engine and the recorder into the view
// state; here the panel follows it with its controls and repaints once.
#include "views/voice/VoiceSettingsComponent.h"

#include "voice/engine/VoiceEngine.h"
#include "voice/recorder/InputRecorder.h"

namespace glimmerkey::views
{
void VoiceSettingsComponent::tick()
{
    const bool adviceChanged = timerStep.tick (view, ctx);
    if (adviceChanged && view.activeTab == tabInput)
        resized();

    // The range knobs follow the engine, which a file's range detection or a profile may move.
    auto& s = ctx.engine.settings;
    if (! tune.low.isMouseButtonDown() && std::abs (tune.low.getValue() - s.pitchRangeLow.load()) > 0.01)
        tune.low.setValue (s.pitchRangeLow.load(), juce::dontSendNotification);
    if (! tune.high.isMouseButtonDown() && std::abs (tune.high.getValue() - s.pitchRangeHigh.load()) > 0.01)
        tune.high.setValue (s.pitchRangeHigh.load(), juce::dontSendNotification);
    if (ctx.recorder.chain.autoGain.load())
        input.gain.setValue (ctx.recorder.chain.autoGainDb.load(), juce::dontSendNotification);

    if (view.fileMode)
    {
        playButton.setGlyph (ctx.recorder.isFilePlaying() ? GlyphButton::Glyph::pause : GlyphButton::Glyph::play);
        refreshFilePeaks();
    }
    for (int i = 0; i < tabCount; ++i)
        if (i == view.activeTab)
            tabAt (i).tick();
    cal.tick();

    // One repaint of the panel's own surface: header, status, cards and meter.
    repaint (layout.header.getUnion (layout.meter).getUnion (layout.dropZone.isEmpty() ? layout.meter : layout.dropZone));
}
} // namespace glimmerkey::views
