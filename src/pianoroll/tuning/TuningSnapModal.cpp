/*
 * Builds the Tuning Snap modal as a chain: roll state is gathered into ModalInputs, layOut turns
 * those inputs into rectangles and texts, and both drawing and press handling work from that
 * result. Paint and press each lay the card out afresh instead of sharing a stored layout, so a
 * click matches what is on screen only while both start from the same state. Scrolling is clamped
 * during layout, and a press writes the clamped offsets back to the panel state. Choices made in
 * the modal change the grid settings and the tuning folder, then go through tuningactions for
 * resolving, recounting and retuning. The count of notes on an earlier tuning has to be taken
 * before layout, because it decides the status height, the sentence and the button label.
 */
#include "pianoroll/tuning/TuningSnapModal.h"

#include "pianoroll/core/PitchLabelWidth.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/TuningRoot.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "theory/CustomTunings.h"
#include "theory/TuningLabels.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::pianoroll::tuningmodal
{
namespace
{
// A division count below 2 is no usable grid, so it is treated as plain twelve-tone: 0, 1 and 12
// give true, 2 and 19 give false. The labels, the warning and the dimming of list rows all rely on
// this reading.
bool twelveTone (int n) noexcept
{
    return n < 2 || n == 12;
}

// Built-ins of this category get no list row, since equal divisions are chosen with the division
// buttons. They still occupy their place in the built-in vector, so the indices of the entries
// after them do not shift.
bool isEdoCategory (const theory::TuningDefinition& d)
{
    return d.category == "EDO";
}

// Divides the colour channels by 1 + a and keeps alpha. With a = 0.5 the channels fall to two
// thirds, so a larger a darkens more without ever reaching black.
juce::Colour darkened (juce::Colour c, float a)
{
    const float f = 1.0f / (1.0f + a);
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * f, c.getFloatGreen() * f, c.getFloatBlue() * f, c.getFloatAlpha());
}

// Takes opacity as a fraction and rounds it to a byte: 0.18 becomes 45.9 and so 46. The argument
// has to stay within 0..1 to fit the byte.
juce::Colour atAlpha (juce::Colour c, float a)
{
    return c.withAlpha ((juce::uint8) juce::roundToInt (255.0f * a));
}

/** The entry the choice points at fits N degrees (the MTS-ESP choice and a missing entry never do). */
bool choiceFits (const ModalInputs& in)
{
    // One index runs through both lists, built-ins first and customs straight after. With 10
    // built-ins, index 12 is customs[2]. Both ends are checked before indexing, so a choice left
    // over from a longer list finds no entry and counts as not fitting.
    const int builtIns = (int) in.builtIns.size();
    const theory::TuningDefinition* d = nullptr;
    if (in.tuningIndex >= 0 && in.tuningIndex < builtIns)
        d = &in.builtIns[(size_t) in.tuningIndex];
    else if (in.tuningIndex >= builtIns && in.tuningIndex < builtIns + (int) in.customs.size())
        d = &in.customs[(size_t) (in.tuningIndex - builtIns)];
    return d != nullptr && d->fitsDegreeCount (in.divisions);
}
} // namespace

// The order of the cases matters. Notes left over while snap is off, or while the tuning does not
// fit the grid, can only be returned to the grid, so 3 notes read "RESET 3 TO 12-TET", or "RESET 3
// TO 19-EDO" on a 19-step grid. A misfit with no such notes gives the one disabled state.
// Otherwise the label is a RETUNE one, "RETUNE 1 NOTE" or "RETUNE 3 NOTES", and with a count of 0
// the number is dropped.
juce::String retuneButtonLabel (const ModalInputs& in, bool cantRetune, bool& enabled)
{
    const int n = in.notesOnEarlierTuning;
    const juce::String c = n >= 1 ? juce::String (n) + " " : juce::String();
    enabled = true;
    if ((! in.snapOn || cantRetune) && n >= 1)
        return twelveTone (in.divisions) ? "RESET " + c + "TO 12-TET" : "RESET " + c + "TO " + juce::String (in.divisions) + "-EDO";
    if (cantRetune && n < 1)
    {
        enabled = false;
        return "RETUNE NOTES";
    }
    return n == 1 ? "RETUNE " + c + "NOTE" : "RETUNE " + c + "NOTES";
}

// Gives an empty string when no notes are left over, which layOut takes as no status line. The
// master is handled first because its wording differs. The MTS-ESP choice never passes choiceFits,
// so following a master on any grid other than twelve-tone always arrives here with cantRetune set
// and offers RESET.
juce::String statusSentence (const ModalInputs& in, bool cantRetune)
{
    const int n = in.notesOnEarlierTuning;
    if (n <= 0)
        return {};
    const bool one = n == 1;
    const juce::String them = one ? "it" : "them";
    const bool followsMaster = in.snapOn && in.tuningIndex == TuningSnapState::mtsEspTuningIndex;
    if (followsMaster)
    {
        if (cantRetune)
            return juce::String (n) + (one ? " note is" : " notes are") + " still tuned; this grid can't RETUNE - RESET returns "
                   + them + " to the grid (undoable).";
        return "The MTS-ESP master changed; " + juce::String (n) + (one ? " note holds" : " notes hold")
               + " its earlier tuning. RETUNE applies the current one (undoable).";
    }
    juce::String s = juce::String (n) + (one ? " note is" : " notes are");
    if (cantRetune)
        return s + " still tuned; this grid can't RETUNE - RESET returns " + them + " to the grid (undoable)";
    if (in.snapOn)
        return s + " tuned to an earlier setting - RETUNE brings " + them + " in line (undoable)";
    return s + " still tuned while snap is off - RESET returns " + them
           + (twelveTone (in.divisions) ? " to 12-TET (undoable)" : " to the grid (undoable)");
}

