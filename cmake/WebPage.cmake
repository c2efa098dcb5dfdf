# The page: railblade.js and railblade.wasm (emcc's own .html output is not used: its minifier fails at
# -O2 in this emscripten), the packed assets, and our page files from web/, all in RAILBLADE_WEB_OUT.
set(RAILBLADE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
# Clang 14 with libc++ 13 compiles the coroutines through <experimental/coroutine> (platform/StdCompat.h)
# and says so at each one.
target_compile_options(rb_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
file(GLOB RB_WEB_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(railblade_web ${RB_WEB_SOURCES})
target_link_libraries(railblade_web PRIVATE rb_app rb_warnings SDL2::SDL2)
set_target_properties(railblade_web PROPERTIES OUTPUT_NAME railblade SUFFIX ".js"
                                               RUNTIME_OUTPUT_DIRECTORY "${RAILBLADE_WEB_OUT}")
target_link_options(railblade_web PRIVATE ${rb_web_link_options}
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
file(GLOB RB_WEB_PAGE_FILES CONFIGURE_DEPENDS web/*)
set(rb_web_page_out "")
foreach(file ${RB_WEB_PAGE_FILES})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT "${RAILBLADE_WEB_OUT}/${name}" DEPENDS "${file}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${RAILBLADE_WEB_OUT}/${name}")
  list(APPEND rb_web_page_out "${RAILBLADE_WEB_OUT}/${name}")
endforeach()
add_custom_target(railblade_web_page ALL DEPENDS ${rb_web_page_out})
add_dependencies(railblade_web railblade_web_page)
