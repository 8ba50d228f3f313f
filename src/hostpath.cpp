/*
 * Edits and compares path text by the host's separator rules. The functions that build a path
 * return a fresh copy even when nothing changes, so the caller's text stays intact, while the
 * file-part lookups point into the text they are given. The current directory lives in one static
 * buffer kept between calls.
 */
#include "hostpath.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <direct.h>
#define getcwd _getcwd
#else
#include <unistd.h>
#endif

#include "ruvo.h"

namespace {

bool is_separator_end(char c) {
  // A zero drive separator means the host has none, so it must not match.
  return c == host_path_separator || (host_drive_separator && c == host_drive_separator);
}

}  // namespace

char *to_host_path(const char *path) {
  char *p = copy_string(path);
  for (char *q = p; *q; q++)
    if (*q == '/') *q = host_path_separator;
  return p;
}

char *add_path_separator(const char *path) {
  size_t len = strlen(path);
  // An empty path stays empty, as a separator alone would name the root; "E:" also stays, since
  // "E:\" names another directory.
  if (len == 0 || is_separator_end(path[len - 1])) return copy_string(path);
  char *p = static_cast<char *>(alloc_mem(len + 2));
  memcpy(p, path, len);
  p[len] = host_path_separator;
  p[len + 1] = '\0';
  return p;
}

char *strip_path_separator(const char *path) {
  size_t len = strlen(path);
  // A lone "/" is kept, so the root does not become an empty path.
  if (len > 1 && is_separator_end(path[len - 1])) return copy_string_n(path, len - 1);
  return copy_string(path);
}

const char *path_file_part(const char *path) {
  // '/' first, whatever the host, since sources may write it on any host.
  const char *p = strrchr(path, '/');
  if (!p) p = strrchr(path, host_path_separator);
  if (!p && host_drive_separator) p = strrchr(path, host_drive_separator);
  return p ? p + 1 : path;
}

char *path_file_part(char *path) {
  return path + (path_file_part(static_cast<const char *>(path)) - path);
}

const char *current_work_dir() {
  // Grown until the host's answer fits, so no path length is too long.
  static char *buffer;
  static size_t size;
  if (!buffer) {
    size = 256;
    buffer = static_cast<char *>(alloc_mem(size));
  }
  while (!getcwd(buffer, size)) {
    if (errno != ERANGE) {
      // The directory is gone or unreadable: "." still names it.
      strcpy(buffer, ".");
      break;
    }
    // Doubles from 256 to 512 and so on; the static size lets later calls start at the grown
    // length.
    size *= 2;
    buffer = static_cast<char *>(realloc_mem(buffer, size));
  }
  return buffer;
}

int compare_file_names(const char *a, const char *b) {
  if (host_names_ignore_case) return compare_nocase(a, b);
  return strcmp(a, b);
}
