#pragma once

#include "pianoroll/engines/StackPartnerTest.h"
#include "pianoroll/engines/StackPitchSignature.h"
#include "pianoroll/engines/StackSearchWork.h"

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
/** How far a partner's start and end may lie inside the note it lies over, in beats. */
inline constexpr double stackSlack = 1.0 / 32.0;

/** Whether b is a stacked partner of a: it starts by a's start, lasts to a's end and sounds a's
    pitch all along a. */
bool isStackPartner (const model::NoteData& a, const model::NoteData& b) noexcept;
/** The same, counting the readings of the two curves it took into `readings`. */
bool isStackPartner (const model::NoteData& a, const model::NoteData& b, int& readings) noexcept;

/** Sets of identical notes, each told by one of its notes, in order of start, key and length, in
    a tree that holds for each span of them the latest end, the bounds of what they sound and two
    marks (the highest list index of a note of theirs that is chosen, and of one that is not).

    The search asks whether a note has a partner in a range of that order whose mark lies above a
    threshold, or what the highest such mark is, and goes down only into spans that can hold one:
    the notes whose partner would settle the answer lie in one or two ranges of the order, so a
    crowd of partners of each other costs a few steps per note, however many there are. */
class StackStartTree
{
public:
    /** What the sets sound: where they end and the bounds of their pitch. */
    struct Span
    {
        double latestEnd = -std::numeric_limits<double>::infinity();
        double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
    };

    /** A note asking for its partners: its set (never its own partner), the pitch it sounds at
        its start and how far a partner's bounds may lie from that, and what it sounds where the
        partner test reads it (none: only the bounds rule partners out). */
    struct Probe
    {
        const model::NoteData* note = nullptr;
        int self = -1;
        double heard = 0.0, tolerance = 0.0;
        const StackPitchSignature* signature = nullptr;
        /** What the sets sound as partners (by set index), as filed. */
        const std::vector<StackPitchSignature>* partners = nullptr;
        /** What the search may do: every span looked into and every note tested counts (none:
            no limit). */
        StackSearchWork* work = nullptr;
    };



    /** Which of the two marks a search reads (none: every set counts). */
    enum class Mark
    {
        none,
        chosen,
        other
    };

    /** Where the sets that matter to a probe lie in the order: [0, all) may hold partners;
        [keyFrom, fieldsFrom) and [keyTo, all) hold those that start later, or on the same start
        with a higher key, or with the same key and a shorter length; [fieldsFrom, fieldsTo) those
        with the same start, key and length. */
    struct Ranges
    {
        int all = 0, keyFrom = 0, fieldsFrom = 0, fieldsTo = 0, keyTo = 0;
    };

    /** Files the sets (indices into `reps`, one note per set) with their spans, what they sound
        as partners (StackPitchSignature::ofPartner, by set index) and their order among the
        sets of their start, key and length (by set index); both empty when no set shares its
        start and length with another. */
    void build (std::vector<int> sets, const std::vector<const model::NoteData*>& reps, const std::vector<Span>& spans,
                const std::vector<StackPitchSignature>& signatures, const std::vector<int>& placeRanks);

    /** Sets each set's marks (by set index) and those of the spans above them. */
    void mark (const std::vector<int>& chosenMark, const std::vector<int>& otherMark);

    /** Where a's partners may lie: the end of [0, all), the other bounds left at 0. */
    Ranges partnerRange (const model::NoteData& a, const std::vector<const model::NoteData*>& reps) const;
    /** Every range of a: its partners' and those of the kinds that settle it. */
    Ranges rangesFor (const model::NoteData& a, const std::vector<const model::NoteData*>& reps) const;

    /** Whether a set in [from, to) of the order, other than the probe's, is a partner of the
        probe's note with its mark above `above`. */
    bool anyPartner (const Probe& probe, int from, int to, Mark mark, int above, const std::vector<const model::NoteData*>& reps,
                     std::vector<int>& walk) const;

    /** The highest mark above `above` of the partners in [from, to) (`above` when there is none). */
    int highestPartnerMark (const Probe& probe, int from, int to, Mark mark, int above,
                            const std::vector<const model::NoteData*>& reps, std::vector<int>& walk) const;

    bool empty() const noexcept { return order.empty(); }
    /** How many sets it holds. */
    std::size_t size() const noexcept { return order.size(); }

