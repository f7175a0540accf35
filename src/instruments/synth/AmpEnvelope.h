#pragma once

namespace glimmerkey::instruments
{
/** A voice's amplitude envelope: attack, hold, decay to sustain, and a shaped release (or a 3 ms
    fade after all-sound-off). One step per sample; the settings come once per span. */
class AmpEnvelope
{
public:
    enum Stage { idle = 0, attack, hold, decay, sustain, release };

    struct Settings
    {
        double attackStep = 1.0;   ///< 1 / max (1, rate x attack)
        double holdSamples = 0.0;  ///< rate x hold
        double decayCoefficient = 0.0;
        double sustain = 0.7;
        double releaseStep = 1.0;  ///< 1 / max (1, rate x release)
        double releaseCurve = 5.0;
        double quickCoefficient = 0.0;

        static Settings make (double sampleRate, double attack, double hold, double decay, double sustain,
                              double release, double releaseCurve) noexcept;
    };

    /** exp (-ln 1000 / max (1, rate x seconds)): the per-sample factor of a 60 dB fall in that time. */
    static double sixtyDecibelCoefficient (double sampleRate, double seconds) noexcept;

    /** Starts the attack; from a release the level carries on from where it is. */
    void start (bool keepLevel) noexcept;
    /** Enters the release from the current level (a second release restarts it from there). */
    void startRelease() noexcept;
    /** The fade after all-sound-off. */
    void startQuickRelease() noexcept;
    /** Silent and idle. */
    void stop() noexcept;

    /** One sample; false when the envelope has just ended (the sample gets nothing). */
    bool step (const Settings& s) noexcept;
    /** Steps up to n samples, writing each one's level times `factor` to `gain`; returns how many
        sounded before the envelope ended (the sample it ends on gets nothing, as with `step`). */
    int fillGains (const Settings& s, float factor, float* gain, int n) noexcept;

    Stage stage() const noexcept { return current; }
    double level() const noexcept { return value; }
    bool isActive() const noexcept { return current != idle; }
    bool isReleasing() const noexcept { return current == release; }
    /** How far the shaped release has run, 0..1 (0 outside a release). */
    double releaseFraction() const noexcept { return current == release ? releaseProgress : 0.0; }
    /** The release is the fast fade of a voice being cut off. */
    bool isQuickRelease() const noexcept { return quick; }

private:
    Stage current = idle;
    double value = 0.0;
    double releaseStartLevel = 0.0;
    double releaseProgress = 0.0;
    double holdCounter = 0.0;
    bool quick = false;
};
} // namespace glimmerkey::instruments
