# The real game binary end to end on a virtual X display (Xvfb, xdotool, ImageMagick);
# skipped with status 77 where those are not installed.
add_test(NAME game_e2e_xvfb
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e_game.sh $<TARGET_FILE:tavrelo> ${CMAKE_BINARY_DIR})
set_tests_properties(game_e2e_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