// Tests the same rectangles that press uses. Rows scrolled out of the list and the MTS-ESP row
// without a master have empty bounds, which contain no point, so they do not count as controls.
// The card's background and the list headers do not count either.
bool hitsControl (const ModalLayout& l, juce::Point<float> p)
{
    for (const auto& single : { l.toggleRowBounds, l.bassButtonBounds, l.scaleKeyButtonBounds, l.mtsRowBounds,
                                l.referenceFieldBounds, l.importButtonBounds, l.retuneButtonBounds, l.closeButtonBounds })
        if (single.contains (p))
            return true;
    for (const auto& row : l.tuningRowBounds)
        if (row.contains (p))
            return true;
    for (const auto& chip : l.edoButtons)
        if (chip.bounds.contains (p))
            return true;
    return false;
}

// Works from its inputs alone and changes no state, so equal inputs give an equal layout. The
// offsets it returns are the clamped ones and may differ from those passed in.
ModalLayout layOut (const ModalInputs& in)
{
    ModalLayout l;
    const float s = in.scale;
    const float W = (float) in.width, H = (float) in.height;
    const int N = in.divisions;
    const float cw = juce::jmin (W - 40.0f, 380.0f * s);

    // The list: the MTS-ESP header and row, then the built-ins by category runs, then the customs.
    int headers = 1, rows = 1;
    // This counting pass has to follow the same rules as the pass further down that adds the
    // lines, or the content height and the scroll range will not match the rows. A header is due
    // whenever the category differs from the previous listed one, so a category that returns after
    // another gets a second header. The flag makes the first entry get a header even if its
    // category is empty.
    juce::String lastCategory;
    bool anyHeader = false;
    for (const auto& d : in.builtIns)
    {
        if (isEdoCategory (d))
            continue;
        ++rows;
        if (! anyHeader || d.category != lastCategory)
        {
            ++headers;
            lastCategory = d.category;
            anyHeader = true;
        }
    }
    if (! in.customs.empty())
        ++headers;
    rows += (int) in.customs.size();
    // The last 8 units are the padding, 4 above the first line and 4 below the last. At scale 1, 3
    // headers and 10 rows give 66 + 260 + 8 = 334.
    l.listContentHeight = headers * 22.0f * s + rows * 26.0f * s + 8.0f * s;

    l.followsMaster = in.snapOn && in.tuningIndex == TuningSnapState::mtsEspTuningIndex;
    // The warning depends on the grid and the choice, not on whether snap is on. Only cantRetune
    // below adds that condition.
    l.warningShown = ! twelveTone (N) && ! choiceFits (in);
    // A status sentence gets two lines: at 1000 x 650 it is wider than the card.
    l.statusHeight = l.followsMaster ? 54.0f * s : in.notesOnEarlierTuning > 0 ? 32.0f * s : 18.0f * s;
    // The 278 is everything on the card except list, status and warning: 128 from the card's top
    // to the list, 104 from the list's end to the status (10 + 60 + 34), 28 for the buttons and 18
    // below them. The warning pushes the root row from 94 to 116, hence its 22. Moving any of
    // these rows means changing this sum too.
    const float fixed = 278.0f * s + (l.warningShown ? 22.0f * s : 0.0f) + l.statusHeight;
    // The list keeps room for a few rows however little the roll has (a large UI scale in a small
    // window), the card scrolling instead: one row at a time is no list to choose from.
    const float fewRows = juce::jmin (l.listContentHeight, 22.0f * s + 4.0f * 26.0f * s + 8.0f * s);
    // The list takes its content height, capped at 55% of the roll and at what the rest of the
    // card leaves free, but the lower limit wins over both caps. At scale 1 with H = 650, fixed =
    // 296 and content 334, the candidates are 334, 357.5 and 314, so the list is 314 high and the
    // card 610.
    const float lh = juce::jmax (juce::jmax (60.0f * s, fewRows), juce::jmin (l.listContentHeight, 0.55f * H, H - 40.0f - fixed));
    const float ch = lh + fixed;

    // Ten pixels stay free above and below the card when it scrolls. With H = 400 and a card of
    // 430 the overflow is 50, so the top travels from 10 to -40 and at the far end the bottom edge
    // sits at 390. Half a pixel of overflow is ignored, so rounding alone does not make the card
    // scroll.
    const float overflow = ch + 20.0f - H;
    float y;
    if (overflow > 0.5f)
    {
        l.modalScrollable = true;
        l.modalScroll = juce::jlimit (0.0f, overflow, in.modalScroll);
        y = 10.0f - l.modalScroll;
    }
    else
    {
        l.modalScroll = 0.0f;
        y = (H - ch) / 2.0f;
    }
    const float x = (W - cw) / 2.0f;
    l.modalBounds = { x, y, cw, ch };
    l.cx = x + 18.0f * s;
    l.contentWidth = cw - 36.0f * s;
    const float cx = l.cx, cwid = l.contentWidth, right = cx + cwid;

    l.titleY = y + 18.0f * s;
    l.toggleRowBounds = { cx, y + 50.0f * s, cwid, 34.0f * s };
    if (l.warningShown)
        l.warningRow = { cx, y + 94.0f * s, cwid, 18.0f * s };
    l.rootY = y + (l.warningShown ? 116.0f : 94.0f) * s;
    l.scaleKeyButtonBounds = { right - 96.0f * s, l.rootY, 96.0f * s, 24.0f * s };
    l.bassButtonBounds = { right - 192.0f * s, l.rootY, 96.0f * s, 24.0f * s };
    const float listTop = l.rootY + 34.0f * s;
    l.listBounds = { cx, listTop, cwid, lh };
    l.listInner = { cx + 1.0f, listTop + 2.0f * s, cwid - 2.0f, lh - 4.0f * s };
    // Content of 334 in a list of 314 leaves 20 to scroll. An offset kept from a longer list or a
    // smaller window is pulled back into range here, and the half-pixel threshold keeps a rounding
    // remainder from bringing up the scroll bar.
    l.listMax = juce::jmax (0.0f, l.listContentHeight - lh);
    l.listScroll = juce::jlimit (0.0f, l.listMax, in.listScroll);
    l.listScrollable = l.listMax > 0.5f;

    const float rowLeft = cx + 4.0f * s;
    // A scrolling list gives up 6 units on the right so that rows and their highlights end before
    // the scroll bar's thumb.
    const float rowWidth = cwid - 8.0f * s - (l.listScrollable ? 6.0f * s : 0.0f);
    float rowTop = listTop + 4.0f * s - l.listScroll;
    const int builtIns = (int) in.builtIns.size();
    // Sized for all entries, listed or not, so that a position here equals the tuning index that
    // press stores. Entries that get no row keep an empty rectangle and cannot be hit.
    l.tuningRowBounds.assign ((size_t) (builtIns + (int) in.customs.size()), {});
    const auto addHeader = [&] (const juce::String& text) {
        l.lines.push_back ({ true, text, -1, { rowLeft, rowTop, rowWidth, 22.0f * s }, true });
        rowTop += 22.0f * s;
    };
    // Keeps two rectangles for each row: the full box, which paint needs to place the text, and
    // the part inside the list, which takes presses. Without the clipping, a row scrolled out of
    // view could be pressed through the controls above or below the list. A row that does not fit
    // the grid is only drawn dimmer and keeps its bounds, so it can still be chosen.
    const auto addRow = [&] (const juce::String& text, int index, bool fits) {
        const juce::Rectangle<float> box { rowLeft, rowTop, rowWidth, 26.0f * s };
        l.lines.push_back ({ false, text, index, box, fits });
        const auto visible = box.getIntersection (l.listInner);
        // Without a running master the row is still drawn, as a notice, but its empty bounds make
        // it impossible to press.
        if (index == TuningSnapState::mtsEspTuningIndex)
            l.mtsRowBounds = in.masterRunning ? visible : juce::Rectangle<float>();
        else if (index >= 0 && index < (int) l.tuningRowBounds.size())
            l.tuningRowBounds[(size_t) index] = visible;
        rowTop += 26.0f * s;
    };

    addHeader ("MTS-ESP");
    addRow (in.masterRunning ? "Follow the master: " + (in.masterName.isNotEmpty() ? in.masterName : juce::String ("(unnamed)"))
                             : juce::String ("No MTS-ESP master running"),
            TuningSnapState::mtsEspTuningIndex, true);
    juce::String category;
    bool headed = false;
    for (int i = 0; i < builtIns; ++i)
    {
        // The index passed on is the position in the full built-in list, not the row number,
        // because skipped entries still count.
        const auto& d = in.builtIns[(size_t) i];
        if (isEdoCategory (d))
            continue;
        if (! headed || d.category != category)
        {
            addHeader (d.category);
            category = d.category;
            headed = true;
        }
        addRow (d.name, i, twelveTone (N) || d.fitsDegreeCount (N));
    }
    if (! in.customs.empty())
    {
        addHeader ("Custom");
        for (size_t i = 0; i < in.customs.size(); ++i)
            addRow (in.customs[i].name, builtIns + (int) i, twelveTone (N) || in.customs[i].fitsDegreeCount (N));
    }

    l.divisionY = listTop + lh + 10.0f * s;
    // Eight equal buttons share what the wider last one leaves. For a content width of 344 at
    // scale 1 that is 270 / 8 = 33.75 each, and the last button's 74 completes the row.
    const float buttonWidth = (cwid - 74.0f * s) / 8.0f;
    bool listed = false;
    for (int i = 0; i < 8; ++i)
    {
        const int d = edoChoices[i];
        listed = listed || d == N;
        l.edoButtons.push_back ({ { cx + i * buttonWidth, l.divisionY + 20.0f * s, buttonWidth, 28.0f * s }, d,
                                  d == 12 ? juce::String ("12 TET") : juce::String (d), d == N });
    }
    // The last button stands for every division the eight choices lack. When none of them matches
    // the grid, it shows the current count and is drawn selected, so the row always has a selected
    // button. Its division of -1 tells press to open the dialog.
    l.edoButtons.push_back ({ { cx + 8 * buttonWidth, l.divisionY + 20.0f * s, 74.0f * s, 28.0f * s }, -1,
                              listed ? juce::String ("CUSTOM") : juce::String (N) + " EDO", ! listed });

    l.referenceY = l.divisionY + 60.0f * s;
    l.referenceText = "A = " + juce::String (in.referenceHz, 1) + " Hz";
    // The field is as wide as its text plus room for the arrow and grows leftwards from the fixed
    // right edge. Paint gives the hint beside it whatever width remains.
    const float fieldWidth = uikit::uiFontSemiBold (11.0f).getStringWidthFloat (l.referenceText) + 32.0f * s;
    l.referenceFieldBounds = { right - fieldWidth, l.referenceY, fieldWidth, 22.0f * s };

    l.statusY = l.referenceY + 34.0f * s;
    // With snap off a misfit does not matter here: leftover notes are offered RESET in any case.
    const bool cantRetune = in.snapOn && l.warningShown;
    const auto sentence = statusSentence (in, cantRetune);
    if (sentence.isNotEmpty())
        l.statusLines.add (sentence);
    if (l.followsMaster)
        l.statusNote = "Adaptive tunings: turn Tuning Snap off and let your synth follow MTS-ESP directly.";

    l.buttonsY = l.statusY + l.statusHeight;
    l.importButtonBounds = { cx, l.buttonsY, 128.0f * s, 28.0f * s };
    l.closeButtonBounds = { right - 84.0f * s, l.buttonsY, 84.0f * s, 28.0f * s };
    const float gapLeft = l.importButtonBounds.getRight() + 8.0f * s;
    // The middle button fills the gap between its neighbours: at a content width of 344 and scale
    // 1, 344 - 128 - 84 - 16 = 116.
    l.retuneButtonBounds = { gapLeft, l.buttonsY, l.closeButtonBounds.getX() - 8.0f * s - gapLeft, 28.0f * s };
    l.retuneLabel = retuneButtonLabel (in, cantRetune, l.retuneEnabled);
    return l;
}

