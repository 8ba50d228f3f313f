// oldstyle syntax: the core's compile-time configuration points that this
// syntax module fixes.
#pragma once
#define SYNTAX_DIR "syntax/oldstyle"
#define MAX_MACRO_ARGS 35
#define HAVE_PARAM_QUALIFIERS 0
#define HAVE_SKIP_PARAM_NAME 1
#define HAVE_SKIP_EXPR_BLANKS 1
#define HAVE_REPEAT_COUNTER 1
#define HAVE_MACRO_CALL_HOOK 0
#define DEFAULT_PC_SYMBOL_CHAR '*'

// Identifier rule: ".", "_" or a letter first, then "_", letters and digits.
inline bool is_id_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
}
inline bool is_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// A lone "_" or "." is no identifier.
inline bool is_id_lone_forbidden(char c) { return c == '_' || c == '.'; }
