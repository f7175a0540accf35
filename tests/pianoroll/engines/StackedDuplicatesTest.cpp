// Stacked copies: the extra copy of each stacked pair and the partners that stay, as the straight
// pairwise search finds them (kept here as the reference), over random sketches full of stacks,
// near misses and selections, and over crowds of notes that are all partners of each other without
// being identical; thousands of copies on one spot cost a pass, not every pair, and a crowd of
// partners holds memory in proportion to its notes, not to its pairs.
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "support/AllocationCounter.h"
#include "support/HeldAtStartNotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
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
    // What a sounds at its seven sample times is the same against every b: worked out once for
    // each a (on its first candidate), the same sums as against each b, not once per pair.
    struct Samples
    {
        double time[7];
        double pitch[7];
    };
    const auto samplesOf = [] (const model::NoteData& a) {
        Samples s;
        for (int k = 0; k <= 6; ++k)
        {
            s.time[k] = a.startBeat + k * a.lengthBeats / 6.0;
            s.pitch[k] = a.noteNumber + a.microPitch + a.pitchAt (s.time[k]);
        }
        return s;
    };
    const auto samePitch = [] (const Samples& a, const model::NoteData& b) {
        for (int k = 0; k <= 6; ++k)
        {
            const double tb = std::clamp (a.time[k], b.startBeat, b.startBeat + b.lengthBeats);
            if (std::abs (a.pitch[k] - (b.noteNumber + b.microPitch + b.pitchAt (tb))) > 0.35)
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
        std::optional<Samples> sampled;
        for (size_t ib = 0; ib < notes.size(); ++ib)
        {
            const auto& b = notes[ib];
            if (ib == ia || ! usable (b) || b.startBeat > a.startBeat + slack || b.startBeat + b.lengthBeats < a.startBeat + a.lengthBeats - slack)
                continue;
            if (! sampled)
                sampled = samplesOf (a);
            if (! samePitch (*sampled, b))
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

// A frame that runs out of memory half-way through the search is painted again later: that
// refresh must search again, not answer from the half-found partners of the one cut short.
TEST (StackedDuplicates, ARefreshCutShortByLackOfMemoryIsDoneAgainByTheNextOne)
{
    std::vector<model::NoteData> notes (2000);
    for (int i = 0; i < (int) notes.size(); ++i)
    {
        auto& n = notes[(size_t) i];
        n.id = i + 1;
        n.noteNumber = 48 + (i % 1000) % 24;
        n.startBeat = (double) (i % 1000);
        n.lengthBeats = 1.0;
    }
    const auto roll = rollNotesOf (notes);
    const NoteIdSet selection;
    struct Case
    {
        const char* span;
        double from, to;
    };
    constexpr double everywhere = std::numeric_limits<double>::infinity();
    for (const auto& c : { Case { "every note", -everywhere, everywhere }, Case { "the notes in view", 100.0, 400.0 } })
    {
        SCOPED_TRACE (c.span);
        pianoroll::StackedDuplicates whole;
        whole.refresh (roll, 1, selection, -1, c.from, c.to);
        ASSERT_FALSE (whole.duplicates().empty());

        pianoroll::StackedDuplicates cutShort;
        {
            testsupport::FailingLargeAllocations failing (4096);
            EXPECT_THROW (cutShort.refresh (roll, 1, selection, -1, c.from, c.to), std::bad_alloc);
        }
        cutShort.refresh (roll, 1, selection, -1, c.from, c.to);
        EXPECT_EQ (asSet (cutShort.duplicates()), asSet (whole.duplicates()));
        EXPECT_EQ (asSet (cutShort.kept()), asSet (whole.kept()));
    }
}

namespace
{
/** A random note of the shapes the partner search must tell apart: keys shifted and bent back
    (alike by sound, not by field), curves whose handles swing past their points, rendered LFOs,
    curves whose times fall back, zero lengths and places that are not numbers. */
model::NoteData shapedNote (std::mt19937& random, const std::vector<model::NoteData>& before, int id)
{
    model::NoteData n;
    if (! before.empty() && random() % 2 == 0)
        n = before[random() % before.size()];
    else
    {
        n.noteNumber = 60 + (int) (random() % 3);
        n.startBeat = 0.25 * (double) (random() % 8);
        n.lengthBeats = random() % 9 == 0 ? 40.0 : 0.25 * (double) (1 + random() % 6);
    }
    n.id = id;
    switch (random() % 10)
    {
        case 0: // a key up, bent a semitone down all along: sounds as before
            n.noteNumber += 1;
            n.pitchPoints = { { 0.0, -1.0 }, { 1.0, -1.0 } };
            break;
        case 1: // a key down and a micro pitch up, meeting again a little off
            n.noteNumber -= 1;
            n.microPitch = 0.8;
            break;
        case 2: // handles swinging well past the points
            n.pitchPoints = { { 0.0, 0.0, 0.0, 0.0, 0.2, 2.5 }, { 0.6, 0.2, -0.2, -2.0, 0.1, 0.0 }, { 1.0, 0.0 } };
            break;
        case 3: // a rendered LFO over the middle
        {
            model::PitchLfo lfo;
            lfo.startTime = 0.25;
            lfo.endTime = 0.75;
            lfo.generatedPoints = { { 0.25, 0.0 }, { 0.5, (double) (random() % 3) * 0.3 }, { 0.75, 0.0 } };
            n.pitchLfos = { lfo };
            break;
        }
        case 4: // times that fall back
            n.pitchPoints = { { 0.0, 0.0 }, { 0.8, 0.4 }, { 0.3, -0.4 }, { 1.0, 0.0 } };
            break;
        case 5: n.lengthBeats = 0.0; break;
        case 6: n.startBeat += 0.02; break;
        case 7:
            if (random() % 4 == 0)
                n.startBeat = std::nan ("");
            break;
        default: break;
    }
    return n;
}
} // namespace

TEST (StackedDuplicates, FindsWhatThePairwiseSearchFindsOverBentShiftedAndBrokenCurves)
{
    std::mt19937 random (2027);
    for (int round = 0; round < 80; ++round)
    {
        SCOPED_TRACE (round);
        std::vector<model::NoteData> notes;
        const int count = 3 + (int) (random() % 30);
        for (int i = 0; i < count; ++i)
            notes.push_back (shapedNote (random, notes, i + 1));
        NoteIdSet selection;
        std::set<int> chosen;
        for (const auto& n : notes)
            if (random() % 3 == 0)
            {
                selection.insert (n.id);
                chosen.insert (n.id);
            }
        pianoroll::StackedDuplicates stacked;
        stacked.refresh (rollNotesOf (notes), 1, selection, -1);
        const auto [extra, kept] = pairwise (notes, chosen);
        EXPECT_EQ (asSet (stacked.duplicates()), extra);
        EXPECT_EQ (asSet (stacked.kept()), kept);
    }
}

TEST (StackedDuplicates, AnEditOfVelocitiesKeepsThePartnersAndAnEditOfPitchFindsThemAgain)
{
    std::mt19937 random (11);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        std::vector<model::NoteData> notes;
        const int count = 3 + (int) (random() % 30);
        for (int i = 0; i < count; ++i)
            notes.push_back (shapedNote (random, notes, i + 1));
        RollNotes::Cells cells;
        for (const auto& n : notes)
            cells.push_back (std::make_shared<const model::NoteData> (n));
        RollNotes roll;
        roll.assign (cells);
        pianoroll::StackedDuplicates stacked;
        const NoteIdSet none;
        std::uint64_t version = 1;
        stacked.refresh (roll, version, none, -1);

        // Each edit rewrites a few notes (new cells; the others kept) and is a new version.
        for (int edit = 0; edit < 6; ++edit)
        {
            SCOPED_TRACE (edit);
            const auto at = random() % notes.size();
            auto& n = notes[at];
            switch (edit % 3)
            {
                case 0: n.velocity = 1 + (int) (random() % 127); break;
                case 1: n.pitchPoints = { { 0.0, 0.0 }, { 1.0, (double) (random() % 3) * 0.5 } }; break;
                default: // a copy of another note (its id kept)
                    n = notes[random() % notes.size()];
                    n.id = (int) at + 1;
                    break;
            }
            cells[at] = std::make_shared<const model::NoteData> (n);
            roll.assign (cells);
            stacked.refresh (roll, ++version, none, -1);
            const auto [extra, kept] = pairwise (notes, {});
            EXPECT_EQ (asSet (stacked.duplicates()), extra);
            EXPECT_EQ (asSet (stacked.kept()), kept);
        }
    }
}

namespace
{
/** Notes over forty beats and a dozen keys: short ones (some bent across several semitones, some
    stacked twice), long ones lying over many of them, and copies of both within the slack. */
std::vector<model::NoteData> longNotesOverShortOnes (std::mt19937& random)
{
    std::vector<model::NoteData> notes;
    const int count = 20 + (int) (random() % 60);
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        if (! notes.empty() && random() % 4 == 0)
        {
            n = notes[random() % notes.size()];
            n.startBeat += random() % 2 == 0 ? 0.0 : 0.02;
        }
        else
        {
            n.noteNumber = 56 + (int) (random() % 12);
            n.microPitch = random() % 3 == 0 ? 0.45 : 0.0;
            n.startBeat = 0.25 * (double) (random() % 160);
            n.lengthBeats = random() % 5 == 0 ? 4.0 + (double) (random() % 30) : 0.25 * (double) (1 + random() % 4);
            if (random() % 3 == 0)
                n.pitchPoints = { { 0.0, 0.0 }, { 0.5, (double) (random() % 7) - 3.0 }, { 1.0, 0.1 * (double) (random() % 5) } };
        }
        n.id = i + 1;
        notes.push_back (n);
    }
    return notes;
}
} // namespace

TEST (StackedDuplicates, LongNotesOverShortOnesAcrossTheKeysAsThePairwiseSearchFinds)
{
    std::mt19937 random (108);
    for (int round = 0; round < 80; ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = longNotesOverShortOnes (random);
        NoteIdSet selection;
        std::set<int> chosen;
        for (const auto& n : notes)
            if (random() % 5 == 0)
            {
                selection.insert (n.id);
                chosen.insert (n.id);
            }
        pianoroll::StackedDuplicates stacked;
        stacked.refresh (rollNotesOf (notes), 3, selection, -1);
        const auto [extra, kept] = pairwise (notes, chosen);
        EXPECT_EQ (asSet (stacked.duplicates()), extra);
        EXPECT_EQ (asSet (stacked.kept()), kept);
    }
}

TEST (StackedDuplicates, TheNotesInViewAreMarkedAsTheWholeSearchMarksThemWhileTheViewScrolls)
{
    std::mt19937 random (1080);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        auto notes = longNotesOverShortOnes (random);
        pianoroll::StackedDuplicates inView;
        std::uint64_t version = 1;
        auto roll = rollNotesOf (notes);
        for (int step = 0; step < 12; ++step)
        {
            SCOPED_TRACE (step);
            if (step % 4 == 3)
            {
                // An edit between frames: one note moved onto another's place, a new version.
                auto& moved = notes[random() % notes.size()];
                const auto& onto = notes[random() % notes.size()];
                moved.startBeat = onto.startBeat;
                moved.noteNumber = onto.noteNumber;
                roll = rollNotesOf (notes);
                ++version;
            }
            // Views scrolling a little (within what was looked at) or jumping, some empty or
            // a single beat wide, some past the notes.
            const double from = step % 2 == 0 ? 0.25 * (double) (random() % 200) - 5.0 : 0.5 * (double) step;
            const double to = from + (step % 5 == 0 ? 0.0 : 0.25 * (double) (1 + random() % 40));
            NoteIdSet selection;
            std::set<int> chosen;
            for (const auto& n : notes)
                if (random() % 6 == 0)
                {
                    selection.insert (n.id);
                    chosen.insert (n.id);
                }
            inView.refresh (roll, version, selection, -1, from, to);
            auto [extra, kept] = pairwise (notes, chosen);
            std::set<int> shown;
            for (const auto& n : notes)
                if (n.startBeat <= to && n.startBeat + n.lengthBeats >= from)
                    shown.insert (n.id);
            const auto within = [&] (const std::set<int>& ids) {
                std::set<int> out;
                for (const int id : ids)
                    if (shown.count (id) > 0)
                        out.insert (id);
                return out;
            };
            EXPECT_EQ (within (asSet (inView.duplicates())), within (extra));
            EXPECT_EQ (within (asSet (inView.kept())), within (kept));
        }
    }
}

