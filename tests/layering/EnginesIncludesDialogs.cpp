// Must not compile: the edit engines sit below the window; a dialog is not theirs to reach.
#include "dialogs/ScalaFileChooser.h"
