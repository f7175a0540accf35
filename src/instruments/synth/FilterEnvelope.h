#pragma once

namespace glimmerkey::instruments
{
/** A voice's filter envelope: attack, decay to sustain, exponential release (no hold). It runs
    only while something reads it: a cutoff amount or a route from it. */
class FilterEnvelope
{
public:
    enum Stage { idle = 0, attack, decay, sustain, release };

    struct Settings
    {
        double attackStep = 1.0;
        double decayCoefficient = 0.0;
        double sustain = 0.0;
        double releaseCoefficient = 0.0;

        static Settings make (double sampleRate, double attack, double decay, double sustain, double release) noexcept;
    };

    void start() noexcept
    {
        current = attack;
        value = 0.0;
    }
    void startRelease() noexcept { current = release; }
    void stop() noexcept
    {
        current = idle;
        value = 0.0;
    }
    void step (const Settings& s) noexcept;
    /** n steps at once. */
    void advance (const Settings& s, int n) noexcept;

    Stage stage() const noexcept { return current; }
    double level() const noexcept { return value; }

private:
    Stage current = idle;
    double value = 0.0;
};
} // namespace glimmerkey::instruments
