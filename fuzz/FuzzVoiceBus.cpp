// A voice bus's shared block as another program left it (the send plug-in, a send of another
// layout, a short or garbled block), read by a processor's bus reader into its voice input as the
// audio routine does block by block, with the panel's takeover of a foreign layout. The first
// byte's lowest bit makes the block as short as the input (a foreign program's block); otherwise
// it has the layout's size. The reader reads at most its ring and never past the block.
#include "support/FuzzJuce.h"

#include "voice/bus/VoiceBus.h"
#include "voice/recorder/InputRecorder.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
/** This run's own bus names, apart from a real send's and from other fuzz runs'. */
const juce::String& fuzzBusPrefix()
{
    static const juce::String prefix = "/gkfuzz_voicebus_" + juce::String ((int) ::getpid()) + "_";
    return prefix;
}

bool leaveBlock (const juce::String& name, const std::uint8_t* data, std::size_t size)
{
    ::shm_unlink (name.toRawUTF8());
    const int fd = ::shm_open (name.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const bool shortBlock = size > 0 && (data[0] & 1) != 0;
    const std::size_t length = shortBlock ? std::max<std::size_t> (size, 1) : glimmerkey::voice::VoiceBus::blockBytes;
    bool written = ::ftruncate (fd, (off_t) length) == 0;
    if (written)
    {
        void* view = ::mmap (nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        written = view != MAP_FAILED;
        if (written)
        {
            std::memcpy (view, data, std::min (size, length));
            ::munmap (view, length);
        }
    }
    ::close (fd);
    return written;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::voice;
    static InputRecorder recorder;
    static const bool started = recorder.start (48000.0, false);
    const auto name = fuzzBusPrefix() + "A";
    if (! started || ! leaveBlock (name, data, size))
        return 0;

    VoiceBus bus ((std::uint64_t) 0x5eed5eed5eed5eedull | 1u, fuzzBusPrefix());
    std::uint32_t now = 0;
    bus.clockMs = [&now] { return now; };
    if (bus.open (0))
    {
        std::array<float, 4096> samples {};
        for (int round = 0; round < 4; ++round)
        {
            (void) bus.available();
            (void) bus.writerCounter();
            (void) bus.writerSampleRate();
            const int got = bus.read (samples.data(), (int) samples.size());
            if (got > 0)
            {
                const float* channels[] = { samples.data() };
                recorder.pushBlock (channels, 1, got);
            }
            (void) bus.reclaimForeign();
            now += 2500;
            if (round == 2)
                bus.flush();
        }
        bus.close();
    }
    ::shm_unlink (name.toRawUTF8());
    return 0;
}
