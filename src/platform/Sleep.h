#pragma once

// Suspends the calling thread; zero or a negative value returns at once.
void SleepMilliseconds(int milliseconds);
