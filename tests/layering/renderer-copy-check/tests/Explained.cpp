// JUCE's renderer code here: this file is compiled with the graphics module's optimisation.
class Noting : public juce::LowLevelGraphicsSoftwareRenderer
{
};
