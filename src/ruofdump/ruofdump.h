// ruofdump: reads one RUOF object held in memory and prints its header,
// sections with their relocations, and symbol table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// One symbol record as read; name points into the file buffer.
struct dump_symbol {
  uint64_t offset;  // file offset of the record
  const char *name;
  int64_t type;
  int64_t flags;
  int64_t section_index;
  int64_t size;
  int64_t value;  // sign-extended
};

// One section record as read; name points into the file buffer.
struct dump_section {
  uint64_t offset;  // file offset of the record
  const char *name;
  int64_t total_size;
  int64_t file_size;
};

// Thrown by the readers after they printed why the dump stops; caught in
// dump_ruof_buffer, so it never leaves the dump program's reader.
struct dump_stop {
  int status;
};

extern const uint8_t *file_buffer;
extern size_t file_size;
extern size_t read_cursor;
extern int64_t dump_bits_per_byte;
extern int64_t dump_bytes_per_word;
extern uint64_t dump_address_mask;

// Every buffer and table is taken through this; a test swaps it to make an
// allocation fail.
extern void *(*dump_alloc)(size_t bytes);

// Packed number at read_cursor, advancing it; throws dump_stop after the
// corrupt-file message when it runs past the end of the file.
int64_t read_packed_number(bool sign_extend);
// Moves read_cursor past a NUL-terminated string, or the corrupt-file stop.
void skip_cstring();

// Prints the report of the object in buf[0..size) on out, messages on err;
// returns the exit status (0 after a complete report, 1 otherwise).
int dump_ruof_buffer(const uint8_t *buf, size_t size, FILE *out, FILE *err);
// Reads the named file whole and dumps it; returns the exit status.
int dump_ruof_file(const char *name, FILE *out, FILE *err);
// The command line: exactly one argument, the object file's name.
int ruofdump_main(int argc, char **argv, FILE *out, FILE *err);

extern const char ruofdump_version[];
