// Interposed before the C library's rename() (LD_PRELOAD) for the tests of an interrupted save:
// STRAV_RENAME_FAULT="N:exdev" makes the N-th rename of the process (1 = the first) fail as a
// rename across file systems does, "N:kill" kills the process just before it. Other renames, and
// every rename without the variable, are the library's own.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int rename(const char* from, const char* to) {
  static int renames = 0;
  int (*libraryRename)(const char*, const char*) =
      (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  const char* plan = getenv("STRAV_RENAME_FAULT");
  ++renames;
  if (plan != NULL && atoi(plan) == renames) {
    const char* what = strchr(plan, ':');
    if (what != NULL && strcmp(what + 1, "kill") == 0) kill(getpid(), SIGKILL);
    if (what != NULL && strcmp(what + 1, "exdev") == 0) {
      errno = EXDEV;
      return -1;
    }
  }
  return libraryRename(from, to);
}
