/*
 * Passes the command line to KestrelMain and returns its exit code.
 */
#include "shell/main_menu.h"

int main(int argc, char** argv) {
  return KestrelMain(argc, argv);
}
