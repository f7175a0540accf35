/*
 * Computes the rectangles of the Note Design card from a snapshot of inputs, so the same inputs
 * give the same boxes. The fixed parts come first: header, tabs, picker and footer. The selected
 * tab's page then fills the space between them, laid out once to measure its height and again at
 * the permitted scroll. Row heights and margins are stored in the boxes before the page pass,
 * which reads them. The note look helpers turn a note, or none, into the values that decide which
 * rows appear.
 */
#include "pianoroll/notedesign/NoteDesignLayout.h"

#include "model/NoteData.h"
#include "pianoroll/panels/NoteExpressionColours.h"
#include "uikit/UiFonts.h"
#include "pianoroll/core/RollHelpers.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using R = juce::Rectangle<float>;

float heightOf (const juce::Font& f) { return f.getHeight(); }

/** The page of the selected tab from its top y; returns where the page ends. */
float layOutPage (const NoteDesignInputs& in, NoteDesignBoxes& b, float y)
{
    // These must already be set in the boxes, so layOut fills them before calling this.
    const float s = b.s, L = b.L, CW = b.CW, M = b.M, N = b.N, SH = b.SH;
    const auto& picker = in.picker;
    // Adds a heading and moves y below it. The returned row lets a caller centre switches on the
    // heading after y has moved on.
    const auto section = [&] (const juce::String& title) {
        b.sections.push_back ({ R (L, y, CW, SH), title });
        const R row (L, y, CW, SH);
        y += SH + 6.0f * s;
        return row;
    };
    // The OK box lies inside the right end of the name row, not beside it.
    const auto nameRow = [&] (R& row, R& ok) {
        row = { L, y, CW, M + 4.0f * s };
        ok = { L + CW - 47.0f * s, y + 2.0f * s, 44.0f * s, M };
        y += M + 8.0f * s;
    };

    // Brush mode gets this page whatever tab is set.
    if (picker.brushMode || picker.tab == 0)
    {
        // Three columns with two gaps: at scale 1 the content is 384 wide, so each card is about
        // 125.3.
        const float CC = (CW - 8.0f * s) / 3.0f;
        const float CH = juce::jmax (heightOf (uikit::uiFontSemiBold (12.0f)) + 16.0f * s, 34.0f * s);
        // The remainder gives the column and the whole division the row, so card 4 sits in the
        // second column of the second row.
        for (int i = 0; i < 6; ++i)
            b.cards[(size_t) i] = { L + (CC + 4.0f * s) * (float) (i % 3), y + (CH + 4.0f * s) * (float) (i / 3), CC, CH };
        y += 2.0f * (CH + 4.0f * s) + 10.0f * s;
        // Placed before section moves y, so the button shares the heading's line.
        b.saveDesign = { L + CW - 64.0f * s, y - s, 64.0f * s, M };
        section ("SAVED DESIGNS");
        if (picker.designNaming)
            nameRow (b.designNameRow, b.designOk);
        const float RH2 = juce::jmax (heightOf (uikit::uiFontSemiBold (12.0f)) + 12.0f * s, 28.0f * s);
        // Each design adds one row and one delete box, so an index in either list is the index of
        // the saved design.
        for (size_t i = 0; i < picker.savedDesigns.size(); ++i)
        {
            b.designRows.push_back ({ L, y, CW, RH2 });
            b.designDeletes.push_back ({ L + CW - 22.0f * s, y + (RH2 - 18.0f * s) / 2.0f, 18.0f * s, 18.0f * s });
            y += RH2 + 3.0f * s;
        }
        // The hint appears only when there are neither rows nor a name being typed.
        if (picker.savedDesigns.empty() && ! picker.designNaming)
        {
            b.noDesigns = { L, y, CW, N };
            y += N + 4.0f * s;
        }
        return y;
    }

    const auto& note = in.note;
    if (picker.tab == 1)
    {
        b.widthValue = section ("LINE THICKNESS");
        const float r = juce::jmax (0.6f * heightOf (uikit::uiFont (10.0f)), 7.0f * s);
        b.knobRadius = r;
        b.widthHit = { L, y - 2.0f * s, CW, 2.0f * r + 4.0f * s };
        // The track is inset by the knob's radius on both sides, so the knob stays within the
        // content width at either end. It is never narrower than 1.
        b.widthTrack = { L + r, y, juce::jmax (1.0f, CW - 2.0f * r), 2.0f * r };
        const float yT = y + 2.0f * r + 2.0f * s + 4.0f * s;
        b.widthToggle = { L + CW - 76.0f * s, yT, 76.0f * s, M + 2.0f * s };
        b.widthHint = { L, yT, CW - 84.0f * s, M + 2.0f * s };
        const float sep = yT + M + 12.0f * s;
        b.separators.push_back (sep);
        y = sep + 10.0f * s;
        const auto row = section ("POINT COLOUR");
        const float ph = M + 2.0f * s;
        b.pointAuto = { L + CW - 116.0f * s, row.getCentreY() - ph / 2.0f, 58.0f * s, ph };
        b.pointCustom = { L + CW - 58.0f * s, row.getCentreY() - ph / 2.0f, 58.0f * s, ph };
        if (note.hasPointColour)
        {
            // Eight equal cells, each chip narrowed by one scaled pixel per side: at scale 1 a
            // cell is 48 wide and its chip 46.
            for (int i = 0; i < 8; ++i)
                b.pointChips.push_back ({ L + (float) i * CW / 8.0f + s, y, CW / 8.0f - 2.0f * s, 24.0f * s });
            y += 32.0f * s;
        }
        else
        {
            b.pointHint = { L, y, CW, N };
            y += N + 4.0f * s;
        }
        return y;
    }

    const auto row = section ("EXPRESSION COLOUR");
    const float ph = M + 2.0f * s;
    b.off = { L + CW - 88.0f * s, row.getCentreY() - ph / 2.0f, 44.0f * s, ph };
    b.on = { L + CW - 44.0f * s, row.getCentreY() - ph / 2.0f, 44.0f * s, ph };
    // With source 0 the page ends at the hint, so the boxes for sources, presets and stops are not
    // laid out.
    if (note.source == 0)
    {
        b.exprHint = { L, y, CW, N };
        return y + N + 4.0f * s;
    }
    for (int i = 0; i < 6; ++i)
        b.sources.push_back ({ L + (float) i * CW / 6.0f, y, CW / 6.0f, M + 4.0f * s });
    y += M + 12.0f * s;
    if (note.source == 3)
    {
        b.pitchLabel = { L, y, CW - 132.0f * s, M };
        b.relative = { L + CW - 124.0f * s, y, 62.0f * s, M };
        b.global = { L + CW - 62.0f * s, y, 62.0f * s, M };
        y += M + 8.0f * s;
        if (in.pitchGlobal)
        {
            // This row is built from the right: each box takes its x from the one before, and the
            // label gets what is left.
            b.hz = { L + CW - 34.0f * s, y, 34.0f * s, M };
            b.note = { b.hz.getX() - 34.0f * s, y, 34.0f * s, M };
            b.rangeHigh = { b.note.getX() - 6.0f * s - 66.0f * s, y, 66.0f * s, M };
            b.rangeLow = { b.rangeHigh.getX() - 3.0f * s - 66.0f * s, y, 66.0f * s, M };
            b.rangeLabel = { L, y, b.rangeLow.getX() - L - 4.0f * s, M };
            y += M + 8.0f * s;
        }
    }
    if (note.source == 7)
    {
        b.ccLane = { L, y, CW, M + 2.0f * s };
        y += M + 10.0f * s;
    }
    section ("GRADIENT PRESETS");
    const auto& presets = expressionGradientPresets();
    // Four columns and three gaps of 3 scaled pixels, which is where the 9 comes from.
    const float pw = (CW - 9.0f * s) / 4.0f, pch = M + 4.0f * s;
    for (size_t i = 0; i < presets.size(); ++i)
        b.presets.push_back ({ L + (pw + 3.0f * s) * (float) (i % 4), y + (pch + 3.0f * s) * (float) (i / 4), pw, pch });
    // Adding 3 before the division rounds up: nine presets take three rows. A row's step of M + 7
    // is the chip's M + 4 plus its gap of 3.
    y += (float) ((presets.size() + 3) / 4) * (M + 7.0f * s) + 8.0f * s;

    const auto stops = note.workingStops();
    if (! stops.empty())
    {
        b.reset = { L + CW - 52.0f * s, y, 52.0f * s, M };
        b.editorLabel = { L, y, CW - 60.0f * s, M };
        b.bar = { L, y + M + 4.0f * s, CW, 22.0f * s };
        for (const auto& stop : stops)
        {
            // Position 0 is the bar's left edge and 1 its right, so an end marker reaches 7 scaled
            // pixels past the bar.
            const float tipX = L + CW * stop.position, tipY = b.bar.getBottom() + 2.0f * s;
            b.stopMarkers.push_back ({ tipX - 7.0f * s, tipY, 14.0f * s, 12.0f * s });
        }
        // The 38 covers the bar's 22, a gap of 2, the marker's 12 and 2 more before the text.
        b.editorHint = { L, b.bar.getY() + 38.0f * s, CW, N };
        y = b.editorHint.getBottom() + 4.0f * s;
    }
    y += 4.0f * s;
    b.saveGradient = { L + CW - 64.0f * s, y - s, 64.0f * s, M };
    section ("SAVED GRADIENTS");
    if (picker.gradientNaming)
        nameRow (b.gradientNameRow, b.gradientOk);
    const float RG = juce::jmax (heightOf (uikit::uiFont (10.0f)) + 12.0f * s, 24.0f * s);
    for (size_t i = 0; i < picker.savedGradients.size(); ++i)
    {
        b.gradientRows.push_back ({ L, y, CW, RG });
        b.gradientDeletes.push_back ({ L + CW - 20.0f * s, y + (RG - 16.0f * s) / 2.0f, 16.0f * s, 16.0f * s });
        y += RG + 2.0f * s;
    }
    if (picker.savedGradients.empty() && ! picker.gradientNaming)
    {
        b.noGradients = { L, y, CW, N };
        y += N + 4.0f * s;
    }
    return y;
}

