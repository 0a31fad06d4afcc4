#include <cstdio>

int main() {
  std::fputs("strav: the interactive program is not built yet\n", stderr);
  return 2;
}
