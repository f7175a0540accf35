/*
 * Works out where the header's controls go, as arithmetic on a HeaderInput without touching a
 * component. Metrics scales the fixed sizes once; Working holds the flags and the shrinkable
 * widths and recomputes every sum from them on demand, so a changed flag counts in the very next
 * fits(). layoutHeader() must run reduce() before it places a rectangle, because the positions
 * read the final flags and sizes. The right group is laid from the window's right edge inward, and
 * the centre group then goes into the room left beside the left group.
 */
#include "editor/layout/HeaderLayout.h"

#include <cmath>

namespace glimmerkey::editor
{
namespace
{
/** The header's fixed metrics at one UI scale. */
struct Metrics
{
    explicit Metrics (const HeaderInput& in)
        : s (in.scale),
          band ((int) (48.0f * s)),
          b ((int) (28.0f * s)),
          gap ((int) (4.0f * s)),
          rightMargin ((int) (10.0f * s)),
          undoW ((int) (26.0f * s)),
          undoGap ((int) (2.0f * s)),
          navW ((int) (34.0f * s)),
          fileW ((int) (48.0f * s)),
          synthTabW ((int) (96.0f * s)),
          recordExtra (in.recordWide ? (int) (28.0f * s) : 0),
          minTransport ((int) (20.0f * s)),
          minTempo ((int) (72.0f * s)),
          moreW ((int) (26.0f * s))
    {
    }

    // Must stay declared before the integers: members are initialised in declaration order, and
    // their initialisers read s.
    float s;
    int band, b, gap, rightMargin, undoW, undoGap, navW, fileW, synthTabW, recordExtra, minTransport, minTempo, moreW;
};

/** The three groups' widths for the elements still shown, and the overflow they give. */
struct Working
{
    // Both references point at layoutHeader()'s own objects, so a Working must not outlive that
    // call.
    const HeaderInput& in;
    const Metrics& m;
    HeaderFlags flags;
    // tempoFull is the ceiling growBack() may return to, so it has to be set before reduce() runs.
    int tb = 0, tempoW = 0, tempoFull = 0;

    float brandPart() const
    {
        if (! flags.brandShown)
            return 12.0f * m.s;
        if (flags.brandMarkOnly)
            return 14.0f * m.s + in.brandMark;
        return flags.brandNameShown ? 24.0f * m.s + in.brandWithName : 14.0f * m.s + in.brandAlone;
    }

    int synthTabWidth() const
    {
        if (! flags.narrowSynthTab)
            return m.synthTabW;
        // The 12 is not scaled. A text 50 wide at scale 1 gives 50 + 12 + 6 = 68, inside the
        // limits of 40 and 96.
        return juce::jlimit ((int) (40.0f * m.s), m.synthTabW, (int) std::ceil (in.synthTabText) + 12 + (int) (6.0f * m.s));
    }

    float labelWidth() const
    {
        return (in.statusLabelLongWanted && ! flags.shortStatusLabel) ? in.statusLabelLong : in.statusLabelShort;
    }

    float statusPart() const
    {
        // Tested before the scope: without the label the scope gets no room either, whatever its
        // own flag says.
        if (! flags.statusLabelShown)
            return 12.0f * m.s;
        // A label 50 wide at scale 1 takes 10 + 50 + 12 + 56 + 12 = 140 with the scope, against 66
        // without it.
        if (flags.headerScopeShown)
            return 10.0f * m.s + labelWidth() + 12.0f * m.s + 56.0f * m.s + 12.0f * m.s;
        return 16.0f * m.s + labelWidth();
    }

    float left() const { return brandPart() + statusPart(); }

    float right() const
    {
        // These terms must match the steps layoutHeader() takes from the right edge, or the centre
        // group is measured against the wrong room. At scale 1 without the fullscreen button: 10 +
        // 32 + 100 + 76 + 48 + 6, plus 58 for undo and redo, makes 330.
        float w = (float) m.rightMargin;
        if (in.fullscreenButtonVisible)
            w += (float) (m.b + m.gap);
        w += (float) (m.b + m.gap);                       // settings
        w += (float) (synthTabWidth() + m.gap);           // the synth tab
        w += (float) (2 * (m.navW + m.gap)) + (float) m.fileW + (float) (int) (6.0f * m.s); // playlist, mixer, File
        if (flags.undoRedoShown)
            w += (float) (2 * m.undoW + m.undoGap + m.gap);
        return w;
    }

    int pillWidth() const
    {
        const float text = flags.shortPill ? in.pillTextShort : in.pillTextLong;
        return (int) std::ceil (text) + (int) (24.0f * m.s);
    }

    int recordWidth() const { return tb + m.recordExtra; }
    // The record button holds one tb itself, and play, mic, metronome and loop add four, so one
    // pixel of tb changes the group by five.
    int transportWidth() const { return recordWidth() + 4 * tb; }

    /** An element left out that the header offers nowhere else while it is out. */
    bool anythingLeftOut() const
    {
        return ! flags.followRevealShown || ! flags.undoRedoShown || ! flags.brandNameShown || ! flags.brandShown || flags.brandMarkOnly
               || ! flags.statusLabelShown || (in.scopeWanted && ! flags.headerScopeShown);
    }