// Empties each list that layOutPage appends to, while single boxes are simply overwritten. A new
// appended list must be added here, or the measuring pass leaves a second set at unscrolled
// positions. The quick boxes are left alone because layOut fills them only once.
void clearPage (NoteDesignBoxes& b)
{
    b.sections.clear();
    b.separators.clear();
    b.designRows.clear();
    b.designDeletes.clear();
    b.pointChips.clear();
    b.sources.clear();
    b.presets.clear();
    b.stopMarkers.clear();
    b.gradientRows.clear();
    b.gradientDeletes.clear();
}
} // namespace

DesignedNoteLook DesignedNoteLook::of (const model::NoteData* note)
{
    DesignedNoteLook look;
    // Without a note the caller gets the defaults and needs no null check of its own.
    if (note == nullptr)
        return look;
    look.lineWidth = note->lineWidth;
    look.hasPointColour = note->hasPointColour;
    look.pointColour = note->pointColour;
    look.source = (int) note->expressionColour;
    look.gradientIndex = note->expressionGradient;
    look.ccLane = note->expressionCCLane;
    look.stops = note->expressionGradientStops;
    return look;
}

// The note's own stops win over the preset it names. An index outside the preset list gives no
// stops, and the page then leaves out the gradient editor.
std::vector<model::GradientStop> DesignedNoteLook::workingStops() const
{
    if (! stops.empty())
        return stops;
    const auto& presets = expressionGradientPresets();
    if (gradientIndex >= 0 && gradientIndex < (int) presets.size())
        return presets[(size_t) gradientIndex].stops;
    return {};
}

