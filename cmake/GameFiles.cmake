# Where the game finds its own files: beside the program in the build tree (a link to the sources'
# assets/), in share/railblade/ of an installed tree (src/app/InstalledFiles.h).
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
install(TARGETS railblade RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/railblade/assets)
