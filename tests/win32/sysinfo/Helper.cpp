// A program for the process-search tests to find: it only waits (a minute
// at most) until the test ends it. It carries no version resource.
#include <windows.h>

int main() {
  Sleep(60000);
  return 0;
}
