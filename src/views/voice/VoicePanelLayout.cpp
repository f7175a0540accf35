#include "views/voice/VoicePanelLayout.h"

namespace glimmerkey::views
{
VoicePanelLayout VoicePanelLayout::compute (const Inputs& in, const std::vector<VoicePanelRow>& rows)
{
    VoicePanelLayout l;
    const float sc = in.scale;
    const auto S = [sc] (float n) { return s (sc, n); };
    juce::Rectangle<int> area (0, 0, in.width, in.height);
    area.reduce (S (12), S (12));

    // Header: the preset list fills the row but for SAVE at its right edge.
    l.header = area.removeFromTop (S (22));
    auto header = l.header;
    l.saveButton = header.removeFromRight (S (50)).reduced (0, S (1));
    header.removeFromRight (S (4));
    l.presetCombo = header.reduced (0, S (1));
    area.removeFromTop (S (4));

    // Status row: the MIC/FILE switch at the left, RECORD at the right edge and MONITOR before it.
    auto status = area.removeFromTop (S (22));
    l.micFileSwitch = status.removeFromLeft (S (64));
    // The switch's two segments: the last takes the odd pixel.
    l.micPill = l.micFileSwitch.withWidth (l.micFileSwitch.getWidth() / 2);
    l.filePill = l.micFileSwitch.withTrimmedLeft (l.micPill.getWidth());
    l.recordPill = status.removeFromRight (S (74));
    status.removeFromRight (S (6));
    l.monitorPill = status.removeFromRight (S (92));
    area.removeFromTop (S (4));

    // Source row: the voice bus and the input's status line; the stand-alone app's input button;
    // in FILE mode the file's play, monitor and choose buttons, its overview (the drop zone) and
    // the position readout at the right edge.
    l.source = area.removeFromTop (S (20));
    auto src = l.source;
    if (in.fileMode)
    {
        l.playButton = src.removeFromLeft (S (26));
        src.removeFromLeft (S (4));
        l.monitorButton = src.removeFromLeft (S (26));
        src.removeFromLeft (S (4));
        l.openFileButton = src.removeFromLeft (S (26));
        src.removeFromLeft (S (6));
        l.fileReadout = src.removeFromRight (std::min (S (112), src.getWidth()));
        src.removeFromRight (S (5));
        l.dropZone = src.reduced (0, S (3));
    }
    else if (in.standalone)
        l.inputDevice = src;
    else
    {
        l.busCombo = src.removeFromLeft (std::min (S (96), src.getWidth())).reduced (0, S (1));
        src.removeFromLeft (S (8));
        l.status = src;
    }
    area.removeFromTop (S (4) + S (4));

    l.cards = area.removeFromTop (S (110.0f + (float) juce::jlimit (0, 220, in.stripExtra)));
    const float weightSum = std::max (in.cardWeights[0] + in.cardWeights[1] + in.cardWeights[2], 0.001f);
    const int gap = S (8); // the dividers' handles
    const int usable = std::max (l.cards.getWidth() - 2 * gap, 0);
    int x = l.cards.getX();
    for (int i = 0; i < 3; ++i)
    {
        const int w = i == 2 ? l.cards.getRight() - x : (int) ((float) usable * in.cardWeights[(size_t) i] / weightSum);
        l.cardRects[(size_t) i] = { x, l.cards.getY(), std::max (w, 0), l.cards.getHeight() };
        x += w;
        if (i < 2)
        {
            l.cardDividers[(size_t) i] = { x, l.cards.getY(), gap, l.cards.getHeight() };
            x += gap;
        }
    }
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& r = l.cardRects[i];
        l.cardInner[i] = { r.getX() + S (5), r.getY() + S (21), std::max (r.getWidth() - 2 * S (5), 0),
                           std::max (r.getHeight() - S (21) - S (4), 0) };
    }
    {
        // The view buttons sit at the right of the audio and pitch card headers.
        auto audio = l.cardRects[0].withHeight (S (17)).reduced (S (5), S (1));
        l.freqButton = audio.removeFromRight (S (34));
        audio.removeFromRight (S (3));
        l.waveButton = audio.removeFromRight (S (36));
        auto pitch = l.cardRects[2].withHeight (S (17)).reduced (S (5), S (1));
        l.wheelButton = pitch.removeFromRight (S (38));
        pitch.removeFromRight (S (3));
        l.rollButton = pitch.removeFromRight (S (32));
    }
    area.removeFromTop (S (3));
    l.grip = area.removeFromTop (S (9));
    area.removeFromTop (S (3));
    l.meter = area.removeFromTop (S (14));
    l.meterReadout = l.meter.withTrimmedLeft (std::max (l.meter.getWidth() - S (52), 0)); // the held peak in dB, inside the strip
    area.removeFromTop (S (6));

