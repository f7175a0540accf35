/*
 * Paints the window's chrome in two rounds, one under the child views and one over them, from two
 * ordered tables of passes. Both rounds go through run, which makes a fresh PaintScene, hands it
 * to the passes in turn and reports the rectangles they return. The logo belongs to the painter,
 * so its drawable lasts from one paint to the next.
 */
#include "editor/paint/EditorPainter.h"

#include "editor/core/EditorContext.h"
#include "editor/overlays/PerfOverlay.h"
#include "editor/overlays/PillCallout.h"
#include "editor/overlays/QuickStartCard.h"
#include "editor/paint/BrandBlock.h"
#include "editor/paint/HeaderChrome.h"
#include "editor/paint/StatusChip.h"
#include "prefs/PaintReport.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::editor
{
const std::vector<PaintPass>& EditorPainter::underChildrenPasses()
{
    // Later passes cover earlier ones: the background fills everything and must stay first, and
    // the transport box goes over its own shadow.
    static const std::vector<PaintPass> passes {
        { "background", &HeaderChrome::paintBackground },
        { "headerBand", &HeaderChrome::paintHeaderBand },
        { "controlShadows", &HeaderChrome::paintControlShadows },
        { "transportBox", &HeaderChrome::paintTransportBox },
        { "brand", &BrandBlock::paintBrand },
        { "statusChip", &StatusChip::paintStatus },
    };
    return passes;
}

const std::vector<PaintPass>& EditorPainter::overChildrenPasses()
{
    static const std::vector<PaintPass> passes {
        { "pillCallout", &PillCallout::paintCallout },
        { "perfOverlay", &PerfOverlay::paintOverlay },
        { "quickStartCard", &QuickStartCard::paintCard },
    };
    return passes;
}

PaintScene EditorPainter::makeScene()
{
    const auto& theme = ctx.services.themes.currentTheme();
    const float s = ctx.scale();
    const auto topBar = theme.topBarBackground();
    // The band height drops its fraction: at scale 1.3, 62.4 becomes 62.
    return { ctx, theme, brandLogo, topBar, topBar.getBrightness() <= 0.5f, s, (int) (48.0f * s), ctx.window.getWidth(),
             ctx.window.getHeight() };
}

void EditorPainter::run (juce::Graphics& g, const std::vector<PaintPass>& passes)
{
    auto scene = makeScene();
    for (const auto& pass : passes)
    {
        // Undoes the clip, colour and font of one pass before the next draws.
        juce::Graphics::ScopedSaveState saved (g);
        const auto drawn = pass.draw (g, scene);
        if (paintReport != nullptr && ! drawn.isEmpty())
            paintReport->add (pass.name, drawn);
    }
}

void EditorPainter::paint (juce::Graphics& g)
{
    run (g, underChildrenPasses());
}

void EditorPainter::paintOverChildren (juce::Graphics& g)
{
    run (g, overChildrenPasses());
}
} // namespace glimmerkey::editor
