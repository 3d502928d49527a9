/*
 * Holds the one machine configuration, which starts with the defaults of MachineConfig.
 */
#include "board/machine_config.h"

MachineConfig machine_config;
