// oldstyle syntax: the core's compile-time configuration points that this
// syntax module fixes.
#pragma once
#include <cstdint>

#define SYNTAX_DIR "syntax/oldstyle"
#define MAX_MACRO_ARGS 35
#define HAVE_PARAM_QUALIFIERS 0
#define HAVE_SKIP_PARAM_NAME 1
#define HAVE_SKIP_EXPR_BLANKS 1
#define HAVE_REPEAT_COUNTER 1
#define HAVE_MACRO_CALL_HOOK 0
#define DEFAULT_PC_SYMBOL_CHAR '*'

// Identifier rule: ".", "_" or a letter first, then "_", letters and digits;
// a lone "_" or "." is none. Blanks are isspace of the C locale. Every name
// and blank of every line goes through these tests, so each is one load.
struct char_class_table {
  uint8_t cls[256];
  static constexpr uint8_t id_start = 1, id_inner = 2, blank = 4, hex = 8;
  // Nothing find_operand_end looks at: not a blank, NUL, ',', ';', a
  // parenthesis or a quote.
  static constexpr uint8_t operand_plain = 16;
  constexpr char_class_table() : cls() {
    for (int c = 0; c < 256; c++) {
      bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      bool digit = c >= '0' && c <= '9';
      if (letter || c == '_' || c == '.') cls[c] |= id_start;
      if (letter || digit || c == '_') cls[c] |= id_inner;
      if (c == ' ' || (c >= '\t' && c <= '\r')) cls[c] |= blank;
      if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) cls[c] |= hex;
      if (!(cls[c] & blank) && c != 0 && c != ',' && c != ';' && c != '(' && c != ')' &&
          c != '\'' && c != '"')
        cls[c] |= operand_plain;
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
inline bool is_id_lone_forbidden(char c) { return c == '_' || c == '.'; }

inline char *skip_blanks(char *s) {
  while (char_classes.cls[static_cast<uint8_t>(*s)] & char_class_table::blank) s++;
  return s;
}
