#pragma once

// The rows of the saved state's root-attribute table: for each attribute, where its value sits in
// SavedRootAttributes (or the view values), when it is written and read, and where it lives while
// the processor runs. Only SavedRootAttributes.cpp and the live-value definitions use this.

#include "processor/FeedsAndMonitors.h"
#include "processor/InstrumentRack.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/SavedRootAttributes.h"

#include <type_traits>
#include <variant>

namespace glimmerkey::processor::state::rows
{
using S = SavedRootAttributes;

/** A window value: kept in the attributes' view values, by its key. */
struct ViewSlot
{
    int index;
};

using Field = std::variant<int S::*, double S::*, float S::*, bool S::*, juce::uint32 S::*, juce::String S::*, ViewSlot>;

/** When the writer sets an attribute. */
enum class Written
{
    always,
    whenNotEmpty,
    whenSet,
    whenNonNegative,
    whenFingerprinted, ///< noteCount within maxFingerprintNotes
    asZero             ///< the value is not saved: always 0
};

/** Groups the reader takes only when their key attribute says so. */
enum class Group
{
    always,
    soundFont,    ///< "bisSfPreset" present
    samplerFile,  ///< "bisSmpFile" not empty
    samplerSound  ///< "bisSmpLevel" present
};

/** Where a value lives while the processor runs: `take` copies it into the attributes for the
    writer, `apply` puts the read value back at the reader's step `step`. A row without them is
    kept in the saved document itself (ProcessorStateStore::document). */
struct Live
{
    using Take = void (*) (const StateParts&, S&);
    using Apply = void (*) (const StateParts&, const S&);
    Take take = nullptr;
    Apply apply = nullptr;
    LiveStep step = LiveStep::none;
};

struct RootAttribute
{
    const char* name;
    Field field;
    Written written = Written::always;
    Group group = Group::always;
    Live live {};
};

template <auto field>
using FieldType = std::decay_t<decltype (std::declval<S&>().*field)>;

/** A value the block reads from ProcessorSettings. */
template <auto field, auto setting>
RootAttribute settingRow (const char* name, LiveStep step, Written written = Written::always)
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.*field = static_cast<FieldType<field>> ((p.settings.*setting).load()); };
    live.apply = [] (const StateParts& p, const S& a) { (p.settings.*setting).store (a.*field); };
    live.step = step;
    return { name, field, written, Group::always, live };
}

/** A ProcessorSettings value that the reader applies by a step of its own. */
template <auto field, auto setting>
RootAttribute settingSavedRow (const char* name)
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.*field = static_cast<FieldType<field>> ((p.settings.*setting).load()); };
    return { name, field, Written::always, Group::always, live };
}

SoundFontPlayer& soundFontOf (const StateParts& p);
BuiltInSampler& samplerOf (const StateParts& p);

/** A built-in instrument's setting, through its getter and (when applied by value) its setter. */
template <auto field, auto instrument, auto getter, auto setter = nullptr>
RootAttribute instrumentRow (const char* name, LiveStep step, Written written = Written::always, Group group = Group::always)
{
    Live live;
    live.take = [] (const StateParts& p, S& a) { a.*field = static_cast<FieldType<field>> ((instrument (p).*getter)()); };
    if constexpr (! std::is_same_v<decltype (setter), std::nullptr_t>)
        live.apply = [] (const StateParts& p, const S& a) { (instrument (p).*setter) (a.*field); };
    live.step = step;
    return { name, field, written, group, live };
}

/** The SoundFont player's settings, applied only when the state carries its group. */
template <auto field, auto getter, auto setter>
RootAttribute soundFontRow (const char* name)
{
    return instrumentRow<field, &soundFontOf, getter, setter> (name, LiveStep::soundFont, Written::always, Group::soundFont);
}

/** The sampler's sound settings, applied only when the state carries their group. */
template <auto field, auto getter, auto setter>
RootAttribute samplerSoundRow (const char* name)
{
    return instrumentRow<field, &samplerOf, getter, setter> (name, LiveStep::samplerSound, Written::always, Group::samplerSound);
}

/** The loaded sample's zone: taken with the sample's file (samplerFile), given back through the
    sample's load. */
inline RootAttribute samplerZoneRow (const char* name, Field field)
{
    return { name, field, Written::always, Group::samplerFile };
}

/** A metronome setting (its atomics). */
template <auto field, auto member>
RootAttribute metronomeRow (const char* name)
{
    Live live;
    live.take = [] (const StateParts& p, S& a)
    {
        a.*field = static_cast<FieldType<field>> ((p.feeds.metronome().*member).load());
    };
    live.apply = [] (const StateParts& p, const S& a) { (p.feeds.metronome().*member).store (a.*field); };
    live.step = LiveStep::metronome;
    return { name, field, Written::always, Group::always, live };
}

// Values that live in more than one place or by rules of their own (RootAttributeLive.cpp).
Live timeSignature();
Live followHost();
Live tempo();
Live playbackRange();
Live bitwigAudioNotice();
Live widthSource();
Live instrumentChoice();
Live soundFontFile();
Live samplerFile();
Live inputPorts();
Live outputPort();
Live outputRate();
Live sketchFile();
Live instanceName();
} // namespace glimmerkey::processor::state::rows
