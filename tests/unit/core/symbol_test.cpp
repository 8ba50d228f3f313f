// Symbols: definition, redefinition, local and temporary names, rollback,
// internal symbols, the dump, and register symbols where the build has them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <string>

#include "ruvo.h"

namespace {

// Counts messages since its construction. The counters are global and keep running from test to
// test, so each check works on the difference from the values captured here. Errors raised before
// the object exists are not seen, which is why it usually stands after the setup calls.
struct Msgs {
  int e0 = error_count, w0 = warning_count;
  int errors() const { return error_count - e0; }
  int warnings() const { return warning_count - w0; }
};

// Exit predicate for EXPECT_EXIT. It accepts any exit status but not death by a signal, so the
// tests using it pin the message and leave the code open.
bool ended(int status) { return WIFEXITED(status); }

// Runs dump_symbol into a memory stream and returns the text. buf and len are settled once the
// stream is closed, so fclose comes before the copy. The buffer that open_memstream allocates
// belongs to the caller and is freed last.
std::string dumped(symbol *sym) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  dump_symbol(f, sym);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

// Compares pointers, not names, so it can tell a detached copy from the listed symbol of the same
// name.
bool listed(symbol *sym) {
  for (symbol *s = symbol_list; s; s = s->next)
    if (s == sym) return true;
  return false;
}

class SymbolTest : public ::testing::Test {
 protected:
  // The symbol code keeps its state in globals, so whatever one test leaves in them would reach
  // the next. The text section is created last, after the section list has been emptied.
  void SetUp() override {
    setup_symbol_tables();
    symbol_list = nullptr;
    symbol_mark = nullptr;
    pc_dummy_symbol = nullptr;
    section_list = section_list_tail = nullptr;
    active_section = nullptr;
    current_source = nullptr;
    recent_global_label = "";
    ignore_case = 0;
    label_check = 0;
    error_limit = 0;  // the tests count many errors
    // Shifting a 64-bit value by 64 is undefined, so that width gets its ones directly. With 32
    // bits the other branch gives (1 << 32) - 1 = 0xffffffff.
    addr_mask = RUVO_TADDR_BITS == 64 ? ~uint64_t{0} : (uint64_t{1} << RUVO_TADDR_BITS) - 1;
    text = create_section(".text", "acrwx", 1);
  }

  // Moves the section's pc first, because the label takes its value from there. The pc stays where
  // it was put.
  symbol *label_at(section *sec, const char *name, taddr pc) {
    sec->pc = pc;
    return set_label_symbol(sec, name);
  }

  section *text;
};

// A reference ahead of the definition creates an import. The later label must reuse that record,
// since expressions may already point to it, and must keep the flags collected in between.
TEST_F(SymbolTest, ImportBecomesTheLabelInPlace) {
  symbol *imp = import_symbol("fwd");
  EXPECT_EQ(imp->type, SYM_IMP);
  EXPECT_EQ(imp->value, 0);
  EXPECT_EQ(import_symbol("fwd"), imp);
  imp->flags |= EXPORT | USED_IN_EXPR;
  symbol *lab = label_at(text, "fwd", 0x24);
  EXPECT_EQ(lab, imp);
  EXPECT_EQ(lab->type, SYM_LAB);
  EXPECT_EQ(lab->section, text);
  EXPECT_EQ(lab->value, 0x24);
  EXPECT_EQ(lab->flags & (EXPORT | USED_IN_EXPR), EXPORT | USED_IN_EXPR);
  EXPECT_TRUE(text->flags & SEC_HAS_LABELS);
  EXPECT_STREQ(recent_global_label, "fwd");
  // One record in the list and nothing behind it: the definition added no second entry.
  EXPECT_EQ(symbol_list, lab);
  EXPECT_EQ(lab->next, nullptr);
}

// A second definition is an error but still returns a usable symbol at the new position. The name,
// the list and the old value stay with the first one.
TEST_F(SymbolTest, LabelRedefinitionMovesADetachedCopy) {
  symbol *first = label_at(text, "twice", 0x10);
  expr *size = num_leaf(4);
  symbol_extra_of(first)->size = size;
  Msgs m;
  // The text is captured because the counter alone would not tell which error was raised.
  testing::internal::CaptureStderr();
  symbol *second = label_at(text, "twice", 0x20);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.errors(), 1);
  EXPECT_NE(err.find("error 75"), std::string::npos) << err;
  EXPECT_NE(second, first);
  EXPECT_EQ(second->value, 0x20);
  EXPECT_EQ(first->value, 0x10);
  EXPECT_EQ(lookup_symbol("twice"), first);
  EXPECT_FALSE(listed(second));
  // The copy starts with the first one's extras but keeps its own.
  ASSERT_NE(second->extra, nullptr);
  EXPECT_NE(second->extra, first->extra);
  EXPECT_EQ(symbol_size(second), size);
  // Writing to the copy's extras must not show in the first symbol, whose alignment was never set
  // and so reads 0.
  symbol_extra_of(second)->align = 8;
  EXPECT_EQ(symbol_align(first), 0);
}

