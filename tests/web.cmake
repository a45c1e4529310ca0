# The web build against the native one, run by ./test after it has built build-web/
# (emcmake). Skipped (status 77) where build-web/ has not been built, unless
# TAVRELO_WEB_REQUIRED is set, as ./test sets it; not part of the sanitizer build.
if(NOT TAVRELO_SANITIZE)
  set(TAVRELO_WEB_BUILD_DIR "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "The web build the web tests use")
  # The glyph cache of the native text renderer, for the web replay tool.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tavrelo-glyphs.bin
    COMMAND tavrelo-glyphs ${CMAKE_BINARY_DIR}/tavrelo-glyphs.bin
    DEPENDS tavrelo-glyphs
    COMMENT "Baking the native glyph cache for the web replay tool")
  add_custom_target(tavrelo_glyph_cache ALL DEPENDS ${CMAKE_BINARY_DIR}/tavrelo-glyphs.bin)

  add_test(NAME web_replay_same_as_native
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/replay_same.sh ${CMAKE_BINARY_DIR} ${TAVRELO_WEB_BUILD_DIR})
  add_test(NAME web_browser_e2e
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_e2e.py ${TAVRELO_WEB_BUILD_DIR})
  add_test(NAME web_browser_e2e_555
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_e2e.py ${TAVRELO_WEB_BUILD_DIR} --pixel-format 15)
  set_tests_properties(web_replay_same_as_native web_browser_e2e web_browser_e2e_555 PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
