// The conditional-assembly stack: one state per open level, the place each
// level was opened, and the if-directives counted while skipping.
#include "condstack.h"

#include "ruvo.h"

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
    condstack_level = MAX_IF_LEVEL;
  }
  condstack_states[condstack_level] = state ? 1 : 0;
  condstack_sources[condstack_level] = current_source ? current_source->name : "";
  condstack_lines[condstack_level] = current_source ? current_source->line : 0;
}

void condstack_skip_nested() { condstack_skipped++; }

void condstack_else_while_skipping() {
  if (condstack_skipped == 0) condstack_states[condstack_level] = 1;
}

void condstack_else() {
  if (condstack_level > 0)
    condstack_states[condstack_level] = 0;
  else
    report_general(GMSG_ELSE_WITHOUT_IF);
}

void condstack_endif() {
  if (condstack_skipped > 0)
    condstack_skipped--;
  else if (condstack_level > 0)
    condstack_level--;
  else
    report_general(GMSG_ENDIF_WITHOUT_IF);
}

void condstack_check_closed() {
  if (condstack_level > 0)
    report_general(GMSG_ENDIF_MISSING, condstack_sources[condstack_level], condstack_lines[condstack_level]);
}
