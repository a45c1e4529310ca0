# Every demo of tests/demos/ that has an expected trace beside it (NAME.trace) replays to
# exactly that trace, and where NAME.pictures is there too, to exactly those pictures
# (a digest of each presented image): every field of every frame and every pixel is
# pinned, not only what a test looks at. The volley is pinned in 5.5.5 as well, and the
# benchmarks' standard demo (a flight through every kind of entity) by its pictures.
# tools/update-traces rewrites them all after a deliberate change.
set(TAVRELO_CHECK ${CMAKE_CURRENT_SOURCE_DIR}/trace_check.sh)
file(GLOB TAVRELO_EXPECTED_TRACES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/demos/*.trace)
foreach(expected ${TAVRELO_EXPECTED_TRACES})
  get_filename_component(name ${expected} NAME_WE)
  set(pictures ${CMAKE_CURRENT_SOURCE_DIR}/demos/${name}.pictures)
  if(NOT EXISTS ${pictures})
    set(pictures -)
  endif()
  add_test(NAME trace_${name}
    COMMAND bash ${TAVRELO_CHECK} $<TARGET_FILE:tavrelo-replay> ${CMAKE_BINARY_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/demos/${name}.demo ${expected} ${pictures})
endforeach()
add_test(NAME pictures_volley_555
  COMMAND bash ${TAVRELO_CHECK} $<TARGET_FILE:tavrelo-replay> ${CMAKE_BINARY_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/demos/volley.demo - ${CMAKE_CURRENT_SOURCE_DIR}/demos/volley_555.pictures
          --pixel-format 15)
add_test(NAME pictures_standard
  COMMAND bash ${TAVRELO_CHECK} $<TARGET_FILE:tavrelo-replay> ${CMAKE_BINARY_DIR}
          ${PROJECT_SOURCE_DIR}/bench/demos/standard.demo - ${PROJECT_SOURCE_DIR}/bench/demos/standard.pictures)
