#include "editor/report/WindowReport.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/frame/DisplayQuery.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::editor
{
juce::String WindowReport::makeWindowReport (EditorContext& ctx)
{
    auto& w = ctx.window;
    juce::StringArray lines;
    lines.add ("Glimmerkey window report");
    lines.add ("wrapper " + juce::String (juce::AudioProcessor::getWrapperTypeDescription (ctx.processor().audioProcessor().wrapperType)));
    lines.add ("editor " + juce::String (w.getWidth()) + "x" + juce::String (w.getHeight()) + " at "
               + w.getScreenPosition().toString());
    lines.add ("ui_scale " + juce::String (ctx.scale(), 2));
    lines.add ("fullscreen " + juce::String (ctx.state.frame.fullscreen ? 1 : 0));
    for (const auto& d : DisplayQuery::current())
        lines.add ("display " + d.total.toString() + " user " + d.user.toString() + " scale " + juce::String (d.scale, 2));
    return lines.joinIntoString ("\n");
}

juce::String WindowReport::fileText (const juce::String& report, const juce::String& fit, const juce::String& scale)
{
    return report + "\nhost_fit " + (fit.isEmpty() ? juce::String ("none") : fit) + "\nhost_scale_calls "
           + (scale.isEmpty() ? juce::String ("none") : scale) + "\n";
}

void WindowReport::write (EditorContext& ctx, const juce::File& file)
{
    const auto text = fileText (makeWindowReport (ctx), ctx.state.hostFitLog, ctx.state.hostScaleLog);
    file.replaceWithText (text, false, false, "\r\n");
}

juce::File WindowReport::defaultFile()
{
    return prefs::appDataFolder().getChildFile ("window-report.txt");
}
} // namespace glimmerkey::editor
