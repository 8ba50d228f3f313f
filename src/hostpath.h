// What the assembler knows about the host's file names: separators, the file
// part of a path, the current directory and how names are compared.
#pragma once

#ifdef _WIN32
constexpr char host_path_separator = '\\';
constexpr char host_drive_separator = ':';  // ends a drive prefix such as "E:"
constexpr bool host_names_ignore_case = true;
#else
constexpr char host_path_separator = '/';
constexpr char host_drive_separator = '\0';  // no drive prefixes
constexpr bool host_names_ignore_case = false;
#endif

// Each returns a new text from alloc_mem.
char *to_host_path(const char *path);
char *add_path_separator(const char *path);
char *strip_path_separator(const char *path);

// A pointer into the path just after its directory part.
const char *path_file_part(const char *path);
char *path_file_part(char *path);

// The process's current directory; one buffer, overwritten by every call.
const char *current_work_dir();

// Compares two file or directory names by the host's rules (case-sensitive
// here, case-blind on Windows); 0 when they name the same path text.
int compare_file_names(const char *a, const char *b);
