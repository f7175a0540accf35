#include "processor/state/StateNotesWriter.h"

#include "model/NoteXml.h"
#include "model/XmlName.h"
#include "platform/UsableCpus.h"
#include "processor/state/NotesTextCache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace glimmerkey::processor::state
{
namespace
{
/** How many of `count` notes are written before the room for the rest is foreseen from them. */
std::size_t sampleSize (std::size_t count) noexcept
{
    return std::max ((std::size_t) 1, count / 32);
}

/** Room for `restCount` more notes like the `sampleCount` written since `from`, with an eighth
    more, and the smaller elements after the notes: tens of megabytes of text then grow in one
    step instead of being copied again and again (into memory new to the process) while they
    double. */
void reserveLikeSample (model::xml::XmlTextWriter& out, std::size_t from, std::size_t sampleCount, std::size_t restCount)
{
    const auto bytesPerNote = (out.writtenBytes() - from) / sampleCount;
    out.reserveMore (bytesPerNote * restCount / 8 * 9 + (1 << 16));
}

void writeNotesInOrder (model::xml::XmlTextWriter& out, const SavedNotes& notes, model::NotesDocumentHasher* hasher)
{
    const auto notesStart = out.writtenBytes();
    const auto sampleCount = sampleSize (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        model::writeNoteXml (out, notes[i]);
        out.handOn();
        if (hasher != nullptr)
            hasher->hashWritten();
        if (i + 1 == sampleCount && sampleCount < notes.size())
            reserveLikeSample (out, notesStart, sampleCount, notes.size() - sampleCount);
    }
}

/** A run of notes written apart from the main writers, as they write them at the notes' depth
    after another note, so what comes out is appended to them as it stands. Its writers (and
    their room) serve one run after another. */
class NotesBlock
{
public:
    NotesBlock (const SavedNotes& notes, bool forDocument) : withDocument (forDocument)
    {
        // Two open elements stand for the root and its "Notes" (the notes document nests its
        // notes as deep); a note written first leaves them as the note before a run does.
        static const model::xml::XmlName outerTag ("Outer"), innerTag ("Inner");
        for (auto* writer : { &state, &document })
        {
            writer->open (outerTag);
            writer->open (innerTag);
        }
        write (notes, 0, 1);
    }

    void write (const SavedNotes& notes, std::size_t first, std::size_t last)
    {
        state.clearText();
        document.clearText();
        if (withDocument)
            state.mirrorTo (&document);
        for (auto i = first; i < last; ++i)
            model::writeNoteXml (state, notes[i]);
        state.mirrorTo (nullptr);
    }

    std::string_view stateText() const noexcept { return state.text(); }
    std::string_view documentText() const noexcept { return document.text(); }

private:
    model::xml::XmlTextWriter state { model::xml::XmlTextWriter::Layout::singleLine };
    model::xml::XmlTextWriter document { model::xml::XmlTextWriter::Layout::indented };
    bool withDocument;
};

/** The blocks of a long list after its first notes: any thread writes the next block nobody has
    taken, and the appending thread takes them back in order. */
class NotesBlocks
{
public:
    NotesBlocks (const SavedNotes& notesToWrite, std::size_t firstNote, std::size_t notesPerBlock, bool forDocument)
        : notes (notesToWrite), first (firstNote), blockSize (notesPerBlock), withDocument (forDocument),
          written ((notes.size() - first + blockSize - 1) / blockSize)
    {
    }

    std::size_t count() const noexcept { return written.size(); }

    /** Writes the next block nobody has taken; false when there is none (or the writing stopped). */
    bool writeNext()
    {
        const auto index = next.fetch_add (1);
        if (index >= count() || stopped.load())
            return false;
        std::unique_ptr<NotesBlock> block;
        {
            const std::lock_guard<std::mutex> guard (lock);
            if (! spares.empty())
            {
                block = std::move (spares.back());
                spares.pop_back();
            }
        }
        if (block == nullptr)
            block = std::make_unique<NotesBlock> (notes, withDocument);
        block->write (notes, first + index * blockSize, std::min (notes.size(), first + (index + 1) * blockSize));
        {
            const std::lock_guard<std::mutex> guard (lock);
            written[index] = std::move (block);
        }
        changed.notify_all();
        return true;
    }

    /** Block `index` when it is written, else null. */
    std::unique_ptr<NotesBlock> tryTake (std::size_t index)
    {
        const std::lock_guard<std::mutex> guard (lock);
        return std::move (written[index]);
    }

    /** Block `index`, waiting for the thread writing it; rethrows a writer's failure. */
    std::unique_ptr<NotesBlock> take (std::size_t index)
    {
        std::unique_lock<std::mutex> guard (lock);
        changed.wait (guard, [&] { return written[index] != nullptr || failure != nullptr; });
        if (written[index] == nullptr)
            std::rethrow_exception (failure);
        return std::move (written[index]);
    }

    /** A block appended already, whose writers the next block may use. */
    void giveBack (std::unique_ptr<NotesBlock> block)
    {
        const std::lock_guard<std::mutex> guard (lock);
        spares.push_back (std::move (block));
    }

    /** No more blocks are started (the ones being written still finish). */
    void stop() noexcept { stopped = true; }

    /** A writer's failure, handed to the thread taking the blocks. */
    void fail (std::exception_ptr error)
    {
        stop();
        {
            const std::lock_guard<std::mutex> guard (lock);
            if (failure == nullptr)
                failure = error;
        }
        changed.notify_all();
    }

private:
    const SavedNotes& notes;
    const std::size_t first, blockSize;
    const bool withDocument;
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> stopped { false };
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::unique_ptr<NotesBlock>> written; ///< by block, until taken
    std::vector<std::unique_ptr<NotesBlock>> spares;
    std::exception_ptr failure;
};

/** Appends the blocks in order, hashing each one's part of the notes document where it lies;
    while the next block is still being written elsewhere, this thread writes one of its own. */
void appendBlocksInOrder (model::xml::XmlTextWriter& out, NotesBlocks& blocks, model::NotesDocumentHasher* hasher)
{
    for (std::size_t index = 0; index < blocks.count(); ++index)
    {
        auto block = blocks.tryTake (index);
        while (block == nullptr)
        {
            if (! blocks.writeNext())
            {
                block = blocks.take (index);
                break;
            }
            block = blocks.tryTake (index);
        }
        out.appendChildrenText (block->stateText());
        out.handOn();
        if (hasher != nullptr)
            hasher->hashChildrenText (block->documentText());
        blocks.giveBack (std::move (block));
    }
}

/** Starts up to `count` threads running `work`: fewer when the system has no more to give (the
    caller's own thread and those started then share the work). */
template <typename Work>
std::vector<std::thread> startThreads (unsigned count, const Work& work)
{
    std::vector<std::thread> started;
    started.reserve (count);
    for (unsigned t = 0; t < count; ++t)
    {
        try
        {
            started.emplace_back (work);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    return started;
}

/** Runs `work` on this thread and up to `threads - 1` others at once, and rethrows the first
    failure once all are done. */
template <typename Work>
void runOnThreads (unsigned threads, Work&& work)
{
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto guarded = [&] {
        try
        {
            work();
        }
        catch (...)
        {
            const std::lock_guard<std::mutex> guard (failureLock);
            if (failure == nullptr)
                failure = std::current_exception();
        }
    };
    auto helpers = startThreads (threads > 0 ? threads - 1 : 0, guarded);
    guarded();
    for (auto& helper : helpers)
        helper.join();
    if (failure != nullptr)
        std::rethrow_exception (failure);
}

/** The notes as the main sequence shares them, chunk by chunk: the first note written here, the
    rest of each chunk taken from the cache when it holds that chunk's text, else written (on
    several threads) and kept there. False, with nothing written, when the cache is in use or
    would not keep the text of so many notes. */
bool writeNotesThroughCache (model::xml::XmlTextWriter& out, const SavedNotes& notes, model::NotesDocumentHasher* hasher,
                             NotesTextCache& cache, unsigned threads)
{
    const std::unique_lock<std::mutex> guard (cache.lock, std::try_to_lock);
    if (! guard.owns_lock())
        return false;

    const auto& cells = *notes.sharedCells();
    const bool withDocument = hasher != nullptr;
    const auto count = notes.size();
    constexpr auto chunkSize = model::NoteCellList::chunkSize;
    const auto chunks = cells.chunkCount();
    const auto rangeOf = [count] (std::size_t c) {
        return std::pair<std::size_t, std::size_t> (std::max<std::size_t> (1, c * chunkSize), std::min (count, (c + 1) * chunkSize));
    };

    // The pieces of a failed save may be half made: none is kept.
    struct ClearUnlessDone
    {
        NotesTextCache& cache;
        bool done = false;
        ~ClearUnlessDone()
        {
            if (! done)
                cache.clear();
        }
    } clearUnlessDone { cache };

    auto& pieces = cache.pieces;
    pieces.resize (chunks);
    std::vector<std::size_t> missing;
    std::size_t heldBytes = 0, heldNotes = 0, missingNotes = 0;
    for (std::size_t c = 0; c < chunks; ++c)
    {
        const auto [from, to] = rangeOf (c);
        if (from >= to)
            continue;
        if (pieces[c].holds (cells, c, from, to, withDocument))
        {
            heldBytes += pieces[c].bytes();
            heldNotes += to - from;
        }
        else
        {
            missing.push_back (c);
            missingNotes += to - from;
        }
    }

    const auto writePiece = [&] (std::unique_ptr<NotesBlock>& block, std::size_t c) {
        if (block == nullptr)
            block = std::make_unique<NotesBlock> (notes, withDocument);
        const auto [from, to] = rangeOf (c);
        block->write (notes, from, to);
        auto& piece = pieces[c];
        piece.stateText.assign (block->stateText());
        piece.documentText.assign (withDocument ? block->documentText() : std::string_view());
        piece.hasDocument = withDocument;
        piece.first = from;
        piece.last = to;
        piece.chunk = cells.sharedChunkAt (c);
        return piece.bytes();
    };

    // The pieces are written whole before the saved text is put together from them, and the
    // cache drops them afterwards when they come to more than it keeps: a whole big sketch
    // (hundreds of thousands of notes) would hold the state's text twice and the document's once
    // at the peak of every save, only to keep none of it. Foreseen from the pieces held (or a
    // chunk written as a sample), such a save writes its notes straight into `out` instead.
    std::size_t firstMissing = 0;
    if (heldNotes == 0 && ! missing.empty())
    {
        std::unique_ptr<NotesBlock> sample;
        heldBytes = writePiece (sample, missing.front());
        const auto [from, to] = rangeOf (missing.front());
        heldNotes = to - from;
        missingNotes -= heldNotes;
        firstMissing = 1;
    }
    if (heldNotes > 0 && heldBytes + missingNotes * (heldBytes / heldNotes) > cache.maxBytes)
        return false; // the cache is cleared on the way out: it would not be kept

    model::writeNoteXml (out, notes[0]);
    if (hasher != nullptr)
        hasher->hashWritten();

    std::atomic<std::size_t> next { firstMissing };
    runOnThreads (std::min<unsigned> (threads, (unsigned) std::max<std::size_t> (1, missing.size() - firstMissing)), [&] {
        std::unique_ptr<NotesBlock> block;
        for (std::size_t k; (k = next.fetch_add (1)) < missing.size();)
            writePiece (block, missing[k]);
    });

    std::size_t stateBytes = 0, cachedBytes = 0;
    for (std::size_t c = 0; c < chunks; ++c)
    {
        const auto [from, to] = rangeOf (c);
        if (from < to)
        {
            stateBytes += pieces[c].stateText.size();
            cachedBytes += pieces[c].bytes();
        }
    }

    // The state's text is put together on one thread while this one hashes the document's, which
    // reads only the cache's own pieces: the room asked for saves the writer's moves (a writer that
    // hands its text on as it goes keeps less than all of it).
    out.reserveMore (stateBytes + (1 << 16));
    auto* const mirror = hasher != nullptr ? &hasher->notesWriter() : nullptr;
    out.mirrorTo (nullptr);
    const auto append = [&] {
        for (std::size_t c = 0; c < chunks; ++c)
            if (const auto [from, to] = rangeOf (c); from < to)
            {
                out.appendChildrenText (pieces[c].stateText);
                out.handOn();
            }
    };
    const auto hash = [&] {
        for (std::size_t c = 0; c < chunks; ++c)
            if (const auto [from, to] = rangeOf (c); from < to)
                hasher->hashChildrenText (pieces[c].documentText);
    };
    if (hasher == nullptr)
        append();
    else if (threads < 2)
    {
        append();
        hash();
    }
    else
    {
        std::atomic<int> turn { 0 };
        runOnThreads (2, [&] {
            if (turn.fetch_add (1) == 0)
                hash();
            else
                append();
        });
        if (turn.load() < 2) // no second thread to be had: the appending is still to do
            append();
    }
    out.mirrorTo (mirror);

    if (cachedBytes > cache.maxBytes)
        cache.clear();
    else
        clearUnlessDone.done = true;
    return true;
}
} // namespace

void writeStateNotes (model::xml::XmlTextWriter& out, const SavedNotes& notes, model::NotesDocumentHasher* hasher,
                      NotesTextCache* cache)
{
    constexpr std::size_t minNotesForThreads = 2048, notesPerBlock = 256;
    constexpr unsigned maxThreads = 4;
    const auto threads = std::min (maxThreads, (unsigned) platform::usableCpuCount());
    if (cache != nullptr && notes.sharedCells() != nullptr && notes.size() >= minNotesForThreads
        && writeNotesThroughCache (out, notes, hasher, *cache, threads))
        return;
    if (threads < 2 || notes.size() < minNotesForThreads)
    {
        writeNotesInOrder (out, notes, hasher);
        return;
    }

    // This thread writes the first notes straight into the writers, and foresees the room of
    // the whole text from them, while the helpers start on the blocks after them.
    const auto directCount = std::max (notesPerBlock, notes.size() / 32);
    NotesBlocks blocks (notes, directCount, notesPerBlock, hasher != nullptr);
    const auto help = [&blocks] {
        try
        {
            while (blocks.writeNext())
            {
            }
        }
        catch (...)
        {
            blocks.fail (std::current_exception());
        }
    };
    auto helpers = startThreads (threads - 1, help);

    auto* const mirror = hasher != nullptr ? &hasher->notesWriter() : nullptr;
    std::exception_ptr failure;
    try
    {
        const auto notesStart = out.writtenBytes();
        for (std::size_t i = 0; i < directCount; ++i)
        {
            model::writeNoteXml (out, notes[i]);
            out.handOn();
            if (hasher != nullptr)
                hasher->hashWritten();
        }
        reserveLikeSample (out, notesStart, directCount, notes.size() - directCount);

        out.mirrorTo (nullptr);
        appendBlocksInOrder (out, blocks, hasher);
    }
    catch (...)
    {
        failure = std::current_exception();
        blocks.stop();
    }
    for (auto& helper : helpers)
        helper.join();
    out.mirrorTo (mirror);
    if (failure != nullptr)
        std::rethrow_exception (failure);
}
} // namespace glimmerkey::processor::state