    float centre() const
    {
        float w = (float) pillWidth() + 8.0f * m.s + (float) transportWidth() + 6.0f * m.s + (float) tempoW;
        if (flags.followRevealShown)
            w += 34.0f * m.s * 2.0f + 6.0f * m.s;
        // What is left out stays a click away: the "more" button takes its room at the end.
        if (anythingLeftOut())
            w += (float) m.moreW + 6.0f * m.s;
        return w;
    }

    // Width 1000, right 330, left 200 and two margins of 12 leave 446; a centre group of 500 then
    // overflows by 54.
    float overflow() const { return centre() - ((float) in.width - right() - left() - 2.0f * 12.0f * m.s); }
    bool fits() const { return overflow() <= 0.0f; }

    void shrinkTransportAndTempo()
    {
        // The transport gives way first, down to its minimum, and only then the tempo display. At
        // scale 1 that yields up to 5 * 8 = 40 pixels from the buttons.
        while (! fits() && tb > m.minTransport)
            --tb;
        while (! fits() && tempoW > m.minTempo)
            --tempoW;
    }

    void growBack()
    {
        // Expects a layout that fits; each step is kept only if it still does. With 12 pixels to
        // spare two steps use 10, the third is undone, and the return leaves the tempo display as
        // it is.
        while (tb < m.b)
        {
            ++tb;
            if (! fits())
            {
                --tb;
                return;
            }
        }
        while (tempoW < tempoFull)
        {
            ++tempoW;
            if (! fits())
            {
                --tempoW;
                return;
            }
        }
    }

