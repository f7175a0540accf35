#include "pianoroll/lanes/ExpressionBarLayout.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
const char* laneTabLabel (int tab) noexcept
{
    static const char* const labels[] = { "Velocity", "Pressure (Z)", "Slide (Y)", "Pan (X)" };
    return labels[juce::jlimit (0, 3, tab)];
}

juce::Colour laneTabColour (int tab) noexcept
{
    static const juce::uint32 colours[] = { 0xffeab308, 0xfff97316, 0xff8b5cf6, 0xff22d3ee };
    return juce::Colour (colours[juce::jlimit (0, 3, tab)]);
}

juce::String ccLaneChipText (const model::CCAutomationLane& lane)
{
    if (lane.name.isNotEmpty())
        return lane.name;
    if (lane.controller == -1)
        return "Pitch Bend";
    if (lane.controller == -2)
        return "Aftertouch";
    return model::NoteSequence::midiControllerName (lane.controller);
}

float expressionLabelWidth (float scale)
{
    juce::ignoreUnused (scale); // the font scales itself
    return uikit::uiCondensedFontSemiBold (12.5f).getStringWidthFloat ("EXPRESSION");
}

int shownLaneTab (int tab, int ccLaneId, const std::vector<model::CCAutomationLane>& lanes) noexcept
{
    if (tab != 4)
        return juce::jlimit (0, 3, tab);
    for (const auto& lane : lanes)
        if (lane.laneId == ccLaneId)
            return 4;
    return 0;
}

namespace
{
juce::Rectangle<float> reachingBarBottom (float x, float y, float w, float barBottom)
{
    return { x, juce::jmin (barBottom, y), w, juce::jmax (0.0f, barBottom - y) };
}
} // namespace

