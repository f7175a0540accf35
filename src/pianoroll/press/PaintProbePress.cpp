#include "pianoroll/press/PaintProbePress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/paint/PaintProbe.h"
#include "pianoroll/paint/PaintProbeReport.h"
#include "platform/AppFolders.h"

namespace glimmerkey::pianoroll
{
bool pressPaintProbe (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    if (! (m.isLeftButtonDown() && m.isCtrlDown() && m.isShiftDown() && m.isAltDown()))
        return false;
    const auto point = press.point().toInt();
    const auto report = buildPaintProbeReport (context, context.registries.paintPasses, point,
                                               context.hooks.describeWindowAt (point));
    const auto file = platform::AppFolders::documents().getChildFile ("paint_probe.txt");
    // JUCE writes the text with the line ends given: CRLF, as the report has always been read.
    if (! file.replaceWithText (report, false, false, "\r\n"))
    {
        context.showToast ("Paint probe: could not write " + file.getFullPathName(), 4000);
        context.hooks.copyToClipboard (report);
        return true;
    }
    context.hooks.copyToClipboard (report);
    context.showToast ("Paint probe: copied to clipboard + " + file.getFullPathName(), 4000);
    return true;
}

juce::String describeComponentsAt (juce::Component& root, juce::Point<int> point)
{
    juce::String text;
    for (auto* c = root.getComponentAt (point); c != nullptr; c = c->getParentComponent())
    {
        const auto name = c->getName().isNotEmpty() ? c->getName() : juce::String (typeid (*c).name());
        text = "    " + name + "  " + c->getBounds().toString() + "\n" + text;
        if (c == &root)
            break;
    }
    const auto composite = root.createComponentSnapshot ({ point.x, point.y, 1, 1 }, true, 1.0f);
    text << "    composite: " << juce::String::toHexString ((juce::int64) PaintProbe::pixelAt (composite, { 0, 0 })).paddedLeft ('0', 8).toUpperCase()
         << "\n";
    return text;
}
} // namespace glimmerkey::pianoroll
