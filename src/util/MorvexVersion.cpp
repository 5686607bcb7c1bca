/*
 * Joins the version constants into text, the longer form building on the shorter.
 */
#include "util/MorvexVersion.h"

#include "util/MorvexBuildVersion.h"

std::string ProductShortVersion() {
  return std::to_string(MorvexVersionMajor) + "." + std::to_string(MorvexVersionMinor);
}

std::string ProductVersion() { return ProductShortVersion() + " (" + MorvexReleaseDate + ")"; }
