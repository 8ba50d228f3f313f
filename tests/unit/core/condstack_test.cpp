// The conditional-assembly stack: nesting, else/endif in both modes, skipped
// ifs, the depth limit and the check for unclosed levels.
#include <gtest/gtest.h>

#include <string>

#include "condstack.h"
#include "ruvo.h"
#include "test_support.h"

namespace {

// All state is global, so each test starts from a fresh source and an empty stack. Tests either
// call the condstack functions directly or go through the three directive helpers.
class CondStack : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message printer echoes the line, so the source needs its text.
    static std::string text;
    // SetUp runs before every test while the string is static, so without this check the text
    // would grow by 80 lines each time.
    if (text.empty())
      for (int i = 1; i <= 80; i++) text += "line " + std::to_string(i) + "\n";
    src = source{};
    src.name = const_cast<char *>("cond.s");
    src.text = text.data();
    src.size = int(text.size());
    src.bufsize = 256;
    src.num_params = -1;
    src.line = 1;
    current_source = &src;
    current_listing = nullptr;
    last_message_source = nullptr;
    error_count = warning_count = 0;
    error_limit = 0;
    condstack_init();
  }
  void TearDown() override {
    current_source = nullptr;
    last_message_source = nullptr;
    error_count = warning_count = 0;
    // Some tests end with levels still open, and this keeps them from reaching whatever uses the
    // stack next.
    condstack_init();
  }

  // Drives the stack the way a parse loop does for one directive.
  void if_directive(int state) {
    src.line++;
    // The state before the directive decides. Inside a skipped block the argument is ignored,
    // because a nested if is only counted there and gets no level of its own.
    if (condstack_state())
      condstack_push(state);
    else
      condstack_skip_nested();
  }
  void else_directive() {
    src.line++;
    if (condstack_state())
      condstack_else();
    else
      condstack_else_while_skipping();
  }
  // Unlike the other two helpers this has no branch: condstack_endif itself must first use up the
  // skipped ifs and only then close a real level.
  void endif_directive() {
    src.line++;
    condstack_endif();
  }

  source src;
};

TEST_F(CondStack, InitAssemblesAtLevelZero) {
  condstack_level = 5;
  condstack_skipped = 3;
  condstack_states[0] = 0;
  condstack_init();
  EXPECT_EQ(condstack_level, 0);
  EXPECT_EQ(condstack_skipped, 0);
  EXPECT_NE(condstack_state(), 0);
}

// Each step is one directive; the state after it says whether the following
// lines are assembled.
TEST_F(CondStack, Sequences) {
  enum Op { IF1, IF0, ELSE, ENDIF };
  struct Case {
    const char *name;
    std::vector<Op> ops;
    // states[i] is expected right after ops[i], so both lists have the same length; level is
    // compared only after the last step.
    std::vector<int> states;
    int level;
  };
  // In "skipped nested if", IF0 opens level 1 with state 0, IF1 is counted, and the first ELSE
  // leaves the state at 0. The first ENDIF takes the count back, so the second ELSE belongs to IF0
  // and gives 1, and the last ENDIF returns to level 0.
  const Case cases[] = {
      {"if true", {IF1, ELSE, ENDIF}, {1, 0, 1}, 0},
      {"if false", {IF0, ELSE, ENDIF}, {0, 1, 1}, 0},
      {"second else toggles again (true)", {IF1, ELSE, ELSE, ENDIF}, {1, 0, 1, 1}, 0},
      {"second else toggles again (false)", {IF0, ELSE, ELSE, ENDIF}, {0, 1, 0, 1}, 0},
      // A nested if in a skipped block is only counted; its else does nothing.
      {"skipped nested if", {IF0, IF1, ELSE, ENDIF, ELSE, ENDIF}, {0, 0, 0, 0, 1, 1}, 0},
      {"skipped nested false if", {IF0, IF0, ELSE, ENDIF, ENDIF}, {0, 0, 0, 0, 1}, 0},
      {"nested assembled", {IF1, IF0, ENDIF, ELSE, IF1, ENDIF, ENDIF}, {1, 0, 1, 0, 0, 0, 1}, 0},
      {"open levels", {IF1, IF1, IF0}, {1, 1, 0}, 3},
  };
  for (const Case &c : cases) {
    condstack_init();
    for (size_t i = 0; i < c.ops.size(); i++) {
      switch (c.ops[i]) {
        case IF1: if_directive(1); break;
        case IF0: if_directive(0); break;
        case ELSE: else_directive(); break;
        case ENDIF: endif_directive(); break;
      }
      EXPECT_EQ(condstack_state() != 0, c.states[i] != 0) << c.name << " step " << i;
    }
    EXPECT_EQ(condstack_level, c.level) << c.name;
    // This holds for "open levels" too: its IF0 arrives while lines are being assembled, so it
    // becomes level 3 and is not a skipped if.
    EXPECT_EQ(condstack_skipped, 0) << c.name;
    EXPECT_EQ(error_count, 0) << c.name;
  }
}

TEST_F(CondStack, PushRecordsSourceAndLine) {
  src.line = 7;
  condstack_push(0);
  EXPECT_EQ(condstack_level, 1);
  EXPECT_EQ(condstack_states[1], 0);
  EXPECT_STREQ(condstack_sources[1], "cond.s");
  // Entry 0 is the base level that exists without any if, so the first push fills index 1.
  EXPECT_EQ(condstack_lines[1], 7);
}

TEST_F(CondStack, ElseAndEndifWithoutIf) {
  testing::internal::CaptureStderr();
  condstack_else();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 64 in line 1 of \"cond.s\": unexpected \"else\" without \"if\""))
      << err;
  EXPECT_EQ(condstack_level, 0);
  EXPECT_NE(condstack_state(), 0);
  src.line = 2;
  testing::internal::CaptureStderr();
  condstack_endif();
  err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 65 in line 2 of \"cond.s\": unexpected \"endif\" without \"if\""))
      << err;
  // A stray endif must not take the level below 0, since the level serves as an index into the
  // stack arrays.
  EXPECT_EQ(condstack_level, 0);
  EXPECT_EQ(error_count, 2);
}

TEST_F(CondStack, SixtyTwoLevelsAccepted) {
  for (int i = 0; i < MAX_IF_LEVEL; i++) condstack_push(1);
  EXPECT_EQ(condstack_level, 62);
  EXPECT_EQ(error_count, 0);
}

TEST_F(CondStack, SixtyThirdLevelIsFatal) {
  // The statement runs in a child process, so the exit does not end the test program. The loop
  // pushes once more than MAX_IF_LEVEL, and only that 63rd push may fail.
  EXPECT_EXIT(
      {
        for (int i = 0; i <= MAX_IF_LEVEL; i++) condstack_push(1);
      },
      testing::ExitedWithCode(1), "fatal error 66 .*maximum if-nesting depth exceeded \\(63 levels\\)");
}

TEST_F(CondStack, CheckClosedNamesInnermostOnly) {
  condstack_check_closed();
  EXPECT_EQ(error_count, 0);
  src.line = 3;
  condstack_push(1);
  src.line = 9;
  condstack_push(0);
  // Three different lines tell the roles apart: 20 is where the check runs, 9 is where the
  // innermost block began, and 3 belongs to the outer block, which must not be mentioned.
  src.line = 20;
  testing::internal::CaptureStderr();
  condstack_check_closed();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error_count, 1);
  EXPECT_TRUE(contains(err, "error 67 in line 20 of \"cond.s\": \"endif\" missing for conditional "
                            "block started at cond.s line 9"))
      << err;
  EXPECT_FALSE(contains(err, "line 3")) << err;
}

}  // namespace
