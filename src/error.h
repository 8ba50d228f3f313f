// Numbered messages: the four tables, the printer, counters and limits.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct source;
struct atom;

struct message_entry {
  const char *text;
  uint32_t flags;
};

constexpr uint32_t MSG_ERROR = 0x1;
constexpr uint32_t MSG_WARNING = 0x2;
constexpr uint32_t MSG_FATAL = 0x10;
constexpr uint32_t MSG_INFO = 0x20;
constexpr uint32_t MSG_DISABLED = 0x40;
constexpr uint32_t MSG_NO_POSITION = 0x100;
// The kind of a fatal row.
constexpr uint32_t MSG_FATAL_ERROR = MSG_FATAL | MSG_ERROR;

// Rows of general_messages and output_messages by name; each value is the
// row index that report_general and report_output take.
enum general_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "general_messages.def"
#undef MESSAGE
  general_message_rows
};
enum output_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "output_messages.def"
#undef MESSAGE
  output_message_rows
};

extern int error_count;
extern int warning_count;

// The general and output tables; the syntax and backend tables are
// syntax_messages and cpu_messages, owned by those modules.
extern message_entry general_messages[];
extern const int general_message_count;
extern message_entry output_messages[];
extern const int output_message_count;

// The last message printed with a current source, for the repeat filter.
extern source *last_message_source;
extern int last_message_line;
extern int last_message_number;
// Grows to the largest line buffer echoed; never freed.
extern char *echo_buffer;
extern size_t echo_buffer_size;

// Each takes a table index (shown number minus the table's base): a name
// of the table's enum.
void report_general(int n, ...);
void report_syntax(int n, ...);
void report_cpu(int n, ...);
void report_output(int n, ...);
// Like report_output, positioned at the atom's source and line.
void report_output_at_atom(int n, atom *a, ...);
void print_message(int n, va_list args, message_entry *table, int base);

// -nowarn= with a shown number.
void suppress_warning(int shown);
void suppress_table_warning(message_entry *table, int shown, int base, int count);

// Replace the flags of the listed rows; the index list ends with 0.
void set_general_message_flags(uint32_t flags, ...);
void set_syntax_message_flags(uint32_t flags, ...);
void set_cpu_message_flags(uint32_t flags, ...);

// Prints the source's name in double quotes: include directory and file
// name for a file, the expansion's own name otherwise.
void print_source_name(FILE *f, source *src);

// Internal inconsistency: general message 5 with the check's number and the
// reporting module's path; never returns.
[[noreturn]] void internal_error(int where, const char *module);
