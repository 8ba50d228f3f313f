// The resolve passes (convergence, fast and slow passes, the resolve-warning
// flag, the pass limit, relocated org blocks), the final pass (offsets,
// assertions, bss contents, address overflow, alignment warnings, stabs,
// offset sections) and check_symbols (absolute labels, equates, imports).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ruvo.h"
#include "reloc.h"
#include "resolve.h"
#include "test_support.h"

namespace {

using testing::ExitedWithCode;

// Fixture for the resolve, final-pass and check_symbols tests. SetUp() puts the assembler's
// globals into a known state, label() and space() append atoms to a section, and parse() builds
// the expression trees those atoms hold. The table-driven tests call SetUp() again for each case,
// so global state that a case changes and a later one reads has to be reset there.
class Resolve : public ::testing::Test {
 protected:
  void SetUp() override {
    section_list = section_list_tail = active_section = nullptr;
    offset_section_count = 0;
    setup_symbol_tables();
    symbol_list = nullptr;
    // pc_dummy_symbol is cleared together with the symbol tables and lists, so that no test keeps
    // a current-pc symbol belonging to an earlier table.
    symbol_mark = nullptr;
    pc_dummy_symbol = nullptr;
    addr_mask = mask_of(bytes_per_taddr);
    current_source = nullptr;
    current_listing = nullptr;
    last_message_source = nullptr;
    listing_on = 0;
    error_count = warning_count = 0;
    error_limit = 0;
    final_pass_flag = 0;
    pic_mode = 0;
    debug_mode = 0;
    dependencies_only = 0;
    import_undefined = 1;
    hide_warnings = 0;
    stabs_list = stabs_list_tail = nullptr;
  }
  void TearDown() override {
    current_source = nullptr;
    final_pass_flag = 0;
    debug_mode = 0;
    // Some CheckSymbols tests switch import_undefined to 0; setting it back keeps that from
    // reaching tests outside this fixture.
    import_undefined = 1;
    error_count = warning_count = 0;
  }

  // Trees for the small expressions these tests use, built here so that no
  // build's number and name syntax is needed.
  expr *parse(const char *text) {
    const char *s = text;
    expr *tree = parse_compare(&s);
    // The whole text has to be consumed: a character the small grammar does not know stays unread
    // and fails here, instead of quietly giving a shorter expression.
    EXPECT_EQ(*s, '\0') << text;
    return tree;
  }

  atom *label(section *sec, const char *name) {
    atom *a = make_label_atom(set_label_symbol(sec, name));
    append_atom(sec, a);
    return a;
  }

  atom *space(section *sec, const char *count) {
    atom *a = make_space_atom(parse(count), 1, nullptr);
    append_atom(sec, a);
    return a;
  }

  // The -debug trace of the section's passes, which allocate nothing, so the
  // allocator's -debug block layout does not matter here.
  std::string traced_resolve(section *sec) {
    // The capture starts before debug_mode goes on and ends after it is off, and only
    // resolve_section() runs in between, so the returned text is the trace of exactly one section.
    testing::internal::CaptureStdout();
    debug_mode = 1;
    resolve_section(sec);
    debug_mode = 0;
    return testing::internal::GetCapturedStdout();
  }

