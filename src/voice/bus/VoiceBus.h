#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace glimmerkey::voice
{
/** Reader of a voice bus: a named POSIX shared-memory block holding a single-producer ring of
    32768 float samples, written by the companion send plug-in. Eight buses, A to H.

    The block outlives every process that maps it, and another program may have left one of another
    layout or size under the same name: such a block is never read until it is reclaimed, and one
    shorter than the layout is grown before it is mapped, so no access can run past its end.
    `available`, `read` and `flush` run on the audio thread and take no lock; opening and closing
    happen while the processor's block path is suspended. */
class VoiceBus
{
public:
    static constexpr size_t blockBytes = 131192;
    static constexpr uint32_t ringFrames = 32768;
    static constexpr uint32_t magicValue = 0x53564232;

    /** `namePrefix` is the shared-memory name before the bus letter; tests pass their own. */
    explicit VoiceBus (uint64_t readerId, juce::String namePrefix = "/GlimmerkeyVoiceBus_");
    ~VoiceBus();

    /** Attaches to (or creates) the bus for index 0..7 (clamped). False when the block cannot be mapped. */
    bool open (int busIndex);
    void close();
    bool isOpen() const noexcept { return view != nullptr; }
    int busIndex() const noexcept { return index; }

    /** Samples waiting, at most 32768; 0 when closed or foreign. */
    int available() const noexcept;
    /** Copies up to `wanted` of the oldest waiting samples and consumes them. */
    int read (float* destination, int wanted) noexcept;
    /** Drops everything waiting. */
    void flush() noexcept;
    /** Changes whenever the writer delivers audio; 0 when closed. */
    uint64_t writerCounter() const noexcept;
    double writerSampleRate() const noexcept;
    int foreignReaderCount() const noexcept { return foreignReaders.load(); }
    /** True while a block of another layout blocks the bus; takes it over after 2 s without activity. */
    bool reclaimForeign();
    /** Milliseconds for the takeover's 2 s (message thread; a test may step its own clock). */
    std::function<uint32_t()> clockMs = [] { return juce::Time::getMillisecondCounter(); };

    /** The shared-memory name of a bus index (clamped to 0..7). */
    juce::String nameFor (int busIndex) const;

private:
    uint32_t* field32 (size_t offset) const noexcept { return reinterpret_cast<uint32_t*> (view + offset); }
    uint64_t* field64 (size_t offset) const noexcept { return reinterpret_cast<uint64_t*> (view + offset); }
    float* ring() const noexcept { return reinterpret_cast<float*> (view + 120); }
    void initialiseBlock() noexcept;

    const uint64_t readerId;
    const juce::String prefix;
    uint8_t* view = nullptr;
    int fd = -1;
    int index = -1;
    std::atomic<bool> foreignLayout { false };
    uint64_t lastActivitySum = ~uint64_t (0);
    uint32_t lastActivityMs = 0;
    std::atomic<int> foreignReaders { 0 };

    JUCE_DECLARE_NON_COPYABLE (VoiceBus)
};
} // namespace glimmerkey::voice