TEST_F(SymbolTest, ExpressionSymbolRedefinitions) {
  // Each row defines one name twice, by set or by equate, and gives the errors that the second
  // definition adds.
  const struct {
    const char *what;
    int equate_first, equate_second;
    int errors;
  } cases[] = {
      {"set after set", 0, 0, 0},
      {"equate after set", 0, 1, 1},
      {"set after equate", 1, 0, 1},
      {"equate after equate", 1, 1, 2},  // message 68 from both checks
  };
  for (auto &c : cases) {
    // The two flags give each row its own name, x_00 to x_11, so that no row meets a symbol left
    // by another.
    std::string name = std::string("x_") + std::to_string(c.equate_first) + std::to_string(c.equate_second);
    auto define = [&](int equate, taddr v) {
      return equate ? set_equate_symbol(name.c_str(), num_leaf(v))
                    : set_expr_symbol(name.c_str(), num_leaf(v));
    };
    symbol *a = define(c.equate_first, 1);
    // Made after the first definition, so that only the second is counted.
    Msgs m;
    symbol *b = define(c.equate_second, 2);
    EXPECT_EQ(a, b) << c.what;
    EXPECT_EQ(b->type, SYM_EXPR) << c.what;
    EXPECT_EQ(b->expr->value, 2) << c.what;  // the new value is stored in every case
    EXPECT_EQ(m.errors(), c.errors) << c.what;
    EXPECT_EQ(m.warnings(), 0) << c.what;
    // EQU is there once either definition was an equate, so a later set does not clear it. The
    // double negation turns the flag bit into 0 or 1 for the comparison.
    EXPECT_EQ(!!(b->flags & EQU), c.equate_first || c.equate_second) << c.what;
  }
}

// Both forms report an error and return the existing label, which must not turn into an
// expression: type, section and value stay, and EQU is not set.
TEST_F(SymbolTest, SetOrEquateOfALabelKeepsTheLabel) {
  symbol *lab = label_at(text, "lbl", 0x30);
  for (int equate = 0; equate <= 1; equate++) {
    Msgs m;
    symbol *s = equate ? set_equate_symbol("lbl", num_leaf(7)) : set_expr_symbol("lbl", num_leaf(7));
    EXPECT_EQ(s, lab);
    EXPECT_EQ(lab->type, SYM_LAB);
    EXPECT_EQ(lab->section, text);
    EXPECT_EQ(lab->value, 0x30);
    EXPECT_EQ(lab->flags & EQU, 0u);
    // The exact count is left open; what matters here is that the attempt does not pass silently.
    EXPECT_GE(m.errors(), 1);
  }
  // The label still evaluates as a label, with a relocation base.
  taddr v;
  // The node is pointed at the symbol by hand. compute_expr then stores 0x30 but returns 0, as the
  // value depends on the section's place and is no plain constant.
  expr *t = new_expr_node(EXPR_SYM, nullptr, nullptr);
  t->symbol = lab;
  EXPECT_EQ(compute_expr(t, &v, text, 0), 0);
  EXPECT_EQ(v, 0x30);
}