namespace
{
/** One bent curve, its points scaled by `scale` (a hair apart for scales near 1). */
std::vector<model::PitchPoint> bentCurve (int seed, double scale)
{
    std::vector<model::PitchPoint> points;
    for (int k = 0; k < 8; ++k)
        points.push_back ({ k / 7.0, std::sin (seed * 0.7 + k) * 0.9 * scale, -0.02, 0.0, 0.02, 0.0, false, false });
    return points;
}

/** How the notes of a crowd differ from one another (none are identical but by chance). */
enum class Crowding
{
    curvesAHairApart, // a quantize laying bent notes on one start, key and length
    lengthsAHairApart, // within the slack and past it
    startsAHairApart, // a paste or copy drag laid over the notes
    keysShiftedAndBentBack, // a selection moved a key up, its curve a semitone down
    curvesBentApart, // a quantize laying notes bent each their own way on one place
    everyWay
};

/** A curve bent anywhere within a semitone and a half: one of four, each point moved up to a
    fifth of a semitone, so some notes bent so are partners and most are not. */
std::vector<model::PitchPoint> bentApart (std::mt19937& random)
{
    std::mt19937 family (random() % 4);
    std::uniform_real_distribution<double> anywhere (-1.5, 1.5), hair (-0.2, 0.2);
    std::vector<model::PitchPoint> points;
    for (int k = 0; k < 8; ++k)
        points.push_back ({ k / 7.0, anywhere (family) + hair (random), -0.02, 0.0, 0.02, 0.0, false, false });
    return points;
}

/** Crowds of partners on a few places, each a note's variations by `how`, a few notes apart from
    the crowds, in shuffled list order. */
std::vector<model::NoteData> crowds (std::mt19937& random, Crowding how, int perCrowd)
{
    std::vector<model::NoteData> notes;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < perCrowd; ++j)
        {
            model::NoteData n;
            n.noteNumber = 60 + c % 2;
            n.startBeat = (double) (c / 2) * 0.5;
            n.lengthBeats = 1.0;
            const double hair = (double) (random() % 8) / 8.0;
            n.pitchPoints = bentCurve (c, 1.0);
            auto way = how == Crowding::everyWay ? (Crowding) (random() % 5) : how;
            switch (way)
            {
                case Crowding::curvesAHairApart: n.pitchPoints = bentCurve (c, 1.0 + 0.05 * hair); break;
                case Crowding::lengthsAHairApart: n.lengthBeats += 0.06 * hair - 0.02; break;
                case Crowding::startsAHairApart: n.startBeat += 0.05 * hair - 0.01; break;
                case Crowding::keysShiftedAndBentBack:
                    n.noteNumber += 1;
                    for (auto& p : n.pitchPoints)
                        p.pitch -= 1.0 + 0.1 * hair;
                    break;
                case Crowding::curvesBentApart: n.pitchPoints = bentApart (random); break;
                case Crowding::everyWay: break;
            }
            notes.push_back (n);
        }
    for (int k = 0; k < 6; ++k)
    {
        model::NoteData n;
        n.noteNumber = 58 + (int) (random() % 5);
        n.startBeat = 0.25 * (double) (random() % 6);
        n.lengthBeats = random() % 3 == 0 ? 3.0 : 0.5;
        notes.push_back (n);
    }
    std::shuffle (notes.begin(), notes.end(), random);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].id = (int) i + 1;
    return notes;
}
} // namespace

