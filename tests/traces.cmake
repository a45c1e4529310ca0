# Every demo of tests/demos/ that has an expected trace beside it (NAME.trace) replays to
# exactly that trace: every field of every frame is pinned, not only the ones a test
# looks at. tools/update-traces rewrites them after a deliberate change.
file(GLOB TAVRELO_EXPECTED_TRACES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/demos/*.trace)
foreach(expected ${TAVRELO_EXPECTED_TRACES})
  get_filename_component(name ${expected} NAME_WE)
  add_test(NAME trace_${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/trace_check.sh $<TARGET_FILE:tavrelo-replay>
            ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/demos/${name}.demo ${expected})
endforeach()
