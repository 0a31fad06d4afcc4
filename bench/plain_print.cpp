// The yardstick of start-up: a C++ program that only prints a line, as `strav calc --help` does.

#include <cstdio>

int main() {
  std::fputs("usage: plain_print\n", stdout);
  return 0;
}
