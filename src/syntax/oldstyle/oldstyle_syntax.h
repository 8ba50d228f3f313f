// What the oldstyle line parser (syntax.cpp) and the oldstyle directives
// (directives.cpp) share: the directive table, the module's option flags,
// the keyword lists, the operand scanner and the rows of the message table.
#pragma once
#include "ruvo.h"

// The z80 build is the oldstyle build with 32-bit addresses. Its dialect
// separates statements with ':', keeps the quote of "af'", and reads '#'
// and '&' as hexadecimal and '@' as binary prefixes.
constexpr bool z80_dialect = RUVO_TADDR_BITS == 32;

// One row of the directive table: the name without a dot and the handler,
// which gets the statement after the name and the blanks behind it.
struct directive_entry {
  const char *name;
  void (*handler)(char *s);
};

extern const directive_entry directive_table[];
extern const int directive_count;

// Module state, set by the options (and the end directive).
extern int dot_directives;       // -dotdir
extern int auto_export;          // -autoexp
extern taddr org_option;         // -org=, -1 when not given
extern int blank_ends_operands;  // -i
extern int no_c_prefixes;        // -noc
extern int no_intel_suffixes;    // -noi
extern int end_directive_seen;   // end: every further statement is ignored

// The keyword lists in force: dotted under -dotdir, else plain.
const keyword_list *active_macro_end_keywords();
const keyword_list *active_repeat_start_keywords();
const keyword_list *active_repeat_end_keywords();

// The directive row of the word at *s (past blanks), cursor moved past the
// word; -1 and cursor unchanged when there is none.
int find_directive(char **s);
// The NUL or depth-0 ',' that ends the operand at s; cuts the text at a
// comment (and, with -i, at a blank) and warns about parentheses.
char *find_operand_end(char *s);
// The origin directive, also run by the origin forms of label lines.
void directive_org(char *s);

inline bool at_statement_end(char c) { return c == '\0' || c == ';'; }

// Rows of syntax_messages (report_syntax takes the row; shown = 1001 + row).
enum oldstyle_syntax_message : int {
  OMSG_SYNTAX_ERROR = 0,         // unused
  OMSG_INVALID_EXTENSION = 1,    // unused
  OMSG_NO_SPACE_BEFORE_OPS = 2,  // unused
  OMSG_TOO_MANY_CLOSING_PARENS = 3,
  OMSG_MISSING_CLOSING_PARENS = 4,
  OMSG_MISSING_OPERAND = 5,
  OMSG_GARBAGE_AT_EOL = 6,
  OMSG_CHAR_EXPECTED = 7,  // %c
  OMSG_INVALID_DATA_OPERAND = 8,
  OMSG_COMMA_EXPECTED = 9,
  OMSG_IDENTIFIER_EXPECTED = 10,
  OMSG_INVALID_NUMERIC_EXPANSION = 11,
  OMSG_UNEXPECTED_WITHOUT = 12,  // two %s: the end word and its opening word
  OMSG_ALIGNMENT_TOO_BIG = 21,
  OMSG_LABEL_ALREADY_DEFINED = 22,  // %s
  OMSG_SKIPPING_INSTRUCTION = 23,
  OMSG_STRING_CUT = 24,  // %d
};