namespace notedesign
{
juce::Rectangle<int> cardBounds (int rollWidth, int rollHeight, float s, juce::Point<float> offset)
{
    const int w = (int) (420.0f * s);
    // The card gives up height on a low roll, leaving 20 pixels, but its width depends only on the
    // scale.
    const int h = juce::jmin (rollHeight - 20, (int) (500.0f * s));
    const int x = (int) ((float) (rollWidth - w) / 2.0f + offset.x);
    const int y = (int) ((float) (rollHeight - h) / 2.0f + offset.y);
    // On a 1000 by 600 roll at scale 1 the card starts at x 290; an offset of 400 would give 690,
    // which is held to 576. The inner jmax keeps the upper limit from falling below 4 when the
    // roll is smaller than the card.
    return { juce::jlimit (4, juce::jmax (4, rollWidth - w - 4), x), juce::jlimit (4, juce::jmax (4, rollHeight - h - 4), y), w,
             juce::jmax (0, h) };
}

NoteDesignBoxes layOut (const NoteDesignInputs& in)
{
    NoteDesignBoxes b;
    const auto& picker = in.picker;
    const float s = in.scale;
    b.s = s;
    b.card = cardBounds (in.rollWidth, in.rollHeight, s, picker.offset).toFloat();
    const float x = b.card.getX(), y = b.card.getY(), W = b.card.getWidth(), H = b.card.getHeight();
    b.L = x + 18.0f * s;
    b.CW = W - 36.0f * s;
    const float L = b.L, CW = b.CW;
    const float semi12 = heightOf (uikit::uiFontSemiBold (12.0f));
    // This and the heights below take the larger of the font's height plus padding and a scaled
    // minimum, so text still fits its row at a small scale.
    const float T = juce::jmax (heightOf (uikit::uiFontSemiBold (18.0f)) + 4.0f * s, 24.0f * s);
    const float U = juce::jmax (heightOf (uikit::uiFont (11.0f)) + 2.0f * s, 14.0f * s);
    const float B = juce::jmax (semi12 + 10.0f * s, 26.0f * s);
    const float G = juce::jmax (semi12 + 8.0f * s, 24.0f * s);
    b.SH = juce::jmax (semi12 + 5.0f * s, 18.0f * s);
    b.M = juce::jmax (heightOf (uikit::uiFontSemiBold (10.0f)) + 6.0f * s, 20.0f * s);
    b.N = juce::jmax (heightOf (uikit::uiFont (10.0f)) + 4.0f * s, 14.0f * s);

    const float y0 = y + 16.0f * s;
    if (! picker.brushMode)
    {
        b.useDefault = { x + W - 18.0f * s - 92.0f * s, y0 + (T - B) / 2.0f, 92.0f * s, B };
        // The header is placed from the right: this button hangs off useDefault, and the title
        // gets the rest, though at least 40.
        b.setDefault = { b.useDefault.getX() - 6.0f * s - 106.0f * s, b.useDefault.getY(), 106.0f * s, B };
        b.title = { L, y0, juce::jmax (40.0f, b.setDefault.getX() - L - 8.0f * s), T };
    }
    else
        b.title = { L, y0, CW - 8.0f * s, T };
    b.headerDrag = { x, y, W, 16.0f * s + T + U + 4.0f * s };
    b.subtitle = { L, y0 + T, CW, U };
    float yP = y0 + T + U + 8.0f * s;
    if (! picker.brushMode)
    {
        for (int i = 0; i < 3; ++i)
            b.tabs[(size_t) i] = { L + (float) i * CW / 3.0f, yP, CW / 3.0f, B };
        yP += B + 8.0f * s;
    }

    // At scale 1 the square is 140, since 0.4 of 384 is more; the second term matters when the
    // content is narrow compared with the scale.
    const float side = juce::jmin (140.0f * s, 0.4f * CW);
    b.square = { L, yP, side, side };
    b.hueStrip = { L + side + 8.0f * s, yP, 16.0f * s, side };
    const float X = L + side + 36.0f * s, RW2 = L + CW - X;
    b.preview = { X, yP, RW2, 34.0f * s };
    b.code = { X, yP + 37.0f * s, RW2, b.N };
    // yR runs down the column beside the square, and each optional row moves it on. Where it ends
    // decides whether the quick designs still fit.
    float yR = yP + 37.0f * s + b.N + 2.0f * s;
    if (! picker.brushMode)
    {
        b.solid = { X, yR, RW2 / 2.0f, G };
        b.gradient = { X + RW2 / 2.0f, yR, RW2 - RW2 / 2.0f, G };
        yR += G + 4.0f * s;
    }
    if (picker.gradient && ! picker.brushMode)
    {
        const float C2 = (RW2 - 4.0f * s) / 2.0f;
        b.top = { X, yR, C2, G };
        b.bottom = { X + C2 + 4.0f * s, yR, C2, G };
        yR += G + 4.0f * s;
    }
    // The quick designs only where their row still ends beside the square.
    if (yP + side + 0.5f >= yR + 18.0f * s)
    {
        // Six boxes with five gaps of 4 scaled pixels make the 20.
        const float C6 = (RW2 - 20.0f * s) / 6.0f;
        for (int i = 0; i < 6; ++i)
            b.quick.push_back ({ X + (float) i * (C6 + 4.0f * s), yR, C6, 18.0f * s });
    }
    b.separatorY = yP + side + 8.0f * s;

    const float F = juce::jmax (semi12 + 14.0f * s, 32.0f * s);
    // The footer is measured up from the card's bottom edge, so a lower card takes the height from
    // the viewport and not from the buttons.
    const float yF = y + H - 14.0f * s - F;
    const float yV = yP + side + 16.0f * s;
    // Held at zero when the picker and footer leave no room between them.
    b.viewport = { x, yV, W, juce::jmax (0.0f, yF - 8.0f * s - yV) };
    const float half = (CW - 8.0f * s) / 2.0f;
    b.cancel = { L, yF, half, F };
    b.apply = { L + half + 8.0f * s, yF, half, F };

    // Measured once unscrolled, then laid out again at the scroll held to what the page allows.
    b.contentHeight = layOutPage (in, b, yV) - yV;
    // Content of 400 in a viewport of 250 can scroll by 150, so a requested 200 becomes 150 and
    // the second pass starts 150 higher.
    b.maxScroll = juce::jmax (0.0f, b.contentHeight - b.viewport.getHeight());
    b.scroll = juce::jlimit (0.0f, b.maxScroll, in.scroll);
    // Must run between the two passes, since the second one appends its boxes again.
    clearPage (b);
    layOutPage (in, b, yV - b.scroll);
    return b;
}

float widthFraction (float width) noexcept
{
    return (float) noteThicknessToSlider (width);
}

float widthForFraction (float p) noexcept
{
    return (float) dragGainCurve (p);
}

juce::String widthText (float width)
{
    // A negative width means the note has none of its own and follows the global one.
    if (width < 0.0f)
        return "Global";
    // Thin lines get one decimal, so 0.05 reads "5.0%". From 0.1 up the fraction is cut off, not
    // rounded: 0.257 reads "25%".
    if (width < 0.1f)
        return juce::String (width * 100.0f, 1) + "%";
    return juce::String ((int) (width * 100.0f)) + "%";
}
} // namespace notedesign
} // namespace glimmerkey::pianoroll
