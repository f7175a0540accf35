/*
 * Turns drags on the Design card's header, colour bars and sliders into changes of the shared roll
 * state, the theme store and the preferences. The bars and sliders map the pointer's x to a 0..1
 * position in the box captured at the press, and their apply methods turn that position into a
 * value. Dragging updates the live value and repaints; for the sliders that have something to
 * store, the lasting write comes at the release. Cancelling never restores the value from before
 * the drag.
 */
#include "pianoroll/design/DesignGestures.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "pianoroll/core/RollHelpers.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
float designpanel::positionAt (juce::Rectangle<float> box, float x) noexcept
{
    // Guards the division and keeps a NaN out of the stored settings. For a box at x 100 and 200
    // wide, x 150 gives 0.25 and x 350 is held at 1.
    if (box.getWidth() <= 0.0f || ! std::isfinite (x))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (x - box.getX()) / box.getWidth());
}

void DesignCardMove::drag (const RollContext& context, const RollPress& press)
{
    // Measured from the press, not added up per event, so no drift builds up. The offset is stored
    // unclamped; designpanel::build limits where the card lands.
    designactions::designOf (context).offset = startOffset + (press.point() - start);
    // The field was placed over the hex box, which moves away with the card.
    designactions::commitDesignHexField (context, false);
    context.host.repaintRoll();
}

void DesignCardMove::end (const RollContext& context, const RollPress&)
{
    context.host.repaintRoll();
}

void DesignCardMove::cancel (const RollContext& context)
{
    context.host.repaintRoll();
}

void DesignColourBarDrag::apply (const RollContext& context, float x) const
{
    // The other two components come from the picker state, not from the slot's colour: a grey has
    // no hue to read back, so dragging saturation to 0 and up again keeps the hue.
    auto& look = context.state.look;
    const float p = designpanel::positionAt (box, x);
    (bar == 0 ? look.pickerHue : bar == 1 ? look.pickerSaturation : look.pickerBrightness) = p;
    designactions::setSelectedSlotColour (context, juce::Colour::fromHSV (look.pickerHue, look.pickerSaturation, look.pickerBrightness, 1.0f));
}

void DesignColourBarDrag::drag (const RollContext& context, const RollPress& press)
{
    apply (context, press.x);
}

void DesignColourBarDrag::end (const RollContext& context, const RollPress&)
{
    context.host.repaintRoll();
}

void DesignColourBarDrag::cancel (const RollContext& context)
{
    context.host.repaintRoll();
}

void DesignSliderDrag::apply (const RollContext& context, float x) const
{
    const float p = designpanel::positionAt (box, x);
    auto& look = context.state.look;
    auto* preferences = context.services.preferences;
    switch (slider)
    {
        case designpanel::gridOpacitySlider: context.state.grid.gridOpacity = p; break;
        case designpanel::noteThicknessSlider: look.noteWidthFactor = (float) dragGainCurve (p); break;
        // 0..24 px: the middle of the slider gives 12.
        case designpanel::pointSizeSlider: look.pitchPointSize = 24.0f * p; break;
        case designpanel::playheadOpacitySlider: look.playheadOpacity = p; break;
        // Thickness runs from 1 to 5, so the playhead never gets thinner than 1; the middle gives
        // 3.
        case designpanel::playheadSizeSlider: look.playheadThickness = 1.0f + 4.0f * p; break;
        case designpanel::gridToneSlider:
        {
            // Maps to -1..1 and snaps to 0 near the middle, so the neutral tone is easy to hit:
            // 0.51 gives 0.02 and becomes 0, while 0.53 gives 0.06 and stays.
            float tone = 2.0f * p - 1.0f;
            if (std::abs (tone) < 0.05f)
                tone = 0.0f;
            context.services.themes->setGridTone (tone);
            break;
        }
        case designpanel::shadingDepthSlider:
        {
            // Maps to 0..2 with a snap to 1: position 0.51 gives 1.02 and becomes 1.
            float depth = 2.0f * p;
            if (std::abs (depth - 1.0f) < 0.04f)
                depth = 1.0f;
            // Passes false while dragging; end passes true for the same value at the release.
            if (preferences != nullptr)
                prefs::PreferenceAccessors (*preferences).setNoteShadingDepth (depth, false);
            break;
        }
        case designpanel::sliderCount: break;
    }
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void DesignSliderDrag::press (const RollContext& context, float x) const
{
    // Must come first, since the write below reads the opacity that apply has just set.
    apply (context, x);
    if (slider == designpanel::gridOpacitySlider && context.services.preferences != nullptr)
        prefs::PreferenceAccessors (*context.services.preferences)
            .setGridOpacity (context.services.themes->currentTheme(), context.state.grid.gridOpacity);
}

void DesignSliderDrag::drag (const RollContext& context, const RollPress& press)
{
    apply (context, press.x);
}

void DesignSliderDrag::end (const RollContext& context, const RollPress&)
{
    // Only grid opacity, grid tone and shading depth are written here. The other sliders change
    // nothing but the look state in this class.
    auto* preferences = context.services.preferences;
    if (preferences != nullptr)
    {
        prefs::PreferenceAccessors accessors (*preferences);
        auto& themes = *context.services.themes;
        if (slider == designpanel::gridOpacitySlider)
            accessors.setGridOpacity (themes.currentTheme(), context.state.grid.gridOpacity);
        else if (slider == designpanel::gridToneSlider)
        {
            // Stored under the theme's name, so each theme keeps its own tone. The map is written
            // directly, so save() has to follow.
            preferences->themeGridTone[themes.currentTheme().name] = juce::jlimit (-1.0f, 1.0f, themes.gridTone());
            preferences->save();
        }
        else if (slider == designpanel::shadingDepthSlider)
            accessors.setNoteShadingDepth (accessors.noteShadingDepth(), true);
    }
    context.host.repaintRoll();
}

void DesignSliderDrag::cancel (const RollContext& context)
{
    // Ends like a release, so the last dragged value stays and is stored. The empty press is fine
    // because end ignores it.
    end (context, {});
}
} // namespace glimmerkey::pianoroll
