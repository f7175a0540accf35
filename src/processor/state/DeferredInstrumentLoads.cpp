#include "processor/state/DeferredInstrumentLoads.h"

#include "instruments/BuiltInSampler.h"
#include "instruments/SoundFontPlayer.h"
#include "processor/state/ExistingFile.h"
#include "processor/state/ProcessorStateStore.h"

#include <juce_events/juce_events.h>

namespace glimmerkey::processor::state
{
namespace
{
template <typename Instrument, typename Load, typename Run>
void postWithWeakReference (ProcessorStateStore& store, Instrument& instrument, const Load& load, Run run)
{
    // The store and the instrument belong to one processor: the store's token tells both are alive.
    std::weak_ptr<int> alive = store.aliveToken;
    auto* target = &store;
    auto* player = &instrument;
    juce::MessageManager::callAsync ([alive, target, player, load, run] {
        if (alive.lock() != nullptr)
            run (*target, *player, load);
    });
}
} // namespace

void runSamplerLoad (ProcessorStateStore& store, BuiltInSampler& sampler, const SamplerLoad& load)
{
    if (load.generation != store.samplerLoadGeneration.load())
        return;

    const auto file = existingFile (load.file);
    if (! file)
    {
        sampler.unloadSample();
        return;
    }
    // Decoded on the sampler's own thread: a long sample, or one on a slow disk, would hold the
    // window (or the host restoring its project) for as long as it takes to read.
    BuiltInSampler::SoundSettings settings;
    settings.rootNote = load.rootNote;
    settings.loopMode = load.loopMode;
    settings.loopStart = load.loopStart;
    settings.loopEnd = load.loopEnd;
    settings.playStart = load.playStart;
    settings.playEnd = load.playEnd;
    settings.crossfade = load.crossfade;
    sampler.loadSampleInBackground (*file, settings);
}

void runSoundFontLoad (ProcessorStateStore& store, SoundFontPlayer& player, const SoundFontLoad& load)
{
    if (load.generation != store.soundFontLoadGeneration.load())
        return;

    if (load.file.isEmpty())
    {
        player.unloadKeepingPending ({});
        player.selectPreset (load.preset);
        return;
    }

    const auto file = existingFile (load.file);
    if (file && player.isLoaded() && file->getFullPathName().equalsIgnoreCase (player.file()))
    {
        player.selectPreset (load.preset);
        return;
    }
    if (file && player.loadFile (*file))
    {
        player.selectPreset (load.preset);
        return;
    }
    // Kept as the pending path, so the next save still names the font (in one step, so a save
    // made meanwhile never finds neither).
    player.unloadKeepingPending (load.file);
    player.selectPreset (load.preset);
}

void postSamplerLoad (ProcessorStateStore& store, BuiltInSampler& sampler, const SamplerLoad& load)
{
    postWithWeakReference (store, sampler, load, [] (ProcessorStateStore& s, BuiltInSampler& i, const SamplerLoad& l) {
        runSamplerLoad (s, i, l);
    });
}

void postSoundFontLoad (ProcessorStateStore& store, SoundFontPlayer& player, const SoundFontLoad& load)
{
    postWithWeakReference (store, player, load, [] (ProcessorStateStore& s, SoundFontPlayer& i, const SoundFontLoad& l) {
        runSoundFontLoad (s, i, l);
    });
}
} // namespace glimmerkey::processor::state
