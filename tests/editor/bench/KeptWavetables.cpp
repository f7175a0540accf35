// The editor test program keeps one synthesiser from its first bench to the end of the run.
#include "editor/bench/EditorBench.h"
#include "instruments/BuiltInSynth.h"

#include <gtest/gtest.h>

#include <memory>

namespace glimmerkey::test
{
namespace
{
/** The factory wavetables live only while some synthesiser holds them, and every bench builds and
    drops a whole processor, whose synthesiser built them again each time. A synthesiser kept from
    the first bench to the end of the run lets every later processor share the tables it starts
    with, as the processors of a session whose plug-in stays open do. Dropped before JUCE goes.
    Only the test program keeps it: the benchmarks measure a processor made as a user's first one. */
struct KeptWavetables : ::testing::Environment
{
    static std::unique_ptr<BuiltInSynth>& keeper()
    {
        static std::unique_ptr<BuiltInSynth> synth;
        return synth;
    }
    /** After the processor is made: it shares the tables just built. */
    static void keepFromFirstBench()
    {
        if (keeper() == nullptr)
            keeper() = std::make_unique<BuiltInSynth>();
    }
    void SetUp() override { EditorBench::afterProcessorMade = &keepFromFirstBench; }
    void TearDown() override
    {
        EditorBench::afterProcessorMade = nullptr;
        keeper().reset();
    }
};

[[maybe_unused]] ::testing::Environment* const keptWavetables = ::testing::AddGlobalTestEnvironment (new KeptWavetables);
} // namespace
} // namespace glimmerkey::test
