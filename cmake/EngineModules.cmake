# The engine layer: one static library per module (a folder of src/platform), named rb_<module>, built from
# the table in src/platform/modules.txt. A module links the modules it names and sees their headers and its
# own only: each module's headers are reached through a folder of the build tree that holds just that
# module (engine-modules/<module>/platform/<module>, a link to the sources), so an include of a module that
# is not declared fails to compile. rb_platform is the whole engine.
set(RB_MODULE_TABLE ${CMAKE_SOURCE_DIR}/src/platform/modules.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RB_MODULE_TABLE})
file(STRINGS ${RB_MODULE_TABLE} rb_module_lines REGEX "^[a-z]+:")

# What every module shares: glm and json in its interface, and the engine's definitions.
add_library(rb_engine_base INTERFACE)
target_compile_definitions(rb_engine_base INTERFACE GLM_ENABLE_EXPERIMENTAL
                                                    RAILBLADE_ASSET_DIR="${RAILBLADE_ASSET_DIR}")
target_link_libraries(rb_engine_base INTERFACE glm::glm nlohmann_json::nlohmann_json)
# src/compat: what one toolchain's standard library lacks (compat/StdCompat.h), for every module and above.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/engine-modules/compat)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/compat ${CMAKE_BINARY_DIR}/engine-modules/compat/compat SYMBOLIC)
target_include_directories(rb_engine_base INTERFACE ${CMAKE_BINARY_DIR}/engine-modules/compat)

set(RB_ENGINE_MODULES)
foreach(line ${rb_module_lines})
  string(REGEX MATCH "^[a-z]+" name "${line}")
  string(REGEX REPLACE "^[a-z]+:" "" deps "${line}")
  string(REGEX REPLACE "#.*" "" deps "${deps}")
  separate_arguments(deps)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/platform/${name})
    message(FATAL_ERROR "src/platform/modules.txt names ${name}, which is no folder of src/platform")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS src/platform/${name}/*.cpp)
  # The JNI host backend is for the phone (and the JVM tests): built only where a JDK is found.
  list(FILTER srcs EXCLUDE REGEX "/src/platform/host/jni/")
  set(view ${CMAKE_BINARY_DIR}/engine-modules/${name})
  file(MAKE_DIRECTORY ${view}/platform)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform/${name} ${view}/platform/${name} SYMBOLIC)
  add_library(rb_${name} STATIC ${srcs})
  target_include_directories(rb_${name} PUBLIC ${view})
  set(dep_targets)
  foreach(dep ${deps})
    if(NOT TARGET rb_${dep})
      message(FATAL_ERROR "src/platform/modules.txt: ${name} uses ${dep}, which is not declared above it")
    endif()
    list(APPEND dep_targets rb_${dep})
  endforeach()
  target_link_libraries(rb_${name} PUBLIC rb_engine_base ${dep_targets} PRIVATE rb_warnings)
  list(APPEND RB_ENGINE_MODULES rb_${name})
endforeach()

# Libraries behind the engine's interfaces are private to the modules that wrap them: game code that
# reaches for Bullet, SQLite, SDL, GL, FreeType or stb does not compile (tests/app/LayeringTest.cpp checks the
# includes themselves).
target_link_libraries(rb_files PRIVATE SDL2::SDL2)
target_link_libraries(rb_store PRIVATE SQLite::SQLite3 Threads::Threads)
target_include_directories(rb_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(rb_physics PRIVATE PkgConfig::BULLET)
target_link_libraries(rb_audio PRIVATE SDL2::SDL2 PkgConfig::SDL2_MIXER)
target_link_libraries(rb_haptics PRIVATE SDL2::SDL2)
target_link_libraries(rb_input PRIVATE SDL2::SDL2)
target_include_directories(rb_render SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(rb_render PRIVATE SDL2::SDL2 PkgConfig::FREETYPE ZLIB::ZLIB ${CMAKE_DL_LIBS})
target_link_libraries(rb_slicer PRIVATE Threads::Threads)

add_library(rb_platform INTERFACE)
target_link_libraries(rb_platform INTERFACE ${RB_ENGINE_MODULES})
