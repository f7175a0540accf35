/*
 * Cuts the CAL tab's rectangle from the top down, each row taking its height off what is left, so
 * the order of the cuts is the order on screen. Two heights are kept along the way: the scaled,
 * rounded pixels that are cut, and a design sum without the scale that ends up in neededHeight. A
 * row added to one must be added to the other, or the window is fitted to the wrong height.
 */
#include "views/voice/setup/CalTabGeometry.h"

#include "uikit/UiFonts.h"

#include <algorithm>

namespace glimmerkey::views
{
bool CalTabGeometry::vowelNamesWide (int width, float scale)
{
    // Five columns share the width less 20, and each loses 6 more: at scale 1 a width of 300
    // leaves 280 / 5 - 6 = 50 for a name.
    const int column = (width - juce::roundToInt (20.0f * scale)) / 5 - juce::roundToInt (6.0f * scale);
    const auto face = uikit::uiFont (8.5f);
    for (const char* name : { "OO", "OH", "AH", "EH", "EE" })
        if (face.getStringWidthFloat (name) > (float) column)
            return true;
    return false;
}

CalTabGeometry CalTabGeometry::compute (juce::Rectangle<int> area, float scale, const Inputs& in)
{
    CalTabGeometry g;
    const auto S = [scale] (float n) { return juce::roundToInt (n * scale); };
    int design = 0;

    if (in.running)
    {
        auto row = area.removeFromTop (S (24));
        g.setupButton = row.removeFromRight (std::min (S (70), row.getWidth()));
        row.removeFromRight (S (8));
        g.setupStatus = row;
        area.removeFromTop (S (8));
        design += 24 + 8;
    }
    else if (! in.allStagesComplete)
    {
        const auto row = area.removeFromTop (S (28));
        g.setupButton = row.withSizeKeepingCentre (std::min (S (230), row.getWidth()), row.getHeight());
        area.removeFromTop (S (8));
        design += 28 + 8;
    }
    if (in.sourceNote)
    {
        g.sourceNote = area.removeFromTop (S (15));
        area.removeFromTop (S (5));
        design += 15 + 5;
    }
    if (in.statusLine)
    {
        g.statusLine = area.removeFromTop (S (15));
        area.removeFromTop (S (5));
        design += 15 + 5;
    }
    area.removeFromTop (S (2));

    const bool vowels = in.openStage == 2;
    const bool wide = vowels && vowelNamesWide (area.getWidth(), scale);
    const int takes = std::clamp (in.takeCount, 0, 6);
    // The inner max keeps the upper bound at 0 when there are no takes, since std::clamp needs low
    // <= high. Then takes[0] stays empty and the controls cut from it come out empty too.
    const int selected = std::clamp (in.selectedTake, 0, std::max (takes - 1, 0));
    for (int s = 0; s < 3; ++s)
    {
        if (s > 0)
            area.removeFromTop (S (4));
        // An openStage of -1 matches no stage, so all three are folded to 30.
        if (s != in.openStage)
        {
            g.stages[(size_t) s] = area.removeFromTop (S (30));
            design += 30;
            continue;
        }
        // The open stage grows to its rows: 7 in at top and bottom, the title, then its takes.
        int h = S (7) + S (18) + S (6) + S (7);
        // The pixel height above rounds each part on its own, as the cuts below do, so the box
        // holds them exactly. At scale 1.1 the parts give 8 + 20 + 7 + 8 = 43, while 38 rounded at
        // once would give 42.
        int hd = 7 + 18 + 6 + 7;
        if (vowels && in.vowelsComplete)
        {
            h += S (14) + S (4);
            hd += 14 + 4;
        }
        if (vowels)
        {
            h += S (wide ? 62.0f : 52.0f) + S (6);
            hd += (wide ? 62 : 52) + 6;
        }
        for (int i = 0; i < takes; ++i)
        {
            // Three takes with the first selected add 100 + 30 + 30 = 160 at scale 1, so a stage
            // other than VOWELS is 198 high.
            h += S (i == selected ? 100.0f : 26.0f) + (i > 0 ? S (4) : 0);
            hd += (i == selected ? 100 : 26) + (i > 0 ? 4 : 0);
        }
        auto box = area.removeFromTop (h);
        g.stages[(size_t) s] = box;
        design += hd;
        box.removeFromTop (S (7));
        g.stageTitle = box.removeFromTop (S (18));
        box.removeFromTop (S (6));
        if (vowels && in.vowelsComplete)
        {
            g.vowelsDone = box.removeFromTop (S (14));
            box.removeFromTop (S (4));
        }
        if (vowels)
        {
            g.vowelColumns = box.removeFromTop (S (wide ? 62.0f : 52.0f));
            box.removeFromTop (S (6));
        }
        for (int i = 0; i < takes; ++i)
        {
            if (i > 0)
                box.removeFromTop (S (4));
            g.takes[(size_t) i] = box.removeFromTop (S (i == selected ? 100.0f : 26.0f));
        }
        // Only the selected take has controls, in its bottom row.
        auto inner = g.takes[(size_t) selected].reduced (S (11), S (8));
        auto row = inner.removeFromBottom (S (26));
        g.instruction = inner;
        // The meter gets what the others leave, so it is cut last. At scale 1 in a tab 400 wide
        // the row is 378, and with RESET ALL and the action button shown the meter keeps 378 - 38
        // - 70 - 66 - 92 = 112.
        g.takeButton = row.removeFromLeft (std::min (S (30), row.getWidth()));
        row.removeFromLeft (S (8));
        if (vowels)
        {
            g.resetAll = row.removeFromRight (std::min (S (64), row.getWidth()));
            row.removeFromRight (S (6));
        }
        if (in.takeInUse)
        {
            g.action = row.removeFromRight (std::min (S (58), row.getWidth()));
            row.removeFromRight (S (8));
        }
        g.readout = row.removeFromRight (std::min (S (86), row.getWidth()));
        row.removeFromRight (S (6));
        g.meter = row;
    }

    // The profile row, centred 8 below the stages.
    area.removeFromTop (S (8));
    const auto row = area.removeFromTop (S (24));
    const int widths[] = { S (150), S ((float) in.saveAsWidth), S ((float) in.scanWidth), S ((float) in.resetWidth) };
    const int total = widths[0] + S (6) + widths[1] + S (4) + widths[2] + S (4) + widths[3];
    // With the default widths the total at scale 1 is 308, so a row of 400 starts 46 in. A row
    // narrower than the total starts at its left edge.
    int x = row.getX() + std::max (0, (row.getWidth() - total) / 2);
    juce::Rectangle<int>* slots[] = { &g.profileCombo, &g.saveAs, &g.scan, &g.reset };
    for (int i = 0; i < 4; ++i)
    {
        x += i == 0 ? 0 : (i == 1 ? S (6) : S (4));
        *slots[i] = { x, row.getY(), widths[i], row.getHeight() };
        x += widths[i];
    }
    g.bottom = row.getBottom();
    // Design pixels, unlike bottom, which is a position in the given area. With no stage open, no
    // notes and the START button showing, this is 36 + 90 + 64 = 190.
    g.neededHeight = design + 2 + 18 + 8 + 24 + 3 * 4;
    return g;
}
} // namespace glimmerkey::views
