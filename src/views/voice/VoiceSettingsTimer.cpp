// The panel's 30-per-second step: the timer part reads the engine and the recorder into the view
// state; here the panel follows it with its controls and repaints what changed.
#include "views/voice/VoiceSettingsComponent.h"

#include "prefs/ThemeStore.h"
#include "views/voice/VoiceSurfaceKeys.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"

namespace glimmerkey::views
{
void VoiceSettingsComponent::tick()
{
    const bool adviceChanged = timerStep.tick (view, ctx);
    if (adviceChanged && view.activeTab == tabInput)
        resized();

    // The range knobs follow the engine, which a file's range detection or a profile may move.
    auto& s = ctx.engine.liveSettings();
    if (! tune.low.isMouseButtonDown() && std::abs (tune.low.getValue() - s.pitchRangeLow.load()) > 0.01)
        tune.low.setValue (s.pitchRangeLow.load(), juce::dontSendNotification);
    if (! tune.high.isMouseButtonDown() && std::abs (tune.high.getValue() - s.pitchRangeHigh.load()) > 0.01)
        tune.high.setValue (s.pitchRangeHigh.load(), juce::dontSendNotification);
    if (ctx.recorder.inputChain().autoGain.load())
        input.gain.setValue (ctx.recorder.inputChain().autoGainDb.load(), juce::dontSendNotification);

    if (inputDevice.isVisible())
    {
        const auto [text, colour] = inputDeviceStatus (ctx.inputDeviceName ? ctx.inputDeviceName() : juce::String());
        if (inputDevice.getButtonText() != text)
            inputDevice.setButtonText (text);
        if (inputDevice.findColour (juce::TextButton::textColourOffId) != colour)
            inputDevice.setColour (juce::TextButton::textColourOffId, colour);
    }

    if (adviceCaption.getText() != view.adviceText)
        adviceCaption.setText (view.adviceText, juce::dontSendNotification);

    if (delayLine.getText() != view.delayText)
        delayLine.setText (view.delayText, juce::dontSendNotification);
    delayLine.setColour (juce::Label::textColourId, juce::Colour (view.delayWarning ? 0xfff87171 : 0xff64748b));
    if (delayLine.getTooltip() != view.delayTooltip)
        delayLine.setTooltip (view.delayTooltip);

    // Voiceless starts ride the NOISE route.
    const bool noiseOn = s.routeOn[voice::routeNoise].load();
    if (track.voicelessStarts.isEnabled() != noiseOn)
        track.voicelessStarts.setEnabled (noiseOn);

    // Two routes on one destination interleave into noise: the one not being edited goes off.
    if (const auto offs = VoicePanelTimer::resolveRouteConflicts (ctx, routes.selectedRoute()); ! offs.empty())
    {
        for (const auto [off, kept] : offs)
        {
            routes.routeRows[(size_t) off].on.setToggleState (false, juce::dontSendNotification);
            const auto destination = VoiceRoutesTab::destinationLabel (s.routeTarget[(size_t) off].load());
            ctx.warn (juce::String (VoiceRoutesTab::routeName (off)) + " turned off",
                      juce::String (VoiceRoutesTab::routeName (kept)) + " already sends " + destination
                          + ". Two routes on one destination interleave into noise - pick a different CC for one of them.");
        }
        if (view.activeTab == tabRoutes)
        {
            routes.updateVisibility (true);
            resized();
        }
        repaint();
    }

    if (view.fileMode)
    {
        playButton.setGlyph (ctx.recorder.isFilePlaying() ? GlyphButton::Glyph::pause : GlyphButton::Glyph::play);
        refreshFilePeaks();
        if (view.fileName.isNotEmpty())
            view.fileLabel = formatMinutesSeconds (ctx.recorder.filePositionSeconds()) + " / "
                             + formatMinutesSeconds (ctx.recorder.fileLengthSeconds()) + "  " + view.fileName;
        if (fileReadout.getText() != view.fileLabel)
            fileReadout.setText (view.fileLabel, juce::dontSendNotification);
    }
    tune.listenStep(); // key detection keeps listening on every tab
    applyOutputToggles();
    routes.advanceLearnSweep();
    tabAt (view.activeTab).tick();
    if (view.activeTab != tabCal)
        cal.tick(); // a guided setup left running still ends its capture
    if (view.activeTab != tabTrig)
        trig.tick(); // teaching and the engine's capture flag follow on every tab
    if (trig.card != nullptr && cal.setup != nullptr)
        if (auto line = cal.setup->vowelSpanLine(); line != trig.card->spanLine)
        {
            trig.card->spanLine = std::move (line);
            trig.card->repaint (trig.card->spanLineArea());
        }

    // The tab's live boxes repaint only when what they show moved.
    if (view.activeTab == tabTrack)
    {
        const auto key = VoiceSurfaceKeys::waveBox (track.waveBox.getLocalBounds(), view, s.gateOn.load(), s.gateOff.load());
        if (key != track.waveBox.requestedKey)
        {
            track.waveBox.requestedKey = key;
            track.waveBox.repaint();
        }
    }
    if (view.activeTab == tabTune)
        tune.rollBox.repaintIfChanged();
    if (view.activeTab == tabRoutes)
        for (int k : routes.shownKinds())
            routes.routeRows[(size_t) k].meter.repaintIfChanged();
    repaintChangedSurface();
}

void VoiceSettingsComponent::repaintChangedSurface()
{
    // The panel's own surface (header, status, file overview, cards and meter), repainted whole
    // as the controls over it expect, but only when its picture differs from what was last asked
    // to be painted: a panel with nothing new to show paints nothing.
    const auto in = paintInputs();
    const auto keys = VoiceSurfaceKeys::of (layout, view, in, ctx.themes.accent(),
                                            VoiceDisplayCards::nextCardRollCentre (layout, view, in.roll, view.cardRollCentre));
    if (keys == surfaceRequested)
        return;
    surfaceRequested = keys;
    repaint (layout.header.getUnion (layout.meter).getUnion (layout.dropZone.isEmpty() ? layout.meter : layout.dropZone));
}
} // namespace glimmerkey::views
