#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** The repeat span's controls over the selection: its two handles set the length of the unit that
    repeats (a gap or an overlap between copies), and its "Duplicate" button places copies of the
    selected notes after the span (a click: one; a drag right: more) or before it (a drag left). */
namespace repeatspan
{
/** The most copies a drag places after the span. */
inline constexpr int maxCopies = 64;

/** The control under a point: 0 none, 1 start handle, 2 end handle, 3 the Duplicate button. */
int partAt (const RollContext& context, float x, float y);

/** How many copies fit between beat 0 and the selection's start (0..64). */
int copiesBefore (const RollContext& context);

/** Places `count` copies of the span's notes, each pass one span length further (negative:
    before the span), out of any smart-copy group, as one undo step. The copies of the last pass
    become the selection and the span moves onto them, so that another click goes on from there.
    False, changing nothing, without notes, length or room. */
bool copy (const RollContext& context, int count);

/** The span's length as its drag hint reads, e.g. "Repeat span: 1.5 beats". */
juce::String lengthHint (double beats);

/** Binds the "repeatSpan" press, drag, release, hover and exit slots. */
void registerRepeatSpan (RollRegistries& registries);
} // namespace repeatspan
} // namespace glimmerkey::pianoroll
