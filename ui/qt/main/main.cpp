// ZELMORAND, the desktop program.
#include "ui/qt/main/start_up.h"

int main(int argc, char** argv) {
    return run_desktop(argc, argv);
}
