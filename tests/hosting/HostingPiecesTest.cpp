// The small parts of plug-in hosting: macro parameters, the preset quirks, the fault report and
// the registry of hosted windows.
#include "FakeInstrument.h"

#include "hosting/AudioFaultReport.h"
#include "hosting/DefaultPresetQuirks.h"
#include "hosting/HostedWindowHooks.h"
#include "hosting/MappableParameter.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (MappableParameter, NamesFollowTheMappingAndAMixIsNoParameter)
{
    MappableParameter macro (127);
    EXPECT_EQ (macro.getParameterID(), "mappedParam127");
    EXPECT_EQ (macro.getName (100), "Param 128");
    EXPECT_EQ (macro.getName (3), "Par");
    EXPECT_FALSE (macro.isMapped());

    macro.assign (12, "Cutoff", -1);
    EXPECT_TRUE (macro.isMapped());
    EXPECT_EQ (macro.getName (100), "Cutoff");
    EXPECT_EQ (macro.getMapping().target, 12);
    EXPECT_EQ (macro.getMapping().kind, -1);

    macro.assign (4, {}, 2);
    EXPECT_EQ (macro.getName (100), "Param 128");
    EXPECT_EQ (macro.getKind(), 2);

    macro.assign (MappableParameter::mixTarget, "FX 1 Mix", 0);
    EXPECT_FALSE (macro.isMapped());
    EXPECT_TRUE (macro.isMixMapping());

    macro.clear();
    EXPECT_EQ (macro.getName (100), "Param 128");
    EXPECT_EQ (macro.getMappedName(), "");

    std::pair<int, float> heard { -1, 0.0f };
    macro.onChange = [&] (int index, float value) { heard = { index, value }; };
    macro.setValueNotifyingHost (0.5f);
    EXPECT_EQ (heard.first, 127);
    EXPECT_FLOAT_EQ (heard.second, 0.5f);
}

TEST (DefaultPresetQuirks, AnInstrumentWhoseNameHoldsTheProductsNameAnywhereGetsThem)
{
    const std::pair<const char*, bool> cases[] = { { "Vital", true },      { " vital ", true }, { "VITAL", true },
                                                   { "Vitalizer", true },  { "Revital FX", true }, { "ViTaL Audio", true },
                                                   { "Synth", false },     { "Vita l", false } };
    for (const auto& [name, applies] : cases)
    {
        SCOPED_TRACE (name);
        test::FakeInstrument synth { "Volume", "MPE Enabled", "MPE Enable Legacy" };
        hosting::DefaultPresetQuirks::apply (synth, name);
        EXPECT_EQ (synth.value (1), applies ? 1.0f : 0.0f);
        EXPECT_EQ (synth.value (2), 0.0f); // only the first switch
        EXPECT_EQ (synth.value (0), 0.0f);
    }
}

TEST (AudioFaultReport, NamesThePlugInTheCallAndTheSettings)
{
    EXPECT_EQ (hosting::AudioFaultReport::rateText (44100.0), "44100");
    EXPECT_EQ (hosting::AudioFaultReport::rateText (44100.5), "44100.5");
    EXPECT_EQ (hosting::AudioFaultReport::rateText (176400.0), "176400");
    EXPECT_EQ (hosting::AudioFaultReport::text ("Synth", "processBlock", 0, 48000.0, 512, 6),
               "[AUDIO-AV] 'Synth' faulted inside processBlock at ? (sr=48000 block=512 outs=6) - unloading, instance "
               "kept alive");
}

TEST (HostedWindowHooks, TheHooksExistExactlyWhileAWindowIsRegistered)
{
    using hosting::HostedWindowHooks;
    int window = 0, other = 0;
    HostedWindowHooks::registerHostedWindow (nullptr);
    EXPECT_FALSE (HostedWindowHooks::hooksInstalled());
    HostedWindowHooks::registerHostedWindow (&window);
    HostedWindowHooks::registerHostedWindow (&window);
    HostedWindowHooks::registerHostedWindow (&other);
    EXPECT_EQ (HostedWindowHooks::registeredCount(), 2);
    EXPECT_TRUE (HostedWindowHooks::hooksInstalled());
    HostedWindowHooks::unregisterHostedWindow (&window);
    EXPECT_TRUE (HostedWindowHooks::hooksInstalled());
    HostedWindowHooks::unregisterHostedWindow (&other);
    EXPECT_FALSE (HostedWindowHooks::hooksInstalled());
}