TEST (StackedDuplicates, CrowdsOfPartnersAreMarkedAsThePairwiseSearchMarksThem)
{
    struct Case
    {
        const char* name;
        Crowding how;
    };
    const Case cases[] = {
        { "curves a hair apart", Crowding::curvesAHairApart },
        { "lengths a hair apart", Crowding::lengthsAHairApart },
        { "starts a hair apart", Crowding::startsAHairApart },
        { "keys shifted and bent back", Crowding::keysShiftedAndBentBack },
        { "curves bent apart", Crowding::curvesBentApart },
        { "every way", Crowding::everyWay },
    };
    std::mt19937 random (9);
    for (const auto& c : cases)
        for (int round = 0; round < 12; ++round)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", round " << round);
            const auto notes = crowds (random, c.how, 4 + (int) (random() % 30));
            const auto roll = rollNotesOf (notes);
            pianoroll::StackedDuplicates stacked;
            // No selection, a few notes, most of them, all of them, and a primary note alone.
            for (const int share : { 0, 5, 70, 100, -1 })
            {
                SCOPED_TRACE (share);
                NoteIdSet selection;
                std::set<int> chosen;
                for (const auto& n : notes)
                    if (share > 0 && (int) (random() % 100) < share)
                    {
                        selection.insert (n.id);
                        chosen.insert (n.id);
                    }
                const int primary = share < 0 ? notes[random() % notes.size()].id : -1;
                if (primary > 0)
                    chosen.insert (primary);
                stacked.refresh (roll, 1, selection, primary);
                const auto [extra, kept] = pairwise (notes, chosen);
                EXPECT_EQ (asSet (stacked.duplicates()), extra);
                EXPECT_EQ (asSet (stacked.kept()), kept);
            }
        }
}

