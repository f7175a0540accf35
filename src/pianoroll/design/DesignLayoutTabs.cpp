// The LAYOUT tab (sizes and tones of notes, grid and playhead, the shading styles) and the OPTIONS
// tab (display switches, then the section another folder adds) of the Design panel.
#include "pianoroll/design/DesignWalk.h"

#include "prefs/Theme.h"
#include "pianoroll/core/RollHelpers.h"

#include <cmath>

namespace glimmerkey::pianoroll::designpanel
{
namespace
{
juce::String percentText (float value)
{
    // The cast cuts the fraction off rather than rounding: 0.555 reads 55%.
    return juce::String ((int) (value * 100.0f)) + "%";
}

// The position in the list is the value held in noteShading, so reordering the names changes what
// a stored choice means.
constexpr const char* shadingNames[] = { "Crisp", "Edges", "Outline", "Soft" };
// Indexed separately from the list above: Crisp is 1 here but 0 there.
constexpr const char* mpeShadingNames[] = { "Bevel", "Crisp", "Soft" };
} // namespace

juce::String noteThicknessText (float value, float semitoneHeight)
{
    // Below 10% one decimal is kept, as whole percents would be too coarse. The pixel part has a
    // floor of 1.5: 0.05 at a semitone height of 20 gives 1.0 and reads "5.0%  (1.50px)".
    const float percent = value * 100.0f;
    const auto head = value < 0.1f ? juce::String (percent, 1) : juce::String ((int) percent);
    const float px = juce::jmax (1.5f, value * semitoneHeight);
    return head + "%  (" + juce::String (px, 2) + "px)";
}

juce::String pointSizeText (float value)
{
    return value < 0.5f ? juce::String ("Off") : juce::String ((int) value) + "px";
}

juce::String gridToneText (float tone)
{
    // Below this limit the rounded amount would be 0, so the theme's own tone is named instead.
    if (std::abs (tone) < 0.005f)
        return "Theme";
    // The number brings its own minus sign, so only the plus is added: 0.25 reads "+25 white",
    // -0.25 reads "-25 black".
    const auto amount = juce::String ((long) std::lroundf (tone * 100.0f));
    return tone > 0.0f ? "+" + amount + " white" : amount + " black";
}

float noteThicknessPosition (float value)
{
    // Has to undo the dragGainCurve step in DesignSliderDrag::apply, or the handle would not sit
    // under the pointer.
    return (float) noteThicknessToSlider (value);
}

float walkLayoutTab (Walk& w)
{
    const auto& in = w.in;
    const float s = w.s;
    w.heading ("LAYOUT");
    // Two equal columns with a gap of 12: a width of 440 at scale 1 gives 214 each, the right one
    // starting 226 from the left edge.
    const float column = (w.width - 12.0f * s) / 2.0f;
    const float right = w.x + column + 12.0f * s;
    const auto row = w.row();
    // The name stays empty when there is no theme list or the index is outside it.
    const juce::String themeName = in.themes != nullptr && in.currentTheme >= 0 && in.currentTheme < (int) in.themes->size()
                                       ? (*in.themes)[(size_t) in.currentTheme].name
                                       : juce::String();
    struct Entry
    {
        Slider slider;
        juce::String label;
        float position;
        juce::String text;
    };
    // Each position is the inverse of the mapping in DesignSliderDrag::apply and must change with
    // it: point size 12, playhead size 3 and grid tone 0 all land on 0.5.
    const Entry entries[] = {
        { gridOpacitySlider, "Grid Opacity (" + themeName + ")", in.gridOpacity, percentText (in.gridOpacity) },
        { noteThicknessSlider, "Note Thickness", noteThicknessPosition (in.noteThickness), noteThicknessText (in.noteThickness, in.semitoneHeight) },
        { pointSizeSlider, "Point Size", in.pointSize / 24.0f, pointSizeText (in.pointSize) },
        { playheadOpacitySlider, "Playhead Opacity", in.playheadOpacity, percentText (in.playheadOpacity) },
        { playheadSizeSlider, "Playhead Size", (in.playheadSize - 1.0f) * 0.25f,
          juce::String ((int) ((in.playheadSize - 1.0f) * 0.25f * 100.0f)) + "%" },
        { gridToneSlider, "Grid Tone", (in.gridTone + 1.0f) / 2.0f, gridToneText (in.gridTone) },
    };
    for (int i = 0; i < 6; ++i)
    {
        const auto& e = entries[i];
        // The box is filed under the slider's id, not under i, so the entries can be reordered
        // without breaking the hit test.
        drawDesignSliderRow (row, i % 2 == 0 ? w.x : right, w.y, column, e.label, e.position, e.text, w.out.sliders[(size_t) e.slider]);
        // y moves on only after the right-hand entry, so an odd number of entries would leave the
        // next row on top of the last one.
        if (i % 2 == 1)
            w.y += 28.0f * s;
    }
    w.y = drawDesignSegmentRow (w.row(), "Note Shading", shadingNames, 4, in.noteShading, w.out.shading.data());
    w.y = drawDesignSegmentRow (w.row(), "MPE Notes", mpeShadingNames, 3, in.bentNoteShading, w.out.mpeShading.data());
    // Depth runs 0..2, so 1 sits in the middle and reads 100%.
    drawDesignSliderRow (w.row(), w.x, w.y, w.width, "Shading Depth", in.shadingDepth * 0.5f,
                         juce::String ((long) std::lroundf (in.shadingDepth * 100.0f)) + "%", w.out.sliders[shadingDepthSlider]);
    w.y += 28.0f * s;
    return w.y;
}

float walkOptionsTab (Walk& w)
{
    const auto& in = w.in;
    w.heading ("OPTIONS");
    w.y = drawDesignToggleRow (w.row(), "Clean UI", "Hide labels & baselines", in.cleanUi, w.out.switches[0]);
    w.y = drawDesignToggleRow (w.row(), "Flat Background", "Uniform row colors", in.flatBackground, w.out.switches[1]);
    w.y = drawDesignToggleRow (w.row(), "Realistic Keys", "White & black piano keyboard", in.realisticKeys, w.out.switches[2]);
    w.y += 6.0f * w.s;
    if (in.optionsSection)
    {
        const float top = w.y;
        DesignSectionContext section { w.g, w.s, in.accent, w.x, w.y, w.width, w.clip };
        // The section returns the y where it ended. Taking the larger value keeps a result above
        // the start from pulling y back or giving the recorded box a negative height.
        w.y = juce::jmax (top, in.optionsSection (section));
        w.out.optionsSection = { w.x, top, w.width, w.y - top };
    }
    return w.y;
}
} // namespace glimmerkey::pianoroll::designpanel
