// Must not compile: settings sit below the window's style kit.
#include "uikit/UiStyleKit.h"
