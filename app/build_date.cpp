// The one place that knows when the program was built: the build passes the date in.
#include "app/version.h"

const char* build_date() {
    return ZELMORAND_BUILD_DATE;
}