  // Lowest level of a recursive-descent parser: comparison, then sum, then product, then primary.
  // Only one comparison is taken per level, so a count such as 2-2*((e-s)>1) needs its
  // parentheses, which lead back here through parse_primary().
  static expr *parse_compare(const char **s) {
    struct op_name {
      const char *text;
      expr_type type;
    };
    // The two-character operators must come before ">" and "<", because strncmp() compares
    // prefixes: with ">" first, (e-s)>=250 would match it and leave "=250" behind as the right
    // operand.
    static const op_name ops[] = {{"==", EXPR_EQ}, {">=", EXPR_GE}, {"<=", EXPR_LE},
                                  {">", EXPR_GT},  {"<", EXPR_LT}};
    expr *left = parse_sum(s);
    for (const op_name &op : ops) {
      size_t n = strlen(op.text);
      if (!strncmp(*s, op.text, n)) {
        *s += n;
        return new_expr_node(op.type, left, parse_sum(s));
      }
    }
    return left;
  }
  static expr *parse_sum(const char **s) {
    expr *tree = parse_product(s);
    // Each round makes the tree so far the left operand, so subtraction groups from the left:
    // (e-s)-1-x is ((e-s)-1)-x.
    while (**s == '+' || **s == '-') {
      expr_type type = *(*s)++ == '+' ? EXPR_ADD : EXPR_SUB;
      tree = new_expr_node(type, tree, parse_product(s));
    }
    return tree;
  }
  static expr *parse_product(const char **s) {
    expr *tree = parse_primary(s);
    while (**s == '*') {
      ++*s;
      tree = new_expr_node(EXPR_MUL, tree, parse_primary(s));
    }
    return tree;
  }
  static expr *parse_primary(const char **s) {
    if (**s == '(') {
      ++*s;
      expr *tree = parse_compare(s);
      if (**s == ')') ++*s;
      return tree;
    }
    // The cast keeps the argument of isdigit() in the range of unsigned char, as the C library
    // requires; a negative plain char would be undefined behaviour.
    if (isdigit(uint8_t(**s))) {
      taddr v = 0;
      while (isdigit(uint8_t(**s))) v = taddr(v * 10 + (*(*s)++ - '0'));
      return num_leaf(v);
    }
    std::string name;
    while (isalnum(uint8_t(**s)) || **s == '_') name += *(*s)++;
    symbol *sym = lookup_symbol(name.c_str());
    // A name not known yet is imported, which lets a count mention a label defined further on. The
    // leaf keeps the symbol pointer, so the tests rely on set_label_symbol() later defining this
    // same symbol: only then does e-s follow the label.
    if (!sym) sym = import_symbol(name.c_str());
    expr *leaf = new_expr_node(EXPR_SYM, nullptr, nullptr);
    leaf->symbol = sym;
    return leaf;
  }
};

// What a trace says about the passes.
struct trace_summary {
  int passes = 0;
  int last_fast = 0;
  int first_warned = 0;  // pass that first sized with the resolve-warning flag
};

trace_summary summarize(const std::string &trace) {
  trace_summary t;
  size_t pos = 0;
  while (pos < trace.size()) {
    size_t end = trace.find('\n', pos);
    if (end == std::string::npos) end = trace.size();
    std::string line = trace.substr(pos, end - pos);
    int n;
    // The section name is skipped with %*, which sscanf() does not count, so a match returns 1 for
    // the pass number alone. The skipped name must have at least one character.
    if (sscanf(line.c_str(), "resolve_section(%*[^)]) pass %d", &n) == 1) {
      t.passes = n;
      if (contains(line, " (fast)")) t.last_fast = n;
    } else if (contains(line, "setting resolve-warning flag") && !t.first_warned) {
      // Later flag lines are ignored; 0 means that the trace has none, since passes count from 1.
      t.first_warned = t.passes;
    }
    pos = end + 1;
  }
  return t;
}

// One space atom between the labels s and e whose count is a function of
// e - s, that is of its own size in the previous pass.
struct converge_case {
  const char *name;
  const char *count;
  // Final size of the space. As s stays at 0, it is also the final value of e and the section's
  // pc.
  taddr end;
  // Includes the closing pass in which nothing moves any more, so a section that is stable from
  // the start still takes 1.
  int passes;
  int last_fast;
  // Size changes counted for the atom during slow passes only: steady growth changes in passes 201
  // to 249 and is stable in 250, which gives 49.
  uint32_t changes;
  int first_warned;  // 0: never
};

// A true comparison is -1, so 2-2*((e-s)>1) is 2 or 4. While e is undefined the distance counts as
// 0, which sets the starting size. Steady shrink starts at 301-1 = 300 and loses one per pass
// until 1-1+1 = 1 repeats in pass 300. The oscillation starts at 600 and goes 1, 599, 2, 598 and
// so on, reaching 300 in pass 599 and repeating it in pass 600.
const converge_case converge_cases[] = {
    {"stable from the start", "4", 4, 1, 1, 0, 0},
    {"grows once", "2-2*((e-s)>1)", 4, 2, 2, 0, 0},
    // Every pass grows: the fast-pass limit stays at 200 and the slow passes
    // count the changes.
    {"steady growth", "(e-s)+1+((e-s)>=250)", 250, 250, 200, 49, 207},
    // Every pass shrinks: each one raises the limit, so all stay fast.
    {"steady shrink", "(e-s)-1-((e-s)==1)-301*((e-s)==0)", 1, 300, 300, 0, 0},
    // Grows every other pass: the limit rises by one per two passes.
    {"damped oscillation", "600-(e-s)-((e-s)>300)", 300, 600, 400, 199, 407},
};

TEST_F(Resolve, ConvergesPassByPass) {
  for (const converge_case &c : converge_cases) {
    SCOPED_TRACE(c.name);
    // Every case defines s and e anew, which needs empty symbol tables and an empty section list.
    SetUp();
    section *sec = create_section("text", "acrx", 1);
    atom *s = label(sec, "s");
    atom *y = space(sec, c.count);
    atom *e = label(sec, "e");
    trace_summary t = summarize(traced_resolve(sec));
    EXPECT_EQ(error_count, 0);
    EXPECT_EQ(s->content.label->value, 0);
    EXPECT_EQ(e->content.label->value, c.end);
    EXPECT_EQ(y->last_size, size_t(c.end));
    EXPECT_EQ(sec->pc, c.end);
    EXPECT_EQ(t.passes, c.passes);
    EXPECT_EQ(t.last_fast, c.last_fast);
    EXPECT_EQ(y->changes, c.changes);
    EXPECT_EQ(t.first_warned, c.first_warned);
    // The flag is a state of the passes only: it must be gone once the section has settled, even
    // in the cases that set it on the way.
    EXPECT_EQ(sec->flags & SEC_RESOLVE_WARN, 0u);
  }
}

// Sizes that depend on a later label: the moves travel forward through the
// labels between them until nothing moves.
TEST_F(Resolve, ForwardGrowthMovesLaterLabels) {
  section *sec = create_section("text", "acrx", 1);
  label(sec, "s");
  std::vector<atom *> jumps, labels;
  for (int i = 0; i < 6; i++) {
    jumps.push_back(space(sec, "2-2*((e-s)>10)"));
    labels.push_back(label(sec, ("l" + std::to_string(i)).c_str()));
  }
  label(sec, "e");
  std::string trace = traced_resolve(sec);
  EXPECT_EQ(summarize(trace).passes, 2);
  EXPECT_TRUE(contains(trace, "moving label l0 from 2 to 4\n")) << trace;
  EXPECT_TRUE(contains(trace, "modify size of atom type 4 at 0 from 2 to 4\n")) << trace;
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(jumps[size_t(i)]->last_size, 4u);
    EXPECT_EQ(labels[size_t(i)]->content.label->value, taddr(4 * (i + 1)));
  }
}

