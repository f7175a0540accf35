/*
 * Paints a rotary slider by hand and prepares sliders and captions for a panel. Size and value go
 * through geometry and angleFor, and paint turns the results into body, ring, pointer and caption.
 * The hover state picks the colours and, through shownText, swaps the caption for the value.
 * configureSlider hands a knob its two stores; until then paint uses a transparent accent and a UI
 * scale of 1.
 */
#include "views/voice/VoiceKnob.h"

#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::views
{
namespace
{
// Angles run clockwise from 12 o'clock: 1.25 pi points to the lower left and 2.75 pi, a full turn
// plus 135 degrees, to the lower right. The sweep is 270 degrees with the gap at the bottom.
constexpr float startAngle = 1.25f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.75f * juce::MathConstants<float>::pi;
} // namespace

VoiceKnob::VoiceKnob (const juce::String& captionText) : caption (captionText)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRotaryParameters (startAngle, endAngle, true);
    // A drag of 180 pixels covers the whole range, however fast the pointer moves.
    setMouseDragSensitivity (180);
    setVelocityBasedMode (false);
}

// The diameter is settled first and the caption takes the height left over. At 50 x 50 the
// diameter is 36, the caption 14, the dial's corner (7, 0), the unit 1 and the radius 15.5. The
// floor of 12 is applied last, so it wins over a smaller width or height.
VoiceKnob::Geometry VoiceKnob::geometry (int w, int h) noexcept
{
    Geometry g;
    g.diameter = std::max (std::min ((int) std::lround (0.72 * h), w), 12);
    g.captionHeight = juce::jlimit (0, std::max (h, 0), h - g.diameter);
    g.captionStrip = { 0, h - g.captionHeight, w, g.captionHeight };
    g.dial = { (w - g.diameter) / 2, (h - g.captionHeight - g.diameter) / 2, g.diameter, g.diameter };
    g.unit = (float) g.diameter / 36.0f;
    g.radius = (float) g.diameter * 0.5f - 2.5f * g.unit;
    return g;
}

// An empty range gives the start angle instead of dividing by zero. For 0..10, a value of 5 gives
// p = 0.5 and 2 pi, straight up.
float VoiceKnob::angleFor (double value, double minimum, double maximum) noexcept
{
    const double p = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0;
    return startAngle + (float) juce::jlimit (0.0, 1.0, p) * (endAngle - startAngle);
}

bool VoiceKnob::isHovered() const noexcept
{
    if (! isEnabled())
        return false;
    // A drag still counts once the pointer has left the knob, so the value text stays up while the
    // value changes.
    return isMouseOverOrDragging();
}

juce::String VoiceKnob::shownText() const
{
    if (! isHovered())
        return caption;
    // The cast is needed because the slider's getTextFromValue is not const.
    auto text = const_cast<VoiceKnob*> (this)->getTextFromValue (getValue());
    if (text.isEmpty())
        text = juce::String (getValue(), 1);
    return text;
}

void VoiceKnob::useStores (const prefs::ThemeStore& skin, const prefs::Preferences& preferences) noexcept
{
    // Only the addresses are kept, so both stores must outlive the knob.
    themes = &skin;
    preferenceStore = &preferences;
}

void VoiceKnob::paint (juce::Graphics& g)
{
    const auto geo = geometry (getWidth(), getHeight());
    const bool hover = isHovered();
    const float alpha = isEnabled() ? 1.0f : 0.38f;
    const auto dial = geo.dial.toFloat();
    const float u = geo.unit;
    const float cx = dial.getCentreX(), cy = dial.getCentreY();
    const auto accent = themes != nullptr ? themes->accent() : juce::Colour();

    const auto body = dial.reduced (4.0f * u);
    g.setGradientFill (juce::ColourGradient (juce::Colour (hover ? 0xff141420 : 0xff0f0f14), 0.0f, dial.getY(),
                                             juce::Colour (hover ? 0xff0f0f18 : 0xff0a0a10), 0.0f, dial.getBottom(), false));
    g.fillEllipse (body);
    g.setColour (juce::Colour (hover ? 0xff3a3a48 : 0xff252530).withMultipliedAlpha (alpha));
    g.drawEllipse (body, std::max (0.8f * u, 0.8f));

    const juce::PathStrokeType stroke (std::max (2.5f * u, 2.5f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    juce::Path track;
    track.addCentredArc (cx, cy, geo.radius, geo.radius, 0.0f, startAngle, endAngle, true);
    g.setColour (juce::Colour (0xff1c1c26));
    g.strokePath (track, stroke);

    const float a = angleFor (getValue(), getMinimum(), getMaximum());
    // At the minimum the arc has no length, so it is left out.
    if (std::abs (a - startAngle) > 0.001f)
    {
        juce::Path value;
        value.addCentredArc (cx, cy, geo.radius, geo.radius, 0.0f, startAngle, a, true);
        g.setColour (accent.withMultipliedAlpha (alpha));
        g.strokePath (value, stroke);
    }

    // Zero is up and angles grow clockwise, hence sine for x and minus cosine for y.
    const auto at = [&] (float r) { return juce::Point<float> (cx + r * std::sin (a), cy - r * std::cos (a)); };
    g.setColour (juce::Colour (hover ? 0xffffffff : 0xffcbd5e1).withMultipliedAlpha (alpha));
    g.drawLine ({ at (geo.radius - 7.0f * u), at (geo.radius - 2.0f * u) }, std::max (1.6f * u, 1.6f));

    if (geo.captionHeight <= 0)
        return;
    const float k = preferenceStore != nullptr ? preferenceStore->uiScaleFactor() : 1.0f;
    // The floor of 7 comes after the division: at height 50 a scale of 1.25 gives 7.2, while 1.5
    // gives 6 and is raised to 7.
    g.setFont (uikit::uiFontSemiBold (std::max (9.0f * ((float) getHeight() / 50.0f) / std::max (k, 0.01f), 7.0f)));
    g.setColour (hover ? accent : juce::Colour (0xff555568));
    g.drawFittedText (shownText(), geo.captionStrip, juce::Justification::centred, 1, 0.65f);
}

void VoiceKnob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    repaint();
}

void VoiceKnob::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    repaint();
}

void configureSlider (juce::Component& parent, juce::Slider& slider, double minimum, double maximum, double step,
                      double start, const juce::String& suffix, const juce::String& help, float layoutScale,
                      const prefs::ThemeStore& skin, const prefs::Preferences& preferences)
{
    // The range must come before the value, which is clamped to whatever range the slider has at
    // that moment.
    slider.setRange (minimum, maximum, step);
    slider.setValue (start, juce::dontSendNotification);
    if (auto* knob = dynamic_cast<VoiceKnob*> (&slider))
        knob->useStores (skin, preferences);
    else
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, (int) std::lround (74.0f * layoutScale),
                                (int) std::lround (20.0f * layoutScale));
        // Typed text without a number keeps the value instead of reading as 0; numbers outside
        // the range stop at its ends (the slider clamps).
        slider.valueFromTextFunction = [&slider] (const juce::String& text) {
            // The function is stored in the slider it captures, so the reference cannot outlive
            // its target.
            const auto t = text.trim();
            return t.containsAnyOf ("0123456789") ? platform::CheckedNumbers::doubleValue (t) : slider.getValue();
        };
    }
    slider.setTextValueSuffix (suffix);
    slider.setTooltip (help);
    // The parent does not take ownership; the caller keeps the slider alive.
    parent.addAndMakeVisible (slider);
}

void configureCaption (juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (uikit::uiFontSemiBold (13.0f));
    parent.addAndMakeVisible (label);
}
} // namespace glimmerkey::views
