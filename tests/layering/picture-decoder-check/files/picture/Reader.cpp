// The guarded reader itself: allowed.
auto drawable = juce::Drawable::createFromSVG (*element);
