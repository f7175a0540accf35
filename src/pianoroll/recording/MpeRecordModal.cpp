/*
 * Lays out and paints the recording settings card from the values in Inputs, and answers which
 * control a point hits. build runs the same walk twice: once without a Graphics to measure the
 * content, then at the final place, painting if a Graphics was given. Because the boxes are filled
 * by the code that paints, hit testing and drawing agree for the same inputs. Sizes are written
 * for scale 1 and multiplied by s, and a card too wide for the roll is shrunk afterwards as a
 * whole. State is not kept between calls.
 */
#include "pianoroll/recording/MpeRecordModal.h"

#include "pianoroll/core/RollLayout.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::mperecordmodal
{
namespace
{
// In units at scale 1. firstHeight serves only the measuring walk, where it places the footer; the
// measured height does not depend on it.
constexpr float cardWidth = 736.0f, firstHeight = 760.0f;
const juce::Colour fieldTop (0xe0080c14), fieldBottom (0xf0040810), fieldLine (0xff475569);

/** Paints when it has a Graphics; every routine advances its column's cursor the same either way. */
struct Walk
{
    // Held by reference, so a Walk must not outlive the Inputs it was made with.
    const Inputs& in;
    juce::Graphics* g;
    float s;

    // The pointer has to be in the card's coordinates from before the shrinking; build converts it
    // for the painted walk.
    bool hovered (juce::Rectangle<float> r) const { return r.contains (in.mouse); }

    void text (const juce::String& t, juce::Font font, juce::Colour colour, juce::Rectangle<float> box,
               juce::Justification j = juce::Justification::centredLeft) const
    {
        if (g == nullptr)
            return;
        g->setFont (font);
        g->setColour (colour);
        drawTextIn (*g, t, box, j);
    }

    /** Text that may wrap onto `lines` lines of the box (never squeezed). */
    void paragraph (const juce::String& t, juce::Font font, juce::Colour colour, juce::Rectangle<float> box, int lines) const
    {
        if (g == nullptr)
            return;
        g->setFont (font);
        g->setColour (colour);
        g->drawFittedText (t, box.toNearestInt(), juce::Justification::topLeft, lines, 1.0f);
    }

    void field (juce::Rectangle<float> r, float radius, juce::Colour top, juce::Colour line, float lineWidth) const
    {
        if (g == nullptr)
            return;
        // Both ends of the gradient have x 0, so it runs straight down from top to fieldBottom.
        g->setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), fieldBottom, 0.0f, r.getBottom(), false));
        g->fillRoundedRectangle (r, radius);
        g->setColour (line);
        g->drawRoundedRectangle (r, radius, lineWidth);
    }

    void heading (const juce::String& t, float colX, float C, float& K) const
    {
        text (t, uikit::uiCondensedFontSemiBold (10.0f), juce::Colour (0xff5f7089), { colX, K, C, 16.0f * s });
        if (g != nullptr)
        {
            g->setColour (juce::Colour (0xff334155));
            g->fillRect (colX, K + 18.0f * s, C, 1.0f);
        }
        // Outside the check for a Graphics on purpose: a cursor that moved only while painting
        // would make the measuring walk come out too short.
        K += 27.0f * s;
    }

    /** n equal segments; `on (i)` says which are lit (one for a choice, several for toggles). */
    template <size_t N, typename IsOn>
    void segments (const juce::StringArray& labels, IsOn&& isOn, std::array<juce::Rectangle<float>, N>& hits, float colX, float C,
                   float& K, bool kerned, juce::Colour offText) const
    {
        // The number of labels sets the width: at scale 1 a column is 330 wide, so four labels get
        // 82.5 each and three get 110.
        const int n = labels.size();
        const float w = C / (float) n, h = 30.0f * s;
        for (int i = 0; i < n; ++i)
        {
            const juce::Rectangle<float> r (colX + w * (float) i, K, w, h);
            // Stored before the check for a Graphics, so a layout built without painting has its
            // hit boxes too. A label beyond the array's size would be drawn but get no box.
            if ((size_t) i < N)
                hits[(size_t) i] = r;
            if (g == nullptr)
                continue;
            juce::Path shape;
            const float rad = 3.0f * s;
            // The four flags choose the rounded corners: the left pair for the first segment and
            // the right pair for the last, so that the row reads as one bar.
            shape.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), rad, rad, i == 0, i == n - 1, i == 0, i == n - 1);
            const bool on = isOn (i);
            if (on)
            {
                g->setColour (in.accent.withAlpha (0.18f));
                g->fillPath (shape);
                g->setColour (in.accent.withAlpha (0.85f));
                g->strokePath (shape, juce::PathStrokeType (1.0f));
                // The lit segment's underline takes 60 % of its width, up to 52: a segment of 82.5
                // gets 49.5, while one of 110 would get 66 and is held at 52.
                const float bw = juce::jmin (0.6f * w, 52.0f * s);
                g->setColour (in.accent);
                g->fillRoundedRectangle (r.getCentreX() - bw / 2.0f, r.getBottom() - 4.5f * s, bw, 2.0f * s, 1.0f * s);
            }
            else
            {
                g->setGradientFill (juce::ColourGradient (fieldTop, 0.0f, r.getY(), fieldBottom, 0.0f, r.getBottom(), false));
                g->fillPath (shape);
                g->setColour (fieldLine);
                g->strokePath (shape, juce::PathStrokeType (0.8f));
            }
            // The divider lies on a segment's left edge, so the first one has none.
            if (i > 0)
            {
                g->setColour (juce::Colours::black.withAlpha (0.5f));
                g->fillRect (r.getX(), r.getY() + 2.0f * s, 1.0f, r.getHeight() - 4.0f * s);
            }
            auto font = uikit::uiCondensedFontSemiBold (12.0f);
            if (kerned)
                font = font.withExtraKerningFactor (0.01f);
            text (labels[i], font, on ? juce::Colours::white : offText, r, juce::Justification::centred);
        }
        // 30 for the row and 13 below it; hint writes into that gap.
        K += 43.0f * s;
    }

    void hint (const juce::String& t, float colX, float C, float K) const
    {
        // Starts 6 above the cursor, inside the gap that segments left, which puts it 7 below the
        // row. K is taken by value, so the caller has to move its own cursor past the hint.
        text (t, uikit::uiFont (10.0f), juce::Colour (0xff94a3b8), { colX, K - 6.0f * s, C, 14.0f * s });
    }

    void checkBox (juce::Rectangle<float> box, bool checked) const
    {
        if (g == nullptr)
            return;
        g->setColour (checked ? in.accent : juce::Colour (0xff475569));
        g->fillRoundedRectangle (box, 3.0f * s);
        if (checked)
            text (juce::String::fromUTF8 ("\xe2\x9c\x93"), uikit::uiFontSemiBold (10.0f), juce::Colours::white, box,
                  juce::Justification::centred);
    }

    void checkRow (juce::Rectangle<float>& hit, bool checked, const juce::String& label, const juce::String& hintText, float colX,
                   float C, float& K) const
    {
        // The whole row is the target, not just the little box.
        hit = { colX, K, C, 30.0f * s };
        if (g != nullptr)
        {
            g->setColour (juce::Colour (hovered (hit) ? 0xe8101820u : 0xe0080c14u));
            g->fillRoundedRectangle (hit, 4.0f * s);
            g->setColour (juce::Colour (0xff3d4a60));
            g->drawRoundedRectangle (hit, 4.0f * s, 0.8f);
        }
        // 7.5 is (30 - 15) / 2, which centres the box in the row.
        checkBox ({ colX + 10.0f * s, K + 7.5f * s, 15.0f * s, 15.0f * s }, checked);
        text (label, uikit::uiFont (12.0f), juce::Colour (0xffe2e8f0), { colX + 34.0f * s, K, C - 42.0f * s, 30.0f * s });
        K += 30.0f * s;
        if (hintText.isNotEmpty())
        {
            text (hintText, uikit::uiFont (9.0f), juce::Colour (0xff7c8aa0), { colX, K + 2.0f * s, C, 12.0f * s });
            K += 16.0f * s;
        }
        // A row with a hint takes 30 + 16 + 6 = 52, one without takes 36.
        K += 6.0f * s;
    }

    void slider (const juce::String& label, float value, juce::Rectangle<float>& hit, const juce::String& valueText, float colX,
                 float C, float& K) const
    {
        text (label, uikit::uiFontSemiBold (10.0f), juce::Colour (0xffcbd5e1), { colX, K + 6.0f * s, 92.0f * s, 16.0f * s });
        // The box is taller than the 6 px track so that it is easier to grab, but has the same
        // left edge and width, so strengthAt on this box gives the value the knob shows.
        hit = { colX + 96.0f * s, K + 6.0f * s, C - 96.0f * s, 16.0f * s };
        if (g != nullptr)
        {
            const juce::Rectangle<float> track (hit.getX(), K + 11.0f * s, hit.getWidth(), 6.0f * s);
            g->setColour (juce::Colour (0xff1a2230));
            g->fillRoundedRectangle (track, 3.0f * s);
            const float v = juce::jlimit (0.0f, 1.0f, value);
            g->setColour (in.accent.withAlpha ((juce::uint8) 0xd9));
            // At least 6 wide even at value 0, so both rounded ends of the filled part have room.
            g->fillRoundedRectangle (track.withWidth (juce::jmax (v * track.getWidth(), 6.0f * s)), 3.0f * s);
            g->setColour (juce::Colours::white);
            // The knob's centre sits at the value: on a track 234 wide, 0.5 puts it at 117, so the
            // circle starts at 111.
            g->fillEllipse (track.getX() + v * track.getWidth() - 6.0f * s, K + 8.0f * s, 12.0f * s, 12.0f * s);
        }
        text (valueText, uikit::uiFont (9.0f), juce::Colour (0xff7c8aa0), { colX + 96.0f * s, K + 25.0f * s, C - 96.0f * s, 12.0f * s });
        K += 41.0f * s;
    }
};

