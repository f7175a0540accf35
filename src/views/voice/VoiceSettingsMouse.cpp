// The panel's own drawn elements answer the mouse here: the source switch, the pills, the drop
// zone, the card dividers and the meter's gate handles, hit-tested against the last layout.
#include "views/voice/VoiceSettingsComponent.h"

#include "voice/recorder/InputRecorder.h"

namespace glimmerkey::views
{
namespace
{
/** The dB (-60..0) at x across the meter. */
double meterDb (juce::Rectangle<int> meter, int x)
{
    return juce::jlimit (-60.0, 0.0, -60.0 + 60.0 * (x - meter.getX()) / std::max (meter.getWidth(), 1));
}
} // namespace

void VoiceSettingsComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    cardDrag = -1;
    if (layout.micPill.contains (p) || layout.filePill.contains (p))
    {
        setInputSource (layout.filePill.contains (p));
        return;
    }
    if (layout.monitorPill.contains (p))
    {
        if (ctx.setVoiceInputEnabled)
            ctx.setVoiceInputEnabled (! ctx.state.voiceInputEnabled);
        repaint();
        return;
    }
    if (layout.recordPill.contains (p))
    {
        const bool on = ! ctx.state.recordOnPlay;
        if (ctx.setRecordOnPlay)
            ctx.setRecordOnPlay (on);
        else
            ctx.state.recordOnPlay = on;
        repaint();
        return;
    }
    if (layout.dropZone.contains (p))
    {
        if (view.fileName.isEmpty() || ctx.recorder.fileLengthSeconds() <= 0.0)
            chooseInputFile();
        else
            ctx.recorder.seekFileFraction ((double) (p.x - layout.dropZone.getX()) / std::max (layout.dropZone.getWidth(), 1));
        return;
    }
    for (int d = 0; d < 2; ++d)
        if (layout.cardDividers[(size_t) d].expanded (2, 0).contains (p))
        {
            cardDrag = d;
            dragStartX = (float) p.x;
            dragStartWeights = view.cardWeights;
            return;
        }
    if (layout.meter.contains (p) && view.activeTab == tabInput)
    {
        const double db = meterDb (layout.meter, p.x);
        const bool nearOff = std::abs (db - input.noteOff.getValue()) < std::abs (db - input.noteOn.getValue());
        (nearOff && input.noteOff.isEnabled() ? input.noteOff : input.noteOn).setValue (db, juce::sendNotificationSync);
        cardDrag = nearOff && input.noteOff.isEnabled() ? 3 : 2;
        repaint();
    }
}

void VoiceSettingsComponent::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (cardDrag == 2 || cardDrag == 3)
    {
        (cardDrag == 3 ? input.noteOff : input.noteOn).setValue (meterDb (layout.meter, p.x), juce::sendNotificationSync);
        repaint();
        return;
    }
    if (cardDrag < 0 || cardDrag > 1)
        return;
    // A divider moves weight between its two neighbours; no card gets narrower than 0.35.
    const float total = dragStartWeights[0] + dragStartWeights[1] + dragStartWeights[2];
    const float delta = ((float) p.x - dragStartX) / std::max ((float) layout.cards.getWidth(), 1.0f) * total;
    auto w = dragStartWeights;
    const size_t a = (size_t) cardDrag, b = a + 1;
    const float pair = w[a] + w[b];
    w[a] = juce::jlimit (0.35f, pair - 0.35f, w[a] + delta);
    w[b] = pair - w[a];
    view.cardWeights = w;
    resized();
    repaint();
}

void VoiceSettingsComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const bool divider = layout.cardDividers[0].expanded (2, 0).contains (p) || layout.cardDividers[1].expanded (2, 0).contains (p);
    const bool clickable = layout.micFileSwitch.contains (p) || layout.monitorPill.contains (p) || layout.recordPill.contains (p)
                           || layout.dropZone.contains (p);
    setMouseCursor (divider ? juce::MouseCursor::LeftRightResizeCursor
                            : (clickable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor));
}

bool VoiceSettingsComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isAcceptedAudioFile (f))
            return true;
    return false;
}

void VoiceSettingsComponent::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& f : files)
        if (isAcceptedAudioFile (f))
        {
            loadInputFile (f);
            return;
        }
}
} // namespace glimmerkey::views