// Collects everything the layout and drawing read, for both the paint and the press path. It is
// not free of side effects: the first call fills the folder's cached tuning lists.
ModalInputs inputsFrom (const RollState& state, int width, int height, float scale, const prefs::Preferences* preferences,
                        TuningSnapState& folder)
{
    ModalInputs in;
    in.width = width;
    in.height = height;
    in.scale = scale;
    in.divisions = state.grid.edo;
    in.snapOn = state.grid.tuningSnap;
    in.tuningIndex = folder.tuningIndex;
    in.rootSource = tuningRootSource (state, preferences);
    in.referenceHz = state.grid.tuningReferenceHz;
    in.notesOnEarlierTuning = folder.notesOnEarlierTuning;
    // The master is asked on each call, so its row follows a master that starts, stops or changes
    // its name at the next paint or press.
    auto& client = folder.mtsClient();
    in.masterRunning = client.hasMaster();
    in.masterName = client.scaleName();
    // Loading the tunings on every repaint would be wasteful, so they are read once and kept in
    // the folder. A custom tuning added later appears only after this flag is cleared or the kept
    // lists are replaced.
    if (! folder.shownListRead)
    {
        folder.shownBuiltIns = theory::builtInTunings();
        folder.shownCustoms = theory::loadCustomTunings();
        folder.shownListRead = true;
    }
    in.builtIns = folder.shownBuiltIns;
    in.customs = folder.shownCustoms;
    in.listScroll = state.panels.tuningSnap.listOffset;
    in.modalScroll = state.panels.modalOffset;
    // The last pointer position is passed on only while the pointer is inside the roll. Otherwise
    // the field keeps its starting value, so the control last pointed at is not lit because of an
    // old position.
    if (state.hover.mouseInside)
        in.mouse = state.hover.mouse;
    return in;
}

