/*
 * Runs the modal quick-start card from show to close. show sets the flags in the shared overlay
 * state and puts a catcher over the window; the catcher sends presses to click, advance moves the
 * slide-in forward, and paintCard draws from the same state. geometry serves both click and
 * paintCard, so the parts respond where they are drawn once the slide has ended. Both ways out go
 * through dismiss, and close also saves the "Don't show again" choice.
 */
#include "editor/overlays/QuickStartCard.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "prefs/Preferences.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::editor
{
/** Covers the window while the card is up and hands every click to the card. */
class QuickStartCard::Catcher : public juce::Component
{
public:
    explicit Catcher (QuickStartCard& c) : card (c) { setInterceptsMouseClicks (true, false); }
    // The event's position is relative to the catcher, while click expects window coordinates. The
    // call can end in dismiss, which destroys this catcher, so nothing of it may be used
    // afterwards.
    void mouseDown (const juce::MouseEvent& e) override { card.click (e.position + getPosition().toFloat()); }

private:
    QuickStartCard& card;
};

// Centres a 560 x 484 card (times s) and places the rest from its lower corners. At s = 1 in a
// 1200 x 800 window the card is at (320, 158), the button at (724, 574), the check box at (352,
// 585) and the divider at y 558.
QuickStartCard::Geometry QuickStartCard::geometry (int width, int height, float s)
{
    Geometry g;
    const float pad = 32.0f * s;
    g.card = { ((float) width - 560.0f * s) / 2.0f, ((float) height - 484.0f * s) / 2.0f, 560.0f * s, 484.0f * s };
    g.button = { g.card.getX() + 560.0f * s - pad - 124.0f * s, g.card.getY() + 484.0f * s - 30.0f * s - 38.0f * s,
                 124.0f * s, 38.0f * s };
    // Centred on the button's height: (38 - 16) / 2 puts it 11 s below the button's top.
    g.checkBox = { g.card.getX() + pad, g.button.getY() + (38.0f * s - 16.0f * s) / 2.0f, 16.0f * s, 16.0f * s };
    // Wide enough to take in the label beside the box, and 4 pixels taller above and below at any
    // scale, so the small square is easier to hit.
    g.checkHitArea = { g.card.getX() + pad, g.checkBox.getY() - 4.0f, juce::jmax (0.0f, 200.0f * s), 16.0f * s + 8.0f };
    g.dividerY = g.button.getY() - 16.0f * s;
    return g;
}

QuickStartCard::QuickStartCard (EditorContext& context) : ctx (context)
{
}

// Defined here because the header only declares Catcher, and the unique_ptr needs the full type to
// delete it.
QuickStartCard::~QuickStartCard() = default;

juce::Component* QuickStartCard::catcher() const noexcept
{
    return inputCatcher.get();
}

bool QuickStartCard::isShowing() const noexcept
{
    return ctx.state.overlays.quickStartShowing;
}

void QuickStartCard::show()
{
    auto& o = ctx.state.overlays;
    o.quickStartShowing = true;
    // Each showing starts with the box unticked; a tick from an earlier showing is not carried
    // over.
    o.quickStartDontShow = false;
    // Starts part of the way in, so the first paint already shows the card instead of a fully
    // transparent one.
    o.quickStartProgress = 0.3f;
    // Paired with restorePluginView in dismiss; every way of taking the card down must go through
    // there or the plugin view stays hidden.
    ctx.views.synthView.hidePluginView();
    if (inputCatcher == nullptr)
        inputCatcher = std::make_unique<Catcher> (*this);
    // addChildComponent does not make a component visible, so this has to be set separately. A
    // second show reuses the existing catcher.
    inputCatcher->setVisible (true);
    ctx.window.addChildComponent (*inputCatcher);
    inputCatcher->setBounds (ctx.window.getLocalBounds());
    inputCatcher->toFront (false);
    ctx.window.repaint();
}

void QuickStartCard::click (juce::Point<float> position)
{
    auto& o = ctx.state.overlays;
    if (! o.quickStartShowing)
        return;
    const auto g = geometry (ctx.window.getWidth(), ctx.window.getHeight(), ctx.scale());
    // Tested first because this area lies inside the card, where the next test would swallow the
    // click.
    if (g.checkHitArea.contains (position))
    {
        o.quickStartDontShow = ! o.quickStartDontShow;
        ctx.window.repaint();
        return;
    }
    // Clicks on the card's empty parts do nothing. The button and the darkened area outside the
    // card both close it, so a ticked box counts in either case.
    if (g.card.contains (position) && ! g.button.contains (position))
        return;
    close();
}

void QuickStartCard::dismiss()
{
    ctx.state.overlays.quickStartShowing = false;
    ctx.views.synthView.restorePluginView();
    if (inputCatcher != nullptr)
    {
        ctx.window.removeChildComponent (inputCatcher.get());
        inputCatcher.reset();
    }
    ctx.window.repaint();
}

void QuickStartCard::close()
{
    auto& o = ctx.state.overlays;
    dismiss();
    // dismiss leaves this flag alone, so it can still be read here. An unticked box writes nothing
    // to the preferences.
    if (o.quickStartDontShow)
    {
        ctx.services.preferences.showSynthQuickStart = false;
        ctx.services.preferences.save();
    }
}

void QuickStartCard::advance()
{
    auto& o = ctx.state.overlays;
    if (! o.quickStartShowing || o.quickStartProgress >= 1.0f)
        return;
    // Eight ticks bring 0.3 to 0.94; the ninth would give 1.02 and is cut to 1, after which the
    // test above stops further repaints.
    o.quickStartProgress = juce::jmin (1.0f, o.quickStartProgress + 0.08f);
    ctx.window.repaint();
}

juce::Rectangle<int> QuickStartCard::paintCard (juce::Graphics& g, PaintScene& scene)
{
    auto& ctx = scene.ctx;
    const auto& o = ctx.state.overlays;
    if (! o.quickStartShowing)
        return {};

    const float s = scene.s;
    const float p = o.quickStartProgress;
    // Cubic ease-out, used for both opacity and position. At the first p of 0.3, e is 1 - 0.343 =
    // 0.657 and the card sits about 6.2 s too low; at p = 1 the drop is 0 and the parts are where
    // click tests them.
    const float e = 1.0f - std::pow (1.0f - p, 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.82f * e));
    g.fillAll();

    auto geo = geometry (scene.width, scene.height, s);
    const float drop = (1.0f - e) * 18.0f * s;
    const auto card = geo.card.translated (0.0f, drop);
    const auto button = geo.button.translated (0.0f, drop);
    const auto box = geo.checkBox.translated (0.0f, drop);
    const auto hitArea = geo.checkHitArea.translated (0.0f, drop);

    const auto accent = ctx.services.themes.accent();
    const auto theme = juce::Colour (ctx.services.themes.currentTheme().accent2);
    const auto mouse = ctx.window.getMouseXYRelative().toFloat();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0f0f14).withMultipliedAlpha (e), 0.0f, card.getY(),
                                             juce::Colour (0xff0a0a10).withMultipliedAlpha (e), 0.0f, card.getBottom(), false));
    g.fillRoundedRectangle (card, 4.0f);
    g.setColour (juce::Colour (0xff3a3a48).withMultipliedAlpha (e));
    g.drawRoundedRectangle (card, 4.0f, 1.0f);
    g.setColour (juce::Colours::white.withMultipliedAlpha (e));
    g.fillRect (card.getX() + 4.0f, card.getY(), card.getWidth() - 8.0f, 1.0f);

    // y runs down the card from here, and each block adds its own height. At s = 1 the three
    // sections and the footnote end 396 below the card's top and the divider is at 400, so another
    // 24-high bullet needs a taller card or less spacing.
    const float x = card.getX() + 32.0f * s, w = 560.0f * s - 64.0f * s;
    float y = card.getY() + 28.0f * s;
    g.setColour (accent.withMultipliedAlpha (e));
    g.setFont (uikit::uiFont (22.0f));
    g.drawText ("Synth Section", juce::Rectangle<float> (x, y, w, 26.0f * s), juce::Justification::centred);
    y += 30.0f * s;
    g.setColour (theme.withAlpha (0.5f * e));
    g.fillRect (x + (w - 60.0f * s) / 2.0f, y, 60.0f * s, 2.0f * s);
    y += 14.0f * s;

    auto heading = [&] (const juce::String& text, juce::Colour c) {
        g.setColour (c.withMultipliedAlpha (e));
        g.setFont (uikit::uiFont (15.0f));
        g.drawText (text, juce::Rectangle<float> (x, y, w, 20.0f * s), juce::Justification::centredLeft);
        y += 22.0f * s;
    };
    // withAlpha replaces a colour's alpha, so e is multiplied in by hand; withMultipliedAlpha, as
    // in heading, scales the alpha the colour already has.
    auto bullet = [&] (const juce::String& text, juce::Colour c) {
        g.setColour (c.withAlpha (0.65f * e));
        g.fillEllipse (x + 3.0f * s, y + 7.5f * s, 7.0f * s, 7.0f * s);
        g.setColour (c.withAlpha (0.9f * e));
        g.setFont (uikit::uiFont (13.0f));
        g.drawFittedText (text, juce::Rectangle<float> (x + 18.0f * s, y, w - 18.0f * s, 22.0f * s).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.9f);
        y += 24.0f * s;
    };
    const juce::Colour amber (0xfffbbf24), sky (0xff38bdf8);
    // Read from the processor on each paint, so the advice names the range now set rather than a
    // fixed number.
    const int bendRange = processor::settingsFacet (ctx.processor()).processorSettings().mpePitchBendRange.load();
    heading (juce::String::fromUTF8 ("\xe2\x9a\xa0  MPE Compatibility"), amber);
    bullet ("Your synth must support MPE for glides, pressure and slide", amber);
    bullet ("Enable MPE mode in your synth's settings", amber);
    bullet ("Set MPE pitch bend range to " + juce::String (bendRange) + " semitones", amber);
    y += 10.0f * s;
    heading ("Built-in Synth, Sampler & SF Loader", theme);
    bullet ("Built-in MPE synth, sampler and SF Loader (plays any .sf2 SoundFont)", theme);
    bullet ("All three are work-in-progress - load a VST for full features", theme);
    y += 10.0f * s;
    heading ("MPE Input & Output", sky);
    bullet ("Send MPE to other plugins through your DAW's MIDI routing", sky);
    bullet ("Or straight to hardware: gear icon > MIDI Settings", sky);
    bullet ("To record a controller: arm record, then play", sky);
    y += 6.0f * s;
    g.setColour (accent.withAlpha (0.35f * e));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText ("*DAW MIDI routing varies - the direct port does not", juce::Rectangle<float> (x + 18.0f * s, y, w, 16.0f * s),
                juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xff252530).withAlpha (0.9f * e));
    // geo itself is not shifted, so the slide's drop is added here by hand.
    g.fillRect (x + 16.0f * s, geo.dividerY + drop, card.getRight() - 16.0f * s - (x + 16.0f * s), 1.0f);

    const bool overButton = button.contains (mouse);
    g.setColour (theme.withAlpha ((overButton ? 1.0f : 0.88f) * e));
    g.fillRoundedRectangle (button, 4.0f);
    g.setColour (accent.withAlpha ((overButton ? 0.5f : 0.25f) * e));
    g.drawRoundedRectangle (button, 4.0f, 1.0f);
    g.setColour (juce::Colour (0xff07070b).withMultipliedAlpha (e));
    g.setFont (uikit::uiFont (14.0f));
    g.drawText ("Got it", button, juce::Justification::centred);

    const bool overBox = hitArea.contains (mouse);
    if (o.quickStartDontShow)
    {
        g.setColour (theme.withMultipliedAlpha (e));
        g.fillRoundedRectangle (box, 3.0f);
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
        g.setColour (juce::Colour (0xff07070b).withMultipliedAlpha (e));
        g.setFont (uikit::uiFont (12.0f));
        g.drawText (juce::String::fromUTF8 ("\xe2\x9c\x93"), box, juce::Justification::centred);
    }
    else
    {
        g.setColour (juce::Colour (overBox ? 0xff2a2a36 : 0xff1a1a22).withMultipliedAlpha (e));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (0xff3a3a48).withMultipliedAlpha (e));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
    }
    g.setColour (juce::Colour (0xffcbd5e1).withAlpha ((overBox ? 1.0f : 0.8f) * e));
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Don't show again", juce::Rectangle<float> (box.getRight() + 8.0f * s, box.getY(), 200.0f * s, box.getHeight()),
                juce::Justification::centredLeft);
    // The dimming fills everything, so the painted area is the whole window and not just the card.
    return { 0, 0, scene.width, scene.height };
}
} // namespace glimmerkey::editor
