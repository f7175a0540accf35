// The program's own artwork: allowed.
drawable = juce::Drawable::createFromSVG (*svg); // built-in SVG