    // Each tab takes an equal share of what is left, so the odd pixels spread over the strip; the
    // open tab reaches down across the gap into the content it opens.
    l.tabs = area.removeFromTop (S (26));
    {
        int x = l.tabs.getX(), remaining = l.tabs.getWidth();
        for (int i = 0; i < 7; ++i)
        {
            const int w = i == 6 ? remaining : remaining / (7 - i);
            auto button = juce::Rectangle<int> (x, l.tabs.getY(), w, l.tabs.getHeight()).reduced (S (2), 0);
            if (i == in.tab)
                button.setHeight (button.getHeight() + S (4) + 3);
            l.tabButtons[(size_t) i] = button;
            x += w;
            remaining -= w;
        }
    }
    area.removeFromTop (S (4));

    // The content card, and inside it the tab's own area above its bottom strip: the delay line
    // (CAL, INPUT, TRACK, TRIG) and on INPUT the take row with Trash under it.
    l.content = area;
    auto inner = area.reduced (S (10), S (8));
    if (in.tab == 1)
    {
        l.takeRow = inner.removeFromBottom (S (22));
        l.trash = l.takeRow.removeFromRight (S (62));
        l.takeRow.removeFromRight (S (4));
        inner.removeFromBottom (S (2));
    }
    if (in.tab == 0 || in.tab == 1 || in.tab == 2 || in.tab == 5)
        l.delayLine = inner.removeFromBottom (S (16));
    l.bottomStrip = area.reduced (S (10), S (8)).getBottom() - inner.getBottom();
    inner.removeFromBottom (S (6));
    l.body = inner;

    int y = l.body.getY();
    const int top = y;
    for (const auto& row : rows)
    {
        if (row.place)
        {
            y += row.place ({ l.body.getX(), y, l.body.getWidth(), std::max (l.body.getBottom() - y, 0) }, sc, l);
            continue;
        }
        if (row.caption.isNotEmpty())
        {
            l.captions.push_back ({ { l.body.getX(), y, l.body.getWidth(), S (14) }, row.caption });
            y += S (14);
        }
        const int h = S ((float) row.height);
        int fixed = 0, shared = 0;
        for (const auto& item : row.items)
            item.width > 0 ? (void) (fixed += S ((float) item.width)) : (void) ++shared;
        const int itemGap = S ((float) row.itemGap);
        const auto gapBefore = [&] (size_t i) { return i == 0 ? 0 : (row.items[i].gapBefore >= 0 ? S ((float) row.items[i].gapBefore) : itemGap); };
        int gaps = 0;
        for (size_t i = 0; i < row.items.size(); ++i)
            gaps += gapBefore (i);
        const int each = shared > 0 ? std::max (l.body.getWidth() - fixed - gaps, 0) / shared : 0;
        int ix = l.body.getX();
        if (row.centred && shared == 0)
            ix += std::max (0, (l.body.getWidth() - fixed - gaps) / 2);
        for (size_t i = 0; i < row.items.size(); ++i)
        {
            const auto& item = row.items[i];
            ix += gapBefore (i);
            const int w = item.width > 0 ? S ((float) item.width) : each;
            if (item.component != nullptr)
                l.placed.push_back ({ item.component, juce::Rectangle<int> (ix, y, w, h).reduced (0, S ((float) item.trimY)) });
            ix += w;
        }
        y += h + S ((float) row.gapAfter);
    }
    l.neededHeight = in.tabHeight > 0 ? S (8) + l.content.getY() + l.bottomStrip + S ((float) in.tabHeight)
                                      : in.height - l.body.getHeight() + (y - top);
    return l;
}

VoicePanelRow VoicePanelLayout::knobGroupsRow (std::vector<KnobGroup> groups, int gapAfter)
{
    VoicePanelRow row;
    row.place = [groups = std::move (groups), gapAfter] (juce::Rectangle<int> area, float sc, VoicePanelLayout& l) {
        const auto S = [sc] (float n) { return s (sc, n); };
        auto captions = area.removeFromTop (S (11));
        area.removeFromTop (S (4));
        auto knobs = area.removeFromTop (S (50));
        for (const auto& group : groups)
        {
            const int n = (int) group.knobs.size();
            const int width = n * S (52) + std::max (n - 1, 0) * S (4);
            l.sectionCaptions.push_back ({ captions.removeFromLeft (width), group.caption });
            auto strip = knobs.removeFromLeft (width);
            for (auto* knob : group.knobs)
            {
                l.placed.push_back ({ knob, strip.removeFromLeft (S (52)) });
                strip.removeFromLeft (S (4));
            }
            captions.removeFromLeft (S (20));
            knobs.removeFromLeft (S (20));
        }
        return S (11) + S (4) + S (50) + S ((float) gapAfter);
    };
    return row;
}

juce::Rectangle<int> VoicePanelLayout::boundsOf (const juce::Component* c) const
{
    for (const auto& [component, bounds] : placed)
        if (component == c)
            return bounds;
    return {};
}
} // namespace glimmerkey::views
