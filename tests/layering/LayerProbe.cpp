// Compiled by the layering checks against one layer's include roots: it includes the one
// header the check names, and builds exactly when that layer may include it.

#include MORVEX_PROBE_HEADER
