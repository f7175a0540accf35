#include "pianoroll/notedesign/NoteDesignRangeField.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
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

std::optional<double> numberIn (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("0123456789.-+") || t.indexOfChar ('.') != t.lastIndexOfChar ('.'))
        return std::nullopt;
    const double v = t.getDoubleValue();
    return std::isfinite (v) ? std::optional<double> (v) : std::nullopt;
}

std::optional<double> inRange (double pitch)
{
    return pitch >= 0.0 && pitch <= 127.0 ? std::optional<double> (pitch) : std::nullopt;
}
} // namespace

std::optional<double> parseRangeValue (const juce::String& input, double referenceHz)
{
    const auto text = input.trim();
    if (text.isEmpty() || text.length() > 24)
        return std::nullopt;
    if (text.endsWithIgnoreCase ("hz"))
    {
        const auto hz = numberIn (text.dropLastCharacters (2));
        if (! hz || *hz <= 0.0 || ! (referenceHz > 0.0))
            return std::nullopt;
        return inRange (69.0 + 12.0 * std::log2 (*hz / referenceHz));
    }
    if (const auto n = numberIn (text))
        return inRange (*n);

    // A note name: letter, accidentals, octave (C5 is MIDI 60, as the roll labels its keys).
    static const int letterClass[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    const auto letter = juce::CharacterFunctions::toUpperCase (text[0]);
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int pc = letterClass[letter - 'A'];
    int i = 1;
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
    const auto octave = text.substring (i).trim();
    if (octave.isEmpty() || ! octave.containsOnly ("0123456789-") || octave.lastIndexOfChar ('-') > 0)
        return std::nullopt;
    return inRange (12.0 * octave.getIntValue() + pc);
}

void openField (const RollContext& context, int end, juce::Rectangle<int> area, const juce::String& text)
{
    auto* roll = context.host.rollComponent();
    if (roll == nullptr)
        return;
    auto& field = fieldOf (context);
    closeField (context, false);
    field.closed.reset();
    field.end = end;
    field.editor = std::make_unique<juce::TextEditor>();
    auto& e = *field.editor;
    e.setFont (uikit::uiFont (11.0f));
    e.setInputRestrictions (24);
    e.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff1e293b));
    e.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff475569));
    e.setText (text, false);
    e.setBounds (area);
    const RollContext* ctx = &context;
    const std::weak_ptr<void> alive = context.host.lifetime();
    e.onReturnKey = [ctx, alive] { if (! alive.expired()) closeField (*ctx, true); };
    e.onEscapeKey = [ctx, alive] { if (! alive.expired()) closeField (*ctx, false); };
    e.onFocusLost = [ctx, alive] { if (! alive.expired()) closeField (*ctx, true); };
    roll->addAndMakeVisible (e);
    e.selectAll();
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
        if (const auto v = parseRangeValue (editor->getText(), look.referenceHz))
        {
            (field.end == 0 ? look.exprPitchMin : look.exprPitchMax) = *v;
            context.model.syncNotes();
        }
    }
    if (auto* parent = editor->getParentComponent())
        parent->removeChildComponent (editor.get());
    field.closed = std::move (editor); // it may be inside its own callback now
    context.host.repaintRoll();
}
} // namespace designrange
} // namespace glimmerkey::pianoroll
