// qzmarker.exe FILE [TEXT...]: writes the texts, one a line, into FILE and
// ends with exit code 0; a command of an installation leaves its trace so.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  for (int i = 2; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
  return std::fclose(file) == 0 ? 0 : 1;
}
