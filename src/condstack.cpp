// The conditional-assembly stack: one state per open level, the place each
// level was opened, and the if-directives counted while skipping; and the
// conditional directives both syntaxes read alike.
#include "condstack.h"

#include "ruvo.h"

// Keeps one assemble-or-skip state per open level, with condstack_level indexing the current one,
// and level 0 as the base that is never closed. The value and symbol tests end in condstack_push,
// and else and endif then change or drop the top level. Ifs met while skipping are only counted,
// so their endifs must use up that count before a real level closes.
int condstack_level;
signed char condstack_states[CONDSTACK_SLOTS] = {1};
const char *condstack_sources[CONDSTACK_SLOTS];
int condstack_lines[CONDSTACK_SLOTS];
int condstack_skipped;

void condstack_init() {
  condstack_states[0] = 1;
  condstack_skipped = 0;
  condstack_level = 0;
}

int condstack_state() { return condstack_states[condstack_level]; }

void condstack_push(int state) {
  condstack_level++;
  if (condstack_level > MAX_IF_LEVEL) {
    report_general(GMSG_MAX_IF_NESTING, condstack_level);  // fatal: ends the run
    // Keeps the index inside the arrays should the report return; the deepest level is then
    // overwritten.
    condstack_level = MAX_IF_LEVEL;
  }
  condstack_states[condstack_level] = state ? 1 : 0;
  // Only the pointer is kept, so the name must outlive the open level.
  condstack_sources[condstack_level] = current_source ? current_source->name : "";
  condstack_lines[condstack_level] = current_source ? current_source->line : 0;
}

void condstack_skip_nested() { condstack_skipped++; }

void condstack_else_while_skipping() {
  // With a nonzero count the else belongs to a nested, skipped if and must change nothing.
  if (condstack_skipped == 0) condstack_states[condstack_level] = 1;
}

void condstack_else() {
  if (condstack_level > 0)
    condstack_states[condstack_level] = 0;
  else
    report_general(GMSG_ELSE_WITHOUT_IF);
}

void condstack_endif() {
  // With condstack_skipped at 2, two endifs bring it to 0 and the third closes the level.
  if (condstack_skipped > 0)
    condstack_skipped--;
  else if (condstack_level > 0)
    condstack_level--;
  else
    report_general(GMSG_ENDIF_WITHOUT_IF);
}

void condstack_check_closed() {
  // Names only the innermost open level, even when several are open.
  if (condstack_level > 0)
    report_general(GMSG_ENDIF_MISSING, condstack_sources[condstack_level], condstack_lines[condstack_level]);
}

namespace {

enum cond_test : uint8_t { TEST_NE, TEST_EQ, TEST_GT, TEST_GE, TEST_LT, TEST_LE };

void cond_value(char *s, cond_test test) {
  expr *tree = read_expr_pc_label(&s);
  taddr v = 0;
  if (!compute_expr(tree, &v, nullptr, 0)) {
    report_general(GMSG_NOT_CONSTANT);
    // A level is opened even after the error, so the matching endif still has one to close.
    condstack_push(0);
  } else {
    bool state = false;
    switch (test) {
      case TEST_NE: state = v != 0; break;
      case TEST_EQ: state = v == 0; break;
      // taddr is signed: with 16 bits, $FFFF is -1 and fails this test.
      case TEST_GT: state = v > 0; break;
      case TEST_GE: state = v >= 0; break;
      case TEST_LT: state = v < 0; break;
      case TEST_LE: state = v <= 0; break;
    }
    condstack_push(state ? 1 : 0);
  }
  discard_expr(tree);
  check_eol(s);
}

}  // namespace

void directive_if(char *s) { cond_value(s, TEST_NE); }
void directive_ifeq(char *s) { cond_value(s, TEST_EQ); }
void directive_ifgt(char *s) { cond_value(s, TEST_GT); }
void directive_ifge(char *s) { cond_value(s, TEST_GE); }
void directive_iflt(char *s) { cond_value(s, TEST_LT); }
void directive_ifle(char *s) { cond_value(s, TEST_LE); }

void condstack_if_defined(char *s, int want_defined, int identifier_expected) {
  char *name = read_symbol_name(&s);
  if (!name) {
    report_syntax(identifier_expected);
    return;
  }
  symbol *sym = lookup_symbol(name);
  free_mem(name);
  // A symbol only referenced so far is an import: not defined.
  int defined = sym && sym->type != SYM_IMP;
  // Both sides must be 0 or 1: an import gives 0, so ifndef assembles.
  condstack_push(defined == want_defined);
  check_eol(s);
}

void directive_else(char *s) {
  check_eol(s);
  condstack_else();
}

void directive_endif(char *s) {
  check_eol(s);
  condstack_endif();
}