// The entry for code that holds a RollContext. It has to supply the same size, scale and folder as
// paintPass does from its paint context, or presses would land beside the drawn controls.
ModalInputs inputsOf (const RollContext& context)
{
    const auto& geometry = context.surface.geometry();
    return inputsFrom (context.state, geometry.width(), geometry.height(), geometry.uiScale(), context.services.preferences,
                       tuningactions::stateOf (context));
}

namespace
{
void sectionLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
{
    g.setColour (juce::Colour (0xFF64748B));
    g.setFont (uikit::uiCondensedFontSemiBold (8.5f));
    g.drawText (text, box, juce::Justification::centredLeft, true);
}

// Hover is worked out from the pointer position at drawing time, so it changes only with a
// repaint. A disabled look is not handled here; paint lays it over the finished button.
void modalButton (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& label, juce::Point<float> mouse,
                  juce::Colour accent, float s)
{
    const bool hover = box.contains (mouse);
    const auto shape = uikit::roundedTabPath (box.reduced (0.5f), 4.0f, 6.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
    g.fillPath (shape, juce::AffineTransform::translation (0.0f, 1.5f * s));
    g.setGradientFill (juce::ColourGradient (juce::Colour (hover ? 0xE8141C28 : 0xE0101820), box.getX(), box.getY(),
                                             juce::Colour (0xF0040810), box.getX(), box.getBottom(), false));
    g.fillPath (shape);
    g.setColour (hover ? accent.withAlpha ((juce::uint8) 0xCC) : juce::Colour (0xFF475569));
    g.strokePath (shape, juce::PathStrokeType (0.8f));
    g.setColour (hover ? juce::Colours::white : juce::Colour (0xFFE2E8F0));
    g.setFont (uikit::uiCondensedFontSemiBold (11.0f));
    g.drawText (label, box, juce::Justification::centred, true);
}

// Draws one piece of a joined strip. Only the strip's outer ends ask for rounded corners, so
// neighbours meet in straight edges. A selected segment ignores hover, since pointing at it offers
// no change.
void segmentButton (juce::Graphics& g, juce::Rectangle<float> box, bool selected, bool roundLeft, bool roundRight,
                    const juce::String& label, juce::Point<float> mouse, juce::Colour accent, float s)
{
    juce::Path shape;
    const float r = 3.0f * s;
    shape.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), r, r, roundLeft, roundRight,
                               roundLeft, roundRight);
    const bool hover = ! selected && box.contains (mouse);
    if (selected)
        g.setGradientFill (juce::ColourGradient (darkened (accent, 0.1f), box.getX(), box.getY(), darkened (accent, 0.4f),
                                                 box.getX(), box.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (hover ? 0xE8141C28 : 0xE0080C14), box.getX(), box.getY(),
                                                 juce::Colour (0xF0040810), box.getX(), box.getBottom(), false));
    g.fillPath (shape);
    g.setColour (selected ? darkened (accent, 0.5f) : juce::Colour (hover ? 0xFF5B6B82 : 0xFF475569));
    g.strokePath (shape, juce::PathStrokeType (juce::jmax (0.8f * s, 0.8f)));
    g.setColour (selected ? juce::Colours::white : juce::Colour (hover ? 0xFFD0D8E0 : 0xFF94A3B8));
    g.setFont (uikit::uiCondensedFontSemiBold (9.5f));
    g.drawText (label, box, juce::Justification::centred, true);
}
} // namespace

