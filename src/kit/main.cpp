#include <cstdio>

int main() {
  std::puts("morvex-kit");
  return 0;
}