juce::String percentOf (float v)
{
    // Cuts off rather than rounds: 0.558 gives 55. The callers add the percent sign.
    return juce::String ((int) (juce::jlimit (0.0f, 1.0f, v) * 100.0f));
}
} // namespace

StatusText statusText (const Inputs& in)
{
    StatusText t;
    const juce::String names = in.inputNames.joinIntoString (", ");
    const juce::String receiving = in.receiving ? "Receiving MIDI" : "Waiting for MIDI";
    // Inside a host the first line is about the host's MIDI and direct inputs are an extra.
    // Standalone, or without a processor, the inputs are the only source, so having none is the
    // warning.
    if (in.haveProcessor && ! in.standalone)
    {
        t.warning = in.hostMidiIgnored;
        t.first = in.hostMidiIgnored ? "DAW MIDI: ignored" : "DAW MIDI: on (keys / piano roll pass through)";
        t.second = in.inputNames.isEmpty() ? receiving : "Also direct: " + names;
        return t;
    }
    t.warning = in.inputNames.isEmpty();
    t.first = in.inputNames.isEmpty() ? juce::String ("No MIDI inputs enabled") : "Inputs: " + names;
    t.second = receiving;
    return t;
}

float strengthAt (juce::Rectangle<float> track, float x) noexcept
{
    // A track without width, such as a slider that is not shown, gives 0 instead of a division by
    // zero. Otherwise x is taken relative to the track and held to its ends: on a track from 100
    // to 300, 150 gives 0.25 and 400 gives 1.
    if (track.getWidth() <= 0.0f)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (x - track.getX()) / track.getWidth());
}

