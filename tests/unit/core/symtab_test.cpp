// Hash tables: the string hash, head insertion, lookups exact, folded and by
// length, removal, and the collision counter; tables of linked records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "ruvo.h"
#include "symtab.h"

namespace {

// Wraps a number as entry data, so that a lookup's result tells which insertion it came from.
hash_data idx(size_t i) {
  hash_data d;
  d.idx = i;
  return d;
}

// Restores the driver settings a test changes.
struct settings_guard {
  // The members copy the globals on construction, so a guard must be declared before the test
  // changes them. The destructor also runs when a failed ASSERT leaves the test early.
  int case_setting = ignore_case;
  int debug_setting = debug_mode;
  ~settings_guard() {
    ignore_case = case_setting;
    debug_mode = debug_setting;
  }
};

TEST(StringHash, ExactValues) {
  struct row {
    const char *text;
    uint64_t hash64;
    uint32_t hash32;
  };
  // The hash starts at 5381 and for each byte multiplies by 33 and adds it: "a" gives 5381 * 33 +
  // 97 = 177670. The short names fit in 32 bits; the long one wraps and needs a value for each
  // width.
  static const row rows[] = {
      {"", 5381, 5381},
      {"a", 177670, 177670},
      {"abc", 193485963, 193485963},
      {"mov", 193499479, 193499479},
      {"symbol_with_a_long_name", 16732319328910421509ull, 740011525u},
  };
  for (const row &r : rows) {
    // The arithmetic wraps at the width of size_t, so the expected value follows the platform.
    size_t want = sizeof(size_t) == 8 ? static_cast<size_t>(r.hash64) : r.hash32;
    EXPECT_EQ(string_hash(r.text), want) << r.text;
    EXPECT_EQ(string_hash_len(r.text, std::strlen(r.text)), want) << r.text;
  }
}

// The sized forms take two bytes a step: every prefix length, odd and even,
// must give the byte-by-byte value.
TEST(StringHash, SizedFormsAgreeForEveryLength) {
  const char text[] = "MovL_\xff.$9Zq";
  // The folded text written out by hand: only M, L and Z change, while 0xff and the punctuation
  // stay.
  const char lower[] = "movl_\xff.$9zq";
  // sizeof counts the terminator, so n runs from 0 to 11, the full length.
  for (size_t n = 0; n < sizeof text; n++) {
    size_t exact = 5381, folded = 5381;
    for (size_t i = 0; i < n; i++) {
      exact = exact * 33 + static_cast<uint8_t>(text[i]);
      folded = folded * 33 + static_cast<uint8_t>(lower[i]);
    }
    EXPECT_EQ(string_hash_len(text, n), exact) << n;
    EXPECT_EQ(string_hash_len_nocase(text, n), folded) << n;
  }
}

TEST(StringHash, BytesAreUnsignedAndFoldingLowersEveryByte) {
  // Where char is signed, adding the byte without a cast would add -1 instead of 255.
  EXPECT_EQ(string_hash("\xff"), size_t{5381} * 33 + 255);
  EXPECT_EQ(string_hash_nocase("MoV"), string_hash("mov"));
  EXPECT_EQ(string_hash_len("movl", 3), string_hash("mov"));
  EXPECT_EQ(string_hash_len_nocase("MOVL", 3), string_hash("mov"));
  EXPECT_EQ(string_hash_len("abc", 0), size_t{5381});
  EXPECT_NE(string_hash("Mov"), string_hash("mov"));
}

// Bucket heads must start as null, since a walk along a chain ends there.
TEST(HashTable, CreateGivesEmptyBuckets) {
  hash_table *t = create_hash_table(64);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->size, size_t{64});
  EXPECT_EQ(t->collisions, 0);
  for (size_t i = 0; i < t->size; i++) EXPECT_EQ(t->buckets[i], nullptr);
}

TEST(HashTable, InsertPlacesEntryInItsBucketWithoutCopyingTheName) {
  settings_guard g;
  ignore_case = 0;
  static const char name[] = "label";
  for (size_t size : {size_t{16}, size_t{1000}}) {  // power of two and not
    hash_table *t = create_hash_table(size);
    hash_entry *e = hash_insert(t, name, idx(7));
    // The bucket is the hash modulo the size, for 1000 as well as for 16.
    EXPECT_EQ(t->buckets[string_hash(name) % size], e);
    // Compared as pointers: the table keeps the caller's string, so a name has to live as long as
    // its entry. Hence the static array.
    EXPECT_EQ(e->name, name);
    EXPECT_EQ(e->data.idx, size_t{7});
    EXPECT_EQ(e->next, nullptr);
  }
}

