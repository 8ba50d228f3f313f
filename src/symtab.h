// Chained hash tables from names to one opaque word, and the string hash
// they are built on. Every name-keyed table of the assembler is one of these.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core_types.h"

// The word an entry carries: a record pointer or an index, as the table's
// owner decides.
union hash_data {
  void *ptr;
  size_t idx;
};

struct hash_entry {
  const char *name;  // the caller's text, not copied: must outlive the entry
  hash_data data;
  hash_entry *next;  // next entry of the same bucket
  size_t hash;       // the name's full hash: most entries of a chain are passed
                     // without reading their names, which lie elsewhere in memory
};

struct hash_table {
  hash_entry **buckets;
  size_t size;     // bucket count, fixed at creation unless growth is allowed
  int collisions;  // insert collisions under -debug, plus entries passed by lookups
  size_t count;    // entries
  size_t grow_at;  // 0: never grows; else the count past which it doubles
};

hash_table *create_hash_table(size_t n);
// Lets the table double its buckets whenever it holds more entries than
// buckets, so that a table of a program's labels keeps short chains however
// long the program is. Lookups find what they found before.
void allow_hash_growth(hash_table *table);

// h = h * 33 + c from 5381, in the host's size_t.
size_t string_hash(const char *text);
size_t string_hash_len(const char *text, size_t n);
size_t string_hash_nocase(const char *text);
size_t string_hash_len_nocase(const char *text, size_t n);

// Head insertion, no duplicate check; folded hash when ignore_case is set.
hash_entry *hash_insert(hash_table *table, const char *name, hash_data data);
// Unlinks and frees the newest entry of that name; a missing name is fatal.
void hash_remove(hash_table *table, const char *name, int nocase);

// 1 and *data for the newest entry of that name, 0 (and *data untouched) when
// none. The plain forms fold when ignore_case is set; the _nocase forms always
// fold. The _len forms take a key of len bytes that need not be terminated;
// the entry's name must end where the key ends.
int hash_lookup(hash_table *table, const char *name, hash_data *data);
int hash_lookup_nocase(hash_table *table, const char *name, hash_data *data);
int hash_lookup_len(hash_table *table, const char *name, size_t len, hash_data *data);
int hash_lookup_len_nocase(hash_table *table, const char *name, size_t len, hash_data *data);

// A record that is its own entry of a link_table: where a table holds
// many records that carry their name anyway (the symbols), none needs an
// entry of its own.
struct hash_link {
  const char *name;  // the record's own; must outlive its linking
  hash_link *hash_next;
  // The low 32 bits of the hash as hash_insert takes it (folded when
  // ignore_case was set): enough for the bucket of any table that fits in
  // memory, and for passing most records of a chain without their names.
  uint32_t hash;
  // Free for the holder: a derived record cannot reuse the base's tail
  // padding, so a word of its own goes here.
  uint32_t index;
};

// Chained hash_link records; the buckets double whenever it holds more
// records than buckets. Lookups answer as hash_lookup and hash_lookup_len.
struct link_table {
  hash_link **buckets;
  size_t size;  // a power of two
  size_t count;
};

// Buckets for n records, rounded up to a power of two.
void init_link_table(link_table *t, size_t n);
// Head insertion, no duplicate check.
void link_insert(link_table *t, hash_link *l);
// Unlinks the record itself; one that is not linked is fatal.
void link_remove(link_table *t, hash_link *l);
hash_link *link_lookup(link_table *t, const char *name);
hash_link *link_lookup_len(link_table *t, const char *name, size_t len);