// An import has no definition yet, so it passes with 0 just like a name that was never seen. The
// label gives 1 and one error.
TEST_F(SymbolTest, RejectDefinedSymbol) {
  import_symbol("imp");
  label_at(text, "lab", 0);
  Msgs m;
  EXPECT_EQ(reject_defined_symbol("imp"), 0);
  EXPECT_EQ(reject_defined_symbol("none"), 0);
  EXPECT_EQ(m.errors(), 0);
  EXPECT_EQ(reject_defined_symbol("lab"), 1);
  EXPECT_EQ(m.errors(), 1);
}

// Two section flags change how a label is made: SEC_ABSOLUTE marks the symbol ABS, and
// SEC_LOCAL_LABELS builds a local name from the section's name.
TEST_F(SymbolTest, LabelsOfAbsoluteAndLocalLabelSections) {
  section *org = create_section("ORG", "acrwx", 1);
  org->flags |= SEC_ABSOLUTE;
  symbol *a = label_at(org, "abs1", 0x100);
  EXPECT_TRUE(a->flags & ABS);
  // Defining the name again outside the absolute section moves only a copy,
  // and the copy is not absolute.
  symbol *copy = label_at(text, "abs1", 0);
  EXPECT_TRUE(a->flags & ABS);
  EXPECT_FALSE(copy->flags & ABS);

  // Sets a global part that the local label below must leave alone.
  label_at(text, "glob", 0);
  section *st = create_section("S", "acrwx", 1);
  st->flags |= SEC_LOCAL_LABELS;
  symbol *f = label_at(st, "A", 4);
  // The section name S takes the place of the global part, and a lookup needs the whole composed
  // name.
  EXPECT_STREQ(f->name, " S A");
  EXPECT_EQ(lookup_symbol(" S A"), f);
  EXPECT_STREQ(recent_global_label, "glob");
}

// With a null section and none active, the label goes to a default section, which also becomes the
// active one.
TEST_F(SymbolTest, LabelWithoutSectionUsesTheDefault) {
  symbol *s = set_label_symbol(nullptr, "dflt");
  ASSERT_EQ(s->type, SYM_LAB);
  ASSERT_NE(s->section, nullptr);
  EXPECT_STREQ(s->section->name, default_section_name);
  EXPECT_EQ(active_section, s->section);
}