    /** How many notes the searches since the tree was built put to the partner test. */
    std::size_t partnerTests() const noexcept { return testsMade; }

private:
    /** For a span of the order whose notes share one start and length (and were read): those,
        and the bounds of what the notes sound at each reading as partners, rounded outwards.
        Within a crowd on one place the notes are ordered by those readings, so a span holds
        notes that sound alike and a note that sounds otherwise passes it by. */
    struct Readings
    {
        double start = 0.0, length = 0.0;
        std::array<float, stackPitchReadings> low, high;

        explicit Readings (const model::NoteData& note) noexcept;
        void add (const StackPitchSignature& signature) noexcept;
        void add (const Readings& other) noexcept;
        bool samePlace (const Readings& other) const noexcept { return start == other.start && length == other.length; }
    };
    /** Spans narrower than this keep no readings: their notes are tested one by one. */
    static constexpr int narrowestReadSpan = 4;
    /** What readingOf holds for a span of notes of more than one place, or one not read. */
    static constexpr int mixedSpan = -1;
    /** What readingOf holds for a span of no notes. */
    static constexpr int emptySpan = -2;

    /** Finds the spans of one place and their readings. */
    void readSpans (const std::vector<const model::NoteData*>& reps, const std::vector<StackPitchSignature>& signatures);

    /** Whether no note of the node's span can sound the probe's pitch at one of the readings. */
    bool readingsRuleOut (int node, const Probe& probe) const noexcept;
    /** Whether set u, of the probe's own place, sounds too far from it at one of the readings. */
    static bool readingsPart (const Probe& probe, int u, const model::NoteData& b) noexcept;
    /** Walks the filed notes in [from, to) that may hold a partner of the probe with a mark above
        `above` (which the caller may raise as it goes), calling `onPartner (leaf node)` on each
        partner until it returns true. */
    template <typename OnPartner>
    void visitPartners (const Probe& probe, int from, int to, Mark mark, const int& above, bool higherMarkFirst,
                        const std::vector<const model::NoteData*>& reps, std::vector<int>& walk, OnPartner&& onPartner) const;

    /** A node's mark of the given kind (every node counts for none). */
    int markOf (int node, Mark mark) const noexcept;
    /** Whether the node's span can hold a partner of the probe with a mark above `above` (`test`:
        the probe's readings, in a tree that keeps what its notes sound at their ends). */
    bool mayHold (int node, int first, const Probe& probe, const StackPartnerTest* test, double latestEnd, Mark mark, int above,
                  const std::vector<const model::NoteData*>& reps) const noexcept;
    /** Whether a's first or last reading is held at an end of every note of the node's span (all
        start at or after it, or all end by it) and what they sound there parts from it. */
    bool endsRuleOut (int node, int first, const StackPartnerTest& test, const std::vector<const model::NoteData*>& reps) const noexcept;

    /** Over a span of the order: the bounds of what its notes sound at their starts and at their
        ends (those that are numbers), rounded outwards. */
    struct EndsSpan
    {
        float startLow = std::numeric_limits<float>::infinity(), startHigh = -std::numeric_limits<float>::infinity();
        float endLow = std::numeric_limits<float>::infinity(), endHigh = -std::numeric_limits<float>::infinity();
    };
    /** Sets on one start from which a tree keeps what its notes sound at their ends: a pile of
        them (a move held at the sketch's start leaves tens of thousands) shares what it sounds
        there but for the keys, while notes spread in time each have a start of their own. */
    static constexpr int pileOfOneStart = 32;

    std::vector<int> order;
    std::vector<Span> tree;
    /** In a tree holding a pile (none elsewhere): by leaf, what its set sounds at its ends; by
        node, their bounds. */
    std::vector<StackEndsHeard> endsHeard;
    std::vector<EndsSpan> endsTree;
    std::vector<int> chosenMarks, otherMarks;
    /** The readings of the spans of one place, and by node (for those spanning narrowestReadSpan
        leaves or more: below leaves * 2 / narrowestReadSpan) the index of its own or a span flag.
        A span and the one above it with no more notes share theirs. */
    std::vector<Readings> readings;
    std::vector<int> readingOf;
    int leaves = 1;
    mutable std::size_t testsMade = 0;
};
} // namespace glimmerkey::pianoroll