// Draws back to front from the finished layout and decides no positions of controls itself. The
// play colour marks snap being on, the accent marks selection and hover, and amber marks warnings
// and leftover notes.
void paint (juce::Graphics& g, const ModalLayout& l, const ModalInputs& in, juce::Colour accent, juce::Colour play)
{
    const float s = in.scale;
    const auto card = l.modalBounds;
    const float cx = l.cx, cwid = l.contentWidth, right = cx + cwid;
    const auto mouse = in.mouse;

    g.fillAll (juce::Colour (0xCC0A0F1A));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (card.getX() - 1.5f, card.getY() + 3.0f * s - 1.5f, card.getWidth() + 3.0f, card.getHeight() + 3.0f,
                            6.0f * s);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xF20E1220), card.getX(), card.getY(), juce::Colour (0xF2060A12),
                                             card.getX(), card.getBottom(), false));
    g.fillRoundedRectangle (card, 5.0f * s);
    g.setColour (juce::Colour (0xFF334155));
    g.drawRoundedRectangle (card.reduced (0.5f), 5.0f * s, 1.0f);
    g.setColour (juce::Colour (0x12FFFFFF));
    g.fillRect (card.getX() + 5.0f * s, card.getY() + 1.0f, card.getWidth() - 10.0f * s, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiCondensedFontSemiBold (13.0f));
    g.drawText ("TUNING SNAP", juce::Rectangle<float> (cx, l.titleY, cwid, 22.0f * s), juce::Justification::centredLeft, true);

    {
        const juce::String pill = in.snapOn ? "ON" : "OFF";
        const auto font = uikit::uiCondensedFontSemiBold (9.5f);
        const float w = font.getStringWidthFloat (pill) + 16.0f * s;
        const juce::Rectangle<float> box (right - w, card.getY() + 21.0f * s, w, 16.0f * s);
        g.setColour (in.snapOn ? atAlpha (play, 0.18f) : juce::Colour (0xFF0D1320));
        g.fillRoundedRectangle (box, 3.0f * s);
        g.setColour (in.snapOn ? atAlpha (play, 0.8f) : juce::Colour (0xFF2A3444));
        g.drawRoundedRectangle (box.reduced (0.5f), 3.0f * s, 1.0f);
        g.setColour (in.snapOn ? play : juce::Colour (0xFF64748B));
        g.setFont (font);
        g.drawText (pill, box, juce::Justification::centred, false);
    }

    {
        const auto row = l.toggleRowBounds;
        const bool hover = row.contains (mouse);
        g.setColour (juce::Colour (hover ? 0xFF0C111B : 0xFF080C14));
        g.fillRoundedRectangle (row, 4.0f * s);
        g.setColour (in.snapOn ? atAlpha (play, 0.55f) : juce::Colour (hover ? 0xFF334155 : 0xFF1F2937));
        g.drawRoundedRectangle (row.reduced (0.5f), 4.0f * s, 1.0f);
        // The switch is only a picture, as the whole row takes the press. Its knob of 11 with
        // margins of 2 fills the track height of 15, and it rests at the right end when snap is
        // on.
        const juce::Rectangle<float> track (right - 10.0f * s - 30.0f * s, row.getCentreY() - 7.5f * s, 30.0f * s, 15.0f * s);
        g.setGradientFill (juce::ColourGradient (in.snapOn ? darkened (play, 0.1f) : juce::Colour (0xFF0A0E18), track.getX(),
                                                 track.getY(), in.snapOn ? darkened (play, 0.45f) : juce::Colour (0xFF05080E),
                                                 track.getX(), track.getBottom(), false));
        g.fillRoundedRectangle (track, 7.5f * s);
        g.setColour (in.snapOn ? darkened (play, 0.55f) : juce::Colour (0xFF334155));
        g.drawRoundedRectangle (track.reduced (0.5f), 7.5f * s, 1.0f);
        const float knob = 11.0f * s;
        const float kx = in.snapOn ? track.getRight() - 2.0f * s - knob : track.getX() + 2.0f * s;
        g.setColour (in.snapOn ? juce::Colours::white : juce::Colour (0xFF94A3B8));
        g.fillEllipse (kx, track.getY() + 2.0f * s, knob, knob);
        const float textWidth = track.getX() - cx - 20.0f * s;
        g.setColour (juce::Colours::white);
        g.setFont (uikit::uiFontSemiBold (12.0f));
        g.drawText ("Snap notes to this tuning", juce::Rectangle<float> (cx + 10.0f * s, row.getY() + 3.0f * s, textWidth, 17.0f * s),
                    juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xFF94A3B8));
        g.setFont (uikit::uiFont (10.0f));
        g.drawText ("Drawn and moved notes land on the preset's pitches",
                    juce::Rectangle<float> (cx + 10.0f * s, row.getY() + 16.0f * s, textWidth, 15.0f * s),
                    juce::Justification::centredLeft, true);
    }

    if (l.warningShown)
    {
        const juce::Colour amber (0xFFF59E0B);
        g.setColour (atAlpha (amber, 0.1f));
        g.fillRoundedRectangle (l.warningRow, 3.0f * s);
        g.setColour (atAlpha (amber, 0.95f));
        g.setFont (uikit::uiFont (10.0f));
        g.drawText (theory::edoGridHint (in.divisions), l.warningRow.reduced (6.0f * s, 0.0f), juce::Justification::centredLeft, true);
    }

    sectionLabel (g, "ROOT", { cx, l.rootY, 60.0f * s, 24.0f * s });
    segmentButton (g, l.bassButtonBounds, in.rootSource == 0, true, false, "BASS (AUTO)", mouse, accent, s);
    segmentButton (g, l.scaleKeyButtonBounds, in.rootSource == 1, false, true, "SCALE KEY", mouse, accent, s);

    const auto list = l.listBounds;
    g.setColour (juce::Colour (0xFF080C14));
    g.fillRoundedRectangle (list, 4.0f * s);
    g.setColour (juce::Colour (0xFF1F2937));
    g.drawRoundedRectangle (list.reduced (0.5f), 4.0f * s, 1.0f);
    {
        // The clip holds only for this block. The fades and the scroll bar drawn after it use the
        // clip that was set before.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (l.listInner.toNearestInt());
        for (const auto& line : l.lines)
        {
            if (line.header)
            {
                // A header is skipped only once it lies wholly above or below the list, so one cut
                // by the upper edge is still drawn and the clip trims it.
                if (! (list.getY() - 22.0f * s < line.box.getY() && line.box.getY() < list.getY() + list.getHeight()))
                    continue;
                const auto text = line.text.toUpperCase();
                const auto font = uikit::uiCondensedFontSemiBold (8.5f);
                g.setColour (juce::Colour (0xFF64748B));
                g.setFont (font);
                const juce::Rectangle<float> box (line.box.getX() + 6.0f * s, line.box.getY() + 3.0f * s, line.box.getWidth(), 19.0f * s);
                g.drawText (text, box, juce::Justification::centredLeft, true);
                const float tw = font.getStringWidthFloat (text);
                g.setColour (juce::Colour (0xFF1F2937));
                // The rule runs from 6 units after the text to 6 units before the row's right end.
                // A name too long for the row would give a negative width, hence the floor at 0.
                g.fillRect (line.box.getX() + 12.0f * s + tw, box.getCentreY(), juce::jmax (line.box.getWidth() - 18.0f * s - tw, 0.0f), 1.0f);
                continue;
            }
            // Hover is tested against the visible part, so pointing just outside the list does not
            // light a row that is half scrolled away.
            const auto visible = line.box.getIntersection (l.listInner);
            if (visible.isEmpty())
                continue;
            const bool hover = visible.contains (mouse);
            // The chosen entry stays recognisable with snap off: it gets a hollow ring in place of
            // the tick and the accent highlight, showing which tuning is remembered but not
            // applied.
            const bool selected = in.snapOn && line.index == in.tuningIndex;
            const bool currentOff = ! in.snapOn && line.index == in.tuningIndex;
            const juce::Rectangle<float> hl (line.box.getX(), line.box.getY() + s, line.box.getWidth(), 24.0f * s);
            if (selected)
            {
                g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8) 0x29), hl.getX(), hl.getY(),
                                                         accent.withAlpha ((juce::uint8) 0x4C), hl.getX(), hl.getBottom(), false));
                g.fillRoundedRectangle (hl, 3.0f * s);
                g.setColour (accent.withAlpha ((juce::uint8) 0xBF));
                g.drawRoundedRectangle (hl.reduced (0.5f), 3.0f * s, 1.0f);
            }
            else if (hover)
            {
                g.setColour (juce::Colour (0x12FFFFFF));
                g.fillRoundedRectangle (hl, 3.0f * s);
            }
            const juce::Point<float> marker (line.box.getX() + 12.0f * s, line.box.getCentreY());
            if (selected)
            {
                juce::Path tick;
                tick.startNewSubPath (marker.x - 4.0f * s, marker.y);
                tick.lineTo (marker.x - 1.2f * s, marker.y + 3.0f * s);
                tick.lineTo (marker.x + 4.5f * s, marker.y - 3.5f * s);
                g.setColour (juce::Colours::white);
                g.strokePath (tick, juce::PathStrokeType (1.8f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }
            else if (currentOff)
            {
                g.setColour (juce::Colour (0xFF64748B));
                g.drawEllipse (marker.x - 3.0f * s, marker.y - 3.0f * s, 6.0f * s, 6.0f * s, 1.2f);
            }
            if (selected)
            {
                g.setColour (juce::Colours::white);
                g.setFont (uikit::uiFontSemiBold (12.0f));
            }
            else
            {
                // The dim colour for a tuning that does not fit the grid takes precedence over
                // hover, though the hover background is still drawn.
                g.setColour (! line.fits ? juce::Colour (0xFF64748B) : juce::Colour (hover ? 0xFFE2E8F0 : 0xFFCBD5E1));
                g.setFont (uikit::uiFont (12.0f));
            }
            g.drawText (line.text, juce::Rectangle<float> (line.box.getX() + 26.0f * s, line.box.getY(), line.box.getWidth() - 32.0f * s, 26.0f * s),
                        juce::Justification::centredLeft, true);
        }
    }
    if (l.listScrollable)
    {
        const auto inner = l.listInner;
        // Each fade appears only when rows are hidden on that side, so it also tells the user
        // which way the list can scroll.
        if (l.listScroll > 0.5f)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF080C14), inner.getX(), inner.getY(), juce::Colour (0x00080C14),
                                                     inner.getX(), inner.getY() + 16.0f * s, false));
            g.fillRect (inner.getX(), inner.getY(), inner.getWidth(), 16.0f * s);
        }
        if (l.listScroll < l.listMax - 1.0f)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0x00080C14), inner.getX(), inner.getBottom() - 16.0f * s,
                                                     juce::Colour (0xFF080C14), inner.getX(), inner.getBottom(), false));
            g.fillRect (inner.getX(), inner.getBottom() - 16.0f * s, inner.getWidth(), 16.0f * s);
        }
        const float track = inner.getHeight() - 6.0f * s;
        // The thumb shows the visible share of the content but never shrinks below 18 units. Its
        // travel is what the track has left, so offset 0 puts it at the top and listMax exactly at
        // the bottom. Dividing by listMax is possible because this block runs only when it exceeds
        // 0.5.
        const float thumb = juce::jmax (list.getHeight() / l.listContentHeight * track, 18.0f * s);
        const float top = inner.getY() + 3.0f * s + (track - thumb) * l.listScroll / l.listMax;
        g.setColour (juce::Colour (0xFF334155));
        g.fillRoundedRectangle (right - 5.0f * s, top, 3.0f * s, thumb, 1.5f * s);
    }

    sectionLabel (g, "PITCH DIVISION  (EDO)", { cx, l.divisionY, 160.0f * s, 16.0f * s });
    g.setColour (juce::Colour (0xFF94A3B8));
    g.setFont (uikit::uiFont (10.0f));
    g.drawText ("equal steps per octave - changes the grid", juce::Rectangle<float> (cx + 150.0f * s, l.divisionY, cwid - 150.0f * s, 16.0f * s),
                juce::Justification::centredRight, true);
    for (size_t i = 0; i < l.edoButtons.size(); ++i)
    {
        const auto& b = l.edoButtons[i];
        segmentButton (g, b.bounds, b.selected, i == 0, i + 1 == l.edoButtons.size(), b.label, mouse, accent, s);
    }

    sectionLabel (g, "REFERENCE", { cx, l.referenceY, 90.0f * s, 22.0f * s });
    {
        const auto f = l.referenceFieldBounds;
        g.setColour (juce::Colour (0xFF080C14));
        g.fillRoundedRectangle (f, 3.0f * s);
        g.setColour (f.contains (mouse) ? atAlpha (accent, 0.8f) : juce::Colour (0xFF1F2937));
        g.drawRoundedRectangle (f.reduced (0.5f), 3.0f * s, 1.0f);
        g.setColour (juce::Colour (0xFFE2E8F0));
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (l.referenceText, f.withTrimmedRight (14.0f * s), juce::Justification::centred, false);
        const float c = f.getRight() - 10.0f * s, m = f.getCentreY();
        juce::Path triangle;
        triangle.addTriangle (c - 3.5f * s, m - 2.0f * s, c + 3.5f * s, m - 2.0f * s, c, m + 2.5f * s);
        g.setColour (juce::Colour (0xFF94A3B8));
        g.fillPath (triangle);
        g.setColour (juce::Colour (0xFF8A99AD));
        g.setFont (uikit::uiFont (10.0f));
        g.drawText ("tuned notes follow this A", juce::Rectangle<float> (cx + 76.0f * s, l.referenceY, cwid - 76.0f * s - f.getWidth() - 8.0f * s, 22.0f * s),
                    juce::Justification::centredLeft, true);
    }

    const juce::Colour amber (0xFFFBBF24);
    // While a master is followed, the status area of 54 units holds two texts: the sentence from
    // -4 to 24 and the note from 26 to 50. Without a master the sentence alone reaches 26, within
    // its 32. Changing a height here means changing statusHeight in layOut.
    if (l.followsMaster)
    {
        g.setFont (uikit::uiFont (10.5f));
        if (! l.statusLines.isEmpty())
        {
            g.setColour (amber);
            g.drawFittedText (l.statusLines[0], juce::Rectangle<float> (cx, l.statusY - 4.0f * s, cwid, 28.0f * s).toNearestInt(),
                              juce::Justification::centredLeft, 2);
        }
        g.setColour (juce::Colour (0xFF8A99AD));
        g.setFont (uikit::uiFont (10.0f));
        g.drawFittedText (l.statusNote, juce::Rectangle<float> (cx, l.statusY + 26.0f * s, cwid, 24.0f * s).toNearestInt(),
                          juce::Justification::centredLeft, 2);
    }
    else if (! l.statusLines.isEmpty())
    {
        g.setColour (amber);
        g.setFont (uikit::uiFont (10.5f));
        g.drawFittedText (l.statusLines[0], juce::Rectangle<float> (cx, l.statusY - 4.0f * s, cwid, 30.0f * s).toNearestInt(),
                          juce::Justification::centredLeft, 2, 1.0f);
    }

    modalButton (g, l.importButtonBounds, "IMPORT .SCL/.KBM", mouse, accent, s);
    modalButton (g, l.retuneButtonBounds, l.retuneLabel, mouse, accent, s);
    // The disabled look is a dark veil over the finished button, in the same outline as the
    // button. The amber ring appears only on an enabled button while notes are waiting to be
    // retuned or reset.
    if (! l.retuneEnabled)
    {
        g.setColour (juce::Colour (0x99040810));
        g.fillPath (uikit::roundedTabPath (l.retuneButtonBounds.reduced (0.5f), 4.0f, 6.0f));
    }
    else if (in.notesOnEarlierTuning > 0)
    {
        g.setColour (juce::Colour (0xE6FBBF24));
        g.drawRoundedRectangle (l.retuneButtonBounds.reduced (1.0f), 3.0f, 1.2f);
    }
    modalButton (g, l.closeButtonBounds, "CLOSE", mouse, accent, s);
}

