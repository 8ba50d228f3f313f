// a.out object output (x86 build only).
#include "ruvo.h"

#if HAVE_OBJECT_FORMATS

namespace {

void emit_output(FILE *, section *, symbol *) {}

int parse_output_option(char *) { return 0; }

}  // namespace

int setup_aout_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo a.out output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}

#else

// This build has no object writer of this kind.
int setup_aout_output(const char **, output_emit_t *, output_option_t *) { return 0; }

#endif