// Branch-like atoms that start long because their target lies ahead: all of
// them shrink at once, however far the shrinking of the atoms before them
// has moved the section, so a long section settles in a handful of passes.
TEST_F(Resolve, LongSectionSettlesInAFewPasses) {
  section *sec = create_section("text", "acrx", 1);
  const int count = 2000;
  std::vector<atom *> jumps;
  for (int i = 0; i < count; i++) {
    std::string h = "h" + std::to_string(i), n = "n" + std::to_string(i);
    label(sec, h.c_str());
    std::string d = "(" + n + "-" + h + ")";
    // Long while the target is not yet defined (a distance of 0 then).
    jumps.push_back(space(sec, ("2-3*((" + d + ">127)+(" + d + "==0))").c_str()));
    label(sec, n.c_str());
  }
  // Confirms the starting point: without the long initial size, the test would have nothing to
  // shrink.
  EXPECT_EQ(jumps.back()->last_size, 5u);
  trace_summary t = summarize(traced_resolve(sec));
  EXPECT_EQ(error_count, 0);
  EXPECT_LE(t.passes, 3);
  for (atom *a : jumps) EXPECT_EQ(a->last_size, 2u);
  EXPECT_EQ(sec->pc, taddr(2 * count));
}

// Section a grows from 2 to 4 and needs a second pass to confirm it, while b is stable and must
// not be passed over again on account of a.
TEST_F(Resolve, EachSectionGetsItsOwnPasses) {
  section *a = create_section("a", "acrx", 1);
  label(a, "s");
  space(a, "2-2*((e-s)>1)");
  label(a, "e");
  section *b = create_section("b", "adrw", 1);
  space(b, "3");
  testing::internal::CaptureStdout();
  debug_mode = 1;
  resolve();
  debug_mode = 0;
  std::string trace = testing::internal::GetCapturedStdout();
  // resolve() leaves the flag alone; it is final_pass() that sets it, as
  // OffsetSectionsBecomeConstants checks.
  EXPECT_EQ(final_pass_flag, 0);
  EXPECT_EQ(trace.rfind("resolve()\n", 0), 0u) << trace;
  EXPECT_TRUE(contains(trace, "resolve_section(a) pass 2 (fast)\n")) << trace;
  EXPECT_TRUE(contains(trace, "resolve_section(b) pass 1 (fast)\n")) << trace;
  EXPECT_FALSE(contains(trace, "resolve_section(b) pass 2")) << trace;
}

// An error stops a section's passes after the current one.
TEST_F(Resolve, ErrorEndsTheSectionsPasses) {
  section *sec = create_section("text", "acrx", 1);
  label(sec, "s");
  space(sec, "2-2*((e-s)>1)");
  atom *e = label(sec, "e");
  // An error from before the passes counts too. Pass 1 still runs to its end and moves e from 2 to
  // 4, but the pass that would confirm this is not made.
  error_count = 1;
  EXPECT_EQ(summarize(traced_resolve(sec)).passes, 1);
  EXPECT_EQ(e->content.label->value, 4);
}

