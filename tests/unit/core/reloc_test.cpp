// Relocation records: add_reloc's decisions, list order, pc-relative needs,
// the -pic check, symbol offsets, the unsupported-kind messages and the dump.
#include <gtest/gtest.h>

#include <string>

#include "atom.h"
#include "expr.h"  // num_leaf
#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"
#include "test_support.h"

namespace {

// Checks when a reference gets a relocation record, what the record holds and how it is reported.
// SetUp resets the global lists, symbol tables and counters, then makes a relocatable section, an
// org section and three symbols: a label in each section and an import. That order matters, since
// the labels need their sections and the sections need an empty list. Tests build lists with
// add_reloc or add_masked_reloc and pass the nodes on to the pic check, the offset, the error
// report or the dump. Errors are counted in the global error_count, which the tests compare from
// zero.
class Reloc : public ::testing::Test {
 protected:
  void SetUp() override {
    section_list = section_list_tail = active_section = nullptr;
    setup_symbol_tables();
    symbol_list = nullptr;
    symbol_mark = nullptr;
    addr_mask = mask_of(bytes_per_taddr);
    current_source = nullptr;
    current_listing = nullptr;
    error_count = warning_count = 0;
    error_limit = 0;
    pic_mode = 0;
    text = create_section(".text", "acrx", 1);
    org = open_org_section(0x100);
    text->pc = 0x10;
    local = set_label_symbol(text, "local");
    absolute = set_label_symbol(org, "absolute");
    ext = import_symbol("ext");
  }
  // Some tests provoke errors on purpose; clearing the counters keeps those from reaching whatever
  // runs next.
  void TearDown() override { error_count = warning_count = 0; }

