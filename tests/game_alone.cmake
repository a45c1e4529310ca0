# The game alone (BUILD_TESTING off) configures with GoogleTest and Google Benchmark
# hidden from it: neither is needed to build and install the game.
add_test(NAME game_alone_needs_no_test_packages
  COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/game-alone -DBUILD_TESTING=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