// A second insertion of a name hides the first without replacing it, and each removal uncovers the
// next older one. The entry y must survive both removals.
TEST(HashTable, LookupFindsNewestAndRemoveTakesNewestFirst) {
  settings_guard g;
  ignore_case = 0;
  hash_table *t = create_hash_table(256);
  hash_insert(t, "x", idx(1));
  hash_insert(t, "y", idx(10));
  hash_insert(t, "x", idx(2));
  // No entry holds 99, so it shows whether a lookup wrote its result.
  hash_data d = idx(99);
  ASSERT_EQ(hash_lookup(t, "x", &d), 1);
  EXPECT_EQ(d.idx, size_t{2});
  hash_remove(t, "x", 0);
  ASSERT_EQ(hash_lookup(t, "x", &d), 1);
  EXPECT_EQ(d.idx, size_t{1});
  hash_remove(t, "x", 0);
  d = idx(99);
  EXPECT_EQ(hash_lookup(t, "x", &d), 0);
  EXPECT_EQ(d.idx, size_t{99});  // untouched on a miss
  ASSERT_EQ(hash_lookup(t, "y", &d), 1);
  EXPECT_EQ(d.idx, size_t{10});
}

TEST(HashTable, RemoveFromTheMiddleOfAChain) {
  settings_guard g;
  ignore_case = 0;
  // A single bucket puts all names into one chain. Insertion is at the head, so the order is c, b,
  // a, and removing b has to join its two neighbours.
  hash_table *t = create_hash_table(1);
  hash_insert(t, "a", idx(1));
  hash_insert(t, "b", idx(2));
  hash_insert(t, "c", idx(3));
  hash_remove(t, "b", 0);
  hash_data d;
  EXPECT_EQ(hash_lookup(t, "b", &d), 0);
  EXPECT_EQ(hash_lookup(t, "a", &d), 1);
  EXPECT_EQ(hash_lookup(t, "c", &d), 1);
  hash_remove(t, "C", 1);  // folded removal
  EXPECT_EQ(hash_lookup(t, "c", &d), 0);
}

TEST(HashTableDeathTest, RemovingAMissingNameIsFatal) {
  hash_table *t = create_hash_table(8);
  hash_insert(t, "here", idx(1));
  // The message carries a source line, so edits above that check in the symtab code change the
  // expected text.
  EXPECT_EXIT(hash_remove(t, "gone", 0), testing::ExitedWithCode(1),
              "internal error 0 in line 86 of symtab");
  // With the last argument 0 the case must match, so HERE counts as missing.
  EXPECT_EXIT(hash_remove(t, "HERE", 0), testing::ExitedWithCode(1), "symtab");
}

TEST(HashTable, CaseFoldingFollowsIgnoreCase) {
  settings_guard g;
  hash_data d;

  ignore_case = 0;
  // Each table is filled and searched under one setting. Switching in between would look for names
  // in the buckets of a different hash.
  hash_table *exact = create_hash_table(65536);
  hash_insert(exact, "LABEL", idx(1));
  EXPECT_EQ(hash_lookup(exact, "Label", &d), 0);
  EXPECT_EQ(hash_lookup(exact, "LABEL", &d), 1);
  EXPECT_EQ(hash_lookup_len(exact, "Label", 5, &d), 0);

  ignore_case = 1;
  hash_table *folded = create_hash_table(65536);
  hash_insert(folded, "LABEL", idx(2));
  EXPECT_EQ(hash_lookup(folded, "Label", &d), 1);
  EXPECT_EQ(d.idx, size_t{2});
  // Only the first 5 bytes count, so the colon is not part of the key.
  EXPECT_EQ(hash_lookup_len(folded, "label:", 5, &d), 1);
  // Removal takes the folding as an argument instead of reading the global, so the setting used
  // for the insertion is passed on.
  hash_remove(folded, "label", ignore_case);
  EXPECT_EQ(hash_lookup(folded, "LABEL", &d), 0);
}

