/*
 * Turns what is typed for an end of the pitch range into a note value, and runs the small text
 * editor it is typed into. openField puts an editor over the button, and its Return, Escape and
 * focus-loss callbacks lead to closeField, which parses the text, stores the low or high end in
 * the look state and syncs the notes. One DesignRangeField from the folder states holds the open
 * editor and the last closed one. A closed editor is parked there instead of deleted, because the
 * close may be running inside that editor's own callback.
 */
#include "pianoroll/notedesign/NoteDesignRangeField.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "platform/CheckedNumbers.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
// The editors are children of the roll component but owned here, so each is taken off its parent
// before the unique_ptr members delete it.
DesignRangeField::~DesignRangeField()
{
    for (auto* e : { editor.get(), closed.get() })
        if (e != nullptr)
            if (auto* parent = e->getParentComponent())
                parent->removeChildComponent (e);
}

namespace designrange
{
namespace
{
DesignRangeField& fieldOf (const RollContext& context) { return context.registries.folderStates.get<DesignRangeField>(); }

bool isNumber (const juce::String& t)
{
    // Without a point both searches give -1 and agree, so "64" passes; "1.2.3" has two different
    // positions and fails.
    return t.isNotEmpty() && t.containsOnly ("0123456789.-+") && t.indexOfChar ('.') == t.lastIndexOfChar ('.');
}
} // namespace

double parsePitchRangeText (const juce::String& input, double referenceHz, bool plainNumbersAreHz)
{
    // Counted before trimming, so surrounding spaces count towards the 64 characters too.
    if (input.length() > 64)
        return -1.0;
    auto text = input.trim().toLowerCase().removeCharacters (" ");
    if (text.isEmpty())
        return -1.0;
    // Spaces and capitals are gone by now, so "261.6 Hz" arrives as "261.6hz" and leaves "261.6".
    // A bare "hz" leaves an empty text, which the letter check further down refuses.
    const bool saysHz = text.endsWith ("hz");
    if (saysHz)
        text = text.dropLastCharacters (2);
    if (isNumber (text))
    {
        const double v = platform::CheckedNumbers::doubleValue (text);
        if (! std::isfinite (v))
            return -1.0;
        if (saysHz || plainNumbersAreHz)
        {
            // Written as negated comparisons so that a NaN reference is refused along with zero
            // and negative values; the logarithm needs a positive ratio.
            if (! (v > 0.0) || ! (referenceHz > 0.0))
                return -1.0;
            // The reference is note 69 and each doubling adds 12: with a reference of 440, "440hz"
            // gives 69 and "880hz" gives 81.
            const double note = std::log2 (v / referenceHz) * 12.0 + 69.0;
            return note >= -1.0 && note <= 140.0 ? note : -1.0;
        }
        return v >= 0.0 && v <= 127.0 ? v : -1.0;
    }
    // A note name: letter, accidentals, octave (5 when absent: "c" is 60, as the roll labels its keys).
    static const int letterClass[] = { 9, 11, 0, 2, 4, 5, 7 }; // a b c d e f g
    const auto letter = text[0];
    // An empty text yields a null character here and is refused too. The check also keeps the
    // table index below within 0..6.
    if (letter < 'a' || letter > 'g')
        return -1.0;
    // Accidentals may push this outside 0..11, which carries into the neighbouring octave: "cb5"
    // is -1 + 60 = 59 and "b#5" is 12 + 60 = 72.
    int pc = letterClass[letter - 'a'];
    int i = 1;
    // Starts after the letter, so a first "b" is the note and a later one is a flat: "bb4" is 11 -
    // 1 + 48 = 58.
    for (; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (c == '#' || c == 0x266f)
            ++pc;
        else if (c == 'b' || c == 0x266d)
            --pc;
        else
            break;
    }
    // What follows the accidentals must be a whole octave number: a minus only in front, and at
    // least one digit. Anything else, such as "c5x", makes the entry unreadable.
    const auto octaveText = text.substring (i);
    if (octaveText.isNotEmpty() && (! octaveText.containsOnly ("0123456789-") || octaveText.lastIndexOfChar ('-') > 0
                                    || ! octaveText.containsAnyOf ("0123456789")))
        return -1.0;
    const int octave = octaveText.isEmpty() ? 5 : platform::CheckedNumbers::leadingInt (octaveText);
    // The highest name accepted is "g10", 120 + 7 = 127; "g#10" gives 128 and is refused.
    const double note = octave * 12.0 + pc;
    return note >= 0.0 && note <= 127.0 ? note : -1.0;
}

void openField (const RollContext& context, int end, juce::Rectangle<int> area, const juce::String& text)
{
    auto* roll = context.host.rollComponent();
    if (roll == nullptr)
        return;
    auto& field = fieldOf (context);
    // An edit still open for either end is dropped, not stored.
    closeField (context, false);
    // Must follow closeField, which has just parked any open editor in closed; this frees it
    // before the new one is made.
    field.closed.reset();
    field.end = end;
    field.editor = std::make_unique<juce::TextEditor>();
    auto& e = *field.editor;
    const auto accent = context.services.themes->accent();
    e.setFont (uikit::uiFontSemiBold (11.0f));
    e.setJustification (juce::Justification::centred);
    e.setInputRestrictions (12);
    e.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0a0f1a));
    e.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    e.setColour (juce::TextEditor::outlineColourId, accent.withAlpha ((juce::uint8) 0xcc));
    e.setColour (juce::TextEditor::focusedOutlineColourId, accent);
    e.setText (text, false);
    e.setBounds (area.getX() - 4, area.getY() - 3, area.getWidth() + 8, area.getHeight() + 6);
    // The callbacks reach the context through a plain pointer, so each first asks the host's
    // lifetime token whether it has expired.
    const RollContext* ctx = &context;
    const std::weak_ptr<void> alive = context.host.lifetime();
    e.onReturnKey = [ctx, alive] { if (! alive.expired()) closeField (*ctx, true); };
    e.onEscapeKey = [ctx, alive] { if (! alive.expired()) closeField (*ctx, false); };
    e.onFocusLost = [ctx, alive] { if (! alive.expired()) closeField (*ctx, true); };
    roll->addAndMakeVisible (e);
    e.selectAll();
    // JUCE expects a component to be showing when it grabs the keyboard focus.
    if (roll->isShowing())
        e.grabKeyboardFocus();
}

void closeField (const RollContext& context, bool commit)
{
    auto& field = fieldOf (context);
    if (field.editor == nullptr)
        return;
    // Taken off first: the commit below may take the focus away and call this again.
    auto editor = std::move (field.editor);
    if (commit)
    {
        auto& look = context.state.look;
        // parsePitchRangeText answers -1 for an unreadable entry, so the end keeps its old value
        // and no sync runs.
        if (const double v = parsePitchRangeText (editor->getText(), look.referenceHz, look.exprPitchHz); v >= 0.0)
        {
            // The two ends are kept apart from each other: a low end above the high one is allowed.
            (field.end == 0 ? look.exprPitchMin : look.exprPitchMax) = v;
            context.model.syncNotes();
        }
    }
    // Taking a focused editor off can fire its focus-loss callback; that nested call finds
    // field.editor empty and returns at once.
    if (auto* parent = editor->getParentComponent())
        parent->removeChildComponent (editor.get());
    field.closed = std::move (editor); // it may be inside its own callback now
    context.host.repaintRoll();
}
} // namespace designrange
} // namespace glimmerkey::pianoroll
