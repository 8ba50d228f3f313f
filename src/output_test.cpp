// The test output: a readable dump of sections, atoms and symbols.
#include "ruvo.h"

namespace {

void emit_output(FILE *f, section *first_section, symbol *first_symbol) {
  fputs("Sections:\n", f);
  for (section *sec = first_section; sec; sec = sec->next) dump_section(f, sec);
  fputs("Symbols:\n", f);
  dump_symbols(f, first_symbol);
  // The printers write with stdio directly: a full disk only shows here.
  if (fflush(f) != 0 || ferror(f)) report_output(OMSG_WRITE_ERROR);
}

int parse_output_option(char *) { return 0; }

}  // namespace

int setup_test_output(const char **banner, output_emit_t *emit, output_option_t *option) {
  *banner = "ruvo test output module 1.0 (c) 2026 the ruvo developers";
  *emit = emit_output;
  *option = parse_output_option;
  return 1;
}
