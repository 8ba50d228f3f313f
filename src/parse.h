// The parse module's readers of source text: escape sequences, identifiers
// and symbol names, label definitions, file and other names, quoted strings.
// They work in place on NUL-terminated line text; the strings they return are
// new (alloc_mem) and freed by the caller.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core_types.h"

// At a backslash: stores the byte the sequence stands for (when out is not
// null) and returns the position after it. With escapes off the byte is the
// backslash itself and only the backslash is consumed.
char *read_escape(char *s, char *out);

// Position after the identifier at s, or null when none starts there.
char *skip_ident(char *s);
// A copy of the identifier at *s, cursor moved after it; null (cursor
// unchanged) when none.
char *read_ident(char **s);
// A local label's full name (the syntax module's scan_local_label) or an
// identifier.
char *read_symbol_name(char **s);
// A label name followed by an optional colon; a colon is required when
// colon_required is set or the text starts with white space.
char *read_label_def(char **s, int colon_required);
// A quoted name (quotes removed, no escapes) or a word up to white space, a
// comma or the comment character; blanks after it are passed over.
char *read_name(char **s);

// Counts the characters of the string delimited by delim at s (escapes and
// doubled delimiters count once); returns the position after it.
char *check_quoted(char *s, char delim, size_t *count);
// Stores each character of the string as an element of width / 8 bytes, low
// byte first; returns the position after the string.
char *copy_quoted(uint8_t *buf, char *s, char delim, int width);
// The string at *s as a new data_block of width-bit elements; null (cursor
// unchanged) for a one-character string, left to the expression parser.
data_block *quoted_to_data(char **s, char delim, int width);

// 1 when the text up to end is one parenthesised group with blanks around it.
int is_parenthesized(char *s, char *end);
// Position of the terminating NUL.
char *line_end(char *s);
// Moves back over the white space before s; stops at a NUL.
char *back_over_blanks(char *s);

// ---------------------------------------------------------------------------
// Source files, include directories, the line reader, macros, repeat blocks
// and structures. Records of the input side are in source.h.

#include <cstdio>

struct source;
struct source_text;
struct include_dir;
struct keyword_list;
struct section;

// One entry of a list of texts: macro parameter names, defaults, repeat
// values. The text is stored inline after the record, NUL-terminated.
struct macro_arg {
  macro_arg *next;
  int len;  // MACRO_ARG_NO_TEXT for an entry without text (a required parameter)
  char *text() { return reinterpret_cast<char *>(this + 1); }
  const char *text() const { return reinterpret_cast<const char *>(this + 1); }
};
constexpr int MACRO_ARG_NO_TEXT = 0xffff;

// One macro definition, never freed.
struct macro {
  macro *next;     // macro_list, newest first
  char *name;      // lower-cased when nocase_macros is set
  char *text;      // body start in the defining text; null after a name conflict
  int size;        // body length, set when the end keyword is found
  source *defsrc;  // source holding the definition
  int defline;     // line of the macro directive
  int num_argnames;  // -1 when the directive gave no parameter text
  macro_arg *argnames;
  macro_arg *defaults;  // one entry per parameter; MACRO_ARG_NO_TEXT = required
  int vararg;           // index of the rest-of-line parameter, -1 for none
  int recursions;       // expansions of this macro being read now
};

// Parameter index that stands for the repeat variable of irp/irpc.
constexpr int REPEAT_VAR_INDEX = 10000;
// Repeat kinds, held in repeat_kind apart from the count, so that no count
// can be taken for an irp or irpc list.
constexpr int REPEAT_NONE = -1;  // no repeat block is being collected
constexpr int REPEAT_COUNT = 0;  // rept: repeat_count passes (none when 0 or less)
constexpr int REPEAT_IRP = -100;
constexpr int REPEAT_IRPC = -101;

// Module state.
extern hash_table *macro_hash;
extern macro *macro_list;
extern macro *defining_macro;
extern int nocase_macros;
extern const keyword_list *block_end_keywords;  // null when no body is collected
extern int block_end_min_len;
extern const keyword_list *block_nest_keywords;  // repeats only
extern int repeat_kind;        // REPEAT_COUNT, REPEAT_IRP, REPEAT_IRPC or REPEAT_NONE
extern int repeat_count;       // passes of a REPEAT_COUNT block
extern char *repeat_var_name;  // owned once handed to begin_repeat
extern char *repeat_values;
extern char *block_body_start;
extern source *block_origin_source;
extern int block_origin_line;
extern hash_table *structure_hash;
extern section *open_structure_section;
extern section *structure_prev_section;

// Include directories and files.
include_dir *add_include_dir(const char *path);
FILE *open_in_dir(const char *prefix, const char *dir, const char *name, const char *mode);
// below_input_dir (when given) is set to 1 when the file was found below
// input_dir joined with the directory.
FILE *search_include_dirs(const char *name, const char *mode, include_dir **found,
                          int *below_input_dir = nullptr);
// Makes the file the current source (read once, shared by later includes);
// null when nothing is to be read (not found, or -ignore-mult-inc).
source *include_file(const char *name);
// The command-line input: opened at the path exactly as given, never searched
// through the include directories; otherwise like include_file.
source *include_input_file(const char *path);
// incbin: the file's bytes from offset, at most length of them (0 = all), as
// one data atom of the current section.
void include_raw_file(const char *name, taddr offset, taddr length);
// The include and incdir directives, which both syntaxes read alike: a
// name, the end check, then include_file or add_include_dir. Without a name
// include does nothing at all.
void directive_include(char *s);
void directive_incdir(char *s);

// The source stack and the line reader.
source *create_source(const char *name, source_text *st, char *text, int size);
void stop_source(source *src);
// The next logical line (in the current source's line buffer, valid until the
// next call), or null at the end of all input.
char *next_line();
int keyword_list_min_len(const keyword_list *list);
const keyword_list *keyword_list_match(const char *text, const char *end, const keyword_list *list);
int file_line_number();

// Macros.
macro *define_macro(const char *name, const keyword_list *end_keywords, char *params);
macro *lookup_macro(const char *name, int len);
// Records a name entered into macro_hash, for lookup_macro's quick refusal.
void note_macro_name(const char *name);
// 1 when name is a macro: its expansion is now the current source.
int call_macro(const char *name, int len, char **quals, int *qual_lens, int num_quals, char *args);
// Appends a copy of start..end (no text when start is null) to *list.
macro_arg *append_macro_arg(macro_arg **list, const char *start, const char *end);
int macro_keyword_index(source *src, const char *name, int len);
// Copies a bound argument into buf: its length, 0 when none, -1 when room is
// too small.
int fetch_macro_param(source *src, int index, char *buf, size_t room);
int exit_macro();
int delete_macro(const char *name);
int fetch_macro_qual(source *src, int index, char *buf, size_t room);

// Repeat blocks: kind REPEAT_COUNT with a count (rept), or REPEAT_IRP /
// REPEAT_IRPC with the variable's name and the value text (count unused).
// var_name and values come from alloc_mem and are handed over (not copied).
void begin_repeat(int kind, int count, char *var_name, char *values,
                  const keyword_list *nest_keywords, const keyword_list *end_keywords);
void run_repeat(char *end);

// Set-up and structures.
int setup_parse();
int open_structure(const char *name);
int close_structure(section **prev);
section *lookup_structure(const char *name, int len);
