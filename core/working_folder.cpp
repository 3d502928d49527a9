/*
 * Provides the storage for the shared folder string, empty until it is set.
 */
#include "core/working_folder.h"

std::string working_folder;
