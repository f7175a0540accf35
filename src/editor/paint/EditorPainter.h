#pragma once

#include "editor/paint/BrandLogo.h"
#include "editor/paint/PaintScene.h"

#include <vector>

namespace glimmerkey::prefs
{
class PaintReport;
}

namespace glimmerkey::editor
{
/** Draws the window's own chrome under its views (background, header band, control shadows,
    transport box, brand block, status chip) and the overlays above them (output-mode callout,
    performance overlay, quick-start card), each as a pass of an ordered table. A paint report, when
    one is set, receives every pass that drew with its rectangle. */
class EditorPainter
{
public:
    explicit EditorPainter (EditorContext& context) : ctx (context) {}

    void paint (juce::Graphics& g);
    void paintOverChildren (juce::Graphics& g);

    void setPaintReport (prefs::PaintReport* report) noexcept { paintReport = report; }
    BrandLogo& logo() noexcept { return brandLogo; }

    /** The passes in drawing order (the names a paint report lists). */
    static const std::vector<PaintPass>& underChildrenPasses();
    static const std::vector<PaintPass>& overChildrenPasses();

private:
    PaintScene makeScene();
    void run (juce::Graphics& g, const std::vector<PaintPass>& passes);

    EditorContext& ctx;
    BrandLogo brandLogo;
    prefs::PaintReport* paintReport = nullptr;
};
} // namespace glimmerkey::editor