TEST (StackedDuplicates, ACrowdOfPartnersHoldsMemoryInProportionToItsNotes)
{
    // Two thousand notes on one start and key, all partners of each other, none identical: a
    // quantize over bent notes leaves such crowds. Every pair of them kept would be millions.
    constexpr int count = 2000;
    std::vector<model::NoteData> notes (count);
    for (int i = 0; i < count; ++i)
    {
        notes[(size_t) i].id = i + 1;
        notes[(size_t) i].pitchPoints = bentCurve (1, 1.0 + 0.01 * i / count);
        notes[(size_t) i].lengthBeats = 1.0 + 0.01 * (i % 7) / 7.0;
    }
    const auto roll = rollNotesOf (notes);
    pianoroll::StackedDuplicates stacked;
    const testsupport::HeapHighWater weighed;
    NoteIdSet selection { 77 };
    stacked.refresh (roll, 1, selection, -1);
    EXPECT_LT (weighed.peakBytes(), (std::int64_t) count * 1024) << "no more than a kilobyte a note";
    // The chosen note stays; every other one is its extra copy.
    EXPECT_EQ (asSet (stacked.kept()), std::set<int> { 77 });
    EXPECT_EQ (stacked.duplicates().size(), (size_t) count - 1);
}

TEST (StackedDuplicates, ACrowdOfNearPartnersIsToldApartWithoutTestingEveryPair)
{
    // Two thousand notes on one start, key and length, bent each their own way over the same
    // pitches (within four semitones, so that none are partners by chance): every one passes
    // the checks of place and pitch range for every other, and only the pitch along them tells
    // them apart. Testing each against each would be millions.
    constexpr int count = 2000;
    std::mt19937 random (5);
    std::vector<model::NoteData> notes (count);
    for (int i = 0; i < count; ++i)
    {
        notes[(size_t) i].id = i + 1;
        std::uniform_real_distribution<double> anywhere (-4.0, 4.0);
        for (int k = 0; k < 8; ++k)
            notes[(size_t) i].pitchPoints.push_back ({ k / 7.0, anywhere (random), -0.02, 0.0, 0.02, 0.0, false, false });
    }
    // Two of them copies of a third a hair off: partners, so the search still finds some.
    for (const int copy : { 10, 20 })
    {
        notes[(size_t) copy].pitchPoints = notes[0].pitchPoints;
        notes[(size_t) copy].pitchPoints[3].pitch += 0.05 * copy / 10;
    }
    const auto roll = rollNotesOf (notes);
    pianoroll::StackedDuplicates stacked;
    NoteIdSet selection { 21 };
    stacked.refresh (roll, 1, selection, -1);
    EXPECT_LT (stacked.partnerTestsMade(), (size_t) count * 40) << "a few dozen tests a note, not one per pair";
    // The chosen copy stays; the other two are its extra copies.
    EXPECT_EQ (asSet (stacked.kept()), std::set<int> { 21 });
    EXPECT_EQ (asSet (stacked.duplicates()), (std::set<int> { 1, 11 }));
}

