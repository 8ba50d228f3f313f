// What the std line parser (syntax.cpp) and the std directives
// (directives.cpp) share: the directive table, the module's option flags,
// the keyword lists in their dotted and plain forms, the operand scanner
// and the rows of the syntax message table.
#pragma once
#include "ruvo.h"

// One row of the directive table: the name without its dot and the handler,
// which gets the statement after the name and the blanks behind it.
struct directive_entry {
  const char *name;
  void (*handler)(char *s);
};

// Defined with the handlers; setup_syntax hashes the names, the row index
// being the data stored under each name.
extern const directive_entry directive_table[];
extern const int directive_count;
// The row of the directive named by the len characters at name, in any
// case; -1 for none.
int directive_row(const char *name, size_t len);

// Module state, set by the options (and .abort).
extern int align_data;          // -align
extern int dot_not_needed;      // -nodotneeded
extern int no_escapes;          // -noesc
extern int alloc_commons;       // -ac
extern taddr small_data_limit;  // -sdlimit=, -1 when not given
extern int assembly_aborted;    // set by .abort: every further line is ignored

// directives.cpp defines the keyword lists (the dotted ones declared in
// syntax_interface.h and the plain ones below) and the active_* selectors.
// The undotted keyword lists, used instead of the dotted ones of
// syntax_interface.h under -nodotneeded.
extern const keyword_list plain_macro_end_keywords[];
extern const keyword_list plain_repeat_start_keywords[];
extern const keyword_list plain_repeat_end_keywords[];
// The list in force: dotted, or plain when dot_not_needed is set.
const keyword_list *active_macro_end_keywords();
const keyword_list *active_repeat_start_keywords();
const keyword_list *active_repeat_end_keywords();

// Reads a directive name at *s (dotted, or bare under -nodotneeded) and
// returns its row, cursor moved past the name; -1 and cursor unchanged when
// there is none.
int find_directive(char **s);
// 1 when s begins with a directive, whose handler has then run; else 0.
int dispatch_directive(char *s);
// The NUL, '#' or depth-0 ',' that ends the operand starting at s; warns
// about unbalanced parentheses.
char *find_operand_end(char *s);

// Rows of syntax_messages by name; the value is the row that report_syntax
// takes (shown = 1001 + row).
enum std_syntax_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "syntax_messages.def"
#undef MESSAGE
  std_syntax_message_rows
};
