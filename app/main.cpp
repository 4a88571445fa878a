/*
 * Hands the command line to `RunApp` and returns its exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) {
    return carryall::RunApp(argc, argv);
}
