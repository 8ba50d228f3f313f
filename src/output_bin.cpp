// Flat binary output: section contents placed at their org.
#include "ruvo.h"

namespace {

void emit_output(FILE *, section *, symbol *) {}

int parse_output_option(char *) { return 0; }

}  // namespace

int setup_bin_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo binary output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}
