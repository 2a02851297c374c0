/*
 * Hands the arguments to the runner and exits with its result.
 */
#include "runner/runner.h"

int main(int argc, char** argv) { return engine::runner::Main(argc, argv); }
