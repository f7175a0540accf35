/*
 * Builds a plain-text report of the editor window's geometry and scaling and writes it to a file.
 * The report walks outwards from the editor: its own bounds and scales, its parent components, the
 * native windows behind them, then the displays. write() gathers that text, adds the host fit and
 * scale logs kept in the editor state, and hands the result to the atomic file writer. Parts that
 * need a native window or a showing editor are left out when there is none.
 */
#include "editor/report/WindowReport.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "platform/AtomicFileWriter.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "uikit/ComponentClassName.h"
#include "uikit/HostWindowGeometry.h"
#include "uikit/NativeWindowTree.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include "processor/WindowFacets.h"

namespace glimmerkey::editor
{
namespace
{
juce::String reportRect (juce::Rectangle<int> r)
{
    return uikit::formatRect (r);
}

// Three decimals, so 1.25 reads as "1.250".
juce::String reportScale (double scale)
{
    return juce::String (scale, 3);
}

/** The mean of a component's transform's absolute x and y scale; 1 without a transform. */
double transformScale (const juce::Component& c)
{
    if (! c.isTransformed())
        return 1.0;
    // Only the two diagonal terms count, and their signs are dropped so that a mirrored axis still
    // gives a positive scale: 1.5 and -1.25 give 1.375.
    const auto t = c.getTransform();
    return (std::abs ((double) t.mat00) + std::abs ((double) t.mat11)) / 2.0;
}
} // namespace

juce::String WindowReport::makeWindowReport (EditorContext& ctx)
{
    // The other overload takes just a component and a ready line of text, so it needs no editor
    // context.
    return makeWindowReport (ctx.window, prefs::PreferenceAccessors (ctx.services.preferences).uiScaleReport());
}

juce::String WindowReport::makeWindowReport (juce::Component& editor, const juce::String& uiScaleLine)
{
    juce::StringArray lines;
    lines.add ("== Glimmerkey window report ==");
    lines.add ("host " + juce::String (juce::PluginHostType().getHostDescription()) + " | os " + juce::SystemStats::getOperatingSystemName());
    lines.add (uiScaleLine);
    auto& desktop = juce::Desktop::getInstance();
    // The bounds are relative to the editor's parent. transform_scale covers the editor's own
    // transform alone, while approx_scale also takes in those of its parents.
    lines.add ("editor bounds " + reportRect (editor.getBounds()) + " | transform_scale " + reportScale (transformScale (editor))
               + " | approx_scale " + reportScale (juce::Component::getApproximateScaleFactorForComponent (&editor))
               + " | desktop_scale " + reportScale (desktop.getGlobalScaleFactor()));
    // Lists parents from the nearest outwards and stops after six, parent[0] to parent[5], however
    // deep the host nests the editor.
    int i = 0;
    for (auto* p = editor.getParentComponent(); p != nullptr && i < 6; p = p->getParentComponent(), ++i)
        lines.add ("parent[" + juce::String (i) + "] " + uikit::componentClassName (*p) + " bounds " + reportRect (p->getBounds())
                   + " | transform_scale " + reportScale (transformScale (*p)) + " | on_desktop " + (p->isOnDesktop() ? "1" : "0"));
    // This is the editor itself when it has no parent. Without a peer, meaning no native window
    // yet, both the peer line and the hwnd lines are missing from the report.
    auto* top = editor.getTopLevelComponent();
    if (auto* peer = top->getPeer())
        lines.add ("peer bounds " + reportRect (peer->getBounds()) + " | platform_scale " + reportScale (peer->getPlatformScaleFactor())
                   + " | top " + uikit::componentClassName (*top) + " " + reportRect (top->getBounds()));
    if (auto* peer = top->getPeer())
    {
        // X11 has no per-window DPI query, so these lines carry no " | dpi".
        const auto windows = uikit::nativeWindowChain (peer->getNativeHandle(), 10);
        for (size_t w = 0; w < windows.size(); ++w)
            lines.add ("hwnd[" + juce::String ((int) w) + "] " + windows[w].className + " window " + reportRect (windows[w].window)
                       + " | client " + juce::String (windows[w].clientWidth) + "x" + juce::String (windows[w].clientHeight));
    }
    for (const auto& d : desktop.getDisplays().displays)
        lines.add (juce::String (d.isMain ? "display(main) " : "display ") + "total " + reportRect (d.totalArea) + " | user "
                   + reportRect (d.userArea) + " | scale " + reportScale (d.scale) + " | dpi " + juce::String (d.dpi, 1));
    // An empty rectangle is reported as "unknown" rather than as a visible area of zero size.
    const auto visible = uikit::hostWindowGeometry (editor);
    lines.add ("host_visible_area " + (visible.isEmpty() ? juce::String ("unknown") : reportRect (visible)) + " (editor coords)");
    // A position on screen means something only while the editor is showing, and the display
    // lookup can return null, so this line may be absent.
    if (editor.isShowing())
    {
        const auto screen = editor.getScreenBounds();
        if (const auto* display = desktop.getDisplays().getDisplayForPoint (screen.getCentre()))
            lines.add ("editor on display total " + reportRect (display->totalArea) + " | editor screen " + reportRect (screen));
    }
    // No newline ends the text, which is why fileText() starts its first added line with one.
    return lines.joinIntoString ("\n");
}

juce::String WindowReport::fileText (const juce::String& report, const juce::String& fit, const juce::String& scale)
{
    // Both lines are always written: with empty logs the text ends in "host_fit none" and
    // "host_scale_calls none".
    return report + "\nhost_fit " + (fit.isEmpty() ? juce::String ("none") : fit) + "\nhost_scale_calls "
           + (scale.isEmpty() ? juce::String ("none") : scale) + "\n";
}

void WindowReport::write (EditorContext& ctx, const juce::File& file)
{
    const auto text = fileText (makeWindowReport (ctx), ctx.state.hostFitLog, ctx.state.hostScaleLog);
    // Line ends are first reduced to "\n" and then widened to "\r\n". Widening directly would turn
    // an existing "\r\n" into "\r\r\n".
    platform::AtomicFileWriter::writeText (file, text.replace ("\r\n", "\n").replace ("\n", "\r\n"));
}

juce::File WindowReport::defaultFile()
{
    return prefs::appDataFolder().getChildFile ("window-report.txt");
}
} // namespace glimmerkey::editor
