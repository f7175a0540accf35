/*
 * Works out the playback status from the transports and the arrangement, then draws it as a dot
 * with text or passes it to the header scope. modeLabel and status are pure choices; paintStatus
 * gathers their inputs, and also writes to the shared header state. That state remembers whether a
 * mode label was shown and what the scope last received, so a repaint with nothing new triggers
 * neither a layout nor a scope update.
 */
#include "editor/paint/StatusChip.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/paint/HeaderChrome.h"
#include "model/NoteSequence.h"
#include "processor/PlaybackFeed.h"
#include "prefs/Theme.h"
#include "uikit/UiFonts.h"
#include "processor/LocalPlayback.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
// The leading space lets the label be joined straight on, as in "PLAYING ROLL". Playlist mode
// counts only while the playlist is visible.
juce::String StatusChip::modeLabel (bool playlistShown, bool playlistMode, bool timeline)
{
    if (playlistShown && playlistMode)
        return " TIMELINE";
    if (playlistShown || timeline)
        return " ROLL";
    return {};
}

// The order decides: the sketch wins when both transports run, but a note preview does not count
// as playing, so a preview during host playback reads "DAW".
StatusChip::Status StatusChip::status (bool internalPlaying, bool previewPlaying, bool hostPlaying,
                                       const juce::String& label, juce::Colour playColour, bool darkTopBar)
{
    if (internalPlaying && ! previewPlaying)
        return { "PLAYING" + label, playColour };
    if (hostPlaying)
        return { "DAW" + label, juce::Colour (0xffef4444) };
    return { "IDLE" + label, juce::Colour (darkTopBar ? 0xff94a3b8 : 0xff555555) };
}

juce::Rectangle<int> StatusChip::paintStatus (juce::Graphics& g, PaintScene& scene)
{
    auto& ctx = scene.ctx;
    auto& sketch = processor::sketchFacet (ctx.processor());
    auto& transport = processor::transportFacet (ctx.processor());
    auto& header = ctx.state.header;
    const auto& flags = ctx.state.layout.header.flags;

    const bool playlistShown = ctx.views.playlist.isVisible();
    auto label = modeLabel (playlistShown, ctx.state.playlist.playlistMode,
                            ! processor::isSingleClipArrangement (sketch.arrangement(), sketch.getMainSequence()));
    const int shown = label.isNotEmpty() ? 1 : 0;
    // A negative value means nothing was painted yet, and the first paint only records. Later, a
    // label coming or going asks for a new layout, posted because this runs inside a paint. The
    // new value is stored before that, so the next paint does not ask again.
    if (header.modeLabelShown != shown)
    {
        const bool first = header.modeLabelShown < 0;
        header.modeLabelShown = shown;
        if (! first)
            postWhileAlive (ctx.window, [] (juce::AudioProcessorEditor& e) { e.resized(); });
    }
    // Must follow the check above: clearing earlier would make the short form look like a vanished
    // mode label and ask for a layout.
    if (flags.shortStatusLabel)
        label.clear();

    const auto st = status (transport.localPlaying(), transport.previewActive(),
                            transport.hostPlaying(), label, juce::Colour (scene.theme.playColor), scene.darkTopBar);

    if (flags.statusRoutedToScope)
    {
        if (st.text != header.scopeStatusText || st.colour != header.scopeStatusColour)
        {
            header.scopeStatusText = st.text;
            header.scopeStatusColour = st.colour;
            ctx.views.headerScope.setStatus (st.text, st.colour);
        }
        // Nothing was drawn in the header, so no rectangle is reported.
        return {};
    }

    const float s = scene.s, mid = (float) scene.hh / 2.0f;
    // The font does not scale, but the gaps do: at scale 1 a 30 px text gives 6 + 4 + 30 + 6 = 46
    // px.
    const auto font = uikit::uiFontSemiBold (9.0f);
    // Without its label the chip is its dot alone, and covers no more of the header than that.
    const float width = flags.statusLabelShown ? 6.0f * s + 4.0f * s + font.getStringWidthFloat (st.text) + 6.0f * s : 6.0f * s;
    const float x = (float) ctx.state.layout.header.statusChipX;
    const juce::Rectangle<float> backing (x - 2.0f, mid - 11.0f * s, width + 4.0f, 22.0f * s);
    // Repaints the band behind the chip with the full header height, so the backing blends into
    // the gradient around it.
    HeaderChrome::fillBand (g, scene.topBar, scene.hh, backing);
    g.setColour (st.colour);
    g.fillEllipse (x, mid - 3.0f * s, 6.0f * s, 6.0f * s);
    if (flags.statusLabelShown)
    {
        g.setColour (st.colour.withAlpha ((juce::uint8) 0xd9));
        g.setFont (font);
        // Starts after the 6 s dot and a 4 s gap.
        g.drawText (st.text, juce::Rectangle<float> (x + 10.0f * s, mid - 7.0f * s, width, 14.0f * s),
                    juce::Justification::centredLeft, false);
    }
    return backing.getSmallestIntegerContainer();
}
} // namespace glimmerkey::editor
