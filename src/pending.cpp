// Stand-ins for operations whose modules are not built yet, so that every
// program links and runs. Each owner deletes its block when the real module
// lands.
#include <cstring>

#include "ruvo.h"

// Weak, so that a module's real definitions take over as soon as they are
// linked, even before its stand-ins are deleted here.
#define PENDING __attribute__((weak))

// symbol
PENDING int setup_symbol_tables() { return 1; }
PENDING symbol *set_expr_symbol(const char *, expr *) { return nullptr; }
PENDING symbol *get_internal_symbol(const char *) { return nullptr; }
PENDING void dump_symbol(FILE *, symbol *) {}
PENDING symbol *symbol_list;

// expr: consumes the whole text so that no trailing garbage is seen.
PENDING expr *read_expr(char **s) {
  *s += strlen(*s);
  return nullptr;
}
PENDING expr *num_leaf(taddr) { return nullptr; }
PENDING int compute_expr(expr *, taddr *out, section *, taddr) {
  *out = 0;
  return 1;
}
