#include "pianoroll/paint/PaintProbeReport.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/PaintProbe.h"
#include "pianoroll/paint/RollFramePaint.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
namespace
{
juce::String hexOf (std::uint32_t argb)
{
    return juce::String::toHexString ((juce::int64) argb).paddedLeft ('0', 8).toUpperCase();
}

juce::String rectText (juce::Rectangle<float> r)
{
    return juce::String (r.getX(), 1) + ", " + juce::String (r.getY(), 1) + "  " + juce::String (r.getWidth(), 1) + " x "
           + juce::String (r.getHeight(), 1);
}
} // namespace

juce::String buildPaintProbeReport (const RollContext& context, const RollPaintPasses& passes, juce::Point<int> point,
                                    const juce::String& window)
{
    const auto& state = context.state;
    const auto g = context.surface.geometry();
    juce::String text;
    text << "Glimmerkey paint probe  " << point.x << ", " << point.y << "\n";
    text << "roll size: " << g.width() << " x " << g.height() << "\n";
    text << "header height: " << g.headerHeight() << "  keys width: " << g.keyboardWidth() << "\n";
    text << "grid: " << rectText (g.noteGridArea()) << "\n";
    const auto& panel = state.panels.expression;
    text << "expression panel: " << (panel.open ? "open" : "closed") << "  height " << panel.height << "\n";
    text << "background: " << hexOf (context.services.themes->background().getARGB()) << "\n";
    text << "theme index: " << context.services.themes->currentIndex() << "\n";
    text << "quick bar: " << (state.panels.quickBarCollapsed ? "collapsed" : "expanded") << "\n";

    juce::String passLines, finalColour = hexOf (0);
    if (g.width() > 0 && g.height() > 0)
    {
        juce::Image image (juce::Image::ARGB, g.width(), g.height(), true);
        PaintProbe probe;
        probe.begin (image, point);
        {
            juce::Graphics graphics (image);
            paintRollFrame (graphics, context, passes, nullptr, nullptr, &probe);
        }
        probe.end();
        for (const auto& line : probe.lines())
            passLines << "    " << line << "\n";
        finalColour = hexOf (PaintProbe::pixelAt (image, point));
    }
    text << "[1] roll paint passes, in order (* = this pass CHANGED the pixel)\n" << passLines;
    text << "    roll final: " << finalColour << "\n";
    if (window.isNotEmpty())
        text << "[2] window at the point\n" << window;
    return text;
}
} // namespace glimmerkey::pianoroll
