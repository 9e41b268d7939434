// What the platform's lower folders reach of its higher ones, put in place by whoever stands above both: the
// display puts the classes of the dialog manager, the controls and the grid on every desktop it opens, and
// the window layer's own beeps sound through the sound device. Every program calls this before it opens its
// display (the framework's start does it for its programs), and so does the test support that makes a
// desktop.
#pragma once

// Puts the system classes in the display's hands and the sound device behind the window layer's beeps. It may
// be called again: each call puts the same in place.
void install_platform_services();
