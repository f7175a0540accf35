/*
 * Builds a text report about one point by painting an extra frame off screen instead of reading
 * what is displayed. Facts from the context's geometry, panels and theme come first. A PaintProbe
 * is then begun on a blank image, passed through paintRollFrame and ended before its lines are
 * listed. The image outlives that run, so the final colour is read straight from it, and the
 * caller's window text is appended unchanged.
 */
#include "pianoroll/paint/PaintProbeReport.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/paint/RollFramePaint.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Pads on the left because a colour with little or no alpha loses its leading zeros as a number:
// 0x00ff8000 prints as 00FF8000, which keeps the alpha digits in place.
juce::String hexOf (std::uint32_t argb)
{
    return juce::String::toHexString ((juce::int64) argb).paddedLeft ('0', 8).toUpperCase();
}

} // namespace

juce::String buildPaintProbeReport (const RollContext& context, const RollPaintPasses& passes, juce::Point<int> point,
                                    const juce::String& window)
{
    const auto& state = context.state;
    const auto g = context.surface.geometry();
    const auto yesNo = [] (bool b) { return juce::String (b ? "yes" : "no"); };
    const auto grid = g.noteGridArea().toNearestInt();
    juce::String text;
    text << "Glimmerkey paint probe  " << juce::Time::getCurrentTime().toString (true, true, true, true) << "\n";
    text << "roll point " << point.x << ", " << point.y << "   roll size " << g.width() << "x" << g.height() << "   headerHeight "
         << g.headerHeight() << "   grid " << grid.getX() << " " << grid.getY() << " " << grid.getWidth() << " " << grid.getHeight()
         << "   velocityPanelOpen " << yesNo (state.panels.expression.open) << "\n";
    text << "PianoColors::background() = " << hexOf (context.services.themes->background().getARGB()) << "   theme index "
         << context.services.themes->currentIndex() << "   quickBarCollapsed " << yesNo (state.panels.quickBarCollapsed) << "\n\n";

    // One more frame into an image of the roll's size (at least a pixel), the probe reading the
    // point after every pass.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, g.width()), juce::jmax (1, g.height()), true, juce::SoftwareImageType());
    PaintProbe probe;
    probe.begin (image, point);
    {
        // The inner scope destroys the Graphics before the probe ends and the final pixel is read,
        // so no drawing context is still open on the image by then.
        juce::Graphics graphics (image);
        paintRollFrame (graphics, context, passes, nullptr, nullptr, &probe);
    }
    probe.end();
    text << "[1] roll paint passes, in order (* = this pass CHANGED the pixel)\n";
    for (const auto& line : probe.lines())
        text << "    " << line << "\n";
    text << "    roll final: " << hexOf (PaintProbe::pixelAt (image, point)) << "\n\n";
    text << window;
    return text;
}
} // namespace glimmerkey::pianoroll
