/*
 * Turns a positive millisecond count into a standard-library thread sleep.
 */
#include "platform/Sleep.h"

#include <chrono>
#include <thread>

void SleepMilliseconds(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
