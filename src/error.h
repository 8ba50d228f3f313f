// Numbered messages: the four tables, the printer, counters and limits.
#pragma once
#include <cstdint>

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

extern int error_count;
extern int warning_count;

// Each takes a table index (shown number minus the table's base).
void report_general(int n, ...);
void report_syntax(int n, ...);
void report_cpu(int n, ...);
void report_output(int n, ...);
void suppress_warning(int shown);

// Internal inconsistency: general message 5 with the check's number and the
// reporting module's path; never returns.
[[noreturn]] void internal_error(int where, const char *module);
