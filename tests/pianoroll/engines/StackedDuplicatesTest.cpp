// Stacked copies: the extra copy of each stacked pair and the partners that stay, as the straight
// pairwise search finds them (kept here as the reference), over random sketches full of stacks,
// near misses and selections; and thousands of copies on one spot cost a pass, not every pair.
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/StackedDuplicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>

using namespace glimmerkey;
using pianoroll::NoteIdSet;
using pianoroll::RollNotes;

namespace
{
RollNotes rollNotesOf (const std::vector<model::NoteData>& list)
{
    auto cells = std::make_shared<RollNotes::Cells>();
    for (const auto& n : list)
        cells->push_back (std::make_shared<const model::NoteData> (n));
    RollNotes notes;
    notes.assign (*cells);
    return notes;
}

/** Every pair looked at: which notes are the extra copy of a partner, and which only have one. */
std::pair<std::set<int>, std::set<int>> pairwise (const std::vector<model::NoteData>& notes, const std::set<int>& chosenIds)
{
    constexpr double slack = 1.0 / 32.0;
    const auto usable = [] (const model::NoteData& n) { return std::isfinite (n.startBeat) && std::isfinite (n.lengthBeats) && n.lengthBeats >= 0.0; };
    const auto samePitch = [] (const model::NoteData& a, const model::NoteData& b) {
        for (int k = 0; k <= 6; ++k)
        {
            const double t = a.startBeat + k * a.lengthBeats / 6.0;
            const double tb = std::clamp (t, b.startBeat, b.startBeat + b.lengthBeats);
            if (std::abs ((a.noteNumber + a.microPitch + a.pitchAt (t)) - (b.noteNumber + b.microPitch + b.pitchAt (tb))) > 0.35)
                return false;
        }
        return true;
    };
    std::set<int> extra, kept;
    for (size_t ia = 0; ia < notes.size(); ++ia)
    {
        const auto& a = notes[ia];
        if (! usable (a))
            continue;
        bool partnered = false, extraCopy = false;
        for (size_t ib = 0; ib < notes.size(); ++ib)
        {
            const auto& b = notes[ib];
            if (ib == ia || ! usable (b) || b.startBeat > a.startBeat + slack || b.startBeat + b.lengthBeats < a.startBeat + a.lengthBeats - slack
                || ! samePitch (a, b))
                continue;
            partnered = true;
            const bool ca = chosenIds.count (a.id) > 0, cb = chosenIds.count (b.id) > 0;
            bool isExtra;
            if (ca != cb)
                isExtra = cb;
            else if (a.startBeat != b.startBeat)
                isExtra = a.startBeat < b.startBeat;
            else if (a.noteNumber == b.noteNumber)
                isExtra = a.lengthBeats > b.lengthBeats || (a.lengthBeats == b.lengthBeats && ia < ib);
            else
                isExtra = a.noteNumber < b.noteNumber;
            extraCopy = extraCopy || isExtra;
        }
        if (extraCopy)
            extra.insert (a.id);
        else if (partnered)
            kept.insert (a.id);
    }
    return { extra, kept };
}

std::set<int> asSet (const NoteIdSet& ids)
{
    return { ids.begin(), ids.end() };
}
} // namespace

TEST (StackedDuplicates, FindsWhatThePairwiseSearchFindsWhateverIsSelected)
{
    std::mt19937 random (79);
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE (round);
        std::vector<model::NoteData> notes;
        const int count = 4 + (int) (random() % 40);
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.id = i + 1;
            if (! notes.empty() && random() % 3 == 0)
            {
                // A copy of an earlier note, now and then nudged (within and past the slack).
                n = notes[random() % notes.size()];
                n.id = i + 1;
                switch (random() % 6)
                {
                    case 0: n.startBeat += 0.02; break;
                    case 1: n.lengthBeats += 0.5; break;
                    case 2: n.noteNumber += 1; break;
                    case 3: n.microPitch = 0.2; break;
                    case 4: n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 0.3 } }; break;
                    default: break;
                }
            }
            else
            {
                n.noteNumber = 60 + (int) (random() % 3);
                n.startBeat = 0.25 * (double) (random() % 8);
                n.lengthBeats = random() % 9 == 0 ? 40.0 : 0.25 * (double) (1 + random() % 6);
                if (random() % 4 == 0)
                    n.pitchPoints = { { 0.0, 0.0 }, { 1.0, (double) (random() % 3) * 0.25 } };
            }
            notes.push_back (n);
        }
        const auto roll = rollNotesOf (notes);
        pianoroll::StackedDuplicates stacked;
        for (int pick = 0; pick < 4; ++pick)
        {
            NoteIdSet selection;
            std::set<int> chosen;
            for (const auto& n : notes)
                if (random() % 4 == 0)
                {
                    selection.insert (n.id);
                    chosen.insert (n.id);
                }
            const int primary = pick == 3 ? notes.front().id : -1;
            if (primary > 0)
                chosen.insert (primary);
            stacked.refresh (roll, 7, selection, primary);
            const auto [extra, kept] = pairwise (notes, chosen);
            EXPECT_EQ (asSet (stacked.duplicates()), extra);
            EXPECT_EQ (asSet (stacked.kept()), kept);
        }
    }
}

TEST (StackedDuplicates, TwentyThousandCopiesOnOneSpotKeepOne)
{
    std::vector<model::NoteData> notes (20000);
    for (int i = 0; i < (int) notes.size(); ++i)
    {
        notes[(size_t) i].id = i + 1;
        notes[(size_t) i].pitchPoints = { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } };
    }
    const auto roll = rollNotesOf (notes);
    pianoroll::StackedDuplicates stacked;
    NoteIdSet selection;
    stacked.refresh (roll, 1, selection, -1);
    EXPECT_EQ (stacked.duplicates().size(), 19999u);
    EXPECT_EQ (asSet (stacked.kept()), std::set<int> { 20000 }) << "the last copy in the list stays";
    // Selecting one copy keeps that one instead.
    selection.insert (123);
    stacked.refresh (roll, 1, selection, -1);
    EXPECT_EQ (asSet (stacked.kept()), std::set<int> { 123 });
    EXPECT_EQ (stacked.duplicates().size(), 19999u);
}