// The size alternates for ever: a distance of 3 gives 3-2 = 1, and a distance of 1 gives 3 again.
// The redirection of stdout happens in the child process of the death test, and unbuffered output
// keeps the trace and the fatal message in the order in which the pattern expects them.
TEST_F(Resolve, NeverSettlingSectionIsFatalAfterPass999) {
  section *sec = create_section("osc", "acrx", 1);
  label(sec, "s");
  space(sec, "3+2*((e-s)==3)");
  label(sec, "e");
  // The trace goes to stderr so that the death test sees the last passes.
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        setvbuf(stdout, nullptr, _IONBF, 0);
        debug_mode = 1;
        resolve_section(sec);
      },
      ExitedWithCode(1),
      "setting resolve-warning flag for atom type 4 at 0.*pass 999\n.*"
      "fatal error 8: cannot resolve section <osc>, maximum number of passes reached");
}

// Labels inside a block count from the block's address, and those behind it continue as if the 3
// bytes had been placed at the section's own pc: 2+3 = 5 above the origin. SEC_ABSOLUTE must end
// as it was before the block, clear for a normal section and set for an org section.
TEST_F(Resolve, RelocatedOrgBlocks) {
  struct rorg_case {
    bool org_section;
    uint32_t flags_after;
  };
  const rorg_case cases[] = {{false, 0}, {true, SEC_ABSOLUTE}};
  for (const rorg_case &c : cases) {
    SCOPED_TRACE(c.org_section);
    SetUp();
    section *sec = c.org_section ? open_org_section(0x100) : create_section("t", "acrx", 1);
    // begin_rorg() and finish_rorg() take no section argument, so the section under test has to be
    // the active one.
    active_section = sec;
    space(sec, "2");
    begin_rorg(0x4000);
    atom *in = label(sec, "in");
    space(sec, "3");
    finish_rorg();
    atom *after = label(sec, "after");
    // An end without a block is ignored by the passes.
    append_atom(sec, make_rorg_end_atom());
    // The labels already got values when they were created. Clearing them makes sure that the
    // values checked below were written by the passes.
    in->content.label->value = 0;
    after->content.label->value = 0;
    resolve_section(sec);
    EXPECT_EQ(error_count, 0);
    taddr org = c.org_section ? 0x100 : 0;
    EXPECT_EQ(in->content.label->value, 0x4000);
    EXPECT_EQ(after->content.label->value, org + 5);
    EXPECT_EQ(sec->pc, org + 5);
    EXPECT_EQ(sec->flags & SEC_ABSOLUTE, c.flags_after);
  }
}

// Starting a block inside an open one is fatal, and so is a label atom whose symbol is no longer a
// label. EXPECT_EXIT runs the call in a child process, so the test can go on with a second section
// afterwards.
TEST_F(Resolve, FatalStructureFaults) {
  section *sec = create_section("t", "acrx", 1);
  append_atom(sec, make_rorg_atom(0x10));
  append_atom(sec, make_rorg_atom(0x20));
  EXPECT_EXIT(resolve_section(sec), ExitedWithCode(1), "fatal error 44: reloc org is already set");

  section *other = create_section("u", "acrx", 1);
  atom *a = label(other, "x");
  a->content.label->type = SYM_EXPR;
  EXPECT_EXIT(resolve_section(other), ExitedWithCode(1), "internal error 0 in line 1 of resolve");
}

// ------------------------------------------------------------ final pass

class FinalPass : public Resolve {
 protected:
  // Runs the final pass and returns what it printed on stderr.
  std::string run_final() {
    testing::internal::CaptureStderr();
    final_pass();
    return testing::internal::GetCapturedStderr();
  }

  // The line is what the bss and alignment warnings are grouped by, so tests of those give each
  // atom a line of its own or share one on purpose.
  atom *data(section *sec, size_t n, taddr align = 1, int line = 0) {
    atom *a = append_value_atom(sec, n, align, 0);
    a->line = line;
    return a;
  }
};

// An offset atom is rewritten in place as a space that fills the gap: 8-3 = 5 bytes for the first.
// The second asks for the pc already reached and becomes a space of 0 elements rather than an
// error.
TEST_F(FinalPass, OffsetsBecomeSpaces) {
  section *sec = create_section("t", "acrx", 1);
  data(sec, 3);
  atom *to = make_roffs_atom(num_leaf(8));
  append_atom(sec, to);
  atom *same = make_roffs_atom(parse("8"));
  append_atom(sec, same);
  std::string err = run_final();
  EXPECT_EQ(err, "");
  ASSERT_EQ(to->type, ATOM_SPACE);
  EXPECT_EQ(to->content.space->count, 5u);
  EXPECT_EQ(to->content.space->element_size, 1u);
  EXPECT_EQ(to->content.space->fill_expr, nullptr);
  ASSERT_EQ(same->type, ATOM_SPACE);
  EXPECT_EQ(same->content.space->count, 0u);
  EXPECT_EQ(sec->pc, 8);
}