// These lookups fold the key, so they reach entries stored in lower case even while ignore_case is
// 0. An entry stored in capitals may sit in a different bucket then.
TEST(HashTable, NocaseLookupsFindLowerCaseEntriesInEverySetting) {
  settings_guard g;
  ignore_case = 0;
  hash_table *t = create_hash_table(32768);
  hash_insert(t, "mov", idx(5));
  hash_data d;
  EXPECT_EQ(hash_lookup_nocase(t, "MOV", &d), 1);
  EXPECT_EQ(d.idx, size_t{5});
  EXPECT_EQ(hash_lookup_len_nocase(t, "MoV ax", 3, &d), 1);
  EXPECT_EQ(hash_lookup(t, "MOV", &d), 0);
}

TEST(HashTable, LengthLookupsNeedTheEntryToEndWithTheKey) {
  settings_guard g;
  ignore_case = 0;
  hash_table *t = create_hash_table(1);  // one chain: every entry is compared
  hash_insert(t, "mov", idx(1));
  hash_insert(t, "movl", idx(2));
  // The empty name is an ordinary entry and can be found with length 0.
  hash_insert(t, "", idx(3));
  struct row {
    const char *key;
    size_t len;
    int found;
    size_t data;
  };
  // "movl" with length 3 is the key mov and finds 1; with length 0 it is the empty name and finds
  // 3. "mo" begins two entries and "movlx" extends one, and neither may match.
  static const row rows[] = {
      {"movl", 3, 1, 1}, {"movl", 4, 1, 2}, {"mo", 2, 0, 0},
      {"movlx", 5, 0, 0}, {"x", 0, 1, 3},   {"movl", 0, 1, 3},
  };
  for (const row &r : rows) {
    // Preset to a value no row expects, so a miss must leave it at 99.
    hash_data d = idx(99);
    EXPECT_EQ(hash_lookup_len(t, r.key, r.len, &d), r.found) << r.key << "/" << r.len;
    EXPECT_EQ(d.idx, r.found ? r.data : size_t{99}) << r.key << "/" << r.len;
    d = idx(99);
    EXPECT_EQ(hash_lookup_len_nocase(t, r.key, r.len, &d), r.found) << r.key << "/" << r.len;
  }
}

TEST(HashTable, LookupsCountEveryEntryPassed) {
  settings_guard g;
  ignore_case = 0;
  debug_mode = 0;
  // Head insertion into one bucket gives the chain c, b, a, target.
  hash_table *t = create_hash_table(1);
  hash_insert(t, "target", idx(1));
  hash_insert(t, "a", idx(2));
  hash_insert(t, "b", idx(3));
  hash_insert(t, "c", idx(4));
  EXPECT_EQ(t->collisions, 0);
  hash_data d;
  EXPECT_EQ(hash_lookup(t, "target", &d), 1);
  // Three entries stand before target, so 3 are counted. Finding c at the head adds none, and the
  // miss passes all four: 3 + 4 = 7.
  EXPECT_EQ(t->collisions, 3);
  EXPECT_EQ(hash_lookup(t, "c", &d), 1);
  EXPECT_EQ(t->collisions, 3);
  EXPECT_EQ(hash_lookup_nocase(t, "missing", &d), 0);
  EXPECT_EQ(t->collisions, 7);
}

TEST(HashTable, InsertsCountOnlyOccupiedBucketsUnderDebug) {
  settings_guard g;
  ignore_case = 0;
  debug_mode = 1;
  hash_table *t = create_hash_table(1);
  hash_insert(t, "first", idx(1));
  EXPECT_EQ(t->collisions, 0);
  hash_insert(t, "second", idx(2));
  EXPECT_EQ(t->collisions, 1);
  debug_mode = 0;
  // The bucket is occupied this time as well, but with debug_mode off an insertion leaves the
  // counter alone.
  hash_insert(t, "third", idx(3));
  EXPECT_EQ(t->collisions, 1);
}

}  // namespace