  section *text = nullptr;
  section *org = nullptr;
  symbol *local = nullptr;
  symbol *absolute = nullptr;
  symbol *ext = nullptr;
};

TEST_F(Reloc, AllocDefaults) {
  reloc *r = alloc_reloc();
  EXPECT_EQ(r->byte_offset, 0u);
  EXPECT_EQ(r->bit_offset, 0u);
  EXPECT_EQ(r->bit_size, 0u);
  EXPECT_EQ(r->addend, 0);
  // All bits set, so a record made without a mask keeps the whole value.
  EXPECT_EQ(r->mask, taddr(-1));
  EXPECT_EQ(r->symbol, nullptr);
}

TEST_F(Reloc, AddFillsRecordSetsRefAndPrepends) {
  reloc_node *list = nullptr;
  // The numbers differ from one another, so swapped arguments would land in the wrong field and be
  // noticed.
  reloc_node *first = add_reloc(&list, ext, 5, RELOC_ABS, 1, 8, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(ext->flags & REF);
  EXPECT_EQ(first->type, RELOC_ABS);
  EXPECT_EQ(first->reloc->symbol, ext);
  EXPECT_EQ(first->reloc->addend, 5);
  EXPECT_EQ(first->reloc->bit_offset, 1u);
  EXPECT_EQ(first->reloc->bit_size, 8u);
  EXPECT_EQ(first->reloc->byte_offset, 3u);
  EXPECT_EQ(first->reloc->mask, taddr(-1));
  reloc_node *second = add_reloc(&list, local, 0, RELOC_PC, 0, 16, 0);
  // New nodes go in at the head, so walking the list meets the latest relocation first.
  EXPECT_EQ(list, second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(first->next, nullptr);
}

// An absolute label's address is final for absolute fields, but a distance to
// it from relocatable code is not: that relocation must survive.
TEST_F(Reloc, AbsoluteLabelKeepsOnlyPcRelativeRelocations) {
  struct Case {
    reloc_type type;
    bool kept;
  };
  const Case cases[] = {
      {RELOC_ABS, false}, {RELOC_UABS, false}, {RELOC_PC, true},
      {RELOC_PLTREL, true}, {RELOC_LOCALPC, true},
  };
  for (const Case &c : cases) {
    reloc_node *list = nullptr;
    // The rows share one symbol: a REF left by an earlier row would look like one set by this
    // call.
    absolute->flags &= ~REF;
    reloc_node *n = add_reloc(&list, absolute, 0x104, c.type, 0, 8, 0);
    EXPECT_EQ(n != nullptr, c.kept) << c.type;
    EXPECT_EQ(list != nullptr, c.kept) << c.type;
    // A dropped relocation must not mark the symbol as referenced either.
    EXPECT_EQ((absolute->flags & REF) != 0, c.kept) << c.type;
  }
}

TEST_F(Reloc, PcRelativeToAbsoluteLabelFromRelocatableCode) {
  // A backend's displacement to an org-section label from .text: the
  // distance is unknown, so the relocation must reach the output.
  ASSERT_EQ(pcrel_needs_reloc(absolute, text), 1);
  reloc_node *list = nullptr;
  reloc_node *n = add_reloc(&list, absolute, 0x100 - 4, RELOC_PC, 0, 32, 1);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->reloc->symbol, absolute);
  EXPECT_TRUE(absolute->flags & REF);
}

TEST_F(Reloc, MaskedRelocation) {
  reloc_node *list = nullptr;
  reloc_node *n = add_masked_reloc(&list, ext, 0, RELOC_ABS, 0, 8, 0, taddr(0xff00));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->reloc->mask, taddr(0xff00));
  // The masked form drops an absolute field against an absolute label just as add_reloc does.
  EXPECT_EQ(add_masked_reloc(&list, absolute, 0, RELOC_ABS, 0, 8, 0, 0xff), nullptr);
}

TEST_F(Reloc, PcrelNeedsReloc) {
  section *other = create_section(".data", "adrw", 1);
  symbol *weak_local = set_label_symbol(text, "weak_local");
  // Another definition may replace a weak label at link time, so its distance isn't final even
  // within its own section.
  weak_local->flags |= WEAK;
  struct Case {
    symbol *sym;
    section *from;
    int expected;
  };
  // The distance is known only if label and reference share a section: local needs no relocation
  // from .text but does from .data, and absolute needs none from the org section. The import and
  // the weak label need one in any case.
  const Case cases[] = {
      {local, text, 0},       {local, other, 1},     {ext, text, 1},
      {weak_local, text, 1},  {absolute, text, 1},   {absolute, org, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(pcrel_needs_reloc(c.sym, c.from), c.expected) << c.sym->name << " " << c.from->name;
  // An absolute label seen from a relocated block (absolute while it is open).
  text->flags |= SEC_ABSOLUTE;
  // The label still belongs to the org section, so the 0 comes from the flag on text and not from
  // a shared section.
  EXPECT_EQ(pcrel_needs_reloc(absolute, text), 0);
  text->flags &= ~SEC_ABSOLUTE;
}

// The expected text includes the position of the check within reloc, so moving that code means
// changing the pattern here.
TEST_F(Reloc, PcrelNeedsRelocOfExpressionSymbolIsFatal) {
  symbol *e = set_expr_symbol("e", num_leaf(1));
  EXPECT_EXIT(pcrel_needs_reloc(e, text), testing::ExitedWithCode(1),
              "internal error 0 in line 76 of reloc");
}

TEST_F(Reloc, PicCheckCountsAbsoluteKindsOnly) {
  reloc_node *list = nullptr;
  add_reloc(&list, ext, 0, RELOC_ABS, 0, 8, 0);
  add_reloc(&list, ext, 0, RELOC_PC, 0, 8, 1);
  add_reloc(&list, ext, 0, RELOC_UABS, 0, 8, 2);
  add_reloc(&list, ext, 0, RELOC_GOT, 0, 8, 3);
  testing::internal::CaptureStderr();
  check_pic_relocs(list);
  std::string err = testing::internal::GetCapturedStderr();
  // Of the four kinds only RELOC_ABS and RELOC_UABS count; the pc-relative and GOT ones pass.
  EXPECT_EQ(error_count, 2);
  EXPECT_TRUE(contains(err, "error 35: relocation not allowed")) << err;
  error_count = 0;
  check_pic_relocs(nullptr);
  EXPECT_EQ(error_count, 0);
}

// For a label the addend includes its address, so the offset is 0x18 - 0x10 = 8. An import has no
// address here and its addend is the offset.
TEST_F(Reloc, SymbolOffset) {
  reloc_node *list = nullptr;
  local->value = 0x10;
  reloc_node *to_label = add_reloc(&list, local, 0x18, RELOC_ABS, 0, 8, 0);
  reloc_node *to_import = add_reloc(&list, ext, 0x18, RELOC_ABS, 0, 8, 0);
  EXPECT_EQ(reloc_symbol_offset(to_label->reloc), 8);
  EXPECT_EQ(reloc_symbol_offset(to_import->reloc), 0x18);
}

TEST_F(Reloc, UnsupportedMessages) {
  reloc_node *list = nullptr;
  reloc_node *n = add_reloc(&list, ext, -2, RELOC_GOT, 0, 16, 0);
  testing::internal::CaptureStderr();
  report_unsupported_reloc(n);
  std::string err = testing::internal::GetCapturedStderr();
  // Mask and addend travel as 32-bit numbers, sign-extended from 16 bits.
  EXPECT_TRUE(contains(err, "error 3005: reloc type 3, size 16, mask 0xffffffff "
                             "(symbol ext + 0xfffffffe) not supported")) << err;
  // The names end at LAST_STANDARD_RELOC, which is 16, so 17 is the first kind past them and gets
  // the shorter message without symbol details.
  n->type = 17;
  testing::internal::CaptureStderr();
  report_unsupported_reloc(n);
  err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 3006: reloc type 17 not supported")) << err;
  EXPECT_EQ(error_count, 2);
}

// buf and len are only good once the stream is closed, so fclose must come before the copy. The
// buffer comes from the C library and is released with free, not free_mem.
std::string dump_of(reloc_type type, reloc *r) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  dump_reloc(f, type, r);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

// Supplies the symbol part of the expected dumps, so the Dump test doesn't depend on how a symbol
// is printed.
std::string symbol_dump(symbol *sym) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  dump_symbol(f, sym);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

TEST_F(Reloc, Dump) {
  reloc_node *list = nullptr;
  reloc_node *n = add_reloc(&list, ext, 16, RELOC_ABS, 0, 8, 3);
  char expected[64];
  // The bit range is printed as first and last bit: offset 0 with size 8 gives 0-7, and further
  // down offset 4 with size 12 gives 4-15.
  snprintf(expected, sizeof expected, "rabs(3,0-7,0x%llx,0x10,",
           static_cast<unsigned long long>(addr_mask));
  EXPECT_EQ(dump_of(n->type, n->reloc), expected + symbol_dump(ext) + ") ");
  n->reloc->addend = -1;
  n->reloc->bit_offset = 4;
  n->reloc->bit_size = 12;
  // The addend -1 is cut to the address width, so it prints the same digits as the full mask.
  snprintf(expected, sizeof expected, "rpc(3,4-15,0x%llx,0x%llx,",
           static_cast<unsigned long long>(addr_mask), static_cast<unsigned long long>(addr_mask));
  EXPECT_EQ(dump_of(RELOC_PC, n->reloc), expected + symbol_dump(ext) + ") ");
  // The kind comes from the argument, not from the record, so one record can be dumped as any
  // kind; 40 has no name.
  EXPECT_EQ(dump_of(40, n->reloc), "unknown reloc(" + symbol_dump(ext) + ") ");
}

TEST(RelocNames, Table) {
  const char *expected[] = {"none",  "abs",    "pc",    "got",     "gotrel",  "gotoff",
                            "globdat", "plt",  "pltrel", "pltoff", "sd",      "uabs",
                            "localpc", "loadrel", "copy", "jmpslot", "secoff"};
  // Stops the build if a kind is added or removed without updating this list. Order matters as
  // well, since reloc_names is indexed by the kind's number.
  static_assert(sizeof expected / sizeof expected[0] == LAST_STANDARD_RELOC + 1);
  for (int i = 0; i <= LAST_STANDARD_RELOC; i++) EXPECT_STREQ(reloc_names[i], expected[i]);
}

}  // namespace