// A non-constant offset is an ordinary error, so the final pass returns and can be inspected. An
// offset behind the pc, here 2 after 6 bytes of data, is fatal and has to be tested in a child
// process.
TEST_F(FinalPass, OffsetErrors) {
  section *sec = create_section("t", "acrx", 1);
  atom *a = make_roffs_atom(parse("undefined_symbol"));
  append_atom(sec, a);
  std::string err = run_final();
  EXPECT_TRUE(contains(err, "error 31: expression must be constant")) << err;
  EXPECT_EQ(error_count, 1);

  SetUp();
  section *low = create_section("t", "acrx", 1);
  data(low, 6);
  append_atom(low, make_roffs_atom(num_leaf(2)));
  EXPECT_EXIT(final_pass(), ExitedWithCode(1), "fatal error 21: section offset is lower than current pc");
}

// A result of 0 fails and any other passes, so the -1 of a true comparison is fine. The expression
// goes in twice, as a tree to compute and as text for the message. Without an expression the atom
// always reports error 20.
TEST_F(FinalPass, Assertions) {
  struct assert_case {
    const char *expr;  // null: no expression
    const char *message;
    const char *want;  // null: no message
  };
  const assert_case cases[] = {
      {"1+1==2", "fine", nullptr},
      {"3-3", "three", "error 48: assertion \"3-3\" failed: three"},
      {"0", nullptr, "error 48: assertion \"0\" failed: \n"},
      {nullptr, "stop here", "error 20: fail: stop here"},
      {nullptr, nullptr, "error 20: fail: \n"},
      // An undefined symbol computes as 0; constness is not asked.
      {"nowhere", "gone", "error 48: assertion \"nowhere\" failed: gone"},
  };
  for (const assert_case &c : cases) {
    SCOPED_TRACE(c.expr ? c.expr : "(none)");
    SetUp();
    section *sec = create_section("t", "acrx", 1);
    append_atom(sec, make_assert_atom(c.expr ? parse(c.expr) : nullptr, c.expr, c.message));
    std::string err = run_final();
    if (c.want) {
      EXPECT_TRUE(contains(err, c.want)) << err;
      EXPECT_EQ(error_count, 1);
    } else {
      EXPECT_EQ(err, "");
      EXPECT_EQ(error_count, 0);
    }
  }
}

// Initialised data in a bss section: once per source line; never in an
// offset section, which holds no contents anyway.
TEST_F(FinalPass, InitializedDataInBss) {
  section *bss = create_section("bss", "aurw", 1);
  data(bss, 1, 1, 5);
  data(bss, 1, 1, 5);
  space(bss, "4");
  data(bss, 2, 1, 6);
  section *text = create_section("text", "acrx", 1);
  data(text, 1, 1, 7);
  std::string err = run_final();
  EXPECT_EQ(warning_count, 2) << err;

  SetUp();
  section *off = select_offset_section("s", 0);
  data(off, 1, 1, 3);
  err = run_final();
  EXPECT_EQ(warning_count, 0) << err;
}

// Ending exactly at the top is allowed although the pc wraps to 0 there, and so is an atom of size
// 0 behind it. One more byte, or an atom that crosses the top, is error 46.
TEST_F(FinalPass, AddressSpaceOverflow) {
  struct overflow_case {
    const char *name;
    taddr below_top;  // org = top of taddr + 1 - below_top
    std::vector<size_t> sizes;
    int errors;
  };
  const overflow_case cases[] = {
      {"ends below the top", 8, {4, 3}, 0},
      {"ends exactly at the top", 8, {4, 4}, 0},
      {"size 0 after the top", 4, {4, 0}, 0},
      {"more after the top", 4, {4, 1}, 1},
      {"wraps around", 4, {6}, 1},
  };
  for (const overflow_case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    section *sec = create_section("t", "acrx", 1);
    // Subtracting unsigned values wraps round: a below_top of 8 gives the address 8 bytes before
    // the end of the address space, whatever the width of taddr.
    sec->org = taddr(taddr_unsigned(0) - taddr_unsigned(c.below_top));
    for (size_t n : c.sizes) space(sec, std::to_string(n).c_str());
    std::string err = run_final();
    EXPECT_EQ(error_count, c.errors) << err;
    if (c.errors) {
      EXPECT_TRUE(contains(err, "error 46: address space overflow")) << err;
    }
  }
}

