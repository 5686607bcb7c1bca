/*
 * Wipes up to the terminating zero; explicit_bzero is never optimised away.
 */
#include "platform/ArgumentMemory.h"

#include <string.h>

void ConcealArgument(char* argument) { ::explicit_bzero(argument, ::strlen(argument)); }
