# The web build (emscripten): the libraries come from the prefix that scripts/setup-web fills, as imported
# targets under the names the native build finds them by. Debian's glm and nlohmann configs are not used:
# they add /usr/include, whose glibc headers must not reach the wasm compiler.
if(DEFINED ENV{RAILBLADE_WEB_CACHE})
  set(rb_web_cache "$ENV{RAILBLADE_WEB_CACHE}")
else()
  set(rb_web_cache "$ENV{HOME}/.cache/railblade-web")
endif()
set(RAILBLADE_WEB_PREFIX "${rb_web_cache}/prefix" CACHE PATH "Libraries built by scripts/setup-web")
if(NOT EXISTS "${RAILBLADE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in ${RAILBLADE_WEB_PREFIX}: run scripts/setup-web")
endif()
set(web_include "${RAILBLADE_WEB_PREFIX}/include")
set(web_lib "${RAILBLADE_WEB_PREFIX}/lib")

function(rb_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
                                           INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

rb_web_library(Threads::Threads OPTIONS "-pthread")
rb_web_library(glm::glm INCLUDES "${web_include}")
rb_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
rb_web_library(SQLite::SQLite3 INCLUDES "${web_include}" LIBS "${web_lib}/libsqlite3.a")
rb_web_library(SDL2::SDL2 INCLUDES "${web_include};${web_include}/SDL2" LIBS "${web_lib}/libSDL2.a")
rb_web_library(PkgConfig::SDL2_MIXER INCLUDES "${web_include}/SDL2" LIBS "${web_lib}/libSDL2_mixer.a;SDL2::SDL2")
rb_web_library(PkgConfig::BULLET INCLUDES "${web_include}/bullet"
               LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
rb_web_library(PkgConfig::FREETYPE INCLUDES "${web_include}/freetype2" LIBS "${web_lib}/libfreetype.a")
rb_web_library(ZLIB::ZLIB INCLUDES "${web_include}" LIBS "${web_lib}/libz.a")
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(STB_INCLUDE_DIR "${web_include}/stb")

# The page's program: threads (the slicer's workers), WebGL 2, the saves on IndexedDB, the assets packed.
# Built for size (MinSizeRel, and -Oz for the final wasm-opt pass at the link): the page's frame is
# bound by the browser's GL, not by the wasm code (bench/web/run: about 1 ms of a 25 ms frame).
set(RAILBLADE_WEB_THREADS 6 CACHE STRING "Workers started with the page (the slicer's pool and its helpers)")
# Fixed: growing memory shared with workers makes every call from JavaScript into it (WebGL) slower.
set(RAILBLADE_WEB_MEMORY 320MB CACHE STRING "The page's wasm memory")
set(rb_web_link_options
  -sUSE_PTHREADS=1 -sPTHREAD_POOL_SIZE=${RAILBLADE_WEB_THREADS} -sINITIAL_MEMORY=${RAILBLADE_WEB_MEMORY}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sOFFSCREEN_FRAMEBUFFER=0 -sEXIT_RUNTIME=0 -sMODULARIZE=0
  -sENVIRONMENT=web,worker -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS,addRunDependency,removeRunDependency,UTF8ToString -sINVOKE_RUN=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/WebLibraryFuncs.json  # SDL's audio calls them
  -lidbfs.js -fexceptions -Oz)