namespace
{
/** Notes piled on beat 0 over three keys, as a move past the sketch's start leaves them: held
    bent notes of every length, notes without a curve (partners of the held ones that stay near
    their key), copies of the same start and length, nested notes and notes ending at the slack's
    edge, in shuffled list order. */
std::vector<model::NoteData> pileOnOneStart (std::mt19937& random, int count)
{
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        switch (random() % 6)
        {
            case 0:
                n.noteNumber = 40 + (int) (random() % 3);
                n.lengthBeats = 0.5 + 0.125 * (double) (random() % 64);
                break;
            case 1:
            case 2:
                if (! notes.empty())
                {
                    n = notes[random() % notes.size()];
                    const auto how = random() % 4;
                    if (how == 1)
                        n.lengthBeats = std::max (0.0, n.lengthBeats - (1.0 / 32.0));
                    else if (how == 2)
                    {
                        n.startBeat += 0.25;
                        n.lengthBeats = std::max (0.0, n.lengthBeats - 0.5);
                    }
                    else if (how == 3)
                        n.noteNumber += 1;
                    break;
                }
                [[fallthrough]];
            default:
                n = testsupport::heldAtStart ((int) (random() % 64));
                n.noteNumber = 40 + (int) (random() % 3);
                break;
        }
        notes.push_back (n);
    }
    std::shuffle (notes.begin(), notes.end(), random);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].id = (int) i + 1;
    return notes;
}
} // namespace

