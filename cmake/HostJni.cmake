# The JNI host backend: part of the game wherever a jni.h is there. On a phone that is the NDK's (the game
# runs in the app's VM); on the desktop a JDK 17's, with which `railblade --host jni` starts a VM in the
# process and the tests run the bridge against a real JVM. Without either, nothing here is built and the
# game has the simulated host only.
if(ANDROID)
  include(CheckIncludeFileCXX)
  check_include_file_cxx(jni.h RB_HAVE_JNI_H)
  if(NOT RB_HAVE_JNI_H)
    message(STATUS "No jni.h in the NDK's sysroot: the JNI host backend is left out")
    return()
  endif()
  set(JNI_INCLUDE_DIRS "")
else()
  find_package(Java 17 COMPONENTS Development QUIET)
  if(Java_FOUND AND NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    # The JDK that javac belongs to (Debian's /usr/bin/javac is a chain of links into /usr/lib/jvm).
    file(REAL_PATH ${Java_JAVAC_EXECUTABLE} rb_javac)
    get_filename_component(rb_jdk_bin ${rb_javac} DIRECTORY)
    get_filename_component(JAVA_HOME ${rb_jdk_bin} DIRECTORY)
  endif()
  find_package(JNI 17 COMPONENTS JVM QUIET)
  if(NOT Java_FOUND OR NOT JNI_FOUND)
    message(STATUS "No JDK 17 found: the JNI host backend and its tests are left out")
    return()
  endif()
  message(STATUS "JNI host backend: ${JAVA_JVM_LIBRARY}")
endif()

file(GLOB RB_HOST_JNI_SOURCES CONFIGURE_DEPENDS src/platform/host/jni/*.cpp)
if(NOT ANDROID)
  file(GLOB RB_HOST_JNI_DESKTOP CONFIGURE_DEPENDS src/platform/host/jni/desktop/*.cpp)
  list(APPEND RB_HOST_JNI_SOURCES ${RB_HOST_JNI_DESKTOP})
endif()
add_library(rb_host_jni STATIC ${RB_HOST_JNI_SOURCES})
target_include_directories(rb_host_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(rb_host_jni PUBLIC rb_platform PRIVATE rb_warnings ${CMAKE_DL_LIBS})
target_link_libraries(rb_app PUBLIC rb_host_jni)
target_compile_definitions(rb_app PRIVATE RAILBLADE_HAVE_JNI)
if(ANDROID)
  target_link_libraries(rb_host_jni PRIVATE log)
  return()
endif()
# libjvm is loaded when --host jni asks for it ($JAVA_HOME first): the game does not need a JVM to start.
target_compile_definitions(rb_host_jni PRIVATE RAILBLADE_JVM_LIBRARY="${JAVA_JVM_LIBRARY}")

# The bridge class and the desktop activity, beside the program in java/ (findInstalled looks there).
set(RB_GAME_JAVA ${CMAKE_BINARY_DIR}/java)
file(GLOB_RECURSE RB_GAME_JAVA_SOURCES CONFIGURE_DEPENDS src/platform/host/jni/java/*.java
                                                         src/platform/host/jni/desktop/java/*.java)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/java.built
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RB_GAME_JAVA}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror --release 17 -d ${RB_GAME_JAVA} ${RB_GAME_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/java.built
  DEPENDS ${RB_GAME_JAVA_SOURCES}
  COMMENT "javac: the desktop host activity"
  VERBATIM)
add_custom_target(rb_game_java ALL DEPENDS ${CMAKE_BINARY_DIR}/java.built)
add_dependencies(railblade rb_game_java)
install(DIRECTORY ${RB_GAME_JAVA}/ DESTINATION share/railblade/java)

if(NOT RAILBLADE_TESTS)
  return()
endif()

# The bridge class and the test activity, compiled at build time.
set(RB_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java-classes)
file(GLOB_RECURSE RB_JAVA_SOURCES CONFIGURE_DEPENDS src/platform/host/jni/java/*.java
                                                    tests/platform/host/jni/java/*.java)
add_custom_command(
  OUTPUT ${RB_JAVA_CLASSES}/.built
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RB_JAVA_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror --release 17 -d ${RB_JAVA_CLASSES} ${RB_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${RB_JAVA_CLASSES}/.built
  DEPENDS ${RB_JAVA_SOURCES}
  COMMENT "javac: host bridge classes"
  VERBATIM)
add_custom_target(rb_java_classes DEPENDS ${RB_JAVA_CLASSES}/.built)

file(GLOB RB_HOST_JNI_TESTS CONFIGURE_DEPENDS tests/platform/host/jni/*.cpp)
add_executable(test_host_jni ${RB_HOST_JNI_TESTS})
add_dependencies(test_host_jni rb_java_classes railblade)
target_include_directories(test_host_jni PRIVATE tests)
target_link_libraries(test_host_jni PRIVATE rb_host_jni rb_app rb_warnings ${JAVA_JVM_LIBRARY} GTest::gtest
                                            GTest::gtest_main Threads::Threads)
target_compile_definitions(test_host_jni PRIVATE RAILBLADE_JAVA_CLASSES="${RB_JAVA_CLASSES}"
                                                 RAILBLADE_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
                                                 RAILBLADE_BINARY="$<TARGET_FILE:railblade>")
# The JVM catches its own SIGSEGV (null checks, safepoints) and SIGBUS: AddressSanitizer must leave those
# signals to it. Its heap and code live in memory LeakSanitizer cannot scan (tests/lsan.supp).
gtest_discover_tests(test_host_jni DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:detect_leaks=1:abort_on_error=1")
