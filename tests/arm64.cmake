# The engine and its unit tests cross-built for 64-bit ARM and run under qemu-user, in
# arm64/ of this build folder, and the game's replays there set beside this build's.
# Once is enough: not again in the sanitizer build.
if(NOT TAVRELO_SANITIZE AND NOT TAVRELO_FUZZ)
  add_test(NAME arm64_cross_build
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/arm64/run.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/arm64
            ${CMAKE_BUILD_TYPE} $<TARGET_FILE:tavrelo-replay>)
  # The longest test by far: started first, so the others run beside it.
  set_tests_properties(arm64_cross_build PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1500 COST 10000)
endif()