bool hitsControl (const Layout& l, juce::Point<float> p)
{
    const auto anyOf = [&p] (const auto& boxes) { return anyRectContains (boxes, p); };
    // Takes a point in the same coordinates as the Layout that build returned. A box left empty
    // contains no point, so hidden controls drop out by themselves. The panel and the title strip
    // are not counted, so bare card gives false; a new control has to be added here to be found.
    if (anyRectContains ({ l.closeButton, l.doneButton, l.midiSettings, l.pitchSlider, l.expressionSlider, l.lfoRow,
                           l.fineTuningRow, l.countInRow, l.rawRow, l.offsetMinus, l.offsetPlus },
                         p))
        return true;
    return anyOf (l.bendOptions) || anyOf (l.expressionSegments) || anyOf (l.captureOptions) || anyOf (l.simplifyOptions);
}

Layout build (const Inputs& in, juce::Graphics* g)
{
    // The content's height does not depend on where the card sits: walk once unpainted at the
    // top to fit the card, then place it and walk again (painting when asked).
    const auto walkAt = [] (const Inputs& in, float x, float y, float H, juce::Graphics* gr) {
        // The lambda captures nothing, so both walks depend on their arguments alone and the
        // measured height holds for the painted walk.
        Layout out;
        const float s = in.scale;
        const float W = cardWidth * s;
        Walk w { in, gr, s };
        out.panel = { x, y, W, H };
        out.titleStrip = { x, y, W, 46.0f };
        out.closeButton = { x + W - 42.0f * s, y + 16.0f * s, 24.0f * s, 24.0f * s };
        if (gr != nullptr)
        {
            gr->setGradientFill (juce::ColourGradient (juce::Colour (0xf2141418), 0.0f, y, juce::Colour (0xf2080c10), 0.0f, y + H, false));
            gr->fillRoundedRectangle (out.panel, 6.0f * s);
            gr->setColour (juce::Colour (0xff334155));
            gr->drawRoundedRectangle (out.panel.reduced (0.5f), 6.0f * s, 1.0f);
            gr->setColour (juce::Colour (0x12ffffff));
            gr->fillRect (x + 5.0f * s, y, W - 10.0f * s, 1.0f);
            gr->setColour (juce::Colour (0xffd92626));
            gr->fillEllipse (x + 24.0f * s, y + 25.0f * s, 10.0f * s, 10.0f * s);
            gr->setColour (juce::Colour (0x50d92626));
            gr->drawEllipse (x + 21.0f * s, y + 22.0f * s, 16.0f * s, 16.0f * s, 1.2f);
            uikit::drawCloseIcon (*gr, out.closeButton, w.hovered (out.closeButton));
        }
        w.text ("Recording", uikit::uiFontSemiBold (18.0f), juce::Colours::white, { x + 46.0f * s, y + 18.0f * s, W - 70.0f * s, 24.0f * s });

        // Status box.
        float K = y + 62.0f * s;
        const float inner = W - 48.0f * s, left = x + 24.0f * s;
        const juce::Rectangle<float> status (left, K, inner, 44.0f * s);
        w.field (status, 4.0f * s, fieldTop, juce::Colour (0xff475569), 0.8f);
        const auto st = statusText (in);
        if (gr != nullptr)
        {
            gr->setColour (in.receiving ? in.play : juce::Colour (0xff475569));
            gr->fillEllipse (x + 36.0f * s, K + 17.5f * s, 9.0f * s, 9.0f * s);
        }
        // The text starts 26 into the box and is inner - 140 wide, so it ends 6 before the MIDI
        // Settings button.
        w.text (st.first, uikit::uiFont (11.0f), juce::Colour (st.warning ? 0xfff59e0bu : 0xffe2e8f0u),
                { x + 50.0f * s, K + 5.0f * s, inner - 140.0f * s, 16.0f * s });
        w.text (st.second, uikit::uiFont (9.5f), juce::Colour (0xff7c8aa0), { x + 50.0f * s, K + 23.0f * s, inner - 140.0f * s, 13.0f * s });
        out.midiSettings = { left + inner - 108.0f * s, K + 10.0f * s, 100.0f * s, 24.0f * s };
        {
            const bool hot = w.hovered (out.midiSettings);
            w.field (out.midiSettings, 3.0f * s, juce::Colour (hot ? 0xe8121a2au : 0xe0080c14u), hot ? in.accent : juce::Colour (0xff475569), 0.8f);
            w.text ("MIDI Settings", uikit::uiFont (10.5f), hot ? juce::Colours::white : juce::Colour (0xffcbd5e1), out.midiSettings,
                    juce::Justification::centred);
        }
        // 44 for the status box and 16 below it.
        K += 60.0f * s;

        // Two equal columns between margins of 24, with 28 between them: (736 - 48 - 28) / 2 = 330
        // at scale 1. The right one then ends at 712, which is 24 from the card's edge.
        const float C = (W - 48.0f * s - 28.0f * s) / 2.0f;
        const float lx = left, rx = left + C + 28.0f * s;

        // Left column.
        float L = K;
        w.heading ("RECORD EXPRESSION", lx, C, L);
        // Four independent toggles, so several can be lit; the order must match the labels.
        const bool exprOn[4] = { in.recordPitch, in.recordPressure, in.recordSlide, in.recordPan };
        w.segments ({ "Pitch", "Pressure", "Slide", "Pan" }, [&] (int i) { return exprOn[i]; }, out.expressionSegments, lx, C, L, false,
                    juce::Colour (0xff64748b));
        w.heading ("PITCH BEND RANGE", lx, C, L);
        // A value other than 24, 48 or 96 counts as Auto, so one segment is lit in every case. The
        // Auto label shows the range now in use.
        const int bendSel = in.bendOverride == 24 ? 1 : in.bendOverride == 48 ? 2 : in.bendOverride == 96 ? 3 : 0;
        w.segments ({ "Auto (" + juce::String (in.bendRange) + ")", "24st", "48st", "96st" }, [bendSel] (int i) { return i == bendSel; },
                    out.bendOptions, lx, C, L, true, juce::Colour (0xff94a3b8));
        w.hint ("Match your controller - Seaboard, Osmose and Push 3 use 48st", lx, C, L);
        // Moves past the hint just drawn, which did not move the cursor itself.
        L += 14.0f * s;
        w.heading ("CAPTURE", lx, C, L);
        const int capSel = in.highSample ? 1 : 0;
        w.segments ({ "Standard", "High sample" }, [capSel] (int i) { return i == capSel; }, out.captureOptions, lx, C, L, true,
                    juce::Colour (0xff94a3b8));
        w.hint (in.highSample ? "~3x denser event capture, kept almost verbatim - heavy on purpose"
                              : "Throttled event capture - the take is then reduced below",
                lx, C, L);
        L += 14.0f * s;

        // Right column.
        float R = K;
        // The right column has its own cursor from the same start, so its height can change with
        // the settings without moving the left one.
        w.heading ("SIMPLIFY TAKES", rx, C, R);
        // Held to 0 to 2 because it also indexes the hints array below.
        const int mode = juce::jlimit (0, 2, in.simplifyMode);
        // With High sample two lines of text stand in for the choice and the sliders, so the
        // column gets shorter and the card with it.
        if (in.highSample)
        {
            w.text ("Bypassed - High sample keeps every event (~0.2 cent tolerance).", uikit::uiFont (11.0f), juce::Colour (0xff94a3b8),
                    { rx, R, C, 16.0f * s });
            w.text ("Set Capture to Standard to reduce takes.", uikit::uiFont (11.0f), juce::Colour (0xff94a3b8),
                    { rx, R + 18.0f * s, C, 16.0f * s });
            R += 44.0f * s;
        }
        else
        {
            w.segments ({ "Musical", "Geometric", "Off" }, [mode] (int i) { return i == mode; }, out.simplifyOptions, rx, C, R, true,
                        juce::Colour (0xff94a3b8));
            static const char* const hints[] = { "Keeps holds flat, vibrato peaks and on-beat landmarks",
                                                 "Plain shape-preserving reduction (Douglas-Peucker)",
                                                 "Ships every raw sample - heavy, for forensic capture" };
            w.hint (hints[mode], rx, C, R);
            R += 16.0f * s;
            // With Off there is nothing to tune, so the sliders are neither drawn nor given a box.
            if (mode != 2)
            {
                const float p = juce::jlimit (0.0f, 1.0f, in.strength);
                // The threshold grows tenfold along the slider: 10^p * 0.8, rounded. p = 0 gives
                // 0.8, shown as 1; p = 0.5 gives 2.53, shown as 3; p = 1 gives 8.
                const int cents = (int) std::lround (std::pow (10.0, (double) p) * 0.008 * 100.0);
                w.slider ("Pitch", p, out.pitchSlider, percentOf (p) + "% - keeps pitch detail above ~" + juce::String (cents) + " cents", rx, C, R);
                w.slider ("Expression", in.strengthExpr, out.expressionSlider, percentOf (in.strengthExpr) + "% - pressure / slide / pan lanes",
                          rx, C, R);
            }
        }
        w.heading ("LFO CAPTURE", rx, C, R);
        w.checkRow (out.lfoRow, in.captureLfos, "Replace performed vibrato with editable LFOs",
                    "Converts when an LFO reproduces the gesture (sine or triangle)", rx, C, R);
        w.checkRow (out.fineTuningRow, in.fineTuning, "Preserve fine tuning (JI / EDO / microtonal)",
                    "Cleanup keeps deliberate detunes instead of snapping levels to the nearest semitone", rx, C, R);

        // Timing offset.
        w.text ("Record timing offset", uikit::uiFont (12.0f), juce::Colour (0xffe2e8f0), { rx, R, C - 150.0f * s, 28.0f * s });
        // The minus button covers C - 142 to C - 116 and the plus button, moved by 116, ends
        // exactly at the column's right edge.
        out.offsetMinus = { rx + C - 142.0f * s, R, 26.0f * s, 28.0f * s };
        out.offsetPlus = out.offsetMinus.translated (116.0f * s, 0.0f);
        for (const auto* b : { &out.offsetMinus, &out.offsetPlus })
        {
            if (gr != nullptr)
            {
                gr->setColour (juce::Colour (w.hovered (*b) ? 0xe8101820u : 0xe0080c14u));
                gr->fillRoundedRectangle (*b, 4.0f * s);
                gr->setColour (juce::Colour (0xff475569));
                gr->drawRoundedRectangle (b->reduced (0.5f), 4.0f * s, 0.8f);
            }
            w.text (b == &out.offsetMinus ? "-" : "+", uikit::uiFontSemiBold (14.0f), juce::Colour (0xffe2e8f0), *b,
                    juce::Justification::centred);
        }
        {
            // Fills the space between the buttons, from C - 113 to C - 29, with 3 free on either
            // side.
            const juce::Rectangle<float> value (rx + C - 113.0f * s, R, 84.0f * s, 28.0f * s);
            if (gr != nullptr)
            {
                gr->setColour (fieldTop);
                gr->fillRoundedRectangle (value, 4.0f * s);
                gr->setColour (in.offsetMs != 0 ? in.accent.withAlpha (0.55f) : juce::Colour (0xff475569));
                gr->drawRoundedRectangle (value, 4.0f * s, 0.8f);
            }
            // A plus sign is added for positive values only: a negative number brings its own
            // minus and 0 stays bare and grey.
            w.text ((in.offsetMs > 0 ? "+" : "") + juce::String (in.offsetMs) + " ms", uikit::uiFont (12.0f),
                    in.offsetMs != 0 ? juce::Colours::white : juce::Colour (0xff7c8aa0), value, juce::Justification::centred);
        }
        w.text ("Most players hit 30-80ms early on a click; + shifts recorded notes later", uikit::uiFont (9.0f), juce::Colour (0xff7c8aa0),
                { rx, R + 30.0f * s, C, 12.0f * s });
        // 28 for the buttons, 14 down to the hint's foot and 6 below it.
        R += 48.0f * s;

        w.heading ("COUNT-IN", rx, C, R);
        // The empty hint makes this row 36 high instead of 52.
        w.checkRow (out.countInRow, in.countIn, "4 beats of click before the take", {}, rx, C, R);

        // The hint takes two lines: one does not hold it in the column.
        out.rawRow = { rx, R, C, 52.0f * s };
        if (gr != nullptr)
        {
            gr->setColour (juce::Colour (w.hovered (out.rawRow) ? 0xe8101820u : 0xe0080c14u));
            gr->fillRoundedRectangle (out.rawRow, 4.0f * s);
            gr->setColour (juce::Colour (0xff3d4a60));
            gr->drawRoundedRectangle (out.rawRow, 4.0f * s, 0.8f);
        }
        // 18.5 is (52 - 15) / 2, the middle of this taller row.
        w.checkBox ({ rx + 10.0f * s, R + 18.5f * s, 15.0f * s, 15.0f * s }, in.rawAndSimplified);
        w.text ("Record raw and simplified", uikit::uiFont (11.0f), juce::Colour (0xffe2e8f0), { rx + 32.0f * s, R + 4.0f * s, C - 40.0f * s, 15.0f * s });
        w.paragraph ("Adds the untouched take as a silent red ghost - heavy curves, bigger sketches. Off after restart.", uikit::uiFont (9.5f),
                     juce::Colour (0xff8a97a8), { rx + 32.0f * s, R + 20.0f * s, C - 40.0f * s, 28.0f * s }, 2);
        R += 62.0f * s;

        // The longer column decides, plus 72 for the footer; subtracting y makes it a height and
        // not a position. At scale 1 with Standard capture and Musical the right column ends 594
        // below the card's top, which gives 666. The limits keep the card between 200 and 1500.
        out.contentHeight = juce::jlimit (200.0f * s, 1500.0f * s, juce::jmax (R, L) + 72.0f * s - y);

        // Footer.
        out.doneButton = { x + W - 120.0f * s, y + H - 60.0f * s, 96.0f * s, 36.0f * s };
        if (gr != nullptr)
        {
            const bool hot = w.hovered (out.doneButton);
            // Darkens a colour by scaling red, green and blue while its alpha stays, so the
            // button's shades follow the accent.
            const auto scaled = [] (juce::Colour c, float f) {
                return juce::Colour::fromFloatRGBA (c.getFloatRed() * f, c.getFloatGreen() * f, c.getFloatBlue() * f, c.getFloatAlpha());
            };
            const auto path = uikit::roundedTabPath (out.doneButton, 3.0f * s, 6.0f * s);
            gr->setGradientFill (juce::ColourGradient (hot ? in.accent : scaled (in.accent, 10.0f / 11.0f), 0.0f, out.doneButton.getY(),
                                                       scaled (in.accent, 5.0f / 7.0f), 0.0f, out.doneButton.getBottom(), false));
            gr->fillPath (path);
            gr->setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
            gr->fillRect (out.doneButton.getX() + 4.0f * s, out.doneButton.getY() + 1.0f, out.doneButton.getWidth() - 11.0f * s, 1.2f);
            gr->setColour (scaled (in.accent, 2.0f / 3.0f));
            gr->strokePath (path, juce::PathStrokeType (1.0f));
        }
        w.text ("Done", uikit::uiFontSemiBold (14.0f), juce::Colours::white, out.doneButton, juce::Justification::centred);
        // Starts in the right column and is kept 110 narrower than it, so it ends before the Done
        // button.
        w.text ("Status: " + juce::String (in.armed ? "ARMED - play your controller to record" : "Ready - arm RECORD to capture"),
                uikit::uiFont (11.0f), in.armed ? in.play : juce::Colour (0xff64748b), { rx, y + H - 48.0f * s, C - 110.0f * s, 20.0f * s });

        // Controls not drawn are never hit.
        if (in.highSample)
            out.simplifyOptions = {};
        // The sliders belong to the two reducing modes, so they are cleared for High sample and
        // for Off.
        if (in.highSample || mode == 2)
            out.pitchSlider = out.expressionSlider = {};
        return out;
    };

    const float s = in.scale;
    const float W = cardWidth * s;
    // Measured at the origin without a Graphics; the result becomes the card's real height, so the
    // footer lands right below the content.
    const float H = walkAt (in, 0.0f, 0.0f, firstHeight * s, nullptr).contentHeight;
    // A card wider than the roll (a small window, a large UI scale) is shown smaller as a whole,
    // so that it fits across; taller than the roll, it still scrolls.
    const float k = W + 8.0f > in.rollWidth && W > 0.0f ? juce::jmax (0.1f, (in.rollWidth - 8.0f) / W) : 1.0f;
    // For one axis. In a roll 500 high, a card of 666 starts at 4 and can be moved up to 500 - 666
    // - 4 = -170, where its foot is at 496.
    const auto place = [] (float room, float size, float off) {
        // A card taller than the roll starts at its top, and the offset (the wheel's) brings
        // the rest into view: its foot stops 4 px above the roll's bottom.
        if (size + 8.0f > room)
            return juce::jlimit (room - size - 4.0f, 4.0f, 4.0f + off);
        // A card that fits is centred and then moved by the offset: in a roll 1000 wide, a card of
        // 736 starts at 132 and is held between 4 and 260.
        const float v = (room - size) / 2.0f + off;
        return v < 4.0f ? 4.0f : juce::jmin (v, juce::jmax (room - size - 4.0f, 4.0f));
    };
    // Placed as shown (so its 4 px from the edges stay 4 px), laid out before the scaling.
    const float x = place (in.rollWidth, W * k, in.offset.x) / k, y = place (in.rollHeight, H * k, in.offset.y) / k;
    // Scales about the roll's origin, so positions shrink as well as sizes. In a roll 560 wide the
    // card of 736 gets k = 552 / 736 = 0.75.
    const auto fit = juce::AffineTransform::scale (k);
    if (g != nullptr)
    {
        // Dims the whole roll behind the card. It is painted before the transform is added,
        // otherwise a shrunk card would leave part of the roll undimmed.
        g->setColour (juce::Colour (0xcc0a0f1a));
        g->fillRect (juce::Rectangle<float> (0.0f, 0.0f, in.rollWidth, in.rollHeight));
        // Paired with restoreState after the walk, so the scaling does not leak into what the
        // caller paints next.
        g->saveState();
        g->addTransform (fit);
    }
    // The pointer, for what lights under it, where the card lies before it is scaled.
    auto shown = in;
    // The inverse of the scaling: with k = 0.75 a pointer at 300 lies over what was laid out at
    // 400.
    shown.mouse = in.mouse / k;
    auto out = walkAt (shown, x, y, H, g);
    if (g != nullptr)
        g->restoreState();
    // An exact comparison works here because k is set to the literal 1 when no shrinking is
    // needed.
    if (k == 1.0f)
        return out;
    // The walk filled the boxes before scaling, so they are brought to where the card is seen. A
    // box added to Layout must be added here too, or it would be hit in the wrong place on a
    // shrunk card.
    for (auto* r : { &out.panel, &out.titleStrip, &out.closeButton, &out.doneButton, &out.midiSettings, &out.pitchSlider,
                     &out.expressionSlider, &out.lfoRow, &out.fineTuningRow, &out.countInRow, &out.rawRow, &out.offsetMinus,
                     &out.offsetPlus })
        *r = r->transformedBy (fit);
    for (auto& r : out.bendOptions)
        r = r.transformedBy (fit);
    for (auto& r : out.expressionSegments)
        r = r.transformedBy (fit);
    for (auto& r : out.captureOptions)
        r = r.transformedBy (fit);
    for (auto& r : out.simplifyOptions)
        r = r.transformedBy (fit);
    // The height is given as shown too, matching the boxes.
    out.contentHeight *= k;
    return out;
}
} // namespace glimmerkey::pianoroll::mperecordmodal