TEST_F(SymbolTest, LabelNamesCheckedAgainstMnemonicsAndDirectives) {
  // SetUp does not reset this table, so the test swaps in its own and puts the old one back at the
  // end.
  hash_table *saved = mnemonic_hash;
  mnemonic_hash = create_hash_table(16);
  hash_data d;
  d.idx = 0;
  hash_insert(mnemonic_hash, "nop", d);
  label_check = 1;
  Msgs m;
  testing::internal::CaptureStderr();
  // The label is in capitals and the entry is not, yet ignore_case is 0: the check itself folds
  // case. It only warns, so the label is still defined.
  symbol *s = label_at(text, "NOP", 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(m.warnings(), 1);
  EXPECT_NE(err.find("warning 40"), std::string::npos) << err;
  EXPECT_EQ(s->type, SYM_LAB);
  label_check = 0;
  // Under exact case this is a different name from NOP, so it is no redefinition either.
  label_at(text, "nop", 0);  // no check without -chklabels
  EXPECT_EQ(m.warnings(), 1);
  mnemonic_hash = saved;
}

TEST_F(SymbolTest, LocalAndTemporaryNames) {
  char *n = build_local_name("glob", 4, "loc", 3);
  EXPECT_STREQ(n, " glob loc");
  EXPECT_EQ(is_local_name(n), 1);
  EXPECT_EQ(is_local_name("glob"), 0);
  label_at(text, "recent", 0);
  // A global length of 0 means the most recent global label, here the one just made; the pointer
  // passed with it is not used.
  EXPECT_STREQ(build_local_name("ignored", 0, "x", 1), " recent x");
  // The lengths decide, not the terminators: 4 bytes of glob_extra and 1 of x_extra give " glob
  // x".
  EXPECT_STREQ(build_local_name("glob_extra", 4, "x_extra", 1), " glob x");

  // Returns the old global part while installing the new one.
  EXPECT_STREQ(swap_last_global_label("other"), "recent");
  EXPECT_STREQ(recent_global_label, "other");

  // Preset so that the name can be checked exactly. The number is used before it is raised: 41
  // goes into the name, padded to nine digits, and 42 remains.
  temp_label_count = 41;
  text->pc = 8;
  symbol *t = make_temp_label(text);
  EXPECT_STREQ(t->name, " *tmp000000041*");
  EXPECT_EQ(temp_label_count, 42u);
  EXPECT_EQ(t->value, 8);
  EXPECT_STREQ(recent_global_label, "other");  // blank-led names never become the global part
}

TEST_F(SymbolTest, RollbackUndoesAllButProtectedSymbols) {
  symbol *before = import_symbol("before");
  mark_symbols();
  // Protected and unprotected symbols alternate, so the kept ones have to be picked out from
  // between dropped neighbours.
  import_symbol("tmp1");
  symbol *prot1 = import_symbol("prot1");
  prot1->flags |= PROT;
  import_symbol("tmp2");
  symbol *prot2 = import_symbol("prot2");
  prot2->flags |= PROT;
  rollback_symbols();
  // A rollback uses up its mark, which is why the later call without a new one does nothing.
  EXPECT_EQ(symbol_mark, nullptr);
  EXPECT_EQ(lookup_symbol("tmp1"), nullptr);
  EXPECT_EQ(lookup_symbol("tmp2"), nullptr);
  EXPECT_EQ(lookup_symbol("prot1"), prot1);
  EXPECT_EQ(lookup_symbol("before"), before);
  // Kept symbols in front of the marked one, in the order they were made.
  ASSERT_EQ(symbol_list, prot1);
  ASSERT_EQ(prot1->next, prot2);
  EXPECT_EQ(prot2->next, before);

  // Without a mark nothing happens.
  import_symbol("after");
  rollback_symbols();
  EXPECT_NE(lookup_symbol("after"), nullptr);

  // The name may be used afresh after a rollback.
  mark_symbols();
  import_symbol("again");
  rollback_symbols();
  EXPECT_EQ(lookup_symbol("again"), nullptr);
  EXPECT_EQ(import_symbol("again")->type, SYM_IMP);
}

// An internal symbol is created as an expression on first request, and the same record comes back
// afterwards.
TEST_F(SymbolTest, InternalSymbols) {
  symbol *s = get_internal_symbol("__RUVO");
  EXPECT_EQ(s->type, SYM_EXPR);
  EXPECT_TRUE(s->flags & INTERNAL);
  EXPECT_EQ(get_internal_symbol("__RUVO"), s);
  expr *zero = s->expr;
  // The call returns the expression that was there before, whether or not it is replaced. Setting
  // 0 over the initial 0 replaces nothing; setting 3 installs a new node and still returns the old
  // one.
  EXPECT_EQ(set_internal_symbol("__RUVO", 0), zero);
  EXPECT_EQ(s->expr, zero);  // unchanged value: the expression stays
  EXPECT_EQ(set_internal_symbol("__RUVO", 3), zero);
  ASSERT_NE(s->expr, zero);
  EXPECT_EQ(s->expr->value, 3);

  // A name already taken by the source ends the program. EXPECT_EXIT makes the call in a child
  // process, so this test goes on.
  label_at(text, "__USER", 0);
  EXPECT_EXIT(get_internal_symbol("__USER"), ended, "internal symbol __USER redefined by user");
  // An expression symbol has the same type as an internal one, but with EXPORT set it is refused
  // as well.
  symbol *exp = set_expr_symbol("__EXP", num_leaf(1));
  exp->flags |= EXPORT;
  EXPECT_EXIT(get_internal_symbol("__EXP"), ended, "redefined by user");
}

// Whole lines are compared, trailing blank included, so both the wording and the order of the
// parts are fixed.
TEST_F(SymbolTest, DumpSymbol) {
  symbol *lab = label_at(text, "start", 0x10);
  lab->flags |= EXPORT | USED_IN_EXPR;
  EXPECT_EQ(dumped(lab), "start LAB (0x10) EXPORT sec=.text ");

  symbol *imp = import_symbol("ext");
  // USED_IN_EXPR is not set here, hence the UNUSED in the line; the label above has it and shows
  // none.
  imp->flags |= WEAK | REF | (OBJ_FUNCTION);
  EXPECT_EQ(dumped(imp), "ext IMP UNUSED WEAK REF type=func ");

  symbol *e = set_equate_symbol("eq", num_leaf(-1));
  e->flags |= USED_IN_EXPR;
  // The mask shapes only the hexadecimal half: -1 stays -1 in decimal and becomes 0xffff in 16
  // bits.
  addr_mask = 0xffff;
  EXPECT_EQ(dumped(e), "eq EXPR(-1=0xffff) EQU ");

  symbol *c = import_symbol("comm");
  c->flags |= COMMON | LOCAL | OBJ_OBJECT | USED_IN_EXPR;
  // Size and alignment come from the extras; the size is printed in both bases.
  symbol_extra_of(c)->size = num_leaf(8);
  symbol_extra_of(c)->align = 4;
  EXPECT_EQ(dumped(c), "comm IMP COMMON LOCAL type=obj size=8=0x8 align=4 ");

  symbol *odd = import_symbol("odd");
  odd->flags |= 7 | INTERNAL | PROT | ABS | REGL;
  EXPECT_EQ(dumped(odd), "odd IMP INTERNAL PROT ABS REGL type=??? ");

  // The 16-bit mask set above is still in force, so the label's -1 is cut to 0xffff too.
  lab->value = -1;
  EXPECT_EQ(dumped(lab), "start LAB (0xffff) EXPORT sec=.text ");

  // The expected text holds a source line number, so edits above that check in the symbol code
  // change it.
  EXPECT_EXIT(dump_symbol(stdout, nullptr), ended, "line 34 of symbol");
}

// EXPORT wins over WEAK and WEAK over LOCAL; two rows set neighbouring flags together to pin that
// order.
TEST_F(SymbolTest, BindingNames) {
  const struct {
    uint32_t flags;
    const char *name;
  } cases[] = {
      {EXPORT | WEAK, "global"}, {WEAK | LOCAL, "weak"}, {LOCAL, "local"}, {0, "unknown"},
  };
  for (auto &c : cases) {
    symbol s{};
    s.flags = c.flags;
    EXPECT_STREQ(binding_name(&s), c.name);
  }
}

TEST_F(SymbolTest, LookupFollowsNocase) {
  symbol *s = import_symbol("MixedCase");
  EXPECT_EQ(lookup_symbol("mixedcase"), nullptr);
  // Names are hashed under the setting in force when they are inserted, so the switch needs new
  // tables, and the list must not keep symbols of the old ones.
  ignore_case = 1;
  setup_symbol_tables();
  symbol_list = nullptr;
  s = import_symbol("MixedCase");
  EXPECT_EQ(lookup_symbol("MIXEDCASE"), s);
  mark_symbols();
  import_symbol("Gone");
  // Removal has to fold as the insertion did, or the dropped name would still be found.
  rollback_symbols();
  EXPECT_EQ(lookup_symbol("gone"), nullptr);
  ignore_case = 0;
}

#if HAVE_REGISTER_SYMBOLS
TEST_F(SymbolTest, RegisterSymbols) {
  // Static because the hash keeps a pointer to the row itself: the lookups return this very
  // address.
  static register_symbol row{"eax", 0x10, 0, 0};
  hash_register_symbol(&row);
  // The key needs no terminator; length 3 picks eax out of eaxyz.
  EXPECT_EQ(lookup_register("eaxyz", 3), &row);
  EXPECT_EQ(lookup_register("EAX", 3), nullptr);
  EXPECT_EQ(lookup_register_nocase("EAX", 3), &row);

  Msgs m;
  // The last three arguments are type, flags and number. Defining the name again fails and changes
  // nothing while the first argument is 0; with 1 the same record is overwritten in place.
  register_symbol *r = set_register_symbol(0, 0, "myreg", 1, 2, 3);
  EXPECT_EQ(lookup_register("myreg", 5), r);
  EXPECT_EQ(r->number, 3u);
  EXPECT_EQ(set_register_symbol(0, 0, "myreg", 9, 9, 9), r);
  EXPECT_EQ(m.errors(), 1);  // 59: redefined without the flag
  EXPECT_EQ(r->number, 3u);
  EXPECT_EQ(set_register_symbol(1, 0, "myreg", 9, 8, 7), r);
  EXPECT_EQ(r->type, 9u);
  EXPECT_EQ(r->flags, 8u);
  EXPECT_EQ(r->number, 7u);

  // The last argument is the type the register must have, 9 since the redefinition. A missing name
  // and a wrong type each return 0 and add an error, making 3 with the earlier one.
  EXPECT_EQ(remove_register_symbol("nosuch", 0, 9), 0);
  EXPECT_EQ(remove_register_symbol("myreg", 0, 1), 0);
  EXPECT_EQ(m.errors(), 3);  // 70 and 71
  EXPECT_EQ(remove_register_symbol("myreg", 0, 9), 1);
  EXPECT_EQ(lookup_register("myreg", 5), nullptr);
  EXPECT_EQ(r->number, 7u);  // the record stays
}

// Names found once are answered without the hash afterwards: whatever
// changes the hash changes the answers at once.
TEST_F(SymbolTest, RegisterLookupsFollowChangesOfTheHash) {
  Msgs m;
  register_symbol *r = set_register_symbol(0, 0, "cached", 1, 2, 3);
  // Three spellings in turn: a repeated name must give the same record, and a prefix of it must
  // miss.
  EXPECT_EQ(lookup_register_nocase("CACHED", 6), r);
  EXPECT_EQ(lookup_register_nocase("cached", 6), r);
  EXPECT_EQ(lookup_register_nocase("cache", 5), nullptr);
  EXPECT_EQ(remove_register_symbol("cached", 0, 1), 1);
  // A remembered answer would still give r here, so removal has to drop it for each spelling.
  EXPECT_EQ(lookup_register_nocase("cached", 6), nullptr);
  EXPECT_EQ(lookup_register_nocase("Cached", 6), nullptr);

  register_symbol *again = set_register_symbol(0, 0, "cached", 4, 5, 6);
  EXPECT_EQ(lookup_register_nocase("CACHED", 6), again);
  // An entry of the same name earlier in its bucket answers the nocase
  // lookups from then on, as the hash does.
  static register_symbol upper{"CACHED", 7, 0, 0};
  hash_register_symbol(&upper);
  register_symbol *now = lookup_register_nocase("cached", 6);
  // Either record is accepted; what counts is that the next spelling gives the same one.
  EXPECT_TRUE(now == &upper || now == again);
  EXPECT_EQ(lookup_register_nocase("cAcHeD", 6), now);
  // Type 4 belongs to the record made by the second definition, so upper is what remains under the
  // name.
  EXPECT_EQ(remove_register_symbol("cached", 0, 4), 1);
  EXPECT_EQ(lookup_register_nocase("cached", 6), &upper);

  // Names too long for the packed keys go to the hash each time.
  register_symbol *longer = set_register_symbol(0, 0, "longname", 1, 1, 1);
  EXPECT_EQ(lookup_register_nocase("LONGNAME", 8), longer);
  EXPECT_EQ(remove_register_symbol("longname", 0, 1), 1);
  EXPECT_EQ(lookup_register_nocase("longname", 8), nullptr);

  // A new table forgets the old one's registers.
  setup_symbol_tables();
  // upper was still registered before the reset, so an answer kept from the old table would show
  // here.
  EXPECT_EQ(lookup_register_nocase("cached", 6), nullptr);
  EXPECT_EQ(m.errors(), 0);
}
#endif

}  // namespace