    /** Frees space in the header's order until the centre group fits or nothing is left to drop. */
    void reduce()
    {
        if (fits())
            return;
        if (in.statusLabelLongWanted && in.statusLabelShort < in.statusLabelLong)
            flags.shortStatusLabel = true;
        if (fits())
            return;
        // An active follow or reveal keeps the pair in the header. Dropping it frees 74 pixels at
        // scale 1, but the "more" button takes 32 of them, so the gain is 42.
        if (! (in.followActive || in.revealActive))
            flags.followRevealShown = false;
        if (fits())
            return;
        shrinkTransportAndTempo();
        if (fits())
            return;
        // Dropping the scope can free more than was missing, so the shrunk transport and tempo
        // take back what they can. If the scope was not wanted, this changes nothing and the next
        // step follows.
        flags.headerScopeShown = false;
        if (fits())
            return growBack();
        flags.brandNameShown = false;
        if (fits())
            return growBack();
        // Transport and tempo are at their minimum by now, and the steps from here on return
        // without growing them back.
        flags.statusLabelShown = false;
        if (fits())
            return;
        if (in.pillTextShort < in.pillTextLong)
            flags.shortPill = true;
        if (fits())
            return;
        // An unknown text width of 0 would clamp the tab to its lower limit, whatever text it
        // shows, so the tab then keeps its full width.
        if (in.synthTabText > 0.0f)
            flags.narrowSynthTab = true;
        if (fits())
            return;
        if (in.brandMark > 0.0f)
            flags.brandMarkOnly = true;
        if (fits())
            return;
        flags.undoRedoShown = false;
        if (fits())
            return;
        // The last resort, with no check after it: the overflow can stay above 0, and
        // layoutHeader() reports it.
        flags.brandShown = false;
    }
};
} // namespace

juce::String tempoDisplayText (double tempo)
{
    if (std::abs (tempo - std::round (tempo)) <= 0.0005)
        return juce::String ((juce::int64) std::llround (tempo));
    auto text = juce::String (tempo, 4);
    // Stops at the decimal point at the latest, so zeros of the whole part stay: "120.2500"
    // becomes "120.25".
    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    if (text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);
    return text;
}

int tempoDisplayWidth (double tempo, float scale)
{
    // A NaN or infinite tempo gets the standard width before any text is made of it.
    if (! std::isfinite (tempo) || std::abs (tempo - std::round (tempo)) <= 0.0005)
        return (int) (92.0f * scale);
    const auto characters = tempoDisplayText (tempo).length();
    // "120.25" has 6 characters, so 80 + 24 = 104 at scale 1; up to 3 characters stay at 92.
    return (int) (juce::jmax (92.0f, 80.0f + 4.0f * (float) characters) * scale);
}

HeaderLayout layoutHeader (const HeaderInput& in)
{
    const Metrics m (in);
    Working w { in, m, {}, m.b, tempoDisplayWidth (in.tempo, m.s), 0 };
    w.flags.headerScopeShown = in.scopeWanted;
    w.tempoFull = w.tempoW;
    w.reduce();
    // Read after reduce(), whose flags decide it; centre() has already counted the button's room
    // by the same test.
    w.flags.moreShown = w.anythingLeftOut();

    HeaderLayout out;
    out.flags = w.flags;
    out.flags.statusRoutedToScope = out.flags.statusLabelShown && out.flags.headerScopeShown;
    out.headerHeight = juce::jmin (juce::jmax (0, in.height), m.band);
    out.buttonSize = m.b;
    out.buttonTop = (m.band - m.b) / 2;
    out.transportButton = w.tb;
    out.recordWidth = w.recordWidth();
    out.tempoWidth = w.tempoW;
    out.pillWidth = w.pillWidth();
    out.brandWidth = w.brandPart();
    out.leftGroupWidth = w.left();
    out.overflow = w.overflow();
    // Measured from the window's left edge: the left group is not taken off yet, which the
    // centring below does.
    out.centreAvailable = (float) in.width - w.right();

    // Right group, from the right edge inward.
    const int top = out.buttonTop;
    // x is the right edge of the next control and moves left by its width and a gap.
    int x = in.width - m.rightMargin;
    if (in.fullscreenButtonVisible)
    {
        out.fullscreen = { x - m.b, top, m.b, m.b };
        x -= m.b + m.gap;
    }
    out.settings = { x - m.b, top, m.b, m.b };
    x -= m.b + m.gap;
    // The synth tab and the mixer button take header room of their own: they are on screen.
    const int tabW = w.synthTabWidth();
    out.synthTab = { x - tabW, top, tabW, m.b };
    x -= tabW + m.gap;
    out.playlistNav = { x - m.navW, top, m.navW, m.b };
    x -= m.navW + m.gap;
    out.mixerNav = { x - m.navW, top, m.navW, m.b };
    x -= m.navW + m.gap;
    out.file = { x - m.fileW, top, m.fileW, m.b };
    if (out.flags.undoRedoShown)
    {
        // Placed from the File button, as x is not moved past it. While the pair is hidden, both
        // rectangles stay empty.
        out.redo = { out.file.getX() - m.gap - m.undoW, top, m.undoW, m.b };
        out.undo = { out.redo.getX() - m.undoGap - m.undoW, top, m.undoW, m.b };
    }

    // Left group: the status chip and the header scope after the brand block.
    const float s = m.s;
    const int labelX = (int) std::lround (out.brandWidth + (out.flags.headerScopeShown ? 10.0f : 8.0f) * s);
    out.statusChipX = labelX;
    if (out.flags.statusLabelShown && out.flags.headerScopeShown)
    {
        // The scope draws the status label itself, at its right end: it spans the label's room
        // and its trace's, so the label is never cut by its edge.
        const int scopeH = (int) (24.0f * s);
        out.statusLabelWidth = w.labelWidth();
        // A label of 50 at scale 1 gives 118; with 10 before it and 12 after, that is the 140 of
        // statusPart().
        out.headerScope = { labelX, (m.band - scopeH) / 2, (int) std::lround (w.labelWidth() + 12.0f * s + 56.0f * s), scopeH };
    }

    // Centre group, centred in the room between the left and right groups.
    const float centre = w.centre();
    // Half the spare room goes to the left of the group. With 670 available, a left group of 200
    // and a centre of 400, that is 12 + 200 + 29 = 241. On overflow the spare counts as 0, so the
    // group starts right after the left one and runs over to the right.
    const int x0 = (int) std::lround (12.0f * s + out.leftGroupWidth
                                      + juce::jmax (0.0f, (out.centreAvailable - 12.0f * s - out.leftGroupWidth - centre) / 2.0f));
    const int pillH = (int) (24.0f * s);
    out.pill = { x0, (m.band - pillH) / 2, out.pillWidth, pillH };

    int tx = x0 + out.pillWidth + (int) std::lround (8.0f * s);
    // Keeps shrunk buttons centred on the row: at scale 1, buttons of 20 start at 10 + 4 = 14.
    const int transportTop = top + (m.b - w.tb) / 2;
    out.transportBox = juce::Rectangle<int> (tx, transportTop, w.transportWidth(), w.tb).toFloat();
    // Zero width: the sound button takes no room, and play starts at the same x.
    out.sound = { tx, transportTop, 0, w.tb };
    out.play = { tx, transportTop, w.tb, w.tb };
    tx += w.tb;
    out.mic = { tx, transportTop, w.tb, w.tb };
    tx += w.tb;
    out.record = { tx, transportTop, out.recordWidth, w.tb };
    tx += out.recordWidth;
    out.metronome = { tx, transportTop, w.tb, w.tb };
    tx += w.tb;
    out.loop = { tx, transportTop, w.tb, w.tb };
    tx += w.tb;

    tx += (int) std::lround (6.0f * s);
    out.tempo = { tx, top, w.tempoW, m.b };
    tx += w.tempoW + (int) std::lround (6.0f * s);
    out.follow = { tx, top, m.navW, m.b };
    out.reveal = { tx + m.navW, top, m.navW, m.b };
    out.followVisible = out.flags.followRevealShown || in.followActive;
    out.revealVisible = out.flags.followRevealShown || in.revealActive;
    if (out.flags.moreShown)
    {
        // After the follow and reveal pair when either shows, else where it would stand.
        const int moreX = out.followVisible || out.revealVisible ? out.reveal.getRight() + (int) std::lround (6.0f * s) : tx;
        out.more = { moreX, top, m.moreW, m.b };
    }
    return out;
}
} // namespace glimmerkey::editor
