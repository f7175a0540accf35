#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace glimmerkey::model
{
/** When each open MIDI input device last sent something: one table for any message and one for
    musical messages (not pitch bend, channel pressure or system messages). Stamps are the
    millisecond counter; 0 means none. */
class InputActivityTable
{
public:
    static constexpr int maxDevices = 16;

    enum class Table
    {
        anyMessage,
        musical
    };

    /** Message thread: the open devices changed; every stamp returns to 0. Names past 16 are ignored. */
    void setDevices (const juce::StringArray& names);

    /** MIDI input thread: stamps the device's slots for one message (unknown devices are ignored). */
    void stamp (const juce::String& deviceName, const juce::MidiMessage& message, std::uint32_t nowMs) noexcept;

    /** Milliseconds since the device's stamp in the chosen table; -1 when the device is not open
        or has no stamp. Computed on the wrapping counter. */
    int msSinceInputActivity (const juce::String& deviceName, Table table, std::uint32_t nowMs) const;

    /** As above with the JUCE millisecond counter. */
    int msSinceInputActivity (const juce::String& deviceName, Table table) const;

private:
    int indexOf (const juce::String& deviceName) const noexcept;

    mutable std::mutex namesLock; ///< the MIDI input thread and the message thread share the names
    juce::StringArray deviceNames;
    std::array<std::atomic<std::uint32_t>, maxDevices> anyStamps {};
    std::array<std::atomic<std::uint32_t>, maxDevices> musicalStamps {};
};

/** The preview state the processor keeps for auditions. */
struct PreviewState
{
    /** 0 a preview started by the editor, 1 a chord or stamp audition started by the piano roll. */
    std::atomic<int> previewKind { 0 };
    std::atomic<bool> previewActive { false };
    std::atomic<bool> previewSounding { false };

    void start (int kind) noexcept
    {
        previewKind.store (kind);
        previewActive.store (true);
        previewSounding.store (true);
    }

    void stop() noexcept
    {
        previewActive.store (false);
        previewSounding.store (false);
    }

    bool isPreviewPlaying() const noexcept
    {
        const int kind = previewKind.load();
        return previewActive.load() && (kind == 1 || kind == 2) && previewSounding.load();
    }

    bool isKindTwoPreviewPlaying() const noexcept
    {
        return previewActive.load() && previewKind.load() == 2 && previewSounding.load();
    }
};
} // namespace glimmerkey::model
