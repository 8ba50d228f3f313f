// The toolbox every module uses: allocation, the doubly linked list, integer,
// floating-point and bit-field values in byte buffers, the output-file
// writers, alignment arithmetic and small string helpers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "cpu.h"  // fixes the taddr width before core_types.h

struct space_block;

// Allocation. None of these returns null: an exhausted heap is the fatal
// "out of memory". Under -debug every block carries a header of two host
// words, the second holding the block's size.
void *alloc_mem(size_t n);
void *alloc_zeroed(size_t n);
void *realloc_mem(void *block, size_t n);
void free_mem(void *block);
// A large block of n bytes that goes back to the system when freed (mapped
// pages where the host has them), not to the heap; free_pages takes the same n.
void *alloc_pages(size_t n);
void free_pages(void *block, size_t n);
// Asks the system for the writable pages of [from, to), all of one mapping,
// now (the pages that from falls in up to the one to falls in): a page first written costs a fault, and many pages supplied at once
// cost about half as much each. Only a hint; where the system has no such
// request, the pages come one fault at a time as before.
void populate_pages(void *from, void *to);

// The list header doubles as two sentinel nodes (head = {first, null_word},
// tail = {null_word, last}); nodes and headers are accessed through each
// other's layout, so the node type is exempt from type-based aliasing.
#if defined(__GNUC__) || defined(__clang__)
#define RUVO_MAY_ALIAS __attribute__((__may_alias__))
#else
#define RUVO_MAY_ALIAS
#endif

struct RUVO_MAY_ALIAS list_node {
  list_node *next;
  list_node *prev;
};

struct RUVO_MAY_ALIAS list {
  list_node *first;      // first member, or the tail sentinel when empty
  list_node *null_word;  // the tail sentinel's next: always null
  list_node *last;       // last member, or the head sentinel when empty
};

void list_init(list *l);
list_node *list_add_tail(list *l, list_node *node);
list_node *list_remove_head(list *l);
void list_remove(list_node *node);

// Integer values in byte buffers; a nonzero flag means big-endian.
uint64_t read_value(int big_endian, const uint8_t *buf, size_t n);
uint8_t *write_value(int big_endian, uint8_t *buf, size_t n, uint64_t value);
uint8_t *write_value_ext(int big_endian, uint8_t *buf, size_t pad, size_t n, uint64_t value);
uint64_t read_bits(int big_endian, const uint8_t *buf, int container_bits, int offset, int width);
void write_bits(int big_endian, uint8_t *buf, int container_bits, int offset, int width,
                uint64_t value);
int bits_overflow(int is_signed, int bits, uint64_t value);
int count_ones(taddr value);
// Low n bytes of the value in the build's target byte order.
void store_taddr(uint8_t *buf, taddr value, size_t n);
// The value's ULEB128 or SLEB128 bytes (at most 10) written to out; their count.
size_t write_uleb128(uint8_t *out, uint64_t value);
size_t write_sleb128(uint8_t *out, int64_t value);
// The value of the ULEB128 or SLEB128 bytes at *p, which moves past them.
uint64_t read_uleb128(const uint8_t **p);
int64_t read_sleb128(const uint8_t **p);

// Floating point.
uint8_t *write_ieee32(int big_endian, uint8_t *buf, floatval value);
uint8_t *write_ieee64(int big_endian, uint8_t *buf, floatval value);
uint8_t *write_ext96(int big_endian, uint8_t *buf, floatval value);
int float_in_range(floatval value, int bits);

// Output-file writers; any failed write is the fatal "write error".
void file_put8(FILE *f, uint32_t value);
void file_put16(FILE *f, uint32_t value, int big_endian);
void file_put32(FILE *f, uint32_t value, int big_endian);
void file_put_block(FILE *f, const void *buf, size_t n);
void file_put_space(FILE *f, const space_block *sb);
void file_put_zeros(FILE *f, size_t n);
void file_align(FILE *f, taddr pos, taddr alignment);
taddr file_put_padding(FILE *f, const atom *a, const section *sec, taddr pc);
// Receives padding bytes, in pieces.
using padding_sink = void (*)(const uint8_t *bytes, size_t n, void *ctx);
// The padding bytes before an atom: its alignment's fill, no-operation
// instructions for alignment without a fill in code, else the section's pattern.
void put_padding(const atom *a, const section *sec, taddr_unsigned padding, padding_sink put,
                 void *ctx);
int64_t file_size(FILE *f);

// Alignment and sizes, in the build's taddr arithmetic (wrapping).
// Ones in the bits of the object's addresses: in a build with object formats
// bytes_per_taddr of them (a 32-bit object in the 64-bit taddr build has
// fewer than taddr), else all of taddr.
uint64_t address_width_mask();
taddr align_padding(taddr value, taddr alignment);
taddr align_padding_exp(taddr value, int n);
// pc moved past the padding that a's alignment asks for (atom_aligned_pc in
// atom.h takes the common unaligned atom inline).
taddr padded_pc(const atom *a, taddr pc);
taddr get_symbol_value(symbol *sym);
taddr get_symbol_size(symbol *sym);
taddr get_section_size(const section *sec);

// Strings.
int is_abs_path(const char *path);
int compare_nocase(const char *a, const char *b);
int compare_nocase_n(const char *a, const char *b, size_t n);
char *copy_string(const char *text);
char *copy_string_n(const char *text, size_t n);
char *lower_string(char *text);
int is_graphic_string(const char *text);
