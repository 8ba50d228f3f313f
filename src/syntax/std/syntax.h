// std syntax: the core's compile-time configuration points that this syntax
// module fixes.
#pragma once
#define SYNTAX_DIR "syntax/std"
#define MAX_MACRO_ARGS 64
#define HAVE_PARAM_QUALIFIERS 1
#define HAVE_SKIP_PARAM_NAME 0
#define HAVE_SKIP_EXPR_BLANKS 0
#define HAVE_REPEAT_COUNTER 0
#define HAVE_MACRO_CALL_HOOK 1
#define DEFAULT_PC_SYMBOL_CHAR '.'

// Identifier rule of the core's name reader: a letter or one of "_$.@" first,
// then letters, digits and "._$". A lone "_", "$", "." or "@" is no identifier.
inline bool is_id_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c == '.' ||
         c == '@';
}
inline bool is_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '$';
}
// A lone start character that is no identifier by itself.
inline bool is_id_lone_forbidden(char c) { return c == '_' || c == '$' || c == '.' || c == '@'; }
