#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The boxes a crowded view's narrow bent bodies were drawn as, in the order they were drawn, for
    their stacked-copy marks, which cover the same box. A view of a whole big sketch pasted over
    itself marks hundreds of thousands of narrow notes: measuring each one's curve again for its
    mark (its points, its pen) read every note's memory a second time, out of the notes' order,
    for a box the body had just found. The marks are drawn in the bodies' order, so each asks for
    the next box kept and reads nothing of its note but what it holds. */
class NarrowMarkBoxes
{
public:
    /** Forgets the boxes of the last frame (keeping their room). */
    void clear() noexcept
    {
        kept.clear();
        next = 0;
    }

    /** Keeps the box the body of `note` was drawn as (empty when it drew nothing). */
    void add (const model::NoteData* note, juce::Rectangle<float> box)
    {
        if (! kept.empty() && kept.back().note == note)
            return;
        kept.push_back ({ note, note->id, box });
    }

    struct Kept
    {
        const model::NoteData* note;
        int id;
        juce::Rectangle<float> box;
    };

    /** The box kept for `note` when it is the next one kept, in drawing order (and moves past
        it); null when its body was drawn some other way. */
    const Kept* take (const model::NoteData* note) noexcept
    {
        if (next < kept.size() && kept[next].note == note)
            return &kept[next++];
        return nullptr;
    }

private:
    std::vector<Kept> kept;
    std::size_t next = 0;
};
} // namespace glimmerkey::pianoroll