const ExpressionBarAreas& layoutExpressionBar (const ExpressionBarInputs& in, LanesState& state)
{
    auto& a = state.areas;
    const auto lanesOrEmpty = in.lanes;
    const auto slotBefore = a.barSlot;
    a = {};
    a.barSlot = slotBefore;
    const float s = in.scale;
    const float w = expressionLabelWidth (s);
    const float tabsX = 43.0f * s + w + 4.0f;
    const float barBottom = in.barTop + in.barHeight;
    a.toggle = { 0.0f, in.barTop, tabsX, in.barHeight };

    if (! in.open)
    {
        a.modePillsLeft = tabsX + 12.0f * s;
        float right = in.gridRight - 42.0f * s;
        if (! in.helpPanel.isEmpty())
            right = juce::jmin (right, in.helpPanel.getX() - 10.0f * s);
        const float width = right - a.modePillsLeft;
        a.barSlot = 60.0f * s > width ? juce::Rectangle<int>()
                                      : juce::Rectangle<int> ((int) a.modePillsLeft, (int) in.barTop, (int) width, (int) in.barHeight);
        return a;
    }
    a.barSlot = {};

    const int tab = in.tab;
    // Header buttons from the right: SNAP, LOCK (CC lanes), REC, SIMP; on velocity only REC.
    const float h = juce::jmin (in.barHeight - 8.0f * s, 22.0f * s);
    const float y = in.barTop + (in.barHeight - h) / 2.0f;
    float cursor = in.componentWidth - 8.0f * s;
    const auto take = [&] (float width) {
        cursor -= width;
        const juce::Rectangle<float> slot (cursor, y, width, h);
        cursor -= 4.0f * s;
        return slot;
    };
    if (tab >= 1)
    {
        a.snap = take (48.0f * s);
        if (tab == 4)
            a.lock = take (48.0f * s);
        a.rec = take (52.0f * s);
        a.simplify = take (46.0f * s);
    }
    else
    {
        a.rec = take (52.0f * s);
    }
    const float buttonsLeft = cursor + 4.0f * s;

    // The tab strip between the label box and the buttons.
    const auto* lanes = lanesOrEmpty;
    const int count = lanes != nullptr ? (int) lanes->size() : 0;
    const float stripStart = tabsX + 8.0f * s;
    // On the velocity tab the Strike / Release switch takes the strip's right end: the tabs scroll
    // in what is left, and the switch is never scrolled out of sight or cut.
    const float switchRoom = tab == 0 ? 134.0f * s : 0.0f;
    // The room kept for the mode pills yields where it would leave the strip less than one whole
    // tab between its arrows (a large UI scale): a selected tab wider than the strip was drawn
    // cut, "Pan (X)" reading "n (X)".
    const float oneTab = 86.0f * s + 2.0f * (18.0f * s) + 2.0f * s;
    const float pillRoom = juce::jlimit (0.0f, juce::jmax (0.0f, buttonsLeft - 10.0f * s - switchRoom - oneTab - stripStart),
                                         juce::jlimit (0.0f, 190.0f * s, 0.4f * (buttonsLeft - tabsX)));
    const float stripRight = buttonsLeft - 10.0f * s - pillRoom;
    const float room = juce::jmax (0.0f, stripRight - switchRoom - stripStart);
    float widest = 0.0f;
    if (lanes != nullptr)
    {
        const auto font = uikit::uiCondensedFontSemiBold (9.5f);
        for (const auto& lane : *lanes)
            widest = juce::jmax (widest, font.getStringWidthFloat (ccLaneChipText (lane)));
    }
    const float K = juce::jmax (76.0f * s, widest + 12.0f * s);
    const float C = 360.0f * s + (float) count * (K + 4.0f * s) + 28.0f * s;
    // Chips that do not fit get an arrow at each end of the row, so the row plainly scrolls and
    // every chip (the "+" one too) is a click or two away without a wheel.
    const float arrowW = 16.0f * s, arrowGap = 2.0f * s;
    const bool arrows = C > room + 0.5f && room > 2.0f * (arrowW + arrowGap) + 20.0f * s;
    const float stripLeft = arrows ? stripStart + arrowW + arrowGap : stripStart;
    const float v = arrows ? room - 2.0f * (arrowW + arrowGap) : room;
    if (arrows)
    {
        const float ay = in.barTop + 3.0f * s, ah = in.barHeight - 4.0f * s;
        a.tabScrollArrows[0] = { stripStart, ay, arrowW, ah };
        a.tabScrollArrows[1] = { stripStart + room - arrowW, ay, arrowW, ah };
    }
    a.chipWidth = K;
    a.contentWidth = C;
    a.visibleWidth = v;
    a.tabMaxScroll = juce::jmax (0.0f, C - v);

    const int key = tab == 4 ? in.ccLaneId + 100000 : tab;
    if (key != state.laneTabScrollKey)
    {
        state.laneTabScrollKey = key;
        float b = 0.0f, c = 0.0f;
        if (tab == 4)
        {
            for (int i = 0; i < count; ++i)
                if ((*lanes)[(size_t) i].laneId == in.ccLaneId)
                {
                    b = (K + 4.0f * s) * (float) i + 360.0f * s;
                    c = b + K;
                    break;
                }
        }
        else
        {
            b = 90.0f * s * (float) juce::jlimit (0, 3, tab);
            c = b + 86.0f * s;
        }
        if (c - state.laneTabScroll > v)
            state.laneTabScroll = c - v;
        if (state.laneTabScroll > b)
            state.laneTabScroll = b;
    }
    if (! std::isfinite (state.laneTabScroll))
        state.laneTabScroll = 0.0f;
    state.laneTabScroll = juce::jlimit (0.0f, a.tabMaxScroll, state.laneTabScroll);
    a.tabViewport = { stripLeft, in.barTop, v, in.barHeight };
    const float x0 = stripLeft - state.laneTabScroll;
    const float chipY = in.barTop + 3.0f * s;
    const float chipH = in.barHeight - 4.0f * s;

    const auto visiblePart = [&] (juce::Rectangle<float> r) {
        const auto inter = r.getIntersection (a.tabViewport);
        return inter.getWidth() > 0.0f && inter.getHeight() > 0.0f ? inter : juce::Rectangle<float>();
    };
    for (int i = 0; i < 4; ++i)
    {
        const float x = x0 + 90.0f * s * (float) i;
        a.tabs[(size_t) i] = reachingBarBottom (x, chipY, 86.0f * s, barBottom);
        if (tab == i)
            a.selectedTabVisible = visiblePart ({ x, chipY, 86.0f * s, chipH });
    }
    for (int j = 0; j < count; ++j)
    {
        const float x = x0 + 360.0f * s + (K + 4.0f * s) * (float) j;
        a.ccChips.push_back (reachingBarBottom (x, chipY, K, barBottom));
        if (tab == 4 && (*lanes)[(size_t) j].laneId == in.ccLaneId)
            a.selectedTabVisible = visiblePart ({ x, chipY, K, chipH });
    }
    const float addX = x0 + 360.0f * s + (float) count * (K + 4.0f * s);
    a.addChip = reachingBarBottom (addX, chipY, 28.0f * s, barBottom);
    if (tab == 0)
    {
        const float mh = juce::jmin (in.barHeight - 10.0f * s, 20.0f * s);
        const float my = in.barTop + (in.barHeight - mh) / 2.0f;
        // Right after the "+" chip when the tabs fit, else at the end of their viewport.
        const float x = juce::jmin (addX + 40.0f * s, stripStart + room + 12.0f * s);
        a.velocityModes[0] = { x, my, 52.0f * s, mh };
        a.velocityModes[1] = { x + 56.0f * s, my, 66.0f * s, mh };
    }
    a.modePillsLeft = juce::jmax (juce::jmin (room, C) + stripStart + 10.0f * s + switchRoom, tabsX + 12.0f * s);
    return a;
}
} // namespace glimmerkey::pianoroll