TEST_F(FinalPass, AutoAlignmentWarnings) {
  section *sec = create_section("t", "adrw", 1);
  data(sec, 1, 1, 1);
  data(sec, 2, 4, 2);  // padded: data warning
  data(sec, 1, 1, 3);
  atom *alone = label(sec, "alone");  // a label by itself gives none
  set_atom_align(alone, 8);
  alone->line = 4;
  data(sec, 1, 1, 5);
  atom *with_data = label(sec, "with_data");  // speaks for the data of its line
  set_atom_align(with_data, 4);
  with_data->line = 6;
  data(sec, 1, 1, 6);
  space(sec, "1");
  atom *padded_space = space(sec, "1");
  set_atom_align(padded_space, 8);
  // label() gave with_data its value before the alignment was set, so the passes have to run first
  // to move it from 9 to 12.
  resolve_section(sec);
  std::string err = run_final();
  EXPECT_EQ(warning_count, 2) << err;
  EXPECT_TRUE(contains(err, "warning 58: data has been auto-aligned")) << err;
  EXPECT_EQ(with_data->content.label->value, 12);
}

// The resolve passes skip an end without a block silently, see RelocatedOrgBlocks; the final pass
// is where it is reported.
TEST_F(FinalPass, RelocatedOrgEndWithoutBlock) {
  section *sec = create_section("t", "acrx", 1);
  append_atom(sec, make_rorg_end_atom());
  std::string err = run_final();
  EXPECT_TRUE(contains(err, "error 45: reloc org was not set")) << err;
}

// The 2 bytes of the block count at the section's own address as well: 0x200+2+2+1 = 0x205.
TEST_F(FinalPass, RelocatedOrgLeavesOrgSectionAbsolute) {
  section *sec = open_org_section(0x200);
  active_section = sec;
  data(sec, 2);
  begin_rorg(0x1000);
  data(sec, 2);
  finish_rorg();
  space(sec, "1");
  resolve_section(sec);
  run_final();
  EXPECT_EQ(error_count, 0);
  EXPECT_EQ(sec->pc, 0x205);
  EXPECT_TRUE(sec->flags & SEC_ABSOLUTE);
}

// The label here is at 4. A label plus a constant is stored as base and value, 4+2 = 6, while a
// plain number has no base. A product of a label cannot be relocated: it reports error 39, yet its
// record is still added, with the value 4*2 = 8 and no base. The records keep the order of the
// atoms.
TEST_F(FinalPass, StabsRecords) {
  section *sec = create_section("t", "acrx", 1);
  data(sec, 4);
  symbol *here = set_label_symbol(sec, "here");
  append_atom(sec, make_label_atom(here));
  append_atom(sec, make_nlist_atom("none", 0x64, 1, 2, nullptr));
  append_atom(sec, make_nlist_atom("num", 0x24, 0, 3, parse("7*6")));
  append_atom(sec, make_nlist_atom("lab", 0x44, 0, 4, parse("here+2")));
  append_atom(sec, make_nlist_atom(nullptr, 0x44, 0, 5, parse("here*2")));
  std::string err = run_final();
  EXPECT_EQ(error_count, 1);
  EXPECT_TRUE(contains(err, "error 39: illegal relocation")) << err;
  struct want_record {
    const char *name;
    int type, other, desc;
    symbol *base;
    taddr value;
  };
  const want_record want[] = {
      {"none", 0x64, 1, 2, nullptr, 0},
      {"num", 0x24, 0, 3, nullptr, 42},
      {"lab", 0x44, 0, 4, here, 6},
      {nullptr, 0x44, 0, 5, nullptr, 8},
  };
  stabs_record *r = stabs_list;
  for (const want_record &w : want) {
    ASSERT_NE(r, nullptr);
    if (w.name)
      EXPECT_STREQ(r->name, w.name);
    else
      EXPECT_EQ(r->name, nullptr);
    EXPECT_EQ(r->type, w.type);
    EXPECT_EQ(r->other, w.other);
    EXPECT_EQ(r->desc, w.desc);
    EXPECT_EQ(r->base, w.base);
    EXPECT_EQ(r->value, w.value);
    r = r->next;
  }
  EXPECT_EQ(r, nullptr);
  // Use as the base of a record counts as a reference to the symbol.
  EXPECT_TRUE(here->flags & REF);
}

