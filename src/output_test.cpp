// The test output: a readable dump of sections, atoms and symbols.
#include "ruvo.h"

namespace {

void emit_output(FILE *, section *, symbol *) {}

int parse_output_option(char *) { return 0; }

}  // namespace

int setup_test_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo test output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}
