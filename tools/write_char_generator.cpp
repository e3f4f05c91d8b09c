// Writes the character generator file "char.cg" from the built-in pixel font.
//
//   cmake --build build/test --target morvelan_generator
//   c++ -std=c++20 -Isrc tools/write_char_generator.cpp -Lbuild/test -lmorvelan_generator \
//       -lmorvelan_store -lmorvelan_model -lmorvelan_data -lmorvelan_platform \
//       -fsanitize=address,undefined -o build/write_char_generator
//   build/write_char_generator resources/char.cg
//
// (drop -fsanitize when the library was built without MORVELAN_SANITIZE)
#include <cstdio>

#include "generator/CharGenerator.h"
#include "platform/ProgramError.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path of char.cg>\n", argv[0]);
        return 2;
    }
    try {
        WriteCharGenerator(argv[1]);
    } catch (const ProgramError& e) {
        std::fprintf(stderr, "%s\n", e.Description().c_str());
        return 1;
    }
    return 0;
}