// With dependencies_only set, text and expression atoms must print nothing, so that stdout is not
// mixed with them. Otherwise both appear, and the number is only searched for because its padding
// is not part of this test.
TEST_F(FinalPass, TextAndExpressionOutput) {
  for (int deps_only = 0; deps_only <= 1; deps_only++) {
    SCOPED_TRACE(deps_only);
    SetUp();
    dependencies_only = deps_only;
    section *sec = create_section("t", "acrx", 1);
    append_atom(sec, make_text_atom("hello\n"));
    append_atom(sec, make_expr_atom(parse("40+2"), PRINT_SIGNED, 16));
    testing::internal::CaptureStdout();
    final_pass();
    std::string out = testing::internal::GetCapturedStdout();
    if (deps_only)
      EXPECT_EQ(out, "");
    else
      EXPECT_TRUE(out.rfind("hello\n", 0) == 0 && contains(out, "42")) << out;
  }
}

// Offset sections leave the list; their labels are plain numbers.
TEST_F(FinalPass, OffsetSectionsBecomeConstants) {
  section *text = create_section("text", "acrx", 1);
  data(text, 1);
  section *off = select_offset_section("o", 0x20);
  data(off, 4);
  symbol *field = set_label_symbol(off, "field");
  append_atom(off, make_label_atom(field));
  section *data_sec = create_section("data", "adrw", 1);
  data(data_sec, 1);
  section *last_off = select_offset_section("p", 0);
  symbol *other = set_label_symbol(last_off, "other");
  append_atom(last_off, make_label_atom(other));
  resolve();
  run_final();
  EXPECT_EQ(error_count, 0);
  EXPECT_EQ(final_pass_flag, 1);
  EXPECT_EQ(section_list, text);
  EXPECT_EQ(text->next, data_sec);
  EXPECT_EQ(data_sec->next, nullptr);
  EXPECT_EQ(section_list_tail, data_sec);
  EXPECT_EQ(field->type, SYM_EXPR);
  EXPECT_EQ(field->section, nullptr);
  taddr v = 0;
  // A return value of 1 means that the expression is constant; it has to be so without any section
  // or pc to compute against.
  EXPECT_EQ(compute_expr(field->expr, &v, nullptr, 0), 1);
  EXPECT_EQ(v, 0x24);
  EXPECT_EQ(other->type, SYM_EXPR);
}

// Two atoms share one record, which takes the address of the atom it was tied to: 4, after
// alignment, and neither the unpadded 3 nor the 5 of the second atom.
TEST_F(FinalPass, ListingRecordsGetTheirAddress) {
  section *sec = create_section("t", "acrx", 1);
  data(sec, 3);
  listing rec{};
  atom *first = data(sec, 1, 4);
  atom *second = data(sec, 1);
  first->listing = second->listing = &rec;
  set_listing_atom(&rec, first);
  run_final();
  EXPECT_EQ(rec.sec, sec);
  EXPECT_EQ(rec.pc, 4);
  EXPECT_EQ(current_source, nullptr);
}

// ---------------------------------------------------------- check_symbols

class CheckSymbols : public Resolve {
 protected:
  std::string run_check() {
    testing::internal::CaptureStderr();
    check_symbols();
    return testing::internal::GetCapturedStderr();
  }
  symbol *equate(const char *name, const char *text) { return set_expr_symbol(name, parse(text)); }
  taddr constant_value(symbol *sym) {
    taddr v = 0;
    EXPECT_EQ(sym->type, SYM_EXPR);
    // Handed to symbol_tree() as storage, so it must live until compute_expr() is done with the
    // tree.
    expr held;
    EXPECT_EQ(compute_expr(symbol_tree(sym, &held), &v, nullptr, 0), 1);
    return v;
  }
};

// A label in an org section is turned into the number 0x300+5. What only makes sense for a placed
// object goes with it: object type, common flag, size, alignment and section. EXPORT stays, and
// the label in the relocatable section is not touched.
TEST_F(CheckSymbols, AbsoluteLabelsBecomeConstants) {
  section *org = open_org_section(0x300);
  space(org, "5");
  symbol *abs = set_label_symbol(org, "abs");
  abs->flags |= OBJ_FUNCTION | COMMON | EXPORT;
  symbol_extra_of(abs)->size = num_leaf(3);
  symbol_extra_of(abs)->align = 4;
  section *rel = create_section("text", "acrx", 1);
  space(rel, "2");
  symbol *lab = set_label_symbol(rel, "lab");
  run_check();
  EXPECT_EQ(constant_value(abs), 0x305);
  EXPECT_EQ(abs->flags & (OBJTYPE_MASK | COMMON), 0u);
  EXPECT_TRUE(abs->flags & EXPORT);
  EXPECT_EQ(abs->section, nullptr);
  EXPECT_EQ(symbol_size(abs), nullptr);
  EXPECT_EQ(symbol_align(abs), 0);
  EXPECT_EQ(lab->type, SYM_LAB);
  EXPECT_EQ(lab->section, rel);
}

