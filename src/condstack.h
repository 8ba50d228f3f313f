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

// The conditional directives read alike in both syntaxes; each handler gets
// the statement after the directive name. The value tests open a level on
// how a constant compares with zero: if (and ifne) not 0, ifeq 0, ifgt above,
// ifge 0 or above, iflt below, ifle 0 or below.
void directive_if(char *s);
void directive_ifeq(char *s);
void directive_ifgt(char *s);
void directive_ifge(char *s);
void directive_iflt(char *s);
void directive_ifle(char *s);
// ifdef (want_defined 1) and ifndef (0); a missing name is the syntax's own
// "identifier expected" row, given as identifier_expected.
void condstack_if_defined(char *s, int want_defined, int identifier_expected);
void directive_else(char *s);
void directive_endif(char *s);
