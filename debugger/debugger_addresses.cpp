/*
 * Holds the one shared instance, starting from the default addresses.
 */
#include "debugger/debugger_addresses.h"

DebuggerAddresses debugger_addresses;
