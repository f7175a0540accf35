#pragma once

#include <cstdint>

namespace glimmerkey::editor
{
/** Decides, once per tick, when a voice take starts and stops: a take runs while the capture
    conditions hold (microphone switch, note recording, record button armed, transport playing).
    A transport that stops without telling the plug-in leaves the position frozen while the host
    still reports playing; after two seconds without movement the take is closed anyway, so it
    cannot keep capturing silence forever. */
class VoiceTakeGate
{
public:
    static constexpr std::uint32_t stallMs = 2000;

    struct Inputs
    {
        bool capture = false;            ///< every capture condition holds
        bool recorderRecording = false;  ///< the recorder is capturing a take now
        double position = 0.0;           ///< the effective transport position in beats
        std::uint32_t nowMs = 0;
    };

    enum class Action
    {
        none,
        start,
        stop,
        /** Stop, and warn that the transport stopped while the take was still capturing. */
        stopStalled
    };

    Action step (const Inputs& in) noexcept;

    double lastBeat() const noexcept { return lastMoveBeat; }

private:
    double lastMoveBeat = 0.0;
    std::uint32_t lastMoveMs = 0; ///< 0 = not yet
};
} // namespace glimmerkey::editor
