/*
 * Runs the host path helpers over tables of inputs and expected strings. Helpers that return a new
 * block go through take, which copies the text and frees the block, while path_file_part is
 * checked as a pointer into its argument. The separator and case tests are left out on Windows.
 * One working directory test really changes directory, so it has to go back before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <sys/stat.h>

#include "hostpath.h"
#include "ruvo.h"

namespace {

// The result of a helper that hands back a new block, freed after reading.
std::string take(char *p) {
  // Copied before the free, since p is dead afterwards.
  std::string s = p;
  free_mem(p);
  return s;
}

struct path_row {
  const char *path;
  const char *want;
};

}  // namespace

#ifndef _WIN32

TEST(HostPath, ToHostPathIsACopy) {
  static const path_row rows[] = {
      {"a/b/c", "a/b/c"}, {"file.s", "file.s"}, {"", ""}, {"a\\b", "a\\b"},
  };
  for (const path_row &r : rows) {
    char *p = to_host_path(r.path);
    // The address is compared before take frees the block.
    EXPECT_NE(p, r.path);
    EXPECT_EQ(take(p), r.want) << r.path;
  }
}

TEST(HostPath, AddSeparator) {
  static const path_row rows[] = {
      {"inc", "inc/"}, {"inc/", "inc/"}, {"", ""}, {"/", "/"},
      {"E:", "E:/"},   // no drive prefixes on this host
      {"a\\", "a\\/"},  // a backslash is part of the name
  };
  for (const path_row &r : rows) EXPECT_EQ(take(add_path_separator(r.path)), r.want) << r.path;
}

TEST(HostPath, StripSeparator) {
  static const path_row rows[] = {
      {"inc/", "inc"}, {"inc", "inc"}, {"/", "/"}, {"x", "x"}, {"", ""},
      {"a/b//", "a/b/"}, {"E:", "E:"},
  };
  for (const path_row &r : rows) EXPECT_EQ(take(strip_path_separator(r.path)), r.want) << r.path;
}

TEST(HostPath, FilePart) {
  static const path_row rows[] = {
      {"dir/sub/file.s", "file.s"}, {"file.s", "file.s"}, {"/file.s", "file.s"},
      {"dir/", ""},                  {"", ""},             {"E:file.s", "E:file.s"},
      {"a/b\\c", "b\\c"},
  };
  for (const path_row &r : rows) {
    const char *part = path_file_part(r.path);
    EXPECT_STREQ(part, r.want) << r.path;
    // For dir/sub/file.s this is 14 - 6 = 8, the offset just past the last slash; an empty result
    // has to point at the terminating null.
    EXPECT_EQ(part, r.path + strlen(r.path) - strlen(r.want)) << "not a pointer into " << r.path;
  }
  char writable[] = "x/y.s";
  EXPECT_EQ(path_file_part(writable), writable + 2);
}

TEST(HostPath, FileNamesCompareByCase) {
  EXPECT_EQ(compare_file_names("inc/a.s", "inc/a.s"), 0);
  EXPECT_NE(compare_file_names("inc", "Inc"), 0);
  EXPECT_NE(compare_file_names("A.S", "a.s"), 0);
  EXPECT_NE(compare_file_names("inc/", "inc"), 0);
  EXPECT_LT(compare_file_names("a", "b"), 0);
}

#endif

TEST(HostPath, CurrentDirectoryIsOneBuffer) {
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  const char *a = current_work_dir();
  EXPECT_STREQ(a, buf);
  // The same pointer both times, so a caller that keeps a path across calls has to copy it.
  EXPECT_EQ(current_work_dir(), a);
}

TEST(HostPath, CurrentDirectoryLongerThanAnyFixedBuffer) {
  char start[4096];
  ASSERT_NE(getcwd(start, sizeof start), nullptr);
  char tmpl[] = "/tmp/ruvo_cwd_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  ASSERT_EQ(chdir(tmpl), 0);
  // 40 levels of 60 characters: well past 1024 and 2048.
  std::string name(60, 'd');
  int depth = 0;
  for (; depth < 40; depth++) {
    if (mkdir(name.c_str(), 0700) != 0 || chdir(name.c_str()) != 0) break;
  }
  ASSERT_EQ(depth, 40);
  std::string want = std::string(tmpl);
  for (int i = 0; i < depth; i++) want += "/" + name;
  EXPECT_EQ(std::string(current_work_dir()), want);
  // Each level adds a slash and 60 characters: 20 + 40 * 61 = 2460.
  EXPECT_GT(strlen(current_work_dir()), size_t(2048));
  // Goes up first, because rmdir takes the name relative to the parent and needs an empty
  // directory.
  for (int i = 0; i < depth; i++) {
    ASSERT_EQ(chdir(".."), 0);
    rmdir(name.c_str());
  }
  // Back to the start before the last directory goes, so that the final check has a valid working
  // directory.
  ASSERT_EQ(chdir(start), 0);
  rmdir(tmpl);
  EXPECT_STREQ(current_work_dir(), start);
}
