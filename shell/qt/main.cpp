// ZELMORAND, the desktop program.
#include "shell/qt/start_up.h"

int main(int argc, char** argv) {
    return run_desktop(argc, argv);
}