// The label lab is at 8, lab2 at 16 and abslab at 0x42. An equate with one relocatable label
// becomes a label itself, at 8+4 = 12 or 8-2 = 6. A difference within one section is the constant
// 16-8 = 8, and one based on an absolute label is constant too, 0x42+1 = 0x43.
TEST_F(CheckSymbols, Equates) {
  section *rel = create_section("text", "acrx", 1);
  space(rel, "8");
  symbol *lab = set_label_symbol(rel, "lab");
  space(rel, "8");
  set_label_symbol(rel, "lab2");
  section *org = open_org_section(0x40);
  space(org, "2");
  set_label_symbol(org, "abslab");
  import_symbol("ext");

  symbol *after = equate("after", "lab+4");
  symbol *before = equate("before", "lab-2");
  symbol *num = equate("num", "6*7");
  symbol *dist = equate("dist", "lab2-lab");
  symbol *sum = equate("sum", "lab+lab2");
  symbol *imported = equate("imported", "ext+4");
  symbol *at_abs = equate("at_abs", "abslab+1");
  std::string err = run_check();

  EXPECT_EQ(after->type, SYM_LAB);
  EXPECT_EQ(after->section, rel);
  EXPECT_EQ(after->value, 12);
  EXPECT_EQ(symbol_align(after), 1);
  EXPECT_EQ(before->type, SYM_LAB);
  EXPECT_EQ(before->value, 6);
  EXPECT_EQ(lab->type, SYM_LAB);
  EXPECT_EQ(constant_value(num), 42);
  EXPECT_EQ(constant_value(dist), 8);
  EXPECT_EQ(constant_value(at_abs), 0x43);
  // Neither a sum of labels nor an import-based equate has an address.
  EXPECT_EQ(sum->type, SYM_EXPR);
  EXPECT_EQ(imported->type, SYM_EXPR);
  EXPECT_EQ(imported->section, nullptr);
  EXPECT_EQ(error_count, 2) << err;
  EXPECT_TRUE(contains(err, "error 54: non-relocatable expression in equate <sum>")) << err;
  EXPECT_TRUE(contains(err, "error 54: non-relocatable expression in equate <imported>")) << err;
}

// An import without REF gets warning 62. With import_undefined at 0 a referenced plain import is
// error 23, while the exported, common and weak cases raise no such error.
TEST_F(CheckSymbols, Imports) {
  struct import_case {
    const char *name;
    int import_undefined;
    uint32_t flags;
    int errors, warnings;
    const char *want;
  };
  const import_case cases[] = {
      {"unused", 1, 0, 0, 1, "warning 62: imported symbol <unused> was not referenced"},
      {"used", 1, REF, 0, 0, nullptr},
      {"undefined", 0, REF, 1, 0, "error 23: undefined symbol <undefined>"},
      {"exported", 0, EXPORT, 0, 1, "warning 62: imported symbol <exported> was not referenced"},
      {"common", 0, COMMON | REF, 0, 0, nullptr},
      {"weak", 0, WEAK, 0, 1, "warning 62: imported symbol <weak> was not referenced"},
  };
  for (const import_case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    import_undefined = c.import_undefined;
    import_symbol(c.name)->flags |= c.flags;
    std::string err = run_check();
    EXPECT_EQ(error_count, c.errors) << err;
    EXPECT_EQ(warning_count, c.warnings) << err;
    if (c.want) {
      EXPECT_TRUE(contains(err, c.want)) << err;
    }
  }
}

// After an error the imports are left alone; the conversions still run.
TEST_F(CheckSymbols, ErrorsSkipOnlyTheImportChecks) {
  import_undefined = 0;
  import_symbol("undefined");
  section *org = open_org_section(0x10);
  symbol *abs = set_label_symbol(org, "abs");
  error_count = 1;
  std::string err = run_check();
  EXPECT_EQ(error_count, 1) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(constant_value(abs), 0x10);
}

// The current-pc symbol is moved by every evaluation, also after this.
TEST_F(CheckSymbols, CurrentPcSymbolStaysALabel) {
  section *org = open_org_section(0x10);
  expr *pc = pc_symbol_node();
  taddr v = 0;
  compute_expr(pc, &v, org, 0x12);
  ASSERT_TRUE(pc_dummy_symbol->flags & ABS);
  run_check();
  EXPECT_EQ(pc_dummy_symbol->type, SYM_LAB);
  compute_expr(pc, &v, org, 0x20);
  EXPECT_EQ(v, 0x20);
}

}  // namespace
