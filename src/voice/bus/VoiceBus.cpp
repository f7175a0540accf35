/*
 * Attaches to a named shared-memory ring and drains it as a reader: open maps the block and checks
 * its magic, available and read work from the shared write and read positions, and close unmaps
 * it. Both positions are free-running 32-bit counters that are reduced to a ring index only when a
 * sample is fetched. An unexpected magic sets foreignLayout, which makes available, read and flush
 * do nothing until reclaimForeign has seen two seconds without activity and initialises the block
 * afresh.
 */
#include "voice/bus/VoiceBus.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimmerkey::voice
{
namespace
{
// The 64-bit fields sit at multiples of 8 to stay aligned for atomic access. The ring follows at
// byte 120, and 120 + 32768 * 4 gives the 131192 of blockBytes.
constexpr size_t offMagic = 0, offWrite = 4, offRead = 8, offRate = 16, offWriterCounter = 24, offReadCounter = 32,
                 offLastReader = 48;
}

VoiceBus::VoiceBus (uint64_t id, juce::String namePrefix) : readerId (id), prefix (std::move (namePrefix)) {}

VoiceBus::~VoiceBus()
{
    close();
}

juce::String VoiceBus::nameFor (int busIndex) const
{
    return prefix + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 7, busIndex)));
}

bool VoiceBus::open (int busIndex)
{
    close();
    busIndex = juce::jlimit (0, 7, busIndex);
    const auto name = nameFor (busIndex);

    bool created = true;
    // O_EXCL tells the creator from the rest: if the name exists, the call fails with EEXIST and
    // the block is attached to instead.
    int handle = ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (handle < 0 && errno == EEXIST)
    {
        created = false;
        handle = ::shm_open (name.toRawUTF8(), O_RDWR, 0600);
    }
    if (handle < 0)
        return false;

    // A block of unknown or short size is grown to the layout's size: mapping past its end would
    // fault on the first access.
    struct stat info {};
    const bool sizeKnown = ! created && ::fstat (handle, &info) == 0;
    if ((created || ! sizeKnown || (size_t) info.st_size < blockBytes) && ::ftruncate (handle, (off_t) blockBytes) != 0)
    {
        ::close (handle);
        return false;
    }

    void* mapped = ::mmap (nullptr, blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
    if (mapped == MAP_FAILED)
    {
        ::close (handle);
        return false;
    }

    fd = handle;
    view = static_cast<uint8_t*> (mapped);
    const auto magic = __atomic_load_n (field32 (offMagic), __ATOMIC_ACQUIRE);
    if (created || magic == 0)
        initialiseBlock();
    else if (magic != magicValue)
    {
        foreignLayout = true;
        // This start value makes the first reclaimForeign call see a changed sum, which starts the
        // two seconds there.
        lastActivitySum = ~uint64_t (0);
        lastActivityMs = 0;
    }
    index = busIndex;
    return true;
}

void VoiceBus::initialiseBlock() noexcept
{
    std::memset (view, 0, blockBytes);
    // The magic goes last with release order, so a process that loads it with acquire also sees
    // the cleared fields.
    __atomic_store_n (field32 (offMagic), magicValue, __ATOMIC_RELEASE);
}

void VoiceBus::close()
{
    // The name is not unlinked, so the block and its contents remain for the writer and a later
    // open.
    if (view != nullptr)
        ::munmap (view, blockBytes);
    if (fd >= 0)
        ::close (fd);
    view = nullptr;
    fd = -1;
    index = -1;
    foreignLayout = false;
}

int VoiceBus::available() const noexcept
{
    if (view == nullptr || foreignLayout)
        return 0;
    const auto w = __atomic_load_n (field32 (offWrite), __ATOMIC_ACQUIRE);
    const auto r = __atomic_load_n (field32 (offRead), __ATOMIC_RELAXED);
    // Unsigned subtraction survives counter wrap: w = 5 and r = 4294967290 give 11.
    return (int) juce::jmin (w - r, ringFrames);
}

int VoiceBus::read (float* destination, int wanted) noexcept
{
    if (view == nullptr || destination == nullptr || wanted < 1 || foreignLayout)
        return 0;

    const auto lastReader = __atomic_load_n (field64 (offLastReader), __ATOMIC_RELAXED);
    // Counts reads that follow another reader's, not distinct readers; two readers taking turns
    // raise it again and again.
    if (lastReader != 0 && lastReader != readerId)
        ++foreignReaders;
    __atomic_store_n (field64 (offLastReader), readerId, __ATOMIC_RELAXED);
    __atomic_fetch_add (field64 (offReadCounter), 1, __ATOMIC_RELAXED);

    const auto w = __atomic_load_n (field32 (offWrite), __ATOMIC_ACQUIRE);
    auto r = __atomic_load_n (field32 (offRead), __ATOMIC_RELAXED);
    auto waiting = w - r;
    // The writer has lapped the reader, so the overwritten samples are skipped: w = 40000 and r =
    // 0 move r to 7232, leaving the newest 32768.
    if (waiting > ringFrames)
    {
        r = w - ringFrames;
        waiting = ringFrames;
    }
    const auto count = juce::jmin ((uint32_t) wanted, waiting);
    const auto* samples = ring();
    for (uint32_t j = 0; j < count; ++j)
        destination[j] = samples[(r + j) % ringFrames];
    __atomic_store_n (field32 (offRead), r + count, __ATOMIC_RELEASE);
    return (int) count;
}

void VoiceBus::flush() noexcept
{
    if (view == nullptr || foreignLayout)
        return;
    __atomic_store_n (field32 (offRead), __atomic_load_n (field32 (offWrite), __ATOMIC_ACQUIRE), __ATOMIC_RELEASE);
}

uint64_t VoiceBus::writerCounter() const noexcept
{
    return view == nullptr ? 0 : __atomic_load_n (field64 (offWriterCounter), __ATOMIC_ACQUIRE);
}

double VoiceBus::writerSampleRate() const noexcept
{
    if (view == nullptr)
        return 0.0;
    // One atomic load of the 64 bits, so a rate the writer is changing is never read torn.
    const auto bits = __atomic_load_n (field64 (offRate), __ATOMIC_RELAXED);
    double rate;
    std::memcpy (&rate, &bits, sizeof (rate));
    return std::isfinite (rate) ? rate : 0.0;
}

bool VoiceBus::reclaimForeign()
{
    if (! foreignLayout)
        return false;
    if (view == nullptr)
        return true;
    const auto sum = __atomic_load_n (field64 (offWriterCounter), __ATOMIC_RELAXED)
                     + __atomic_load_n (field64 (offReadCounter), __ATOMIC_RELAXED);
    const auto now = clockMs();
    if (sum != lastActivitySum)
    {
        lastActivitySum = sum;
        lastActivityMs = now;
        return true;
    }
    // The block is still left alone at 1999 ms and wiped at 2000; the unsigned difference also
    // holds when the millisecond counter wraps.
    if (now - lastActivityMs < 2000)
        return true;
    initialiseBlock();
    foreignLayout = false;
    return false;
}
} // namespace glimmerkey::voice
