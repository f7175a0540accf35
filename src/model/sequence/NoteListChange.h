#pragma once

#include "model/sequence/NoteCellList.h"
#include "model/sequence/NoteFieldChanges.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** What turns one version of a sequence's note list into another, holding of the notes only what
    differs: a note only the first version has is not held at all, a note only the other has is
    its shared cell, and a note both have in different versions is the fields that differ
    (NoteFieldChanges). The undo history keeps one per step (the list after the step into the
    list before it), so a step costs about what its edit changed, not a copy of the sketch.

    It reads as a walk over the list it applies to: keep a run of notes, drop a run, put in a run
    of notes, change a run of notes. */
class NoteListChange
{
public:
    using Cell = NoteCellList::Cell;
    using SharedCells = std::shared_ptr<const NoteCellList>;

    /** What turns `from` into `to`. Notes are matched by their cells and ids: unchanged notes
        share their cells, so only the notes an edit touched are compared. */
    static NoteListChange between (const NoteCellList& from, const NoteCellList& to);

    /** Whether it changes nothing. */
    bool empty() const noexcept;
    /** About how many bytes it holds, the notes it puts in counted whole. */
    std::size_t bytes() const noexcept;
    /** Whether every note stays where it is (only fields change). */
    bool keepsShape() const noexcept;
    /** How many notes the list it was made from held. */
    std::size_t fromSize() const noexcept;

    /** The list it makes of `from`, which must hold the notes it was made from: unchanged chunks
        are shared with `from`, which stays as it is. */
    SharedCells applyTo (const NoteCellList& from) const;

    /** The same change carried onto `other`, a version of the list it was made from (`from`)
        whose notes differ in content only (the same ids at the same places): each note the change
        leaves alone keeps `other`'s cell, and each note it changes or puts in is `to`'s cell
        whole, `to` being the list it was made into. An edit made over notes an open dialog
        previews on is so carried onto those notes as they are without the preview. Null when
        `other` does not hold the notes it was made from. */
    SharedCells carryOnto (const NoteCellList& other, const NoteCellList& to) const;

    enum class Op : std::uint32_t
    {
        keep,
        drop,
        put,
        change
    };

private:
    friend class NoteStore;

    static constexpr unsigned countBits = 30;
    static constexpr std::uint32_t mostPerOp = (std::uint32_t { 1 } << countBits) - 1;
    static Op opOf (std::uint32_t op) noexcept { return static_cast<Op> (op >> countBits); }
    static std::size_t countOf (std::uint32_t op) noexcept { return op & mostPerOp; }
    /** Appends `count` of `op`, joining the run before it when that is the same op. */
    void add (Op op, std::size_t count);

    std::vector<std::uint32_t> ops;
    std::vector<Cell> putCells; ///< the notes put in, in order
    NoteFieldChanges changes;   ///< the changed notes' other fields, in order
    std::size_t putBytes = 0;
};

} // namespace glimmerkey::model
