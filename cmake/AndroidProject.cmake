# The Android project's manifest, linked by aapt2 against the framework resources Debian ships
# (scripts/check-android-manifest), as a test of the suite: where aapt2 and android-framework-res are there.
if(NOT RAILBLADE_TESTS OR ANDROID)
  return()
endif()
find_program(RB_AAPT2 aapt2)
if(NOT RB_AAPT2 OR NOT EXISTS /usr/share/android-framework-res/framework-res.apk)
  message(STATUS "No aapt2 or no android-framework-res: the Android manifest check is left out")
  return()
endif()
add_test(NAME AndroidManifest.LinksAgainstTheFrameworkResources
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-android-manifest)
# A manifest with a value the framework does not know must fail the check.
add_test(NAME AndroidManifest.AnUnknownValueFailsTheCheck
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-android-manifest
                 ${CMAKE_SOURCE_DIR}/tests/fixtures/android/BadOrientation.xml)
set_tests_properties(AndroidManifest.AnUnknownValueFailsTheCheck PROPERTIES WILL_FAIL TRUE)
