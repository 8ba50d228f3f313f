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
