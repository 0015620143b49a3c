// The loader's entry point and its version strings.
#pragma once

// `kwell [--config FILE] [COMMAND LINE]`, `kwell --init DIR`, `--help`,
// `--version`.  Returns the exit status.
int kwell_main(int argc, char** argv);

// The project version ("1.63") and the release version that the
// installation's release version file states ("1.63.01").
const char* kwell_version();
const char* kwell_release();
