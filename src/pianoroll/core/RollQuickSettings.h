#pragma once

namespace glimmerkey::pianoroll
{
/** The values of the quick generators and joins, kept between uses and saved with the sketch. */
struct RollQuickSettings
{
    double joinLength = 0.5;
    bool joinRandom = false;
    bool joinSmart = true;
    double joinRandomMin = 0.01;
    double joinRandomMax = 1.0;
    double rampDepth = 7.0;
    double rampTime = 0.25;
    bool rampExtend = false;
    bool rampEnd = false;
    double strumAmount = 0.125;
    int strumDirection = 0;
    bool strumKeep = true;
    double noteLength = 1.0;
    int keyboardOctave = 3;
};
} // namespace glimmerkey::pianoroll
