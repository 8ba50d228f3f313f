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

// The hash of a key, as the Nocase and Sized forms of lookup take it.
template <bool Nocase, bool Sized>
inline size_t key_hash(const char *key, size_t len) {
  if constexpr (Sized)
    return hash_bytes<Nocase>(key, len);
  else
    return Nocase ? string_hash_nocase(key) : string_hash(key);
}

// The first record of the chain from e with the key's name, or null; *passed
// counts the records passed by.
template <bool Nocase, bool Sized, typename E, E *E::*Next>
E *find_in_chain(E *e, size_t h, const char *key, size_t len, int *passed) {
  for (; e; e = e->*Next) {
    // An entry keeps the hash it was inserted under, folded or not as the
    // run's case rule was; only an exact lookup can compare with it, as a
    // folding one must still find names entered in another case. A record
    // may keep only the hash's low bits; the key's are cut to the same width.
    if constexpr (!Nocase) {
      if (e->hash != static_cast<decltype(e->hash)>(h)) {
        ++*passed;
        continue;
      }
    }
    bool match;
    if constexpr (Sized)
      match = Nocase ? equal_nocase_len(e->name, key, len) : equal_exact_len(e->name, key, len);
    else
      match = Nocase ? equal_nocase(e->name, key) : equal_exact(e->name, key);
    if (match) return e;
    ++*passed;
  }
  return nullptr;
}

template <bool Nocase, bool Sized>
int lookup(hash_table *t, const char *key, size_t len, hash_data *data) {
  size_t h = key_hash<Nocase, Sized>(key, len);
  hash_entry *e = find_in_chain<Nocase, Sized, hash_entry, &hash_entry::next>(
      t->buckets[bucket_of(t, h)], h, key, len, &t->collisions);
  if (!e) return 0;
  *data = e->data;
  return 1;
}

template <bool Nocase, bool Sized>
hash_link *lookup_link(link_table *t, const char *key, size_t len) {
  size_t h = key_hash<Nocase, Sized>(key, len);
  int passed = 0;
  return find_in_chain<Nocase, Sized, hash_link, &hash_link::hash_next>(
      t->buckets[h & (t->size - 1)], h, key, len, &passed);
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

// Moves the chains of old (old_size buckets) into fresh, where bucket(hash)
// places each record. Each chain is reversed first and then pushed record by
// record onto the new chains, so that records of one name keep their order
// (the newest first), as lookups and removals rely on.
template <typename E, E *E::*Next, typename Bucket>
void rechain(E **old, size_t old_size, E **fresh, Bucket bucket) {
  for (size_t b = 0; b < old_size; b++) {
    E *reversed = nullptr;
    for (E *e = old[b], *next; e; e = next) {
      next = e->*Next;
      e->*Next = reversed;
      reversed = e;
    }
    for (E *e = reversed, *next; e; e = next) {
      next = e->*Next;
      E **to = &fresh[bucket(e->hash)];
      e->*Next = *to;
      *to = e;
    }
  }
}

// Doubles the buckets.
void grow_table(hash_table *t) {
  size_t n = 2 * t->size;
  hash_entry **fresh = static_cast<hash_entry **>(alloc_zeroed(n * sizeof(hash_entry *)));
  hash_entry **old = t->buckets;
  size_t old_size = t->size;
  t->buckets = fresh;
  t->size = n;
  rechain<hash_entry, &hash_entry::next>(old, old_size, fresh,
                                         [t](size_t h) { return bucket_of(t, h); });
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

void init_link_table(link_table *t, size_t n) {
  // A power of two: the bucket is the hash's low bits.
  size_t size = 1;
  while (size < n) size *= 2;
  t->buckets = static_cast<hash_link **>(alloc_zeroed(size * sizeof(hash_link *)));
  t->size = size;
  t->count = 0;
}

void link_insert(link_table *t, hash_link *l) {
  l->hash = static_cast<uint32_t>(insert_hash(l->name));
  hash_link **head = &t->buckets[l->hash & (t->size - 1)];
  l->hash_next = *head;
  *head = l;
  if (++t->count <= t->size) return;
  // Doubled, as grow_table doubles a hash_table.
  size_t n = 2 * t->size;
  hash_link **fresh = static_cast<hash_link **>(alloc_zeroed(n * sizeof(hash_link *)));
  rechain<hash_link, &hash_link::hash_next>(t->buckets, t->size, fresh,
                                            [n](size_t h) { return h & (n - 1); });
  free_mem(t->buckets);
  t->buckets = fresh;
  t->size = n;
}

void link_remove(link_table *t, hash_link *l) {
  for (hash_link **at = &t->buckets[l->hash & (t->size - 1)]; *at; at = &(*at)->hash_next) {
    if (*at != l) continue;
    *at = l->hash_next;
    t->count--;
    return;
  }
  internal_error(87, "symtab");
}

hash_link *link_lookup(link_table *t, const char *name) {
  if (ignore_case) return lookup_link<true, false>(t, name, 0);
  return lookup_link<false, false>(t, name, 0);
}

hash_link *link_lookup_len(link_table *t, const char *name, size_t len) {
  if (ignore_case) return lookup_link<true, true>(t, name, len);
  return lookup_link<false, true>(t, name, len);
}
