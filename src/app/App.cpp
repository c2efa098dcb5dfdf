#include "app/App.h"

#include <cstdio>

namespace rb {

int runApp(int, char**) {
    std::fprintf(stderr, "railblade: front end not built yet\n");
    return 1;
}

}  // namespace rb