// The count has to come first, since inputsFrom passes it on to the layout. The returned rectangle
// is the whole roll and not just the card, because the dimming layer covers everything.
juce::Rectangle<int> paintPass (const RollPaintContext& c, TuningSnapState& folder)
{
    if (! folder.followCountTaken)
    {
        // Counted once per opening; the actions retake it when they change something.
        folder.followCountTaken = true;
        tuningsnap::SnapSettings settings;
        settings.tuning = c.state.grid.snapTuning.get();
        settings.divisions = c.state.grid.edo;
        settings.referenceHz = c.state.grid.tuningReferenceHz;
        settings.rootOverride = chosenTuningRoot (c.state, c.preferences);
        folder.notesOnEarlierTuning = tuningsnap::countNotesOnEarlierTuning (c.notes.pointers(), settings, c.state.grid.tuningSnap);
    }
    const auto in = inputsFrom (c.state, c.geometry.width(), c.geometry.height(), c.geometry.uiScale(), &c.preferences, folder);
    const auto layout = layOut (in);
    paint (c.g, layout, in, c.themes.accent(), c.themes.playColour());
    return { 0, 0, in.width, in.height };
}

// Publishes where the card and the list lie, and stores the clamped offsets. A kept list offset of
// 80 with only 20 to scroll becomes 20, so the next scroll step starts from what is visible rather
// than from the old excess.
void storeScrollAreas (const RollContext& context, const ModalLayout& layout)
{
    auto& panels = context.state.panels;
    panels.tuningSnap.card = layout.modalBounds;
    panels.tuningSnap.inner = layout.listBounds;
    panels.tuningSnap.innerShown = layout.modalScrollable;
    panels.tuningSnap.listOffset = layout.listScroll;
    panels.modalOffset = layout.modalScroll;
}

