# The web build, configured with emcmake (see ./web): the game as a page on the browser
# backend (tavrelo.html with its script tavrelo.js, wasm module and packed assets), and the replay
# tool and the frame benchmark on the headless backend as scripts for node. Included by
# the top-level CMakeLists.txt after the engine, the assets and the shell library, instead of the native targets.
set(WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)

# WebAssembly's 128-bit SIMD (every current browser and node have it): the spans'
# 16-byte stores and the loops the compiler vectorises stay vector code.
add_compile_options(-msimd128)
target_compile_options(tavrelo_engine PRIVATE -msimd128)
target_compile_options(tavrelo_shell PRIVATE -msimd128)
set(TAVRELO_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The DejaVu Sans file packed with the page for its text")

# The C library's generator of the native builds, in every web program (web_rand.cpp).
add_library(tavrelo_web_rand OBJECT ${WEB_DIR}/web_rand.cpp)
target_include_directories(tavrelo_web_rand PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_library(tavrelo_platform_web STATIC
  ${WEB_DIR}/web_platform.cpp ${WEB_DIR}/web_keys.cpp ${WEB_DIR}/web_text.cpp platform/files.cpp
  platform/pad.cpp
  platform/settings.cpp)
target_include_directories(tavrelo_platform_web PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# The headless backend with the native glyph cache in place of the font library.
file(GLOB WEB_HEADLESS_SOURCES CONFIGURE_DEPENDS platform/headless/*.cpp)
add_library(tavrelo_platform_headless STATIC ${WEB_HEADLESS_SOURCES} ${WEB_DIR}/headless_text.cpp platform/files.cpp
  platform/settings.cpp platform/pad.cpp)
target_include_directories(tavrelo_platform_headless PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# The page. The blocking waits of the game unwind to the browser through Asyncify; only
# direct calls lead to them, so indirect calls need no instrumenting.
add_executable(tavrelo shell/main.cpp ${WEB_DIR}/web_window_icon.cpp $<TARGET_OBJECTS:tavrelo_web_rand>)
target_link_libraries(tavrelo PRIVATE tavrelo_shell tavrelo_engine tavrelo_platform_web)
set_target_properties(tavrelo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(tavrelo PRIVATE
  -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/VEKmesh@/VEKmesh"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/VEKsound@/VEKsound"
  "SHELL:--preload-file ${TAVRELO_WEB_FONT}@/font/DejaVuSans.ttf")
# The page itself: canvas, end of game, the log's download; it loads tavrelo.js.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tavrelo.html
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/tavrelo.html ${CMAKE_BINARY_DIR}/tavrelo.html
  DEPENDS ${WEB_DIR}/tavrelo.html)
add_custom_target(tavrelo_page ALL DEPENDS ${CMAKE_BINARY_DIR}/tavrelo.html)

# Tools for node: the replay tool (its PNG compression through pako, see tools/web/) and
# the frame benchmark. They read the real file system and the process's environment.
set(WEB_NODE_OPTIONS
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/node_env.js")

add_executable(tavrelo-replay tools/tavrelo-replay.cpp tools/web/zlib_pako.cpp $<TARGET_OBJECTS:tavrelo_web_rand>)
target_include_directories(tavrelo-replay PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools/web)
target_link_libraries(tavrelo-replay PRIVATE tavrelo_shell tavrelo_engine tavrelo_platform_headless)
target_link_options(tavrelo-replay PRIVATE ${WEB_NODE_OPTIONS})
set_target_properties(tavrelo-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# pako from the lock file, beside the scripts that require it.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/node_modules/pako/package.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/package.json
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/package-lock.json ${CMAKE_BINARY_DIR}
  COMMAND npm ci --no-audit --no-fund --silent
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/package-lock.json
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Installing the node packages of the web tools")
add_custom_target(tavrelo_web_node_modules ALL DEPENDS ${CMAKE_BINARY_DIR}/node_modules/pako/package.json)
add_dependencies(tavrelo-replay tavrelo_assets tavrelo_web_node_modules)
