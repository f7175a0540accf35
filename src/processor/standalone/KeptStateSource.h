#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace glimmerkey::processor::standalone
{
/** A copy of the saved state apart from the window's view, taken on the message thread under the
    model's locks; writing it out (the notes to text, which at 200,000 notes is most of a save)
    may then run on any thread, while the window goes on editing. */
class SketchSnapshot
{
public:
    virtual ~SketchSnapshot() = default;
    /** Any thread, once: the state block, as the host's save would give it; empty when the
        plug-in it was taken of has ended. */
    virtual void writeTo (juce::MemoryBlock& out) = 0;
    /** Any thread, once, instead of writeTo(): the same bytes into `out` (a file, whose position
        can be set) as they are made; false when the stream failed or the plug-in has ended. A
        snapshot that can hands the bytes on a piece at a time: at 400,000 notes the whole block
        is half a gigabyte more to hold while the window edits on. */
    virtual bool streamTo (juce::OutputStream& out)
    {
        juce::MemoryBlock bytes;
        writeTo (bytes);
        return bytes.getSize() > 0 && out.write (bytes.getData(), bytes.getSize());
    }
};

/** What a sketch snapshot shares with the plug-in it was taken of, whose parts writing it reads:
    the plug-in closes it as it ends (the wrapper's "reset to default state" ends it while the
    keeper's thread may be writing), waiting for a write under way; a write after that writes
    nothing. Any thread. */
class SnapshotGate
{
public:
    /** Calls `write` unless the gate is closed, holding it open meanwhile; false when closed. */
    template <typename Write>
    bool passThrough (Write&& write)
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (closed)
            return false;
        write();
        return true;
    }
    void close()
    {
        const std::lock_guard<std::mutex> guard (lock);
        closed = true;
    }

private:
    std::mutex lock;
    bool closed = false;
};

/** What the stand-alone app's keeper asks of the plug-in: whether what it saves changed since
    the keeper last looked, and copies to write. The sketch (notes, tempo, instruments, effects,
    settings) and the view (scroll, zoom, tools, panels) are told apart, so a scroll rewrites a
    few hundred bytes rather than the whole sketch. Message thread. */
class KeptStateSource
{
public:
    virtual ~KeptStateSource() = default;

    /** Counters raised each time the plug-in sees what it saves change. */
    struct Generations
    {
        std::uint64_t sketch = 0, view = 0;

        bool operator== (const Generations& o) const noexcept { return sketch == o.sketch && view == o.view; }
        bool operator!= (const Generations& o) const noexcept { return ! operator== (o); }
    };

    /** The counters as the plug-in's last look left them (a few looks a second): cheap. */
    virtual Generations keptGenerations() const noexcept = 0;
    /** Looks now, then gives the counters (before a last write, as the app quits). */
    virtual Generations checkKeptGenerations() = 0;

    /** The sketch as it is now, to be written on another thread. */
    virtual std::unique_ptr<SketchSnapshot> snapshotSketch() = 0;
    /** The window's saved values as they are now, as a small document. */
    virtual std::unique_ptr<juce::XmlElement> writeKeptView() = 0;

    /** Takes a kept sketch, with the kept view (when there is one) over its own. */
    virtual void restoreKept (const juce::MemoryBlock& sketch, const juce::XmlElement* view) = 0;
};
} // namespace glimmerkey::processor::standalone
