# The SDL backend's own tests and the smoke run of the real game binary. They link the
# SDL backend instead of the headless one and run on SDL's dummy video and audio
# drivers, so they need no display and no sound card.
add_executable(test_sdl_backend ${CMAKE_CURRENT_SOURCE_DIR}/sdl/test_sdl_backend.cpp)
target_link_libraries(test_sdl_backend PRIVATE tavrelo_engine tavrelo_platform_sdl GTest::gtest GTest::gtest_main)
target_compile_definitions(test_sdl_backend PRIVATE TAVRELO_BUILD_DIR="${CMAKE_BINARY_DIR}")
gtest_discover_tests(test_sdl_backend
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
