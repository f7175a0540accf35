#pragma once

#include "model/sequence/NoteCellList.h"
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/engines/StackPitchSignature.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackStartTree.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace glimmerkey::model
{
struct NoteData;
}

namespace glimmerkey::pianoroll
{
class RollNotes;

/** Whether `b` sounds `a`'s pitch all along `a`: within 0.35 semitone at seven places from a's
    start to its end, b's pitch read at the nearest beat of its own. The stacked-duplicate finder
    and the removal of duplicates share it. */
bool soundsAlikeThroughout (const model::NoteData& a, const model::NoteData& b) noexcept;
/** The same, counting the readings of the two curves it took into `readings`. */
bool soundsAlikeThroughout (const model::NoteData& a, const model::NoteData& b, int& readings) noexcept;

/** Notes lying on top of each other with the same sounding pitch: which one of each stacked pair
    is the extra copy (the one to remove) and which have a partner but are kept. Cached on the
    model version, the selection and the primary note, so a painter may ask every frame; a new
    version whose notes changed in nothing the partners depend on (their velocity, say) keeps them.

    The notes are filed once per model version, one note of each set of identical notes (same
    place, length, key and pitch curve), so thousands of copies stacked on one another cost one
    search, not one per pair. No pair of partners is kept: what settles whether a note is the
    extra copy is one partner of a kind (a chosen one, one starting later, ...), so each set asks
    the filed notes whether such a partner exists, once per selection, and a crowd of notes that
    are all partners of each other without being identical costs a few steps per note. */
class StackedDuplicates
{
public:
    /** Looks again unless nothing it depends on changed since the last call. With a span of
        beats, only the notes overlapping it (ends included) are told whether they are stacked:
        a note's partners lie over it, so what the roll shows of the notes in view costs what is
        in view (the partners are looked for over twice the span's width on each side, so a
        scroll within that keeps them). Without one, every note is. */
    void refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId,
                  double fromBeat = -std::numeric_limits<double>::infinity(),
                  double toBeat = std::numeric_limits<double>::infinity());

    /** The same within `work`: throws StackSearchStopped when the search needs more (or its job
        was cancelled), leaving the finder to answer for nothing until a refresh ends whole. */
    void refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId, double fromBeat,
                  double toBeat, StackSearchWork& work);

    /** What a refresh answers for, in two parts: two asks with the same key get the same answer
        from the same notes. The part the selection and the primary note make is a walk of the
        whole selection, so a caller asking every frame keeps it while the selection's stamp stays. */
    static std::uint64_t choiceKey (const NoteIdSet& selection, int primaryId) noexcept;
    static std::uint64_t askKeyOf (std::uint64_t version, std::uint64_t choice, double fromBeat, double toBeat) noexcept;

    const NoteIdSet& duplicates() const noexcept { return extra; }
    const NoteIdSet& kept() const noexcept { return keep; }

    /** How many notes were put to the partner test since the notes were last filed (what a
        search costs beyond its walk). */
    std::size_t partnerTestsMade() const noexcept;
    /** How many notes' curves were hashed for filing since the finder was made (the costliest
        part of filing, which a search stopped for want of work must not have done). */
    std::size_t curvesHashed() const noexcept { return hashed; }

private:
    /** Identical notes, by index in the list (ascending). */
    struct Twins
    {
        std::vector<int> members;
        /** The set lies in the span looked at (whether it is stacked is told). */
        bool asked = false;
        /** The tree it looks in for partners beside tree 0: that of the semitone it starts on
            (-1: none). */
        int bin = -1;
        /** A note of another set is its partner (a pitch that is not finite has none): what
            settles the rest is looked for only then, so a change of selection costs a search
            only for the sets that have one. */
        bool partnered = false;
        /** Another set has its start and length: its pitch is read, to tell it from theirs
            without testing each (StackPitchSignature). */
        bool sharesPlace = false;
    };

    /** Files the notes overlapping the span (and their partners) in sets and trees. */
    void fileSets (const RollNotes& notes, double fromBeat, double toBeat);
    /** Whether the sets and trees filed for the notes last looked at hold for these. */
    bool partnersHoldFor (const RollNotes& notes) const;
    void settle (const RollNotes& notes, const NoteIdSet& selection, int primaryId);

    std::uint64_t notesVersion = ~std::uint64_t { 0 }, key = ~std::uint64_t { 0 };
    /** The work of the refresh under way (null outside one). */
    StackSearchWork* work = nullptr;
    /** The beats whose notes' partners were looked for (none yet: an empty span). */
    double searchedFrom = 1.0, searchedTo = 0.0;
    /** The choice (selection and primary note) the notes were last told for since they were
        filed or their version changed. */
    std::optional<std::uint64_t> settledChosen;
    NoteIdSet extra, keep;
    std::vector<Twins> twins;
    /** Tree 0 holds the sets whose pitch reaches far; tree 1 + b those reaching semitone firstBin + b. */
    std::vector<StackStartTree> trees;
    std::vector<const model::NoteData*> reps;
    /** By set: what it sounds as a partner (read only for the sets that share their place; none
        when no set does). */
    std::vector<StackPitchSignature> signatures;
    std::vector<int> lastChosen, lastOther, walk;
    /** The notes the partners were found for (kept, so the next notes can be compared with them). */
    std::shared_ptr<const model::NoteCellList> lookedAt;
    std::size_t hashed = 0;
};
} // namespace glimmerkey::pianoroll
