# The game as a shared library with SDL's entry point, SDL_main: what SDL's Android activity loads
# (libmain.so) and calls. Built on the desktop too, where tests/shared/ loads it and runs a few frames.
add_library(railblade_main SHARED src/app/sdl/SdlMain.cpp)
set_target_properties(railblade_main PROPERTIES OUTPUT_NAME main)
target_link_libraries(railblade_main PRIVATE rb_app rb_warnings SDL2::SDL2)
# Only SDL_main is exported; every symbol must be resolved when the library is linked (as the phone's
# loader wants), sanitizer runtimes included.
target_compile_options(railblade_main PRIVATE -fvisibility=hidden)
separate_arguments(rb_exe_link_flags UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
target_link_options(railblade_main PRIVATE ${rb_exe_link_flags} -Wl,--no-undefined -Wl,--exclude-libs,ALL)

if(NOT RAILBLADE_TESTS OR ANDROID)
  return()
endif()
# Its own program, linking none of the game: the library brings all of it.
add_executable(test_shared_game tests/shared/SharedGameTest.cpp)
add_dependencies(test_shared_game railblade_main)
target_include_directories(test_shared_game PRIVATE tests)
target_link_libraries(test_shared_game PRIVATE rb_warnings GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
target_compile_definitions(test_shared_game PRIVATE RAILBLADE_SHARED_GAME="$<TARGET_FILE:railblade_main>"
                                                    RAILBLADE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_shared_game DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
