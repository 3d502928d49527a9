/*
 * Holds the one settings object, starting from the header's defaults, and the folder string, empty
 * at first.
 */
#include "core/settings.h"

Settings settings;
std::string working_folder;