namespace {

// A growing table doubles past two entries per bucket and still finds every
// name, the newest entry of a name first, exact or folded, and removes the
// newest.
TEST(HashTable, GrowthKeepsLookupsAndOrder) {
  settings_guard g;
  for (int fold = 0; fold <= 1; fold++) {
    ignore_case = fold;
    hash_table *t = create_hash_table(4);
    // Growth has to be allowed for each table; without this call the size stays fixed.
    allow_hash_growth(t);
    // Static because the entries keep pointers to these names. Eight bytes hold the longest, N199,
    // with its terminator.
    static char names[200][8];
    for (int i = 0; i < 200; i++) {
      std::snprintf(names[i], sizeof names[i], "N%d", i);
      hash_insert(t, names[i], idx(size_t(i)));
    }
    static char twice[] = "N7";
    hash_insert(t, twice, idx(1000));  // a second, newer entry of one name
    // At two entries per bucket 201 entries need at least 101 buckets; doubling from 4 gets there
    // at 128.
    EXPECT_GE(t->size, size_t{101}) << fold;
    EXPECT_EQ(t->count, size_t{201});
    hash_data d;
    for (int i = 0; i < 200; i++) {
      ASSERT_EQ(hash_lookup(t, names[i], &d), 1) << names[i];
      // Index 7 has two entries, and the newer one answers with 1000.
      EXPECT_EQ(d.idx, i == 7 ? size_t{1000} : size_t(i)) << names[i];
    }
    if (fold) {
      EXPECT_EQ(hash_lookup(t, "n150", &d), 1);
      EXPECT_EQ(d.idx, size_t{150});
    }
    // Takes the newer entry, so the older one with 7 answers again and the count falls to 200.
    hash_remove(t, "N7", fold);
    ASSERT_EQ(hash_lookup(t, "N7", &d), 1);
    EXPECT_EQ(d.idx, size_t{7});
    EXPECT_EQ(t->count, size_t{200});
  }
}

TEST(HashTable, FixedTablesDoNotGrow) {
  hash_table *t = create_hash_table(2);
  static char names[20][8];
  for (int i = 0; i < 20; i++) {
    std::snprintf(names[i], sizeof names[i], "F%d", i);
    hash_insert(t, names[i], idx(size_t(i)));
  }
  // All 20 entries stay in 2 buckets, ten to a chain on average.
  EXPECT_EQ(t->size, size_t{2});
}

// Records linked into a table answer as entries do: the newest of a name,
// folded where ignore_case is set, by length, through growth; removal takes
// the record itself, wherever it stands in its chain.
TEST(LinkTable, LookupsRemovalAndGrowth) {
  settings_guard g;
  for (int fold = 0; fold <= 1; fold++) {
    ignore_case = fold;
    link_table t;
    init_link_table(&t, 3);
    // The requested 3 is rounded up to 4, the next power of two.
    EXPECT_EQ(t.size, size_t{4});
    static char names[200][8];
    // The table links the caller's records instead of allocating entries, so they must outlive
    // their use in it. The one beyond 200 is for the second L7.
    static hash_link links[201];
    for (int i = 0; i < 200; i++) {
      std::snprintf(names[i], sizeof names[i], "L%d", i);
      // Each round writes the records afresh, so no link from the previous table is carried over.
      links[i] = hash_link{names[i], nullptr, 0, 0};
      link_insert(&t, &links[i]);
    }
    links[200] = hash_link{names[7], nullptr, 0, 0};  // a second, newer record of one name
    link_insert(&t, &links[200]);
    // At least one bucket per record, a tighter bound than the two entries per bucket of the
    // growing hash table.
    EXPECT_GE(t.size, size_t{201}) << fold;
    EXPECT_EQ(t.count, size_t{201});
    for (int i = 0; i < 200; i++)
      EXPECT_EQ(link_lookup(&t, names[i]), &links[i == 7 ? 200 : i]) << names[i];
    // Four bytes of L150x make L150, and two of L15 below make L1.
    EXPECT_EQ(link_lookup_len(&t, "L150x", 4), &links[150]);
    EXPECT_EQ(link_lookup_len(&t, "L15", 2), &links[1]);
    EXPECT_EQ(link_lookup(&t, "l150"), fold ? &links[150] : nullptr);
    EXPECT_EQ(link_lookup(&t, "L200"), nullptr);
    // Removal goes by the record's address, not its name, so the newer L7 is passed over and still
    // answers afterwards.
    link_remove(&t, &links[7]);  // the older record of the name
    EXPECT_EQ(link_lookup(&t, "L7"), &links[200]);
    link_remove(&t, &links[200]);
    EXPECT_EQ(link_lookup(&t, "L7"), nullptr);
    // Two of the 201 records were removed.
    EXPECT_EQ(t.count, size_t{199});
  }
}

TEST(LinkTableDeathTest, RemovingAnUnlinkedRecordIsFatal) {
  link_table t;
  init_link_table(&t, 4);
  static char name[] = "free";
  static hash_link l{name, nullptr, 0, 0};
  // The record was never inserted, so its hash is filled in by hand; the search then looks in the
  // bucket the name belongs to and finds nothing.
  l.hash = string_hash(name);
  EXPECT_EXIT(link_remove(&t, &l), testing::ExitedWithCode(1),
              "internal error 0 in line 87 of symtab");
}

}  // namespace
