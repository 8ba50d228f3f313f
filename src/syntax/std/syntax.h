// std syntax: the core's compile-time configuration points that this syntax
// module fixes.
#pragma once
#include <cstdint>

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
// Blanks are isspace of the C locale. Every name and blank of every line goes
// through these tests, so each is one table load.
struct char_class_table {
  uint8_t cls[256];
  static constexpr uint8_t id_start = 1, id_inner = 2, blank = 4;
  constexpr char_class_table() : cls() {
    for (int c = 0; c < 256; c++) {
      bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      bool digit = c >= '0' && c <= '9';
      if (letter || c == '_' || c == '$' || c == '.' || c == '@') cls[c] |= id_start;
      if (letter || digit || c == '.' || c == '_' || c == '$') cls[c] |= id_inner;
      if (c == ' ' || (c >= '\t' && c <= '\r')) cls[c] |= blank;
    }
  }
};
inline constexpr char_class_table char_classes;

inline bool is_id_start(char c) {
  return (char_classes.cls[static_cast<uint8_t>(c)] & char_class_table::id_start) != 0;
}
inline bool is_id_char(char c) {
  return (char_classes.cls[static_cast<uint8_t>(c)] & char_class_table::id_inner) != 0;
}
// A lone start character that is no identifier by itself.
inline bool is_id_lone_forbidden(char c) { return c == '_' || c == '$' || c == '.' || c == '@'; }

// The syntax hook that every reader calls between tokens, inline here so
// that the common case, no blank at all, costs one test.
inline char *skip_blanks(char *s) {
  while (char_classes.cls[static_cast<uint8_t>(*s)] & char_class_table::blank) s++;
  return s;
}
