// The advice for getting a microphone into the plug-in, worded for the host.
#include "voice/VoiceRoutingHint.h"

#include <gtest/gtest.h>

using glimmerkey::platform::HostKind;
using glimmerkey::voice::voiceRoutingHint;

TEST (VoiceRoutingHint, NamesTheBusAndSuitsTheHost)
{
    EXPECT_EQ (voiceRoutingHint (0, HostKind::reaper), "Send your mic track here (input pins 1/2), or Glimmerkey Audio Send on bus A");
    EXPECT_EQ (voiceRoutingHint (2, HostKind::bitwig),
               "Route your mic into this instrument's side-chain input if your host offers one, or Glimmerkey Audio Send on bus C");
    EXPECT_EQ (voiceRoutingHint (7, HostKind::other),
               "Side-chain your mic into this instrument if your host offers it, or add Glimmerkey Audio Send on bus H");
    // A bus outside A..H is held inside it.
    EXPECT_TRUE (voiceRoutingHint (-3, HostKind::other).endsWith ("bus A"));
    EXPECT_TRUE (voiceRoutingHint (42, HostKind::other).endsWith ("bus H"));
}