namespace
{
// Picking a tuning also turns snap on. The index has to be set before the refresh, which resolves
// whatever entry it points at, and the notice comes last because its recount compares the notes
// with the newly resolved tuning.
void chooseTuning (const RollContext& context, int index)
{
    tuningactions::stateOf (context).tuningIndex = index;
    context.state.grid.tuningSnap = true;
    tuningactions::refreshSnapTuning (context);
    updatePitchLabelWidth (context);
    tuningactions::showTuningFollowNotice (context);
}

// The choice goes to the grid state and, when preferences exist, is stored there as well. The
// tuning itself stays the same, so nothing is resolved again; only the notes are recounted, as a
// different root can change the pitch they should have.
void setRootSource (const RollContext& context, int source)
{
    context.state.grid.tuningRootMode = source;
    if (context.services.preferences != nullptr)
        prefs::PreferenceAccessors (*context.services.preferences).setJiRootSource (source);
    tuningactions::showTuningFollowNotice (context);
}
} // namespace

// Takes every press while the modal is open: all paths return true, so none is left for the roll
// underneath. The layout is computed from the state at the time of the press, and its scroll areas
// are stored before any action changes that state.
bool press (const RollContext& context, const RollPress& p)
{
    const auto layout = layOut (inputsOf (context));
    storeScrollAreas (context, layout);
    const auto at = p.point();
    // Used by the branches that change what the modal shows. The import, retune and reference
    // branches return directly and ask for no repaint here.
    const auto done = [&context] {
        context.host.repaintRoll();
        return true;
    };
    if (layout.closeButtonBounds.contains (at))
    {
        tuningactions::closeModal (context);
        return done();
    }
    if (layout.bassButtonBounds.contains (at))
    {
        setRootSource (context, 0);
        return done();
    }
    if (layout.scaleKeyButtonBounds.contains (at))
    {
        setRootSource (context, 1);
        return done();
    }
    if (layout.toggleRowBounds.contains (at))
    {
        auto& grid = context.state.grid;
        grid.tuningSnap = ! grid.tuningSnap;
        // Only switching on needs a resolved tuning. Switching off leaves the choice and the
        // resolved tuning in place, but the notes are recounted in both cases because the pitch
        // expected of them changes.
        if (grid.tuningSnap)
            tuningactions::refreshSnapTuning (context);
        tuningactions::showTuningFollowNotice (context);
        updatePitchLabelWidth (context);
        return done();
    }
    if (layout.importButtonBounds.contains (at))
    {
        tuningactions::importScalaOrKeyboardMap (context);
        return true;
    }
    if (layout.retuneButtonBounds.contains (at))
    {
        tuningactions::retuneNotesToSnap (context);
        return true;
    }
    if (! layout.mtsRowBounds.isEmpty() && layout.mtsRowBounds.contains (at))
    {
        chooseTuning (context, TuningSnapState::mtsEspTuningIndex);
        return done();
    }
    if (layout.referenceFieldBounds.contains (at))
    {
        // The menu expects screen coordinates, while the layout is relative to the roll. If the
        // roll component is not available, the rectangle is passed on unconverted.
        auto target = layout.referenceFieldBounds.toNearestInt();
        if (auto* roll = tuningactions::stateOf (context).roll.getComponent())
            target = roll->localAreaToGlobal (target);
        tuningactions::showReferencePitchMenu (context, target);
        return true;
    }
    for (const auto& button : layout.edoButtons)
        if (button.bounds.contains (at))
        {
            // The last button carries -1 and asks for a number; the others carry their division
            // directly.
            if (button.division < 1)
                tuningactions::openPitchDivisionDialog (context);
            else
                tuningactions::choosePitchDivision (context, button.division);
            return done();
        }
    // The loop position is the tuning index itself, built-ins first and customs after, which is
    // why unlisted entries keep an empty slot.
    for (size_t i = 0; i < layout.tuningRowBounds.size(); ++i)
        if (! layout.tuningRowBounds[i].isEmpty() && layout.tuningRowBounds[i].contains (at))
        {
            chooseTuning (context, (int) i);
            return done();
        }
    // Pressing the dimmed area around the card closes the modal. A press on the card that meets no
    // control, such as a header or a row without a master, reaches the end and is swallowed
    // without effect.
    if (! layout.modalBounds.contains (at))
    {
        tuningactions::closeModal (context);
        return done();
    }
    return true;
}
} // namespace glimmerkey::pianoroll::tuningmodal