TEST (StackedDuplicates, FindsWhatThePairwiseSearchFindsOverPilesOnOneStart)
{
    std::mt19937 random (51343);
    size_t extras = 0, kepts = 0;
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = pileOnOneStart (random, 20 + (int) (random() % 120));
        const auto roll = rollNotesOf (notes);
        pianoroll::StackedDuplicates stacked;
        for (const int share : { 0, 30, 100 })
        {
            SCOPED_TRACE (share);
            NoteIdSet selection;
            std::set<int> chosen;
            for (const auto& n : notes)
                if ((int) (random() % 100) < share)
                {
                    selection.insert (n.id);
                    chosen.insert (n.id);
                }
            stacked.refresh (roll, 1, selection, -1);
            const auto [extra, kept] = pairwise (notes, chosen);
            EXPECT_EQ (asSet (stacked.duplicates()), extra);
            EXPECT_EQ (asSet (stacked.kept()), kept);
            extras += extra.size();
            kepts += kept.size();
        }
    }
    EXPECT_GT (extras, 0u);
    EXPECT_GT (kepts, 0u);
}

TEST (StackedDuplicates, APileOnOneStartIsToldApartWithoutTestingEveryNoteOfTheKeysBeside)
{
    // Three thousand bent notes held at beat 0 by a move past the sketch's start, one length
    // each, on 48 keys: every one starts where every other does, lasts to the end of the shorter
    // ones and, near its start, sounds its key, so the place and pitch range of a note of the key
    // beside let it through; only what it sounds at the pile's start parts it.
    constexpr int count = 3000;
    const auto notes = testsupport::pileHeldAtStart (count);
    const auto roll = rollNotesOf (notes);
    pianoroll::StackedDuplicates stacked;
    stacked.refresh (roll, 1, NoteIdSet {}, -1);
    // A note of its own key that is longer is tested, as only its curve tells; one of a key beside
    // is not.
    std::size_t longerOfItsKey = 0;
    for (int i = 0; i < count; ++i)
        longerOfItsKey += (size_t) ((count - 1 - i) / 48);
    EXPECT_LE (stacked.partnerTestsMade(), longerOfItsKey + (size_t) count * 12);
    const auto [extra, kept] = pairwise (notes, {});
    EXPECT_EQ (asSet (stacked.duplicates()), extra);
    EXPECT_EQ (asSet (stacked.kept()), kept);
}

