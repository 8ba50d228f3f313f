// The fixed-name operations and data every syntax module provides to the
// core and the backend. Optional ones follow the HAVE_* points of syntax.h.
#pragma once
#include "cpu.h"
#include "syntax.h"
#include "error.h"

struct keyword_list {
  int len;
  const char *name;
};

// A stretch of source text: a macro argument or a keyword name.
struct text_span {
  int len;
  char *text;
};

extern char line_comment_char;
extern const char *default_section_name;
extern const char *default_section_attrs;
extern const char *syntax_banner;
extern hash_table *directive_hash;
extern const keyword_list macro_end_keywords[];
extern const keyword_list repeat_start_keywords[];
extern const keyword_list repeat_end_keywords[];
extern message_entry syntax_messages[];
extern const int syntax_message_count;

int setup_syntax();
int parse_syntax_option(char *opt);
void parse_lines();
char *skip_blanks(char *s);
void check_eol(char *s);
char *scan_radix_prefix(char *s, int *radix);
char *scan_radix_suffix(char *start, char *end);
char *scan_local_label(char **s);
char *scan_macro_argument(macro *m, char *s, text_span *arg, text_span *keyword);
int expand_macro_escape(source *src, char **s, char *d, size_t room);
#if HAVE_PARAM_QUALIFIERS
char *read_param_qualifier(macro *m, int n, char *name, char *s);
void macro_call_hook(source *src);
#endif
#if HAVE_SKIP_PARAM_NAME
char *skip_param_name(char *s);
#endif
#if HAVE_SKIP_EXPR_BLANKS
char *skip_expr_blanks(char *s);
#endif
