#include "platform/MtsEspClient.h"
#include "platform/MtsEspLibrary.h"
#include "platform/MtsEspStandIn.h"

#include <gtest/gtest.h>

using namespace glimmerkey::platform;

TEST (MtsEspClient, WithoutTheLibraryEveryQueryAnswersNoMaster)
{
    // This machine has no libMTS.so, so the library answers for real here.
    ASSERT_EQ (MtsEspSource::installedForTesting(), nullptr);
    if (MtsEspLibrary::instance().isLoaded())
        GTEST_SKIP() << "an MTS-ESP library is installed on this machine";

    MtsEspClient client;
    EXPECT_FALSE (client.hasMaster());
    EXPECT_EQ (client.scaleName(), "");
    EXPECT_EQ (client.retuningSemitones (64), 0.0);
    EXPECT_DOUBLE_EQ (client.frequency (69), 440.0);
    EXPECT_NEAR (client.frequency (60), 261.6256, 1e-4);
    EXPECT_EQ (MtsEspLibrary::instance().noteFrequencies(), nullptr);
}

TEST (MtsEspClient, FollowsAStandInMaster)
{
    MtsEspStandIn master;
    master.setScaleName ("Pelog 7");
    master.setRetuning (64, -0.136863);
    master.setRetuning (200, 5.0); // ignored: not a key
    {
        MtsEspClient client;
        EXPECT_EQ (master.registeredClients(), 1);
        EXPECT_TRUE (client.hasMaster());
        EXPECT_EQ (client.scaleName(), "Pelog 7");
        EXPECT_NEAR (client.retuningSemitones (64), -0.136863, 1e-9);
        EXPECT_NEAR (client.retuningSemitones (65), 0.0, 1e-12);
        EXPECT_NEAR (client.retuningSemitones (-10), 0.0, 1e-12); // clamped to key 0
        EXPECT_NEAR (client.frequency (64), 440.0 * std::pow (2.0, (64 - 0.136863 - 69) / 12.0), 1e-9);

        // A library too old to name the scale: the client's own name stands in.
        master.setOffersScaleName (false);
        EXPECT_EQ (client.scaleName(), "12-TET");
        master.setOffersScaleName (true);

        // No master, no name (the library is there all the same).
        master.setMasterRunning (false);
        EXPECT_FALSE (client.hasMaster());
        EXPECT_EQ (client.scaleName(), "");
        EXPECT_EQ (client.retuningSemitones (64), 0.0);
    }
    EXPECT_EQ (master.registeredClients(), 0);
}

TEST (MtsEspClient, StandInsNestAndRestore)
{
    {
        MtsEspStandIn outer;
        {
            MtsEspStandIn inner;
            EXPECT_EQ (MtsEspSource::installedForTesting(), &inner);
        }
        EXPECT_EQ (MtsEspSource::installedForTesting(), &outer);
    }
    EXPECT_EQ (MtsEspSource::installedForTesting(), nullptr);
}