namespace
{
/** Notes piled on a start over two keys with every length, bent along one of a few shapes of the
    beat (so a short note and a long one of a shape sound alike where both sound, and notes of
    other shapes drift apart from them), as moves and copies past the sketch's start leave them:
    the shapes sampled at points with handles, behind a ramp from the key, with a trailing
    automatic end point, a curve counted from a beat of its own or an LFO over part of it; with
    identical copies, copies a key up bent back, notes nested inside others, notes ending at the
    slack's edge and notes of the same start and length, in shuffled list order. */
std::vector<model::NoteData> driftingPile (std::mt19937& random, int count)
{
    const auto shapeAt = [] (int shape, double beat) { return std::sin (shape * 1.3 + beat * (0.4 + 0.3 * shape)) * 1.2; };
    std::vector<model::NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        const auto how = random() % 10;
        if (how >= 7 && ! notes.empty())
        {
            n = notes[random() % notes.size()];
            if (how == 8)
                n.lengthBeats = std::max (0.0, n.lengthBeats - 1.0 / 32.0); // ends at the slack's edge
            else if (how == 9)
            {
                n.noteNumber += 1;
                for (auto& p : n.pitchPoints)
                    p.pitch -= 1.0;
            }
        }
        else
        {
            const int shape = (int) (random() % 3);
            n.noteNumber = 50 + (int) (random() % 2);
            n.startBeat = random() % 8 == 0 ? 0.5 : 0.0;
            n.lengthBeats = 0.25 * (double) (1 + random() % 48);
            const double heldFor = n.lengthBeats * 0.1 * (double) (random() % 6);
            const int points = 2 + (int) (random() % 6);
            const double handle = random() % 3 == 0 ? 0.0 : 0.02;
            const double lift = random() % 4 == 0 ? 0.1 : 0.0;
            for (int k = 0; k < points; ++k)
            {
                const double beat = heldFor + (n.lengthBeats - heldFor) * k / (points - 1);
                n.pitchPoints.push_back ({ beat / n.lengthBeats, shapeAt (shape, n.startBeat + beat), -handle, lift, handle, -lift, false, false });
            }
            if (random() % 5 == 0)
                n.pitchPoints.push_back ({ 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, false, true });
            if (how == 5)
                n.curveOriginBeat = n.startBeat - 0.25;
            if (how == 6)
            {
                model::PitchLfo lfo;
                lfo.startTime = 0.5;
                lfo.endTime = 0.8;
                for (int k = 0; k < 5; ++k)
                    lfo.generatedPoints.push_back ({ 0.5 + 0.075 * k, shapeAt (shape, 0.0) + 0.6 * (k % 2), 0.0, 0.0, 0.0, 0.0, false, false });
                n.pitchLfos.push_back (lfo);
            }
            if (how == 4 && ! notes.empty())
            {
                // Nested: a later start within an earlier note, its curve kept where it sounds.
                const auto& outer = notes[random() % notes.size()];
                n = outer;
                n.startBeat = outer.startBeat + 0.25;
                n.lengthBeats = std::max (0.25, outer.lengthBeats - 0.5);
                n.pitchPoints.clear();
                for (int k = 0; k < 5; ++k)
                {
                    const double beat = n.startBeat + n.lengthBeats * k / 4.0;
                    n.pitchPoints.push_back ({ k / 4.0, outer.pitchAt (beat), 0.0, 0.0, 0.0, 0.0, false, false });
                }
                n.curveOriginBeat = -1.0;
                n.pitchLfos.clear();
            }
        }
        notes.push_back (n);
    }
    std::shuffle (notes.begin(), notes.end(), random);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].id = (int) i + 1;
    return notes;
}
} // namespace

TEST (StackedDuplicates, FindsWhatThePairwiseSearchFindsOverPilesWhoseCurvesDriftApart)
{
    std::mt19937 random (108);
    size_t extras = 0, kepts = 0;
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        const auto notes = driftingPile (random, 40 + (int) (random() % 260));
        const auto roll = rollNotesOf (notes);
        pianoroll::StackedDuplicates stacked;
        for (const int share : { 0, 30, 100 })
        {
            SCOPED_TRACE (share);
            NoteIdSet selection;
            std::set<int> chosen;
            for (const auto& n : notes)
                if ((int) (random() % 100) < share)
                {
                    selection.insert (n.id);
                    chosen.insert (n.id);
                }
            stacked.refresh (roll, 1, selection, -1);
            const auto [extra, kept] = pairwise (notes, chosen);
            EXPECT_EQ (asSet (stacked.duplicates()), extra);
            EXPECT_EQ (asSet (stacked.kept()), kept);
            extras += extra.size();
            kepts += kept.size();
        }
    }
    // Partners beyond identical copies are found too: the table is not all misses.
    EXPECT_GT (extras, 0u);
    EXPECT_GT (kepts, 0u);
}
