/*
 * Answers a key-and-click chord with a text report on what is painted at one point of the roll.
 * pressPaintProbe builds the report and delivers it to a file and the clipboard, while
 * describeComponentsAt walks the component tree of the whole window and renders single pixels for
 * its sections. The walk calls into painting of the components it lists, so it is meant for one
 * press at a time, not for each pointer move.
 */
#include "pianoroll/press/PaintProbePress.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/paint/PaintProbeReport.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "uikit/ComponentClassName.h"

namespace glimmerkey::pianoroll
{
bool pressPaintProbe (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    if (! (m.isLeftButtonDown() && m.isCtrlDown() && m.isShiftDown() && m.isAltDown()))
        return false;
    const auto point = press.point().toInt();
    // Built before any toast is shown, so the probe's own message is not part of what it
    // describes.
    const auto report = buildPaintProbeReport (context, context.registries.paintPasses, point,
                                               context.hooks.describeWindowAt (point));
    // Existing CRLF pairs are first folded to single line feeds, so none ends up with two carriage
    // returns. The clipboard gets the report with its own line ends, and gets it even when the
    // file cannot be written.
    const auto file = platform::AppFolders::documents().getChildFile ("paint_probe.txt");
    file.getParentDirectory().createDirectory();
    // CRLF line ends, as the report has always been read.
    if (! platform::AtomicFileWriter::writeText (file, report.replace ("\r\n", "\n").replace ("\n", "\r\n")))
    {
        context.showToast ("Paint probe: could not write " + file.getFullPathName(), 4000);
        context.hooks.copyToClipboard (report);
        return true;
    }
    context.hooks.copyToClipboard (report);
    context.showToast ("Paint probe: copied to clipboard + " + file.getFullPathName(), 4000);
    return true;
}

namespace
{
// Eight digits with alpha first; the padding keeps leading zeros, so 0x00FF8000 reads 00FF8000.
juce::String probeHex (std::uint32_t argb)
{
    return juce::String::toHexString ((juce::int64) argb).paddedLeft ('0', 8).toUpperCase();
}

/** The pixel a component alone (its children too) draws at `local`; "-" when it has no area. */
juce::String ownPixel (juce::Component& c, juce::Point<int> local)
{
    if (c.getWidth() <= 0 || c.getHeight() <= 0)
        return "-";
    // A 1 by 1 image at scale 1, so its only pixel is the one at `local`.
    const auto snapshot = c.createComponentSnapshot ({ local.x, local.y, 1, 1 }, false, 1.0f);
    return snapshot.isValid() ? probeHex (PaintProbe::pixelAt (snapshot, { 0, 0 })) : juce::String ("-");
}

// Goes through the children from back to front and prints each one before its own children, which
// gives the paint order. A child that is hidden or misses the point is left out with everything
// inside it.
void listComponentsAt (juce::Component& top, juce::Component& parent, const juce::Component& roll, juce::Point<int> at, int depth,
                       juce::String& text)
{
    const int count = parent.getNumChildComponents();
    for (int i = 0; i < count; ++i)
    {
        auto* child = parent.getChildComponent (i);
        if (child == nullptr || ! child->isVisible())
            continue;
        // A child's bounds are relative to its parent, so they are converted to the top-level
        // component's coordinates to compare with the point.
        const auto bounds = top.getLocalArea (child->getParentComponent(), child->getBounds());
        if (! bounds.contains (at))
            continue;
        bool clicks = true, childClicks = true;
        child->getInterceptsMouseClicks (clicks, childClicks);
        // The roll's own pixel is not rendered here; its line points to section [1] instead.
        text << "    " << juce::String::repeatedString ("  ", depth) << i << "/" << count << "  " << uikit::componentClassName (*child);
        if (child->getName().isNotEmpty())
            text << " \"" << child->getName() << "\"";
        text << "  bounds " << bounds.getX() << " " << bounds.getY() << " " << bounds.getWidth() << " " << bounds.getHeight()
             << "  opaque " << (child->isOpaque() ? "Y" : "n") << "  alpha " << juce::String (child->getAlpha(), 2)
             << "  clickThrough " << (clicks ? "n" : "Y") << "  pixel "
             << (child == &roll ? juce::String ("(the roll - see [1])") : ownPixel (*child, child->getLocalPoint (&top, at))) << "\n";
        listComponentsAt (top, *child, roll, at, depth + 1, text);
    }
}
} // namespace

juce::String describeComponentsAt (juce::Component& roll, juce::Point<int> point)
{
    // The listing starts with the top-level component's children, so that component has no line of
    // its own, though getComponentAt can still name it.
    auto& top = *roll.getTopLevelComponent();
    const auto at = top.getLocalPoint (&roll, point);
    juce::String text;
    text << "[2] components whose bounds contain the point (top-level coords " << at.x << ", " << at.y
         << "; listed in paint order, LATER WINS; pixel = that component's own snapshot)\n";
    listComponentsAt (top, top, roll, at, 0, text);
    if (auto* hit = top.getComponentAt (at))
        text << "    getComponentAt -> " << uikit::componentClassName (*hit) << "\n";
    text << "\n";
    // Stays in the report when the point is outside the window or the snapshot fails.
    juce::String composite ("(no snapshot)");
    if (top.getWidth() > 0 && top.getHeight() > 0 && top.getLocalBounds().contains (at))
        if (const auto snapshot = top.createComponentSnapshot ({ at.x, at.y, 1, 1 }, true, 1.0f); snapshot.isValid())
            composite = probeHex (PaintProbe::pixelAt (snapshot, { 0, 0 }));
    text << "[3] full editor composite pixel: " << composite << "\n";
    return text;
}
} // namespace glimmerkey::pianoroll
