// Chained hash tables. Lookups run for every name of every line, so the
// comparisons are inlined here rather than going through the string helpers.
#include "ruvo.h"

namespace {

// tolower of the C locale, the only one the assembler runs in.
struct lower_table {
  uint8_t map[256];
  constexpr lower_table() : map() {
    for (int i = 0; i < 256; i++) map[i] = static_cast<uint8_t>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  }
};
constexpr lower_table lower_of;

inline uint8_t fold(char c) { return lower_of.map[static_cast<uint8_t>(c)]; }

inline size_t bucket_of(const hash_table *t, size_t h) {
  // Every table of the system has a power-of-two size; the mask gives the
  // same bucket as the modulo without a division.
  size_t n = t->size;
  return (n & (n - 1)) == 0 ? (h & (n - 1)) : h % n;
}

inline bool equal_exact(const char *a, const char *b) {
  while (*a && *a == *b) {
    a++;
    b++;
  }
  return *a == *b;
}

inline bool equal_nocase(const char *a, const char *b) {
  while (*a && fold(*a) == fold(*b)) {
    a++;
    b++;
  }
  return fold(*a) == fold(*b);
}

// The entry's name must hold exactly the key's len bytes.
inline bool equal_exact_len(const char *name, const char *key, size_t len) {
  for (size_t i = 0; i < len; i++) {
    if (name[i] == 0 || name[i] != key[i]) return false;
  }
  return name[len] == 0;
}

inline bool equal_nocase_len(const char *name, const char *key, size_t len) {
  for (size_t i = 0; i < len; i++) {
    if (name[i] == 0 || fold(name[i]) != fold(key[i])) return false;
  }
  return name[len] == 0;
}

// h = h * 33 + c over n bytes, two bytes a step (h * 33 * 33 + a * 33 + b):
// the same value modulo the width in fewer instructions, as the names looked
// up on every line are a few bytes long.
template <bool Nocase>
inline size_t hash_bytes(const char *text, size_t n) {
  auto at = [text](size_t i) -> size_t {
    return Nocase ? fold(text[i]) : static_cast<uint8_t>(text[i]);
  };
  size_t h = 5381;
  size_t i = 0;
  for (; i + 2 <= n; i += 2) h = h * 1089u + at(i) * 33u + at(i + 1);
  if (i < n) h = h * 33u + at(i);
  return h;
}

template <bool Nocase, bool Sized>
int lookup(hash_table *t, const char *key, size_t len, hash_data *data) {
  size_t h;
  if constexpr (Sized)
    h = hash_bytes<Nocase>(key, len);
  else
    h = Nocase ? string_hash_nocase(key) : string_hash(key);
  for (hash_entry *e = t->buckets[bucket_of(t, h)]; e; e = e->next) {
    // An entry keeps the hash it was inserted under, folded or not as the
    // run's case rule was; only an exact lookup can compare with it, as a
    // folding one must still find names entered in another case.
    if constexpr (!Nocase) {
      if (e->hash != h) {
        t->collisions++;
        continue;
      }
    }
    bool match;
    if constexpr (Sized)
      match = Nocase ? equal_nocase_len(e->name, key, len) : equal_exact_len(e->name, key, len);
    else
      match = Nocase ? equal_nocase(e->name, key) : equal_exact(e->name, key);
    if (match) {
      *data = e->data;
      return 1;
    }
    t->collisions++;
  }
  return 0;
}

}  // namespace

hash_table *create_hash_table(size_t n) {
  if (n == 0) n = 1;  // a bucket count of 0 would divide by zero
  hash_table *t = static_cast<hash_table *>(alloc_mem(sizeof(hash_table)));
  t->buckets = static_cast<hash_entry **>(alloc_zeroed(n * sizeof(hash_entry *)));
  t->size = n;
  t->collisions = 0;
  t->count = 0;
  t->grow_at = 0;
  return t;
}

void allow_hash_growth(hash_table *table) { table->grow_at = table->size; }

namespace {

// The hash an entry is inserted under: folded when ignore_case is set.
size_t insert_hash(const char *name) {
  return ignore_case ? string_hash_nocase(name) : string_hash(name);
}

// Doubles the buckets. Each chain is reversed first and then pushed entry by
// entry onto the new chains, so that entries of one name keep their order
// (the newest first), as lookups and removals rely on.
void grow_table(hash_table *t) {
  size_t n = 2 * t->size;
  hash_entry **fresh = static_cast<hash_entry **>(alloc_zeroed(n * sizeof(hash_entry *)));
  hash_entry **old = t->buckets;
  size_t old_size = t->size;
  t->buckets = fresh;
  t->size = n;
  for (size_t b = 0; b < old_size; b++) {
    hash_entry *reversed = nullptr;
    for (hash_entry *e = old[b], *next; e; e = next) {
      next = e->next;
      e->next = reversed;
      reversed = e;
    }
    for (hash_entry *e = reversed, *next; e; e = next) {
      next = e->next;
      size_t nb = bucket_of(t, e->hash);
      e->next = fresh[nb];
      fresh[nb] = e;
    }
  }
  free_mem(old);
  t->grow_at = n;
}

}  // namespace

size_t string_hash(const char *text) {
  size_t h = 5381;
  for (; *text; text++) h = h * 33 + static_cast<uint8_t>(*text);
  return h;
}

size_t string_hash_len(const char *text, size_t n) { return hash_bytes<false>(text, n); }

size_t string_hash_nocase(const char *text) {
  size_t h = 5381;
  for (; *text; text++) h = h * 33 + fold(*text);
  return h;
}

size_t string_hash_len_nocase(const char *text, size_t n) { return hash_bytes<true>(text, n); }

hash_entry *hash_insert(hash_table *table, const char *name, hash_data data) {
  size_t h = insert_hash(name);
  size_t b = bucket_of(table, h);
  hash_entry *e = static_cast<hash_entry *>(alloc_mem(sizeof(hash_entry)));
  e->name = name;
  e->hash = h;
  e->data = data;
  e->next = table->buckets[b];
  if (debug_mode && e->next) table->collisions++;
  table->buckets[b] = e;
  if (++table->count > table->grow_at && table->grow_at) grow_table(table);
  return e;
}

void hash_remove(hash_table *table, const char *name, int nocase) {
  size_t b = bucket_of(table, nocase ? string_hash_nocase(name) : string_hash(name));
  for (hash_entry **link = &table->buckets[b]; *link; link = &(*link)->next) {
    hash_entry *e = *link;
    if (nocase ? equal_nocase(e->name, name) : equal_exact(e->name, name)) {
      *link = e->next;
      free_mem(e);
      table->count--;
      return;
    }
  }
  internal_error(86, "symtab");
}

int hash_lookup(hash_table *table, const char *name, hash_data *data) {
  if (ignore_case) return lookup<true, false>(table, name, 0, data);
  return lookup<false, false>(table, name, 0, data);
}

int hash_lookup_nocase(hash_table *table, const char *name, hash_data *data) {
  return lookup<true, false>(table, name, 0, data);
}

int hash_lookup_len(hash_table *table, const char *name, size_t len, hash_data *data) {
  if (ignore_case) return lookup<true, true>(table, name, len, data);
  return lookup<false, true>(table, name, len, data);
}

int hash_lookup_len_nocase(hash_table *table, const char *name, size_t len, hash_data *data) {
  return lookup<true, true>(table, name, len, data);
}
