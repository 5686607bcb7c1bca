/*
 * Builds the expected caution and error texts in full, including each repeat of the countdown
 * line, which ends in a carriage return so that the next one overwrites it.
 */
#include "support/DeleteCommandOutput.h"

std::string FolderCaution(const std::string& fullPath) {
  std::string text =
      "Caution! You are about to delete this folder and all of its contents:\n" + fullPath + "\n\n";
  for (int shown :
       {3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0})
    text += "     Press Ctrl+C to cancel or wait to continue ... " + std::to_string(shown) +
            " seconds    \r";
  return text + "\n\n";
}

std::string ErrorLine(const std::string& message) { return "ERROR: " + message + "\n\n"; }
