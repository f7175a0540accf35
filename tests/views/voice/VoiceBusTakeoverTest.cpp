// A voice bus left in another layout by an out-of-date send, seen from the panel: the status says
// so while the block is busy, and once it has stayed still for 2 s the panel's step takes the
// bus over and the warning goes.
#include "VoicePanelFixture.h"

#include "voice/bus/VoiceBus.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace glimmerkey;

namespace
{
struct VoiceBusTakeover : test::VoicePanelFixture
{
    juce::String prefix = "/GkPanelBusTest_" + juce::String (::getpid()) + "_" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)) + "_";
    ~VoiceBusTakeover() override { ::shm_unlink ((prefix + "A").toRawUTF8()); }

    /** A whole block whose first word is not the bus's: another program's layout. */
    void leaveForeignBlock()
    {
        const int fd = ::shm_open ((prefix + "A").toRawUTF8(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE (fd, 0);
        ASSERT_EQ (::ftruncate (fd, (off_t) voice::VoiceBus::blockBytes), 0);
        auto* view = static_cast<uint8_t*> (::mmap (nullptr, voice::VoiceBus::blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ASSERT_NE (view, MAP_FAILED);
        const uint32_t other = 0xdeadbeef;
        std::memcpy (view, &other, 4);
        ::munmap (view, voice::VoiceBus::blockBytes);
        ::close (fd);
    }
};
} // namespace

TEST_F (VoiceBusTakeover, TheStatusWarnsWhileTheForeignBlockIsBusyAndClearsOnceThePanelTakesItOver)
{
    leaveForeignBlock();
    voice::VoiceBus bus (11, prefix);
    ASSERT_TRUE (bus.open (0));
    uint32_t now = 5000;
    bus.clockMs = [&now] { return now; };
    uint64_t written = 0;
    int feed = 0;
    ctx.voiceBusMapped = [&bus] { return bus.isOpen(); };
    ctx.checkForeignVoiceBus = [&bus] { return bus.reclaimForeign(); };
    ctx.voiceBusWriteCount = [&written] { return written; };
    ctx.voiceFeedCounter = [&feed] { return feed; };
    auto& p = open();
    const auto step = [&] (uint32_t ms) {
        now += ms;
        ++written; // the old send keeps writing its counter
        ++feed;
        p.tick();
        return p.viewState().status;
    };
    const juce::String mismatch = "Reinstall Glimmerkey - Audio Send version mismatch (the installer updates both)";
    EXPECT_EQ (step (0), mismatch);
    EXPECT_EQ (step (1000), mismatch);
    EXPECT_EQ (step (999), mismatch) << "1.999 s still: not yet";
    EXPECT_EQ (bus.available(), 0) << "a foreign block is never read";

    EXPECT_NE (step (1), mismatch) << "2 s without activity in the block: the panel took the bus over";
    EXPECT_FALSE (bus.reclaimForeign());
    EXPECT_NE (step (33), mismatch);
}
