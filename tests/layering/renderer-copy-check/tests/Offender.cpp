// A test renderer deriving from JUCE's own: the check must name this file.
class Counting : public juce::LowLevelGraphicsSoftwareRenderer
{
};
