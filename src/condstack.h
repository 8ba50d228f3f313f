// The conditional-assembly stack shared by both syntax modules: one assemble
// or skip state per open "if" level, and the if-directives met while skipping.
#pragma once

// The highest level that can be opened; level 0 is always assembling.
constexpr int MAX_IF_LEVEL = 62;
constexpr int CONDSTACK_SLOTS = 64;

extern int condstack_level;
extern signed char condstack_states[CONDSTACK_SLOTS];
extern const char *condstack_sources[CONDSTACK_SLOTS];
extern int condstack_lines[CONDSTACK_SLOTS];
extern int condstack_skipped;

void condstack_init();
int condstack_state();
void condstack_push(int state);
void condstack_skip_nested();
void condstack_else_while_skipping();
void condstack_else();
void condstack_endif();
void condstack_check_closed();
